/*
 * Plays white moves and checks both the verdict and the record left behind. Some moves are refused
 * because they are illegal, others because the material left could no longer mate or because a
 * play mode forbids them. For moves that are made, the tests look at the checker of the black
 * king, the figure lists and counts, the capture record and the flags. Moves are played on a child
 * position, so one parent can serve several of them.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(WhiteMove, CheckerComesFromTheMoveAlone) {
  // Bishop a1 and rook d4 against the king h8: the rook checks along the
  // eighth rank and opens the diagonal, or opens the diagonal alone.
  TOwnedChessboard position = FENPosition("7k/8/8/8/3R4/8/8/B3K3 w - -");
  TPlayed toEighth = Play(*position, "d4d8");
  ASSERT_EQ(toEighth.m_nResult, MM_MADE);
  EXPECT_EQ(toEighth.m_pChild->m_BlackKingChecker, CHECKER_DOUBLE);
  TPlayed toFifth = Play(*position, "d4d5");
  ASSERT_EQ(toFifth.m_nResult, MM_MADE);
  // The checker is the bishop whose line was opened, not the rook that moved: from d5 the rook
  // does not attack h8.
  EXPECT_EQ(toFifth.m_pChild->m_BlackKingChecker, SquareOf("a1"));
  EXPECT_EQ(toFifth.m_pChild->m_WhiteKingChecker, CHECKER_NONE);
  EXPECT_EQ(toFifth.m_pChild->m_nMoves, position->m_nMoves - 1);
}

TEST(WhiteMove, RookMovingAwayAlongItsFileChecksOnce) {
  // The rook checks already with White to move: the line behind its old
  // square leads back to the rook itself.
  TOwnedChessboard position = IllegalFENPosition("4k3/8/8/8/4R3/8/8/K7 w - -");
  // Counting the direct check and the opened line separately would find the same rook twice and
  // give CHECKER_DOUBLE.
  EXPECT_EQ(Play(*position, "e4e2").m_pChild->m_BlackKingChecker, SquareOf("e2"));
}

TEST(WhiteMove, PinsAndEnPassantExposure) {
  // Both pawns leave the fifth rank: the rook h5 would take the king a5.
  TOwnedChessboard rank = FENPosition("8/8/8/K2pP2r/8/8/8/7k w - d6");
  EXPECT_EQ(Play(*rank, "e5d6").m_nResult, MM_NOTMADE);
  // The bishop stands between its king on b2 and the queen on g7. On e5 it still blocks the
  // diagonal; on c5 it leaves the king open.
  TOwnedChessboard pinned = FENPosition("7k/6q1/8/8/3B4/8/1K6/8 w - -");
  EXPECT_EQ(Play(*pinned, "d4e5").m_nResult, MM_MADE);  // along the pin line
  EXPECT_EQ(Play(*pinned, "d4c5").m_nResult, MM_NOTMADE);
}

TEST(WhiteMove, EnPassantIsMarkedInThePriorityByte) {
  TOwnedChessboard position = FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  TChessboard& child = PlyCopy(*position);
  TMove move = MakeMove("e5d6");
  // The move maker must overwrite whatever priority the move came with. The mark 1 goes into the
  // caller's move as well as into m_LastMove, so the caller's old value is lost.
  move.m_Priority = 42;
  ASSERT_EQ(child.MakeWhiteMove(move), MM_MADE);
  EXPECT_EQ(move.m_Priority, 1);
  EXPECT_EQ(child.m_LastMove.m_Priority, 1);
  EXPECT_EQ(child.m_Board[SquareOf("d5")], EMPTY);
  EXPECT_EQ(child.m_aFigureCounts[FC_BLACK_PAWNS], 0);
  EXPECT_EQ(child.m_pSearchData->m_aBlackCaptureSquares[0], SquareOf("d5"));
}

TEST(WhiteMove, CastlingMovesTheRookAndItsListEntry) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R3K2R w KQ -");
  TPlayed played = Play(*position, "e1g1");
  ASSERT_EQ(played.m_nResult, MM_MADE);
  const TChessboard& child = *played.m_pChild;
  EXPECT_EQ(child.m_Board[SquareOf("f1")], WHITE_ROOK);
  EXPECT_EQ(child.m_Board[SquareOf("h1")], EMPTY);
  EXPECT_EQ(child.m_WhiteKing.Square(), SquareOf("g1"));
  // Either place will do, as the order within the list is not part of what is checked.
  EXPECT_TRUE(child.m_aWhiteRooks[0] == SquareOf("f1") || child.m_aWhiteRooks[1] == SquareOf("f1"));
}

TEST(WhiteMove, CastlingNeedsTheRookUntouchedInTheLine) {
  TOwnedChessboard position = FENPosition("4k3/p7/8/8/8/8/8/4K2R w K -");
  TChessboard* line = &*position;
  // The rook goes to h2 and back, so the board looks ready for castling again; only the moves
  // played in between tell that the right is gone.
  for (const char* move : {"h1h2", "a7a6", "h2h1", "a6a5"}) {
    TPlayed played = Play(*line, move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << move;
    line = played.m_pChild;
  }
  EXPECT_EQ(Play(*line, "e1g1").m_nResult, MM_NOTMADE);

  // A position of the search whose rook stands on h1 while the search's
  // owner position held something else there.
  TOwnedChessboard owner = FENPosition("4k3/8/8/8/8/8/8/4K1R1 w - -");
  TChessboard moved = MakePosition("Ke1 Rh1 ke8");
  moved.m_pSearchData = owner->m_pSearchData;
  // An odd number of moves left means that White is to move.
  moved.m_nMoves = 9;
  EXPECT_EQ(Play(moved, "e1g1").m_nResult, MM_NOTMADE);
  // The search data belongs to owner and was only borrowed, so the pointer is dropped before both
  // positions go out of scope.
  moved.m_pSearchData = nullptr;
}

TEST(WhiteMove, BishopsOfOneColourCannotTakeTheLastBlackFigure) {
  // b3 and d1 are both light squares. Taking the knight would leave a bare king against bishops of
  // one colour, which cannot mate, so the capture is refused though it is legal chess. With the
  // second bishop on dark c1 it is made.
  TOwnedChessboard sameColour = FENPosition("4k3/8/8/8/2n5/1B6/8/3BK3 w - -");
  EXPECT_EQ(Play(*sameColour, "b3c4").m_nResult, MM_NOTMADE);
  TOwnedChessboard bothColours = FENPosition("4k3/8/8/8/2n5/1B6/8/2B1K3 w - -");
  TPlayed played = Play(*bothColours, "b3c4");
  ASSERT_EQ(played.m_nResult, MM_MADE);
  EXPECT_TRUE(played.m_pChild->m_wFlags & F_BLACK_BARE_KING);
}

TEST(WhiteMove, WrongBishopFlagAfterCaptures) {
  // a8 is light: a bishop on dark squares cannot cover the a-pawn's promotion.
  TOwnedChessboard lightBishop = FENPosition("4k3/7p/8/8/2n5/1B6/P7/4K3 w - -");
  EXPECT_FALSE(Play(*lightBishop, "b3c4").m_pChild->m_wFlags2 & F2_WRONG_BISHOP_ENDING);
  TOwnedChessboard darkBishop = FENPosition("4k3/7p/8/8/1n6/2B5/P7/4K3 w - -");
  EXPECT_TRUE(Play(*darkBishop, "c3b4").m_pChild->m_wFlags2 & F2_WRONG_BISHOP_ENDING);
  // A capture by the a-pawn onto the b-file ends the rook-file ending.
  TOwnedChessboard pawnCapture = FENPosition("4k3/7p/8/8/8/1n6/P7/2B1K3 w - -");
  // Set by hand so that the test shows the capture clearing the flag, not merely failing to set
  // it.
  pawnCapture->m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
  EXPECT_FALSE(Play(*pawnCapture, "a2b3").m_pChild->m_wFlags2 & F2_WRONG_BISHOP_ENDING);
}

TEST(WhiteMove, CaptureOfAPromotedFigureLowersItsCount) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/1p6/R3K3 b - -", 10);
  TPlayed promoted = Play(*position, "b2b1q");
  ASSERT_EQ(promoted.m_nResult, MM_MADE);
  TChessboard& queenOnB1 = *promoted.m_pChild;
  EXPECT_EQ(queenOnB1.m_wFlags2 & F2_PROMOTED_BLACK_FIGURES, 1);
  // Puts the count at 2 and keeps the other flags, so that the capture has a step down to 1 to
  // show.
  queenOnB1.m_wFlags2 = (queenOnB1.m_wFlags2 & ~F2_PROMOTED_BLACK_FIGURES) | 2;
  EXPECT_EQ(Play(queenOnB1, "a1b1").m_pChild->m_wFlags2 & F2_PROMOTED_BLACK_FIGURES, 1);
  queenOnB1.m_wFlags2 |= 3;  // three or more stay counted
  // The count stops at three when Black promotes, so 3 may stand for more figures than three;
  // lowering it could report too few.
  EXPECT_EQ(Play(queenOnB1, "a1b1").m_pChild->m_wFlags2 & F2_PROMOTED_BLACK_FIGURES, 3);
}

TEST(WhiteMove, FourthCaptureKeepsTheRecordOfThree) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/nnnn4/RRRR3K w - -", 15);
  TChessboard* line = &*position;
  // The king's steps between e8 and e7 only pass the turn back to White.
  for (const char* move : {"a1a2", "e8e7", "b1b2", "e7e8", "c1c2", "e8e7", "d1d2"}) {
    TPlayed played = Play(*line, move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << move;
    line = played.m_pChild;
  }
  EXPECT_EQ(line->m_nBlackFiguresCaptured, 3);
  EXPECT_EQ(line->m_aFigureCounts[FC_BLACK_KNIGHTS], 0);
  // The third record is still c2: the capture on d2 lowers the knight count but neither overwrites
  // a record nor runs past the third.
  EXPECT_EQ(line->m_pSearchData->m_aBlackCaptureSquares[2], SquareOf("c2"));
}

TEST(WhiteMove, OneColourPlayKeepsWhiteOnItsSquares) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/4P3/3QK3 w - -");
  position->m_OneColorPlayMode = 1;  // white squares only
  EXPECT_EQ(Play(*position, "d1d4").m_nResult, MM_NOTMADE);  // d4 is dark
  EXPECT_EQ(Play(*position, "d1b3").m_nResult, MM_MADE);
  // e2 and e4 are both light, so it is the double step itself that is refused, not the colour of
  // the target square.
  EXPECT_EQ(Play(*position, "e2e4").m_nResult, MM_NOTMADE);  // no double steps
}

TEST(WhiteMove, PromotionEntersTheBishopList) {
  TOwnedChessboard darkListed = FENPosition("7k/2P5/8/8/8/8/8/2B1K3 w - -");  // c1 dark, c8 light
  TPlayed entered = Play(*darkListed, "c7c8b");
  ASSERT_EQ(entered.m_nResult, MM_MADE);
  ASSERT_TRUE(entered.m_pChild->m_bFigureListsValid);
  EXPECT_EQ(entered.m_pChild->m_aWhiteBishops[1], SquareOf("c8"));
  EXPECT_EQ(entered.m_pChild->m_aFigureCounts[FC_WHITE_PAWNS], 0);
  EXPECT_EQ(entered.m_pChild->m_aFigureCounts[FC_WHITE_BISHOPS], 2);
  TOwnedChessboard lightListed = FENPosition("7k/2P5/8/8/8/8/8/4KB2 w - -");
  // The bishops on f1 and c8 are both light. In this case the lists are marked invalid, so code
  // reading them must look at m_bFigureListsValid first.
  EXPECT_FALSE(Play(*lightListed, "c7c8b").m_pChild->m_bFigureListsValid);
}

TEST(WhiteMove, KnightsCannotMateABareKingInTheMiddle) {
  TOwnedChessboard position = FENPosition("8/8/8/8/4k3/n7/8/1N4NK w - -", 5);
  // The capture would leave two knights against a bare king on e4, far from any edge.
  EXPECT_EQ(Play(*position, "b1a3").m_nResult, MM_NOTMADE);
}

TEST(WhiteMove, EdgeHeuristicRelaxesWhenTheLastOfficerFalls) {
  // Takes the knight d5, Black's last officer, with the given number of plies left and returns the
  // heuristics of the child. The relaxing is switched on and the strict mode off, so only the ply
  // count differs between the two calls: at 13 the edge rule gives way to a looser one, at 9 it
  // stays.
  auto captureWithPlies = [](uint16_t plies) {
    TOwnedChessboard position = FENPosition("4k3/8/8/3n4/8/8/8/K2Q4 w - -", plies);
    position->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
    TSearchData& data = *position->m_pSearchData;
    data.m_bAutoDynamicRelax = 1;
    data.m_bKeepKingStrict = 0;
    data.m_nMobileBlackOfficers = 1;
    TPlayed played = Play(*position, "d1d5");
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot be used in
    // a lambda that returns one.
    EXPECT_EQ(played.m_nResult, MM_MADE);
    return played.m_pChild->m_SpecialHeuristics;
  };
  EXPECT_EQ(captureWithPlies(13), SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK);
  EXPECT_EQ(captureWithPlies(9), SH_KEEPKINGONTHEEDGE);
}
