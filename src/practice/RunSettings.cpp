#include "practice/RunSettings.h"

#include "platform/Convert.h"
#include "practice/Run.h"

#include <QLineEdit>

namespace lq::practice {

RunSettings ReadRunSettings(const QLineEdit* minutes, const QLineEdit* seconds, const QLineEdit* count,
                            const QLineEdit* list) {
  RunSettings s;
  s.minutes = StrToInt16(minutes->text());
  s.seconds = StrToInt16(seconds->text());
  s.count = StrToInt16(count->text());
  // The run's tables hold 50 positions: a count outside them must never
  // reach a draw.
  if (s.count < 1 || s.count > kMaxQuestions)
    throw ConvertError(
        QString("'%1' is not a number of questions from 1 to 50").arg(count->text()).toStdString());
  if (list) {
    s.section = Section::Vocabulary;
    s.list = list->text() == QLatin1String("Ant") ? WordList::Antonyms : WordList::Synonyms;
  }
  return s;
}

} // namespace lq::practice
