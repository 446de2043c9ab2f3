/*
 * Tests the cache that shares one analysis among positions of the same figure pattern. A key is
 * the board without the white king and, in some cases, without one black figure; the entry under
 * it holds a placement map, routes, and the region of squares from which a white king has been
 * looked up. Stores and lookups hand out references to entries that do not change afterwards, so
 * an extension goes into a copy. The last tests cover the order of the keys and the flood that
 * builds the king region.
 */
#include "search/screening/board_pattern_cache.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <algorithm>
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temporary_register.h"
#include "search/probes/king_walks/king_walk_table.h"
#include "support/positions.h"

namespace {

std::array<int8_t, 64> PlacementOf(int8_t value) {
  std::array<int8_t, 64> placement;
  placement.fill(value);
  return placement;
}

// Fills the whole placement map with one value, so that reading a single square later tells which
// store won. No key squares, no target and an empty step map are passed, which leaves the board
// alone to decide the key.
void Store(TBoardPatternCache& cache, const TChessboard& board, int8_t value,
           TPatternStore mode = TPatternStore::KEEP_FULL_ENTRY) {
  const TKingStepMap steps;
  StoreInBoardPatternCache(cache, board, PlacementOf(value).data(), NO_SQUARE, NO_SQUARE, NO_SQUARE, steps, mode);
}

TBoardPatternKey KeyOf(const TChessboard& board, const char* a, const char* b) {
  TBoardPatternKey key;
  // The key starts as a full copy of the board, from which MakeBoardPatternKey then takes figures
  // out.
  std::copy(board.m_Board.begin(), board.m_Board.end(), key.begin());
  MakeBoardPatternKey(key, TSquare(SquareOf(a)), TSquare(SquareOf(b)), board);
  return key;
}

// The figure squares besides the white king's that the key leaves out.
std::vector<std::string> RemovedSquares(const TChessboard& board, const char* a, const char* b) {
  const TBoardPatternKey key = KeyOf(board, a, b);
  // The white king is missing from every key, so it is checked here once and the loop below passes
  // over its square.
  EXPECT_EQ(key[board.m_WhiteKing.Square()], EMPTY);
  std::vector<std::string> removed;
  for (int square = 0; square < 64; ++square)
    if (key[square] != board.m_Board[square] && board.m_Board[square] != WHITE_KING)
      removed.push_back(std::string(1, char('a' + FileOf(square))) + char('1' + RankOf(square)));
  return removed;
}

TEST(BoardPatternKey, WithoutRecordLeavesOutTheFigureOnTheKeySquaresOrPlacedBesideThem) {
  struct TCase {
    const char* figures;
    std::vector<std::string> removed;
    const char* why;
  };
  // Key squares a = d6, b = e5, no key-figure record.
  const TCase cases[] = {
      {"Ka1 kd6", {"d6"}, "a black king on a"},
      {"Ka1 kh8 pd6 re5", {"e5"}, "a pawn on a stays, b is tried next"},
      {"Ka1 kh8 pd6 pe5", {}, "pawns on both"},
      {"Ka1 kh8 rf5", {"f5"}, "a rook straight beside b, off a's file and rank"},
      {"Ka1 kh8 re6", {}, "a rook beside b on a's rank"},
      {"Ka1 kh8 bd4", {"d4"}, "a bishop diagonally beside b on a's file"},
      {"Ka1 kh8 bf6", {"f6"}, "a bishop diagonally beside b on a's rank"},
      {"Ka1 kh8 bf4", {}, "a bishop diagonally beside b off a's lines"},
      {"Ka1 kh8 rf5 rc6", {"f5"}, "b's neighbours before a's"},
      {"Ka1 kh8 rc6", {"c6"}, "a rook beside a, off b's file and rank"},
      {"Ka1 kh8 Rf5", {}, "white figures never"},
  };
  for (const TCase& test : cases) {
    TOwnedChessboard board = MakeOwnedPosition(test.figures);
    EXPECT_EQ(RemovedSquares(*board, "d6", "e5"), test.removed) << test.why;
  }
}

TEST(BoardPatternKey, WithRecordLeavesOutTheRecordsFigureWhereverItStands) {
  TOwnedChessboard onA = MakeOwnedPosition("Ka1 kh8 rd6 be5");
  // The record names a rook and two squares. Here the rook stands on the second square and the
  // bishop on the first, the reverse of the board above, so the figure must be found by its kind
  // and not by its square.
  TOwnedChessboard onB = MakeOwnedPosition("Kb1 kh8 re5 bd6");
  for (TChessboard* board : {onA.get(), onB.get()}) {
    TSeaSnakeRecord& record = board->m_pSearchData->m_SeaSnakeRecord;
    record.m_nPendulumSquare = TSquare(SquareOf("d6"));
    record.m_nPendulumOtherSquare = TSquare(SquareOf("e5"));
    record.m_nPendulumFigure = BLACK_ROOK;
  }
  // Squares a and b play no part with an active record.
  EXPECT_EQ(RemovedSquares(*onA, "h8", "h8"), std::vector<std::string>{"d6"});
  EXPECT_EQ(RemovedSquares(*onB, "h8", "h8"), std::vector<std::string>{"e5"});
  TOwnedChessboard missing = MakeOwnedPosition("Ka1 kh8 bd6 be5");
  // The copied record still asks for a rook on d6 or e5, but bishops stand on both squares, so no
  // black figure is left out. The squares a and b given below do not step in for it.
  missing->m_pSearchData->m_SeaSnakeRecord = onA->m_pSearchData->m_SeaSnakeRecord;
  EXPECT_EQ(RemovedSquares(*missing, "d6", "e5"), std::vector<std::string>{}) << "only the white king goes";
}

TEST(BoardPatternCache, PositionsOfOnePatternShareTheirAnalysis) {
  TBoardPatternCache cache;
  TOwnedChessboard first = MakeOwnedPosition("Kc3 kh8 qd6 pe4");
  TOwnedChessboard otherKing = MakeOwnedPosition("Kb2 kh8 qd6 pe4");
  TOwnedChessboard otherQueen = MakeOwnedPosition("Kc3 kh8 qe5 pe4");
  TOwnedChessboard otherPawn = MakeOwnedPosition("Kc3 kh8 qd6 pe3");
  const TSquare a = TSquare(SquareOf("d6")), b = TSquare(SquareOf("e5"));
  EXPECT_EQ(FindInBoardPatternCache(cache, *first, a, b), nullptr);
  const TKingStepMap steps;
  // The queen on d6 is the figure the key leaves out, so this entry also serves a queen on e5 with
  // the same pawn. The pawn on e4 stays in the key, which is why the board with the pawn on e3
  // misses.
  StoreInBoardPatternCache(cache, *first, PlacementOf(3).data(), a, b, NO_SQUARE, steps);
  const TBoardPatternEntryRef found = FindInBoardPatternCache(cache, *first, a, b);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->m_aPlacement[17], 3);
  EXPECT_NE(FindInBoardPatternCache(cache, *otherKing, a, b), nullptr);
  EXPECT_NE(FindInBoardPatternCache(cache, *otherQueen, a, b), nullptr) << "the key figure on b instead of a";
  EXPECT_EQ(FindInBoardPatternCache(cache, *otherPawn, a, b), nullptr);
  EXPECT_EQ(cache.CountEntries(), 1u);
}

TEST(BoardPatternCache, LookupFromOutsideTheRegionExtendsACopyAndKeepsReadersEntries) {
  TBoardPatternCache cache;
  TOwnedChessboard first = MakeOwnedPosition("Kc3 kh8 pe4");
  TOwnedChessboard moved = MakeOwnedPosition("Kb2 kh8 pe4");
  // With every square barred the flood cannot leave c3, so a later lookup from b2 is certain to
  // come from outside the region.
  Store(cache, *first, KING_ROUTE_BARRED);  // the region is the king's square alone
  // This reference is held across the extension below, as a thread still reading the entry would
  // hold it.
  const TBoardPatternEntryRef reader = FindInBoardPatternCache(cache, *first, NO_SQUARE, NO_SQUARE);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(FindInBoardPatternCache(cache, *first, NO_SQUARE, NO_SQUARE), reader) << "a region square: unchanged";
  const uint8_t regionBefore = reader->m_nRegionCount;
  EXPECT_TRUE(reader->HasRegionSquare(SquareOf("c3")));
  const TBoardPatternEntryRef extended = FindInBoardPatternCache(cache, *moved, NO_SQUARE, NO_SQUARE);
  ASSERT_NE(extended, nullptr);
  EXPECT_NE(extended, reader);
  EXPECT_TRUE(extended->HasRegionSquare(SquareOf("b2")));
  EXPECT_TRUE(extended->HasRegionSquare(SquareOf("c3")));
  EXPECT_EQ(reader->m_nRegionCount, regionBefore) << "the earlier reader's entry stays as it was";
  EXPECT_FALSE(reader->HasRegionSquare(SquareOf("b2")));
  // The copy has taken the old entry's place, so a lookup from c3 now gets it as well, with both
  // squares in its region.
  EXPECT_EQ(FindInBoardPatternCache(cache, *first, NO_SQUARE, NO_SQUARE), extended);
}

TEST(BoardPatternCache, AProvisionalEntryIsReplacedByAFullOneAndAFullOneByNothing) {
  TBoardPatternCache cache;
  // The two boards differ only in the plies left, which are not part of the key, so their stores
  // compete for one entry. At 7 plies a store is provisional, at 11 it is full.
  TOwnedChessboard shallow = FENPosition("7k/8/8/8/4p3/2K5/8/8 w - - 0 1", 7);
  TOwnedChessboard deep = FENPosition("7k/8/8/8/4p3/2K5/8/8 w - - 0 1", 11);
  // Looks the entry up afresh on each call, since a store may have put another entry in its place.
  auto placementNow = [&] { return FindInBoardPatternCache(cache, *deep, NO_SQUARE, NO_SQUARE)->m_aPlacement[0]; };
  Store(cache, *shallow, 2);
  EXPECT_EQ(FindInBoardPatternCache(cache, *deep, NO_SQUARE, NO_SQUARE)->m_bProvisional, 1);
  Store(cache, *shallow, 3);
  EXPECT_EQ(placementNow(), 3) << "provisional replaced, also by another provisional one";
  Store(cache, *deep, 4);
  EXPECT_EQ(placementNow(), 4);
  EXPECT_EQ(FindInBoardPatternCache(cache, *deep, NO_SQUARE, NO_SQUARE)->m_bProvisional, 0);
  // Neither of these two stores takes effect: the full entry with value 4 turns away a full one
  // with 5 and a provisional one with 6.
  Store(cache, *deep, 5);
  Store(cache, *shallow, 6);
  EXPECT_EQ(placementNow(), 4) << "a full entry stays";
  Store(cache, *deep, 7, TPatternStore::REPLACE);
  EXPECT_EQ(placementNow(), 7) << "the store with extra squares replaces whatever is there";
}

TEST(BoardPatternCache, AnEntryCopyCarriesTablesRegionRoutesAndTheProvisionalFlag) {
  TBoardPatternEntry source;
  source.m_aPlacement[5] = 1;
  source.m_aRouteLengths[5] = 2;
  source.m_aRouteSteps[5] = 13;
  source.AddRegionSquare(5);
  source.m_bProvisional = 1;
  // An empty step set still makes square 5 known to the route cache, and the copy must keep that.
  source.m_RouteCache.m_mapSteps[5] = TSquareSet{};
  const TBoardPatternEntry copy(source);
  EXPECT_EQ(copy.m_aPlacement[5], 1);
  // Square 6 was never written, so the copy shows the map's initial value.
  EXPECT_EQ(copy.m_aPlacement[6], -1);
  EXPECT_EQ(copy.m_aRouteLengths[5], 2);
  EXPECT_EQ(copy.m_aRouteSteps[5], 13);
  EXPECT_EQ(copy.m_nRegionCount, 1);
  EXPECT_EQ(copy.m_bProvisional, 1);
  EXPECT_TRUE(copy.m_RouteCache.HasSquare(5));
}

TEST(BoardPatternCache, WithoutARouteTheBuildStoresNothing) {
  TBoardPatternCache cache;
  // No target square: the placement map gives the walk no first step.
  TOwnedChessboard board = FENPosition("7k/8/3r4/8/4p3/2K5/8/8 w - - 0 1", 9);
  TSeaSnakeRecord& record = board->m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = TSquare(SquareOf("d6"));
  record.m_nPendulumOtherSquare = TSquare(SquareOf("e5"));
  record.m_nPendulumFigure = BLACK_ROOK;
  EXPECT_EQ(FindOrBuildBoardPatternEntry(cache, *board, record.m_nPendulumSquare, record.m_nPendulumOtherSquare), nullptr);
  // The failed build must leave no entry behind, or the next lookup would find a pattern without a
  // route.
  EXPECT_EQ(cache.CountEntries(), 0u);
  // This store passes no key squares while the lookup passes d6 and e5, yet both make the same
  // key: with an active record the figure left out is the record's rook, whatever squares are
  // given.
  Store(cache, *board, 1);
  EXPECT_NE(FindOrBuildBoardPatternEntry(cache, *board, record.m_nPendulumSquare, record.m_nPendulumOtherSquare), nullptr)
      << "a stored pattern is found without an analysis";
}

TEST(BoardPatternCache, TheProblemsCacheIsCountedInTheRegisterStatisticsAndCopied) {
  TProblem problem;
  TChessboard& board = *problem.m_pStartChessboard;
  Store(*problem.m_pBoardPatternCache, board, 1);
  problem.m_tempRegister.Resize(0x10, false);
  TRegisterStatistics statistics;
  problem.m_tempRegister.CollectStatistics(statistics);
  EXPECT_EQ(statistics.m_nBoardPatterns, 1u);
  EXPECT_GE(statistics.m_nBoardPatternBytes, sizeof(TBoardPatternEntry));
  EXPECT_NE(statistics.ToText().find("Board patterns = 1 ("), std::string::npos);
  const TProblem copy(problem);
  // The copied problem must bring the stored pattern with it instead of starting with an empty
  // cache.
  EXPECT_EQ(copy.m_pBoardPatternCache->CountEntries(), 1u);
}

// Eight threads look up, extend and store the entries of a few patterns at
// once; run under the thread sanitizer it shows the published entries are
// never written while read.
TEST(BoardPatternCache, ThreadsShareEntriesWithoutRaces) {
  TBoardPatternCache cache;
  const char* patterns[] = {"kh8 pe4", "kh8 pe3", "kh8 pd4"};
  const char* kings[] = {"Ka1", "Kb1", "Kc1", "Kd1", "Ka2", "Kb2", "Kc2", "Kd2"};
  // Each thread has boards of its own, as it changes their plies in the loop; the cache is the
  // only thing the threads share.
  std::vector<std::vector<TOwnedChessboard>> boards(8);
  for (int t = 0; t < 8; ++t)
    for (const char* pattern : patterns) boards[t].push_back(MakeOwnedPosition(std::string(kings[t]) + " " + pattern));
  // Every pattern has an entry, so the find-or-build never runs the analysis.
  for (int pattern = 0; pattern < 3; ++pattern) Store(cache, *boards[0][pattern], int8_t(3 + pattern));
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 300; ++round) {
        // Threads work on different patterns in the same round and move on by one each time:
        // thread 2 in round 5 takes (2 + 5) % 3 = 1 and so expects the value 4.
        const int pattern = (t + round) % 3;
        TChessboard& board = *boards[t][pattern];
        board.m_nMoves = uint16_t(round % 2 ? 7 : 11);
        // The round has the parity of the thread number here, so odd threads store with 7 plies
        // and even ones with 11. Provisional and full stores thus compete, but all stores of a
        // pattern carry the same value, so the check below holds whichever wins.
        if (round % 4 == t % 4) Store(cache, board, int8_t(3 + pattern));
        if (const TBoardPatternEntryRef entry = FindInBoardPatternCache(cache, board, NO_SQUARE, NO_SQUARE)) {
          EXPECT_EQ(entry->m_aPlacement[0], 3 + pattern);
          // Whatever other threads stored or extended meanwhile, the entry returned must cover the
          // square this lookup came from.
          EXPECT_TRUE(entry->HasRegionSquare(board.m_WhiteKing.Square()));
        }
        static_cast<void>(FindOrBuildBoardPatternEntry(cache, board, NO_SQUARE, NO_SQUARE));
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(cache.CountEntries(), 3u);
}

TEST(BoardPatternCache, TheReplacingStoreKeepsTheSecondEntryAndFlagsAShortHorizon) {
  TBoardPatternCache cache;
  const TKingStepMap steps;
  const std::array<int8_t, 64> first = PlacementOf(1), second = PlacementOf(3);
  // One position has Black to move and the other White, but their figures are the same and so is
  // their key. The plies lie on either side of the limit: 9 gives a full entry, 8 a provisional
  // one.
  TOwnedChessboard eight = FENPosition("7k/8/8/8/4p3/2K5/8/8 b - - 0 1", 8);
  TOwnedChessboard nine = FENPosition("7k/8/8/8/4p3/2K5/8/8 w - - 0 1", 9);
  ASSERT_EQ(eight->m_nMoves, 8);
  ComputeAndStoreBoardPattern(cache, *nine, first.data(), NO_SQUARE, NO_SQUARE, NO_SQUARE, steps);
  EXPECT_EQ(FindInBoardPatternCache(cache, *nine, NO_SQUARE, NO_SQUARE)->m_bProvisional, 0);
  ComputeAndStoreBoardPattern(cache, *eight, second.data(), NO_SQUARE, NO_SQUARE, NO_SQUARE, steps);
  const TBoardPatternEntryRef entry = FindInBoardPatternCache(cache, *nine, NO_SQUARE, NO_SQUARE);
  EXPECT_EQ(entry->m_aPlacement[40], 3) << "the second store replaces even a full entry";
  EXPECT_EQ(entry->m_bProvisional, 1) << "8 plies left";
  EXPECT_EQ(cache.CountEntries(), 1u);
}

TEST(BoardPliesKey, OrdersByTheFirstDifferingSquareThenByPlies) {
  TSquaresAndPlies low{}, high{};
  low.m_Squares.fill(EMPTY);
  high.m_Squares.fill(EMPTY);
  // The smaller board gets more plies, 9 against 3, so the order must turn round once the squares
  // differ.
  low.m_nPlies = 9;
  high.m_nPlies = 3;
  EXPECT_FALSE(low < high) << "equal squares: the plies decide";
  EXPECT_TRUE(high < low);
  EXPECT_FALSE(low < low);
  low.m_Squares[5] = WHITE_ROOK;
  high.m_Squares[5] = BLACK_ROOK;  // bit 7 set: orders after as an unsigned byte
  low.m_Squares[60] = BLACK_QUEEN;
  EXPECT_TRUE(low < high) << "square 5 decides before square 60 and the plies";
}

// The king region: a board's white king flooded over a placement map set by hand.
class KingRegion : public ::testing::Test {
 protected:
  TBoardPatternEntry entry;
  void Open(std::initializer_list<const char*> squares, int8_t mark = KING_ROUTE_OPEN) {
    for (const char* square : squares) entry.m_aPlacement[SquareOf(square)] = mark;
  }
  // A new entry's map does not start out barred, so every square is closed first and each test
  // opens just the ones it needs.
  void SetUp() override { std::fill(std::begin(entry.m_aPlacement), std::end(entry.m_aPlacement), KING_ROUTE_BARRED); }
  // Lists the region in the order in which the squares were added, which the tests compare as
  // well.
  std::vector<std::string> Region() const {
    std::vector<std::string> squares;
    for (int i = 0; i < entry.m_nRegionCount; ++i) {
      const int square = entry.m_aRegion[i];
      squares.push_back(std::string(1, char('a' + FileOf(square))) + char('1' + RankOf(square)));
    }
    return squares;
  }
};

TEST_F(KingRegion, AClosedInKingHasARegionOfItsOwnSquare) {
  TOwnedChessboard board = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 20);
  board->ComputeKingRegionEntry(entry, NO_SQUARE);
  EXPECT_EQ(Region(), std::vector<std::string>{"a1"});
}

TEST_F(KingRegion, APawnGuardedSquareOpensOnlyPastThePawn) {
  // The black pawn on b3 guards c2: the walk may enter c2 once it has taken b3.
  TOwnedChessboard board = FENPosition("7k/8/8/8/8/1p6/8/K7 w - - 0 1", 20);
  Open({"b2", "b3"});
  Open({"c2"}, KING_ROUTE_AFTER_PAWNS);
  board->ComputeKingRegionEntry(entry, NO_SQUARE);
  // c2 touches b2 too, yet it comes last: it opens only after the walk has entered b3.
  EXPECT_EQ(Region(), (std::vector<std::string>{"a1", "b2", "b3", "c2"}));

  TBoardPatternEntry around;
  std::fill(std::begin(around.m_aPlacement), std::end(around.m_aPlacement), KING_ROUTE_BARRED);
  around.m_aPlacement[SquareOf("b2")] = KING_ROUTE_OPEN;
  around.m_aPlacement[SquareOf("c2")] = KING_ROUTE_AFTER_PAWNS;
  board->ComputeKingRegionEntry(around, NO_SQUARE);
  EXPECT_EQ(around.m_nRegionCount, 2) << "b3 closed: the pawn stays off the path and c2 shut";
  EXPECT_FALSE(around.HasRegionSquare(SquareOf("c2")));
}

TEST_F(KingRegion, ASecondKingOnlyAddsSquares) {
  TOwnedChessboard west = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 20);
  TOwnedChessboard east = FENPosition("k7/8/8/8/8/8/8/7K w - - 0 1", 20);
  Open({"a1", "a2", "h1", "h2"});
  west->ComputeKingRegionEntry(entry, NO_SQUARE);
  east->ComputeKingRegionEntry(entry, NO_SQUARE);
  // The third flood starts from a square already in the region and must add no duplicate, so four
  // squares remain, the west king's before the east king's.
  west->ComputeKingRegionEntry(entry, NO_SQUARE);
  EXPECT_EQ(Region(), (std::vector<std::string>{"a1", "a2", "h1", "h2"}));
}

TEST_F(KingRegion, RoutesToTheTargetAndTheCornerTheWalkMustNotCut) {
  TOwnedChessboard board = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 20);
  Open({"a1", "a2", "b1"});
  const TSquare target = TSquare(SquareOf("b1"));
  board->ComputeKingRegionEntry(entry, target);
  // Lengths count the target itself as 1, so a2, diagonally next to b1, has 2.
  EXPECT_EQ(entry.m_aRouteLengths[SquareOf("a2")], 2);
  EXPECT_EQ(entry.m_aRouteSteps[SquareOf("a2")], target);
  EXPECT_EQ(entry.m_aRouteLengths[SquareOf("b1")], 1);
  EXPECT_EQ(entry.m_aRouteSteps[SquareOf("b1")], target) << "the target's next square is itself";
  EXPECT_EQ(entry.m_aRouteLengths[SquareOf("h8")], KING_ROUTE_NONE) << "outside the region";
  // a1, a2 and b1 form a corner: the two squares farther from b1 are marked.
  EXPECT_EQ(entry.m_aPlacement[SquareOf("a1")], KING_WALK_NO_CROSSING);
  EXPECT_EQ(entry.m_aPlacement[SquareOf("a2")], KING_WALK_NO_CROSSING);
  EXPECT_EQ(entry.m_aPlacement[SquareOf("b1")], KING_ROUTE_OPEN);
}

}  // namespace
