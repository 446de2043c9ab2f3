/*
 * Tests queries and moves that work on the position itself. The first test expects an attack probe
 * to leave the record as it found it; the second plays special moves in place and goes back by
 * assigning a saved copy. The last one checks the black king's flight count together with the two
 * shape flags it may write.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/positions.h"

namespace {

// Every member a move in place changes.
bool SameRecord(const TChessboard& a, const TChessboard& b) {
  // The lists are compared byte for byte, so a probe that puts the right figures back in another
  // order also counts as a difference.
  return std::memcmp(a.m_Board, b.m_Board, sizeof a.m_Board) == 0 &&
         std::memcmp(a.m_aFigureCounts, b.m_aFigureCounts, sizeof a.m_aFigureCounts) == 0 &&
         std::memcmp(a.m_aWhiteRooks, b.m_aWhiteRooks, sizeof a.m_aWhiteRooks) == 0 &&
         std::memcmp(a.m_aWhiteBishops, b.m_aWhiteBishops, sizeof a.m_aWhiteBishops) == 0 &&
         std::memcmp(a.m_aWhiteKnights, b.m_aWhiteKnights, sizeof a.m_aWhiteKnights) == 0 &&
         a.m_WhiteQueen == b.m_WhiteQueen && a.m_bFigureListsValid == b.m_bFigureListsValid &&
         a.m_WhiteKing.Square() == b.m_WhiteKing.Square() && a.m_BlackKing.Square() == b.m_BlackKing.Square() &&
         a.m_wFlags2 == b.m_wFlags2 && a.m_WhiteKingChecker == b.m_WhiteKingChecker &&
         a.m_BlackKingChecker == b.m_BlackKingChecker && a.m_LastMove.IsSameMove(b.m_LastMove);
}

}  // namespace

TEST(InPlaceProbe, AttackAfterAMoveAndTheRecordRestored) {
  // The rook a1 sees past its king only once the king has gone.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/K7/R7 w - -");
  const TChessboard before = [&] {
    TChessboard copy;
    copy = *position;
    return copy;
  }();
  const int a3 = SquareOf("a3"), a1 = SquareOf("a1");
  EXPECT_FALSE(position->IsSquareAttackedByFigureAt(a3, a1));
  // The arguments are the target, the attacker, then the move's from and to squares: Ka2-b3
  // empties a2, the only square between a1 and a3.
  EXPECT_TRUE(position->DoesFigureAttackSquareAfterMoveBySquares(a3, a1, SquareOf("a2"), SquareOf("b3")));
  EXPECT_TRUE(SameRecord(before, *position));
}

TEST(InPlaceProbe, PlaysEnPassantPromotionAndCastling) {
  TOwnedChessboard enPassant = FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  TChessboard saved;
  saved = *enPassant;
  enPassant->PlayMoveInPlace(MakeMove("e5d6"));
  // The captured pawn stands on d5, not on the target d6, so it has to be removed separately.
  EXPECT_EQ(enPassant->m_Board[SquareOf("d5")], EMPTY);
  EXPECT_EQ(enPassant->m_Board[SquareOf("d6")], WHITE_PAWN);
  EXPECT_EQ(enPassant->m_aFigureCounts[FC_BLACK_PAWNS], 0);
  *enPassant = saved;

  TOwnedChessboard promotion = FENPosition("4k3/1P6/8/8/8/8/8/4K3 w - -");
  saved = *promotion;
  // Without a letter the pawn becomes a queen, which checks e8 along the empty c8 and d8; the move
  // b7b8n further down makes a knight.
  promotion->PlayMoveInPlace(MakeMove("b7b8"));
  EXPECT_EQ(promotion->m_Board[SquareOf("b8")], WHITE_QUEEN);
  EXPECT_EQ(promotion->m_BlackKingChecker, SquareOf("b8"));
  *promotion = saved;
  promotion->PlayMoveInPlace(MakeMove("b7b8n"));
  EXPECT_EQ(promotion->m_Board[SquareOf("b8")], WHITE_KNIGHT);
  *promotion = saved;

  TOwnedChessboard castling = FENPosition("5k2/8/8/8/8/8/8/4K2R w K -");
  castling->PlayMoveInPlace(MakeMove("e1g1"));
  EXPECT_EQ(castling->m_Board[SquareOf("f1")], WHITE_ROOK);
  // The checker is the rook on its new square, looking up the open f-file to f8, not the king that
  // made the move.
  EXPECT_EQ(castling->m_BlackKingChecker, SquareOf("f1"));
}

// The pair flag is expected only in the rows with two flights, the line flag only in the row with
// three. In the first row the rook also covers f4 through the king, so 8 - 2 = 6.
TEST(BlackKingFlightsWithShape, CoverOfTheKingsBox) {
  struct Case {
    const char* fen;
    int flights;
    int pairFlag;  // -1: not written
    int lineFlag;
  } cases[] = {
      {"8/8/8/8/R3k3/8/8/7K w - -", 6, -1, -1},          // the rook holds the rank on both sides
      {"8/8/8/4k3/8/4N3/8/7K w - -", 6, -1, -1},         // the knight reaches d5 and f5 only
      {"8/8/8/3Qk3/8/8/8/7K w - -", 8, -1, -1},          // a queen is not looked at
      {"8/8/3pp3/3pkp2/4pp2/8/8/7K w - -", 2, 1, -1},    // d4 and f6: opposite corners
      {"8/8/3ppp2/3pkp2/5p2/8/8/7K w - -", 2, 0, -1},    // d4 and e4 side by side
      {"8/8/8/3pkp2/3ppp2/8/8/7K w - -", 3, -1, 1},      // the whole rank above
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    // Both flags start at 255, a value no row expects to be written, so a flag left alone can be
    // told from one set to 0.
    uint8_t pairFlag = 255, lineFlag = 255;
    EXPECT_EQ(position->CountBlackKingFlightSquaresWithShape(pairFlag, lineFlag), c.flights) << c.fen;
    EXPECT_EQ(pairFlag, c.pairFlag < 0 ? 255 : c.pairFlag) << c.fen;
    EXPECT_EQ(lineFlag, c.lineFlag < 0 ? 255 : c.lineFlag) << c.fen;
  }
}
