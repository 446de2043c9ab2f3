/*
 * Runs the board's zugzwang heuristics on small rook and queen endings and compares the moves they
 * collect, recognise or reorder with exact results. Map entries are made by playing a white move
 * on a next-ply board, so the map holds real successor positions. The map tests hang a problem on
 * the board through m_pProblem and clear the pointer before they end; the triangle test fills the
 * queen pattern in the search data instead.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// Moves toward the problem's stored zugzwang positions, the replies of
// their listed pawns and the stored triangle moves of the queen.

namespace {

constexpr const char* POSITION = "k7/p7/8/8/8/8/8/K6R w - -";

// The position after the white move, as the map stores it, with the black
// pawn squares of its annex.
TZugzwangEntry EntryAfter(TChessboard& position, const char* move, std::initializer_list<const char*> pawns) {
  TChessboard& child = position.CopyToNextPly();
  TMove played = MakeMove(move);
  // An ASSERT macro cannot stand in a function that returns a value, so after a failure here the
  // entry is still built.
  EXPECT_EQ(child.MakeWhiteMove(played), MM_MADE);
  TZugzwangEntry entry;
  entry.m_Position = child;
  TSquareSet squares{};
  for (const char* pawn : pawns) squares.AddUnique(TSquare(SquareOf(pawn)));
  // The set goes into the record as raw bytes: a smaller record would be overrun by the memcpy, a
  // larger one filled in part.
  static_assert(sizeof squares == sizeof entry.m_Record);
  std::memcpy(entry.m_Record.data(), &squares, sizeof squares);
  return entry;
}

}  // namespace

TEST(StoredPositionMoves, EmptyMapGivesNothing) {
  TOwnedChessboard position = FENPosition(POSITION, 15);
  TProblem problem;
  position->m_pProblem = &problem;
  TMove moves[8];
  EXPECT_EQ(position->CollectMovesTowardStoredPositions(moves), 0);
  problem.m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  EXPECT_EQ(position->CollectMovesTowardStoredPositions(moves), 0);
  EXPECT_FALSE(position->IsZugzwangMapReply());
  // position is declared before problem and therefore destroyed after it, so the pointer is
  // cleared before it can dangle.
  position->m_pProblem = nullptr;
}

TEST(StoredPositionMoves, MovesTowardStoredPositions) {
  TOwnedChessboard position = FENPosition(POSITION, 15);
  TProblem problem;
  position->m_pProblem = &problem;
  problem.m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  TZugzwangMap& map = *problem.m_pZugzwangMap;
  // Two entries reached by the same rook move.
  map[TZugzwangKey::Of(MakeMove("h1h2"))] = EntryAfter(*position, "h1h2", {"a7"});
  // The key differs but the stored position is the same: the count of 1 below shows that a move is
  // listed once, not once per entry.
  map[TZugzwangKey::Of(MakeMove("a1b1"))] = EntryAfter(*position, "h1h2", {"a7"});
  TMove moves[8];
  ASSERT_EQ(position->CollectMovesTowardStoredPositions(moves), 1);
  EXPECT_EQ(MoveText(moves[0]), "h1h2");

  TOwnedChessboard near = FENPosition(POSITION, 13);
  near->m_pProblem = &problem;
  EXPECT_EQ(near->CollectMovesTowardStoredPositions(moves), 0) << "13 plies are too few";

  // A stored position with a white rook more is never aimed at.
  TOwnedChessboard poorer = FENPosition("k7/p7/8/8/8/8/8/K7 w - -", 15);
  poorer->m_pProblem = &problem;
  EXPECT_EQ(poorer->CollectMovesTowardStoredPositions(moves), 0);
  near->m_pProblem = poorer->m_pProblem = position->m_pProblem = nullptr;
}

TEST(StoredPositionMoves, ReplyFromListedPawn) {
  TOwnedChessboard position = FENPosition(POSITION, 15);
  TProblem problem;
  position->m_pProblem = &problem;
  problem.m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  (*problem.m_pZugzwangMap)[TZugzwangKey::Of(MakeMove("h1h2"))] = EntryAfter(*position, "h1h2", {"a7"});
  TChessboard& afterWhite = position->CopyToNextPly();
  TMove white = MakeMove("h1h2");
  ASSERT_EQ(afterWhite.MakeWhiteMove(white), MM_MADE);
  // Each reply starts from the board after h1h2. a7a6 moves the pawn the entry lists, a8b8 moves
  // the king, which it does not.
  for (const auto& [reply, bListed] : {std::pair{"a7a6", true}, std::pair{"a8b8", false}}) {
    TChessboard& afterBlack = afterWhite.CopyToNextPly();
    TMove move = MakeMove(reply);
    ASSERT_NE(afterBlack.MakeBlackMove(move, false), MM_NOTMADE);
    EXPECT_EQ(afterBlack.IsZugzwangMapReply(), bListed) << reply;
  }
  position->m_pProblem = nullptr;
}

TEST(StoredPositionMoves, TriangleMoveToTheFront) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/r7/Q6K w - -", 15);
  TSearchData& data = *position->m_pSearchData;
  const TSquare squares[4] = {TSquare(SquareOf("a1")), TSquare(SquareOf("b1")), TSquare(SquareOf("c1")),
                              TSquare(SquareOf("d4"))};
  std::copy(squares, squares + 4, data.m_QueenRookPattern.m_aQueenSquares);
  TMove moves[] = {MakeMove("h1g1"), MakeMove("a1b1"), MakeMove("a1a2"), MakeMove("a1d4"), MakeMove("h1h2")};
  position->MoveZugzwangTriangleMovesToFront(5, moves);
  // a1d4 comes first and the others close up in their old order; a1b1 stays behind although both
  // its squares are in the pattern.
  EXPECT_EQ(MoveTexts(moves, 5), (std::vector<std::string>{"a1d4", "h1g1", "a1b1", "a1a2", "h1h2"}));

  // Without a black rook the heuristic goes and the order stays.
  TOwnedChessboard noRook = FENPosition("1k6/8/8/8/8/8/8/Q6K w - -", 15);
  // Set by hand, so that the zero checked at the end shows the call cleared it.
  noRook->m_SpecialHeuristics = SH_ZUGZWANGTRIANGLES;
  TMove kept[] = {MakeMove("h1g1"), MakeMove("a1d4")};
  noRook->MoveZugzwangTriangleMovesToFront(2, kept);
  EXPECT_EQ(MoveTexts(kept, 2), (std::vector<std::string>{"h1g1", "a1d4"}));
  EXPECT_EQ(noRook->m_SpecialHeuristics, 0u);
}
