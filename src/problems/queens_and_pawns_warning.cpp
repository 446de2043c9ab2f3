// The warning for positions with more than nine queens and pawns of one
// colour: the move lists of the engine are sized for legal positions.

#include <cstdio>

#include "board/lang_text.h"
#include "engine/host.h"
#include "problems/problem.h"

namespace {

// A side starts with one queen and eight pawns, and a promotion only swaps a pawn for another
// figure, so legal play never gives a colour more than nine of the two together. Exactly 9 passes;
// 10 brings the warning.
constexpr int MAX_QUEENS_AND_PAWNS = 9;

const char* Note() {
  return SelectLangText(
      "Uwaga: Na szachownicy znajduje się więcej niż 9 hetmanów i pionków tego samego koloru. Program jest "
      "przystosowany do analizy pozycji, w których możliwych jest nie więcej niż 218 posunięć; w przeciwnym razie "
      "jego zachowanie może być nieprzewidywalne.",
      "Note: There are more than 9 queens and pawns of the same color. Program is able to properly handle only legal "
      "positions (in which no more than 218 moves are possible); otherwise its behaviour may be unpredictable.",
      "Примітка: існує більше 9 ферзів і пішаків одного кольору. Програма здатна правильно обробляти тільки "
      "легальні позиції (в яких можливо не більше 218 ходів); інакше його поведінка може бути непередбачуваною.");
}

// Each colour is counted by itself, so nine white and nine black together still pass.
bool HasTooManyQueensAndPawns(const TChessboard& position) {
  int white = 0, black = 0;
  for (TFigureCode code : position.m_Board) {
    // The tally below knows only white or not white, so empty squares must be dropped here or they
    // would count as black.
    if (KindOf(code) != QUEEN && KindOf(code) != PAWN) continue;
    (IsWhite(code) ? white : black) += 1;
  }
  return white > MAX_QUEENS_AND_PAWNS || black > MAX_QUEENS_AND_PAWNS;
}

}  // namespace

// True means the run may go ahead. Needs m_pStartChessboard to be set.
bool TProblem::CheckQueensAndPawnsCount(bool bAskUser) const {
  if (!HasTooManyQueensAndPawns(*m_pStartChessboard)) return true;
  // With nobody to ask, the note goes to the error stream and the run continues.
  if (!bAskUser) {
    std::fprintf(stderr, "\n%s\n", Note());
    return true;
  }
  const std::string question =
      std::string(Note()) + SelectLangText("\nCzy mimo to chcesz kontynuować?", "\nDo you want to continue anyway?",
                                           "\nВи все одно хочете продовжити?");
  const TMessageAnswer answer = CurrentHost().MessageBox(SelectLangText("Pytanie", "Question", "Питання"), question,
                                                         TMessageButtons::YesNo, TMessageAnswer::Yes);
  // Only an explicit No stops the run.
  return answer != TMessageAnswer::No;
}
