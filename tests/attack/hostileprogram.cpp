// The program's side of a hostile case, in a process of its own so that a
// hang is a time-out of the test and not of the suite: from the menu, a
// one-question run of SECTION on the banks of DATA_DIR, left to time out
// so that it reaches its results and the journal (LEXIQUANT_JOURNAL, the
// real file, unless "off").
//   hostileprogram grammar|antonyms|synonyms DATA_DIR
// Prints, one a line: "box: TEXT" for each message box, "notice: TEXT" for
// each journal notice, then "practice 0|1" (whether a practice screen was
// ever shown) and "done".
#include "grammar/Gramdata.h"
#include "menu/Begmenu.h"
#include "services/DataDir.h"
#include "services/Journal.h"
#include "support/Runs.h"
#include "vocabulary/Vocform.h"

#include <QApplication>

#include <cstdio>

namespace {

void Say(const QString& what, const QString& text) {
  std::printf("%s: %s\n", qPrintable(what), qPrintable(QString(text).replace('\n', ' ')));
  std::fflush(stdout);
}

class ShowWatch : public QObject {
public:
  explicit ShowWatch(int* shown) : shown_(shown) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && (qobject_cast<lq::TGrammarSect*>(o) || qobject_cast<lq::TVocab*>(o)))
      *shown_ = 1;
    return false;
  }

private:
  int* shown_;
};

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3)
    return 2;
  const QString section = args[1];
  lqtest::Section which = lqtest::Section::Grammar;
  if (section == "antonyms")
    which = lqtest::Section::Antonyms;
  else if (section == "synonyms")
    which = lqtest::Section::Synonyms;
  else if (section != "grammar")
    return 2;

  int shown = 0;
  {
    lqtest::Harness h(true, false);
    lq::SetDataDirectoryForTesting(args[2]);
    if (qEnvironmentVariable("LEXIQUANT_JOURNAL") != "off")
      lq::JournalStore::SetCurrent(nullptr);
    lq::SetJournalNoticeSink([](const QString& text) { Say("notice", text); });
    // A practice screen shown at any moment counts, even under a message
    // box or for an instant.
    ShowWatch watch(&shown);
    app.installEventFilter(&watch);
    lq::TBeginMenu* menu = lqtest::ReachMenu(h);
    if (menu) {
      lqtest::LaunchFromMenu(h, menu, which, 1, 10);
      for (int i = 0; i < 30; ++i) // past the run's 10 s and its notices
        h.clock.Advance(1000);
    }
    for (const QString& text : h.boxTexts)
      Say("box", text);
    lq::CloseJournal();
  }
  std::printf("practice %d\ndone\n", shown);
  return 0;
}
