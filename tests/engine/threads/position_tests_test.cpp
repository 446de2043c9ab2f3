/*
 * Checks what a chessboard can tell about a position around solving: whether the material allows
 * mate, which mates White threatens, whether its derived fields are plausible, and how it is
 * mirrored or prepared. Each test builds a board from a FEN or a figure list, calls the method
 * under test and checks the return value, the filled container or the changed state. Boards taken
 * from a problem matter in the later tests, because mirroring and preparation started on the root
 * board also change the problem behind it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "engine/solving_support.h"
#include "engine/threads/position_tests.h"
#include "problems/problem.h"
#include "support/positions.h"

namespace {

// Three answers occur: 0 where no mate is found, 1 where a short look ahead finds one, and 255
// where the figure counts already leave mate open. Black's own figures can help a lone knight:
// with the rook on g8 and the bishop on h7, Nf7 leaves the king on h8 no flight.
TEST(TestMatePossibleByMaterial, DecidesFromTheFigureCounts) {
  struct TCase {
    const char* m_sFen;
    uint8_t m_nExpected;
  };
  const TCase cases[] = {
      {"4k3/8/8/8/8/8/8/2N3K1 w - - 0 1", 0},      // knight alone
      {"4k3/8/8/8/8/8/8/2B3K1 w - - 0 1", 0},      // bishop alone
      {"4k3/8/8/8/8/8/8/2R3K1 w - - 0 1", 255},    // rook
      {"4k3/8/8/8/8/8/2P5/6K1 w - - 0 1", 255},    // pawn
      {"k7/3N4/1K2N3/8/8/8/8/8 w - - 0 1", 1},     // two knights, Ne6-c7 mates
      {"k7/3N4/1K6/4N3/8/8/8/8 w - - 0 1", 0},     // two knights, no mate in one
      {"3qk3/8/8/8/8/8/8/2B3K1 w - - 0 1", 0},     // bishop against a queen
      {"4k3/p7/8/8/8/8/8/2N3K1 w - - 0 1", 255},   // knight against a pawn
      {"6rk/7b/5K2/4N3/8/8/8/8 w - - 0 1", 1},     // knight, king on the edge: Nf7 mates
      {"8/5b2/8/4kr2/8/8/8/N5K1 w - - 0 1", 0},    // knight, king off the edge
      {"4k3/8/8/8/8/8/8/NN1Q1RK1 w - - 0 1", 255}, // enough material
      // The short test within three plies: bishop against pawn and rook, two
      // knights against a rook.
      {"k7/p1K5/8/8/8/8/4B2r/8 w - - 0 1", 1},     // Be2-f3 mates
      {"k7/p1K5/8/8/8/8/7r/4B3 w - - 0 1", 0},     // no mate within three plies
      {"k7/3N4/1K2N3/8/8/8/8/7r w - - 0 1", 1},    // Ne6-c7 mates
      {"k7/3N4/1K6/4N3/8/8/8/7r w - - 0 1", 0},    // no mate within three plies
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_sFen, 3);
    EXPECT_EQ(position->TestMatePossibleByMaterial(), c.m_nExpected) << c.m_sFen;
  }
}

// Lengths count plies, so 1 is a mate in one and 3 a mate in two. A length without an entry gives
// an empty list, and the lookup adds nothing to the map.
std::vector<std::string> ThreatTexts(const TChessboard::TThreatMap& threats, uint16_t length) {
  std::vector<std::string> texts;
  if (auto it = threats.find(length); it != threats.end())
    for (const TMoveWithText& threat : it->second) texts.push_back(threat.m_Text);
  return texts;
}

// Black is to move in both positions, so a threat is what White would play if Black passed. The
// search stops at the first length that yields a mate, even though five plies were allowed.
TEST(CollectThreats, FindsTheShortestThreatsOnly) {
  TOwnedChessboard mateInOne = FENPosition("7k/8/6K1/8/8/8/Q7/8 b - - 0 1", 4);
  TChessboard::TThreatMap threats;
  EXPECT_EQ(mateInOne->CollectThreats(5, threats), 1);
  EXPECT_EQ(ThreatTexts(threats, 1), (std::vector<std::string>{"Qa2-a8"}));
  EXPECT_EQ(threats.size(), 1u) << "no longer threats looked at";

  TOwnedChessboard mateInTwo = FENPosition("7k/8/5K2/8/8/8/8/1R6 b - - 0 1", 4);
  threats.clear();
  // Kf6-f7, Kh8-h7, Rb1-h1 mates in three plies as well as Kf6-g6, so the count has only a lower
  // bound.
  EXPECT_GE(mateInTwo->CollectThreats(3, threats), 1);
  EXPECT_EQ(threats.count(1), 0u);
  const std::vector<std::string> texts = ThreatTexts(threats, 3);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Kf6-g6"), texts.end());
}

// Passing is no option for a king in check, so nothing can be threatened there. The second board
// is the mate in one from the test above with no plies left.
TEST(CollectThreats, NoneWhileBlackIsInCheckOrWithoutPlies) {
  TOwnedChessboard inCheck = FENPosition("R6k/8/6K1/8/8/8/8/8 b - - 0 1", 4);
  TChessboard::TThreatMap threats;
  EXPECT_EQ(inCheck->CollectThreats(5, threats), 0);
  TOwnedChessboard noPlies = FENPosition("7k/8/6K1/8/8/8/Q7/8 b - - 0 1", 0);
  EXPECT_EQ(noPlies->CollectThreats(5, threats), 0);
  // Both calls share the map, so this one check covers them together.
  EXPECT_TRUE(threats.empty());
}

// The key move is played first and the threats are taken from the position after it. Kf6-g6 turns
// the mate in two into the single threat Rb1-b8; Rb1-b8 with the king already on g6 ends the game,
// which leaves nothing to threaten.
TEST(CollectThreats, AfterTheKeyMoveUnlessItMates) {
  TOwnedChessboard position = FENPosition("7k/8/5K2/8/8/8/8/1R6 w - - 0 1", 5);
  TChessboard::TThreatMap threats;
  EXPECT_EQ(position->CollectThreatsAfterKeyMove(MakeMove("f6g6"), threats), 1);
  EXPECT_EQ(ThreatTexts(threats, 1), (std::vector<std::string>{"Rb1-b8"}));
  TOwnedChessboard mating = FENPosition("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 3);
  threats.clear();
  EXPECT_EQ(mating->CollectThreatsAfterKeyMove(MakeMove("b1b8"), threats), 0);
}

// None gives NO_SQUARE, one gives its square, and several give 64, one past the last square 63. A
// caller must rule out both special values before using the result as a square.
TEST(FindPawnOnPromotionRank, FindsOneSeveralOrNone) {
  TChessboard board;
  PlaceFigures(board, "Ke1 ke8 Pa7 pb2");
  EXPECT_EQ(FindPawnOnPromotionRank(board.m_Board), NO_SQUARE);
  board.SetSquare(SquareOf("h8"), WHITE_PAWN);
  EXPECT_EQ(FindPawnOnPromotionRank(board.m_Board), SquareOf("h8"));
  board.SetSquare(SquareOf("a1"), BLACK_PAWN);
  EXPECT_EQ(FindPawnOnPromotionRank(board.m_Board), 64);
}

// The bad values lie just outside their ranges: 65 knights on 64 squares, rank 8 where ranks run
// from 0 to 7, and checker square 65. Rebuilding the position in between removes the earlier bad
// value, so a refusal comes from the new one.
TEST(AreDerivedFieldsConsistent, RefusesMembersOutOfRange) {
  TChessboard position = MakePosition("Ke1 Qd1 ke8");
  EXPECT_TRUE(position.AreDerivedFieldsConsistent());
  position.m_aFigureCounts[FC_BLACK_KNIGHTS] = 65;
  EXPECT_FALSE(position.AreDerivedFieldsConsistent());
  position = MakePosition("Ke1 ke8");
  position.m_BlackKing.m_Rank = 8;
  EXPECT_FALSE(position.AreDerivedFieldsConsistent());
  position = MakePosition("Ke1 ke8");
  position.m_WhiteKingChecker = 65;
  EXPECT_FALSE(position.AreDerivedFieldsConsistent());
  position.m_WhiteKingChecker = CHECKER_DOUBLE;
  position.m_bFigureListsValid = 2;
  EXPECT_FALSE(position.AreDerivedFieldsConsistent());
}

// The result is true when castling was not possible. Mirroring takes d1 to e1 and h1 to a1, so a
// king on d1 with a rook on h1 counts as a castling placement too.
TEST(MirrorFiles, TellsWhetherCastlingWasPossible) {
  const std::pair<const char*, bool> cases[] = {
      {"Ke1 Ra1 Rh1 ke8 ra8 rh8", false},  // game start
      {"Ke1 ke8", true},                   // kings home without rooks
      {"Kd1 Rh1 ke7 ra8", false},          // a king on d1 with a rook on h1
      {"Ke2 Ra1 ke8 rb8", true},
  };
  for (const auto& [figures, expected] : cases) {
    TChessboard position = MakePosition(figures);
    EXPECT_EQ(position.MirrorFiles(), expected) << figures;
  }
}

// Files swap as 7 minus the file while ranks stay: c3 (file 2) becomes f3 (file 5). Mirroring
// twice must restore the board and the indications alike.
TEST(MirrorFiles, MirrorsTheProblemPositionAndItsIndicationsBackAndForth) {
  TProblem problem;
  TChessboard& root = *problem.GetStartChessboard();
  PlaceFigures(root, "Kb1 Qc3 Pf2 kg8 nh6 pa7");
  root.RecalculateFromSquares(false);
  TSortIndication indication;
  indication.m_From = static_cast<uint8_t>(SquareOf("c3"));
  indication.m_To = static_cast<uint8_t>(SquareOf("h8"));
  problem.m_sortIndications.Add(indication);
  // An indication without a from-square must keep NO_SQUARE, as mirroring that value would turn it
  // into a false square.
  indication.m_From = NO_SQUARE;
  problem.m_sortIndications.Add(indication);

  EXPECT_TRUE(root.MirrorFiles());
  EXPECT_EQ(root.GetFEN(true), "1k6/7p/n7/8/8/5Q2/2P5/6K1");
  EXPECT_EQ(root.m_WhiteKing.Square(), SquareOf("g1"));
  // This reference is read again after the second mirroring, so it relies on the map entry
  // surviving that call.
  const std::vector<TSortIndication>& mirrored = problem.m_sortIndications.m_mapIndications.begin()->second;
  EXPECT_EQ(mirrored[0].m_From, SquareOf("f3"));
  EXPECT_EQ(mirrored[0].m_To, SquareOf("a8"));
  EXPECT_EQ(mirrored[1].m_From, NO_SQUARE);

  root.MirrorFiles();
  EXPECT_EQ(root.GetFEN(true), "6k1/p7/7n/8/8/2Q5/5P2/1K6");
  EXPECT_EQ(mirrored[0].m_From, SquareOf("c3"));
}

// The second white king on a4 makes the position impossible, and the exception has to reach the
// caller.
TEST(MirrorFiles, PassesTheErrorOfAnImpossiblePosition) {
  TChessboard position = MakePosition("Ke1 ke8");
  position.SetSquare(SquareOf("a4"), WHITE_KING);
  EXPECT_THROW(position.MirrorFiles(), ChessException);
}

// Only a7 qualifies: moving d7 would open the bishop's diagonal from b5 to the king on e8. That
// king has free squares, so no heuristic bit is set.
TEST(PrepareZugzwangTarget, ListsPawnsWithALegalMove) {
  auto problem = MakeFenProblem("4k3/p2p4/8/1B5p/7P/8/8/7K b - - 0 1", 2);  // d7 pinned, h5 blocked
  TChessboard& position = *problem->GetStartChessboard();
  TSquareSet pawns;
  position.PrepareZugzwangTarget(pawns);
  ASSERT_EQ(pawns.m_nCount, 1);
  EXPECT_EQ(pawns.m_aSquares[0], SquareOf("a7"));
  EXPECT_EQ(position.m_SpecialHeuristics, 0u);
}

// After a pawn move by g7 or h7 the king has a flight from Rb8, so these two stay listed, in
// square order.
TEST(PrepareZugzwangTarget, LeavesOutPawnsWhoseEveryMoveIsMated) {
  auto problem = MakeFenProblem("7k/p5pp/8/8/8/8/8/1R4K1 b - - 0 1", 2);  // a7 moves allow Rb8#
  TSquareSet pawns;
  problem->GetStartChessboard()->PrepareZugzwangTarget(pawns);
  ASSERT_EQ(pawns.m_nCount, 2);
  EXPECT_EQ(pawns.m_aSquares[0], SquareOf("g7"));
  EXPECT_EQ(pawns.m_aSquares[1], SquareOf("h7"));
}

// The king on h8 is not in check but cannot move, which sets the bit that stayed clear for the
// king on e8 above.
TEST(PrepareZugzwangTarget, MarksASurroundedKing) {
  auto problem = MakeFenProblem("7k/p7/8/8/8/8/8/1B1K2R1 b - - 0 1", 2);  // g-file and h7 taken
  TChessboard& position = *problem->GetStartChessboard();
  TSquareSet pawns;
  position.PrepareZugzwangTarget(pawns);
  EXPECT_EQ(position.m_SpecialHeuristics, SH_ASSERTBLACKKINGSURROUNDED);
}

// A found key move and a stopped state stand for leftovers of an earlier run. The call must clear
// them, make the root the current board again and return the root's heuristics with the safe mode.
TEST(GetPositionHeuristics, ReadiesTheProblemAndAnswersTheRootsChoice) {
  auto problem = MakeFenProblem("7k/8/6K1/8/8/8/Q7/8 w - - 0 1", 3);
  TChessboard& root = *problem->GetStartChessboard();
  problem->m_vKeyMovesFound = MoveListOf({"a2a8"});
  problem->m_bSafeMode = 1;
  problem->StopAllSolving();
  root.m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  const auto [heuristics, safeMode] = root.GetPositionHeuristics(true);
  EXPECT_EQ(heuristics, root.m_SpecialHeuristics);
  EXPECT_EQ(safeMode, 1);
  EXPECT_TRUE(problem->m_vKeyMovesFound.empty());
  EXPECT_EQ(problem->GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(problem->GetCurrentBoard(), &root);
  EXPECT_EQ(root.m_pSearchData->m_bRootPreparationOnly, 0) << "the switch is only on during the preparation";

  // With Black in check the answer is zero for both parts, although the bit was set beforehand.
  auto checked = MakeFenProblem("R6k/8/6K1/8/8/8/8/8 b - - 0 1", 3);
  checked->GetStartChessboard()->m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  EXPECT_EQ(checked->GetStartChessboard()->GetPositionHeuristics(false), (std::pair<TSpecialHeuristics, uint8_t>{0, 0}));
}

}  // namespace
