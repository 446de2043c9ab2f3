#include <gtest/gtest.h>

#include <algorithm>

#include "board/results.h"
#include "support/positions.h"

// The building blocks of the white moves that stop a black pawn.

TEST(WhiteMoveQuickLegality, KingStepsPinsCastlingAndEnPassant) {
  struct Case {
    const char* fen;
    const char* move;
    uint8_t grade;
  } cases[] = {
      {"3rk3/8/8/8/8/8/8/4K2R w K -", "e1f1", QUICK_LEGALITY_LEGAL},
      {"3rk3/8/8/8/8/8/8/4K2R w K -", "e1d1", QUICK_LEGALITY_ILLEGAL},  // the rook d8 holds d1
      {"3rk3/8/8/8/8/8/8/4K2R w K -", "e1g1", QUICK_LEGALITY_UNDECIDED},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", QUICK_LEGALITY_UNDECIDED},
      {"4r1k1/8/8/8/8/8/4B3/4K3 w - -", "e2d3", QUICK_LEGALITY_ILLEGAL},  // pinned on the e-file
      {"4r1k1/8/8/8/8/8/4R3/4K3 w - -", "e2e5", QUICK_LEGALITY_LEGAL},    // along its pin
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen)->GetWhiteMoveQuickLegality(MakeMove(c.move)), c.grade) << c.fen << " " << c.move;
}

TEST(WhiteMoveAttackingSquare, ByTheMoverOrAnUnmaskedLine) {
  struct Case {
    const char* fen;
    const char* move;
    const char* square;
    bool attacks;
  } cases[] = {
      {"4k3/8/8/8/8/2B5/8/Q3K3 w - -", "c3a5", "f6", true},   // the queen a1 sees f6 once the bishop is gone
      {"4k3/8/8/8/8/2B5/8/4K3 w - -", "c3a5", "f6", false},   // nothing behind it
      {"4k3/8/8/8/8/2B5/8/Q3K3 w - -", "c3b2", "f6", true},   // along the line: the bishop itself
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8n", "d7", true},   // a knight promotion jumps
      {"4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8n", "d8", false},
      {"3k4/1P6/8/8/8/8/8/4K3 w - -", "b7b8q", "c8", true},
      {"4k3/8/8/8/8/8/2P5/4K3 w - -", "c2c3", "d4", true},    // a pawn covers diagonally in front
      {"4k3/8/8/8/8/8/2P5/4K3 w - -", "c2c3", "c4", false},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->DoesWhiteMoveAttackSquare(MakeMove(c.move), SquareOf(c.square)), c.attacks)
        << c.fen << " " << c.move;
    EXPECT_EQ(position->m_Board[MakeMove(c.move).m_From], FENPosition(c.fen)->m_Board[MakeMove(c.move).m_From]);
  }
}

TEST(WhiteMoveLoose, TakenWhereItLandsWithoutDiscoveredCheck) {
  struct Case {
    const char* fen;
    const char* move;
    bool loose;
  } cases[] = {
      {"4k3/8/1p6/8/8/8/8/N3K3 w - -", "a1b3", false},  // nothing of Black's reaches b3
      {"4k3/8/1p6/8/4N3/8/8/4K3 w - -", "e4c5", true},  // the pawn b6 takes
      {"4k3/8/1p6/8/4N3/8/8/4RK2 w - -", "e4c5", false}, // but the knight uncovers check from e1
      {"8/8/8/8/3k4/8/8/1N2K3 w - -", "b1c3", true},    // beside the black king, unprotected
      {"8/8/8/8/3k4/8/1P6/1N2K3 w - -", "b1c3", false}, // the pawn b2 protects c3
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen)->IsWhiteMoveLooseWithoutDiscoveredCheck(MakeMove(c.move)), c.loose) << c.fen;
}

TEST(WhiteMovesAgainstPromotionInCheck, DoubleCheckLeavesOnlyKingMoves) {
  TOwnedChessboard position = FENPosition("4r1k1/8/8/8/8/3n4/1p6/4K2R w - -");
  ASSERT_EQ(position->m_WhiteKingChecker, CHECKER_DOUBLE);
  TMove moves[TChessboard::PAWN_STOP_LIST_SIZE];
  const uint8_t count = position->ListWhiteMovesAgainstPromotionInCheck(1, 1, 1, 0, moves);
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"e1d2"});  // off the first rank, unmasking h1
}

TEST(WhiteMovesAgainstPromotionInCheck, KingCaptureAndCapturesOfTheCheckerThatBearOnTheSquare) {
  struct Case {
    const char* fen;
    std::vector<std::string> moves;
  } cases[] = {
      {"7k/8/8/8/8/8/1p6/2K5 w - -", {"c1b2"}},          // the checking pawn taken by the king
      {"7k/8/8/5B2/8/3b4/1p2K3/8 w - -", {"f5d3"}},      // from d3 the bishop covers b1
      {"k7/8/8/8/3r3R/8/1p6/3K4 w - -", {"d1c2"}},       // from d4 the rook would not; the king heads for b1
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TMove moves[TChessboard::PAWN_STOP_LIST_SIZE];
    const uint8_t count = position->ListWhiteMovesAgainstPromotionInCheck(1, 1, 1, 0, moves);
    EXPECT_EQ(MoveTexts(moves, count), c.moves) << c.fen;
  }
}
