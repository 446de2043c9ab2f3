#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// The heuristic's own verdict: the material rules of the evaluator's tail
// would settle several of these light endings on their own.
int Evaluate(TChessboard& position, TMove* pReply = nullptr) { return position.EvaluateHeuristicRuleBlocks(pReply); }

// White to move after Black's move, plies left and the root's plies given,
// with the heuristics in force.
TChessboard& AfterBlackMove(TOwnedChessboard& start, const char* move, uint16_t rootPlies,
                            TSpecialHeuristics heuristics) {
  start->m_nRootMoves = rootPlies;
  TChessboard& after = PlayVariantLine(*start, {move});
  after.m_nRootMoves = rootPlies;
  after.m_SpecialHeuristics = heuristics;
  return after;
}

// Board counts the rules read.

TEST(ThreeMovesToMateCounts, WideZoneRingAndMobileFigures) {
  // Pawns three files off and three ranks below count, four files off or
  // above the king's next rank do not.
  TOwnedChessboard zone = FENPosition("8/8/8/2P5/3k4/8/P5P1/7K w - - 0 1", 5);
  EXPECT_EQ(zone->CountWhitePawnsInWideZoneOfBlackKing(), 3);
  TOwnedChessboard high = FENPosition("8/8/3P4/8/3k4/8/8/7K w - - 0 1", 5);
  EXPECT_EQ(high->CountWhitePawnsInWideZoneOfBlackKing(), 0);
  // The rook's file through the lifted king reaches the ring behind it.
  TOwnedChessboard ring = FENPosition("8/8/8/3k4/8/8/8/3R3K b - - 0 1", 5);
  EXPECT_EQ(ring->CountFreeSquaresTwoFromBlackKingKingLifted(), 14);
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 5);
  EXPECT_EQ(corner->CountFreeSquaresTwoFromBlackKingKingLifted(), 5);
  // After a White pass: the knight and the free pawn move, the blocked pawn not.
  TOwnedChessboard mobile = FENPosition("7k/8/8/8/3p4/3P4/n7/K7 w - - 0 1", 5);
  EXPECT_EQ(mobile->CountBlackFiguresAbleToMove(), 1);
  TOwnedChessboard two = FENPosition("7k/p7/8/8/3p4/3P4/n7/K7 w - - 0 1", 5);
  EXPECT_EQ(two->CountBlackFiguresAbleToMove(), 2);
}

// The three-moves-to-mate rules: positions with only the bit in force.

TEST(ThreeMovesToMate, FreeBlackKingAgainstAKnight) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    int verdict;
  };
  const TCase cases[] = {
      // The black king in the middle, White's king and knight far away.
      {"8/8/8/4k3/8/8/8/KN6 b - - 0 1", 5, PATTERN_DOUBTFUL},
      {"8/8/8/4k3/8/8/8/KN6 b - - 0 1", 7, PATTERN_DOUBTFUL},
      // Four White moves and more reach the king: no verdict.
      {"8/8/8/4k3/8/8/8/KN6 b - - 0 1", 13, PATTERN_UNDECIDED},
      // Fifteen plies and more are never judged.
      {"8/8/8/4k3/8/8/8/KN6 b - - 0 1", 15, PATTERN_UNDECIDED},
      // A pawn that queens at once leaves White in time.
      {"8/P7/8/4k3/8/8/8/KN6 b - - 0 1", 5, PATTERN_UNDECIDED},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, uint16_t(c.plies + 1));
    TChessboard& after = AfterBlackMove(start, "e5e4", 21, SH_3MOVESTOMATE);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen << " at " << c.plies;
    EXPECT_EQ(after.m_pSearchData->m_bLogSuppressed, 0);
  }
}

TEST(ThreeMovesToMate, PromotionRaceWithoutWhitePawns) {
  TOwnedChessboard start = FENPosition("8/8/8/4k3/8/8/8/KN6 b - - 0 1", 6);
  TChessboard& after = AfterBlackMove(start, "e5e4", 21, SH_3MOVESTOMATE);
  EXPECT_EQ(after.GetMinWhitePawnMovesToPromotion(), 65535);
  EXPECT_TRUE(after.IsPromotionRaceLostAtFivePlies());
  // The second stage alone never judges four White moves.
  after.m_nMoves = 7;
  EXPECT_FALSE(after.IsPromotionRaceLostAtFivePlies());
}

TEST(ThreeMovesToMate, PawnEndingTempoOfAFreeBlackKing) {
  // The b-pawn needs three moves, the five plies give White three: the free
  // black king's tempo against a lone pawn makes it four while Black keeps an
  // officer (the knight, which the white king takes at once, gives none).
  for (const auto& [fen, lost] : {std::pair{"8/8/8/1P2k3/8/8/8/Kn6 b - - 0 1", true},
                                  std::pair{"8/8/8/1P2k3/8/8/8/K7 b - - 0 1", false}}) {
    TOwnedChessboard start = FENPosition(fen, 6);
    TChessboard& after = AfterBlackMove(start, "e5e4", 21, SH_3MOVESTOMATE);
    ASSERT_EQ(after.GetMinWhitePawnMovesToPromotion(), 3) << fen;
    EXPECT_EQ(after.IsPromotionRaceLostAtFivePlies(), lost) << fen;
  }
}

TEST(ThreeMovesToMate, LoneRookAgainstAKingOneStepFromTheEdge) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    int verdict;
  };
  // The black king steps to b4: the ring two squares away is too small for
  // the second stage, so only the promotion race at five plies can judge.
  const TCase cases[] = {
      {"7R/8/8/2k5/8/8/8/7K b - - 0 1", 5, PATTERN_DOUBTFUL},
      {"7R/8/8/2k5/8/8/8/7K b - - 0 1", 7, PATTERN_UNDECIDED},
      // The rook on the a-file leaves the king only five flights.
      {"R7/8/8/2k5/8/8/8/7K b - - 0 1", 5, PATTERN_UNDECIDED},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, uint16_t(c.plies + 1));
    TChessboard& after = AfterBlackMove(start, "c5b4", 21, SH_3MOVESTOMATE);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen << " at " << c.plies;
  }
}

TEST(ThreeMovesToMate, HeavyFigureWithOneMinorFarFromTheKing) {
  struct TCase {
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      // Two White moves cannot bring rook, knight and king to the king on d5.
      {"8/8/8/4k3/8/8/8/RN5K b - - 0 1", PATTERN_DOUBTFUL},
      // A black pawn two squares away still leaves the king free; one beside
      // it may hem it in.
      {"8/3p4/8/4k3/8/8/8/RN5K b - - 0 1", PATTERN_DOUBTFUL},
      {"8/8/3p4/4k3/8/8/8/RN5K b - - 0 1", PATTERN_UNDECIDED},
      // Two minor figures are not this rule's ending.
      {"8/8/8/4k3/8/8/8/RNN4K b - - 0 1", PATTERN_UNDECIDED},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 4);
    TChessboard& after = AfterBlackMove(start, "e5d5", 21, SH_3MOVESTOMATE);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen;
  }
}

// The save-queen-or-rook rules.

struct TSaveQueenLine {
  TOwnedChessboard start;
  TChessboard* after;
  TMove reply;
};

// Black's rook takes White's last queen; White's a-pawn is two moves from
// queening along a free file.
TSaveQueenLine TakeTheQueen(uint8_t mode, uint16_t plies) {
  TSaveQueenLine line{FENPosition("3rk3/8/P7/8/3Q4/8/8/7K b - - 0 1", uint16_t(plies + 1)), nullptr, {}};
  line.start->m_pSearchData->m_bSaveQueenRookDefer = mode;
  line.after = &AfterBlackMove(line.start, "d8d4", 21, SH_SAVEQUEENROOK);
  line.start->m_SpecialHeuristics = SH_SAVEQUEENROOK;
  line.reply = MakeMove("d8d4");
  return line;
}

TEST(SaveQueenOrRook, DeadlineModeGivesTheLineItsDeadline) {
  TSaveQueenLine line = TakeTheQueen(1, 11);
  TSearchData& data = *line.after->m_pSearchData;
  EXPECT_EQ(Evaluate(*line.after, &line.reply), PATTERN_UNDECIDED);
  EXPECT_EQ(data.m_nSaveQueenRookDeferUntil, 7);
  EXPECT_EQ(data.m_bSaveQueenRookLostRook, 0);
  EXPECT_TRUE(line.reply.m_Promotion & PROMOTION_MARK_EVALUATED);
  // Played with the mark, the reply gives the line its regain-pending mark.
  TChessboard& marked = PlyCopy(*line.start);
  ASSERT_EQ(marked.MakeBlackMove(line.reply, false), MM_MADE);
  EXPECT_TRUE(marked.m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP);
  // A null reply pointer changes nothing but the mark.
  TSaveQueenLine unmarked = TakeTheQueen(1, 11);
  EXPECT_EQ(Evaluate(*unmarked.after), PATTERN_UNDECIDED);
}

TEST(SaveQueenOrRook, DeadlineCheckAlongTheLine) {
  struct TCase {
    uint16_t plies;
    int verdict;
    bool bMarkKept;
  };
  // Deadline 7: at 5 plies no new queen is doubtful, at 7 not yet judged, at
  // 3 the line is judged afresh.
  const TCase cases[] = {{5, PATTERN_DOUBTFUL, true}, {7, PATTERN_UNDECIDED, true}, {3, PATTERN_UNDECIDED, false}};
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition("4k3/8/P7/8/8/8/2r5/7K b - - 0 1", uint16_t(c.plies + 1));
    start->m_pSearchData->m_bSaveQueenRookDefer = 1;
    start->m_pSearchData->m_nSaveQueenRookDeferUntil = 7;
    TChessboard& after = AfterBlackMove(start, "e8d8", 21, SH_SAVEQUEENROOK);
    after.m_wFlags2 |= F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP;
    start->m_wFlags2 |= F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP;
    EXPECT_EQ(Evaluate(after), c.verdict) << c.plies;
    EXPECT_EQ((after.m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP) != 0, c.bMarkKept) << c.plies;
    EXPECT_EQ((start->m_wFlags2 & F2_SAVE_QUEEN_ROOK_CAPTURE_DEEP) != 0, c.bMarkKept) << c.plies;
  }
}

TEST(SaveQueenOrRook, NoPromotionInSightIsDoubtful) {
  // Without the a-pawn White has no new queen in sight.
  TOwnedChessboard start = FENPosition("3rk3/8/8/8/3Q4/8/8/7K b - - 0 1", 12);
  start->m_pSearchData->m_bSaveQueenRookDefer = 1;
  TChessboard& after = AfterBlackMove(start, "d8d4", 21, SH_SAVEQUEENROOK);
  EXPECT_EQ(Evaluate(after), PATTERN_DOUBTFUL);
}

TEST(SaveQueenOrRook, QuickMateMakesTheCaptureNoDefence) {
  // The rook takes the queen on b2, and Rh8 mates the cornered king.
  TOwnedChessboard start = FENPosition("k7/8/1K6/1P6/8/8/1Q6/1r5R b - - 0 1", 12);
  start->m_pSearchData->m_bSaveQueenRookDefer = 1;
  TChessboard& after = AfterBlackMove(start, "b1b2", 21, SH_SAVEQUEENROOK);
  EXPECT_EQ(Evaluate(after), PATTERN_DROP);
}

TEST(SaveQueenOrRook, ImmediateModeJudgesTheCaptureAtOnce) {
  TSaveQueenLine line = TakeTheQueen(0, 11);
  EXPECT_EQ(Evaluate(*line.after, &line.reply), PATTERN_DOUBTFUL);
  EXPECT_FALSE(line.reply.m_Promotion & PROMOTION_MARK_EVALUATED);
}

TEST(SaveQueenOrRook, NearZugzwangCounts) {
  struct TCase {
    const char* fen;
    uint8_t answer;
  };
  const TCase cases[] = {
      {"7k/7P/6K1/8/8/8/8/8 b - - 0 1", 0},      // stalemate
      {"k7/P7/1K6/8/8/8/8/8 b - - 0 1", 0},      // stalemate again
      {"k7/8/K7/8/8/p7/8/1R6 b - - 0 1", 1},     // the king has no move, the pawn one
      {"7k/5K2/6P1/8/p7/8/8/8 b - - 0 1", 1},    // only the a-pawn moves
      {"7k/5K2/6P1/8/p6p/8/8/8 b - - 0 1", 2},   // two pawn moves, the king hemmed in on the edge
      {"8/5K2/6P1/7k/p6p/8/8/8 b - - 0 1", 0},   // two pawn moves, but the king has a flight
      {"8/8/8/4k3/8/8/8/K7 b - - 0 1", 0},       // a free king
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(position->TestBlackNearZugzwang(), c.answer) << c.fen;
  }
}

TEST(SaveQueenOrRook, FreePromotionCounts) {
  struct TCase {
    const char* fen;
    bool bWithCaptures;
    int moves;
  };
  const TCase cases[] = {
      {"4k3/8/P7/8/8/8/8/7K w - - 0 1", false, 2},
      {"4k3/P7/8/8/8/8/8/7K w - - 0 1", false, 1},
      {"4k3/8/8/8/P7/8/8/7K w - - 0 1", false, -1},   // the fourth rank is too far
      {"r3k3/8/P7/8/8/8/8/7K w - - 0 1", false, -1},  // the rook holds the file
      {"1r2k3/8/P7/8/8/8/8/7K w - - 0 1", false, -1}, // ... or the promotion square
      // The bishop holds a7; taking the knight on b7 opens b8.
      {"4k3/1n6/P7/2b5/8/8/8/7K w - - 0 1", false, -1},
      {"4k3/1n6/P7/2b5/8/8/8/7K w - - 0 1", true, 2},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 11);
    EXPECT_EQ(position->CountWhiteMovesToFreePromotion(c.bWithCaptures), c.moves) << c.fen;
  }
}

}  // namespace
