#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "board/record/search_data.h"
#include "support/check_fixture.h"
#include "support/positions.h"

// Zugzwang after a pass, Black's single escapes, check chains, the check
// forcing a retreat and the mobility counts after a pass.

namespace {

// Brute force over the legal moves: the black figures with one, and whether a
// figure other than a pawn has one after which White has no mate in one.
struct TBlackMobility {
  int m_nMobileFigures = 0;
  bool m_bEscapesMateInOne = false;
};

TBlackMobility BruteForceBlackMobility(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, false, moves);
  std::set<int> figures;
  TBlackMobility result;
  for (int i = 0; i < count; ++i) {
    if (moves[i].IsPass()) continue;
    figures.insert(moves[i].m_From);
    if (position.m_Board[moves[i].m_From] == BLACK_PAWN) continue;
    TChessboard& child = PlyCopy(position);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_DEFENDS || (made == MM_MADE && !child.HasWhiteMateInOne())) result.m_bEscapesMateInOne = true;
  }
  result.m_nMobileFigures = static_cast<int>(figures.size());
  return result;
}

}  // namespace

TEST(BlackMobility, CountsAndZugzwangAgreeWithTheLegalMoves) {
  int positions = 0;
  VisitCheckFixture(29, [&](TChessboard& position) {
    if (position.m_nMoves & 1 || position.m_nMoves < 2) return;
    ++positions;
    const TBlackMobility expected = BruteForceBlackMobility(position);
    EXPECT_EQ(position.CountMobileBlackFigures(true), expected.m_nMobileFigures);
    EXPECT_EQ(position.HasBlackFigureMoveAvoidingMateInOne() > 0, expected.m_bEscapesMateInOne);
  });
  EXPECT_GT(positions, 100);
}

TEST(BlackMobility, APassOutOfCheckCountsTheChecker) {
  // The black rook checks and has no move that keeps its king safe... it
  // need not: after White's pass it would take the king.
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/8/r3K3 w - -", 9);
  EXPECT_EQ(position->CountMobileBlackFigures(true), 2);
  TOwnedChessboard pinned = FENPosition("kr5R/8/8/8/8/8/8/1K6 w - -", 9);
  EXPECT_EQ(pinned->CountMobileBlackFigures(true), 2) << "the checker counts although it is pinned";
  EXPECT_EQ(pinned->HasBlackFigureMoveAvoidingMateInOne(), 1);
}

TEST(BlackMobility, PawnsAndCountLimits) {
  // The black king cannot move: a pawn that can only push counts with flag 1
  // alone; one that can take counts both ways.
  TOwnedChessboard push = FENPosition("7k/5KR1/8/8/3p4/8/8/8 b - -", 10);
  EXPECT_EQ(push->CountMobileBlackFigures(false), 0);
  EXPECT_EQ(push->CountMobileBlackFigures(true), 1);
  TOwnedChessboard capture = FENPosition("7k/5KR1/8/8/3p4/2P5/8/8 b - -", 10);
  EXPECT_EQ(capture->CountMobileBlackFigures(false), 1);

  // Three mobile officers: the counts stop at their limits and leave the
  // last square they counted.
  TOwnedChessboard officers = FENPosition("k7/8/8/2n5/8/3b4/K7/7r b - -", 10);
  EXPECT_EQ(officers->CountMobileBlackOfficersUpToTwo(), 2);
  EXPECT_EQ(officers->m_pSearchData->m_sqLastMobileBlackFigure, SquareOf("d3"));
  EXPECT_EQ(officers->FindMobileBlackOfficer(), 1);
  EXPECT_EQ(officers->m_pSearchData->m_sqLastMobileBlackFigure, SquareOf("h1"));
}

TEST(BlackMobility, ZugzwangIgnoresPawnMoves) {
  // Only the king and a pawn: the pawn's push avoids the mate, the king's
  // only step does not.
  TOwnedChessboard position = FENPosition("k7/2K5/8/1Q6/8/8/7p/8 b - -", 10);
  EXPECT_EQ(position->HasBlackFigureMoveAvoidingMateInOne(), 0);
  EXPECT_EQ(position->HasBlackFigureMoveAvoidingQuickMate(), 0);
}

TEST(BlackMobility, MobilePawnOnTheLowRanks) {
  struct {
    const char* m_szFen;
    const char* m_szExpected;
  } const cases[] = {
      {"k7/8/8/8/8/3p4/8/K7 b - -", "d3"},      // a free push
      {"k7/8/8/8/8/3p4/3P4/K7 b - -", nullptr},  // blocked
      {"k7/8/8/8/8/3p4/3P4/K3R3 b - -", nullptr},
      {"k7/8/8/8/8/3p4/2PP4/K7 b - -", "d3"},    // takes the c-pawn
      {"k7/8/8/8/8/3p4/8/K1B5 b - -", nullptr},  // the step square is guarded
      {"k7/8/3p4/8/8/8/8/K7 b - -", nullptr},    // too far from promotion
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = FENPosition(entry.m_szFen, 10);
    const int expected = entry.m_szExpected ? SquareOf(entry.m_szExpected) : NO_SQUARE;
    EXPECT_EQ(position->FindMobileBlackPawnOnLowerRanks(), expected) << entry.m_szFen;
  }
}

TEST(BlackEscapes, MateStalemateAndSingleEscape) {
  TMove escape{};
  TOwnedChessboard mated = FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 10);
  EXPECT_EQ(mated->FindSingleBlackEscapeFromShortMate(escape), ESCAPE_NONE);
  EXPECT_EQ(mated->FindSingleBlackEscapeFromShortOrForcedMate(escape), ESCAPE_NONE);
  EXPECT_EQ(mated->FindSingleBlackEscapeFromMateInOne(escape), ESCAPE_NONE);
  EXPECT_TRUE(mated->IsMateWithinThreePliesAfterEveryBlackMove());

  TOwnedChessboard stalemate = FENPosition("k7/8/1QK5/8/8/8/8/8 b - -", 10);
  EXPECT_EQ(stalemate->FindSingleBlackEscapeFromShortMate(escape), ESCAPES_OPEN);
  EXPECT_EQ(stalemate->FindSingleBlackEscapeFromMateInOne(escape), ESCAPES_OPEN);
  EXPECT_FALSE(stalemate->IsMateWithinThreePliesAfterEveryBlackMove());

  // The only king step, ...Kb8, is met by Rh8 mate.
  TOwnedChessboard single = FENPosition("k7/8/1K6/8/8/8/8/7R b - -", 10);
  EXPECT_EQ(single->FindSingleBlackEscapeFromMateInOne(escape), ESCAPE_NONE);
  // The king is stalemated, but while Black may pass the pass escapes.
  TOwnedChessboard waiting = FENPosition("7k/5K2/5N2/8/8/8/8/8 b - -", 10);
  EXPECT_EQ(waiting->FindSingleBlackEscapeFromShortMate(escape), ESCAPES_OPEN);
  waiting->m_OneColorPlayMode = 1;
  EXPECT_EQ(waiting->FindSingleBlackEscapeFromShortMate(escape), ESCAPE_SINGLE);
  EXPECT_TRUE(escape.IsPass());
}

TEST(CheckChains, OnePlyIsNeverEnoughAndMatesByCheck) {
  // Mate in one by Qh8: with one ply the chains answer false.
  TOwnedChessboard one = FENPosition("k7/8/1K6/8/8/8/7Q/8 w - -", 1);
  EXPECT_TRUE(one->HasWhiteMateInOne());
  EXPECT_FALSE(one->HasForcedMateWithSingleDefences());
  EXPECT_FALSE(one->HasWhiteMateByChecksWithSingleReplies());
  EXPECT_TRUE(one->HasForcedMateWithSingleEscapesInPlies(1)) << "the step asks the mate in one first";
  // Three plies: Rd8+ leaves only ...Ka7, and Ra2 mates.
  TOwnedChessboard three = FENPosition("k7/8/2K5/8/8/8/4R3/3R4 w - -", 3);
  EXPECT_FALSE(three->HasWhiteMateInOne());
  EXPECT_TRUE(three->HasForcedMateWithSingleDefences());
  EXPECT_TRUE(three->HasWhiteMateByChecksWithSingleReplies());
  EXPECT_TRUE(three->HasForcedMateWithSingleEscapesInPlies(3));
  EXPECT_FALSE(FENPosition("k7/8/2K5/8/8/8/4R3/3R4 w - -", 1)->HasForcedMateWithSingleEscapesInPlies(3));
}

TEST(CheckChains, ChecksBlackTakesAreNeverTried) {
  // The only check is Qb7+ next to the king and unprotected: the king takes.
  TOwnedChessboard queen = FENPosition("k7/8/8/8/8/8/8/1Q4K1 w - -", 7);
  EXPECT_FALSE(queen->HasForcedMateWithSingleDefences());
  EXPECT_FALSE(queen->HasWhiteMateByChecksWithSingleReplies());
  // Every bishop move uncovers the rook, which the knight takes: dropped,
  // even the double check Bd5 that mates.
  TOwnedChessboard discovered = FENPosition("k7/2K5/8/8/8/8/B1n5/R7 w - -", 3);
  EXPECT_TRUE(discovered->HasWhiteMateInOne());
  EXPECT_FALSE(discovered->HasForcedMateWithSingleDefences());
  EXPECT_FALSE(discovered->HasWhiteMateByChecksWithSingleReplies());
}

TEST(CheckChains, InPlaceProbeRestoresThePosition) {
  TOwnedChessboard position = FENPosition("k7/2K5/8/8/8/8/B1n5/R7 w - -", 3);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->IsSquareAttackedByBlackExceptKingAfterMove(0, 0, MakeMove("a2d5")));
  EXPECT_FALSE(position->IsSquareAttackedByBlackExceptKingAfterMove(0, 1, MakeMove("a2d5"))) << "the king only";
  EXPECT_EQ(0, std::memcmp(position->m_Board, before.m_Board, 64));
}

TEST(RetreatCheck, TakingBackIntoARepetitionCountsOnlyWithinTheLimit) {
  // After 1.Ra1 Kh8 the check 2.Rh1+ leaves only ...Kg8, the start again.
  TOwnedChessboard root = FENPosition("6k1/8/5K2/8/8/8/8/7R w - -", 9);
  TChessboard& position = PlayVariantLine(*root, {"h1a1", "g8h8"});
  TMove check[1]{};
  EXPECT_EQ(position.FindWhiteCheckForcingRetreatWithoutRepetition(check), 0) << "repeats the start";
  position.m_nRootMoves = 7;
  EXPECT_EQ(position.FindWhiteCheckForcingRetreatWithoutRepetition(check), 1) << "the start lies beyond the limit";
  EXPECT_EQ(MoveText(check[0]), "a1h1");
}

TEST(RetreatCheck, AMatingCheckQualifiesAndTheSlotsStay) {
  // After ...Kb8-a8 the first check in generation order, Rh8, mates.
  TOwnedChessboard root = FENPosition("1k6/8/1K6/8/8/8/8/6R1 w - -", 9);
  TChessboard& position = PlayVariantLine(*root, {"g1h1", "b8a8"});
  TChessboard* slots = position.m_pSearchData->m_pPlyStack;
  slots[position.m_nMoves].m_nMoves = 1234;
  slots[position.m_nMoves - 1].m_nMoves = 4321;
  TMove check[1]{};
  EXPECT_EQ(position.FindWhiteCheckForcingRetreatWithoutRepetition(check), 1);
  EXPECT_EQ(MoveText(check[0]), "h1h8");
  EXPECT_EQ(slots[position.m_nMoves].m_nMoves, 1234);
  EXPECT_EQ(slots[position.m_nMoves - 1].m_nMoves, 4321);
}

TEST(BlackEscapes, AReplyWhiteCannotWinAgainstDecidesAtOnce) {
  // ...Kxb7 leaves bare kings: the move maker answers that it holds.
  TOwnedChessboard position = FENPosition("k7/1P6/8/8/8/8/8/7K b - -", 10);
  TMove escape{};
  EXPECT_EQ(position->FindSingleBlackEscapeFromShortMate(escape), ESCAPES_OPEN);
  EXPECT_EQ(position->FindSingleBlackEscapeFromMateInOne(escape), ESCAPES_OPEN);
  EXPECT_FALSE(position->IsMateWithinThreePliesAfterEveryBlackMove());
  EXPECT_TRUE(position->HasOtherBlackReplyAvoidingQuickMate(SquareOf("a8") * 256 + SquareOf("b8")));
  EXPECT_EQ(position->HasBlackFigureMoveAvoidingMateInOne(), 1);
}
