#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/check_fixture.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// Rooks against black pawns and rook nets of the node analysis.

TEST(AnalysisRookNets, SweepingRookAgainstBlackPawns) {
  // The rook on the a-file wins the undefended a-pawn above the lowest pawn.
  TOwnedChessboard wins = FENPosition("7k/8/8/p7/8/3p4/8/R6K w - - 0 1", 15);
  EXPECT_EQ(wins->EvaluateSweepingRookAgainstPawns(), -SquareOf("a5"));
  // Defended by its neighbour it is not won; the rook goes to d1 instead and
  // the undefended d-pawn falls.
  TOwnedChessboard defended = FENPosition("7k/8/1p6/p7/8/3p4/8/R6K w - - 0 1", 15);
  EXPECT_EQ(defended->EvaluateSweepingRookAgainstPawns(), SquareOf("d3"));
  // Two black pawns on the second rank: nothing to sweep.
  TOwnedChessboard second = FENPosition("7k/8/p7/8/8/8/1p1p4/R6K w - - 0 1", 15);
  EXPECT_EQ(second->EvaluateSweepingRookAgainstPawns(), 0);
  EXPECT_EQ(FENPosition("7k/8/p7/8/8/8/8/7K w - - 0 1", 15)->EvaluateSweepingRookAgainstPawns(), 0);  // no rook
}

TEST(AnalysisRookNets, BlackComesToASquareInOneMove) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/K7 b - - 0 1", 14);
  EXPECT_TRUE(position->CanBlackAttackSquareInOneMove(SquareOf("c6")));  // the king steps to d7
  EXPECT_FALSE(position->CanBlackAttackSquareInOneMove(SquareOf("a4")));
}

TEST(AnalysisRookNets, RookOnTheBlackKingsFile) {
  EXPECT_EQ(FENPosition("7K/8/8/4k3/8/8/8/R7 w - - 0 1", 15)->CanWhiteRookAttackBlackKingFile(), 1);   // Re1
  EXPECT_EQ(FENPosition("7K/8/8/4k3/8/3n4/8/R7 w - - 0 1", 15)->CanWhiteRookAttackBlackKingFile(), 0);  // e1 guarded
  // Through a single undefended black figure, not through two.
  EXPECT_EQ(FENPosition("7K/8/4k3/8/4n3/8/8/4R3 w - - 0 1", 15)->CanWhiteRookAttackBlackKingFile(), 1);
  EXPECT_EQ(FENPosition("7K/8/4k3/8/4n3/8/4p3/4R3 w - - 0 1", 15)->CanWhiteRookAttackBlackKingFile(), 0);
}

TEST(AnalysisRookNets, RooksCuttingTheBlackKingOffAnEdge) {
  // The rook on a5 holds the first rank from a1; the file search leaves that rook out.
  TOwnedChessboard position = FENPosition("8/7R/8/R7/8/8/1k6/7K w - - 0 1", 15);
  TSquare rook = NO_SQUARE;
  EXPECT_EQ(position->FindWhiteRookCuttingBlackKingRank(rook), 0);
  EXPECT_EQ(rook, SquareOf("a5"));
  EXPECT_EQ(position->FindWhiteRookCuttingBlackKingFile(rook), 255);
  TSquare none = NO_SQUARE;
  EXPECT_EQ(position->FindWhiteRookCuttingBlackKingFile(none), 0);
}

TEST(AnalysisRookNets, TwoRooksNetAgainstALoneMinorInTheCorner) {
  struct TCase {
    const char* fen;
    bool bHolds;
    const char* why;
  };
  const TCase cases[] = {
      {"k7/7R/8/3b4/8/8/8/1R4KN w - - 0 1", true, "the b-file and the seventh rank shut the king in"},
      {"k7/7R/8/8/4b3/8/8/1R4KN w - - 0 1", false, "the black bishop attacks both rooks"},
      {"1k6/7R/8/3b4/8/8/8/R5KN w - - 0 1", false, "c8 is a flight"},
      {"k7/8/7R/3b4/8/8/8/1R4KN w - - 0 1", false, "the sixth-rank rook cuts nothing off"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 15);
    EXPECT_EQ(position->TestRookNetAgainstMinor(), c.bHolds) << c.why;
    EXPECT_EQ(position->IsTwoRooksAndMinorAgainstMinorInCorner(), c.bHolds ? 1 : 0) << c.why;
  }
}

TEST(AnalysisRookNets, MinorReachOfTheEdgeLines) {
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/B6K b - - 0 1", 15)->RateWhiteMinorReachOfEdgeLines(0, 0), 2);
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/B6K b - - 0 1", 15)->RateWhiteMinorReachOfEdgeLines(7, 0), 1);  // h8 is taken
  EXPECT_EQ(FENPosition("7k/8/8/8/3N4/8/8/7K w - - 0 1", 15)->RateWhiteMinorReachOfEdgeLines(0, 7), 0);
  EXPECT_EQ(FENPosition("7k/8/8/8/3N4/8/8/7K w - - 0 1", 15)->RateWhiteMinorReachOfEdgeLines(1, 5), 2);
}

TEST(AnalysisRookNets, LinePiecesAndRoutes) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/R1RrN2K w - - 0 1", 15);
  EXPECT_TRUE(position->IsLineBetweenHeldByLinePieces(0, 0, 4, 0));   // c1 white, d1 black
  EXPECT_FALSE(position->IsLineBetweenHeldByLinePieces(0, 0, 7, 0));  // the knight on e1
  EXPECT_FALSE(position->IsLineBetweenHeldByLinePieces(0, 0, 1, 1));  // no common line
  // Two rook moves by a corner Black does not attack.
  TOwnedChessboard rook = FENPosition("7k/8/8/8/8/8/8/R6K w - - 0 1", 15);
  EXPECT_TRUE(rook->CanWhiteRookReachSquareSafely(SquareOf("a1"), 4, 4, 2));
  EXPECT_FALSE(rook->CanWhiteRookReachSquareSafely(SquareOf("a1"), 4, 4, 1));
  TOwnedChessboard bishop = FENPosition("7k/8/8/8/8/8/8/B6K b - - 0 1", 15);
  EXPECT_TRUE(bishop->CanWhiteBishopReachSquareSafely(SquareOf("a1"), 2, 4, 2));  // by b2 or d4
  EXPECT_FALSE(bishop->CanWhiteBishopReachSquareSafely(SquareOf("a1"), 1, 0, 2));  // b1 is light
}

TEST(AnalysisRookNets, FirstRankRookAgainstBlackPawns) {
  TOwnedChessboard split = FENPosition("7k/8/8/8/8/8/2p2pP1/R6K w - - 0 1", 15);
  EXPECT_TRUE(split->IsFirstRankRookAgainstSplitBlackPawns());
  TOwnedChessboard side = FENPosition("7k/8/8/8/8/8/2pp2P1/R6K w - - 0 1", 15);
  EXPECT_FALSE(side->IsFirstRankRookAgainstSplitBlackPawns());  // on neighbouring files
  TSquareSet pawns{};
  pawns.AddUnique(TSquare(SquareOf("b2")));
  pawns.AddUnique(TSquare(SquareOf("f2")));
  TOwnedChessboard between = FENPosition("7k/8/8/8/8/8/1p3p2/R6K w - - 0 1", 15);
  EXPECT_EQ(between->GetRookFileBetweenPromotingBlackPawns(pawns), 3);  // the d-file
  EXPECT_EQ(split->GetRookFileBetweenPromotingBlackPawns(pawns), 0);    // the white pawn on g2 has no black pawn ahead
}

TEST(RookNets, FilteredWhiteMovesAgainstMoveGeneration) {
  // Every legal white move the move maker plays is kept unless Black can then
  // take the moved figure for profit; in check only the evasions.
  for (const char* fen : {"4k3/8/8/3p4/8/8/8/R3K2R w - - 0 1", "4k3/8/2n5/8/3Q4/8/8/4K3 w - - 0 1",
                          "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "4k3/8/8/8/8/8/4r3/4K2R w - - 0 1"}) {
    TOwnedChessboard position = FENPosition(fen, 9);
    TMove legal[SIDE_MOVE_LIST_SIZE], listed[SIDE_MOVE_LIST_SIZE];
    const int count = LegalMoves(*position, true, legal);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      TChessboard& child = position->CopyToNextPly();
      TMove move = legal[i];
      if (child.MakeWhiteMove(move) == MM_MADE && !child.IsLastMovedWhiteFigureEnPrise())
        expected.push_back(MoveText(legal[i]));
    }
    const uint8_t kept = position->ListFilteredWhiteMoves(listed);
    std::vector<std::string> got = MoveTexts(listed, kept);
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << fen;
  }
}

TEST(RookNets, BlackReplyAgainstTheThreatSquare) {
  // The knight's replies come first and none of them bears on d2; the rook's
  // ...Rh2 or ...Rd7 does.
  TOwnedChessboard position = FENPosition("7k/7r/8/K7/8/8/8/1n6 b - - 0 1", 9);
  EXPECT_TRUE(position->HasBlackReplyAgainstThreatSquare(SquareOf("d2"), NO_SQUARE));
  EXPECT_FALSE(position->HasBlackReplyAgainstThreatSquare(SquareOf("d2"), SquareOf("a3"))) << "stops at ...Na3";
  EXPECT_FALSE(position->HasBlackReplyAgainstThreatSquare(SquareOf("a1"), NO_SQUARE)) << "nothing reaches a1";
}

// After Black's pass White mates in one exactly when some legal white move of
// the same placement, White to move, leaves Black checkmated.
TEST(RookNets, MateInOneAfterTheBlackPassAgainstTheLegalMoves) {
  const auto whiteMatesInOne = [](const std::string& fen) {
    TOwnedChessboard position = FENPosition(fen, 9);
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const int count = LegalMoves(*position, true, moves);
    for (int i = 0; i < count; ++i) {
      TChessboard child = PlainCopyOf(*position);
      PlayMoveForTest(*position, moves[i], child);
      TMove replies[SIDE_MOVE_LIST_SIZE];
      if (child.m_BlackKingChecker != CHECKER_NONE && LegalMoves(child, false, replies) == 0) return true;
    }
    return false;
  };
  int positions = 0, mates = 0;
  VisitCheckFixture(31, [&](TChessboard& position) {
    if (position.m_nMoves & 1 || position.m_nMoves < 2 || position.m_BlackKingChecker != CHECKER_NONE) return;
    // The same placement with White to move; a pass leaves no en passant.
    std::istringstream fields(position.GetFEN(false));
    std::string placement, side, castling;
    fields >> placement >> side >> castling;
    const bool expected = whiteMatesInOne(placement + " w " + castling + " - 0 1");
    ++positions;
    mates += expected;
    EXPECT_EQ(position.HasWhiteMateInOneAfterBlackPass2(), expected) << position.GetFEN(false);
  });
  EXPECT_GT(positions, 100);
  EXPECT_GT(mates, 0);
}
