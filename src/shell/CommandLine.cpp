/*
 * Answers the help and version options straight from argv with C stdio alone, and turns the
 * outcome of the printing into an exit status.
 */
#include "shell/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace lq {

namespace {
const char* kHelp =
    "Usage: lexiquant [--banks FOLDER] [QT OPTIONS]\n"
    "Grammar, reading and vocabulary practice for the TOEFL and TOEIC examinations.\n"
    "Without options it opens the program's window.\n"
    "\n"
    "      --banks FOLDER  read the question banks from FOLDER, for this start only\n"
    "  -h, --help          print this help\n"
    "      --version       print the version\n"
    "\n"
    "It takes the options every Qt program takes, such as -platform NAME.\n"
    "LEXIQUANT_BANKS names a bank folder as --banks does.\n"
    "LEXIQUANT_JOURNAL names another file for the journal, or \"off\".\n"
    "See lexiquant(1).\n";
} // namespace

std::optional<int> AnswerCommandLine(int argc, char** argv) {
  // The first match from the left wins, so "--version --help" prints the version. Each argument is
  // judged alone: in "--banks --help" the second word still prints the help.
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(kHelp, stdout);
      // Text for a file or pipe sits in a buffer, so a full disk may show only at the flush; the
      // status is then 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::fputs("lexiquant " LEXIQUANT_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  return std::nullopt;
}

} // namespace lq
