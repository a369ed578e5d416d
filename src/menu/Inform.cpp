#include "menu/Inform.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace lq {

namespace {
const int kCountWidth = 22; // two digits and the edit's margins
const int kLineHeight = 17;
const int kGapButton = 20;  // the picture buttons that sit in a sentence
const int kRowButton = 20;  // the example's answer buttons

// Where the characters [from, to) of a top-aligned plain label are drawn, in
// its parent's coordinates. The label's own line breaking is redone here, so
// a control set into its text stays in place at every scale.
QRectF TextSpan(const QLabel* label, int from, int to) {
  const QRect cr = label->contentsRect();
  QTextLayout layout(label->text(), label->font());
  QTextOption option;
  option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(label->font()).leading();
  qreal y = -leading;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(cr.width());
    y = std::ceil(y + leading); // lines start on whole pixels, as the label draws them
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  const QTextLine line = layout.lineForTextPosition(from);
  if (!line.isValid())
    return {};
  const qreal x0 = line.cursorToX(from);
  const qreal x1 = line.cursorToX(to);
  return QRectF(x0, line.y(), x1 - x0, line.height()).translated(label->geometry().topLeft() + cr.topLeft());
}

// The blanks before a sentence's closing full stop, where a picture sits.
QRectF GapOf(const QLabel* label) {
  const QString text = label->text();
  const int stop = text.lastIndexOf('.');
  int from = stop;
  while (from > 0 && text[from - 1] == ' ')
    --from;
  return TextSpan(label, from, stop);
}

Label* AddLine(Form* f, Label*& member, const char* name, QWidget* parent, const QString& text, int x, int y,
              int w = 120) {
  return f->Add(member, name, parent, {x, y, w, kLineHeight}, {}, text);
}

// A likeness of a practice screen's answer button: it looks pressable but
// answers nothing and never takes the focus.
QToolButton* AddLikeness(Form* f, QToolButton*& member, const char* name, QWidget* page, int x, int y, int side) {
  f->Add(member, name, page, {x, y, side, side}, {});
  member->setFocusPolicy(Qt::NoFocus);
  return member;
}

QToolButton* AddPictureButton(Form* f, QToolButton*& member, const char* name, QWidget* page, const QString& picture,
                              int x, int y, int side) {
  QToolButton* b = AddLikeness(f, member, name, page, x, y, side);
  auto* glyph = new Picture(b, picture);
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int inset = 3;
  f->Place(glyph, inset, inset, side - 2 * inset, side - 2 * inset);
  return b;
}

QToolButton* AddLetterButton(Form* f, QToolButton*& member, const char* name, QWidget* page, const QString& letter,
                             int x, int y) {
  QToolButton* b = AddLikeness(f, member, name, page, x, y, kRowButton);
  b->setText(letter);
  Form::SetDesignFont(b, "MS Sans Serif", 13, true);
  Form::SetTextColor(b, QColor(0x10, 0x30, 0xc0));
  return b;
}

// A sentence as it reads with `words` in the blanks before its full stop.
QString Filled(const QString& text, const QString& words) {
  const int stop = int(text.lastIndexOf('.'));
  int from = stop;
  while (from > 0 && text[from - 1] == ' ')
    --from;
  return text.left(from) + ' ' + words + text.mid(stop);
}

// The picture in a sentence's blank is read as words of the sentence.
void ReadInGap(Label* sentence, QToolButton* picture, const QString& words) {
  ReadAsPicture(picture, words);
  ReadAsPartOf(picture, sentence);
  sentence->setAccessibleName(Filled(sentence->text(), words));
}

Panel* AddPage(Form* f, Panel*& member, const char* name) {
  f->Add(member, name, f, {8, 8, 464, 266}, {}, Panel::Bevel::Lowered, Panel::Bevel::Raised);
  member->hide();
  return member;
}
} // namespace

TInformation::TInformation() : Form(Kind::Dialog, QSize(480, 330)), MediaPlayer1("TInformation") {
  setObjectName("Information");
  setWindowTitle("Information");
  SetDesignFont(this, "MS Sans Serif", 13);

  // Grammar page: the count line, then one sentence per answer button.
  // The controls set into a line are placed from the text (PlaceInText).
  AddPage(this, LQ_NAMED(Panel1));
  AddLine(this, LQ_NAMED(Label1), Panel1, "You will be shown                   ", 0, 46, 180);
  MakeDisplay(Add(LQ_NAMED(Edit1), Panel1, {0, 45, kCountWidth, kLineHeight + 2}, {}), Qt::AlignCenter);
  AddLine(this, LQ_NAMED(Label2), Panel1, "sentences.", 0, 46, 70);
  AddLine(this, LQ_NAMED(Label3), Panel1, "If you see a grammatical error, click on the         .", 20, 106, 424);
  AddPictureButton(this, LQ_NAMED(SpeedButton1), Panel1, ":/assets/cross.svg", 0, 0, kGapButton);
  AddLine(this, LQ_NAMED(Label4), Panel1,
          "If you believe the sentence is grammatically correct, click on the          .", 20, 154, 424);
  AddPictureButton(this, LQ_NAMED(SpeedButton2), Panel1, ":/assets/check.svg", 0, 0, kGapButton);
  AddLine(this, LQ_NAMED(Label5), Panel1, "If you are uncertain of the answer, click on the       .", 20, 202, 424);
  AddPictureButton(this, LQ_NAMED(SpeedButton3), Panel1, ":/assets/uncertain.svg", 0, 0, kGapButton);
  ReadInGap(Label3, SpeedButton1, "Incorrect button");
  ReadInGap(Label4, SpeedButton2, "Correct button");
  ReadInGap(Label5, SpeedButton3, "Uncertain button");
  Add(LQ_NAMED(Label30), Panel1, {20, 228, 424, 34}, {},
      "Keys: C or 1 correct, I or 2 incorrect, U, 3 or ? uncertain; the arrow keys step through questions; T "
      "tells the time left.");
  Label30->setWordWrap(true);
  Add(LQ_NAMED(Label32), Panel1, {20, 74, 424, 17}, {}, "");
  Label32->setAlignment(Qt::AlignCenter);
  Label32->hide();

  // Vocabulary page: the count line, a worked question laid out as the
  // practice screen shows one, and how to answer it.
  AddPage(this, LQ_NAMED(Panel2));
  AddLine(this, LQ_NAMED(Label6), Panel2, "You will be shown                     ", 0, 14, 180);
  MakeDisplay(Add(LQ_NAMED(Edit2), Panel2, {0, 13, kCountWidth, kLineHeight + 2}, {}), Qt::AlignCenter);
  AddLine(this, LQ_NAMED(Label7), Panel2, "words.", 0, 14, 60);

  // Between the count and the example, a place of its own for the line on
  // past mistakes, empty in an ordinary run.
  const QRect fromMistakes{20, 32, 424, 33};
  const int rows[] = {66, 88, 110, 132, 154, 176}; // A to E, then uncertain
  const int wordX = 283, buttonX = 343;
  AddLine(this, LQ_NAMED(Label8), Panel2, "Example:", 101, rows[0] + 2, 60);
  AddLine(this, LQ_NAMED(Label9), Panel2, "Gentle", 167, rows[0] + 2, 60);
  AddLine(this, LQ_NAMED(Label10), Panel2, "Begin", wordX, rows[0] + 2, 56);
  AddLine(this, LQ_NAMED(Label11), Panel2, "Rule", wordX, rows[1] + 2, 56);
  AddLine(this, LQ_NAMED(Label12), Panel2, "Chubby", wordX, rows[2] + 2, 56);
  AddLine(this, LQ_NAMED(Label13), Panel2, "Mild", wordX, rows[3] + 2, 56);
  AddLine(this, LQ_NAMED(Label28), Panel2, "Rough", wordX, rows[3] + 2, 56);
  Label28->hide();
  AddLine(this, LQ_NAMED(Label14), Panel2, "Lessen", wordX, rows[4] + 2, 56);
  AddLetterButton(this, LQ_NAMED(SpeedButton4), Panel2, "A", buttonX, rows[0]);
  AddLetterButton(this, LQ_NAMED(SpeedButton5), Panel2, "B", buttonX, rows[1]);
  AddLetterButton(this, LQ_NAMED(SpeedButton6), Panel2, "C", buttonX, rows[2]);
  AddLetterButton(this, LQ_NAMED(SpeedButton7), Panel2, "D", buttonX, rows[3]);
  AddLetterButton(this, LQ_NAMED(SpeedButton8), Panel2, "E", buttonX, rows[4]);
  AddPictureButton(this, LQ_NAMED(SpeedButton9), Panel2, ":/assets/uncertain.svg", buttonX, rows[5], kRowButton);
  Add(LQ_NAMED(Image1), Panel2, {243, rows[3] + 1, 32, 19}, {}, ":/assets/arrow.svg");
  Image1->setAccessibleName("Arrow pointing to the answer");
  // The example's buttons read as the practice screen's letters do.
  const std::pair<QToolButton*, Label*> example[] = {{SpeedButton4, Label10}, {SpeedButton5, Label11},
                                                     {SpeedButton6, Label12}, {SpeedButton7, Label13},
                                                     {SpeedButton8, Label14}};
  for (const auto& [letter, word] : example) {
    ReadAsPicture(letter, letter->text() + ": " + word->text());
    ReadAsPartOf(word, letter);
  }
  ReadAsPartOf(Label28, SpeedButton7);
  ReadAsPicture(SpeedButton9, "Uncertain button");
  // The worked example is read as one sentence, by "Example:" (its words
  // come with the list, ShowVocabularyPage).
  for (QWidget* part : std::initializer_list<QWidget*>{Label9, SpeedButton4, SpeedButton5, SpeedButton6,
                                                       SpeedButton7, SpeedButton8, SpeedButton9, Image1})
    ReadAsPartOf(part, Label8);

  Add(LQ_NAMED(Label15), Panel2, {20, 210, 424, 34}, {},
      "You will click on the button you believe is the synonym for Gentle.  "
      "If you are uncertain of the answer, click on the         .");
  Label15->setWordWrap(true);
  // Smaller than the grammar page's: it sits between two wrapped lines.
  AddPictureButton(this, LQ_NAMED(SpeedButton10), Panel2, ":/assets/uncertain.svg", 0, 0, 18);
  Add(LQ_NAMED(Label29), Panel2, {0, 0, 52, kLineHeight}, {}, "antonym");
  Label29->SetTransparent(false); // hides the word beneath
  Label29->hide();
  ReadAsPartOf(Label29, Label15);
  ReadInGap(Label15, SpeedButton10, "Uncertain button");
  Add(LQ_NAMED(Label33), Panel2, fromMistakes, {}, "");
  Label33->setWordWrap(true);
  Label33->setAlignment(Qt::AlignCenter);
  Label33->hide();
  Add(LQ_NAMED(Label31), Panel2, {20, 246, 424, 17}, {},
      "Keys: A to E or 1 to 5; U, 6 or ? uncertain; T tells the time left.");

  SetDesignFont(AddOkButton(LQ_NAMED(BitBtn1), {196, 286, 89, 30}, [this] { BitBtn1Click(); }), "MS Sans Serif",
                13, true);
}

void TInformation::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  PlaceInText();
}

void TInformation::PlaceInText() {
  const double s = Scale();
  auto px = [s](double v) { return int(std::lround(v * s)); };

  // "You will be shown", the count, the rest of the sentence: one line,
  // centred on the page, the count in the room the blanks leave.
  auto countLine = [&](QWidget* page, Label* head, QLineEdit* count, Label* tail) {
    const QFontMetricsF fm(head->font());
    const qreal lead = fm.horizontalAdvance(head->text().trimmed() + ' ');
    const int countWidth = px(kCountWidth);
    const qreal gap = fm.horizontalAdvance(' ');
    const qreal total = lead + countWidth + gap + fm.horizontalAdvance(tail->text());
    const int x = int(std::lround((page->width() - total) / 2));
    const int y = head->y();
    const int h = int(std::ceil(fm.height())) + 1;
    head->setGeometry(x, y, int(std::ceil(fm.horizontalAdvance(head->text()))) + 1, h);
    const int countX = x + int(std::lround(lead));
    // The edit centres its text in itself (below a one-pixel margin); shift
    // it so that its digits stand on the line's baseline.
    const int countHeight = px(kLineHeight + 2);
    const int textTop = 1 + (countHeight - 2 - QFontMetrics(count->font()).height() + 1) / 2;
    count->setGeometry(countX, y - textTop, countWidth, countHeight);
    tail->setGeometry(countX + countWidth + int(std::lround(gap)), y,
                      int(std::ceil(fm.horizontalAdvance(tail->text()))) + 1, h);
  };
  countLine(Panel1, Label1, Edit1, Label2);
  countLine(Panel2, Label6, Edit2, Label7);

  auto inGap = [&](QToolButton* b, const QLabel* sentence) {
    const QRectF gap = GapOf(sentence);
    const int side = b->width();
    b->move(int(std::lround(gap.center().x() - side / 2.0)), int(std::lround(gap.center().y() - side / 2.0)));
  };
  inGap(SpeedButton1, Label3);
  inGap(SpeedButton2, Label4);
  inGap(SpeedButton3, Label5);
  inGap(SpeedButton10, Label15);

  const int at = Label15->text().indexOf("synonym");
  const QRectF word = TextSpan(Label15, at, at + 7);
  const int left = int(std::floor(word.left()));
  Label29->setGeometry(left, int(std::floor(word.top())), int(std::ceil(word.right())) - left + 1,
                       int(std::ceil(word.height())));
}

namespace {
// "You will be shown", the count and the rest: one sentence to a reader.
void ReadCountLine(Label* head, QLineEdit* count, Label* tail) {
  count->setAccessibleName("Number of questions");
  ReadAsPartOf(count, head);
  ReadAsPartOf(tail, head);
  head->setAccessibleName(head->text().trimmed() + ' ' + count->text() + ' ' + tail->text());
}
} // namespace

void TInformation::ShowGrammarPage(int questions) {
  Edit1->setText(QString::number(questions));
  ReadCountLine(Label1, Edit1, Label2);
  Panel1->show();
  MediaPlayer1.PlayCue("graminfo.wav");
}

void TInformation::ShowVocabularyPage(int questions, bool antonyms) {
  Edit2->setText(QString::number(questions));
  ReadCountLine(Label6, Edit2, Label7);
  Panel2->show();
  Label13->setVisible(!antonyms);
  Label28->setVisible(antonyms);
  Label29->setVisible(antonyms);
  // "antonym" is laid over the word "synonym"; the example's D is the other word.
  QString sentence = Filled(Label15->text(), SpeedButton10->accessibleName());
  if (antonyms)
    sentence.replace("synonym", Label29->text());
  Label15->setAccessibleName(sentence);
  SpeedButton7->setAccessibleName(SpeedButton7->text() + ": " + (antonyms ? Label28 : Label13)->text());
  const Label* d = antonyms ? Label28 : Label13;
  Label8->setAccessibleName(QString("%1 %2. A %3, B %4, C %5, D %6, E %7. The arrow points to D, %6, the %8 of %2.")
                                .arg(Label8->text(), Label9->text(), Label10->text(), Label11->text(),
                                     Label12->text(), d->text(), Label14->text(), antonyms ? "antonym" : "synonym"));
  MediaPlayer1.PlayCue(antonyms ? "antexp.wav" : "synexp.wav");
}

void TInformation::ShowFromMistakes(int fromMistakes, int questions) {
  QString text;
  if (fromMistakes >= questions)
    text = "All of them come from your past mistakes.";
  else if (fromMistakes == 1)
    text = "1 of them comes from your past mistakes; the others are drawn as usual.";
  else
    text = QString("%1 of them come from your past mistakes; the others are drawn as usual.").arg(fromMistakes);
  for (Label* l : {Label32, Label33}) {
    l->setText(text);
    l->setAccessibleName(text);
  }
  Label32->setVisible(Panel1->isVisibleTo(this));
  Label33->setVisible(Panel2->isVisibleTo(this));
}

void TInformation::BitBtn1Click() {
  BitBtn1->setCursor(Qt::WaitCursor);
  Release();
  Close();
}

void TInformation::FormClose() { MediaPlayer1.StopCue(); }

} // namespace lq
