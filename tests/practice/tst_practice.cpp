// The two practice screens as the menu hands them over: every control under
// its name and in its first state, the texts a run relies on, and a layout
// that keeps every state of a run inside the screen at the design size and at
// full HD. Renders each screen to screenshots/practice_*.png.
#include "support/TestSupport.h"
#include "grammar/Gramdata.h"
#include "vocabulary/Vocform.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>

#include <functional>
#include <memory>

using namespace lq;

namespace {

// The two sizes differ in shape as well as scale: 640x480 is 4:3 and 1920x1080 is 16:9, so the
// width grows 3 times but the height only 2.25 times. A layout that scales by one factor alone
// shows up at the second size.
const QSize kSizes[] = {QSize(640, 480), QSize(1920, 1080)};

// The sentence field of the bank holds 254 characters; a box must take the
// longest one.
QString LongestSentence() {
  QString s = "Because the members of the committee had not been informed of the changes to the schedule, most "
              "of them arrived at the hall an hour early and had to wait in the lobby, where they discussed "
              "the budget with the new director of the museum.";
  // Padding goes on three characters at a time and may overshoot by up to two, which the final cut
  // to 254 takes off. The filler is made of short words so that a word-wrapped label can still
  // break its lines there.
  while (s.size() < 254)
    s += " on";
  return s.left(254);
}

// The sentence and its correction differ in one word, "was" against "were", so both need
// practically the same room in their boxes.
const QString kSentence = "Although the committee had studied the proposal for several weeks, neither the chairman "
                          "nor his advisers was able to explain why the costs of the new library had risen so "
                          "sharply since the spring.";
const QString kCorrection = "Although the committee had studied the proposal for several weeks, neither the "
                            "chairman nor his advisers were able to explain why the costs of the new library had "
                            "risen so sharply since the spring.";

// Reads the text of a label, button or line edit through one call. Other widgets, such as panels
// and pictures, give a null string, which TextFits takes as nothing to fit.
QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w))
    return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w))
    return e->text();
  return {};
}

// Names are unique on each screen, the results panel's children included.
QWidget* Child(Form* f, const QString& name) { return f->findChild<QWidget*>(name); }

// The names must exist on the screen, since the result of Child is used unchecked. Showing a
// control inside a hidden panel only clears its own hidden flag; it appears once the panel does.
void Show(Form* f, std::initializer_list<const char*> names) {
  for (const char* n : names)
    Child(f, n)->show();
}
void Hide(Form* f, std::initializer_list<const char*> names) {
  for (const char* n : names)
    Child(f, n)->hide();
}
// A missing name, or a control that is neither a label nor a line edit, is passed over without
// effect, because the casts give null for both.
void SetText(Form* f, const char* name, const QString& text) {
  QWidget* w = Child(f, name);
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(text);
}

// What a screen looks like in each state of a run, with plausible texts.
void FillGrammarRun(TGrammarSect* g) {
  // The minutes are padded with a space to two characters, the same form that the handOver rows
  // pass in.
  g->Edit1->setText(" 2");
  g->Edit2->setText("30");
  g->Edit3->setText("10");
  g->Edit4->setText("3");
  g->Label1->setText(kSentence);
}

// Builds the results state on top of a filled run. The numbers agree with the 10 questions in
// Edit3: 10 right and 0 wrong make 100 percent, 7 right and 3 wrong make 70. Only the run with
// errors brings up the hint, its picture and the View Errors button; the other shows Image7
// instead.
void GrammarResults(TGrammarSect* g, bool allCorrect) {
  FillGrammarRun(g);
  Show(g, {"Panel2"});
  Hide(g, {"Panel1", "Button1"});
  if (allCorrect) {
    SetText(g, "Edit5", "10");
    SetText(g, "Edit6", "0");
    SetText(g, "Edit7", "100");
    Show(g, {"Image7"});
  } else {
    SetText(g, "Edit5", "7");
    SetText(g, "Edit6", "3");
    // The percentage is padded to three characters, so 70 has a leading space and 100 has none.
    SetText(g, "Edit7", " 70");
    Show(g, {"Label9", "Image2", "Button3"});
  }
}

// The summary starts from the results state and then takes the panel away again, so what
// GrammarResults hid stays hidden: Panel1 and Button1. Button4 needs that, because it has the same
// geometry as Button1 and the two would collide if both were visible.
void GrammarSummary(TGrammarSect* g) {
  GrammarResults(g, false);
  Hide(g, {"SpeedButton1", "SpeedButton2", "SpeedButton3", "Label5", "Label3", "Label2", "Panel2"});
  Show(g, {"Label4", "Edit4", "Button4", "Label13", "Label15", "Label16", "Label18", "SpinButton1", "Label11",
           "Label12"});
  // an incorrect sentence judged correct: tick against cross, and its correction
  Show(g, {"SpeedButton5", "SpeedButton8", "Label14", "Label17", "Shape2"});
  g->Label14->setText("Subject and verb agreement");
  g->Label17->setText(kCorrection);
}

// Fills in either kind of vocabulary run. The kind is read from the window title, so the title
// must be set before this is called, as MakeScreen does.
void FillVocabularyRun(TVocab* v) {
  const bool antonyms = v->windowTitle() == "Antonyms";
  v->Edit1->setText(" 8");
  v->Edit2->setText("20");
  v->Edit3->setText("25");
  v->Edit4->setText("1");
  const QStringList words = antonyms
                                ? QStringList{"generous", "stingy", "lavish", "thoughtful", "wealthy", "cheerful"}
                                : QStringList{"abundant", "plentiful", "scarce", "ancient", "hidden", "narrow"};
  // The label numbers jump from 1 to 7, so this array fixes the order: first the word asked about,
  // then the five candidates from A to E. It must stay as long as the word lists, six entries
  // each.
  Label* labels[] = {v->Label1, v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
  for (int i = 0; i < 6; ++i)
    labels[i]->setText(words[i]);
}

// The texts describe one consistent run: 21 right and 4 wrong make the 25 questions of Edit3, and
// 21 of 25 is 84 percent.
void VocabularyResults(TVocab* v) {
  FillVocabularyRun(v);
  Show(v, {"Panel2", "Label14", "Image2", "Button3"});
  Hide(v, {"Panel1", "Button1"});
  SetText(v, "Edit5", "21");
  SetText(v, "Edit6", "4");
  SetText(v, "Edit7", " 84");
}

// The review reuses three candidate rows for its texts: Label7 for the word, Label9 for the
// correct answer and Label10 for the answer given. Label8 and Label11 are hidden because their
// rows have no caption. Label1 is not hidden; the opaque Label17 lies over it, which is why that
// label must cover it completely.
void VocabularyReview(TVocab* v) {
  VocabularyResults(v);
  Hide(v, {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5", "SpeedButton6",
           "Label2", "Edit4", "Label8", "Label11", "Panel2"});
  Show(v, {"Button4", "Label15", "Label16", "Label17", "SpinButton1", "Label3", "Label4"});
  v->Label7->setText("generous");
  v->Label9->setText("stingy");
  v->Label10->setText("lavish");
}

// Creates a screen without showing it. A name other than "grammar" gives the vocabulary form, and
// there a name other than "antonyms" gives synonyms.
Form* MakeScreen(const QString& screen) {
  if (screen == "grammar")
    return new TGrammarSect;
  auto* v = new TVocab;
  // The title and Edit8 are set before the form is shown, as part of the hand-over.
  // FillVocabularyRun later picks its words by this title.
  v->setWindowTitle(screen == "antonyms" ? "Antonyms" : "Synonyms");
  v->Edit8->setText(screen == "antonyms" ? "Ant" : "Syn");
  return v;
}

// Turns a state name into the function that brings a screen into that state. The casts inside are
// unchecked, so the data rows must pair each state with a screen of the right class. The order of
// the tests matters: full names come first, endings after them, and a name that matches nothing
// gives the vocabulary review.
std::function<void(Form*)> StateFor(const QString& state) {
  if (state == "grammar_design")
    return [](Form* f) { FillGrammarRun(static_cast<TGrammarSect*>(f)); };
  if (state == "grammar_answer_down")
    return [](Form* f) {
      FillGrammarRun(static_cast<TGrammarSect*>(f));
      static_cast<TGrammarSect*>(f)->SpeedButton2->setChecked(true);
    };
  // This name has neither of the endings tested below, so without its own branch it would fall
  // through to the review state.
  if (state == "vocabulary_answer_down")
    return [](Form* f) {
      FillVocabularyRun(static_cast<TVocab*>(f));
      static_cast<TVocab*>(f)->SpeedButton3->setChecked(true);
    };
  if (state == "grammar_results")
    return [](Form* f) { GrammarResults(static_cast<TGrammarSect*>(f), false); };
  if (state == "grammar_all_correct")
    return [](Form* f) { GrammarResults(static_cast<TGrammarSect*>(f), true); };
  if (state == "grammar_summary")
    return [](Form* f) { GrammarSummary(static_cast<TGrammarSect*>(f)); };
  // "grammar_design" has this ending too and must have been caught above, or a grammar form would
  // be cast to TVocab here. What arrives is "antonyms_design" or "synonyms_design", and both use
  // the same function because the words follow the window title.
  if (state.endsWith("_design"))
    return [](Form* f) { FillVocabularyRun(static_cast<TVocab*>(f)); };
  // As with the design states, "grammar_results" must be dealt with before this test;
  // "vocabulary_results" is the name that gets this far.
  if (state.endsWith("_results"))
    return [](Form* f) { VocabularyResults(static_cast<TVocab*>(f)); };
  return [](Form* f) { VocabularyReview(static_cast<TVocab*>(f)); };
}

// Controls that are meant to lie over others: frames under their text, the
// notepad under its hint, the results panel over the run, "Word:" over the
// last asked word.
const QSet<QString> kCovers = {"Shape1", "Shape2", "Image2", "Panel2", "Label17"};

// Measures the text in the widget's own font and compares it with the space the widget has now, so
// the layout must have settled first. The message is written before the comparison and is ready
// when the result is false. It stays untouched for a widget without text.
bool TextFits(const QWidget* w, QString* why) {
  const QString text = TextOf(w);
  if (text.isEmpty())
    return true;
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    // A wrapped label has a fixed width and grows downwards, so the height it needs at that width
    // is compared with its height. A label on one line is compared by width.
    const int need = l->wordWrap() ? l->heightForWidth(l->width()) : fm.horizontalAdvance(text);
    const int room = l->wordWrap() ? l->height() : l->width();
    *why = QString("%1 needs %2 of %3").arg(w->objectName()).arg(need).arg(room);
    return need <= room;
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    // The caption of a button must leave the width of one average character free on each side.
    const int need = fm.horizontalAdvance(text) + 2 * fm.averageCharWidth();
    *why = QString("%1 needs %2 of %3").arg(w->objectName()).arg(need).arg(b->width());
    return need <= b->width() && fm.height() <= b->height();
  }
  if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    // Text in a line edit needs a little more than its own width: 8 pixels more in a box with a
    // frame, 4 in one without.
    const int need = fm.horizontalAdvance(text) + (e->hasFrame() ? 8 : 4);
    *why = QString("%1 needs %2 of %3").arg(w->objectName()).arg(need).arg(e->width());
    return need <= e->width() && fm.height() <= e->height();
  }
  return true;
}

} // namespace

class TestPractice : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // The scope is constructed from the harness pointer, and members are constructed in the order
  // they are declared, so the pointer has to stay above it.
  lqtest::TestScope scope{h};

  // Gives a visible screen whose geometry can be measured at once. In designState a local variable
  // of the same name hides this function, which is why that test calls MakeScreen itself.
  Form* shown(const QString& screen, QSize size = QSize(640, 480)) {
    Form* f = MakeScreen(screen);
    f->Show();
    f->resize(size);
    // A resize only takes full effect once the events it posts have been handled; without this the
    // caller could measure the old positions.
    ProcessPostedEvents();
    return f;
  }

private slots:
  // The screens are shown bare, without the menu's hand-over: the error
  // boxes that brings are dismissed, not asked for.
  void init() { scope.Init({.strayModals = true}); }
  // Qt Test calls init before and cleanup after every data row, and cleanup also runs when the row
  // has failed. Rows therefore do not share a screen.
  void cleanup() { scope.Cleanup(); }

  // One row per control, so a failure names the control in its tag and the other controls are
  // still checked.
  void designState_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text"); // null: not a text the run relies on
    QTest::addColumn<bool>("shown");
    struct Row {
      const char* control;
      const char* text;
      // This is the control's own flag, not whether it can be seen. Label10 is listed as shown
      // although Panel2, which holds the results, is hidden: it is to appear together with its
      // panel, with no further call.
      bool shown;
    };
    const Row grammar[] = {
        {"Label4", "Question Number:", true},
        {"Edit4", nullptr, true},
        {"Panel1", nullptr, true},
        {"Image1", nullptr, true},
        {"Edit1", nullptr, true},
        {"Edit2", nullptr, true},
        {"Edit3", nullptr, false},
        {"Shape1", nullptr, true},
        {"Label1", "Label1", true},
        {"SpeedButton1", nullptr, true},
        {"SpeedButton2", nullptr, true},
        {"SpeedButton3", nullptr, true},
        {"SpeedButton4", nullptr, false},
        {"Label2", "Correct", true},
        {"Label3", "Incorrect", true},
        {"Label5", "Uncertain", true},
        {"SpinButton1", nullptr, true},
        {"Label11", "Previous Question", true},
        {"Label12", "Next Question", true},
        {"Button1", "Finished", true},
        {"Panel2", nullptr, false},
        {"Label10", "Results", true},
        {"Label6", "Number of Correct Answers:", true},
        {"Edit5", nullptr, true},
        {"Label7", "Number of Incorrect Answers:", true},
        {"Edit6", nullptr, true},
        {"Label8", "Your Percentage:", true},
        {"Edit7", nullptr, true},
        {"Image2", nullptr, false},
        {"Label9",
         "To view any errors choose the \"VIEW ERRORS\" button.  To view all the questions and answers, choose "
         "the \"ALL QUESTIONS\" button.",
         false},
        {"Image7", nullptr, false},
        {"Button2", "Main Menu", true},
        {"Button5", "All Questions", true},
        {"Button3", "View Errors", false},
        {"Label18", "SUMMARY OF QUESTIONS", false},
        {"Label15", "Your Answer:", false},
        {"SpeedButton5", nullptr, false},
        {"SpeedButton6", nullptr, false},
        {"Label13", "The error in this sentence was:", false},
        {"Label14", "Label14", false},
        {"Label16", "Correct Answer:", false},
        {"SpeedButton7", nullptr, false},
        {"SpeedButton8", nullptr, false},
        {"Shape2", nullptr, false},
        {"Label17", nullptr, false},
        {"Button4", "Main Menu", false},
    };
    const Row vocabulary[] = {
        {"Label2", "Question Number:", true},
        {"Edit4", nullptr, true},
        {"Label1", nullptr, true},
        {"Label7", nullptr, true},
        {"Label8", nullptr, true},
        {"Label9", nullptr, true},
        {"Label10", nullptr, true},
        {"Label11", nullptr, true},
        {"SpeedButton1", "A", true},
        {"SpeedButton2", "B", true},
        {"SpeedButton3", "C", true},
        {"SpeedButton4", "D", true},
        {"SpeedButton5", "E", true},
        {"SpeedButton6", nullptr, true},
        {"SpeedButton7", nullptr, false},
        {"SpinButton1", nullptr, false},
        {"Label3", "Previous Question", false},
        {"Label4", "Next Question", false},
        {"Label17", "Word:", false},
        {"Label15", "Correct Answer:", false},
        {"Label16", "Your Answer:", false},
        {"Panel1", nullptr, true},
        {"Image1", nullptr, true},
        {"Edit1", nullptr, true},
        {"Edit2", nullptr, true},
        {"Edit3", nullptr, false},
        {"Edit8", nullptr, false},
        {"Button1", "Finished", true},
        {"Button4", "Main Menu", false},
        {"Panel2", nullptr, false},
        {"Label5", "Results", true},
        {"Label6", "Number of Correct Answers:", true},
        {"Edit5", nullptr, true},
        {"Label12", "Number of Incorrect Answers:", true},
        {"Edit6", nullptr, true},
        {"Label13", "Your Percentage:", true},
        {"Edit7", nullptr, true},
        {"Image2", nullptr, false},
        {"Label14", "To view any errors, choose the \"VIEW ERRORS\" button.", false},
        {"Image3", nullptr, false},
        {"Button2", "Main Menu", true},
        {"Button3", "View Errors", false},
    };
    // A null text pointer becomes a null string, and designState skips the comparison for it. An
    // empty literal would not be null and would demand an empty text.
    for (const Row& r : grammar)
      QTest::addRow("grammar %s", r.control) << "grammar" << r.control << QString(r.text) << r.shown;
    // The vocabulary table is checked on the antonyms form only. Both kinds are the same class,
    // and MakeScreen makes them differ just in the title and Edit8.
    for (const Row& r : vocabulary)
      QTest::addRow("vocabulary %s", r.control) << "antonyms" << r.control << QString(r.text) << r.shown;
  }
  void designState() {
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, shown);
    Form* f = MakeScreen(screen);
    // The search goes through all levels of children, panels included. Exactly one hit is
    // required, so a missing name and a duplicate both fail here; Child relies on this when it
    // takes the first match.
    const auto named = f->findChildren<QWidget*>(control);
    QCOMPARE(named.size(), qsizetype(1));
    QWidget* w = named.front();
    // The form is not shown in this test, so isVisible would be false for every control. isHidden
    // tells what the control itself was set to.
    QCOMPARE(!w->isHidden(), shown);
    if (!text.isNull())
      QCOMPARE(TextOf(w), text);
    if (auto* e = qobject_cast<QLineEdit*>(w))
      QVERIFY2(e->isReadOnly(), "every box on a practice screen is read-only");
    // The renderer is not valid when the resource is missing or is no readable SVG, so a wrong
    // path in a picture fails here instead of leaving an empty spot on the screen.
    if (auto* p = qobject_cast<Picture*>(w))
      QVERIFY2(QSvgRenderer(p->Resource()).isValid(), qPrintable(p->Resource()));
    f->Release();
  }

  // Checks what the constructors alone set up: the forms are neither shown nor filled before they
  // are examined.
  void screensAndBoxes() {
    auto* g = new TGrammarSect;
    QCOMPARE(g->objectName(), QString("GrammarSect"));
    QCOMPARE(g->windowTitle(), QString("Grammar and Reading Test"));
    auto* v = new TVocab;
    QCOMPARE(v->objectName(), QString("Vocab"));
    for (Form* f : {static_cast<Form*>(g), static_cast<Form*>(v)}) {
      QCOMPARE(f->palette().color(QPalette::Window), QColor(Qt::white));
      auto* edit1 = f->findChild<QLineEdit*>("Edit1");
      auto* edit2 = f->findChild<QLineEdit*>("Edit2");
      auto* panel1 = f->findChild<QWidget*>("Panel1");
      QCOMPARE(edit1->parentWidget(), panel1); // the clock sits in its panel
      QCOMPARE(edit2->parentWidget(), panel1);
      // Edit3 carries the number of questions of the run. It is hidden and disabled, so it only
      // passes a value on.
      QVERIFY(!f->findChild<QLineEdit*>("Edit3")->isEnabled());
    }
    QVERIFY(!g->Panel1->isEnabled());
    // Two characters hold any question number up to 99.
    QCOMPARE(g->Edit4->maxLength(), 2);
    QVERIFY(!g->Edit4->hasFrame() && !v->Edit4->hasFrame());
    for (QLineEdit* e : {g->Edit5, g->Edit6, g->Edit7, v->Edit5, v->Edit6, v->Edit7})
      QVERIFY2(!e->hasFrame(), qPrintable(e->objectName()));
    QCOMPARE(v->Label17->autoFillBackground(), true); // opaque: it must hide the last word
    // These two labels lie on the picture Image2, so they must not paint a background of their own
    // over it.
    QCOMPARE(g->Label9->autoFillBackground(), false);
    QCOMPARE(v->Label14->autoFillBackground(), false);
    QCOMPARE(g->Label1->font().family(), g->Label17->font().family()); // same type as the sentence box
    QCOMPARE(g->Label1->font().pixelSize(), g->Label17->font().pixelSize());
    QVERIFY(g->Label1->wordWrap() && g->Label17->wordWrap() && g->Label9->wordWrap() && v->Label14->wordWrap());
    QVERIFY(g->Label18->font().bold() && v->Label14->font().bold());
    QVERIFY(g->Label14->font().italic());
    for (Label* l : {v->Label1, v->Label7, v->Label8, v->Label9, v->Label10, v->Label11}) {
      QCOMPARE(l->font().family(), QString("Arial"));
      // pixelSize is -1 for a font set in points, so this also proves that the size was given in
      // pixels.
      QCOMPARE(l->font().pixelSize(), 19);
    }
    // SpeedButton6 is left out because it is not one of the five letter buttons A to E.
    for (QToolButton* b : {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5}) {
      QVERIFY(b->font().bold());
      const QColor c = b->palette().color(QPalette::ButtonText);
      // Blue must be more than twice the stronger of the other two parts. A colour of 0, 0, 128
      // passes; 100, 100, 200 does not, as 200 is not greater than 200.
      QVERIFY2(c.blue() > 2 * std::max(c.red(), c.green()), "letters are blue");
    }
    g->Release();
    v->Release();
  }

  // The answers column lists the visible members of the button group, and the hidden column names
  // its one extra member that is never on view.
  void answerButtons_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("grammar") << "grammar" << QStringList{"SpeedButton1", "SpeedButton2", "SpeedButton3"}
                             << "SpeedButton4";
    QTest::newRow("vocabulary") << "antonyms"
                                << QStringList{"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4",
                                               "SpeedButton5", "SpeedButton6"}
                                << "SpeedButton7";
  }
  // The answers form an exclusive group, in which a click can move the pressed state but not clear
  // it. The hidden member is how the code clears it: once that is down, no visible answer is. Each
  // round ends that way, so the next button starts with nothing pressed.
  void answerButtons() {
    QFETCH(QString, screen);
    QFETCH(QStringList, answers);
    QFETCH(QString, hidden);
    Form* f = shown(screen);
    auto* rest = f->findChild<QAbstractButton*>(hidden);
    QVERIFY(rest->isHidden());
    for (const QString& name : answers) {
      auto* b = f->findChild<QAbstractButton*>(name);
      QCOMPARE(int(b->focusPolicy()), int(Qt::StrongFocus)); // Tab and Space reach it; the keys answer from anywhere
      LQ_CLICK(b);
      QVERIFY(b->isChecked());
      QCOMPARE(f->focusWidget(), static_cast<QWidget*>(b)); // Tab goes on from the answer clicked
      for (const QString& other : answers)
        if (other != name)
          QVERIFY2(!f->findChild<QAbstractButton*>(other)->isChecked(), qPrintable(other + " still down"));
      // In an exclusive group, a click on the button that is already down must not release it, or
      // a double click would lose the answer.
      LQ_CLICK(b); // a second click leaves it down
      QVERIFY(b->isChecked());
      // setting the hidden member down releases the visible one
      rest->setChecked(true);
      QVERIFY(!b->isChecked());
    }
    // The hidden member takes no focus at all, so the keyboard stops at visible answers only.
    QCOMPARE(rest->focusPolicy(), Qt::NoFocus);
  }

  // The rows are times that fit their question counts: 2:30 is 150 seconds, 15 for each of 10
  // questions; 0:10 is 10 seconds for one; 16:40 is 1000 seconds, 20 for each of 50.
  void handOver_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("count");
    QTest::newRow("grammar") << "grammar" << " 2" << "30" << "10";
    QTest::newRow("antonyms") << "antonyms" << " 0" << "10" << "1";
    QTest::newRow("synonyms") << "synonyms" << "16" << "40" << "50";
  }
  // Everything is written into the boxes before the form is shown. Showing and activating it must
  // then leave the values as they were, down to the leading space of the minutes.
  void handOver() {
    QFETCH(QString, screen);
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, count);
    Form* f = MakeScreen(screen);
    auto* edit1 = f->findChild<QLineEdit*>("Edit1");
    auto* edit2 = f->findChild<QLineEdit*>("Edit2");
    auto* edit3 = f->findChild<QLineEdit*>("Edit3");
    edit1->setText(minutes);
    edit2->setText(seconds);
    edit3->setText(count);
    f->Show();
    ProcessPostedEvents(); // activation
    QVERIFY(f->isVisible());
    // isVisible also needs every parent to be visible, so this proves that the panel around the
    // clock is on view as well.
    QVERIFY(edit1->isVisible() && edit2->isVisible() && !edit3->isVisible());
    QCOMPARE(edit1->text(), minutes);
    QCOMPARE(edit2->text(), seconds);
    QCOMPARE(edit3->text(), count);
    // The caption and the kind in Edit8 exist on the vocabulary form only. The cast gives null for
    // the grammar form and the block is skipped.
    if (auto* v = qobject_cast<TVocab*>(f)) {
      const QString caption = screen == "antonyms" ? "Antonyms" : "Synonyms";
      QCOMPARE(v->windowTitle(), caption);
      QVERIFY(v->Label18->isVisible());
      QCOMPARE(v->Label18->text(), caption);
      QCOMPARE(v->Edit8->text(), screen == "antonyms" ? QString("Ant") : QString("Syn"));
    }
  }

  void layout_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QSize>("size");
    const char* states[][2] = {{"grammar", "grammar_design"},     {"grammar", "grammar_results"},
                               {"grammar", "grammar_all_correct"}, {"grammar", "grammar_summary"},
                               {"antonyms", "antonyms_design"},   {"synonyms", "synonyms_design"},
                               {"antonyms", "vocabulary_results"}, {"antonyms", "vocabulary_review"}};
    // Every state is laid out at both sizes, eight states giving sixteen rows, and the size is
    // part of the tag to keep the tags apart.
    for (const auto& s : states)
      for (const QSize size : kSizes)
        QTest::addRow("%s %dx%d", s[1], size.width(), size.height()) << s[0] << s[1] << size;
  }
  // Nothing leaves its parent, nothing visible collides with a neighbour
  // unless it is meant to cover it, every text has room, and the pictures on
  // the buttons grow with the screen.
  void layout() {
    QFETCH(QString, screen);
    QFETCH(QString, state);
    QFETCH(QSize, size);
    Form* f = shown(screen, size);
    // The state is applied after the resize, on a visible form, so that isVisible below tells
    // which controls belong to this state.
    StateFor(state)(f);
    if (auto* g = qobject_cast<TGrammarSect*>(f)) {
      // The long text has to come after the state function, which writes a shorter sentence into
      // the same label. The correction gets it only where the state has it on view.
      g->Label1->setText(LongestSentence());
      if (g->Label17->isVisible())
        g->Label17->setText(LongestSentence());
    }
    // The numbers are replaced by wide ones, two digits for the counts and three for the
    // percentage, so the room is tested at its tightest. Edit3 is left out because it is not
    // visible.
    for (const char* box : {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6"})
      SetText(f, box, "50");
    SetText(f, "Edit7", "100");
    ProcessPostedEvents();

    // Each container is checked in its own coordinates: the form, every panel, and the spin
    // button, whose two halves are children of their own.
    QList<QWidget*> parents{f};
    for (QWidget* w : f->findChildren<QWidget*>())
      if (qobject_cast<Panel*>(w) || w->objectName() == "SpinButton1")
        parents << w;
    for (QWidget* parent : parents) {
      // The children of a hidden panel cannot be seen and would only give an empty list.
      if (!parent->isVisible())
        continue;
      QList<QWidget*> kids;
      // Only direct children are taken, since those deeper down belong to another parent's turn.
      // Unnamed widgets and the viewport of a scroll area are inner parts of a control, not
      // controls of the screen.
      for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->objectName().isEmpty() && w->objectName() != "qt_scrollarea_viewport")
          kids << w;
      // The geometry of a child is relative to its parent, so the room starts at 0, 0 whatever the
      // parent's own position.
      const QRect room = parent == f ? QRect(QPoint(0, 0), f->size()) : parent->rect();
      for (QWidget* w : kids) {
        QVERIFY2(room.contains(w->geometry()), qPrintable(w->objectName() + " leaves its parent"));
        QString why;
        QVERIFY2(TextFits(w, &why), qPrintable(why));
        if (auto* b = qobject_cast<QToolButton*>(w); b && !b->icon().isNull()) {
          // The picture is measured against the shorter side of its button. With a side of 50 its
          // height must lie between 20 and 50, so a picture of fixed size fails once the button
          // has grown enough.
          const int side = std::min(b->width(), b->height());
          QVERIFY2(b->iconSize().height() >= side * 0.4 && b->iconSize().height() <= side,
                   qPrintable(b->objectName() + " picture does not fit its button"));
        }
      }
      // Each pair is compared once, because j starts behind i. Rectangles that merely touch share
      // no pixel and do not count as intersecting.
      for (int i = 0; i < kids.size(); ++i)
        for (int j = i + 1; j < kids.size(); ++j) {
          QWidget* a = kids[i];
          QWidget* b = kids[j];
          if (!a->geometry().intersects(b->geometry()))
            continue;
          // A name in kCovers is not enough: the covering control must also contain the other
          // completely. Label17 may lie over Label1, but if Label1 stuck out at one edge the pair
          // would fail.
          const bool covered = (kCovers.contains(a->objectName()) && a->geometry().contains(b->geometry())) ||
                               (kCovers.contains(b->objectName()) && b->geometry().contains(a->geometry()));
          QVERIFY2(covered, qPrintable(a->objectName() + " collides with " + b->objectName()));
        }
    }
  }

  // Compares positions of controls with one another. Many of them are hidden at this point, so the
  // layout has to place hidden controls too and not just those on view.
  void designRelations() {
    auto* g = static_cast<TGrammarSect*>(shown("grammar"));
    auto* v = static_cast<TVocab*>(shown("antonyms"));
    for (const QSize size : kSizes) {
      g->resize(size);
      v->resize(size);
      ProcessPostedEvents();
      // answer captions centred under their buttons
      const std::pair<QWidget*, QWidget*> captions[] = {
          {g->SpeedButton1, g->Label2}, {g->SpeedButton2, g->Label3}, {g->SpeedButton3, g->Label5}};
      for (const auto& [button, caption] : captions) {
        QVERIFY(caption->geometry().top() >= button->geometry().bottom());
        // The gap between button and caption must stay under a quarter of the button's height:
        // under 10 pixels for a button 40 high. The limit grows with the screen.
        QVERIFY(caption->geometry().top() - button->geometry().bottom() < button->height() / 4);
        // One pixel is allowed because the centre of a rectangle with an even width is rounded to
        // a whole pixel.
        QVERIFY(std::abs(caption->geometry().center().x() - button->geometry().center().x()) <= 1);
      }
      // the two glyphs of each summary row share one place
      QCOMPARE(g->SpeedButton5->geometry(), g->SpeedButton6->geometry());
      QCOMPARE(g->SpeedButton7->geometry(), g->SpeedButton8->geometry());
      // the correction box is the sentence box again, below the answer rows
      QCOMPARE(g->Shape2->size(), g->Shape1->size());
      QCOMPARE(g->Label17->size(), g->Label1->size());
      QVERIFY(g->Shape2->geometry().top() > g->Label13->geometry().bottom());
      QVERIFY(g->Shape1->geometry().contains(g->Label1->geometry()));
      QVERIFY(g->Shape2->geometry().contains(g->Label17->geometry()));
      // the summary title sits above the sentence box
      QVERIFY(g->Label18->geometry().bottom() < g->Shape1->geometry().top());
      // the arrows beside the sentence box, each label beside its half
      QVERIFY(g->SpinButton1->geometry().left() > g->Shape1->geometry().right());
      // The halves are placed relative to the spin button, while the labels are placed relative to
      // the form. Moving the halves by the spin button's position makes the two comparable.
      const QRect up = g->SpinButton1Up->geometry().translated(g->SpinButton1->pos());
      const QRect down = g->SpinButton1Down->geometry().translated(g->SpinButton1->pos());
      QVERIFY(up.bottom() < down.top());
      QVERIFY(g->Label11->geometry().center().y() >= up.top() && g->Label11->geometry().center().y() <= up.bottom());
      QVERIFY(g->Label12->geometry().center().y() >= down.top() &&
              g->Label12->geometry().center().y() <= down.bottom());
      // the results panel covers the run
      for (QWidget* w : std::initializer_list<QWidget*>{g->Shape1, g->SpeedButton1, g->SpeedButton2, g->SpeedButton3,
                                                         g->Label2, g->Label5, g->Panel1, g->SpinButton1, g->Label11,
                                                         g->Label12})
        QVERIFY2(g->Panel2->geometry().contains(w->geometry()), qPrintable(w->objectName()));
      // the buttons of the results panel form one column: Main Menu, All Questions, View Errors
      QVERIFY(g->Button2->x() == g->Button5->x() && g->Button5->x() == g->Button3->x());
      QVERIFY(g->Button2->y() < g->Button5->y() && g->Button5->y() < g->Button3->y());
      // Layout accepts the text over the picture only when it lies wholly inside, so this has to
      // hold at both sizes.
      QVERIFY(g->Image2->geometry().contains(g->Label9->geometry()));
      // One button takes the place of the other when a finished run goes on to the summary, so the
      // way out stays in the same spot.
      QCOMPARE(g->Button4->geometry(), g->Button1->geometry());

      QCOMPARE(v->Button4->geometry(), v->Button1->geometry());
      // In the review Label1 is still visible underneath, so any part outside Label17 would show
      // the last word asked.
      QVERIFY(v->Label17->geometry().contains(v->Label1->geometry()));
      QVERIFY(v->Image2->geometry().contains(v->Label14->geometry()));
      for (QWidget* w : std::initializer_list<QWidget*>{v->Label1, v->Label7, v->Label11, v->SpeedButton1,
                                                         v->SpeedButton5, v->SpeedButton6, v->SpinButton1, v->Edit4})
        QVERIFY2(v->Panel2->geometry().contains(w->geometry()), qPrintable(w->objectName()));
      // the review's captions stand on the rows of the texts they caption
      const std::pair<QWidget*, QWidget*> rows[] = {
          {v->Label17, v->Label7}, {v->Label15, v->Label9}, {v->Label16, v->Label10}};
      for (const auto& [caption, text] : rows) {
        QVERIFY(std::abs(caption->geometry().center().y() - text->geometry().center().y()) <= 1);
        // The caption has to end before its text begins, or the two would collide in the review.
        QVERIFY(caption->geometry().right() < text->geometry().left());
      }
      // each letter on the row of its candidate
      const std::pair<QWidget*, QWidget*> letters[] = {{v->SpeedButton1, v->Label7}, {v->SpeedButton2, v->Label8},
                                                       {v->SpeedButton3, v->Label9}, {v->SpeedButton4, v->Label10},
                                                       {v->SpeedButton5, v->Label11}};
      for (const auto& [letter, text] : letters)
        QVERIFY(std::abs(letter->geometry().center().y() - text->geometry().center().y()) <= 1);
    }
  }

  // The label starts out hidden, so it is given a text and shown before the click. The spy counts
  // from its creation onwards and must therefore exist before the click; one click has to give
  // exactly one signal.
  void errorTypeIsALink() {
    auto* g = static_cast<TGrammarSect*>(shown("grammar"));
    g->Label14->setText("Subject and verb agreement");
    g->Label14->show();
    QSignalSpy clicks(g->Label14, &ErrorTypeLink::clicked);
    LQ_CLICK(g->Label14);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(g->Label14->cursor().shape(), Qt::PointingHandCursor);
  }

  // These are the states of layout and two more, with an answer button held down. The state name
  // serves as the tag and as part of the file name, so it must be unique.
  void screenshots_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("state");
    const char* states[][2] = {{"grammar", "grammar_design"},      {"antonyms", "antonyms_design"},
                               {"synonyms", "synonyms_design"},    {"grammar", "grammar_results"},
                               {"grammar", "grammar_all_correct"}, {"grammar", "grammar_summary"},
                               {"antonyms", "vocabulary_results"}, {"antonyms", "vocabulary_review"},
                               {"grammar", "grammar_answer_down"}, {"antonyms", "vocabulary_answer_down"}};
    for (const auto& s : states)
      QTest::newRow(s[1]) << s[0] << s[1];
  }
  void screenshots() {
    QFETCH(QString, screen);
    QFETCH(QString, state);
    Form* f = shown(screen);
    // The state is set once, at the design size, and the same form is then resized, so the second
    // picture also shows how a filled screen follows a change of size.
    StateFor(state)(f);
    for (const QSize size : kSizes) {
      f->resize(size);
      ProcessPostedEvents();
      const QString file = QString("practice_%1_%2x%3").arg(state).arg(size.width()).arg(size.height());
      QVERIFY(lqtest::Screenshot(f, file));
      const QImage img = f->grab().toImage();
      // The grabbed image is as large as the form only when one logical pixel is one image pixel,
      // so this also fails on a scaled display.
      QCOMPARE(img.size(), size);
      // A form that painted nothing but its white background would have a single colour; text,
      // pictures and frames bring in well over 20.
      QVERIFY2(lqtest::DistinctColours(img) > 20, qPrintable(file + " looks empty"));
    }
  }
};

// This main function creates the application object that widgets need. The moc file is included
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPractice)
#include "tst_practice.moc"
