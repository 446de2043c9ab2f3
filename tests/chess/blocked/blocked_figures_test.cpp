#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Shut-in figures: confinement walks and boxed-in tests of black line
// figures, walled-in black figures, white figures behind pawn walls.

namespace {

struct TSquareCase {
  const char* m_szFigures;
  const char* m_szSquare;
  bool m_bExpected;
};

int FileOfName(const char* name) { return FileOf(SquareOf(name)); }
int RankOfName(const char* name) { return RankOf(SquareOf(name)); }

}  // namespace

TEST(ConfinementWalks, BishopAndRookShutInByOwnFigures) {
  TChessboard bishop = MakePosition("Kh1 ba1 pb2 kd7");
  uint8_t counter = 0;
  TSquareSet guards;
  EXPECT_TRUE(bishop.IsBlackBishopConfined(0, 0, counter, guards, 1));
  EXPECT_EQ(counter, 1);

  TChessboard rook = MakePosition("Ka1 rh8 ng8 ph7 kd7");
  EXPECT_TRUE(rook.IsBlackRookConfined(7, 7, counter, guards));
  EXPECT_EQ(counter, 1);
}

TEST(ConfinementWalks, FreeQueenLeavesGuardsAsOnEntry) {
  // The queen on a8 with a7 and a6 empty and unattacked: free.
  TOwnedChessboard position = MakeOwnedPosition("Kh1 qa8 nb8 pb7 kd7 Pg2");
  TSquareSet reached, guards;
  guards.AddUnique(static_cast<TSquare>(SquareOf("g2")));
  EXPECT_FALSE(position->IsBlackQueenConfined(0, 7, reached, guards));
  ASSERT_EQ(guards.m_nCount, 1);
  EXPECT_EQ(guards.m_aSquares[0], SquareOf("g2"));
}

TEST(ConfinementWalks, WhiteFigureOnTheLine) {
  // A white rook on the queen's line frees it at once; a white bishop frees
  // the queen only when a cheaper black figure attacks it.
  TOwnedChessboard rook = MakeOwnedPosition("Kh1 qa8 nb8 pb7 Ra7 kd7");
  TSquareSet reached, guards;
  EXPECT_FALSE(rook->IsBlackQueenConfined(0, 7, reached, guards));
  TOwnedChessboard bishop = MakeOwnedPosition("Kh1 qa8 nb8 pb7 pa6 Ba7 kc7 Pc5 Pb5");
  EXPECT_TRUE(bishop->IsBlackQueenConfined(0, 7, reached, guards));
  TOwnedChessboard taken = MakeOwnedPosition("Kh1 qa8 nb8 pb7 pa6 Ba7 kc7 Pc5 Pb5 nc6");
  EXPECT_FALSE(taken->IsBlackQueenConfined(0, 7, reached, guards)) << "the knight takes the bishop";
}

TEST(ConfinementWalks, SquareSafety) {
  // Guarded by a white pawn, defended twice: still lost; the pawn is a guard.
  TChessboard pawn = MakePosition("Kh1 kh8 Pc4 nc7 pe6 bd8");
  TSquareSet guards;
  uint8_t single = 9;
  EXPECT_FALSE(pawn.IsSquareSafeForBlackFigure(3, 4, 3, 7, single, guards));
  EXPECT_TRUE(guards.Contains(static_cast<TSquare>(SquareOf("c4"))));
  EXPECT_EQ(single, 0);
  // Attacked once by a bishop, defended only by the figure itself.
  TChessboard alone = MakePosition("Kh1 kh8 Bb3 rd8");
  guards.Clear();
  EXPECT_FALSE(alone.IsSquareSafeForBlackFigure(3, 4, 3, 7, single, guards));
  EXPECT_EQ(guards.m_nCount, 0);
}

TEST(ConfinementWalks, PinnedOnlyAcrossThePinLine) {
  // A figure on an edge square is pinned only along that edge: the queen on
  // a5 with its king on a1 keeps the a-file, stepping off it is refused.
  TChessboard edge = MakePosition("Kh8 ka1 qa5 Ra8");
  EXPECT_TRUE(edge.IsBlackFigurePinnedForStep(0, 4, 1, 0));
  EXPECT_TRUE(edge.IsBlackFigurePinnedForStep(0, 4, 1, 1));
  EXPECT_FALSE(edge.IsBlackFigurePinnedForStep(0, 4, 0, 1));
  TChessboard inner = MakePosition("Kh8 kd1 qd5 Rd8");
  EXPECT_TRUE(inner.IsBlackFigurePinnedForStep(3, 4, 1, 0));
  EXPECT_FALSE(inner.IsBlackFigurePinnedForStep(3, 4, 0, -1));
  TChessboard offLine = MakePosition("Kh8 kh1 qa8 Ra7");
  EXPECT_FALSE(offLine.IsBlackFigurePinnedForStep(0, 7, 1, 0)) << "a8 is not on the h1 king's edge line";
}

TEST(BoxedIn, FiguresWalledInByOwnMen) {
  const TSquareCase cases[] = {
      {"Kh1 ke5 ra8 nb8 pa7", "a8", true},
      {"Kh1 ra8 kb8 pa7", "a8", false},  // the king is no wall while kingCounts is off
      {"Kh1 ke5 bc8 pb7 pd7", "c8", true},
      {"Kh1 ke5 bc8 pb7", "c8", false},
      {"Kh1 ke5 Bc8", "c8", false},  // a white figure
      {"Kh1 ke5 pc7", "c7", false},  // a pawn
      {"Kh1 ke5", "e5", false},      // the king
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = MakeOwnedPosition(entry.m_szFigures);
    EXPECT_EQ(position->IsBlackFigureBoxedIn(SquareOf(entry.m_szSquare), {}), entry.m_bExpected) << entry.m_szFigures;
  }
  TOwnedChessboard king = MakeOwnedPosition("Kh1 ra8 kb8 pa7");
  EXPECT_TRUE(king->IsBlackFigureBoxedIn(SquareOf("a8"), {.kingCounts = true}));
}

TEST(BoxedIn, FirmWhitePawnClosesABishopSide) {
  // d7 holds a white pawn defended by e6, attacked once, no black pawn can take it.
  TOwnedChessboard position = MakeOwnedPosition("Kh1 kh8 bc8 pb7 Pd7 Pe6");
  EXPECT_TRUE(position->IsBlackFigureBoxedIn(SquareOf("c8"), {}));
  EXPECT_FALSE(position->IsBlackFigureBoxedIn(SquareOf("c8"), {.pawnRuleOff = true}));
}

TEST(BoxedIn, OneStepAndBlockingNeighbours) {
  // The e7 pawn pinned on its file pushes; pinned on a diagonal it only takes along the pin.
  TChessboard filePin = MakePosition("Kh1 ke8 pe7 Re1");
  EXPECT_TRUE(filePin.CanBlackFigureMoveOneStep(SquareOf("e7")));
  TChessboard diagonalPin = MakePosition("Kh1 kf8 pe7 Bc5");
  EXPECT_FALSE(diagonalPin.CanBlackFigureMoveOneStep(SquareOf("e7")));
  TChessboard alongPin = MakePosition("Kh1 kf8 pe7 Bd6");
  EXPECT_TRUE(alongPin.CanBlackFigureMoveOneStep(SquareOf("e7")));
  TChessboard otherCapture = MakePosition("Kh1 kf8 pe7 Bc5 Pe6 Nf6");
  EXPECT_FALSE(otherCapture.CanBlackFigureMoveOneStep(SquareOf("e7"))) << "f6 leaves the pin diagonal";

  // h8 rook: g8 is asked, h7 only when it holds a black figure.
  TChessboard rook = MakePosition("Ka1 kc3 rh8 ng8");
  EXPECT_TRUE(rook.CanBlockingBlackNeighbourMove(SquareOf("h8")));
  TChessboard stuck = MakePosition("Ka1 kc3 rh8 ng8 pf6 pe7 ph6 ph7");
  EXPECT_FALSE(stuck.CanBlockingBlackNeighbourMove(SquareOf("h8")));
}

TEST(BoxedIn, LastMoveBesideListedFigure) {
  TOwnedChessboard empty = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  TChessboard& moved = PlayVariantLine(*empty, {"a1b1"});
  EXPECT_FALSE(moved.IsLastMoveBesideBoxedInListedFigure()) << "empty list";

  // A listed rook on d8 with c8 and d7 black; the black king comes beside it.
  TOwnedChessboard root = FENPosition("2nr4/3p1k2/8/8/8/8/8/K5Q1 w - -", 9);
  root->m_pSearchData->m_nDLFUSquares = 1;
  root->m_pSearchData->m_aDLFUSquares[0] = static_cast<TSquare>(SquareOf("d8"));
  TChessboard& white = PlayVariantLine(*root, {"g1g2"});
  EXPECT_TRUE(PlayVariantLine(white, {"f7e8"}).IsLastMoveBesideBoxedInListedFigure()) << "beside it on its rank";
  EXPECT_FALSE(PlayVariantLine(white, {"f7e7"}).IsLastMoveBesideBoxedInListedFigure()) << "diagonal to a rook";
  TChessboard& open = PlayVariantLine(PlayVariantLine(white, {"f7e8"}), {"g2g3", "e8f8"});
  EXPECT_FALSE(open.IsLastMoveBesideBoxedInListedFigure()) << "the last move went elsewhere";
}

TEST(WalledIn, BlackFiguresByTheirNeighbours) {
  const TSquareCase cases[] = {
      {"Kh1 ke8", "e8", true},                                   // a king always
      {"Kh1 ka1 qd4 pc4 pe4 pd3 pd5 pc3 pe3 pc5", "d4", false},  // e5 free diagonally
      {"Kh1 ka1 qd4 pc4 pe4 pd3 pd5 pc3 pe3 pc5 pe5", "d4", true},
      {"Kh1 ke8 pa5 pa4", "a5", true},
      {"Kh1 ke8 pa5 pa4 Bb4", "a5", false},  // a capture
      {"Kh1 ke8 rh8 rg8 ph7 nf8 pg7", "h8", true},
      {"Kh1 ke8 rh8 rg8 ph7", "h8", false},  // the g8 rook can move
  };
  for (const auto& entry : cases) {
    TChessboard position = MakePosition(entry.m_szFigures);
    EXPECT_EQ(TChessboard::IsBlackFigureWalledIn(position, FileOfName(entry.m_szSquare), RankOfName(entry.m_szSquare)),
              entry.m_bExpected)
        << entry.m_szFigures;
  }
}

TEST(WalledIn, WhitePawnCapturesOntoASquare) {
  TChessboard low = MakePosition("Ke1 ke8 nb2");
  EXPECT_FALSE(low.CanUnpinnedWhitePawnCaptureOnSquare(SquareOf("b2")));
  TChessboard free = MakePosition("Ke1 ke8 Pd4 ne5");
  EXPECT_TRUE(free.CanUnpinnedWhitePawnCaptureOnSquare(SquareOf("e5")));
  TChessboard pinned = MakePosition("Ke1 ke8 Pe4 nd5 re7");
  EXPECT_FALSE(pinned.CanUnpinnedWhitePawnCaptureOnSquare(SquareOf("d5")));
  TOwnedChessboard root = FENPosition("4k3/3p4/8/4P3/8/8/8/4K3 b - -", 10);
  EXPECT_TRUE(PlayVariantLine(*root, {"d7d5"}).CanUnpinnedWhitePawnCaptureOnSquare(SquareOf("d5"))) << "en passant";
}

TEST(WalledIn, WhiteBishopsAndRooksBehindBlockedPawns) {
  const TSquareCase bishops[] = {
      {"Kh1 ke8 Bc1 Pb2 pb3 Pd2 pd3", "c1", true}, {"Kh1 ke8 Bc1 Pb2 pb3 Pd2 pd3 ne3", "c1", false},  // d2 takes on e3
      {"Kh1 ke8 Ba1 Pb2 pb3", "a1", true},         {"Kh1 ke8 Bb1 Pc2 pc3", "b1", false},  // through a2 to b3
      {"Kh1 ke8 Bb1 Pc2 pc3 Pb3 pb4", "b1", true},
  };
  for (const auto& entry : bishops) {
    TChessboard position = MakePosition(entry.m_szFigures);
    EXPECT_EQ(position.IsWhiteBishopWalledIn(SquareOf(entry.m_szSquare)), entry.m_bExpected) << entry.m_szFigures;
  }
  const TSquareCase rooks[] = {
      {"Kh8 ke8 Ra1 Pa2 pa3 Pb2 pb3 Nb1", "a1", false},  // no black pawn holds b1
      {"Kh8 ke8 Ra3 Pa4 pa5 pb3", "a3", false},          // the b3 pawn is undefended
      {"Kh8 ke8 Rh2 Ph3 ph4 pg2 pf3", "h2", true},       // g2 and h1 held by pawns
  };
  for (const auto& entry : rooks) {
    TChessboard position = MakePosition(entry.m_szFigures);
    EXPECT_EQ(position.IsWhiteRookWalledIn(SquareOf(entry.m_szSquare)), entry.m_bExpected) << entry.m_szFigures;
  }
}

TEST(PawnWalls, SealedKnightsRooksAndQueens) {
  // A corner knight: b3 and c2 decide.
  TOwnedChessboard knight = MakeOwnedPosition("Kh8 ke8 Na1 Pb3 pb4 Pc2 pc3");
  EXPECT_TRUE(knight->AreKnightSquaresClosedByPawns(SquareOf("a1")));
  TOwnedChessboard knightFree = MakeOwnedPosition("Kh8 ke8 Na1 Pb3 pb4");
  EXPECT_FALSE(knightFree->AreKnightSquaresClosedByPawns(SquareOf("a1")));
  // A rook on a1 tests only right and up.
  TOwnedChessboard rook = MakeOwnedPosition("Kh8 ke8 Ra1 Pa2 pa3 pc2 pd2 Ne1");
  EXPECT_TRUE(rook->IsSquareSealedByPawnWalls(SquareOf("a1")));
  TOwnedChessboard rookFree = MakeOwnedPosition("Kh8 ke8 Ra1 Pa2 pa3");
  EXPECT_FALSE(rookFree->IsSquareSealedByPawnWalls(SquareOf("a1")));
  // A queen in the corner behind blocked pawns, b1 and c1 held by black pawns.
  TOwnedChessboard queen = MakeOwnedPosition("Kh8 ke8 Qa1 Pa2 pa3 Pb2 pb3 pc2 pd2 Nc1");
  EXPECT_TRUE(queen->AreRaysFromSquareClosedByPawns(SquareOf("a1")));
  TOwnedChessboard queenFree = MakeOwnedPosition("Kh8 ke8 Qa1 Pa2 pa3");
  EXPECT_FALSE(queenFree->AreRaysFromSquareClosedByPawns(SquareOf("a1")));
}

TEST(PawnWalls, ZoneBelowABlackPawn) {
  TOwnedChessboard firstRank = MakeOwnedPosition("Kc3 ke8");
  EXPECT_TRUE(firstRank->IsZoneBelowSquareClear(3, 0));
  TOwnedChessboard kingNear = MakeOwnedPosition("Kc1 ke8");
  EXPECT_FALSE(kingNear->IsZoneBelowSquareClear(3, 0));
  TOwnedChessboard pawnBelow = MakeOwnedPosition("Kh1 ke8 pd5 Pc2");
  EXPECT_FALSE(pawnBelow->IsZoneBelowSquareClear(3, 4));
  TOwnedChessboard clear = MakeOwnedPosition("Kh1 ke8 pd5 Pa2");
  EXPECT_TRUE(clear->IsZoneBelowSquareClear(3, 4));
}

// A white figure walled in by its own figures; a bishop also by an empty
// square next to the black king that nothing else of White's covers.
TEST(WalledIn, WhiteFiguresByTheirNeighbours) {
  const TSquareCase cases[] = {
      {"Ka1 Nb1 Pa3 Pc3 Qd2 kh8", "b1", true},  // every jump square holds a white figure
      {"Ka1 Nb1 Pa3 Pc3 kh8", "b1", false},     // d2 is free
      {"Kh1 Bh8 kf8", "h8", true},              // on g7 the king takes it
      {"Kh1 Rg1 Bh8 kf8", "h8", false},         // the rook covers g7
      {"Kh1 Bh8 ka1", "h8", false},             // g7 is far from the king
      {"Kh1 Ra1 Pa2 Nb1 kh8", "a1", true},
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = MakeOwnedPosition(entry.m_szFigures);
    EXPECT_EQ(position->IsWhiteFigureWalledIn(SquareOf(entry.m_szSquare)), entry.m_bExpected) << entry.m_szFigures;
  }
}
