// Checks given by a move, checking-move existence, checking evasions and the
// check potential of one white figure, on small positions that show each rule.
#include <gtest/gtest.h>

#include "support/positions.h"

TEST(MoveChecks, DirectDiscoveredCastlingPromotionAndEnPassant) {
  struct Case {
    const char* fen;
    const char* move;
    bool check;
  } cases[] = {
      {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", true},     // the rook on f1 sees f8
      {"8/8/8/8/8/8/8/R3K1k1 w Q -", "e1c1", true},     // the king's old square does not block
      {"5k2/8/8/8/8/8/5P2/4K2R w K -", "e1g1", false},  // the f-file is shut
      {"7k/8/8/8/3N4/8/1B6/K7 w - -", "d4b5", true},    // the knight unmasks the bishop
      {"7k/8/8/8/3N4/8/1B6/K7 w - -", "b2c1", false},   // the bishop itself leaves its line
      {"4k3/8/8/8/8/4P3/8/4RK2 w - -", "e3e4", false},  // a push along the rook's file
      {"8/8/8/R2pP2k/8/8/8/4K3 w - d6", "e5d6", true},  // both pawns leave the king's rank
      {"8/4P3/8/8/4k3/8/8/K7 w - -", "e7e8q", true},    // through the pawn's own square
      {"8/4P3/8/8/4k3/8/8/K7 w - -", "e7e8n", false},  {"3q4/4P1k1/8/8/8/8/8/K7 w - -", "e7d8n", false},
      {"3q4/4P3/4k3/8/8/8/8/K7 w - -", "e7d8n", true}, {"8/8/3k4/8/4P3/8/8/K7 w - -", "e4e5", true},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->DoesWhiteMoveGiveCheck(MakeMove(c.move)), c.check) << c.fen << " " << c.move;
  }
  TOwnedChessboard castling = FENPosition("4k2r/8/8/8/8/8/8/5K2 b k -");
  EXPECT_TRUE(castling->DoesBlackMoveGiveCheck(MakeMove("e8g8")));
  // The capture opens the rank from the black rook to the white king.
  TOwnedChessboard enPassant = FENPosition("4k3/8/8/8/K2Pp2r/8/8/8 b - d3");
  EXPECT_TRUE(enPassant->DoesBlackMoveGiveCheck(MakeMove("e4d3")));
}

TEST(MoveChecks, DiscoveredCheckAndExposureOfSingleMoves) {
  TOwnedChessboard battery = FENPosition("7k/8/8/8/3N4/8/1B6/K7 w - -");
  EXPECT_TRUE(battery->DoesWhiteMoveDiscoverCheck(MakeMove("d4b5")));
  EXPECT_FALSE(battery->DoesWhiteMoveDiscoverCheck(MakeMove("b2c1")));
  TOwnedChessboard pinned = FENPosition("4r1k1/8/8/8/8/8/4N3/4K3 w - -");
  EXPECT_TRUE(pinned->DoesWhiteMoveExposeKing(MakeMove("e2c3")));
  EXPECT_FALSE(pinned->DoesWhiteMoveExposeKing(MakeMove("e1d1")));
  TOwnedChessboard rankPin = FENPosition("8/8/8/K2pP2r/8/8/8/7k w - d6");
  EXPECT_TRUE(rankPin->DoesWhiteMoveExposeKing(MakeMove("e5d6")));  // both pawns leave the king's rank
}

TEST(MoveChecks, KingStepsUnmaskingALine) {
  TMove moves[8];
  // The black rook checks along the file; the white rook behind the king sees it once the king steps aside.
  TOwnedChessboard unmasked = FENPosition("4r1k1/8/8/8/8/8/8/4K2R w - -");
  EXPECT_EQ(unmasked->ListWhiteKingStepsUnmaskingLine(4, 7, moves), 0);  // nothing behind the king on the file
  TOwnedChessboard behind = FENPosition("4r1k1/8/8/8/8/4K3/8/4R3 w - -");
  const uint8_t count = behind->ListWhiteKingStepsUnmaskingLine(4, 7, moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"e3d2", "e3d3", "e3d4", "e3f2", "e3f3", "e3f4"}));
}

TEST(CheckingMoves, BlackCheckingMoveTable) {
  struct Case {
    const char* fen;
    bool check;
  } cases[] = {
      {"4k3/8/8/8/8/3p4/8/4K3 b - -", true},    // d3-d2 attacks e1
      {"8/8/8/1k6/8/3p4/8/4KB2 b - -", false},  // the pawn is pinned on the diagonal
      {"8/3k4/8/8/8/3p4/8/3RK3 b - -", true},   // pinned on its file, the push stays on it
      {"k7/8/8/4K3/8/8/4p3/8 b - -", true},     // the new queen sees through the pawn's square
      {"1K2k2r/8/8/8/8/8/8/8 b k -", true},     // the castled rook checks along the eighth rank
      {"1K2k2r/8/8/8/8/8/8/6R1 b k -", true},   // no castling, but the king unmasks the rook
      {"4k3/8/8/8/3n4/8/8/K7 b - -", true},     // Nb3
      {"4k3/8/8/8/8/8/8/K3R2r b - -", true},    // the single white figure between is taken with check
      {"4k3/8/8/8/8/8/8/K7 b - -", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->HasBlackCheckingMove(), c.check) << c.fen;
  }
}

TEST(CheckingMoves, EnPassantChecksAfterTheDoubleStep) {
  // Both black pawns beside the pawn that has just passed them take it with check on d2.
  for (const char* fen :
       {"7k/8/8/8/3p1p2/8/3KP3/8 w - -", "7k/8/8/8/3p4/8/3KP3/8 w - -", "7k/8/8/8/5p2/8/3KP3/8 w - -"}) {
    TOwnedChessboard start = FENPosition(fen);
    TChessboard& position = PlayVariantLine(*start, {"e2e4"});
    EXPECT_TRUE(position.HasBlackCheckingMove()) << fen;
  }
  TOwnedChessboard far = FENPosition("7k/8/8/8/1p6/8/3KP3/8 w - -");
  EXPECT_FALSE(PlayVariantLine(*far, {"e2e4"}).HasBlackCheckingMove());
}

TEST(CheckingMoves, CheckingEvasions) {
  // Double check: only the king's step off the rook's rank checks (to b5, c5 or c3).
  TOwnedChessboard doubleCheck = FENPosition("8/8/8/8/r1k4K/8/BN6/8 b - -");
  ASSERT_EQ(doubleCheck->m_BlackKingChecker, CHECKER_DOUBLE);
  EXPECT_TRUE(doubleCheck->HasBlackCheckingMove());
  TOwnedChessboard covered = FENPosition("8/8/8/7R/r1k4K/7R/BN6/8 b - -");
  EXPECT_FALSE(covered->HasBlackCheckingMove());

  // A checking pawn taken en passant by either pawn beside it, each landing on d3 next to the white king.
  struct Case {
    const char* fen;
    bool check;
  } enPassant[] = {{"8/8/8/4k3/2p1p3/8/2KP4/8 w - -", true},
                   {"8/8/8/4k3/2p5/8/2KP4/8 w - -", true},
                   {"8/8/8/4k3/4p3/8/2KP4/8 w - -", true},
                   {"8/8/8/4k3/8/8/2KP4/8 w - -", false}};
  for (const Case& c : enPassant) {
    TOwnedChessboard start = FENPosition(c.fen);
    TChessboard& position = PlayVariantLine(*start, {"d2d4"});
    ASSERT_NE(position.m_BlackKingChecker, CHECKER_NONE);
    EXPECT_EQ(position.HasBlackCheckingMove(), c.check) << c.fen;
  }

  // The king would uncover the rook by taking the queen, but the knight guards her.
  TOwnedChessboard guarded = FENPosition("8/8/8/8/8/2N5/4Q3/r3k2K b - -");
  EXPECT_FALSE(guarded->HasBlackCheckingMove());
  TOwnedChessboard unguarded = FENPosition("8/8/8/8/8/8/4Q3/r3k2K b - -");
  EXPECT_TRUE(unguarded->HasBlackCheckingMove());
  // An interposing promotion is judged by the queen it makes: c1=Q checks along the c-file.
  TOwnedChessboard promotion = FENPosition("8/8/8/2K5/8/8/2p5/R3k3 b - -");
  EXPECT_TRUE(promotion->HasBlackCheckingMove());
}

TEST(CheckingMoves, OfficerChecksAndQueenChecks) {
  TOwnedChessboard pawnOnly = FENPosition("4k3/8/8/8/8/8/3p4/K7 b - -");
  EXPECT_FALSE(pawnOnly->HasBlackOfficerCheckingMove());
  // Pinned on the e-file, the queen still checks from e5 on her pin line.
  TOwnedChessboard pinnedQueen = FENPosition("4k3/4q3/8/8/8/8/4R3/K7 b - -");
  EXPECT_TRUE(pinnedQueen->HasBlackQueenCheckingMove(SquareOf("e7")));
  TOwnedChessboard queen = FENPosition("4k3/8/8/8/8/8/8/K1Q5 w - -");
  EXPECT_TRUE(queen->HasWhiteQueenCheckingMove(SquareOf("c1")));
  EXPECT_TRUE(queen->HasWhiteCheckingMove());
}

TEST(CheckPotential, WhiteFigureTable) {
  struct Case {
    const char* fen;
    const char* square;
    bool check;
  } cases[] = {
      {"7k/8/8/8/8/8/8/R3K3 w - -", "a1", true},     // Ra8
      {"7k/6N1/8/8/8/8/8/K7 w - -", "g7", false},    // no checking jump, no line
      {"4k3/8/8/4B3/8/8/8/K3R3 w - -", "e5", true},  // any bishop move unmasks the rook
      {"4k3/8/8/4B3/8/8/8/K3R3 w - -", "e1", true},  // the rook is unmasked by the bishop
      {"5k2/8/8/8/8/8/8/4K2R w K -", "e1", true},    // castling
      {"8/5k2/8/5p2/8/8/8/4K2R w K -", "e1", false},
      {"4k3/8/8/3p4/4P3/8/8/K3R3 w - -", "e1", true},  // the pawn in front takes d5
      {"4k3/8/8/8/4P3/8/8/K3R3 w - -", "e1", false},   // its pushes stay on the file
      {"R2K3k/8/8/8/8/8/8/8 w - -", "a8", true},       // the king steps off the rank
      {"R2K3k/2PPP3/8/8/8/8/8/8 w - -", "a8", false},  // every step off the rank is taken by a pawn
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CanWhiteFigureGiveCheck(SquareOf(c.square)), c.check) << c.fen << " " << c.square;
  }
  // Black to move passes first.
  TOwnedChessboard blackToMove = FENPosition("7k/8/8/8/8/8/8/R3K3 b - -");
  EXPECT_TRUE(blackToMove->CanWhiteFigureGiveCheck(SquareOf("a1")));
}
