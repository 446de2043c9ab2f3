#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The static exchange rules: what White wins, what the side to move wins at
// once, the figure that has just moved, and what Black wins back.

TEST(WhiteWinsFigure, StaticExchangeCases) {
  struct TCase {
    const char* fen;
    const char* won;  // nullptr: nothing won
  } cases[] = {
      {"4k3/8/2p5/3q4/8/4N3/8/4K3 w - -", "d5"},      // a knight against the queen: won, guarded or not
      {"4k3/8/2p5/3r4/8/8/8/3RK3 w - -", nullptr},    // rook for rook under a pawn's guard
      {"7k/8/8/3n4/8/8/6B1/K7 w - -", "d5"},          // undefended knight, its king far
      {"8/8/4k3/3n4/8/8/6B1/K7 w - -", nullptr},      // ... its king beside it
      {"7k/5b2/8/Q2r4/8/8/8/3RK3 w - -", nullptr},    // rook and queen against rook and bishop
      {"7k/8/1n6/3b4/8/8/6B1/3RK3 w - -", "d5"},      // bishop and rook against bishop and knight
      {"8/8/1n2k3/3b4/8/8/6B1/3RK3 w - -", nullptr},  // ... the black king beside the bishop
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", nullptr},       // no black officers
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->FindBlackFigureWhiteCanWin(), c.won ? SquareOf(c.won) : NO_SQUARE) << c.fen;
  }
  // Under SH_SWEEPINGWHITEROOK only rooks capture.
  TOwnedChessboard sweeping = FENPosition(cases[0].fen);
  sweeping->m_SpecialHeuristics |= SH_SWEEPINGWHITEROOK;
  EXPECT_EQ(sweeping->FindBlackFigureWhiteCanWin(), NO_SQUARE);
}

TEST(WhiteWinsFigure, CaptureOfTheMostValuableFigure) {
  // The rook d4 wins the undefended knight d7, but the queen a4 (9 > 5) even guarded.
  TOwnedChessboard position = FENPosition("7k/3n4/8/1p6/q2R4/8/8/7K w - -");
  EXPECT_EQ(position->FindWinningCaptureOfFigure(SquareOf("d4")), SquareOf("a4"));
  EXPECT_EQ(FENPosition("7k/3n4/8/8/3R4/8/8/7K w - -")->FindWinningCaptureOfFigure(SquareOf("d4")), SquareOf("d7"));
  EXPECT_EQ(position->FindWinningCaptureOfFigure(SquareOf("e1")), NO_SQUARE);  // no figure there
}

TEST(ImmediateGain, PromotionsCapturesAndEnPassant) {
  struct TCase {
    const char* fen;
    uint8_t gain;
  } cases[] = {
      {"7k/1P6/8/8/8/8/8/K7 w - -", 9},          // b8 free and unguarded
      {"2b5/kP1Pn3/4n3/8/8/8/8/7K w - -", 9},    // bxc8 rescued by the d7 pawn
      {"2b5/kP1Pn3/1n2n3/8/8/8/8/7K w - -", 3},  // c8 guarded twice: only the bishop taken
      {"7k/PP1n4/1n6/8/8/8/8/7K w - -", 0},      // pushes onto guarded squares: no rescue
  };
  for (const TCase& c : cases) EXPECT_EQ(FENPosition(c.fen)->GetBestMaterialGainOfSideToMove(), c.gain) << c.fen;

  TOwnedChessboard free = FENPosition("4k3/3p4/8/4P3/8/8/8/4K3 b - -");
  EXPECT_EQ(Play(*free, "d7d5").m_pChild->GetBestMaterialGainOfSideToMove(), 1);
  // En passant would open the fifth rank from the rook h5 to the white king.
  TOwnedChessboard exposing = FENPosition("4k3/3p4/8/K3P2r/8/8/8/8 b - -");
  EXPECT_EQ(Play(*exposing, "d7d5").m_pChild->GetBestMaterialGainOfSideToMove(), 0);
}

TEST(LastMovedFigure, WhitePawnDoubleStepAndPromotionSquares) {
  TOwnedChessboard free = FENPosition("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
  EXPECT_TRUE(Play(*free, "e2e4").m_pChild->CanBlackWinLastMovedWhitePawn());
  // The d4 pawn is pinned on the diagonal b2-g7: en passant does not count.
  TOwnedChessboard pinned = FENPosition("8/6k1/8/8/3p4/8/1B2P3/4K3 w - -");
  EXPECT_FALSE(Play(*pinned, "e2e4").m_pChild->CanBlackWinLastMovedWhitePawn());

  // The knight g7 leaves: e8, the only eighth-rank square it covered, is free for the pawn.
  TOwnedChessboard knight = FENPosition("8/4P1n1/8/8/8/8/8/k3K3 b - -");
  EXPECT_TRUE(Play(*knight, "g7f5").m_pChild->CanWhitePromoteOnKnightSquareOfLastOrigin());
  TOwnedChessboard fifth = FENPosition("8/4P3/8/5n2/8/8/8/k3K3 b - -");
  EXPECT_FALSE(Play(*fifth, "f5g3").m_pChild->CanWhitePromoteOnKnightSquareOfLastOrigin());
}

TEST(LastMovedFigure, StaticCountOfTheSearchNodes) {
  // A knight that has just taken a rook is never en prise, attacked twice or not.
  TOwnedChessboard rook = FENPosition("4k3/8/2p1p3/3r4/8/2N5/8/4K3 w - -");
  EXPECT_FALSE(Play(*rook, "c3d5").m_pChild->IsLastMovedWhiteFigureEnPrise());
  // A bishop onto a square a pawn attacks is.
  TOwnedChessboard bishop = FENPosition("4k3/8/8/1p6/8/8/8/4KB2 w - -");
  EXPECT_TRUE(Play(*bishop, "f1c4").m_pChild->IsLastMovedWhiteFigureEnPrise());
  // Black's queen takes a rook under a pawn's guard; a bishop taking a rook is never lost.
  TOwnedChessboard queen = FENPosition("4k3/8/8/3q4/8/3R4/4P3/4K3 b - -");
  EXPECT_TRUE(Play(*queen, "d5d3").m_pChild->CanWhiteWinLastMovedBlackFigure());
  TOwnedChessboard black = FENPosition("4k3/8/8/5b2/8/3R4/4P3/4K3 b - -");
  EXPECT_FALSE(Play(*black, "f5d3").m_pChild->CanWhiteWinLastMovedBlackFigure());
}

TEST(BlackGain, AfterWhiteMove) {
  // Discovered double check: Black can take nothing.
  TOwnedChessboard twice = FENPosition("4k3/8/8/8/4N3/8/8/K3R3 w - -");
  TChessboard& doubleCheck = *Play(*twice, "e4d6").m_pChild;
  ASSERT_EQ(doubleCheck.m_BlackKingChecker, CHECKER_DOUBLE);
  EXPECT_EQ(doubleCheck.GetBlackGainAfterWhiteMove(false), 0);
  // The queen onto a square the knight c6 attacks.
  TOwnedChessboard queen = FENPosition("4k3/8/2n5/8/8/8/8/Q3K3 w - -");
  EXPECT_EQ(Play(*queen, "a1a5").m_pChild->GetBlackGainAfterWhiteMove(false), 9);
  EXPECT_EQ(queen->m_pSearchData->m_sqWinnableFigure, NO_SQUARE);
}

TEST(BlackGain, SingleMajorFigureAndKingStepToEdge) {
  // The queen a3 hangs to the rook a8: 9 and its square noted.
  TOwnedChessboard single = FENPosition("r3k3/8/8/8/8/Q7/8/7K b - -");
  EXPECT_EQ(single->GetWinnableSingleWhiteMajorFigure(), 9);
  EXPECT_EQ(single->m_pSearchData->m_sqWinnableFigure, SquareOf("a3"));
  // A hanging rook counts only without a queen.
  EXPECT_EQ(FENPosition("r3k3/8/8/8/7Q/R7/8/7K b - -")->GetWinnableSingleWhiteMajorFigure(), 0);
  EXPECT_EQ(FENPosition("r3k3/8/8/8/8/R7/8/7K b - -")->GetWinnableSingleWhiteMajorFigure(), 5);

  // Kg7-h8 leaves the rook f6 to the rook f1, unless a pawn guards it.
  EXPECT_EQ(FENPosition("8/6k1/5r2/8/8/8/8/K4R2 b - -")->GetValueLeftHangingByBlackKingStepToEdge(7, 7), 5);
  EXPECT_EQ(FENPosition("8/4p1k1/5r2/8/8/8/8/K4R2 b - -")->GetValueLeftHangingByBlackKingStepToEdge(7, 7), 0);
  EXPECT_EQ(FENPosition("8/6k1/5r2/8/8/8/8/K4R2 b - -")->GetValueLeftHangingByBlackKingStepToEdge(6, 6), 0);
}

TEST(BlackWins, BestCaptureAndTies) {
  // Nothing to win.
  TValueAndSquare none = FENPosition("4k3/8/8/8/8/8/8/R3K3 b - -")->FindWhiteFigureWonByBlack();
  EXPECT_EQ(none.m_nValue, 0);
  EXPECT_EQ(none.m_Square, NO_SQUARE);
  // Two rooks en prise to the queen: the one on the lower square.
  TOwnedChessboard two = FENPosition("4k3/8/8/8/R2q4/8/7K/3R4 w - -");
  for (TValueAndSquare won : {two->FindWhiteFigureWonByBlack(), two->FindBestBlackCapture()}) {
    EXPECT_EQ(won.m_nValue, 5);
    EXPECT_EQ(won.m_Square, SquareOf("d1"));
  }
  // In check from the queen e5 that the rook a5 takes, while the king could take the knight d8.
  TOwnedChessboard check = FENPosition("3Nk3/8/8/r3Q3/8/8/8/7K b - -");
  for (TValueAndSquare won : {check->FindWhiteFigureWonByBlack(), check->FindBestBlackCapture()}) {
    EXPECT_EQ(won.m_nValue, 9);
    EXPECT_EQ(won.m_Square, SquareOf("e5"));
  }
}

TEST(BlackWins, EnPassantOfACheckingPawnIsJudgedOnTheLandingSquare) {
  // e2-e4+ : dxe3 e.p. takes the checker, but the knight g2 retakes on e3.
  TOwnedChessboard guarded = FENPosition("8/8/8/5k2/3p4/3P4/4P1N1/4K3 w - -");
  TChessboard& afterGuarded = *Play(*guarded, "e2e4").m_pChild;
  EXPECT_EQ(afterGuarded.FindWhiteFigureWonByBlack().m_nValue, 0);
  EXPECT_EQ(afterGuarded.FindBestBlackCaptureInPlace().m_nValue, 0);
  TOwnedChessboard free = FENPosition("8/8/8/5k2/3p4/3P4/4P3/4K3 w - -");
  TChessboard& afterFree = *Play(*free, "e2e4").m_pChild;
  EXPECT_EQ(afterFree.FindWhiteFigureWonByBlack().m_Square, SquareOf("e4"));
  EXPECT_EQ(afterFree.FindBestBlackCaptureInPlace().m_Square, SquareOf("e4"));
}

TEST(BlackWins, Promotions) {
  // b2xa1 onto a rook nothing guards: 8 + 5 in both reckonings.
  TOwnedChessboard capture = FENPosition("4k3/8/8/8/8/7K/1p6/R7 b - -");
  EXPECT_EQ(capture->GetBestSafeBlackPromotionGain(), 13);
  EXPECT_EQ(capture->GetBestBlackPromotionGain(), 13);
  // A push onto c1 the white king guards: safe only while the rook h1 guards it too.
  TOwnedChessboard supported = FENPosition("4k3/8/8/8/8/8/2pK4/7r b - -");
  EXPECT_EQ(supported->EvaluateBlackPromotionSquareStrict(2, 1, 2, 0), (TPromotionOutcome{1, 8}));
  TOwnedChessboard alone = FENPosition("4k3/8/8/8/8/8/2pK4/8 b - -");
  EXPECT_EQ(alone->EvaluateBlackPromotionSquareStrict(2, 1, 2, 0), (TPromotionOutcome{0, 0}));
  // The non-strict form counts the knight e2 against Black's support: its value less 1.
  TOwnedChessboard knight = FENPosition("4k3/8/8/8/8/5K2/2p1N3/7r b - -");
  EXPECT_EQ(knight->EvaluateBlackPromotionSquareStrict(2, 1, 2, 0), (TPromotionOutcome{0, 0}));
  EXPECT_EQ(knight->EvaluateBlackPromotionSquare(2, 1, 2, 0), (TPromotionOutcome{1, 2}));
}

TEST(WhitePawnExchange, UndefendedAndPinned) {
  EXPECT_EQ(FENPosition("4k3/8/8/8/4P3/8/8/4K3 w - -")->EvaluateWhitePawnExchangeOnSquare(4, 3, 4, 4),
            (TPromotionOutcome{1, 8}));
  // The pawn e3 is pinned on the diagonal c5-f2.
  EXPECT_EQ(FENPosition("4k3/8/8/2b5/8/4P3/5K2/8 w - -")->EvaluateWhitePawnExchangeOnSquare(4, 2, 4, 3),
            (TPromotionOutcome{0, 0}));
}

TEST(WhiteWinsFigure, EarlierCaptureWinsTiesAndQueenLines) {
  // The rook captures up before left: the knight d7 before the knight a4.
  EXPECT_EQ(FENPosition("7k/3n4/8/8/n2R4/8/8/7K w - -")->FindWinningCaptureOfFigure(SquareOf("d4")), SquareOf("d7"));
  // The queen e2 takes the knight e6, first on the black king's file, unless the pawn f7 guards it.
  EXPECT_EQ(FENPosition("4k3/8/4n3/8/8/8/4Q3/4K3 w - -")->FindQueenCaptureOnBlackKingLines(), SquareOf("e6"));
  EXPECT_EQ(FENPosition("4k3/5p2/4n3/8/8/8/4Q3/4K3 w - -")->FindQueenCaptureOnBlackKingLines(), NO_SQUARE);
  // The knight a6 on a light square is out of play while Black passes on dark squares only.
  TOwnedChessboard clean = FENPosition("4k3/8/n7/8/8/8/8/R3K3 w - -");
  EXPECT_TRUE(clean->CanWhiteWinBlackOfficerCleanly());
  clean->m_OneColorPlayMode = 2;
  EXPECT_FALSE(clean->CanWhiteWinBlackOfficerCleanly());
}

TEST(WhiteWinsFigure, PromotionSafetyAndCheckers) {
  // A bishop on the promotion square's diagonal; a lone rook that a knight answers.
  EXPECT_FALSE(FENPosition("7k/1P6/8/4b3/8/8/8/K7 w - -")->IsWhitePromotionSafe(SquareOf("b7"), SquareOf("b8")));
  EXPECT_TRUE(FENPosition("7r/1P6/2N5/8/8/K7/8/7k w - -")->IsWhitePromotionSafe(SquareOf("b7"), SquareOf("b8")));
  // Nd3+ falls to the bishop f1; a discovered check from the rook e8 is not the last mover's.
  TOwnedChessboard knight = FENPosition("4k3/8/8/4n3/8/8/8/4KB2 b - -");
  EXPECT_TRUE(Play(*knight, "e5d3").m_pChild->CanWhiteCaptureLastMovedChecker());
  TOwnedChessboard discovered = FENPosition("k3r3/8/8/4n3/8/8/8/4K3 b - -");
  EXPECT_FALSE(Play(*discovered, "e5c4").m_pChild->CanWhiteCaptureLastMovedChecker());
}

TEST(BlackWins, GuardsLostAndSoleAttackers) {
  // dxe3 e.p. takes the pawn e4, the knight f5's only guard against the rook f8.
  TOwnedChessboard start = FENPosition("4kr2/8/8/5N2/3p4/8/4P3/4K3 w - -");
  TChessboard& afterPush = *Play(*start, "e2e4").m_pChild;
  EXPECT_EQ(Play(afterPush, "d4e3").m_pChild->GetSquareGuardedOnlyByCapturedFigure(), SquareOf("f5"));
  // The pawn d5 alone attacks e4, unless the pawn c6 guards it.
  EXPECT_EQ(FENPosition("4k3/8/8/3p4/8/8/8/4K3 w - -")->FindUndefendedBlackPawnSoleAttacker(SquareOf("e4")),
            SquareOf("d5"));
  EXPECT_EQ(FENPosition("4k3/8/2p5/3p4/8/8/8/4K3 w - -")->FindUndefendedBlackPawnSoleAttacker(SquareOf("e4")), 0);
  // Black's promotion onto a square only the white king guards, the rook h1 guarding it too: 9.
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/8/2pK4/7r b - -")->GetBestMaterialGainOfSideToMove(), 9);
  // The probe: the rook d7 beside the black king, unguarded; the record unchanged.
  TOwnedChessboard probe = FENPosition("4k3/8/8/8/8/8/8/3RK3 w - -");
  const TValueAndSquare won = probe->FindWhiteFigureWonByBlackAfterMove(MakeMove("d1d7"));
  EXPECT_EQ(won.m_nValue, 5);
  EXPECT_EQ(won.m_Square, SquareOf("d7"));
  EXPECT_EQ(probe->m_Board[SquareOf("d1")], WHITE_ROOK);
}

TEST(BlackGain, BoxedFigureAfterItsMove) {
  // A bishop with two open diagonals is free again: nothing to judge.
  TOwnedChessboard bishop = FENPosition("4k3/8/8/8/8/8/1b6/4K3 b - -");
  EXPECT_FALSE(Play(*bishop, "b2d4").m_pChild->CanMovedBlackSliderEscapeOrCapture());
  // The rook h8-g8, boxed by its pawns, finds e8 along its rank that White does not reach.
  TOwnedChessboard rook = FENPosition("3k3r/6pp/8/8/8/8/8/4KR2 b - -");
  EXPECT_TRUE(Play(*rook, "h8g8").m_pChild->CanMovedBlackSliderEscapeOrCapture());
}
