#include <gtest/gtest.h>

#include <vector>

#include "support/positions.h"

namespace {

std::vector<int> Entries(const uint8_t* list, int count) { return std::vector<int>(list, list + count); }

int Sq(const char* name) { return SquareOf(name); }

}  // namespace

TEST(AttackTests, KingAdjacencyAndWhatStandsOnTheSquare) {
  TChessboard board = MakePosition("Ka1 Nd4 kd6 pe7");
  EXPECT_TRUE(board.IsSquareAttackedByBlack(3, 5));   // the black king's own square
  EXPECT_TRUE(board.IsSquareAttackedByBlack(4, 6));   // a square holding a black figure
  EXPECT_FALSE(board.IsSquareAttackedByBlackExceptKing(4, 6));
  EXPECT_TRUE(board.IsSquareAttackedByBlack(3, 4));   // d5, by the king
  EXPECT_TRUE(board.IsSquareAttackedByBlack(5, 5));   // f6, by the pawn
  EXPECT_FALSE(board.IsSquareAttackedByBlack(3, 3));  // d4: the knight on it
}

TEST(AttackTests, LinesAreBlockedByAnyFigureButNotByTheTarget) {
  TChessboard board = MakePosition("Ka1 Pe3 kh8 re8 bh4");
  EXPECT_TRUE(board.IsSquareAttackedByBlack(4, 2));    // e3 holds a white pawn, the rook sees it
  EXPECT_FALSE(board.IsSquareAttackedByBlack(4, 1));   // e2 lies behind it
  EXPECT_TRUE(board.IsSquareAttackedByBlack(4, 0));    // e1 by the bishop
  EXPECT_FALSE(board.IsSquareAttackedByWhite(6, 6));
  EXPECT_TRUE(board.IsSquareAttackedByWhite(3, 3));    // d4 by the pawn
  EXPECT_TRUE(board.IsSquareAttackedByWhite(1, 1));    // b2 by the king
}

TEST(AttackTests, WhiteTrustsValidFigureListsAndRaysDoNot) {
  TChessboard board = MakePosition("Ke1 Rd1 Rh4 ka8");
  EXPECT_TRUE(board.IsSquareAttackedByWhite(7, 6));  // h7
  board.m_aWhiteRooks[1] = board.m_aWhiteRooks[0];   // a list that misses the h4 rook
  EXPECT_FALSE(board.IsSquareAttackedByWhite(7, 6));
  EXPECT_TRUE(board.IsSquareAttackedByWhiteByRays(7, 6));
  board.m_bFigureListsValid = 0;
  EXPECT_TRUE(board.IsSquareAttackedByWhite(7, 6));
}

TEST(AttackTests, WhiteListTestsSeeQueenRooksAndBishopsAlongTheirLines) {
  TChessboard board = MakePosition("Kh1 Qb3 Ra5 Bc1 ka8 pa4");
  ASSERT_EQ(board.m_bFigureListsValid, 1);
  for (int square = 0; square < 64; ++square)
    EXPECT_EQ(board.IsSquareAttackedByWhite(FileOf(square), RankOf(square)),
              board.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square)))
        << square;
}

TEST(AttackerLists, XRayBatteryIsListedFrontToBack) {
  TChessboard board = MakePosition("Kh1 Bd3 Qc2 Bb1 ka8");
  uint8_t list[16];
  EXPECT_EQ(Entries(list, board.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(4, 3, list)),
            (std::vector<int>{Sq("d3"), Sq("c2") + 128, Sq("b1") + 128}));
  EXPECT_EQ(Entries(list, board.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(4, 3, list)),
            (std::vector<int>{Sq("d3")}));
}

TEST(AttackerLists, OrderKingPawnsKnightsDiagonalsLines) {
  TChessboard board = MakePosition("Kd3 Pc3 Pe3 Nf5 Bg7 Bb6 Rd8 Qa4 kh8");
  uint8_t list[16];
  // d4: king, pawns c3 then e3, knight, diagonals +9, -7, +7, -9, then lines.
  EXPECT_EQ(Entries(list, board.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(3, 3, list)),
            (std::vector<int>{Sq("d3"), Sq("c3"), Sq("e3"), Sq("f5"), Sq("g7"), Sq("b6"), Sq("d8"), Sq("a4")}));
}

TEST(AttackerLists, PinnedFiguresAreMarkedOrLeftOut) {
  TChessboard black = MakePosition("Kh1 Re1 ke8 ne6 pc5");
  uint8_t list[16];
  EXPECT_EQ(Entries(list, black.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(3, 3, list)),
            (std::vector<int>{Sq("c5")}));
  TChessboard white = MakePosition("Ke1 Ne3 kh8 re8");
  EXPECT_EQ(Entries(list, white.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(3, 4, list)),
            (std::vector<int>{Sq("e3") + 64}));
  // A rook pinned on the file still attacks along it.
  TChessboard alongPin = MakePosition("Kh1 Re1 ke8 re6");
  EXPECT_EQ(Entries(list, alongPin.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(4, 3, list)),
            (std::vector<int>{Sq("e6")}));
}

TEST(AttackerLists, NoPawnsBeyondTheirRanks) {
  TChessboard board = MakePosition("Kh1 kh8");
  board.SetSquare(Sq("a1"), WHITE_PAWN);  // where no pawn can stand: not even looked at
  board.SetSquare(Sq("b8"), BLACK_PAWN);
  board.m_aFigureCounts[FC_WHITE_PAWNS] = board.m_aFigureCounts[FC_BLACK_PAWNS] = 1;
  uint8_t list[16];
  EXPECT_EQ((board.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(1, 1, list)), 0);
  EXPECT_EQ((board.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(0, 6, list)), 0);
}

TEST(ReacherLists, PawnsKnightsAndLineFigures) {
  TChessboard board = MakePosition("Kh1 Pe2 Nc3 Qa4 Rh4 ka8");
  uint8_t pairs[32];
  auto squares = [&](int count) {
    std::vector<int> result;
    for (int i = 0; i < count; ++i) result.push_back(MakeSquare(pairs[2 * i], pairs[2 * i + 1]));
    return result;
  };
  EXPECT_EQ(squares(board.ListWhiteFiguresReachingEmptySquare(4, 3, pairs)),
            (std::vector<int>{Sq("e2"), Sq("c3"), Sq("a4"), Sq("h4")}));  // e4
  EXPECT_EQ(squares(board.ListWhiteFiguresReachingEmptySquare(4, 2, pairs)), (std::vector<int>{Sq("e2")}));
  board.m_bFigureListsValid = 0;
  EXPECT_EQ(squares(board.ListWhiteFiguresReachingEmptySquare(4, 3, pairs)),
            (std::vector<int>{Sq("e2"), Sq("c3"), Sq("a4"), Sq("h4")}));

  TChessboard black = MakePosition("Kh1 ka8 pd7 nf6 qg2 bb7");
  EXPECT_EQ(squares(black.ListBlackFiguresReachingEmptySquare(3, 4, pairs)),
            (std::vector<int>{Sq("d7"), Sq("f6"), Sq("g2"), Sq("b7")}));  // d5
}

TEST(KingFlight, TheLiftedKingOpensTheCheckingLine) {
  TChessboard board = MakePosition("Ke2 kh8 re8 rd8 rf8");
  EXPECT_FALSE(board.HasWhiteKingFlightSquareInCheck());
  EXPECT_EQ(board.m_Board[Sq("e2")], WHITE_KING);
  TChessboard open = MakePosition("Ke2 kh8 re8 rd8");
  EXPECT_TRUE(open.HasWhiteKingFlightSquareInCheck());
}

// The first-found white attacker with the king, pinned figures passed over.
TEST(AttackerFamilyMembers, FirstWhiteAttackerKingFirstPinnedPassedOver) {
  uint8_t found = 0;
  // The king next to d4 comes first, though Black's rook defends d4.
  TChessboard king = MakePosition("Kd3 Pc3 Nf5 Bb6 kh8 rd8");
  ASSERT_TRUE((king.FindWhiteAttackerOfSquare<King, SkipPinned>(3, 3, found)));
  EXPECT_EQ(found, Sq("d3"));
  // The bishop pinned on c1-h6 still takes further along its diagonal, but
  // not on c3, where the rook behind is found instead.
  TChessboard pinned = MakePosition("Kc1 Bd2 Rc8 kh7 bg5");
  ASSERT_TRUE((pinned.FindWhiteAttackerOfSquare<King, SkipPinned>(4, 2, found)));
  EXPECT_EQ(found, Sq("d2"));
  ASSERT_TRUE((pinned.FindWhiteAttackerOfSquare<King, SkipPinned>(2, 2, found)));
  EXPECT_EQ(found, Sq("c8"));
  // A knight found through the jump table when the white lists are invalid.
  TChessboard knight = MakePosition("Kh1 Nf3 Rd8 kh6");
  ASSERT_TRUE((knight.FindWhiteAttackerOfSquare<King, SkipPinned>(3, 3, found)));
  EXPECT_EQ(found, Sq("f3"));
  knight.m_bFigureListsValid = false;
  ASSERT_TRUE((knight.FindWhiteAttackerOfSquare<King, SkipPinned>(3, 3, found)));
  EXPECT_EQ(found, Sq("f3"));
  EXPECT_FALSE((knight.FindWhiteAttackerOfSquare<King, SkipPinned>(0, 1, found)));
}

TEST(AttackerFamilyMembers, BlackAttackersWithoutKingPinsMarked) {
  uint8_t list[16];
  // Pawns, knights in jump order, diagonals +9, +7, -7, -9, then the lines;
  // the black king beside d4 is never listed.
  TChessboard order = MakePosition("Kg6 ke4 pc5 pe5 nb3 nf3 bf2 bb2 rd1 rd8 qa4");
  EXPECT_EQ(Entries(list, order.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(3, 3, list)),
            (std::vector<int>{Sq("c5"), Sq("e5"), Sq("b3"), Sq("f3"), Sq("f2"), Sq("b2"), Sq("d1"), Sq("d8"),
                              Sq("a4")}));
  // A pawn pinned along the diagonal of its capture stays unmarked; pinned
  // along its file it is marked.
  TChessboard diagonal = MakePosition("Kh1 Bb2 kf6 pe5");
  EXPECT_EQ(Entries(list, diagonal.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(3, 3, list)),
            (std::vector<int>{Sq("e5")}));
  TChessboard file = MakePosition("Kh1 Re1 ke8 pe5");
  EXPECT_EQ(Entries(list, file.ListBlackAttackersOfSquare<NoKing, MarkPinned, NoXRay>(3, 3, list)),
            (std::vector<int>{Sq("e5") + 64}));
}

TEST(AttackerFamilyMembers, WhiteAttackersWithoutKingSkipPinnedWithXRay) {
  uint8_t list[16];
  auto listed = [&](const char* figures, const char* target) {
    TChessboard board = MakePosition(figures);
    const int square = Sq(target);
    return Entries(list, board.ListWhiteAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(square), RankOf(square),
                                                                                     list));
  };
  // The pawn pinned on its rank is left out; the bishop behind it is listed as an x-ray.
  EXPECT_EQ(listed("Ka3 Pc3 Bb2 kh8 rh3", "d4"), (std::vector<int>{Sq("b2") + 128}));
  // A pawn on a diagonal ray ends it: neither it nor the bishop behind is listed.
  EXPECT_EQ(listed("Ka1 Pe5 Bf6 kh8", "d4"), (std::vector<int>{}));
  // A pinned rook ends its ray, hiding the queen behind it; pinned along the
  // line to the target it is listed.
  EXPECT_EQ(listed("Ke1 Re3 Qf3 kh8 re8", "c3"), (std::vector<int>{}));
  EXPECT_EQ(listed("Ke1 Re3 kh8 re8", "e5"), (std::vector<int>{Sq("e3")}));
  // The white king next to the target is never listed.
  EXPECT_EQ(listed("Kd3 Nf5 kh8", "d4"), (std::vector<int>{Sq("f5")}));
}
