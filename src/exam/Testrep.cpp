/*
 * Runs a mock test around a table of results, with one row per section and a last row for the
 * whole test. OpenSections makes the sections' screens beforehand and ties each run's end and way
 * back to this form; it must succeed before BeginSection, which leads through the dialogs and
 * shows the next screen. When a run ends, SectionEnded records the result in test_ and queues the
 * report's return, and Refresh redraws the table from test_. Section numbers start at 1 but Rows
 * and sections_ at 0, so number n stands at index n - 1.
 */
#include "exam/Testrep.h"

#include "exam/Endtest.h"
#include "exam/Sectnote.h"
#include "grammar/Gramdata.h"
#include "menu/Inform.h"
#include "menu/Timefm.h"
#include "platform/Convert.h"
#include "practice/Panels.h"

#include <QApplication>

#include <map>

namespace lq {

namespace {

// Row r stands at 46 + r * 42 inside the panel, and the whole test's row 6 lower to set it apart:
// with three sections the rows are at 46, 88 and 130, and the last at 178.
constexpr int kRowTop = 46;
constexpr int kRowStep = 42;
// Columns of the table: name, questions, correct, incorrect, percentage,
// time used, review.
constexpr int kColumnX[] = {10, 172, 240, 302, 374, 458, 534};
// A column's x plus its width must stay short of the next x: 172 + 66 = 238, before 240. The
// constructor picks columns by index, so their order is fixed.
constexpr int kColumnW[] = {160, 66, 60, 70, 82, 70, 76};

} // namespace

// started_ is taken once here and handed to the sections' runs in OpenSections, so they all carry
// the same start time.
TTestReport::TTestReport(practice::Exam exam, WayBack toMenu)
    : test_(exam), toMenu_(std::move(toMenu)), started_(QDateTime::currentDateTimeUtc()) {
  setObjectName("TestReport");
  const QString title = QString("%1 Test Report").arg(test_.Plan().name);
  setWindowTitle(title);
  SetPracticePage(this);

  Add(LQ_NAMED(Label1), this, {120, 18, 400, 40}, {"Arial", 26, true}, title);
  Label1->setAlignment(Qt::AlignCenter);
  Form::SetTextColor(Label1, kHighlightColor);
  Add(LQ_NAMED(Label2), this, {120, 60, 400, 24}, {"Arial", 15}, "");
  Label2->setAlignment(Qt::AlignCenter);
  Add(LQ_NAMED(Status), this, {116, 57, 408, 30}, {});
  ReadAsPartOf(Label2, Status);
  Add(LQ_NAMED(Image1), this, {24, 12, 64, 80}, {}, ":/assets/clipboard.svg");
  LeaveOutOfReading(Image1); // the title says what it is

  const int sections = test_.SectionCount();
  Add(LQ_NAMED(Panel1), this, {10, 100, 620, kRowTop + (sections + 1) * kRowStep + 10}, {}, 4);
  const char* headers[] = {"Section", "Questions", "Correct", "Incorrect", "Percentage", "Time Used"};
  for (int c = 0; c < 6; ++c) {
    Label* h = nullptr;
    Add(h, qPrintable(QString("Header%1").arg(c + 1)), Panel1, {kColumnX[c], 10, kColumnW[c], 26},
        {"Arial", 13, true}, headers[c]);
    h->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    LeaveOutOfReading(h); // each box names its own column
  }
  for (int r = 0; r <= sections; ++r) {
    const bool whole = r == sections;
    const QString name = whole ? QString("Whole test") : practice::SectionTitle(test_.SectionAt(r + 1));
    const QString suffix = whole ? QString("Whole") : QString::number(r + 1);
    const int y = kRowTop + r * kRowStep + (whole ? 6 : 0);
    // Zeroed, so the whole test's row, which gets no button below, keeps a null review. The
    // reading stop added next runs from x 6 to 530 and so ends before the Review column at 534.
    Row row{};
    // Over the figures, not the Review button.
    Add(row.reading, qPrintable("Reading" + suffix), Panel1,
        {kColumnX[0] - 4, y - 2, kColumnX[5] + kColumnW[5] - kColumnX[0] + 6, 36}, {});
    Add(row.name, qPrintable("Name" + suffix), Panel1, {kColumnX[0], y, kColumnW[0], 32},
        {"Arial", 14, whole}, name);
    row.name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LeaveOutOfReading(row.name); // read with each of its boxes
    // Addresses of the row's own pointers, so that the loop can fill them. The three arrays must
    // keep the order of columns 1 to 5.
    DisplayBox** boxes[] = {&row.questions, &row.correct, &row.incorrect, &row.percent, &row.time};
    const char* boxNames[] = {"Questions", "Correct", "Incorrect", "Percent", "Time"};
    const char* readings[] = {"questions", "correct answers", "incorrect answers", "percentage", "time used"};
    for (int c = 0; c < 5; ++c) {
      DisplayBox*& box = *boxes[c];
      Add(box, qPrintable(boxNames[c] + suffix), Panel1, {kColumnX[c + 1], y, kColumnW[c + 1], 32},
          {"Arial", 17, true});
      box->setFrame(false);
      box->setAlignment(Qt::AlignCenter);
      box->setAccessibleName(QString("%1: %2").arg(name, readings[c]));
      ReadAsPartOf(box, row.reading);
    }
    // Made after the boxes, so it stacks above them. It spans x 172 to 528, the five columns of
    // figures.
    Add(row.notTaken, qPrintable("NotTaken" + suffix), Panel1,
        {kColumnX[1], y, kColumnX[5] + kColumnW[5] - kColumnX[1], 32}, {"Arial", 15}, "not taken");
    row.notTaken->setAlignment(Qt::AlignCenter);
    row.notTaken->SetTransparent(false); // the empty boxes do not show through
    LeaveOutOfReading(row.notTaken); // the row's sentence says it
    if (!whole) {
      AddPracticeButton(this, row.review, qPrintable("Review" + suffix), Panel1,
                        {kColumnX[6], y + 1, kColumnW[6], 30}, "Review");
      row.review->setAccessibleName("Review " + name);
      // A copy for the lambda, which runs long after r is gone.
      const int number = r + 1;
      On(row.review, &QPushButton::clicked, [this, number] { ReviewClick(number); });
    }
    // The whole test's row goes in last: Refresh and the description set below find it by
    // Rows.back().
    Rows.push_back(row);
  }

  // With three sections the note starts at 336 and ends at 358; with four it ends at 400. The
  // buttons stand at a fixed 410, so a fifth section would not fit.
  const int below = 100 + kRowTop + (sections + 1) * kRowStep + 22;
  Add(LQ_NAMED(Label3), this, {40, below, 560, 22}, {"Arial", 13},
      "Percentages of correct answers only: no official score or scale.");
  Label3->setAlignment(Qt::AlignCenter);
  // Said after the whole test's figures, which it qualifies.
  Rows.back().reading->setAccessibleDescription(Label3->text());
  AddPracticeButton(this, LQ_NAMED(Button1), this, {196, 410, 136, 40}, "Next Section");
  AddPracticeButton(this, LQ_NAMED(Button2), this, {348, 410, 110, 40}, "End test");
  // This button covers x 252 to 388 and so overlaps both others (196 to 332 and 348 to 458). It
  // must not be shown along with them; Refresh sees to that.
  AddPracticeButton(this, LQ_NAMED(Button3), this, {252, 410, 136, 40}, "Main Menu");
  On(Button1, &QPushButton::clicked, [this] { Button1Click(); });
  On(Button2, &QPushButton::clicked, [this] { Button2Click(); });
  On(Button3, &QPushButton::clicked, [this] { Button3Click(); });
  // Only one of the two is shown at a time.
  AddDefaultButton(Button1);
  AddDefaultButton(Button3);
  // This works before OpenSections too: with sections_ empty, SectionScreen gives null and the
  // Review buttons stay hidden.
  Refresh();
}

// Null for a number out of range, and also once the screen is destroyed, since a QPointer clears
// itself.
Form* TTestReport::SectionScreen(int number) const {
  return number >= 1 && number <= int(sections_.size()) ? sections_[size_t(number - 1)].screen.data() : nullptr;
}

// The run is a plain pointer that nothing clears, so it is handed out just while its screen still
// exists.
const practice::Run* TTestReport::SectionRun(int number) const {
  return SectionScreen(number) ? sections_[size_t(number - 1)].run : nullptr;
}

// Stops at the first section that cannot be had and deletes what was made till then, so the caller
// is left with either the full set or an empty sections_.
std::optional<TableRefusal> TTestReport::OpenSections() {
  const QString exam = test_.Plan().exam == practice::Exam::Toefl ? "TOEFL" : "TOEIC";
  // A test asks no question twice: each bank must have as many as its
  // sections ask, or the draw would have to repeat.
  std::map<QString, std::pair<int, int>> asks; // bank -> asked, has
  // Clearing the vector alone would leave the screens alive, because a QPointer does not own what
  // it points to.
  auto dropAll = [this] {
    for (const Section& s : sections_)
      delete s.screen.data(); // none was shown, and nothing of them runs
    sections_.clear();
  };
  for (int number = 1; number <= test_.SectionCount(); ++number) {
    // Its "Main Menu" leads back here, and the screen stays for its review.
    PreparedRun run = PrepareRun(test_.SettingsOf(number),
                                 WayBack::Keeping([this, number] { return BackFromSection(number); }));
    if (!run) {
      dropAll();
      return run.refused;
    }
    const practice::TestSection& section = test_.SectionAt(number);
    // A bank new to the map starts at 0 asked, and sections that share a bank add up. If two
    // sections ask 20 and 15 of a bank of 30, the first passes with 20 and the second is refused
    // with 35.
    auto& [asked, has] = asks[practice::BankOf(section)];
    asked += section.count;
    has = run.bankQuestions;
    if (asked > has) {
      // This screen is not in sections_ yet, so dropAll would miss it.
      delete run.screen;
      dropAll();
      const bool grammar = section.section == practice::Section::Grammar;
      const QString what = grammar ? "sentences" : practice::SectionTitle(section).toLower();
      // An arg call fills the lowest marker left wherever it occurs, so the one word given for %4
      // goes into all three of its places.
      return TableRefusal{QString("The %1 test asks %2 %3, none of them twice, but the %4 in use has only %5. Practise "
                                  "from the menu, where a run takes as many as the %4 has, or use a larger %4.")
                              .arg(test_.Plan().name)
                              .arg(asked)
                              .arg(what)
                              .arg(grammar ? "bank" : "list")
                              .arg(has)};
    }
    for (Button* b : run.mainMenu) {
      b->setText("Test Report");
      // An accessible name is read in place of the button's text, so one that was set must change
      // too; without one the new text is read anyway.
      if (!b->accessibleName().isEmpty())
        b->setAccessibleName(b->text());
    }
    // All of this must be set before the screen shows: the grammar screen, for one, reads the
    // asked questions and the heading in FormActivate.
    run.run->SetAsked(test_.AskedFor(number));
    run.run->MarkAsTestSection(exam, {started_, number, test_.SectionCount()});
    run.run->SetHeading(practice::SectionNotice(number, test_.SectionCount(), test_.SectionAt(number)));
    run.run->SetOnEnded([this, number](practice::Ending ending) { SectionEnded(number, ending); });
    sections_.push_back({run.screen, run.run, run.cues});
  }
  return std::nullopt;
}

void TTestReport::BeginSection() {
  if (!test_.HasNext())
    return;
  // Its notice and dialogs come over the report: a second key meant for
  // their OK would begin the section again, or leave for another screen.
  const InputHold hold(this);
  // Kept in a variable so that the notice, the instructions and the screen shown at the end are of
  // the same section, whatever Current() says after BeginNext.
  const int number = test_.Current() + 1;
  const practice::TestSection& s = test_.SectionAt(number);
  (new TSectionForm(practice::SectionNotice(number, test_.SectionCount(), s),
                    QString("%1 Test").arg(test_.Plan().name)))
      ->ShowModal();

  const practice::RunSettings settings = test_.BeginNext();
  auto* time = new TTimeForm;
  time->Edit1->setText(IntToStrWidth(settings.minutes, 2));
  time->Edit2->setText(IntToStrWidth(settings.seconds, 2));
  StopCues(); // the section before ends here, as the menu's cue does
  time->ShowModal();
  auto* info = new TInformation;
  if (s.section == practice::Section::Grammar)
    info->ShowGrammarPage(settings.count);
  else
    info->ShowVocabularyPage(settings.count, s.list == practice::WordList::Antonyms);
  info->ShowModal();

  if (Form* screen = SectionScreen(number))
    screen->Show();
}

void TTestReport::SectionEnded(int number, practice::Ending ending) {
  // The result goes in before Refresh, which draws from test_. The arrival is queued and not made
  // here, since the run is still in the middle of its own ending call.
  test_.Ended(number, *sections_[size_t(number - 1)].run, ending);
  Refresh();
  ArriveWhenFree(number);
}

// The report comes once the section's results show with no notice left over
// them: a time-out under a notice waits for its OK.
void TTestReport::ArriveWhenFree(int number) {
  // The report is the context of the queued call, so Qt drops the call if the report is destroyed
  // first.
  QMetaObject::invokeMethod(
      this, [this, number] { Dispatch([this, number] { Arrive(number); }); }, Qt::QueuedConnection);
}

void TTestReport::Arrive(int number) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // The signal comes while the dialog is still being destroyed, and another may be open by then.
    // So this goes back through the queue, and Arrive checks afresh.
    connect(
        modal, &QObject::destroyed, this, [this, number] { ArriveWhenFree(number); }, Qt::SingleShotConnection);
    return;
  }
  Form* screen = SectionScreen(number);
  if (!screen || !screen->isVisible())
    return; // the learner came back already
  // The report is up before the section's screen closes, so there is no moment with neither on
  // show.
  Show();
  screen->Close();
}

// The way back that OpenSections gave the section; it returns the form to go to. After an ordinary
// end SectionEnded has already recorded the result, so the check below leaves the test as it is.
Form* TTestReport::BackFromSection(int number) {
  // A section that could not set up (the error box said why) ends the test
  // there.
  if (!test_.ResultOf(number).taken && !test_.Over())
    test_.EndEarly();
  Refresh();
  return this;
}

// The cues are a plain pointer like the run, so the screen is checked before they are touched.
void TTestReport::StopCues() {
  for (const Section& s : sections_)
    if (s.screen)
      s.cues->StopCue();
}

// The focus makes Status read its sentence, so Refresh must have run before the report shows, as
// it has in SectionEnded and BackFromSection.
void TTestReport::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  // Each arrival is read from where the test stands.
  Status->setFocus(Qt::OtherFocusReason);
}

// Redraws the whole report from test_ and keeps nothing between calls, so it can follow any change
// to the test.
void TTestReport::Refresh() {
  auto fill = [](const Row& row, const practice::SectionResult& r) {
    const QString name = row.name->text();
    // The time is split for speech: 125 seconds go in as 2 minutes and 5 seconds.
    row.reading->SetSentence(
        r.taken ? QString("%1: %2 questions, %3 correct, %4 incorrect, %5 percent, %6 used")
                      .arg(name)
                      .arg(r.count)
                      .arg(r.correct)
                      .arg(r.incorrect)
                      .arg(PercentText(r.correct, r.count).trimmed(), TimeInWords(r.secondsUsed / 60, r.secondsUsed % 60))
                : QString("%1: not taken").arg(name));
    row.questions->setText(r.taken ? QString::number(r.count) : QString());
    row.correct->setText(r.taken ? QString::number(r.correct) : QString());
    row.incorrect->setText(r.taken ? QString::number(r.incorrect) : QString());
    row.percent->setText(r.taken ? PercentText(r.correct, r.count).trimmed() : QString());
    row.time->setText(r.taken ? practice::TimeText(r.secondsUsed) : QString());
    row.notTaken->setVisible(!r.taken);
  };
  const int n = test_.SectionCount();
  int taken = 0;
  for (int i = 1; i <= n; ++i) {
    const practice::SectionResult& r = test_.ResultOf(i);
    fill(Rows[size_t(i - 1)], r);
    // A review needs both a result and a screen that still exists.
    Rows[size_t(i - 1)].review->setVisible(r.taken && SectionScreen(i));
    taken += r.taken ? 1 : 0;
  }
  fill(Rows.back(), test_.Whole());

  // What comes next goes before how the test ended. With one of three sections taken and the test
  // broken off, the line reads "The test was ended after 1 of its 3 sections."
  if (test_.HasNext())
    Label2->setText(QString("Next: %1").arg(practice::SectionNotice(test_.Current() + 1, n,
                                                                     test_.SectionAt(test_.Current() + 1))));
  else if (test_.EndedEarly())
    Label2->setText(taken == 0 ? QString("The test was ended before its first section.")
                               : QString("The test was ended after %1 of its %2 sections.").arg(taken).arg(n));
  else
    Label2->setText(QString("All %1 sections taken.").arg(n));
  Status->SetSentence(Label2->text());
  const bool next = test_.HasNext();
  Button1->setVisible(next);
  Button2->setVisible(next);
  Button3->setVisible(!next);
}

void TTestReport::Button1Click() {
  // Without this check BeginSection would return with nothing shown, and the report would still
  // close.
  if (!test_.HasNext())
    return;
  BeginSection();
  Close();
}

void TTestReport::Button2Click() {
  auto* confirm = new TEndTestForm;
  // Taken before the dialog runs: the dialog may be gone when ShowModal returns, while the shared
  // flag lives on. It starts false, so closing the dialog any other way than by OK counts as
  // Cancel.
  const std::shared_ptr<bool> confirmed = confirm->Confirmed();
  confirm->ShowModal();
  if (!*confirmed)
    return;
  test_.EndEarly();
  // Refresh comes before the focus, so that Status already holds the new sentence when it is read.
  Refresh();
  Status->setFocus(Qt::OtherFocusReason); // "The test was ended after ..."
}

void TTestReport::Button3Click() {
  if (ReleasePending())
    return; // on its way to the menu already
  StopCues();
  // The hidden screens were kept for their reviews; with the report leaving, nothing else here
  // would let them go.
  for (const Section& s : sections_)
    if (s.screen)
      s.screen->Release();
  BackToMenu(this, toMenu_);
}

void TTestReport::ReviewClick(int number) {
  // Null if the screen is gone; then the report stays. A section that is not grammar fails the
  // cast below and is shown as it is.
  Form* screen = SectionScreen(number);
  if (!screen)
    return;
  // Its way back closed the sentence bank, which its summaries read.
  if (auto* grammar = qobject_cast<TGrammarSect*>(screen))
    grammar->Tables.OpenSentenceBank();
  screen->Show();
  Close();
}

} // namespace lq
