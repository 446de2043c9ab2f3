// Shows one of the program's dialogs by itself, for the screenshots of
// scripts/screenshot.sh: "dialog_gallery options" or "dialog_gallery find".
// The dialog opens over the settings of the current folder.

#include <QApplication>
#include <cstring>

#include "app/settings.h"
#include "window/find_dialog.h"
#include "window/options_dialog.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  LoadOptions();
  const char* name = argc > 1 ? argv[1] : "options";
  if (std::strcmp(name, "find") == 0) {
    FindDialog dialog;
    return dialog.exec();
  }
  OptionsDialog dialog;
  return dialog.exec();
}
