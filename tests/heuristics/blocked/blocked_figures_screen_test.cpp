#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The blocked black figures screen and the king-box screen of the root.

namespace {

TSquare Sq(const char* name) { return TSquare(SquareOf(name)); }

struct TScreened {
  uint8_t count;
  TSquare list[8];
};

TScreened Screen(TChessboard& position) {
  TScreened result{};
  result.count = position.FindBlockedBlackFigures(result.list);
  return result;
}

}  // namespace

TEST(BlockedFiguresScreen, RookWalledInByItsOwnFiguresIsListed) {
  struct TCase {
    const char* fen;
    uint8_t listed;
  };
  const TCase cases[] = {
      {"rn2k3/p7/8/8/8/8/8/4K3 w - -", 1},  // a7 and b8 hold black figures
      {"r3k3/p7/8/8/8/8/8/4K3 w - -", 0},   // b8 and c8 empty: the rook is mobile
      {"4k3/8/8/8/8/8/8/4K3 w - -", 0},     // no black officer
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TScreened screened = Screen(*position);
    ASSERT_EQ(screened.count, c.listed) << c.fen;
    if (c.listed) {
      EXPECT_EQ(screened.list[0], Sq("a8")) << c.fen;
    }
  }
}

TEST(BlockedFiguresScreen, CornerKnightWithBothJumpsHeldIsListed) {
  TOwnedChessboard position = FENPosition("n3k3/2p5/1p6/8/8/8/8/4K3 w - -");
  const TScreened screened = Screen(*position);
  ASSERT_EQ(screened.count, 1);
  EXPECT_EQ(screened.list[0], Sq("a8"));
}

TEST(BlockedFiguresScreen, NineBlockedOfficersListTheFirstEightInSquareOrder) {
  // Seven rooks on the eighth rank over a wall of two rooks and six pawns,
  // the two pawns a6 and b6 under it: every rook is walled in by its own
  // figures, nine blocked officers.
  TOwnedChessboard position = FENPosition("rrrrkrrr/rrpppppp/pp6/8/8/8/8/4K3 w - -");
  const TScreened screened = Screen(*position);
  ASSERT_EQ(screened.count, 8);
  const char* expected[] = {"a7", "b7", "a8", "b8", "c8", "d8", "f8", "g8"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screened.list[i], Sq(expected[i])) << i;
  const TSearchData& data = *position->m_pSearchData;
  EXPECT_EQ(data.m_nBlockedBlackOfficers, 8) << "the listing scan ends with the full list";
  EXPECT_EQ(data.m_nBlockedBlackRooks, 9) << "every rook is blocked";
}

TEST(BlockedFiguresScreen, ScreenAfterABlackMoveLeavesTheListsAlone) {
  TOwnedChessboard position = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 b - -");
  TSearchData& data = *position->m_pSearchData;
  data.m_nBlockedBlackOfficers = 1;
  data.m_aBlockedBlackOfficers[0] = Sq("h1");
  // The knight leaves b8: the rook a8 gets out along the rank.
  EXPECT_EQ(position->FindBlockedBlackFiguresAfterBlackMove(TMove{Sq("b8"), Sq("c6"), 0, 0}), 0);
  // The pawn steps: the rook stays walled in by the knight and the edge.
  EXPECT_EQ(position->FindBlockedBlackFiguresAfterBlackMove(TMove{Sq("a7"), Sq("a6"), 0, 0}), 0);
  EXPECT_EQ(data.m_nBlockedBlackOfficers, 1);
  EXPECT_EQ(data.m_aBlockedBlackOfficers[0], Sq("h1"));
  // An illegal move counts nothing.
  EXPECT_EQ(position->FindBlockedBlackFiguresAfterBlackMove(TMove{Sq("a8"), Sq("a1"), 0, 0}), 0);
}

TEST(KingBoxScreen, TwoWhiteRooksWithoutQueenWatchNothing) {
  TOwnedChessboard position = FENPosition("r2qk2r/pppppppp/8/8/8/8/8/R3K2R w - -");
  const TSquare none[1] = {};
  position->ScreenBlackKingBox(none, 0);
  EXPECT_EQ(position->m_pSearchData->m_aKingBoxWatchSquares.m_nCount, 0);
}

TEST(KingBoxScreen, LoneQueenAgainstRookBesideTheKing) {
  // K+Q v K+R: the rook b8 beside the cornered king with one flight (b7;
  // the queen covers a7); the queen has a safe move.
  TOwnedChessboard position = FENPosition("kr6/8/8/8/3Q4/8/8/4K3 w - -");
  TSearchData& data = *position->m_pSearchData;
  data.m_nMobileBlackOfficers = 1;
  data.m_nBlockedBlackOfficers = 0;
  const TSquare none[1] = {};
  position->ScreenBlackKingBox(none, 0);
  ASSERT_EQ(data.m_aKingBoxWatchSquares.m_nCount, 1);
  EXPECT_EQ(data.m_aKingBoxWatchSquares.m_aSquares[0], Sq("b8"));
}

TEST(KingBoxScreen, AFullBlockedListLeavesNoRoom) {
  // Queen and rook against a king sheltered by its pawns far from the white
  // king, Black's free material well ahead: the heavy figures are watched,
  // unless the passed list holds eight squares already.
  const char* fen = "5rrq/7p/8/3Q4/4R3/2p4K/pp6/k7 w - -";
  TOwnedChessboard open = FENPosition(fen);
  TSearchData& openData = *open->m_pSearchData;
  openData.m_nBlockedBlackQueens = openData.m_nBlockedBlackRooks = 0;
  openData.m_nBlockedBlackBishops = openData.m_nBlockedBlackKnights = 0;
  const TSquare none[1] = {};
  open->ScreenBlackKingBox(none, 0);
  const uint8_t watchedWithRoom = openData.m_aKingBoxWatchSquares.m_nCount;

  TOwnedChessboard full = FENPosition(fen);
  TSearchData& fullData = *full->m_pSearchData;
  fullData.m_nBlockedBlackQueens = fullData.m_nBlockedBlackRooks = 0;
  fullData.m_nBlockedBlackBishops = fullData.m_nBlockedBlackKnights = 0;
  const TSquare eight[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  full->ScreenBlackKingBox(eight, 8);
  EXPECT_EQ(fullData.m_aKingBoxWatchSquares.m_nCount, 0);
  EXPECT_EQ(watchedWithRoom, 3) << "the same position with room watches the queen and both rooks";
}

TEST(KingBoxScreen, PawnBetweenAndMovesToDefendedSquares) {
  TOwnedChessboard position = FENPosition("4k3/8/8/3p4/8/1n6/8/4K3 w - -");
  EXPECT_TRUE(position->IsPawnBetween(FileOf(Sq("a8")), RankOf(Sq("a8")), FileOf(Sq("f3")), RankOf(Sq("f3"))));
  EXPECT_FALSE(position->IsPawnBetween(FileOf(Sq("a8")), RankOf(Sq("a8")), FileOf(Sq("d5")), RankOf(Sq("d5"))))
      << "the end square does not count";
  EXPECT_FALSE(position->IsPawnBetween(FileOf(Sq("a1")), RankOf(Sq("a1")), FileOf(Sq("h1")), RankOf(Sq("h1"))));
  // The pawn d5 defends c4 and e4; no jump of the knight b3 reaches them.
  EXPECT_FALSE(position->HasBlackFigureMoveToDefendedSquare(SquareOf("b3")));
  TOwnedChessboard defended = FENPosition("4k3/8/8/3p4/8/2n5/8/4K3 w - -");
  EXPECT_TRUE(defended->HasBlackFigureMoveToDefendedSquare(SquareOf("c3"))) << "the jump to e4, which d5 defends";
}

TEST(KingBoxScreen, DecisiveLonePawnPromotion) {
  // The king-box screen asks whether White's lone pawn decides: a7 promotes
  // on a8, which Black does not cover; with the black king on b7 and White
  // not covering a8 it does not.
  TOwnedChessboard free = FENPosition("4k3/P7/8/8/8/8/8/4K3 w - -");
  EXPECT_TRUE(free->IsWhitePawnPromotionUnstoppable());
  TOwnedChessboard held = FENPosition("8/Pk6/8/8/8/8/8/4K3 w - -");
  EXPECT_FALSE(held->IsWhitePawnPromotionUnstoppable());
}

TEST(BlockedFiguresScreen, EdgeBishopCaughtByAWhiteKingStep) {
  // The bishop a1 gets out over b2 to a3 until the white king steps to c2
  // (the pawn d4, defended by e3, closes the long diagonal); from e2 the king
  // is too far for that step.
  TOwnedChessboard near = FENPosition("7k/8/8/8/3P4/4P3/3K4/b7 w - -");
  const TScreened caught = Screen(*near);
  ASSERT_EQ(caught.count, 1);
  EXPECT_EQ(caught.list[0], Sq("a1"));
  EXPECT_EQ(near->m_pSearchData->m_sqTrappableBishop, Sq("a1"));

  TOwnedChessboard far = FENPosition("7k/8/8/8/3P4/4P3/4K3/b7 w - -");
  EXPECT_EQ(Screen(*far).count, 0);
}

TEST(BlockedFiguresScreen, RootCountsTheWhiteOfficersThatCannotMove) {
  // The knight a1 has only b3 and c2, both held by white pawns that can
  // neither push nor take; the rook h1 is free.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/1p6/1PP5/2P5/N3K2R w - -");
  Screen(*position);
  EXPECT_EQ(position->m_pSearchData->m_nStuckWhiteOfficers, 1);
}

TEST(BlockedFiguresScreen, KnightThinningDropsKnightsFarFromTheBlackKing) {
  // The knight f6 jumps next to the king e8, the knight a1 cannot; the rook
  // and the order of the rest stay.
  TOwnedChessboard position = FENPosition("4k3/8/5n2/8/8/8/8/n3K2r w - -");
  TSquare list[8] = {Sq("a1"), Sq("f6"), Sq("h1")};
  uint8_t count = 3;
  position->ReduceBlockedKnightList(list, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0], Sq("f6"));
  EXPECT_EQ(list[1], Sq("h1"));
}

TEST(BlockedFiguresScreen, ExtensionListsTheOtherOfficersBesideAWalledKing) {
  // The rook a8 is walled in by the pawn a7 and its king b8: the one listed
  // figure stands beside the king. Extended, the free knight h1 and bishop
  // h8 join it; Black has many good answers, so none is spared.
  const char* fen = "rk5b/p7/8/8/8/8/8/4K2n w - -";
  TOwnedChessboard plain = FENPosition(fen);
  ASSERT_EQ(Screen(*plain).count, 1);
  TOwnedChessboard extended = FENPosition(fen);
  TSquare list[8] = {};
  ASSERT_EQ(extended->FindBlockedBlackFigures(list, true), 3);
  EXPECT_EQ(list[0], Sq("a8"));
  EXPECT_EQ(list[1], Sq("h1"));
  EXPECT_EQ(list[2], Sq("h8"));

  // The listed rook away from the black king: no extension, the knight h1
  // stays out.
  TOwnedChessboard away = FENPosition("rn2k3/p7/8/8/8/8/8/4K2n w - -");
  EXPECT_EQ(away->FindBlockedBlackFigures(list, true), 1);
}

TEST(BlockedFiguresScreen, WhiteMoveOpeningBlackReplies) {
  TMove found{};
  TOwnedChessboard open = FENPosition("4k3/8/8/8/8/8/8/4K3 w - -");
  EXPECT_TRUE(open->FindWhiteMoveOpeningBlackReplies(found));
  EXPECT_EQ(found.m_From, Sq("e1"));
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/4K3 w - -", 1)->FindWhiteMoveOpeningBlackReplies(found))
      << "one ply left";

  // Whatever White plays, Black's only reply is Kg8; after it the king has
  // more. The forced reply is followed while two plies are left after it.
  const char* forced = "7k/7p/7P/8/8/8/8/K7 w - -";
  found = TMove{};
  EXPECT_TRUE(FENPosition(forced, 5)->FindWhiteMoveOpeningBlackReplies(found));
  EXPECT_EQ(found.m_From, Sq("a1"));
  EXPECT_FALSE(FENPosition(forced, 3)->FindWhiteMoveOpeningBlackReplies(found)) << "one ply left after Kg8";
}
