#pragma once
#include "platform/Controls.h"
#include "launch/Launch.h"
#include "platform/Form.h"
#include "practice/Return.h"
#include "practice/Test.h"

#include <QDateTime>
#include <QPointer>

#include <optional>
#include <vector>

namespace lq {

class MediaPlayer;

// A mock test from the menu to its report: each section an ordinary
// practice run on its own screen, and between the sections and after the
// last, the report of the sections taken so far. The report keeps the
// sections' screens, hidden, so that each one's review can be opened from it.
class TTestReport : public Form {
  Q_OBJECT
public:
  // `toMenu`: where "Main Menu" leads.
  TTestReport(practice::Exam exam, WayBack toMenu);

  Label* Label1; // "T.O.E.F.L. Test Report"
  Label* Label2; // where the test stands
  ReadingStop* Status; // Label2 read on arrival
  Picture* Image1; // a clipboard
  HighlightPanel* Panel1;
  // One row per section, then the whole test's.
  struct Row {
    ReadingStop* reading; // the row as one sentence
    Label* name;
    DisplayBox* questions;
    DisplayBox* correct;
    DisplayBox* incorrect;
    DisplayBox* percent;
    DisplayBox* time;
    Button* review; // none in the whole test's row
    Label* notTaken; // over the boxes while the section is not taken
  };
  std::vector<Row> Rows;
  Label* Label3;   // percentages only
  // Return presses "Next Section", or "Main Menu" once nothing follows.
  Button* Button1; // "Next Section"
  Button* Button2; // "End test"
  Button* Button3; // "Main Menu"

  // Before the first section: every section's screen made, with the tables
  // its run reads open, none shown. A table refused leaves nothing made and
  // says why: the test does not begin.
  std::optional<TableRefusal> OpenSections();
  // The next section: its notice, the time allotted and the instructions,
  // then its screen, shown. The form it was begun from hides itself after.
  void BeginSection();

  const practice::Test& TheTest() const { return test_; }
  // The screen and the run of section `number` (from 1), made when the test
  // was opened; null before that.
  Form* SectionScreen(int number) const;
  const practice::Run* SectionRun(int number) const;

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ReviewClick(int number);

private:
  struct Section {
    QPointer<Form> screen;
    practice::Run* run;
    MediaPlayer* cues;
  };
  void SectionEnded(int number, practice::Ending ending);
  void ArriveWhenFree(int number);
  void Arrive(int number);
  Form* BackFromSection(int number);
  void showEvent(QShowEvent* e) override;
  void StopCues();
  void Refresh();

  practice::Test test_;
  WayBack toMenu_;
  const QDateTime started_; // the journal knows the test by it
  std::vector<Section> sections_;
};

} // namespace lq
