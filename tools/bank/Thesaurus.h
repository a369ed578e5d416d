#pragma once
#include "services/bankcheck/Check.h"

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lq::bank {

// A WordNet database in its own text format (index.noun, data.noun and the
// same for verb, adj and adv), as Debian's wordnet-base installs it: read to
// see which other records' answers are a second right answer to a word.
class Thesaurus : public WordRelations {
public:
  // Reads the folder; a BankError when it holds no WordNet database.
  static Thesaurus Open(const std::string& dir);

  // Lower case, blanks for WordNet's underscores. The word itself is never
  // among them.
  // The words that share a sense with `word`, in any part of speech.
  std::set<std::string> Synonyms(std::string_view word) const override;
  // The antonyms of any sense of `word` and their synonyms; for an adjective
  // that WordNet gives as like another, that one's antonyms too.
  std::set<std::string> Antonyms(std::string_view word) const override;

private:
  struct Pointer {
    std::string symbol;
    long offset;
    int part;   // which of the four files
    int source; // the word of the synset it starts from, 0 for all
    int target; // the word it leads to, 0 for all
  };
  struct Synset {
    std::vector<std::string> words;
    std::vector<Pointer> pointers;
  };
  struct Part {
    std::string data; // the whole data file
    std::map<std::string, std::vector<long>, std::less<>> index;
    // Where each synset's line starts, when the offsets are not byte offsets
    // (a hand-made database).
    mutable std::map<long, std::size_t> lines;
  };

  Synset Read(int part, long offset) const;
  // Each sense of the word: its part, synset offset and the word's number in it.
  struct Sense {
    int part;
    long offset;
    int number;
  };
  std::vector<Sense> Senses(std::string_view word) const;

  std::array<Part, 4> parts_;
};

} // namespace lq::bank
