#include "services/bankcheck/Check.h"
#include "services/bankcheck/Warnings.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace lq::bank {

namespace {

// What the vocabulary screen has room for.
constexpr std::size_t kMaxWordLength = 14;
constexpr std::size_t kMaxAnswerLength = 12;
constexpr long kLargestWordKey = 32767;

// One table of a kind, checked record by record.
class Checker {
public:
  Checker(const Kind& kind, const dbf::File& file, std::vector<std::string>& faults,
          std::vector<std::string>* warnings = nullptr)
      : kind_(kind), file_(file), faults_(faults), warnings_(warnings) {}

  void Fault(const std::string& what) { faults_.push_back(file_.name() + ": " + what); }
  void KeyFault(const std::string& key, const std::string& what) { Fault("key " + key + ": " + what); }
  void KeyWarning(const std::string& key, const std::string& what) {
    if (warnings_)
      warnings_->push_back(file_.name() + ": key " + key + ": warning: " + what);
  }

  // The field layout the program relies on, checked as the program checks
  // it when the table opens; false when the records cannot be read.
  bool Layout() {
    try {
      layout_.emplace(file_, ShapeOf(kind_));
      return true;
    } catch (const DatabaseError& e) {
      faults_.push_back(e.what());
      return false;
    }
  }

  // Keys: plain decimal (or non-empty text), each once. The first record of
  // each key, in file order; `byKey` finds them.
  std::vector<std::pair<std::string, std::size_t>> Keys(std::size_t keyField,
                                                         std::map<std::string, std::size_t>& byKey) {
    std::vector<std::pair<std::string, std::size_t>> ordered;
    const bool decimal = kind_.columns[keyField].role == Role::Key;
    const std::string column = Name(keyField);
    for (std::size_t r = 0; r < file_.size(); ++r) {
      const std::string key = Text(r, keyField);
      const std::string rec = "row " + std::to_string(file_.Row(r)) + ", " + column;
      if (key.empty()) {
        Fault(rec + ": the key is empty");
        continue;
      }
      // " 7" and "007" are found by no search for 7.
      if (decimal && PlainKey(key) < 0) {
        Fault(rec + ": the key '" + key + "' is not a plain decimal number; write it as 7, not 007 or ' 7'");
        continue;
      }
      const auto [it, fresh] = byKey.try_emplace(key, r);
      if (fresh)
        ordered.emplace_back(key, r);
      else
        KeyFault(key, "appears in rows " + std::to_string(file_.Row(it->second)) + " and " +
                          std::to_string(file_.Row(r)) + " of " + column + "; only the first is ever found");
    }
    return ordered;
  }

  // The shape's field `slot` (its position as the program addresses it).
  std::string Text(std::size_t r, std::size_t slot) const { return layout_->Text(file_, r, slot); }
  std::string Name(std::size_t slot) const { return file_.fields()[layout_->FieldOf(slot)].name; }
  bool Has(std::size_t slot) const { return layout_->Has(slot); }
  void Warning(const std::string& what) {
    if (warnings_)
      warnings_->push_back(file_.name() + ": warning: " + what);
  }
  std::size_t Row(std::size_t r) const { return file_.Row(r); }

private:
  const Kind& kind_;
  const dbf::File& file_;
  std::vector<std::string>& faults_;
  std::vector<std::string>* warnings_;
  std::optional<dbf::Layout> layout_;
};

void CheckTypes(const Kind& kind, const dbf::File& file, std::vector<std::string>& faults,
                std::set<std::string>* typesOut) {
  Checker c(kind, file, faults);
  if (!c.Layout())
    return;
  std::map<std::string, std::size_t> byKey;
  for (const auto& [key, r] : c.Keys(0, byKey)) {
    if (c.Text(r, 1).empty())
      c.KeyFault(key + " (row " + std::to_string(c.Row(r)) + ")", c.Name(1) + " is empty");
    if (typesOut)
      typesOut->insert(key);
  }
}

// Characters, not bytes: the texts are UTF-8.
std::size_t Length(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    n += (c & 0xC0) != 0x80;
  return n;
}

// The fewest records of one part of speech that fill a question's five
// choices.
constexpr std::size_t kChoices = 5;

void CheckWords(const Kind& kind, const dbf::File& file, std::vector<std::string>& faults,
                std::vector<std::string>& warnings, const WordRelations* thesaurus) {
  Checker c(kind, file, faults, &warnings);
  const bool antonyms = std::string(kind.name) == "antonyms";
  if (!c.Layout())
    return;
  std::map<std::string, std::size_t> byKey;
  const auto keys = c.Keys(2, byKey);
  // The program keeps a question's keys in 16 bits.
  for (const auto& [key, r] : keys)
    if (PlainKey(key) > kLargestWordKey)
      c.Fault("row " + std::to_string(c.Row(r)) + ", " + c.Name(2) + ": the key " + key + " is above " +
              std::to_string(kLargestWordKey) + ", the largest a word list may have");
  // Rows as a spreadsheet counts them (and lines of the list's dump, when
  // no record is deleted): the field names first.
  auto where = [&](const std::string& key, std::size_t r) {
    return key + " (row " + std::to_string(c.Row(r)) + ")";
  };
  // The no-answer record is the one whose word is empty: never asked, its
  // answer shown only for a question left uncertain or unanswered. A second
  // such record would be a pair that lost its word.
  long noAnswerKey = -1;
  std::size_t questions = 0;
  std::vector<std::pair<std::string, std::size_t>> blank;
  for (const auto& [key, r] : keys)
    if (IsNoAnswerWord(c.Text(r, 0)))
      blank.emplace_back(key, r);
    else
      ++questions;
  if (blank.size() == 1) {
    const auto& [key, r] = blank.front();
    noAnswerKey = PlainKey(key);
    const std::string text = c.Text(r, 1);
    if (!text.empty() && text.find_first_of(" ()-?.") == std::string::npos)
      c.KeyWarning(where(key, r), c.Name(0) + " is empty, so this is the no-answer record, never asked; its " +
                                      c.Name(1) + " '" + text +
                                      "' is shown only for a question left unanswered. If it is a pair, write its "
                                      "word");
  } else if (blank.size() > 1) {
    std::string all;
    for (const auto& [key, r] : blank)
      all += (all.empty() ? "" : ", ") + key;
    for (const auto& [key, r] : blank)
      c.KeyFault(where(key, r), c.Name(0) + " is empty, as in keys " + all +
                                    "; only one record, the no-answer record, may leave it empty: write the word "
                                    "of each pair");
  }
  if (questions < kFewestWordQuestions)
    c.Fault("the list has " + dbf::Count(questions, "pair") + " with a word; a question offers five different "
            "answers, so it needs at least " + std::to_string(kFewestWordQuestions));
  const auto isNoAnswer = [noAnswerKey](const std::string& key) { return noAnswerKey >= 0 && PlainKey(key) == noAnswerKey; };
  // A question offers the answers of five records: an answer shared by two
  // records, or equal to its own word, makes a question unfair.
  std::map<std::string, std::string> answers;
  for (const auto& [key, r] : keys) {
    const std::string word = c.Text(r, 0), answer = c.Text(r, 1);
    const bool noAnswer = isNoAnswer(key);
    // The no-answer record may be blank; it is only ever shown as an answer.
    if (!noAnswer) {
      if (answer.empty())
        c.KeyFault(where(key, r), c.Name(1) + " is empty");
      if (Length(word) > kMaxWordLength)
        c.KeyFault(where(key, r), "the word '" + word + "' is longer than " + std::to_string(kMaxWordLength) +
                                      " characters");
      if (!word.empty() && word == answer)
        c.KeyFault(where(key, r), "the word is its own " + c.Name(1));
      // What the review shows for a question left unanswered, in a list
      // without its own no-answer record.
      if (answer == kBuiltInNoAnswer)
        c.KeyFault(where(key, r), "the answer '" + answer +
                                      "' is what the review shows for a question left unanswered; write another");
      // Nothing the program trips over, but the question tests nothing.
      const std::string affix = antonyms ? NegatingAffix(word, answer) : std::string();
      if (!affix.empty()) {
        const std::string by = affix.find('/') == std::string::npos ? "the negating affix " : "the affixes ";
        c.KeyWarning(where(key, r), "'" + word + "' and '" + answer + "' differ only by " + by + affix +
                                        "; the answer is found by its spelling");
      }
    }
    if (Length(answer) > kMaxAnswerLength)
      c.KeyFault(where(key, r), "the answer '" + answer + "' is longer than " + std::to_string(kMaxAnswerLength) +
                                    " characters");
    if (answer.empty())
      continue;
    const auto [it, fresh] = answers.try_emplace(answer, key);
    if (!fresh)
      c.KeyFault(where(key, r), "the answer '" + answer + "' is also the answer of key " + it->second);
  }

  // The keys each record keeps out of its questions' choices.
  std::map<long, std::set<long>> avoid;
  if (c.Has(dbf::kAvoidSlot))
    for (const auto& [key, r] : keys) {
      const long k = PlainKey(key);
      if (isNoAnswer(key))
        continue;
      const std::string text = c.Text(r, dbf::kAvoidSlot);
      const std::optional<std::vector<long>> list = dbf::ParseKeyList(text);
      if (!list) {
        c.KeyFault(where(key, r), c.Name(dbf::kAvoidSlot) + " '" + text +
                                      "' is not a list of keys; write the keys separated by blanks (\"12 40\")");
        continue;
      }
      for (long v : *list) {
        const std::string named = std::to_string(v);
        if (v == k)
          c.KeyFault(where(key, r), c.Name(dbf::kAvoidSlot) + " names the record's own key");
        else if (v == noAnswerKey)
          c.KeyFault(where(key, r), c.Name(dbf::kAvoidSlot) + " names key " + named +
                                        ", the no-answer record, which is never a choice");
        else if (!byKey.count(named))
          c.KeyFault(where(key, r), c.Name(dbf::kAvoidSlot) + " names key " + named + ", which has no record");
        else
          avoid[k].insert(v);
      }
    }
  const auto apart = [&avoid](long a, long b) {
    const auto in = [&avoid](long x, long y) {
      const auto it = avoid.find(x);
      return it != avoid.end() && it->second.count(y);
    };
    return in(a, b) || in(b, a);
  };

  if (c.Has(dbf::kPosSlot)) {
    std::map<std::string, std::size_t> perPart;
    for (const auto& [key, r] : keys) {
      if (isNoAnswer(key))
        continue;
      // As the program reads it: without blanks, in any case.
      std::string pos = c.Text(r, dbf::kPosSlot);
      pos.erase(0, pos.find_first_not_of(' '));
      for (char& ch : pos)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (pos.empty())
        c.KeyWarning(where(key, r), "no " + c.Name(dbf::kPosSlot) +
                                        ": its choices are drawn from every part of speech");
      else if (!IsPartOfSpeech(pos))
        c.KeyFault(where(key, r), c.Name(dbf::kPosSlot) + " '" + pos + "' is not one of n, v, adj, adv");
      else
        ++perPart[pos];
    }
    for (const auto& [pos, count] : perPart)
      if (count < kChoices)
        c.Warning("only " + dbf::Count(count, "record") + " of " + c.Name(dbf::kPosSlot) + " " + pos +
                  ": their questions take choices of other parts of speech too");
  }

  if (!thesaurus)
    return;
  // A second right answer a learner may meet among the choices.
  std::map<std::string, std::string> keyOfAnswer;
  for (const auto& [key, r] : keys)
    if (!isNoAnswer(key) && !c.Text(r, 1).empty())
      keyOfAnswer.emplace(c.Text(r, 1), key);
  const char* relation = antonyms ? "an antonym" : "a synonym";
  for (const auto& [key, r] : keys) {
    const long k = PlainKey(key);
    if (isNoAnswer(key))
      continue;
    const std::string word = c.Text(r, 0), own = c.Text(r, 1);
    if (word.empty())
      continue;
    const std::set<std::string> related = antonyms ? thesaurus->Antonyms(word) : thesaurus->Synonyms(word);
    for (const std::string& other : related) {
      const auto found = keyOfAnswer.find(other);
      if (found == keyOfAnswer.end() || other == own || apart(k, PlainKey(found->second)))
        continue;
      c.KeyWarning(where(key, r), "WordNet gives '" + other + "' (key " + found->second + ") as " + relation +
                                      " of '" + word + "' too; name " + found->second + " in " +
                                      (c.Has(dbf::kAvoidSlot) ? c.Name(dbf::kAvoidSlot) : std::string("AVOID")) +
                                      " or change one of the two records");
    }
  }
}

std::string Lower(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z')
      ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

void CheckGrammar(const Kind& kind, const dbf::File& sentences, const dbf::File& types,
                  std::vector<std::string>& faults, std::vector<std::string>& warnings) {
  std::set<std::string> typeKeys;
  CheckTypes(*FindKind("types"), types, faults, &typeKeys);
  // The program finds a type written in another case when no record has it
  // exactly, and only when one record has it so.
  std::map<std::string, std::vector<std::string>> typesByLower;
  for (const std::string& t : typeKeys)
    typesByLower[Lower(t)].push_back(t);
  Checker c(kind, sentences, faults, &warnings);
  if (!c.Layout())
    return;
  std::map<std::string, std::size_t> byKey;
  const auto keys = c.Keys(0, byKey);
  auto where = [&](const std::string& key, std::size_t r) {
    return key + " (row " + std::to_string(c.Row(r)) + ")";
  };
  if (sentences.size() == 0)
    c.Fault("the table has no records; it needs at least one sentence");
  const std::string typeFile = types.name();
  std::set<std::string> linked;
  for (const auto& [key, r] : keys) {
    // Any record a LINK names is a correction, never asked.
    if (byKey.count(c.Text(r, 4)))
      linked.insert(c.Text(r, 4));
    if (c.Text(r, 1).empty())
      c.KeyFault(where(key, r), c.Name(1) + " is empty");
    const std::string correct = c.Text(r, 2);
    if (correct.empty()) {
      c.KeyFault(where(key, r), c.Name(2) + " is not set");
      continue;
    }
    if (correct == "True")
      continue;
    const std::string type = c.Text(r, 3);
    const auto near = typesByLower.find(Lower(type));
    if (type.empty())
      c.KeyFault(where(key, r), "an incorrect sentence without an error type");
    else if (typeKeys.count(type))
      ;
    else if (near != typesByLower.end() && near->second.size() == 1)
      c.KeyWarning(where(key, r), "the error type '" + type + "' is written '" + near->second.front() + "' in " + typeFile +
                            "; its help is shown, but write it the same in both");
    else
      c.KeyFault(where(key, r), "the error type '" + type + "' has no record in " + typeFile);
    const std::string link = c.Text(r, 4);
    if (link.empty()) {
      c.KeyFault(where(key, r), "an incorrect sentence without a link to its correction");
      continue;
    }
    const auto target = byKey.find(link);
    if (target == byKey.end()) {
      c.KeyFault(where(key, r), c.Name(4) + " " + link + " names no record");
      continue;
    }
    if (link == key) {
      c.KeyFault(where(key, r), "the sentence links to itself");
      continue;
    }
    const std::size_t t = target->second;
    if (c.Text(t, 1).empty())
      c.KeyFault(where(key, r), "its correction, key " + link + ", has an empty " + c.Name(1));
    // The summaries show the correction's error type, the question shows its own.
    const std::string linkedType = c.Text(t, 3);
    if (linkedType != type)
      c.KeyFault(where(key, r), "its correction, key " + link + ", has the error type '" + linkedType + "' instead of '" +
                          type + "'");
  }
  // The questions are the records no link names.
  if (!keys.empty() && linked.size() >= keys.size())
    c.Fault("every record is named by a LINK, so none is a question");
}

// Read by name, as the program reads it; each word's meaning in a pair once,
// and never empty.
void CheckGloss(const Kind& kind, const dbf::File& file, std::vector<std::string>& faults,
                std::vector<std::string>& warnings) {
  Checker c(kind, file, faults, &warnings);
  if (!c.Layout())
    return;
  std::map<std::pair<std::string, std::string>, std::size_t> seen;
  for (std::size_t r = 0; r < file.size(); ++r) {
    const std::string rec = "row " + std::to_string(c.Row(r));
    const std::string word = c.Text(r, 0), partner = c.Text(r, 1);
    if (word.empty()) {
      c.Fault(rec + ": WORD is empty");
      continue;
    }
    const std::string shown = "'" + word + "'" + (partner.empty() ? "" : " with '" + partner + "'");
    if (c.Text(r, 3).empty())
      c.Fault(rec + ": " + shown + " has no DEFINITION");
    const auto [it, fresh] = seen.try_emplace({word, partner}, r);
    if (!fresh)
      c.Fault(rec + ": " + shown + " is also row " + std::to_string(c.Row(it->second)) +
              "; only the first is ever shown");
  }
}

} // namespace

bool IsNoAnswerWord(std::string_view word) { return word.empty(); }

CheckReport CheckBanks(const Kind& kind, const std::vector<const dbf::File*>& files, const WordRelations* thesaurus) {
  CheckReport report;
  std::vector<std::string>& faults = report.faults;
  const std::string name = kind.name;
  if (name == "grammar") {
    if (files.size() != 2)
      throw BankError("the grammar kind checks two tables together: the sentence bank and the error-type table");
    CheckGrammar(kind, *files[0], *files[1], faults, report.warnings);
    WriterWarnings(*files[0], ShapeOf(kind), report.warnings);
    WriterWarnings(*files[1], ShapeOf(*FindKind("types")), report.warnings);
  } else {
    for (const dbf::File* f : files) {
      if (name == "types")
        CheckTypes(kind, *f, faults, nullptr);
      else if (name == "gloss")
        CheckGloss(kind, *f, faults, report.warnings);
      else
        CheckWords(kind, *f, faults, report.warnings, thesaurus);
      WriterWarnings(*f, ShapeOf(kind), report.warnings);
    }
  }
  return report;
}

} // namespace lq::bank
