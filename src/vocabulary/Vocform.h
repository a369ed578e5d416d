#pragma once
#include "Form.h"

#include <QLineEdit>

namespace lq {

// The vocabulary practice screen.
class TVocab : public Form {
  Q_OBJECT
public:
  TVocab();
  QLineEdit* Edit1; // minutes of the section clock
  QLineEdit* Edit2; // seconds of the section clock
  QLineEdit* Edit3; // hidden: the number of questions
  QLineEdit* Edit8; // hidden: "Ant" or "Syn"
};

} // namespace lq
