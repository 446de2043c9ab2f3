#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/positions.h"

// White line pieces reaching through an empty square, winning captures of
// black officers, checks by promotion or discovery and uncovered lines.

namespace {

using TPairs = std::set<std::pair<int, int>>;

TPairs LinePiecePairs(TChessboard& position, const char* square) {
  TSquare targets[8], pieces[8];
  const int count = position.CollectWhiteLinePiecesReachingSquare(SquareOf(square), targets, pieces);
  TPairs pairs;
  for (int i = 0; i < count; ++i) pairs.insert({targets[i], pieces[i]});
  return pairs;
}

std::pair<int, int> Pair(const char* target, const char* piece) { return {SquareOf(target), SquareOf(piece)}; }

}  // namespace

TEST(LinePiecesReachingSquare, WinsThroughTheVacatedSquare) {
  struct Case {
    const char* fen;
    TPairs pairs;
  } cases[] = {
      {"7k/8/n7/8/8/8/8/R6K w - -", {Pair("a6", "a1")}},    // an undefended knight beyond a4
      {"7k/1p6/n7/8/8/8/8/R6K w - -", {}},                  // the pawn defends it
      {"7k/1p6/q7/8/8/8/8/R6K w - -", {Pair("a6", "a1")}},  // a queen is won whatever defends it
      {"r6k/8/n7/8/8/8/8/R6K w - -", {}},                   // the rook behind the target defends it
      {"7k/8/p7/8/8/8/8/R6K w - -", {}},                    // pawns are not counted
      {"3n3k/8/5n2/8/8/8/1B6/3R3K w - -", {Pair("d8", "d1"), Pair("f6", "b2")}},
      {"3n3k/8/5n2/8/3P4/8/1B6/3R3K w - -", {}},  // the square is occupied
  };
  const char* squares[] = {"a4", "a4", "a4", "a4", "a4", "d4", "d4"};
  int i = 0;
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(LinePiecePairs(*position, squares[i]), c.pairs) << c.fen;
    // Without valid figure lists the rays from the square give the same pairs.
    position->m_bFigureListsValid = 0;
    EXPECT_EQ(LinePiecePairs(*position, squares[i]), c.pairs) << c.fen << " without lists";
    ++i;
  }
  TOwnedChessboard sweeping = FENPosition("3n3k/8/5n2/8/8/8/1B6/3R3K w - -", 9);
  sweeping->m_SpecialHeuristics |= SH_SWEEPINGWHITEROOK;
  EXPECT_EQ(LinePiecePairs(*sweeping, "d4"), (TPairs{Pair("d8", "d1")})) << "only rooks win";
  EXPECT_EQ(LinePiecePairs(*FENPosition("7k/8/8/8/8/8/8/7K w - -", 9), "a4"), TPairs{}) << "no line pieces";
}

TEST(WhiteFigureWinsBlackOfficer, ByKind) {
  struct Case {
    const char* fen;
    const char* square;
    bool wins;
  } cases[] = {
      {"7k/8/8/4b3/8/8/1B6/K7 w - -", "b2", true},     // pinned on the diagonal, it takes along it
      {"7k/8/8/8/3b4/3r4/1N6/K7 w - -", "b2", false},  // a pinned knight never takes
      {"7k/8/8/8/8/3r4/1N6/K7 w - -", "b2", true},     // the free knight wins the rook
      {"7k/8/8/8/8/8/8/r3Kn2 w - -", "e1", false},     // the rook defends f1 through the king's square
      {"7k/8/8/8/8/8/8/4Kn2 w - -", "e1", true},
      {"7k/8/8/8/4p3/3b4/2P5/4K3 w - -", "c2", true},  // a pawn taking an officer always wins
      {"7k/8/8/8/8/3p4/2P5/4K3 w - -", "c2", false},   // a pawn is no officer
      {"7k/8/8/2p5/1b6/8/8/R3K3 w - -", "a1", false},  // the rook's file ends at a4 empty, b4 is off it
  };
  for (const Case& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanWhiteFigureWinBlackOfficer(SquareOf(c.square)), c.wins) << c.fen;
}

TEST(ChecksByPromotionOrDiscovery, Cases) {
  struct Case {
    const char* fen;
    const char* move;
    bool check;
  } cases[] = {
      {"8/4P3/3k4/8/8/8/8/K7 w - -", "e7e8n", true},    // the knight jumps onto a checking square
      {"8/4P3/6p1/7k/8/8/8/K7 w - -", "e7e8q", false},  // the pawn on g6 shuts the diagonal
      {"4k3/8/8/3p4/4P3/8/8/K3Q3 w - -", "e4e5", false},  // along the line to the queen
      {"4k3/8/8/3p4/4P3/8/8/K3Q3 w - -", "e4d5", true},
      {"8/8/8/R2Pp2k/8/8/8/K7 w - e6", "d5e6", true},   // both pawns leave the rank
      {"4k3/8/8/3p4/4P3/8/8/K3Q3 w - -", "a1a2", false},  // a king's step uncovers nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->DoesWhiteMoveCheckByPromotionOrDiscovery(MakeMove(c.move)), c.check) << c.move;
  // Black's mirror without line pieces answers at once.
  TOwnedChessboard black = FENPosition("k7/8/8/8/8/8/3p4/5K2 b - -", 10);
  EXPECT_TRUE(black->DoesBlackMoveCheckByPromotionOrDiscovery(MakeMove("d2d1q")));
  EXPECT_FALSE(black->DoesBlackMoveCheckByPromotionOrDiscovery(MakeMove("d2d1n")));
}

TEST(UncoveredLines, WhiteLinePieceBehindTheMover) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/2N5/8/B6K w - -", 9);
  EXPECT_EQ(position->FindWhiteLineUncoveredByMoveOn(MakeMove("c3e4"), SquareOf("f6")), SquareOf("a1"));
  EXPECT_EQ(position->FindWhiteLineUncoveredByMoveOn(MakeMove("c3e4"), SquareOf("c3")), NO_SQUARE);
  EXPECT_EQ(position->FindWhiteLineUncoveredByMoveOn(MakeMove("c3e4"), SquareOf("c6")), NO_SQUARE) << "no rook below";
}

TEST(BlackKnightChecks, SkipsOwnFiguresAndOddDistances) {
  TOwnedChessboard position = FENPosition("7k/8/8/4n3/8/3p1P2/8/4K3 b - -", 10);
  TMove moves[8];
  EXPECT_EQ(MoveTexts(moves, position->ListBlackKnightChecks(4, 4, moves)), (std::vector<std::string>{"e5f3"}));
  TOwnedChessboard odd = FENPosition("7k/8/8/8/4n3/8/8/4K3 b - -", 10);
  EXPECT_EQ(odd->ListBlackKnightChecks(4, 3, moves), 0);
}

TEST(MovedWhiteFigureAttack, FromTheTargetOrByDiscovery) {
  struct Case {
    const char* fen;
    const char* move;
    const char* square;
    bool attacks;
  } cases[] = {
      {"7k/8/8/8/4R3/8/8/K7 w - -", "e4e6", "e1", true},   // the rook's old square is empty behind it
      {"7k/8/8/8/4R3/8/4P3/K7 w - -", "e4e6", "e1", false},
      {"k7/6P1/8/8/8/8/8/K7 w - -", "g7g8n", "f6", true},  // the promoted knight jumps
      {"k7/6P1/8/8/8/8/8/K7 w - -", "g7g8q", "f6", false},
      {"k7/6P1/8/8/8/8/8/K7 w - -", "g7g8q", "g5", true},  // down the file the pawn left
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e2e4", "d5", true},
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e2e4", "e5", false},
      {"k7/8/8/8/8/8/8/4K2R w K -", "e1g1", "f7", true},  // the castled rook up its file
      {"k7/8/8/8/8/8/8/4K2R w K -", "e1g1", "d1", true},  // and along the rank the king left
      {"k7/8/8/8/8/8/8/4K2R w K -", "e1g1", "h2", false},
      {"7k/8/8/8/8/8/8/4K3 w - -", "e1d2", "d3", false},  // a king step does not count its own reach
      {"7k/8/8/8/8/2N5/8/B6K w - -", "c3b5", "f6", true},  // the knight uncovers the bishop
      {"8/7k/8/8/8/2Q5/8/B6K w - -", "c3c8", "f6", false},  // a queen's discovery is not looked at
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoesMovedWhiteFigureAttackSquare(MakeMove(c.move), SquareOf(c.square)), c.attacks)
        << c.fen << " " << c.move << " " << c.square;
  }
}
