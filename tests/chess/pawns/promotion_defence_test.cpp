#include <gtest/gtest.h>

#include "support/positions.h"

// Defenders of promotion squares and blocked black pawn paths.

TEST(LoneDefenderOfPromotionSquare, TheOneBlackGuardToDeflect) {
  struct Case {
    const char* fen;
    TSquare defender;
  } cases[] = {
      {"7r/1P6/4k3/8/8/8/8/K7 w - -", 63},               // the rook h8 alone covers b8
      {"7r/1P4b1/4k3/8/8/8/8/K7 w - -", NO_SQUARE},      // g7 guards the rook: not worth deflecting
      {"7r/1P4k1/8/8/8/8/8/K7 w - -", NO_SQUARE},        // beside its king, out of White's reach
      {"8/1P6/4k3/8/8/8/8/K7 w - -", TChessboard::FREE_PROMOTION_SQUARE_GUARD},  // a free promotion has no defender
      {"1r5r/1P6/4k3/8/8/8/8/K7 w - -", NO_SQUARE},      // b8 occupied
  };
  for (const auto& c : cases) EXPECT_EQ(FENPosition(c.fen)->FindLoneDefenderOfPromotionSquare(), c.defender) << c.fen;
}

TEST(BlackPawnsStoppingWhitePassers, UndefendedBlockersOfAFreeRunner) {
  struct Case {
    const char* fen;
    std::vector<TSquare> stoppers;
  } cases[] = {
      {"4k3/8/8/2p5/2P5/8/8/K7 w - -", {34}},           // c5 alone stops c4
      {"4k3/4b3/8/2p5/2P5/8/8/K7 w - -", {}},           // the bishop e7 guards c5
      {"4k3/3p4/8/2p5/2P5/8/8/K7 w - -", {}},           // d7 would stop c4 all the same
      {"4k3/8/8/2p5/8/2P5/8/K7 w - -", {34}},           // a square ahead of the white pawn
  };
  for (const auto& c : cases) {
    TSquareSet stoppers;
    stoppers.AddUnique(7);  // emptied first
    FENPosition(c.fen)->CollectBlackPawnsStoppingWhitePassers(stoppers);
    EXPECT_EQ(std::vector<TSquare>(stoppers.m_aSquares, stoppers.m_aSquares + stoppers.m_nCount), c.stoppers) << c.fen;
  }
}

TEST(BlackFigureTakingSeventhRankPawn, LinesKnightsKingAndPins) {
  struct Case {
    const char* fen;
    const char* figure;
    bool takes;
  } cases[] = {
      {"4k3/1P6/8/8/8/8/8/K6b b - -", "h1", true},     // the long diagonal is open
      {"4k3/1P6/8/3p4/8/8/8/K6b b - -", "h1", false},  // d5 shuts it
      {"6R1/1P6/8/8/8/8/6b1/K5k1 b - -", "g2", false}, // pinned on the g-file
      {"k7/1P6/8/8/8/8/8/K7 b - -", "a8", true},       // the king takes an unprotected pawn
      {"k7/1P6/2P5/8/8/8/8/K7 b - -", "a8", false},    // but not a protected one
      {"4k3/1P6/8/2n5/8/8/8/K7 b - -", "c5", true},
      {"4k3/1P6/8/8/8/8/7p/K7 b - -", "h2", false},     // never a pawn
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen)->CanBlackFigureCaptureSeventhRankWhitePawn(SquareOf(c.figure)), c.takes) << c.fen;
}

TEST(BlackFigureGuardingPromotionSquare, OnlyWhereBlackDoesNotHoldItYet) {
  struct Case {
    const char* fen;
    const char* figure;
    bool guards;
  } cases[] = {
      {"7k/1P6/8/8/8/3K4/8/7r b - -", "h1", true},      // the rook goes to h8 or b1
      {"r6k/1P6/8/8/8/3K4/8/7r b - -", "h1", false},    // a8 holds b8 already
      {"2k5/1P6/8/8/8/3K4/8/7r b - -", "h1", false},    // so does the king c8
      {"7k/1P6/8/8/8/8/7p/K7 b - -", "h2", false},     // never a pawn
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CanBlackFigureGuardPromotionSquare(SquareOf(c.figure)), c.guards) << c.fen;
    EXPECT_EQ(position->m_Board[SquareOf("b7")], WHITE_PAWN);
  }
}

TEST(BlackPawnPathBlocked, PushesAndCapturesToTheFirstRank) {
  struct Case {
    const char* fen;
    bool blocked;
  } cases[] = {
      {"4k3/8/8/8/8/8/p7/4K3 b - -", false},    // a1 free: it promotes
      {"4k3/8/8/8/8/8/p7/NB2K3 b - -", false},  // blocked, but it takes b1
      {"4k3/8/8/8/8/8/pR6/NB2K3 b - -", true},  // the capture is not followed past b2
      {"4k3/8/8/8/8/p7/P7/4K3 b - -", true},    // pawn against pawn
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int pawn = position->m_Board[SquareOf("a2")] == BLACK_PAWN ? SquareOf("a2") : SquareOf("a3");
    EXPECT_EQ(position->IsBlackPawnPathBlocked(pawn, true), c.blocked) << c.fen;
  }
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/4K3 b - -")->IsBlackPawnPathBlocked(SquareOf("a2"), true)) << "no pawn";
}
