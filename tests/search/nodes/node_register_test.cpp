#include <gtest/gtest.h>

#include <array>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// Mate in two (the key Kg7); without the king's help no mate in one.
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Nothing mates in two here.
constexpr const char* NO_MATE = "k7/8/8/8/8/8/8/K6R w - - 0 1";

uint8_t Known(TChessboard& position, uint16_t plies) {
  return position.m_pProblem->m_tempRegister.Lookup(plies, position.m_Board, 0, 0);
}

int8_t WhiteNode(TChessboard& position) { return position.FindMate<NODE_KIND_SOLVING, 0, 1>(true); }
int8_t BlackNode(TChessboard& position) { return position.FindMateBlackNode<NODE_KIND_SOLVING, 0>(); }

// Every search stores its results; the setting TempRegisterAboveNinePliesOnly
// keeps the register to searches of more than 9 plies.
TEST(NodeRegisterTest, ResultsAreStoredInSearchesOfEveryLengthUnlessTheOlderRuleAsks) {
  for (const uint8_t bLongOnly : {uint8_t(0), uint8_t(1)})
    for (const uint16_t rootPlies : {3, 9, 11}) {
      const TScopedSetting gate(g_bTempRegisterAboveNinePliesOnly, bLongOnly);
      const bool bStored = !bLongOnly || rootPlies > 9;
      TSearchProblem mate(MATE_IN_TWO, 3);
      mate.Root().m_nRootMoves = rootPlies;
      EXPECT_EQ(WhiteNode(mate.Root()), 1);
      EXPECT_EQ(Known(mate.Root(), 3), bStored ? REGISTER_MATE : REGISTER_UNKNOWN)
          << rootPlies << "/" << int(bLongOnly);
      TSearchProblem noMate(NO_MATE, 3);
      noMate.Root().m_nRootMoves = rootPlies;
      EXPECT_EQ(WhiteNode(noMate.Root()), 0);
      EXPECT_EQ(Known(noMate.Root(), 3), bStored ? REGISTER_NO_MATE : REGISTER_UNKNOWN)
          << rootPlies << "/" << int(bLongOnly);
    }
}

TEST(NodeRegisterTest, StoredAnswersEndTheNode) {
  TSearchProblem problem(MATE_IN_TWO, 3);
  TChessboard& root = problem.Root();
  root.m_nRootMoves = 11;
  problem.Problem().m_tempRegister.Insert(3, root, false);  // a (wrong) stored no-mate is believed
  EXPECT_EQ(WhiteNode(root), 0);
  EXPECT_EQ((root.FindMate<NODE_KIND_SOLVING, 0, 1>(false)), 1) << "without the probe the node searches";
}

// A doubtful no-mate of the heuristic pass binds the passes with special
// heuristics but not the final pass.
TEST(NodeRegisterTest, DoubtfulNoMateIsIgnoredInTheFinalPass) {
  for (const uint8_t passKind : {1, 2}) {
    TSearchProblem problem(MATE_IN_TWO, 3, passKind);
    TChessboard& root = problem.Root();
    root.m_nRootMoves = 11;
    problem.Problem().m_tempRegister.InsertNoMateIntoSubregister(3, root.m_Board, 0, 0);
    EXPECT_EQ(WhiteNode(root), passKind == 1 ? -1 : 1) << int(passKind);
  }
}

// Positions whose squares do not tell their en-passant or castling rights
// are neither looked up nor stored.
TEST(NodeRegisterTest, PositionsWithRightsTheSquaresDoNotShowStayOutOfTheRegister) {
  const char* const ambiguous[] = {
      "k7/8/1K6/3pP3/8/8/8/2Q5 w - d6 0 1",  // e5xd6 e.p. is possible; Qc8 mates
      "k7/pp6/8/8/8/8/8/2Q1K2R w - - 0 1",   // king and rook at home without the castling right
  };
  for (const char* fen : ambiguous) {
    TSearchProblem problem(fen, 3);
    TChessboard& root = problem.Root();
    root.m_nRootMoves = 11;
    // A record under the same squares that says nothing mates: not read.
    problem.Problem().m_tempRegister.Insert(3, root, false);
    const uint8_t before = Known(root, 3);
    EXPECT_EQ(WhiteNode(root), 1) << fen;
    EXPECT_EQ(Known(root, 3), before) << fen << ": nothing stored";
  }
}

// Black's pawn becomes a queen on c1 with check; Rxc1 mates at once. The
// same capture mates after the other promotions: they are stored as mates
// and not searched.
constexpr const char* PROMOTION = "2R5/8/8/8/8/K7/2pN4/k7 b - - 0 1";

TEST(NodeRegisterTest, CapturingThePromotedFigureProvesEveryPromotion) {
  TSearchProblem problem(PROMOTION, 4);
  TChessboard& root = problem.Root();
  const TPlayed played = Play(root, "c2c1q");
  ASSERT_EQ(played.m_nResult, MM_MADE);
  TChessboard& node = *played.m_pChild;
  node.m_nRootMoves = 11;
  EXPECT_EQ(WhiteNode(node), 1);
  EXPECT_EQ(node.m_pSearchData->m_bPromotedFigureCaptured, 1);
  for (const TFigureCode code : {BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT}) {
    std::array<TFigureCode, 64> board;
    std::copy(std::begin(node.m_Board), std::end(node.m_Board), board.begin());
    board[2] = code;
    EXPECT_EQ(problem.Problem().m_tempRegister.Lookup(3, board.data(), 0, 0), REGISTER_MATE) << int(code);
  }
}

// The queen's line alone is searched (the mate-in-one answer and the black
// king's three steps after it), whether the node screens its replies
// (under ScreenEveryExactPassNode: the list keeps the queen alone) or orders
// them statically.
TEST(NodeRegisterTest, OtherPromotionsOfAMatedPromotionAreNotSearched) {
  for (const uint8_t bScreenEveryNode : {1, 0}) {
    TScopedSetting rule(g_bScreenEveryExactPassNode, bScreenEveryNode);
    TSearchProblem problem(PROMOTION, 4);
    problem.Problem().m_shLookForQuickerMateDepth = 0;  // no probe answers first
    TChessboard& root = problem.Root();
    EXPECT_EQ(BlackNode(root), 1);
    EXPECT_EQ(problem.Problem().m_nAnalysedPositions, 4u) << int(bScreenEveryNode);
    if (bScreenEveryNode) {
      EXPECT_EQ(int(root.m_pSearchData->m_aMoveCount[4]), 1) << "the other three promotions left the list";
    }
  }
}

}  // namespace
