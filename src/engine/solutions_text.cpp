/*
 * Writes key moves as one comma-separated text. Each move is named from the board before it is
 * played, then played on a copy for the next ply to find its check, mate or stalemate sign. A mate
 * quality follows when the caller supplies one.
 */
#include "engine/solutions_text.h"

#include "board/chessboard.h"
#include "board/lang_text.h"
#include "engine/shown_position.h"
#include "problems/mate_quality.h"

namespace {

// The copy of the position after the white move, or null when the move
// cannot be played.
TChessboard* PlayOnNextPly(const TChessboard& position, TMove move) {
  TChessboard& copy = position.CopyToNextPly();
  return copy.MakeWhiteMove_Ctl(move) ? &copy : nullptr;
}

std::string EffectSign(TChessboard& reached) {
  // Mate is tested first because a mated king is also in check and would otherwise get "+" or
  // "++".
  if (reached.IsCheckmate(false)) return "x";
  switch (reached.GetCheckState()) {
    case 1:
      return "+";
    case 2:
      return "++";
  }
  return reached.IsBlackStalemated() ? "=" : "";
}

}  // namespace

std::string KeyMoveText(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  // Squares run from 0 to 63; anything beyond would index outside the board, so such a move is
  // written without looking up a figure.
  if (move.m_From >= 64 || move.m_To >= 64) return Move2String(move, text, EMPTY, false);
  const TFigureCode figure = position.m_Board[move.m_From];
  // A pawn that changes file captures even when its target is empty: en passant from e5 to d6
  // finds no figure on d6.
  const bool bCapture = IsBlack(position.m_Board[move.m_To]) ||
                        (figure == WHITE_PAWN && FileOf(move.m_From) != FileOf(move.m_To));
  return Move2String(move, text, figure, bCapture);
}

uint8_t GetMateQualityAfterMove(const TChessboard& position, const TMove& move) {
  TChessboard* reached = PlayOnNextPly(position, move);
  return reached ? reached->IsCheckmate(true) : 0;
}

std::string GetSolutionsText(const std::vector<TMove>& moves, const std::vector<uint8_t>* qualities,
                             const TChessboard* position, bool bAddNoSolution) {
  if (!position) position = g_pCurrentChessboard.load(std::memory_order_acquire);
  std::string text;
  if (position) {
    for (size_t i = 0; i < moves.size(); ++i) {
      if (i > 0) text += ", ";
      text += KeyMoveText(*position, moves[i]);
      if (TChessboard* reached = PlayOnNextPly(*position, moves[i])) text += EffectSign(*reached);
      // Qualities pair with moves by index; a shorter list or a zero adds nothing.
      if (qualities && i < qualities->size() && (*qualities)[i] != 0) text += GetMateQualityText((*qualities)[i]);
    }
  }
  if (moves.empty() && bAddNoSolution) text += SelectLangText("brak rozwiązań", "no solution", "немає рішення");
  return text;
}
