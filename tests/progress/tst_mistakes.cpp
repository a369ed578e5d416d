// Practice that goes after the learner's mistakes: the draw over many
// seeds (only due questions while there are enough, the usual draw for the
// rest, neighbours different, five distinct choices), and a whole mistakes
// run from the menu to its results through the learner's clicks, which the
// journal then keeps as one.
#include "Fixture.h"
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "menu/Inform.h"
#include "platform/Convert.h"
#include "platform/Random.h"
#include "progress/Mistakes.h"
#include "progress/Progress.h"
#include "services/BankFolder.h"
#include "shell/Startup.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QTabWidget>
#include <QTableView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace lq;

namespace {

template <class Screen>
Screen* Launch(int count, const std::vector<int>& mistakes, const char* list = nullptr) {
  auto* s = new Screen;
  const int total = count * 10;
  s->Edit1->setText(IntToStrWidth(total / 60, 2));
  s->Edit2->setText(IntToStrWidth(total % 60, 2));
  s->Edit3->setText(QString::number(count));
  if constexpr (std::is_same_v<Screen, TVocab>) {
    s->Edit8->setText(list);
    s->VocabRun().SetMistakes(mistakes);
    s->VocabRun().SetWayBack(lqtest::NewMenu);
  } else {
    s->GrammarRun().SetMistakes(mistakes);
    s->GrammarRun().SetWayBack(lqtest::NewMenu);
  }
  s->Show();
  ProcessPostedEvents();
  return s;
}

} // namespace

class TestMistakes : public QObject {
  Q_OBJECT

  std::unique_ptr<lqtest::Harness> h;
  lqtest::TestScope scope{h};

private slots:
  void init() {
    scope.Init();
    RegisterScreens();
  }
  void cleanup() {
    FixRandomSeed(std::nullopt);
    scope.Cleanup();
  }

  // Over 200 seeds, with more due questions than the count and with fewer.
  void drawOver200Seeds_data() {
    QTest::addColumn<bool>("vocabulary");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("count");
    QTest::newRow("grammar, enough due") << false << 30 << 12;
    QTest::newRow("grammar, too few due") << false << 4 << 12;
    QTest::newRow("grammar, all of a run due") << false << 2 << 2;
    QTest::newRow("antonyms, enough due") << true << 25 << 20;
    QTest::newRow("antonyms, too few due") << true << 3 << 15;
    QTest::newRow("antonyms, one of one") << true << 1 << 1;
  }
  void drawOver200Seeds() {
    QFETCH(bool, vocabulary);
    QFETCH(int, due);
    QFETCH(int, count);
    const int bank = vocabulary ? 281 : 640;
    std::vector<progress::DueQuestion> dueQuestions;
    std::set<int> dueKeys;
    for (int i = 0; i < due; ++i) {
      const int key = (i * 37 + 5) % bank;
      dueQuestions.push_back({key, 1.0 + i % 3});
      dueKeys.insert(key);
    }
    for (quint32 seed = 1; seed <= 200; ++seed) {
      FixRandomSeed(seed);
      const std::vector<int> chosen = progress::ChooseMistakes(dueQuestions, count);
      QCOMPARE(int(chosen.size()), std::min(due, count));
      const practice::Run* run = nullptr;
      TVocab* v = nullptr;
      if (vocabulary) {
        v = Launch<TVocab>(count, chosen, "Ant");
        run = &v->VocabRun();
      } else {
        run = &Launch<TGrammarSect>(count, chosen)->GrammarRun();
      }
      QCOMPARE(int(run->NumQuestions), count);
      std::multiset<int> asked;
      int fromMistakes = 0;
      for (int p = 1; p <= count; ++p) {
        const int key = run->QuestionNumbers[size_t(p)].toInt();
        QVERIFY(key >= 0 && key < bank);
        asked.insert(key);
        fromMistakes += dueKeys.count(key) ? 1 : 0;
        if (p > 1)
          QVERIFY2(run->QuestionNumbers[size_t(p - 1)] != run->QuestionNumbers[size_t(p)], "neighbours alike");
        if (v) {
          const auto& row = v->RecordKeys[size_t(p)];
          QCOMPARE(int(row[1]), key);
          std::set<int> choices(row.begin() + 2, row.begin() + 7);
          QCOMPARE(choices.size(), size_t(5)); // five distinct candidates
          QVERIFY(choices.count(key));
          QCOMPARE(int(row[7]), 281);
          if (p > 1) {
            QVERIFY2(v->RecordKeys[size_t(p - 1)][6] != row[2], "a choice repeats the one before it");
            const auto& before = v->RecordKeys[size_t(p - 1)];
            const auto letter = [](const auto& r) { return std::find(r.begin() + 2, r.begin() + 7, r[1]) - r.begin(); };
            QVERIFY2(letter(before) != letter(row), "the same letter twice in a row");
          }
        }
      }
      // Every chosen mistake is asked, once; the rest are not among the due.
      for (int k : chosen)
        QCOMPARE(int(asked.count(k)), 1);
      QCOMPARE(fromMistakes, std::min(due, count));
      for (Form* f : Form::LiveForms()) {
        f->Release();
        f->Close();
      }
      ProcessPostedEvents();
    }
  }

  // From the menu to "My Progress", "Practise my mistakes" for grammar, the
  // count and the seconds, the dialogs (the instructions saying how many
  // come from past mistakes), the run, its results; the journal then holds
  // it as a mistakes run of due questions only.
  void wholeMistakesRun() {
    h->journal.runs = fixture::KnownRuns(); // grammar: 6 due (10, 11, 21, 31, 50, 51)
    TProgress::SetNowForTesting(fixture::kDay1.addDays(8));
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    QVERIFY(menu);
    LQ_CLICK(menu->ProgressButton);
    auto progress = lqtest::FormsOf<TProgress>();
    QCOMPARE(progress.size(), size_t(1));
    TProgress* p = progress.front();
    p->Pages->setCurrentIndex(3);
    ProcessPostedEvents();
    LQ_CLICK(p->PractiseButtons[0]);
    ProcessPostedEvents();
    QVERIFY(lqtest::FormsOf<TProgress>().empty());
    QCOMPARE(lqtest::FormsOf<TBeginMenu>().size(), size_t(1));
    menu = lqtest::FormsOf<TBeginMenu>().front();
    // The menu opens on the grammar count, as if the section were chosen.
    QVERIFY(menu->Panel1->isVisible() && menu->Edit2->isVisible());
    QVERIFY(menu->GrammarButton->isChecked());
    QCOMPARE(menu->Label1->text(), QString("You have chosen to practise your grammar mistakes."));
    QVERIFY(!menu->Button3->isVisible() && !menu->ProgressButton->isVisible());
    QVERIFY(!h->audio.events.empty());
    QCOMPARE(h->audio.events.back().action, QString("play"));
    QCOMPARE(h->audio.events.back().file, QString("question.wav"));

    QTest::keyClicks(menu->Edit2, "8");
    lqtest::Key(menu, Qt::Key_Return);
    QString said;
    h->ExpectModal("TimeForm");
    h->ExpectModal("Information", [&](QWidget* w) {
      auto* info = qobject_cast<TInformation*>(w);
      QVERIFY(info && info->Label32->isVisible());
      said = info->Label32->text();
      QVERIFY(lqtest::Screenshot(w, "dialog_grammar_mistakes"));
      lqtest::Dismiss(w);
    });
    LQ_CLICK(menu->RadioButton1);
    LQ_MODALS_AS_EXPECTED(*h);
    QCOMPARE(said, QString("6 of them come from your past mistakes; the others are drawn as usual."));
    ProcessPostedEvents();
    auto grammar = lqtest::FormsOf<TGrammarSect>();
    QCOMPARE(grammar.size(), size_t(1));
    TGrammarSect* g = grammar.front();
    const std::set<QString> due = {"10", "11", "21", "31", "50", "51"};
    int fromMistakes = 0;
    for (int i = 1; i <= 8; ++i)
      fromMistakes += due.count(g->GrammarRun().QuestionNumbers[size_t(i)]) ? 1 : 0;
    QCOMPARE(fromMistakes, 6);
    // An ordinary run from here on: answer, the change phase, Finished.
    for (int i = 0; i < 7; ++i)
      LQ_CLICK(g->SpeedButton1);
    h->ExpectModal("AllAnsform");
    LQ_CLICK(g->SpeedButton2);
    LQ_MODALS_AS_EXPECTED(*h);
    LQ_CLICK(g->Button1);
    QVERIFY(g->Panel2->isVisible());
    QCOMPARE(h->journal.runs.size(), size_t(9));
    const JournalRun& r = h->journal.runs.back();
    QCOMPARE(r.kind, QString("mistakes"));
    QCOMPARE(r.section, QString("grammar"));
    QCOMPARE(r.questionCount, 8);
    QCOMPARE(r.answers.size(), size_t(8));
    QCOMPARE(QString::number(r.correct), g->Edit5->text());

    // The progress screen shows it among the runs.
    LQ_CLICK(g->ProgressButton);
    progress = lqtest::FormsOf<TProgress>();
    QCOMPARE(progress.size(), size_t(1));
    const QAbstractItemModel* runs = progress.front()->RunsTable->model();
    QCOMPARE(runs->rowCount(), 9);
    QCOMPARE(runs->index(0, 2).data().toString(), QString("Mistakes"));
    TProgress::SetNowForTesting({});
  }

  // Mistakes belong to the bank they were made on: with another bank in
  // use none of them is due, and a mistakes run never draws their keys,
  // which are other sentences there.
  void mistakesStayWithTheirBank_data() {
    QTest::addColumn<bool>("madeOnTeachers");
    QTest::addColumn<bool>("teachersInUse");
    QTest::newRow("shipped mistakes, shipped banks in use") << false << false;
    QTest::newRow("shipped mistakes, a teacher's bank in use") << false << true;
    QTest::newRow("a teacher's mistakes, that bank in use") << true << true;
    QTest::newRow("a teacher's mistakes, shipped banks in use") << true << false;
  }
  void mistakesStayWithTheirBank() {
    QFETCH(bool, madeOnTeachers);
    QFETCH(bool, teachersInUse);
    QTemporaryDir teacher;
    for (const char* table : {"TESTFILE.dbf", "TYPE.dbf"})
      QVERIFY(QFile::copy(QDir(h->DataDir()).filePath(table), teacher.filePath(table)));
    std::vector<JournalRun> runs = fixture::KnownRuns(); // grammar: 6 due
    if (madeOnTeachers)
      for (JournalRun& r : runs)
        r.bankFolder = teacher.path();
    h->journal.runs = runs;
    if (teachersInUse)
      SetBankFolder(teacher.path());
    const bool due = madeOnTeachers == teachersInUse;
    TProgress::SetNowForTesting(fixture::kDay1.addDays(8));
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    LQ_CLICK(menu->ProgressButton);
    TProgress* p = lqtest::FormsOf<TProgress>().front();
    QCOMPARE(p->DueLabels[0]->text(), due ? QString("Grammar: 6 due") : QString("Grammar: 0 due"));
    QCOMPARE(p->PractiseButtons[0]->isEnabled(), due);
    if (due) {
      p->Pages->setCurrentIndex(3);
      ProcessPostedEvents();
      LQ_CLICK(p->PractiseButtons[0]);
      menu = lqtest::FormsOf<TBeginMenu>().front();
      QTest::keyClicks(menu->Edit2, "6");
      lqtest::Key(menu, Qt::Key_Return);
      h->ExpectModal("TimeForm");
      h->ExpectModal("Information");
      LQ_CLICK(menu->RadioButton1);
      LQ_MODALS_AS_EXPECTED(*h);
      TGrammarSect* g = lqtest::FormsOf<TGrammarSect>().front();
      std::set<QString> keys;
      for (int i = 1; i <= 6; ++i)
        keys.insert(g->GrammarRun().QuestionNumbers[size_t(i)]);
      QCOMPARE(keys, (std::set<QString>{"10", "11", "21", "31", "50", "51"}));
    }
    SetBankFolder(QString());
    TProgress::SetNowForTesting({});
  }

  // Cancel on the count: back to the idle menu, and the next run is an
  // ordinary one.
  void cancelledMistakesRunIsForgotten() {
    h->journal.runs = fixture::KnownRuns();
    TBeginMenu* menu = lqtest::ReachMenu(*h);
    LQ_CLICK(menu->ProgressButton);
    TProgress* p = lqtest::FormsOf<TProgress>().front();
    p->Pages->setCurrentIndex(3);
    ProcessPostedEvents();
    LQ_CLICK(p->PractiseButtons[1]); // antonyms
    menu = lqtest::FormsOf<TBeginMenu>().front();
    QVERIFY(menu->Panel1->isVisible());
    QVERIFY(menu->RadioButton5->isChecked() || !menu->Panel3->isVisible());
    QCOMPARE(menu->Label1->text(), QString("You have chosen to practise your antonym mistakes."));
    LQ_CLICK(menu->BitBtn4);
    QVERIFY(menu->Button3->isVisible() && menu->ProgressButton->isVisible());
    auto* v = qobject_cast<TVocab*>(lqtest::LaunchFromMenu(*h, menu, lqtest::Section::Antonyms, 3, 10));
    QVERIFY(v);
    QVERIFY(!v->VocabRun().Settings.mistakes);
    LQ_CLICK(v->Button1);
    QCOMPARE(h->journal.runs.back().kind, QString("practice"));
  }
};

QTEST_MAIN(TestMistakes)
#include "tst_mistakes.moc"
