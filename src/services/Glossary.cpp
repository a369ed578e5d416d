#include "services/Glossary.h"

#include "services/DataDir.h"
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

#include <QFile>

namespace lq {

const QString Glossary::kFileName = QStringLiteral("Gloss.dbf");

namespace {

constexpr char kSeparator = '\x1f';

// Letters without regard to case, blanks at the ends left out; plain ASCII
// the quick way, anything else as Qt folds it.
std::string Fold(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded().toStdString();
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string KeyOf(std::string_view word, std::string_view partner) {
  return Fold(word) + kSeparator + Fold(partner);
}

} // namespace

void Glossary::Load(const QStringList& dirs) {
  index_.clear();
  layout_.reset();
  file_.reset();
  loaded_ = true;
  for (const QString& dir : dirs) {
    const QString path = FindFileNoCase(dir, kFileName);
    if (path.isEmpty())
      continue;
    try {
      file_.emplace(dbf::File::Read(QFile::encodeName(path).toStdString()));
      // The fields by name, as every bank's are; a file that is no glossary
      // throws, and shows nothing.
      layout_.emplace(*file_, dbf::GlossShape());
      for (std::size_t r = 0; r < file_->size(); ++r) {
        if (file_->Raw(r, layout_->FieldOf(3)).find_first_not_of(' ') == std::string_view::npos)
          continue; // no definition, no entry
        // The first entry of a pair is the one shown, as a key search finds it.
        index_.try_emplace(KeyOf(layout_->Text(*file_, r, 0), layout_->Text(*file_, r, 1)), r);
      }
    } catch (const DatabaseError&) {
      index_.clear(); // a broken glossary shows no meanings
      layout_.reset();
      file_.reset();
    }
    return;
  }
}

std::optional<GlossEntry> Glossary::Find(const QString& word, const QString& partner) const {
  const std::string w = word.toStdString();
  if (Fold(w).empty() || !file_)
    return std::nullopt;
  auto it = index_.find(KeyOf(w, partner.toStdString()));
  if (it == index_.end())
    it = index_.find(KeyOf(w, {}));
  if (it == index_.end())
    return std::nullopt;
  auto text = [this, r = it->second](std::size_t slot) {
    return QString::fromStdString(layout_->Text(*file_, r, slot));
  };
  return GlossEntry{text(2), text(3), text(4)};
}

} // namespace lq
