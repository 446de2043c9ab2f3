// Shows one of the program's dialogs by itself, for the screenshots of
// scripts/screenshot.sh: "dialog_gallery options", "find" or "about".
// The dialog opens over the settings of the current folder.

#include <QApplication>
#include <cstring>

#include "app/settings.h"
#include "window/about_window.h"
#include "window/find_dialog.h"
#include "window/pictures.h"
#include "window/options_dialog.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  LoadOptions();
  const char* name = argc > 1 ? argv[1] : "options";
  LoadBoardBitmaps();
  if (std::strcmp(name, "about") == 0) {
    AboutWindow window;
    return window.exec();
  }
  if (std::strcmp(name, "find") == 0) {
    FindDialog dialog;
    return dialog.exec();
  }
  OptionsDialog dialog;
  return dialog.exec();
}
