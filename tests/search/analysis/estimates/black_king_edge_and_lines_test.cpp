#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "support/check_fixture.h"
#include "support/legal_moves.h"
#include "support/positions.h"

// The estimate rules' board predicates about the black king: edge escapes,
// the edge opposition and the lines to the king.

TEST(BlackKingEdgeTests, EscapeCoveredAfterEveryMove) {
  struct TCase {
    const char* fen;
    bool covered;
    const char* why;
  } cases[] = {
      {"8/8/8/8/3k4/8/8/K7 b - - 0 1", true, "every king step stays off the edge"},
      {"8/8/8/8/8/8/8/k6K b - - 0 1", false, "a2 and b1 are edge squares without a mate"},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", true, "the one move, Kb8, allows Rh8 mate"},
  };
  for (const auto& c : cases) EXPECT_EQ(FENPosition(c.fen, 9)->IsBlackKingEdgeEscapeCovered(), c.covered) << c.why;
}

TEST(BlackKingEdgeTests, EdgeOpposition) {
  struct TCase {
    const char* fen;
    bool bKingsTwoApart;
    bool pattern;
    const char* why;
  } cases[] = {
      {"4k3/8/4K3/8/8/8/8/8 w - - 0 1", true, true, "the flag set, the king on the edge"},
      {"8/8/4k3/8/4K3/8/8/8 w - - 0 1", true, false, "off the edge"},
      {"4k3/8/8/4K3/8/8/8/8 w - - 0 1", false, true, "Ke6 takes the opposition"},
      {"4k3/8/8/8/8/8/8/K7 w - - 0 1", false, false, "the white king is too far"},
      {"4k3/8/8/3K4/8/8/8/4r3 w - - 0 1", false, false, "e6 is the only step onto the file and the rook holds it"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->IsEdgeOppositionPattern(2, c.bKingsTwoApart), c.pattern) << c.why;
}

TEST(BlackKingLineTests, SquarePairAlignedOnOneRankOrFile) {
  struct TCase {
    const char* fen;
    const char* a;
    const char* b;
    bool aligned;
  } cases[] = {
      {"8/8/8/8/4k3/8/8/K7 w - - 0 1", "a4", "h4", true},
      {"8/8/8/8/2P1k3/8/8/K7 w - - 0 1", "a4", "h4", false},
      {"8/8/8/8/4k3/8/8/K3R3 b - - 0 1", "e1", "e8", true},
      {"8/8/2P5/3P4/4k3/8/8/K7 w - - 0 1", "d5", "c6", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->IsSquarePairAlignedWithBlackKing(SquareOf(c.a), SquareOf(c.b)), c.aligned)
        << c.fen << " " << c.a << " " << c.b;
}

TEST(BlackKingLineTests, BishopLineToTheKing) {
  struct TCase {
    const char* fen;
    const char* bishop;
    bool blocked;
    const char* why;
  } cases[] = {
      {"6k1/8/8/8/8/8/B7/K7 b - - 0 1", "a2", false, "a2-f7 is open"},
      {"6k1/8/8/3p4/8/8/B7/K7 w - - 0 1", "a2", true, "the pawn on d5 closes it"},
      {"6k1/8/8/8/8/8/8/B6K w - - 0 1", "a1", false, "the long diagonal reaches g7"},
      {"6k1/8/8/8/8/8/8/6BK w - - 0 1", "g1", true, "no diagonal of g1 comes near g8"},
  };
  for (const auto& c : cases) {
    const int square = SquareOf(c.bishop);
    EXPECT_EQ(FENPosition(c.fen, 9)->IsLineToBlackKingBlockedForBishop(square % 8, square / 8), c.blocked) << c.why;
  }
}

namespace {

bool IsEdgeSquareOfBoard(int square) {
  return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

// White to move: some legal move leaves Black checkmated.
bool WhiteMatesInOne(TChessboard& position) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard child = PlainCopyOf(position);
    PlayMoveForTest(position, moves[i], child);
    TMove replies[SIDE_MOVE_LIST_SIZE];
    if (child.m_BlackKingChecker != CHECKER_NONE && LegalMoves(child, false, replies) == 0) return true;
  }
  return false;
}

}  // namespace

// Against the legal moves of the check fixture: a covered edge escape means
// every legal reply leaves the black king off the edge or allows a mate in
// one (a reply the move maker refuses may make the test fail where play
// would not); the edge opposition is the black king on the edge and a legal
// white king move two squares from it on its file or rank.
TEST(BlackKingEdgeTests, EscapeAndOppositionAgainstTheLegalMoves) {
  int covered = 0, blackPositions = 0, opposition = 0, whitePositions = 0;
  VisitCheckFixture(13, [&](TChessboard& position) {
    if (position.m_nMoves < 2) return;
    const int blackKing = position.m_BlackKing.Square();
    TMove moves[SIDE_MOVE_LIST_SIZE];
    if (position.m_nMoves & 1) {
      ++whitePositions;
      bool expected = false;
      const int count = LegalMoves(position, true, moves);
      for (int i = 0; i < count; ++i) {
        const int to = moves[i].m_To;
        expected |= moves[i].m_From == position.m_WhiteKing.Square() && SquareDistance(to, blackKing) == 2 &&
                    (FileOf(to) == FileOf(blackKing) || RankOf(to) == RankOf(blackKing));
      }
      expected &= IsEdgeSquareOfBoard(blackKing);
      opposition += expected;
      EXPECT_EQ(position.IsEdgeOppositionPattern(2, false), expected) << position.GetFEN(false);
      EXPECT_EQ(position.IsEdgeOppositionPattern(2, true), IsEdgeSquareOfBoard(blackKing)) << position.GetFEN(false);
      return;
    }
    ++blackPositions;
    if (!position.IsBlackKingEdgeEscapeCovered()) return;
    ++covered;
    const int count = LegalMoves(position, false, moves);
    for (int i = 0; i < count; ++i) {
      TChessboard child = PlainCopyOf(position);
      PlayMoveForTest(position, moves[i], child);
      EXPECT_TRUE(!IsEdgeSquareOfBoard(child.m_BlackKing.Square()) || WhiteMatesInOne(child))
          << position.GetFEN(false) << " " << MoveText(moves[i]);
    }
  });
  EXPECT_GT(blackPositions, 100);
  EXPECT_GT(whitePositions, 100);
  EXPECT_GT(covered, 0);
  EXPECT_GT(opposition, 0);
}
