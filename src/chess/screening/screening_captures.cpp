// Capture and pin tests the defence screening's stages share, asked of a
// reply position with White to move: can White take the black figure on a
// square at once, and does a pin on the white king forbid a pawn's move.

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

constexpr int FIFTH_RANK = 4;
constexpr int DOUBLE_STEP = 16;

// A step of CanWhiteCaptureFigureOn.
// A black pawn that has just made its double step beside a white pawn can be
// taken en passant unless the capture exposes the white king.
bool CanWhiteTakeEnPassantOn(TChessboard& position, int square) {
  if (position.m_Board[square] != BLACK_PAWN || RankOf(square) != FIFTH_RANK) return false;
  if (position.m_LastMove.m_To != square || position.m_LastMove.m_From != square + DOUBLE_STEP) return false;
  for (const int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file < 0 || file > 7 || position.m_Board[square + side] != WHITE_PAWN) continue;
    if (!position.DoesWhiteMoveExposeKing(TMove{TSquare(square + side), TSquare(square + 8), 0, 0})) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhiteCaptureFigureOn(int square) {
  const uint8_t checker = m_WhiteKingChecker;
  const bool bInCheck = checker != CHECKER_NONE;
  // In check, only a capture that ends the check counts: of the checker, or
  // of a figure standing in the checking line; else only the king may take.
  if (bInCheck && checker != square &&
      (checker == CHECKER_DOUBLE || !IsSquareBetween(square, m_WhiteKing.Square(), checker)))
    return CanWhiteKingTakeOn(square);
  if (CanWhiteKingTakeOn(square)) return true;
  uint8_t attacker = 0;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return true;
  return CanWhiteTakeEnPassantOn(*this, square);
}

bool TChessboard::IsPawnMoveFreeOfPin(int pawn, int target) const {
  const int king = m_WhiteKing.Square();
  if (!ShareLine(pawn, king)) return true;
  const int fileFromKing = FileOf(pawn) - FileOf(king);
  const int rankFromKing = RankOf(pawn) - RankOf(king);
  const int fileStep = FileOf(target) - FileOf(pawn);
  // A push keeps a shared file; a capture keeps the diagonal of its own
  // direction (the file and rank distances from the king growing together
  // toward the h-file, in opposition toward the a-file).
  const bool bKeepsLine = fileStep == 0   ? fileFromKing == 0
                          : fileStep > 0 ? fileFromKing == rankFromKing
                                         : fileFromKing == -rankFromKing;
  return bKeepsLine || !WouldVacatingSquareExposeWhiteKing(FileOf(pawn), RankOf(pawn));
}
