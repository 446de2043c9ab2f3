// corvanel-crash-report LOG QUERY: started by the desktop program's crash
// handler (window/crash_report.h).

#include <QApplication>

#include "app/settings.h"
#include "window/crash_report.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 3) return 2;
  LoadOptions();
  return RunCrashReport(argv[1], argv[2]);
}
