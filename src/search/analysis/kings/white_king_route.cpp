// The white king's walk to the black king as the node analysis and the
// defence screening read it: a depth-first route over squares Black does not
// attack, the move of a white figure that opens the king's way, White's hold
// on an area of the board, and the figures around the black king. The first
// step of the king's way itself stands with the safe walk it tries first
// (search/probes/king_walks/safe_king_walk.cpp).

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/probes/king_walks/king_route_walk.h"

namespace {

// The safety cache of the route search.
constexpr uint8_t SAFETY_UNKNOWN = 255, SAFETY_SAFE = 0, SAFETY_UNSAFE = 1;

// Calls visit(square) for the squares of the black king's 3 x 3 box, the
// king's own included, from the highest rank down; stops when visit says so.
template <typename Visit>
bool AnyInBlackKingBox(const TChessboard& position, Visit visit) {
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  for (int r = std::min(rank + 1, 7); r >= std::max(rank - 1, 0); --r)
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
      if (visit(MakeSquare(f, r))) return true;
  return false;
}

}  // namespace

bool TChessboard::SearchWhiteKingRoute(int depth, TSquare* pRoute, int square, int target, uint8_t* pSafety,
                                       int8_t* pResults) {
  const auto isSafe = [&](int step) {
    if (pSafety[step] == SAFETY_UNKNOWN) {
      TEmptiedSquare king(*this, m_WhiteKing.Square());
      pSafety[step] = IsSquareAttackedByBlack(FileOf(step), RankOf(step)) ? SAFETY_UNSAFE : SAFETY_SAFE;
    }
    return pSafety[step] == SAFETY_SAFE;
  };
  const auto collect = [&](int from, int walked, TSquareSet& candidates) {
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep) {
        const int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep;
        if ((!fileStep && !rankStep) || !IsOnBoard(file, rank)) continue;
        const int step = MakeSquare(file, rank);
        if (IsWhite(m_Board[step]) || !isSafe(step)) continue;
        if (std::find(pRoute, pRoute + walked, step) != pRoute + walked) continue;
        // A square the king could have reached from earlier on the route is a detour.
        if (!IsSquareWithinSafeWhiteKingStepOfList(pRoute, uint8_t(walked - 1), step))
          candidates.AddUnique(TSquare(step));
      }
  };
  return WalkKingDepthFirst<true>(*this, depth, pRoute, square, target, pResults, collect) > 0;
}

bool TChessboard::FindWhiteKingRoute(int start, int target, TSquare* pRoute, const TSquareList64* pForbidden) {
  uint8_t safety[64];
  int8_t results[64];
  std::fill(std::begin(safety), std::end(safety), SAFETY_UNKNOWN);
  std::fill(std::begin(results), std::end(results), int8_t(-1));
  if (pForbidden)
    for (int i = 0; i < pForbidden->m_nCount; ++i) safety[pForbidden->m_aSquares[i]] = SAFETY_UNSAFE;
  TSquare route[66];
  route[0] = TSquare(start);
  if (!SearchWhiteKingRoute(1, route, start, target, safety, results)) return false;
  if (pRoute) std::copy(route, route + 64, pRoute);
  return true;
}

bool TChessboard::FindWhiteFigureMoveOpeningKingPath(int square, TMove& move) {
  TMove moves[MAX_FIGURE_MOVES * 2];
  const uint8_t count = GenerateWhiteFigureMoves(square, moves);
  for (auto [child, played] : PlayedWhiteMoves(*this, count, moves)) {
    if (child.FindWhiteKingPathStepTowardBlackKing() != NO_SQUARE) {
      move = played;
      return true;
    }
  }
  return false;
}

bool TChessboard::HasWhiteControlledSquareInArea(int firstFile, int lastFile, int lastRank) {
  const TKingSquare &whiteKing = m_WhiteKing, &blackKing = m_BlackKing;
  for (int file = firstFile; file <= lastFile; ++file)
    for (int rank = 0; rank <= lastRank; ++rank) {
      if (IsSquareAttackedByBlackExceptKing(file, rank)) continue;
      const bool bWhiteKingNear = SquareDistance(whiteKing.m_File, whiteKing.m_Rank, file, rank) == 1;
      if (SquareDistance(blackKing.m_File, blackKing.m_Rank, file, rank) != 1) {
        if (bWhiteKingNear || IsSquareAttackedByWhiteExceptKing(file, rank)) return true;
        continue;
      }
      // Beside the black king one control is not enough: it takes the guard.
      if (bWhiteKingNear) {
        if (IsSquareAttackedByWhiteExceptKingByRays(file, rank)) return true;
        continue;
      }
      uint8_t controls[32];
      const uint8_t count = ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, controls);
      if (count > 1 && std::any_of(controls, controls + count, IsUnmarkedAttacker)) return true;
    }
  return false;
}

uint8_t TChessboard::CountBlackOfficersBesideBlackKing() const {
  int count = 0;
  AnyInBlackKingBox(*this, [&](int square) {
    count += IsBlack(m_Board[square]) && KindOf(m_Board[square]) != PAWN;
    return false;
  });
  return uint8_t(count - 1);  // the king itself
}

bool TChessboard::HasBlackFigureBesideBlackKing() const {
  const int king = m_BlackKing.Square();
  return AnyInBlackKingBox(*this, [&](int square) { return square != king && IsBlack(m_Board[square]); });
}
