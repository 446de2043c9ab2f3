#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/analysis/analysis_utilities.h"
#include "support/positions.h"

// The square, list and move utilities of the node analysis.

namespace {

std::vector<std::string> SquareNames(const TSquareSet& set) {
  std::vector<std::string> names;
  for (int i = 0; i < set.m_nCount; ++i)
    names.push_back(std::string{char('a' + FileOf(set.m_aSquares[i])), char('1' + RankOf(set.m_aSquares[i]))});
  return names;
}

TSquareList64 ListOf(std::initializer_list<const char*> names) {
  TSquareList64 list;
  for (const char* name : names) list.AddUnique(TSquare(SquareOf(name)));
  return list;
}

}  // namespace

TEST(AnalysisUtilities, SquareDifferenceStandsInForMissingSquares) {
  EXPECT_EQ(GetSquareDifference(NO_SQUARE, NO_SQUARE), 0);
  EXPECT_EQ(GetSquareDifference(NO_SQUARE, 10), 6);
  EXPECT_EQ(GetSquareDifference(10, NO_SQUARE), 250);
  EXPECT_EQ(GetSquareDifference(3, 10), 249);  // wraps as a byte
}

TEST(AnalysisUtilities, DistanceKeysWeighTheKingDistanceFirst) {
  // From a1: b3 is two king steps (key 32 + 3), c1 two as well but nearer by the sum (32 + 2).
  EXPECT_EQ(GetNearestSquareDistanceKey(0, 0, ListOf({"b3", "c1"})), 34);
  EXPECT_EQ(GetFarthestSquareDistanceKey(0, 0, ListOf({"b3", "c1", "h8"})), 16 * 7 + 14);
  EXPECT_EQ(GetNearestSquareDistanceKey(0, 0, TSquareList64{}), 127);
  EXPECT_EQ(GetFarthestSquareDistanceKey(0, 0, TSquareList64{}), 255);
}

TEST(AnalysisUtilities, CommonNeighboursOfSquaresTwoStepsApart) {
  TSquareSet set;
  struct Case {
    const char *a, *b;
    std::vector<std::string> common;
  } cases[] = {
      {"e4", "g4", {"f3", "f4", "f5"}},
      {"a1", "c1", {"b1", "b2"}},  // no row below the first rank
      {"a1", "c3", {"b2"}},
      {"e4", "g5", {"f4", "f5"}},
  };
  for (const Case& c : cases) {
    GetCommonNeighbourSquares(SquareOf(c.a), SquareOf(c.b), set);
    EXPECT_EQ(SquareNames(set), c.common) << c.a << " " << c.b;
  }
}

TEST(AnalysisUtilities, PawnBelowOnFileFlagsFiguresPassed) {
  const TChessboard position = MakePosition("Ke1 Pe2 Be3 ke8");
  uint8_t passed = 0;
  EXPECT_EQ(FindPawnBelowOnFile(position.m_Board, 4, 5, passed), 1);
  EXPECT_EQ(passed, 1);  // the bishop on e3
  passed = 0;
  EXPECT_EQ(FindPawnBelowOnFile(position.m_Board, 4, 0, passed), 0);
  EXPECT_EQ(FindPawnBelowOnFile(position.m_Board, 0, 7, passed), 0);
  EXPECT_EQ(passed, 0);
}

TEST(AnalysisUtilities, OtherOfficerKindsKeepTheirOrder) {
  TSquareSet kinds;
  GetOtherOfficerKinds(ROOK | 0x40, kinds);  // only the kind bits are read
  EXPECT_EQ(std::vector<int>(kinds.m_aSquares, kinds.m_aSquares + kinds.m_nCount), (std::vector<int>{4, 12, 16}));
  for (uint8_t notOfficer : {KING, PAWN, uint8_t(0)}) {
    GetOtherOfficerKinds(notOfficer, kinds);
    EXPECT_EQ(kinds.m_nCount, 0);
  }
}

TEST(AnalysisUtilities, NeighbourhoodAndFileScans) {
  const TChessboard position = MakePosition("Ka1 Pd2 ke5 nf6 pd4 pe4");
  EXPECT_EQ(IsBlackOfficerNextToSquare(position.m_Board, 4, 4), 1);   // the knight beside e5
  EXPECT_EQ(IsBlackOfficerNextToSquare(position.m_Board, 3, 3), -1);  // pawns and the king are no officers
  EXPECT_EQ(CountBlackFiguresAroundSquare(position.m_Board, 4, 4), 3);
  EXPECT_EQ(CountBlackFiguresAroundSquare(position.m_Board, 7, 0), 0);
  EXPECT_FALSE(IsFileBelowSquareEmpty(position.m_Board, SquareOf("d4")));
  EXPECT_TRUE(IsFileBelowSquareEmpty(position.m_Board, SquareOf("e4")));
  EXPECT_TRUE(IsFileBelowSquareEmpty(position.m_Board, SquareOf("h1")));
}

TEST(AnalysisUtilities, ListedThenPassedBlackPawns) {
  // c5 is listed; f4 is passed; b6 has the white pawn a2 beside it below.
  const TChessboard position = MakePosition("Kh1 Pa2 Pc2 kh8 pb6 pc5 pf4");
  TSquareSet source, target;
  source.AddUnique(TSquare(SquareOf("c5")));
  source.AddUnique(TSquare(SquareOf("d5")));  // no longer a pawn
  CollectListedAndPassedBlackPawns(position.m_Board, source, target);
  EXPECT_EQ(SquareNames(target), (std::vector<std::string>{"c5", "f4"}));
}

TEST(AnalysisUtilities, RemovingMovesKeepsTheOrderOfTheRest) {
  TMove moves[] = {MakeMove("d1d7"), MakeMove("d1e7"), MakeMove("d1a1"), MakeMove("b1b7"), MakeMove("d1d8")};
  const uint8_t count = RemoveMovesOfFigureNearSquare(moves, 5, TSquare(SquareOf("d1")), TSquare(SquareOf("d8")));
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"d1a1", "b1b7"}));

  std::vector<TMoveLineNode> nodes;
  TMoveLineNode::AppendChild(nodes, MakeMove("e7e8q"));
  TMoveLineNode::AppendChild(nodes, MakeMove("e7e8n")).m_Children.resize(2);
  TMoveLineNode::AppendChild(nodes, MakeMove("a2a3"));
  TMoveLineNode::RemoveChildrenWithMove(nodes, MakeMove("e7e8r"));
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(MoveText(nodes[0].m_Move), "a2a3");
}

TEST(AnalysisUtilities, EmptySquaresOnTheLineToTheBlackKing) {
  // From c3 toward the king on f6: d4 and e5 empty up to the king, b2 and a1 the other way.
  TChessboard position = MakePosition("Kh1 kf6");
  EXPECT_EQ(position.CountEmptySquaresOnLineToBlackKing(SquareOf("c3")), 4);
  // From the king's own square there is no line; from h8 the walk stops at the board's edge.
  EXPECT_EQ(position.CountEmptySquaresOnLineToBlackKing(SquareOf("f6")), 0);
  EXPECT_EQ(position.CountEmptySquaresOnLineToBlackKing(SquareOf("h8")), 1);
}

TEST(AnalysisUtilities, WhiteRooksShuttlingBetweenTwoRanks) {
  // Both targets must still hold a rook, so the pattern is two rooks taking
  // turns between the first and the fifth rank; the files are not compared.
  TOwnedChessboard start = FENPosition("7k/8/8/1R6/8/8/8/R3K3 w - - 0 1", 15);
  TChessboard& shuttled = PlayVariantLine(*start, {"a1a5", "h8g8", "b5b1", "g8h8"});
  EXPECT_EQ(shuttled.GetRepeatedWhiteRookMoveSquares(), SquareOf("a5") << 8 | SquareOf("b1"));
  TChessboard& onward = PlayVariantLine(*start, {"a1a5", "h8g8", "b5b2", "g8h8"});
  EXPECT_EQ(onward.GetRepeatedWhiteRookMoveSquares(), 0);
  TChessboard& sideways = PlayVariantLine(*start, {"a1a5", "h8g8", "b5b1", "g8h8", "b1c1", "h8g8"});
  EXPECT_EQ(sideways.GetRepeatedWhiteRookMoveSquares(), 0);  // one move along a rank, one along a file
  TChessboard& back = PlayVariantLine(*start, {"a1a5", "h8g8", "a5a1", "g8h8"});
  EXPECT_EQ(back.GetRepeatedWhiteRookMoveSquares(), 0);  // a5 is empty again
}

TEST(AnalysisUtilities, LastBlackOfficerMoveBelowTheRoot) {
  TOwnedChessboard start = FENPosition("7k/8/8/8/3n4/8/8/7K w - - 0 1", 15);
  EXPECT_EQ(start->FindLastBlackOfficerMoveSquare(), NO_SQUARE);  // the root itself
  TChessboard& knightMoved = PlayVariantLine(*start, {"h1h2", "d4f5", "h2h1", "h8g8"});
  EXPECT_EQ(knightMoved.FindLastBlackOfficerMoveSquare(), SquareOf("f5"));
  TChessboard& knightTaken = PlayVariantLine(*start, {"h1g2", "d4f3", "g2f3", "h8g8"});
  EXPECT_EQ(knightTaken.FindLastBlackOfficerMoveSquare(), NO_SQUARE);
}
