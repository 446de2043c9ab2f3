#include <gtest/gtest.h>

#include "board/query_crosscheck_support.h"
#include "support/positions.h"

TEST(CheckChances, QueenContactChecks) {
  struct Case {
    const char* fen;
    bool contact;
  } cases[] = {
      {"4k3/Q3p3/8/8/8/8/8/4R1K1 w - -", true},     // Qxe7+ backed by the rook
      {"4k1n1/Q3p3/8/8/8/8/8/4R1K1 w - -", false},  // ... but the knight g8 takes there
      {"4k3/8/Q6R/8/8/8/8/6K1 w - -", false},       // Qe6+ two squares away never counts
      {"4k3/4p3/8/8/8/8/8/4R1K1 w - -", false},     // no queen
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteQueenSafeContactCheck(), c.contact) << c.fen;
  }
  TOwnedChessboard queenless = FENPosition("4k3/4p3/8/8/8/8/8/4R1K1 w - -", 9);
  EXPECT_EQ(queenless->FindWhiteQueenWinOfBlackFigure(), NO_SQUARE);
  EXPECT_FALSE(queenless->HasWhiteQueenSafeMove());
}

TEST(CheckChances, QueenWinsAndSafeMoves) {
  TOwnedChessboard hanging = FENPosition("4k3/8/8/8/r2Q4/8/8/4K3 w - -", 9);
  EXPECT_EQ(hanging->FindWhiteQueenWinOfBlackFigure(), SquareOf("a4"));
  TOwnedChessboard guarded = FENPosition("4k3/8/8/1p6/r2Q4/8/8/4K3 w - -", 9);
  EXPECT_EQ(guarded->FindWhiteQueenWinOfBlackFigure(), NO_SQUARE);
  // Black to move, in check by the only queen: that queen is not asked.
  TOwnedChessboard checking = FENPosition("4k3/8/8/8/Q7/8/8/4K3 b - -", 10);
  EXPECT_FALSE(checking->HasWhiteQueenSafeMove());
  TOwnedChessboard quiet = FENPosition("4k3/8/8/8/8/Q7/8/4K3 b - -", 10);
  EXPECT_TRUE(quiet->HasWhiteQueenSafeMove());
}

TEST(CheckChances, QueenStepNextToTheBlackKing) {
  struct Case {
    const char* fen;
    bool backed;
  } cases[] = {
      {"4k3/Q3p3/8/8/8/8/8/4R1K1 w - -", true},     // e7, covered by the rook
      {"4k3/Q1P1p3/8/8/8/8/8/4R1K1 w - -", false},  // the way along the rank is blocked
      {"4k1n1/Q3p3/8/8/8/8/8/4R1K1 w - -", false},  // the knight guards e7
      {"4k3/Q7/8/8/8/8/8/6K1 w - -", false},      // nothing behind the queen
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->TestBlackKingSquaresBehindFigure(SquareOf("a7")), c.backed) << c.fen;
  }
}

TEST(CheckChances, PawnChecks) {
  struct Case {
    const char* fen;
    bool check;
  } cases[] = {
      {"8/8/8/4k3/8/8/3P4/4K3 w - -", true},    // d2-d4 reaches the fourth rank
      {"8/8/4k3/8/8/8/3P4/4K3 w - -", false},   // no double step onto the fifth
      {"8/8/8/4k3/3b4/2P5/1K6/8 w - -", true},  // the pinned pawn takes along its pin line
      {"8/8/8/4k3/3n4/2P5/1K6/8 w - -", true},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhitePawnCheckBlackKing(), c.check) << c.fen;
  }
}

TEST(CheckChances, SurvivingAChaseOfChecks) {
  // One ply: the negation of the safe-check test.
  for (const char* fen :
       {"4k3/Q3p3/8/8/8/8/8/4R1K1 w - -", "4k1n1/Q7/8/8/8/8/8/6K1 w - -", "8/8/8/5k2/8/2N5/4P3/4K3 w - -"}) {
    TOwnedChessboard position = FENPosition(fen, 9);
    EXPECT_EQ(position->CanBlackSurviveWhiteChecksForPlies(1), !position->HasWhiteSafeCheckEntry()) << fen;
  }
  struct Case {
    const char* fen;
    uint16_t plies;
    bool survives;
  } cases[] = {
      {"8/8/8/3k4/8/8/8/4K3 w - -", 9, true},          // no check at all
      {"8/8/8/3k4/3p4/6N1/4P3/4K3 w - -", 9, true},    // e2-e4+ is taken en passant
      {"8/8/8/3k4/3p4/6N1/4P3/3RK3 w - -", 9, false},  // ... not by the pawn pinned on the file
      {"k7/1Q6/1K6/8/8/8/8/8 b - -", 10, false},       // mated
      {"k7/2Q5/1K6/8/8/8/8/8 b - -", 10, true},        // stalemated
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->CanBlackSurviveWhiteChecksForPlies(3), c.survives) << c.fen;
  }
}

TEST(CheckChances, BlackSafeMoveAfterAWhiteMove) {
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/8/R7 w - -", 9);
  EXPECT_FALSE(position->HasBlackSafeMoveAfterMove(MakeMove("a1a8"))) << "mate leaves no move";
  EXPECT_TRUE(position->HasBlackSafeMoveAfterMove(MakeMove("a1a7")));
  EXPECT_EQ(position->GetFEN(true), "7k/8/6K1/8/8/8/8/R7") << "the position is restored";
}

TEST(CheckChances, SafeMoveAmongWhitesMoves) {
  struct Case {
    const char* fen;
    bool safe;
  } cases[] = {
      // Kg1 runs into the bishop, both pawn captures land where a black pawn takes.
      {"k7/8/8/2b5/6pp/6pp/6PP/7K w - -", false},
      {"k7/8/8/2b5/6pp/6pp/6PP/N6K w - -", true},  // Nb3 is safe
      {"k7/8/8/8/8/1p6/1P6/7K w - -", true},       // a king move is safe wherever it is legal
      {"k7/8/8/8/8/1p6/1P4q1/7K w - -", true},     // Kxg2 takes the checking queen
      {"k7/8/8/8/8/1p3p2/1P4q1/7K w - -", false},  // ... guarded by the pawn: mate
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasSafeWhiteMoveAmongSelected(), c.safe) << c.fen;
    EXPECT_EQ(position->HasWhiteSafeCheckOrSafeSelectedMove(), c.safe) << c.fen;
  }
}

// Against the legal moves: some legal white move leaves the moved figure
// where Black does not attack it.
TEST(CheckChances, SafeMoveAgreesWithTheLegalMoves) {
  uint64_t asked = 0;
  for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", "k7/8/8/2b5/6pp/6pp/6PP/N6K w - -"}) {
    TOwnedChessboard start = FENPosition(fen, 9);
    VisitTree(*start, 2, [&](TChessboard& position) {
      if ((position.m_nMoves & 1) == 0) return;  // Black to move
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(position, true, moves);
      bool expected = false;
      for (int i = 0; i < count && !expected; ++i) {
        TChessboard child = PlainCopyOf(position);
        PlayMoveForTest(position, moves[i], child);
        expected = !child.IsSquareAttackedByBlack(FileOf(moves[i].m_To), RankOf(moves[i].m_To));
      }
      ++asked;
      EXPECT_EQ(position.HasSafeWhiteMoveAmongSelected(), expected) << position.GetFEN(true);
    });
  }
  EXPECT_GT(asked, 100u);
}
