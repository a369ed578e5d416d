#include "vocabulary/Vocform.h"

namespace lq {

// The menu names the list in the caption before it shows the screen.
void TVocab::FormActivate() { Label18->setText(windowTitle()); }

} // namespace lq
