#pragma once
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <unordered_map>

namespace lq {

// A word's meaning as the vocabulary review shows it.
struct GlossEntry {
  QString partOfSpeech; // "noun", "verb" ...; may be empty
  QString definition;
  QString example; // may be empty
};

// The glossary of the word lists, "Gloss.dbf": each word with the partner
// it is paired with, its part of speech, a definition and an example. The
// fields are found by name, as in every bank (WORD, PARTNER, POS,
// DEFINITION, EXAMPLE; only WORD and DEFINITION must be there), so a
// teacher's own glossary may keep fewer or more. A missing or unreadable glossary is an empty one: the
// review then shows no meanings, and says nothing.
class Glossary {
public:
  static const QString kFileName; // "Gloss.dbf"

  // Reads the glossary of the first folder in `dirs` that holds one; an
  // empty folder name is the working directory.
  void Load(const QStringList& dirs);
  bool Loaded() const { return loaded_; }
  int size() const { return int(index_.size()); }

  // The meaning of `word` as the partner of `partner`, else the entry of
  // `word` for any pair (an empty PARTNER), else none. Letters compare
  // without regard to case.
  std::optional<GlossEntry> Find(const QString& word, const QString& partner) const;

private:
  // The table stays as read; only the entry shown is made into text.
  std::optional<dbf::File> file_;
  std::optional<dbf::Layout> layout_;
  std::unordered_map<std::string, std::size_t> index_; // word and partner, folded -> first record
  bool loaded_ = false;
};

} // namespace lq
