// The tooltips of the tools the board view paints: the Polish text is the
// body, and in English or Ukrainian the translation stands above it as the
// title line. A body the state rules silence shows nothing.

#include <QToolTip>

#include "app/settings.h"
#include "problems/problem.h"
#include "view/board_geometry.h"
#include "view/command_table.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/main_window.h"

namespace {

// One painted tool: the area the pointer must be in, its three texts, and the rule to look up
// where the program's state can make the tip pointless. ShowToolTip tests the area and the rule;
// the entry itself decides nothing.
struct TToolTip {
  TRect m_Area;
  TLangText m_Text;  // the Polish body; the English and Ukrainian titles
  // Empty means that no state silences the tip: ShowToolTip then skips the lookup in
  // m_mapTipsSpeak.
  std::optional<TTip> m_Rule;  // the state rule that may silence it
};

// Builds the table anew for the call, because several areas are asked of the board as it is laid
// out at that moment; the rest are fixed rectangles or constants. ShowToolTip takes the first
// entry whose area holds the point, so where two areas overlap, the one drawn on top must stand
// earlier.
std::vector<TToolTip> ToolTips(const BoardView& board) {
  return {
      // Drawn over the progress panel and the move list: tested first.
      {board.MainVariantMarkArea(),
       {"Oznacz jako wariant główny (prawy klawisz: menu kontekstowe)",
        "Mark as main variant (right click: display context menu)",
        "Позначити як головний варіант (правий клік: контекстне меню)"},
       TTip::MainVariantMark},
      {board.ThreadPeekArea(),
       {"Kliknij u dołu/u góry, aby zmienić podglądany wątek (A = losowo informacja z różnych wątków)",
        "Click at the bottom/top of the icon to change thread to peek (A = info from various threads)",
        "Клацніть унизу/угорі значка, щоб змінити потік для перегляду (A = дані з різних потоків)"},
       TTip::ThreadPeek},
      {board.StipulationArrowsArea(),
       {"Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość ruchów (w trybie ustawiania pozycji)",
        "Click at the top/bottom to increase/decrease number of moves (stipulation) in pos.setting mode",
        "Клацніть угорі/внизу, щоб збільшити/зменшити кількість ходів (у режимі розстановки)"},
       TTip::StipulationArrows},
      {SetRectLTRB(430, 95, 459, 123),
       {"Cofnij ostatni ruch (prawy klawisz: kilka ruchów)", "Move back (right click: move back a few moves)",
        "Хід назад (правий клік: кілька ходів назад)"},
       TTip::MoveBack},
      {SetRectLTRB(463, 95, 494, 124),
       {"Ponów wykonanie ruchu (prawy klawisz: kilka ruchów)", "Redo move (right click: redo a few moves)",
        "Повторити хід (правий клік: кілька ходів)"},
       TTip::RedoMove},
      {SetRectLTRB(590, 90, 623, 125), {"Zapisz zmiany do pliku", "Save changes to file", "Зберегти зміни у файл"},
       TTip::Save},
      {SetRectLTRB(400, 430, 434, 468),
       {"Zacznij/zakończ ustawianie pozycji", "Start/stop position setting", "Почати/закінчити розстановку позиції"},
       TTip::PositionSetting},
      {SetRectLTRB(562, 93, 590, 125),
       {"Kliknij u dołu/u góry, by zmniejszyć/zwiększyć ilość wątków (dotyczy tylko analizy pierwszego ruchu)",
        "Click at the bottom/top of icon to decrease/increase number of engine threads (applies to 1st move)",
        "Клацніть унизу/угорі значка, щоб зменшити/збільшити кількість потоків (лише для 1-го ходу)"},
       TTip::EngineThreads},
      {SetRectLTRB(532, 95, 558, 122), {"Opcje programu", "Program options", "Параметри програми"}, {}},
      {board.DescriptionArea(),
       {"Zmiana opisu (można tworzyć linki do Pdb/Yacpdb/Meson/Albrecht/Gameknot/chessStar, np. Y123)",
        "Change description. You can use links to Pdb/Yacpdb/Meson/Albrecht/Gameknot/chessStar, e.g. Y123",
        "Змінити опис. Можна давати посилання на Pdb/Yacpdb/Meson/Albrecht/Gameknot/chessStar, напр. Y123"},
       {}},
      {SetRectLTRB(498, 93, 531, 125),
       {"Kliknij, aby dodać taga (etykietę)", "Click to add a tag to the problem", "Клацніть, щоб додати мітку"}, {}},
      {board.ProgressPanelArea(),
       {"Kliknij, aby zmienić rozmiar panelu postępu", "Click to change size of progress information area",
        "Клацніть, щоб змінити розмір панелі перебігу"},
       TTip::ProgressPanelSize},
      {board.ProblemNumberArea(),
       {"Kliknij, aby wybrać inny problem (prawy klawisz: lista z opisem problemu)",
        "Click to select another problem (right click: list with problem descriptions)",
        "Клацніть, щоб вибрати іншу задачу (правий клік: список з описами задач)"},
       {}},
      {REGISTER_COUNTER_AREA,
       {"Ilość pozycji w rejestrze tymczasowym (mat/brak mata/mat wątpliwy/mat nie jest wątpliwy)",
        "Number of positions in temporary register (either checkmate or not, mate doubtful or not doubtful)",
        "Кількість позицій у тимчасовому реєстрі (мат чи ні, мат сумнівний чи ні)"},
       {}},
      {START_BUTTON_AREA,
       {"Start/stop (prawy klawisz: wszystkie rozwiązania/pauza; +Ctrl: okno wyboru heurystyk)",
        "Start/stop (right click: find all solutions/pause; +Ctrl: display heuristics selection dialog)",
        "Старт/стоп (правий клік: усі розв'язки/пауза; +Ctrl: вибір евристик)"},
       {}},
      {SetRectLTRB(0, 0, 30, 30), {"Poprzedni problem", "Previous problem", "Попередня задача"}, {}},
      {SetRectLTRB(599, 0, 629, 30), {"Następny problem", "Next problem", "Наступна задача"}, {}},
  };
}

}  // namespace

// Reads the texts as UTF-8 and joins them for the current language. With language 1 the save tool
// gives "Save changes to file", a blank line and "Zapisz zmiany do pliku"; with 0, or a value that
// is neither 1 nor 2, the Polish text stands alone.
QString MainWindow::ToolTipText(const TLangText& text) {
  // Read once, so that the test and the chosen title use the same language.
  const int language = g_nLanguageId;
  QString tip = QString::fromUtf8(text.m_szPolish);
  if (language == 1 || language == 2) tip = QString::fromUtf8(text.In(language)) + "\n\n" + tip;
  return tip;
}

// The move list: a branch marker's hint, and the comment of a listed move.
std::optional<QString> MainWindow::MoveListToolTip(const QPoint& at) const {
  // The marker is tested before the moves, so its hint wins where both answer to the point, and it
  // needs no current problem.
  if (m_pBoard->BranchMarkerAt(at.x(), at.y()))
    return ToolTipText({"Kliknij prawym klawiszem, aby wyświetlić menu z wariantami/odgałęzieniami",
                        "Right click to display context menu with variants/branches",
                        "Клацніть правою кнопкою, щоб показати меню з варіантами/відгалуженнями"});
  TProblem* problem = CurrentProblem();
  const std::optional<size_t> ply = m_pBoard->MoveListPlyAt(at.x(), at.y());
  if (!problem || !ply) return std::nullopt;
  // Turns the ply under the pointer into a variant's name and a move's index within it. A listed
  // ply may have no move that can carry a comment, and then there is no tip.
  const std::optional<TVariantMoveRef> move = FindCommentableMove(*problem, g_pCurrentChessboard.load(), *ply);
  if (!move) return std::nullopt;
  // The index is used unchecked and at() throws for an unknown variant, so the reference must come
  // from this same problem with its variants unchanged since the lookup.
  const std::string& comment = problem->m_mapVariants.at(move->m_sVariant).m_vMoves[move->m_nMove].m_wsComment;
  // A move without a comment counts as no tip at all, which lets ShowToolTip go on to the painted
  // tools instead of showing an empty box.
  if (comment.empty()) return std::nullopt;
  return QString::fromStdString(comment);
}

// Shows at most one tip and returns whether it did. The point is in the board view's coordinates
// for the area tests, while globalAt places the tip on the screen.
bool MainWindow::ShowToolTip(const QPoint& at, const QPoint& globalAt) {
  // The move list comes before the table, so a move's comment wins over the tip of a painted area
  // at the same point.
  if (const std::optional<QString> tip = MoveListToolTip(at)) {
    QToolTip::showText(globalAt, *tip, m_pBoard);
    return true;
  }
  for (const TToolTip& tip : ToolTips(*m_pBoard)) {
    if (!RectContainsPoint(tip.m_Area, at.x(), at.y())) continue;
    if (tip.m_Rule) {
      const auto speaks = m_UiState.m_mapTipsSpeak.find(*tip.m_Rule);
      // A silenced tip ends the search instead of uncovering the area beneath: with the main
      // variant mark silenced, a point on it does not fall through to the progress panel's tip. A
      // rule that is missing from the map counts as speaking.
      if (speaks != m_UiState.m_mapTipsSpeak.end() && !speaks->second) return false;
    }
    QToolTip::showText(globalAt, ToolTipText(tip.m_Text), m_pBoard);
    return true;
  }
  return false;
}
