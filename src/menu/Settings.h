#pragma once
#include <QString>
#include <QtGlobal>

// Program-wide settings of one practice set-up; nothing is saved.
namespace lq {
extern QString SectionChoice;  // "GramSel", "VocSel", "Toefl", "Toeik"
extern QString TestChoice;     // "Toefl", "Toeik"
extern QString WordListChoice; // "Ant", "Syn"
extern qint16 QuestionCount;   // 1..50 once accepted
extern double AllottedMinutes;
extern double AllottedSeconds;

// Back to the state at program start.
void ResetSettings();
} // namespace lq
