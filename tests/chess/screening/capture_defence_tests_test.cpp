#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "board/record/search_data.h"
#include "support/check_fixture.h"
#include "support/legal_moves.h"
#include "support/positions.h"

TEST(CaptureDefenceTests, BlackWinsAWhiteFigure) {
  struct Case {
    const char* fen;
    const char* target;
    bool wins;
  } cases[] = {
      {"7k/8/8/8/3r4/8/3N4/3K4 b - -", "d2", false},  // the lone rook falls to the white king's recapture
      {"7k/8/8/8/3r4/8/3N4/6K1 b - -", "d2", true},   // no recapture
      {"8/8/8/2k5/3N4/8/8/K2R4 b - -", "d4", false},  // the king may not take a guarded figure
      {"8/8/8/2k5/3N4/8/8/K7 b - -", "d4", true},     // ... an unguarded one it takes
      {"8/8/8/8/1N6/8/8/k5RK b - -", "b4", false},    // in check from g1 only the checker counts
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(position->CanBlackCaptureOnSquare(FileOf(SquareOf(c.target)), RankOf(SquareOf(c.target))), c.wins)
        << c.fen;
  }
  // Double check by the knight g5 and the rook e1: the king takes only beside itself.
  TOwnedChessboard doubleCheck = FENPosition("8/8/8/6N1/3Pk3/8/8/K3R3 b - -", 10);
  ASSERT_EQ(doubleCheck->m_BlackKingChecker, CHECKER_DOUBLE);
  EXPECT_FALSE(doubleCheck->CanBlackCaptureOnSquare(6, 4)) << "g5 is two squares away";
  EXPECT_TRUE(doubleCheck->CanBlackCaptureOnSquare(3, 3)) << "d4 beside the king, unguarded";
}

TEST(CaptureDefenceTests, BlackPawnMovesAndCaptures) {
  TOwnedChessboard pinnedOnFile = FENPosition("4k3/4p3/8/8/8/8/8/4RK2 w - -");
  EXPECT_TRUE(pinnedOnFile->CanBlackPawnMove(SquareOf("e7"))) << "the push keeps the pawn on the pin file";
  TOwnedChessboard pinnedOnDiagonal = FENPosition("k7/1p6/8/8/8/8/6B1/7K w - -");
  EXPECT_FALSE(pinnedOnDiagonal->CanBlackPawnMove(SquareOf("b7")));
  EXPECT_TRUE(pinnedOnDiagonal->CanAnyBlackPawnMove()) << "the quick scan looks at no pin";
  EXPECT_FALSE(pinnedOnDiagonal->CanAnyBlackPawnCapture());

  TOwnedChessboard root = FENPosition("4k3/8/8/8/3p4/8/4P3/4K3 w - -");
  TChessboard& doubleStep = PlayVariantLine(*root, {"e2e4"});
  TOwnedChessboard blocked = FENPosition("4k3/8/8/8/3p4/3P4/8/4K3 b - -");
  EXPECT_FALSE(blocked->CanBlackPawnMove(SquareOf("d4")));
  EXPECT_TRUE(doubleStep.CanBlackPawnMove(SquareOf("d4")));
}

TEST(CaptureDefenceTests, PawnBoxesAroundTheBlackKing) {
  // The white box of radius 0 reaches from the third rank down to the second.
  TOwnedChessboard fourth = FENPosition("8/8/4P3/8/4k3/4P3/4P3/7K w - -");
  EXPECT_EQ(fourth->CountWhitePawnsInBlackKingBox(0), 2) << "ranks 2 to 5";
  TOwnedChessboard third = FENPosition("8/8/8/4P3/8/4k3/4P3/7K w - -");
  EXPECT_EQ(third->CountWhitePawnsInBlackKingBox(0), 1) << "ranks 2 to 4";
  TOwnedChessboard black = FENPosition("8/2p5/8/4k3/8/8/1p6/7K w - -");
  EXPECT_EQ(black->CountBlackPawnsInBlackKingBox(1), 1);
  EXPECT_EQ(black->CountBlackPawnsInBlackKingBox(2), 2);
  EXPECT_EQ(black->CountBlackPawnsNearPromotion(false), 1);
}

TEST(CaptureDefenceTests, WhiteRegainsWhatBlackTook) {
  // Black's rook takes the pawn e4 near its king: a bishop retakes like for
  // like, a rook does not.
  TOwnedChessboard bishop = FENPosition("8/8/3k4/8/4P3/4r3/2B5/6K1 b - -");
  EXPECT_TRUE(PlayVariantLine(*bishop, {"e3e4"}).CanWhiteRegainCapturedFigure());
  TOwnedChessboard rook = FENPosition("8/8/3k4/8/R3P3/4r3/8/6K1 b - -");
  EXPECT_FALSE(PlayVariantLine(*rook, {"e3e4"}).CanWhiteRegainCapturedFigure());
}

TEST(CaptureDefenceTests, QueenBackedSquaresAndWhiteSteps) {
  // d6 beside d5 is hit by the queen d1 and the rook h6.
  TOwnedChessboard backed = FENPosition("k7/8/7R/8/8/8/8/K2Q4 w - -");
  EXPECT_TRUE(backed->HasQueenBackedSquareAround(3, 4));
  TOwnedChessboard guarded = FENPosition("k2r4/8/7R/8/8/8/8/K2Q4 w - -");
  EXPECT_FALSE(guarded->HasQueenBackedSquareAround(3, 4)) << "every doubly hit square is guarded by Black";

  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/8/4N3/4K3 w - -");
  EXPECT_FALSE(pinned->CanWhiteFigureMoveOneStep(SquareOf("e2")));
  TOwnedChessboard rook = FENPosition("4r2k/8/8/8/8/8/4R3/4K3 w - -");
  EXPECT_TRUE(rook->CanWhiteFigureMoveOneStep(SquareOf("e2"))) << "along the pin line";
}

TEST(CaptureDefenceTests, BlackFiguresNearTheWhiteKing) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/4K3 w - -");
  struct Case {
    const char* figures;
    const char* square;
    bool reaches;
  } cases[] = {
      {"Ke1 kh8 nh3", "h3", true},                                    // three files, two ranks
      {"Ke1 kh8 nh4", "h4", false},                                   // three files, three ranks
      {"Ke1 kh8 ra2", "a2", true},                                    // along the second rank to d2
      {"Ke1 kh8 ra2 Pb2", "a2", false}, {"Ke1 kh8 ba5", "a5", true},  // down the diagonal to d2
      {"Ke1 kh8 pc3", "c3", true},
  };
  for (const Case& c : cases) {
    TChessboard board = MakePosition(c.figures);
    EXPECT_EQ(board.CanBlackFigureReachWhiteKingZone(FileOf(SquareOf(c.square)), RankOf(SquareOf(c.square))), c.reaches)
        << c.figures;
  }
}

TEST(CaptureDefenceTests, PawnThatFreesAListedFigure) {
  TOwnedChessboard position = FENPosition("7k/8/8/2n5/8/1p6/8/K7 w - -");
  TSearchData& data = *position->m_pSearchData;
  data.m_AuxBlackOfficerSquares.AddUnique(SquareOf("c5"));
  EXPECT_FALSE(position->CanBlackPawnMoveFreeListedFigure()) << "no SH_DONTLETFIGUREUNBLOCK list";
  data.m_nDLFUSquares = 1;
  EXPECT_TRUE(position->CanBlackPawnMoveFreeListedFigure()) << "b3 is a knight's jump from c5 and can push";
  TOwnedChessboard blocked = FENPosition("7k/8/8/2n5/8/1p6/1P6/K7 w - -");
  blocked->m_pSearchData->m_AuxBlackOfficerSquares.AddUnique(SquareOf("c5"));
  blocked->m_pSearchData->m_nDLFUSquares = 1;
  EXPECT_FALSE(blocked->CanBlackPawnMoveFreeListedFigure()) << "the pawn cannot move";
}

// Against the legal moves of the check fixture: a black figure White attacks
// is saved when some legal reply leaves White no legal move that takes it
// where it then stands (White not in check after the reply, where a capture
// the static tests see may be illegal), or when the figure takes a white
// officer.
TEST(CaptureDefenceTests, SavingMoveAgainstTheLegalMoves) {
  int figures = 0, saved = 0;
  VisitCheckFixture(23, [&](TChessboard& position) {
    if (position.m_nMoves & 1 || position.m_nMoves < 2) return;
    // After each legal reply: the squares on which White can take a black
    // figure (en passant included), or none when White is in check.
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const int count = LegalMoves(position, false, replies);
    std::vector<std::optional<TBitboard>> takenAfter(count);
    const auto squaresWhiteTakes = [&](int i) {
      if (!takenAfter[i]) {
        TChessboard child = PlainCopyOf(position);
        PlayMoveForTest(position, replies[i], child);
        TBitboard taken = 0;
        TMove answers[SIDE_MOVE_LIST_SIZE];
        const int answerCount = child.m_WhiteKingChecker != CHECKER_NONE ? 0 : LegalMoves(child, true, answers);
        for (int j = 0; j < answerCount; ++j) {
          const TMove& answer = answers[j];
          if (IsBlack(child.m_Board[answer.m_To])) taken |= SquareBit(answer.m_To);
          const bool bEnPassant = child.m_Board[answer.m_From] == WHITE_PAWN &&
                                  FileOf(answer.m_From) != FileOf(answer.m_To) && child.m_Board[answer.m_To] == EMPTY;
          if (bEnPassant) taken |= SquareBit(answer.m_To - 8);
        }
        takenAfter[i] = child.m_WhiteKingChecker != CHECKER_NONE ? ~TBitboard(0) : taken;
      }
      return *takenAfter[i];
    };
    for (int square = 0; square < 64; ++square) {
      const TFigureCode code = position.m_Board[square];
      if (!IsBlack(code) || code == BLACK_KING || !position.IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
        continue;
      ++figures;
      bool bSavedByPlay = false;
      for (int i = 0; i < count && !bSavedByPlay; ++i) {
        const int standsOn = replies[i].m_From == square ? replies[i].m_To : square;
        const TFigureCode taken = position.m_Board[replies[i].m_To];
        bSavedByPlay = (replies[i].m_From == square && IsWhite(taken) && KindOf(taken) > PAWN) ||
                       !(squaresWhiteTakes(i) & SquareBit(standsOn));
      }
      if (!bSavedByPlay) continue;
      ++saved;
      EXPECT_TRUE(position.HasBlackMoveSavingFigureOnSquare(FileOf(square), RankOf(square)))
          << position.GetFEN(false) << " " << square;
    }
  });
  EXPECT_GT(figures, 100);
  EXPECT_GT(saved, 0);
}
