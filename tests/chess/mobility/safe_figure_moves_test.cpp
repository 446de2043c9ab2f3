#include <gtest/gtest.h>

#include "support/positions.h"

// Whether a white figure has a move that does not simply lose it, out of
// check and in check, and the weighing behind it.

namespace {

struct TSafeMoveCase {
  const char* fen;
  const char* square;
  bool safe;
};

void ExpectSafeMoves(std::initializer_list<TSafeMoveCase> cases) {
  for (const TSafeMoveCase& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanWhiteFigureMoveWithoutLoss(SquareOf(c.square)), c.safe)
        << c.fen << " " << c.square;
}

}  // namespace

TEST(WhiteFigureSafeMove, DoubleCheckLeavesNoFigureAMove) {
  TOwnedChessboard position = FENPosition("4r2k/8/8/Q7/8/3n4/R6P/2B1K1N1 w - -", 9);
  for (const char* square : {"a5", "a2", "h2", "c1", "g1", "e1"})
    EXPECT_FALSE(position->CanWhiteFigureMoveWithoutLoss(SquareOf(square))) << square;
}

TEST(WhiteFigureSafeMove, PawnPushWeighing) {
  ExpectSafeMoves({
      {"7k/8/8/3n4/8/8/4P1N1/K7 w - -", "e2", true},    // attacked once, defended once
      {"7k/8/8/3n4/8/8/4P3/K7 w - -", "e2", false},     // attacked, undefended
      {"7k/8/8/3n4/2n5/8/3PP3/K7 w - -", "e2", true},   // knights against a pawn: 1 + 1 < 3
      {"7k/8/8/8/3p1p2/8/3PP3/K7 w - -", "e2", false},  // pawns against a pawn: never by the weighing
      {"7k/8/8/8/8/3n4/4P3/K7 w - -", "e2", true},      // the capture of the knight
      {"7k/8/8/8/8/8/4P3/K7 w - -", "e2", true},        // nothing attacks e3
  });
}

TEST(WhiteFigureSafeMove, LineFiguresAndKnights) {
  ExpectSafeMoves({
      {"7k/8/8/8/8/P1p5/Rn6/K7 w - -", "a2", true},  // a knight is worth taking whatever defends it
      {"7k/8/8/8/8/8/Rb6/K7 w - -", "a2", true},     // an undefended bishop
      {"7k/8/8/8/8/2p5/Rb6/K7 w - -", "a2", false},  // a pawn guards the bishop; a3 is covered
      {"7k/8/8/4r3/8/p7/8/B6K w - -", "a1", false},  // a pawn guards b2: nothing beyond counts
      {"7k/8/8/4r3/8/8/8/B6K w - -", "a1", true},
      {"7k/8/8/8/3q4/8/8/Q5K1 w - -", "a1", true},       // the queen takes the queen
      {"k7/8/8/8/8/2p1p3/3p4/1K1N4 w - -", "d1", true},  // the knight takes on c3 or e3
  });
}

TEST(WhiteFigureSafeMove, AnsweringCheck) {
  ExpectSafeMoves({
      {"4r2k/8/8/8/8/Q7/8/4K3 w - -", "a3", false},   // no interposing against a rook
      {"4q2k/8/8/8/8/Q7/6N1/4K3 w - -", "a3", true},  // against the queen, on e3 that the knight holds
      {"4q2k/8/8/8/8/Q7/8/4K3 w - -", "a3", false},
      {"6k1/8/8/8/8/2B5/3p4/4K3 w - -", "c3", true},    // takes the checking pawn
      {"6k1/8/8/8/8/1nB5/3p4/4K3 w - -", "c3", false},  // ... that the knight would retake
      {"7k/8/8/8/8/8/3p2P1/4K3 w - -", "g2", false},    // a pawn cannot answer a pawn's check from afar
      {"4r2k/8/8/8/8/8/8/4K1N1 w - -", "g1", true},     // on e2 the king retakes
      {"4r2k/8/8/8/8/5p2/8/4K1N1 w - -", "g1", false},  // on e2 the pawn takes the knight
  });
}

TEST(MovedWhiteFigure, WonByACheaperAttackerOrWithoutRecapture) {
  TOwnedChessboard position = FENPosition("7k/8/8/3p4/8/8/1N6/R3K3 w - -", 9);
  EXPECT_TRUE(position->CanBlackWinMovedWhiteRook(0, 0, 2, 3)) << "the pawn takes the rook on c4";
  EXPECT_FALSE(position->CanBlackWinMovedWhitePawn(0, 0, 2, 3)) << "the knight retakes";
  EXPECT_FALSE(position->CanBlackWinMovedWhiteRook(0, 0, 0, 3)) << "a4 is not attacked";
  TOwnedChessboard alone = FENPosition("7k/8/8/3p4/8/8/8/R3K3 w - -", 9);
  EXPECT_TRUE(alone->CanBlackWinMovedWhitePawn(0, 0, 2, 3)) << "nothing retakes";
}

TEST(WhiteRecapture, WithTheMovedFigureLifted) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/8/K2R4 w - -", 9);
  EXPECT_FALSE(position->CanWhiteRecaptureOnSquare(3, 3, SquareOf("d1"), SquareOf("h5")));
  EXPECT_TRUE(position->CanWhiteRecaptureOnSquare(3, 3, SquareOf("h4"), SquareOf("h5"))) << "the rook on d1";
  EXPECT_EQ(position->m_Board[SquareOf("d1")], WHITE_ROOK) << "put back";
}
