/*
 * Defines the shared settings as plain globals; ResetSettings puts back the same empty and zero
 * values they start with.
 */
#include "menu/Settings.h"

namespace lq {
QString SectionChoice;
QString TestChoice;
QString WordListChoice;
qint16 QuestionCount = 0;
double AllottedMinutes = 0;
double AllottedSeconds = 0;

void ResetSettings() {
  SectionChoice.clear();
  TestChoice.clear();
  WordListChoice.clear();
  QuestionCount = 0;
  AllottedMinutes = 0;
  AllottedSeconds = 0;
}
} // namespace lq
