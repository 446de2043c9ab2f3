#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The rule blocks of the promoted-figure, key-line, no-figure-loss,
// kings-near, corner, edge, extended-edge and black-king-surrounded
// heuristics, each judged through the evaluator with only its own heuristic
// in force.

namespace {

// The heuristic's own verdict: the material rules of the evaluator's tail
// would settle several of these light endings on their own.
int Evaluate(TChessboard& position, TMove* pReply = nullptr) { return position.EvaluateHeuristicRuleBlocks(pReply); }

// The problem of a search from the start position, with its start material.
void AttachProblem(TChessboard& start, TProblem& problem) {
  problem.m_aMaterial[PROBLEM_MATERIAL_WHITE_FIGURES] = uint8_t(1 + CountWhiteOfficers(start));
  problem.m_aMaterial[PROBLEM_MATERIAL_BLACK_FIGURES] = uint8_t(1 + CountBlackOfficers(start));
  problem.m_aMaterial[PROBLEM_MATERIAL_WHITE_PAWNS] = start.m_aFigureCounts[FC_WHITE_PAWNS];
  problem.m_aMaterial[PROBLEM_MATERIAL_BLACK_PAWNS] = start.m_aFigureCounts[FC_BLACK_PAWNS];
  start.m_pProblem = &problem;
}

// The searches below the rules need a problem; the tests run one at a time.
TProblem& SharedProblem() {
  static TProblem problem;
  return problem;
}

TOwnedChessboard WhiteToMove(const std::string& fen, uint16_t plies, TSpecialHeuristics heuristics) {
  TOwnedChessboard position = FENPosition(fen, plies);
  AttachProblem(*position, SharedProblem());
  position->m_nRootMoves = plies;
  position->m_SpecialHeuristics = heuristics;
  return position;
}

// White to move after the moves, the heuristics in force from the last position on.
TChessboard& AfterMoves(TOwnedChessboard& start, std::initializer_list<const char*> moves,
                        TSpecialHeuristics heuristics) {
  if (!start->m_pProblem) AttachProblem(*start, SharedProblem());
  start->m_nRootMoves = start->m_nMoves;
  TChessboard& after = PlayVariantLine(*start, moves);
  after.m_SpecialHeuristics = heuristics;
  return after;
}

TEST(PromotedFigureRules, NewQueenIsJudgedOnItsNextMoveOnly) {
  TOwnedChessboard start = FENPosition("8/7k/8/8/8/R7/1p2K3/8 b - - 0 1", 6);
  TProblem problem;
  start->m_pProblem = &problem;
  TChessboard& promoted = AfterMoves(start, {"b2b1q"}, SH_DONTLETPROMOTEDQUEENMOVE);
  EXPECT_EQ(Evaluate(promoted), PATTERN_UNDECIDED);
  // The queen walks off where White cannot touch it and no short mate waits.
  TChessboard& walked = AfterMoves(start, {"b2b1q", "a3a4", "b1b6"}, SH_DONTLETPROMOTEDQUEENMOVE);
  EXPECT_EQ(Evaluate(walked), PATTERN_DOUBTFUL);
  // Onto a square the rook covers it is White's to take.
  TChessboard& offered = AfterMoves(start, {"b2b1q", "a3a4", "b1b4"}, SH_DONTLETPROMOTEDQUEENMOVE);
  EXPECT_EQ(Evaluate(offered), PATTERN_UNDECIDED);
}

TEST(PromotedFigureRules, StrictFormMarksAQueenOfferedToWhite) {
  TOwnedChessboard start = FENPosition("8/7k/8/8/8/R7/1p2K3/8 b - - 0 1", 6);
  TProblem problem;
  start->m_pProblem = &problem;
  start->m_pSearchData->m_bPromotedMoveStrict = 1;
  TChessboard& offered = AfterMoves(start, {"b2b1q", "a3a4", "b1b4"}, SH_DONTLETPROMOTEDQUEENMOVE);
  TMove reply = MakeMove("b1b4");
  EXPECT_EQ(Evaluate(offered, &reply), PATTERN_UNDECIDED);
  EXPECT_TRUE(reply.m_Promotion & PROMOTION_MARK_REPLY);
}

TEST(PromotedFigureRules, PromotedRookTakingAnOfficer) {
  // The rook made on b1 takes the knight: with the root's promotion flag
  // the line is doubtful, or no defence at all when Ra8 mates at once.
  const std::pair<const char*, int> cases[] = {
      {"7k/8/6K1/8/8/8/Rp6/7N b - - 0 1", PATTERN_DROP},
      {"7k/8/8/6K1/8/8/Rp6/7N b - - 0 1", PATTERN_DOUBTFUL},
  };
  for (const auto& [fen, verdict] : cases) {
    TOwnedChessboard start = FENPosition(fen, 6);
    start->m_pSearchData->m_bRootPositionFlag = 1;
    TChessboard& taken = AfterMoves(start, {"b2b1r", "a2a3", "b1h1"}, SH_DONTLETPROMOTEDFIGUREMOVE);
    EXPECT_EQ(Evaluate(taken), verdict) << fen;
  }
}

TEST(KeyLineRules, OnlyLineFiguresAlongTheKeyLinesAreRefuted) {
  struct TCase {
    const char* fen;
    const char* move;
    TSpecialHeuristics heuristic;
    int verdict;
  };
  const TCase cases[] = {
      {"3rk3/8/8/8/8/8/8/K7 b - - 0 1", "d8d2", SH_KEYLINE, PATTERN_DOUBTFUL},     // along the d-file
      {"3rk3/8/8/8/8/8/8/K7 b - - 0 1", "d8a8", SH_KEYLINE, PATTERN_UNDECIDED},    // off it
      {"3qk3/8/8/8/8/8/8/K7 b - - 0 1", "d8d3", SH_KEYLINE, PATTERN_DOUBTFUL},   // the queen too
      {"3k4/8/8/8/8/8/8/K7 b - - 0 1", "d8d7", SH_KEYLINE, PATTERN_UNDECIDED},     // the king never
      {"4k3/8/8/3n4/8/8/8/K7 b - - 0 1", "d5c3", SH_KEYDIAGONAL, PATTERN_UNDECIDED},
      {"4k3/8/8/8/8/2b5/8/7K b - - 0 1", "c3e5", SH_KEYDIAGONAL, PATTERN_DOUBTFUL},  // along a1-h8
      {"4k3/8/8/8/8/2b5/8/7K b - - 0 1", "c3a5", SH_KEYDIAGONAL, PATTERN_UNDECIDED}, // across it
      {"8/8/8/8/3k4/8/8/7K b - - 0 1", "d4e5", SH_KEYDIAGONAL, PATTERN_UNDECIDED},   // the king never
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 6);
    TProblem problem;
    problem.m_nKeyLineFile = 3;
    problem.m_shKeyDiagonal = (0 << 8) | 63;
    start->m_pProblem = &problem;
    TChessboard& after = AfterMoves(start, {c.move}, c.heuristic);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen << " " << c.move;
  }
}

TEST(KeyLineRules, QueenCheckingAgainFromANewSquare) {
  // The queen checks from e1 and again from e6, the square she left
  // checking two plies before: White cannot win her, so the line is doubtful.
  TOwnedChessboard start = FENPosition("7k/8/8/8/4q3/8/8/K7 b - - 0 1", 8);
  TChessboard& checks = AfterMoves(start, {"e4e1", "a1a2", "e1e6"}, SH_DONTLETBLACKQUEENCHECKTWICE);
  EXPECT_EQ(Evaluate(checks), PATTERN_DOUBTFUL);
  TChessboard& quiet = AfterMoves(start, {"e4e1", "a1a2", "e1d1"}, SH_DONTLETBLACKQUEENCHECKTWICE);
  EXPECT_EQ(Evaluate(quiet), PATTERN_UNDECIDED);
}

TEST(NoFigureLossRule, PawnLossesCountByThePawnMode) {
  struct TCase {
    uint8_t scope;
    const char* move;
    int verdict;
  };
  const TCase cases[] = {
      {0, "d5d2", PATTERN_UNDECIDED},  // pawns do not count
      {1, "d5d2", PATTERN_DOUBTFUL},   // they do
      {2, "d5d2", PATTERN_UNDECIDED},  // only from the sixth rank on
      {2, "d5d6", PATTERN_DOUBTFUL},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition("4k3/8/3P4/3r4/8/8/3P4/4K2R b - - 0 1", 6);
    TProblem problem;
    AttachProblem(*start, problem);
    start->m_pSearchData->m_nDontLoseFiguresScope = c.scope;
    TChessboard& after = AfterMoves(start, {c.move}, SH_DONTLOSEANYFIGURES);
    EXPECT_EQ(Evaluate(after), c.verdict) << int(c.scope) << " " << c.move;
  }
}

TEST(NoFigureLossRule, RecaptureAndShortForm) {
  // The bishop takes the rook: judged, and without White's officers doubtful.
  TProblem problem;
  TOwnedChessboard lost = FENPosition("4k3/8/4b3/8/8/8/R7/4K3 b - - 0 1", 6);
  AttachProblem(*lost, problem);
  EXPECT_EQ(Evaluate(AfterMoves(lost, {"e6a2"}, SH_DONTLOSEANYFIGURES)), PATTERN_DOUBTFUL);
  // White took the rook on d5 and the bishop takes back: an exchange.
  TOwnedChessboard exchange = FENPosition("4k3/8/4b3/3r4/8/8/8/3RK3 w - - 0 1", 7);
  AttachProblem(*exchange, problem);
  EXPECT_EQ(Evaluate(AfterMoves(exchange, {"d1d5", "e6d5"}, SH_DONTLOSEANYFIGURES)), PATTERN_UNDECIDED);
  // The short form asks only whether the black king has a flight.
  TOwnedChessboard boxed = WhiteToMove("k7/2Q5/1K6/8/8/8/8/8 w - - 0 1", 5, SH_DONTLOSEANYFIGURES);
  boxed->m_wFlags2 |= F2_WHITE_OFFICER_LOST;
  EXPECT_EQ(Evaluate(*boxed), PATTERN_UNDECIDED);
  TOwnedChessboard free = WhiteToMove("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 5, SH_DONTLOSEANYFIGURES);
  free->m_wFlags2 |= F2_WHITE_OFFICER_LOST;
  EXPECT_EQ(Evaluate(*free), PATTERN_DOUBTFUL);
}

TEST(KingsNearRules, MaterialGateAndDistance) {
  struct TCase {
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      {"6k1/8/8/8/8/8/8/KQQ5 w - - 0 1", PATTERN_UNDECIDED},  // two queens never decide
      {"6k1/8/8/8/8/8/8/KQR5 w - - 0 1", PATTERN_UNDECIDED},  // nor queen and rook
      {"6k1/8/8/8/8/8/8/KQ6 w - - 0 1", PATTERN_DOUBTFUL},    // a lone queen far away
      {"6k1/P7/8/8/8/8/8/KQ6 w - - 0 1", PATTERN_UNDECIDED},  // with a pawn promoting safely
      {"4k3/8/8/8/4K3/8/8/R7 w - - 0 1", PATTERN_UNDECIDED},  // distance 4 = (5 + 1) / 2 + 0 + 1
      {"4k3/8/8/8/8/4K3/8/R7 w - - 0 1", PATTERN_DOUBTFUL},   // distance 5
      {"k7/8/8/8/8/8/8/1R5K w - - 0 1", PATTERN_DOUBTFUL},    // cornered, no mate in one
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = WhiteToMove(c.fen, 5, SH_AREKINGSNEAR);
    position->m_pSearchData->m_shProbeExtraMoves = 0;
    EXPECT_EQ(Evaluate(*position), c.verdict) << c.fen;
  }
}

TEST(KingsNearRules, PawnRaceAgainstBareKing) {
  // Two officers and a pawn against a bare king far from the white king: the
  // pawn must reach the eighth rank in White's three moves, after taking
  // Black's last man first if need be.
  const std::pair<const char*, int> cases[] = {
      {"7k/8/P7/8/8/8/8/KBN5 w - - 0 1", PATTERN_UNDECIDED},  // a6: two moves
      {"7k/8/8/8/8/P7/8/KBN5 w - - 0 1", PATTERN_DOUBTFUL},   // a3: four
      {"7k/8/P7/8/8/3p4/8/KBN5 w - - 0 1", PATTERN_UNDECIDED}, // Bxd3 first
      {"7k/8/8/8/8/3p4/8/KBN5 w - - 0 1", PATTERN_DOUBTFUL},  // no pawn
  };
  for (const auto& [fen, verdict] : cases) {
    TOwnedChessboard position = WhiteToMove(fen, 5, SH_AREKINGSNEAR);
    EXPECT_EQ(Evaluate(*position), verdict) << fen;
  }
}

TEST(CornerAndEdgeRules, CornerZoneBySquaresOrBySteps) {
  struct TCase {
    int8_t bound;
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      {2, "8/8/8/8/8/7R/7K/2k5 w - - 0 1", PATTERN_UNDECIDED},  // c1: 2 + 0
      {2, "8/8/8/8/8/6K1/7R/3k4 w - - 0 1", PATTERN_DOUBTFUL},  // d1: 3 + 0
      {2, "8/8/8/8/8/3K4/7R/3k4 w - - 0 1", PATTERN_UNDECIDED}, // d1, but Rh1 mates
      {0, "8/8/8/8/8/7R/7K/k7 w - - 0 1", PATTERN_UNDECIDED},   // a corner
      {0, "8/8/8/8/8/6K1/7R/1k6 w - - 0 1", PATTERN_DOUBTFUL},  // b1 already too far
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = WhiteToMove(c.fen, 5, SH_KEEPKINGNEARCORNER);
    position->m_pSearchData->m_chKingNearCorner = c.bound;
    EXPECT_EQ(Evaluate(*position), c.verdict) << int(c.bound) << " " << c.fen;
  }
}

TEST(CornerAndEdgeRules, RelaxedEdgeRuleAndItsDeferredCheck) {
  TOwnedChessboard edge = WhiteToMove("4k3/8/8/8/8/8/8/K6R w - - 0 1", 7, SH_KEEPKINGONTHEEDGE);
  edge->m_pSearchData->m_bKeepKingStrict = 0;
  EXPECT_EQ(Evaluate(*edge), PATTERN_UNDECIDED);
  TOwnedChessboard centre = WhiteToMove("8/8/8/4k3/8/8/8/K6R w - - 0 1", 7, SH_KEEPKINGONTHEEDGE);
  centre->m_pSearchData->m_bKeepKingStrict = 0;
  EXPECT_EQ(Evaluate(*centre), PATTERN_DOUBTFUL);
  // With D = 2 the violation only marks the reply and sets M = 7 - 2 * 2.
  TSearchData& data = *centre->m_pSearchData;
  data.m_nDeferCheckMoves = 2;
  data.m_nRelaxOnCaptures = 1;
  data.m_bSkipDeferIfNoBalanceChange = 0;
  TMove reply = MakeMove("e4e5");
  EXPECT_EQ(Evaluate(*centre, &reply), PATTERN_UNDECIDED);
  EXPECT_TRUE(reply.m_Promotion & PROMOTION_MARK_EVALUATED);
  EXPECT_EQ(data.m_nDeferCheckUntil, 3);
  // A line so marked is refuted once fewer than M plies are left.
  centre->m_wFlags2 |= F2_EDGE_KING_STEP;
  centre->m_nMoves = 5;
  data.m_nDeferCheckUntil = 7;
  EXPECT_EQ(Evaluate(*centre), PATTERN_DOUBTFUL);
  centre->m_nMoves = 7;
  EXPECT_EQ(Evaluate(*centre), PATTERN_UNDECIDED);
}

TEST(CornerAndEdgeRules, StrictEdgeRuleJudgesEveryKingMove) {
  TOwnedChessboard start = FENPosition("4k3/8/8/8/8/8/8/K6R b - - 0 1", 6);
  start->m_pSearchData->m_bKeepKingStrict = 1;
  // No queen and no promotion: the three-ply probe finds nothing.
  TChessboard& stepped = AfterMoves(start, {"e8e7"}, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(Evaluate(stepped), PATTERN_DOUBTFUL);
  // A mate in one drops the reply.
  TOwnedChessboard cornered = FENPosition("k7/8/1K6/8/8/8/8/7R b - - 0 1", 6);
  cornered->m_pSearchData->m_bKeepKingStrict = 1;
  TChessboard& mated = AfterMoves(cornered, {"a8b8"}, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(Evaluate(mated), PATTERN_DROP);
}

TEST(ExtendedEdgeRules, NormalFormJudgesAKingTwoFromTheEdge) {
  struct TCase {
    const char* fen;
    const char* move;
    int verdict;
  };
  const TCase cases[] = {
      {"8/8/1k6/8/8/8/8/K6R b - - 0 1", "b6b7", PATTERN_UNDECIDED},   // the ring next to the edge
      {"8/8/8/8/4k3/8/8/K6R b - - 0 1", "e4e5", PATTERN_DOUBTFUL},    // room to run
      {"8/8/8/2k5/8/8/8/K5NR b - - 0 1", "c5c6", PATTERN_UNDECIDED},  // c6 facing bare black force
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 8);
    TChessboard& after = AfterMoves(start, {c.move}, SH_KEEPKINGWITHINEXTEDGE);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen;
  }
}

TEST(ExtendedEdgeRules, MaterialWonAndTheDeferredCheck) {
  TOwnedChessboard start = FENPosition("8/8/8/8/4k3/8/8/K6R b - - 0 1", 12);
  TChessboard& position = AfterMoves(start, {"e4e5"}, SH_KEEPKINGWITHINEXTEDGE);
  TSearchData& data = *position.m_pSearchData;
  // One unit won already relaxes the rule with C = 1.
  SharedProblem().m_aMaterial[PROBLEM_MATERIAL_BLACK_FIGURES] = 2;
  data.m_nRelaxOnCaptures = 1;
  EXPECT_EQ(Evaluate(position), PATTERN_UNDECIDED);
  // Nothing won: with D = 2 the reply is marked and M = 11 - 2 * 2.
  SharedProblem().m_aMaterial[PROBLEM_MATERIAL_BLACK_FIGURES] = 1;
  data.m_nDeferCheckMoves = 2;
  data.m_bSkipDeferIfNoBalanceChange = 0;
  TMove reply = MakeMove("e4e5");
  EXPECT_EQ(Evaluate(position, &reply), PATTERN_UNDECIDED);
  EXPECT_TRUE(reply.m_Promotion & PROMOTION_MARK_EVALUATED);
  EXPECT_EQ(data.m_nDeferCheckUntil, 7);
  position.m_nMoves = 3;
  EXPECT_EQ(Evaluate(position), PATTERN_UNDECIDED);
  EXPECT_EQ(data.m_nDeferCheckUntil, 1);
  // A balance that can no longer change (no black officer, no white pawn)
  // is judged at once, as is a run without D; a marked line once below M.
  data.m_bSkipDeferIfNoBalanceChange = 1;
  EXPECT_EQ(Evaluate(position), PATTERN_DOUBTFUL);
  data.m_bSkipDeferIfNoBalanceChange = 0;
  data.m_nDeferCheckMoves = 0;
  EXPECT_EQ(Evaluate(position), PATTERN_DOUBTFUL);
  position.m_wFlags2 |= F2_EDGE_KING_STEP;
  data.m_nDeferCheckUntil = 5;
  EXPECT_EQ(Evaluate(position), PATTERN_DOUBTFUL);
  position.m_nMoves = 5;
  EXPECT_EQ(Evaluate(position), PATTERN_UNDECIDED);
}

// A white pawn that runs through: with the relaxation on an advanced pawn
// the king's run from the edge goes on, and the pawn makes up the one unit
// the material relaxation still misses. Blocked by its own king on a8 it
// does neither, and the run with room is doubtful as without the pawn.
TEST(ExtendedEdgeRules, AnUnstoppablePawnLetsTheKingsRunGoOn) {
  struct TCase {
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      {"8/P7/8/8/4k3/8/8/K6R b - - 0 1", PATTERN_UNDECIDED},
      {"K7/P7/8/8/4k3/8/8/7R b - - 0 1", PATTERN_DOUBTFUL},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard relaxed = FENPosition(c.fen, 8);
    TChessboard& afterRelaxed = AfterMoves(relaxed, {"e4e5"}, SH_KEEPKINGWITHINEXTEDGE);
    afterRelaxed.m_pSearchData->m_bRelaxOnAdvancedPawn = 1;
    EXPECT_EQ(Evaluate(afterRelaxed), c.verdict) << "relaxed on the pawn: " << c.fen;

    TOwnedChessboard material = FENPosition(c.fen, 12);
    TChessboard& afterMaterial = AfterMoves(material, {"e4e5"}, SH_KEEPKINGWITHINEXTEDGE);
    SharedProblem().m_aMaterial[PROBLEM_MATERIAL_BLACK_FIGURES] = 1;  // nothing won yet
    afterMaterial.m_pSearchData->m_nRelaxOnCaptures = 1;
    EXPECT_EQ(Evaluate(afterMaterial), c.verdict) << "one unit short: " << c.fen;
  }
}

TEST(ExtendedEdgeRules, StrictFormJudgesEveryStepOffTheEdge) {
  struct TCase {
    const char* move;
    int8_t reference;  // -1: the root's king square g8
    int verdict;
  };
  const TCase cases[] = {
      {"g8f7", -1, PATTERN_UNDECIDED},       // the king left the reference square
      {"g8f7", 63, PATTERN_DOUBTFUL},        // from h8's point of view: no mate in three plies
      {"g8f8", 63, PATTERN_UNDECIDED},       // along the edge
      {"a6a5", 63, PATTERN_UNDECIDED},       // a pawn move with the king on the edge
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition("6k1/8/p7/8/8/8/8/K6R b - - 0 1", 6);
    start->m_pSearchData->m_bExtEdgeStrict = 1;
    start->m_pSearchData->m_sqKeepKingExceptionFrom = c.reference;
    TChessboard& after = AfterMoves(start, {c.move}, SH_KEEPKINGWITHINEXTEDGE);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.move << " " << int(c.reference);
  }
}

TEST(BlackKingSurroundedRules, StrictFormCountsTheLiftedKingsFlights) {
  struct TCase {
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      {"8/8/8/4k3/8/8/8/K6R w - - 0 1", PATTERN_DOUBTFUL},   // eight flights, no mate
      {"7k/8/5K2/8/8/8/8/R7 w - - 0 1", PATTERN_UNDECIDED},  // g8 and h7 only
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", PATTERN_UNDECIDED},  // three flights but Rh8 mates
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = WhiteToMove(c.fen, 5, SH_ASSERTBLACKKINGSURROUNDED);
    position->m_pSearchData->m_bAssertBKSStrict = 1;
    EXPECT_EQ(Evaluate(*position), c.verdict) << c.fen;
  }
  // The custom forced-mate cycle switches the whole block off.
  TOwnedChessboard custom = WhiteToMove(cases[0].fen, 5, SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE);
  custom->m_pSearchData->m_bAssertBKSStrict = 1;
  custom->m_pSearchData->m_bFFMCycleTwice = 1;
  EXPECT_EQ(Evaluate(*custom), PATTERN_UNDECIDED);
}

TEST(BlackKingSurroundedRules, GeneralFormLooksForWhitesResources) {
  struct TCase {
    const char* fen;
    const char* move;
    int verdict;
  };
  const TCase cases[] = {
      {"8/8/8/4k3/2p5/8/8/K6R b - - 0 1", "c4c3", PATTERN_DOUBTFUL},    // a free king, no resource
      {"4k3/6P1/8/8/2p5/8/8/K7 b - - 0 1", "c4c3", PATTERN_UNDECIDED},  // g8=Q reaches the king
      {"4k3/6P1/7n/8/2p5/8/8/K7 b - - 0 1", "c4c3", PATTERN_DOUBTFUL},  // the knight guards g8
      {"7k/8/5K2/8/2p5/8/8/R7 b - - 0 1", "c4c3", PATTERN_UNDECIDED},   // hemmed in already
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 6);
    TChessboard& after = AfterMoves(start, {c.move}, SH_ASSERTBLACKKINGSURROUNDED);
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen;
  }
}

TEST(BlackKingSurroundedRules, SmallMaterialFormSparesAWonHeavyFigure) {
  struct TCase {
    const char* fen;
    const char* whiteMove;
    uint16_t flags;
    int verdict;
  };
  const TCase cases[] = {
      {"8/8/8/4k3/8/8/8/R6K w - - 0 1", "h1g1", 0, PATTERN_DOUBTFUL},                  // four and more flights
      {"8/8/8/4k3/8/8/r7/R6K w - - 0 1", "a1a2", 0, PATTERN_UNDECIDED},                // the rook just won
      {"8/8/8/4k3/8/8/8/R6K w - - 0 1", "h1g1", F_BLACK_BARE_KING, PATTERN_UNDECIDED}, // a bare king at the root
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 7);
    TChessboard& after = AfterMoves(start, {c.whiteMove, "e5e4"}, SH_ASSERTBLACKKINGSURROUNDED);
    after.m_wFlags |= F_QUICK_SEARCH_DEEPER | c.flags;
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen << " " << c.whiteMove;
  }
}

}  // namespace
