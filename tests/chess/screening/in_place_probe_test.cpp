#include <gtest/gtest.h>

#include <cstring>

#include "support/positions.h"

namespace {

// Every member a move in place changes.
bool SameRecord(const TChessboard& a, const TChessboard& b) {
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
  EXPECT_TRUE(position->DoesFigureAttackSquareAfterMoveBySquares(a3, a1, SquareOf("a2"), SquareOf("b3")));
  EXPECT_TRUE(SameRecord(before, *position));
}

TEST(InPlaceProbe, PlaysEnPassantPromotionAndCastling) {
  TOwnedChessboard enPassant = FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6");
  TChessboard saved;
  saved = *enPassant;
  enPassant->PlayMoveInPlace(MakeMove("e5d6"));
  EXPECT_EQ(enPassant->m_Board[SquareOf("d5")], EMPTY);
  EXPECT_EQ(enPassant->m_Board[SquareOf("d6")], WHITE_PAWN);
  EXPECT_EQ(enPassant->m_aFigureCounts[FC_BLACK_PAWNS], 0);
  *enPassant = saved;

  TOwnedChessboard promotion = FENPosition("4k3/1P6/8/8/8/8/8/4K3 w - -");
  saved = *promotion;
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
  EXPECT_EQ(castling->m_BlackKingChecker, SquareOf("f1"));
}

TEST(BlackKingFlightsWithShape, CoverOfTheKingsBox) {
  struct Case {
    const char* fen;
    int flights;
    int pairFlag;  // -1: not written
    int lineFlag;
  } cases[] = {
      {"8/8/8/8/R3k3/8/8/7K b - -", 6, -1, -1},          // the rook holds the rank on both sides
      {"8/8/8/4k3/8/4N3/8/7K w - -", 6, -1, -1},         // the knight reaches d5 and f5 only
      {"8/8/8/3Qk3/8/8/8/7K b - -", 8, -1, -1},          // a queen is not looked at
      {"8/8/3pp3/3pkp2/4pp2/8/8/7K w - -", 2, 1, -1},    // d4 and f6: opposite corners
      {"8/8/3ppp2/3pkp2/5p2/8/8/7K w - -", 2, 0, -1},    // d4 and e4 side by side
      {"8/8/8/3pkp2/3ppp2/8/8/7K w - -", 3, -1, 1},      // the whole rank above
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    uint8_t pairFlag = 255, lineFlag = 255;
    EXPECT_EQ(position->CountBlackKingFlightSquaresWithShape(pairFlag, lineFlag), c.flights) << c.fen;
    EXPECT_EQ(pairFlag, c.pairFlag < 0 ? 255 : c.pairFlag) << c.fen;
    EXPECT_EQ(lineFlag, c.lineFlag < 0 ? 255 : c.lineFlag) << c.fen;
  }
}

TEST(InPlaceCaptures, CheckersAfterTheMove) {
  // The rook retreats along the file it checks on, White to move with the
  // king in check: one checker, not two, and the black rook may take it.
  TOwnedChessboard retreat = IllegalFENPosition("4k3/8/8/8/4R3/8/r7/7K w - -");
  TChessboard saved;
  saved = *retreat;
  retreat->PlayMoveInPlace(MakeMove("e4e2"));
  EXPECT_EQ(retreat->m_BlackKingChecker, SquareOf("e2"));
  *retreat = saved;
  EXPECT_TRUE(retreat->CanBlackCaptureOnSquareAfterMove(SquareOf("e2"), MakeMove("e4e2")));
  EXPECT_TRUE(SameRecord(saved, *retreat));

  // The bishop unmasks the rook; checking itself as well it makes a double
  // check, and the knight on a7 may not take it.
  TOwnedChessboard battery = FENPosition("4k3/n7/8/8/4B3/8/8/4R2K w - -");
  saved = *battery;
  battery->PlayMoveInPlace(MakeMove("e4b7"));
  EXPECT_EQ(battery->m_BlackKingChecker, SquareOf("e1"));
  *battery = saved;
  battery->PlayMoveInPlace(MakeMove("e4c6"));
  EXPECT_EQ(battery->m_BlackKingChecker, CHECKER_DOUBLE);
  *battery = saved;
  EXPECT_FALSE(battery->CanBlackCaptureOnSquareAfterMove(SquareOf("c6"), MakeMove("e4c6")));
  EXPECT_TRUE(SameRecord(saved, *battery));
}

TEST(InPlaceCaptures, EnPassantCountsOnlyForTheSideToMove) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
  const TMove push = MakeMove("e2e4");
  EXPECT_FALSE(position->CanBlackCaptureOnSquareAfterMove(SquareOf("e4"), push));  // m_nMoves odd
  position->m_nMoves = 8;
  EXPECT_TRUE(position->CanBlackCaptureOnSquareAfterMove(SquareOf("e4"), push));
  // Both pawns would leave the rank of the black king in front of the rook.
  TOwnedChessboard pinned = FENPosition("8/8/8/8/R2p3k/8/4P3/4K3 w - -");
  pinned->m_nMoves = 8;
  EXPECT_FALSE(pinned->CanBlackCaptureOnSquareAfterMove(SquareOf("e4"), push));

  // White's twin after Black's double step needs a parent position.
  TOwnedChessboard start = FENPosition("4k3/3p4/8/4P3/8/8/8/4K3 b - -");
  TChessboard& child = PlyCopy(*start);
  child.m_nMoves = uint16_t(start->m_nMoves - 1);
  EXPECT_TRUE(child.CanWhiteCaptureOnSquareAfterMove(SquareOf("d5"), MakeMove("d7d5")));
  TOwnedChessboard root = FENPosition("4k3/3p4/8/4P3/8/8/8/4K3 w - -");
  EXPECT_FALSE(root->CanWhiteCaptureOnSquareAfterMove(SquareOf("d5"), MakeMove("d7d5")));
}

TEST(InPlaceCaptures, WhiteMayBlockASingleCheck) {
  // After Ra8-a1+ the bishop reaches c1 between the rook and the king, not
  // h6; the king steps to d2.
  TOwnedChessboard position = FENPosition("r3k3/8/8/8/5B2/8/8/4K3 b - -");
  const TMove check = MakeMove("a8a1");
  EXPECT_TRUE(position->CanWhiteCaptureOnSquareAfterMove(SquareOf("c1"), check));
  EXPECT_FALSE(position->CanWhiteCaptureOnSquareAfterMove(SquareOf("h6"), check));
  EXPECT_TRUE(position->CanWhiteCaptureOnSquareAfterMove(SquareOf("d2"), check));
  EXPECT_FALSE(position->CanWhiteCaptureOnSquareAfterMove(SquareOf("a1"), check));
}

TEST(InPlaceCaptures, LiftedFigureAndAttackerAfterTheMove) {
  // The knight on d3 shields the bishop from the rook.
  TOwnedChessboard shield = FENPosition("4k3/8/8/8/8/r2N1B2/8/4K3 w - -");
  const int f3 = SquareOf("f3");
  EXPECT_FALSE(shield->CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(f3), RankOf(f3), SquareOf("e4")));
  EXPECT_TRUE(shield->CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(f3), RankOf(f3), SquareOf("d3")));

  // Lifting the first of two listed rooks brings the list back swapped, all else as before.
  TOwnedChessboard rooks = FENPosition("4k3/8/8/8/2p5/3R4/8/R3K3 w - -");
  TChessboard saved;
  saved = *rooks;
  EXPECT_TRUE(rooks->CanBlackCaptureOnSquareAfterLiftingFigure(3, 2, SquareOf("a1")));
  EXPECT_EQ(std::memcmp(saved.m_Board, rooks->m_Board, sizeof saved.m_Board), 0);
  EXPECT_EQ(std::memcmp(saved.m_aFigureCounts, rooks->m_aFigureCounts, sizeof saved.m_aFigureCounts), 0);
  EXPECT_EQ(rooks->m_aWhiteRooks[0], saved.m_aWhiteRooks[1]);
  EXPECT_EQ(rooks->m_aWhiteRooks[1], saved.m_aWhiteRooks[0]);
  EXPECT_EQ(rooks->m_BlackKingChecker, saved.m_BlackKingChecker);
  EXPECT_TRUE(rooks->m_LastMove.IsSameMove(saved.m_LastMove));

  // After Be2-d3 the rook reaches d3 only with the knight on b3 lifted.
  TOwnedChessboard blocked = FENPosition("4k3/8/8/8/8/rN6/4B3/4K3 w - -");
  saved = *blocked;
  EXPECT_FALSE(blocked->CanBlackCaptureOnSquareAfterMove(SquareOf("d3"), MakeMove("e2d3")));
  EXPECT_TRUE(blocked->CanBlackCaptureOnSquareAfterMoveWithFigureLifted(3, 2, MakeMove("e2d3"), SquareOf("b3")));
  EXPECT_TRUE(SameRecord(saved, *blocked));

  TOwnedChessboard pawn = FENPosition("4k3/8/8/8/2p5/8/4B3/4K3 w - -");
  saved = *pawn;
  uint8_t attacker = 255;
  EXPECT_TRUE(pawn->FindBlackAttackerOfSquareAfterMove(3, 2, attacker, MakeMove("e2d3")));
  EXPECT_EQ(attacker, SquareOf("c4"));
  EXPECT_TRUE(SameRecord(saved, *pawn));
}
