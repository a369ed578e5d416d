#pragma once
#include <QString>

class QWidget;

namespace lq {

// How a screen reader reads the program. Installed by the first form, before
// any control exists: every button presses as a click does, and only where a
// mouse could click it; windows read as frames and dialogs; a label that
// emits clicked() reads as a link; pictures read as images.
void InstallAccessibility();

// `part` is read with `whole` (a caption by the box it names, a candidate by
// its letter, a blank's picture by its sentence, a letter by its word), so it
// is left out of the reading while `whole` is shown. A label that reads parts
// and has no name of its own says their text before its own.
void ReadAsPartOf(QWidget* part, QWidget* whole);
// Nothing to read, ever: a star, a colon between two boxes, a border.
void LeaveOutOfReading(QWidget* w);
// A control that only shows a picture (a mark, a likeness of a button): read
// as an image with this description, nothing to press.
void ReadAsPicture(QWidget* w, const QString& description);
// A face of a spoken line: read as a text, its name what it says.
void ReadAsSpoken(QWidget* w);

} // namespace lq
