#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "search/evaluator/material_cross_check_support.h"
#include "support/positions.h"

// The material rules of the evaluator's tail: when they run, what each group
// answers on the positions that show it, the reason the logging instance
// records, and the cross-check of their answers against exhaustive search.

namespace {

// White to move with plies left and no special heuristic, in a search whose
// root had rootPlies.
TOwnedChessboard ExactPassPosition(const std::string& fen, uint16_t plies, uint16_t rootPlies = 9) {
  TOwnedChessboard position = FENPosition(fen, plies);
  position->m_SpecialHeuristics = 0;
  position->m_nRootMoves = rootPlies;
  position->m_nPass = 2;
  return position;
}

TEST(MaterialRules, RunOnlyBelowARootOfSixPlies) {
  const char* lonelyRook = "8/8/8/4k3/8/8/8/K6R w - - 0 1";
  EXPECT_EQ(ExactPassPosition(lonelyRook, 7, 5)->EvaluateMatePatterns<0>(nullptr), PATTERN_UNDECIDED);
  EXPECT_EQ(ExactPassPosition(lonelyRook, 7, 6)->EvaluateMatePatterns<0>(nullptr), PATTERN_NO_MATE);
}

TEST(MaterialRules, VerdictAndReasonByGroup) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    int verdict;
    int32_t reason;  // what the logging instance records (REASON_NONE: nothing)
  };
  const TCase cases[] = {
      // Group A: d 4, e 3, m 4: 4 + 6 - 2 > 4.
      {"8/8/8/4k3/8/8/8/K6R w - - 0 1", 7, PATTERN_NO_MATE, REASON_LONE_ROOK_TOO_FAR},
      // The king on the edge and the white king close: searched.
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 7, PATTERN_UNDECIDED, REASON_NONE},
      // A black pawn near its king may block a flight: searched.
      {"8/8/5p2/4k3/8/8/8/K6R w - - 0 1", 7, PATTERN_UNDECIDED, REASON_NONE},
      // A white pawn on the seventh is in the promotion window: searched.
      {"8/1P6/8/4k3/8/8/8/K6R w - - 0 1", 7, PATTERN_UNDECIDED, REASON_NONE},
      // Bare pawns far from promoting: the rook rule covers them as well.
      {"8/8/8/4k3/8/8/P7/K7 w - - 0 1", 5, PATTERN_NO_MATE, REASON_LONE_ROOK_TOO_FAR},
      // Group B: a knight against a rook two squares from its king.
      {"8/8/8/8/4k1r1/8/8/K1N5 w - - 0 1", 3, PATTERN_NO_MATE, REASON_SINGLE_MINOR},
      // The same rook beside its king may block a flight, but the king has
      // six flights: more than a knight can take away.
      {"8/8/8/8/4kr2/8/8/K1N5 w - - 0 1", 3, PATTERN_DOUBTFUL, REASON_SINGLE_MINOR_WIDE_BOX},
      // Group C: minor figures, the black king further from the edge than moves are left.
      {"8/8/8/3k4/8/8/8/KBB5 w - - 0 1", 5, PATTERN_NO_MATE, REASON_MINORS_KING_FAR_FROM_EDGE},
      // Two knights cannot mate a lone king, unless theirs comes close in time.
      {"k7/8/8/8/8/8/8/4K1NN w - - 0 1", 5, PATTERN_NO_MATE, REASON_TWO_KNIGHTS},
      {"k7/8/1K6/8/8/8/8/6NN w - - 0 1", 5, PATTERN_UNDECIDED, REASON_NONE},
      // Group D: bishop and knight, e 3 < m 4, d + e = 7 > m + 1.
      {"8/8/8/3k4/8/8/8/KBN5 w - - 0 1", 7, PATTERN_NO_MATE, REASON_BISHOP_AND_KNIGHT},
      // Group E: the black queen on a diagonal of its king, not next to it.
      {"8/8/8/3k4/8/1q6/8/K5Q1 w - - 0 1", 7, PATTERN_UNDECIDED, REASON_NONE},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = ExactPassPosition(c.fen, c.plies);
    EXPECT_EQ(position->EvaluateMatePatterns<0>(nullptr), c.verdict) << c.fen;
    position->m_pSearchData->m_nDoubtfulReason = 77;
    EXPECT_EQ(position->EvaluateMatePatterns<1>(nullptr), c.verdict) << c.fen;
    EXPECT_EQ(position->m_pSearchData->m_nDoubtfulReason, c.reason == REASON_NONE ? 77 : c.reason) << c.fen;
  }
}

TEST(MaterialRules, LineSquaresOfTheBlackQueenAndTheReachBoxes) {
  // The black queen on a8: its lines end at the black figures, all white-held.
  TOwnedChessboard boxed = FENPosition("qn6/pp6/8/8/8/8/8/K6k w - - 0 1", 7);
  EXPECT_TRUE(boxed->AreAllLineSquaresCoveredByWhite(SquareOf("a8")));
  TOwnedChessboard open = FENPosition("qn6/1p6/8/8/8/8/8/K6k w - - 0 1", 7);
  EXPECT_FALSE(open->AreAllLineSquaresCoveredByWhite(SquareOf("a8")));

  // White pawns: a box from e5 with range 1 reaches ranks 3 to 7; a box that
  // ends on the third rank takes in the double-stepping second rank as well.
  TOwnedChessboard pawns = FENPosition("8/8/8/4k3/8/8/4P3/K7 w - - 0 1", 7);
  EXPECT_EQ(pawns->CountWhitePawnsWithinBlackKingRange(0), 0);
  EXPECT_EQ(pawns->CountWhitePawnsWithinBlackKingRange(1), 1);
}

TEST(MaterialRules, WalledInOfficersAndTheSafeRook) {
  TOwnedChessboard walled = FENPosition("bk6/pp6/8/8/8/8/8/K7 w - - 0 1", 7);
  EXPECT_TRUE(walled->AreBlackOfficersWalledInByOwnFigures());
  TOwnedChessboard byKing = FENPosition("b7/1k6/8/8/8/8/8/K7 w - - 0 1", 7);
  EXPECT_FALSE(byKing->AreBlackOfficersWalledInByOwnFigures());

  struct TCase {
    const char* fen;
    bool bSafe;
  };
  const TCase rooks[] = {
      {"8/8/8/8/4k1r1/8/8/K1N5 w - - 0 1", false},  // a knight forks at distance 2 on the rank
      {"8/8/8/8/4k2r/8/8/K1B5 w - - 0 1", true},
      {"8/8/8/8/4kr2/8/8/K1B5 w - - 0 1", false},   // next to its king
      {"8/8/8/8/4k2r/8/8/K1B4R w - - 0 1", false},  // attacked
  };
  for (const TCase& c : rooks) EXPECT_EQ(FENPosition(c.fen, 7)->IsBlackRookSafelyPlaced(), c.bSafe) << c.fen;
}

// Every "no mate" the material rules give with no special heuristic holds:
// the exhaustive search finds no mate in the same plies.
TEST(MaterialRules, NoMateAnswersHoldAgainstExhaustiveSearch) {
  const TMaterialCrossCheck tally = CrossCheckMaterialRules(20261218, 30, {3, 5, 7});
  EXPECT_GT(tally.nNoMate, 150);
  for (const std::string& fen : tally.noMateButMate) ADD_FAILURE() << "mate despite 'no mate': " << fen;
  RecordProperty("positions", tally.nPositions);
  RecordProperty("no_mate_checked", tally.nNoMate);
}

}  // namespace
