/*
 * Walks small game trees and compares the board's answers with ones worked out by playing moves.
 * CrossCheckTree samples positions of a tree and hands them to CrossCheck, which branches on the
 * side to move: with Black to move it compares move lists, with White to move it asks about each
 * white figure and then about the whole side. The brute-force helpers build their reference from
 * LegalMoves and PlayMoveForTest. One TTally per test gathers the counts over all its trees, and
 * the test judges them at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The safe-check and safe-move tests against brute force: every legal move
// played, every legal reply tried against the figure that moved.

namespace {

using Texts = std::vector<std::string>;

// Some legal reply of the side to move removes the figure standing on the square.
bool CanReplyTakeOn(TChessboard& position, int square) {
  // An odd m_nMoves means White is to move, so on a child position this picks the opponent of the
  // side that just moved.
  const bool white = position.m_nMoves & 1;
  TMove replies[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard after;
    PlayMoveForTest(position, replies[i], after);
    // Comparing the square's content, not the reply's destination, also catches en passant: after
    // e2e4, d4xe3 empties e4 without landing there.
    if (after.m_Board[square] != position.m_Board[square]) return true;
  }
  // Without a legal reply the loop does not run, so a mating or stalemating move counts as safe.
  return false;
}

struct TBruteForce {
  Texts m_SafeChecks;  // of the figure asked about
  bool m_bFigureSafeMove = false;
};

TBruteForce SafeMovesByBruteForce(TChessboard& position, int square) {
  TBruteForce found;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    if (moves[i].m_From != square) continue;
    TChessboard child;
    PlayMoveForTest(position, moves[i], child);
    const bool safe = !CanReplyTakeOn(child, moves[i].m_To);
    found.m_bFigureSafeMove = found.m_bFigureSafeMove || safe;
    if (safe && child.m_BlackKingChecker != CHECKER_NONE) found.m_SafeChecks.push_back(MoveText(moves[i]));
  }
  // Sorted because the query may list the same checks in another order; CrossCheck sorts its list
  // too before comparing.
  std::sort(found.m_SafeChecks.begin(), found.m_SafeChecks.end());
  return found;
}

// A white king's single step counts for the side only when it checks.
bool HasWhiteSafeMoveByBruteForce(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard child;
    PlayMoveForTest(position, moves[i], child);
    // The file distance separates a step from castling: e1g1 crosses two files, so it counts even
    // without check.
    const bool kingStep = position.m_Board[moves[i].m_From] == WHITE_KING && FileDistance(moves[i].m_From, moves[i].m_To) <= 1;
    if (kingStep && child.m_BlackKingChecker == CHECKER_NONE) continue;
    if (!CanReplyTakeOn(child, moves[i].m_To)) return true;
  }
  return false;
}

struct TTally {
  int m_nPositions = 0;
  int m_nDifferences = 0;
  int m_nChecks = 0;
};

void CrossCheck(TChessboard& position, TTally& tally) {
  if (!(position.m_nMoves & 1)) {
    // Black to move: every black move, filtered, is a legal black move.
    TMove all[MAX_SIDE_MOVES], legal[MAX_SIDE_MOVES];
    // The inner call fills the buffer and yields its count first; the filter then works on that
    // same buffer, and its own count bounds the moves that are read.
    const int count = position.FilterLegalBlackMoves(all, position.GenerateAllBlackMoves(all));
    Texts mine = MoveTexts(all, count), reference = MoveTexts(legal, LegalMoves(position, false, legal));
    std::sort(mine.begin(), mine.end());
    std::sort(reference.begin(), reference.end());
    EXPECT_EQ(mine, reference) << position.GetFEN(false);
    tally.m_nDifferences += mine != reference;
    return;
  }
  ++tally.m_nPositions;
  for (int square = 0; square < 64; ++square) {
    if (!IsWhite(position.m_Board[square])) continue;
    const TBruteForce expected = SafeMovesByBruteForce(position, square);
    TMove moves[MAX_FIGURE_CHECKS];
    Texts listed = MoveTexts(moves, position.ListWhiteFigureSafeChecks(square, moves));
    std::sort(listed.begin(), listed.end());
    const bool safeMove = position.HasWhiteFigureSafeMove(square);
    EXPECT_EQ(listed, expected.m_SafeChecks) << position.GetFEN(false) << " figure " << square;
    EXPECT_EQ(safeMove, expected.m_bFigureSafeMove) << position.GetFEN(false) << " figure " << square;
    EXPECT_EQ(position.HasWhiteFigureSafeCheckOrCheckThreat(square), !expected.m_SafeChecks.empty()) << position.GetFEN(false);
    tally.m_nChecks += int(listed.size());
    tally.m_nDifferences += (listed != expected.m_SafeChecks) + (safeMove != expected.m_bFigureSafeMove);
  }
  const bool safeMove = position.HasWhiteSafeMove();
  EXPECT_EQ(safeMove, HasWhiteSafeMoveByBruteForce(position)) << position.GetFEN(false);
}

void CrossCheckTree(const std::string& fen, int depth, int stride, TTally& tally) {
  TOwnedChessboard start = FENPosition(fen, 1);
  int seen = 0;
  VisitTree(*start, depth, [&](TChessboard& position) {
    // The count starts anew for each tree: with stride 13 the visits 0, 13, 26 and so on are
    // checked, so even a tiny tree contributes its first visit.
    if (seen++ % stride == 0) CrossCheck(position, tally);
  });
}

}  // namespace

TEST(SafeMovesCrossCheck, PerftTrees) {
  TTally tally;
  for (const TPerftCase& perft : g_aQuickPerftCases) CrossCheckTree(perft.m_pFEN, 2, 13, tally);
  EXPECT_EQ(tally.m_nDifferences, 0) << "over " << tally.m_nPositions << " white-to-move positions";
  // Zero differences would also result from comparing nothing; this lower bound makes such an
  // empty run fail.
  EXPECT_GT(tally.m_nPositions, 50);
}

TEST(SafeMovesCrossCheck, PublicProblems) {
  TTally tally;
  for (const TPublicProblem& problem : LoadPublicProblems()) CrossCheckTree(problem.m_sFEN, 2, 17, tally);
  EXPECT_EQ(tally.m_nDifferences, 0) << "over " << tally.m_nPositions << " white-to-move positions";
  EXPECT_GT(tally.m_nChecks, 1000) << "the trees hold safe checks to compare";
}
