/*
 * Exercises whole-board transforms of a problem's start position, look-ups across the problems of
 * a file, the tag text and the automatic choice of heuristics. The transform tests set up a board,
 * call the problem's shift, rotation or colour swap, and read the result through a reference or
 * pointer taken beforehand, so they also rely on the start board staying in place. A refusal is
 * asked for separately from the transform, and the two must agree: a refused transform leaves
 * position and description as they were.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problem_file_support.h"
#include "problem_support.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "support/scoped_setting.h"

namespace {

// A swap mirrors the ranks, keeps the files and changes each figure's colour: the white pawn on e2
// becomes a black one on e7, the rook on h1 a black one on h8. The second swap restores the
// placement but puts another prefix before the description instead of removing the first.
TEST(Transforms, SwappingColoursTwiceGivesThePositionBackWithTwoPrefixes) {
  TProblem problem;
  problem.m_wsDescription = "X";
  TChessboard& start = *problem.GetStartChessboard();
  SetPosition(start, "4k3/8/8/8/8/8/4P3/4K2R w - - 0 1");
  problem.SwapColours();
  EXPECT_EQ(start.GetFEN(true), "4k2r/4p3/8/8/8/8/8/4K3");
  EXPECT_EQ(start.m_WhiteKing.Square(), Sq("e1"));
  EXPECT_EQ(start.m_BlackKing.Square(), Sq("e8"));
  problem.SwapColours();
  EXPECT_EQ(start.GetFEN(true), "4k3/8/8/8/8/8/4P3/4K2R");
  EXPECT_EQ(problem.m_wsDescription, "B&Wh.swapped: B&Wh.swapped: X");
}

// One turn takes file f and rank r, counted from 1, to file r and rank 9 - f: e1 is (5, 1) and
// goes to (1, 4), which is a4. The board has no kings, and such a position is still rotated. The
// 62 empty squares show that neither figure was copied or lost.
TEST(Transforms, FourRotationsCarryAFigureRoundTheBoard) {
  TProblem problem;
  TChessboard& position = *problem.GetStartChessboard();
  const TFigureCode* board = position.m_Board;
  position.SetSquare(Sq("e1"), WHITE_ROOK);
  position.SetSquare(Sq("a1"), BLACK_KNIGHT);
  const char* rookPath[] = {"a4", "d8", "h5", "e1"};
  const char* cornerPath[] = {"a8", "h8", "h1", "a1"};
  for (int turn = 0; turn < 4; ++turn) {
    problem.RotatePosition90();
    EXPECT_EQ(board[Sq(rookPath[turn])], WHITE_ROOK) << "turn " << turn + 1;
    EXPECT_EQ(board[Sq(cornerPath[turn])], BLACK_KNIGHT) << "turn " << turn + 1;
    EXPECT_EQ(std::count(board, board + 64, EMPTY), 62);
  }
}

// Unlike the colour swap's prefix, the rotation's is replaced on each turn and disappears when the
// fourth completes the circle.
TEST(Transforms, FourRotationsGiveTheDescriptionBack) {
  TProblem problem;
  problem.m_wsDescription = "X";
  const char* expected[] = {"Rotated 90°: X", "Rotated 180°: X", "Rotated 270°: X", "X"};
  for (const char* description : expected) {
    problem.RotatePosition90();
    EXPECT_EQ(problem.m_wsDescription, description);
  }
  // 45° is no angle a quarter turn produces, so the text counts as part of the description and
  // gets a fresh prefix in front.
  problem.m_wsDescription = "Rotated 45°: Y";
  problem.RotatePosition90();
  EXPECT_EQ(problem.m_wsDescription, "Rotated 90°: Rotated 45°: Y");
}

// A shift of 1 moves one file to the right and 8 moves one rank up; negative values go back.
// Figures other than kings may fall off the edge, while a king at the edge stops the whole shift.
TEST(Transforms, ShiftsPushFiguresButNoKingOffTheBoard) {
  TProblem problem;
  TChessboard& position = *problem.GetStartChessboard();
  const TFigureCode* board = position.m_Board;
  position.SetSquare(Sq("h4"), WHITE_PAWN);
  position.SetSquare(Sq("a1"), WHITE_KING);
  position.SetSquare(Sq("g7"), BLACK_KING);
  problem.m_wsDescription = "kept";
  problem.ShiftPosition(1);
  EXPECT_EQ(board[Sq("b1")], WHITE_KING);
  // Three figures less the pawn leave 62 empty squares; a pawn wrapped round to the a-file would
  // leave 61.
  EXPECT_EQ(std::count(board, board + 64, EMPTY), 62) << "the pawn on h4 left the board";
  problem.ShiftPosition(8);
  EXPECT_EQ(board[Sq("b2")], WHITE_KING);
  EXPECT_EQ(board[Sq("h8")], BLACK_KING);
  // The black king on h8 now blocks both directions, though the white king on b2 could still move.
  EXPECT_EQ(problem.ShiftRefusal(1), TTransformRefusal::KingWouldLeaveTheBoard);
  EXPECT_EQ(problem.ShiftRefusal(8), TTransformRefusal::KingWouldLeaveTheBoard);
  problem.ShiftPosition(-1);
  problem.ShiftPosition(-8);
  EXPECT_EQ(board[Sq("a1")], WHITE_KING);
  // Back on a1, the white king blocks left and down, so g7 must keep the black king as well: no
  // figure moves when one king cannot.
  for (int8_t shift : {-1, -8}) {
    EXPECT_EQ(problem.ShiftRefusal(shift), TTransformRefusal::KingWouldLeaveTheBoard);
    problem.ShiftPosition(shift);
    EXPECT_EQ(board[Sq("a1")], WHITE_KING) << "no king leaves the board";
    EXPECT_EQ(board[Sq("g7")], BLACK_KING);
  }
  // Shifts, refused or made, write no prefix.
  EXPECT_EQ(problem.m_wsDescription, "kept");
}

// A transform is refused that would leave a position no problem starts from;
// one being set up, impossible already, is transformed as it stands.
TEST(Transforms, ThoseThatWouldMakeAnImpossiblePositionAreRefused) {
  enum class TKind : uint8_t { ShiftUp, ShiftLeft, Rotate, SwapColours };
  // Each row holds the answer under both settings. Only the king leaving the board is refused
  // under both; the pawn and check refusals turn into None under the earlier rule. In the rotation
  // row with a pawn on h4, file 8 and rank 4 become file 4 and rank 1, so the pawn would land on
  // d1.
  const struct {
    const char* m_sFen;
    TKind m_Kind;
    TTransformRefusal m_Refusal;
    TTransformRefusal m_EarlierRule;  // under TransformsMayMakeIllegalPositions
    const char* m_sTakenOff = nullptr;  // a square emptied after the FEN is set
  } cases[] = {
      {"4k3/8/8/8/8/8/8/K7 w - - 0 1", TKind::ShiftLeft, TTransformRefusal::KingWouldLeaveTheBoard,
       TTransformRefusal::KingWouldLeaveTheBoard},
      {"8/2P5/4k3/8/8/8/8/K7 w - - 0 1", TKind::ShiftUp, TTransformRefusal::PawnWouldReachAnEdgeRank,
       TTransformRefusal::None},
      {"8/8/4k3/8/7P/8/8/K7 w - - 0 1", TKind::Rotate, TTransformRefusal::PawnWouldReachAnEdgeRank,
       TTransformRefusal::None},
      // The pawn on e4 goes to d4, before the king that goes to c5.
      {"8/8/8/8/4P3/3k4/8/K7 w - - 0 1", TKind::Rotate, TTransformRefusal::BlackKingWouldBeInCheck,
       TTransformRefusal::None},
      // White in check: Black then, with White to move.
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", TKind::SwapColours, TTransformRefusal::BlackKingWouldBeInCheck,
       TTransformRefusal::None},
      {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", TKind::SwapColours, TTransformRefusal::None, TTransformRefusal::None},
      // No black king yet.
      {"4k3/8/8/8/4P3/8/8/K7 w - - 0 1", TKind::Rotate, TTransformRefusal::None, TTransformRefusal::None, "e8"},
  };
  for (const auto& c : cases)
    for (const bool bEarlierRule : {false, true}) {
      const TScopedSetting earlierRule(g_bTransformsMayMakeIllegalPositions, bEarlierRule);
      TProblem problem;
      TChessboard& start = *problem.GetStartChessboard();
      SetPosition(start, c.m_sFen);
      // The FEN is set with both kings, and one is then taken off by hand to give the unfinished
      // position.
      if (c.m_sTakenOff) {
        start.SetSquare(Sq(c.m_sTakenOff), EMPTY);
        start.TryRecalculateFromSquares(false);
      }
      // The refusal has to be read before the transform below, which changes the position it is
      // judged on.
      const TTransformRefusal refusal = c.m_Kind == TKind::Rotate ? problem.RotationRefusal()
                                        : c.m_Kind == TKind::SwapColours
                                            ? problem.ColourSwapRefusal()
                                            : problem.ShiftRefusal(c.m_Kind == TKind::ShiftUp ? 8 : -1);
      EXPECT_EQ(refusal, bEarlierRule ? c.m_EarlierRule : c.m_Refusal) << c.m_sFen << " earlier rule " << bEarlierRule;
      const std::string before = start.GetFEN(true);
      switch (c.m_Kind) {
        case TKind::ShiftUp: problem.ShiftPosition(8); break;
        case TKind::ShiftLeft: problem.ShiftPosition(-1); break;
        case TKind::Rotate: problem.RotatePosition90(); break;
        case TKind::SwapColours: problem.SwapColours(); break;
      }
      // The placement must stay the same exactly when the transform is refused, so a new row needs
      // a position that its transform visibly alters.
      EXPECT_EQ(start.GetFEN(true) == before, refusal != TTransformRefusal::None) << c.m_sFen;
      if (refusal != TTransformRefusal::None) {
        EXPECT_EQ(problem.m_wsDescription, "") << "no description changed";
      }
    }
}

// The look-ups read the problems of a file at rest and leave them so; a
// problem made in memory is read as it is.
TEST(ProblemLookups, ProblemsWithTheSamePositionFindEachOther) {
  TProblemFile file;
  ASSERT_EQ(ReadError("5 #3 { D: Problem 5\n FEN: 4k3/8/8/8/8/8/8/4K2R }\n"
                      "8 #3 { D: Problem 8\n FEN: 4k3/8/8/8/8/8/8/R3K3 }\n",
                      file.m_mapProblems),
            "");
  auto made = std::make_unique<TProblem>();
  made->m_nId = 3;
  // Five plies are shown as "#3", since White makes the first and the last move.
  made->m_nPlies = 5;
  made->m_wsDescription = "Problem 3";
  SetPosition(*made->GetStartChessboard(), "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  // Taken now because made gives up its problem on the next line; the board is used again for the
  // search by position.
  const TFigureCode* squares = made->GetStartChessboard()->m_Board;
  file.m_mapProblems.insert_or_assign(3, std::move(made));

  // Problems 3 and 5 share a placement and name each other, never themselves. Problem 8 stands
  // alone and id 42 does not exist; both give an empty text.
  EXPECT_EQ(DescribeOtherProblemWithSamePosition(5, file), "3. #3 Problem 3");
  EXPECT_EQ(DescribeOtherProblemWithSamePosition(3, file), "5. #3 Problem 5");
  EXPECT_EQ(DescribeOtherProblemWithSamePosition(8, file), "");
  EXPECT_EQ(DescribeOtherProblemWithSamePosition(42, file), "");
  // Of the two matches the search returns the lower id, 3, whereas the index below keeps the
  // higher, 5.
  EXPECT_EQ(FindProblemIdByPosition(squares, file), 3);
  TFigureCode empty[64] = {};
  EXPECT_EQ(FindProblemIdByPosition(empty, file), -1);

  auto index = BuildProblemsByPlacementIndex(file);
  // Three problems make two entries because 3 and 5 have the same key.
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.at("4k3/8/8/8/8/8/8/4K2R"), 5) << "the last in id order";
  EXPECT_FALSE(file.m_mapProblems.at(5).IsBuilt());
  EXPECT_FALSE(file.m_mapProblems.at(8).IsBuilt());
}

// Tags come out in alphabetical order whatever the order they were given in, and without tags the
// heading is left out too.
TEST(ProblemLookups, TagsText) {
  TProblem problem;
  EXPECT_EQ(problem.GetTagsText(), "");
  problem.m_setTags = {"Zugzwang", "Miniature"};
  EXPECT_EQ(problem.GetTagsText(), "//#TAGS\n//#Miniature\n//#Zugzwang\n");
}

}  // namespace

namespace {

TEST(AutomaticHeuristics, KeyFigureGoesToAnUnsetTarget) {
  TProblem problem;
  problem.SetThreadCount(1);
  TChessboard& start = *problem.GetStartChessboard();
  SetPosition(start, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  start.m_nRootMoves = 5;
  // The working copy keeps what the preparation leaves in its start position.
  start.m_SpecialHeuristics = SH_KEYWHITEFIGURE;

  // The preparation starts from a fresh search state; the key figure it
  // leaves there (none, until the root preparation chooses one) goes to the
  // unset target.
  TSearchState unset;
  unset.m_sqKeyWhiteFigure = NO_SQUARE;
  // A stale value on purpose: the pinned figure's square must be overwritten even though the key
  // figure's stays unset.
  unset.m_sqKeyPinnedFigure = static_cast<TSquare>(Sq("a8"));
  EXPECT_EQ(problem.ComputeAutomaticSpecialHeuristics(&unset), SH_KEYWHITEFIGURE);
  EXPECT_EQ(unset.m_sqKeyWhiteFigure, NO_SQUARE);
  EXPECT_EQ(unset.m_sqKeyPinnedFigure, NO_SQUARE);

  // A key square already chosen is kept. A null target is allowed, and the heuristics are still
  // returned.
  TSearchState set;
  set.m_sqKeyWhiteFigure = static_cast<TSquare>(Sq("h1"));
  problem.ComputeAutomaticSpecialHeuristics(&set);
  EXPECT_EQ(set.m_sqKeyWhiteFigure, Sq("h1"));
  EXPECT_EQ(problem.ComputeAutomaticSpecialHeuristics(nullptr), SH_KEYWHITEFIGURE);
}

}  // namespace
