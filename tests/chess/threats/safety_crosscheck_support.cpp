#include "chess/threats/safety_crosscheck_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/positions.h"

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
  found.m_SafeChecks = Sorted(found.m_SafeChecks);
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

}  // namespace

void CrossCheckSafety(TChessboard& position, TSafetyTally& tally) {
  const std::string fen = position.GetFEN(false);
  auto agree = [&](bool agrees, const char* what, int square = NO_SQUARE) {
    EXPECT_TRUE(agrees) << what << " in " << fen << (square == NO_SQUARE ? "" : " figure ") << square;
    tally.m_nDifferences += !agrees;
  };
  if (!(position.m_nMoves & 1)) {
    ++tally.m_nBlackPositions;
    TMove all[MAX_SIDE_MOVES], legal[MAX_SIDE_MOVES];
    const uint8_t count = position.FilterLegalBlackMoves(all, position.GenerateAllBlackMoves(all));
    agree(Sorted(MoveTexts(all, count)) == Sorted(MoveTexts(legal, LegalMoves(position, false, legal))),
          "GenerateAllBlackMoves");
    // Black's checking moves, filtered, are its legal checks; the safe ones
    // are those whose checker White cannot take.
    TMove checks[MAX_SIDE_MOVES];
    const uint8_t generated = position.FilterLegalBlackMoves(checks, position.GenerateBlackCheckingMoves(checks));
    const TChecks expected = ChecksByBruteForce(position, NO_SQUARE, true);
    agree(Sorted(MoveTexts(checks, generated)) == Sorted(expected.m_Legal), "GenerateBlackCheckingMoves");
    agree(position.CountBlackSafeChecks() == expected.m_Safe.size(), "CountBlackSafeChecks");
    tally.m_nBlackChecks += expected.m_Safe.size();
    for (int square = 0; square < 64; ++square)
      if (IsBlack(position.m_Board[square]))
        agree(position.HasBlackFigureSafeCheck(square) == !ChecksByBruteForce(position, square, true).m_Safe.empty(),
              "HasBlackFigureSafeCheck", square);
  } else {
    ++tally.m_nWhitePositions;
    agree(position.HasWhiteSafeLegalCheck() == !ChecksByBruteForce(position, NO_SQUARE, false).m_Safe.empty(),
          "HasWhiteSafeLegalCheck");
    agree(position.HasWhiteSafeMove() == HasWhiteSafeMoveByBruteForce(position), "HasWhiteSafeMove");
    for (int square = 0; square < 64; ++square) {
      if (!IsWhite(position.m_Board[square])) continue;
      const TBruteForce expected = SafeMovesByBruteForce(position, square);
      TMove moves[MAX_FIGURE_CHECKS];
      const Texts listed = Sorted(MoveTexts(moves, position.ListWhiteFigureSafeChecks(square, moves)));
      tally.m_nWhiteChecks += listed.size();
      agree(listed == expected.m_SafeChecks, "ListWhiteFigureSafeChecks", square);
      agree(position.HasWhiteFigureSafeMove(square) == expected.m_bFigureSafeMove, "HasWhiteFigureSafeMove", square);
      agree(position.HasWhiteFigureSafeCheckOrCheckThreat(square) == !expected.m_SafeChecks.empty(),
            "HasWhiteFigureSafeCheckOrCheckThreat", square);
    }
  }
  tally.m_nDifferences += CrossCheckFirstSafeChecks(position);
}
