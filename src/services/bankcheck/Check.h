#pragma once
#include "services/bankcheck/Kinds.h"
#include "services/dbf/Dbf.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The check of a question bank, the same for the bank tool and for the
// program when it opens a table. Plain C++: the bank tool has no Qt.
namespace lq::bank {

// What check finds in banks of `kind`, each "<file>: key <key>: <what>" or
// "<file>: <what>". Faults break what the program relies on; warnings are
// records an author should look at again, and fail nothing.
struct CheckReport {
  std::vector<std::string> faults;
  std::vector<std::string> warnings;
};

// Which words a dictionary relates to a word, lower case.
class WordRelations {
public:
  virtual ~WordRelations() = default;
  virtual std::set<std::string> Synonyms(std::string_view word) const = 0;
  virtual std::set<std::string> Antonyms(std::string_view word) const = 0;
};

// Grammar takes the sentence bank and the error-type table; the other kinds
// one table each. With a dictionary, a word list's check also warns of every
// other record's answer that it gives as an antonym (or a synonym) of a
// record's word, unless AVOID keeps the two apart.
CheckReport CheckBanks(const Kind& kind, const std::vector<const dbf::File*>& files,
                       const WordRelations* relations = nullptr);

// The fewest question records a word list has: a question offers five
// different ones.
inline constexpr std::size_t kFewestWordQuestions = 5;

// A word list's no-answer record: the one record whose WORD is empty. Its
// answer is what the review shows for a question left uncertain or
// unanswered; a list may leave it out.
bool IsNoAnswerWord(std::string_view word);
// What the review shows for a question left uncertain or unanswered, in a
// list without a no-answer record; no real answer may be this.
inline constexpr const char* kBuiltInNoAnswer = "(no answer)";

} // namespace lq::bank
