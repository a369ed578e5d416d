/*
 * Loads a WordNet folder into memory and answers which words share a sense with a given word and
 * which are opposed to it. Open parses the index files into maps from lemma to synset offsets but
 * keeps the data files as raw text; a synset is parsed from that text when a lookup asks for it.
 * Synonyms and Antonyms both go through Senses, which finds the offsets by key, and Read, which
 * turns one offset into words and pointers. Parts of speech are array positions 0 to 3 throughout.
 */
#include "bank/Thesaurus.h"

#include "bank/Csv.h"
#include "services/dbf/RegularFile.h"

#include <sstream>

namespace lq::bank {

namespace {

// The order is a rule: the position here is the part number that PartOf returns, that indexes
// parts_, and that Antonyms compares with 2 for adjectives.
constexpr const char* kParts[] = {"noun", "verb", "adj", "adv"};

// WordNet 3.0's largest file, data.noun, is 15 MB.
constexpr std::size_t kLargestWordNetFile = std::size_t{256} << 20;

// False, with the reason in `why`, when the file cannot be opened; a file
// that is there but cannot be a WordNet file (a FIFO, a device) throws.
bool ReadFile(const std::string& path, std::string& out, std::string& why) {
  RegularFile in(path);
  if (in.otherKind())
    throw BankError(path + ": " + in.error());
  if (!in.ok()) {
    why = in.error();
    return false;
  }
  // A failed read throws instead of returning false, so that Open's message about a missing
  // database is kept for files that did not open.
  if (!in.ReadAll(out, kLargestWordNetFile))
    throw BankError(path + ": " + in.error());
  return true;
}

// Satellite adjectives ("s") lie in the adjective files, so they share 2 with "a". Any other text
// gives -1, which must be tested before it is used as an index.
int PartOf(std::string_view pos) {
  if (pos == "n")
    return 0;
  if (pos == "v")
    return 1;
  if (pos == "a" || pos == "s")
    return 2;
  if (pos == "r")
    return 3;
  return -1;
}

// A run of blanks counts as one separator, so no field is empty. The fields are views into `line`,
// whose text must outlive them.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ')
      ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ')
      ++i;
    if (i > start)
      out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Gives -1 for empty text, a sign or a character that is no digit of the base, so that callers can
// tell a malformed field from zero. In base 16, "0a" is 0 * 16 + 10 = 10.
long Number(std::string_view text, int base = 10) {
  if (text.size() > 12) // no count or offset of WordNet's is that long
    return -1;
  long v = 0;
  for (char c : text) {
    int d = -1;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    if (d < 0)
      return -1;
    v = v * base + d;
  }
  return text.empty() ? -1 : v;
}

// "galore(ip)" is "galore"; "Earth" is "earth"; "take_off" is "take off".
std::string Plain(std::string_view word) {
  if (const std::size_t paren = word.find('('); paren != std::string_view::npos)
    word = word.substr(0, paren);
  std::string out(word);
  for (char& c : out) {
    if (c == '_')
      c = ' ';
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The index spelling, the reverse of Plain's: "Take off" becomes "take_off". A parenthesis stays,
// unlike in Plain.
std::string Key(std::string_view word) {
  std::string out(word);
  for (char& c : out) {
    if (c == ' ')
      c = '_';
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

} // namespace

Thesaurus Thesaurus::Open(const std::string& dir) {
  Thesaurus t;
  for (int p = 0; p < 4; ++p) {
    const std::string index = dir + "/index." + kParts[p], data = dir + "/data." + kParts[p];
    std::string text, why;
    if (!ReadFile(index, text, why) || !ReadFile(data, t.parts_[p].data, why))
      throw BankError(dir + ": no WordNet database here: cannot read " + index + " and " + data + " (" + why +
                      "); Debian's wordnet-base installs one in /usr/share/wordnet");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == ' ') // the licence
        continue;
      const std::vector<std::string_view> f = Split(line);
      // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt offsets...
      if (f.size() < 4)
        continue;
      const long senses = Number(f[2]), pointers = Number(f[3]);
      // The offsets follow four fixed fields, the pointer symbols and two more counts. With one
      // symbol and two senses they start at field 4 + 1 + 2 = 7, and the line needs at least 9
      // fields.
      if (senses < 0 || pointers < 0 || f.size() < std::size_t(4 + pointers + 2 + senses))
        continue;
      std::vector<long>& offsets = t.parts_[p].index[std::string(f[0])];
      for (std::size_t i = std::size_t(4 + pointers + 2); i < f.size(); ++i)
        if (const long o = Number(f[i]); o >= 0)
          offsets.push_back(o);
    }
  }
  return t;
}

Thesaurus::Synset Thesaurus::Read(int part, long offset) const {
  const Part& p = parts_[std::size_t(part)];
  const std::string digits = std::to_string(offset);
  // A pointer offset that Number refused arrives as -1 and becomes a huge position here.
  // startsHere rejects it and the table of lines holds no negative key, so the result is an empty
  // synset.
  std::size_t at = std::size_t(offset);
  // True when a line starts at `pos` and its first field is the offset itself. Comparing numbers
  // lets leading zeros pass: "00001740" matches 1740.
  auto startsHere = [&](std::size_t pos) {
    if (pos >= p.data.size() || (pos > 0 && p.data[pos - 1] != '\n'))
      return false;
    std::size_t end = p.data.find(' ', pos);
    return end != std::string::npos && Number(std::string_view(p.data).substr(pos, end - pos)) == offset;
  };
  if (!startsHere(at)) {
    // The table is built on the first miss and reused by later calls; it is mutable because Read
    // is const.
    if (p.lines.empty())
      for (std::size_t pos = 0; pos < p.data.size();) {
        const std::size_t end = p.data.find('\n', pos);
        const std::size_t space = p.data.find(' ', pos);
        // Skips lines that start with a blank, as the licence does, and lines without a blank of
        // their own. When an offset occurs twice, emplace keeps the first line.
        if (p.data[pos] != ' ' && space != std::string::npos && (end == std::string::npos || space < end))
          if (const long o = Number(std::string_view(p.data).substr(pos, space - pos)); o >= 0)
            p.lines.emplace(o, pos);
        if (end == std::string::npos)
          break;
        pos = end + 1;
      }
    const auto found = p.lines.find(offset);
    if (found == p.lines.end())
      return {};
    at = found->second;
  }
  std::size_t end = p.data.find('\n', at);
  std::string_view line = std::string_view(p.data).substr(at, end == std::string::npos ? std::string::npos : end - at);
  // The gloss behind the bar is free text and must not be split into fields.
  if (const std::size_t bar = line.find(" | "); bar != std::string_view::npos)
    line = line.substr(0, bar);
  // offset lex_filenum ss_type w_cnt (word lex_id)... p_cnt (symbol offset pos source/target)...
  const std::vector<std::string_view> f = Split(line);
  Synset s;
  if (f.size() < 4)
    return s;
  // The word count is hexadecimal, the pointer count below decimal: "10" here means 16 words.
  const long words = Number(f[3], 16);
  std::size_t i = 4;
  for (long w = 0; w < words && i + 1 < f.size(); ++w, i += 2)
    s.words.push_back(Plain(f[i]));
  if (i >= f.size())
    return s;
  const long pointers = Number(f[i++]);
  for (long k = 0; k < pointers && i + 3 < f.size(); ++k, i += 4) {
    // Two hexadecimal pairs, the source first: "0102" leads from word 1 of this synset to word 2
    // of the other, and "0000" joins the synsets as wholes.
    const std::string_view st = f[i + 3];
    const int target = st.size() == 4 ? int(Number(st.substr(2), 16)) : 0;
    const int source = st.size() == 4 ? int(Number(st.substr(0, 2), 16)) : 0;
    s.pointers.push_back({std::string(f[i]), Number(f[i + 1]), PartOf(f[i + 2]), source, target});
  }
  return s;
}

std::vector<Thesaurus::Sense> Thesaurus::Senses(std::string_view word) const {
  std::vector<Sense> out;
  const std::string key = Key(word), plain = Plain(key);
  for (int p = 0; p < 4; ++p) {
    const auto it = parts_[std::size_t(p)].index.find(key);
    if (it == parts_[std::size_t(p)].index.end())
      continue;
    for (long offset : it->second) {
      const Synset s = Read(p, offset);
      int number = 0;
      // Counted from 1, as pointers count their source. It stays 0 when the synset does not hold
      // the word in this spelling, and Antonyms then filters nothing by source.
      for (std::size_t w = 0; w < s.words.size(); ++w)
        if (s.words[w] == plain)
          number = int(w) + 1;
      out.push_back({p, offset, number});
    }
  }
  return out;
}

std::set<std::string> Thesaurus::Synonyms(std::string_view word) const {
  std::set<std::string> out;
  for (const Sense& sense : Senses(word))
    for (const std::string& w : Read(sense.part, sense.offset).words)
      out.insert(w);
  out.erase(Plain(Key(word)));
  return out;
}

std::set<std::string> Thesaurus::Antonyms(std::string_view word) const {
  std::set<std::string> out;
  // Antonymy holds between words: a pointer with source 2 counts only for the second word of its
  // synset. A 0 on either side lifts that limit.
  const auto addOpposites = [&](const Synset& from, int number) {
    for (const Pointer& ptr : from.pointers) {
      if (ptr.symbol != "!" || ptr.part < 0 || (number != 0 && ptr.source != 0 && ptr.source != number))
        continue;
      for (const std::string& w : Read(ptr.part, ptr.offset).words)
        out.insert(w);
    }
  };
  for (const Sense& sense : Senses(word)) {
    const Synset s = Read(sense.part, sense.offset);
    addOpposites(s, sense.number);
    // A satellite adjective ("emergent") takes the opposites of its head.
    for (const Pointer& ptr : s.pointers)
      if (ptr.symbol == "&" && sense.part == 2 && ptr.part == 2) {
        // The head is another synset, where the word's own number means nothing, so 0 is passed to
        // take in all its opposites.
        const Synset head = Read(ptr.part, ptr.offset);
        addOpposites(head, 0);
      }
  }
  out.erase(Plain(Key(word)));
  return out;
}

} // namespace lq::bank
