/*
 * Drives the node analysis one stage at a time: captures on a square, filtering of White's move
 * list, the node values and the choice of the first pass, blocked figures, promotions after a
 * capture, and the no-move probe. Positions come from a FEN with a number of plies, and tests that
 * need a node below the root first play one move for each side. Results appear as return values
 * but also as flags, heuristic bits and entries in the search data, so tests set the pass and the
 * heuristics by hand before the call and read the bits afterwards. The tablebase settings are
 * global, and the test that changes them puts them back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "online/lichess_cache.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The node analysis: its capture tests on a square.

namespace {

// One row asks both questions of the same position, whichever side is to move.
struct TCaptureCase {
  const char* m_szFen;
  const char* m_szSquare;
  bool m_bBlackTakes;
  bool m_bWhiteTakes;
  const char* m_szWhy;
};

}  // namespace

TEST(CaptureTests, WhoCanTakeOnTheSquare) {
  // In the first row the king on d5 itself shields d6 from the rook on d1, so attacks have to be
  // judged with the king taken off its square. The square may hold a figure of either side or
  // none: White's true on d7 in the fourth row means that c6 guards White's own pawn.
  const TCaptureCase cases[] = {
      {"8/8/3N4/3k4/8/8/8/K2R4 b - -", "d6", false, false, "the rook sees d6 through the lifted king"},
      {"4k3/2N2R2/8/8/8/8/8/K7 b - -", "f7", true, false, "in check from a knight the king takes"},
      {"4k3/2N2R1r/6P1/8/8/8/8/K7 b - -", "f7", false, true, "a guarded square: the rook does not answer the check"},
      {"4k3/3P4/2P5/8/8/8/8/K7 b - -", "d7", false, true, "not in check: the guarded pawn is safe from the king"},
      {"2b1k3/3P4/2P5/8/8/8/8/K7 b - -", "d7", true, true, "not in check: the bishop takes"},
      {"2b1k3/3P4/2PN4/8/8/8/8/K3R3 b - -", "d7", false, true, "double check: only the king counts"},
      {"4k3/8/8/8/1N6/3n4/8/4K3 w - -", "d3", false, true, "White takes the checking knight"},
      {"4r2k/8/8/8/1N6/3n4/8/4K3 w - -", "d3", false, false, "double check: the knight may not take"},
      {"4k3/8/8/8/1b6/8/8/4KN2 w - -", "d2", true, true, "White may block on the checking diagonal"},
      {"4k3/5n2/8/1B6/8/8/8/4K3 b - -", "d7", false, true, "Black has no such exception"},
  };
  for (const TCaptureCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 10);
    const int square = SquareOf(c.m_szSquare);
    EXPECT_EQ(position->CanBlackTakeOn(FileOf(square), RankOf(square)), c.m_bBlackTakes) << c.m_szWhy;
    EXPECT_EQ(position->CanWhiteTakeOn(FileOf(square), RankOf(square)), c.m_bWhiteTakes) << c.m_szWhy;
  }
}

TEST(CaptureTests, EnPassantRightAfterTheDoubleStep) {
  TOwnedChessboard black = FENPosition("7k/8/8/8/3p4/8/4P3/K7 w - -", 9);
  TChessboard& afterStep = *Play(*black, "e2e4").m_pChild;
  // File 4 and rank 3, counted from 0, are e4. The question names the square of the pawn that made
  // the double step, not e3 where the capturing pawn would land.
  EXPECT_TRUE(afterStep.CanBlackTakeOn(4, 3));
  // Taking en passant would lift both the d4 and the e4 pawn off the fourth rank and open it from
  // the rook on h4 to the king on a4.
  TOwnedChessboard pinned = FENPosition("8/8/8/8/k2p3R/8/4P3/K7 w - -", 9);
  EXPECT_FALSE(Play(*pinned, "e2e4").m_pChild->CanBlackTakeOn(4, 3)) << "the capture would expose the king";
  TOwnedChessboard single = FENPosition("7k/8/8/8/3p4/4P3/8/K7 w - -", 9);
  EXPECT_FALSE(Play(*single, "e3e4").m_pChild->CanBlackTakeOn(4, 3)) << "a single step gives no en passant";

  TOwnedChessboard white = FENPosition("7k/3p4/8/4P3/8/8/8/K7 b - -", 10);
  EXPECT_TRUE(Play(*white, "d7d5").m_pChild->CanWhiteTakeOn(3, 4));
}

// The frame of the node analysis.

namespace {

// A node below a root: the position after Black's reply (White to move,
// plies left) with the root two plies up.
struct TPlayedNode {
  // The owner of the root is kept beside the raw node pointer, so the root lives as long as a test
  // works on the node.
  TOwnedChessboard m_Root;
  TChessboard* m_pNode;
};
// Plays one white and one black move and returns the node reached, which has two plies fewer than
// given: 17 leaves 15. A move that cannot be made throws, so a mistyped case stops there and does
// not go on with a useless node.
TPlayedNode PlayToNode(const char* fen, uint16_t plies, const char* white, const char* black) {
  TPlayedNode played{FENPosition(fen, plies), nullptr};
  const TPlayed afterWhite = Play(*played.m_Root, white);
  if (afterWhite.m_nResult == MM_NOTMADE) throw std::invalid_argument(white);
  const TPlayed afterBlack = Play(*afterWhite.m_pChild, black);
  if (afterBlack.m_nResult == MM_NOTMADE) throw std::invalid_argument(black);
  played.m_pNode = afterBlack.m_pChild;
  return played;
}

}  // namespace

TEST(NodeAnalysisFrame, SkippingTheWorstMovesKeepsAtLeast25) {
  TChessboard position = MakePosition("Ke1 ke8");
  position.m_SpecialHeuristics = SH_SKIPWORSTWHITEMOVES;
  // Four fifths of the moves are kept, rounded down, but no fewer than 25 unless the list was
  // shorter. So 32 gives 25.6 and thus 25, 30 gives 24 and is raised to 25, 40 gives 32, and 24
  // stays whole.
  for (auto [kept, cut] : {std::pair{24, 24}, {25, 25}, {30, 25}, {31, 25}, {32, 25}, {40, 32}, {100, 80}})
    EXPECT_EQ(position.CutWorstWhiteMoves(kept), cut) << kept;
  position.m_SpecialHeuristics = 0;
  EXPECT_EQ(position.CutWorstWhiteMoves(40), 40);
}

TEST(NodeAnalysisFrame, TheExactFinalPassDropsOnlyIllegalMoves) {
  const char* const positions[] = {
      "4k3/8/8/8/1b6/8/3P4/4K1N1 w - -",      // in check: only the evasions are legal
      "4k3/4r3/8/8/8/8/4R3/4K3 w - -",        // a pinned rook moves only along its file
      "r3k3/1P6/8/8/8/8/6p1/4K2R w K -",      // promotions, castling, a guarded square
      "4k3/8/8/8/8/8/5PPP/5RK1 w - -",        // a boxed king
  };
  for (const char* fen : positions) {
    TOwnedChessboard position = FENPosition(fen, 17);
    // With the heuristics cleared and pass 2 set, legality is the one reason left to remove a
    // move, so the list of legal moves can serve as the reference.
    position->m_SpecialHeuristics = 0;
    position->m_nPass = 2;
    TMove moves[SIDE_MOVE_LIST_SIZE], legal[SIDE_MOVE_LIST_SIZE];
    const int count = PseudoLegalMoves(*position, true, moves);
    const int legalCount = LegalMoves(*position, true, legal);
    const uint8_t kept = position->ScoreAndFilterAttackerMoves(uint8_t(count), moves);
    ASSERT_EQ(kept, legalCount) << fen;
    // Equal counts would not reveal a legal move exchanged for an illegal one, so each kept move
    // is looked up too. Kept moves are packed at the front, and the rest stay behind them with the
    // dropped mark.
    for (int i = 0; i < kept; ++i) EXPECT_TRUE(IsMoveAmong(legal, legalCount, moves[i])) << fen << MoveText(moves[i]);
    for (int i = kept; i < count; ++i) EXPECT_EQ(moves[i].m_Priority, MOVE_DROPPED) << fen;
  }
  // En passant below the root: the capture that exposes the king is dropped.
  TPlayedNode pinned = PlayToNode("8/4p3/K7/3P3r/8/8/8/4k3 w - -", 19, "a6a5", "e7e5");
  TChessboard& node = *pinned.m_pNode;
  node.m_SpecialHeuristics = 0;
  node.m_nPass = 2;
  TMove moves[SIDE_MOVE_LIST_SIZE], legal[SIDE_MOVE_LIST_SIZE];
  const int count = PseudoLegalMoves(node, true, moves);
  // On the fifth rank just the pawns d5 and e5 stand between the rook on h5 and the king on a5,
  // and d5e6 lifts both. The two assertions make sure that the capture is generated and is
  // illegal; otherwise the count below would say nothing about en passant.
  ASSERT_TRUE(IsMoveAmong(moves, count, MakeMove("d5e6")));
  const int legalCount = LegalMoves(node, true, legal);
  ASSERT_FALSE(IsMoveAmong(legal, legalCount, MakeMove("d5e6")));
  EXPECT_EQ(node.ScoreAndFilterAttackerMoves(uint8_t(count), moves), legalCount);
  EXPECT_EQ(node.m_pSearchData->m_nNodeAnalysisNesting, 0) << "the nesting is lowered on exit";
}

TEST(NodeAnalysisFrame, TheEndgameGateRunsNearTheRootWithFewMen) {
  // The gate clears the global-register flag when no register covers the
  // position, so a flag set beforehand tells whether it ran.
  const int16_t savedLevels = g_shLichessLevels.load();
  SetTablebaseUrl("http://127.0.0.1:9");  // refused at once: no answer
  g_shLichessLevels = 1;
  // The flag is set anew on each call, so the same node can be asked more than once.
  const auto gateRan = [](TChessboard& node) {
    node.m_wFlags |= F_GLOBAL_REGISTER_PROBE;
    TMove moves[SIDE_MOVE_LIST_SIZE];
    const int count = PseudoLegalMoves(node, true, moves);
    node.ScoreAndFilterAttackerMoves(uint8_t(count), moves);
    return !(node.m_wFlags & F_GLOBAL_REGISTER_PROBE);
  };
  TOwnedChessboard seven = FENPosition("4k3/8/8/8/8/8/PPP5/R3K2R w - -", 13);
  EXPECT_TRUE(gateRan(*seven)) << "root, 7 men, 13 plies";
  TOwnedChessboard eight = FENPosition("4k3/8/8/8/8/8/PPPP4/R3K2R w - -", 13);
  EXPECT_FALSE(gateRan(*eight)) << "8 men never reach the stores";
  TOwnedChessboard shallow = FENPosition("4k3/8/8/8/8/8/PPP5/R3K2R w - -", 11);
  EXPECT_FALSE(gateRan(*shallow)) << "fewer than 13 plies";
  // The node has seven men and 17 - 2 = 15 plies, so men and depth suffice. Asking it twice shows
  // that the number of levels alone turns the answer from no to yes.
  TPlayedNode below = PlayToNode("4k3/8/8/8/8/8/PPP5/R3K2R w - -", 17, "a2a3", "e8d8");
  EXPECT_FALSE(gateRan(*below.m_pNode)) << "one move below the root with one level";
  g_shLichessLevels = 2;
  EXPECT_TRUE(gateRan(*below.m_pNode)) << "two levels reach it with 15 plies";
  // These settings outlive the test, so they are put back and the cache is emptied before other
  // tests run.
  g_shLichessLevels = savedLevels;
  SetTablebaseUrl(DEFAULT_TABLEBASE_URL);
  ClearLichessCache();
}

// The node values of the set-up and the choice of the first pass.

namespace {

TNodeAnalysis NodeValuesOf(TChessboard& node) {
  TNodeAnalysis analysis;
  node.ComputeNodeAnalysisSetUp(analysis);
  return analysis;
}

// The set-up has to run first, because the choice works on the record it fills in. The answer is
// also stored in the search data, and both must agree.
bool TakesEstimatePass(TChessboard& node) {
  TNodeAnalysis analysis = NodeValuesOf(node);
  const bool bEstimate = node.ChooseEstimatePass(analysis);
  EXPECT_EQ(node.m_pSearchData->m_bEstimatePass, bEstimate);
  return bEstimate;
}

}  // namespace

TEST(NodeAnalysisSetUp, MoveNumberSortIndicationsAndDynamicBlocking) {
  TPlayedNode played = PlayToNode("4k3/8/8/8/8/8/8/Q3K3 w - -", 21, "a1a2", "e8d8");
  TNodeAnalysis atRoot = NodeValuesOf(*played.m_Root);
  EXPECT_EQ(atRoot.m_nMoveNumber, 1);
  EXPECT_EQ(atRoot.m_nSortBias, 0) << "no sort indications";
  EXPECT_FALSE(atRoot.m_bSortIndicationsApply);
  EXPECT_EQ(atRoot.m_sqKeyFigure, NO_SQUARE) << "no SH_KEYWHITEFIGURE";
  // The number counts White's moves from the root, so one move by each side leads from 1 to 2.
  EXPECT_EQ(NodeValuesOf(*played.m_pNode).m_nMoveNumber, 2);

  // Not in the exact final pass, nor at the root.
  for (TChessboard* node : {played.m_Root.operator->(), played.m_pNode}) {
    // Each node lacks the blocking for its own reason: the played node is in pass 2, and the other
    // is in pass 1 but is the root. The heuristic and the mark are set in both, so their absence
    // cannot be the cause.
    node->m_nPass = node == played.m_pNode ? 2 : 1;
    node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
    node->m_wFlags2 |= F2_PASS_ROOT_MARK;
    EXPECT_FALSE(NodeValuesOf(*node).m_bDynamicBlockingSet);
    EXPECT_FALSE(node->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  }
}

TEST(NodeAnalysisSetUp, QueenEndingMark) {
  // The distance between the kings is counted in king steps: h8 to e5 is 3 and h8 to d4 is 4.
  struct {
    const char* m_szFen;
    int8_t m_nMark;
  } const cases[] = {
      {"7k/8/8/4K3/8/8/P7/Q7 w - -", 0},   // cornered, kings 3 apart, White has a pawn
      {"8/8/8/4k3/8/8/8/1Q1K4 w - -", 1},   // off the edge, nothing beside it
      {"7k/8/8/8/3K4/8/8/Q7 w - -", 1},    // kings 4 apart, no pawn near
      {"7k/8/8/4K3/8/8/8/QR6 w - -", 0},   // a rook beside the queen: no queen ending
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 21);
    EXPECT_EQ(NodeValuesOf(*position).m_nQueenEndingMark, c.m_nMark) << c.m_szFen;
  }
}

TEST(FirstPassChoice, MaterialAndTheBlackKingsRoom) {
  // The last three rows turn on the colour of a8, where White's a-pawn promotes. It is a light
  // square, which the bishops on h1 and f1 can cover and the one on c1 cannot.
  struct {
    const char* m_szFen;
    bool m_bEstimate;
    const char* m_szWhy;
  } const cases[] = {
      {"k7/8/3K4/8/8/8/8/1BQ5 w - -", true, "queen and bishop, king on the edge, kings 3 apart"},
      {"k7/8/8/8/8/5K2/8/7R w - -", false, "rook, king on the edge, kings 5 apart"},
      {"k7/8/8/8/8/8/8/1QRK4 w - -", true, "two heavy figures"},
      {"8/8/8/p7/P7/6k1/8/4K2B w - -", false, "the bishop holds the promotion square"},
      {"8/1p6/p7/8/P7/6k1/8/2B1K3 w - -", true, "rook's pawn blocked, bishop of the wrong colour"},
      {"8/1p6/p7/8/P7/6k1/8/4KB2 w - -", false, "the same with a bishop of the promotion square's colour"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 21);
    EXPECT_EQ(TakesEstimatePass(*position), c.m_bEstimate) << c.m_szWhy;
  }
  // This is the first row of the table again, so the play mode alone turns its true into false.
  TOwnedChessboard passing = FENPosition("k7/8/3K4/8/8/8/8/1BQ5 w - -", 21);
  passing->m_OneColorPlayMode = 1;
  EXPECT_FALSE(TakesEstimatePass(*passing)) << "Black may pass";
}

TEST(FirstPassChoice, FindForcedMateTakesTheEstimatePassBelowTheRoot) {
  // The start position is the rook ending that gets no estimate pass in the table above. With
  // SH_FINDFORCEDMATE the node two plies down gets one while the root still does not. Bishop,
  // knight and rook together then meet the root's demand.
  TPlayedNode played = PlayToNode("k7/8/8/8/8/5K2/8/7R w - -", 21, "h1h2", "a8b8");
  played.m_pNode->m_SpecialHeuristics = SH_FINDFORCEDMATE;
  EXPECT_TRUE(TakesEstimatePass(*played.m_pNode));
  played.m_Root->m_SpecialHeuristics = SH_FINDFORCEDMATE;
  EXPECT_FALSE(TakesEstimatePass(*played.m_Root)) << "at the root only with three officers";
  TOwnedChessboard three = FENPosition("k7/8/8/8/8/5K2/8/5BNR w - -", 21);
  three->m_SpecialHeuristics = SH_FINDFORCEDMATE;
  EXPECT_TRUE(TakesEstimatePass(*three));
}

// The blocked-figure list and the squares the white king avoids.

TEST(BlockedFigures, MostValuableListedFigure) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/2n1r1r1/8/8/4K3 w - -", 21);
  // Fills the list in the position and the one in the search data alike. The index rises in the
  // second store, so both arrays hold a square at the same place, and the count is set last from
  // the number of squares written.
  const auto list = [&](std::initializer_list<const char*> squares) {
    int i = 0;
    for (const char* square : squares) {
      position->m_aDLFUSquares[i] = TSquare(SquareOf(square));
      position->m_pSearchData->m_aDLFUSquares[i++] = TSquare(SquareOf(square));
    }
    position->m_pSearchData->m_nDLFUSquares = uint8_t(i);
  };
  list({"c4", "e4"});
  EXPECT_EQ(position->FindMostValuableBlockedFigureSquare(), NO_SQUARE) << "without SH_DONTLETFIGUREUNBLOCK";
  position->m_SpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
  EXPECT_EQ(position->FindMostValuableBlockedFigureSquare(), SquareOf("e4")) << "the rook before the knight";
  list({"g4", "c4", "e4"});
  EXPECT_EQ(position->FindMostValuableBlockedFigureSquare(), SquareOf("g4")) << "the first of two rooks";
}

TEST(BlockedFigures, SquaresToAvoidNeedDepthAndAQueen) {
  // Each position misses one condition: the first has a queen but 15 plies, the second has 21
  // plies but a rook in place of the queen.
  for (auto [fen, plies] : {std::pair{"7k/8/8/8/8/8/8/1Q2K3 w - -", 15}, {"7k/8/8/8/8/8/8/R3K3 w - -", 21}}) {
    TOwnedChessboard position = FENPosition(fen, uint16_t(plies));
    // A square is entered beforehand, so an empty list afterwards shows that old content is
    // cleared even when nothing is collected.
    position->m_pSearchData->m_aQueenManoeuvreSquares.AddUnique(0);
    position->CollectSquaresAfterForcedBlackKingMove();
    EXPECT_EQ(position->m_pSearchData->m_aQueenManoeuvreSquares.m_nCount, 0) << fen;
  }
}

TEST(BlockedFigures, ReplayedLinesAddTheSquaresBlackStillHolds) {
  // After Qd1-d2 the rook holds its file and rank; a pawn far from its king
  // holds nothing that counts, one beside it does.
  const std::vector<TMoveLineNode> lines{{MakeMove("d1d2"), {}}};
  TOwnedChessboard rook = FENPosition("r6k/8/8/8/8/8/8/3QK3 w - -", 21);
  TSquareList64 squares;
  rook->CollectSquaresFromMoveTree(lines, squares);
  EXPECT_TRUE(squares.Contains(TSquare(SquareOf("a4"))));
  EXPECT_TRUE(squares.Contains(TSquare(SquareOf("d8"))));
  EXPECT_FALSE(squares.Contains(TSquare(SquareOf("h8")))) << "the black king's own square";
  TOwnedChessboard pawn = FENPosition("7k/6p1/8/8/8/7p/8/3QK3 w - -", 21);
  TSquareList64 pawnSquares;
  pawn->CollectSquaresFromMoveTree(lines, pawnSquares);
  // Black pawns take toward the lower ranks, so h3 covers g2 and g7 covers f6. The king on h8 is
  // five steps from h3 and one from g7.
  EXPECT_FALSE(pawnSquares.Contains(TSquare(SquareOf("g2")))) << "a pawn far from its king";
  EXPECT_TRUE(pawnSquares.Contains(TSquare(SquareOf("f6")))) << "a pawn beside its king";
}

// The decisive-promotion analysis after a capture.

TEST(DecisivePromotion, TheFlagRecordsOnlyTheNegativeAnswer) {
  // In the third row the king on h8 is shut in by its own bishop on g8 and pawns on g7 and h7. The
  // last two rows differ in the king's reply: from g7 it is far from b8, on c7 it stands next to
  // it.
  struct {
    const char* m_szFen;
    const char* m_szWhite;
    const char* m_szBlack;
    bool m_bFlagSet;
    const char* m_szWhy;
  } const cases[] = {
      {"4k3/8/8/8/8/8/P7/4K3 w - -", "a2a3", "e8d8", false, "no capture on the last two moves: not asked"},
      {"4k3/8/8/8/8/1p6/P7/4K3 w - -", "a2b3", "e8d8", true, "no white pawn on the sixth rank or above"},
      {"6bk/6pp/8/8/1p6/P7/8/K7 w - -", "a1b1", "b4a3", false, "a black king without a flight: not asked"},
      {"7k/1P6/8/8/8/1p6/P7/4K3 w - -", "a2b3", "h8g7", false, "the pawn queens where Black cannot take"},
      {"8/1P1k4/8/8/8/1p6/P7/4K3 w - -", "a2b3", "d7c7", true, "the black king takes on the queening square"},
  };
  for (const auto& c : cases) {
    TPlayedNode played = PlayToNode(c.m_szFen, 21, c.m_szWhite, c.m_szBlack);
    TChessboard& node = *played.m_pNode;
    // The flag is cleared first, so finding it set means that the question was asked and answered
    // with no. A clear flag covers two outcomes, not asked and answered with yes.
    node.m_wFlags &= ~F_QUICK_SEARCH_DEEPER;
    node.AnalyseDecisivePromotion();
    EXPECT_EQ((node.m_wFlags & F_QUICK_SEARCH_DEEPER) != 0, c.m_bFlagSet) << c.m_szWhy;
  }
}

// The probe of the precalculated no-move data.

TEST(NoMoveProbe, EveryReplyRefusedAndThePositionRestored) {
  // The king on a8 could go to a7, b7 or b8, and the queen on b6 covers all three, so Black has no
  // move.
  TOwnedChessboard stalemate = FENPosition("k7/8/1Q6/8/8/8/8/7K b - -", 20);
  // The copy is taken before the probe, which alters the position while it works, and the
  // comparison afterwards covers the record and not just the answer.
  const TChessboard before = PlainCopyOf(*stalemate);
  EXPECT_EQ(stalemate->ProbeNoMovePrecalculatedData(), 1);
  EXPECT_TRUE(HasSameRecord(*stalemate, before));

  // Pawns and the rook come off for the probe and go back; without data for
  // the material there is no answer.
  TOwnedChessboard pawns = FENPosition("k7/pp6/8/8/8/8/8/R6K b - -", 20);
  const TChessboard withPawns = PlainCopyOf(*pawns);
  EXPECT_EQ(pawns->ProbeNoMovePrecalculatedData(), 0);
  EXPECT_TRUE(HasSameRecord(*pawns, withPawns));
  // The board and the figure counts record the same material separately, so both are looked at
  // once the figures are back.
  EXPECT_EQ(pawns->m_Board[SquareOf("a1")], WHITE_ROOK);
  EXPECT_EQ(pawns->m_aFigureCounts[FC_BLACK_PAWNS], 2);
}

TEST(NoMoveProbe, TwoThreadsLoadTheRegisterOnce) {
  // An earlier test in the same process may already have loaded the register, so the test looks at
  // the growth of the counter and accepts 0 as well as 1.
  const uint32_t before = CountNoMoveRegisterLoads();
  TGlobalRegister* seen[2] = {};
  // Each thread writes its own element, and both are joined before the array is read, so the test
  // adds no race of its own. Two null pointers also count as equal: after a failed load both
  // threads must see the same failure.
  std::thread first([&] { seen[0] = GetNoMoveRegister(1); });
  std::thread second([&] { seen[1] = GetNoMoveRegister(2); });
  first.join();
  second.join();
  EXPECT_LE(CountNoMoveRegisterLoads() - before, 1u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(GetNoMoveRegister(3), seen[0]) << "a failed load is not tried again";
}

TEST(NodeAnalysisFrame, AStopForAllThreadsReturnsTheListAsGiven) {
  TSearchProblem problem("4k3/4r3/8/8/8/8/4R3/4K3 w - -", 17);
  TChessboard& root = problem.Root();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = PseudoLegalMoves(root, true, moves);
  // The stop has to be set before the call. The filter then hands back the full count, including
  // the illegal moves of the rook pinned on e2, so a caller must not take a list returned after a
  // stop for a filtered one.
  problem.Problem().StopAllSolving();
  EXPECT_EQ(root.ScoreAndFilterAttackerMoves(uint8_t(count), moves), count) << "the pinned rook's moves stay";
}

TEST(NodeAnalysisFrame, AFreshQueenOutOfBlacksReachIsGuarded) {
  // The promotion on b8 gives check along the rank, and the king steps to e7. In the last row the
  // rook on b2 looks up the open b-file at b8.
  struct {
    const char* m_szFen;
    uint8_t m_nPass;
    bool m_bGuarded;
    const char* m_szWhy;
  } const cases[] = {
      {"4k3/1P6/8/8/8/8/8/K7 w - -", 1, true, "the king has room and nothing bears on the queen"},
      {"4k3/1P6/8/8/8/8/8/K7 w - -", 2, false, "never in the exact final pass"},
      {"4k3/1P6/8/8/8/8/1r6/7K w - -", 1, false, "the rook attacks the new queen"},
  };
  for (const auto& c : cases) {
    TPlayedNode played = PlayToNode(c.m_szFen, 21, "b7b8q", "e8e7");
    TChessboard& node = *played.m_pNode;
    // The heuristics are cleared before the call, so SH_SAVEQUEENROOK found afterwards was set
    // during it.
    node.m_SpecialHeuristics = 0;
    node.m_nPass = c.m_nPass;
    TMove moves[SIDE_MOVE_LIST_SIZE];
    node.ScoreAndFilterAttackerMoves(uint8_t(PseudoLegalMoves(node, true, moves)), moves);
    EXPECT_EQ((node.m_SpecialHeuristics & SH_SAVEQUEENROOK) != 0, c.m_bGuarded) << c.m_szWhy;
  }
}
