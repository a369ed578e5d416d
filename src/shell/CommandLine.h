#pragma once

#include <optional>

namespace lq {

// --help and --version, answered before the application object exists, so
// that they need no display. Returns the exit status when one of them was
// asked for; nothing otherwise (the rest goes to Qt).
std::optional<int> AnswerCommandLine(int argc, char** argv);

} // namespace lq
