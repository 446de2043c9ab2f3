#include <gtest/gtest.h>

#include "support/positions.h"

// The capture and hanging-figure terms of the node analysis.

namespace {

// A placed position with plies left for the side to move (odd: White, even: Black).
TOwnedChessboard Placed(const char* figures, uint16_t plies = 9) {
  TOwnedChessboard position = MakeOwnedPosition(figures);
  position->m_nMoves = plies;
  return position;
}

}  // namespace

// The hanging figure and the figure Black can win share their rules but for
// x-ray defenders, which the second weighs.
TEST(CaptureTerms, LostWhiteFigureByAttackersAndDefenders) {
  struct TCase {
    const char* figures;
    const char* hanging;   // nullptr: none
    const char* winnable;  // nullptr: none
  };
  const TCase cases[] = {
      // Bishop d4 under knight and rook: one pawn defender holds (both attackers are worth more) ...
      {"Kh1 Bd4 Pc3 ka8 nb5 rd8", nullptr, nullptr},
      // ... one queen defender does not.
      {"Kh1 Bd4 Qg1 ka8 nb5 rd8", "d4", "d4"},
      // A queen against the black queen, defended by the king alone: safe while
      // the queen is the only attacker, lost to a second queen or a lesser figure.
      {"Ke3 Qd4 ka8 qd8", nullptr, nullptr},
      {"Ke3 Qd4 ka8 qd8 qa1", "d4", "d4"},
      {"Ke3 Qd4 ka8 qd8 nb5", "d4", "d4"},
      // Defended once by a rook, the queen is safe from the black queen.
      {"Kh1 Qd4 Rd1 ka8 qd8", nullptr, nullptr},
      // Queens are asked about before rooks.
      {"Kh1 Rb1 Qg4 ka8 pa2 ph5", "g4", "g4"},
      // The bishop behind the queen backs the knight against the black king
      // and knight, but only where x-rays count.
      {"Kh1 Nd4 Qf2 Bg1 ke5 nb5", "d4", nullptr},
  };
  for (const TCase& c : cases) {
    TChessboard position = MakePosition(c.figures);
    const TChessboard before = PlainCopyOf(position);
    EXPECT_EQ(position.FindHangingWhiteFigure(), c.hanging ? SquareOf(c.hanging) : -1) << c.figures;
    EXPECT_EQ(position.FindWhiteFigureBlackCanWin(), c.winnable ? SquareOf(c.winnable) : NO_SQUARE) << c.figures;
    EXPECT_TRUE(HasSameRecord(position, before)) << c.figures;
  }
}

TEST(CaptureTerms, HangingWhiteFigureWhileBlackIsInCheck) {
  // Double check: only the uncovered officers beside the black king count,
  // not the undefended queen elsewhere.
  EXPECT_EQ(MakePosition("Kh1 Re1 Nd6 Bd7 Qa3 ke8 ra8").FindHangingWhiteFigure(), SquareOf("d7"));
  // A single check by an undefended knight that a pawn attacks: it joins the
  // list and comes first among the equals.
  EXPECT_EQ(MakePosition("Kh1 Nd6 Bd8 ke8 pc7").FindHangingWhiteFigure(), SquareOf("d6"));
  // Under check the attacked queen away from the king is not asked about.
  EXPECT_EQ(MakePosition("Kh1 Nd6 Qh4 ke8 rh8").FindHangingWhiteFigure(), -1);
}

TEST(CaptureTerms, WinningCaptureAndTheSweepingRookRule) {
  TOwnedChessboard bishop = Placed("Kh1 Bb2 ka8 rf6");
  EXPECT_TRUE(bishop->HasWhiteWinningCapture());
  bishop->m_SpecialHeuristics = SH_SWEEPINGWHITEROOK;
  EXPECT_FALSE(bishop->HasWhiteWinningCapture());
  TOwnedChessboard rook = Placed("Kh1 Rf1 Bb2 ka8 rf6");
  rook->m_SpecialHeuristics = SH_SWEEPINGWHITEROOK;
  EXPECT_TRUE(rook->HasWhiteWinningCapture());
  // A rook for a defended knight is no gain; a pawn for it is.
  EXPECT_FALSE(Placed("Kh1 Rd1 ka8 nd5 pe6")->HasWhiteWinningCapture());
  EXPECT_TRUE(Placed("Kh1 Pc4 ka8 nd5 pe6")->HasWhiteWinningCapture());
  // In check: the king takes an uncovered checker, not a covered one.
  EXPECT_TRUE(Placed("Ke1 ka8 bd2")->HasWhiteWinningCapture());
  EXPECT_FALSE(Placed("Ke1 ka8 bd2 pc3")->HasWhiteWinningCapture());
  // A gain that leaves a white officer en prise does not count.
  EXPECT_FALSE(Placed("Kh1 Pc4 Ba4 ka8 nd5 ra7")->HasWhiteWinningCapture());
}

TEST(CaptureTerms, BlackCaptureAfterMoveLeavesTheNewQueenOut) {
  TOwnedChessboard position = Placed("Kh1 Pg7 Bb2 kg8 rh8 pe7");
  const TChessboard before = PlainCopyOf(*position);
  // gxh8=Q: the king could take the queen, but a new queen is not asked about.
  EXPECT_FALSE(position->CanBlackCaptureOfficerAfterMove(SquareOf("g7"), SquareOf("h8")));
  EXPECT_TRUE(HasSameRecord(*position, before));
  // The bishop on f6 falls to the pawn.
  EXPECT_TRUE(position->CanBlackCaptureOfficerAfterMove(SquareOf("b2"), SquareOf("f6")));
  EXPECT_TRUE(HasSameRecord(*position, before));
}

TEST(CaptureTerms, SafeCaptureOfABlackFigureUnderOneColourPlay) {
  // The knight on d4 stands on a dark square (file + rank even).
  TOwnedChessboard position = Placed("Kh1 Rd1 ka8 nd4");
  EXPECT_TRUE(position->CanWhiteSafelyCaptureBlackFigure());
  position->m_OneColorPlayMode = 1;
  EXPECT_FALSE(position->CanWhiteSafelyCaptureBlackFigure());
  position->m_OneColorPlayMode = 2;
  EXPECT_TRUE(position->CanWhiteSafelyCaptureBlackFigure());
}

TEST(CaptureTerms, SafeCaptureWithCheckOrMateThreat) {
  EXPECT_TRUE(Placed("Kh1 Rd1 kd8 nd4")->HasWhiteSafeCaptureWithThreat());   // Rxd4+
  EXPECT_FALSE(Placed("Kh1 Rd1 ka8 nd4")->HasWhiteSafeCaptureWithThreat());  // no check, no threat
  EXPECT_FALSE(Placed("Kh1 Rd1 kd8 nd4 pe5")->HasWhiteSafeCaptureWithThreat());  // taken back
}

TEST(CaptureTerms, BlackMoveCoveringASquare) {
  struct TCase {
    const char* figures;
    bool bCovered;
  };
  const TCase cases[] = {
      // The knight of e5 reaches c4 or c6, which the rook attacks, with no guard there ...
      {"Kh1 Rc1 kh8 ne5", false},
      // ... a pawn guards c4.
      {"Kh1 Rc1 kh8 ne5 pb5", true},
      // Another figure moves to attack e5.
      {"Kh1 kh8 ne5 ra7", true},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = Placed(c.figures, 8);
    EXPECT_EQ(position->HasBlackMoveCoveringSquare(SquareOf("e5")), c.bCovered) << c.figures;
  }
}
