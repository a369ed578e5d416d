#pragma once
#include "services/journal/JournalDb.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The journal's schema: the steps from each version to the next, and the
// tables a journal of each version has.
namespace lq::journaldb {

// Step i takes a journal from version i to i + 1.
extern const std::vector<std::vector<const char*>> kSteps;

// The tables of a journal of one version, each with its columns' names
// sorted.
using Shape = std::map<QString, QStringList>;
// Version 1 to kVersion.
const Shape& ShapeOf(int version);

} // namespace lq::journaldb
