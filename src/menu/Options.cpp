#include "menu/Options.h"

#include "services/BankChoice.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace lq {

namespace {

constexpr int kEntries = 1;    // the question banks
constexpr int kEntryHeight = 76;

// Asks for a folder as QFileDialog::getExistingDirectory does, through a
// dialog the modal hook sees. Qt's own dialog keeps its last folder in a
// settings file in the home; the program writes nothing there but its own,
// so that file goes to a folder that goes with the dialog.
QString AskForFolder(QWidget* parent, const QString& start) {
  QString chosen;
  QTemporaryDir settings;
  if (settings.isValid())
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  QPointer<QFileDialog> dialog = new QFileDialog(parent, QString::fromUtf8("Choose the folder of a question bank"), start);
  dialog->setObjectName("BankFolderDialog");
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFont(parent->font()); // the program's scaled text, not Qt's small default
  Form::NotifyModalShown(dialog);
  if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
    chosen = dialog->selectedFiles().constFirst();
  delete dialog.data();
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  return chosen;
}

} // namespace

void ShowBankIn(QLabel* label, const QString& prefix) {
  const QString name = BankDisplayName();
  const QString path = BankDisplayPath();
  const QFontMetrics metrics(label->font());
  const int room = label->width() - metrics.horizontalAdvance(prefix);
  label->setText(prefix + metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0)));
  label->setToolTip(path);
  label->setAccessibleName(prefix + name);
  label->setAccessibleDescription(path);
}

int TOptions::EntryTop(int index) { return 16 + index * kEntryHeight; }

TOptions::TOptions() : Form(Kind::Dialog, QSize(420, EntryTop(kEntries) + 48)) {
  setObjectName("OptionsForm");
  setWindowTitle("Options");
  SetDesignFont(this, "MS Sans Serif", 13);

  const int top = EntryTop(0);
  Add(LQ_NAMED(BanksButton), this, {16, top, 170, 30}, {}, QString::fromUtf8("Question banks\u2026"));
  Add(LQ_NAMED(ShippedButton), this, {200, top, 140, 30}, {}, "Shipped banks");
  Add(LQ_NAMED(BanksLine), this, {16, top + 38, 388, 20}, {}, "");
  BanksLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  On(BanksButton, &QPushButton::clicked, [this] { BanksButtonClick(); });
  On(ShippedButton, &QPushButton::clicked, [this] { ShippedButtonClick(); });
  BanksButton->setAccessibleName(QString::fromUtf8("Question banks\u2026: choose a teacher's folder"));
  ShippedButton->setAccessibleName("Shipped banks: go back to them");

  AddOkButton(LQ_NAMED(BitBtn1), {166, EntryTop(kEntries) + 6, 89, 30}, [this] { BitBtn1Click(); });
  AddCancelButton(BitBtn1); // Escape closes too: nothing here waits for an OK
  setTabOrder(BanksButton, ShippedButton);
  setTabOrder(ShippedButton, BitBtn1);
  ShowBanks();
}

void TOptions::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  ShowBanks(); // the name elided anew for the scaled width
}

void TOptions::ShowBanks() {
  ShowBankIn(BanksLine, QStringLiteral("In use: "));
  ShippedButton->setEnabled(!ShippedBanksInUse());
  // Heard with the button: what it changes.
  BanksButton->setAccessibleDescription(BanksLine->accessibleName() + " (" + BanksLine->accessibleDescription() +
                                        ")");
}

void TOptions::Choose(const QString& dir) {
  const QString before = BankDisplayPath();
  QString fault, notKept;
  if (!ChooseBankFolder(dir, &fault, &notKept)) {
    ShowMessage(QStringLiteral("The folder %1 cannot be used for question banks: %2.\n\nThe banks in use are "
                               "unchanged.")
                    .arg(QDir::toNativeSeparators(dir), fault));
    return;
  }
  banksChanged_ = banksChanged_ || BankDisplayPath() != before;
  ShowBanks();
  if (!notKept.isEmpty())
    ShowMessage(QStringLiteral("The question banks are in use now, but the choice could not be kept for the "
                               "next start: %1.")
                    .arg(notKept));
}

void TOptions::BanksButtonClick() {
  QString start = ShippedBanksInUse() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                      : BankDisplayPath();
  // A folder that is not there would greet the learner with a refusal.
  if (!QFileInfo(start).isDir())
    start = QDir::homePath();
  const QString dir = AskForFolder(this, start);
  if (!dir.isEmpty())
    Choose(dir);
  BanksButton->setFocus(); // cancelled too: the keys go on from here
}

void TOptions::ShippedButtonClick() {
  Choose(QString());
  BanksButton->setFocus(); // the button pressed is disabled now
}

void TOptions::BitBtn1Click() {
  Release();
  Close();
}

} // namespace lq
