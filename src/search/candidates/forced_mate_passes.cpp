// The simple candidate passes of the forced-mate lists: captures of the black
// queen or of the checking figure, captures of a lone black queen, safe
// promotions, captures of undefended black figures near the black king, and
// the safe captures, bishop moves and pawn pushes that threaten mate in one.
// Each appends behind the count moves of the list the moves it accepts that
// are not yet listed, and returns the new count; a first-only form stops at
// its first move. Trial moves are played in the child slot.

#include <algorithm>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Appends when there is room; false once the list is full.
bool Append(TMove* pMoves, uint8_t& count, const TMove& move) {
  if (count >= CANDIDATE_LIST_SIZE) return false;
  pMoves[count++] = move;
  return true;
}

}  // namespace

// Captures of a black queen or of the single checker.

template <int bFirstOnly>
uint8_t TChessboard::AppendCapturesOfBlackQueenOrChecker(uint8_t count, TMove* pMoves) {
  if (m_nMoves < 2) return count;
  const uint8_t given = count, checker = m_WhiteKingChecker;
  TMove captures[MAX_FIGURE_CHECKS];
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    const uint8_t found = GenerateWhiteFigureCaptures(square, captures);
    for (uint8_t i = 0; i < found; ++i) {
      TMove move = captures[i];
      if (m_Board[move.m_To] != BLACK_QUEEN && !(checker < 64 && move.m_To == checker)) continue;
      if (IsMoveAmong(pMoves, given, move)) continue;
      TChessboard& child = CopyToChildSlot(*this);
      // A capture that checks is the check stage's business.
      if (child.MakeWhiteMove(move) != MM_MADE || child.m_BlackKingChecker != CHECKER_NONE) continue;
      if (!Append(pMoves, count, move)) return count;
      if constexpr (bFirstOnly) return count;
    }
  }
  return count;
}

template uint8_t TChessboard::AppendCapturesOfBlackQueenOrChecker<0>(uint8_t, TMove*);
template uint8_t TChessboard::AppendCapturesOfBlackQueenOrChecker<1>(uint8_t, TMove*);

uint8_t TChessboard::GenerateWhiteCapturesOfBlackFigure(int target, TMove* pMoves) {
  return m_bFigureListsValid ? GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(pMoves, target)
                             : GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(pMoves, target);
}

uint8_t TChessboard::AppendCapturesOfLoneBlackQueen(uint8_t count, TMove* pMoves) {
  if (m_aFigureCounts[FC_BLACK_QUEENS] != 1 || m_aFigureCounts[FC_BLACK_ROOKS] != 0) return count;
  const TFigureCode* board = m_Board;
  const int queen = int(std::find(board, board + 64, BLACK_QUEEN) - board);
  if (queen == 64) return count;
  // Not played: the search drops the illegal ones when it plays them.
  TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
  const uint8_t found = GenerateWhiteCapturesOfBlackFigure(queen, captures);
  const uint8_t given = count;
  for (uint8_t i = 0; i < found; ++i)
    if (!IsMoveAmong(pMoves, given, captures[i]) && !Append(pMoves, count, captures[i])) break;
  return count;
}

// Safe promotions.

namespace {

// The pawn on the seventh rank may promote by the move of df files (0 the
// push): it is not pinned off that line, it answers a check, and no nearly
// immobile black queen guards the promotion square.
bool IsSafeWhitePromotion(TChessboard& position, int pawn, int df) {
  const int file = FileOf(pawn), to = pawn + 8 + df;
  const int kf = position.m_WhiteKing.m_File, kr = position.m_WhiteKing.m_Rank;
  if (position.WouldVacatingSquareExposeWhiteKing(file, 6)) {
    // The move stays on the pin line: the push up the king's file, a capture
    // along the king's diagonal.
    const bool bStays = df == 0    ? file == kf
                        : df < 0 ? file + 6 == kf + kr
                                 : file - 6 == kf - kr;
    if (!bStays) return false;
  }
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker != CHECKER_NONE) {
    const bool bAnswers =
        df != 0 ? to == checker
                : kr == 7 && RankOf(checker) == 7 && IsSquareBetween(to, position.m_WhiteKing.Square(), checker);
    if (!bAnswers) return false;
  }
  uint8_t guards[32];
  const uint8_t found = position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(to), 7, guards);
  for (uint8_t i = 0; i < found; ++i) {
    const int guard = guards[i] & 63;
    if (position.m_Board[guard] == BLACK_QUEEN && position.IsBlackQueenNearlyImmobile(guard)) return false;
  }
  return true;
}

}  // namespace

uint8_t TChessboard::AppendSafeWhitePromotions(uint8_t count, TMove* pMoves) {
  if (m_WhiteKingChecker == CHECKER_DOUBLE) return count;
  TMove collected[3 * 8];
  int found = 0;
  for (int pawn = 48; pawn < 56; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    for (const int df : {0, -1, +1}) {
      if (!IsOnBoard(FileOf(pawn) + df, 7)) continue;
      const TFigureCode target = m_Board[pawn + 8 + df];
      if (df == 0 ? target != EMPTY : !IsBlack(target)) continue;
      if (IsSafeWhitePromotion(*this, pawn, df))
        collected[found++] = TMove{TSquare(pawn), TSquare(pawn + 8 + df), QUEEN, 0};
    }
  }
  // Compared with the whole list, this pass's own promotions included.
  for (int i = 0; i < found; ++i)
    if (!IsMoveAmong(pMoves, count, collected[i]) && !Append(pMoves, count, collected[i])) break;
  return count;
}

// Captures of undefended black figures near the black king.

bool TChessboard::CanBlackFigureReachBlackKingZoneByLines(int file, int rank) const {
  const TFigureCode figure = m_Board[MakeSquare(file, rank)];
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank;
  const int dx = std::abs(file - kf), dy = std::abs(rank - kr);
  if (figure == BLACK_KNIGHT) return SquareDistance(file, rank, kf, kr) < 4 && !(dx == 3 && dy == 3);
  if (!IsBlack(figure)) return false;
  // Along the figure's own line towards the king's rank or file: a square
  // beside the zone counts even when occupied, an occupied one before it
  // ends the walk.
  auto walkReaches = [&](int df, int dr, auto&& nearZone) {
    for (int f = file + df, r = rank + dr; IsOnBoard(f, r); f += df, r += dr) {
      if (nearZone(f, r)) return true;
      if (m_Board[MakeSquare(f, r)] != EMPTY) return false;
    }
    return false;
  };
  if (figure & ROOK) {
    if (dx <= 1 && dy <= 1) return true;
    if (dx <= 1 && walkReaches(0, Sign(kr - rank), [&](int, int r) { return std::abs(r - kr) <= 1; })) return true;
    if (dx >= 2 && dy <= 1 && walkReaches(Sign(kf - file), 0, [&](int f, int) { return std::abs(f - kf) <= 1; }))
      return true;
  }
  if (!(figure & BISHOP)) return false;
  if (file == kf) return dy <= 2;
  if (rank == kr) return dx <= 2;
  return walkReaches(Sign(kf - file), Sign(kr - rank),
                     [&](int f, int r) { return std::abs(f - kf) <= 1 && std::abs(r - kr) <= 1; });
}

uint8_t TChessboard::AppendCapturesOfUndefendedBlackFiguresNearKing(uint8_t count, TMove* pMoves) {
  const int kf = m_BlackKing.m_File, kr = m_BlackKing.m_Rank;
  for (int df = -3; df <= 3; ++df) {
    for (int dr = -3; dr <= 3; ++dr) {
      const int file = kf + df, rank = kr + dr;
      if ((df == 0 && dr == 0) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      const TFigureCode figure = m_Board[square];
      const bool bNear = std::abs(df) <= 2 && std::abs(dr) <= 2;
      const bool bTaken = figure == BLACK_ROOK || figure == BLACK_QUEEN ||
                          ((figure == BLACK_BISHOP || figure == BLACK_KNIGHT) && bNear);
      if (!bTaken) continue;
      // A figure that has just come here must prove a threat after its capture.
      const bool bJustMoved = m_pParent && m_LastMove.m_To == square;
      if (bJustMoved && m_nMoves < 5) continue;
      if (!CanBlackFigureReachBlackKingZoneByLines(file, rank) || IsSquareAttackedByBlack(file, rank)) continue;
      TMove captures[MAX_WHITE_MOVES_ONTO_SQUARE];
      const uint8_t found = GenerateWhiteCapturesOfBlackFigure(square, captures);
      for (uint8_t i = 0; i < found; ++i) {
        if (bJustMoved) {
          TChessboard& child = CopyToChildSlot(*this);
          if (child.MakeWhiteMove(captures[i]) != MM_MADE || !child.DoesWhiteThreatenMateWithinFivePlies()) continue;
        }
        if (!IsMoveAmong(pMoves, count, captures[i]) && !Append(pMoves, count, captures[i])) return count;
      }
    }
  }
  return count;
}

// Safe captures, bishop moves and pawn pushes that threaten mate in one.

template <TChessboard::TThreatMover Mover, int bFirstOnly>
uint8_t TChessboard::AppendMovesThreateningMate(uint8_t count, TMove* pMoves) {
  if (m_nMoves < 2) return count;
  const uint8_t given = count;
  TMove moves[MAX_FIGURE_CHECKS];
  for (int square = 0; square < 64; ++square) {
    uint8_t found = 0;
    if constexpr (Mover == TThreatMover::SafeCaptures) {
      if (IsWhite(m_Board[square])) found = GenerateWhiteFigureCaptures(square, moves);
    } else {
      constexpr TFigureCode mover = Mover == TThreatMover::PawnPushes ? WHITE_PAWN : WHITE_BISHOP;
      if (m_Board[square] == mover) found = GenerateWhiteFigureMoves(square, moves);
    }
    for (uint8_t i = 0; i < found; ++i) {
      TMove move = moves[i];
      if (Mover != TThreatMover::SafeCaptures && m_Board[move.m_To] != EMPTY) continue;
      // No duplicate test for bishop moves: one an earlier stage listed may come twice.
      if (Mover != TThreatMover::SafeBishopMoves && IsMoveAmong(pMoves, given, move)) continue;
      TChessboard& child = CopyToChildSlot(*this);
      if (child.MakeWhiteMove(move) != MM_MADE) continue;
      // A checking push fails the threat test on its own (Black in check cannot pass).
      if (Mover != TThreatMover::PawnPushes && child.m_BlackKingChecker != CHECKER_NONE) continue;
      // A pawn that took (without promoting) may stand attacked; a bishop must stand safe.
      if (Mover != TThreatMover::PawnPushes && child.m_Board[move.m_To] != WHITE_PAWN &&
          child.IsSquareAttackedByBlack(FileOf(move.m_To), RankOf(move.m_To)))
        continue;
      if (!child.DoesWhiteThreatenMateInOne2()) continue;
      if (!Append(pMoves, count, move)) return count;
      if constexpr (bFirstOnly) return count;
    }
  }
  return count;
}

template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::SafeCaptures, 0>(uint8_t, TMove*);
template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::SafeCaptures, 1>(uint8_t, TMove*);
template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::PawnPushes, 0>(uint8_t, TMove*);
template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::PawnPushes, 1>(uint8_t, TMove*);
template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::SafeBishopMoves, 0>(uint8_t, TMove*);
template uint8_t TChessboard::AppendMovesThreateningMate<TChessboard::TThreatMover::SafeBishopMoves, 1>(uint8_t, TMove*);
