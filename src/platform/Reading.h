#pragma once
#include <QString>

class QAbstractItemView;
class QAccessibleEvent;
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
// A face of a spoken line: its name is what it says, and its role a filler,
// which a reader leaves unsaid (a label's would be said after every line).
void ReadAsSpoken(QWidget* w);
// A line that shows for a moment: read as a notification, which a reader
// speaks as it appears, wherever the focus is.
void ReadAsNotice(QWidget* w);
// A table that the focus enters says its current cell too, after the table:
// by itself a reader says only the table's size, and the first Down then
// passes over the first row unheard.
void ReadCurrentCellOnEntry(QAbstractItemView* view);

// Whether Qt's event goes on to a reader: a box whose value the program
// says in its sentences never reports its own changes.
bool ReachesReaders(const QAccessibleEvent* e);

} // namespace lq
