#include <gtest/gtest.h>

#include <algorithm>

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The safe-check and safe-move tests against brute force: every legal move
// played, every legal reply tried against the figure that moved (or the
// checker); en passant never takes a checker in these tests.

namespace {

using Texts = std::vector<std::string>;

// Some legal reply of the side to move removes the figure standing on the square.
bool CanReplyTakeOn(TChessboard& position, int square) {
  const bool white = position.m_nMoves & 1;
  TMove replies[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, replies);
  for (int i = 0; i < count; ++i) {
    TChessboard after;
    PlayMoveForTest(position, replies[i], after);
    if (after.m_Board[square] != position.m_Board[square]) return true;
  }
  return false;
}

// Some legal reply of the side to move lands on the square (en passant does not).
bool CanReplyLandOn(TChessboard& position, int square) {
  TMove replies[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, position.m_nMoves & 1, replies);
  return std::any_of(replies, replies + count, [&](const TMove& reply) { return reply.m_To == square; });
}

// The legal checks of the side to move, and those whose stake the other side
// cannot take: the moved figure (bChecker false) or the checker (true; in
// double check the moved figure).
struct TChecks {
  Texts m_Legal, m_Safe;
};
TChecks ChecksByBruteForce(TChessboard& position, int square, bool bChecker) {
  const bool white = position.m_nMoves & 1;
  TChecks found;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, moves);
  for (int i = 0; i < count; ++i) {
    if (square != NO_SQUARE && moves[i].m_From != square) continue;
    TChessboard child;
    PlayMoveForTest(position, moves[i], child);
    const uint8_t checker = white ? child.m_BlackKingChecker : child.m_WhiteKingChecker;
    if (checker == CHECKER_NONE) continue;
    found.m_Legal.push_back(MoveText(moves[i]));
    const int stake = bChecker && checker != CHECKER_DOUBLE ? checker : moves[i].m_To;
    if (!CanReplyLandOn(child, stake)) found.m_Safe.push_back(MoveText(moves[i]));
  }
  return found;
}

Texts Sorted(Texts texts) {
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

// The first safe checking move of each figure of the side to move is one of
// its safe checks, and there is one exactly when the figure has any.
int CrossCheckFirstSafeChecks(TChessboard& position) {
  const bool white = position.m_nMoves & 1;
  int differences = 0;
  for (int square = 0; square < 64; ++square) {
    if (!(position.m_Board[square] & (white ? WHITE : BLACK))) continue;
    const Texts safe = ChecksByBruteForce(position, square, false).m_Safe;
    TMove found;
    position.FindSafeCheckingMoveOfFigure(found, square);
    const bool none = found.m_From == 0 && found.m_To == 0;
    const bool agrees = none ? safe.empty() : std::find(safe.begin(), safe.end(), MoveText(found)) != safe.end();
    EXPECT_TRUE(agrees) << position.GetFEN(false) << " figure " << square << " found " << MoveText(found);
    differences += !agrees;
  }
  return differences;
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
    const bool kingStep =
        position.m_Board[moves[i].m_From] == WHITE_KING && FileDistance(moves[i].m_From, moves[i].m_To) <= 1;
    if (kingStep && child.m_BlackKingChecker == CHECKER_NONE) continue;
    if (!CanReplyTakeOn(child, moves[i].m_To)) return true;
  }
  return false;
}

struct TTally {
  int m_nPositions = 0;
  int m_nDifferences = 0;
  int m_nChecks = 0;
  int m_nBlackChecks = 0;
};

void CrossCheck(TChessboard& position, TTally& tally) {
  if (!(position.m_nMoves & 1)) {
    // Black to move: every black move, filtered, is a legal black move.
    TMove all[MAX_SIDE_MOVES], legal[MAX_SIDE_MOVES];
    const int count = position.FilterLegalBlackMoves(all, position.GenerateAllBlackMoves(all));
    Texts mine = MoveTexts(all, count), reference = MoveTexts(legal, LegalMoves(position, false, legal));
    std::sort(mine.begin(), mine.end());
    std::sort(reference.begin(), reference.end());
    EXPECT_EQ(mine, reference) << position.GetFEN(false);
    tally.m_nDifferences += mine != reference;

    // Black's checking moves, filtered, are its legal checks; the safe ones
    // are those whose checker White cannot take.
    TMove checks[MAX_SIDE_MOVES];
    const uint8_t generated = position.FilterLegalBlackMoves(checks, position.GenerateBlackCheckingMoves(checks));
    const TChecks expected = ChecksByBruteForce(position, NO_SQUARE, true);
    EXPECT_EQ(Sorted(MoveTexts(checks, generated)), Sorted(expected.m_Legal)) << position.GetFEN(false);
    EXPECT_EQ(position.CountBlackSafeChecks(), expected.m_Safe.size()) << position.GetFEN(false);
    tally.m_nDifferences += Sorted(MoveTexts(checks, generated)) != Sorted(expected.m_Legal);
    tally.m_nDifferences += position.CountBlackSafeChecks() != expected.m_Safe.size();
    tally.m_nBlackChecks += int(expected.m_Safe.size());
    for (int square = 0; square < 64; ++square) {
      if (!IsBlack(position.m_Board[square])) continue;
      const bool safe = !ChecksByBruteForce(position, square, true).m_Safe.empty();
      EXPECT_EQ(position.HasBlackFigureSafeCheck(square), safe) << position.GetFEN(false) << " figure " << square;
      tally.m_nDifferences += position.HasBlackFigureSafeCheck(square) != safe;
    }
    tally.m_nDifferences += CrossCheckFirstSafeChecks(position);
    return;
  }
  tally.m_nDifferences += CrossCheckFirstSafeChecks(position);
  const bool legalCheck = !ChecksByBruteForce(position, NO_SQUARE, false).m_Safe.empty();
  EXPECT_EQ(position.HasWhiteSafeLegalCheck(), legalCheck) << position.GetFEN(false);
  tally.m_nDifferences += position.HasWhiteSafeLegalCheck() != legalCheck;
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
    EXPECT_EQ(position.HasWhiteFigureSafeCheckOrCheckThreat(square), !expected.m_SafeChecks.empty())
        << position.GetFEN(false);
    tally.m_nChecks += int(listed.size());
    tally.m_nDifferences += (listed != expected.m_SafeChecks) + (safeMove != expected.m_bFigureSafeMove);
  }
  const bool safeMove = position.HasWhiteSafeMove();
  EXPECT_EQ(safeMove, HasWhiteSafeMoveByBruteForce(position)) << position.GetFEN(false);
}

void CrossCheckTree(const std::string& fen, int depth, int stride, TTally& tally) {
  TOwnedChessboard start = FENPosition(fen, 1);
  // A side to move swapped may leave the other king in check: no position.
  if ((start->m_nMoves & 1 ? start->m_BlackKingChecker : start->m_WhiteKingChecker) != CHECKER_NONE) return;
  int seen = 0;
  VisitTree(*start, depth, [&](TChessboard& position) {
    if (seen++ % stride == 0) CrossCheck(position, tally);
  });
}

}  // namespace

// The perft positions with the other side to move as well, so that Black's
// checks are met as often as White's.
std::string WithBlackToMove(const char* fen) {
  std::string text = fen;
  text.replace(text.find(" w "), 3, " b ");
  return text;
}

TEST(SafetyCrossCheck, PerftTrees) {
  TTally tally;
  for (const TPerftCase& perft : g_aQuickPerftCases) {
    CrossCheckTree(perft.m_pFEN, 2, 13, tally);
    CrossCheckTree(WithBlackToMove(perft.m_pFEN), 2, 13, tally);
  }
  EXPECT_EQ(tally.m_nDifferences, 0) << "over " << tally.m_nPositions << " white-to-move positions";
  EXPECT_GT(tally.m_nPositions, 50);
  EXPECT_GT(tally.m_nBlackChecks, 100) << "the trees hold Black's safe checks to compare";
}

TEST(SafetyCrossCheck, PublicProblems) {
  TTally tally;
  for (const TPublicProblem& problem : LoadPublicProblems()) CrossCheckTree(problem.m_sFEN, 2, 17, tally);
  EXPECT_EQ(tally.m_nDifferences, 0) << "over " << tally.m_nPositions << " white-to-move positions";
  EXPECT_GT(tally.m_nChecks, 1000) << "the trees hold safe checks to compare";
}
