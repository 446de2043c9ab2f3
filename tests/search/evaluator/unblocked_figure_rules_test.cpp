#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The rules of SH_DONTLETFIGUREUNBLOCK in the pattern evaluator and the board
// tests they brought.

namespace {

class UnblockedFigureRules : public ::testing::Test {
 protected:
  // The start of a line with the listed figures on their squares, the
  // heuristic in force and the start material of the problem taken from it.
  TOwnedChessboard Start(const char* fen, std::initializer_list<const char*> listed, bool bLenient,
                         uint16_t plies = 6) {
    TOwnedChessboard start = FENPosition(fen, plies);
    start->m_pProblem = &m_Problem;
    start->m_nRootMoves = plies + 2;
    TSearchData& data = *start->m_pSearchData;
    data.m_nDLFUSquares = 0;
    for (const char* square : listed) {
      data.m_aDLFUSquares[data.m_nDLFUSquares] = data.m_aDLFUOriginSquares[data.m_nDLFUSquares] = TSquare(SquareOf(square));
      start->m_aDLFUSquares[data.m_nDLFUSquares++] = TSquare(SquareOf(square));
    }
    data.m_bDLFUEff = bLenient;
    start->m_SpecialHeuristics = SH_DONTLETFIGUREUNBLOCK;
    m_Problem.m_aMaterial[2] = m_Problem.m_aMaterial[4] = 0;
    for (TFigureCode code : start->m_Board)
      if (code != EMPTY && KindOf(code) != PAWN) ++m_Problem.m_aMaterial[IsWhite(code) ? 2 : 4];
    return start;
  }
  // White to move after the line, with the heuristics in force.
  static TChessboard& After(TOwnedChessboard& start, std::initializer_list<const char*> line,
                            TSpecialHeuristics heuristics = SH_DONTLETFIGUREUNBLOCK) {
    TChessboard& after = PlayVariantLine(*start, line);
    after.m_SpecialHeuristics = heuristics;
    return after;
  }
  TProblem m_Problem;
};

// The heuristic's own verdict: the material rules of the evaluator's tail
// would settle several of these light endings on their own.
int Evaluate(TChessboard& position, TMove* pReply = nullptr) { return position.EvaluateHeuristicRuleBlocks(pReply); }

}  // namespace

// The opening steps, before the list is looked at.

TEST_F(UnblockedFigureRules, WhiteWithPawnsAloneIsDoubtfulWhateverTheList) {
  struct TCase {
    const char* fen;
    bool bBishopsHoldPawns;
    int verdict;
  } const cases[] = {
      {"7k/8/8/8/8/8/8/K7 w - - 0 1", false, PATTERN_DOUBTFUL},    // no officer, no pawn
      {"7k/8/8/8/4P3/8/8/K7 w - - 0 1", false, PATTERN_DOUBTFUL},  // the pawn on the fourth rank
      {"7k/8/4P3/8/8/8/8/K7 w - - 0 1", false, PATTERN_UNDECIDED}, // on the sixth: the list decides
      {"7k/8/8/4P3/8/8/8/K5n1 w - - 0 1", false, PATTERN_DOUBTFUL},  // on the fifth while a knight moves
      {"7k/5Kpp/8/4P3/8/8/8/8 w - - 0 1", false, PATTERN_UNDECIDED},  // on the fifth, nothing but pawns can move
      {"7k/8/8/8/8/8/8/K5R1 w - - 0 1", false, PATTERN_UNDECIDED},    // an officer
      // Bishops holding the pawns and a king with one flight: the block ends.
      {"7k/5K2/8/8/8/8/8/8 w - - 0 1", true, PATTERN_UNDECIDED},
      {"7k/5K2/8/8/8/8/8/8 w - - 0 1", false, PATTERN_DOUBTFUL},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = Start(c.fen, {}, false, 5);
    position->m_pSearchData->m_bBishopsHoldBlackPawns = c.bBishopsHoldPawns;
    EXPECT_EQ(Evaluate(*position), c.verdict) << c.fen;
    EXPECT_EQ(position->m_pSearchData->m_bLogSuppressed, 0) << c.fen;
  }
}

// Strict mode: a figure that leaves its listed square.

TEST_F(UnblockedFigureRules, StrictModeJudgesTheFigureLeavingItsSquare) {
  struct TCase {
    const char* fen;
    std::initializer_list<const char*> line;
    int verdict;
  } const cases[] = {
      // The listed rook takes a knight; no mate by safe checks follows.
      {"k2r4/8/8/8/8/7B/3N4/6K1 b - - 0 1", {"d8d2"}, PATTERN_DOUBTFUL},
      // It steps where the bishop takes it for nothing: tolerated.
      {"k2r4/8/8/8/8/8/B7/6K1 b - - 0 1", {"d8d5"}, PATTERN_UNDECIDED},
      // It steps where White does not reach it.
      {"k2r4/8/8/8/8/8/B7/6K1 b - - 0 1", {"d8d7"}, PATTERN_DOUBTFUL},
      // Re8 mates on the back rank: the reply needs no search.
      {"k2r4/pp6/8/8/8/8/8/4R1K1 b - - 0 1", {"d8d2"}, PATTERN_DROP},
      // The rook came to the listed square during the line: not the listed figure.
      {"k3r3/8/8/8/8/7B/3N4/6K1 b - - 0 1", {"e8d8", "g1h1", "d8d2"}, PATTERN_UNDECIDED},
      // Another figure moves: nothing happens.
      {"k2r4/8/8/8/8/8/3N4/6K1 b - - 0 1", {"a8b8"}, PATTERN_UNDECIDED},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = Start(c.fen, {"d8"}, false);
    EXPECT_EQ(Evaluate(After(start, c.line)), c.verdict) << c.fen;
  }
}

// Lenient mode: a listed rook or queen.

TEST_F(UnblockedFigureRules, LenientHeavyFigure) {
  struct TCase {
    const char* fen;
    const char* move;
    int verdict;
    bool bMarked;
  } const cases[] = {
      // Back next to its listed square.
      {"k2r4/8/8/8/8/8/8/6KR b - - 0 1", "d8d7", PATTERN_UNDECIDED, false},
      // Into the open, where White neither takes it nor mates.
      {"k2r4/8/8/8/8/8/8/6KR b - - 0 1", "d8d2", PATTERN_DOUBTFUL, false},
      // A queen onto a square a free white pawn attacks: marked, even defended.
      {"k2q4/8/8/8/8/4P3/8/6KR b - - 0 1", "d8d4", PATTERN_UNDECIDED, true},
      {"k2q4/8/2n5/8/8/4P3/8/6KR b - - 0 1", "d8d4", PATTERN_UNDECIDED, true},
      // Into the corner without a capture.
      {"k7/8/8/8/r7/8/8/4K2R b - - 0 1", "a4a1", PATTERN_UNDECIDED, false},
  };
  for (const TCase& c : cases) {
    const std::string listed(c.move, 2);
    TOwnedChessboard start = Start(c.fen, {listed.c_str()}, true);
    TChessboard& after = After(start, {c.move});
    TMove reply = MakeMove(c.move);
    EXPECT_EQ(Evaluate(after, &reply), c.verdict) << c.fen << " " << c.move;
    EXPECT_EQ((reply.m_Promotion & PROMOTION_MARK_REPLY) != 0, c.bMarked) << c.fen << " " << c.move;
    // Without a reply to mark the verdict is the same.
    EXPECT_EQ(Evaluate(after), c.verdict) << c.fen << " " << c.move;
  }
}

TEST_F(UnblockedFigureRules, LenientModeFollowsThePresentSquares) {
  // The list entry follows the rook; an entry of a captured figure, or
  // another figure moving, leaves the block without a verdict.
  TOwnedChessboard start = Start("k2r4/8/8/8/8/8/8/6KR b - - 0 1", {"d8"}, true);
  TChessboard& moved = After(start, {"d8d2"});
  EXPECT_EQ(moved.m_aDLFUSquares[0], SquareOf("d2"));
  moved.m_aDLFUSquares[0] = NO_SQUARE;
  EXPECT_EQ(Evaluate(moved), PATTERN_UNDECIDED);
  TChessboard& king = After(start, {"a8b8"});
  EXPECT_EQ(Evaluate(king), PATTERN_UNDECIDED);
}

// Lenient mode: a listed bishop, knight or pawn.

TEST_F(UnblockedFigureRules, LenientMinorFigure) {
  struct TCase {
    const char* fen;
    const char* listed;
    const char* move;
    bool bBishopsHoldPawns;
    TSpecialHeuristics extra;
    int verdict;
    bool bMarked;
  } const cases[] = {
      // A pawn's double step: nothing once White's bishops hold the pawns.
      {"7k/3p1K2/8/8/8/8/8/nn4B1 b - - 0 1", "d7", "d7d5", true, 0, PATTERN_UNDECIDED, false},
      {"7k/3p1K2/8/8/8/8/8/nn4B1 b - - 0 1", "d7", "d7d5", false, 0, PATTERN_DOUBTFUL, false},
      // A bishop to the edge is tolerated before the en-prise test; with the
      // sweeping rook the rook's attack marks it.
      {"k7/8/8/8/4K3/2b5/8/7R b - - 0 1", "c3", "c3a1", false, 0, PATTERN_UNDECIDED, false},
      {"k7/8/8/8/4K3/2b5/8/7R b - - 0 1", "c3", "c3a1", false, SH_SWEEPINGWHITEROOK, PATTERN_UNDECIDED, true},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = Start(c.fen, {c.listed}, true);
    start->m_pSearchData->m_bBishopsHoldBlackPawns = c.bBishopsHoldPawns;
    TChessboard& after = After(start, {c.move}, SH_DONTLETFIGUREUNBLOCK | c.extra);
    TMove reply = MakeMove(c.move);
    EXPECT_EQ(Evaluate(after, &reply), c.verdict) << c.fen << " " << c.move;
    EXPECT_EQ((reply.m_Promotion & PROMOTION_MARK_REPLY) != 0, c.bMarked) << c.fen << " " << c.move;
  }
}

TEST_F(UnblockedFigureRules, BlockedHeavyFiguresLetTheFigureGoForTheSiblings) {
  // Queen and rook against the king on the edge, an officer ahead since the
  // start: after a quiet white move the parent forgets the bishop, so its
  // other replies carry it no more; after a capture it keeps it.
  for (const auto& [whiteMove, bForgotten] : {std::pair{"h1g1", true}, std::pair{"b1b7", false}}) {
    TOwnedChessboard start = Start("k7/1p6/8/8/8/2b5/8/1R1Q3K w - - 0 1", {"c3"}, true);
    m_Problem.m_aMaterial[4] += 1;
    TChessboard& after = After(start, {whiteMove, "c3e5"});
    EXPECT_EQ(Evaluate(after), PATTERN_UNDECIDED) << whiteMove;
    EXPECT_EQ(after.m_pParent->m_aDLFUSquares[0] == NO_SQUARE, bForgotten) << whiteMove;
  }
}

TEST_F(UnblockedFigureRules, HomeIsWhereTheFigureWasListed) {
  // The rook was listed on e7 after coming from e8: one step from e7 it is
  // still at home, although two steps from where it started.
  TOwnedChessboard start = Start("4k3/4r3/8/8/8/8/8/R2K4 b - - 0 1", {"e7"}, true);
  start->m_pSearchData->m_aDLFUOriginSquares[0] = TSquare(SquareOf("e8"));
  TChessboard& after = After(start, {"e7e6"});
  ASSERT_EQ(after.m_aDLFUSquares[0], SquareOf("e6"));
  EXPECT_FALSE(after.HasBlockedFigureBrokenFree(0));
  TChessboard& away = After(start, {"e7e5"});
  EXPECT_TRUE(away.HasBlockedFigureBrokenFree(0));
}

// The board tests of the rules.

TEST(UnblockedFigureServices, PromotionWithoutRegardToCheck) {
  struct TCase {
    const char* fen;
    const char* legal;
    const char* move;
  } const cases[] = {
      {"k7/4P3/8/8/8/8/8/4K2r w - - 0 1", nullptr, "e7"},  // in check: a move, but not legal
      {"k7/r1P4K/8/8/8/8/8/8 w - - 0 1", nullptr, nullptr},  // pinned along its rank
      {"k7/2P4K/8/8/8/8/8/8 w - - 0 1", "c7", "c7"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->FindWhitePawnWithLegalPromotion(), c.legal ? SquareOf(c.legal) : NO_PROMOTING_PAWN) << c.fen;
    EXPECT_EQ(position->FindWhitePawnWithPromotionMove(), c.move ? SquareOf(c.move) : 0) << c.fen;
  }
}

TEST(UnblockedFigureServices, CaptureKeepingThePromotion) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    bool bKept;
  } const cases[] = {
      {"4k3/1P6/8/3n4/8/8/8/3QK3 w - - 0 1", 5, true},     // nothing takes back
      {"4k3/1P6/8/3n4/8/8/q7/3Q2K1 w - - 0 1", 5, true},   // the queen takes back, b8 stays open
      {"4k3/1P6/8/3n4/8/8/q7/3Q3K w - - 0 1", 5, false},   // ... with check on h1: b8=Q illegal
      {"4k3/8/1P6/3n4/8/8/8/3QK3 w - - 0 1", 5, false},    // no pawn on the seventh rank
      {"4k3/1P6/8/3n4/8/8/8/3QK3 w - - 0 1", 1, false},    // too few plies
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    EXPECT_EQ(position->CanWhiteCaptureOnSquareKeepingPromotion(SquareOf("d5")), c.bKept) << c.fen;
  }
}

TEST(UnblockedFigureServices, UndefendedSquareWithWinningPawn) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bWinning;
  } const cases[] = {
      {"1k6/8/7P/8/8/8/8/R3K3 w - - 0 1", "a4", true},
      {"1k6/8/7P/8/8/8/8/R3K3 w - - 0 1", "b4", false},    // White does not attack it
      {"1k6/8/7P/1n6/8/8/8/R3K3 w - - 0 1", "a3", false},  // the knight guards it
      {"k7/8/7P/8/8/8/8/4K3 w - - 0 1", "e2", false},     // White without an officer
      {"k7/n7/7P/8/8/8/8/R3K1n1 w - - 0 1", "a4", false}, // Black with two officers
      {"1k6/8/8/8/7P/8/8/R3K3 w - - 0 1", "a4", false},    // the pawn needs more plies than are left
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->IsUndefendedSquareWithWinningPawn(SquareOf(c.square)), c.bWinning) << c.fen;
  }
}
