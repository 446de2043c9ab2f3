// Shows one of the program's dialogs by itself, for the screenshots of
// scripts/screenshot.sh: "dialog_gallery options", "find", "heuristics",
// "sort", "move", "about" or "message" (a message box with a short text
// under a longer caption), and optionally the language (0 Polish,
// 1 English, 2 Ukrainian).
// The dialog opens over the settings of the current folder.

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "window/board/pictures.h"
#include "window/dialogs/about_window.h"
#include "window/dialogs/find_dialog.h"
#include "window/dialogs/heuristics_dialog.h"
#include "window/dialogs/options_dialog.h"
#include "window/dialogs/prompts.h"
#include "window/dialogs/small_dialogs.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  LoadOptions();
  const char* name = argc > 1 ? argv[1] : "options";
  if (argc > 2) g_nLanguageId = std::atoi(argv[2]);
  LoadBoardBitmaps();
  if (std::strcmp(name, "about") == 0) {
    AboutWindow window;
    return window.exec();
  }
  if (std::strcmp(name, "message") == 0) {
    CurrentPrompts().Show(InformationCaption(), SelectLangText("Gotowe", "Done", "Done"), TMessageButtons::Ok,
                          TPromptIcon::Information);
    return 0;
  }
  if (std::strcmp(name, "find") == 0) {
    FindDialog dialog;
    return dialog.exec();
  }
  if (std::strcmp(name, "move") == 0) {
    EnterMoveDialog dialog;
    return dialog.exec();
  }
  if (std::strcmp(name, "heuristics") == 0 || std::strcmp(name, "sort") == 0) {
    // A miniature whose start position the engine gives edge heuristics.
    TProblemCollection problems;
    ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: 8/8/8/8/8/1K6/8/k1Q5\n}\n", problems);
    TChessboard* root = problems.at(1)->PrepareForSolving(0);
    if (!root) return 1;
    root->m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE | SH_3MOVESTOMATE;
    root->m_HeurParams = root->ComputeHeurParams();
    if (std::strcmp(name, "sort") == 0) {
      SortIndicationsDialog dialog(*problems.at(1));
      return dialog.exec();
    }
    HeuristicsDialog dialog(*root);
    return dialog.exec();
  }
  OptionsDialog dialog;
  return dialog.exec();
}
