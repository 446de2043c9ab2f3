// A small alternating search of whether White wins or blocks one black pawn
// within a few plies, the pawn and one white figure followed through the
// moves; and whether the white king and one officer deal with two black
// pawns. Moves are played on the ply slots below the position.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/reply_loops.h"

namespace {

bool IsWhiteToMove(const TChessboard& position) { return position.m_nMoves & 1; }

// The plies the pawn-list verdict gives each stop, by the side to move.
constexpr int WHITE_TO_MOVE_STOP_BUDGET = 3;
// White is to move when m_nMoves is odd, so White's budget is odd too: a move, a black reply and
// the closing one-ply test. With Black to move, the reply and that test take two. Capping the
// budget by m_nMoves keeps this parity.
constexpr int BLACK_TO_MOVE_STOP_BUDGET = 2;

// The white figure on the square stops the pawn on p at once.
bool DoesFigureStopPawnNow(const TChessboard& position, int figure, int pawn) {
  const bool clear = !(Between(figure, pawn) & position.m_bbOccupied);
  const bool straight = ShareRankOrFile(figure, pawn) && clear;
  const bool diagonal = ShareDiagonal(figure, pawn) && clear;
  switch (position.m_Board[figure]) {
    case WHITE_PAWN: return figure == pawn - 8;
    // A pinned knight has no jump that stays on the pin line, so its pin test needs no target; the
    // sliding figures below may still move along it.
    case WHITE_KNIGHT: return IsKnightJump(figure, pawn) && !position.IsWhiteFigurePinned(FileOf(figure), RankOf(figure));
    case WHITE_BISHOP: return diagonal && !position.IsFigurePinnedForMove<WHITE>(figure, pawn);
    case WHITE_ROOK: return straight && !position.IsFigurePinnedForMove<WHITE>(figure, pawn);
    case WHITE_QUEEN: return (straight || diagonal) && !position.IsFigurePinnedForMove<WHITE>(figure, pawn);
    default: return false;
  }
}

// After White took the pawn on p: the capture holds.
bool DoesCaptureOfPawnStand(TChessboard& child, int pawn) {
  const int king = child.m_BlackKing.Square();
  // The king is taken off for this test, so that a white line running through its square to the
  // pawn's square counts as a guard.
  auto guarded = [&] {
    TEmptiedSquare lifted(child, king);
    return child.IsSquareAttackedByWhiteByRays(FileOf(pawn), RankOf(pawn));
  };
  const bool besideKing = SquareDistance(king, pawn) <= 1;
  // With no check, or a check from the capturing figure, a black attacker that is not pinned can
  // retake and refutes the capture. When the check comes from elsewhere, only the king's recapture
  // is weighed.
  if (child.m_BlackKingChecker == CHECKER_NONE || child.m_BlackKingChecker == pawn) {
    uint8_t attacker;
    return (!besideKing || guarded()) && !child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(pawn), RankOf(pawn), attacker);
  }
  return !besideKing || guarded();
}

}  // namespace

// Black's turn holds only if no reply escapes, White's needs one move that works. The white king
// is settled in a branch of its own; other figures go on to the one-ply test or to the full move
// loop.
bool TChessboard::CanWhiteFigureStopBlackPawn(int pawn, int figure, int budget) {
  // The moves are played on the ply slots below the position: the search goes
  // no deeper than the plies it has, and a position at the horizon plays none.
  budget = std::min<int>(budget, m_nMoves);
  if (budget == 0) return false;
  if (!IsWhiteToMove(*this)) {
    if (m_Board[pawn] != BLACK_PAWN) return false;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateBlackReplyList(*this, replies);
    // Every reply must leave the figure in place and the pawn stopped.
    return !AnyMadeBlackReply(*this, replies, count, [&](TChessboard& child, const TMove& reply, uint8_t made) {
      // Losing the followed figure refutes the stop, and so does MM_DEFENDS. If nothing refutes
      // it, also when no reply can be made, the pawn counts as stopped.
      if (made == MM_DEFENDS || reply.m_To == figure || child.m_Board[figure] == EMPTY) return true;
      const int followed = reply.m_From == pawn ? reply.m_To : pawn;
      return !child.CanWhiteFigureStopBlackPawn(followed, figure, budget - 1);
    });
  }
  const TFigureCode code = m_Board[figure];
  // En passant: a black pawn that went from 52 to 36 can be taken from 35 or 37, and the capturing
  // pawn lands on 44. The pin test therefore uses pawn + 8, not the pawn's own square.
  if (code == WHITE_PAWN && RankOf(pawn) == 4 && m_LastMove.m_From == pawn + 16 && m_LastMove.m_To == pawn &&
      RankOf(figure) == 4 && FileDistance(figure, pawn) == 1 && !IsFigurePinnedForMove<WHITE>(figure, pawn + 8)) {
    TMove capture{TSquare(figure), TSquare(pawn + 8), 0, 0};
    if (CopyToNextPly().MakeWhiteMove(capture) == MM_MADE) return true;
  } else if (code == WHITE_KING) {
    const int distance = SquareDistance(figure, pawn);
    if (distance == 1) {
      TEmptiedSquare lifted(*this, figure);
      return !IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn));
    }
    if (distance > 2 || budget == 1) return false;
    TSquareSet common;
    GetCommonNeighbourSquares(figure, pawn, common);
    for (int i = 0; i < common.m_nCount; ++i) {
      const int step = common.m_aSquares[i];
      if (IsWhite(m_Board[step])) continue;
      // The king is lifted while the step is tested, or it would shade the square behind it: with
      // 1 empty, a rook on 0 attacks 3 although the king stands on 2. The block ends the lift
      // before the move is played from this board.
      bool attacked;
      {
        TEmptiedSquare lifted(*this, figure);
        attacked = IsSquareAttackedByBlack(FileOf(step), RankOf(step));
      }
      if (attacked) continue;
      TMove move{TSquare(figure), TSquare(step), 0, 0};
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(move) == MM_MADE && child.CanWhiteFigureStopBlackPawn(pawn, step, budget - 1)) return true;
    }
    return false;
  }
  if (budget == 1) {
    if (IsSquareAttackedByBlackExceptKing(FileOf(pawn), RankOf(pawn))) return false;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    // A pawn beside its king can be retaken by that king, so White needs a second attacker to back
    // the one that captures.
    if (SquareDistance(m_BlackKing.Square(), pawn) <= 1 &&
        ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(pawn), RankOf(pawn), attackers) <= 1)
      return false;
    return DoesFigureStopPawnNow(*this, figure, pawn);
  }
  if (budget < 3) return false;
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(*this, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToNextPly();
    TMove move = moves[i];
    if (child.MakeWhiteMove(move) != MM_MADE) continue;
    if (moves[i].m_To != pawn) {
      if (child.CanWhiteFigureStopBlackPawn(pawn, moves[i].m_To, budget - 1)) return true;
    } else if (DoesCaptureOfPawnStand(child, pawn)) {
      return true;
    }
  }
  return false;
}

bool TChessboard::CanWhiteStopTwoBlackPawns(const TSquareSet& set) {
  int pawns = 0;
  for (int i = 0; i < set.m_nCount; ++i) pawns += m_Board[set.m_aSquares[i]] == BLACK_PAWN;
  if (set.m_nCount < 2 || pawns != 2) return false;
  const int budget = IsWhiteToMove(*this) ? 3 : 2;
  TSquare officer = NO_SQUARE;
  if (!m_bFigureListsValid) officer = FindFirstWhiteOfficerSquare();
  else if (m_aFigureCounts[FC_WHITE_QUEENS]) officer = m_WhiteQueen;
  else if (m_aFigureCounts[FC_WHITE_ROOKS]) officer = m_aWhiteRooks[0];
  else if (m_aFigureCounts[FC_WHITE_BISHOPS]) officer = m_aWhiteBishops[0];
  else if (m_aFigureCounts[FC_WHITE_KNIGHTS]) officer = m_aWhiteKnights[0];
  // Without an officer its turn counts as spent: the king can answer for one pawn at most, and the
  // other makes the result false.
  bool kingUsed = false, officerUsed = officer == NO_SQUARE;
  const int king = m_WhiteKing.Square();
  for (int i = 0; i < set.m_nCount; ++i) {
    const int pawn = set.m_aSquares[i];
    if (m_Board[pawn] != BLACK_PAWN) continue;
    if (!kingUsed && SquareDistance(king, pawn) <= 2 && CanWhiteFigureStopBlackPawn(pawn, king, budget)) {
      kingUsed = true;
    } else if (!officerUsed && CanWhiteFigureStopBlackPawn(pawn, officer, budget)) {
      officerUsed = true;
    } else {
      return false;
    }
  }
  return true;
}

// The lone white officer, or the white king, stops each listed black pawn.

bool TChessboard::CanSingleOfficerHoldBlackPawns(const TSquareSet& pawns) {
  // Each pawn is judged by itself from the same position, so the officer or the king may answer
  // for several, unlike in CanWhiteStopTwoBlackPawns, where each serves once. An empty list gives
  // false.
  if (CountWhiteOfficers(*this) != 1 || pawns.m_nCount == 0) return false;
  const int officer = FindFirstWhiteOfficerSquare(), king = m_WhiteKing.Square();
  const int budget = IsWhiteToMove(*this) ? WHITE_TO_MOVE_STOP_BUDGET : BLACK_TO_MOVE_STOP_BUDGET;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const int pawn = pawns.m_aSquares[i];
    if (!CanWhiteFigureStopBlackPawn(pawn, officer, budget) && !CanWhiteFigureStopBlackPawn(pawn, king, budget))
      return false;
  }
  return true;
}

bool TChessboard::IsPawnListHeldAfterKingCapture(const TSquareSet& pawns, int square) {
  const int king = m_WhiteKing.Square();
  if (SquareDistance(king, square) != 2) return false;
  TSquareSet common;
  GetCommonNeighbourSquares(king, square, common);
  for (int i = 0; i < common.m_nCount; ++i) {
    const int step = common.m_aSquares[i];
    if (m_Board[step] != EMPTY) continue;
    // Made anew for each step, so that the king placed by hand below is put back before the next
    // try and on return.
    TChessboardRestorer restorer(this);
    bool attacked;
    {
      TEmptiedSquare lifted(*this, m_BlackKing.Square());
      attacked = IsSquareAttackedByBlack(FileOf(step), RankOf(step));
    }
    if (attacked) continue;
    SetSquare(king, EMPTY);
    SetSquare(step, WHITE_KING);
    // The board and m_WhiteKing must agree, since the hold test takes the king's square from
    // m_WhiteKing and the figure from the board. m_nMoves is not touched, so the side to move and
    // the budget stay the same.
    m_WhiteKing.m_File = int8_t(FileOf(step));
    m_WhiteKing.m_Rank = int8_t(RankOf(step));
    if (CanSingleOfficerHoldBlackPawns(pawns)) return true;
  }
  return false;
}
