/*
 * Covers attacker search, simple position questions, the black pass, move history and stepwise
 * move generation. Static questions are asked straight of a FEN position, while history questions
 * first play moves and follow the child returned by each one. Where a call writes through a
 * reference or into the search data, the test plants a recognisable value beforehand, so that a
 * write, a reset or an untouched value shows up. FEN and move depth have to agree: an even
 * m_nMoves belongs to Black.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(AttackerFind, PinnedAttackersMarkedOrSkipped) {
  // The pawn d5 attacks e4 but is pinned to the king on the d-file; the knight f6 is free.
  TOwnedChessboard position = FENPosition("3k4/8/5n2/3p4/8/8/8/3RK3 b - -");
  uint8_t attacker = 0;
  ASSERT_TRUE((position->FindBlackAttackerOfSquare<NoKing, MarkPinned>(4, 3, attacker)));
  // The result packs two facts into one number: the attacker's square, plus ATTACKER_PINNED when
  // it is pinned. A caller using MarkPinned must take the mark off before using the value as a
  // square.
  EXPECT_EQ(attacker, SquareOf("d5") + ATTACKER_PINNED);
  ASSERT_TRUE((position->FindBlackAttackerOfSquare<NoKing, SkipPinned>(4, 3, attacker)));
  EXPECT_EQ(attacker, SquareOf("f6"));
  // Nothing black attacks a1, so the search fails and must leave the output as it was; 77 makes a
  // stray write visible.
  attacker = 77;
  EXPECT_FALSE((position->FindBlackAttackerOfSquare<NoKing, SkipPinned>(0, 0, attacker)));
  EXPECT_EQ(attacker, 77);
}

TEST(LastMovedFigure, WinningWhatJustMoved) {
  // A black rook steps next to an unpinned white pawn: White wins it.
  TOwnedChessboard rook = FENPosition("4k3/8/8/8/r7/8/1P6/4K3 b - -", 10);
  // On a3 the rook stands under attack from the pawn b2. On a5 no white figure attacks it, so
  // there is nothing to win.
  EXPECT_TRUE(Play(*rook, "a4a3").m_pChild->CanSideToMoveWinLastMovedFigure());
  EXPECT_FALSE(Play(*rook, "a4a5").m_pChild->CanSideToMoveWinLastMovedFigure());
  // After a capture nothing is won back by this test.
  TOwnedChessboard capture = FENPosition("4k3/8/8/8/r7/P7/8/4K3 b - -", 10);
  EXPECT_FALSE(Play(*capture, "a4a3").m_pChild->CanSideToMoveWinLastMovedFigure());
}

TEST(PositionPredicates, CountsAndReaches) {
  TOwnedChessboard position = FENPosition("4k3/2P5/8/8/8/8/7P/RN2K3 w - -");
  EXPECT_EQ(position->FindLastWhitePawnSquare(), SquareOf("c7"));
  // Of the two neighbours of a1, b1 holds White's own knight and a2 is empty, which leaves 1.
  EXPECT_EQ(position->CountOrthogonalNeighboursNotOwn(SquareOf("a1")), 1);
  // A knight on a1 has two targets, b3 and c2. With pawns on both the answer is true; with the
  // king on c2 it turns on the last argument, which decides whether a king counts.
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/1p6/2p5/N3K3 w - -")->AreAllKnightSquaresBlack(0, 0, false));
  TOwnedChessboard kingOnC2 = FENPosition("8/8/8/8/8/1p6/2k5/N3K3 b - -");
  EXPECT_FALSE(kingOnC2->AreAllKnightSquaresBlack(0, 0, false));
  EXPECT_TRUE(kingOnC2->AreAllKnightSquaresBlack(0, 0, true));

  TOwnedChessboard zone = FENPosition("8/8/8/4k3/8/8/8/K6R w - -");
  // From d4 a rook's lines cross zone squares without hitting the king, which gives 1. On d5 it
  // shares the king's rank and gives 2, and from a1 neither line touches the zone.
  EXPECT_EQ(zone->GetRookLineReachToBlackKingZone(SquareOf("d4")), 1);
  EXPECT_EQ(zone->GetRookLineReachToBlackKingZone(SquareOf("d5")), 2);
  EXPECT_EQ(zone->GetRookLineReachToBlackKingZone(SquareOf("a1")), 0);
}

TEST(PositionPredicates, RookConfinesTheBlackKing) {
  // The rook a7 bars the whole seventh rank, and a bishop on c7 breaks that line. A rook on e7 can
  // be taken by the king unless, as in the last case, the white king on d6 guards it.
  EXPECT_TRUE(FENPosition("4k3/R7/8/8/8/8/8/4K3 b - -", 10)->DoesWhiteRookConfineBlackKing());
  EXPECT_FALSE(FENPosition("4k3/R1b5/8/8/8/8/8/4K3 b - -", 10)->DoesWhiteRookConfineBlackKing());
  EXPECT_FALSE(FENPosition("4k3/4R3/8/8/8/8/8/4K3 b - -", 10)->DoesWhiteRookConfineBlackKing());
  EXPECT_TRUE(FENPosition("4k3/4R3/3K4/8/8/8/8/8 b - -", 10)->DoesWhiteRookConfineBlackKing());
}

TEST(PlySlotCopies, BlackPassIntoTheChildSlot) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/3QK3 b - -", 6);
  // Both values are planted: the pass must clear the cut depth at index 5, the child's m_nMoves,
  // but carry the priority over into the child.
  position->m_pSearchData->m_awFFMCutDepth[5] = 9;
  position->m_LastMove.m_Priority = 3;
  TChessboard& passed = position->PlayBlackPassOnNextPly();
  EXPECT_EQ(&passed, &position->m_pSearchData->m_pPlyStack[6]);
  EXPECT_EQ(passed.m_nMoves, 5);
  // The pass is recorded as a move of the black king from e8 to e8.
  EXPECT_EQ(passed.m_LastMove.m_From, SquareOf("e8"));
  EXPECT_EQ(passed.m_LastMove.m_To, SquareOf("e8"));
  EXPECT_EQ(passed.m_LastMove.m_Priority, 3);
  EXPECT_EQ(position->m_pSearchData->m_awFFMCutDepth[5], 0);
  EXPECT_EQ(position->m_nMoves, 6);

  // The queen checks along the open e-file, so the returned position keeps m_nMoves at 6, and the
  // mate question is answered with false.
  TOwnedChessboard checked = FENPosition("4k3/8/8/8/8/8/8/4QK2 b - -", 6);
  EXPECT_EQ(checked->PlayBlackPassOnNextPly().m_nMoves, 6);  // no pass in check
  EXPECT_FALSE(checked->HasWhiteMateInOneAfterBlackPass());
}

TEST(PlySlotCopies, MateThreatAfterABlackPass) {
  // After the pass Ra8 is mate because the pawns f7, g7 and h7 shut the king in. With the pawn on
  // h6 the king has h7.
  EXPECT_TRUE(FENPosition("6k1/5ppp/8/8/8/8/8/R5K1 b - -", 2)->HasWhiteMateInOneAfterBlackPass());
  EXPECT_FALSE(FENPosition("6k1/5pp1/7p/8/8/8/8/R5K1 b - -", 2)->HasWhiteMateInOneAfterBlackPass());
}

TEST(LineHistory, PromotedFiguresAreTracedToTheirPawn) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/7K/1p6/7R b - -", 10);
  TChessboard* line = &*position;
  for (const char* move : {"b2b1q", "h1h2", "b1b5"}) {
    TPlayed played = Play(*line, move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << move;
    line = played.m_pChild;
  }
  // The queen on b5 is followed back through b1 to the pawn move from b2. The king e8 has not
  // moved and has no such origin.
  EXPECT_TRUE(line->IsFigureFromBlackPawnMove(SquareOf("b5")));
  EXPECT_FALSE(line->IsFigureFromBlackPawnMove(SquareOf("e8")));

  TOwnedChessboard promotion = FENPosition("4k3/P7/8/8/8/8/8/4K3 w - -", 10);
  TChessboard* after = Play(*promotion, "a7a8q").m_pChild;
  // Black's reply answers the check along the eighth rank and puts one move between the promotion
  // and the question. The second line shows that promoting to a rook does not count.
  after = Play(*after, "e8d7").m_pChild;
  EXPECT_TRUE(after->HasWhitePromotedToQueenRecently());
  TOwnedChessboard rook = FENPosition("4k3/P7/8/8/8/8/8/4K3 w - -", 10);
  TChessboard* afterRook = Play(*rook, "a7a8r").m_pChild;
  afterRook = Play(*afterRook, "e8d7").m_pChild;
  EXPECT_FALSE(afterRook->HasWhitePromotedToQueenRecently());
}

TEST(IncrementalMoveGeneration, OneFigureAtATime) {
  // The bishop c1 has no move and is passed over within the same call.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/1P1P4/2B1K3 w - -");
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0, resume = 0;
  ASSERT_TRUE(position->GenerateNextWhiteFigureMoves(moves, count, resume));
  // Squares are scanned upwards, so the king e1 is the first figure with a move after c1. The
  // resume value is one past it, where the next call takes up the scan.
  EXPECT_EQ(resume, SquareOf("e1") + 1);
  TOwnedChessboard checked = FENPosition("4k3/8/8/8/8/8/8/r3K3 w - -");
  count = 5;
  resume = 0;
  // In check the call returns false but still delivers moves: count rises above the planted 5. A
  // caller must therefore look at count as well as at the result.
  EXPECT_FALSE(checked->GenerateNextWhiteFigureMoves(moves, count, resume));
  EXPECT_GT(count, 5);
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/2B5/8/B3K3 w - -")->AreWhiteBishopsOnSameColour());
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/BB2K3 w - -")->AreWhiteBishopsOnSameColour());
}
