/*
 * Supplies what a review needs beyond the run itself: the place text, listening and results
 * buttons that start hidden, spoken lines with a notice for trouble, and a label that shrinks its
 * font to fit. FittedText refits on new text and on each resize, always starting from the full
 * size it remembers.
 */
#include "practice/Review.h"

#include "practice/Panels.h"

#include <QEvent>
#include <QFontMetrics>

namespace lq {

QString ReviewPlace(int entry, int count) { return QStringLiteral("%1 of %2").arg(entry).arg(count); }

SpeedButton* AddListenButton(Form* f, SpeedButton*& member, const char* name, const QRect& at,
                             const QString& reads) {
  f->Add(member, name, f, at, {}, ":/assets/speaker.svg", int(at.height() * 0.7));
  member->setAccessibleName("Listen: " + reads);
  member->setToolTip("Listen");
  member->setFocusPolicy(Qt::TabFocus);
  member->hide();
  return member;
}

QString SpeechTrouble(SpeechOutcome outcome) {
  switch (outcome) {
  case SpeechOutcome::NoVoice: return QStringLiteral("Cannot read aloud: no voice or no sound device.");
  case SpeechOutcome::Failed: return QStringLiteral("Reading aloud failed.");
  case SpeechOutcome::Started: break;
  }
  return {};
}

bool FindVoice(Speech& speech, BriefLine* notice) {
  // The callback holds the bare pointer, so the notice must still exist whenever trouble is
  // reported.
  speech.OnFirstTrouble([notice](SpeechOutcome outcome) { notice->Show(SpeechTrouble(outcome)); });
  return speech.Available();
}

void ListenOrTell(Speech& speech, const QString& text, BriefLine* notice) {
  // A failure is told once, by FindVoice's watch.
  if (speech.Say(text) == SpeechOutcome::NoVoice)
    notice->Show(SpeechTrouble(SpeechOutcome::NoVoice));
}

Button* AddResultsButton(Form* f, Button*& member, const char* name, const QRect& at) {
  AddPracticeButton(f, member, name, f, at, "Results");
  member->hide();
  return member;
}

FittedText::FittedText(QWidget* parent, const QString& text) : Label(parent, text) {
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FittedText::SetText(const QString& text) {
  setText(text);
  Fit();
}

void FittedText::resizeEvent(QResizeEvent* e) {
  Label::resizeEvent(e);
  Fit();
}

void FittedText::changeEvent(QEvent* e) {
  Label::changeEvent(e);
  // The form sets the font at its scale before it lays the text out again.
  if (e->type() == QEvent::FontChange && !fitting_)
    full_ = font().pixelSize();
}

// Tries sizes from full_ downwards and keeps the first whose wrapped text is no taller than the
// label. With full_ at 20 and text that fits at 17, it measures 20, 19, 18 and 17. If nothing down
// to 7 fits, 6 is used unmeasured.
void FittedText::Fit() {
  if (full_ <= 0)
    full_ = font().pixelSize();
  if (full_ <= 0 || width() <= 0)
    return;
  // setFont below triggers changeEvent, which would otherwise take the reduced size for the full
  // one, and the text could never grow back.
  fitting_ = true;
  QFont f = font();
  // Practically unlimited height, so the measured height is what the wrapped text needs at this
  // width.
  const QRect room(0, 0, width(), 1 << 20);
  // Down a pixel at a time: the texts are short and the sizes few.
  int px = full_;
  for (; px > 6; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, text()).height() <= height())
      break;
  }
  if (px != font().pixelSize()) {
    f.setPixelSize(px);
    setFont(f);
  }
  fitting_ = false;
}

} // namespace lq
