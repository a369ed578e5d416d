#pragma once
#include "Form.h"

#include <QLineEdit>

namespace lq {

// The grammar and reading practice screen.
class TGrammarSect : public Form {
  Q_OBJECT
public:
  TGrammarSect();
  QLineEdit* Edit1; // minutes of the section clock
  QLineEdit* Edit2; // seconds of the section clock
  QLineEdit* Edit3; // hidden: the number of questions
};

} // namespace lq
