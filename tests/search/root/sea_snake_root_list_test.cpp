/*
 * Tests how the root move list for a sea snake search is merged and how the position is prepared
 * at the root. Merging takes candidate and saved moves and leaves one list, with the answer count
 * from a map as the priority of each saved move. Preparation reads the two pendulum squares from
 * the search data, stores a board pattern in the problem's cache and replaces its figure squares;
 * with a hand-set pattern it also fills m_aDLFUSquares. The preparation tests therefore attach a
 * problem and set the pendulum before the call.
 */
#include "search/root/sea_snake_root_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/screening/board_pattern_cache.h"
#include "support/positions.h"

namespace {

TMove Move(TSquare from, TSquare to, uint8_t promotion = 0, int8_t priority = 0) {
  return TMove{from, to, promotion, priority};
}

TEST(SeaSnakeRootList, TheAnswerCountIsTheLowestScoreHoldingTheMoveAndAnAbsentMoveThrows) {
  const TAnswerCountMap map{{-1, {Move(1, 2)}}, {3, {Move(8, 16), Move(6, 21)}}, {7, {Move(8, 16)}}};
  // The move from 8 to 16 stands under 3 and under 7 and gets 3, the lower key; its priority of 99
  // plays no part in the match.
  EXPECT_EQ(GetAnswerCountFromMap(Move(8, 16, 0, 99), map), 3);
  EXPECT_EQ(GetAnswerCountFromMap(Move(1, 2), map), -1);
  try {
    GetAnswerCountFromMap(Move(8, 24), map);
    FAIL() << "an absent move has no answer count";
  } catch (const ChessException& e) {
    EXPECT_EQ(e.Message(), "Error in GetAnswerCountFromMap!");
  }
}

TEST(SeaSnakeRootList, SavedMovesReplaceEqualCandidatesInPlaceAndTheRestFollowInOrder) {
  const TAnswerCountMap map{{0, {Move(12, 28)}}, {2, {Move(6, 21), Move(52, 60, 4)}}, {5, {Move(1, 18)}}};
  const std::vector<TMove> saved{Move(1, 18), Move(52, 60, 4), Move(12, 28), Move(6, 21)};
  struct Case {
    std::vector<TMove> candidates;
    std::vector<TMove> expected;
  };
  const Case cases[] = {
      // No candidates: every saved move, in the saved order, with its count.
      {{}, {Move(1, 18, 0, 5), Move(52, 60, 4, 2), Move(12, 28, 0, 0), Move(6, 21, 0, 2)}},
      // Equal candidates keep their places; the promotion kind tells moves apart.
      {{Move(6, 21, 0, 40), Move(52, 60, 1, 40)},
       {Move(6, 21, 0, 2), Move(52, 60, 1, 40), Move(1, 18, 0, 5), Move(52, 60, 4, 2), Move(12, 28, 0, 0)}},
  };
  for (const Case& c : cases) {
    std::vector<TMove> list = c.candidates;
    // The merge writes into the candidates' own array, so that array needs room for both lists.
    // The second case reserves 2 + 4 = 6 slots and uses 5, because the saved move 6 to 21 takes
    // the place of its equal candidate.
    list.resize(c.candidates.size() + saved.size());
    const uint8_t count = MergeCandidateMovesWithAnswerCounts(list.data(), uint8_t(c.candidates.size()), saved.data(),
                                                              uint8_t(saved.size()), &map);
    ASSERT_EQ(count, c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_TRUE(list[i].IsSameMove(c.expected[i])) << i;
      // A candidate without an equal saved move keeps its priority: 52 to 60 with promotion 1
      // stays at 40, while the saved one with promotion 4 is appended with 2.
      EXPECT_EQ(list[i].m_Priority, c.expected[i].m_Priority) << i;
    }
  }
}

TEST(SeaSnakeRootList, WithoutAMapTheSavedMovesKeepTheirOwnPriorities) {
  // The empty second slot is room for the saved move 1 to 18, which has no equal candidate and is
  // appended.
  std::vector<TMove> list{Move(6, 21, 0, 40), {}};
  const TMove saved[] = {Move(6, 21, 0, 9), Move(1, 18, 0, 7)};
  ASSERT_EQ(MergeCandidateMovesWithAnswerCounts(list.data(), 1, saved, 2, nullptr), 2);
  EXPECT_EQ(list[0].m_Priority, 9);
  EXPECT_EQ(list[1].m_Priority, 7);
}

}  // namespace

namespace {

// A black rook swinging between d6 and e5, a white knight on a1.
constexpr const char* ROOK_PENDULUM = "7k/8/3r4/8/4p3/2K5/8/N7 w - -";

// One entry is enough to tell whether a preparation left the map alone (size 1) or replaced it.
TSeaSnakeFigureSquares SomeFigureSquares() {
  TSeaSnakeFigureSquares squares;
  squares[TSquare(SquareOf("a1"))][TSquare(SquareOf("d6"))].AddUnique(TSquare(SquareOf("b3")));
  return squares;
}

// A null square name becomes NO_SQUARE. The figure is set to a black rook on every call, so a test
// with another figure must overwrite it afterwards.
void SetPendulum(TChessboard& position, const char* square, const char* other) {
  TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = square ? TSquare(SquareOf(square)) : NO_SQUARE;
  record.m_nPendulumOtherSquare = other ? TSquare(SquareOf(other)) : NO_SQUARE;
  record.m_nPendulumFigure = BLACK_ROOK;
}

}  // namespace

TEST(SeaSnakeRootPreparation, WithoutBothPendulumSquaresNothingChanges) {
  const std::pair<const char*, const char*> squares[] = {{nullptr, nullptr}, {"d6", nullptr}, {nullptr, "e5"}};
  for (const auto& [square, other] : squares) {
    TOwnedChessboard position = FENPosition(ROOK_PENDULUM, 17);
    TProblem problem;
    position->m_pProblem = &problem;
    SetPendulum(*position, square, other);
    position->m_pSearchData->m_bSeaSnakeByHand = 1;
    problem.m_mapSeaSnakeFigureSquares = SomeFigureSquares();
    // Copied after the setup, so that a difference can come only from the preparation.
    const TChessboard before = PlainCopyOf(*position);
    position->PrepareSeaSnakeAtRoot();
    EXPECT_TRUE(HasSameRecord(*position, before));
    EXPECT_EQ(problem.m_pBoardPatternCache->CountEntries(), 0u);
    EXPECT_EQ(problem.m_mapSeaSnakeFigureSquares.size(), 1u);
    EXPECT_EQ(position->m_pSearchData->m_nDLFUSquares, 0);
  }
}

TEST(SeaSnakeRootPreparation, TheKingSquaresAreStoredOnceAndTheFigureSquaresReplaced) {
  TOwnedChessboard position = FENPosition(ROOK_PENDULUM, 17);
  TProblem problem;
  position->m_pProblem = &problem;
  SetPendulum(*position, "d6", "e5");
  problem.m_mapSeaSnakeFigureSquares = SomeFigureSquares();
  position->PrepareSeaSnakeAtRoot();

  const TSeaSnakeRecord& record = position->m_pSearchData->m_SeaSnakeRecord;
  ASSERT_EQ(problem.m_pBoardPatternCache->CountEntries(), 1u);
  const TBoardPatternEntryRef entry = FindInBoardPatternCache(*problem.m_pBoardPatternCache, *position,
                                                              record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  ASSERT_NE(entry, nullptr);
  EXPECT_GT(entry->m_aPlacement[SquareOf("h1")], 0) << "free and unguarded";
  EXPECT_GT(entry->m_aPlacement[SquareOf("c3")], 0) << "the white king's own square";
  EXPECT_EQ(entry->m_aPlacement[SquareOf("d1")], 0) << "the rook guards the d file";
  EXPECT_EQ(entry->m_aPlacement[SquareOf("a1")], 0) << "the knight stands there";
  EXPECT_TRUE(problem.m_mapSeaSnakeFigureSquares.empty()) << "no hand-set pattern: nothing classified";

  // Known now: a second preparation changes nothing.
  problem.m_mapSeaSnakeFigureSquares = SomeFigureSquares();
  position->PrepareSeaSnakeAtRoot();
  EXPECT_EQ(problem.m_pBoardPatternCache->CountEntries(), 1u);
  // The refilled map keeps its entry: with the pattern already in the cache, the call does not
  // repeat the replacement that emptied the map the first time.
  EXPECT_EQ(problem.m_mapSeaSnakeFigureSquares.size(), 1u);
}

TEST(SeaSnakeRootPreparation, AHandSetPatternKeepsTheIdleWhitePawnsBlocked) {
  // The e3 pawn, held by the black pawn up its file, is idle.
  TOwnedChessboard position = FENPosition("k7/8/8/4p3/8/4P3/8/b6K w - -", 17);
  TProblem problem;
  position->m_pProblem = &problem;
  SetPendulum(*position, "a1", "b2");
  position->m_pSearchData->m_SeaSnakeRecord.m_nPendulumFigure = BLACK_BISHOP;
  position->m_pSearchData->m_bSeaSnakeByHand = 1;
  const TChessboard before = PlainCopyOf(*position);
  position->PrepareSeaSnakeAtRoot();
  EXPECT_TRUE(HasSameRecord(*position, before));
  // e3 holds the only white pawn on the board, so exactly one square is expected.
  ASSERT_EQ(position->m_pSearchData->m_nDLFUSquares, 1);
  EXPECT_EQ(position->m_pSearchData->m_aDLFUSquares[0], SquareOf("e3"));
  EXPECT_EQ(problem.m_pBoardPatternCache->CountEntries(), 1u);
}
