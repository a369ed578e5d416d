// The invariants of the banks we ship: what the screens rely on, and what
// makes a question fair.
#include "support/BankSizes.h"
#include "services/DataDir.h"
#include "services/Glossary.h"
#include "services/Table.h"
#include "support/TestSupport.h"
#include "grammar/Helpform.h"
#include "vocabulary/Vocform.h"
#include "bank/Bank.h"
#include "bank/Kinds.h"

#include <QFile>
#include <QFontMetrics>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using lq::Table;

namespace {
// The folder is read from the environment at every call, so no path is kept between slots. An
// unset variable gives an empty string, which the two helpers below pass on as it is.
QString dataDir() { return qEnvironmentVariable("LEXIQUANT_CUE_DIR"); }

// An empty path from the lookup means the bank is not there. The slots turn that into a skip, not
// a failure, so a tree in which no bank has been built still passes.
bool present(const QString& name) { return !lq::FindFileNoCase(dataDir(), name).isEmpty(); }

// The index names the field whose values a slot later hands to FindKey: NUMBER_SET for sentences,
// TYPE for glossary names, REC_NUM for word lists. Because the table is opened here, anything else
// it needs, such as a shape, has to be set before this call.
void openTable(Table& t, const QString& name, const QString& index) {
  t.SetDatabaseName(dataDir());
  t.SetTableName(name);
  t.SetIndexFieldNames(index);
  t.SetReadOnly(true);
  t.Open();
}

// A word's lines in a wrapped label of the given width.
int wrappedHeight(const QLabel* label, const QString& text) {
  // The 100000 pixels of height leave the label's width as the only limit, so the result is the
  // height the text needs, not the height it is given. Callers compare it with the label's own
  // height.
  return QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, text).height();
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data only fills the
// rows for the slot it is named after. The class has no data members, so no slot depends on what
// another left behind, and each one that opens tables opens its own.
class TestShippedBanks : public QObject {
  Q_OBJECT

private slots:
  // Walks the records that can be drawn as questions, keyed 0 up to the question count. A sentence
  // marked correct is only counted. A wrong one is followed through its link to a second record,
  // which must be marked correct, carry the same type and hold a different sentence.
  void grammarBank() {
    if (!present("TESTFILE.dbf") || !present("TYPE.dbf"))
      QSKIP("the grammar bank is not built");
    Table types;
    openTable(types, "TYPE", "TYPE");
    Table bank;
    openTable(bank, "TESTFILE", "NUMBER_SET");

    // Only the wrong sentences are counted here, by type; the two totals are judged after the
    // loop, once the whole range has been seen.
    QMap<QString, int> typeUse;
    QSet<QString> sentences;
    int correct = 0;
    for (int k = 0; k < lq::kGrammarQuestionCount; ++k) {
      const QString key = QString::number(k);
      QVERIFY2(bank.FindKey(key), qPrintable("no record " + key));
      const QString sentence = bank.FieldAsString(1);
      QVERIFY2(!sentence.isEmpty() && sentence.size() <= 200, qPrintable(key));
      QVERIFY2(!sentences.contains(sentence), qPrintable("sentence twice: " + sentence));
      sentences.insert(sentence);
      if (bank.FieldAsBoolean(2)) {
        ++correct;
        continue;
      }
      // Type and link are copied out before the table moves. FindKey(link) below makes the
      // correction the current record, and from then on the same field numbers read the
      // correction, not the question.
      const QString type = bank.FieldAsString(3);
      const QString link = bank.FieldAsString(4);
      // A link that is empty or not a number becomes 0 in toInt() and so fails here too, before it
      // can be looked up as if it were question 0.
      QVERIFY2(link.toInt() >= lq::kGrammarQuestionCount, qPrintable(key + " links to " + link)); // never drawn as a question
      QVERIFY2(types.FindKey(type), qPrintable(key + ": no glossary entry for " + type));
      QVERIFY2(type.size() <= 30, qPrintable(type));
      ++typeUse[type];
      QVERIFY2(bank.FindKey(link), qPrintable(key + ": no correction " + link));
      QVERIFY2(bank.FieldAsBoolean(2), qPrintable("correction " + link + " is not marked correct"));
      QCOMPARE(bank.FieldAsString(3), type);
      QVERIFY2(bank.FieldAsString(1) != sentence, qPrintable("correction " + link + " changes nothing"));
    }
    // Both ends are allowed: 256 and 384 pass, 255 and 385 fail. The corrections lie outside the
    // loop's range, so they do not swell the count of correct sentences.
    QVERIFY2(correct >= 256 && correct <= 384, qPrintable(QString("%1 correct of %2").arg(correct).arg(lq::kGrammarQuestionCount)));
    // A glossary entry that no wrong sentence uses never enters the map, so this counts types in
    // use, not entries in the glossary. The loop below then asks at least ten sentences of each.
    QVERIFY2(typeUse.size() >= 15 && typeUse.size() <= 25, qPrintable(QString("%1 types").arg(typeUse.size())));
    for (auto it = typeUse.cbegin(); it != typeUse.cend(); ++it)
      QVERIFY2(it.value() >= 10, qPrintable(QString("%1 used %2 times").arg(it.key()).arg(it.value())));
  }

  // Every glossary entry fits the help dialog it is shown in.
  void glossaryFitsTheHelpDialog() {
    if (!present("TYPE.dbf"))
      QSKIP("the glossary is not built");
    lqtest::Harness h;
    auto* help = new lq::THelp;
    // Shown before anything is measured, since wrappedHeight() takes its font and width from the
    // labels as they stand in the dialog.
    help->Show();
    Table types;
    openTable(types, "TYPE", "TYPE");
    QCOMPARE(types.RecordCount() >= 15, true);
    // Walk the glossary by the names the sentence bank uses.
    Table bank;
    openTable(bank, "TESTFILE", "NUMBER_SET");
    QSet<QString> names;
    // A set, because many sentences share one type and each entry needs measuring once. The
    // verdict is read only when the key was found; a missing record is passed over here, as
    // grammarBank() fails on it.
    for (int k = 0; k < lq::kGrammarQuestionCount; ++k)
      if (bank.FindKey(QString::number(k)) && !bank.FieldAsBoolean(2))
        names.insert(bank.FieldAsString(3));
    for (const QString& name : names) {
      QVERIFY(types.FindKey(name));
      const QString explain = types.FieldAsString(1), example = types.FieldAsString(2);
      QVERIFY2(explain.size() <= 200, qPrintable(name));
      // The blank before "Right: " makes the correction follow the wrong sentence on the same
      // text: "Wrong: He go. Right: He goes." passes, while a text that starts with "Right: "
      // fails.
      QVERIFY2(example.startsWith("Wrong: ") && example.contains(" Right: "), qPrintable(name + ": " + example));
      QVERIFY2(wrappedHeight(help->Label1, explain) <= help->Label1->height(), qPrintable(name + " explanation"));
      QVERIFY2(wrappedHeight(help->Label2, example) <= help->Label2->height(), qPrintable(name + " example"));
    }
    help->Release();
  }

  void wordLists_data() {
    // The column "last" is the key of a list's closing record, which holds no pair. The keys run
    // from 0 to last, so a last of 3 would mean four records, three of them questions.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("last");
    QTest::newRow("antonyms") << "Ant.dbf" << lq::kAntonymCount;
    QTest::newRow("synonyms") << "Syn.dbf" << lq::kSynonymCount;
  }
  void wordLists() {
    QFETCH(QString, file);
    QFETCH(int, last);
    if (!present(file))
      QSKIP("the list is not built");
    Table list;
    openTable(list, file, "REC_NUM");
    QCOMPARE(list.RecordCount(), last + 1);
    // Maps each answer to the key that first used it, so that a repeat can be reported with both
    // keys. Answers must be unique across the list, the closing record's included.
    QMap<QString, int> answerOf;
    QSet<QString> words;
    for (int k = 0; k <= last; ++k) {
      QVERIFY2(list.FindKey(QString::number(k)), qPrintable(QString::number(k)));
      const QString word = list.FieldAsString(0), answer = list.FieldAsString(1);
      QVERIFY2(!answerOf.contains(answer), qPrintable(QString("'%1' answers %2 and %3").arg(answer).arg(answerOf.value(answer)).arg(k)));
      answerOf.insert(answer, k);
      // The closing record has already passed the test for a repeated answer. Its answer is a
      // fixed text, and the rules below are for real pairs, so the loop leaves it here.
      if (k == last) {
        QCOMPARE(answer, QString("(no answer)"));
        continue;
      }
      QVERIFY2(!words.contains(word), qPrintable("word twice: " + word));
      words.insert(word);
      QVERIFY2(word != answer, qPrintable(word));
      QVERIFY2(word.size() <= 14 && answer.size() <= 12, qPrintable(word + "/" + answer));
      // Comparing a text with its lower-case form rejects any capital but lets hyphens and other
      // signs through, as they have no case.
      QVERIFY2(word == word.toLower() && answer == answer.toLower(), qPrintable(word + "/" + answer));
      QVERIFY2(!word.isEmpty() && !answer.isEmpty(), qPrintable(QString::number(k)));
    }
  }

  // Each word of each pair of both lists, a row: its meaning is of the part
  // of speech its list gives the pair, and does not define the word by
  // itself; or WordNet has no sense in that part of speech, and the pair
  // is listed so, in data/banks/gloss-none.txt. Each pair has been read by
  // hand, in data/gloss-reviewed.txt.
  void glossFitsItsPair_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("pos");
    QTest::addColumn<QString>("listed"); // "ant,word,answer", as data/gloss-reviewed.txt names the pair
    // A skip inside a _data slot skips the whole test, so the slot below never runs without rows.
    if (!present("Ant.dbf") || !present("Syn.dbf") || !present("Gloss.dbf"))
      QSKIP("the lists or the glossary are not built");
    for (const auto& [file, last] : {std::pair{QString("Ant.dbf"), lq::kAntonymCount}, {"Syn.dbf", lq::kSynonymCount}}) {
      Table list;
      // The shape has to be set before openTable() opens the table, because the part of speech is
      // read below by its slot in that shape and not by a plain field number.
      list.SetShape(file == "Ant.dbf" ? &lq::dbf::AntonymShape() : &lq::dbf::SynonymShape());
      openTable(list, file, "REC_NUM");
      // Stops short of the closing record, whose "(no answer)" has no meaning to look up.
      for (int k = 0; k < last; ++k) {
        QVERIFY(list.FindKey(QString::number(k)));
        const QString word = list.FieldAsString(0), answer = list.FieldAsString(1);
        const QString pos = list.FieldAsString(int(lq::dbf::kPosSlot));
        const QString pair = file.left(3).toLower() + ',' + word + ',' + answer;
        // Two rows for each record, one for each direction: the second asks for the answer's
        // meaning with the word as its partner. Both carry the same pair name, as a pair is read
        // by hand once. The key in the row's name keeps rows with the same word apart.
        QTest::addRow("%s %d %s", qPrintable(file.left(3)), k, qPrintable(word)) << word << answer << pos << pair;
        QTest::addRow("%s %d %s", qPrintable(file.left(3)), k, qPrintable(answer)) << answer << word << pos << pair;
      }
    }
  }
  // A row can pass in two ways. Either the pair is listed as having no meaning and the glossary
  // indeed has none, or the glossary has one of the right part of speech that does not use the
  // word itself. In both cases the pair must be among those read by hand.
  void glossFitsItsPair() {
    QFETCH(QString, word);
    QFETCH(QString, partner);
    QFETCH(QString, pos);
    QFETCH(QString, listed);
    // "word,partner" -> why its definition may name the word and still
    // explain it; none so far.
    static const QMap<QString, QString> accepted = {};
    static const QMap<QString, QString> posName = {{"n", "noun"}, {"v", "verb"}, {"adj", "adjective"}, {"adv", "adverb"}};
    // Static, so the lambda runs for the first row only and the file is read once for all of them.
    // If the file cannot be opened the map stays empty, and pairs without a meaning then fail
    // further down.
    static const QMap<QString, QString> none = [] {
      QMap<QString, QString> out; // "word,partner" -> POS
      QFile file(QStringLiteral(LEXIQUANT_BANK_SOURCES "/gloss-none.txt"));
      if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : file.readAll().split('\n'))
          if (!line.isEmpty() && !line.startsWith('#')) {
            // A line "a,b,n" becomes the key "a,b" with the value "n". value() gives an empty
            // string for a cell that is not there, so a short line cannot read past the end of the
            // list.
            const QStringList cells = QString::fromUtf8(line).split(',');
            out.insert(cells.value(0) + ',' + cells.value(1), cells.value(2));
          }
      return out;
    }();
    // The pairs read by hand (data/gloss-reviewed.txt): "list,word,partner".
    static const QSet<QString> reviewed = [] {
      QSet<QString> out;
      QFile file(QStringLiteral(LEXIQUANT_BANK_SOURCES "/../gloss-reviewed.txt"));
      // Only the first three cells are kept, so "ant,a,b,note" is stored as "ant,a,b" and anything
      // after the third comma is free text. An unreadable file leaves the set empty, and every row
      // then fails.
      if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : file.readAll().split('\n'))
          if (!line.isEmpty() && !line.startsWith('#'))
            out.insert(QString::fromUtf8(line).section(',', 0, 2));
      return out;
    }();
    static const lq::Glossary gloss = [] {
      lq::Glossary g;
      g.Load({dataDir()});
      return g;
    }();
    // Needed before the list of pairs without a meaning is consulted: with an empty glossary those
    // rows would find nothing and pass for the wrong reason.
    QVERIFY(gloss.size() > 0);
    QVERIFY2(posName.contains(pos), qPrintable(pos));
    QVERIFY2(reviewed.contains(listed), qPrintable(listed + " is not among the pairs read in data/gloss-reviewed.txt"));
    const std::optional<lq::GlossEntry> e = gloss.Find(word, partner);
    const QString pair = word + ',' + partner;
    // Checked in both directions: once a listed pair gains a meaning, this fails until its line is
    // taken off the list. The order matters too, as "a,b" and "b,a" are separate entries.
    if (none.contains(pair)) {
      // The condition inside the message keeps it from reading the definition of an entry that was
      // not found.
      QVERIFY2(!e, qPrintable(pair + " is listed without a meaning, but has one: " + (e ? e->definition : "")));
      QCOMPARE(none.value(pair), pos);
      return;
    }
    QVERIFY2(e, qPrintable("no meaning for " + word + " with " + partner));
    QCOMPARE(e->partOfSpeech, posName.value(pos));
    QVERIFY(!e->definition.isEmpty());
    // The word boundaries make this a search for the whole word: "art" is not found in "party",
    // and "hope" is not found in "hoped". Escaping makes any sign in the word match literally.
    const QRegularExpression itself("\\b" + QRegularExpression::escape(word) + "\\b",
                                    QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!e->definition.contains(itself) || accepted.contains(pair),
             qPrintable(word + " is defined by itself: " + e->definition));
  }
  void glossaryFieldsWithinTheirWidths() {
    if (!present("Gloss.dbf"))
      QSKIP("the glossary is not built");
    // Reads the file itself, not a Table, because the stored field lengths are compared with the
    // layout that the bank kind declares.
    const lq::dbf::File file = lq::dbf::File::Read(QFile::encodeName(lq::FindFileNoCase(dataDir(), "Gloss.dbf")).toStdString());
    const lq::bank::Kind* kind = lq::bank::FindKind("gloss");
    QVERIFY(kind);
    for (const lq::bank::Column& col : kind->columns) {
      const auto f = file.FindField(col.name);
      QVERIFY2(f, col.name);
      QCOMPARE(file.fields()[*f].length, col.width);
      // The two length checks together leave one place free: in a field 10 wide, 9 characters pass
      // and 10 fail.
      for (std::size_t r = 0; r < file.size(); ++r) {
        const QString text = QString::fromStdString(file.Text(r, *f));
        QVERIFY2(text.size() <= qsizetype(col.width), qPrintable(text));
        // A text cut at its field's end would stop mid-word.
        QVERIFY2(qsizetype(text.size()) < qsizetype(col.width), qPrintable(QString(col.name) + ": " + text));
        QVERIFY2(text == text.trimmed(), qPrintable(text));
      }
    }
  }

  // The rivals kept on purpose, each kept out of the other's questions, and
  // a part of speech for every record, each with enough records to fill a
  // question's five choices.
  void wordListChoices_data() {
    // An entry "4:99" says that record 4 names record 99 as a rival to keep out of its choices.
    // Two records may name the same one, as 72 and 103 both name 141.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("avoid"); // key:keys, by key
    QTest::newRow("antonyms") << "Ant.dbf" << lq::kAntonymCount
                              << "4:99 5:280 72:141 84:182 103:141 125:93 149:159 162:135 180:252 223:143 256:43 257:268 "
                                 "263:87";
    QTest::newRow("synonyms") << "Syn.dbf" << lq::kSynonymCount
                              << "1:140 31:32 67:38 84:216 87:268 93:342 103:35 111:338 134:177 146:293 164:240 179:321 "
                                 "183:264 215:206 239:164 244:136 296:71 307:341 333:27 345:98";
  }
  void wordListChoices() {
    QFETCH(QString, file);
    QFETCH(int, last);
    QFETCH(QString, avoid);
    if (!present(file))
      QSKIP("the list is not built");
    Table list;
    list.SetShape(file == "Ant.dbf" ? &lq::dbf::AntonymShape() : &lq::dbf::SynonymShape()); // fields as the program finds them
    openTable(list, file, "REC_NUM");
    QVERIFY(list.HasField(int(lq::dbf::kAvoidSlot)) && list.HasField(int(lq::dbf::kPosSlot)));
    QStringList avoided;
    QMap<QString, int> perPart;
    for (int k = 0; k < last; ++k) {
      QVERIFY2(list.FindKey(QString::number(k)), qPrintable(QString::number(k)));
      const QString keys = list.FieldAsString(int(lq::dbf::kAvoidSlot)), pos = list.FieldAsString(int(lq::dbf::kPosSlot));
      QVERIFY2(QStringList({"n", "v", "adj", "adv"}).contains(pos), qPrintable(QString("%1: '%2'").arg(k).arg(pos)));
      ++perPart[pos];
      if (keys.isEmpty())
        continue;
      avoided << QString("%1:%2").arg(k).arg(keys);
      // A rival must be another real pair: neither the record itself nor the closing record, whose
      // key is last. The look-up moves the table, so record k is found again afterwards.
      for (const QString& key : keys.split(' ')) {
        QVERIFY2(key.toInt() >= 0 && key.toInt() < last && key.toInt() != k, qPrintable(QString("%1: %2").arg(k).arg(key)));
        QVERIFY2(list.FindKey(key), qPrintable(key));
        QVERIFY(list.FindKey(QString::number(k)));
      }
    }
    // Compares the whole list in key order, so adding, dropping or changing a rival in the bank
    // fails until the expected text above is changed with it.
    QCOMPARE(avoided.join(' '), avoid);
    // Only parts of speech that occur in the list are in this map, so one that no record uses is
    // not asked for five.
    for (auto it = perPart.cbegin(); it != perPart.cend(); ++it)
      QVERIFY2(it.value() >= 5, qPrintable(QString("%1 %2").arg(it.value()).arg(it.key())));
  }

  // With Debian's WordNet, the only rivals it names that no AVOID keeps out
  // are the ones read and judged none.
  void noRivalThatWordNetKnows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("judged"); // "key rival": WordNet's sense, not the question's
    QTest::newRow("antonyms") << "antonyms" << "Ant.dbf" << QStringList{"61 8", "152 61"};
    QTest::newRow("synonyms") << "synonyms" << "Syn.dbf" << QStringList{};
  }
  void noRivalThatWordNetKnows() {
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(QStringList, judged);
    const QString wordnet = "/usr/share/wordnet";
    if (!QFile::exists(wordnet + "/index.noun"))
      QSKIP("Debian's wordnet-base is not installed");
    if (!present(file))
      QSKIP("the list is not built");
    const lq::bank::Thesaurus thesaurus = lq::bank::Thesaurus::Open(wordnet.toStdString());
    const lq::dbf::File list = lq::dbf::File::Read(QFile::encodeName(lq::FindFileNoCase(dataDir(), file)).toStdString(),
                                                   file.toStdString());
    const lq::bank::CheckReport report =
        lq::bank::CheckBanks(*lq::bank::FindKind(kind.toStdString()), {&list}, &thesaurus);
    QVERIFY2(report.faults.empty(), report.faults.empty() ? "" : report.faults.front().c_str());
    QStringList rivals;
    // Keeps the key of the question and the key of the rival, and drops the row and the word. A
    // warning "key 61 (row 62): warning: WordNet gives 'x' (key 8)" would become "61 8", the form
    // used in the rows above.
    static const QRegularExpression warning(R"(key (\d+) \(row \d+\): warning: WordNet gives '.*' \(key (\d+)\))");
    for (const std::string& w : report.warnings) {
      const QRegularExpressionMatch m = warning.match(QString::fromStdString(w));
      // A warning worded in any other way fails here, so a new kind of warning cannot go
      // unnoticed.
      QVERIFY2(m.hasMatch(), w.c_str());
      rivals << m.captured(1) + ' ' + m.captured(2);
    }
    // An exact match: a judged rival that is no longer reported fails just as a new one does.
    QCOMPARE(rivals, judged);
  }

  // The rule that keeps spelling from answering an antonym question, which
  // lexiquant-bank check also warns of.
  void negatingAffix_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("affix"); // empty: not such a pair
    QTest::newRow("im- put on") << "possible" << "impossible" << "im-";
    QTest::newRow("in- taken off") << "infinite" << "finite" << "in-";
    QTest::newRow("il-") << "legal" << "illegal" << "il-";
    QTest::newRow("ir-") << "rational" << "irrational" << "ir-";
    QTest::newRow("un-") << "lock" << "unlock" << "un-";
    QTest::newRow("un- on a short stem") << "undo" << "do" << "un-";
    QTest::newRow("dis-") << "satisfied" << "dissatisfied" << "dis-";
    QTest::newRow("non- with a hyphen") << "toxic" << "non-toxic" << "non-";
    QTest::newRow("mis-") << "trust" << "mistrust" << "mis-";
    QTest::newRow("a-") << "typical" << "atypical" << "a-";
    QTest::newRow("an-") << "aerobic" << "anaerobic" << "an-";
    QTest::newRow("anti-") << "social" << "antisocial" << "anti-";
    QTest::newRow("de-") << "activate" << "deactivate" << "de-";
    QTest::newRow("mal-") << "function" << "malfunction" << "mal-";
    QTest::newRow("dys-") << "functional" << "dysfunctional" << "dys-";
    QTest::newRow("counter-") << "productive" << "counterproductive" << "counter-";
    QTest::newRow("any case") << "Legal" << "ILLEGAL" << "il-";
    QTest::newRow("-less put on") << "hope" << "hopeless" << "-less";
    // For a pair of endings the name follows the order of the two words: careful/careless gives
    // "-ful/-less", harmless/harmful the reverse. A prefix is named alike whichever word carries
    // it, as the im- and in- rows show.
    QTest::newRow("-ful and -less") << "careful" << "careless" << "-ful/-less";
    QTest::newRow("-less and -ful") << "harmless" << "harmful" << "-less/-ful";
    QTest::newRow("their adverbs") << "carefully" << "carelessly" << "-fully/-lessly";
    QTest::newRow("their nouns") << "carefulness" << "carelessness" << "-fulness/-lessness";
    // From here on the expected text is empty. These rows guard against matching too much: an
    // affix counts only when the rest of the word is the other word, or its stem.
    QTest::newRow("unrelated words") << "frugal" << "extravagant" << "";
    QTest::newRow("an affix on an unrelated stem") << "docile" << "unruly" << "";
    QTest::newRow("-ful twice") << "careful" << "carefully" << "";
    QTest::newRow("two negating prefixes") << "unarmed" << "disarmed" << "";
    QTest::newRow("the same word") << "legal" << "legal" << "";
  }
  void negatingAffix() {
    QFETCH(QString, word);
    QFETCH(QString, answer);
    QFETCH(QString, affix);
    QCOMPARE(QString::fromStdString(lq::bank::NegatingAffix(word.toStdString(), answer.toStdString())), affix);
  }

  void antonymsAreNotFoundBySpelling() {
    if (!present("Ant.dbf"))
      QSKIP("the list is not built");
    Table list;
    openTable(list, "Ant.dbf", "REC_NUM");
    // Collects every offending pair before failing, so one run names them all.
    QStringList pairs;
    for (int k = 0; k < lq::kAntonymCount; ++k) {
      QVERIFY2(list.FindKey(QString::number(k)), qPrintable(QString::number(k)));
      const QString word = list.FieldAsString(0), answer = list.FieldAsString(1);
      const std::string affix = lq::bank::NegatingAffix(word.toStdString(), answer.toStdString());
      if (!affix.empty())
        pairs << QString("%1 %2/%3 (%4)").arg(k).arg(word, answer, QString::fromStdString(affix));
    }
    QVERIFY2(pairs.isEmpty(), qPrintable(pairs.join("; ")));
  }

  // The asked word and the five choices each stay on one line of their label.
  void wordsFitTheVocabularyScreen_data() { wordLists_data(); }
  void wordsFitTheVocabularyScreen() {
    QFETCH(QString, file);
    QFETCH(int, last);
    if (!present(file))
      QSKIP("the list is not built");
    lqtest::Harness h;
    auto* v = new lq::TVocab;
    Table list;
    openTable(list, file, "REC_NUM");
    const QFontMetrics wordFont(v->Label1->font()), choiceFont(v->Label7->font());
    QStringList wide;
    // Goes on to the closing record, because "(no answer)" is measured as a choice too. Its word
    // is left out by the test on k below.
    for (int k = 0; k <= last; ++k) {
      QVERIFY(list.FindKey(QString::number(k)));
      const QString word = list.FieldAsString(0), answer = list.FieldAsString(1);
      if (k < last && wordFont.horizontalAdvance(word) > v->Label1->width())
        wide << QString("%1 (%2 of %3)").arg(word).arg(wordFont.horizontalAdvance(word)).arg(v->Label1->width());
      if (choiceFont.horizontalAdvance(answer) > v->Label7->width())
        wide << QString("%1 (%2 of %3)").arg(answer).arg(choiceFont.horizontalAdvance(answer)).arg(v->Label7->width());
    }
    // Released before the verdict, since a failing QVERIFY2 returns from the slot at once.
    v->Release();
    QVERIFY2(wide.isEmpty(), qPrintable(wide.join(", ")));
  }

  // The program never writes a bank: using them leaves every byte as it was.
  void banksAreUnchangedByReading() {
    const QMap<QString, QString> indexOf = {
        {"TESTFILE.dbf", "NUMBER_SET"}, {"TYPE.dbf", "TYPE"}, {"Ant.dbf", "REC_NUM"}, {"Syn.dbf", "REC_NUM"}};
    QMap<QString, QByteArray> before;
    for (const QString& f : indexOf.keys())
      if (present(f)) {
        QFile file(lq::FindFileNoCase(dataDir(), f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        before.insert(f, file.readAll());
      }
    if (before.isEmpty())
      QSKIP("no bank is built");
    for (int round = 0; round < 3; ++round)
      for (auto it = before.cbegin(); it != before.cend(); ++it) {
        Table t;
        openTable(t, it.key(), indexOf.value(it.key()));
        // Looks up the keys 0, 7, 14 and so on up to 343. The results are ignored on purpose: a
        // key that is not found must leave the file alone just as a hit does.
        for (int k = 0; k < 50; ++k)
          t.FindKey(QString::number(k * 7));
        t.Close();
      }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
      QFile file(lq::FindFileNoCase(dataDir(), it.key()));
      QVERIFY(file.open(QIODevice::ReadOnly));
      QVERIFY2(file.readAll() == it.value(), qPrintable(it.key()));
    }
  }
};

// The class is declared in a .cpp file, so the output of moc for its Q_OBJECT has to be included
// here, after the class.
QTEST_MAIN(TestShippedBanks)
#include "tst_shippedbanks.moc"
