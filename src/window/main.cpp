// corvanel: the desktop program. Its whole command line is the path of the
// problem file to open.

#include <QApplication>

#include "online/tablebase_query.h"
#include "window/application.h"

int main(int argc, char** argv) {
  // Takes Qt's own arguments out of argc and argv.
  QApplication application(argc, argv);
  QApplication::setApplicationName("Corvanel");
  QApplication::setDesktopFileName("corvanel");
  const int exitCode = ApplicationMain(application, CommandLinePath(argc, argv));
  // A position's tablebase query may still be under way.
  EndOnlineTablebaseQueries();
  return exitCode;
}
