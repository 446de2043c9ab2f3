#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

// The black king's zone, flight squares and escape measures on the positions
// that show each rule.

TEST(BlackKingFlights, PlainAndLiftedCounts) {
  struct Case {
    const char* fen;
    int plain, lifted;
  } cases[] = {
      {"7k/8/8/8/8/8/8/K7 b - -", 3, 3},                // a corner: three neighbours at most
      {"8/8/8/R3k3/8/8/8/K7 b - -", 7, 6},              // the rook's rank behind the king counts only unlifted
      {"8/8/8/4kN2/8/8/8/K7 b - -", 6, 6},              // an undefended knight beside the king is a flight
      {"8/8/8/4kN2/6P1/8/8/K7 b - -", 5, 5},            // defended by the pawn it is not
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    const int king = position->m_BlackKing.Square();
    EXPECT_EQ(position->CountBlackKingFlightSquares(), c.plain) << c.fen;
    EXPECT_EQ(position->CountBlackKingFlightSquaresFrom(FileOf(king), RankOf(king)), c.lifted) << c.fen;
    EXPECT_EQ(position->ListBlackKingFlightSquares(), c.plain) << c.fen;
  }
  TOwnedChessboard rook = FENPosition("8/8/8/R3k3/8/8/8/K7 b - -", 10);
  rook->ListBlackKingFlightSquares();
  const TSquare* listed = rook->m_pSearchData->m_aBlackKingFlights;
  EXPECT_EQ(listed[0], SquareOf("d4")) << "by file from the left, within a file from below";
  EXPECT_EQ(listed[1], SquareOf("d6"));
  EXPECT_EQ(listed[5], SquareOf("f5"));
}

TEST(BlackKingFlights, CountsAfterMoves) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/1R6/K7 w - -", 9);
  EXPECT_EQ(position->CountBlackKingFlightSquaresAfterMove(MakeMove("b2b7")), 1) << "g8 alone is left";
  EXPECT_EQ(position->GetMinBlackKingFlightSquaresAfterCapturesOn(SquareOf("e5")), 8) << "nothing can take there";
  EXPECT_EQ(position->CountBlackKingFlightSquaresAfterMoveOnPly(MakeMove("b2g2")), 1);

  // The least count over the promotions: f8=Q leaves the king h7 only (b8=Q
  // leaves two).
  TOwnedChessboard promotion = FENPosition("7k/1P3P2/8/8/8/8/8/5K2 w - -", 9);
  EXPECT_EQ(promotion->GetMinBlackKingFlightSquaresAfterPromotion(), 1);
  // The pawn f7, pinned along the rank, may not push off it: the count with
  // the king lifted (f8=Q would leave none).
  TOwnedChessboard pinned = FENPosition("7k/K4P1r/8/8/8/8/8/8 w - -", 9);
  EXPECT_EQ(pinned->GetMinBlackKingFlightSquaresAfterPromotion(), 1);
  // In check along the eighth rank: the interposing push is tried whether
  // the rook stands left or right of the king.
  for (const char* fen : {"r6K/3P4/5k2/8/8/8/8/8 w - -", "K6r/4P3/2k5/8/8/8/8/8 w - -"})
    EXPECT_EQ(FENPosition(fen, 9)->GetMinBlackKingFlightSquaresAfterPromotion(), 5) << fen;

  TOwnedChessboard stalemate = FENPosition("k7/2Q5/1K6/8/8/8/8/8 b - -", 10);
  EXPECT_EQ(stalemate->GetMaxBlackKingFlightSquaresAfterBlackMove(), 0);
  TOwnedChessboard free = FENPosition("k7/8/8/8/8/8/8/4K3 b - -", 10);
  EXPECT_EQ(free->GetMaxBlackKingFlightSquaresAfterBlackMove(), 8) << "the king step to b7";
}

TEST(BlackKingFlights, EscapesAndInnerFlights) {
  TOwnedChessboard boxed = FENPosition("7k/6pp/8/8/8/8/8/5RK1 w - -", 9);
  EXPECT_FALSE(boxed->HasBlackKingTwoStepEscape()) << "from g8 the rook holds f7 and f8";
  TOwnedChessboard open = FENPosition("7k/6pp/8/8/8/8/8/6K1 w - -", 9);
  EXPECT_TRUE(open->HasBlackKingTwoStepEscape());

  // A king a1 whose only inner neighbour b2 the queen keeps covered; edge
  // squares do not count.
  TOwnedChessboard corner = FENPosition("8/8/8/8/8/8/7Q/k6K w - -", 9);
  EXPECT_TRUE(corner->HasWhiteMoveLeavingNoInnerFlightSquare());
  TOwnedChessboard far = FENPosition("8/8/8/8/3k4/8/8/K7 w - -", 9);
  EXPECT_FALSE(far->HasWhiteMoveLeavingNoInnerFlightSquare());
}

TEST(BlackKingZone, CountsAndControllers) {
  TOwnedChessboard rook = FENPosition("8/8/8/4k3/8/8/8/K3R3 b - -", 9);
  EXPECT_EQ(rook->CountKingZoneSquaresOnLinesOf(SquareOf("e5"), SquareOf("e1")), 2) << "e4 and the king's square";
  TOwnedChessboard beside = FENPosition("8/8/8/3Rk3/8/8/8/K7 b - -", 9);
  EXPECT_EQ(beside->CountKingZoneSquaresOnLinesOf(SquareOf("e5"), SquareOf("d5")), 2)
      << "its own square by the degenerate file step, the centre along the rank";

  TOwnedChessboard controllers = FENPosition("8/8/8/4k3/8/2N3P1/8/K2QR3 b - -", 9);
  TSquareSet figures;
  EXPECT_EQ(controllers->CollectWhiteFiguresControllingBlackKingZone(figures), 4) << "Qd1, Re1, Nc3 and Pg3";
  EXPECT_EQ(controllers->CollectWhiteFiguresControllingBlackKingZone(), 4);
  EXPECT_EQ(controllers->CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>(), 3);
  TOwnedChessboard kingNear = FENPosition("8/8/8/4k3/8/4K3/8/8 w - -", 9);
  EXPECT_EQ(kingNear->CountWhiteNonPawnFiguresControllingBlackKingZone<King>(), 1);
  EXPECT_EQ(kingNear->CountWhiteNonPawnFiguresControllingBlackKingZone<NoKing>(), 0);
  EXPECT_EQ(kingNear->CountWhiteNonPawnFiguresNextToBlackKing(), 0);
  EXPECT_EQ(kingNear->CountWhiteNonPawnFiguresNearBlackKing(), 1) << "the box counts include the white king";
  // The rook a4, pinned on the a-file, controls d4 only when pinned figures count.
  TOwnedChessboard pinned = FENPosition("r7/8/8/4k3/R7/8/8/K7 w - -", 9);
  EXPECT_EQ((pinned->CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>()), 1);
  EXPECT_EQ(pinned->CountWhiteNonPawnFiguresControllingBlackKingZone<King>(), 0);
  EXPECT_EQ(pinned->CountWhiteFiguresControllingBlackKingZoneAfterMove(MakeMove("a1b1")), 1);

  // The pawn box: from the sixth to the seventh rank for a king on the
  // eighth, the second rank only for a king on the first.
  TOwnedChessboard high = FENPosition("4k3/2P5/5P2/4P3/8/8/8/K7 w - -", 9);
  EXPECT_EQ(high->CountWhitePawnsNearBlackKing(), 2);
  TOwnedChessboard low = FENPosition("8/8/8/8/8/5P2/3PP3/K3k3 w - -", 9);
  EXPECT_EQ(low->CountWhitePawnsNearBlackKing(), 2);
}

TEST(BlackKingZone, SoleGuardsAndReach) {
  TSquareSet squares;
  TOwnedChessboard opposition = FENPosition("8/8/4k3/8/4K3/8/8/8 w - -", 9);
  EXPECT_EQ(opposition->CollectBlackKingZoneSquaresGuardedOnlyBy(SquareOf("e4"), squares), 3);
  TOwnedChessboard below = FENPosition("8/8/4k3/4P3/8/8/8/K7 w - -", 9);
  EXPECT_EQ(below->CollectBlackKingZoneSquaresGuardedOnlyBy(SquareOf("e5"), squares), 2) << "d6 and f6";
  TOwnedChessboard side = FENPosition("8/8/4k3/3P4/8/8/8/K7 b - -", 9);
  EXPECT_EQ(side->CollectBlackKingZoneSquaresGuardedOnlyBy(SquareOf("d5"), squares), 0)
      << "c6 is no zone square and e6 is the king's own file";

  TOwnedChessboard a1 = FENPosition("8/7k/8/8/8/8/8/R3K3 w - -", 9);
  EXPECT_FALSE(a1->IsWhiteFigureInRangeOfBlackKing(0, 0));
  TOwnedChessboard a7 = FENPosition("8/R5nk/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_TRUE(a7->IsWhiteFigureInRangeOfBlackKing(0, 6)) << "whatever stands on g7";
  a7->SetSquare(SquareOf("c7"), BLACK_PAWN);
  EXPECT_FALSE(a7->IsWhiteFigureInRangeOfBlackKing(0, 6));
}

TEST(WhiteKingFlights, KingOnItsSquareAndLifted) {
  TOwnedChessboard position = FENPosition("4r2k/8/8/8/8/3P1P2/3PKP2/3B1B2 w - -", 9);
  const std::vector<TFigureCode> before(position->m_Board.begin(), position->m_Board.end());
  EXPECT_TRUE(position->HasWhiteKingFlightSquare()) << "e1, shielded by the king itself";
  EXPECT_EQ(position->CountSafeFlightSquaresOfWhiteKing(), 1);
  EXPECT_FALSE(position->HasWhiteKingFlightSquareKingLifted());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), position->m_Board.begin()));
}

TEST(BlackKingEscapes, PathToCentreAndRoomAround) {
  auto search = [](TChessboard& position) {
    uint8_t attacked[64], distances[64];
    std::fill(std::begin(attacked), std::end(attacked), 255);
    std::fill(std::begin(distances), std::end(distances), 255);
    const int king = position.m_BlackKing.Square();
    position.SetSquare(king, EMPTY);
    const uint8_t distance = position.SearchBlackKingPathToCentre(king, attacked, distances, 0);
    position.SetSquare(king, BLACK_KING);
    return distance;
  };
  TOwnedChessboard cornered = FENPosition("5N1k/8/8/8/8/8/8/K5R1 b - -", 10);  // g8, g7, h7 covered
  EXPECT_EQ(search(*cornered), BLACK_KING_NO_PATH);
  EXPECT_EQ(std::min<int>(search(*cornered), 6), 6);
  TOwnedChessboard central = FENPosition("8/8/8/4k3/8/8/8/K7 b - -", 10);
  EXPECT_EQ(search(*central), 0);
  TOwnedChessboard walled = FENPosition("8/8/8/8/8/8/nb6/kb5K b - -", 10);
  EXPECT_EQ(search(*walled), BLACK_KING_NO_PATH) << "occupied squares are never stepped on";

  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 b - -", 10);
  EXPECT_EQ(corner->CountBlackKingEscapesAroundSquare(SquareOf("h8")), 8) << "from g7 every neighbour is free";
  EXPECT_EQ(corner->TestBlackKingSquareAfterMove(SquareOf("h8"), MakeMove("a1b2")), 8);
  EXPECT_EQ(cornered->CountBlackKingEscapesAroundSquare(SquareOf("h8")), 0);
}

TEST(BlackMobility, FiguresThatCanMoveAfterAWhitePass) {
  TOwnedChessboard bare = FENPosition("k7/2Q5/1K6/8/8/8/8/8 w - -", 9);
  EXPECT_EQ(bare->CollectMobileBlackFigures(nullptr), 0);
  TOwnedChessboard king = FENPosition("k7/8/1K6/8/8/8/8/8 w - -", 9);
  TSquareSet squares;
  EXPECT_EQ(king->CollectMobileBlackFigures(&squares), 1);
  EXPECT_EQ(squares.m_aSquares[0], SquareOf("a8"));
  EXPECT_EQ(king->m_nMoves, 9) << "the source position is unchanged";

  TOwnedChessboard blocked = FENPosition("k7/p7/P1K5/8/8/8/8/8 b - -", 10);
  EXPECT_EQ(blocked->CollectMobileBlackFigures(nullptr), 1) << "the blocked pawn does not count";
  EXPECT_EQ(blocked->CollectMobileBlackFiguresExceptKing(nullptr), 0);
  TOwnedChessboard pinned = FENPosition("k7/1b6/8/8/8/8/8/6KQ w - -", 9);
  EXPECT_EQ(pinned->CollectMobileBlackFiguresExceptKing(nullptr), 1) << "the bishop moves along the pin line";
}

TEST(BlackKingZone, GuardsAfterAWhiteMove) {
  TOwnedChessboard pawns = FENPosition("8/8/8/4k3/8/8/3P1P2/K7 w - -", 9);
  TSquareSet listed;
  EXPECT_EQ(pawns->FindUnlistedWhitePawnAttacker(4, 0, listed), NO_SQUARE) << "the first rank";
  EXPECT_EQ(pawns->FindUnlistedWhitePawnAttacker(4, 2, listed), SquareOf("d2"));
  listed.AddUnique(TSquare(SquareOf("d2")));
  EXPECT_EQ(pawns->FindUnlistedWhitePawnAttacker(4, 2, listed), SquareOf("f2"));

  // The king h8 with one free neighbour g8 that the bishop d5 alone guards.
  TOwnedChessboard sole = FENPosition("7k/6pp/8/3B4/8/8/8/K7 w - -", 9);
  TSquareSet guards;
  EXPECT_TRUE(sole->CollectSoleGuardsOfBlackKingSquares(guards, MakeMove("a1b1")));
  ASSERT_EQ(guards.m_nCount, 1);
  EXPECT_EQ(guards.m_aSquares[0], SquareOf("d5"));
  // Two guards of g8, both listed already: false, the list unchanged.
  TOwnedChessboard twice = FENPosition("7k/4N1pp/8/3B4/8/8/8/K7 w - -", 9);
  TSquareSet both;
  both.AddUnique(TSquare(SquareOf("d5")));
  both.AddUnique(TSquare(SquareOf("e7")));
  EXPECT_FALSE(twice->CollectSoleGuardsOfBlackKingSquares(both, MakeMove("a1b1")));
  EXPECT_EQ(both.m_nCount, 2);
}

TEST(BlackKingZone, SquareAttackedByWalledInOfficer) {
  // The bishop a1 is shut in by its own pawn b2: it guards b2; c3 it sees
  // only through the pawn, and the pawn's own attack does not count.
  TOwnedChessboard shut = FENPosition("7k/8/8/8/8/8/1P6/B6K w - -", 9);
  EXPECT_TRUE(shut->IsSquareAttackedByWalledInWhiteOfficer(1, 1));
  EXPECT_FALSE(shut->IsSquareAttackedByWalledInWhiteOfficer(2, 2));
  TOwnedChessboard free = FENPosition("7k/8/8/8/8/8/8/R6K w - -", 9);
  EXPECT_FALSE(free->IsSquareAttackedByWalledInWhiteOfficer(0, 1));
}
