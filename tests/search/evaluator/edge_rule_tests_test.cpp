#include <gtest/gtest.h>

#include "board/results.h"
#include "board/squares/bitboards.h"
#include "support/positions.h"

// The tests the king-on-the-edge rules ask, on positions that show each case.

namespace {

TEST(EdgeRuleTests, AllBlackRepliesLeadToMate) {
  struct TCase {
    const char* fen;
    bool bMated;
  };
  const TCase cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", true},    // checkmated already
      {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", false},   // stalemate
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", true},     // Kg8, Ra8 mate
      {"7k/8/6K1/8/8/8/p7/R7 b - - 0 1", false},   // after Kg8 the pawn blocks the rook's file
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 2);
    EXPECT_EQ(position->DoAllBlackRepliesLeadToMate(), c.bMated) << c.fen;
  }
}

TEST(EdgeRuleTests, CaptureLeavesBlackOfficersBoxedIn) {
  struct TCase {
    const char* fen;
    const char* move;
    bool bBoxed;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},        // the last officer taken
      {"bk6/pp6/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},     // the bishop on a8 is walled in
      {"b1k5/1p6/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},
      {"b1k5/8/8/8/8/8/1n6/1R4K1 w - - 0 1", "b1b2", false},    // b7 is free for the bishop
      {"k7/8/8/8/8/8/1p6/1R5K w - - 0 1", "b1b2", false},       // a pawn is no officer
      {"k7/8/8/8/8/8/1n6/1R5K w - - 0 1", "h1g1", false},       // no capture
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 5);
    const TPlayed played = Play(*start, c.move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << c.fen << " " << c.move;
    EXPECT_EQ(played.m_pChild->DidWhiteCaptureLeaveBlackOfficersBoxedIn(), c.bBoxed) << c.fen << " " << c.move;
  }
}

TEST(EdgeRuleTests, KingRouteLengthOverAllowedSquares) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 5);
  const TBitboard all = ~TBitboard(0);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 7, 7, all), 7);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 0, all), 0);
  // A wall along the fourth rank but for h4: the king goes round by it.
  const TBitboard wallWithGap = all & ~(RankSquares(3) & ~SquareBit(SquareOf("h4")));
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 7, wallWithGap), 14);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 7, all & ~RankSquares(3)), KING_ROUTE_NONE);
}

TEST(EdgeRuleTests, WhiteOccupiesOrWinsASquare) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bWins;
  };
  const TCase cases[] = {
      {"6k1/8/8/8/8/8/8/K6R w - - 0 1", "d1", true},      // the rook moves there
      {"6k1/8/8/8/8/8/8/K6R w - - 0 1", "d4", false},     // nothing reaches it
      {"7k/8/8/8/3p4/8/8/K2R4 w - - 0 1", "d4", true},   // the rook takes the pawn
      {"7k/8/8/8/3p4/4P3/8/K7 w - - 0 1", "d4", false},  // only a pawn takes it
      {"6k1/8/8/8/3p4/8/8/K6R w - - 0 1", "h1", false},   // a white figure stands there
      {"4r2k/8/8/8/3p4/8/8/3RK3 w - - 0 1", "d4", false},  // in check from e8: only the king may act
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanWhiteOccupyOrWinSquare(FileOf(square), RankOf(square)), c.bWins) << c.fen << " " << c.square;
  }
}

TEST(EdgeRuleTests, QueenPromotionWithThreat) {
  struct TCase {
    const char* fen;
    bool bThreat;
  };
  const TCase cases[] = {
      {"4k3/1P6/8/8/8/8/8/K7 w - - 0 1", true},    // b8=Q gives check along the eighth rank
      {"8/1P6/7k/8/8/8/8/K7 w - - 0 1", false},    // safe, but neither check nor a mate threat
      {"2r1k3/1P6/8/8/8/8/8/K7 w - - 0 1", true},  // bxc8=Q takes with check
      {"1r2k3/1P6/8/8/8/8/8/K7 w - - 0 1", false}, // b8 is blocked and there is nothing to take
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->HasWhiteQueenPromotionWithThreat(), c.bThreat) << c.fen;
  }
}

TEST(EdgeRuleTests, DefenderOfEighthRankSquareRemovable) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bRemovable;
  };
  const TCase cases[] = {
      {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "d8", true},         // only the king defends it
      {"r6k/5n2/8/8/8/8/8/K7 w - - 0 1", "d8", false},      // two defenders
      {"r6k/8/8/8/8/8/8/R5K1 w - - 0 1", "d8", true},       // the rook on a1 takes the defender
      {"r6k/8/8/8/8/8/8/1R4K1 w - - 0 1", "d8", false},     // nothing takes it
      {"r6k/8/8/8/8/8/8/R3r1K1 w - - 0 1", "d8", false},    // in check from e1: the capture does not answer it
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanWhiteRemoveDefenderOfSquare(FileOf(square), RankOf(square)), c.bRemovable)
        << c.fen << " " << c.square;
  }
}

TEST(EdgeRuleTests, RookCheckSequenceNeedsOneSafeCheckWithOneAnswer) {
  // Two safe checks (Ra8+ and Rb8+): no single forcing line.
  TOwnedChessboard two = FENPosition("6k1/5ppp/8/8/8/8/1R6/R5K1 w - - 0 1", 5);
  TMove checks[2];
  EXPECT_EQ(two->CollectWhiteSafeChecks(checks), 2);
  EXPECT_FALSE(two->HasWhiteRookCheckSequence());
  // A check the black king simply takes is not safe.
  TOwnedChessboard loose = FENPosition("6k1/8/8/8/8/8/8/5R1K w - - 0 1", 5);
  EXPECT_EQ(loose->CollectWhiteSafeChecks(checks), 1);  // Rf8+ is taken; Rg1+ from afar stays
  // Ra8 mates at once: Black has no answer, so there is no sequence.
  TOwnedChessboard mate = FENPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 5);
  TMove check;
  ASSERT_TRUE(mate->FindSingleAnswerSafeCheck(check));
  EXPECT_EQ(check.m_To, SquareOf("a8"));
  EXPECT_FALSE(mate->HasWhiteRookCheckSequence());
}

TEST(EdgeRuleTests, BlackPawnMoveHandled) {
  struct TCase {
    const char* fen;
    const char* move;
    uint8_t handled;
  };
  const TCase cases[] = {
      {"4k3/4p3/8/8/3P4/8/8/4K3 b - - 0 1", "e7e5", 1},         // dxe5 and no black pawn retakes
      {"4k3/4p3/5p2/8/3P4/8/8/4K3 b - - 0 1", "e7e5", 0},       // ...fxe5 would retake; the king runs
      {"k7/8/8/8/p7/8/8/1K6 b - - 0 1", "a4a3", 1},             // the white king reaches a1 in time
      {"k7/8/8/8/p7/8/8/7K b - - 0 1", "a4a3", 0},              // too far, and b3 is out of reach
      {"k7/8/8/8/8/8/p7/1R5K b - - 0 1", "a2a1q", 1},           // the new queen is taken safely
      {"k7/8/8/8/7Q/8/1p6/R6K b - - 0 1", "b2a1q", 0},         // nothing takes the new queen
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 6);
    const TPlayed played = Play(*start, c.move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << c.fen << " " << c.move;
    EXPECT_EQ(played.m_pChild->CanWhiteHandleBlackPawnMove(), c.handled) << c.fen << " " << c.move;
  }
}

TEST(ExtendedEdgeRuleTests, EscapeRingSquaresReachedOverFlights) {
  struct TCase {
    const char* fen;
    int count;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/8/8/7K w - - 0 1", 5},     // a corner: five of the sixteen on the board
      {"k7/8/8/8/8/8/8/2R4K w - - 0 1", 2},   // the c-file held
      {"k7/8/8/8/8/8/8/1R5K w - - 0 1", 1},   // the b-file held: a6 over a7 only
      {"8/8/8/4k3/8/8/8/K7 w - - 0 1", 16},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->CountBlackKingEscapeRingSquares(0), c.count) << c.fen;
    EXPECT_EQ(position->m_Board[position->m_BlackKing.Square()], BLACK_KING) << c.fen;
  }
}

}  // namespace
