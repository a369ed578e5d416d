#pragma once
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <string>
#include <vector>

namespace lq::bank {

// Warnings where the program that wrote `file` likely failed silently, each
// "<file>: row R, column C: warning: <what, and what to do>": a text that
// fills its field to the last byte (in UTF-8, to within the 3 bytes a cut
// between characters leaves) at a width writers cut at (254, and the 80 and
// 50 of ogr2ogr's and pyshp's defaults); a '?' between two letters,
// at both ends of a quoted stretch, or between blanks before a word in lower
// case, where a character had no byte in the writer's code page; a logical column whose values are all the same.
// Nothing for a table that does not fit `shape`.
void WriterWarnings(const dbf::File& file, const dbf::Shape& shape, std::vector<std::string>& warnings);

} // namespace lq::bank
