#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The blocked-figure list of SH_DONTLETFIGUREUNBLOCK: installing it, counting
// its blocked figures, and asking whether a move frees one.

namespace {

TSquare Sq(const char* name) { return static_cast<TSquare>(SquareOf(name)); }

void ListSquares(TChessboard& position, std::initializer_list<const char*> names) {
  std::vector<TSquare> squares;
  for (const char* name : names) squares.push_back(Sq(name));
  position.SetDLFUList(static_cast<int>(squares.size()), squares.data());
}

}  // namespace

TEST(DLFUList, InstallAtTheRootAndBelowIt) {
  TOwnedChessboard root = FENPosition("2b1k3/pp6/8/8/8/8/8/4K2R w - -", 9);
  root->m_pSearchData->m_setDLFUExtraSquares.AddUnique(Sq("a7"));
  root->m_pSearchData->m_setDLFUExtraSquares.AddUnique(Sq("c8"));  // listed already
  ListSquares(*root, {"c8"});
  const TSearchData& data = *root->m_pSearchData;
  EXPECT_TRUE(root->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  ASSERT_EQ(data.m_nDLFUSquares, 2);
  EXPECT_EQ(root->IndexInBlockedFigureList(Sq("a7")), 1);
  EXPECT_EQ(root->IndexInBlockedFigureList(NO_SQUARE), 2) << "the first free entry";
  EXPECT_EQ(root->IndexInBlockedFigureList(Sq("b7")), NO_SQUARE);
  EXPECT_EQ(data.m_bDLFUAdmitsPawnFigures, 1);
  EXPECT_EQ(data.m_nDLFUMinorFigures, 1);
  EXPECT_EQ(root->m_HeurParams, root->ComputeHeurParams());

  // Below the root the bishop that went c8-e6 is traced back to c8.
  TChessboard& below = PlayVariantLine(*root, {"h1h2", "c8e6", "h2h3"});
  below.m_pSearchData->m_setDLFUExtraSquares.Clear();
  ListSquares(below, {"e6"});
  EXPECT_EQ(below.m_pSearchData->m_aDLFUOriginSquares[0], Sq("c8"));
  EXPECT_EQ(below.m_pSearchData->m_bDLFUOpenedAtRoot, 0);
}

TEST(DLFUList, ExtraSquaresStopAtEightAndExactPassKeepsNone) {
  TOwnedChessboard root = FENPosition("4k3/pppppppp/8/8/8/8/8/4K3 w - -", 9);
  root->m_pSearchData->m_setDLFUExtraSquares.AddUnique(Sq("e8"));
  ListSquares(*root, {"a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7"});
  EXPECT_EQ(root->m_pSearchData->m_nDLFUSquares, 8) << "a ninth square is refused";

  TOwnedChessboard exact = FENPosition("4k3/pppppppp/8/8/8/8/8/4K3 w - -", 9);
  exact->m_nPass = 2;
  const TSpecialHeuristics word = exact->m_SpecialHeuristics;
  ListSquares(*exact, {"a7"});
  EXPECT_EQ(exact->m_SpecialHeuristics, word);
  EXPECT_EQ(exact->m_pSearchData->m_nDLFUSquares, 0);
}

TEST(DLFUList, AddingSquaresWithHeurParams) {
  TOwnedChessboard root = FENPosition("rnbqkbnr/8/8/8/8/8/8/4K3 w - -", 9);
  const char* const squares[] = {"a8", "b8", "c8", "d8", "f8", "g8", "h8", "e8"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(root->AddDLFUSquareWithHeurParams(Sq(squares[i])), i);
  EXPECT_EQ(root->AddDLFUSquareWithHeurParams(Sq("a8")), NO_SQUARE) << "listed already";
  EXPECT_EQ(root->m_HeurParams, root->ComputeHeurParams());
  EXPECT_EQ(root->AddDLFUSquareWithHeurParams(Sq("e1")), NO_SQUARE) << "a ninth square";
}

TEST(DLFUList, OnlyUnlistedOfficerIsARookBesideTheKing) {
  struct {
    const char* m_szFen;
    bool m_bExpected;
  } const cases[] = {
      {"n3k2n/3r4/8/8/8/8/8/4K3 w - -", true},
      {"n3k2n/8/3r4/8/8/8/8/4K3 w - -", false},
      {"n3k2n/3b4/8/8/8/8/8/4K3 w - -", false},
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = FENPosition(entry.m_szFen, 9);
    ListSquares(*position, {"a8", "h8"});
    EXPECT_EQ(position->IsOnlyUnlistedBlackOfficerRookBesideKing(), entry.m_bExpected) << entry.m_szFen;
  }
}

TEST(DLFUList, BlockedCountsFromTheRootCache) {
  // The queen on a8 is shut in by its own men; the rook on h1 can take it.
  TOwnedChessboard root = FENPosition("qn2k3/pp6/8/8/8/8/8/4K2R w - -", 9);
  ListSquares(*root, {"a8"});
  EXPECT_EQ(root->m_pSearchData->m_nBlockedBlackQueens, 1);
  EXPECT_EQ(root->CountBlockedListedBlackQueens(), 1);
  EXPECT_EQ(root->CountBlackRooksAndQueensOnListedSquares(), 1);
  TChessboard& kept = PlayVariantLine(*root, {"h1h2", "e8e7"});
  EXPECT_EQ(kept.CountBlockedListedBlackQueens(), 1);
  // Captured in the line: traced to 255 and not counted.
  TOwnedChessboard open = FENPosition("qn2k3/pp6/8/8/8/8/8/R3K3 w - -", 9);
  ListSquares(*open, {"a8"});
  open->m_pSearchData->m_nBlockedBlackQueens = 1;
  TChessboard& taken = PlayVariantLine(*open, {"a1a7", "e8e7", "a7a8"});
  EXPECT_EQ(taken.CountBlockedListedBlackQueens(), 0);
  open->m_pSearchData->m_nBlockedBlackQueens = 0;
  EXPECT_EQ(PlayVariantLine(*open, {"a1a2", "e8e7"}).CountBlockedListedBlackQueens(), 0) << "nothing cached";
}

TEST(DLFUList, LastMoveOntoAListedSquare) {
  TOwnedChessboard root = FENPosition("qn2k3/pp6/8/8/8/8/8/4K2R w - -", 9);
  ListSquares(*root, {"e7"});
  TChessboard& onto = PlayVariantLine(*root, {"h1h2", "e8e7"});
  EXPECT_TRUE(onto.IsLastMoveTargetInDLFUList());
  onto.m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  EXPECT_FALSE(onto.IsLastMoveTargetInDLFUList()) << "the heuristic is off";
}

TEST(DLFUList, MovesThatFreeAListedFigure) {
  // The rook on a8 is listed; a figure leaving b8 frees it along the rank.
  TOwnedChessboard root = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 w - -", 9);
  ListSquares(*root, {"a8"});
  EXPECT_EQ(root->DoesMoveUnblockDLFUFigure(Sq("b8"), Sq("c6")), 2);
  EXPECT_EQ(root->DoesMoveUnblockDLFUFigure(Sq("a7"), Sq("a6")), 2);
  EXPECT_EQ(root->DoesMoveUnblockDLFUFigure(Sq("e1"), Sq("e2")), 0);
  // Beyond the vacated square stands a black figure: only a little room.
  TOwnedChessboard walled = FENPosition("rnb1k3/p7/8/8/8/8/8/4K3 w - -", 9);
  ListSquares(*walled, {"a8"});
  EXPECT_EQ(walled->DoesMoveUnblockDLFUFigure(Sq("b8"), Sq("d7")), 1);
}

TEST(DLFUList, BlockedFigureUsesAGivenUpSquare) {
  // A listed pawn is reported for the square below it.
  TOwnedChessboard pawn = FENPosition("4k3/8/8/3p4/3P4/8/8/4K3 w - -", 9);
  ListSquares(*pawn, {"d5"});
  EXPECT_EQ(pawn->CanBlockedBlackFigureReachSquare(0, Sq("d4")), 1);
  EXPECT_EQ(pawn->CanBlockedBlackFigureReachSquare(0, Sq("c4")), 0);
  // A bishop with two open diagonals is never reported.
  TOwnedChessboard bishop = FENPosition("4k3/8/8/3b4/8/8/8/4K3 w - -", 9);
  ListSquares(*bishop, {"d5"});
  EXPECT_EQ(bishop->CanBlockedBlackFigureReachSquare(0, Sq("c4")), 0);
  // A knight whose root square is three squares from the square: not reported.
  TOwnedChessboard knight = FENPosition("n3k3/1pp5/8/8/8/8/8/4K3 w - -", 9);
  ListSquares(*knight, {"a8"});
  EXPECT_EQ(knight->CanBlockedBlackFigureReachSquare(0, Sq("b6")), 1);
}

// A figure the search data lists but the position's list no longer follows,
// and whether the square c lets it out.
TEST(DLFUList, UnfollowedFigureFreedThroughASquare) {
  struct TCase {
    const char* fen;
    const char* listed;
    const char* c;
    const char* x;
    bool bFollowed;
    bool bChecked;  // "EFF"
    uint8_t expected;
    const char* why;
  };
  const TCase cases[] = {
      {"n6k/2p5/1p6/8/8/8/8/4K3 w - -", "a8", "c7", "h1", false, true, 2, "a knight a jump from c, c held"},
      {"b6k/8/2p5/8/8/8/8/4K3 w - -", "a8", "b7", "h1", false, true, 1, "a black pawn beyond c"},
      {"b6k/8/8/8/8/8/8/4K3 w - -", "a8", "b7", "h1", false, true, 2, "the square beyond c is empty"},
      {"b6k/8/8/8/8/8/8/4K3 w - -", "a8", "b7", "h1", true, true, 0, "the position still follows it"},
      {"r6k/8/8/8/8/8/8/4K3 w - -", "a8", "a7", "h1", false, true, 0, "a rook with two free ways"},
      {"rn5k/8/8/8/8/8/8/4K3 w - -", "a8", "a6", "h1", false, true, 2, "two steps along the file, a7 empty"},
      {"rn5k/8/8/8/8/8/8/4K3 w - -", "a8", "a6", "a7", false, true, 0, "the middle square is x"},
      {"rn5k/8/8/8/8/8/8/4K3 w - -", "a8", "a6", "h1", false, false, 0, "two steps only under EFF"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    ListSquares(*position, {c.listed});
    position->m_pSearchData->m_bDLFUEff = c.bChecked;
    if (!c.bFollowed) position->m_aDLFUSquares[0] = NO_SQUARE;
    EXPECT_EQ(position->TestDLFUFiguresStillBlocked(Sq(c.c), Sq(c.x)), c.expected) << c.why;
    position->m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
    EXPECT_EQ(position->TestDLFUFiguresStillBlocked(Sq(c.c), Sq(c.x)), 0) << "the heuristic is off: " << c.why;
  }
  // A move of the line onto the listed square: under EFF the figure there is
  // not the one listed.
  TOwnedChessboard root = FENPosition("n6k/2p5/8/8/8/8/8/4K3 w - -", 9);
  ListSquares(*root, {"a8"});
  TChessboard& onto = PlayVariantLine(*root, {"e1e2", "a8b6", "e2e1", "b6a8"});
  onto.m_aDLFUSquares[0] = NO_SQUARE;
  onto.m_pSearchData->m_bDLFUEff = 1;
  EXPECT_EQ(onto.TestDLFUFiguresStillBlocked(Sq("c7"), Sq("h1")), 0);
  onto.m_pSearchData->m_bDLFUEff = 0;
  EXPECT_EQ(onto.TestDLFUFiguresStillBlocked(Sq("c7"), Sq("h1")), 2);
}

TEST(DLFUList, RemoveFarthestKnight) {
  TOwnedChessboard root = FENPosition("n3k2n/8/8/8/8/8/8/4K3 w - -", 9);
  ListSquares(*root, {"a8", "h8"});
  TSearchData& data = *root->m_pSearchData;
  root->RemoveFarthestBlackKnightFromSquareList(data.m_aDLFUSquares, data.m_nDLFUSquares);
  ASSERT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(data.m_aDLFUSquares[0], Sq("h8")) << "a8 is farther from e8";
  EXPECT_EQ(root->m_aDLFUSquares[0], Sq("h8"));
}

TEST(DLFUList, ListedFigureMovingOut) {
  // The listed bishop on c8 toward the square the last move vacated (e6):
  // with the own-list flag clear the empty d7 frees it.
  TOwnedChessboard root = FENPosition("2b1k3/1p6/4p3/8/8/8/8/4K2R b - -", 10);
  ListSquares(*root, {"c8"});
  root->m_pSearchData->m_bDLFUEff = 0;
  TChessboard& moved = PlayVariantLine(*root, {"e6e5"});
  EXPECT_TRUE(moved.CanListedBlackFigureMoveOut(0, 0));
  TChessboard& blocked = PlayVariantLine(*root, {"e8d7"});
  EXPECT_FALSE(blocked.CanListedBlackFigureMoveOut(0, 0));
}

TEST(DLFUList, QueriesOfTheNodeAnalysis) {
  TOwnedChessboard root = FENPosition("4k3/p7/1b6/8/4n3/8/8/4K3 w - -", 9);
  EXPECT_FALSE(root->IsNextToDLFUFigure(Sq("a7"))) << "empty list";
  EXPECT_FALSE(root->IsDLFUExtraSquareFigure(Sq("a7")));
  EXPECT_FALSE(root->HasUndefendedDLFUExtraFigureNear(Sq("a7")));

  root->m_pSearchData->m_setDLFUExtraSquares.AddUnique(Sq("e4"));
  ListSquares(*root, {"a7", "b6"});
  EXPECT_TRUE(root->IsNextToDLFUFigure(Sq("b8")));
  EXPECT_TRUE(root->IsNextToDLFUFigure(Sq("b6")));
  EXPECT_FALSE(root->IsNextToDLFUFigure(Sq("c8")));
  EXPECT_TRUE(root->IsDLFUFigureOnListedSquare(Sq("a7")));
  EXPECT_FALSE(root->IsDLFUFigureOnListedSquare(Sq("a6")));
  EXPECT_TRUE(root->IsDLFUExtraSquareFigure(Sq("e4")));
  EXPECT_FALSE(root->IsDLFUExtraSquareFigure(Sq("a7")));
  EXPECT_TRUE(root->HasUndefendedDLFUExtraFigureNear(Sq("d3"))) << "nothing black guards e4";
  EXPECT_FALSE(root->HasUndefendedDLFUExtraFigureNear(Sq("c3")));

  // Off, the list still stands but the first two questions say no; the
  // others do not ask the word.
  root->m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
  EXPECT_FALSE(root->IsNextToDLFUFigure(Sq("b8")));
  EXPECT_FALSE(root->IsDLFUFigureOnListedSquare(Sq("a7")));
  EXPECT_TRUE(root->IsDLFUExtraSquareFigure(Sq("e4")));
}

TEST(DLFUList, KeepOnlyOneSquareAndRemoveAnEntry) {
  TOwnedChessboard root = FENPosition("4k3/p7/1b6/8/4n3/8/8/4K3 w - -", 9);
  ListSquares(*root, {"a7", "b6", "e4"});
  const TSearchData& data = *root->m_pSearchData;
  const TSquare origin = data.m_aDLFUOriginSquares[2];
  root->KeepOnlyDLFUSquare(Sq("e4"));
  ASSERT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(root->m_aDLFUSquares[0], Sq("e4"));
  EXPECT_EQ(data.m_aDLFUSquares[0], Sq("e4"));
  EXPECT_EQ(data.m_aDLFUOriginSquares[0], origin);
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(root->m_aDLFUSquares[i], NO_SQUARE) << i;
    EXPECT_EQ(data.m_aDLFUSquares[i], NO_SQUARE) << i;
    EXPECT_EQ(data.m_aDLFUOriginSquares[i], NO_SQUARE) << i;
  }
  root->KeepOnlyDLFUSquare(Sq("h8"));
  EXPECT_EQ(data.m_nDLFUSquares, 0) << "no entry on the square empties the list";

  ListSquares(*root, {"a7", "b6"});
  root->RemoveDLFUSquareAt(1);
  EXPECT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(root->m_aDLFUSquares[0], Sq("a7")) << "removing the last entry moves nothing";
}

TEST(OfficerMaterial, SumsFromTheCounts) {
  TOwnedChessboard position = FENPosition("4k3/pppp4/8/8/8/8/8/QQN1K3 w - -", 9);
  EXPECT_EQ(position->GetWhiteOfficersMaterial(), 21);
  EXPECT_EQ(position->GetBlackOfficersMaterial(), 0) << "king and pawns count nothing";
}

// The unblocking test of a black reply: the knight on a8 may jump to b6. The
// updating form lets the list follow the reply entry by entry, up to the hit.
TEST(DLFUList, ReplyLetsAShutInFigureOut) {
  TOwnedChessboard root = FENPosition("n3k3/2p5/8/8/8/7K/8/1r6 w - -", 9);
  ListSquares(*root, {"a8", "b1"});
  TChessboard& toKnight = PlayVariantLine(*root, {"h3h4", "b1b6"});
  toKnight.m_aDLFUSquares[1] = Sq("b1");
  EXPECT_TRUE(toKnight.CanDLFUFigureUnblock(Sq("b1"), Sq("b6")));
  EXPECT_EQ(toKnight.m_aDLFUSquares[1], Sq("b1")) << "the plain form leaves the list";
  EXPECT_EQ(toKnight.DoesMoveApproachBlockedDLFUFigure(Sq("b1"), Sq("b6")), 1);
  EXPECT_EQ(toKnight.m_aDLFUSquares[1], Sq("b1")) << "behind the hit on a8";
  TChessboard& away = PlayVariantLine(*root, {"h3h4", "b1h1"});
  away.m_aDLFUSquares[1] = Sq("b1");
  EXPECT_FALSE(away.CanDLFUFigureUnblock(Sq("b1"), Sq("h1")));
  EXPECT_EQ(away.DoesMoveApproachBlockedDLFUFigure(Sq("b1"), Sq("h1")), 0);
  EXPECT_EQ(away.m_aDLFUSquares[1], Sq("h1")) << "the rook's entry follows it";
  // A listed rook with two free two-step ways is never reported.
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/8/8/7K/r7 b - -", 9);
  ListSquares(*rook, {"a1"});
  EXPECT_FALSE(rook->CanDLFUFigureUnblock(0, Sq("a3")));
}
