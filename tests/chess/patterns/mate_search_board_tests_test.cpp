#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// Board tests the mate search lends to the other searches.

TEST(BoxedBlackOfficers, OwnMenAroundAndNoneStepsAside) {
  struct Case {
    const char* fen;
    bool bBoxed;
  } cases[] = {
      {"4k3/pppp4/8/8/8/8/8/4K3 w - -", true},     // king and pawns only
      {"1k6/8/8/8/8/8/8/4K3 w - -", true},         // the king alone
      {"rk6/p7/8/8/8/8/8/4K3 w - -", false},       // the rook a8 has its king beside it
      {"7b/6p1/8/8/8/8/8/k3K3 w - -", false},      // g7 can push: the bishop gets out
      {"7b/6p1/6P1/8/8/8/8/k3K3 w - -", true},     // g7 blocked, nothing to take
      {"n7/2p5/1p6/8/8/8/8/k3K3 w - -", true},     // the knight a8: its jump squares hold black men
      {"r7/8/8/8/8/8/8/k3K3 w - -", false},        // free squares around the rook
  };
  for (const auto& c : cases) {
    TSquareSet unused;
    EXPECT_EQ(FENPosition(c.fen)->AreBlackOfficersBoxedInByOwnFigures(unused), c.bBoxed) << c.fen;
  }
}

TEST(PromotionSquareRelease, TheOnlyGuardLeavesItsLine) {
  struct Case {
    const char* fen;
    const char* move;
    bool bReleases;
  } cases[] = {
      {"7k/2P5/8/8/8/8/K7/2r5 w - -", "c1h1", true},   // the rook on c1 guarded c8 through the pawn
      {"7k/2P5/8/8/8/8/K7/2r5 w - -", "c1c2", true},   // on c2 the pawn stands between
      {"7k/2P5/8/8/8/8/K7/2r5 w - -", "c1b1", true},   // off the c-file
      {"r6k/2P5/8/8/8/8/K7/8 w - -", "a8b8", false},   // still along the eighth rank
      {"7k/2P5/3n4/8/8/8/K7/8 w - -", "d6f5", true},   // a knight always lets go
      {"r6k/2P5/3n4/8/8/8/K7/8 w - -", "d6f5", false}, // the rook a8 guards c8 too
      {"7k/2P5/b7/8/8/8/K7/8 w - -", "a6b5", true},    // b5 lies on no diagonal through c8
      {"2r4k/2P5/8/8/8/8/K7/8 w - -", "c8d8", false},  // an occupied square in front of the pawn
      {"8/2Pk4/8/8/8/8/K7/8 w - -", "d7e7", false},   // king moves never count
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->DoesBlackMoveReleasePromotionSquare(MakeMove(c.move), SquareOf("c7")), c.bReleases)
        << c.fen << " " << c.move;
  }
}

// The promotion-defence form and the form judged from the figures alone
// answer differently where a white figure or the black king stands below.
TEST(BlockedBlackPawnPath, FromTheFiguresAloneBesideThePromotionDefenceForm) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool bFromFigures;
    bool bDefenceForm;
  } cases[] = {
      {"4k3/8/8/8/8/8/3p4/4K3 w - -", "d2", false, false},  // an empty way down
      {"4k3/8/8/8/8/3p4/3r4/K7 w - -", "d3", true, true},   // a black rook in front
      {"4k3/8/8/3p4/3R4/8/8/K7 w - -", "d5", false, true},  // a white rook may step aside
      {"4k3/8/8/8/3p4/3K4/8/8 w - -", "d4", true, true},    // the white king stays
      {"8/8/8/8/3p4/2Nr4/8/K6k w - -", "d4", false, false}, // takes the knight, then runs free
      {"8/8/8/8/3p4/3k4/8/K7 w - -", "d4", false, true},    // the black king in front does not stop it
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int pawn = SquareOf(c.pawn);
    EXPECT_EQ(position->IsBlackPawnPathBlockedFrom(pawn % 8, pawn / 8), c.bFromFigures) << c.fen;
    EXPECT_EQ(position->IsBlackPawnPathBlocked(pawn, true), c.bDefenceForm) << c.fen;
  }
}

// CanBlackFigureReachBlackKingZoneAfterMove needs a free square of the zone in the figure's reach;
// the candidate lists' form goes by distance and the first blocker.
TEST(BlackFigureReachingKingZone, TwoRules) {
  struct Case {
    const char* fen;
    const char* figure;
    bool bFreeSquareForm;
    bool bLineForm;
  } cases[] = {
      {"6k1/3r4/8/8/8/8/8/K7 w - -", "d7", true, true},
      {"5nkn/3r1ppp/8/8/8/8/8/K7 w - -", "d7", false, true},  // the zone is full of black men
      {"6k1/5p2/8/4n3/8/8/8/K7 w - -", "e5", false, true},    // its jump beside the king is taken, yet it is near
      {"6k1/8/8/8/3n4/8/8/K7 w - -", "d4", false, false},     // three files and four ranks off
      {"6k1/8/8/8/8/8/8/r6K w - -", "a1", false, false},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int square = SquareOf(c.figure);
    // The free-square form is asked after a white king step far away.
    const TMove aside = MakeMove(position->m_Board[SquareOf("a1")] == WHITE_KING ? "a1b1" : "h1h2");
    EXPECT_EQ(position->CanBlackFigureReachBlackKingZoneAfterMove(square % 8, square / 8, aside), c.bFreeSquareForm)
        << c.fen;
    EXPECT_EQ(position->CanBlackFigureReachBlackKingZoneByLines(square % 8, square / 8), c.bLineForm) << c.fen;
  }
}

// With and without the figures that attack the square already.
TEST(SafeBlackGuardMoves, BothForms) {
  // The queen d8 attacks d5 already; from a5 or g5 it would guard it too.
  TOwnedChessboard position = FENPosition("3q3k/8/8/8/8/8/8/K7 w - -");
  TMove skipping[TChessboard::MAX_SIDE_GUARD_MOVES], all[TChessboard::MAX_SIDE_GUARD_MOVES];
  const uint8_t skipped = position->ListSafeBlackMovesGuardingSquare(3, 4, skipping, NO_SQUARE);
  const uint8_t listed = position->ListSafeBlackMovesGuardingSquare(3, 4, all);
  const auto fromRook = [](const TMove& move) { return move.m_From == SquareOf("d8"); };
  EXPECT_FALSE(std::any_of(skipping, skipping + skipped, fromRook));
  EXPECT_TRUE(std::any_of(all, all + listed, fromRook));
  EXPECT_GT(listed, skipped);
}

TEST(BlackInterpositions, BetweenTwoSquaresAlsoAfterAMove) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/1n6/R6K w - -");
  TMove moves[MAX_SIDE_MOVES];
  // Between a1 and a7 the knight b2 reaches a4 only.
  uint8_t count = position->ListBlackInterpositions(SquareOf("a1"), SquareOf("a7"), moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"b2a4"}));
  EXPECT_EQ(position->ListBlackInterpositions(SquareOf("a1"), SquareOf("a2"), moves), 0) << "adjacent squares";
  // After the rook's move to a3 the line a3-a8 is looked at the same way; the
  // position is back afterwards.
  const TChessboard before = PlainCopyOf(*position);
  count = position->ListBlackInterpositionsAfterMove(SquareOf("a3"), SquareOf("a8"), SquareOf("a1"), SquareOf("a3"), moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"b2a4"}));
  EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), position->m_Board.begin()));
  // A pawn reaching the first rank interposes as four figures.
  TOwnedChessboard promotion = FENPosition("7k/8/8/8/8/8/3p4/R3K3 w - -");
  count = promotion->ListBlackInterpositions(SquareOf("a1"), SquareOf("e1"), moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"d2d1q", "d2d1r", "d2d1b", "d2d1n"}));
}

TEST(TwoFreeWhitePawns, GuardUnlessPinnedOffTheirDiagonal) {
  struct Case {
    const char* fen;
    const char* square;
    bool bGuarded;
  } cases[] = {
      {"7k/8/8/8/8/2P1P3/8/K7 w - -", "d4", true},
      {"7k/8/8/8/8/2P5/8/K7 w - -", "d4", false},          // one pawn only
      {"7k/8/8/8/8/8/8/K7 w - -", "a4", false},             // the a-file
      {"7k/8/8/8/8/2P1P3/8/2K3r1 w - -", "d4", true},       // not on a line with the rook
      {"7k/8/8/8/2r5/2P1P3/8/2K5 w - -", "d4", false},      // c3 pinned on its file
      {"7k/8/8/5b2/8/3P1P2/8/1K6 w - -", "e4", true},       // d3 pinned along its own capture diagonal
  };
  for (const auto& c : cases) {
    const int square = SquareOf(c.square);
    EXPECT_EQ(FENPosition(c.fen)->IsSquareGuardedByTwoFreeWhitePawns(square % 8, square / 8), c.bGuarded) << c.fen;
  }
}

TEST(MateOrSafeQueenPromotionInTwo, StalemateFailsMateSucceeds) {
  struct Case {
    const char* fen;
    uint16_t plies;
    bool bFound;
  } cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 3, true},   // Rh8 mates at once
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 3, true},   // Kb6 and Rh8
      {"k7/2K5/8/8/8/8/8/8 w - - 0 1", 3, false},   // kings alone
      {"7k/5K2/8/8/8/8/1P6/8 w - - 0 1", 3, false}, // Kg6 stalemates, which is no win
      {"8/1P6/8/8/8/8/8/k1K5 w - - 0 1", 1, true},  // b8=Q stays
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->HasMateOrSafeQueenPromotion<2>(), c.bFound) << c.fen;
  }
}

TEST(NearBlackKingWide, FiguresByTheirRules) {
  struct Case {
    const char* fen;
    const char* figure;
    bool bNear;
  } cases[] = {
      {"8/8/8/8/4k3/8/8/N6K w - -", "a1", true},      // a knight four files and three ranks off
      {"8/8/8/4k3/8/8/8/N6K w - -", "a1", false},     // four and four
      {"8/8/8/2P5/4k3/8/8/7K w - -", "c5", true},     // a pawn two files aside, one rank above
      {"8/8/8/P7/4k3/8/8/7K w - -", "a5", false},     // four files aside
      {"8/8/4k3/8/8/8/8/2R4K w - -", "c1", true},     // two files off, five ranks below: c2, c3 free
      {"8/8/4k3/8/2p5/8/8/2R4K w - -", "c1", true},   // c4 two ranks below the king may be taken
      {"8/8/4k3/8/8/2p5/8/2R4K w - -", "c1", false},  // c3 blocks
  };
  for (const auto& c : cases) {
    const int square = SquareOf(c.figure);
    EXPECT_EQ(FENPosition(c.fen)->IsWhiteFigureNearBlackKingWide(square % 8, square / 8), c.bNear) << c.fen;
  }
}

TEST(ZoneSquaresCoveredOnly, ByOneFigureAlone) {
  // The rook beside the centre on its rank: the centre itself, and along its
  // own file both ways a6 and a4.
  TOwnedChessboard rook = FENPosition("8/8/8/Rk6/8/8/8/7K b - -");
  EXPECT_EQ(rook->CountZoneSquaresCoveredOnlyByWhiteFigure(SquareOf("b5"), SquareOf("a5")), 3);
  // A knight's jump next to the centre counts (a4), the centre never; a
  // square another white figure covers does not.
  TOwnedChessboard knight = FENPosition("8/8/8/1k6/8/2N5/8/7K b - -");
  EXPECT_EQ(knight->CountZoneSquaresCoveredOnlyByWhiteFigure(SquareOf("b5"), SquareOf("c3")), 1);
  TOwnedChessboard covered = FENPosition("8/8/8/1k6/8/2N5/8/R6K b - -");
  EXPECT_EQ(covered->CountZoneSquaresCoveredOnlyByWhiteFigure(SquareOf("b5"), SquareOf("c3")), 0);
}

TEST(MovesInSetFirst, MembersFirstNothingLost) {
  const std::vector<std::string> texts = {"a2a3", "b2b4", "e2e4", "g1f3", "b7b8q", "b7b8n", "d2d4"};
  std::vector<TMove> moves;
  for (const auto& text : texts) moves.push_back(MakeMove(text.c_str()));
  moves[4].m_Priority = 17;                          // the priority takes no part
  moves[5].m_Promotion |= PROMOTION_MARK_EVALUATED;  // nor the marks
  const TMoveSet set = {MakeMove("d2d4"), MakeMove("b7b8q"), MakeMove("b7b8n"), MakeMove("h2h4")};
  std::vector<TMove> ordered = moves;
  OrderMovesInSetFirst(ordered.data(), int(ordered.size()), set);
  EXPECT_EQ(MoveTexts(ordered.data(), int(ordered.size())),
            (std::vector<std::string>{"b7b8q", "b7b8n", "d2d4", "a2a3", "b2b4", "e2e4", "g1f3"}));
  auto sorted = [](std::vector<TMove> list) {
    std::vector<std::string> out = MoveTexts(list.data(), int(list.size()));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(sorted(ordered), sorted(moves));
}
