#pragma once
// Complete banks of each kind as CSV, in the very form dump writes them, so
// that a round trip can be compared byte for byte.
#include "support/BankSizes.h"

#include <QString>
#include <QStringList>

namespace lqtest {

inline QString GrammarCsv() {
  QStringList lines{"NUMBER_SET,SENTENCE,CORRECT,ERROR_TYPE,LINK"};
  for (int k = 0; k < lq::kGrammarQuestionCount; ++k) {
    if (k == 2)
      lines << QString::fromUtf8("2,\"He said \"\"non\"\", at the café.\",True,,");
    else if (k == 3)
      lines << "3," + QString(254, 'w') + ",True,,";
    else if (k % 2 == 0)
      lines << QString("%1,Sentence %1 is right.,True,,").arg(k);
    else
      lines << QString("%1,Sentence %1 is wrong.,False,%2,%3").arg(k).arg(k % 3 ? "Agreement" : "Articles").arg(lq::kGrammarQuestionCount + k);
  }
  for (int k = 1; k < lq::kGrammarQuestionCount; k += 2)
    lines << QString("%1,Sentence %2 corrected.,True,%3,").arg(lq::kGrammarQuestionCount + k).arg(k).arg(k % 3 ? "Agreement" : "Articles");
  return lines.join('\n') + '\n';
}

inline QString TypesCsv() {
  return QString::fromUtf8("TYPE,EXPLAIN,NOTE\n"
                           "Agreement,The verb agrees with its subject.,\"he goes, they go\"\n"
                           "Articles,“An” before a vowel sound; déjà vu.,\n");
}

inline QString WordsCsv(const char* answer, int last) {
  QStringList lines{QString("WORD,%1,REC_NUM").arg(answer)};
  for (int k = 0; k < last; ++k)
    lines << QString("word%1,answer%1,%1").arg(k);
  lines << QString(",-,%1").arg(last); // the no-answer record
  return lines.join('\n') + '\n';
}

} // namespace lqtest
