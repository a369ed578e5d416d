/*
 * Builds the controls that practice screens have in common and updates them at the end of a run.
 * The Add functions take references to a screen's own pointer members, fill them through
 * Form::Add, and then set alignment, colours and accessible names, so a member can be used only
 * after its builder has run. Parents are created before the children placed on them. ShowScore
 * later swaps the clock for the results and reveals pictures and labels that AddResultsPanel left
 * hidden. SayTimeLeft and TimeLeftNow keep no state of their own: they decide what to say from
 * which of those widgets is visible.
 */
#include "practice/Panels.h"

#include "practice/Run.h"

#include <QPalette>

namespace lq {

namespace {
// Display boxes keep their dark text inside the disabled clock panel.
void KeepTextWhenDisabled(QWidget* w) {
  QPalette p = w->palette();
  // Copies each active colour over its disabled counterpart, backgrounds included, so disabling
  // the widget changes neither its text nor what the text stands on. The colours are taken as they
  // are now, so the text colour has to be set before this is called.
  for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Window})
    p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
  w->setPalette(p);
}
} // namespace

void SetShown(std::initializer_list<QWidget*> widgets, bool shown) {
  for (QWidget* w : widgets)
    w->setVisible(shown);
}

void SetPracticePage(Form* f) {
  QPalette white = f->palette();
  white.setColor(QPalette::Window, Qt::white);
  f->setPalette(white);
  Form::SetDesignFont(f, "Arial", 15);
  Form::SetTextColor(f, kInkColor);
}

Button* AddPracticeButton(Form* f, Button*& member, const char* name, QWidget* parent, const QRect& at,
                          const QString& text) {
  return f->Add(member, name, parent, at, kPracticeButtonFont, text);
}

// The caption goes in first because the box is tied to it at the end. Two characters are the most
// the box holds, so a number of three digits would be cut.
void AddQuestionNumber(Form* f, const NamedLabel& caption, const QRect& boxAt, DisplayBox*& box) {
  f->Add(caption.label, caption.name, f, caption.at, {}, "Question Number:");
  caption.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  f->Add(box, "Edit4", f, boxAt, {"Arial", 17, true});
  box->setFrame(false);
  box->setMaxLength(2);
  Form::SetTextColor(box, kHighlightColor);
  box->setAccessibleName("Question number");
  ReadAsPartOf(caption.label, box);
}

// The panel comes first, as the other controls are its children and their rectangles count from
// its corner. Only the minutes box has a place in the layout; the colon and the seconds box are
// worked out from it.
void AddClockPanel(Form* f, const ClockLayout& at, const ClockPanel& c) {
  f->Add(c.panel, "Panel1", f, at.panel, {}, 2);
  f->Add(c.picture, "Image1", c.panel, at.picture, {}, ":/assets/alarm_clock.svg");
  c.picture->setAccessibleName("Alarm clock");
  const Font digits{"Arial", 20, true};
  f->Add(c.minutes, "Edit1", c.panel, at.minutes, digits);
  c.minutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // " 2" reads as 2
  // QRect::right() is the last column inside the rectangle, hence the + 1. With minutes at x 50
  // and 40 wide, right() is 89, the colon covers 90 to 99, and the seconds box starts at 50 + 40 +
  // 10 = 100. The colon's width of 10 and the 10 in that sum must change together.
  const QRect colonAt(at.minutes.right() + 1, at.minutes.top(), 10, at.minutes.height());
  Label* colon = nullptr;
  f->Add(colon, "Colon", c.panel, colonAt, digits, ":");
  colon->setAlignment(Qt::AlignCenter);
  LeaveOutOfReading(colon); // the boxes say which is which
  f->Add(c.seconds, "Edit2", c.panel, at.minutes.translated(at.minutes.width() + 10, 0), digits);
  c.seconds->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  c.minutes->setAccessibleName("Minutes left");
  c.seconds->setAccessibleName("Seconds left");
  for (DisplayBox* e : {c.minutes, c.seconds}) {
    Form::SetTextColor(e, kHighlightColor);
    if (at.disabled)
      KeepTextWhenDisabled(e);
  }
  // Disabling the panel disables its children too, which is why the boxes had their palettes
  // adjusted in the loop above.
  if (at.disabled)
    c.panel->setEnabled(false);
}

// Neither number is padded: 5 minutes and 7 seconds show as "5" and "7".
void ShowTimeLeft(QLineEdit* minutesBox, QLineEdit* secondsBox, int minutes, int seconds) {
  minutesBox->setText(QString::number(minutes));
  secondsBox->setText(QString::number(seconds));
}

void AddStepper(Form* f, const StepperLayout& at, const Stepper& s) {
  f->Add(s.spin, "SpinButton1", f, at.spin, {});
  // Integer division: a height of 61 gives two halves of 30, and the last pixel row belongs to
  // neither arrow. Both arrows are children of the spin widget, so their rectangles start from its
  // corner, not the form's.
  const int half = at.spin.height() / 2;
  f->Add(s.up, "SpinButton1Up", s.spin, {0, 0, at.spin.width(), half}, {}, ":/assets/arrow_up.svg", at.iconPx);
  f->Add(s.down, "SpinButton1Down", s.spin, {0, half, at.spin.width(), half}, {}, ":/assets/arrow_down.svg",
         at.iconPx);
  const Font caption{"Arial", 13};
  f->Add(s.previous, at.previousName, f, at.previous, caption, "Previous Question");
  f->Add(s.next, at.nextName, f, at.next, caption, at.nextText);
  for (Label* l : {s.previous, s.next}) {
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Each arrow is named by the caption beside it.
  s.up->setAccessibleName(s.previous->text());
  s.down->setAccessibleName(s.next->text());
  ReadAsPartOf(s.previous, s.up);
  ReadAsPartOf(s.next, s.down);
}

void AddResultsPanel(Form* f, const ResultsLayout& at, const ResultsPanel& r) {
  // The members of r are references, so these are the addresses of the screen's own pointers. Add
  // can then fill them through the arrays, and the order here must match that of the texts, names
  // and readings below.
  Label** rowLabels[] = {&r.correctLabel, &r.incorrectLabel, &r.percentLabel};
  DisplayBox** boxes[] = {&r.correct, &r.incorrect, &r.percent};
  f->Add(r.panel, "Panel2", f, at.panel, {}, 4);
  f->Add(r.title, at.titleName, r.panel, {0, at.titleTop, at.panel.width(), 38}, {"Arial", 26, true}, "Results");
  r.title->setAlignment(Qt::AlignCenter);
  const char* texts[] = {"Number of Correct Answers:", "Number of Incorrect Answers:", "Your Percentage:"};
  for (int i = 0; i < 3; ++i) {
    // Label and box of a row share one y: with firstRowTop 60 and rowStep 40 the rows lie at 60,
    // 100 and 140. The label ends at 48 + 236 = 284, 8 pixels before its box at 292.
    f->Add(*rowLabels[i], at.rowNames[i], r.panel, {48, at.firstRowTop + i * at.rowStep, 236, 32},
           {"Arial", 16}, texts[i]);
    (*rowLabels[i])->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  const char* boxNames[] = {"Edit5", "Edit6", "Edit7"};
  const char* boxReadings[] = {"Number of correct answers", "Number of incorrect answers", "Your percentage"};
  for (int i = 0; i < 3; ++i) {
    DisplayBox*& box = *boxes[i];
    f->Add(box, boxNames[i], r.panel, {292, at.firstRowTop + i * at.rowStep, 64, 32}, {"Arial", 18, true});
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(boxReadings[i]);
    ReadAsPartOf(*rowLabels[i], box);
  }
  f->Add(r.notepad, "Image2", r.panel, at.notepad, {}, ":/assets/notepad.svg");
  r.notepad->setAccessibleName("Notepad");
  f->Add(r.hint, at.hintName, r.panel, at.hint, {"Arial", 14, true}, at.hintText);
  r.hint->setWordWrap(true);
  r.hint->setAlignment(Qt::AlignCenter);
  r.hint->SetTransparent(true);
  Form::SetTextColor(r.hint, kInkColor);
  f->Add(r.celebration, at.celebrationName, r.panel, at.celebration, {}, ":/assets/celebration.svg");
  r.celebration->setAccessibleName("Balloons and confetti around the word WOW");
  f->Add(r.timeUp, "TimeUp", r.panel, at.timeUp, {"Arial", 16, true}, "Time is up!");
  r.timeUp->setAlignment(Qt::AlignCenter);
  Form::SetTextColor(r.timeUp, QColor(0xff, 0xd2, 0x4a));
  // The list's type is spelled out because pictures and labels have different pointer types, from
  // which none could be deduced. Hidden one by one, these stay hidden when the panel itself is
  // shown, until ShowScore picks among them.
  for (QWidget* w : std::initializer_list<QWidget*>{r.notepad, r.hint, r.celebration, r.timeUp})
    w->hide();
  // Its frame goes round the title and ends above "Time is up!".
  r.spoken = new SpokenLine(f, r.panel, {8, at.titleTop - 3, at.panel.width() - 16, 38}, "ResultsLine");
  r.panel->hide();
}

// Hiding the clock also switches what SayTimeLeft and TimeLeftNow answer, since both go by its
// visibility. The counts are shown as given; only the percentage is worked out here, so 2 correct
// of 3 reads as 66.
void ShowScore(const ScoreControls& c, int correct, int incorrect, int total, bool timedOut) {
  c.results->show();
  c.clock->hide();
  c.finished->hide();
  c.correct->setText(QString::number(correct));
  c.incorrect->setText(QString::number(incorrect));
  c.percent->setText(PercentText(correct, total));
  const bool errors = incorrect > 0;
  for (QWidget* w : {c.hint, c.notepad, c.viewErrors})
    w->setVisible(errors);
  // A perfect run is celebrated whether it was finished or timed out.
  if (!errors)
    c.celebration->show();
  // For a learner without sound, who misses the time-out's cue.
  c.timeUp->setVisible(timedOut);
  const QString results = ResultsInWords(correct, incorrect, total);
  c.spoken->Say(timedOut ? c.timeUp->text() + ' ' + results : results);
}

// The cases are tried in order, and a widget counts as visible only if its parents are too. A
// running clock wins; after a time-out the results line repeats its last text, or the notice
// speaks when the results are hidden. With the clock gone and no time-out, nothing is said.
void SayTimeLeft(const TimeLeftControls& c, int minutes, int seconds, bool timedOut) {
  if (c.clock->isVisible())
    c.line->Say(TimeLeftNow(c.clock, minutes, seconds));
  else if (timedOut && c.results->isVisible())
    c.resultsLine->Say(c.resultsLine->Text());
  else if (timedOut)
    c.reviewNotice->Show("Time is up!");
}

QString TimeLeftNow(const QWidget* clock, int minutes, int seconds) {
  return clock->isVisible() ? TimeInWords(minutes, seconds) + " left" : QString();
}

void AddTimeWarning(Form* f, BriefLine*& member, const QRect& at) {
  f->Add(member, "TimeWarning", f, at, {"Arial", 14, true});
  member->setAlignment(Qt::AlignCenter);
  Form::SetTextColor(member, QColor(0xb3, 0x22, 0x1b));
}

// CustomizeWindowHint drops the window system's default decorations, so only the hints listed here
// are asked for, and a close button is not among them. Changing the flags hides a window that is
// already up, so this belongs before the notice is shown.
void SetUpNotice(Form* f, const char* name) {
  f->setObjectName(QString::fromLatin1(name));
  f->setWindowTitle(QString());
  f->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
  Form::SetDesignFont(f, kNoticeFont.family, kNoticeFont.px, kNoticeFont.bold);
}

void SetUpNoticeText(Label* l) {
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignCenter);
}

} // namespace lq
