// The vocabulary review as a learner reads it with the longest meanings the
// glossary holds, at 1280 x 800 and 1920 x 1080: the word, the answers, the
// meanings and the arrows each in a place of their own, nothing cut off;
// and My Progress opened from a run's results leads back to them.
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "progress/Progress.h"
#include "support/BankSizes.h"
#include "services/tables/DbfFixture.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "support/Spreadsheet.h"
#include "vocabulary/Vocform.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <memory>

using namespace lq;
using lqtest::FormsOf;

namespace {

const QSize kSizes[] = {QSize(1280, 800), QSize(1920, 1080)};

struct Gloss {
  QString word, partner, pos, definition, example;
  qsizetype Shown() const { return definition.size() + example.size(); }
};

// The shipped glossary's source, longest meaning (with its example) first.
QList<Gloss> LongestGlosses(int n) {
  QFile f(qEnvironmentVariable("LEXIQUANT_TEST_DATA") + "/../../data/banks/gloss.csv");
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QList<QStringList> rows = lqtest::ParseCsv(f.readAll());
  QList<Gloss> all;
  for (qsizetype i = 1; i < rows.size(); ++i)
    if (rows[i].size() >= 5)
      all.push_back({rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][4]});
  std::stable_sort(all.begin(), all.end(), [](const Gloss& a, const Gloss& b) { return a.Shown() > b.Shown(); });
  // Each word once: a word of two pairs has two meanings.
  QList<Gloss> longest;
  for (const Gloss& g : all)
    if (longest.size() < n && std::none_of(longest.begin(), longest.end(), [&](const Gloss& l) { return l.word == g.word; }))
      longest.push_back(g);
  return longest;
}

bool WriteFile(const QString& path, const lqtest::Fixture& f) {
  QFile file(path);
  const std::string bytes = f.Bytes();
  return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// An antonym list of five pairs that all ask the first long gloss's word:
// one answered by the second's word, one by the third's, three by others,
// so that every question offers all five; and a glossary that gives each
// of the three its own meaning.
bool WriteLongReview(const QString& dir, const QList<Gloss>& g) {
  lqtest::Fixture list({{"WORD", 'C', 20}, {"ANTONYM", 'C', 40}, {"REC_NUM", 'N', 6}});
  const QString answers[] = {g[1].word, g[2].word, "other", "another", "neither"};
  for (int key = 0; key < 5; ++key)
    list.Add({g[0].word.toStdString(), answers[key].toStdString(), std::to_string(key)});
  lqtest::Fixture gloss({{"WORD", 'C', 40}, {"PARTNER", 'C', 40}, {"POS", 'C', 12}, {"DEFINITION", 'C', 254},
                         {"EXAMPLE", 'C', 200}});
  const QString partners[] = {g[1].word, g[0].word, g[0].word};
  for (int i = 0; i < 3; ++i)
    gloss.Add({g[i].word.toStdString(), partners[i].toStdString(), g[i].pos.toStdString(),
               g[i].definition.toStdString(), g[i].example.toStdString()});
  return WriteFile(dir + "/Ant.dbf", list) && WriteFile(dir + "/Gloss.dbf", gloss);
}

// The lines a label's text takes at its width, as it wraps them.
QStringList WrappedLines(const QLabel* l) {
  QStringList lines;
  for (const QString& paragraph : l->text().split('\n')) {
    QTextLayout layout(paragraph, l->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(l->contentsRect().width());
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

bool Fits(const QLabel* l) {
  const QRect room = l->contentsRect();
  const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                     Qt::TextWordWrap | int(l->alignment()), l->text());
  return needed.width() <= room.width() && needed.height() <= room.height();
}

QRect Frame(const TVocab* v) { return v->QuestionLine->Face()->geometry(); }

} // namespace

class TestReview : public QObject {
  Q_OBJECT
  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

  // A vocabulary run of `count` questions on the list in the data
  // directory, each answered wrong where it can be, up to its results.
  // With `prefer`, that wrong choice wherever it is offered.
  TVocab* wrongRun(int count, const QString& avoid = {}, const QString& prefer = {}) {
    TVocab* v = lqtest::LaunchVocabulary(*h, count, 10, true);
    if (!v)
      return nullptr;
    Label* choices[] = {v->Label7, v->Label8, v->Label9, v->Label10, v->Label11};
    SpeedButton* letters[] = {v->SpeedButton1, v->SpeedButton2, v->SpeedButton3, v->SpeedButton4, v->SpeedButton5};
    for (int p = 1; p <= count; ++p) {
      const auto& row = v->RecordKeys[size_t(p)];
      int letter = 0;
      // A choice that is neither the right record nor its text.
      v->Table1.Lookup(QString::number(row[1]));
      const QString right = v->Table1.Answer();
      while (letter < 4 && (choices[letter]->text() == right || choices[letter]->text() == avoid))
        ++letter;
      for (int l = 0; l < 5; ++l)
        if (!prefer.isEmpty() && choices[l]->text() == prefer && prefer != right)
          letter = l;
      if (p == count)
        h->OnModal([](QWidget* w) { lqtest::Dismiss(w); });
      if (!lqtest::Click(letters[letter]))
        return nullptr;
    }
    const bool ok = lqtest::Click(v->Button1);
    return ok ? v : nullptr;
  }

private slots:
  void initTestCase() { RegisterScreens(); }
  void init() { scope.Init({.seed = 3}); }
  void cleanup() { scope.Cleanup(); }

  // The three longest meanings at once: each part of the review in its own
  // place, every line whole, none left with a lone short word.
  void theLongestMeaningsHaveTheirPlace_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize s : kSizes)
      QTest::addRow("%dx%d", s.width(), s.height()) << s;
  }
  void theLongestMeaningsHaveTheirPlace() {
    QFETCH(QSize, size);
    const QList<Gloss> longest = LongestGlosses(3);
    QCOMPARE(longest.size(), 3);
    QVERIFY(WriteLongReview(h->DataDir(), longest));
    TVocab* v = wrongRun(5, longest[1].word, longest[2].word);
    QVERIFY(v);
    LQ_CLICK(v->Button3);
    ProcessPostedEvents();
    for (int i = 0; i < 5 && !(v->Label9->text() == longest[1].word && v->Label10->text().startsWith(longest[2].word.left(15)));
         ++i)
      LQ_CLICK(v->SpinButton1Down);
    QCOMPARE(v->Label7->text(), longest[0].word);
    QCOMPARE(v->Label9->text(), longest[1].word);
    QCOMPARE(v->Label19->text().count('\n'), 4); // three meanings, two examples
    v->resize(size);
    ProcessPostedEvents();
    // Its frame shows where the focus is: on the entry as it came.
    QApplication::setActiveWindow(v); // as the window manager has it
    QVERIFY(v->QuestionLine->Face()->hasFocus());
    QVERIFY(lqtest::Screenshot(v, QString("review_longest_glosses_%1x%2").arg(size.width()).arg(size.height())));

    const QRect frame = Frame(v);
    QVERIFY2(v->QuestionLine->Face()->isVisible(), "the word panel's frame is not there");
    // The frame holds the word and the answers, and nothing else.
    for (QWidget* inside : std::initializer_list<QWidget*>{v->Label17, v->Label7, v->Label15, v->Label9, v->Label16, v->Label10})
      QVERIFY2(frame.contains(inside->geometry()), qPrintable(inside->objectName()));
    const int gap = int(3 * v->Scale());
    for (QWidget* apart : std::initializer_list<QWidget*>{v->Label19, v->Label20, v->SpinButton1, v->Label3, v->Label4,
                                                          v->Button4, v->Button5})
      QVERIFY2(!frame.adjusted(-gap, -gap, gap, gap).intersects(apart->geometry()), qPrintable(apart->objectName()));
    // The meanings, the place and the arrows apart from each other.
    QVERIFY(!v->Label19->geometry().intersects(v->Label20->geometry()));
    QVERIFY(!v->Label19->geometry().intersects(v->SpinButton1->geometry()));
    QVERIFY(!v->Label19->geometry().intersects(v->Button4->geometry()));
    QVERIFY(!v->Label20->geometry().intersects(v->SpinButton1->geometry()));
    // Every text whole at a size that reads.
    for (QLabel* l : {static_cast<QLabel*>(v->Label19), static_cast<QLabel*>(v->Label20), static_cast<QLabel*>(v->Label7),
                      static_cast<QLabel*>(v->Label9), static_cast<QLabel*>(v->Label10)})
      QVERIFY2(Fits(l), qPrintable(l->objectName() + ": " + l->text()));
    QVERIFY2(v->Label19->ShownPx() >= 11 * v->Scale(), qPrintable(QString::number(v->Label19->ShownPx())));
    // Wrapped by words: no line is one short word alone.
    for (const QString& line : WrappedLines(v->Label19))
      QVERIFY2(line.size() > 3 || line.contains(QChar(0x201d)), qPrintable("a lone \"" + line + "\""));
  }

  // While the questions are asked, the frame goes round the word and all
  // six answers, "?" too, and crosses no other control.
  void theQuestionFrameHoldsEveryAnswer_data() {
    QTest::addColumn<QSize>("size");
    for (const QSize s : kSizes)
      QTest::addRow("%dx%d", s.width(), s.height()) << s;
  }
  void theQuestionFrameHoldsEveryAnswer() {
    QFETCH(QSize, size);
    TVocab* v = lqtest::LaunchVocabulary(*h, 3, 10, true);
    QVERIFY(v);
    v->resize(size);
    ProcessPostedEvents();
    QApplication::setActiveWindow(v);
    QVERIFY(v->QuestionLine->Face()->hasFocus());
    QVERIFY(lqtest::Screenshot(v, QString("vocabulary_question_%1x%2").arg(size.width()).arg(size.height())));
    const QRect frame = Frame(v);
    for (QWidget* inside : std::initializer_list<QWidget*>{v->Label1, v->SpeedButton1, v->SpeedButton2, v->SpeedButton3,
                                                           v->SpeedButton4, v->SpeedButton5, v->SpeedButton6, v->Label7,
                                                           v->Label8, v->Label9, v->Label10, v->Label11}) {
      QVERIFY2(inside->isVisible(), qPrintable(inside->objectName()));
      QVERIFY2(frame.contains(inside->geometry()), qPrintable(inside->objectName()));
    }
    const int gap = int(3 * v->Scale());
    for (QWidget* apart : std::initializer_list<QWidget*>{v->Label18, v->Label2, v->Edit4, v->Button1, v->Panel1})
      QVERIFY2(!frame.adjusted(-gap, -gap, gap, gap).intersects(apart->geometry()), qPrintable(apart->objectName()));
  }

  // My Progress from a run's results offers "Back to results": the same
  // results, and the review still opens; "Main Menu" leads on and the
  // results go.
  void myProgressLeadsBackToTheResults_data() {
    QTest::addColumn<bool>("grammar");
    QTest::addColumn<bool>("back");
    QTest::newRow("vocabulary, back") << false << true;
    QTest::newRow("grammar, back") << true << true;
    QTest::newRow("vocabulary, main menu") << false << false;
  }
  void myProgressLeadsBackToTheResults() {
    QFETCH(bool, grammar);
    QFETCH(bool, back);
    QPointer<Form> screen;
    QWidget *progressButton, *viewErrors, *results;
    QLineEdit* correct;
    if (grammar) {
      TGrammarSect* g = lqtest::LaunchGrammar(*h, 2);
      QVERIFY(g);
      LQ_CLICK(g->Button1); // nothing answered: two errors
      screen = g, progressButton = g->ProgressButton, viewErrors = g->Button3, results = g->Panel2, correct = g->Edit5;
    } else {
      TVocab* v = wrongRun(3);
      QVERIFY(v);
      screen = v, progressButton = v->ProgressButton, viewErrors = v->Button3, results = v->Panel2, correct = v->Edit5;
    }
    const QString figures = correct->text();
    QVERIFY(viewErrors->isVisible());
    LQ_CLICK(progressButton);
    ProcessPostedEvents();
    const auto pages = FormsOf<TProgress>();
    QCOMPARE(pages.size(), size_t(1));
    TProgress* p = pages.front();
    QVERIFY(p->isVisible());
    auto* backButton = p->findChild<QPushButton*>("Button2");
    QVERIFY2(backButton && backButton->isVisible(), "no way back to the results");
    QCOMPARE(backButton->text(), QString("Back to results"));
    QVERIFY(p->Button1->isVisible() && !p->Button1->geometry().intersects(backButton->geometry()));
    QVERIFY(screen && !screen->isVisible());
    for (const QSize size : kSizes) {
      p->resize(size);
      QVERIFY(lqtest::Screenshot(p, QString("progress_from_results_%1x%2").arg(size.width()).arg(size.height())));
    }
    LQ_CLICK(back ? static_cast<QWidget*>(backButton) : p->Button1);
    ProcessPostedEvents();
    QVERIFY(FormsOf<TProgress>().empty());
    if (!back) {
      QVERIFY2(!screen, "the results stayed behind the menu");
      QCOMPARE(FormsOf<TBeginMenu>().size(), size_t(1));
      return;
    }
    QVERIFY(screen && screen->isVisible());
    QVERIFY(results->isVisible());
    QCOMPARE(correct->text(), figures);
    LQ_CLICK(viewErrors);
    QVERIFY(!results->isVisible());
    if (auto* v = qobject_cast<TVocab*>(screen.data()))
      QCOMPARE(v->Label20->text(), QString("1 of 3"));
    else
      QVERIFY(qobject_cast<TGrammarSect*>(screen.data())->Label1->isVisible());
  }
};

QTEST_MAIN(TestReview)
#include "tst_review.moc"
