// A second copy of the program's settings side: writes KEY as VALUE-0 ..
// VALUE-(COUNT-1), one write after another, and says "fault TEXT" for each
// write that failed.
#include "services/UserSettings.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4)
    return 2;
  const int count = args[3].toInt();
  int faults = 0;
  for (int i = 0; i < count; ++i) {
    QString fault;
    if (!lq::WriteSetting(args[1], args[2] + QLatin1Char('-') + QString::number(i), &fault)) {
      std::printf("fault %s\n", qPrintable(fault));
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}
