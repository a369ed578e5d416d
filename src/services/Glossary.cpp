#include "services/Glossary.h"

#include "services/DataDir.h"
#include "services/dbf/Dbf.h"
#include "services/dbf/Layout.h"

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
      // The fields by name, as every bank's are; a file that is no glossary
      // throws, and shows nothing.
      const dbf::Layout layout(file, dbf::GlossShape());
      auto text = [&](std::size_t r, std::size_t slot) { return QString::fromStdString(layout.Text(file, r, slot)); };
      for (std::size_t r = 0; r < file.size(); ++r) {
        GlossEntry e{text(r, 2), text(r, 3), text(r, 4)};
        if (e.definition.isEmpty())
          continue;
        // The first entry of a pair is the one shown, as a key search finds it.
        const std::pair<QString, QString> key{Key(text(r, 0)), Key(text(r, 1))};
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
