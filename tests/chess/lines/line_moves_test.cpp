// Moves onto and off lines, the line-leaving generators of both kings and the
// black pawn, pins found from the pinning figure, and the pin-aware pawn tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/positions.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> PairSquares(const uint8_t* pairs, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back({char('a' + pairs[2 * i]), char('1' + pairs[2 * i + 1])});
  return names;
}

}  // namespace

TEST(LineMoves, FiguresMovableOntoASquareRespectPins) {
  uint8_t pairs[48];
  // The knight on e6 is pinned by the rook: never listed; unpinned it is.
  TOwnedChessboard pinned = FENPosition("4k3/8/4n3/8/8/8/8/4R1K1 b - -");
  EXPECT_EQ(pinned->ListBlackFiguresMovableOntoSquare(3, 3, pairs), 0);
  TOwnedChessboard free = FENPosition("4k3/8/4n3/8/8/8/8/6K1 b - -");
  EXPECT_EQ(PairSquares(pairs, free->ListBlackFiguresMovableOntoSquare(3, 3, pairs)), std::vector<std::string>{"e6"});
  // A bishop pinned on the long diagonal reaches e4 on its pin line, not e6.
  TOwnedChessboard bishop = FENPosition("k7/8/8/3b4/8/8/8/K6B b - -");
  EXPECT_EQ(PairSquares(pairs, bishop->ListBlackFiguresMovableOntoSquare(4, 3, pairs)), std::vector<std::string>{"d5"});
  EXPECT_EQ(bishop->ListBlackFiguresMovableOntoSquare(4, 5, pairs), 0);
  // Pawns by push and double step, the king never.
  TOwnedChessboard pawns = FENPosition("4k3/8/8/8/8/8/3P4/3K4 w - -");
  EXPECT_EQ(PairSquares(pairs, pawns->ListWhiteFiguresMovableOntoSquare(3, 3, pairs)), std::vector<std::string>{"d2"});
  EXPECT_EQ(pawns->ListWhiteFiguresMovableOntoSquare(2, 1, pairs), 0);
}

TEST(LineMoves, MovesOffALine) {
  struct Case {
    const char* fen;
    const char* square;
    int fileStep, rankStep;
    bool moves;
  } cases[] = {
      {"4k3/8/8/8/8/3p4/8/K7 b - -", "d3", 0, 1, false},  // a vertical direction excludes the push
      {"4k3/8/8/8/8/3p4/8/K7 b - -", "d3", 1, 0, true},
      {"4k3/8/8/8/8/2NpN3/8/K7 b - -", "d3", 0, 1, false},   // figures beside it are no captures
      {"4k3/8/8/8/8/8/3p4/K1N1N3 b - -", "d2", 0, 1, true},  // dxc1
      {"4k3/8/8/8/2prp3/8/8/K7 b - -", "d4", 0, 1, false},   // boxed in sideways
      {"4k3/8/8/8/2pr4/8/8/K7 b - -", "d4", 0, 1, true},
      {"4k3/8/8/8/8/8/8/K6n b - -", "h1", 0, 1, true},      // a knight ignores the direction
      {"4k3/8/8/8/4n3/8/8/K3R3 b - -", "e4", 1, 0, false},  // ... but not its pin
      {"8/8/8/8/8/4k3/8/K3R3 b - -", "e3", 0, 1, true},     // the king steps off the rook's file
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanBlackFigureMoveOffLine(FileOf(square), RankOf(square), c.fileStep, c.rankStep), c.moves)
        << c.fen << " " << c.square;
  }
  // The list takes whole rays; the knight all its jumps when it is free.
  TMove moves[32];
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/2pr2P1/8/8/K7 b - -");
  EXPECT_EQ(Sorted(MoveTexts(moves, rook->ListBlackFigureMovesOffLine(3, 3, 0, 1, moves))),
            (std::vector<std::string>{"d4e4", "d4f4", "d4g4"}));
  TOwnedChessboard knight = FENPosition("4k3/8/8/8/8/8/8/K6n b - -");
  EXPECT_EQ(knight->ListBlackFigureMovesOffLine(7, 0, 0, 1, moves), 2);
  // The white twin: a king step onto a guarded square does not count.
  TOwnedChessboard white = FENPosition("3rkr2/8/8/8/8/8/8/4K3 w - -");
  EXPECT_FALSE(white->CanWhiteFigureMoveOffLine(4, 0, 0, 1));  // d1, d2, f1, f2 guarded
  EXPECT_TRUE(white->CanWhiteFigureMoveOffLine(4, 0, 1, 0));   // e2
}

TEST(LineMoves, SafeBlackMoveOffALineKeepsTheSquareFromWhite) {
  // The rook on d5 blocks the white rook's file toward the bishop on d8:
  // stepping along the file keeps it blocked, stepping sideways opens it.
  TOwnedChessboard blocker = FENPosition("3b2k1/8/8/3r4/8/8/P7/K2R4 b - -");
  EXPECT_TRUE(blocker->HasBlackFigureSafeMoveOffLine(3, 4, 1, 0, SquareOf("d8")));
  EXPECT_FALSE(blocker->HasBlackFigureSafeMoveOffLine(3, 4, 0, 1, SquareOf("d8")));
  // No move off the line at all.
  TOwnedChessboard boxed = FENPosition("3b2k1/8/3p4/2prp3/3p4/8/8/K2R4 b - -");
  EXPECT_FALSE(boxed->HasBlackFigureSafeMoveOffLine(3, 4, 1, 0, SquareOf("d8")));
}

TEST(LineMoves, WhiteFigureOffALine) {
  // A knight jumps off every line alike, and a pinned one off none.
  TOwnedChessboard knight = FENPosition("4k3/8/8/8/8/8/8/K5N1 w - -");
  TOwnedChessboard pinnedKnight = FENPosition("k7/8/8/8/4r3/8/4N3/4K3 w - -");
  for (const auto& step : {std::pair{0, 1}, {1, 0}, {1, 1}, {1, -1}}) {
    EXPECT_TRUE(knight->CanWhiteFigureMoveOffLine(6, 0, step.first, step.second));
    EXPECT_FALSE(pinnedKnight->CanWhiteFigureMoveOffLine(4, 1, step.first, step.second));
  }
  // A rook takes a black figure beside it off the line; white neighbours box it in.
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/3n4/2PRP3/3P4/K7 w - -");
  EXPECT_TRUE(rook->CanWhiteFigureMoveOffLine(3, 2, 1, 0));
  EXPECT_FALSE(rook->CanWhiteFigureMoveOffLine(3, 2, 0, 1));
  // Along a file a pawn's push stays on the line: only its captures count.
  TOwnedChessboard pawn = FENPosition("4k3/8/8/8/8/8/3P4/K7 w - -");
  EXPECT_FALSE(pawn->CanWhiteFigureMoveOffLine(3, 1, 0, 1));
  EXPECT_TRUE(pawn->CanWhiteFigureMoveOffLine(3, 1, 1, 0));
  TOwnedChessboard capture = FENPosition("4k3/8/8/8/8/2pp4/3P4/K7 w - -");
  EXPECT_TRUE(capture->CanWhiteFigureMoveOffLine(3, 1, 0, 1));
  EXPECT_FALSE(capture->CanWhiteFigureMoveOffLine(3, 1, -1, 1));
}

TEST(LineMoves, KingAndPawnMovesLeavingTheLine) {
  TMove moves[12];
  // The white king between the rook and the black king never stays on the file.
  TOwnedChessboard white = FENPosition("3k4/8/8/8/3K4/8/8/3R4 w - -");
  EXPECT_EQ(Sorted(MoveTexts(moves, white->GenerateWhiteKingMoves(3, 3, moves))),
            (std::vector<std::string>{"d4c3", "d4c4", "d4c5", "d4e3", "d4e4", "d4e5"}));
  TOwnedChessboard black = FENPosition("8/8/8/4k3/8/8/8/4K3 b - -");
  EXPECT_EQ(Sorted(MoveTexts(moves, black->GenerateBlackKingMovesLeavingWhiteKingLine(4, 4, moves))),
            (std::vector<std::string>{"e5d4", "e5d5", "e5d6", "e5f4", "e5f5", "e5f6"}));
  // Black castles short along the white king's rank.
  TOwnedChessboard castling = FENPosition("K3k2r/8/8/8/8/8/8/8 b k -");
  const uint8_t count = castling->GenerateBlackKingMovesLeavingWhiteKingLine(4, 7, moves);
  EXPECT_EQ(MoveTexts(moves, count).back(), "e8g8");
  // A black pawn on the white king's file only takes, four times on the second rank.
  TOwnedChessboard pawn = FENPosition("8/8/8/8/4K3/8/4p3/3R3k b - -");
  EXPECT_EQ(MoveTexts(moves, pawn->GenerateBlackPawnMovesLeavingWhiteKingLine(4, 1, moves)),
            (std::vector<std::string>{"e2d1q", "e2d1r", "e2d1b", "e2d1n"}));
  // In check from b6 a pawn has only its answers: e2-e3 between, d2-d4 by the double step.
  TOwnedChessboard evasions = FENPosition("4k3/8/1b6/8/8/8/3PP3/6K1 w - -");
  EXPECT_EQ(MoveTexts(moves, evasions->GenerateWhitePawnMoves(4, 1, moves)), std::vector<std::string>{"e2e3"});
  EXPECT_EQ(MoveTexts(moves, evasions->GenerateWhitePawnMoves(3, 1, moves)), std::vector<std::string>{"d2d4"});
}

TEST(LineMoves, PinsFromThePinningFigureAndSingleAttackers) {
  struct Case {
    const char* fen;
    const char* pinner;
    const char* pinned;  // "" for none
  } cases[] = {
      {"8/8/8/8/4k3/3n4/8/1B5K w - -", "b1", "d3"},
      {"8/8/8/8/4k3/3q4/8/1B5K w - -", "b1", ""},  // the queen moves along the diagonal
      {"8/8/8/8/4k3/3p4/8/1B5K w - -", "b1", ""},  // a pawn is never held completely
      {"8/8/8/8/4k3/3n4/2n5/1B5K w - -", "b1", ""},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TSquare found = position->FindBlackFigurePinnedByWhiteFigure(SquareOf(c.pinner));
    EXPECT_EQ(found, *c.pinned ? SquareOf(c.pinned) : 0) << c.fen;
  }
  // The rook on f2 steps onto f5 between the bishop and e4; against two
  // unpinned attackers nothing a single white figure does parries them.
  TOwnedChessboard one = FENPosition("k7/7b/8/8/8/8/5R2/7K w - -");
  EXPECT_TRUE(one->CanWhiteFigureParrySingleAttackerOfSquare(SquareOf("f2"), SquareOf("e4")));
  TOwnedChessboard two = FENPosition("k7/7b/8/2n5/8/8/5R2/7K w - -");
  EXPECT_FALSE(two->CanWhiteFigureParrySingleAttackerOfSquare(SquareOf("f2"), SquareOf("e4")));
}

TEST(PinAwarePawns, AttackersAndMobility) {
  TOwnedChessboard two = FENPosition("4k3/8/8/4p3/3P1P2/8/8/4K3 w - -");
  EXPECT_EQ(two->FindUnpinnedWhitePawnAttackerOfSquare(4, 4), 64);
  TOwnedChessboard leftPinned = FENPosition("3rk3/8/8/8/3P1P2/8/8/3K4 w - -");
  EXPECT_EQ(leftPinned->FindUnpinnedWhitePawnAttackerOfSquare(4, 4), SquareOf("f4"));
  EXPECT_EQ(leftPinned->FindUnpinnedWhitePawnAttackerOfSquare(4, 1), NO_SQUARE);

  struct Case {
    const char* fen;
    int mobile;
  } cases[] = {
      {"3rk3/8/8/8/3P4/8/8/3K4 w - -", 1},    // pinned on its file, it still pushes
      {"4k3/8/8/4b3/8/2P5/8/K7 w - -", 0},    // pinned on a diagonal, no capture
      {"4k3/8/8/4b3/1n6/2P5/8/K7 w - -", 0},  // the capture would leave the diagonal
      {"4k3/8/8/8/3b4/2P5/8/K7 w - -", 1},    // the capture of the pinner stays on it
      {"4k3/8/8/8/8/3p4/3P4/K7 w - -", 0},    // blocked
      {"4k3/8/8/8/8/8/8/K7 w - -", 0},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CountMobileWhitePawns(), c.mobile) << c.fen;
  }
  // Whatever stands on d3, the bishop behind it sees the king once it is empty.
  for (const char* fen : {"8/7k/8/8/8/3N4/8/1B5K w - -", "8/7k/8/8/8/3p4/8/1B5K w - -"}) {
    TOwnedChessboard position = FENPosition(fen);
    EXPECT_TRUE(position->IsSquareOnOpenLineFromWhiteSliderToBlackKing(SquareOf("d3"))) << fen;
  }
  TOwnedChessboard rook = FENPosition("8/7k/8/8/8/8/8/1R5K w - -");
  EXPECT_FALSE(rook->IsSquareOnOpenLineFromWhiteSliderToBlackKing(SquareOf("d3")));
}
