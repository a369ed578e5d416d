/*
 * Builds a practice screen from run settings and opens its tables before the screen is shown, so
 * that a std::exception from the opening comes back as a value. The order is fixed: the screen is
 * created, its boxes are filled, then Prepare sets up the run and opens the tables. Counting a
 * bank's questions uses short-lived bank objects and makes no screen.
 */
#include "launch/Launch.h"

#include "grammar/Gramdata.h"
#include "platform/Convert.h"
#include "platform/Form.h"
#include "services/GrammarBank.h"
#include "vocabulary/WordBank.h"
#include "vocabulary/Vocform.h"

#include <exception>

namespace lq {

namespace {

// The hand-over boxes as the menu writes them.
template <class Screen>
void HandOver(Screen* s, const practice::RunSettings& settings) {
  s->Edit1->setText(IntToStrWidth(settings.minutes, 2));
  s->Edit2->setText(IntToStrWidth(settings.seconds, 2));
  s->Edit3->setText(QString::number(settings.count));
}

template <class Screen>
PreparedRun Prepare(Screen* s, practice::Run& run, const practice::RunSettings& settings, WayBack wayBack) {
  run.SetWayBack(std::move(wayBack));
  if (settings.mistakes)
    run.SetMistakes(*settings.mistakes);
  try {
    s->OpenTables();
  } catch (const std::exception& e) { // a DatabaseError, or anything else that keeps a table shut
    // Never shown and no handler of it running: it goes at once, so that
    // nothing of the run is left while the learner reads why.
    delete s;
    // The exception outlives the screen, so its text can still be read; run must not be touched,
    // as the grammar run is a member of the deleted screen.
    PreparedRun none;
    const QString why = QString::fromUtf8(e.what());
    // The menu dereferences refused whenever the result tests false, so it is set even when the
    // exception has no text.
    none.refused = TableRefusal{why.isEmpty() ? QStringLiteral("An unexpected error occurred.") : why};
    return none;
  }
  return {s, &run, &s->MediaPlayer1, {s->Button2, s->Button4}, s->QuestionCount(), std::nullopt};
}

} // namespace

PreparedRun PrepareRun(const practice::RunSettings& settings, WayBack wayBack) {
  if (settings.section == practice::Section::Grammar) {
    auto* grammar = new TGrammarSect;
    HandOver(grammar, settings);
    return Prepare(grammar, grammar->GrammarRun(), settings, std::move(wayBack));
  }
  auto* vocab = new TVocab;
  HandOver(vocab, settings);
  const bool antonyms = settings.list == practice::WordList::Antonyms;
  vocab->setWindowTitle(antonyms ? "Antonyms" : "Synonyms");
  // The same codes BankQuestionCount passes to Choose, set before Prepare opens the tables.
  vocab->Edit8->setText(antonyms ? "Ant" : "Syn");
  return Prepare(vocab, vocab->VocabRun(), settings, std::move(wayBack));
}

std::optional<int> BankQuestionCount(const practice::RunSettings& settings) {
  try {
    if (settings.section == practice::Section::Grammar) {
      GrammarBank bank;
      bank.OpenSentenceBank();
      return int(bank.QuestionKeys().size());
    }
    WordBank list;
    list.Choose(settings.list == practice::WordList::Antonyms ? "Ant" : "Syn");
    list.Open();
    return list.N();
  } catch (const std::exception&) {
    // On nullopt the menu skips its count check and goes on; PrepareRun then opens the tables
    // itself and returns the reason.
    return std::nullopt;
  }
}

std::pair<QString, QString> TooFewQuestions(const practice::RunSettings& settings, int has) {
  const bool grammar = settings.section == practice::Section::Grammar;
  const QString what = grammar ? (has == 1 ? "sentence" : "sentences")
                       : settings.list == practice::WordList::Antonyms ? (has == 1 ? "antonym" : "antonyms")
                                                                       : (has == 1 ? "synonym" : "synonyms");
  // For grammar with has at 1 this gives "This bank has 1 sentence;" and "choose 1."
  return {QString("This %1 has %2 %3;").arg(grammar ? "bank" : "list").arg(has).arg(what),
          has == 1 ? QString("choose 1.") : QString("choose %1 or fewer.").arg(has)};
}

void ShowRefusal(const TableRefusal& refusal) { ShowErrorBox(refusal.message); }

} // namespace lq
