#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

// The forced-mate advice: its first screen, the advice steps, the grade of
// the relaxation and the forced-mate block it writes.

namespace {

struct TFFMBlock {
  uint8_t level, start, count;
};

TFFMBlock Applied(const char* fen, uint16_t advice) {
  TOwnedChessboard position = FENPosition(fen, 21);
  TSearchData& data = *position->m_pSearchData;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_YES;
  data.m_bFFMAddNeighbourCaptures = 0;
  position->ApplyForcedMateAdvice(advice);
  EXPECT_EQ(data.m_chVerifyHeuristics, VERIFY_HEURISTICS_PARTIALLY);
  EXPECT_EQ(data.m_bFFMAddNeighbourCaptures, 1);
  return {data.m_nFFMLevel, data.m_nFFMStartLevel, data.m_nFFMRelaxCount};
}

// A lone queen against a king with no black figure near it starts with a
// threat; a rook far off does not.
constexpr const char* THREAT_START = "7k/8/8/8/8/8/8/1Q2K3 w - -";
constexpr const char* PLAIN_START = "7k/8/8/8/8/8/8/R3K3 w - -";

}  // namespace

TEST(ForcedMateAdvice, AppliedLevelsAndCounts) {
  struct TCase {
    const char* fen;
    uint16_t advice;
    TFFMBlock expected;
  };
  const TCase cases[] = {
      {PLAIN_START, 0x0502, {7, 7, 2}},   // the screen's 0x302 plus two levels
      {THREAT_START, 0x0502, {8, 8, 1}},  // level and count stay within 9
      {THREAT_START, 0x0001, {2, 2, 0}},  // grade 1: no relaxation, checks only
      {PLAIN_START, 0x0002, {2, 2, 1}},   // grade 2 without added levels relaxes once
      {THREAT_START, 0x0004, {3, 3, 3}},  // a threat start relaxes at most three times
      {PLAIN_START, 0x0004, {2, 2, 4}},
  };
  for (const TCase& c : cases) {
    const TFFMBlock block = Applied(c.fen, c.advice);
    EXPECT_EQ(block.level, c.expected.level) << c.fen << " " << c.advice;
    EXPECT_EQ(block.start, c.expected.start) << c.fen << " " << c.advice;
    EXPECT_EQ(block.count, c.expected.count) << c.fen << " " << c.advice;
  }
}

TEST(ForcedMateAdvice, ScreenAnswerBecomesAdvice) {
  // Three black pawns about to queen against two rooks: the screen answers
  // 1, the advice 3.
  TOwnedChessboard pawns = FENPosition("4k3/8/8/nnn5/8/8/ppp5/R5KR w - -", 21);
  EXPECT_EQ(pawns->ScreenForcedMateAdvice(10, 12, 2), 1);
  EXPECT_EQ(pawns->AdviseForcedMate(10, 12, 2), 3);
}

TEST(ForcedMateAdvice, ScreenMaterialLimitWithPawnsOnSecondRank) {
  // Two officers, one black pawn on its second rank: White may be up to two
  // points ahead; then the queen and bishop far from the king with two
  // flights answer 1.
  TOwnedChessboard position = FENPosition("8/8/3k4/8/8/8/p5P1/QB5K w - -", 21);
  EXPECT_EQ(position->ScreenForcedMateAdvice(12, 10, 2), 1);
  EXPECT_EQ(position->ScreenForcedMateAdvice(13, 10, 2), 0);
}

TEST(ForcedMateAdvice, ScreenCrowdedBoardNeedsTwentyFiguresPlusFlights) {
  TOwnedChessboard twenty = FENPosition("8/pppppppp/8/4k3/8/8/PPPPPPPP/QRBNK3 w - -", 21);
  EXPECT_EQ(twenty->ScreenForcedMateAdvice(20, 20, 0), 1);
  EXPECT_EQ(twenty->ScreenForcedMateAdvice(20, 20, 1), 0);
}

TEST(ForcedMateAdvice, WalledInKingAgainstLoneQueenComparesTruncatedMaterial) {
  // Four black figures beside the king, three of them guarding its squares,
  // one flight: a < 4b/3 with 4b/3 truncated (4 * 9 / 3 = 12).
  TOwnedChessboard position = FENPosition("3rkb2/3n1p2/8/8/8/8/PPPPPPPP/Q6K w - -", 21);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_EQ(position->AdviseForcedMate(11, 9, 1), 2);
  EXPECT_NE(position->AdviseForcedMate(12, 9, 1), 2);
  EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), position->m_Board.begin()));
}

TEST(ForcedMateAdvice, WalledInKingWithLongWayOutAgainstStuckQueen) {
  // Five black figures around the king, three officers guarding its squares,
  // White's queen without a move: a way out over more than 28 squares (White
  // holds the third rank, black pawns fill the rest) advises 4.
  struct TCase {
    const char* fen;
    uint8_t region;
    bool advisesFour;
  };
  const TCase cases[] = {
      {"8/ppnbn1pp/p2k4/2p1p3/8/8/1PP2PPP/4K1NQ w - -", 29, true},
      {"8/ppnbn1pp/p2k3p/2p1p3/8/8/1PP2PPP/4K1NQ w - -", 28, false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 21);
    TSquareList64 region{};
    position->CollectBlackKingRegion(position->m_BlackKing.Square(), region);
    EXPECT_EQ(region.m_nCount, c.region) << c.fen;
    EXPECT_EQ(position->AdviseForcedMate(50, 10, 1) == 4, c.advisesFour) << c.fen;
  }
}

TEST(ForcedMateAdvice, GradeOfMinorFiguresAlone) {
  TOwnedChessboard three = FENPosition("6k1/8/8/8/8/8/8/BBNK4 w - -", 21);
  EXPECT_EQ(three->GradeForcedMateRelaxation(9, 20, 0), 2);
  TOwnedChessboard two = FENPosition("6k1/8/8/8/8/8/8/BN1K4 w - -", 21);
  EXPECT_EQ(two->GradeForcedMateRelaxation(6, 15, 0), 4) << "5m/2 = 15 is not above b'";
  EXPECT_EQ(two->GradeForcedMateRelaxation(6, 14, 0), 2);
}

TEST(ForcedMateAdvice, GradeByBlackMaterialAgainstQueen) {
  // Queen and knight around the cornered king: five white guards of its
  // squares, so only b' >= 37 grades 1 at once.
  TOwnedChessboard position = FENPosition("7k/8/5NQ1/8/8/8/8/K7 w - -", 21);
  EXPECT_EQ(position->GradeForcedMateRelaxation(20, 37, 0), 1);
  EXPECT_EQ(position->GradeForcedMateRelaxation(20, 36, 0), 0);
}

TEST(ForcedMateAdvice, DefenderRouteSquares) {
  struct TCase {
    const char* figures;
    const char* defender;
    const char* route;  // nullptr: none
  };
  const TCase cases[] = {
      {"Ke1 kh8 rh3", "h3", "h8"},  // along the king's file, the way free
      {"Ke1 kh8 rh3 ph6", "h3", nullptr},
      {"Ke1 kh8 rh3 ph7", "h3", "h7"},  // stopped one rank short
      {"Ke1 kh8 ng8", "g8", "h8"},      // beside the king, one file aside
      {"Ke1 kh8 ba1", "a1", "g7"},      // down the long diagonal
      {"Ke1 kh8 ba1 pd4", "a1", nullptr},
      {"Ke1 kh8 nb8", "b8", nullptr},  // too far for a knight
  };
  for (const TCase& c : cases) {
    const TChessboard position = MakePosition(c.figures);
    const TSquare route = TChessboard::FindDefenderRouteSquare(position.m_Board, SquareOf(c.defender), SquareOf("h8"));
    EXPECT_EQ(route, c.route ? SquareOf(c.route) : NO_SQUARE) << c.figures;
  }
}

TEST(ForcedMateBoardTests, RookOfLittleUseInCrowd) {
  // Rooks that bear on the king's zone; at least 16 figures on the board.
  struct TCase {
    const char* fen;
    const char* rook;
    bool littleUse;
  };
  const TCase cases[] = {
      // Off the edge, three occupied squares beside the king: 13 in the
      // 5 x 5 box are enough, 12 are not.
      {"1nbrqn2/2ppp3/3k4/R7/1PPPPP2/8/PP5P/7K w - -", "a5", true},
      {"1nbrqn2/2ppp3/3k4/R7/1PPPP3/8/PP5P/7K w - -", "a5", false},
      // On the edge, five beside the king: six in the box are enough, five not.
      {"2nkb3/ppppp3/8/8/8/3R4/PPPPPPPP/7K w - -", "d3", true},
      {"2nkb3/p1ppp3/p7/8/8/3R4/PPPPPPPP/7K w - -", "d3", false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 21);
    EXPECT_FALSE(position->IsWhiteRookCutOffFromBlackKing(SquareOf(c.rook))) << c.fen;
    EXPECT_EQ(position->IsWhiteRookOfLittleUse(SquareOf(c.rook)), c.littleUse) << c.fen;
  }
}

TEST(ForcedMateBoardTests, WhitePawnsFreeToAdvance) {
  // a2 before a knight counts; g4 before a pawn, with nothing to take, does
  // not; e4 before a pawn takes on d5; h7 goes on to promote.
  TOwnedChessboard position = FENPosition("4k3/7P/8/3pp1p1/4P1P1/n7/P7/4K3 w - -", 21);
  EXPECT_EQ(position->CountWhitePawnsFreeToAdvance(), 3);
}

TEST(ForcedMateBoardTests, BlackKingRegionWalksThroughWhiteFigures) {
  // Rooks on the e-file and the fifth rank fence the king on a8 into the 11
  // squares a6-d8.
  TOwnedChessboard cut = FENPosition("k7/8/8/7R/8/8/8/4R2K w - -", 21);
  TSquareList64 region{};
  cut->CollectBlackKingRegion(cut->m_BlackKing.Square(), region);
  EXPECT_EQ(region.m_nCount, 11);
  EXPECT_FALSE(region.Contains(TSquare(SquareOf("a8"))));
  // A white knight on c6 guards a7, b8 and d8 but stands on a square the king
  // walks through.
  TOwnedChessboard knight = FENPosition("k7/8/2N5/7R/8/8/8/4R2K w - -", 21);
  region = {};
  knight->CollectBlackKingRegion(knight->m_BlackKing.Square(), region);
  EXPECT_TRUE(region.Contains(TSquare(SquareOf("c6"))));
}

TEST(ForcedMateBoardTests, ThreatStart) {
  EXPECT_TRUE(FENPosition(THREAT_START, 21)->ShouldForcedMateStartWithThreat());
  EXPECT_FALSE(FENPosition(PLAIN_START, 21)->ShouldForcedMateStartWithThreat());
  // Without a queen, four white figures near the king with a rook among them.
  EXPECT_TRUE(FENPosition("7k/6RB/5NK1/8/8/8/8/8 w - -", 21)->ShouldForcedMateStartWithThreat());
  EXPECT_FALSE(FENPosition("7k/6NB/5NK1/8/8/8/8/8 w - -", 21)->ShouldForcedMateStartWithThreat());
}
