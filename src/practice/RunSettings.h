#pragma once
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;

namespace lq::practice {

enum class Section { Grammar, Vocabulary };
enum class WordList { None, Antonyms, Synonyms };

// The set-up of one run, as the menu hands it to a practice screen.
struct RunSettings {
  int count = 0; // questions, 1 to 50
  int minutes = 0; // the time allotted
  int seconds = 0;
  Section section = Section::Grammar;
  WordList list = WordList::None;
  // A run that goes after the learner's past mistakes: the question keys
  // chosen from them (distinct, at most `count`), which the screen's draw
  // asks first, drawing the rest as usual. Absent for an ordinary run.
  std::optional<std::vector<int>> mistakes;

  // The menu allots the same whole seconds to every question.
  int SecondsEach() const { return count > 0 ? (minutes * 60 + seconds) / count : 0; }
};

// Reads what the menu wrote into a practice screen's boxes, once: the time
// allotted and the count as numbers, the count checked against 1 to 50, and
// for the vocabulary (when `list` is given) "Ant" as the antonyms and any
// other text as the synonyms. A text that is not such a number throws a
// ConvertError.
RunSettings ReadRunSettings(const QLineEdit* minutes, const QLineEdit* seconds, const QLineEdit* count,
                            const QLineEdit* list = nullptr);

} // namespace lq::practice
