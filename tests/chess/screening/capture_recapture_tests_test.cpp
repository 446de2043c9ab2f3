#include <gtest/gtest.h>

#include "support/positions.h"

// The defence screening's capture and recapture tests.

TEST(CaptureRecaptureTests, SoleTopWhiteOfficer) {
  struct TCase {
    const char* m_szFigures;
    const char* m_szExpected;  // null: none
  } cases[] = {
      {"Kh1 Qd4 Ra1 Rb1 Rc1 ka8", "d4"},
      {"Kh1 Ra1 Rb1 Bc1 ka8", nullptr},
      {"Kh1 Bc1 Pd2 ka8", "c1"},
      {"Kh1 Bc1 Nd1 ka8", nullptr},
      {"Kh1 Pd2 ka8", nullptr},
  };
  for (const auto& test : cases) {
    const TSquare expected = test.m_szExpected ? static_cast<TSquare>(SquareOf(test.m_szExpected)) : NO_SQUARE;
    EXPECT_EQ(MakePosition(test.m_szFigures).GetSoleTopWhiteOfficerSquare(), expected) << test.m_szFigures;
  }
}

TEST(CaptureRecaptureTests, BlackTakesSoleHeavyFigure) {
  // In check from the bishop, the king takes the unguarded rook beside it and leaves the check.
  TOwnedChessboard unguarded = FENPosition("4k3/5R2/8/1B6/8/8/8/7K b - - 0 1");
  EXPECT_TRUE(unguarded->CanBlackCaptureSoleHeavyFigure());
  TOwnedChessboard guarded = FENPosition("4k3/5R2/4P3/1B6/8/8/8/7K b - - 0 1");
  EXPECT_FALSE(guarded->CanBlackCaptureSoleHeavyFigure());
  TOwnedChessboard two = FENPosition("4k3/5R2/8/8/8/8/8/Q6K b - - 0 1");
  EXPECT_FALSE(two->CanBlackCaptureSoleHeavyFigure()) << "a queen and a rook";
  EXPECT_FALSE(two->CanBlackCaptureFigureOnSquare(NO_SQUARE));
}

TEST(CaptureRecaptureTests, WhiteTakesBlackOfficerWithCheck) {
  TOwnedChessboard loose = FENPosition("4k3/8/8/4b3/8/8/8/4R2K w - - 0 1");
  EXPECT_TRUE(loose->CanWhiteCaptureBlackOfficerSafely());
  TOwnedChessboard defended = FENPosition("4k3/8/3p4/4b3/8/8/8/4R2K w - - 0 1");
  EXPECT_FALSE(defended->CanWhiteCaptureBlackOfficerSafely());
  TOwnedChessboard kingTakes = FENPosition("4k3/4b3/8/8/8/8/8/4R2K w - - 0 1");
  EXPECT_FALSE(kingTakes->CanWhiteCaptureBlackOfficerSafely()) << "the king takes the rook back";
}

TEST(CaptureRecaptureTests, CheckingCaptureOnSquare) {
  // The rook leaves the long diagonal of the bishop on a1.
  TOwnedChessboard discovered = FENPosition("7k/8/3n4/8/3R4/8/8/BK6 w - - 0 1");
  EXPECT_EQ(MoveText(discovered->FindCheckingWhiteCaptureOnSquare(SquareOf("d6"))), "d4d6");
  // The knight checks from g6; from d6 it neither checks nor opens a line.
  TOwnedChessboard direct = FENPosition("7k/8/6n1/4N3/8/8/8/1K6 w - - 0 1");
  EXPECT_EQ(MoveText(direct->FindCheckingWhiteCaptureOnSquare(SquareOf("g6"))), "e5g6");
  TOwnedChessboard quiet = FENPosition("7k/8/3n4/1N6/8/8/8/1K6 w - - 0 1");
  const TMove none = quiet->FindCheckingWhiteCaptureOnSquare(SquareOf("d6"));
  EXPECT_EQ(none.m_From, 0);
  EXPECT_EQ(none.m_To, 0);
}

TEST(CaptureRecaptureTests, LastMoveCaptureAnswers) {
  struct TCase {
    const char* m_szFEN;
    const char* m_szMove;
    bool m_bExpected;
    const char* m_szWhy;
  } cases[] = {
      {"4k3/8/8/8/8/2nP4/8/4R2K b - - 0 1", "c3e4", true, "the knight blocked a check onto the pawn's square"},
      {"4k3/8/8/8/8/2nP4/7K/3r4 b - - 0 1", "c3e4", true, "the rook could have taken the pawn first"},
      {"4k3/8/8/8/8/2nP4/7K/8 b - - 0 1", "c3e4", false, "nothing takes the pawn first"},
      {"4k3/8/8/8/8/2n5/7K/8 b - - 0 1", "c3e4", false, "White cannot win the knight"},
  };
  for (const auto& test : cases) {
    TOwnedChessboard parent = FENPosition(test.m_szFEN);
    const TPlayed played = Play(*parent, test.m_szMove);
    ASSERT_NE(played.m_pChild, nullptr) << test.m_szMove;
    EXPECT_EQ(played.m_pChild->TestLastMoveCaptureAnswers(), test.m_bExpected) << test.m_szWhy;
  }
}

TEST(CaptureRecaptureTests, CapturesOfOfficersLeftBehind) {
  // The knight on d3 guards the rook on b2, which reaches g2 beside the white
  // king; from f4 the knight no longer guards it, from a4 it still does.
  TOwnedChessboard parent = FENPosition("1R6/8/4k3/8/8/3n4/1r6/6K1 b - - 0 1");
  uint8_t listed[16];
  ASSERT_EQ(parent->ListBlackOfficersAttackedFromSquare(SquareOf("d3"), listed), 1);
  EXPECT_EQ(listed[0], SquareOf("b2"));
  const struct {
    const char* m_szMove;
    uint8_t m_nExpected;
  } cases[] = {{"d3f4", 1}, {"d3a4", 0}};
  for (const auto& test : cases) {
    const TPlayed played = Play(*parent, test.m_szMove);
    ASSERT_NE(played.m_pChild, nullptr) << test.m_szMove;
    TSquare targets[8], capturers[8];
    uint8_t count = 0;
    played.m_pChild->CollectWhiteCapturesOfTargetsFromSquare(targets, capturers, count);
    ASSERT_EQ(count, test.m_nExpected) << test.m_szMove;
    if (count == 0) continue;
    EXPECT_EQ(targets[0], SquareOf("b2"));
    EXPECT_EQ(capturers[0], SquareOf("b8"));
  }
}

TEST(CaptureRecaptureTests, WhitePawnGuardRefusesBlackCapture) {
  // The rook takes the knight on d4; the screening's form refuses while an
  // unpinned white pawn guards d4, and lets a pawn pinned on the e-file pass.
  const struct {
    const char* m_szFEN;
    bool m_bPlain;
    bool m_bScreening;
  } cases[] = {
      {"3rk3/8/8/8/3N4/4P3/8/6K1 b - - 0 1", true, false},
      {"3rrk2/8/8/8/3N4/4P3/8/4K3 b - - 0 1", true, true},
      {"4k3/8/8/8/3N4/8/8/6K1 b - - 0 1", false, false},
  };
  for (const auto& test : cases) {
    TOwnedChessboard position = FENPosition(test.m_szFEN);
    const int d4 = SquareOf("d4");
    EXPECT_EQ(position->CanBlackTakeOnSquare(d4), test.m_bPlain) << test.m_szFEN;
    EXPECT_EQ(position->CanBlackTakeOnSquare(d4, TChessboard::TWhitePawnGuard::Refuses), test.m_bScreening)
        << test.m_szFEN;
  }
}

TEST(CaptureRecaptureTests, ExchangeTestCountsTakersAgainstDefenders) {
  const struct {
    const char* m_szFEN;
    const char* m_szTarget;
    const char* m_szTaker;  // nullptr: not won
  } cases[] = {
      {"4k3/8/2p5/3r4/8/4N3/8/4K3 b - - 0 1", "d5", "e3"},   // a rook for a knight, whatever defends it
      {"4k3/8/4p3/3n4/8/1B6/8/4K3 b - - 0 1", "d5", nullptr},  // a knight for a bishop, the pawn takes back
      {"4k3/8/8/3n4/8/1B6/8/4K3 b - - 0 1", "d5", "b3"},      // undefended
      {"8/8/4k3/3n4/2K5/8/8/8 b - - 0 1", "d5", nullptr},     // the king alone, the black king beside
      {"k3r3/8/8/3n4/8/4N3/8/4K3 b - - 0 1", "d5", nullptr},   // the only taker pinned on the e-file
      {"4k3/8/4p3/3n4/4P3/1B6/8/4K3 b - - 0 1", "d5", "e4"},   // the pawn takes first
      {"4k3/8/2p5/3r4/8/8/8/3RK3 b - - 0 1", "d5", nullptr},   // a rook for a rook and the pawn takes back
  };
  for (const auto& test : cases) {
    TOwnedChessboard position = FENPosition(test.m_szFEN);
    const TSquare expected = test.m_szTaker ? TSquare(SquareOf(test.m_szTaker)) : NO_SQUARE;
    EXPECT_EQ(position->CanWhiteWinFigureOnSquare(SquareOf(test.m_szTarget)), expected) << test.m_szFEN;
  }
}


TEST(CaptureRecaptureTests, BestCaptureClassAmongListedChecks) {
  struct TCase {
    const char* fen;
    const char* move;  // null: an empty list
    int extra;
    int result;
  };
  const TCase cases[] = {
      {"4k3/8/3b4/8/4N3/8/8/7K w - - 0 1", "e4d6", 0, 3},   // no line figures: a minor counts 3
      {"4k3/8/3b4/8/4N3/8/8/7K w - - 0 1", "e4d6", 1, 2},
      {"4k3/8/3b4/8/4N3/8/8/R6K w - - 0 1", "e4d6", 0, 2},  // a rook on the board
      {"4k3/8/8/8/8/8/6p1/7K w - - 0 1", "h1g2", 0, 1},     // the king takes a loose pawn
      {"4k3/8/8/8/8/5b2/6p1/7K w - - 0 1", "h1g2", 0, 0},   // but not a guarded one
      {"4k3/8/3b4/8/4N3/8/8/7K w - - 0 1", nullptr, 0, 0},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const TMove list[1] = {c.move ? MakeMove(c.move) : TMove{}};
    EXPECT_EQ(position->GetBestCaptureValueInPresetList(list, c.move ? 1 : 0, uint8_t(c.extra)), c.result)
        << c.fen << " " << (c.move ? c.move : "-");
  }
}

TEST(CaptureRecaptureTests, WhitePawnTakingInFrontOfTheBlackKing) {
  const struct {
    const char* m_szFEN;
    bool m_bTakes;
  } cases[] = {
      {"8/8/8/4k3/3n4/4P3/8/K7 w - - 0 1", true},
      {"8/8/8/8/4k3/3n4/4P3/K7 w - - 0 1", true},
      {"8/8/8/4k3/8/3nP3/8/K7 w - - 0 1", false},   // beside the pawn, not before it
      {"8/8/8/4k3/3n4/4P3/8/7K w - - 0 1", true},
      {"8/8/8/4k3/5n2/4P3/8/7K w - - 0 1", true},
      {"8/8/8/4k3/3n4/8/8/K7 w - - 0 1", false},     // no pawn two ranks below
      {"8/8/8/4k1b1/3n4/4P3/8/2K5 w - - 0 1", false},  // the pawn shields its king from the bishop
  };
  for (const auto& test : cases)
    EXPECT_EQ(FENPosition(test.m_szFEN)->CanWhitePawnCaptureBeforeBlackKing(), test.m_bTakes) << test.m_szFEN;
}

// Black takes a white figure unless the figure has a check of its own: here
// after a black pass the rook checks from h8, where Black cannot take it.
TEST(CaptureRecaptureTests, BlackCapturesFigureWithoutCheckOfItsOwn) {
  struct TCase {
    const char* m_szFEN;
    bool m_bCaptured;
    const char* m_szWhy;
  } cases[] = {
      {"4k3/8/8/8/4p3/5n2/7R/K7 b - - 0 1", false, "Rh8+ after a pass saves the rook"},
      {"4k3/7p/8/8/4p3/5n2/7R/K7 b - - 0 1", true, "the rook has no check"},
  };
  for (const auto& test : cases) {
    TOwnedChessboard position = FENPosition(test.m_szFEN);
    EXPECT_EQ(position->CanBlackCaptureFigureOnSquare(SquareOf("h2")), test.m_bCaptured) << test.m_szWhy;
  }
}
