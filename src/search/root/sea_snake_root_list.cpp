#include "search/root/sea_snake_root_list.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/board_pattern_cache.h"

int32_t GetAnswerCountFromMap(const TMove& move, const TAnswerCountMap& map) {
  for (const auto& [score, moves] : map)
    if (std::any_of(moves.begin(), moves.end(), [&](const TMove& m) { return m.IsSameMove(move); })) return score;
  throw ChessException("Error in GetAnswerCountFromMap!");
}

uint8_t MergeCandidateMovesWithAnswerCounts(TMove* candidates, uint8_t count, const TMove* saved, uint8_t savedCount,
                                            const TAnswerCountMap* map) {
  // Only the first count entries are candidates: a saved move equal to one
  // appended earlier is appended again, as the saved list itself holds it twice.
  const uint8_t nCandidates = count;
  for (uint8_t i = 0; i < savedCount; ++i) {
    TMove* slot = std::find_if(candidates, candidates + nCandidates,
                               [&](const TMove& m) { return m.IsSameMove(saved[i]); });
    if (slot == candidates + nCandidates) {
      if (count >= CANDIDATE_LIST_SIZE) continue;
      slot = candidates + count++;
    }
    *slot = saved[i];
    if (map) slot->m_Priority = int8_t(GetAnswerCountFromMap(saved[i], *map));
  }
  return count;
}

bool TChessboard::IsSeaSnakeSquareUsable(int file, int rank) const {
  const TFigureCode figure = m_Board[MakeSquare(file, rank)];
  return !IsWhite(figure) || figure == WHITE_KING;
}

void TChessboard::PrepareSeaSnakeAtRoot() {
  TSearchData& data = *m_pSearchData;
  const TSeaSnakeRecord& record = data.m_SeaSnakeRecord;
  TBoardPatternCache* cache = BoardPatternCacheOf(*this);
  if (record.m_nPendulumSquare == NO_SQUARE || record.m_nPendulumOtherSquare == NO_SQUARE || !cache ||
      FindInBoardPatternCache(*cache, *this, record.m_nPendulumSquare, record.m_nPendulumOtherSquare))
    return;

  TSeaSnakeFigureSquares figureSquares;
  if (data.m_bSeaSnakeByHand) {
    // A pattern typed by hand: which white figures are idle and which
    // squares only they guard is found here, for the hand-set pendulum.
    TSeaSnakeWorkLists lists;
    TSeaSnakeRecord found = DetectSettledSeaSnakePendulum(lists);
    TSquareSet idlePawns{};
    std::vector<TSeaSnakeRouteStep> route;
    ClassifyWhiteFiguresForSeaSnake(found, lists, idlePawns, figureSquares, route);
    // The idle white pawns stay blocked for the walk.
    data.m_nDLFUSquares = std::min<uint8_t>(idlePawns.m_nCount, uint8_t(std::size(data.m_aDLFUSquares)));
    std::copy_n(idlePawns.m_aSquares, data.m_nDLFUSquares, data.m_aDLFUSquares);
  }

  int8_t pattern[64];
  for (int square = 0; square < 64; ++square) {
    const int file = FileOf(square), rank = RankOf(square);
    pattern[square] = !IsSquareAttackedByBlack(file, rank) && IsSeaSnakeSquareUsable(file, rank) ? 1 : 0;
  }
  StoreInBoardPatternCache(*cache, *this, pattern, record.m_nPendulumSquare, record.m_nPendulumOtherSquare,
                           record.m_nApproachSquare, TKingStepMap{});
  m_pProblem->m_mapSeaSnakeFigureSquares = std::move(figureSquares);
}
