#pragma once
#include <QString>

namespace lq {

// The fixed data directory: <directory of the executable>/../share/lexiquant.
QString DataDirectory();

// Tests point the data directory elsewhere; an empty text restores the default.
void SetDataDirectoryForTesting(const QString& dir);

// The path of `name` inside `dir`, matched without regard to case; empty when
// nothing but a folder is there. A regular file (or a link to one) wins over
// a FIFO, a device or a socket, which is found only for its opener to refuse
// (see RegularFile); an exact match wins over a case-folded one.
QString FindFileNoCase(const QString& dir, const QString& name);

} // namespace lq
