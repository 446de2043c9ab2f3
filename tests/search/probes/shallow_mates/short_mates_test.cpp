#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";       // Rh8#
constexpr const char* QUIET_MATE_IN_TWO = "k7/8/2K5/8/8/8/8/7R w - - 0 1";  // Kb6 and Rh8#
constexpr const char* NO_QUICK_MATE = "8/8/8/4k3/8/8/8/R5K1 w - - 0 1";

// The position with plies left, deep in a search of rootPlies plies.
TChessboard& At(TSearchProblem& problem, uint16_t plies, uint16_t rootPlies = 20) {
  TChessboard& position = problem.Root();
  position.m_nMoves = plies;
  position.m_nRootMoves = rootPlies;
  return position;
}

uint8_t Known(TSearchProblem& problem, uint16_t plies) {
  const TChessboard& position = problem.Root();
  return problem.Problem().m_tempRegister.Lookup(plies, position.m_Board, position.m_SpecialHeuristics,
                                                 position.m_HeurParams);
}

void Record(TSearchProblem& problem, uint16_t plies, bool bMate) {
  problem.Problem().m_tempRegister.Insert(plies, problem.Root(), bMate);
}

TEST(ShortMateRegister, RecordsAnswerBeforeAnyMoveIsTried) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  // Records that contradict the board show that the register answered.
  TSearchProblem none(NO_QUICK_MATE, 3);
  Record(none, 3, true);
  EXPECT_TRUE(At(none, 3).HasMateWithinFivePlies());
  EXPECT_TRUE(At(none, 3).HasMateWithinThreePlies2());

  TSearchProblem mate(MATE_IN_ONE, 3);
  Record(mate, 5, false);  // no mate within 5 plies covers the probe depth 3
  EXPECT_FALSE(At(mate, 3).HasMateWithinFivePlies());
  EXPECT_FALSE(At(mate, 3).HasMateWithinThreePlies2());

  // Below 10 plies at the root the register is neither read nor written.
  TSearchProblem shallow(NO_QUICK_MATE, 3);
  Record(shallow, 3, true);
  EXPECT_FALSE(At(shallow, 3, 9).HasMateWithinFivePlies());
}

TEST(ShortMateRegister, StoresWhatTheSearchProved) {
  TSearchProblem mate(MATE_IN_ONE, 5), quiet(QUIET_MATE_IN_TWO, 5), none(NO_QUICK_MATE, 5);
  EXPECT_TRUE(At(mate, 5).HasMateWithinFivePlies());
  EXPECT_EQ(Known(mate, 3), REGISTER_MATE);
  EXPECT_FALSE(At(none, 5).HasMateWithinFivePlies());
  EXPECT_EQ(Known(none, 3), REGISTER_NO_MATE);  // only three plies are proved
  EXPECT_EQ(Known(none, 5), REGISTER_UNKNOWN);
  // The checks-only search misses the quiet key and stores nothing.
  EXPECT_FALSE(At(quiet, 5).HasMateWithinThreePlies2());
  EXPECT_EQ(Known(quiet, 3), REGISTER_UNKNOWN);
  EXPECT_TRUE(At(quiet, 5).HasMateWithinFivePlies());
  EXPECT_EQ(Known(quiet, 3), REGISTER_MATE);
}

TEST(ShortMateRegister, PositionsTheSquaresDoNotTellAreNeitherReadNorStored) {
  // Black's d7-d5 beside the white e5 pawn: en passant is possible.
  TSearchProblem enPassant("3k4/8/8/3pP3/8/8/8/3QK3 w - d6 0 1", 5);
  TChessboard& position = At(enPassant, 5);
  ASSERT_TRUE(position.m_pParent);
  position.HasMateWithinFivePlies();
  EXPECT_EQ(Known(enPassant, 3), REGISTER_UNKNOWN);
  EXPECT_EQ(position.ProbeShortSearchRegister(5), REGISTER_UNKNOWN);
}

TEST(ShortMateRegister, PassMarkerKeepsThePassingPositionApart) {
  TSearchProblem mate(MATE_IN_ONE, 5);
  TChessboard& position = At(mate, 5);
  position.m_OneColorPlayMode = 1;
  EXPECT_TRUE(position.HasMateWithinFivePlies());
  EXPECT_EQ(position.ProbeShortSearchRegister(5), REGISTER_MATE);
  position.m_OneColorPlayMode = 2;
  EXPECT_EQ(position.ProbeShortSearchRegister(5), REGISTER_UNKNOWN);
  position.m_OneColorPlayMode = 0;
  EXPECT_EQ(position.ProbeShortSearchRegister(5), REGISTER_UNKNOWN);
  EXPECT_EQ(Known(mate, 3), REGISTER_UNKNOWN);  // the bare board stays unknown
}

TEST(ShortMateRegister, AnswerUnderAHeuristicRefusalStaysOutOfTheTable) {
  TSearchProblem mate(MATE_IN_ONE, 5);
  TChessboard& position = At(mate, 5);
  const uint32_t before = position.m_pSearchData->m_nHeuristicRefusals;
  position.m_pSearchData->m_nHeuristicRefusals += 1;  // as if a move maker had refused a legal move
  position.StoreShortSearchResult(3, true, before);
  EXPECT_EQ(Known(mate, 3), REGISTER_UNKNOWN);
  EXPECT_EQ(position.m_pSearchData->m_nUnstoredHeuristicResults, 1u);
}

TEST(ShortMates, ThreatAfterAPassLooksThreePliesDeep) {
  // After a pass White mates in three moves only: five plies, not seen.
  TOwnedChessboard deep = FENPosition("k7/8/8/3K4/8/8/8/7R b - - 0 1", 8);
  TSearchProblem deepWhite("k7/8/8/3K4/8/8/8/7R w - - 0 1", 5);
  ASSERT_FALSE(deepWhite.Root().FindMateByIterativeDeepeningUpTo3Plies());
  ASSERT_TRUE(deepWhite.Root().FindMateByIterativeDeepeningUpTo5Plies());
  EXPECT_FALSE(deep->DoesWhiteThreatenMateAfterBlackPass());
  // Kb6 then Rh8#: three plies after the pass.
  TOwnedChessboard near = FENPosition("k7/8/2K5/8/8/8/8/7R b - - 0 1", 8);
  EXPECT_TRUE(near->DoesWhiteThreatenMateAfterBlackPass());
  EXPECT_FALSE(near->DoesWhiteThreatenMateInOne2());
  // In check there is no pass.
  TOwnedChessboard check = FENPosition("k6R/8/2K5/8/8/8/8/8 b - - 0 1", 8);
  EXPECT_FALSE(check->DoesWhiteThreatenMateAfterBlackPass());
  EXPECT_FALSE(check->DoesWhiteThreatenMateInOne2());
}

TEST(ReplySweeps, MateAndStalemate) {
  TOwnedChessboard mated = FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 4);
  EXPECT_TRUE(mated->IsMateInOneAfterEveryBlackMove());
  EXPECT_TRUE(mated->CanWhitePromoteAfterEveryBlackMove());
  TOwnedChessboard stalemated = FENPosition("k7/8/1QK5/8/8/8/8/8 b - - 0 1", 4);
  EXPECT_FALSE(stalemated->IsMateInOneAfterEveryBlackMove());
  EXPECT_FALSE(stalemated->CanWhitePromoteAfterEveryBlackMove());
  // Ka8 is met by Rh8#, Kc8 is not.
  TOwnedChessboard ladder = FENPosition("1k6/8/1K6/8/8/8/8/7R b - - 0 1", 4);
  EXPECT_FALSE(ladder->IsMateInOneAfterEveryBlackMove());
}

TEST(QuickMateInTwo, OnePlyAndHelplessBlack) {
  TOwnedChessboard onePly = FENPosition(MATE_IN_ONE, 1);
  EXPECT_FALSE(onePly->HasWhiteQuickMateInTwo());
  TOwnedChessboard threePlies = FENPosition(MATE_IN_ONE, 3);
  EXPECT_TRUE(threePlies->HasWhiteQuickMateInTwo());
  TOwnedChessboard stalemated = FENPosition("k7/8/1QK5/8/8/8/8/8 b - - 0 1", 4);
  EXPECT_TRUE(stalemated->DoesEveryBlackMoveLoseHeavyFigureOrAllowMate());
  EXPECT_TRUE(stalemated->DoesEveryBlackMoveLeaveHeavyFigureUnguarded());
  // A black knight with a move makes both false.
  TOwnedChessboard knight = FENPosition("k7/8/1QK5/8/8/8/8/7n b - - 0 1", 4);
  EXPECT_FALSE(knight->DoesEveryBlackMoveLoseHeavyFigureOrAllowMate());
  EXPECT_FALSE(knight->DoesEveryBlackMoveLeaveHeavyFigureUnguarded());
}

TEST(MatingChecks, OnePlyCountsOnlyCheckmate) {
  // A queen check after which every reply allows a mate in one.
  const char* check = "8/8/8/5Q2/8/3Q4/1k2K3/8 w - - 0 1";
  TOwnedChessboard one = FENPosition(check, 1), three = FENPosition(check, 3);
  EXPECT_FALSE(one->HasWhiteMatingCheck());
  EXPECT_FALSE(one->FindWhiteMateInTwoByCheck());
  EXPECT_TRUE(three->HasWhiteMatingCheck());
  ASSERT_TRUE(three->FindWhiteMateInTwoByCheck());
  // The move found checks and then mates after every reply: a real win.
  TChessboard& child = PlyCopy(*three);
  TMove key = three->m_pSearchData->m_KeyMove;
  ASSERT_EQ(child.MakeWhiteMove(key), MM_MADE);
  EXPECT_NE(child.m_BlackKingChecker, CHECKER_NONE);
  EXPECT_TRUE(child.IsMateInOneAfterEveryBlackMove());
}

TEST(MatingChecks, PromotionMateStoresItsPromotionByte) {
  TOwnedChessboard position = FENPosition("k7/2P5/1K6/8/8/8/8/8 w - - 0 1", 1);
  ASSERT_TRUE(position->FindWhiteMateInTwoByCheck());
  const TMove key = position->m_pSearchData->m_KeyMove;
  EXPECT_EQ(MoveText(key).substr(0, 4), "c7c8");
  EXPECT_TRUE(key.PromotedKind() == QUEEN || key.PromotedKind() == ROOK);
}

TEST(QuickerMatePatterns, OppositionSquare) {
  struct Case {
    const char* fen;
    uint8_t square;
  } cases[] = {{"8/8/4k3/8/4K3/8/8/8 w - - 0 1", uint8_t(SquareOf("e5"))},
               {"8/8/5k2/8/4K3/8/8/8 w - - 0 1", 0},
               {"8/8/8/8/2k1K3/8/8/8 w - - 0 1", uint8_t(SquareOf("d4"))}};
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->GetSquareBetweenKingsInOpposition(), c.square) << c.fen;
}

TEST(QuickerMatePatterns, CaptureAlreadyListedIsNotAppendedAgain) {
  // Rxb7 takes the pawn beside the cornered king and threatens Rb8#; the
  // white king cannot take the guarded pawn.
  TOwnedChessboard position = FENPosition("k7/1p5R/1K6/8/8/8/8/8 w - - 0 1", 9);
  TMove list[8];
  const uint8_t count = position->AppendWhiteCapturesOnSquareThreateningMate(SquareOf("b7"), 0, list);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(MoveText(list[0]), "h7b7");
  EXPECT_EQ(position->AppendWhiteCapturesOnSquareThreateningMate(SquareOf("b7"), count, list), count);
}

TEST(ForcingMoves, ListedMovesAreNotAppendedTwice) {
  TOwnedChessboard position = FENPosition(QUIET_MATE_IN_TWO, 9);
  TMove list[2 * SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position->AppendForcingWhiteMoves(0, list);
  const std::vector<std::string> texts = MoveTexts(list, count);
  // The check Rh8+ and the quiet Kb6, which threatens Rh8#.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "h1h8"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "c6b6"), texts.end());
  EXPECT_EQ(position->AppendForcingWhiteMoves(count, list), count);
  EXPECT_TRUE(position->HasForcingWhiteMoveWithSafeFigure());
}

TEST(ForcingMoves, BlackReachesASquareOnlyWithAFigure) {
  // Only the king attacks d7; the knight reaches c7 and nothing mates.
  TOwnedChessboard position = FENPosition("3k4/8/8/3n4/8/8/8/R3K3 b - - 0 1", 8);
  EXPECT_FALSE(position->CanBlackReachSquareWithoutMateInOne(3, 6));
  EXPECT_TRUE(position->CanBlackReachSquareWithoutMateInOne(2, 6));
}

TEST(ForcingMoves, DecisiveRookCaptureOfABlockingPawn) {
  struct Case {
    const char* fen;
    const char* square;
    const char* answer;  // nullptr: 0
  } cases[] = {
      // The rook a1 takes a5 with the fifth rank open to the black king.
      {"8/8/8/p6k/8/8/8/R1K5 w - - 0 1", "a1", "a5"},
      // Up the b-file to the seventh rank nothing stands.
      {"8/8/8/p6k/8/8/8/R1K5 w - - 0 1", "b1", nullptr},
      // Black defends the pawn.
      {"8/8/1p6/p6k/8/8/8/R1K5 w - - 0 1", "a1", nullptr},
      // The knight closes the rank but Black has no second pawn to queen ...
      {"8/8/8/p2N3k/7b/4p3/8/RK6 w - - 0 1", "a1", "a5"},
      // ... while with f1 held for the e-pawn the capture must prove a mate, and finds none.
      {"8/8/8/p2N3k/8/4p2b/8/RK6 w - - 0 1", "a1", nullptr},
      // With the b-pawn a step from queening the rook's check along the fifth
      // rank must mate: it does, until a black rook can interpose on e5.
      {"8/8/5K1p/p6k/6pp/8/1p6/R7 w - - 0 1", "a1", "a5"},
      {"4r3/8/5K1p/p6k/6pp/8/1p6/R7 w - - 0 1", "a1", nullptr},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->FindDecisiveRookCaptureOfBlackPawn(SquareOf(c.square)), c.answer ? SquareOf(c.answer) : 0)
        << c.fen << " " << c.square;
    EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), position->m_Board.begin())) << c.fen;
    EXPECT_EQ(before.m_aWhiteRooks[0], position->m_aWhiteRooks[0]) << c.fen;
  }
}

TEST(QuickMateBeforeScreening, DepthLimitFollowsTheRootAndThePlies) {
  TOwnedChessboard twelve = FENPosition(NO_QUICK_MATE, 9);
  twelve->m_nMoves = 10;
  twelve->m_nRootMoves = 12;
  EXPECT_EQ(twelve->ComputeQuickMateDepthLimit(), 2);
  TOwnedChessboard long31 = FENPosition("8/8/8/4k3/8/8/8/R5K1 w - - 0 1", 9);
  long31->m_nMoves = 29;
  long31->m_nRootMoves = 31;
  EXPECT_EQ(long31->ComputeQuickMateDepthLimit(), 8);
  // Two pawns a step from promotion with few figures left: a race, not a search.
  TOwnedChessboard race = FENPosition("8/PP6/8/4k3/8/8/8/R5K1 w - - 0 1", 9);
  race->m_nMoves = 29;
  race->m_nRootMoves = 31;
  EXPECT_EQ(race->ComputeQuickMateDepthLimit(), 6);
}

}  // namespace
