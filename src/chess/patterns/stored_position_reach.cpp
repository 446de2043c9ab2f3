// Reaching a stored position: from ply 14 on, the special heuristics prefer
// the white moves that lead within a few plies to a position the problem has
// stored. The target is compared material first, then square by square with
// pawn differences tolerated where the caller's pawn set allows them; the
// white moves are ordered toward it, and a short search tries to reach it or
// to mate on the way.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Steps of reaching a stored position (stored_position_reach.cpp).
struct TStoredTarget {
  const TChessboard& m_Target;
  const TSquareSet& m_Pawns;
  bool m_bChecksOnly;
  bool m_bQuickerMate;
};

bool CanBlackPawnTakeOnTarget(const TChessboard& position, const TChessboard& target, const TSquareSet& pawns,
                              int square);
bool UseBlackPawnOrigin(const TChessboard& position, const TChessboard& target, TSquareSet& origins, int square);
bool CanWhiteReachStoredPosition(TChessboard& position, uint16_t plies, const TStoredTarget& goal);
bool DoAllBlackRepliesReachStoredPosition(TChessboard& position, uint16_t plies, const TStoredTarget& goal);

constexpr TFigureCountIndex WHITE_OFFICER_KINDS[] = {FC_WHITE_KNIGHTS, FC_WHITE_BISHOPS, FC_WHITE_ROOKS, FC_WHITE_QUEENS};

// Officers of the colour the target has more of than the position: they
// could only come back by promotion.
int CountMissingOfficers(const TChessboard& position, const TChessboard& target, uint8_t colour) {
  int missing = 0;
  for (TFigureCountIndex kind : WHITE_OFFICER_KINDS) {
    const int index = CountIndex(colour, kind);
    missing += std::max(target.m_aFigureCounts[index] - position.m_aFigureCounts[index], 0);
  }
  return missing;
}

constexpr int8_t PRIORITY_ILLEGAL = 127;
constexpr int8_t PRIORITY_REACHES_TARGET = -128;
constexpr int8_t PRIORITY_EXPOSED = 10;
constexpr int8_t PRIORITY_CHECK_BONUS = 5;

}  // namespace

bool TChessboard::CanBlackPawnReachSquare(int file, int rank, int square) const {
  const int target = MakeSquare(file, rank);
  if (square == target) return true;
  const int fromRank = RankOf(square);
  if (fromRank <= rank || LineDistance(FileOf(square), file) > fromRank - rank) return false;
  const int push = square - 8;
  if ((push == target || m_Board[push] == EMPTY || m_Board[push] == BLACK_PAWN) &&
      CanBlackPawnReachSquare(file, rank, push))
    return true;
  for (int side : {-1, +1}) {
    const int capture = push + side;
    if (!IsOnBoard(FileOf(square) + side, fromRank - 1)) continue;
    if ((capture == target || IsWhite(m_Board[capture])) && CanBlackPawnReachSquare(file, rank, capture)) return true;
  }
  return false;
}

uint8_t TChessboard::CompareWhiteMaterialWithStoredPosition(const TChessboard& target, const TSquareSet& pawns,
                                                            TSquareSet& differences) const {
  if (const int missing = CountMissingOfficers(*this, target, WHITE)) return uint8_t(missing);
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int square = MakeSquare(file, rank);
      if (!IsWhite(m_Board[square]) || target.m_Board[square] == m_Board[square]) continue;
      if (m_Board[square] == WHITE_PAWN && CanBlackPawnTakeOnTarget(*this, target, pawns, square)) continue;
      differences.AddUnique(TSquare(square));
    }
  return 0;
}

namespace {

// A white pawn is excused where a black pawn could come down onto its square
// on the target's board: from a square of the pawn set, or, without one,
// from where the black pawns stand now.
bool CanBlackPawnTakeOnTarget(const TChessboard& position, const TChessboard& target, const TSquareSet& pawns,
                              int square) {
  const auto reaches = [&](int origin) { return target.CanBlackPawnReachSquare(FileOf(square), RankOf(square), origin); };
  if (pawns.m_nCount > 0) return std::any_of(pawns.m_aSquares, pawns.m_aSquares + pawns.m_nCount, reaches);
  for (int origin = 0; origin < 64; ++origin)
    if (position.m_Board[origin] == BLACK_PAWN && reaches(origin)) return true;
  return false;
}

}  // namespace

uint8_t TChessboard::CompareBlackMaterialWithStoredPosition(const TChessboard& target, const TSquareSet& pawns,
                                                            TSquareSet& differences) const {
  if (const int missing = CountMissingOfficers(*this, target, BLACK)) return uint8_t(missing);
  // Each origin of the pawn set excuses one black pawn. With an empty set
  // nothing is excused, as every black pawn still stands on its own square;
  // the caller rejects a target with two or more differences anyway.
  TSquareSet origins = pawns;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      const int square = MakeSquare(file, rank);
      if (!IsBlack(m_Board[square]) || target.m_Board[square] == m_Board[square]) continue;
      if (m_Board[square] == BLACK_PAWN && UseBlackPawnOrigin(*this, target, origins, square)) continue;
      differences.AddUnique(TSquare(square));
    }
  return 0;
}

namespace {

bool UseBlackPawnOrigin(const TChessboard& position, const TChessboard& target, TSquareSet& origins, int square) {
  for (int i = 0; i < origins.m_nCount; ++i) {
    const TSquare origin = origins.m_aSquares[i];
    if (position.m_Board[origin] == BLACK_PAWN ||
        !target.CanBlackPawnReachSquare(FileOf(square), RankOf(square), origin))
      continue;
    std::copy(origins.m_aSquares + i + 1, origins.m_aSquares + origins.m_nCount, origins.m_aSquares + i);
    --origins.m_nCount;
    return true;
  }
  return false;
}

}  // namespace

bool TChessboard::MatchesStoredPositionUpToPawns(const TChessboard& target, const TSquareSet& pawns) const {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode now = m_Board[square], then = target.m_Board[square];
    if (now == then) continue;
    const bool bNowPawn = now == WHITE_PAWN || now == BLACK_PAWN;
    if (now != EMPTY && !bNowPawn) return false;
    bool bTolerated;
    if (then == BLACK_PAWN) {
      if (pawns.m_nCount > 0 && !pawns.Contains(TSquare(square))) return false;
      bTolerated = true;
    } else if (then == WHITE_PAWN) {
      bTolerated = bNowPawn || square != m_LastMove.m_From;
    } else {
      bTolerated = bNowPawn && then == EMPTY;
    }
    if (!bTolerated) return false;
    if (pawns.m_nCount == 0 && SquareDistance(square, m_BlackKing.Square()) < 3) return false;
  }
  return true;
}

void TChessboard::OrderWhiteMovesTowardStoredPosition(TMove* moves, uint8_t count, const TChessboard& target,
                                                      const TSquareSet& pawns) {
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) {
      moves[i].m_Priority = uint8_t(PRIORITY_ILLEGAL);
      continue;
    }
    const int file = FileOf(moves[i].m_To), rank = RankOf(moves[i].m_To);
    int priority = child.IsSquareAttackedByBlack(file, rank) && !child.IsSquareAttackedByWhite(file, rank)
                       ? PRIORITY_EXPOSED
                       : 0;
    if (child.m_BlackKingChecker != CHECKER_NONE) priority -= PRIORITY_CHECK_BONUS;
    if (child.MatchesStoredPositionUpToPawns(target, pawns)) priority = PRIORITY_REACHES_TARGET;
    moves[i].m_Priority = uint8_t(int8_t(priority));
  }
  StableSortMoves(moves, moves + count);
}

bool TChessboard::CanReachStoredPositionWithin(uint16_t plies, const TChessboard& target, const TSquareSet& pawns,
                                               bool bChecksOnly, bool bQuickerMate) {
  const TStoredTarget goal{target, pawns, bChecksOnly, bQuickerMate};
  return (plies & 1) ? CanWhiteReachStoredPosition(*this, plies, goal)
                     : DoAllBlackRepliesReachStoredPosition(*this, plies, goal);
}

namespace {

bool DoAllBlackRepliesReachStoredPosition(TChessboard& position, uint16_t plies, const TStoredTarget& goal) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bPlayed = false;
  for (uint8_t i = 0; i < count; ++i) {
    const bool bCapture = position.m_Board[replies[i].m_To] != EMPTY && !replies[i].IsPass();
    TChessboard& child = CopyToChildSlot(position);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return false;
    bPlayed = true;
    const bool bQuicker = goal.m_bQuickerMate && child.LookForQuickerMate();
    if (bCapture) {
      if (!bQuicker) return false;
      continue;
    }
    if (!bQuicker && !CanWhiteReachStoredPosition(child, uint16_t(plies - 1), goal)) return false;
  }
  // No reply at all reaches nothing unless Black is mated: a stalemate is none.
  return bPlayed || position.m_BlackKingChecker != CHECKER_NONE;
}

bool CanWhiteReachStoredPosition(TChessboard& position, uint16_t plies, const TStoredTarget& goal) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = plies > 1 && goal.m_bChecksOnly && position.m_WhiteKingChecker == CHECKER_NONE
                            ? position.GenerateWhiteCheckingMoves(moves)
                            : GenerateWhiteMoveList(position, moves);
  position.OrderWhiteMovesTowardStoredPosition(moves, count, goal.m_Target, goal.m_Pawns);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    if (child.MatchesStoredPositionUpToPawns(goal.m_Target, goal.m_Pawns)) return true;
    if (plies > 1) {
      if (DoAllBlackRepliesReachStoredPosition(child, uint16_t(plies - 1), goal)) return true;
      continue;
    }
    const bool bChecks = child.m_BlackKingChecker != CHECKER_NONE;
    if (bChecks && !child.HasBlackAnswerToCheck()) return true;
    if (child.m_nMoves > 1 && !child.HasBlackKingFlightSquareFrom(child.m_BlackKing.m_File, child.m_BlackKing.m_Rank) &&
        child.IsEveryBlackReplyMatedWithinThreePlies())
      return true;
  }
  return false;
}

}  // namespace
