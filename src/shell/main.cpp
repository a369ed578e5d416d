#include "shell/About.h"
#include "platform/Form.h"
#include "shell/CommandLine.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (const auto status = lq::AnswerCommandLine(argc, argv))
    return *status;
  QApplication app(argc, argv);
  lq::InitApplication(app);
  if (const int status = lq::ReadCommandLine(app); status >= 0) {
    lq::FinishEarlyWork();
    return status;
  }
  lq::StartUp();
  app.exec();
  // The screens that never release themselves go with the process.
  lq::Form::DestroyAll();
  return 0;
}
