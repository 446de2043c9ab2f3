/*
 * Runs the stages of the main analysis in order on small positions and checks what each leaves
 * behind. The set-up fills a TNodeAnalysis, the node values are computed from it, and the first
 * half of the move scoring reads both. The helpers run this chain and take a callback that
 * overrides one stage's output before the next stage reads it: RunNodeValues alters the set-up,
 * ScoreFirstHalf the node values. Scoring a move either yields a verdict that settles it or leaves
 * running scores in the move's record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "board/record/search_data.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// The main analysis of the node analysis: its node values and its move loop.

namespace {

// The node values of a position, the set-up's values as the set-up gives
// them unless the case overrides them.
struct TValuesRun {
  TOwnedChessboard m_Position;
  TNodeAnalysis m_Analysis;
  TMainAnalysis m_Values;
};

template <typename Adjust>
std::unique_ptr<TValuesRun> RunNodeValues(const char* fen, uint16_t plies, Adjust adjust) {
  auto run = std::make_unique<TValuesRun>(TValuesRun{FENPosition(fen, plies), {}, {}});
  run->m_Position->ComputeNodeAnalysisSetUp(run->m_Analysis);
  // The override has to come between the two computations: earlier the set-up could write over it,
  // later the node values would already be computed without it.
  adjust(run->m_Analysis);
  run->m_Position->ComputeMainAnalysisNodeValues(run->m_Analysis, run->m_Values);
  return run;
}
// 17 plies is the lowest count at which the white king's steps are counted, so a case that passes
// fewer also switches that part off.
std::unique_ptr<TValuesRun> RunNodeValues(const char* fen, uint16_t plies = 17) {
  return RunNodeValues(fen, plies, [](TNodeAnalysis&) {});
}
void QueenEnding(TNodeAnalysis& analysis) { analysis.m_nQueenEndingMark = 1; }

// The node values of a node of the knight hunt, the set-up's values as given.
std::unique_ptr<TMainAnalysis> HuntValues(TChessboard& node) {
  // The hunt is switched on in the node itself, and the heuristic parameters are computed anew
  // after the flags change, so that set-up and node values do not work with parameters from the
  // old flags. The caller's node stays changed afterwards.
  node.m_SpecialHeuristics = SH_CAPTUREKNIGHT;
  node.m_HeurParams = node.ComputeHeurParams();
  TNodeAnalysis analysis;
  node.ComputeNodeAnalysisSetUp(analysis);
  auto values = std::make_unique<TMainAnalysis>();
  node.ComputeMainAnalysisNodeValues(analysis, *values);
  return values;
}

}  // namespace

TEST(MainAnalysisPawnValues, APawnThatPromotesSafelyDecidesAtOnce) {
  const auto run = RunNodeValues("7k/P7/8/8/8/8/8/K7 w - -");
  EXPECT_TRUE(run->m_Values.m_bPromotionNow);
  EXPECT_TRUE(run->m_Values.m_bPromotionWins);
  EXPECT_TRUE(run->m_Values.m_bPromotionOrMinorWin);
  EXPECT_TRUE(run->m_Values.m_bNoOfficers);
}

TEST(MainAnalysisPawnValues, TheSixthRankPushIsTriedOnlyWithPliesToSpare) {
  // a6-a7 leaves Black stalemated with a8 out of its reach.
  const char* fen = "7k/5K2/P5P1/8/8/8/8/8 w - -";
  // Three plies are just enough for a6-a7, Black's turn and a7-a8. With one ply the push could
  // still be played, but no promotion could follow it.
  EXPECT_TRUE(RunNodeValues(fen, 3)->m_Values.m_bPromotionNow);
  EXPECT_FALSE(RunNodeValues(fen, 1)->m_Values.m_bPromotionNow) << "one ply left";
  EXPECT_FALSE(RunNodeValues("7k/5K2/8/8/8/8/P7/8 w - -", 3)->m_Values.m_bPromotionNow) << "no pawn high enough";
}

TEST(MainAnalysisPawnValues, TheLoneBlackMinorNeedsFrozenSecondRankPawns) {
  struct TCase {
    const char* m_szFen;
    int m_nMinor;
    const char* m_szWhy;
  };
  // -1 stands for no minor. A black pawn on the second rank counts as frozen only if it can
  // neither step down nor capture: on a2 the queen on a1 stops it, while a queen on b1 leaves a1
  // free and offers herself for capture.
  const TCase cases[] = {
      {"6k1/8/8/3n4/8/8/p6K/1Q6 w - -", -1, "a2 may capture on b1"},
      {"6k1/8/8/3n4/8/8/p6K/Q7 w - -", SquareOf("d5"), "a2 is blocked"},
      {"6k1/8/8/3n4/8/8/4p2K/Q7 w - -", -1, "the only pawn has a free square below"},
      {"6k1/8/8/3b4/8/8/7K/Q7 w - -", SquareOf("d5"), "without pawns the bishop is the minor"},
      {"6k1/8/2n5/3b4/8/8/7K/Q7 w - -", SquareOf("c6"), "a knight goes before a bishop"},
  };
  for (const TCase& c : cases) {
    const auto run = RunNodeValues(c.m_szFen, 17, QueenEnding);
    EXPECT_EQ(run->m_Values.m_nLoneBlackMinor, c.m_nMinor) << c.m_szWhy;
  }
  // This is the second case again with the mark cleared, so the lost minor can be due to nothing
  // but the mark.
  const auto unmarked =
      RunNodeValues("6k1/8/8/3n4/8/8/p6K/Q7 w - -", 17, [](TNodeAnalysis& a) { a.m_nQueenEndingMark = 0; });
  EXPECT_EQ(unmarked->m_Values.m_nLoneBlackMinor, -1) << "only in the queen ending";
}

TEST(MainAnalysisPawnValues, TheWatchedOfficerIsFarFromItsKingAndUndefended) {
  const auto watched = RunNodeValues("7k/8/8/3b4/8/8/8/KR6 w - -");
  EXPECT_TRUE(watched->m_Values.m_bWatchedOfficer);
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerSquare, SquareOf("d5"));
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerFigure, BLACK_BISHOP);
  // The rook on b1 shares neither file nor rank with d5. An officer is watched for standing loose,
  // whether or not White attacks it yet.
  EXPECT_FALSE(watched->m_Values.m_bWatchedOfficerAttacked);
  // Each of the next three positions breaks one condition of the watched officer and leaves the
  // others, so a failure points at the condition concerned.
  EXPECT_FALSE(RunNodeValues("7k/6b1/8/8/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "next to its king";
  EXPECT_FALSE(RunNodeValues("7k/8/4p3/3b4/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "defended";
  EXPECT_FALSE(RunNodeValues("7k/8/8/3b4/8/8/P7/KR6 w - -")->m_Values.m_bWatchedOfficer) << "White has a pawn";
}

TEST(MainAnalysisKnightHunt, TheRookTargetLiesTwoStepsBeyondTheKnight) {
  struct TCase {
    const char* m_szFen;
    const char* m_szTarget;  // null: none
    const char* m_szWhy;
  };
  // The target starts from the line that runs from the black king through the knight, two steps
  // past the knight: king f6 and knight d4 give b2. A rook that already stands on b2's file or
  // rank aims at b2 itself. The rook on f8 keeps its file and takes only the rank, f2; the one on
  // h8 keeps its rank and takes only the file, b8.
  const TCase cases[] = {
      {"8/7p/5k2/8/3n4/8/8/KR6 w - -", "b2", "the rook's file through the target"},
      {"8/7p/5k2/8/3n4/8/7R/K7 w - -", "b2", "the rook's rank through the target"},
      {"5R2/7p/4k3/8/3n4/8/8/K7 w - -", "f2", "a rook two files from the knight keeps its file"},
      {"7R/7p/5k2/8/3n4/8/8/K7 w - -", "b8", "else the target's file at the rook's rank"},
      {"8/7p/8/8/n1k5/8/8/K6R w - -", "h4", "the file beyond an a-file knight is off the board"},
      {"8/7p/5k2/8/3n4/8/8/KB6 w - -", nullptr, "no rook"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 17);
    const auto values = HuntValues(*position);
    // The knight's square must be found even where no rook target exists, as in the last case; it
    // serves as a board index here.
    EXPECT_EQ(position->m_Board[values->m_nCaptureKnightSquare], BLACK_KNIGHT) << c.m_szWhy;
    EXPECT_EQ(values->m_nRookTargetSquare, c.m_szTarget ? SquareOf(c.m_szTarget) : -1) << c.m_szWhy;
    EXPECT_FALSE(values->m_bPreSearchMate) << "no pre-search while Black has pawns";
  }
}

TEST(MainAnalysisKnightHunt, ThePreSearchDeepensOverOddDepthsAtTheRootOnly) {
  // Without a quick mate every depth fails; the last one tried stays in the
  // base plies of the search data.
  const char* fen = "8/8/8/4k3/3n4/8/8/K6R w - -";
  // With 3 plies only depth 1 is tried, and 3 - 1 = 2 stays behind. With 9 plies depth 3 follows
  // depth 1, and 9 - 3 = 6 stays behind.
  for (auto [plies, lastDepth] : {std::pair{3, 1}, {9, 3}}) {
    TSearchProblem problem(fen, uint16_t(plies), 1);
    const auto values = HuntValues(problem.Root());
    const TSearchData& data = *problem.Root().m_pSearchData;
    EXPECT_FALSE(values->m_bPreSearchMate) << plies;
    EXPECT_EQ(data.m_nPreSearchBasePlies, plies - lastDepth) << plies;
    EXPECT_EQ(data.m_nPreSearchDepth, 0) << "reset after the search";
    EXPECT_EQ(data.m_bCaptureKnightFlag, 0) << "reset after the search";
  }
  TSearchProblem problem(fen, 9, 1);
  TChessboard& node = problem.Root();
  // A root count of 11 against the 9 plies of this problem makes the node look like one two plies
  // below the root. The base plies then keep their initial 0, which shows that no depth was tried.
  node.m_nRootMoves = 11;
  HuntValues(node);
  EXPECT_EQ(node.m_pSearchData->m_nPreSearchBasePlies, 0) << "below the root it never runs";
}

TEST(MainAnalysisKnightHunt, ThePreSearchFindsTheMateAndItsFirstMove) {
  // Rh8 mates at once: the king on b6 covers a7 and b7, the rook covers b8, and the knight on b1
  // cannot interpose. Black has no pawns, since with them no pre-search would run.
  TSearchProblem problem("k7/8/1K6/8/8/8/8/1n5R w - -", 3, 1);
  const auto values = HuntValues(problem.Root());
  EXPECT_TRUE(values->m_bPreSearchMate);
  EXPECT_TRUE(values->m_mvPreSearchMove.IsSameMove(MakeMove("h1h8")));
}

TEST(MainAnalysisKingValues, TheKingsAndTheCheckerOfTheWhiteKing) {
  const auto rook = RunNodeValues("k7/8/8/8/8/8/8/K5r1 w - -");
  EXPECT_EQ(rook->m_Values.m_nWhiteKingChecker, BLACK_ROOK);
  EXPECT_EQ(rook->m_Values.m_nWhiteKingCheckerFile, 6);
  EXPECT_EQ(rook->m_Values.m_nWhiteKingCheckerRank, 0);
  EXPECT_EQ(rook->m_Values.m_nKingDistance, 7);
  EXPECT_EQ(rook->m_Values.m_nKingManhattanDistance, 7);
  EXPECT_EQ(rook->m_Values.m_abDiagonalMobility[SquareOf("e4")], 255) << "filled on first use only";
  // The pawn on b2 gives the check. Both pawns stand next to a1 and the king on c3 does not, hence
  // 2 figures. From a1 to c3 it is two files plus two ranks, 4; in the position before, with both
  // kings on the a-file, the two distances agree at 7 and could not be told apart.
  const auto pawns = RunNodeValues("8/8/8/8/8/2k5/pp6/K7 w - -");
  EXPECT_EQ(pawns->m_Values.m_nWhiteKingChecker, BLACK_PAWN);
  EXPECT_EQ(pawns->m_Values.m_nBlackFiguresAroundWhiteKing, 2);
  EXPECT_EQ(pawns->m_Values.m_nKingManhattanDistance, 4);
  EXPECT_EQ(RunNodeValues("k7/8/8/8/8/8/8/K7 w - -")->m_Values.m_nWhiteKingChecker, 0);
}

TEST(MainAnalysisKingValues, TheQueenEndingSqueezesOrTracksThePassingKing) {
  struct TCase {
    int8_t m_nQueenEndingMark;
    uint8_t m_nPassMode;
    bool m_bSqueeze;
    bool m_bTracking;
  };
  // Below 17 plies the king's steps are not counted (255, far).
  const TCase cases[] = {
      {0, 0, false, false}, {0, 1, false, true}, {0, 2, false, true}, {0, 3, false, false},
      {1, 0, true, false},  {1, 1, true, true},  {1, 3, true, false},
  };
  // With the steps at 255 the two flags do not affect each other in these cases: the squeeze
  // follows the queen ending mark, and the tracking holds for pass modes 1 and 2 but not for 0 and
  // 3.
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition("k7/8/8/8/8/8/8/KQ6 w - -", 9);
    position->m_OneColorPlayMode = c.m_nPassMode;
    TNodeAnalysis analysis;
    position->ComputeNodeAnalysisSetUp(analysis);
    // The mark is written after the set-up, which fills the same record, and before the node
    // values read it.
    analysis.m_nQueenEndingMark = c.m_nQueenEndingMark;
    auto values = std::make_unique<TMainAnalysis>();
    position->ComputeMainAnalysisNodeValues(analysis, *values);
    EXPECT_EQ(values->m_nWhiteKingStepsBefore, 255);
    EXPECT_EQ(values->m_bQueenSqueeze, c.m_bSqueeze) << int(c.m_nQueenEndingMark) << " " << int(c.m_nPassMode);
    EXPECT_EQ(values->m_bPassTracking, c.m_bTracking) << int(c.m_nQueenEndingMark) << " " << int(c.m_nPassMode);
  }
}

TEST(MainAnalysisKingValues, ANearWhiteKingIsTrackedInTheQueenEnding) {
  // Far from the horizon the steps are counted; a king a few steps away
  // leaves the squeeze to the tracking.
  const auto run = RunNodeValues("7k/8/8/8/3K4/8/8/Q7 w - -", 17, QueenEnding);
  // The flags below are expected only for a near king, so the test stops here if the count is too
  // high for them to mean anything.
  ASSERT_LT(run->m_Values.m_nWhiteKingStepsBefore, 5);
  EXPECT_FALSE(run->m_Values.m_bQueenSqueeze);
  EXPECT_TRUE(run->m_Values.m_bPassTracking);
  EXPECT_FALSE(run->m_Values.m_bSafePromotion) << "no pawn on the seventh rank";
  EXPECT_TRUE(RunNodeValues("7k/P7/8/8/3K4/8/8/8 w - -")->m_Values.m_bSafePromotion);
}

// The first half of a move's scoring in the main analysis.

namespace {

// An empty m_Verdict means that the move is not settled and the running scores in m_Move count;
// with a verdict the scoring has ended early.
struct TScoredMove {
  std::optional<int8_t> m_Verdict;
  TMainAnalysisMove m_Move;
};
// Scores the legal move's first half on the node with its values computed;
// adjust changes the node values before the move is scored.
template <typename Adjust>
TScoredMove ScoreFirstHalf(TChessboard& node, const char* text, Adjust adjust) {
  // Both records are computed afresh on each call, so one node can be scored with several moves or
  // changed flags in turn without values left over from the call before.
  TNodeAnalysis analysis;
  node.ComputeNodeAnalysisSetUp(analysis);
  auto values = std::make_unique<TMainAnalysis>();
  node.ComputeMainAnalysisNodeValues(analysis, *values);
  adjust(*values);
  TMove move = MakeMove(text);
  TChessboard& child = node.CopyToNextPly();
  EXPECT_NE(child.MakeWhiteMove(move), MM_NOTMADE) << text;
  TScoredMove scored;
  scored.m_Move.m_pMove = &move;
  scored.m_Move.m_pChild = &child;
  scored.m_Verdict = node.ScoreFirstHalfOfMainAnalysis(analysis, *values, scored.m_Move);
  // m_pMove points at the local move, which ends with this call, so it is cleared before the
  // record goes out. Callers may read the scores of the returned record but not its move.
  scored.m_Move.m_pMove = nullptr;
  return scored;
}
TScoredMove ScoreFirstHalf(TChessboard& node, const char* text) {
  return ScoreFirstHalf(node, text, [](TMainAnalysis&) {});
}

}  // namespace

TEST(MainAnalysisFirstHalf, ARepeatedPositionIsMarkedOnlyUnderTheStrictRules) {
  TOwnedChessboard start = FENPosition("4k1n1/8/8/8/8/8/8/4K1N1 w - -", 17);
  // The four knight moves restore the starting position, so another Nf3 repeats the position after
  // the first move of the line, while Nh3 leads to one that has not occurred.
  TChessboard& node = PlayVariantLine(*start, {"g1f3", "g8f6", "f3g1", "f6g8"});
  // The flags are set on the board that the line leads to, because that is the one scored. With no
  // special heuristics, pass 2 is strict and pass 1 is not.
  node.m_SpecialHeuristics = 0;
  node.m_nPass = 2;
  EXPECT_EQ(ScoreFirstHalf(node, "g1f3").m_Verdict, std::optional<int8_t>(MAIN_SCORE_REPETITION));
  EXPECT_EQ(ScoreFirstHalf(node, "g1h3").m_Verdict, std::nullopt) << "a new position";
  node.m_nPass = 1;
  EXPECT_EQ(ScoreFirstHalf(node, "g1f3").m_Verdict, std::nullopt) << "not strict";
}

TEST(MainAnalysisFirstHalf, TheRegistersVerdictScoresTheMoveAtOnce) {
  // Without stored results only the replies themselves decide: none left
  // in check is a mate, none left without check a stalemate.
  TOwnedChessboard mate = FENPosition("k7/8/1K6/8/8/8/8/7R w - -", 9);
  EXPECT_EQ(ScoreFirstHalf(*mate, "h1h8").m_Verdict, std::optional<int8_t>(MAIN_SCORE_MATE));
  EXPECT_EQ(ScoreFirstHalf(*mate, "h1h2").m_Verdict, std::nullopt) << "undecided";
  // From b6 the queen takes a7, b7 and b8 from the king on a8 without giving check, so a stalemate
  // is scored as no mate.
  TOwnedChessboard stalemate = FENPosition("k7/2K5/8/8/8/8/8/1Q6 w - -", 9);
  EXPECT_EQ(ScoreFirstHalf(*stalemate, "b1b6").m_Verdict, std::optional<int8_t>(MAIN_SCORE_NO_MATE));
  // The mating position is used again, so only the pass mode separates this call from the first
  // one.
  mate->m_OneColorPlayMode = 2;
  EXPECT_EQ(ScoreFirstHalf(*mate, "h1h8").m_Verdict, std::nullopt) << "not asked while Black may pass";
}

TEST(MainAnalysisFirstHalf, ASortIndicationScoresTheMoveByItsPattern) {
  struct TCase {
    const char* m_szPattern;
    bool m_bNotPreferred;
    std::optional<int8_t> m_Verdict;
  };
  // The sort bias is one more than the longest pattern's letters (3 here).
  const char* placement = "4k3/8/8/8/8/8/8/4K1N1";
  const TCase cases[] = {
      {"", false, MAIN_SCORE_SORT_INDICATED},
      {placement, false, int8_t(MAIN_SCORE_SORT_INDICATED + 3 - 2)},
      {placement, true, MAIN_SCORE_NO_MATE},
      // The knight under a digit, the kings under digits: no match, marked or not.
      {"4k3/8/8/8/8/8/8/4K3", false, std::nullopt},
      {"8/8/8/8/8/8/8/8", false, std::nullopt},
      {"8/8/8/8/8/8/8/8", true, std::nullopt},
  };
  // Each case builds its own problem, because the indications are added to the problem and would
  // pile up from case to case.
  for (const TCase& c : cases) {
    TSearchProblem problem(std::string(placement) + " w - -", 9, 1);
    TSortIndications& indications = problem.Problem().m_runSortIndications;
    TSortIndication indication;
    indication.m_nNumber = 1;
    indication.m_To = TSquare(SquareOf("f3"));
    indication.m_sPattern = c.m_szPattern;
    indication.m_bStrong = c.m_bNotPreferred;
    indications.Add(indication);
    // The second indication names a8, which neither scored move reaches, so it cannot match. It is
    // there for its pattern, whose three letters make the longest pattern the same in every case.
    TSortIndication longest = indication;
    longest.m_To = TSquare(SquareOf("a8"));
    longest.m_sPattern = placement;
    indications.Add(longest);
    EXPECT_EQ(ScoreFirstHalf(problem.Root(), "g1f3").m_Verdict, c.m_Verdict) << c.m_szPattern << c.m_bNotPreferred;
    EXPECT_EQ(ScoreFirstHalf(problem.Root(), "g1h3").m_Verdict, std::nullopt) << "another target";
  }
}

TEST(MainAnalysisFirstHalf, CapturesStartTheScoresByWhatTheyWin) {
  TOwnedChessboard position = FENPosition("4k3/8/8/3n4/8/8/8/3QK3 w - -", 9);
  const TScoredMove lone = ScoreFirstHalf(*position, "d1d5");
  // A verdict would cut the scoring short, so the figures below are worth checking only without
  // one.
  ASSERT_EQ(lone.m_Verdict, std::nullopt);
  EXPECT_EQ(lone.m_Move.m_nCapturedFigure, BLACK_KNIGHT);
  EXPECT_EQ(lone.m_Move.m_nCaptureGain, 9) << "White's only figure takes where nothing takes back";
  // The balance is the capture gain with its sign turned, and the primary score starts out equal
  // to it.
  EXPECT_EQ(lone.m_Move.m_nExchangeBalance, -9);
  EXPECT_EQ(lone.m_Move.Primary(), -9);
  EXPECT_EQ(lone.m_Move.Secondary(), -4) << "the queen ending's lone minor, and Black's last officer";
  // While Black may pass, a figure's capture of a pawn goes later; a pawn's does not.
  TOwnedChessboard passing = FENPosition("4k3/8/8/3p4/4P3/8/8/3RK3 w - -", 9);
  passing->m_OneColorPlayMode = 1;
  EXPECT_EQ(ScoreFirstHalf(*passing, "d1d5").m_Move.Secondary(), -10);
  EXPECT_EQ(ScoreFirstHalf(*passing, "e4d5").m_Move.Secondary(), 0);
  TOwnedChessboard promotion = FENPosition("4k3/1P6/8/8/8/8/8/4K3 w - -", 9);
  // The pawn reaches b8 without taking anything, so the capture gain stays 0 and the secondary
  // score comes from the promotion alone.
  const TScoredMove queen = ScoreFirstHalf(*promotion, "b7b8q");
  EXPECT_EQ(queen.m_Move.Secondary(), -1) << "a queen promotion starts one ahead";
  EXPECT_EQ(queen.m_Move.m_nCaptureGain, 0);
}

TEST(MainAnalysisFirstHalf, AfterARestartEveryCheckGoesThreeLater) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -", 9);
  auto restarted = [](TMainAnalysis& values) { values.m_bRestarted = true; };
  // The expected score is taken from the same move without the flag, so the test does not depend
  // on what the other rules add.
  const int first = ScoreFirstHalf(*position, "a1a8").m_Move.Primary();
  EXPECT_EQ(ScoreFirstHalf(*position, "a1a8", restarted).m_Move.Primary(), first - 3);
  EXPECT_EQ(ScoreFirstHalf(*position, "a1a7", restarted).m_Move.Primary(),
            ScoreFirstHalf(*position, "a1a7").m_Move.Primary())
      << "no check";
}

TEST(MainAnalysisLoop, AStopLeavesTheListUnsortedWithItsCount) {
  TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - -", 9);
  TChessboard& root = problem.Root();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = PseudoLegalMoves(root, true, moves);
  // The priorities fall from count to 1 and are all different, so a reordered or rescored entry
  // would show up against the copy in given.
  for (int i = 0; i < count; ++i) moves[i].m_Priority = int8_t(count - i);
  TMove given[SIDE_MOVE_LIST_SIZE];
  std::copy(moves, moves + count, given);
  // The stop is requested before the call, so the scoring meets it from the start. The caller must
  // then get back a list it can still use, with every move in its place.
  problem.Problem().StopAllSolving();
  EXPECT_EQ(root.ScoreAndFilterAttackerMoves(uint8_t(count), moves), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_TRUE(moves[i].IsSameMove(given[i])) << i;
    EXPECT_EQ(moves[i].m_Priority, given[i].m_Priority) << i;
  }
}

// The king node's values follow the built tests: the safe capture while Black
// may pass counts only on the colour of the pass, and the short material
// search lists the one move that wins queen and rook.
TEST(MainAnalysisKingValues, PassVerdictAndBreakMoves) {
  struct TCase {
    uint8_t m_nPassMode;
    bool m_bVerdict;
    const char* m_szWhy;
  };
  // The rook takes the undefended pawn on a2, a light square.
  const TCase cases[] = {
      {1, true, "Black passes on the light squares"},
      {2, false, "a2 is of the other colour"},
      {0, false, "Black may not pass"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/p7/R6K w - -", 17);
    // The pass mode belongs to the position and has to be in place before the set-up, because both
    // computations run on that position.
    position->m_OneColorPlayMode = c.m_nPassMode;
    TNodeAnalysis analysis;
    position->ComputeNodeAnalysisSetUp(analysis);
    auto values = std::make_unique<TMainAnalysis>();
    position->ComputeMainAnalysisNodeValues(analysis, *values);
    EXPECT_EQ(values->m_bPassVerdict, c.m_bVerdict) << c.m_szWhy;
  }
  // Qxd5+ and Qxh1 win queen and rook; Qxh1 first loses the queen to ...Qxh1.
  const auto run = RunNodeValues("k7/8/8/3q4/8/8/2K5/3Q3r w - - 0 1", 13);
  // From d5 the queen still looks down the diagonal to h1, so once the king has answered the check
  // she takes the rook as well. The whole list is compared, so a Qxh1 in it would fail the test
  // too.
  std::vector<std::string> breaks;
  for (const TMove& move : run->m_Values.m_lstBreakMovesWithRooks.m_Moves) breaks.push_back(MoveText(move));
  EXPECT_EQ(breaks, std::vector<std::string>{"d1d5"});
  EXPECT_TRUE(run->m_Values.m_lstBreakMovesNoRooks.m_Moves.empty()) << "Black has officers";
}
