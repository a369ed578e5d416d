#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"
#include "services/Speech.h"

#include <QString>

// What the reviews of both practice screens share: where the learner is,
// the "Listen" buttons and text that is never clipped.
namespace lq {

// "3 of 5".
QString ReviewPlace(int entry, int count);

// A small speaker that reads a line aloud, hidden until a review finds a
// voice: a picture without a caption, named "Listen: " and what it reads
// ("the word"). Unlike other speed buttons it takes the focus from Tab, so
// that a learner without a mouse reaches it; its key is the screen's.
SpeedButton* AddListenButton(Form* f, SpeedButton*& member, const char* name, const QRect& at,
                             const QString& reads);

// Looks for the review's voice. The first trouble in this run of the program
// shows on `notice`, seen and heard: no voice now, or a failure to read a
// line aloud, even one found after the line was asked for.
bool FindVoice(Speech& speech, BriefLine* notice);
// Reads `text` aloud. With no voice at all (no speaker shown) `notice` says
// so at every key that asks.
void ListenOrTell(Speech& speech, const QString& text, BriefLine* notice);
// What `notice` says for an outcome that is not heard.
QString SpeechTrouble(SpeechOutcome outcome);

// A "Results" button, hidden: from a review back to the results panel.
Button* AddResultsButton(Form* f, Button*& member, const char* name, const QRect& at);

// Plain text, wrapped, that is never clipped: shown in its design font, or
// in a smaller one where the design's would not hold it all.
class FittedText : public Label {
  Q_OBJECT
public:
  FittedText(QWidget* parent, const QString& text);
  void SetText(const QString& text);
  // The pixel size it shows in now.
  int ShownPx() const { return font().pixelSize(); }

protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  void Fit();
  int full_ = 0; // the laid-out font's pixel size, before fitting
  bool fitting_ = false;
};

} // namespace lq
