// A vocabulary run as a learner takes it: the letters and the uncertain
// button clicked, the notices answered inside their modal loops, the section
// clock moved on by hand; then the results, the error review and the way
// back to the menu. Most runs use a small fixture list whose texts name
// their key ("w17" is asked, "a17" is its answer), so a test can tell the
// right letter from the screen alone.
#include "menu/Begmenu.h"
#include "menu/Settings.h"
#include "platform/Random.h"
#include "practice/Run.h"
#include "services/tables/DbfFixture.h"
#include "shell/Startup.h"
#include "support/BankSizes.h"
#include "support/Runs.h"
#include "support/TestSupport.h"
#include "vocabulary/Vocform.h"
#include "vocabulary/WordBank.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace lq;
using lqtest::FormsOf;

namespace {

// A word list with a record for every key from 0 to N; key N is the
// no-answer record.
struct List {
  // Picks three things together: the count behind N(), the answer column's name (ANTONYM or
  // SYNONYM) and the file name (Ant.dbf or Syn.dbf). A test that changes it must do so before the
  // list is written.
  bool antonyms = true;
  // Answers must differ from key to key. The letter helpers find a choice by its text, and the
  // screen refuses a list in which two records share an answer.
  std::function<QString(int)> answer = [](int key) { return QString("a%1").arg(key); };
  // Besides being the text of record N, this is what Answer() notes as the chosen text for an
  // uncertain click, so that a recorded run can be compared with the review.
  QString noAnswer = "-";
  bool noAnswerRecord = true; // else the list has none, and key N none either
  // The optional fields, written when given: the AVOID and POS texts of a key.
  std::function<QString(int)> avoid;
  std::function<QString(int)> pos;
  // Both a count and a key: the keys a question can use are 0 to N() - 1, and N() itself is the
  // key of the no-answer record.
  int N() const { return antonyms ? kAntonymCount : kSynonymCount; }
  QString TextOf(int key) const { return key == N() ? noAnswer : answer(key); }
};

// Writes the list as a table, one row per key in key order, into `dir`. Returns false when the
// file cannot be opened or takes fewer bytes than the table has. The file is closed as the
// function returns, so the screen can read it right after.
bool WriteList(const QString& dir, const List& list) {
  lqtest::Fixture f({{"WORD", 'C', 20}, {list.antonyms ? "ANTONYM" : "SYNONYM", 'C', 40}, {"REC_NUM", 'N', 6}});
  if (list.avoid)
    f.fields.push_back({"AVOID", 'C', 200});
  if (list.pos)
    f.fields.push_back({"POS", 'C', 3});
  // The negated flag counts as 0 or 1 and moves the last key. With N of 10 the loop ends at key 10
  // when there is a no-answer record, and at key 9 when there is none.
  for (int key = 0; key <= list.N() - !list.noAnswerRecord; ++key) {
    // The no-answer record has an empty word; the others name their key, and REC_NUM repeats it as
    // a number. AskedKey() relies on the one letter in front of the digits.
    std::vector<std::string> cells{key == list.N() ? "" : "w" + std::to_string(key),
                                   list.TextOf(key).toStdString(), std::to_string(key)};
    // Cells are matched to fields by their order, so AVOID has to come before POS here just as it
    // did when the fields were added. The two functions are not called for key N, which gets empty
    // values, so they need to handle 0 to N - 1 alone.
    if (list.avoid)
      cells.push_back(key < list.N() ? list.avoid(key).toStdString() : std::string());
    if (list.pos)
      cells.push_back(key < list.N() ? list.pos(key).toStdString() : std::string());
    f.Add(cells);
  }
  QFile file(dir + (list.antonyms ? "/Ant.dbf" : "/Syn.dbf"));
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const std::string bytes = f.Bytes();
  return file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A glossary for the fixture list: each word with its answer and each answer
// with its word, the texts naming them ("meaning of w17"); `mark` goes into
// every definition.
bool WriteGloss(const QString& dir, const List& list, const std::string& mark = {}) {
  // Two rows go in per key, one looked up by the word and one by the answer. Words are nouns and
  // answers are verbs, so a review line that took the wrong row shows it in its part of speech as
  // well as in its text.
  lqtest::Fixture f({{"WORD", 'C', 40}, {"PARTNER", 'C', 40}, {"POS", 'C', 12}, {"DEFINITION", 'C', 200},
                     {"EXAMPLE", 'C', 160}});
  for (int key = 0; key < list.N(); ++key) {
    const std::string w = "w" + std::to_string(key), a = list.answer(key).toStdString();
    f.Add({w, a, "noun", "meaning of " + w + mark, "an example of " + w});
    f.Add({a, w, "verb", "meaning of " + a + mark, "an example of " + a});
  }
  QFile file(dir + "/Gloss.dbf");
  const std::string bytes = f.Bytes();
  // The write is tried only after the open has succeeded, and a short write counts as a failure
  // too.
  return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// The meanings the review shows for a word, its answer and the learner's
// answer (none for no answer), from the fixture glossary.
QString MeaningsOf(const QString& word, const QString& answer, const QString& chosen, const QString& mark = {}) {
  // Builds the exact text of Label19: two lines for the word, two for the right answer, and one at
  // most for the learner's answer, which is shown without its example. `mark` is expected in the
  // meanings but not in the examples, as WriteGloss puts it in the definitions alone. The curly
  // quotes are given as UTF-8 bytes and decoded here.
  QStringList lines = {word + " (noun): meaning of " + word + mark, QString::fromUtf8("    \u201can example of ") + word + QString::fromUtf8("\u201d"),
                       answer + " (verb): meaning of " + answer + mark,
                       QString::fromUtf8("    \u201can example of ") + answer + QString::fromUtf8("\u201d")};
  if (!chosen.isEmpty())
    lines << chosen + " (verb): meaning of " + chosen + mark;
  return lines.join('\n');
}

// Index 0 to 4 stands for the letters A to E. Choices() must keep the same order, because the
// helpers find an index in one list and use it in the other.
QList<SpeedButton*> Letters(TVocab* v) {
  return {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
}
// The texts beside the buttons of Letters(), index for index.
QList<Label*> Choices(TVocab* v) { return {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11}; }

// The key of the asked word, read off the screen ("w17").
int AskedKey(TVocab* v) { return v->Label1->text().mid(1).toInt(); }

// Gives the index of the first choice with this text, or -1 when no choice shows it. It is
// meaningful only while the five texts differ.
int LetterShowing(TVocab* v, const QString& text) {
  const QList<Label*> choices = Choices(v);
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i]->text() == text)
      return i;
  return -1;
}
// Works the right letter out from the screen: "w17" on Label1 gives key 17, whose answer "a17" is
// then looked for among the choices. `list` must be the one the screen was launched with.
int RightLetter(TVocab* v, const List& list) { return LetterShowing(v, list.answer(AskedKey(v))); }
// Takes the first choice that is not the right answer: index 0, or index 1 when the right answer
// stands at 0. The same question therefore gives the same wrong letter each time it is asked for.
int WrongLetter(TVocab* v, const List& list) {
  const QString right = list.answer(AskedKey(v));
  const QList<Label*> choices = Choices(v);
  for (int i = 0; i < choices.size(); ++i)
    if (choices[i]->text() != right)
      return i;
  return -1;
}
// Returns -1 when no letter is down, which is how a question that has not been decided yet looks.
int CheckedLetter(TVocab* v) {
  const QList<SpeedButton*> letters = Letters(v);
  for (int i = 0; i < letters.size(); ++i)
    if (letters[i]->isChecked())
      return i;
  return -1;
}

// What the learner saw and chose at a position, last answer kept.
struct Seen {
  QString word;
  int letter = -1; // -1: uncertain
  // For an uncertain answer this holds the list's no-answer text and not an empty string, the same
  // text the review shows as "Your Answer".
  QString chosen;
};
using SeenMap = std::map<int, Seen>;

// Clicks one button per code: R the right letter, W a wrong one, M uncertain.
// False as soon as one cannot be clicked.
bool Answer(TVocab* v, const List& list, const QString& codes, SeenMap* seen = nullptr) {
  // The last click of a pass opens a notice, and its modal loop runs inside that click. Callers
  // therefore have to register the expected notice before they call this, not after.
  for (const QChar code : codes) {
    const int position = v->Edit4->text().toInt();
    // Any code other than R and W leaves -1 here. For M that is normal; for R or W it means that
    // the wanted text is not on the screen, and the next test gives up.
    const int letter = code == 'R' ? RightLetter(v, list) : code == 'W' ? WrongLetter(v, list) : -1;
    if (code != 'M' && letter < 0)
      return false;
    // Noted before the click, because a click in the first pass moves on and replaces the word and
    // the choices. An uncertain position that comes back overwrites its entry under the same
    // number.
    if (seen)
      (*seen)[position] = {v->Label1->text(), letter, letter < 0 ? list.noAnswer : Choices(v)[letter]->text()};
    // For M the letter is -1, so the choice of button has to be made first; Letters() is indexed
    // only for a real letter.
    if (!lqtest::Click(code == 'M' ? static_cast<QWidget*>(v->SpeedButton6) : Letters(v)[letter]))
      return false;
  }
  return true;
}

// The notices a run of `count` positions answered with `codes` runs into.
QStringList NoticesOf(int count, const QString& codes) {
  QStringList notices;
  // The first `count` codes are the first pass and each M among them adds one more answer later.
  // Four positions with "MRMRRR": the first pass "MRMR" has two M's, so Maybeform comes, and the
  // six codes reach 4 + 2, so AllAnsform comes too. With three positions and "R" neither comes,
  // since the first pass is not complete.
  const QString first = codes.left(count);
  if (first.size() == count && first.contains('M'))
    notices << "Maybeform";
  if (codes.size() >= count + first.count('M'))
    notices << "AllAnsform";
  return notices;
}

// Every error entry, "word | correct | chosen", stepping on from View Errors.
QStringList ReviewEntries(TVocab* v) {
  // A failed click comes back as an entry of its own, so a comparison with the expected entries
  // fails and shows the reason. With no errors the button is hidden and this path is taken, so
  // call it only when there is something to review.
  if (!lqtest::Click(v->Button3))
    return {"cannot click View Errors"};
  QStringList entries;
  const int errors = v->Edit6->text().toInt();
  for (int k = 1; k <= errors; ++k) {
    entries << v->Label7->text() + " | " + v->Label9->text() + " | " + v->Label10->text();
    // Steps between entries but not after the last one, where a further step would wrap to the
    // first.
    if (k < errors && !lqtest::Click(v->SpinButton1Down))
      return entries << "cannot step";
  }
  return entries;
}

// The cues of the vocabulary screen alone.
QStringList VocabCues(const lqtest::Harness& h) {
  // Each entry reads like "play check.wav", in the order the cues happened. Cues of other screens,
  // such as the menu a run goes back to, are left out.
  QStringList out;
  for (const auto& e : h.audio.events)
    if (e.player == "TVocab")
      out << e.action + ' ' + e.file;
  return out;
}

// Pixels of exactly `colour` in the area `r` of the form as drawn.
int PixelsOf(QWidget* form, const QRect& r, const QColor& colour) {
  // Draws the form with its children into an image, so a widget that covers another hides its
  // pixels here too. Only exact matches count; blended pixels at the edge of a glyph do not. The
  // number depends on the font and is useful for telling none from some.
  const QImage img = form->grab(r).toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += img.pixelColor(x, y).rgb() == colour.rgb();
  return n;
}

// True when a click on the middle of `w` would land on `cover` or inside it.
bool CoveredBy(QWidget* w, QWidget* cover) {
  // Asks the window which visible child is on top at that point, in window coordinates. That can
  // be a child of `cover`, such as a label on a panel, hence the second test. With no child there
  // the result is false.
  QWidget* top = w->window()->childAt(w->mapTo(w->window(), w->rect().center()));
  return top && (top == cover || cover->isAncestorOf(top));
}

} // namespace

// Each test launches a fresh run through launch() or builds its own harness, then drives the
// screen by clicks, keys and the hand-moved clock. Expected answers are worked out from `list`, so
// it has to match the file the screen read. Most screen checks follow the same path: first pass,
// uncertain pass, change phase, results, review.
class TestVocabRun : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  // Built from a reference to `h`, so it must stay declared after it: members are made in the
  // order of declaration and destroyed in the reverse order.
  lqtest::TestScope scope{h};
  List list;

  // A harness with the fixture `l` as its only word list.
  TVocab* launch(int count, int secondsEach = 10, List l = {}) {
    // Kept in the member because the tests read the right answers from it after the launch. A test
    // that writes a list without launch() has to set it itself if it uses those helpers.
    list = l;
    h.reset(); // one harness at a time: each installs the program-wide clock and hooks
    h = std::make_unique<lqtest::Harness>(true, false);
    // The file has to be there before the launch, since the screen checks and draws from it while
    // it sets up. A null result means that the list could not be written or that the launch gave
    // no screen; callers verify it before they touch the screen.
    if (!WriteList(h->DataDir(), list))
      return nullptr;
    return lqtest::LaunchVocabulary(*h, count, secondsEach, list.antonyms);
  }

private slots:
  void initTestCase() { RegisterScreens(); }
  void init() {
    // An empty working directory: the lists must come from the data directory.
    scope.Init({.harness = false, .workDir = true});
    // The harness is left out of the scope's set-up because each test decides when to make one and
    // which lists it holds.
    ResetSettings();
  }
  void cleanup() { scope.Cleanup(); }

  void theOnlyQuestion_data() {
    QTest::addColumn<QString>("codes");
    QTest::newRow("a letter") << "R";
    QTest::newRow("uncertain, then a letter") << "MR";
  }
  void theOnlyQuestion() {
    QFETCH(QString, codes);
    TVocab* v = launch(1);
    QVERIFY(v);
    const QString word = v->Label1->text();
    // With one position the uncertain pass comes back to the question just left: same number, same
    // word, no letter down. The uncertain button cannot be used a second time, and this notice
    // plays no cue.
    if (codes.startsWith('M')) {
      h->ExpectModal("Maybeform");
      QVERIFY(Answer(v, list, "M"));
      LQ_MODALS_AS_EXPECTED(*h);
      QCOMPARE(v->Edit4->text(), QString("1"));
      QCOMPARE(v->Label1->text(), word);
      QCOMPARE(CheckedLetter(v), -1);
      QVERIFY2(!lqtest::Click(v->SpeedButton6), "uncertain again");
      QVERIFY(h->audio.Log().isEmpty());
    }
    QStringList cuesUnderNotice;
    // The handler runs while the notice is open, so the log it copies shows the cue started but
    // not stopped. The stop appears only after the dismissal, in the full log checked below.
    h->ExpectModal("AllAnsform", [&](QWidget* w) {
      cuesUnderNotice = h->audio.Log();
      lqtest::Dismiss(w);
    });
    const int right = RightLetter(v, list);
    QVERIFY(Answer(v, list, "R"));
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(cuesUnderNotice, QStringList({"play check.wav"}));
    QCOMPARE(h->audio.Log(), QStringList({"play check.wav", "stop check.wav"}));
    // The change phase has begun: the stepping controls are there, the uncertain button is gone,
    // and the run is back at position 1 with its stored letter down.
    QVERIFY(v->SpinButton1->isVisible() && v->Label3->isVisible() && v->Label4->isVisible());
    QVERIFY(!v->SpeedButton6->isVisible());
    QCOMPARE(v->Edit4->text(), QString("1"));
    QCOMPARE(CheckedLetter(v), right);
    QCOMPARE(h->modalsSeen, NoticesOf(1, codes));
  }

  // The uncertain notice comes once; the positions come back in order, each
  // showing its own number and word.
  void uncertainAnswersComeBackInOrder_data() {
    QTest::addColumn<QString>("firstPass");
    QTest::newRow("first and last") << "MRRM";
    QTest::newRow("every other") << "RMRMRM";
    QTest::newRow("all") << "MMMM";
    QTest::newRow("only the last") << "RRRRM";
  }
  void uncertainAnswersComeBackInOrder() {
    QFETCH(QString, firstPass);
    // The length of the first pass is also the number of questions, so its last code is the click
    // that ends the pass.
    TVocab* v = launch(int(firstPass.size()));
    QVERIFY(v);
    SeenMap seen;
    // All but the last click go first, to show that no notice comes early. For "MRRM" these are
    // "MRR", and the closing "M" follows once the notice is expected.
    QVERIFY(Answer(v, list, firstPass.chopped(1), &seen));
    QVERIFY(h->modalsSeen.isEmpty());
    h->ExpectModal("Maybeform");
    QVERIFY(Answer(v, list, firstPass.right(1), &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    // Walks through the positions marked M, lowest first. For "MRRM" the screen must come back at
    // 1 and then jump to 4, with nothing asked in between.
    for (int p = 1; p <= firstPass.size(); ++p) {
      if (firstPass[p - 1] != 'M')
        continue;
      QCOMPARE(v->Edit4->text(), QString::number(p));
      QCOMPARE(v->Label1->text(), seen[p].word);
      QCOMPARE(CheckedLetter(v), -1);
      QVERIFY(!v->SpeedButton6->isVisible());
      // The answer to the last uncertain position opens the second notice inside its click, so the
      // expectation has to be set just before it.
      if (p == firstPass.lastIndexOf('M') + 1)
        h->ExpectModal("AllAnsform");
      QVERIFY(Answer(v, list, "R"));
    }
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(h->modalsSeen, QStringList({"Maybeform", "AllAnsform"}));
    LQ_CLICK(v->Button1);
    QCOMPARE(v->Edit6->text(), QString("0"));
  }

  // Unanswered positions are scored through the no-answer record; a list
  // without one shows the built-in text.
  void finishedAtOnce_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("builtIn"); // the list has no no-answer record
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("incorrect");
    // The percentage is compared as text three characters wide, padded on the left: "  0", " 66",
    // "100".
    QTest::addColumn<QString>("percent");
    QTest::newRow("antonyms, one") << true << 1 << false << "0" << "1" << "  0";
    QTest::newRow("synonyms, fifty") << false << 50 << false << "0" << "50" << "  0";
    QTest::newRow("no no-answer record") << true << 3 << true << "0" << "3" << "  0";
  }
  void finishedAtOnce() {
    QFETCH(bool, antonyms);
    QFETCH(int, count);
    QFETCH(bool, builtIn);
    QFETCH(QString, correct);
    QFETCH(QString, incorrect);
    QFETCH(QString, percent);
    List l;
    l.antonyms = antonyms;
    l.noAnswerRecord = !builtIn;
    TVocab* v = launch(count, 10, l);
    QVERIFY(v);
    // Read before the run ends, to check later that the first error entry belongs to position 1.
    const QString firstWord = v->Label1->text();
    LQ_CLICK(v->Button1);
    QCOMPARE(v->Edit5->text(), correct);
    QCOMPARE(v->Edit6->text(), incorrect);
    QCOMPARE(v->Edit7->text(), percent);
    QVERIFY(v->Panel2->isVisible() && !v->Panel1->isVisible() && !v->Button1->isVisible());
    QCOMPARE(VocabCues(*h), QStringList({"play earlyfin.wav"}));
    // the clock has stopped
    const QString left = v->Edit1->text() + ":" + v->Edit2->text();
    // This is the whole time of the section. A clock still running would change the boxes or end
    // the run again with the time-out cue.
    h->clock.Advance(count * 10 * 1000);
    QCOMPARE(v->Edit1->text() + ":" + v->Edit2->text(), left);
    QCOMPARE(VocabCues(*h), QStringList({"play earlyfin.wav"}));
    if (incorrect == "0")
      return;
    const QStringList entries = ReviewEntries(v);
    QCOMPARE(entries.size(), count);
    QVERIFY(entries[0].startsWith(firstWord + " | "));
    for (const QString& e : entries) {
      const QStringList parts = e.split(" | ");
      QCOMPARE(parts.size(), 3);
      // The key is read from the entry itself ("w17" gives 17), so each row is checked against its
      // own answer whatever was drawn.
      QCOMPARE(parts[1], l.answer(parts[0].mid(1).toInt()));
      // "(no answer)" is the built-in text, used when the list has no record N; with the record
      // its own text "-" is shown.
      QCOMPARE(parts[2], builtIn ? QString("(no answer)") : QString("-"));
    }
  }

  void timeOutInTheUncertainPass() {
    TVocab* v = launch(3);
    QVERIFY(v);
    SeenMap seen;
    h->ExpectModal("Maybeform");
    QVERIFY(Answer(v, list, "MMM", &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY(Answer(v, list, "R"));
    QCOMPARE(v->Edit4->text(), QString("2"));
    // Three questions of 10 seconds give 30 in all. Answering takes no time on this clock, so the
    // full section is still left here.
    h->clock.Advance(30 * 1000);
    QVERIFY(v->Panel2->isVisible());
    // Position 1 was decided right before the end. Positions 2 and 3 were marked uncertain and not
    // decided, so they score as wrong: 1 of 3, shown as 33 with the fraction dropped.
    QCOMPARE(v->Edit5->text(), QString("1"));
    QCOMPARE(v->Edit6->text(), QString("2"));
    QCOMPARE(v->Edit7->text(), QString(" 33"));
    QCOMPARE(VocabCues(*h), QStringList({"play notime.wav"}));
    QCOMPARE(h->modalsSeen, QStringList({"Maybeform"}));
    // Builds the expected entry of a position from the word noted in the first pass, with the
    // no-answer text as the learner's answer.
    auto entry = [&](int p) {
      return seen[p].word + " | " + list.answer(seen[p].word.mid(1).toInt()) + " | -";
    };
    QCOMPARE(ReviewEntries(v), QStringList({entry(2), entry(3)}));
  }

  // The boxes count every second down; the run ends on the last tick.
  void theClockEndsOnItsTick_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("secondsEach");
    QTest::addColumn<QString>("afterFirstTick");
    // The row name is the starting time, count times seconds: 6 x 15 is 90 seconds, or 1:30. The
    // seconds box has no leading zero, so 0:10 is followed by 0:9.
    QTest::newRow("0:10") << 1 << 10 << "0:9";
    QTest::newRow("1:00") << 6 << 10 << "0:59";
    QTest::newRow("1:30") << 6 << 15 << "1:29";
  }
  void theClockEndsOnItsTick() {
    QFETCH(int, count);
    QFETCH(int, secondsEach);
    QFETCH(QString, afterFirstTick);
    TVocab* v = launch(count, secondsEach);
    QVERIFY(v);
    const int ticks = count * secondsEach;
    const QString handedOver = v->Edit1->text() + ":" + v->Edit2->text();
    // One millisecond short of a second must change nothing; the next one completes the tick. This
    // pins the first tick to a full second after the start.
    h->clock.Advance(999);
    QCOMPARE(v->Edit1->text() + ":" + v->Edit2->text(), handedOver);
    h->clock.Advance(1);
    QCOMPARE(v->Edit1->text() + ":" + v->Edit2->text(), afterFirstTick);
    // The first tick is done and the last is left for below. With 90 ticks, t = 30 leaves 60
    // seconds, shown as "1:0"; t = 89 leaves 1 and the results must still be hidden.
    for (int t = 2; t < ticks; ++t) {
      h->clock.Advance(1000);
      const int left = ticks - t;
      QCOMPARE(v->Edit1->text() + ":" + v->Edit2->text(), QString("%1:%2").arg(left / 60).arg(left % 60));
      QVERIFY2(!v->Panel2->isVisible(), qPrintable(QString("ended on tick %1").arg(t)));
    }
    QVERIFY(VocabCues(*h).isEmpty());
    // The tick that brings the boxes to 0:0 is the one that ends the run; no extra second passes
    // at zero.
    h->clock.Advance(1000);
    QVERIFY(v->Panel2->isVisible());
    QCOMPARE(v->Edit1->text() + ":" + v->Edit2->text(), QString("0:0"));
    QCOMPARE(VocabCues(*h), QStringList({"play notime.wav"}));
    // More time after the end must not end the run again, which would add a second cue.
    h->clock.Advance(5000);
    QCOMPARE(VocabCues(*h), QStringList({"play notime.wav"}));
  }

  // A letter in the change phase changes the answer there and nothing else.
  void aLetterInTheChangePhase_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::newRow("first of two") << 2 << 1;
    QTest::newRow("last of two") << 2 << 2;
    QTest::newRow("middle of three") << 3 << 2;
  }
  void aLetterInTheChangePhase() {
    QFETCH(int, count);
    QFETCH(int, position);
    TVocab* v = launch(count);
    QVERIFY(v);
    SeenMap seen;
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, QString(count, 'R'), &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    // position 1 comes back with its own letter down, not the last one clicked
    QCOMPARE(v->Edit4->text(), QString("1"));
    QCOMPARE(CheckedLetter(v), seen[1].letter);
    // Takes position - 1 steps from the first question, so none for position 1.
    for (int p = 1; p < position; ++p)
      LQ_CLICK(v->SpinButton1Down);
    QCOMPARE(v->Edit4->text(), QString::number(position));
    const QString word = v->Label1->text();
    const int wrong = WrongLetter(v, list);
    // The log already holds the cues of the notice. It is compared again after the click, to show
    // that changing an answer adds none.
    const QStringList cues = h->audio.Log();
    QVERIFY(Answer(v, list, "W"));
    QCOMPARE(v->Edit4->text(), QString::number(position));
    QCOMPARE(v->Label1->text(), word);
    QCOMPARE(CheckedLetter(v), wrong);
    QCOMPARE(h->modalsSeen, QStringList({"AllAnsform"}));
    QCOMPARE(h->audio.Log(), cues);
    // stored: it is down again when the position comes back
    LQ_CLICK(v->SpinButton1Down);
    // The neighbour still has its right letter down, so the change stayed at its own position.
    // From the last position this step wraps to the first, which works just as well because all
    // the answers were right.
    QCOMPARE(CheckedLetter(v), RightLetter(v, list));
    LQ_CLICK(v->SpinButton1Up);
    QCOMPARE(v->Edit4->text(), QString::number(position));
    QCOMPARE(CheckedLetter(v), wrong);
    LQ_CLICK(v->Button1);
    // One answer was turned from right to wrong, so the score drops by exactly one.
    QCOMPARE(v->Edit5->text(), QString::number(count - 1));
    QCOMPARE(v->Edit6->text(), QString("1"));
  }

  // Every draw: five different records, the asked one among them behind a
  // letter that differs from its neighbours', the screen showing their texts;
  // never an answer the asked record avoids, and the five of the asked word's
  // part of speech wherever the list has enough of them.
  void theDraw_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::newRow("antonyms") << true;
    QTest::newRow("synonyms") << false;
  }
  void theDraw() {
    QFETCH(bool, antonyms);
    h = std::make_unique<lqtest::Harness>(); // the shipped lists
    // A second reader of the same list, apart from the one on the screen, so that the drawn keys
    // can be checked against the records themselves.
    WordBank bank;
    bank.Choose(antonyms ? "Ant" : "Syn");
    bank.Open();
    const int n = bank.N();
    QVERIFY(bank.HasAvoid() && bank.HasPartsOfSpeech());
    // Counts the records of each part of speech among the keys that can be asked. The no-answer
    // record n is left out.
    QMap<QString, int> perPart;
    for (int k = 0; k < n; ++k)
      ++perPart[bank.PartOfSpeech(k)];
    int avoiding = 0, samePart = 0;
    for (quint32 seed = 1; seed <= 200; ++seed) {
      // The draw happens during the launch, so the seed has to be set before it. A failure names
      // its seed and can be repeated with it.
      FixRandomSeed(seed);
      TVocab* v = lqtest::LaunchVocabulary(*h, 50, 10, antonyms);
      const practice::Run& run = v->VocabRun();
      QCOMPARE(run.NumQuestions, qint16(50));
      // Choices sit in columns 2 to 6, so 0 matches none of them and the first position has no
      // neighbour to differ from.
      int previous = 0;
      for (int p = 1; p <= 50; ++p) {
        // Layout of a row, counted from 1: column 1 is the asked key, columns 2 to 6 are the keys
        // behind the letters A to E, and column 7 is still n, the no-answer key, because nothing
        // has been answered.
        const auto& row = v->RecordKeys[size_t(p)];
        const QString where = QString("seed %1, position %2").arg(seed).arg(p);
        QSet<int> keys;
        for (int c = 2; c <= 6; ++c) {
          QVERIFY2(row[size_t(c)] >= 0 && row[size_t(c)] < n, qPrintable(where));
          keys.insert(row[size_t(c)]);
        }
        QVERIFY2(keys.size() == 5, qPrintable(where + ": a record offered twice"));
        QVERIFY2(row[7] == n, qPrintable(where));
        int correct = 0;
        // The five keys have just been shown to differ, so one column at most can match. If none
        // does, `correct` stays 0 and the next check fails.
        for (int c = 2; c <= 6; ++c)
          if (row[size_t(c)] == row[1])
            correct = c;
        QVERIFY2(correct != 0, qPrintable(where + ": the asked record is no choice"));
        QVERIFY2(correct != previous, qPrintable(where + ": the same letter as the position before"));
        previous = correct;
        const int asked = row[1];
        const std::vector<int>& avoided = bank.AvoidOf(asked);
        // Counts the questions whose asked record names keys to avoid. Without it the checks below
        // could pass on empty lists and prove nothing.
        avoiding += !avoided.empty();
        const QString part = bank.PartOfSpeech(asked);
        for (int c = 2; c <= 6; ++c) {
          const int key = row[size_t(c)];
          QVERIFY2(std::find(avoided.begin(), avoided.end(), key) == avoided.end(),
                   qPrintable(where + QString(": %1 avoids %2").arg(asked).arg(key)));
          // The rule holds in both directions: a choice may not name the asked record either, even
          // when the asked record does not name the choice.
          const std::vector<int>& back = bank.AvoidOf(key);
          QVERIFY2(std::find(back.begin(), back.end(), asked) == back.end(),
                   qPrintable(where + QString(": %1 avoids %2").arg(key).arg(asked)));
          if (perPart.value(part) >= 5)
            QVERIFY2(bank.PartOfSpeech(key) == part,
                     qPrintable(where + QString(": %1 (%2) beside %3 (%4)").arg(key).arg(bank.PartOfSpeech(key)).arg(asked).arg(part)));
        }
        // Counts the questions to which the part-of-speech check applied. The total after the loop
        // shows that it applied to all 10,000.
        samePart += perPart.value(part) >= 5;
      }
      // Compares the screen with the drawn keys for position 1, the question shown after a launch.
      // Lookup() sets the record that Word() and Answer() then read, so it has to come before each
      // of them.
      const auto& first = v->RecordKeys[1];
      bank.Lookup(QString::number(first[1]));
      QCOMPARE(v->Label1->text(), bank.Word());
      QSet<QString> texts;
      for (int c = 2; c <= 6; ++c) {
        bank.Lookup(QString::number(first[size_t(c)]));
        // Column 2 is letter A, index 0 of Choices(), hence the c - 2.
        QCOMPARE(Choices(v)[c - 2]->text(), bank.Answer());
        texts.insert(bank.Answer());
      }
      QCOMPARE(texts.size(), 5);
      // Release() leaves the deletion to the event queue. Processing it here keeps 200 screens
      // from piling up beside one another.
      v->Release();
      ProcessPostedEvents();
    }
    // The rules were met, not skipped: questions of records with avoid keys
    // were drawn, and every part of speech fills its questions.
    QVERIFY2(avoiding > 0, "no question of a record with avoid keys");
    QCOMPARE(samePart, 200 * 50);
  }

  // A list that names no keys to avoid and no parts of speech draws as the
  // lists always have: these keys were drawn before either field existed.
  void aPlainListDrawsAsBefore_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("emptyFields"); // AVOID and POS there, every value empty
    QTest::addColumn<QString>("keys");      // per position: the asked key, then A to E
    // To read an entry: "19:50,19,5,186,130" asks key 19 and offers keys 50, 19, 5, 186 and 130
    // behind A to E, so the right letter is B. The strings depend on the order and number of
    // random draws, so a change to either in the draw shows up here.
    QTest::newRow("antonyms") << true << 11u << false
                                << QString("19:50,19,5,186,130 118:54,203,260,118,29 63:136,63,3,251,232 250:264,26,239,250,205 220:200,30,145,251,220 240:240,165,46,207,177 277:188,5,272,32,277 7:88,218,44,7,213 "
                                         "229:258,229,115,96,53 23:89,57,31,242,23 200:43,200,217,168,135 15:15,220,134,12,112 201:174,238,124,201,252 266:169,19,155,142,266 130:130,277,190,94,136 17:67,120,223,111,17 "
                                         "12:12,102,55,19,133 19:89,10,19,1,81 277:259,222,190,254,277 131:222,131,157,231,173 209:14,101,209,47,73 17:122,274,205,187,17 5:279,5,89,216,221 206:84,60,197,267,206 "
                                         "140:94,262,140,112,202 100:100,104,226,44,214 183:15,183,182,227,11 93:180,64,269,128,93 79:79,207,204,266,77 102:93,27,171,273,102 25:25,129,81,21,31 171:5,39,213,171,127 "
                                         "175:109,175,120,207,154 115:117,111,103,115,47 259:259,223,208,234,89 245:206,6,245,242,182 54:72,195,144,54,55 93:215,144,93,10,123 167:167,89,30,159,58 199:185,241,161,199,89 "
                                         "256:71,61,203,237,256 84:84,246,123,226,25 46:45,84,98,24,46 20:96,40,199,20,273 147:121,175,147,75,85 259:184,259,176,211,232 256:85,149,195,256,219 128:116,128,80,181,145 "
                                         "48:250,259,48,203,264 182:138,236,139,43,182");
    QTest::newRow("synonyms") << false << 12u << false
                                << QString("256:53,154,256,302,91 121:29,184,250,5,121 317:317,11,311,102,28 47:331,251,47,129,98 209:233,209,340,326,166 0:295,315,0,65,180 191:51,191,313,167,236 265:265,331,55,157,264 "
                                         "46:194,7,277,46,326 40:40,77,107,243,232 70:172,163,70,282,217 100:100,49,253,18,243 12:56,113,299,115,12 338:338,75,216,341,328 265:59,265,42,285,188 138:140,145,156,210,138 "
                                         "273:273,344,320,61,92 146:333,105,145,255,146 129:321,160,7,129,323 12:161,197,12,52,29 91:91,253,282,220,251 103:9,5,103,153,76 278:196,19,173,181,278 141:144,141,16,198,197 "
                                         "39:278,91,39,239,95 222:314,222,198,170,220 159:175,200,159,108,309 182:182,209,223,208,80 166:153,21,166,204,307 326:190,72,293,326,263 129:25,129,205,187,10 44:330,230,44,220,6 "
                                         "120:298,194,325,120,154 97:222,231,97,319,147 131:214,131,111,44,110 331:208,100,24,331,125 327:140,157,327,312,296 240:93,238,31,1,240 311:311,238,318,16,2 302:110,222,316,133,302 "
                                         "206:206,181,211,81,207 302:45,108,189,24,302 277:277,224,315,149,67 272:141,72,272,130,90 139:139,97,306,7,69 49:232,144,49,224,28 269:177,232,115,255,269 18:207,46,18,66,98 "
                                         "143:139,258,272,143,87 53:47,37,173,322,53");
    // The same seed and keys as the first row. Fields that are present but empty must neither
    // change a choice nor use up an extra random number.
    QTest::newRow("antonyms, empty AVOID and POS") << true << 11u << true
                                << QString("19:50,19,5,186,130 118:54,203,260,118,29 63:136,63,3,251,232 250:264,26,239,250,205 220:200,30,145,251,220 240:240,165,46,207,177 277:188,5,272,32,277 7:88,218,44,7,213 "
                                         "229:258,229,115,96,53 23:89,57,31,242,23 200:43,200,217,168,135 15:15,220,134,12,112 201:174,238,124,201,252 266:169,19,155,142,266 130:130,277,190,94,136 17:67,120,223,111,17 "
                                         "12:12,102,55,19,133 19:89,10,19,1,81 277:259,222,190,254,277 131:222,131,157,231,173 209:14,101,209,47,73 17:122,274,205,187,17 5:279,5,89,216,221 206:84,60,197,267,206 "
                                         "140:94,262,140,112,202 100:100,104,226,44,214 183:15,183,182,227,11 93:180,64,269,128,93 79:79,207,204,266,77 102:93,27,171,273,102 25:25,129,81,21,31 171:5,39,213,171,127 "
                                         "175:109,175,120,207,154 115:117,111,103,115,47 259:259,223,208,234,89 245:206,6,245,242,182 54:72,195,144,54,55 93:215,144,93,10,123 167:167,89,30,159,58 199:185,241,161,199,89 "
                                         "256:71,61,203,237,256 84:84,246,123,226,25 46:45,84,98,24,46 20:96,40,199,20,273 147:121,175,147,75,85 259:184,259,176,211,232 256:85,149,195,256,219 128:116,128,80,181,145 "
                                         "48:250,259,48,203,264 182:138,236,139,43,182");
    QTest::newRow("synonyms, empty AVOID and POS") << false << 12u << true
                                << QString("256:53,154,256,302,91 121:29,184,250,5,121 317:317,11,311,102,28 47:331,251,47,129,98 209:233,209,340,326,166 0:295,315,0,65,180 191:51,191,313,167,236 265:265,331,55,157,264 "
                                         "46:194,7,277,46,326 40:40,77,107,243,232 70:172,163,70,282,217 100:100,49,253,18,243 12:56,113,299,115,12 338:338,75,216,341,328 265:59,265,42,285,188 138:140,145,156,210,138 "
                                         "273:273,344,320,61,92 146:333,105,145,255,146 129:321,160,7,129,323 12:161,197,12,52,29 91:91,253,282,220,251 103:9,5,103,153,76 278:196,19,173,181,278 141:144,141,16,198,197 "
                                         "39:278,91,39,239,95 222:314,222,198,170,220 159:175,200,159,108,309 182:182,209,223,208,80 166:153,21,166,204,307 326:190,72,293,326,263 129:25,129,205,187,10 44:330,230,44,220,6 "
                                         "120:298,194,325,120,154 97:222,231,97,319,147 131:214,131,111,44,110 331:208,100,24,331,125 327:140,157,327,312,296 240:93,238,31,1,240 311:311,238,318,16,2 302:110,222,316,133,302 "
                                         "206:206,181,211,81,207 302:45,108,189,24,302 277:277,224,315,149,67 272:141,72,272,130,90 139:139,97,306,7,69 49:232,144,49,224,28 269:177,232,115,255,269 18:207,46,18,66,98 "
                                         "143:139,258,272,143,87 53:47,37,173,322,53");
  }
  void aPlainListDrawsAsBefore() {
    QFETCH(bool, antonyms);
    QFETCH(quint32, seed);
    QFETCH(bool, emptyFields);
    QFETCH(QString, keys);
    FixRandomSeed(seed);
    List l;
    l.antonyms = antonyms;
    // Setting the functions is what makes WriteList add the two fields; returning an empty text
    // leaves each value blank.
    if (emptyFields)
      l.avoid = l.pos = [](int) { return QString(); };
    TVocab* v = launch(50, 10, l);
    QVERIFY(v);
    QStringList rows;
    for (int p = 1; p <= 50; ++p) {
      const auto& row = v->RecordKeys[size_t(p)];
      rows << QString("%1:%2,%3,%4,%5,%6").arg(row[1]).arg(row[2]).arg(row[3]).arg(row[4]).arg(row[5]).arg(row[6]);
    }
    QCOMPARE(rows.join(' '), keys);
  }

  // Records that avoid many others, both ways: no question ever offers a
  // record beside one that names it, whichever of the five is asked. A list
  // that avoids too much for five choices still offers five records.
  void avoidedAnswersAreNeverOffered_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<int>("reach"); // each record avoids the next `reach` keys
    QTest::addColumn<bool>("held"); // the list leaves room for five choices
    // Each choice rules out itself and 20 keys on either side, 41 in all. Four choices rule out at
    // most 164 of the 281 antonyms, so a fifth can always be found, whatever the first four are.
    QTest::newRow("antonyms") << true << 20 << true;
    QTest::newRow("synonyms") << false << 20 << true;
    // Five keys that keep clear of one another would need 5 x 61 = 305 places in the ring, more
    // than the 281 antonyms. The rule cannot hold here, so just the number of different records is
    // checked.
    QTest::newRow("more than the list allows") << true << 60 << false;
  }
  void avoidedAnswersAreNeverOffered() {
    QFETCH(bool, antonyms);
    QFETCH(int, reach);
    QFETCH(bool, held);
    List l;
    l.antonyms = antonyms;
    const int n = l.N();
    // The keys form a ring. With a reach of 20, key 5 avoids 6 to 25, and key n - 1 avoids 0 to
    // 19.
    l.avoid = [n, reach](int key) {
      QStringList keys;
      for (int d = 1; d <= reach; ++d)
        keys << QString::number((key + d) % n);
      return keys.join(' ');
    };
    // True when one of the two keys names the other. d is the way forward from a to b round the
    // ring; adding n before the second remainder keeps it from being negative. From 5 to 3 it is n
    // - 2, which falls in the upper range because 3 names 5.
    auto apart = [n, reach](int a, int b) {
      const int d = ((b - a) % n + n) % n;
      return (d >= 1 && d <= reach) || (d >= n - reach && d <= n - 1);
    };
    int pairs = 0;
    for (quint32 seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(seed);
      TVocab* v = launch(50, 10, l);
      QVERIFY(v);
      for (int p = 1; p <= 50; ++p) {
        const auto& row = v->RecordKeys[size_t(p)];
        QSet<int> keys;
        for (int c = 2; c <= 6; ++c) {
          keys.insert(row[size_t(c)]);
          // Compares each choice with those before it: 1 + 2 + 3 + 4 = 10 pairs per question. When
          // the rule is not held the loop does not run and `pairs` stays 0.
          for (int d = 2; d < c && held; ++d, ++pairs)
            QVERIFY2(!apart(row[size_t(c)], row[size_t(d)]),
                     qPrintable(QString("seed %1, position %2: %3 beside %4").arg(seed).arg(p).arg(row[size_t(c)]).arg(row[size_t(d)])));
        }
        QCOMPARE(keys.size(), 5);
        QVERIFY(keys.contains(row[1]));
      }
    }
    // Shows that the pair check ran for all 200 x 50 questions, or for none where the list leaves
    // no room.
    QCOMPARE(pairs, held ? 200 * 50 * 10 : 0);
  }

  // Parts of speech: five of the word's own where there are five, and where
  // there are fewer (three adverbs), all of them before any other record.
  void choicesShareTheWordsPartOfSpeech() {
    List l;
    const QStringList parts{"n", "v", "adj"};
    // Keys 0, 1 and 2 are the three adverbs. The other keys take turns at the three common parts,
    // so each of those has far more than the five records a question needs.
    l.pos = [&parts](int key) { return key < 3 ? QString("adv") : parts[key % 3]; };
    QMap<QString, int> rows;
    for (quint32 seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(seed);
      TVocab* v = launch(50, 10, l);
      QVERIFY(v);
      for (int p = 1; p <= 50; ++p) {
        const auto& row = v->RecordKeys[size_t(p)];
        const QString where = QString("seed %1, position %2").arg(seed).arg(p);
        QStringList of;
        for (int c = 2; c <= 6; ++c)
          of << l.pos(row[size_t(c)]);
        // Adverbs may appear only in a question that starts from one, and then all three must be
        // in it. One adverb used to fill up a question of nouns fails here.
        if (of.contains("adv")) {
          // The first choice decides; the other two adverbs follow it.
          QVERIFY2(of.count("adv") == 3 && of.first() == "adv", qPrintable(where + ": " + of.join(' ')));
          ++rows["adv"];
          continue;
        }
        QVERIFY2(of.count(of.first()) == 5, qPrintable(where + ": " + of.join(' ')));
        ++rows[of.first()];
      }
    }
    // Each part of speech had its questions, adverbs about 3 in 281.
    for (const QString& part : {"n", "v", "adj", "adv"})
      QVERIFY2(rows.value(part) > 0, qPrintable(part));
    // About 3 in 281 of 10,000 questions is 107. The limit of 500 leaves room for chance but fails
    // if the small group is drawn far too often.
    QVERIFY2(rows.value("adv") < 200 * 50 / 20, qPrintable(QString::number(rows.value("adv"))));
  }

  // Counts, percentage and what the results panel offers.
  void theScore_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("incorrect");
    QTest::addColumn<QString>("percent");
    // 2 of 3 is 66.67 percent and must show as 66: the fraction is dropped, not rounded.
    QTest::newRow("two of three") << 3 << "RRW" << "2" << "1" << " 66";
    QTest::newRow("one wrong of one") << 1 << "W" << "0" << "1" << "  0";
    // The fourth code belongs to position 2, which was uncertain in the first pass. The later
    // wrong letter is what counts.
    QTest::newRow("uncertain, decided wrong") << 3 << "RMRW" << "2" << "1" << " 66";
    QTest::newRow("seven wrong") << 7 << "WWWWWWW" << "0" << "7" << "  0";
    QTest::newRow("nine of nine") << 9 << "RRRRRRRRR" << "9" << "0" << "100";
    QTest::newRow("all right after uncertain") << 4 << "MRMRRR" << "4" << "0" << "100";
    QTest::newRow("one of one") << 1 << "R" << "1" << "0" << "100";
    // A score where the way of calculating matters: 29 / 50 x 100 in double precision comes out
    // just below 58, so dropping the fraction would give 57. The expected text is 58.
    QTest::newRow("29 of 50") << 50 << QString(29, 'R') + QString(21, 'W') << "29" << "21" << " 58";
    // Positions that were never reached count as incorrect, and the percentage is taken of all
    // three questions, not of the one answered.
    QTest::newRow("one of three answered") << 3 << "R" << "1" << "2" << " 33";
  }
  void theScore() {
    QFETCH(int, count);
    QFETCH(QString, codes);
    QFETCH(QString, correct);
    QFETCH(QString, incorrect);
    QFETCH(QString, percent);
    TVocab* v = launch(count);
    QVERIFY(v);
    // Registered in the order in which they will open, before the clicks that open them.
    for (const QString& notice : NoticesOf(count, codes))
      h->ExpectModal(notice);
    QVERIFY(Answer(v, list, codes));
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(v->Button1);
    QCOMPARE(v->Edit5->text(), correct);
    QCOMPARE(v->Edit6->text(), incorrect);
    QCOMPARE(v->Edit7->text(), percent);
    // A perfect score shows Image3 in place of the error controls. "View Errors" is offered only
    // when there is an error to view, while the way to the menu is always there.
    const bool allRight = incorrect == "0";
    QCOMPARE(v->Image3->isVisible(), allRight);
    QCOMPARE(v->Label14->isVisible(), !allRight);
    QCOMPARE(v->Image2->isVisible(), !allRight);
    QCOMPARE(v->Button3->isVisible(), !allRight);
    QVERIFY(v->Button2->isVisible());
  }

  // The review of a single error: its three texts, no stepping.
  void theReviewOfTheOnlyError() {
    TVocab* v = launch(3);
    QVERIFY(v);
    SeenMap seen;
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, "RWR", &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    // the asked word is drawn in the highlight colour; "Word:" must hide it
    const QRect wordArea = v->Label1->geometry();
    QVERIFY(PixelsOf(v, wordArea, kHighlightColor) > 0);
    LQ_CLICK(v->Button1);
    LQ_CLICK(v->Button3);
    QCOMPARE(PixelsOf(v, wordArea, kHighlightColor), 0);
    // The first two cues, the start and stop of check.wav, belong to the notice before the
    // results. Opening the review stops the cue that the results started.
    QCOMPARE(VocabCues(*h).mid(2), QStringList({"play earlyfin.wav", "stop earlyfin.wav"}));
    QCOMPARE(v->Label7->text(), seen[2].word);
    QCOMPARE(v->Label9->text(), list.answer(seen[2].word.mid(1).toInt()));
    QCOMPARE(v->Label10->text(), seen[2].chosen);
    QCOMPARE(v->Label17->text(), QString("Word:"));
    QCOMPARE(v->Label15->text(), QString("Correct Answer:"));
    QCOMPARE(v->Label16->text(), QString("Your Answer:"));
    for (QWidget* w : std::initializer_list<QWidget*>{v->Label17, v->Label7, v->Label15, v->Label9, v->Label16,
                                                      v->Label10, v->Button4})
      QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    // The controls of the run and of the results must all be gone. The stepping controls are
    // hidden as well, since a single error leaves nowhere to step.
    for (QWidget* w : std::initializer_list<QWidget*>{
             v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5, v->SpeedButton6,
             v->Label2, v->Edit4, v->Label8, v->Label11, v->Panel2, v->SpinButton1, v->Label3, v->Label4, v->Button1})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QVERIFY2(CoveredBy(v->Label1, v->Label17), "the last asked word shows through");
  }

  // The meanings under the rows: the word's and the right answer's with
  // their examples, the learner's answer's without, none for no answer;
  // plain text whatever the glossary holds.
  void theMeaningsOfAnError_data() {
    QTest::addColumn<QString>("codes"); // "" finishes at once: no answer
    QTest::addColumn<QString>("mark");
    QTest::newRow("a wrong letter") << "W" << "";
    QTest::newRow("no answer") << "" << "";
    QTest::newRow("markup in the glossary") << "W" << "<b>bold</b> &amp;";
  }
  void theMeaningsOfAnError() {
    QFETCH(QString, codes);
    QFETCH(QString, mark);
    TVocab* v = launch(1);
    QVERIFY(v);
    // Written after the launch because launch() makes the harness, and with it the data directory.
    // This works because the glossary is not needed before the review.
    QVERIFY(WriteGloss(h->DataDir(), list, mark.toStdString()));
    SeenMap seen;
    if (!codes.isEmpty())
      h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, codes, &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    const QString word = v->Label1->text();
    // Nothing of the review while the run goes on.
    QVERIFY(!v->Label19->isVisible() && !v->Label20->isVisible() && !v->Button5->isVisible());
    LQ_CLICK(v->Button1);
    LQ_CLICK(v->Button3);
    // An empty text here makes MeaningsOf() leave out the line of the learner's answer.
    const QString chosen = codes.isEmpty() ? QString() : seen[1].chosen;
    // Compared with the mark exactly as written: the review must show its characters and not turn
    // them into formatting.
    QCOMPARE(v->Label19->text(), MeaningsOf(word, list.answer(word.mid(1).toInt()), chosen, mark));
    QCOMPARE(v->Label19->textFormat(), Qt::PlainText);
    QVERIFY(v->Label19->isVisible());
    QCOMPARE(v->Label20->text(), QString("1 of 1"));
    // Nothing to read for no answer.
    QCOMPARE(v->SpeedButton10->isVisible(), !codes.isEmpty());
    QVERIFY(v->SpeedButton8->isVisible() && v->SpeedButton9->isVisible());
  }

  // Every line fits its box at both sizes, even the longest texts the
  // glossary can hold.
  void theMeaningsAreNeverClipped_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
  }
  void theMeaningsAreNeverClipped() {
    QFETCH(QSize, size);
    List l;
    // The number is padded to three digits, so key 7 becomes "abcdefghi007". Twelve characters is
    // the longest answer the check of the list lets through.
    l.answer = [](int key) { return QString("abcdefghi%1").arg(key, 3, 10, QChar('0')); }; // 12 letters, each its own
    TVocab* v = launch(1, 10, l);
    QVERIFY(v);
    lqtest::Fixture f({{"WORD", 'C', 40}, {"PARTNER", 'C', 40}, {"POS", 'C', 12}, {"DEFINITION", 'C', 200},
                       {"EXAMPLE", 'C', 160}});
    // The text grows in steps of 12 to 192 characters and is then filled up with x to 200, the
    // full width of DEFINITION. Neither this text nor its first 160 characters, used for EXAMPLE,
    // ends in a blank.
    std::string longest;
    while (longest.size() < 190)
      longest += "wordy words ";
    longest.resize(200, 'x');
    for (int key = 0; key < l.N(); ++key) {
      const std::string w = "w" + std::to_string(key), a = l.answer(key).toStdString();
      f.Add({w, "", "adjective", longest, longest.substr(0, 160)});
      f.Add({a, "", "adjective", longest, longest.substr(0, 160)});
    }
    QFile file(h->DataDir() + "/Gloss.dbf");
    const std::string bytes = f.Bytes();
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
    // `file` lives until the end of the test, so it has to be closed here for all its bytes to
    // reach the disk before the review reads them.
    file.close();
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, "W"));
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(v->Button1);
    LQ_CLICK(v->Button3);
    // The size changes with the review already open, so the text has to be fitted again and not
    // just once when it is first shown.
    v->resize(size);
    ProcessPostedEvents();
    FittedText* t = v->Label19;
    // Five lines: two for the word, two for the right answer and one for the learner's wrong
    // answer. If one were missing, the measurement below would be too kind.
    QCOMPARE(t->text().count('\n'), 4);
    // Measures the wrapped text in the font now in use, at the real width and with practically
    // unlimited height. The result is the height the text needs, to be compared with the height of
    // the box.
    const QRect needed = t->fontMetrics().boundingRect(QRect(0, 0, t->width(), 1 << 20), Qt::TextWordWrap, t->text());
    QVERIFY2(needed.height() <= t->height(), qPrintable(QString("%1 > %2").arg(needed.height()).arg(t->height())));
    // Keeps the fit from being reached by shrinking the text too far; the lower limit grows with
    // the scale of the form.
    QVERIFY(t->ShownPx() >= 7 * v->Scale());
    // Nothing it shares the screen with lies under it.
    for (QWidget* w : std::initializer_list<QWidget*>{v->Button4, v->Button5, v->Label16, v->SpinButton1, v->Label4})
      QVERIFY2(!t->geometry().intersects(w->geometry()), qPrintable(w->objectName()));
  }

  // "Listen" only with a voice; L reads the word, each speaker its line;
  // nothing is looked for or said while the clock runs.
  void listen_data() {
    QTest::addColumn<bool>("voice");
    QTest::newRow("a voice") << true;
    QTest::newRow("no voice") << false;
  }
  void listen() {
    QFETCH(bool, voice);
    TVocab* v = launch(2);
    QVERIFY(v);
    // Can be set after the launch, because no voice is looked for until the review opens. The
    // count of engines checked below confirms that.
    h->speech.engineMissing = !voice;
    lqtest::Key(v, Qt::Key_L);
    SeenMap seen;
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, "W", &seen));
    lqtest::Key(v, Qt::Key_L);
    QVERIFY(Answer(v, list, "W", &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    lqtest::Key(v, Qt::Key_L); // the change phase: the clock still runs
    // No engine was even asked for, although L was pressed in the first pass, after it had begun
    // and again in the change phase.
    QCOMPARE(h->speech.engines, 0);
    QVERIFY(h->speech.events.empty());
    LQ_CLICK(v->Button1);
    lqtest::Key(v, Qt::Key_L); // the results
    QVERIFY(h->speech.events.empty());
    LQ_CLICK(v->Button3);
    for (QWidget* w : std::initializer_list<QWidget*>{v->SpeedButton8, v->SpeedButton9, v->SpeedButton10})
      QCOMPARE(w->isVisible(), voice);
    const QString word = v->Label7->text(), right = v->Label9->text();
    lqtest::Key(v, Qt::Key_L);
    if (!voice) {
      QVERIFY(h->speech.events.empty());
      // A missing voice is no error for the learner: the speakers are hidden and L does nothing,
      // without a message.
      QVERIFY(h->boxTexts.isEmpty());
      return;
    }
    QCOMPARE(h->speech.Said(), QStringList{word});
    LQ_CLICK(v->SpeedButton9);
    LQ_CLICK(v->SpeedButton10);
    // The review stands at its first entry, which is position 1 because both answers were wrong.
    QCOMPARE(h->speech.Said(), QStringList({word, right, seen[1].chosen}));
    // Never over a cue: a cue that plays is stopped first.
    v->MediaPlayer1.PlayCue("check.wav");
    lqtest::Key(v, Qt::Key_L);
    QCOMPARE(VocabCues(*h).last(), QString("stop check.wav"));
    QCOMPARE(h->speech.Said().last(), word);
  }

  // "Results" goes back to the results panel, and the review opens again.
  void resultsAndBack() {
    TVocab* v = launch(3);
    QVERIFY(v);
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, "WRW"));
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(v->Button1);
    // Taken while Button4 is still hidden, to compare with its place once the review shows it.
    const QRect mainMenu = v->Button4->geometry();
    LQ_CLICK(v->Button3);
    QCOMPARE(v->Button4->geometry(), mainMenu); // "Main Menu" stays where it is
    LQ_CLICK(v->SpinButton1Down);
    QCOMPARE(v->Label20->text(), QString("2 of 2"));
    // Clears the speech log, so what follows holds just what leaving the review does: one stop and
    // nothing said.
    h->speech.Clear();
    LQ_CLICK(v->Button5);
    QVERIFY(v->Panel2->isVisible() && v->Button3->isVisible() && v->Button2->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{v->Button4, v->Button5, v->Label19, v->Label20, v->SpeedButton8,
                                                      v->SpinButton1})
      QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    QCOMPARE(h->speech.Log(), QStringList{"stop"});
    // Keys of the review must do nothing on the results panel; neither of them may start the
    // voice.
    lqtest::Key(v, Qt::Key_L);
    lqtest::Key(v, Qt::Key_Down);
    QCOMPARE(h->speech.Said(), QStringList());
    LQ_CLICK(v->Button3);
    // Opening the review again starts from the first error, although it was left at the second.
    QCOMPARE(v->Label20->text(), QString("1 of 2"));
    QVERIFY(v->Label19->isVisible() && v->Button5->isVisible());
  }

  // Both steppings wrap at both ends.
  void steppingWraps_data() {
    QTest::addColumn<bool>("review");
    QTest::addColumn<QString>("steps"); // D next, U previous
    QTest::addColumn<QList<int>>("positions");
    // Each number is the position after one step, starting from 1: D goes to 2, 3, round to 1, and
    // on to 2.
    QTest::newRow("change phase, next past the last") << false << "DDDD" << QList<int>{2, 3, 1, 2};
    QTest::newRow("change phase, previous from the first") << false << "UUUD" << QList<int>{3, 2, 1, 2};
    QTest::newRow("review, next past the last") << true << "DDDD" << QList<int>{2, 3, 1, 2};
    QTest::newRow("review, previous from the first") << true << "UUUD" << QList<int>{3, 2, 1, 2};
  }
  void steppingWraps() {
    QFETCH(bool, review);
    QFETCH(QString, steps);
    QFETCH(QList<int>, positions);
    TVocab* v = launch(3);
    QVERIFY(v);
    SeenMap seen;
    h->ExpectModal("AllAnsform");
    QVERIFY(Answer(v, list, "WWW", &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    if (review) {
      LQ_CLICK(v->Button1);
      LQ_CLICK(v->Button3);
    }
    QVERIFY(v->SpinButton1->isVisible());
    QCOMPARE(v->Label3->text(), QString("Previous Question"));
    QCOMPARE(v->Label4->text(), QString("Next Question"));
    QVERIFY(v->Label3->isVisible() && v->Label4->isVisible());
    for (int i = 0; i < steps.size(); ++i) {
      // The same two buttons serve both modes, but the place has to be read differently: by number
      // in the change phase, by the texts of the entry in the review.
      LQ_CLICK(steps[i] == 'D' ? v->SpinButton1Down : v->SpinButton1Up);
      const int p = positions[i];
      if (review) {
        // every answer was wrong, so entry k is position k
        QCOMPARE(v->Label7->text(), seen[p].word);
        QCOMPARE(v->Label10->text(), seen[p].chosen);
        QVERIFY(v->Label15->isVisible() && v->Label16->isVisible() && v->Label17->isVisible());
      } else {
        QCOMPARE(v->Edit4->text(), QString::number(p));
        QCOMPARE(v->Label1->text(), seen[p].word);
        QCOMPARE(CheckedLetter(v), seen[p].letter);
      }
    }
  }

  // A text the screen has no room for, or an answer two records share (a
  // question could have two right choices), refuses the list as the screen
  // sets up, before any question, with the row and the field; the learner
  // is back at a menu.
  void aListTheCheckFaultsIsRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("says");
    // The answer has 17 characters against a limit of 12. The message counts the row of key 0 as
    // 2, so the row is always the key plus 2; key 10 below is row 12.
    QTest::newRow("a long answer") << 0 << "Ant.dbf cannot be used:\nkey 0 (row 2): the answer 'abcdefghijklmno-0' is "
                                           "longer than 12 characters.";
    QTest::newRow("two records, one answer") << 1 << "Ant.dbf cannot be used:\nkey 10 (row 12): the answer 'a0' is "
                                                     "also the answer of key 0.";
  }
  void aListTheCheckFaultsIsRefused() {
    QFETCH(int, kind);
    QFETCH(QString, says);
    List l;
    if (kind == 0)
      l.answer = [](int key) { return QString("abcdefghijklmno-%1").arg(key); };
    else
      l.answer = [](int key) { return QString("a%1").arg(key % 10); };
    QString text;
    // launch() is not used here, since the message box opens during the launch and has to be
    // expected on the new harness beforehand.
    list = l;
    h.reset();
    h = std::make_unique<lqtest::Harness>(true, false);
    QVERIFY(WriteList(h->DataDir(), list));
    h->ExpectModal("QMessageBox", [&text](QWidget* w) {
      text = qobject_cast<QMessageBox*>(w)->text();
      lqtest::Dismiss(w);
    });
    lqtest::LaunchVocabulary(*h, 5, 10, true);
    LQ_MODALS_AS_EXPECTED(*h);
    // Compares the beginning alone, because the box may go on to say more after the first fault.
    QVERIFY2(text.startsWith(says), qPrintable(text));
    ProcessPostedEvents();
    QVERIFY(FormsOf<TVocab>().empty());
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
  }

  // The same answers ended by the clock or by "Finished": only the cue differs.
  void timeOutAndFinishedAgree() {
    struct Ending {
      QStringList results, review, words, cues;
    };
    // Plays the same answers on the same seed and ends them in one of two ways. On a failure it
    // returns with fields still empty, which the size check of the words below catches.
    auto endBy = [this](bool timeOut) {
      Ending e;
      FixRandomSeed(7);
      TVocab* v = launch(6);
      if (!v)
        return e;
      SeenMap seen;
      // Four of the six positions are answered, so the first pass is not complete and no notice
      // can open.
      if (!Answer(v, list, "RWMR", &seen))
        return e;
      for (const auto& [p, s] : seen)
        e.words << s.word;
      if (timeOut)
        h->clock.Advance(60 * 1000);
      else
        lqtest::Click(v->Button1);
      e.results = QStringList{v->Edit5->text(), v->Edit6->text(), v->Edit7->text()};
      // Opening the review also stops the ending cue, so the cues have to be collected after it
      // for the stop to be among them.
      e.review = ReviewEntries(v);
      e.cues = VocabCues(*h);
      return e;
    };
    const Ending finished = endBy(false);
    const Ending timedOut = endBy(true);
    QCOMPARE(finished.words.size(), 4);
    QCOMPARE(timedOut.words, finished.words);
    // Two right of six is 33 percent. The four errors are the wrong letter, the uncertain answer
    // and the two positions not reached.
    QCOMPARE(finished.results, QStringList({"2", "4", " 33"}));
    QCOMPARE(timedOut.results, finished.results);
    QCOMPARE(finished.review.size(), 4);
    QCOMPARE(timedOut.review, finished.review);
    QCOMPARE(finished.cues, QStringList({"play earlyfin.wav", "stop earlyfin.wav"}));
    QCOMPARE(timedOut.cues, QStringList({"play notime.wav", "stop notime.wav"}));
  }

  void mainMenu_data() {
    QTest::addColumn<bool>("fromReview");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QStringList>("cues");
    // The pointer differs by the way taken: from the results it is still the arrow at the click,
    // from the review it is the wait cursor.
    QTest::newRow("from the results") << false << int(Qt::ArrowCursor)
                                      << QStringList{"play earlyfin.wav", "stop earlyfin.wav"};
    QTest::newRow("from the review") << true << int(Qt::WaitCursor)
                                     << QStringList{"play earlyfin.wav", "stop earlyfin.wav"};
  }
  void mainMenu() {
    QFETCH(bool, fromReview);
    QFETCH(int, cursor);
    QFETCH(QStringList, cues);
    TVocab* v = launch(2);
    QVERIFY(v);
    QVERIFY(Answer(v, list, "W"));
    LQ_CLICK(v->Button1);
    if (fromReview)
      LQ_CLICK(v->Button3);
    // The results and the review have a menu button each, and only the one of the panel on show
    // can be clicked.
    Button* menuButton = fromReview ? v->Button4 : v->Button2;
    int cursorAtClick = -1;
    bool releasedAtClick = false;
    // Qt calls slots in the order they were connected, so this one runs after those the screen
    // connected earlier and sees what they did. The button is also the context object, so the
    // connection ends with it.
    connect(menuButton, &QPushButton::clicked, menuButton, [&] {
      cursorAtClick = int(menuButton->cursor().shape());
      releasedAtClick = v->ReleasePending();
    });
    QVERIFY(FormsOf<TBeginMenu>().empty());
    // Turns null when the screen is deleted, which makes it possible to ask about the screen after
    // `v` can no longer be used.
    QPointer<TVocab> screen(v);
    LQ_CLICK(menuButton);
    QCOMPARE(cursorAtClick, cursor);
    QVERIFY(releasedAtClick);
    ProcessPostedEvents();
    QVERIFY(screen.isNull());
    QVERIFY(FormsOf<TVocab>().empty());
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    QVERIFY(menus.front()->isVisible());
    QCOMPARE(VocabCues(*h), cues);
  }

  // The clock runs out while a notice is up: the results come up beneath it
  // and stay on top once it is dismissed.
  void aTimeOutUnderANotice_data() {
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QStringList>("cues");
    // The second answer completes the first pass. With an M in it the uncertain notice opens;
    // without one the run goes straight to the change phase and its notice.
    QTest::newRow("uncertain answers") << "MR" << "Maybeform" << QStringList{"play notime.wav"};
    QTest::newRow("change any answer")
        << "WR" << "AllAnsform" << QStringList{"play check.wav", "stop check.wav", "play notime.wav", "stop notime.wav"};
  }
  void aTimeOutUnderANotice() {
    QFETCH(QString, codes);
    QFETCH(QString, notice);
    QFETCH(QStringList, cues);
    TVocab* v = launch(2);
    QVERIFY(v);
    SeenMap seen;
    QStringList underNotice;
    h->ExpectModal(notice, [&](QWidget* w) {
      // Two questions of 10 seconds: the whole section runs out inside the notice's own modal
      // loop, before the answering click has returned.
      h->clock.Advance(20 * 1000);
      const QStringList cuesNow = VocabCues(*h);
      underNotice << (w->isVisible() ? "notice up" : "notice gone") << (v->Panel2->isVisible() ? "results" : "none")
                  << v->Edit5->text() << v->Edit6->text() << v->Edit7->text()
                  << (cuesNow.isEmpty() ? QString() : cuesNow.last());
      lqtest::Dismiss(w);
    });
    QVERIFY(Answer(v, list, codes, &seen));
    LQ_MODALS_AS_EXPECTED(*h);
    // The notice is still up while the results are already filled in beneath it: one right, one
    // wrong, 50 percent, and the time-out cue started.
    QCOMPARE(underNotice, QStringList({"notice up", "results", "1", "1", " 50", "play notime.wav"}));
    QCOMPARE(h->modalsSeen, QStringList({notice}));
    QCOMPARE(VocabCues(*h), cues);
    QVERIFY(v->Panel2->isVisible());
    QVERIFY(!v->Panel1->isVisible() && !v->Button1->isVisible());
    // These controls may still be there after the notice closes, and must then lie under the
    // results panel, not over it. The stepping buttons join them only if they are on show.
    QList<QWidget*> beneath = {v->Label1, v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4,
                               v->SpeedButton5};
    if (v->SpinButton1->isVisible())
      beneath << v->SpinButton1Up << v->SpinButton1Down;
    for (QWidget* w : beneath)
      QVERIFY2(CoveredBy(w, v->Panel2), qPrintable(w->objectName() + " lies over the results"));
    // Each button is on top at its own middle, so the two ways on from the results can really be
    // clicked.
    QVERIFY(CoveredBy(v->Button3, v->Button3) && CoveredBy(v->Button2, v->Button2));
    LQ_CLICK(v->Button3);
    QCOMPARE(v->Label7->text(), seen[1].word);
    QCOMPARE(v->Label10->text(), seen[1].chosen);
    LQ_CLICK(v->Button4);
    QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
    QVERIFY(FormsOf<TVocab>().empty());
  }

  void theCuesOfAWholeRun_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("timeOut");
    QTest::addColumn<bool>("review");
    QTest::addColumn<QStringList>("cues");
    // M and W make up the first pass and R decides position 1, so both notices open. One error is
    // left, the wrong letter at position 2, for the review to show.
    QTest::newRow("finished in the change phase, errors viewed")
        << 2 << "MWR" << false << true
        << QStringList{"play check.wav", "stop check.wav", "play earlyfin.wav", "stop earlyfin.wav"};
    QTest::newRow("time-out in the first pass, menu from the results")
        << 2 << "W" << true << false << QStringList{"play notime.wav", "stop notime.wav"};
    QTest::newRow("time-out in the change phase, errors viewed")
        << 2 << "RW" << true << true
        << QStringList{"play check.wav", "stop check.wav", "play notime.wav", "stop notime.wav"};
    QTest::newRow("finished at once, menu from the results")
        << 3 << "" << false << false << QStringList{"play earlyfin.wav", "stop earlyfin.wav"};
  }
  void theCuesOfAWholeRun() {
    QFETCH(int, count);
    QFETCH(QString, codes);
    QFETCH(bool, timeOut);
    QFETCH(bool, review);
    QFETCH(QStringList, cues);
    TVocab* v = launch(count);
    QVERIFY(v);
    for (const QString& notice : NoticesOf(count, codes))
      h->ExpectModal(notice);
    QVERIFY(Answer(v, list, codes));
    LQ_MODALS_AS_EXPECTED(*h);
    if (timeOut)
      h->clock.Advance(count * 10 * 1000);
    else
      LQ_CLICK(v->Button1);
    // The review and the results lead to the menu by different buttons. On both ways the ending
    // cue must have been stopped by the end.
    if (review) {
      LQ_CLICK(v->Button3);
      LQ_CLICK(v->Button4);
    } else {
      LQ_CLICK(v->Button2);
    }
    QCOMPARE(VocabCues(*h), cues);
  }

  // A set-up that cannot go on says why and goes back to a new menu.
  void aSetUpThatFails_data() {
    QTest::addColumn<bool>("antonyms");
    QTest::addColumn<bool>("listThere");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("says");
    QTest::newRow("no antonym list") << true << false << " 1" << "6" << "Ant.dbf";
    QTest::newRow("no synonym list") << false << false << " 1" << "6" << "Syn.dbf";
    QTest::newRow("minutes not a number") << true << true << "x" << "6" << "'x'";
    QTest::newRow("no questions") << true << true << " 0" << "0" << "'0'";
    QTest::newRow("too many questions") << true << true << " 8" << "51" << "'51'";
  }
  void aSetUpThatFails() {
    QFETCH(bool, antonyms);
    QFETCH(bool, listThere);
    QFETCH(QString, minutes);
    QFETCH(QString, count);
    QFETCH(QString, says);
    h = std::make_unique<lqtest::Harness>(true, false);
    List other;
    // When the chosen list is to be missing, the other kind is written in its place, so the
    // directory is not empty and the screen must not fall back on the wrong list.
    other.antonyms = listThere ? antonyms : !antonyms; // a list, never the chosen one when missing
    QVERIFY(WriteList(h->DataDir(), other));
    auto* v = new TVocab;
    // The screen is made by hand here, so it has to be told how to get back; a set-up that fails
    // uses this to open the new menu.
    v->VocabRun().SetWayBack(lqtest::NewMenu);
    QPointer<TVocab> screen(v);
    // These boxes carry the settings into the screen: minutes, seconds, number of questions and
    // the name of the list. They have to be filled in before Show(), as the set-up reads them.
    v->Edit1->setText(minutes);
    v->Edit2->setText(" 0");
    v->Edit3->setText(count);
    v->Edit8->setText(antonyms ? "Ant" : "Syn");
    QString message;
    bool stoppedThere = false;
    h->ExpectModal("QMessageBox", [&](QWidget* w) {
      message = static_cast<QMessageBox*>(w)->text();
      // Looks at the screen while the message is open: the clock is not running, Label1 still has
      // its initial text and there is no position number. The pointer is tested first, in case the
      // screen is already gone.
      stoppedThere = screen && !h->clock.IsRunning(&screen->Timer1) && screen->Label1->text() == "Label1" &&
                     screen->Edit4->text().isEmpty();
      lqtest::Dismiss(w);
    });
    v->Show();
    ProcessPostedEvents();
    LQ_MODALS_AS_EXPECTED(*h);
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY2(stoppedThere, "the set-up went on after the error");
    // Lets the released screen be deleted before the test looks for what is left: one visible
    // menu, and no cue from the run that did not start.
    ProcessPostedEvents();
    QVERIFY(screen.isNull());
    const auto menus = FormsOf<TBeginMenu>();
    QCOMPARE(menus.size(), size_t(1));
    QVERIFY(menus.front()->isVisible());
    QVERIFY(VocabCues(*h).isEmpty());
  }
};

QTEST_MAIN(TestVocabRun)
#include "tst_vocabrun.moc"
