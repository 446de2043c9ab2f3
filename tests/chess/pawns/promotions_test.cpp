#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Promotions, CheckingPromotionsOfOnePawn) {
  struct Case {
    const char* fen;
    bool checks;
  } cases[] = {
      {"8/RP5k/8/8/8/8/8/K7 w - -", true},        // b8 uncovers the rook a7; the king h7 cannot reach b8
      {"7k/1P6/8/8/8/8/8/K7 w - -", true},        // the queen b8 checks along the eighth rank
      {"7k/1P6/8/8/8/8/1r6/4K3 w - -", false},    // the rook b2 takes the new queen, nothing retakes
      {"n7/1P6/8/8/4k3/8/7K/r7 w - -", true},     // bxa8 checks on the diagonal; the rook a1 may take
      {"n7/1P6/8/8/3k4/8/7K/r7 w - -", false},    // the same capture does not check the king d4
      {"n7/1P6/8/8/4k1n1/8/7K/r7 w - -", false},  // in check from g4: no capture of the checker
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhitePawnPromoteWithCheck(SquareOf("b7")), c.checks) << c.fen;
    EXPECT_EQ(position->HasWhitePawnWithCheckingPromotion(), c.checks) << c.fen;
  }
}

TEST(Promotions, SafeAndCheckingScans) {
  // A quiet safe promotion: safe, legal, but no check.
  TOwnedChessboard quiet = FENPosition("8/P7/8/8/8/8/8/2K3k1 w - -", 9);
  EXPECT_TRUE(quiet->HasWhitePawnWithSafeLegalPromotion());
  EXPECT_EQ(quiet->FindWhitePawnWithLegalPromotion(), SquareOf("a7"));
  EXPECT_EQ(quiet->FindWhitePawnWithSafeCheckingPromotion(), 0);

  // The knight b6 guards a8: legal, not safe.
  TOwnedChessboard guarded = FENPosition("8/P7/1n6/8/8/8/8/2K3k1 w - -", 9);
  EXPECT_FALSE(guarded->HasWhitePawnWithSafeLegalPromotion());
  EXPECT_EQ(guarded->FindWhitePawnWithLegalPromotion(), SquareOf("a7"));
  // c8 uncovers the bishop b8 onto the king f4: the knight b6 must answer the
  // check.
  TOwnedChessboard uncovering = FENPosition("1B6/2P5/1n6/8/5k2/8/8/K7 w - -", 9);
  EXPECT_TRUE(uncovering->HasWhitePawnWithSafeLegalPromotion());
  EXPECT_EQ(uncovering->FindWhitePawnWithSafeCheckingPromotion(), SquareOf("c7"));

  // In check from a knight: no block, so only the form that leaves the check
  // out finds the pawn.
  TOwnedChessboard checked = FENPosition("6k1/P7/8/8/8/8/2n5/K7 w - -", 9);
  EXPECT_EQ(checked->FindWhitePawnWithSafeCheckingPromotion(), 0);
  EXPECT_FALSE(checked->HasWhitePawnWithSafeLegalPromotion());
  EXPECT_EQ(checked->FindWhitePawnWithLegalPromotion(), NO_PROMOTING_PAWN);
  EXPECT_EQ(checked->FindWhitePawnWithSafeCheckingPromotionIgnoringOwnCheck(), SquareOf("a7"));

  // After the white king steps out of check the checking promotion is there.
  EXPECT_EQ(checked->FindWhitePawnWithSafeCheckingPromotionAfterMove(MakeMove("a1b1")), SquareOf("a7"));
  EXPECT_EQ(checked->m_WhiteKing.Square(), SquareOf("a1")) << "the position is restored";
}

TEST(Promotions, BlackCheckingPromotions) {
  TOwnedChessboard file = FENPosition("7k/1K6/8/8/8/8/1p6/8 b - -",
                                      10);  // b1=Q checks along the file
  EXPECT_TRUE(file->CanBlackPawnPromoteWithSafeCheck(SquareOf("b2")));
  EXPECT_TRUE(file->HasBlackPawnWithSafeCheckingPromotion());
  TOwnedChessboard covered = FENPosition("7k/1K6/8/8/8/8/1p6/7R b - -", 10);  // the rook h1 takes on b1
  EXPECT_FALSE(covered->CanBlackPawnPromoteWithSafeCheck(SquareOf("b2")));
  EXPECT_FALSE(covered->HasBlackPawnWithSafeCheckingPromotion());
  TOwnedChessboard near = FENPosition("7k/8/8/8/8/8/Kp6/8 b - -", 10);  // the king a2 takes on b1
  EXPECT_FALSE(near->CanBlackPawnPromoteWithSafeCheck(SquareOf("b2")));
}

TEST(Promotions, ForcedLines) {
  // Every reply mated within three plies: checkmated already yes, stalemated
  // no.
  struct Case {
    const char* fen;
    uint16_t plies;
    bool mated;
  } cases[] = {
      {"R6k/6pp/8/8/8/8/8/K7 b - -", 10, true},  // checkmated
      {"7k/5Q2/8/8/8/8/8/K7 b - -", 10, false},  // stalemated
      {"7k/8/6K1/8/8/8/8/R7 b - -", 4, true},    // Kg8 Ra8#
      {"7k/8/6K1/8/8/8/8/R7 b - -", 8, true},    // the mate is still searched three plies deep
      {"7k/8/5K2/8/8/8/8/R7 b - -", 2, false},   // Kg8 or Kh7 and no mate in one
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->IsEveryBlackReplyMatedWithinThreePlies(), c.mated) << c.fen;
  }

  TOwnedChessboard running = FENPosition("7k/8/P7/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(running->CanWhiteForceSafePromotion()) << "a7 and a8=Q whatever the king does";
  TOwnedChessboard caught = FENPosition("8/2k5/P7/8/8/8/8/K7 w - -", 9);
  EXPECT_FALSE(caught->CanWhiteForceSafePromotion()) << "the king reaches b7";

  TOwnedChessboard deflect = FENPosition("3r3k/P7/8/8/8/8/8/K2R4 w - -", 9);
  EXPECT_TRUE(deflect->CanWhiteDeflectOntoSquareKeepingPromotion(SquareOf("d5"))) << "Rxd5 leaves a8 free";
  EXPECT_FALSE(deflect->CanWhiteDeflectOntoSquareKeepingPromotion(SquareOf("c5"))) << "no white figure reaches c5";
  TOwnedChessboard late = FENPosition("3r3k/P7/8/8/8/8/8/K2R4 w - -", 1);
  EXPECT_FALSE(late->CanWhiteDeflectOntoSquareKeepingPromotion(SquareOf("d5"))) << "too few plies";
}

TEST(Promotions, PromotionCounts) {
  TOwnedChessboard none = FENPosition("4k3/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(none->GetMinWhitePawnMovesToPromotion(), 0xFFFF);
  EXPECT_EQ(none->GetMinWhitePawnRunBeforeBlackKing(), 255);

  struct Case {
    const char* fen;
    uint16_t moves;
  } cases[] = {
      {"4k3/8/8/8/8/8/P7/4K3 w - -", 5},    // the double step saves a move
      {"4k3/p7/8/8/8/8/P7/4K3 w - -", 7},   // a black pawn in front: base plus 2
      {"4k3/8/1p6/P7/8/8/8/4K3 w - -", 3},  // axb6 and the b-file is free
      {"5K2/4P3/3b4/8/8/8/8/k7 w - -", 2},  // e7 pinned by the bishop d6: no first move
      {"5K2/4P3/3b4/8/8/8/8/k7 b - -", 1},  // with Black to move the pin is not asked
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->GetMinWhitePawnMovesToPromotion(), c.moves) << c.fen;
  }

  // The king e8 and the knight d5 both defend e7; the king alone is the single
  // defender.
  TOwnedChessboard two = FENPosition("4k3/8/8/3n4/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(two->GetSingleBlackDefenderOfSquare(4, 6), -1);
  TOwnedChessboard king = FENPosition("4k3/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(king->GetSingleBlackDefenderOfSquare(4, 6), SquareOf("e8"));
  EXPECT_EQ(two->GetSingleBlackDefenderOfSquareWithFigureLifted(4, 6, SquareOf("d5")), SquareOf("e8"));
  EXPECT_EQ(two->m_Board[SquareOf("d5")], BLACK_KNIGHT);

  EXPECT_EQ(king->GetBlackKingDistanceToPawnPath(4, 7), 255) << "the king on the pawn's square";
  EXPECT_EQ(king->GetBlackKingDistanceToPawnPath(4, 3), 0) << "the king straight ahead";
  EXPECT_EQ(king->GetBlackKingDistanceToPawnPath(0, 1), 4 + 4);
  TOwnedChessboard pawns = FENPosition("4k3/8/8/8/3P4/8/8/4K3 w - -", 9);
  EXPECT_EQ(pawns->GetDistanceToEdgeOrWhitePawn(SquareOf("h8")), 0);
  EXPECT_EQ(pawns->GetDistanceToEdgeOrWhitePawn(SquareOf("e5")), 0) << "in the band in front of d4";
  EXPECT_EQ(pawns->GetDistanceToEdgeOrWhitePawn(SquareOf("d7")), 1);
  EXPECT_EQ(pawns->GetMinWhitePawnRunBeforeBlackKing(), 2) << "d4 against the king e8: 7 - 3 - 2";
}
