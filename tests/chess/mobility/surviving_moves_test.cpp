#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Black figures that can move without being punished at once, their room to
// move, and the counts over them.

TEST(SurvivingMoves, TakingAnUndefendedPawnSurvives) {
  // The rook's only move takes the h2 pawn, which nothing retakes.
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/1K5P/6Rr b - -", 10);
  for (const bool capturesOnly : {false, true}) {
    EXPECT_TRUE(position->HasBlackFigureMoveSurvivingWhiteAnswer(SquareOf("h1"), capturesOnly));
    EXPECT_TRUE(position->HasBlackFigureMoveSurvivingWhiteAnswer2(SquareOf("h1"), capturesOnly));
    EXPECT_TRUE(position->HasBlackFigureMoveSurvivingWhiteAnswer3(SquareOf("h1"), capturesOnly));
    EXPECT_TRUE(position->HasBlackFigureSurvivingMove(SquareOf("h1"), capturesOnly));
  }
}

TEST(SurvivingMoves, PushesAndRefusedMoves) {
  // A pawn that can only push has no capture to survive with.
  TOwnedChessboard pawn = FENPosition("k7/8/8/8/3p4/8/8/K7 b - -", 10);
  EXPECT_FALSE(pawn->HasBlackFigureSurvivingMove(SquareOf("d4"), true));
  EXPECT_TRUE(pawn->HasBlackFigureSurvivingMove(SquareOf("d4"), false));
  // The bishop's every move is lost to the rook... unless White cannot win
  // anyway: a move into a position White cannot win survives.
  TOwnedChessboard lone = FENPosition("k7/8/8/8/8/8/8/K6b b - -", 10);
  EXPECT_TRUE(lone->HasBlackFigureMoveSurvivingWhiteAnswer(SquareOf("h1"), false));
}

TEST(RoomToMove, LineFiguresNeedASecondSquare) {
  // The rook's only step, to a7, leads nowhere: the b7 and a6 pawns close it.
  TOwnedChessboard deadEnd = FENPosition("rn2k3/1p6/p7/8/8/8/8/4K3 b - -", 10);
  EXPECT_FALSE(deadEnd->HasBlackRookRoomToMove(0, 7));
  TOwnedChessboard open = FENPosition("rn2k3/8/p7/8/8/8/8/4K3 b - -", 10);
  EXPECT_TRUE(open->HasBlackRookRoomToMove(0, 7));
  // A bishop pinned on a diagonal moves along it only: f8 and h6 do not
  // count, and past f6 the e5 pawn closes the diagonal.
  TOwnedChessboard pinned = FENPosition("7k/6b1/5B2/4p3/8/8/8/4K3 b - -", 10);
  EXPECT_FALSE(pinned->HasBlackBishopRoomToMove(6, 6));
  TOwnedChessboard free = FENPosition("7k/6b1/8/4p3/8/8/8/4K3 b - -", 10);
  EXPECT_TRUE(free->HasBlackBishopRoomToMove(6, 6));
  EXPECT_TRUE(free->HasBlackFigureRoomToMove(6, 6));
  EXPECT_FALSE(free->HasBlackFigureRoomToMove(3, 3)) << "an empty square";
  EXPECT_FALSE(free->HasBlackFigureRoomToMove(4, 0)) << "a white figure";
}

TEST(RoomToMove, QueenNeedsTwoSquares) {
  // The queen's one free neighbour, a7, leads nowhere.
  TOwnedChessboard boxed = FENPosition("qn5k/1p6/pp6/8/8/8/8/K7 b - -", 10);
  EXPECT_FALSE(boxed->HasBlackQueenRoomToMove(0, 7));
  TOwnedChessboard open = FENPosition("qn5k/8/pp6/8/8/8/8/K7 b - -", 10);
  EXPECT_TRUE(open->HasBlackQueenRoomToMove(0, 7));
}

TEST(MobilityCounts, SafelyMovableFiguresAndUsefulWhiteMoves) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/1K5P/6Rr b - -", 10);
  EXPECT_GE(position->CountSafelyMovableBlackFigures(), 1);
  TSquareList64 squares{};
  TOwnedChessboard white = FENPosition("k7/8/8/8/8/8/1K5P/6R1 w - -", 9);
  EXPECT_EQ(white->CountWhiteFiguresWithUsefulMove(&squares), 2) << "king and rook; the pawn is never counted";
  EXPECT_EQ(squares.m_nCount, 2);
}

TEST(MobilityCounts, OneLosingOfficerIsExcusedButNotTwo) {
  // The knight on h1 can only step where the white king takes it.
  TOwnedChessboard one = FENPosition("k7/8/8/8/8/8/6K1/7n b - -", 10);
  EXPECT_EQ(one->CountBlackOfficersWithSafeMove(), 0);
  // A second such knight, on a1 against the bishop, counts.
  TOwnedChessboard two = FENPosition("k7/8/8/8/8/8/6K1/n2B3n b - -", 10);
  EXPECT_EQ(two->CountBlackOfficersWithSafeMove(), 1);
}

TEST(MobilityCounts, WhiteCountsAfterABlackPass) {
  // Black to move in check: Black's pass leaves White's checking rook, which
  // could take the king, as White's one mobile figure besides the king.
  TOwnedChessboard checked = FENPosition("k7/8/8/8/8/8/8/R3K3 b - -", 10);
  EXPECT_EQ(checked->CountMobileWhiteFigures(), 2);
  // White in check with an evasion that takes the figure: no safe move left.
  TOwnedChessboard evasion = FENPosition("k7/8/8/8/8/7Q/8/3rK3 w - -", 9);
  EXPECT_EQ(evasion->CountSafeMovesOfBlackFigure(SquareOf("d1")), 0);
  TOwnedChessboard quiet = FENPosition("k7/8/8/8/8/7Q/6K1/3r4 w - -", 9);
  EXPECT_GT(quiet->CountSafeMovesOfBlackFigure(SquareOf("d1")), 0);
}

TEST(MobilityCounts, SafeChecksAndKingMoves) {
  // Rh8+ and Ra1+ are safe; Rb7+ would be taken... it is guarded by the king.
  TOwnedChessboard checks = FENPosition("k7/8/1K6/8/8/8/8/1R5R w - -", 9);
  EXPECT_EQ(checks->CountSafeWhiteChecks(), 2);
  // An unguarded check next to the king is no safe check.
  TOwnedChessboard taken = FENPosition("k7/8/8/8/8/8/8/1R4K1 w - -", 9);
  EXPECT_EQ(taken->CountSafeWhiteChecks(), 1) << "Ra1+ only: the king takes on b8";
}

TEST(MobilityCounts, BlackReplyAvoidingQuickMate) {
  struct Case {
    const char* fen;
    bool bEscapes;
    const char* why;
  } cases[] = {
      {"7k/8/6K1/8/8/p7/8/1R6 b - -", false, "Kg8 and a2 are both met by Rb8#"},
      {"8/8/3k4/3P4/8/8/8/1B2K3 b - -", true, "Kxd5 leaves White a lone bishop: refused"},
      {"8/8/3k4/2P5/8/8/8/1B2K3 b - -", true, "in check: the evasion Kxc5 is refused"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(position->HasBlackReplyAvoidingQuickMate(6), c.bEscapes) << c.fen << ": " << c.why;
  }
}

TEST(MobilityCounts, BlackReplyTestTriesThePass) {
  // Stalemate: while Black may pass, the pass is Black's one reply, and
  // Rh8# meets it.
  TOwnedChessboard position = FENPosition("k7/p1K5/P7/8/8/8/8/7R b - -", 10);
  position->m_OneColorPlayMode = 3;
  EXPECT_FALSE(position->HasBlackReplyAvoidingQuickMate(6));
  const TChessboard& lastReply = position->m_pSearchData->m_pPlyStack[position->m_nMoves];
  EXPECT_TRUE(lastReply.m_LastMove.IsPass());
  EXPECT_EQ(lastReply.m_LastMove.m_From, SquareOf("a8"));
  EXPECT_EQ(lastReply.m_nMoves, 9);
}

TEST(MobilityCounts, BlackReplyTestSearchesWithoutForcedMateCandidates) {
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/p7/8/1R6 b - -", 10);
  position->m_SpecialHeuristics |= SH_FINDFORCEDMATE;
  position->m_HeurParams = position->ComputeHeurParams();
  const TSpecialHeuristics word = position->m_SpecialHeuristics;
  const uint32_t params = position->m_HeurParams;
  EXPECT_FALSE(position->HasBlackReplyAvoidingQuickMate(6));
  const TChessboard& lastReply = position->m_pSearchData->m_pPlyStack[position->m_nMoves];
  EXPECT_FALSE(lastReply.m_SpecialHeuristics & SH_FINDFORCEDMATE) << "the replies are searched without the bit";
  EXPECT_EQ(position->m_SpecialHeuristics, word);
  EXPECT_EQ(position->m_HeurParams, params);
}

// Free black figures after a White pass: the counts stop where they say.
TEST(FreeBlackFigures, CountsStopAtTheirCaps) {
  // King, three rooks and a knight, all free to move without a mate in one.
  TOwnedChessboard position = FENPosition("k7/8/8/1r6/2r5/3r4/8/4K2n b - -", 10);
  EXPECT_EQ(position->CountFreeBlackFigures(), 5);
  EXPECT_EQ(position->CountFreeBlackFiguresUpToTwo(), 2);
  EXPECT_EQ(position->CountSafelyFreeBlackFiguresUpToThree(), 3);
  EXPECT_EQ(position->HasBlackOfficerSafeMove(), 1);
  EXPECT_EQ(position->HasBlackOfficerEscapingQuickMate(), 1);
}

TEST(FreeBlackFigures, CollectingTakesPawnsAndTheirSquares) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/p7/7K b - -", 10);
  TSquareSet squares{};
  EXPECT_EQ(position->CollectFreeBlackFigures(squares), 2);
  EXPECT_EQ(squares.m_nCount, 2);
  EXPECT_TRUE(squares.Contains(SquareOf("a8")));
  EXPECT_TRUE(squares.Contains(SquareOf("a2")));
  // The pawn is no figure of the capped counts.
  EXPECT_EQ(position->CountFreeBlackFigures(), 1);
}

TEST(FreeBlackFigures, WhiteToMoveAsksAfterItsPassAndTheCheckerCounts) {
  // White in check from the a1 rook: after White's pass the rook could take
  // the king, so it is free without a move being tried.
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/6PP/r5K1 w - -", 9);
  EXPECT_EQ(position->HasBlackOfficerEscapingQuickMate(), 1);
  EXPECT_EQ(position->HasBlackOfficerSafeMove(), 1);
  EXPECT_EQ(position->CountFreeBlackFiguresUpToTwo(), 2);
}

TEST(FreeBlackFigures, OneOfficerThatCanOnlyBeLostIsExcused) {
  // The h1 knight can only step where the white king takes it.
  TOwnedChessboard one = FENPosition("k7/8/8/8/8/8/6K1/7n b - -", 10);
  EXPECT_EQ(one->HasBlackOfficerSafeMove(), 0);
  // A second such knight, on a1 against the bishop, counts.
  TOwnedChessboard two = FENPosition("k7/8/8/8/8/8/6K1/n2B3n b - -", 10);
  EXPECT_EQ(two->HasBlackOfficerSafeMove(), 1);
}
