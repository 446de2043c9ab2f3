#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(MateInOne, FoundOrRefusedByTable) {
  struct Case {
    const char* fen;
    bool mate;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", true},          // back rank
      {"6k1/4Pppp/8/8/8/8/8/4K3 w - -", true},          // promotion to a queen or rook
      {"6nb/5Ppk/6pp/8/8/8/8/4K3 w - -", true},         // promotion to a knight only
      {"2B5/8/8/k2pP2R/N7/1K6/8/8 w - d6", true},       // en passant opens the fifth rank
      {"2B5/8/8/k2pP2R/N7/1K6/8/8 w - -", false},       // the same without the en-passant right
      {"4rkr1/4p1p1/8/8/8/8/8/4K2R w K -", true},       // castling or the rook's move to f1
      {"R3N2k/6pp/8/8/8/8/8/K7 w - -", true},           // the knight uncovers the rook
      {"k7/8/1Q6/8/8/8/8/7K w - -", false},             // only stalemates
      {"7k/5Q2/6K1/8/8/8/8/8 w - -", true},             // queen next to the king, protected
      {"7k/8/6K1/8/8/8/8/5Q2 w - -", true},             // queen moves up to f8 or over to f7
      {"3k4/8/3K4/8/8/8/8/7R w - -", true},             // rook to the eighth rank
      {"3k4/8/2K5/8/8/8/8/7R w - -", false},            // the king escapes to e8 or e7
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 1);
    EXPECT_EQ(position->HasWhiteMateInOne(), c.mate) << c.fen;
  }
}

TEST(MateInOne, StalemateIsNoMate) {
  // Qc7 leaves Black without a move but not in check.
  TOwnedChessboard position = FENPosition("k7/8/1Q6/8/8/8/8/7K w - -", 1);
  EXPECT_FALSE(position->IsMateAfterWhiteMoveSquares(SquareOf("b6"), SquareOf("c7")));
  EXPECT_FALSE(position->HasWhiteMateInOne());
}

TEST(MateInOne, CastlingMatesAlongTheFile) {
  TOwnedChessboard position = FENPosition("4rkr1/4p1p1/8/8/8/8/8/4K2R w K -", 1);
  EXPECT_TRUE(position->IsMateAfterWhiteCastling(SquareOf("g1")));
}

TEST(MateInOne, WhiteInCheckTriesOnlyEvasions) {
  // Taking the checking rook on the back rank mates.
  TOwnedChessboard position = FENPosition("R3r2k/6pp/8/8/8/8/8/4K3 w - -", 1);
  EXPECT_TRUE(position->HasWhiteMateInOne());
}

TEST(MateInOne, QuietRookCheckThatUncoversABishopIsDouble) {
  // Rook e5-e8 checks; the bishop b2 behind it on the long diagonal checks too.
  TOwnedChessboard position = FENPosition("6kq/5p1p/8/4R3/8/8/1B6/K7 w - -", 1);
  EXPECT_TRUE(position->IsMateAfterWhiteRookMove(4, 4, 4, 7));
}

TEST(BlackAnswerToCheck, PinnedTakerIsNoAnswer) {
  // The rook a1 checks; the bishop c3 could take it but is pinned by e1.
  TOwnedChessboard pinned = FENPosition("8/8/8/k1K5/8/2b5/8/R3B3 b - -", 2);
  ASSERT_EQ(pinned->m_BlackKingChecker, SquareOf("a1"));
  EXPECT_FALSE(pinned->HasBlackAnswerToCheck());
  TOwnedChessboard free = FENPosition("8/8/8/k1K5/8/2b5/8/R7 b - -", 2);
  EXPECT_TRUE(free->HasBlackAnswerToCheck());
}

TEST(BlackAnswerToCheck, EnPassantTakesTheCheckingPawn) {
  const char* withTaker = "8/8/2ppp3/2pkp3/1p2p3/3P1N2/2P5/7K w - -";
  const char* withoutTaker = "8/8/2ppp3/2pkp3/4p3/3P1N2/2P5/7K w - -";
  TOwnedChessboard taker = FENPosition(withTaker, 3);
  TPlayed checked = Play(*taker, "c2c4");
  ASSERT_EQ(checked.m_pChild->m_BlackKingChecker, SquareOf("c4"));
  EXPECT_TRUE(checked.m_pChild->HasBlackAnswerToCheck());
  EXPECT_FALSE(taker->HasWhiteMateInOne());
  TOwnedChessboard noTaker = FENPosition(withoutTaker, 3);
  EXPECT_FALSE(Play(*noTaker, "c2c4").m_pChild->HasBlackAnswerToCheck());
  EXPECT_TRUE(noTaker->HasWhiteMateInOne());  // the double step mates
}

TEST(BlackInterposer, DoubleStepOntoTheFifthRank) {
  TOwnedChessboard position = FENPosition("4k3/2p5/8/8/8/8/8/4K3 b - -", 2);
  int file, rank;
  ASSERT_TRUE(position->FindBlackInterposerForSquare(2, 4, file, rank));
  EXPECT_EQ(MakeSquare(file, rank), SquareOf("c7"));
}

// The officer's check that mated last is tried before the others only where
// that figure still stands, reaches the target and checks from there. Each
// stale move below would mate if it were played anyway.
TEST(MateInOne, StaleLastMatingCheckIsNeverPlayed) {
  struct Case {
    const char* fen;
    const char* last;
    bool mate;
  } cases[] = {
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", true},   // still there and still mating
      {"6k1/5ppp/8/8/P7/8/8/R5K1 w - -", "a1a8", false},  // its path is blocked
      {"N5k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", false},  // its target holds a white knight
      {"6k1/5ppp/8/8/8/8/8/1R4K1 w - -", "a1a8", true},   // the rook moved: b1-b8 mates all the same
      {"6k1/5ppp/8/4b3/8/2R5/1K6/8 w - -", "c3c8", false},  // the rook is pinned to its king
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 1);
    position->m_pSearchData->m_LastMatingCheck = MakeMove(c.last);
    EXPECT_EQ(position->HasWhiteMateInOne(), c.mate) << c.fen;
  }
}

// While the mating move is recorded, the figure walk's first mate is the one
// written, whichever mated last.
TEST(MateInOne, RecordedMateIsTheWalksFirst) {
  TOwnedChessboard position = FENPosition("6k1/5ppp/8/8/8/8/8/RR4K1 w - -", 1);
  TSearchData& data = *position->m_pSearchData;
  data.m_LastMatingCheck = MakeMove("b1b8");
  ASSERT_TRUE(position->HasWhiteMateInOneByFigureMoves());
  EXPECT_EQ(MoveText(data.m_LastMatingMove), "a1a8");
}
