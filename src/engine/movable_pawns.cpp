// The black pawns that may move without losing at once: those with a move
// after which White finds no mate within eleven plies.

#include "board/chessboard.h"

namespace {

constexpr int MOVE_BUFFER = 32;

int CountWhiteOfficers(const TChessboard& position) {
  return position.m_aFigureCounts[FC_WHITE_QUEENS] + position.m_aFigureCounts[FC_WHITE_ROOKS] +
         position.m_aFigureCounts[FC_WHITE_BISHOPS] + position.m_aFigureCounts[FC_WHITE_KNIGHTS];
}

}  // namespace

TSquareSet& TChessboard::ListMovableBlackPawns(TSquareSet& pawns) {
  m_SpecialHeuristics = 0;
  // The flights are counted with the king lifted, so that squares behind it
  // on a white line count as attacked.
  const int kingSquare = m_BlackKing.Square();
  m_Board[kingSquare] = EMPTY;
  const uint8_t flights = CountBlackKingFlightSquares();
  m_Board[kingSquare] = BLACK_KING;
  if (flights <= 1 && CountWhiteOfficers(*this) > 1) m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  m_HeurParams = ComputeHeurParams();

  pawns.Clear();
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    TMove moves[MOVE_BUFFER];
    const int count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i) {
      TChessboard& afterMove = CopyToNextPly();
      const uint8_t result = afterMove.MakeBlackMove(moves[i], false);
      if (result == MM_NOTMADE) continue;
      if (result == MM_MADE && afterMove.FindMateByIterativeDeepeningUpTo11Plies()) continue;
      pawns.AddUnique(static_cast<TSquare>(square));
      break;
    }
  }
  return pawns;
}
