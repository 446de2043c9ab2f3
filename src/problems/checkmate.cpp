// Whether the side to move is checkmated or in check, and the text shown
// when the last move of a line did not mate.

#include "board/chessboard.h"
#include "board/lang_text.h"

uint8_t TChessboard::GetCheckState() const {
  const uint8_t checker = m_nMoves % 2 == 1 ? m_WhiteKingChecker : m_BlackKingChecker;
  if (checker == CHECKER_NONE) return 0;
  return checker == CHECKER_DOUBLE ? 2 : 1;
}

uint8_t TChessboard::IsCheckmate(bool bQuality) {
  if (m_nMoves % 2 == 0) {
    if (m_BlackKingChecker == CHECKER_NONE || HasBlackAnswerToCheck()) return 0;
    return bQuality ? 1 + GetMateQuality() : 1;
  }
  // White's evasions are judged by the rules of chess alone: no special
  // heuristic of the position may turn a check that can be answered into a
  // mate.
  if (m_WhiteKingChecker == CHECKER_NONE) return 0;
  TMove evasions[MAX_SIDE_MOVES];
  return FilterLegalWhiteMoves(evasions, GenerateWhiteCheckEvasions(evasions)) == 0;
}

std::string TChessboard::GetLastMoveNoMateText() {
  if (m_nMoves != 0) return {};
  std::string text = SelectLangText("Ostatni ruch, brak mata. ", "Last move, no mate. ", "Останній хід, без мату. ");
  if (m_BlackKingChecker == CHECKER_NONE) return text;
  TMove replies[MAX_SIDE_MOVES];
  const int count = FilterLegalBlackMoves(replies, GenerateBlackCheckEvasions(replies));
  text += count == 1 ? SelectLangText("Obrona: ", "Defence: ", "Оборони: ")
                     : SelectLangText("Obrony: ", "Defences: ", "Оборону: ");
  for (int i = 0; i < count; ++i) {
    const TMove& reply = replies[i];
    const TFigureCode figure = m_Board[reply.m_From];
    const bool bCapture =
        m_Board[reply.m_To] != EMPTY || (KindOf(figure) == PAWN && FileOf(reply.m_From) != FileOf(reply.m_To));
    char buffer[MOVE_TEXT_SIZE];
    if (i > 0) text += ", ";
    text += Move2String(reply, buffer, figure, bCapture);
  }
  return text;
}
