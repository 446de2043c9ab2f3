/*
 * Checks the tests around pins and checks: the box of queen and rook squares built from a diagonal
 * pin, the white pawns and rooks that can support a pin, whether White wins a figure by pinning
 * it, and whether Black has a safe check after a given white move. The box is not returned but
 * written into the position's search data, so it is read there after the call. The last two
 * questions are put through tables of positions, and each row also compares the FEN before and
 * after the call, since the board must come back unchanged.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(QueenBox, RecordOfTheQueenPinningARook) {
  // The queen e5 pins the rook g7 to the king h8; the king's reflection is b2.
  TOwnedChessboard pin = FENPosition("7k/6r1/8/4Q3/8/8/8/K7 w - -");
  // The queen stands in the middle of the box. From h8 to e5 is three files and three ranks, and
  // three more lead to b2; the remaining corners are h2 and b8. A corner that fails stays
  // NO_SQUARE, while entry 3 keeps the queen's present square.
  pin->ComputeQueenPinRecord(SquareOf("e5"));
  const TQueenRookPattern &record = pin->m_pSearchData->m_QueenRookPattern;
  EXPECT_EQ(record.m_aQueenSquares[0], SquareOf("b2"));
  EXPECT_EQ(record.m_aQueenSquares[3], SquareOf("e5"));
  EXPECT_EQ(record.m_aQueenSquares[1], NO_SQUARE) << "from h2 the queen leaves the king g8";
  EXPECT_EQ(record.m_aQueenSquares[2], NO_SQUARE) << "from b8 the queen leaves the king h7";
  // Each rook square is the king's neighbour towards one corner: g7 towards b2, h7 towards h2, g8
  // towards b8. The last two are filled in although the queen squares with the same index are
  // empty.
  EXPECT_EQ(record.m_aRookSquares[0], SquareOf("g7"));
  EXPECT_EQ(record.m_aRookSquares[1], SquareOf("h7"));
  EXPECT_EQ(record.m_aRookSquares[2], SquareOf("g8"));

  // Without a rook on the diagonal only the queen's own square is kept.
  TOwnedChessboard free = FENPosition("7k/8/8/4Q3/8/8/8/K7 b - -");
  free->ComputeQueenPinRecord(SquareOf("e5"));
  const TQueenRookPattern &freeRecord = free->m_pSearchData->m_QueenRookPattern;
  EXPECT_EQ(freeRecord.m_aQueenSquares[0], NO_SQUARE);
  EXPECT_EQ(freeRecord.m_aQueenSquares[3], SquareOf("e5"));
  // Off the king's diagonals there is no box at all.
  TOwnedChessboard file = FENPosition("7k/6r1/8/5Q2/8/8/8/K7 w - -");
  file->ComputeQueenPinRecord(SquareOf("f5"));
  EXPECT_EQ(file->m_pSearchData->m_QueenRookPattern.m_aQueenSquares[3], NO_SQUARE);
}

TEST(PinWins, WhitePawnsAndLineFiguresForThePin) {
  // The knight d5: the pawn c3 steps to c4, or the pawn e2 double-steps to e4.
  TOwnedChessboard pawns = FENPosition("4k3/8/8/3n4/8/2P5/4P3/4K3 w - -");
  // The second and third arguments are the ends of the pin line, which a guarding pawn must not
  // block. With a8 given twice there is nothing between them, so both c4 and e4 are allowed.
  EXPECT_TRUE(pawns->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("a8"), SquareOf("a8")));
  // c4 lies on the pin line between b3 and e6; e4 is still open.
  EXPECT_TRUE(pawns->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("b3"), SquareOf("e6")));
  TOwnedChessboard single = FENPosition("4k3/8/8/3n4/8/2P5/8/4K3 w - -");
  EXPECT_FALSE(single->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("b3"), SquareOf("e6")));
  // The pawn e2 covers d3 already, but the question is about a pawn move: a new guard would have
  // to arrive on the second rank, which no pawn can do.
  EXPECT_FALSE(pawns->CanWhitePawnGuardSquare(SquareOf("d3"), SquareOf("a8"), SquareOf("a8"))) << "the third rank";
  // No black figure attacks e4 in either position, so the answer turns on White's own guard of
  // that square.
  EXPECT_FALSE(pawns->CanWhitePawnAdvanceSafelyTo(SquareOf("e4"))) << "nothing would take back on e4";
  TOwnedChessboard backed = FENPosition("4k3/8/8/3n4/8/3P4/4P3/4K3 w - -");
  EXPECT_TRUE(backed->CanWhitePawnAdvanceSafelyTo(SquareOf("e4"))) << "the pawn d3 takes back";

  TOwnedChessboard rooks = FENPosition("4k3/8/8/8/R6R/8/8/4K3 w - -");
  uint8_t squares[4];
  // File and rank count from 0, so 3, 3 is d4. The list may be nullptr when only the count is
  // wanted, as in the calls below.
  EXPECT_EQ(rooks->ListWhiteRooksReachingSquare(3, 3, squares), 2);
  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/8/4R3/4K3 w - -");
  EXPECT_EQ(pinned->ListWhiteRooksReachingSquare(4, 3, nullptr), 1) << "along its pin line";
  EXPECT_EQ(pinned->ListWhiteRooksReachingSquare(0, 1, nullptr), 0) << "off it";
}

TEST(PinWins, WinningABlackFigureByAPin) {
  // Neighbouring rows mostly differ by one figure, so each isolates one condition. A pin alone is
  // not enough: the figure must lack a guard or be attacked by a pawn, and the pinning rook must
  // not be lost for nothing. The queen e5 can take along the pin line, so she falls only when a
  // second rook takes back.
  struct Case {
    const char *fen;
    const char *figure;
    bool wins;
    const char *why;
  } cases[] = {
      {"4k3/8/8/4n3/R7/8/8/6K1 w - -", "e5", true, "Ra4-e4 pins the knight, which nothing can guard"},
      {"4k3/8/8/3pn3/R7/8/8/6K1 w - -", "e5", false, "the pawn d5 takes the rook on e4"},
      {"4k3/8/3p4/4n3/R7/8/8/6K1 w - -", "e5", false, "the pawn d6 holds the knight"},
      {"4k3/8/7r/4n3/R7/8/8/6K1 w - -", "e5", false, "the rook h6 comes to guard the knight"},
      {"4k3/8/7r/4n3/R7/3P4/8/6K1 w - -", "e5", true, "guarded or not, the knight falls to d3-d4"},
      {"4k3/8/8/4q3/R7/8/8/6K1 w - -", "e5", false, "the queen takes the lone rook on e4"},
      {"4k3/8/8/4q3/R6R/8/8/6K1 w - -", "e5", true, "a second rook takes back on e4"},
      {"4k3/4r3/8/8/R7/8/8/6K1 w - -", "e7", false, "a rook on the king's file cannot be pinned there"},
      {"4k3/5b2/8/7B/8/8/8/6K1 w - -", "f7", false, "nor a bishop on the king's diagonal"},
      {"k7/8/8/3n4/8/8/6B1/6K1 w - -", "d5", true, "Bg2-e4 pins the knight on the king's diagonal"},
      {"k7/8/8/3n4/8/8/7B/6K1 w - -", "d5", false, "the bishop h2 stands on the king's other colour"},
      {"4k3/8/8/4n3/8/4N3/8/4R1K1 w - -", "e5", true, "the knight e3 steps off and uncovers the rook"},
      {"4k3/8/3p4/4n3/8/4N3/8/4R1K1 w - -", "e5", false, "the uncovered pin meets a defended knight"},
  };
  for (const Case &c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const std::string before = position->GetFEN(true);
    EXPECT_EQ(position->CanWhiteWinFigureByPin(SquareOf(c.figure)), c.wins) << c.fen << ": " << c.why;
    EXPECT_EQ(position->GetFEN(true), before) << "the position is restored";
  }
}

TEST(PinWins, BlackSafeChecksAfterAWhiteMove) {
  // The figure named is the one that moves, but the check may come from another: the bishop g5
  // opens the file for the rook g8, and castling brings the rook to d8. In the second row White
  // cannot answer two checks with one capture; in the third the pawn f2 shuts out the bishop's
  // check, so a single capture on g8 is enough.
  struct Case {
    const char *fen;
    const char *figure;
    const char *move;
    bool checks;
    const char *why;
  } cases[] = {
      {"4k1r1/8/8/6b1/8/8/P2P4/6K1 w - -", "g5", "a2a3", true, "Be3+ is taken, but the bishop unmasks the rook g8"},
      {"4k1rR/8/8/6b1/8/8/P2P4/6K1 w - -", "g5", "a2a3", true, "Be3 is a double check: the rook h8 cannot take"},
      {"4k1rR/8/8/6b1/8/8/P2P1P2/6K1 w - -", "g5", "a2a3", false, "the rook h8 takes the unmasked rook"},
      {"4k3/8/8/6n1/8/R7/8/6K1 w - -", "g5", "a3b3", false, "the rook takes on f3 and on h3"},
      {"4k3/8/8/6n1/8/R7/8/6K1 w - -", "g5", "a3a4", true, "the move is played: from a4 the rook sees neither"},
      {"4k3/8/8/8/8/8/1p5P/4K3 w - -", "b2", "h2h3", true, "b1=Q checks along the first rank"},
      {"4k3/8/8/8/8/8/1p1N3P/4K3 w - -", "b2", "h2h3", false, "the knight d2 takes the new queen"},
      {"r3k2r/8/8/8/8/8/7P/3K4 w - -", "e8", "h2h3", true, "0-0-0 puts the rook on d8 against the king d1"},
      {"rn2k2r/8/8/8/8/8/7P/3K4 w - -", "e8", "h2h3", false, "b8 is occupied: no queen-side castling"},
      {"r3k2r/8/8/8/8/8/7P/3K4 w - -", "e8", "d1c1", false, "the king left the d-file"},
  };
  for (const Case &c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const std::string before = position->GetFEN(true);
    // The white move is passed in, not played beforehand; the method has to judge the board after
    // it and then take it back.
    EXPECT_EQ(position->CanBlackFigureGiveSafeCheckAfterMove(SquareOf(c.figure), MakeMove(c.move)), c.checks)
        << c.fen << " after " << c.move << ": " << c.why;
    EXPECT_EQ(position->GetFEN(true), before) << "the position is restored";
  }
}
