#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

// The square-level vocabulary on the cases that show each rule: attacks with
// a square emptied, moves and captures onto one square, safe captures and
// exchanges, interposers, the probe's bookkeeping and the figure geometry.

namespace {

using Texts = std::vector<std::string>;

int Sq(const char* name) { return SquareOf(name); }

// An attacker list entry: the square with its marks.
uint8_t Entry(const char* name, uint8_t marks = 0) { return static_cast<uint8_t>(SquareOf(name) + marks); }

template <class Generate>
Texts Generated(Generate generate) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = generate(moves);
  return MoveTexts(moves, count);
}

template <TCaptureSource S>
Texts CapturesOn(TChessboard& position, int target) {
  return Generated([&](TMove* moves) { return position.GenerateWhiteCapturesOnSquare<S>(moves, target); });
}

Texts LegalMovesOnto(TChessboard& position, int target) {
  return Generated([&](TMove* moves) { return position.GenerateLegalWhiteMovesToSquare(target, moves); });
}

Texts PseudoLegalMovesOnto(TChessboard& position, int target) {
  return Generated([&](TMove* moves) { return position.GeneratePseudoLegalWhiteMovesToSquare(target, moves); });
}

}  // namespace

// The in-place probe's bookkeeping.

TEST(InPlaceProbeBookkeeping, CastlingPromotionCapturesAndKingFields) {
  TOwnedChessboard castling = FENPosition("5k2/8/8/8/8/8/8/4K2R w K -");
  const uint8_t whiteChecker = castling->m_WhiteKingChecker;
  castling->PlayMoveInPlace(MakeMove("e1g1"));
  EXPECT_EQ(castling->m_aWhiteRooks[0], Sq("f1"));
  EXPECT_EQ(castling->m_aFigureCounts[FC_WHITE_ROOKS], 1);
  EXPECT_EQ(castling->m_BlackKingChecker, Sq("f1"));
  EXPECT_EQ(castling->m_WhiteKingChecker, whiteChecker) << "castling leaves White's checker alone";

  TOwnedChessboard longCastling = FENPosition("r3k3/8/8/8/8/8/8/4K3 b q -");
  longCastling->PlayMoveInPlace(MakeMove("e8c8"));
  EXPECT_EQ(longCastling->m_Board[Sq("d8")], BLACK_ROOK);
  EXPECT_EQ(longCastling->m_aFigureCounts[FC_BLACK_ROOKS], 1);

  TOwnedChessboard secondQueen = FENPosition("4k3/1P6/8/8/8/8/8/Q3K3 w - -");
  secondQueen->PlayMoveInPlace(MakeMove("b7b8"));
  EXPECT_EQ(secondQueen->m_aFigureCounts[FC_WHITE_QUEENS], 2);
  EXPECT_FALSE(secondQueen->m_bFigureListsValid);

  TOwnedChessboard blackPromotion = FENPosition("4k3/8/8/8/8/8/p7/4K3 b - -");
  blackPromotion->PlayMoveInPlace(MakeMove("a2a1n"));
  EXPECT_EQ(blackPromotion->m_Board[Sq("a1")], BLACK_KNIGHT);

  TOwnedChessboard queenTaken = FENPosition("4k3/8/8/8/8/8/8/r2QK3 b - -");
  queenTaken->PlayMoveInPlace(MakeMove("a1d1"));
  EXPECT_EQ(queenTaken->m_aFigureCounts[FC_WHITE_QUEENS], 0);
  EXPECT_EQ(queenTaken->m_WhiteQueen, Sq("d1"));

  TOwnedChessboard secondRookTaken = FENPosition("4k2r/8/8/8/8/8/8/R3K2R b - -");
  secondRookTaken->PlayMoveInPlace(MakeMove("h8h1"));
  EXPECT_EQ(secondRookTaken->m_aFigureCounts[FC_WHITE_ROOKS], 1);
  EXPECT_EQ(secondRookTaken->m_aWhiteRooks[0], Sq("a1"));
  TOwnedChessboard firstRookTaken = FENPosition("r3k3/8/8/8/8/8/8/R3K2R b - -");
  firstRookTaken->PlayMoveInPlace(MakeMove("a8a1"));
  EXPECT_EQ(firstRookTaken->m_aWhiteRooks[0], Sq("h1"));

  auto edgeDistance = [](const TChessboard& position) {
    return (position.m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) >> F2_BLACK_KING_EDGE_DISTANCE_SHIFT;
  };
  TOwnedChessboard toCorner = FENPosition("5k2/8/8/8/8/8/8/K7 b - -");
  toCorner->PlayMoveInPlace(MakeMove("f8g8"));
  EXPECT_EQ(edgeDistance(*toCorner), 0);
  TOwnedChessboard toCentre = FENPosition("8/8/8/8/3k4/8/8/K7 b - -");
  toCentre->PlayMoveInPlace(MakeMove("d4e5"));
  EXPECT_EQ(edgeDistance(*toCentre), 3);
}

TEST(InPlaceProbeBookkeeping, CheckerFields) {
  // The knight checks from d6 and uncovers the rook e1 on the e-file.
  TOwnedChessboard doubleCheck = FENPosition("4k3/8/8/8/4N3/8/8/4RK2 w - -");
  doubleCheck->PlayMoveInPlace(MakeMove("e4d6"));
  EXPECT_EQ(doubleCheck->m_BlackKingChecker, CHECKER_DOUBLE);

  TOwnedChessboard inCheck = FENPosition("k3r3/8/8/8/8/8/8/4K3 w - -");
  TChessboard saved;
  saved = *inCheck;
  inCheck->PlayMoveInPlace(MakeMove("e1e2"));  // still on the rook's file
  EXPECT_EQ(inCheck->m_WhiteKingChecker, Sq("e8"));
  EXPECT_EQ(inCheck->m_BlackKingChecker, saved.m_BlackKingChecker);
  *inCheck = saved;
  inCheck->PlayMoveInPlace(MakeMove("e1d1"));
  EXPECT_EQ(inCheck->m_WhiteKingChecker, CHECKER_NONE);

  // e5xd6 exposes the king g2 only through d5, off the capturing pawn's lines:
  // the gate is not asked and the checkers are set as for a legal move. Only
  // a start with White in check and Black to move leads there.
  TOwnedChessboard start = IllegalFENPosition("b3k3/3p4/8/4P3/8/8/6K1/8 b - -");
  TChessboard& exposing = PlayVariantLine(*start, {"d7d5"});
  exposing.PlayMoveInPlace(MakeMove("e5d6"));
  EXPECT_TRUE(exposing.IsSquareAttackedByBlack(6, 1));
  EXPECT_EQ(exposing.m_WhiteKingChecker, CHECKER_NONE);
}

// Attack tests with a square emptied, ray tests and attacker picks.

TEST(SquareEmptiedAttacks, TheLineThroughTheEmptiedSquareIsOpen) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/r1K5 w - -");
  const int d1 = Sq("d1"), c1 = Sq("c1");
  EXPECT_FALSE(position->IsSquareAttackedByBlack(FileOf(d1), RankOf(d1)));
  EXPECT_TRUE(position->IsSquareAttackedByBlackWithSquareEmptied(FileOf(d1), RankOf(d1), c1));
  EXPECT_EQ(position->m_Board[c1], WHITE_KING);
  // The black king's fields still count it when its square is emptied.
  EXPECT_TRUE(position->IsSquareAttackedByBlackWithSquareEmptied(3, 6, Sq("e8")));
  EXPECT_FALSE(position->IsSquareAttackedByBlackExceptKingWithSquareEmptied(3, 6, Sq("e8")));
}

TEST(SquareEmptiedAttacks, RaysAndCheapestAttackers) {
  TOwnedChessboard position = FENPosition("5k2/8/8/8/Q2K3R/8/1B4P1/1N6 w - -");
  EXPECT_FALSE(position->IsWhiteRookOrQueenFirstOnRay(7, 3, +1, 0)) << "off the board at once";
  EXPECT_TRUE(position->IsWhiteRookOrQueenFirstOnRay(1, 3, -1, 0)) << "the queen a4";
  EXPECT_FALSE(position->IsWhiteRookOrQueenFirstOnRay(5, 3, -1, 0)) << "the king d4 first";
  EXPECT_FALSE(position->IsWhiteBishopOrQueenFirstOnRay(4, 4, -1, -1)) << "d4 holds the king, not a bishop";

  const uint8_t marked[] = {Entry("b2", ATTACKER_PINNED), Entry("a4", ATTACKER_XRAY)};
  EXPECT_EQ(position->PickLeastValuableFigure(2, marked), NO_SQUARE);
  const uint8_t minors[] = {Entry("b1"), Entry("b2")};  // knight, bishop: 3 each
  EXPECT_EQ(position->PickLeastValuableFigure(2, minors), Sq("b1"));
  const uint8_t kingAndPawn[] = {Entry("d4"), Entry("g2")};
  EXPECT_EQ(position->PickLeastValuableFigure(2, kingAndPawn), Sq("g2"));
  EXPECT_EQ(position->PickLeastValuableFigureExcept(2, marked, Sq("b1")), NO_SQUARE);
  const uint8_t onlyUsable[] = {Entry("b1"), Entry("b2", ATTACKER_PINNED)};
  EXPECT_EQ(position->PickLeastValuableFigureExcept(2, onlyUsable, Sq("b1")), NO_SQUARE);
}

TEST(SquareEmptiedAttacks, BlackPawnCentre) {
  struct Case {
    const char* fen;
    bool held;
  } cases[] = {
      {"4k3/8/2pp4/3pp3/8/8/8/4K3 w - -", true},     // d5, e5, e4, d4 all covered
      {"4k3/8/2pp4/4p3/8/8/8/4K3 w - -", true},      // d5, e5, d4 and the outer c5, f4
      {"4k3/8/2pp4/8/8/8/8/4K3 w - -", false},       // d5 and e5 only
      {"4k3/8/2pp4/4p3/8/8/8/K3R3 w - -", false},    // the pinned e5 pawn covers neither d4 nor f4
      {"4k3/8/8/8/8/8/8/4K3 w - -", false},          // no black pawns
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->DoBlackPawnsControlCentre(), c.held) << c.fen;
}

// White moves and captures onto a square.

TEST(MovesOntoSquare, PromotionOrdersOfTheGenerators) {
  TOwnedChessboard position = FENPosition("r3k3/1P6/8/8/8/8/8/4K3 w - -");
  const int a8 = Sq("a8");
  const Texts unchecked = {"b7a8q", "b7a8n", "b7a8r", "b7a8b"};
  const Texts legal = {"b7a8q", "b7a8r", "b7a8b", "b7a8n"};
  EXPECT_EQ(CapturesOn<TCaptureSource::PieceLists>(*position, a8),
            unchecked);
  EXPECT_EQ(CapturesOn<TCaptureSource::RayScan>(*position, a8),
            unchecked);
  EXPECT_EQ(CapturesOn<TCaptureSource::Legal>(*position, a8),
            legal);
  EXPECT_EQ(LegalMovesOnto(*position, a8), legal);

  TOwnedChessboard push = FENPosition("4k3/6P1/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(PseudoLegalMovesOnto(*push, Sq("g8")),
            (Texts{"g7g8q", "g7g8r", "g7g8b", "g7g8n"}));
}

TEST(MovesOntoSquare, UncheckedListsPinnedAndGuardedCapturesLegalDoesNot) {
  // The rook e2 is pinned by the rook e8; the knight d2 is guarded by the bishop a5.
  TOwnedChessboard position = FENPosition("4r2k/8/8/b7/8/8/3nR3/4K3 w - -");
  const int d2 = Sq("d2");
  const Texts unchecked = {"e2d2", "e1d2"};
  EXPECT_EQ(CapturesOn<TCaptureSource::PieceLists>(*position, d2),
            unchecked);
  EXPECT_EQ(CapturesOn<TCaptureSource::RayScan>(*position, d2),
            unchecked);
  EXPECT_EQ(CapturesOn<TCaptureSource::AttackerList>(*position, d2),
            (Texts{"e1d2"}));
  EXPECT_TRUE(CapturesOn<TCaptureSource::Legal>(*position, d2)
                  .empty());
  EXPECT_TRUE(LegalMovesOnto(*position, d2).empty());
}

TEST(MovesOntoSquare, ChecksRestrictTheMovesOntoASquare) {
  // The rook a1 checks the king h1: d1 can be blocked, d2 is no answer.
  TOwnedChessboard single = FENPosition("7k/8/8/3R4/8/2N5/8/r6K w - -");
  EXPECT_EQ(LegalMovesOnto(*single, Sq("d1")),
            (Texts{"c3d1", "d5d1"}));
  EXPECT_TRUE(LegalMovesOnto(*single, Sq("d2")).empty());
  EXPECT_EQ(LegalMovesOnto(*single, Sq("g2")),
            (Texts{"h1g2"}));

  // Double check by the rook e8 and the knight f3: the king's step only, even onto a checker.
  TOwnedChessboard twice = FENPosition("4r2k/8/8/8/8/5n2/8/R3K3 w - -");
  EXPECT_EQ(LegalMovesOnto(*twice, Sq("f1")),
            (Texts{"e1f1"}));
  EXPECT_TRUE(LegalMovesOnto(*twice, Sq("e2")).empty())
      << "e2 is guarded by the rook";
  EXPECT_EQ(PseudoLegalMovesOnto(*twice, Sq("e2")),
            (Texts{"e1e2"}));
  EXPECT_TRUE(PseudoLegalMovesOnto(*twice, Sq("e8")).empty());
}

TEST(MovesOntoSquare, EnPassant) {
  // After e7-e5 both white pawns take en passant onto e6, the d-pawn first.
  TOwnedChessboard start = FENPosition("4k3/4p3/8/3P1P2/8/8/8/4K3 b - -");
  TChessboard& afterDoubleStep = PlayVariantLine(*start, {"e7e5"});
  EXPECT_EQ(PseudoLegalMovesOnto(afterDoubleStep, Sq("e6")),
            (Texts{"d5e6", "f5e6"}));
  EXPECT_EQ(CapturesOn<TCaptureSource::Legal>(afterDoubleStep, Sq("e5")), (Texts{"d5e6", "f5e6"}));

  // The captured pawn d5 shields the king g2 from the bishop a8: the capture is
  // illegal. Only a start with White in check and Black to move leads there.
  TOwnedChessboard shield = IllegalFENPosition("b3k3/3p4/8/4P3/8/8/6K1/8 b - -");
  TChessboard& shielded = PlayVariantLine(*shield, {"d7d5"});
  EXPECT_TRUE(LegalMovesOnto(shielded, Sq("d6")).empty());
  EXPECT_EQ(PseudoLegalMovesOnto(shielded, Sq("d6")),
            (Texts{"e5d6"}));

  // The pawn d5 checks the king e4; taking it en passant answers the check on d6.
  TOwnedChessboard check = FENPosition("4k3/3p4/8/4P3/4K3/8/8/8 b - -");
  TChessboard& checked = PlayVariantLine(*check, {"d7d5"});
  EXPECT_EQ(LegalMovesOnto(checked, Sq("d6")),
            (Texts{"e5d6"}));
}

TEST(MovesOntoSquare, BestWhiteCaptureValue) {
  // In check by the queen d4 that nothing takes; the rook c2 beside the king is free.
  EXPECT_EQ(FENPosition("4k3/8/8/8/3q4/8/2r5/3K4 w - -")->GetBestWhiteCaptureValue(), 5);
  // Not in check: attacked black pawns do not count; the knight d5 does.
  EXPECT_EQ(FENPosition("4k3/8/8/3n4/4PP2/8/8/4K3 w - -")->GetBestWhiteCaptureValue(), 3);
  EXPECT_EQ(FENPosition("4k3/8/8/3p4/4P3/8/8/4K3 w - -")->GetBestWhiteCaptureValue(), 0);
  // In check: a black pawn next to the king counts.
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/8/3p4/r3K3 w - -")->GetBestWhiteCaptureValue(), 1);
}

TEST(MovesOntoSquare, WhiteTakesWithFiguresLifted) {
  // With the bishop b2 lifted nothing reaches c3.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/2n5/1B6/R2K4 w - -");
  EXPECT_FALSE(position->CanWhiteTakeOnSquareWithFigureLifted(2, 2, Sq("b2")));
  EXPECT_TRUE(position->CanWhiteTakeOnSquareWithFigureLifted(2, 2, Sq("a1")));
  const TChessboard& unchanged = *position;
  EXPECT_EQ(unchanged.m_aFigureCounts[FC_WHITE_BISHOPS], 1);
  // In check from the rook h1 only the king may take, and d4 is not next to
  // it; with two figures lifted no check is in force and the bishop a1 takes.
  TOwnedChessboard checked = FENPosition("4k3/8/8/3n4/3n4/8/8/B2K3r w - -");
  EXPECT_FALSE(checked->CanWhiteTakeOnSquareWithFigureLifted(3, 3, Sq("d5")));
  EXPECT_TRUE(checked->CanWhiteTakeOnSquareWithTwoFiguresLifted(3, 3, Sq("d5"), Sq("h1")));
  EXPECT_EQ(checked->m_WhiteKingChecker, Sq("h1"));
  EXPECT_EQ(checked->m_Board[Sq("h1")], BLACK_ROOK);
  // Two listed rooks lifted in list order come back in their places.
  TOwnedChessboard rooks = FENPosition("4k3/8/8/8/8/2n5/8/R3K2R w - -");
  EXPECT_FALSE(rooks->CanWhiteTakeOnSquareWithTwoFiguresLifted(2, 2, Sq("a1"), Sq("h1")));
  EXPECT_EQ(rooks->m_aWhiteRooks[0], Sq("a1"));
  EXPECT_EQ(rooks->m_aWhiteRooks[1], Sq("h1"));
  EXPECT_EQ(rooks->m_aFigureCounts[FC_WHITE_ROOKS], 2);
}

// Safe captures on a square.

TEST(SafeCaptures, CapturersAndRecaptures) {
  struct Case {
    const char* fen;
    const char* target;
    bool safe;
  } cases[] = {
      {"7k/8/5n2/8/8/8/8/5RK1 w - -", "f6", true},         // the rook f1 takes an undefended knight
      {"7k/8/8/8/8/8/4n3/3K4 w - -", "e2", true},          // the king takes at once
      {"r6k/8/8/7b/8/8/8/K2Q4 w - -", "h5", false},        // in check from a8 elsewhere
      {"7k/6b1/8/8/8/8/6R1/4K3 w - -", "g7", false},       // the black king takes the lone rook back
      {"7k/6b1/8/8/8/8/6R1/4K1Q1 w - -", "g7", true},      // the queen g1 behind the rook guards g7
      {"7k/8/4p3/3r4/1N6/2N5/8/7K w - -", "d5", false},    // each knight is taken back by e6
      {"4k3/8/4p3/3r4/1N6/2N5/8/4R2K w - -", "d5", true},  // the pawn e6 is pinned
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int target = Sq(c.target);
    uint8_t squares[MAX_SAFE_CAPTURERS];
    EXPECT_EQ(position->CanWhiteCaptureOnSquareSafely(FileOf(target), RankOf(target)), c.safe) << c.fen;
    EXPECT_EQ(position->FindWhiteSafeCaptureOnSquare(FileOf(target), RankOf(target), squares), c.safe) << c.fen;
  }
  // A capture that uncovers a check: safe unless the black king stands next
  // to the destination and White does not cover it.
  TOwnedChessboard uncovering = FENPosition("4k3/8/2p5/3n4/8/4N3/8/4R1K1 w - -");
  uint8_t squares[MAX_SAFE_CAPTURERS];
  EXPECT_TRUE(uncovering->FindWhiteSafeCaptureOnSquare(3, 4, squares));
  TOwnedChessboard nextToKing = FENPosition("8/3nk3/8/4N3/8/8/8/4R1K1 w - -");
  EXPECT_FALSE(nextToKing->FindWhiteSafeCaptureOnSquare(3, 6, squares));
}

TEST(SafeCaptures, OnlyCheckingCapturesCountByMoves) {
  struct Case {
    const char* fen;
    const char* target;
    bool byMoves;
  } cases[] = {
      {"5k2/8/5n2/8/8/8/8/5RK1 w - -", "f6", true},   // Rf1xf6 checks the king f8
      {"7k/8/5n2/8/8/8/8/5RK1 w - -", "f6", false},   // ... not the king h8
      {"4k3/8/8/8/8/8/4n3/4K3 w - -", "e2", false},   // the king's capture uncovers nothing
      {"7k/8/8/8/8/1n6/1K6/B7 w - -", "b3", true},    // Kxb3 uncovers the bishop a1
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int target = Sq(c.target);
    EXPECT_TRUE(position->CanWhiteCaptureOnSquareSafely(FileOf(target), RankOf(target))) << c.fen;
    EXPECT_EQ(position->CanWhiteCaptureOnSquareSafelyByMoves(FileOf(target), RankOf(target)), c.byMoves) << c.fen;
  }
}

TEST(SafeCaptures, CheckingCapturesAndTheBlackFigureWhiteWins) {
  // Queen takes on b8 without check: no rook or bishop tried, the knight checks d7.
  TOwnedChessboard knight = FENPosition("1r6/2Pk4/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return knight->ListWhiteCheckingCapturesOnSquare(Sq("b8"), m); }),
            (Texts{"c7b8n"}));
  TOwnedChessboard file = FENPosition("1r6/2P5/8/8/1k6/8/8/4K3 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return file->ListWhiteCheckingCapturesOnSquare(Sq("b8"), m); }),
            (Texts{"c7b8q", "c7b8r"}));
  // Double check by the rook a1 and the knight c3: the king's capture on d2
  // uncovers no white line figure onto the king h1, so it is no checking capture.
  TOwnedChessboard twice = FENPosition("8/8/8/7B/8/2n5/3n4/r2K3k w - -");
  EXPECT_TRUE(Generated([&](TMove* m) { return twice->ListWhiteCheckingCapturesOnSquare(Sq("d2"), m); }).empty());

  EXPECT_EQ(FENPosition("4k3/8/8/8/8/8/8/4RK2 b - -")->FindBlackOfficerWhiteCanCapture(), NO_SQUARE)
      << "Black is in check and cannot pass";
  EXPECT_EQ(FENPosition("5k2/8/5p2/8/8/8/8/5RK1 w - -")->FindBlackOfficerWhiteCanCapture(), Sq("f6"));
  EXPECT_EQ(FENPosition("5k2/8/5p2/8/8/8/8/5RK1 b - -")->FindBlackOfficerWhiteCanCapture(), Sq("f6"))
      << "after a Black pass";
}

TEST(SafeCaptures, EnPassantRecaptureIsLookedForOnTheSquareBehind) {
  // The knight f6 guards d5 but not d6, the bishop e7 guards d6.
  TOwnedChessboard knightStart = FENPosition("4k3/3p4/5n2/4P3/8/8/8/4K3 b - -");
  TChessboard& knight = PlayVariantLine(*knightStart, {"d7d5"});
  uint8_t squares[MAX_SAFE_CAPTURERS];
  EXPECT_TRUE(knight.CanWhiteCaptureOnSquareSafely(3, 4));
  EXPECT_EQ(knight.ListWhiteSafeCapturersOfSquare(3, 4, squares), 1);
  EXPECT_EQ(squares[0], Sq("e5"));
  TOwnedChessboard bishopStart = FENPosition("4k3/3pb3/8/4P3/8/8/8/4K3 b - -");
  TChessboard& bishop = PlayVariantLine(*bishopStart, {"d7d5"});
  EXPECT_FALSE(bishop.CanWhiteCaptureOnSquareSafely(3, 4));
  EXPECT_EQ(bishop.ListWhiteSafeCapturersOfSquare(3, 4, squares), 0);
}

TEST(SafeCaptures, FirstSafeCapturerInCandidateOrder) {
  TOwnedChessboard position = FENPosition("4k3/8/8/3n4/4P3/8/8/3QK3 w - -");
  uint8_t squares[MAX_SAFE_CAPTURERS];
  ASSERT_TRUE(position->FindWhiteSafeCaptureOnSquare(3, 4, squares));
  EXPECT_EQ(squares[0], Sq("e4"));
  ASSERT_EQ(position->ListWhiteSafeCapturersOfSquare(3, 4, squares), 2);
  EXPECT_EQ(squares[1], Sq("d1"));
}

// Capture and exchange tests.

TEST(Exchanges, WhiteCapturerWinningAFigure) {
  TOwnedChessboard knight = FENPosition("4k3/8/8/3q4/8/4N3/8/4K3 w - -");
  const int d5 = Sq("d5");
  EXPECT_EQ(knight->FindWhiteCapturerWinningFigureOn(3, 4, NO_SQUARE), Sq("e3"));
  knight->m_SpecialHeuristics |= SH_SWEEPINGWHITEROOK;
  EXPECT_EQ(knight->FindWhiteCapturerWinningFigureOn(FileOf(d5), RankOf(d5), NO_SQUARE), NO_SQUARE)
      << "only rooks count";
  // The bishop b3 is pinned by the bishop c4, yet it guards c2 against the king.
  TOwnedChessboard king = FENPosition("8/8/8/8/2B5/1b6/k1r5/3K4 w - -");
  EXPECT_EQ(king->FindWhiteCapturerWinningFigureOn(2, 1, NO_SQUARE), NO_SQUARE);
  // A lone rook against a rook beside the black king: retaken; with the queen too: won.
  TOwnedChessboard lone = FENPosition("7k/6r1/8/8/8/8/8/4K1R1 w - -");
  EXPECT_EQ(lone->FindWhiteCapturerWinningFigureOn(6, 6, NO_SQUARE), NO_SQUARE);
  TOwnedChessboard backed = FENPosition("7k/6r1/8/8/8/8/8/Q3K1R1 w - -");
  EXPECT_EQ(backed->FindWhiteCapturerWinningFigureOn(6, 6, NO_SQUARE), Sq("g1"));
  EXPECT_EQ(backed->FindWhiteCapturerWinningFigureOn(6, 6, Sq("g1")), Sq("a1")) << "the queen, with the rook behind";
}

TEST(Exchanges, FiguresOfTheSameClassAndBlackKingCaptures) {
  EXPECT_TRUE(FENPosition("7k/8/8/4b3/8/2B5/8/K7 w - -")->CanFigureCaptureBlackFigureOfSameClass(Sq("c3")))
      << "along the pin line";
  EXPECT_FALSE(FENPosition("4r2k/8/8/6b1/8/4B3/8/4K3 w - -")->CanFigureCaptureBlackFigureOfSameClass(Sq("e3")))
      << "pinned on the file";
  EXPECT_FALSE(FENPosition("7k/8/8/8/4n3/8/3B4/K7 w - -")->CanFigureCaptureBlackFigureOfSameClass(Sq("d2")))
      << "the bishop d2 does not attack the knight e4";
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/2n5/3B4/K7 w - -")->CanFigureCaptureBlackFigureOfSameClass(Sq("d2")));
  EXPECT_FALSE(FENPosition("7k/8/8/8/8/2q5/3B4/K7 w - -")->CanFigureCaptureBlackFigureOfSameClass(Sq("d2")));

  // The rook f4 and the bishop d5 are free, the knight e4 is guarded by d3.
  TOwnedChessboard position = FENPosition("8/8/8/3Bk3/4NR2/3P4/8/K7 w - -");
  const TValueAndSquare best = position->FindBestBlackKingCapture();
  EXPECT_EQ(best.m_nValue, 5);
  EXPECT_EQ(best.m_Square, Sq("f4"));

  TOwnedChessboard officers = FENPosition("4k3/8/8/3b4/8/8/6R1/K7 w - -");
  EXPECT_TRUE(officers->CanBlackTakeWhiteOfficer());
  EXPECT_FALSE(officers->CanBlackTakeWhiteOfficerExcept(Sq("g2")));
}

TEST(Exchanges, SingleHeavyFigureOfWhite) {
  struct Case {
    const char* fen;
    bool taken;
  } cases[] = {
      {"4k3/8/8/8/8/2b5/8/R3K3 w - -", true},         // the bishop c3 takes the rook a1
      {"4k3/8/8/8/8/2b5/8/R3KQ2 w - -", false},       // a rook and a queen
      {"4k3/8/8/8/8/2b5/8/R3K2R w - -", false},       // two rooks
      {"4k3/8/8/8/8/2b5/8/4K3 w - -", false},         // none
      {"4k3/8/8/8/8/2b5/8/4K2R w - -", false},        // the bishop does not reach h1
      {"6K1/8/8/8/8/8/1b6/k1R5 b - -", false},        // the rook checks
      {"8/8/8/8/8/2b5/3R4/4k2K b - -", false},        // next to the black king
      {"3k4/8/8/8/8/2b5/1R6/5K2 b - -", true},        // the bishop takes the rook b2
      {"k7/pb6/R7/8/8/8/8/4K3 w - -", true},          // the bishop b7 takes the rook a6
      {"k7/pb6/R7/8/8/8/8/4K2B w - -", false},        // ... not while the bishop h1 pins it
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->CanBlackCaptureSingleWhiteRookOrQueen(), c.taken) << c.fen;
}

TEST(Exchanges, WinningOnASquareAfterAMove) {
  // Black brings the rook to d5, where the pawn e4 takes it at once.
  TOwnedChessboard pawn = FENPosition("3r3k/8/8/8/4P3/8/8/4K3 b - -");
  EXPECT_TRUE(pawn->CanWhiteWinOnSquareAfterMove(3, 4, Sq("d8"), Sq("d5")));
  // The bishop goes beside its king: the lone rook g1 cannot win it.
  TOwnedChessboard lone = FENPosition("5b1k/8/8/8/8/8/8/4K1R1 b - -");
  EXPECT_FALSE(lone->CanWhiteWinOnSquareAfterMoveOf(6, 6, MakeMove("f8g7")));
  // Two knights against the knight d5 that the bishop e6 defends: won with the
  // black king away, not with the black king next to d5 instead of the bishop.
  TOwnedChessboard knights = FENPosition("7k/8/4b3/8/1Nn5/2N5/8/4K3 b - -");
  EXPECT_TRUE(knights->CanWhiteWinOnSquareAfterMoveOf(3, 4, MakeMove("c4d5")));
  TOwnedChessboard guarded = FENPosition("8/8/2b1k3/8/1Nn5/2N5/8/4K3 b - -");
  EXPECT_FALSE(guarded->CanWhiteWinOnSquareAfterMoveOf(3, 4, MakeMove("c4d5")));
  EXPECT_TRUE(pawn->AreSquaresAttackedByWhiteAfterMove(TSquareSet{}, MakeMove("d8d5")));
}

// White's interposers, checking captures and the pawn's captures of a checker.

TEST(Interposers, FiguresSteppingBetween) {
  uint8_t figure[2];
  TOwnedChessboard doubleStep = FENPosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
  ASSERT_TRUE(doubleStep->FindWhiteInterposerForSquare(4, 3, figure));
  EXPECT_EQ(MakeSquare(figure[0], figure[1]), Sq("e2"));
  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/4B3/8/4K3 w - -");
  EXPECT_FALSE(pinned->FindWhiteInterposerForSquare(3, 3, figure)) << "the bishop e3 is pinned on the file";

  struct Case {
    const char* fen;
    bool interposes;
  } cases[] = {
      {"q4k2/8/8/8/7R/8/8/K7 w - -", true},      // the rook h4 reaches a4
      {"q4k2/8/8/8/8/8/8/K6R w - -", false},     // the rook h1 reaches no square between
      {"5k2/8/8/8/8/1n6/8/K6R w - -", false},    // a knight's check
      {"5k2/8/8/8/8/8/1p6/K6R w - -", false},    // a pawn's check
      {"5k2/8/8/8/8/8/q7/K6R w - -", false},     // a line figure next to the king
      {"r4k2/8/8/8/8/1n6/8/K3R3 w - -", false},  // a double check
      {"5k2/8/8/8/8/8/8/K6R w - -", false},      // no check at all
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->CanWhiteInterposeAgainstCheck(), c.interposes) << c.fen;
}

TEST(Interposers, PawnCapturesOfTheChecker) {
  // The pawn d5 has just checked the king e4: e5 takes it en passant, unless
  // the rook e8 pins e5 to its king.
  TOwnedChessboard freeStart = FENPosition("7k/3p4/8/4P3/4K3/8/8/8 b - -");
  TChessboard& free = PlayVariantLine(*freeStart, {"d7d5"});
  EXPECT_EQ(Generated([&](TMove* m) { return free.ListWhitePawnCapturesOfChecker(4, 4, m); }), (Texts{"e5d6"}));
  EXPECT_EQ(Generated([&](TMove* m) { return free.GenerateWhitePawnCaptures(4, 4, m); }), (Texts{"e5d6"}));
  TOwnedChessboard pinnedStart = FENPosition("4r2k/3p4/8/4P3/4K3/8/8/8 b - -");
  TChessboard& pinned = PlayVariantLine(*pinnedStart, {"d7d5"});
  EXPECT_TRUE(Generated([&](TMove* m) { return pinned.ListWhitePawnCapturesOfChecker(4, 4, m); }).empty());
  // A checker on the eighth rank taken with the four promotions.
  TOwnedChessboard promotion = FENPosition("3r3k/4P3/8/8/8/8/8/3K4 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return promotion->GenerateWhitePawnCaptures(4, 6, m); }),
            (Texts{"e7d8q", "e7d8r", "e7d8b", "e7d8n"}));
  // The king is ignored by the attack test of the other figures.
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/3K4/8 w - -")->IsSquareAttackedByWhiteExceptKingByRays(3, 2));
}

// Capture generators of one white figure.

TEST(FigureCaptures, PawnRookBishopKnightQueen) {
  TOwnedChessboard promotions = FENPosition("n1n1k3/1P6/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return promotions->GenerateWhitePawnCaptures(1, 6, m); }).size(), 8u);

  TOwnedChessboard start = FENPosition("4k3/3p4/8/4P3/8/8/7p/4K3 b - -");
  TChessboard& fresh = PlayVariantLine(*start, {"d7d5"});
  EXPECT_EQ(Generated([&](TMove* m) { return fresh.GenerateWhitePawnCaptures(4, 4, m); }), (Texts{"e5d6"}));
  TChessboard& older = PlayVariantLine(*start, {"d7d5", "e1f1", "h2h1q"});
  EXPECT_TRUE(Generated([&](TMove* m) { return older.GenerateWhitePawnCaptures(4, 4, m); }).empty());

  TOwnedChessboard lines = FENPosition("k7/7n/8/p6Q/8/8/8/3nK3 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return lines->GenerateWhiteFigureCaptures(Sq("h5"), m); }),
            (Texts{"h5h7", "h5a5", "h5d1"}))
      << "a queen's rook-line captures first";
  EXPECT_EQ(Generated([&](TMove* m) { return lines->GenerateWhiteRookLineCaptures(Sq("h5"), m); }),
            (Texts{"h5h7", "h5a5"}));
  TOwnedChessboard knight = FENPosition("4k3/8/8/8/8/2n1n3/8/3NK3 w - -");
  EXPECT_EQ(Generated([&](TMove* m) { return knight->GenerateWhiteKnightCaptures(3, 0, m); }),
            (Texts{"d1c3", "d1e3"}));
}

// Moves onto a square and move probes.

TEST(MoveProbes, UncoveredLinesAndCapturesAfterAMove) {
  TOwnedChessboard battery = FENPosition("4k3/8/8/8/8/8/8/R1N1K3 w - -");
  EXPECT_TRUE(battery->DoesMoveUncoverWhiteLineOn(MakeMove("c1b3"), Sq("d1")));
  TOwnedChessboard sliding = FENPosition("4k3/8/8/8/8/8/8/R1R3K1 w - -");
  EXPECT_TRUE(sliding->DoesMoveUncoverWhiteLineOn(MakeMove("c1d1"), Sq("e1"))) << "the destination is not examined";
  EXPECT_FALSE(sliding->DoesMoveUncoverWhiteLineOn(MakeMove("a1b1"), Sq("e1")));

  // The knight e7 beside the black king gives no check: only the king could take it.
  TOwnedChessboard knight = FENPosition("4k3/8/8/3N4/8/8/8/4K3 w - -");
  EXPECT_FALSE(knight->CanBlackTakeFigureAfterMove(Sq("e7"), MakeMove("d5e7")));
  EXPECT_TRUE(knight->CanBlackCaptureOnSquareAfterMoveByRef(Sq("e7"), MakeMove("d5e7")));
  // The rook a5 attacks the knight e5, but after Rd1-d8+ only the king may take.
  TOwnedChessboard check = FENPosition("6k1/8/8/r3N3/8/8/8/3RK3 w - -");
  EXPECT_FALSE(check->CanBlackTakeFigureAfterMove(Sq("e5"), MakeMove("d1d8")));
  EXPECT_FALSE(check->CanBlackCaptureOnSquareAfterMoveByRef(Sq("e5"), MakeMove("d1d8")));
  EXPECT_TRUE(check->CanBlackTakeFigureAfterMove(Sq("e5"), MakeMove("d1d2")));

  // e2-e4 beside the pawn d4: taken en passant only on a record with Black to move.
  TOwnedChessboard doubleStep = FENPosition("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
  EXPECT_FALSE(doubleStep->CanBlackCaptureOnSquareAfterMoveByRef(Sq("e4"), MakeMove("e2e4")));
  EXPECT_FALSE(doubleStep->CanBlackTakeFigureAfterMove(Sq("e4"), MakeMove("e2e4")));
  doubleStep->m_nMoves = 8;
  EXPECT_TRUE(doubleStep->CanBlackCaptureOnSquareAfterMoveByRef(Sq("e4"), MakeMove("e2e4")));
  EXPECT_TRUE(doubleStep->CanBlackTakeFigureAfterMove(Sq("e4"), MakeMove("e2e4")));

  // After Ra1-a7 the black king b8 is the one black attacker of a8.
  TOwnedChessboard rook = FENPosition("1k6/8/8/8/8/8/8/R3K3 w - -");
  uint8_t attackers[16];
  EXPECT_EQ(rook->ListBlackAttackersOfEighthRankSquareAfterMove(0, MakeMove("a1a7"), attackers), 1);
  // The knight a5 blocks the rook's file until it is taken off.
  TOwnedChessboard blocked = FENPosition("1k6/8/8/n7/8/8/8/R3K3 w - -");
  EXPECT_TRUE(blocked->IsSquareAttackedByWhiteAfterMoveAndRemoval(Sq("a8"), MakeMove("e1e2"), Sq("a5")));
  EXPECT_FALSE(blocked->IsSquareAttackedByWhiteAfterMoveAndRemoval(Sq("a8"), MakeMove("e1e2"), Sq("b8")));
  // After Ke1-f2 the rook a1 reaches e1 once the bishop d1 is lifted.
  TOwnedChessboard screen = FENPosition("4k3/8/8/8/8/8/8/r2BK3 w - -");
  EXPECT_TRUE(screen->IsSquareAttackedByBlackAfterMoveWithFigureLifted(4, 0, MakeMove("e1f2"), Sq("d1")));
  EXPECT_FALSE(screen->IsSquareAttackedByBlackAfterMoveWithFigureLifted(4, 0, MakeMove("e1f2"), Sq("h8")));

  TMove moves[MAX_SIDE_MOVES];
  const int count = rook->ListWhiteMovesAfterWhichSquareIsAttacked(moves, Sq("b8"));
  EXPECT_EQ(MoveTexts(moves, count), (Texts{"a1a8", "a1b1"}));
}

// Line and figure geometry.

TEST(FigureGeometry, SlidersPinsAndBatteries) {
  struct Case {
    const char* fen;
    bool counted;
  } cases[] = {
      {"4k3/8/8/8/4r3/8/8/K3R3 w - -", false},  // the black rook takes the rook
      {"4k3/8/8/8/4n3/8/8/K3R3 w - -", true},   // a pinned knight
      {"4k3/8/8/8/4N3/8/8/K3R3 w - -", true},   // a battery
      {"4k3/8/4n3/8/4N3/8/8/K3R3 w - -", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FENPosition(c.fen)->IsWhiteSliderBehindOneFigureOnBlackKingLine(Sq("e1")), c.counted) << c.fen;

  TOwnedChessboard hemmed = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 w - -");
  EXPECT_TRUE(hemmed->IsBlackFigureHemmedIn(0, 7));
  TOwnedChessboard bishop = FENPosition("4k3/8/8/8/8/8/1p6/b3K3 w - -");
  EXPECT_TRUE(bishop->IsBlackFigureHemmedIn(0, 0));
  TOwnedChessboard freeBishop = FENPosition("4k3/8/8/8/8/8/8/b3K3 w - -");
  EXPECT_FALSE(freeBishop->IsBlackFigureHemmedIn(0, 0));
}

TEST(FigureGeometry, CoveredSquaresAndZoneReach) {
  TSquareList64 squares;
  TOwnedChessboard open = FENPosition("k7/8/8/8/3Q4/8/8/7K w - -");
  open->CollectSquaresCoveredByFigure(Sq("d4"), squares);
  EXPECT_EQ(squares.m_nCount, 27) << "more than a TSquareSet holds";
  // The rook c3 is pinned by the bishop a5 along a diagonal: it covers nothing.
  TOwnedChessboard pinned = FENPosition("7k/8/8/b7/8/2R5/8/4K3 w - -");
  pinned->CollectSquaresCoveredByFigure(Sq("c3"), squares);
  EXPECT_EQ(squares.m_nCount, 0);
  // The rook a4 pinned on the a-file covers the file only, nearest first.
  TOwnedChessboard file = FENPosition("r6k/8/8/8/R7/8/8/K7 w - -");
  file->CollectSquaresCoveredByFigure(Sq("a4"), squares);
  EXPECT_EQ(std::vector<int>(squares.m_aSquares, squares.m_aSquares + squares.m_nCount),
            (std::vector<int>{Sq("a3"), Sq("a2"), Sq("a1"), Sq("a5"), Sq("a6"), Sq("a7"), Sq("a8")}));

  TSquareSet set;
  for (const char* name : {"h8", "d6", "c3", "e4"}) set.AddUnique(static_cast<TSquare>(Sq(name)));
  SortSquareSetByDistanceFromSquare(set, Sq("d4"));
  EXPECT_EQ(std::vector<int>(set.m_aSquares, set.m_aSquares + set.m_nCount),
            (std::vector<int>{Sq("e4"), Sq("c3"), Sq("d6"), Sq("h8")}));

  TOwnedChessboard zone = FENPosition("8/8/8/4k3/8/8/1B3N2/R3K3 b - -");
  EXPECT_TRUE(zone->DoesWhiteFigureReachBlackKingZone2(1, 1)) << "the bishop b2 reaches c3 and d4";
  EXPECT_FALSE(zone->DoesWhiteFigureReachBlackKingZone2(0, 0)) << "the rook a1 is two ranks and files away";
  EXPECT_TRUE(zone->DoesWhiteFigureReachBlackKingZone2(5, 1)) << "the knight f2 is a file and three ranks away";
}
