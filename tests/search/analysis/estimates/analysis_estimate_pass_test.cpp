#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "board/record/search_data.h"
#include "search/analysis/estimates/estimate_pass.h"
#include "search/analysis/node_analysis.h"
#include "support/positions.h"

// The estimate pass of the node analysis: its set-up values and the ordering
// of the scored list.

TEST(EstimatePassSetUp, SafePromotionPawn) {
  struct Case {
    const char* fen;
    const char* pawn;  // nullptr: none
  } cases[] = {
      {"7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7"},          // a8 free of Black
      {"kr6/P7/8/8/8/8/8/K7 w - - 0 1", nullptr},      // blocked, b8 defended by the king
      {"1r6/P7/8/8/8/8/8/K2k4 w - - 0 1", "a7"},       // a8 guarded, axb8 on an undefended rook
      // In check from b8: only the capture counts, however free a8 is.
      {"1r5k/P7/8/8/8/8/8/1K6 w - - 0 1", "a7"},
      {"1r5k/P2n4/8/8/8/8/8/1K6 w - - 0 1", nullptr},
      {"7k/P7/8/8/8/1n6/8/K6r w - - 0 1", nullptr},   // double check
      // The push square guarded by the black king alone, held by the rook once the pawn is off.
      {"8/Pk6/8/8/8/8/8/R6K w - - 0 1", "a7"},
      {"8/Pk6/8/8/8/8/8/7K w - - 0 1", nullptr},
      // Two pawns guard b8; beyond the second pawn the rook is its only defender.
      {"rn5k/P1P5/8/8/8/8/8/7K w - - 0 1", "a7"},
      // In check the capture of the checker is won the same way by a second pawn.
      {"rr5k/P1P5/8/8/8/8/8/1K6 w - - 0 1", "a7"},
      // Pinned to its king on a1, a7 may not take even where two pawns win b8.
      {"rn5k/P1P5/8/8/8/8/8/K7 w - - 0 1", "c7"},
      // Pinned along the seventh rank, the pawn cannot push.
      {"7k/K1P4r/8/8/8/8/8/8 w - - 0 1", nullptr},
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 15);
    const TSquare expected = c.pawn ? TSquare(SquareOf(c.pawn)) : NO_SQUARE;
    EXPECT_EQ(node->FindSafePromotionPawn(), expected) << c.fen;
  }
}

TEST(EstimatePassSetUp, NodeValues) {
  TOwnedChessboard node = FENPosition("7k/P7/8/8/3p4/8/1p6/4K3 w - - 0 1", 15);
  TEstimatePass pass;
  node->ComputeEstimatePassSetUp(pass);
  EXPECT_EQ(pass.m_nFirstBlackPawn, SquareOf("b2"));
  EXPECT_EQ(pass.m_nFirstBlackPawnRank, 1);
  EXPECT_EQ(pass.m_nPinnedWhiteOfficers, 0);
  EXPECT_FALSE(pass.m_bRecaptureOfMarkedMove);  // no parent
  EXPECT_EQ(pass.m_nSafePromotionPawn, SquareOf("a7"));

  TOwnedChessboard pinned = FENPosition("7k/8/8/8/8/8/8/r2BK3 w - - 0 1", 15);
  TEstimatePass bare;
  pinned->ComputeEstimatePassSetUp(bare);
  EXPECT_EQ(bare.m_nPinnedWhiteOfficers, 1);
  EXPECT_EQ(bare.m_nFirstBlackPawn, -1);
  EXPECT_EQ(bare.m_nFirstBlackPawnRank, 8);
  EXPECT_EQ(bare.m_nSafePromotionPawn, -1);
}

TEST(EstimatePassFeatures, NodeFeatures) {
  // In check from the knight, which the bishop can take.
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/1n6/2B5/K7 w - - 0 1", 15);
  TNodeAnalysis analysis;
  TMove moves[] = {MakeMove("a1b1"), MakeMove("c2b3")};
  analysis.m_pMoves = moves;
  analysis.m_nCount = 1;
  TEstimatePass pass;
  ComputeEstimatePassFeatures(*node, analysis, pass);
  EXPECT_FALSE(pass.m_bCaptureAnswersCheck);  // the king's step is quiet
  EXPECT_TRUE(pass.m_bWhiteKingAndBishop);
  EXPECT_EQ(pass.m_nWhiteMaterial, 3);
  EXPECT_EQ(pass.m_nBlackMaterial, 3);
  EXPECT_EQ(pass.m_nBlackKingFlights, 2);  // h7 is the bishop's
  EXPECT_FALSE(pass.m_bBlackLastMoveUndefended);  // no parent
  // Out of check the feature is never set, whatever the list holds.
  TOwnedChessboard quiet = FENPosition("7k/8/8/8/8/1n6/2B5/1K6 w - - 0 1", 15);
  moves[0] = MakeMove("c2b3");
  ComputeEstimatePassFeatures(*quiet, analysis, pass);
  EXPECT_FALSE(pass.m_bCaptureAnswersCheck);
}

TEST(EstimatePassFeatures, RetryLimitAndSeaSnakeDepth) {
  EXPECT_EQ(SeaSnakeHuntDepth(23, 2, 0), 2);  // (23 - 8 - 11) / 2
  EXPECT_EQ(SeaSnakeHuntDepth(23, 0, 2), 6);  // White's extra pawns count nothing
  EXPECT_EQ(SeaSnakeHuntDepth(60, 0, 0), 9);
  EXPECT_EQ(SeaSnakeHuntDepth(23, 5, 0), 0);
  TOwnedChessboard sparse = FENPosition("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  EXPECT_EQ(SubSearchRetryPlyLimit(*sparse), 41);
  sparse->m_SpecialHeuristics |= SH_SWEEPINGWHITEROOK | SH_FINDFORCEDMATE;
  EXPECT_EQ(SubSearchRetryPlyLimit(*sparse), 15);
  TOwnedChessboard crowded = FENPosition("rnbqkb2/8/8/8/8/8/8/RNBQK1N1 w - - 0 1", 15);
  crowded->m_SpecialHeuristics |= SH_FINDFORCEDMATE;
  crowded->m_pSearchData->m_nFFMLevel = 5;
  EXPECT_EQ(SubSearchRetryPlyLimit(*crowded), 21);
  crowded->m_pSearchData->m_nFFMLevel = 4;
  EXPECT_EQ(SubSearchRetryPlyLimit(*crowded), 41);
}

TEST(EstimateRules, FinalPriorityByte) {
  struct Case {
    int estimate, bias;
    bool bTablebase;
    uint8_t entry;
    int byte;
  } cases[] = {
      {300, 0, false, 255, 253},  // clamped
      {10, 2, false, 255, 12},
      {10, 0, true, 7, 20},       // doubled before the clamp
      {10, 0, true, 2, 0},        // an entry below 3 makes it 0
      {10, 0, true, 255, 10},     // no entry: unscaled
      {200, 0, true, 11, 253},
      {-2, 0, false, 255, 254},   // a mark keeps its low byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(uint8_t(FinalEstimateByte(c.estimate, c.bias, c.bTablebase, c.entry)), c.byte) << c.estimate;
}

TEST(EstimateRules, Corrections) {
  EXPECT_EQ(CapQueenEndingCapture(9, true), 2);
  EXPECT_EQ(CapQueenEndingCapture(9, false), 1);
  EXPECT_EQ(CapQueenEndingCapture(0, true), 0);
  EXPECT_EQ(EstimateOfSeaSnakeMove(12), 1);
  // The king-zone rule never takes an estimate below 1 ...
  for (int estimate : {1, 2, 3, 8})
    for (int d : {-3, -1, 1, 3, 6})
      for (bool bExposed : {false, true})
        EXPECT_GE(AdjustForKingZoneAttacks(estimate, d, bExposed), 1) << estimate << " " << d << bExposed;
  // ... and leaves it alone without a change of the attacks.
  EXPECT_EQ(AdjustForKingZoneAttacks(8, 0, false), 8);
  EXPECT_EQ(AdjustForKingZoneAttacks(8, 2, false), 7);   // 8 * 3 / 4 = 6, then + 2 - 1
  EXPECT_EQ(AdjustForKingZoneAttacks(8, -2, false), 9);  // 8 * 5 / 4 = 10, then - 2 + 1
  EXPECT_EQ(AdjustForKingZoneAttacks(8, 2, true), 6);    // max(8 - 2, 4)
  EXPECT_EQ(AdjustForKingZoneAttacks(8, 6, true), 4);    // max(2, 8 / 2)
}

namespace {

// A list of moves with their priority bytes, ordered as the estimate pass
// orders it.
struct TEstimatedList {
  std::vector<TMove> m_Moves;
  TNodeAnalysis m_Analysis;
  TEstimatePass m_Pass;

  TEstimatedList() = default;
  explicit TEstimatedList(std::initializer_list<std::pair<const char*, int>> moves) {
    for (const auto& [text, estimate] : moves) {
      TMove move = MakeMove(text);
      move.m_Priority = int8_t(estimate);
      if (move.m_Priority == ESTIMATE_DROPPED) Drop(m_Moves.size());
      m_Moves.push_back(move);
    }
  }
  void Drop(size_t index) {
    m_Pass.m_Dropped.set(index);
    ++m_Pass.m_nDropped;
  }
  std::optional<uint8_t> Order(TChessboard& node) {
    m_Analysis.m_pMoves = m_Moves.data();
    m_Analysis.m_nCount = uint8_t(m_Moves.size());
    return node.OrderEstimatedMoves(m_Analysis, m_Pass);
  }
  std::vector<std::string> Texts() const { return MoveTexts(m_Moves.data(), int(m_Moves.size())); }
  std::vector<int> Bytes() const {
    std::vector<int> bytes;
    for (const TMove& move : m_Moves) bytes.push_back(uint8_t(move.m_Priority));
    return bytes;
  }
};

}  // namespace

TEST(EstimateOrdering, SortsUnsignedWithTheDroppedLast) {
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  TEstimatedList list({{"a1a2", ESTIMATE_DROPPED}, {"a1a3", ESTIMATE_BAD_MOVE}, {"a1a4", 7}, {"a1b1", 253}, {"e1e2", 0}});
  EXPECT_EQ(list.Order(*node), 4);
  EXPECT_EQ(list.Bytes(), (std::vector<int>{0, 7, 253, 254, 255}));

  TEstimatedList dropped({{"a1a2", ESTIMATE_DROPPED}, {"a1a3", ESTIMATE_DROPPED}});
  EXPECT_EQ(dropped.Order(*node), 0);

  // The sort bias gives back its one without a matching indication: a bad
  // move then ties with the worst estimates, a 0 wraps behind them.
  TEstimatedList biased({{"a1a2", ESTIMATE_DROPPED}, {"a1a3", ESTIMATE_BAD_MOVE}, {"a1a4", 6}, {"a1b1", 0}});
  biased.m_Analysis.m_nSortBias = 1;
  EXPECT_EQ(biased.Order(*node), 3);
  EXPECT_EQ(biased.Bytes(), (std::vector<int>{5, 253, 255, 255}));
  // The dropped move keeps its -1 and stays behind the kept move that wrapped to 255.
  EXPECT_EQ(biased.Texts()[2], "a1b1");
  EXPECT_EQ(biased.Texts()[3], "a1a2");
}

TEST(EstimateOrdering, AKeptMoveReadingAsDroppedStaysAmongTheKept) {
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  // An estimate pushed below 0 reads 255, as the dropped moves do.
  TEstimatedList list({{"a1a2", ESTIMATE_DROPPED}, {"a1a3", 3}, {"a1a4", 0}});
  list.m_Moves[2].m_Priority = int8_t(-1);
  EXPECT_EQ(list.Order(*node), 2);
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"a1a3", "a1a4", "a1a2"}));
}

TEST(EstimateOrdering, MatingMoveToTheFront) {
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  TEstimatedList list({{"a1a2", 0}, {"a1a3", 0}, {"a1a8", 0}, {"a1a4", 3}});
  list.m_Pass.m_bMateMoveFound = true;
  list.m_Pass.m_MateMove = MakeMove("a1a8");
  list.Order(*node);
  EXPECT_EQ(list.Texts(), (std::vector<std::string>{"a1a8", "a1a3", "a1a2", "a1a4"}));
  // Only the first at 0: the walk never starts.
  TEstimatedList single({{"a1a2", 0}, {"a1a3", 1}, {"a1a8", 1}});
  single.m_Pass.m_bMateMoveFound = true;
  single.m_Pass.m_MateMove = MakeMove("a1a8");
  single.Order(*node);
  EXPECT_EQ(single.Texts()[0], "a1a2");
}

TEST(EstimateOrdering, QueenPairBesideACorneredKing) {
  // Black's knight holds f7 on the queen's line from the king through c7,
  // nothing of the line through b6.
  const char* fen = "3n4/1k6/8/2Q5/8/7K/8/6B1 w - - 0 1";
  struct Case {
    bool bForcedMate;
    bool bThirdMove;
    const char* first;
  } cases[] = {{true, true, "c5c7"}, {false, true, "c5b6"}, {true, false, "c5b6"}};
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(fen, 15);
    if (c.bForcedMate) node->m_SpecialHeuristics |= SH_FINDFORCEDMATE;
    TEstimatedList list({{"c5b6", 3}, {"c5c7", 3}});
    if (c.bThirdMove) {  // a dropped third move
      list.m_Moves.push_back(MakeMove("c5c4"));
      list.m_Moves.back().m_Priority = ESTIMATE_DROPPED;
      list.Drop(list.m_Moves.size() - 1);
    }
    list.Order(*node);
    EXPECT_EQ(list.Texts()[0], c.first) << c.bForcedMate << c.bThirdMove;
  }
  TOwnedChessboard node = FENPosition(fen, 15);
  EXPECT_EQ(node->CountUncontrolledSquaresOnRay(1, 6, 0, -1), 6);
  EXPECT_EQ(node->CountUncontrolledSquaresOnRay(1, 6, 1, 0), 5);
  EXPECT_EQ(node->CountUncontrolledSquaresOnRay(0, 6, -1, 0), 0);  // off the board at once
}

TEST(EstimateOrdering, LargeTieAtTheTopIsRatedAgain) {
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  for (int estimate : {4, 5}) {
    TEstimatedList list({{"a1a2", estimate}, {"a1a3", estimate}, {"a1a4", estimate}, {"a1a5", estimate},
                         {"a1a6", estimate}, {"a1a7", estimate}, {"a1b1", 9}});
    list.Order(*node);
    const int rated = estimate >= 5 ? 0 : estimate;  // the second count of the moves
    EXPECT_EQ(list.Bytes(), (std::vector<int>{rated, rated, rated, rated, rated, rated, 9})) << estimate;
  }
}

TEST(EstimateOrdering, FlatListAtTheRootGivesWay) {
  TOwnedChessboard node = FENPosition("6k1/8/8/8/8/8/8/R3K2R w - - 0 1", 15);
  ASSERT_EQ(node->m_nMoves, node->m_nRootMoves);
  TMove moves[64];
  const int count = LegalMoves(*node, true, moves);
  ASSERT_GE(count, 16);
  const TMove check = MakeMove("a1a8");
  for (bool bCheckFirst : {false, true}) {
    TEstimatedList list;
    for (int i = 0; i < count; ++i)
      if (!moves[i].IsSameMove(check)) list.m_Moves.push_back(moves[i]);
    list.m_Moves.insert(bCheckFirst ? list.m_Moves.begin() : list.m_Moves.end(), check);
    for (TMove& move : list.m_Moves) move.m_Priority = 4;
    TEstimatedList deeper = list;
    const std::optional<uint8_t> kept = list.Order(*node);
    if (bCheckFirst) {
      EXPECT_EQ(kept, count);
    } else {
      EXPECT_FALSE(kept.has_value());
    }
    // Below the root the estimates stand.
    TOwnedChessboard below = FENPosition("6k1/8/8/8/8/8/8/R3K2R w - - 0 1", 15);
    below->m_nRootMoves = 17;
    EXPECT_EQ(deeper.Order(*below), count);
  }
}

namespace {

// The pass run on a list of moves of a position, as the node analysis runs it.
struct TPassRun {
  TOwnedChessboard m_Node;
  std::vector<TMove> m_Moves;
  TNodeAnalysis m_Analysis;
  uint8_t m_nMarked = 0;

  TPassRun(const char* fen, std::initializer_list<const char*> moves) : m_Node(FENPosition(fen, 15)) {
    for (const char* text : moves) m_Moves.push_back(MakeMove(text));
    m_Analysis.m_pMoves = m_Moves.data();
    m_Analysis.m_nCount = uint8_t(m_Moves.size());
    m_Analysis.m_pMarkedMoves = &m_nMarked;
  }
  std::optional<uint8_t> Run() { return m_Node->RunCandidateEstimatePass(m_Analysis); }
  const TMove& Find(const char* text) const {
    const TMove wanted = MakeMove(text);
    return *std::find_if(m_Moves.begin(), m_Moves.end(), [&](const TMove& move) { return move.IsSameMove(wanted); });
  }
  int Byte(const char* text) const { return uint8_t(Find(text).m_Priority); }
};

}  // namespace

TEST(CandidateEstimatePass, OutrightVerdicts) {
  // Qh8 mates, Qc7 stalemates, Ka7 cannot be played.
  TPassRun run("k7/8/1K6/8/8/8/7Q/8 w - - 0 1", {"b6a7", "h2c7", "h2h3", "h2h8"});
  EXPECT_EQ(run.Run(), 3);  // the illegal move alone is dropped
  EXPECT_EQ(MoveTexts(run.m_Moves.data(), 4), (std::vector<std::string>{"h2h8", "h2h3", "h2c7", "b6a7"}));
  EXPECT_EQ(run.Byte("h2h8"), 0);
  EXPECT_EQ(run.Byte("h2c7"), 254);
  EXPECT_EQ(run.Byte("b6a7"), 255);
  EXPECT_TRUE(run.Find("h2h8").m_Promotion & PROMOTION_MARK_FEW_ESCAPES);
  EXPECT_FALSE(run.Find("h2c7").m_Promotion & PROMOTION_MARK_FEW_ESCAPES);
  EXPECT_GE(run.m_nMarked, 1);
  // Black may pass on one colour: the stalemate is no verdict then.
  TPassRun passing("k7/8/1K6/8/8/8/7Q/8 w - - 0 1", {"h2c7", "h2h3"});
  passing.m_Node->m_SpecialHeuristics |= SH_ONECOLORPLAYPOSSIBLE;
  passing.m_Node->m_OneColorPlayMode = 1;
  passing.Run();
  EXPECT_NE(passing.Byte("h2c7"), 254);
}

TEST(CandidateEstimatePass, KeyFigureOffItsLine) {
  // The bishop on c3 holds the diagonal to the black king on h8, up to the
  // pawn g7 that shelters the king.
  const char* fen = "7k/6p1/8/8/8/2B5/8/K7 w - - 0 1";
  for (bool bAtRoot : {true, false}) {
    TPassRun run(fen, {"c3d2", "c3e5", "a1b1"});
    run.m_Node->m_SpecialHeuristics |= SH_KEYWHITEFIGURE;
    run.m_Analysis.m_sqKeyFigure = TSquare(SquareOf("c3"));
    if (!bAtRoot) run.m_Node->m_nRootMoves = 17;
    EXPECT_EQ(run.Run(), bAtRoot ? 3 : 2) << bAtRoot;
    EXPECT_EQ(run.Byte("c3d2"), bAtRoot ? 252 : 255) << bAtRoot;
    EXPECT_LT(run.Byte("c3e5"), 252) << bAtRoot;  // along the line: estimated
  }
}

TEST(EstimateBoardTests, PinsAttacksAndLines) {
  // The queen on b2 pins the knight on d4 against the black king on f6; the
  // rook on f1 meets a black pawn, the bishop on a1 sees nothing it pins.
  TOwnedChessboard node = FENPosition("8/8/5k2/5p2/3n4/8/1Q6/B4R1K w - - 0 1", 15);
  EXPECT_EQ(node->FindBlackFigurePinnedByPieceOn(SquareOf("b2")), SquareOf("d4"));
  EXPECT_EQ(node->FindBlackFigurePinnedByPieceOn(SquareOf("f1")), 0);  // a pawn is no pinned figure
  EXPECT_EQ(node->FindBlackFigurePinnedByPieceOn(SquareOf("a1")), 0);  // the queen stands between
  // A rook does not pin a rook along its own line, a bishop does.
  TOwnedChessboard rooks = FENPosition("8/8/8/8/k1r2R2/8/8/2B4K w - - 0 1", 15);
  EXPECT_EQ(rooks->FindBlackFigurePinnedByPieceOn(SquareOf("f4")), 0);
  TOwnedChessboard bishop = FENPosition("8/8/8/8/8/2k5/3r4/4B2K w - - 0 1", 15);
  EXPECT_EQ(bishop->FindBlackFigurePinnedByPieceOn(SquareOf("e1")), SquareOf("d2"));

  EXPECT_EQ(GetFirstBlackFigureOnLongDiagonal(node->m_Board, SquareOf("d4")), SquareOf("d4"));
  EXPECT_EQ(GetFirstBlackFigureOnLongDiagonal(node->m_Board, SquareOf("g2")), NO_SQUARE);
  EXPECT_TRUE(node->IsLineClearFromMoveTarget(MakeMove("b2b6"), SquareOf("f6")));
  EXPECT_FALSE(node->IsLineClearFromMoveTarget(MakeMove("b2c2"), SquareOf("f6")));   // no line
  EXPECT_FALSE(node->IsLineClearFromMoveTarget(MakeMove("f1f4"), SquareOf("f6")));   // the pawn between
  EXPECT_FALSE(node->IsLineClearFromMoveTarget(MakeMove("b2f6"), SquareOf("f6")));   // the target itself
}

TEST(EstimateBoardTests, KingEdgeLinesAndSurroundings) {
  // The black king on the h-file: squares measured by their rank distance.
  TOwnedChessboard edge = FENPosition("8/8/8/7k/8/8/8/K5R1 w - - 0 1", 15);
  EXPECT_EQ(edge->IsSquareOffKingEdgeLine(SquareOf("g3")), 1);
  EXPECT_EQ(edge->IsSquareOffKingEdgeLine(SquareOf("g4")), 0);
  EXPECT_EQ(edge->IsSquareFarFromKingEdgeLine(SquareOf("g3")), 0);
  EXPECT_EQ(edge->IsSquareFarFromKingEdgeLine(SquareOf("g2")), 1);
  TOwnedChessboard centre = FENPosition("8/8/8/4k3/8/8/8/K5R1 w - - 0 1", 15);
  EXPECT_EQ(centre->IsSquareOffKingEdgeLine(SquareOf("g3")), -1);  // no edge line
  // Next to the king on h5: the rook on g1 attacks g4, g5 and g6, the
  // knight g5 and h4, the bishop g5 and h6.
  TOwnedChessboard attacked = FENPosition("8/8/8/7k/8/5N2/8/K1B3R1 w - - 0 1", 15);
  EXPECT_EQ(attacked->CountUnpinnedWhiteAttackersAroundBlackKing(), 7);
  EXPECT_EQ(attacked->CountWhiteAttackersAroundBlackKing(), 7);
  EXPECT_TRUE(attacked->AreCommonNeighboursGuardedByWhite(7, 4, 5, 4));   // g4, g5, g6
  EXPECT_FALSE(attacked->AreCommonNeighboursGuardedByWhite(5, 4, 3, 4));  // e4 is free
  // A pinned attacker counts only among all attackers.
  TOwnedChessboard pinned = FENPosition("4r3/8/8/7k/4R3/8/8/4K3 w - - 0 1", 15);
  EXPECT_EQ(pinned->CountWhiteAttackersAroundBlackKing(), 2);  // g4 and h4
  EXPECT_EQ(pinned->CountUnpinnedWhiteAttackersAroundBlackKing(), 0);
}

TEST(EstimateBoardTests, ChecksBlackCannotTakeBack) {
  struct Case {
    const char* fen;
    const char* move;
    bool bSafe;
  } presets[] = {
      {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", "g1h1", true},
      {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", "g1g8", false},   // the king takes the rook
      {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", "g1g2", false},   // no check
      {"7k/8/8/3b4/8/8/8/K5R1 w - - 0 1", "g1h1", false},  // the bishop takes it
  };
  for (const Case& c : presets) {
    TOwnedChessboard node = FENPosition(c.fen, 15);
    TMove list[] = {MakeMove(c.move)};
    node->m_pSearchData->m_nRootCandidates = 1;
    node->m_pSearchData->m_pRootCandidates = list;
    EXPECT_EQ(node->HasSafeCheckInPresetList(), c.bSafe) << c.fen << " " << c.move;
    node->m_pSearchData->m_nRootCandidates = 0;
  }
  TOwnedChessboard far = FENPosition("7k/8/8/8/7n/8/8/K6R w - - 0 1", 15);
  EXPECT_TRUE(far->CanWhiteTakeWithCheckSafely(SquareOf("h4")));
  TOwnedChessboard near = FENPosition("7k/7n/8/8/8/8/8/K6R w - - 0 1", 15);
  EXPECT_FALSE(near->CanWhiteTakeWithCheckSafely(SquareOf("h7")));
}

TEST(EstimateRules, QuietQueenPin) {
  // Qd3-e3 pins the knight on e7; from d3 the queen stood beside the king's
  // files where the king does not reach her. With the bishop on b4 the pin
  // wins the knight, which the queen now guards through it.
  struct Case {
    const char* fen;
    int estimate;
  } cases[] = {
      {"4k3/4n3/8/8/8/3Q4/8/K7 w - - 0 1", 4},   // 3 * 4 / 3
      {"4k3/4n3/8/8/1B6/3Q4/8/K7 w - - 0 1", 3},  // the knight is won
  };
  for (const Case& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 15);
    TMove move = MakeMove("d3e3");
    TChessboard& child = node->CopyToNextPly();
    TMove played = move;
    ASSERT_EQ(child.MakeWhiteMove(played), MM_MADE);
    TEstimatedMove mv{move, 0, move.m_From, move.m_To, WHITE_QUEEN, EMPTY, 0, 9, TCandidateMoveAnalysis(move)};
    mv.m_pChild = &child;
    mv.m_E = 3;
    TNodeAnalysis analysis;
    node->ApplyQuietQueenRule(analysis, mv);
    EXPECT_EQ(mv.m_E, c.estimate) << c.fen;
  }
}

TEST(EstimateBoardTests, PromotionSquareRookDropAndPawnLever) {
  struct HeldCase {
    const char* fen;  // Black to move after a promotion on a8
    bool bHeld;
  } held[] = {
      {"Q7/1k6/8/8/8/8/8/R6K b - - 0 1", true},    // the rook covers a8 beside the king
      {"Q7/1k6/8/8/8/8/8/7K b - - 0 1", false},    // the king takes
      {"Q7/8/8/8/8/8/5k2/7K b - - 0 1", true},     // nothing of Black reaches a8
      {"Q6r/8/8/8/8/5k2/8/6K1 b - - 0 1", false},  // the rook takes
  };
  for (const HeldCase& c : held)
    EXPECT_EQ(FENPosition(c.fen, 14)->IsPromotionSquareHeld(SquareOf("a8")), c.bHeld) << c.fen;

  struct DropCase {
    const char* fen;  // a white rook on c1
    bool bTarget;
  } drops[] = {
      {"8/8/8/4k3/3n4/8/8/2R4K b - - 0 1", true},    // Rc4 meets the knight beside the king
      {"8/8/b7/4k3/3n4/8/8/2R4K b - - 0 1", false},  // c4 is covered by the bishop
      {"8/8/8/4k3/8/8/8/2R4K b - - 0 1", false},     // nothing beside the king on d4
      {"8/8/8/4k3/3n4/8/2P5/2R4K b - - 0 1", false}, // the file is blocked
  };
  for (const DropCase& c : drops)
    EXPECT_EQ(FENPosition(c.fen, 14)->FindRookTargetNearBlackKing(SquareOf("c1")), c.bTarget) << c.fen;

  struct LeverCase {
    const char* fen;
    bool bLever;
  } levers[] = {
      {"8/5pK1/8/8/8/8/8/k7 b - - 0 1", true},     // f7 bears on g6 beside the king
      {"8/5p2/8/6K1/8/8/8/k7 b - - 0 1", false},   // the king below the seventh rank
      {"8/4p1K1/8/8/8/8/8/k7 b - - 0 1", false},   // no pawn on a file next to the king
      {"8/5pK1/6N1/8/8/8/8/k7 b - - 0 1", false},  // g6 holds a white knight
  };
  for (const LeverCase& c : levers)
    EXPECT_EQ(FENPosition(c.fen, 14)->HasBlackPawnLeverNearWhiteKing(), c.bLever) << c.fen;
}

TEST(EstimatePassFeatures, SearchDataMarksStartUnset) {
  TOwnedChessboard node = FENPosition("7k/8/8/8/8/8/8/R6K w - - 0 1", 15);
  const TSearchData& data = *node->m_pSearchData;
  EXPECT_EQ(data.m_sqPatternKeySquare, -1);
  EXPECT_EQ(data.m_sqKeySquareGuardPawn, NO_SQUARE);
  EXPECT_EQ(data.m_sqEdgeTarget, NO_SQUARE);
  EXPECT_EQ(data.m_lstBlockedFigureReleases.m_nCount, 0);
}
