// The four small dialogs, each shown modally as its opener shows it, and
// checked from inside its modal loop.
#include "support/TestSupport.h"
#include "grammar/Helpform.h"
#include "menu/Inform.h"
#include "menu/Inval.h"
#include "menu/Timefm.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

using namespace lq;
using lqtest::FormsOf;

namespace {
// Shared by openDialog() and the row that expects this caption, so the two cannot drift apart.
const QString kHelpCaption = "Subject-verb agreement";

// A new dialog of the kind named, filled in as its opener fills it.
Form* openDialog(const QString& kind, int questions = 10) {
  // The numbers are padded to two places, as in " 2", which is the form the time dialog's own rows
  // use.
  if (kind == "time") {
    auto* d = new TTimeForm;
    d->Edit1->setText(" 2");
    d->Edit2->setText("30");
    return d;
  }
  if (kind == "invalid")
    return new TInvalidForm;
  if (kind == "help") {
    auto* d = new THelp;
    d->setWindowTitle(kHelpCaption);
    d->Label1->setText("A verb agrees with its subject in number: a singular subject takes a singular verb.");
    d->Label2->setText("He go home. / He goes home.");
    return d;
  }
  // Every kind not handled above ends up here. Any name but "grammar" gives the vocabulary page,
  // and any but "antonyms" gives it for synonyms. Showing a page also starts its spoken cue, so
  // the audio log has an entry before the dialog is on screen.
  auto* d = new TInformation;
  if (kind == "grammar")
    d->ShowGrammarPage(questions);
  else
    d->ShowVocabularyPage(questions, kind == "antonyms");
  return d;
}

// The help dialog's button has a name of its own, while the other three share "BitBtn1". The cast
// gives null for a dialog that is not a THelp, which picks the shared name.
QPushButton* okOf(Form* d) {
  return d->findChild<QPushButton*>(qobject_cast<THelp*>(d) ? "OKButton" : "BitBtn1");
}

QToolButton* speedButton(TInformation* d, int n) {
  return d->findChild<QToolButton*>(QString("SpeedButton%1").arg(n));
}

// A button without a picture gives an empty string, so a comparison with a resource path fails as
// a plain mismatch and nothing is read through a null pointer.
QString pictureOf(QWidget* button) {
  auto* p = button->findChild<Picture*>();
  return p ? p->Resource() : QString();
}

// Whole pixels, so an odd height loses half a pixel. The comparisons that use this allow one or
// two pixels for it.
int centreY(const QWidget* w) { return w->y() + w->height() / 2; }

// The characters of `text` up to `index`, as wide as the label draws them.
qreal advance(const QLabel* label, const QString& text, int index) {
  // The character at `index` itself is not counted: with an index of 17, the first 17 characters
  // are measured. The result is relative to the start of the text, so callers add the label's x.
  return QFontMetricsF(label->font()).horizontalAdvance(text.left(index));
}
} // namespace

class TestDialogs : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Built from h, so h has to stay declared above it: members are constructed in the order in
  // which they are declared.
  lqtest::TestScope scope{h};

  // Shows `d` modally and runs `check` inside its loop. A check that fails
  // before OK is pressed leaves the dialog open; it is closed here then, so
  // the test ends instead of hanging.
  template <class Check>
  void runModal(Form* d, Check check) {
    // The pointer turns null by itself if the dialog is destroyed while the loop runs, so the
    // tests on it after `check` stay valid.
    QPointer<Form> dialog(d);
    bool ran = false;
    // Registered before ShowModal(), which does not return until the dialog is closed. The lambda
    // can refer to locals of this function for the same reason. A QVERIFY that fails inside
    // `check` leaves only `check`, so the code after it still runs and closes the dialog.
    h->OnModal([&](QWidget* w) {
      ran = true;
      if (w == dialog.data())
        check();
      else
        QFAIL("another window came up");
      if (dialog && dialog->isVisible())
        dialog->Close();
    });
    d->ShowModal();
    // Without this, a dialog that never came up would pass, as none of its checks would have run.
    QVERIFY2(ran, "the dialog was not shown modally");
    QVERIFY(h->unexpectedModals.isEmpty());
  }

private slots:
  // Qt Test calls init() and cleanup() around every row of every test, so a row starts without the
  // forms, sounds or clock of the one before.
  void init() { scope.Init(); }
  void cleanup() { scope.Cleanup(); }

  void eachDialogIsAFixedModalWindowCentredOnTheScreen_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("time") << "time" << "Time Allotted";
    QTest::newRow("invalid") << "invalid" << "Invalid Entry";
    QTest::newRow("help") << "help" << kHelpCaption;
    QTest::newRow("grammar") << "grammar" << "Information";
    QTest::newRow("antonyms") << "antonyms" << "Information";
  }
  void eachDialogIsAFixedModalWindowCentredOnTheScreen() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    Form* d = openDialog(kind);
    QVERIFY(!d->isVisible()); // filled in while hidden
    runModal(d, [&] {
      QCOMPARE(d->windowTitle(), caption);
      QCOMPARE(d->windowModality(), Qt::ApplicationModal);
      const Qt::WindowFlags flags = d->windowFlags();
      // The customize hint turns off the default title bar buttons. The loop then makes sure that
      // none was asked for by itself, which leaves the OK button as the visible way out.
      QVERIFY(flags & Qt::CustomizeWindowHint);
      for (Qt::WindowType f : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                               Qt::WindowMaximizeButtonHint})
        QVERIFY(!(flags & f));
      // Equal minimum and maximum sizes are what keep the user from resizing the window.
      QCOMPARE(d->minimumSize(), d->maximumSize());
      const QRect screen = QGuiApplication::primaryScreen()->geometry();
      QVERIFY(screen.contains(d->geometry()));
      // One pixel either way is allowed, since centring a window of odd size on a screen of even
      // size cannot come out exact in whole pixels.
      QVERIFY(std::abs(d->geometry().center().x() - screen.center().x()) <= 1);
      QVERIFY(std::abs(d->geometry().center().y() - screen.center().y()) <= 1);
      // one button, OK, with its picture; every control inside the window
      QPushButton* ok = okOf(d);
      QVERIFY(ok && ok->isVisible());
      QCOMPARE(ok->text(), QString("OK"));
      QVERIFY(!ok->icon().isNull());
      for (QPushButton* b : d->findChildren<QPushButton*>())
        QVERIFY(b == ok || !b->isVisible());
      // The search goes down through the panels, so each position is first mapped to the dialog. A
      // child's own geometry is relative to its parent and would not compare.
      for (QWidget* w : d->findChildren<QWidget*>())
        if (w->isVisible())
          QVERIFY2(d->rect().contains(QRect(w->mapTo(d, QPoint(0, 0)), w->size())), qPrintable(w->objectName()));
      LQ_CLICK(ok);
    });
  }

  // The row names give the sum behind each text: 7 questions at 15 seconds are 105 seconds, so 1
  // minute 45, and 50 at 20 are 1000 seconds, so 16 minutes 40. The texts are put in ready made;
  // what is tested is how the dialog shows them.
  void timeDialogShowsTheAllottedTime_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::newRow("1 at 10 s") << " 0" << "10";
    QTest::newRow("6 at 10 s") << " 1" << " 0";
    QTest::newRow("7 at 15 s") << " 1" << "45";
    QTest::newRow("25 at 20 s") << " 8" << "20";
    QTest::newRow("50 at 15 s") << "12" << "30";
    QTest::newRow("50 at 20 s") << "16" << "40";
  }
  void timeDialogShowsTheAllottedTime() {
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    auto* d = new TTimeForm;
    d->Edit1->setText(minutes);
    d->Edit2->setText(seconds);
    runModal(d, [&] {
      QCOMPARE(d->Label1->text(), QString("The time you have to complete"));
      QCOMPARE(d->Label2->text(), QString("this section will be:"));
      QCOMPARE(d->Label3->text(), QString("Minutes"));
      QCOMPARE(d->Label4->text(), QString("Seconds"));
      QCOMPARE(d->Image1->Resource(), QString(":/assets/clock.svg"));
      QVERIFY(d->Image1->isVisible());
      QCOMPARE(d->Edit1->displayText(), minutes);
      QCOMPARE(d->Edit2->displayText(), seconds);
      QVERIFY(d->Edit1->font().bold());
      QVERIFY(!d->Edit2->font().bold());
      for (QLineEdit* e : {d->Edit1, d->Edit2}) {
        QVERIFY(e->isReadOnly());
        QVERIFY(!e->hasFrame());
        QCOMPARE(e->maxLength(), 5);
        QVERIFY(!(e->focusPolicy() & Qt::TabFocus));
        // With the background of a button and no frame, the field looks like plain text on the
        // dialog, although it is an edit control.
        QCOMPARE(e->palette().color(QPalette::Base), e->palette().color(QPalette::Button));
        // the whole text shows: nothing scrolled out of the field
        QVERIFY(QFontMetricsF(e->font()).horizontalAdvance(e->text()) <= e->contentsRect().width() - 4);
      }
      // The bottom line reads: minutes, "Minutes", seconds, "Seconds".
      const QList<QWidget*> line = {d->Edit1, d->Label3, d->Edit2, d->Label4};
      // Each part must end before the next begins, and all are compared with the first one's
      // middle, so small shifts cannot add up along the line.
      for (int i = 1; i < line.size(); ++i) {
        QVERIFY(line[i - 1]->geometry().right() < line[i]->x());
        QVERIFY(std::abs(centreY(line[i]) - centreY(line[0])) <= 1);
      }
      QVERIFY(d->Label2->geometry().bottom() < d->Edit1->y());
      // Measures where the word ends, not where the label ends, as a label may be wider than its
      // text.
      QVERIFY(d->Label4->x() + QFontMetricsF(d->Label4->font()).horizontalAdvance("Seconds") <= d->width());
      // Tab never lands on a time text
      QTest::keyClick(d, Qt::Key_Tab);
      // Checked after a Tab key was sent to the dialog: the fields can still take the focus by a
      // click, but not from the keyboard.
      QVERIFY(d->focusWidget() != d->Edit1 && d->focusWidget() != d->Edit2);
      LQ_CLICK(d->BitBtn1);
    });
  }

  void grammarPageForFiftyQuestions() {
    auto* d = new TInformation;
    d->ShowGrammarPage(50);
    // The cue is already in the log before the dialog is shown, because ShowGrammarPage() itself
    // starts it.
    QCOMPARE(h->audio.Log(), QStringList({"play graminfo.wav"}));
    QCOMPARE(h->audio.events.front().player, QString("TInformation"));
    runModal(d, [&] {
      QVERIFY(d->Panel1->isVisible());
      QVERIFY(!d->Panel2->isVisible());
      // The 19 blanks keep a place in the sentence for the count, which is a separate field laid
      // over them. The checks below measure only the first 17 characters, the words themselves.
      QCOMPARE(d->Label1->text(), "You will be shown" + QString(19, ' '));
      QCOMPARE(d->Edit1->displayText(), QString("50"));
      QCOMPARE(d->Label2->text(), QString("sentences."));
      QVERIFY(d->Edit1->isReadOnly() && !d->Edit1->hasFrame());
      QCOMPARE(d->Edit1->palette().color(QPalette::Base), d->Edit1->palette().color(QPalette::Button));
      // One line, read in order: the words, the count, "sentences."
      const qreal wordsEnd = d->Label1->x() + advance(d->Label1, d->Label1->text(), 17);
      QVERIFY(wordsEnd < d->Edit1->x());
      QVERIFY(d->Edit1->geometry().right() < d->Label2->x());
      const qreal lineHeight = QFontMetricsF(d->Label1->font()).height();
      // bottom() is the last pixel row inside the field, hence the added 1. The field must cover
      // the full height of the text line it stands in.
      QVERIFY(d->Edit1->y() <= d->Label1->y() && d->Edit1->geometry().bottom() + 1 >= d->Label1->y() + lineHeight);
      QCOMPARE(d->Label2->y(), d->Label1->y());
      QVERIFY(QFontMetricsF(d->Edit1->font()).horizontalAdvance("50") <= d->Edit1->contentsRect().width() - 4);
      // ... and centred on the page
      const qreal lineEnd = d->Label2->x() + advance(d->Label2, d->Label2->text(), 10);
      // The space left of the first word must equal the space right of "sentences.", whose ten
      // characters were measured above, to within two pixels.
      QVERIFY(std::abs((d->Label1->x() - 0) - (d->Panel1->width() - lineEnd)) <= 2);

      struct Row {
        Label* label;
        QToolButton* button;
        QString text, picture;
      };
      // The run of blanks before each full stop is where the picture goes, so these texts and the
      // places of the buttons depend on each other: changing the number of blanks moves the full
      // stop and the gap.
      const Row rows[] = {
          {d->Label3, d->SpeedButton1, "If you see a grammatical error, click on the         .", ":/assets/cross.svg"},
          {d->Label4, d->SpeedButton2,
           "If you believe the sentence is grammatically correct, click on the          .", ":/assets/check.svg"},
          {d->Label5, d->SpeedButton3, "If you are uncertain of the answer, click on the       .",
           ":/assets/uncertain.svg"},
      };
      for (const Row& r : rows) {
        QCOMPARE(r.label->text(), r.text);
        QCOMPARE(pictureOf(r.button), r.picture);
        QVERIFY(r.button->isVisible());
        // the sentence shows whole, within the page
        QVERIFY(r.label->x() + advance(r.label, r.text, r.text.size()) <= r.label->geometry().right() + 1);
        QVERIFY(r.label->geometry().right() < d->Panel1->width());
        // the picture sits in the blanks between "the" and the full stop
        const int stop = r.text.size() - 1;
        // The last "the" is the one before the blanks. The second sentence has an earlier one, in
        // "the sentence", which a search from the front would find.
        const qreal gapStart = r.label->x() + advance(r.label, r.text, r.text.lastIndexOf("the") + 3);
        const qreal gapEnd = r.label->x() + advance(r.label, r.text, stop);
        QVERIFY2(r.button->x() >= gapStart && r.button->geometry().right() < gapEnd, qPrintable(r.text));
        // Half a line's height, not half the label's, because a label may be taller than its one
        // line of text.
        const qreal lineMiddle = r.label->y() + QFontMetricsF(r.label->font()).height() / 2;
        QVERIFY(std::abs(centreY(r.button) - lineMiddle) <= 2);
      }
      LQ_CLICK(d->BitBtn1);
    });
  }

  // Only candidate D and the cue differ between the two lists; the other candidates and the asked
  // word are the same for both.
  void vocabularyPageForEachList_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("candidateD");
    QTest::newRow("antonyms") << true << "antexp.wav" << "Rough";
    QTest::newRow("synonyms") << false << "synexp.wav" << "Mild";
  }
  void vocabularyPageForEachList() {
    QFETCH(bool, antonyms);
    QFETCH(QString, cue);
    QFETCH(QString, candidateD);
    auto* d = new TInformation;
    d->ShowVocabularyPage(12, antonyms);
    QCOMPARE(h->audio.Log(), QStringList({"play " + cue}));
    QCOMPARE(h->audio.events.front().player, QString("TInformation"));
    runModal(d, [&] {
      QVERIFY(d->Panel2->isVisible());
      QVERIFY(!d->Panel1->isVisible());
      // This page keeps 21 blanks for its count, against 19 on the grammar page, as the line is a
      // label of its own.
      QCOMPARE(d->Label6->text(), "You will be shown" + QString(21, ' '));
      QCOMPARE(d->Edit2->displayText(), QString("12"));
      QCOMPARE(d->Label7->text(), QString("words."));
      QVERIFY(d->Label6->x() + advance(d->Label6, d->Label6->text(), 17) < d->Edit2->x());
      QVERIFY(d->Edit2->geometry().right() < d->Label7->x());
      QCOMPARE(d->Label8->text(), QString("Example:"));
      QCOMPARE(d->Label9->text(), QString("Gentle"));

      // Candidate D: exactly one of the two words, both in one place.
      QCOMPARE(d->Label13->text(), QString("Mild"));
      QCOMPARE(d->Label28->text(), QString("Rough"));
      QCOMPARE(d->Label13->isVisible(), !antonyms);
      QCOMPARE(d->Label28->isVisible(), antonyms);
      // The two labels lie on exactly the same spot, so switching lists means showing one and
      // hiding the other, and nothing has to move.
      QCOMPARE(d->Label13->geometry(), d->Label28->geometry());
      Label* shownD = antonyms ? d->Label28 : d->Label13;
      QCOMPARE(shownD->text(), candidateD);

      // The candidates A to E, each with its letter button beside it.
      const QList<Label*> candidates = {d->Label10, d->Label11, d->Label12, shownD, d->Label14};
      const QStringList words = {"Begin", "Rule", "Chubby", candidateD, "Lessen"};
      // Candidate i goes with SpeedButton(4 + i): 0 is button 4, lettered A, and 4 is button 8,
      // lettered E. The word must end before its button begins, and each word stands below the one
      // before.
      for (int i = 0; i < 5; ++i) {
        QCOMPARE(candidates[i]->text(), words[i]);
        QToolButton* b = speedButton(d, 4 + i);
        QCOMPARE(b->text(), QString(QChar('A' + i)));
        QVERIFY(b->isVisible());
        QVERIFY(std::abs(centreY(b) - centreY(candidates[i])) <= 2);
        QVERIFY(candidates[i]->x() + advance(candidates[i], words[i], words[i].size()) < b->x());
        if (i > 0)
          QVERIFY(candidates[i]->y() > candidates[i - 1]->geometry().bottom());
      }
      QCOMPARE(pictureOf(d->SpeedButton9), QString(":/assets/uncertain.svg"));
      QVERIFY(d->SpeedButton9->y() > d->SpeedButton8->geometry().bottom());
      // the arrow points at candidate D from its left
      QCOMPARE(d->Image1->Resource(), QString(":/assets/arrow.svg"));
      QVERIFY(d->Image1->geometry().right() < shownD->x());
      QVERIFY(std::abs(centreY(d->Image1) - centreY(shownD)) <= 2);
      QVERIFY(d->Image1->x() > d->Label9->geometry().right());

      // The instruction reads "antonym" where the synonym list's reads "synonym".
      const QString sentence = "You will click on the button you believe is the synonym for Gentle.  "
                               "If you are uncertain of the answer, click on the         .";
      // The sentence says "synonym" for both lists. For antonyms, Label29 with the word "antonym"
      // is laid over that one word, and the checks that follow hold it to the exact place.
      QCOMPARE(d->Label15->text(), sentence);
      QVERIFY(d->Label15->wordWrap());
      QCOMPARE(d->Label29->text(), QString("antonym"));
      QCOMPARE(d->Label29->isVisible(), antonyms);
      QCOMPARE(d->Label29->font(), d->Label15->font());
      QVERIFY(d->Label29->autoFillBackground()); // hides the word beneath
      // Children later in the list are drawn over earlier ones. If this order were reversed, the
      // sentence would paint over the word meant to cover it.
      QVERIFY(d->Panel2->children().indexOf(d->Label29) > d->Panel2->children().indexOf(d->Label15));
      const int at = sentence.indexOf("synonym");
      const qreal wordStart = d->Label15->x() + advance(d->Label15, sentence, at);
      const qreal wordEnd = d->Label15->x() + advance(d->Label15, sentence, at + 7);
      const qreal blank = QFontMetricsF(d->Label15->font()).horizontalAdvance(' ');
      const QRect over = d->Label29->geometry();
      // Half a pixel is allowed for rounding. Beyond that the cover may reach at most one blank to
      // either side, so it hides the seven letters beneath without touching the neighbouring
      // words.
      QVERIFY(over.x() <= wordStart + 0.5 && over.x() >= wordStart - blank);
      QVERIFY(over.right() + 1 >= wordEnd - 0.5 && over.right() + 1 <= wordEnd + blank);
      QCOMPARE(over.y(), d->Label15->y());
      QVERIFY(over.height() >= QFontMetricsF(d->Label15->font()).height());
      // its picture on the last line, inside the sentence's box
      QCOMPARE(pictureOf(d->SpeedButton10), QString(":/assets/uncertain.svg"));
      QVERIFY(d->SpeedButton10->isVisible());
      QVERIFY(d->Label15->geometry().contains(d->SpeedButton10->geometry().center()));
      // The centre of the picture must lie below the first line, so the sentence has to wrap for
      // the picture to be in place.
      QVERIFY(centreY(d->SpeedButton10) > d->Label15->y() + QFontMetricsF(d->Label15->font()).lineSpacing());
      LQ_CLICK(d->BitBtn1);
    });
  }

  void okCutsTheInstructionCueAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("how"); // click, enter, close
    QTest::newRow("grammar, OK clicked") << "grammar" << "graminfo.wav" << "click";
    QTest::newRow("antonyms, OK clicked") << "antonyms" << "antexp.wav" << "click";
    QTest::newRow("synonyms, OK clicked") << "synonyms" << "synexp.wav" << "click";
    QTest::newRow("antonyms, Enter") << "antonyms" << "antexp.wav" << "enter";
    QTest::newRow("grammar, closed without OK") << "grammar" << "graminfo.wav" << "close";
  }
  void okCutsTheInstructionCueAtOnce() {
    QFETCH(QString, kind);
    QFETCH(QString, cue);
    QFETCH(QString, how);
    // Moves the clock off zero so that the times in the events mean something: the cue starts at
    // 1000 and, 700 later, has to be stopped at 1700.
    h->clock.Advance(1000);
    QPointer<Form> d = openDialog(kind);
    QCOMPARE(h->audio.events.size(), size_t(1));
    QCOMPARE(h->audio.events[0], (RecordingBackend::Event{1000, "TInformation", "play", cue}));
    runModal(d, [&] {
      h->clock.Advance(700); // still speaking
      QCOMPARE(h->audio.Log(), QStringList({"play " + cue}));
      if (how == "click")
        LQ_CLICK(okOf(d));
      else if (how == "enter")
        lqtest::Key(d, Qt::Key_Return);
      else
        d->Close();
      QVERIFY(!d->isVisible());
      // Checked while still inside the modal loop, so the stop must come from closing the dialog
      // and not from its later destruction.
      QCOMPARE(h->audio.events.size(), size_t(2));
      QCOMPARE(h->audio.events[1], (RecordingBackend::Event{1700, "TInformation", "stop", cue}));
    });
    ProcessPostedEvents();
    // Read again after the posted events have run: destroying the dialog must not add a second
    // stop.
    QCOMPARE(h->audio.Log(), QStringList({"play " + cue, "stop " + cue}));
    QCOMPARE(d.isNull(), how != "close"); // only OK releases it
    // After OK the pointer is null and deleting it does nothing. In the row closed without OK the
    // dialog is still there, and the test has to free it.
    delete d.data();
  }

  void withoutCueFilesTheDialogsAreSilent_data() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"grammar", "antonyms", "synonyms", "time"})
      QTest::newRow(kind) << kind;
  }
  void withoutCueFilesTheDialogsAreSilent() {
    QFETCH(QString, kind);
    // The old harness is destroyed before the new one is built. Assigning directly would build the
    // second while the first still exists.
    h.reset();
    h = std::make_unique<lqtest::Harness>(false);
    QPointer<Form> d = openDialog(kind);
    runModal(d, [&] {
      QVERIFY(d->isVisible());
      LQ_CLICK(okOf(d));
    });
    ProcessPostedEvents();
    QVERIFY(h->audio.events.empty());
    // The one window counted is the dialog itself.
    QCOMPARE(h->modalsSeen.size(), 1); // no message came up
    QVERIFY(d.isNull());
  }

  // "enter on text" clicks Edit1, so it is used only with the time dialog and the grammar page,
  // where that field is on show. The last column says for which dialogs the OK button must have
  // changed to a waiting cursor.
  void okReleasesTheDialog_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how"); // click, enter, enter after a click on a text
    QTest::addColumn<bool>("hourglass");
    QTest::newRow("time, OK clicked") << "time" << "click" << true;
    QTest::newRow("time, Enter") << "time" << "enter" << true;
    QTest::newRow("time, Enter on its minutes") << "time" << "enter on text" << true;
    QTest::newRow("invalid, OK clicked") << "invalid" << "click" << false;
    QTest::newRow("invalid, Enter") << "invalid" << "enter" << false;
    QTest::newRow("help, OK clicked") << "help" << "click" << false;
    QTest::newRow("help, Enter") << "help" << "enter" << false;
    QTest::newRow("grammar, OK clicked") << "grammar" << "click" << true;
    QTest::newRow("grammar, Enter") << "grammar" << "enter" << true;
    QTest::newRow("grammar, Enter on its count") << "grammar" << "enter on text" << true;
    QTest::newRow("antonyms, Enter") << "antonyms" << "enter" << true;
    QTest::newRow("synonyms, Enter") << "synonyms" << "enter" << true;
  }
  void okReleasesTheDialog() {
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(bool, hourglass);
    QPointer<Form> d = openDialog(kind);
    runModal(d, [&] {
      if (how == "click") {
        LQ_CLICK(okOf(d));
      } else {
        if (how == "enter on text") {
          QLineEdit* text = d->findChild<QLineEdit*>("Edit1");
          QTest::mouseClick(text, Qt::LeftButton);
          // The click must really have moved the focus to the text; otherwise the row would only
          // repeat the plain Enter one.
          QCOMPARE(d->focusWidget(), static_cast<QWidget*>(text));
        }
        lqtest::Key(d, Qt::Key_Return);
      }
      QVERIFY(!d->isVisible());
    });
    // The modal call has returned; the dialog goes once the event loop runs.
    QVERIFY(d);
    // Closing and destroying are two steps: OK hides the dialog and marks it for release, and the
    // object stays valid until posted events are handled. The cursor can therefore still be read
    // from its button below.
    QVERIFY(d->ReleasePending());
    if (hourglass)
      QCOMPARE(okOf(d)->cursor().shape(), Qt::WaitCursor);
    ProcessPostedEvents();
    QVERIFY(d.isNull());
    QVERIFY(Form::LiveForms().empty());
  }

  void helpShowsTheGlossaryTexts() {
    auto* d = new THelp;
    d->setWindowTitle("Dangling modifier");
    // The word in angle brackets would be taken for a tag and vanish if the label read its text as
    // markup, so it puts the plain text format to the test.
    const QString first = "A modifier must name a word that is in the sentence; it <dangles> when the word it "
                          "should describe is missing.";
    d->Label1->setText(first);
    d->Label2->setText("Walking home, the rain began.");
    runModal(d, [&] {
      QCOMPARE(d->focusWidget(), static_cast<QWidget*>(d->OKButton));
      QCOMPARE(d->windowTitle(), QString("Dangling modifier"));
      QCOMPARE(d->Label1->text(), first);
      QVERIFY(d->Label1->wordWrap());
      const double s = d->Scale();
      for (Label* l : {d->Label1, d->Label2}) {
        QCOMPARE(l->textFormat(), Qt::PlainText); // a bank's text is never markup
        QCOMPARE(l->font().family(), QString("Courier New"));
        // Sizes here are the design's, multiplied by the dialog's scale: a font of 15 pixels, and
        // boxes 81 and 69 high. At a scale of 2 that makes 30, 162 and 138.
        QCOMPARE(l->font().pixelSize(), int(std::lround(15 * s)));
        QVERIFY(QFontInfo(l->font()).fixedPitch());
        QCOMPARE(l->parentWidget(), static_cast<QWidget*>(d->Panel1));
        QVERIFY(d->Panel1->rect().contains(l->geometry()));
      }
      QVERIFY(std::abs(d->Label1->height() - 81 * s) <= 1);
      QVERIFY(std::abs(d->Label2->height() - 69 * s) <= 1);
      QVERIFY(d->Label2->y() >= d->Label1->geometry().bottom());
      QVERIFY(d->Panel1->geometry().bottom() < d->OKButton->y());
      // the explanation wraps within its box, to more than one line
      const QFontMetrics fm(d->Label1->font());
      // On a single line the text would not fit, so together with the next check this shows that
      // it is wrapped and still stays within its box.
      QVERIFY(fm.horizontalAdvance(first) > d->Label1->width());
      QVERIFY(d->Label1->heightForWidth(d->Label1->width()) <= d->Label1->height());
      LQ_CLICK(d->OKButton);
    });
  }

  // A glossary text may hold 254 characters: whole at every size of the
  // dialog, on a smaller font only where the design's would not hold it.
  void helpShowsA254CharacterExplanationWhole_data() {
    QTest::addColumn<double>("factor");
    for (double f : {0.75, 1.0, 1.3, 2.0, 3.1}) // a 640 x 480 screen gives 1
      QTest::addRow("%.2f", f) << f;
  }
  void helpShowsA254CharacterExplanationWhole() {
    QFETCH(double, factor);
    const QString word = "explanation ";
    QString explain;
    // The word with its blank has 12 characters, so the loop stops at 21 of them, 252 characters,
    // as one more would make 264. The alphabet then fills the last two places and the rest is cut
    // off.
    while (explain.size() + word.size() <= 254)
      explain += word;
    explain = (explain + "abcdefghijklmnopqrstuvwxyz").left(254);
    QCOMPARE(explain.size(), 254);
    // The sentence is 37 characters long with its blank, so seven give 259, cut to 240. With
    // "Wrong: " in front the note has 247, still within the limit.
    const QString note = "Wrong: " + QString("The keys on the desk belongs to Tom. ").repeated(7).left(240);
    auto* d = new THelp;
    d->setWindowTitle("Subject-verb agreement");
    d->Label1->setText(explain);
    d->Label2->setText(note);
    runModal(d, [&] {
      // 480 by 244 is the dialog's size at a scale of 1. Cutting to whole pixels shifts the scale
      // a little, which is why the next line allows a small difference.
      d->setFixedSize(QSize(int(480 * factor), int(244 * factor)));
      QVERIFY(std::abs(d->Scale() - factor) < 0.01);
      QCOMPARE(d->Label1->text(), explain);
      for (Label* l : {d->Label1, d->Label2}) {
        // The rectangle is over a million pixels high, so only the label's width limits the
        // wrapping, and the height that comes back is what the text needs.
        const QRect needed = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 1 << 20), Qt::TextWordWrap,
                                                                  l->text());
        QVERIFY2(needed.height() <= l->height(), qPrintable(QString("%1: %2 > %3").arg(l->objectName())
                                                                .arg(needed.height()).arg(l->height())));
        QVERIFY(needed.width() <= l->width());
        // The font may shrink to make the text fit, but only between 9 and 15 design pixels. At a
        // scale of 2 that is from 18 to 30.
        QVERIFY(l->font().pixelSize() <= int(std::lround(15 * d->Scale())));
        QVERIFY(l->font().pixelSize() >= int(9 * d->Scale()));
      }
      // Back to a short text and another size: the design's font again.
      d->Label1->setText("Short.");
      // Ten pixels more each way make this a real change of size, after which the short text must
      // be back at the full font and not keep the shrunken one.
      d->setFixedSize(QSize(int(480 * factor) + 10, int(244 * factor) + 10));
      QCOMPARE(d->Label1->font().pixelSize(), int(std::lround(15 * d->Scale())));
      LQ_CLICK(d->OKButton);
    });
  }

  void invalidEntrySaysTheRange() {
    auto* d = new TInvalidForm;
    runModal(d, [&] {
      QCOMPARE(d->Label1->text(), QString("The number must be between"));
      QCOMPARE(d->Label2->text(), QString("1 and 50!"));
      // the second line centred below the first
      QVERIFY(d->Label2->y() > d->Label1->geometry().bottom());
      QVERIFY(d->Label2->alignment() & Qt::AlignHCenter);
      QVERIFY(d->Label1->alignment() & Qt::AlignHCenter);
      // The centres can match exactly, without an allowance, only if the two labels are placed on
      // the same middle.
      QCOMPARE(d->Label2->geometry().center().x(), d->Label1->geometry().center().x());
      QVERIFY(QFontMetricsF(d->Label1->font()).horizontalAdvance(d->Label1->text()) <= d->Label1->width());
      QVERIFY(d->Label2->geometry().bottom() < d->BitBtn1->y());
      LQ_CLICK(d->BitBtn1);
    });
  }

  void pictureButtonsDoNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("buttons");
    QTest::newRow("grammar") << "grammar" << QList<int>({1, 2, 3});
    QTest::newRow("antonyms") << "antonyms" << QList<int>({4, 5, 6, 7, 8, 9, 10});
    QTest::newRow("synonyms") << "synonyms" << QList<int>({4, 5, 6, 7, 8, 9, 10});
  }
  // Each button is clicked twice, since a button that toggles could look untouched after an even
  // number and changed after an odd one; it is also checked that none can be toggled. Nothing may
  // close the dialog, move the focus, make a sound or open a window.
  void pictureButtonsDoNothing() {
    QFETCH(QString, kind);
    QFETCH(QList<int>, buttons);
    // The cast is valid because every row names a page of TInformation; a row for another dialog
    // would break it.
    auto* d = static_cast<TInformation*>(openDialog(kind));
    const QStringList cues = h->audio.Log();
    runModal(d, [&] {
      QWidget* focus = d->focusWidget();
      QCOMPARE(focus, static_cast<QWidget*>(d->BitBtn1));
      const QList<QToolButton*> all = d->findChildren<QToolButton*>();
      // Both pages' buttons exist in every dialog, three on the grammar page and seven on the
      // vocabulary page. Only the shown page's may be visible, which is what the count below
      // compares.
      QCOMPARE(all.size(), 10);
      int shown = 0;
      for (QToolButton* b : all) {
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->isCheckable());
        shown += b->isVisible();
      }
      QCOMPARE(shown, buttons.size()); // the other page's stay hidden
      for (int n : buttons) {
        QToolButton* b = speedButton(d, n);
        LQ_CLICK(b);
        LQ_CLICK(b);
        QVERIFY(d->isVisible() && d->IsModalRunning());
        QCOMPARE(d->focusWidget(), focus);
        QCOMPARE(h->audio.Log(), cues);
        QVERIFY(!b->isDown());
      }
      QCOMPARE(h->modalsSeen.size(), 1);
      LQ_CLICK(d->BitBtn1);
    });
  }

  void eachLaunchGetsFreshDialogs() {
    struct Launch {
      QString minutes, seconds;
      int questions;
      QString page; // grammar, antonyms, synonyms
    };
    // The times match the question counts: 7 at 15 seconds are 1 minute 45, 50 at 20 are 16
    // minutes 40, and 25 at 20 are 8 minutes 20.
    const Launch launches[] = {{" 1", "45", 7, "grammar"}, {"16", "40", 50, "antonyms"}, {" 8", "20", 25, "synonyms"}};
    for (const Launch& l : launches) {
      QPointer<TTimeForm> t = new TTimeForm;
      t->Edit1->setText(l.minutes);
      t->Edit2->setText(l.seconds);
      runModal(t, [&] {
        QCOMPARE(FormsOf<TTimeForm>().size(), size_t(1)); // the last launch's is gone
        QCOMPARE(t->Edit1->text(), l.minutes);
        QCOMPARE(t->Edit2->text(), l.seconds);
        LQ_CLICK(t->BitBtn1);
      });
      // Posted events are not run by hand between the two dialogs. The time dialog must
      // nevertheless be gone by the time the check inside the second one's loop runs.
      QPointer<TInformation> i = static_cast<TInformation*>(openDialog(l.page, l.questions));
      runModal(i, [&] {
        QCOMPARE(FormsOf<TInformation>().size(), size_t(1));
        QCOMPARE(FormsOf<TTimeForm>().size(), size_t(0)); // never two together
        const bool grammar = l.page == "grammar";
        QCOMPARE(i->Panel1->isVisible(), grammar);
        QCOMPARE(i->Panel2->isVisible(), !grammar);
        QCOMPARE((grammar ? i->Edit1 : i->Edit2)->text(), QString::number(l.questions));
        if (!grammar) {
          QCOMPARE(i->Label28->isVisible(), l.page == "antonyms");
          QCOMPARE(i->Label13->isVisible(), l.page == "synonyms");
          QCOMPARE(i->Label29->isVisible(), l.page == "antonyms");
        }
        LQ_CLICK(i->BitBtn1);
      });
      ProcessPostedEvents();
      QVERIFY(t.isNull() && i.isNull());
    }
    // The time dialogs add nothing to the log, and each cue is stopped before the next one starts.
    QCOMPARE(h->audio.Log(), QStringList({"play graminfo.wav", "stop graminfo.wav", "play antexp.wav",
                                          "stop antexp.wav", "play synexp.wav", "stop synexp.wav"}));
  }

  // The line on past mistakes has a place of its own on the vocabulary page,
  // apart from the worked example and the sentences, whole at both sizes.
  void theMistakesLineStandsApart_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<int>("fromMistakes");
    QTest::addColumn<QSize>("screen");
    // Two screens, three counts and two lists make twelve rows.
    for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080)})
      for (const int n : {1, 3, 5}) {
        QTest::addRow("antonyms, %d of 5, %dx%d", n, screen.width(), screen.height()) << true << n << screen;
        QTest::addRow("synonyms, %d of 5, %dx%d", n, screen.width(), screen.height()) << false << n << screen;
      }
  }
  void theMistakesLineStandsApart() {
    QFETCH(bool, antonyms);
    QFETCH(int, fromMistakes);
    QFETCH(QSize, screen);
    auto* d = new TInformation;
    d->ShowVocabularyPage(5, antonyms);
    d->ShowFromMistakes(fromMistakes, 5);
    // The smaller of the two ratios decides, so that the dialog fits both ways: 1280 by 800 gives
    // 2.0 and 1.67, so 1.67, and 1920 by 1080 gives 3.0 and 2.25, so 2.25.
    const double s = std::min(screen.width() / 640.0, screen.height() / 480.0);
    d->setFixedSize(int(d->DesignSize().width() * s), int(d->DesignSize().height() * s));
    d->grab(); // laid out at that size, as it shows
    ProcessPostedEvents();
    Label* line = d->Label33;
    // The dialog is never shown here, so isVisible() would be false for everything in it.
    // isVisibleTo() tells whether the label would appear if the dialog did.
    QVERIFY(line->isVisibleTo(d) && !d->Label32->isVisibleTo(d));
    // The example: its word, its five candidates with their buttons, the arrow.
    QRect example;
    // Joins the areas of all parts into one rectangle, so the line may not sit in a gap between
    // them either. The list's type is spelled out because labels, buttons and the picture are
    // different classes. Candidate D is the label that the tested list shows.
    for (QWidget* w : std::initializer_list<QWidget*>{d->Label8, d->Label9, d->Label10, d->Label11, d->Label12,
                                                      antonyms ? d->Label28 : d->Label13, d->Label14, d->SpeedButton4,
                                                      d->SpeedButton5, d->SpeedButton6, d->SpeedButton7, d->SpeedButton8,
                                                      d->SpeedButton9, d->Image1})
      example |= w->geometry();
    const QRect at = line->geometry();
    QVERIFY2(!at.intersects(example), "the line sits in the example");
    for (QWidget* w : std::initializer_list<QWidget*>{d->Label6, d->Edit2, d->Label7, d->Label15, d->Label31})
      QVERIFY2(!at.intersects(w->geometry()), qPrintable(w->objectName()));
    QVERIFY(d->Panel2->rect().contains(at));
    const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, at.width(), 1 << 20),
                                                          Qt::TextWordWrap | int(line->alignment()), line->text());
    QVERIFY2(needed.height() <= at.height() && needed.width() <= at.width(), qPrintable(line->text()));
    QVERIFY(lqtest::Screenshot(d, QString("dialog_%1_mistakes_%2_%3x%4")
                                      .arg(antonyms ? "antonyms" : "synonyms")
                                      .arg(fromMistakes)
                                      .arg(screen.width())
                                      .arg(screen.height())));
    // No OK is pressed in this test, so the dialog has to be released by hand.
    d->Release();
  }
};

// Supplies main() with the application object that widgets need; the moc output for the class
// above is included after it, as the class lives in a .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
