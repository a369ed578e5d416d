#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QRect>

#include <initializer_list>

// The panels both practice screens show. Each builder creates its controls
// under the names the screens use, straight into the screen's own members;
// what differs between the screens comes in as layout.
namespace lq {

inline constexpr Font kPracticeButtonFont{"Arial", 15, true};

// Shows or hides each of `widgets`.
void SetShown(std::initializer_list<QWidget*> widgets, bool shown);

// The white page in Arial that both screens are drawn on.
void SetPracticePage(Form* f);

// A "Finished" or "Main Menu" button.
Button* AddPracticeButton(Form* f, Button*& member, const char* name, QWidget* parent, const QRect& at,
                          const QString& text);

// "Question Number:" and the box Edit4 beside it.
struct NamedLabel {
  Label*& label;
  const char* name;
  QRect at;
};
void AddQuestionNumber(Form* f, const NamedLabel& caption, const QRect& boxAt, DisplayBox*& box);

// The section clock: an alarm clock beside the minutes box Edit1, a colon and
// the seconds box Edit2, on Panel1.
struct ClockLayout {
  QRect panel;
  QRect picture;
  QRect minutes; // Edit1; the colon and Edit2 follow it at the same height
  bool disabled; // shown but inert, its texts kept dark
};
struct ClockPanel {
  HighlightPanel*& panel;
  Picture*& picture;
  DisplayBox*& minutes;
  DisplayBox*& seconds;
};
void AddClockPanel(Form* f, const ClockLayout& at, const ClockPanel& into);
// The time left, as the clock's boxes show it.
void ShowTimeLeft(QLineEdit* minutesBox, QLineEdit* secondsBox, int minutes, int seconds);

// The arrows SpinButton1 (up: previous, down: next) with a caption beside
// each half.
struct StepperLayout {
  QRect spin;
  int iconPx;
  const char* previousName;
  QRect previous;
  const char* nextName;
  QRect next;
  const char* nextText;
};
struct Stepper {
  QWidget*& spin;
  SpeedButton*& up;
  SpeedButton*& down;
  Label*& previous;
  Label*& next;
};
void AddStepper(Form* f, const StepperLayout& at, const Stepper& into);

// The results panel Panel2: its title, "Time is up!" under it (hidden), the
// three counts (correct, incorrect, percentage: Edit5 to Edit7), the notepad
// with the hint over it and the celebration picture, the last three hidden,
// and the line that says the results when they come. The buttons are the
// screen's.
struct ResultsLayout {
  QRect panel;
  int titleTop;
  int firstRowTop;
  int rowStep;
  const char* titleName;
  const char* rowNames[3];
  const char* hintName;
  const char* hintText;
  QRect notepad;
  QRect hint;
  const char* celebrationName;
  QRect celebration;
  QRect timeUp;
};
struct ResultsPanel {
  HighlightPanel*& panel;
  Label*& title;
  Label*& correctLabel;
  Label*& incorrectLabel;
  Label*& percentLabel;
  DisplayBox*& correct;
  DisplayBox*& incorrect;
  DisplayBox*& percent;
  Picture*& notepad;
  Label*& hint;
  Picture*& celebration;
  Label*& timeUp;
  SpokenLine*& spoken;
};
void AddResultsPanel(Form* f, const ResultsLayout& at, const ResultsPanel& into);

// The end of a run on screen: the results panel over the run, the clock
// and "Finished" gone, the counts and the percentage; the hint and "View
// Errors" when there are errors, else the celebration; "Time is up!" after a
// time-out. Then the results are said.
struct ScoreControls {
  QWidget* results;
  QWidget* clock;
  QWidget* finished;
  QLineEdit* correct;
  QLineEdit* incorrect;
  QLineEdit* percent;
  QWidget* hint;
  QWidget* notepad;
  QWidget* celebration;
  QWidget* viewErrors;
  QLabel* timeUp;
  SpokenLine* spoken;
};
void ShowScore(const ScoreControls& c, int correct, int incorrect, int total, bool timedOut);

// T: the time left as it is said, when the clock shows ("4 minutes 10
// seconds left"). Once the time is up, the results are said again, which
// begin "Time is up!"; in a review a brief line where the clock was says it.
struct TimeLeftControls {
  SpokenLine* line;
  const QWidget* clock;
  const QWidget* results;
  SpokenLine* resultsLine;
  BriefLine* reviewNotice;
};
void SayTimeLeft(const TimeLeftControls& c, int minutes, int seconds, bool timedOut);
// What the time line says when Tab comes back to it: the time left now
// (empty when the clock is gone).
QString TimeLeftNow(const QWidget* clock, int minutes, int seconds);

// The warning line by the clock, shown for a moment to every learner as the
// time runs low, and heard without the focus leaving the question.
void AddTimeWarning(Form* f, BriefLine*& member, const QRect& at);

// The notices of a run: fixed size, no caption, of the border icons only the
// maximize box; their text centred and wrapped.
void SetUpNotice(Form* f, const char* name);
void SetUpNoticeText(Label* l);

} // namespace lq
