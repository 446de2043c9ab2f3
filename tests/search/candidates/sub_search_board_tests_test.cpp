#include <gtest/gtest.h>

#include "board/query_crosscheck_support.h"
#include "board/record/search_data.h"
#include "chess/patterns/candidate_analysis.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The board tests of the candidate sub-search: the moved white figure's
// danger, a black figure guarding a listed blocked figure, and the black
// king's capture on an edge square.

namespace {

int Sq(const char* name) { return SquareOf(name); }

// Lists the squares as the position's blocked-figure list, each on its own
// listed square.
void ListBlockedFigures(TChessboard& position, std::initializer_list<const char*> squares) {
  TSearchData& data = *position.m_pSearchData;
  data.m_nDLFUSquares = 0;
  for (const char* name : squares) {
    const uint8_t i = data.m_nDLFUSquares++;
    position.m_aDLFUSquares[i] = uint8_t(Sq(name));
    data.m_aDLFUSquares[i] = data.m_aDLFUOriginSquares[i] = TSquare(Sq(name));
  }
}

// White mates in one, found by playing every legal move and every legal
// answer.
bool HasMateInOneByMoveGeneration(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, moves[i], child);
    TMove replies[MAX_SIDE_MOVES];
    if (child.m_BlackKingChecker != CHECKER_NONE && LegalMoves(child, false, replies) == 0) return true;
  }
  return false;
}

}  // namespace

TEST(SubSearchBoardTests, TheMovedFigureIsInDangerWhereBlackWinsItBack) {
  struct TCase {
    const char* fen;
    const char* candidate;
    bool bDanger;
  } cases[] = {
      {"4k3/2p5/8/8/8/8/8/3QK3 w - -", "d1d6", true},   // the pawn takes the queen
      {"4k3/2p5/8/8/8/8/8/3QK3 w - -", "d1d5", false},  // nothing attacks d5
      {"4k3/8/8/8/8/8/8/r3K3 w - -", "e1e2", false},    // a king move never is
  };
  for (const TCase& c : cases) {
    TOwnedChessboard node = FENPosition(c.fen, 9);
    const TPlayed played = Play(*node, c.candidate);
    ASSERT_EQ(played.m_nResult, MM_MADE) << c.candidate;
    TCandidateMoveAnalysis record(MakeMove(c.candidate));
    record.m_bWhiteFigureInDanger = !c.bDanger;
    node->AssessMovedWhiteFigure(record, *played.m_pChild);
    EXPECT_EQ(record.m_bWhiteFigureInDanger, c.bDanger) << c.fen << " " << c.candidate;
    EXPECT_FALSE(record.m_bMovedFigureHint);
  }
  // The sub-search keeps the verdict for the candidate.
  TSearchProblem problem("4k3/2p5/8/8/8/8/8/3QK3 w - -", 9, 1);
  TCandidateMoveAnalysis record(MakeMove("d1d6"));
  problem.Root().SubSearchCandidateMove<0, 0>(record, false, false, false);
  EXPECT_TRUE(record.m_bWhiteFigureInDanger);
}

TEST(SubSearchBoardTests, AGuardOfAnUnpinnedListedFigure) {
  struct TCase {
    const char* figures;
    const char* guard;
    bool bExpected;
  } cases[] = {
      {"Kh1 ka5 be5 nc4", "c4", true},
      {"Kh1 ka5 be5 nc4 Rh5", "c4", false},  // the bishop is pinned along the rank
      {"Kh1 ka5 be5 nc4 Rh5 pg5", "c4", true},  // the pawn shields it
      {"Kh1 ka5 be5 nc4", "e5", false},      // the listed figure itself
      {"Kh1 ka5 be5 nc5", "c5", false},      // the knight does not reach e5
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = MakeOwnedPosition(c.figures);
    ListBlockedFigures(*position, {"e5"});
    EXPECT_EQ(position->AttacksUnpinnedBlockedFigure(TSquare(Sq(c.guard))), c.bExpected) << c.figures;
  }
  TOwnedChessboard empty = MakeOwnedPosition("Kh1 ka5 be5 nc4");
  ListBlockedFigures(*empty, {});
  EXPECT_FALSE(empty->AttacksUnpinnedBlockedFigure(TSquare(Sq("c4")))) << "nothing listed";
}

TEST(SubSearchBoardTests, TheBlackKingTakesOnAnEdgeSquare) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bExpected;
  } cases[] = {
      {"6Nk/8/6K1/8/8/8/8/8 b - -", "g8", true},
      {"6Nk/8/6K1/8/8/8/8/R7 b - -", "g8", false},  // Ra8 mates after the capture
      {"R5Nk/8/6K1/8/8/8/8/8 b - -", "g8", false},  // White guards g8
      {"7k/6N1/6K1/8/8/8/8/8 b - -", "g7", false},  // not an edge square
      {"5N1k/8/6K1/8/8/8/8/8 b - -", "f8", false},  // not next to the king
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 8);
    const int square = Sq(c.square);
    EXPECT_EQ(position->CanBlackKingTakeOnEdgeSquare(FileOf(square), RankOf(square)), c.bExpected) << c.fen;
  }
}

// Against the legal moves: the king's capture on an edge square beside it is
// legal and leaves White no mate in one.
TEST(SubSearchBoardTests, TheKingsEdgeCaptureAgreesWithMoveGeneration) {
  uint64_t asked = 0;
  for (const char* fen : {"6Nk/6P1/5K2/8/8/8/8/R7 b - -", "r3k2r/1N4Q1/8/8/8/8/8/R3K2R b KQkq -",
                          "1k6/RN6/1K6/8/8/8/8/8 b - -", "3Bk3/3R4/8/8/8/8/6Q1/4K3 b - -"}) {
    TOwnedChessboard start = FENPosition(fen, 8);
    VisitTree(*start, 2, [&](TChessboard& position) {
      if ((position.m_nMoves & 1) != 0) return;  // White to move
      TMove moves[MAX_SIDE_MOVES];
      const int count = LegalMoves(position, false, moves);
      const int king = position.m_BlackKing.Square();
      for (int square = 0; square < 64; ++square) {
        if (!IsEdgeSquare(square) || SquareDistance(square, king) != 1 || !IsWhite(position.m_Board[square])) continue;
        bool bExpected = false;
        for (int i = 0; i < count; ++i) {
          if (moves[i].m_From != king || moves[i].m_To != square) continue;
          TChessboard child = PlainCopyOf(position);
          PlayMoveForTest(position, moves[i], child);
          bExpected = !HasMateInOneByMoveGeneration(child);
        }
        ++asked;
        EXPECT_EQ(position.CanBlackKingTakeOnEdgeSquare(FileOf(square), RankOf(square)), bExpected) << fen;
      }
    });
  }
  EXPECT_GT(asked, 20u);
}

// The king pair of two escapes is rated by the blocked figures after each
// step, and a king step into check counts nothing; the pawn zugzwang counts a
// bishop with a free diagonal neighbour as a figure that can move.
TEST(SubSearchBoardTests, TheKingPairAndTheBoxedInFigures) {
  TOwnedChessboard position = FENPosition("r1k5/p7/8/8/8/8/8/1R2K3 b - -", 8);
  EXPECT_EQ(position->FindBlockedBlackFiguresAfterBlackMove(TMove{TSquare(Sq("c8")), TSquare(Sq("b8")), 0, 0}), 0);
  TOwnedChessboard bishop = MakeOwnedPosition("Kh1 ke5 bc8 pb7");
  EXPECT_FALSE(bishop->IsBlackFigureBoxedIn(Sq("c8"), {.kingCounts = true, .confinement = true})) << "d7 is open";
  TOwnedChessboard walled = MakeOwnedPosition("Kh1 ke5 bc8 pb7 pd7");
  EXPECT_TRUE(walled->IsBlackFigureBoxedIn(Sq("c8"), {.kingCounts = true, .confinement = true}));
}
