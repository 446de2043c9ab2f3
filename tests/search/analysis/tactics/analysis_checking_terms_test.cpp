#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

// Check tests and short checking searches of the node analysis.

TEST(AnalysisCheckingTerms, AFiguresOwnCheckingMoveAgainstItsCheckPotential) {
  // The check potential also counts a line figure that another figure
  // uncovers; the checking-move test asks for a move of the figure itself.
  struct Case {
    const char* fen;
    const char* square;
    bool potential, move;
  } cases[] = {
      {"4k3/8/8/4B3/8/8/8/K3R3 w - -", "e5", true, true},   // any bishop move unmasks the rook
      {"4k3/8/8/4B3/8/8/8/K3R3 w - -", "e1", true, false},  // the rook only waits to be unmasked
      {"7k/8/8/8/8/8/8/R6K w - -", "a1", true, true},       // Ra8
      {"7k/6N1/8/8/8/8/8/K7 w - -", "g7", false, false},
      {"5k2/8/8/8/8/8/8/4K2R w K -", "e1", true, true},     // castling checks along the f-file
      {"8/5k2/8/5p2/8/8/8/4K2R w K -", "e1", false, false},  // the f-file is closed
      {"3k4/8/8/8/8/8/8/R3K3 w Q -", "e1", true, true},     // long castling along the d-file
      {"3k4/8/8/8/8/8/8/R3K3 w - -", "e1", false, false},   // without the right to castle
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CanWhiteFigureGiveCheck(SquareOf(c.square)), c.potential) << c.fen << " " << c.square;
    EXPECT_EQ(position->CanWhiteFigureMoveGiveCheck(SquareOf(c.square)), c.move) << c.fen << " " << c.square;
  }
  // Black to move passes first; in check it cannot.
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/R3K3 b - -")->CanWhiteFigureMoveGiveCheck(SquareOf("a1")));
  EXPECT_FALSE(FENPosition("R6k/8/8/8/8/8/8/4K3 b - -")->CanWhiteFigureMoveGiveCheck(SquareOf("a8")));
}

TEST(AnalysisCheckingTerms, UnanswerableChecksOfTheAttackerList) {
  struct Case {
    const char* fen;
    const char* move;
    bool unanswerable;
  } cases[] = {
      {"4k3/8/8/8/7Q/8/8/K7 w - -", "h4e7", false},          // the king takes the queen
      {"4k3/8/3P4/8/7Q/8/8/K7 w - -", "h4e7", true},        // the pawn covers it
      {"2n1k3/8/3P4/8/7Q/8/8/K7 w - -", "h4e7", false},     // the knight takes it
      {"4k3/8/8/4N3/8/8/8/4R2K w - -", "e5d7", false},       // uncovered, the knight beside the king unguarded
      {"4k3/8/2P5/4N3/8/8/8/4R2K w - -", "e5d7", true},
      {"4k3/8/8/4N3/8/8/8/4R2K w - -", "e5c4", true},        // uncovered check from afar
      {"8/8/8/8/8/8/8/R1K1k3 w - -", "c1c2", true},          // the king's step uncovers the rook
      {"8/8/8/8/8/8/8/R1K1k3 w - -", "c1b1", false},         // a step along the line uncovers nothing
      {"4k3/8/8/4N3/8/8/8/4R2K w - -", "h1h2", false},       // a quiet move
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TMove list[] = {MakeMove(c.move)};
    position->m_pSearchData->m_pAttackerMoves = list;
    position->m_pSearchData->m_nAttackerMoves = 1;
    EXPECT_EQ(position->HasUnanswerableCheckInList(), c.unanswerable) << c.fen << " " << c.move;
  }
}

TEST(AnalysisCheckingTerms, ChecksNotMetByCaptureListedWithoutRepeats) {
  // From c4: Qe6+ is taken by either pawn and Qxf7+ by the king; Qe4+ and
  // Qe2+ along the e-file and Qc8+ along the back rank stand. The other
  // lines to the king are closed by the pawns.
  TOwnedChessboard position = FENPosition("4k3/3p1p2/8/8/2Q5/8/8/K7 w - -");
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = position->ListWhiteChecksNotMetByCapture(checks);
  std::vector<std::string> texts = MoveTexts(checks, count);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"c4c8", "c4e2", "c4e4"}));
  // The pawn's double step checks; the pawn beside it takes en passant, the
  // king cannot (c3 covers d4). Two files away the pawn cannot.
  TOwnedChessboard enPassant = FENPosition("8/8/8/4k3/4p3/2P5/3P4/7K w - -");
  EXPECT_EQ(enPassant->ListWhiteChecksNotMetByCapture(checks), 0);
  TOwnedChessboard farPawn = FENPosition("8/8/8/4k3/5p2/2P5/3P4/7K w - -");
  ASSERT_EQ(farPawn->ListWhiteChecksNotMetByCapture(checks), 1);
  EXPECT_EQ(MoveText(checks[0]), "d2d4");
}

TEST(AnalysisCheckingTerms, ForcingByChecks) {
  TOwnedChessboard mateInOne = FENPosition("k7/8/1K6/8/8/8/8/7R w - -");
  EXPECT_FALSE(mateInOne->CanWhiteForceByChecks(0));
  EXPECT_TRUE(mateInOne->CanWhiteForceByChecks(2));  // the mate in one before any check list
  EXPECT_TRUE(mateInOne->CanWhiteForceByChecks(3));  // the mating check leaves no reply
  // One move left: a safe check is enough.
  TOwnedChessboard safeCheck = FENPosition("k7/8/8/8/8/8/8/K6R w - -");
  EXPECT_TRUE(safeCheck->CanWhiteForceByChecks(1));
  EXPECT_FALSE(FENPosition("k7/p7/8/8/8/8/8/K7 w - -")->CanWhiteForceByChecks(3));  // no check at all
  // Black to move: after ...Kb8 White mates by Rh8; a lone pawn gives no check.
  EXPECT_TRUE(FENPosition("k7/8/1K6/8/8/8/8/7R b - -")->HasCheckingWinAfterBlackMove(MakeMove("a8b8")));
  EXPECT_FALSE(FENPosition("k7/8/8/8/8/8/P7/K7 b - -")->HasCheckingWinAfterBlackMove(MakeMove("a8b8")));
}

TEST(AnalysisCheckingTerms, CheckingCapturesAndTheHeldSquare) {
  // Rxa8+ mates: it holds b8, and lands on a8.
  TOwnedChessboard mating = FENPosition("r6k/6pp/8/8/8/8/8/R5K1 w - -");
  EXPECT_TRUE(mating->HasSafeWhiteCheckingCapture(-1));
  EXPECT_TRUE(mating->HasSafeWhiteCheckingCapture(SquareOf("a8")));
  EXPECT_TRUE(mating->DoesCheckingCaptureHoldSquare(SquareOf("b8"), MakeMove("a1a8")));
  EXPECT_TRUE(mating->HasSafeWhiteCheckingCapture(SquareOf("b8")));
  // Rxa8+ Kf7: the king steps away from the capturer, which stays; no hold.
  TOwnedChessboard quiet = FENPosition("r5k1/6pp/8/8/8/8/8/R5K1 w - -");
  EXPECT_TRUE(quiet->HasSafeWhiteCheckingCapture(SquareOf("a8")));
  EXPECT_FALSE(quiet->DoesCheckingCaptureHoldSquare(SquareOf("b8"), MakeMove("a1a8")));
  EXPECT_FALSE(quiet->HasSafeWhiteCheckingCapture(SquareOf("b8")));
  // A defended rook is no safe capture.
  EXPECT_FALSE(FENPosition("r5k1/r5pp/8/8/8/8/8/R5K1 w - -")->HasSafeWhiteCheckingCapture(-1));
}
