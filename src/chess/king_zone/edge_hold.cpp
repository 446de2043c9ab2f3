// Holding the black king on the edge: whether White, checking or winning
// material, keeps the black king on the board's edge (and, when asked, near
// the white king) for a number of white moves. Node analysis halves the
// score of a candidate move after which White can; a mate, a decisive pawn
// or a black officer won on the way count as holding it. The moves are tried
// in the ply slots below the position, one slot deeper each level.

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsInteriorSquare(int square) { return !IsEdgeSquare(square); }

bool IsBlackKingHeldHere(const TChessboard& position, uint8_t near) {
  return position.BlackKingEdgeDistance() == 0 && (!near || KingDistance(position) <= 2);
}

// White's queen, after a capture of a black officer, stands where Black
// cannot take her: out of the black king's reach or guarded.
bool IsWhiteQueenSafeAfterCapture(const TChessboard& position) {
  const int queen = position.m_bFigureListsValid ? position.m_WhiteQueen
                                                 : LowestSquare(position.FiguresWithBits(WHITE, QUEEN));
  const int file = FileOf(queen), rank = RankOf(queen);
  uint8_t attacker;
  if (position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return false;
  return SquareDistance(queen, position.m_BlackKing.Square()) > 1 ||
         position.FindWhiteAttackerOfSquare<King, MarkPinned>(file, rank, attacker);
}

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) != PAWN && KindOf(code) != KING; }

}  // namespace

bool TChessboard::CanWhiteKeepBlackKingOnEdge(uint8_t moves, uint8_t near) {
  if (!(m_nMoves & 1)) {
    // Black to move: a black figure that can move safely breaks the hold;
    // else every king step off the edge must be met again.
    if (HasBlackFigureSafeMove(ALL_FIGURES)) return false;
    TMove steps[MAX_FIGURE_MOVES];
    const uint8_t count = GenerateBlackFigureMoves(m_BlackKing.Square(), steps);
    for (uint8_t i = 0; i < count; ++i) {
      if (!IsInteriorSquare(steps[i].m_To)) continue;
      TChessboard& child = CopyToChildSlot(*this);
      const uint8_t made = child.MakeBlackMove(steps[i], false);
      if (made == MM_NOTMADE) continue;
      if (made != MM_MADE || !child.CanWhiteKeepBlackKingOnEdge(moves, near)) return false;
    }
    return true;
  }
  if (BlackKingEdgeDistance() == 0 && (!near || KingDistance(*this) == 2)) return true;
  TMove candidates[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, candidates);
  const bool hadQueen = m_aFigureCounts[FC_WHITE_QUEENS] != 0;
  for (uint8_t i = 0; i < count; ++i) {
    const bool takesOfficer = IsBlackOfficer(m_Board[candidates[i].m_To]);
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(candidates[i]) == MM_NOTMADE) continue;
    if (takesOfficer && hadQueen && IsWhiteQueenSafeAfterCapture(child)) return true;
    if (child.m_BlackKingChecker != CHECKER_NONE && child.IsBlackKingHeldOnEdgeAfterEveryReply(moves, near)) return true;
  }
  return false;
}

bool TChessboard::IsBlackKingHeldOnEdgeAfterEveryReply(uint8_t moves, uint8_t near) {
  return SweepBlackReplies(*this, [&](TChessboard& after, const TMove&) {
    if (IsBlackKingHeldHere(after, near)) return true;
    if (moves >= 2) return after.CanWhiteKeepBlackKingOnEdge(uint8_t(moves - 1), near);
    // The last move: a mate, a decisive pawn, or a black officer won.
    if (after.HasWhiteMateInOne() || after.IsWhitePawnDecisive()) return true;
    if (!after.m_aFigureCounts[FC_WHITE_QUEENS]) return false;
    for (int square = 0; square < 64; ++square) {
      if (!IsBlackOfficer(after.m_Board[square]) || !after.CanBlackFigureMove(FileOf(square), RankOf(square))) continue;
      uint8_t capturers[MAX_SAFE_CAPTURERS];
      return after.FindWhiteSafeCaptureOnSquare(FileOf(square), RankOf(square), capturers);
    }
    return true;
  });
}
