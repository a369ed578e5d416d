/*
 * Holds the table of bank kinds with their columns, and small text rules that go with them: which
 * strings are plain keys or parts of speech, and whether two words differ by a negating affix. The
 * kinds are built once and handed out by reference or pointer, so FindKind and KindNames work on
 * the same objects. NegatingAffix lowers both words, has Stems take off the affixes they could
 * carry, and compares what is left. Input that does not fit gives nullptr, -1, false or an empty
 * string.
 */
#include "services/bankcheck/Kinds.h"

#include <cctype>

namespace lq::bank {

const std::vector<Kind>& Kinds() {
  // Built at the first call and kept until the program ends, so a pointer from FindKind stays
  // valid. Entries are positional: name, table, then columns as name, role, width, required and,
  // where given, optional.
  static const std::vector<Kind> kinds = {
      {"grammar",
       "TESTFILE.dbf",
       {{"NUMBER_SET", Role::Key, 6, true},
        {"SENTENCE", Role::Text, 254, true},
        {"CORRECT", Role::Flag, 1, true},
        {"ERROR_TYPE", Role::Text, 80, false},
        {"LINK", Role::Link, 6, false}}},
      {"types",
       "TYPE.dbf",
       {{"TYPE", Role::TextKey, 80, true}, {"EXPLAIN", Role::Text, 254, true}, {"NOTE", Role::Text, 254, false}}},
      {"antonyms",
       "Ant.dbf",
       {{"WORD", Role::Text, 60, false},
        {"ANTONYM", Role::Text, 60, false},
        {"REC_NUM", Role::Key, 6, true},
        {"AVOID", Role::KeyList, 40, false, true},
        {"POS", Role::Text, 3, false, true}}},
      {"synonyms",
       "Syn.dbf",
       {{"WORD", Role::Text, 60, false},
        {"SYNONYM", Role::Text, 60, false},
        {"REC_NUM", Role::Key, 6, true},
        {"AVOID", Role::KeyList, 40, false, true},
        {"POS", Role::Text, 3, false, true}}},
      // A word's meaning in its pair; an empty PARTNER serves every pair.
      {"gloss",
       "Gloss.dbf",
       {{"WORD", Role::KeyPart, 60, true},
        {"PARTNER", Role::KeyPart, 60, false, true},
        {"POS", Role::Text, 12, false, true},
        {"DEFINITION", Role::Text, 200, true},
        {"EXAMPLE", Role::Text, 160, false, true}}},
  };
  return kinds;
}

const dbf::Shape& ShapeOf(const Kind& kind) {
  const std::string_view name = kind.name;
  if (name == "grammar")
    return dbf::SentenceShape();
  if (name == "types")
    return dbf::TypeShape();
  if (name == "gloss")
    return dbf::GlossShape();
  // Any name not matched above gets the synonym shape, even an unknown one, so a kind added to
  // Kinds() needs its own case here.
  return name == "antonyms" ? dbf::AntonymShape() : dbf::SynonymShape();
}

const Kind* FindKind(std::string_view name) {
  // The loop variable must be a reference: the address of a copy would dangle after the return.
  for (const Kind& k : Kinds())
    if (name == k.name)
      return &k;
  return nullptr;
}

bool IsPartOfSpeech(std::string_view text) {
  return text == "n" || text == "v" || text == "adj" || text == "adv";
}

std::string KindNames() {
  std::string out;
  for (const Kind& k : Kinds())
    out += (out.empty() ? "" : ", ") + std::string(k.name);
  return out;
}

long PlainKey(std::string_view text) {
  // Nine digits at most keep the value within 999999999, which fits even a 32-bit long. "0" may
  // stand alone but "07" is refused, so a number has just one text.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
    return -1;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

namespace {

// in- takes the spellings il-, im- and ir- before l, m/p/b and r.
constexpr std::string_view kNegatingPrefixes[] = {"un", "in", "im", "il", "ir", "dis", "non", "mis",
                                                  "mal", "dys", "a", "an", "anti", "counter", "de"};

// Ful and Less are kept apart so that NegatingAffix can demand one of each when two words share a
// stem.
enum class Affix { Prefix, Ful, Less };

// -ful and -less, and the adverbs and nouns made from them.
constexpr struct {
  std::string_view text;
  Affix affix;
} kNegatingSuffixes[] = {{"ful", Affix::Ful},   {"fully", Affix::Ful},   {"fulness", Affix::Ful},
                         {"less", Affix::Less}, {"lessly", Affix::Less}, {"lessness", Affix::Less}};

// undo/do: a stem can be that short, but no shorter.
constexpr std::size_t kShortestStem = 2;

struct Stem {
  std::string text;
  std::string shown; // "un-", "-less"
  Affix affix;
};

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The text with each negating affix it could carry taken off.
std::vector<Stem> Stems(const std::string& text) {
  std::vector<Stem> out;
  for (std::string_view p : kNegatingPrefixes)
    if (text.size() > p.size() && text.compare(0, p.size(), p) == 0) {
      // The text is longer than the prefix, so rest has a first character to look at. "antisocial"
      // gives three stems: "ntisocial" for a-, "tisocial" for an- and "social" for anti-.
      std::string rest = text.substr(p.size());
      if (rest.front() == '-') // non-toxic
        rest.erase(0, 1);
      if (rest.size() >= kShortestStem)
        out.push_back({rest, std::string(p) + "-", Affix::Prefix});
    }
  for (const auto& s : kNegatingSuffixes)
    if (EndsWith(text, s.text) && text.size() >= s.text.size() + kShortestStem)
      out.push_back({text.substr(0, text.size() - s.text.size()), "-" + std::string(s.text), s.affix});
  return out;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

std::string NegatingAffix(std::string_view word, std::string_view answer) {
  const std::string w = Lower(word), a = Lower(answer);
  if (w.empty() || a.empty() || w == a)
    return std::string();
  const std::vector<Stem> ws = Stems(w), as = Stems(a);
  // For possible and impossible, the answer has the stem "possible", shown as "im-"; it equals the
  // word, so "im-" is returned. The next loop covers the word carrying the affix instead.
  for (const Stem& s : as)
    if (s.text == w)
      return s.shown;
  for (const Stem& s : ws)
    if (s.text == a)
      return s.shown;
  // careful/careless: neither is the other's stem, both are one stem's.
  for (const Stem& x : ws)
    for (const Stem& y : as)
      if (x.text == y.text && x.affix != Affix::Prefix && y.affix != Affix::Prefix && x.affix != y.affix)
        return x.shown + "/" + y.shown;
  // careful and carefully end here too: they share the stem "care", but both affixes are Ful.
  return std::string();
}

} // namespace lq::bank
