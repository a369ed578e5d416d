#pragma once
#include "platform/Controls.h"
#include "platform/Form.h"

#include <QString>

#include <functional>

class QFileDialog;

namespace lq {

// "Options": the program's settings, an entry each, one under the other.
// Now only the question banks; each new setting is one more entry.
class TOptions : public Form {
  Q_OBJECT
public:
  TOptions();

  // The question banks: which are in use, a teacher's folder chosen, the
  // shipped set again.
  Label* BanksLine;
  Button* BanksButton;   // "Question banks…"
  Button* ShippedButton; // "Shipped banks"
  BitBtn* BitBtn1;       // OK: closes

  void BanksButtonClick();
  void ShippedButtonClick();
  void BitBtn1Click();

  // Whether the bank in use changed while the dialog was open.
  bool BanksChanged() const { return banksChanged_; }

protected:
  void resizeEvent(QResizeEvent* e) override;

private:
  void ShowBanks();
  void Choose(const QString& dir);
  // The design place of entry `index`, from the top.
  static int EntryTop(int index);
  bool banksChanged_ = false;
};

// "Questions: <folder>" in `label`'s width, the folder's name elided in the
// middle; the full path as its tooltip and accessible description.
void ShowBankIn(QLabel* label, const QString& prefix);

} // namespace lq
