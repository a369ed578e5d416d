// lexiquant-bank: builds question banks from CSV, checks them and dumps them.
#include "bank/Bank.h"
#include "bank/Files.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lq;

constexpr const char* kProgram = "lexiquant-bank";

// Goes to standard output when help is asked for and to standard error after a usage error. The
// commands and exit statuses it names are those of main, UsageError and Fail, and have to change
// with them.
const char* kUsage =
    "Usage: lexiquant-bank COMMAND ARGUMENTS...\n"
    "Builds, checks and shows the question banks of Lexiquant.\n"
    "\n"
    "Commands:\n"
    "  build KIND IN.csv OUT.dbf   write a bank from a CSV file\n"
    "  check [--thesaurus DIR] KIND FILE.dbf...\n"
    "                              check a bank's invariants\n"
    "  dump [KIND] FILE.dbf        print a table as CSV\n"
    "\n"
    "Kinds: grammar (TESTFILE.dbf), types (TYPE.dbf), antonyms (Ant.dbf),\n"
    "synonyms (Syn.dbf), gloss (Gloss.dbf).\n"
    "\n"
    "Every file read must be a regular file (or a link to one), a table at\n"
    "most 64 MiB: a FIFO, a device or a directory is refused unopened.\n"
    "\n"
    "Run 'lexiquant-bank COMMAND --help' for the details of a command.\n"
    "Exit status: 0 success, 1 a fault in an input or a bank, 2 a usage error.\n";

// Build reads none of these rules from here, so a changed column or limit needs its sentence
// changed too. The size limit for IN.csv is the one Build passes to ReadInput.
const char* kBuildUsage =
    "Usage: lexiquant-bank build KIND IN.csv OUT.dbf\n"
    "Writes the bank described by IN.csv as a dBase III table in CP1252.\n"
    "\n"
    "IN.csv is UTF-8 CSV (RFC 4180) whose first row names the columns, in any\n"
    "order, without regard to case:\n"
    "  grammar   NUMBER_SET, SENTENCE, CORRECT, ERROR_TYPE, LINK\n"
    "  types     TYPE, EXPLAIN, NOTE\n"
    "  antonyms  WORD, ANTONYM, REC_NUM, and optionally AVOID, POS\n"
    "  synonyms  WORD, SYNONYM, REC_NUM, and optionally AVOID, POS\n"
    "  gloss     WORD, DEFINITION, and optionally PARTNER, POS, EXAMPLE\n"
    "Keys (NUMBER_SET, REC_NUM) and links are whole numbers written plainly\n"
    "(\"0\", \"17\"); CORRECT is True or False; SENTENCE, EXPLAIN and NOTE\n"
    "hold at most 65536 characters, those over 254 in a memo field whose\n"
    "texts go into OUT.dbt beside OUT.dbf (ERROR_TYPE and TYPE 80, WORD and\n"
    "its answer 60, though check allows a word of 14 characters and an answer\n"
    "of 12; in a gloss WORD and PARTNER 60, POS 12, DEFINITION 200, EXAMPLE\n"
    "160). A gloss holds each WORD with each PARTNER once; an empty\n"
    "PARTNER serves every pair.\n"
    "In the word lists AVOID lists the keys, separated by blanks (\"12 40\"),\n"
    "whose answers are never offered among the choices beside this record;\n"
    "POS is the part of speech, n, v, adj or adv, and a question's choices\n"
    "then share the part of speech of its word. A list without these columns\n"
    "is drawn from as before. A column left out is no field of the table.\n"
    "\n"
    "On any fault the message names the CSV line, the status is 1 and OUT.dbf\n"
    "is left as it was: the table is written to a temporary file beside it\n"
    "and renamed only when complete.\n"
    "\n"
    "IN.csv is a regular file of at most 64 MiB. OUT.dbf is a new file or a\n"
    "regular one, which keeps its mode (and, as root, its owner); through a\n"
    "symbolic link the file it names is replaced and the link kept. Refused\n"
    "with status 1, before anything is written: an OUT.dbf that is a FIFO, a\n"
    "device, a socket, a directory or a link to nothing, and IN.csv itself\n"
    "under any name (the same path, a link, a hard link).\n";

// The three usage lines mirror the argument tests in Check: grammar takes exactly two files, and
// --thesaurus goes with the two word lists alone.
const char* kCheckUsage =
    "Usage: lexiquant-bank check grammar TESTFILE.dbf TYPE.dbf\n"
    "       lexiquant-bank check types|gloss FILE.dbf...\n"
    "       lexiquant-bank check [--thesaurus DIR] antonyms|synonyms FILE.dbf...\n"
    "Checks what the program relies on and prints each fault with its key and\n"
    "row; the program runs the same check on every table as it opens it.\n"
    "Keys are plain decimal numbers (7, not 007 or ' 7'), each once, in any\n"
    "order and with gaps: a bank has the size its records give it.\n"
    "  grammar   fields and key field name; at least one record; the\n"
    "            questions are the records no LINK names; every incorrect\n"
    "            sentence has an error type found in TYPE.dbf and a link to\n"
    "            another record, whose error type is the same; the TYPE.dbf\n"
    "            checks below\n"
    "  types     keys present and unique, EXPLAIN not empty\n"
    "  antonyms  at least five pairs with a WORD; ANTONYM not empty; a WORD\n"
    "            of at most 14 characters and an ANTONYM of at most 12, what\n"
    "            the screen has room for; each ANTONYM once, and none its own\n"
    "            WORD; keys at most 32767; at most one record with an empty\n"
    "            WORD, the no-answer record, whose ANTONYM the review shows\n"
    "            for a question left unanswered (without it, \"(no answer)\",\n"
    "            which no real answer may be); a warning for an ANTONYM that\n"
    "            is its WORD with a negating affix put on or taken off\n"
    "            (possible/impossible, careful/careless)\n"
    "  synonyms  the same, without that warning\n"
    "  gloss     WORD and DEFINITION found by name, every field character;\n"
    "            WORD and DEFINITION not empty; each WORD with its PARTNER once\n"
    "  For both word lists, when the columns are there: every AVOID key has\n"
    "  a record, and is neither the record's own nor the no-answer key; POS\n"
    "  is n, v, adj or adv (a warning when it is empty, and for a part of\n"
    "  speech with fewer than five records).\n"
    "\n"
    "  --thesaurus DIR  also read the WordNet database in DIR (Debian's\n"
    "                   wordnet-base: /usr/share/wordnet) and warn, for each\n"
    "                   record, of every other record's answer that WordNet\n"
    "                   gives as an antonym (or a synonym) of its word too,\n"
    "                   unless AVOID keeps the two apart\n"
    "For every kind, warnings where a writer likely failed silently, each with\n"
    "its row and column: a text filling its field to the last byte at a width\n"
    "writers cut at (254, 80, 50); a '?' between letters, at both ends of a\n"
    "quotation or between blanks, for a character the code page lacked; a\n"
    "logical column whose values are all the same.\n"
    "Status 0 when there is no fault (warnings alone fail nothing), 1 otherwise.\n";

// The two forms are the two calls in Dump: DumpCsv without KIND, DumpBank with it.
const char* kDumpUsage =
    "Usage: lexiquant-bank dump [KIND] FILE.dbf\n"
    "Prints the table as CSV (RFC 4180 quoting, one line per record): a header\n"
    "row of the field names, then every record not marked deleted, each value\n"
    "as the program reads it as text. Status 1 when FILE.dbf is not a sound\n"
    "dBase table.\n"
    "\n"
    "With KIND, prints the bank as the program reads it: only that kind's\n"
    "fields, found by name in any order and case, under their names and in\n"
    "the program's order, a flag kept as T/F or 1/0 as True or False. Status 1\n"
    "when the program would refuse the table, with its reason.\n";

// Returns the status so that a command can report and leave in one statement. The message comes
// before the usage text, and both go to standard error, away from any output a caller may be
// collecting.
int UsageError(const std::string& what, const char* usage) {
  std::cerr << kProgram << ": " << what << "\n" << usage;
  return 2;
}

// Looks at every argument, so help wins wherever it stands and before the arguments are counted:
// "build grammar --help" prints the help with status 0.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h")
      return true;
  return false;
}

// For faults met while working, as against a wrong command line: status 1, and no usage text to
// bury the reason.
int Fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << "\n";
  return 1;
}

// Null for a name that is no kind; each command turns that into a usage error before it opens a
// file.
const bank::Kind* KindArg(const std::string& name) { return bank::FindKind(name); }

// The table is built whole in memory before an output is written, so a fault in the CSV ends the
// command before OUT.dbf is touched. Exceptions thrown on the way become one message and status 1.
int Build(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::cout << kBuildUsage;
    return 0;
  }
  if (args.size() != 3)
    return UsageError("build takes KIND IN.csv OUT.dbf", kBuildUsage);
  const bank::Kind* kind = KindArg(args[0]);
  if (!kind)
    return UsageError("unknown kind '" + args[0] + "'; the kinds are " + bank::KindNames(), kBuildUsage);
  try {
    // The input stays in hand to the end because the later steps compare their output path with
    // it: IN.csv must not be replaced by its own table.
    const bank::Input in = bank::ReadInput(args[1], dbf::kLargestTable);
    // Comes before the build, so that an unusable OUT.dbf is refused before the CSV is parsed.
    bank::CheckOutput(args[2], in);
    const std::string memoPath = bank::MemoPath(args[2]);
    const bank::BuiltBank built = bank::BuildBank(*kind, in.bytes, args[1], memoPath);
    // Without memo texts there is a single file to put in place, and one replacement is enough.
    if (built.memo.empty()) {
      bank::ReplaceFile(args[2], built.table, in);
    } else {
      // Both written whole before either is put in place.
      bank::CheckOutput(memoPath, in);
      // The memo and the table are replaced one after the other below, so the two paths must not
      // lead to the same file.
      bank::CheckApart(memoPath, args[2]);
      bank::Replacement memo(memoPath, built.memo, in);
      bank::Replacement table(args[2], built.table, in);
      // The memo goes first because the table holds block numbers into it: if this Commit throws,
      // the table's is not reached, and no new table points into a memo that was not put in place.
      memo.Commit();
      table.Commit();
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

// Takes the option out of the arguments, tests the kind and the number of files, and only then
// reads anything. Faults and warnings go to standard output, one to a line; faults alone decide
// the status.
int Check(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::cout << kCheckUsage;
    return 0;
  }
  std::vector<std::string> rest;
  std::optional<std::string> thesaurusDir;
  // --thesaurus may stand before or after KIND, and the last one given wins. The other arguments
  // keep their order, which matters: KIND comes first and, for grammar, the sentence bank before
  // the error-type table.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--thesaurus") {
      // Tested before the ++i below, which would otherwise step past the last argument.
      if (i + 1 == args.size())
        return UsageError("--thesaurus takes the folder of a WordNet database", kCheckUsage);
      thesaurusDir = args[++i];
    } else if (args[i].rfind("--thesaurus=", 0) == 0) {
      // "--thesaurus=" with nothing behind it still counts as given, with an empty folder name.
      thesaurusDir = args[i].substr(std::strlen("--thesaurus="));
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.size() < 2)
    return UsageError("check takes KIND and at least one FILE.dbf", kCheckUsage);
  const bank::Kind* kind = KindArg(rest[0]);
  if (!kind)
    return UsageError("unknown kind '" + rest[0] + "'; the kinds are " + bank::KindNames(), kCheckUsage);
  const std::string kindName = kind->name;
  // KIND is counted too, so 3 means two files.
  if (kindName == "grammar" && rest.size() != 3)
    return UsageError("check grammar takes the sentence bank and the error-type table", kCheckUsage);
  if (thesaurusDir && kindName != "antonyms" && kindName != "synonyms")
    return UsageError("--thesaurus checks the antonym and synonym lists only", kCheckUsage);
  try {
    // Declared outside the `if` because CheckBanks gets its address: it has to live until the
    // report is made.
    std::optional<bank::Thesaurus> thesaurus;
    if (thesaurusDir)
      thesaurus.emplace(bank::Thesaurus::Open(*thesaurusDir));
    // Filled completely before an address is taken in the next loop. A push_back that made the
    // vector grow later would move the tables and leave the pointers dangling.
    std::vector<dbf::File> files;
    files.reserve(rest.size() - 1);
    // Starts at 1 because rest[0] is KIND. The files keep the order of the command line.
    for (std::size_t i = 1; i < rest.size(); ++i)
      files.push_back(dbf::File::Read(rest[i]));
    std::vector<const dbf::File*> pointers;
    for (const dbf::File& f : files)
      pointers.push_back(&f);
    const bank::CheckReport report = bank::CheckBanks(*kind, pointers, thesaurus ? &*thesaurus : nullptr);
    for (const std::string& f : report.faults)
      std::cout << f << "\n";
    for (const std::string& w : report.warnings)
      std::cout << w << "\n";
    const auto count = [](std::size_t n, const std::string& what) { return dbf::Count(n, what); };
    // Either half is left out when its count is zero, and the comma appears only between two
    // halves. With neither, nothing is printed.
    std::string summary;
    if (!report.faults.empty())
      summary = count(report.faults.size(), "fault");
    if (!report.warnings.empty())
      summary += (summary.empty() ? "" : ", ") + count(report.warnings.size(), "warning");
    // Standard error keeps the totals out of the list of findings, which a caller may be reading
    // line by line.
    if (!summary.empty())
      std::cerr << kProgram << ": " << summary << "\n";
    // Warnings alone fall through to status 0.
    if (!report.faults.empty())
      return 1;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

// One argument is the file, two are KIND and the file, so the file is the last in both cases and
// `kind` stays null without KIND.
int Dump(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::cout << kDumpUsage;
    return 0;
  }
  if (args.empty() || args.size() > 2)
    return UsageError("dump takes [KIND] and one FILE.dbf", kDumpUsage);
  const bank::Kind* kind = nullptr;
  if (args.size() == 2) {
    kind = KindArg(args[0]);
    if (!kind)
      return UsageError("unknown kind '" + args[0] + "'; the kinds are " + bank::KindNames(), kDumpUsage);
  }
  // The text is made whole before the first byte is printed, so a table that is refused leaves
  // standard output empty.
  std::string text;
  try {
    const dbf::File file = dbf::File::Read(args.back());
    text = kind ? bank::DumpBank(file, *kind) : bank::DumpCsv(file);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Written by its size, so a zero byte in a value would not end the output early.
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Standard output is buffered, so a full disk may show up only when the buffer is flushed.
  // Without this test the command could return 0 for a dump that was cut short.
  if (std::fflush(stdout) != 0)
    return Fail("cannot write to standard output");
  return 0;
}

} // namespace

// The first argument picks the command, which gets the rest without it and so counts its own
// arguments from 0. The value it returns is the exit status.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
    return UsageError("no command given", kUsage);
  // A copy, since the erase below destroys the element it comes from.
  const std::string command = args.front();
  args.erase(args.begin());
  // Help counts here only as the first argument. Behind a command it is left to that command's
  // WantsHelp, which prints the command's own text.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "--version") {
    std::cout << "lexiquant-bank 1.0\n";
    return 0;
  }
  if (command == "build")
    return Build(args);
  if (command == "check")
    return Check(args);
  if (command == "dump")
    return Dump(args);
  // Reached when no command above matched; an unknown option in first place, such as "--verbose",
  // ends here too.
  return UsageError("unknown command '" + command + "'", kUsage);
}
