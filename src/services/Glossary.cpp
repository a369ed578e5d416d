#include "services/Glossary.h"

#include "services/DataDir.h"
#include "services/dbf/Dbf.h"

#include <QFile>

namespace lq {

const QString Glossary::kFileName = QStringLiteral("Gloss.dbf");

namespace {
QString Key(const QString& text) { return text.trimmed().toCaseFolded(); }
} // namespace

void Glossary::Load(const QStringList& dirs) {
  entries_.clear();
  loaded_ = true;
  for (const QString& dir : dirs) {
    const QString path = FindFileNoCase(dir, kFileName);
    if (path.isEmpty())
      continue;
    try {
      const dbf::File file = dbf::File::Read(QFile::encodeName(path).toStdString());
      const auto word = file.FindField("WORD"), definition = file.FindField("DEFINITION");
      if (!word || !definition)
        return; // not a glossary: nothing to show
      const auto partner = file.FindField("PARTNER"), pos = file.FindField("POS"), example = file.FindField("EXAMPLE");
      auto text = [&file](std::size_t r, std::optional<std::size_t> f) {
        return f ? QString::fromStdString(file.Text(r, *f)) : QString();
      };
      for (std::size_t r = 0; r < file.size(); ++r) {
        GlossEntry e{text(r, pos), text(r, definition), text(r, example)};
        if (e.definition.isEmpty())
          continue;
        // The first entry of a pair is the one shown, as a key search finds it.
        const std::pair<QString, QString> key{Key(text(r, word)), Key(text(r, partner))};
        if (!entries_.contains(key))
          entries_.insert(key, std::move(e));
      }
    } catch (const DatabaseError&) {
      entries_.clear(); // a broken glossary shows no meanings
    }
    return;
  }
}

std::optional<GlossEntry> Glossary::Find(const QString& word, const QString& partner) const {
  const QString w = Key(word);
  if (w.isEmpty())
    return std::nullopt;
  auto it = entries_.constFind({w, Key(partner)});
  if (it == entries_.cend())
    it = entries_.constFind({w, QString()});
  if (it == entries_.cend())
    return std::nullopt;
  return *it;
}

} // namespace lq
