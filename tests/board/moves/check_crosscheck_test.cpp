// The mate-in-one test, the checking-move generator and the gives-check test
// of Black's moves answer by geometry; here they are compared with the plain
// answer found by playing every legal move, over positions met on random
// lines of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>

#include "board/record/search_data.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

using TMoveKey = std::tuple<int, int, int>;

TMoveKey KeyOf(const TMove& move) { return {move.m_From, move.m_To, move.PromotedKind()}; }

// The side to move's moves that the move maker of the search makes.
std::vector<TMove> MadeMoves(TChessboard& position) {
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, white, moves);
  return {moves, moves + count};
}

struct TBruteForce {
  bool m_bMate = false;
  std::set<TMoveKey> m_Checks;
};

TBruteForce TryEveryWhiteMove(TChessboard& position) {
  TBruteForce found;
  for (TMove move : MadeMoves(position)) {
    TChessboard& child = PlyCopy(position);
    if (child.MakeWhiteMove_Ctl(move) != MM_MADE || child.m_BlackKingChecker == CHECKER_NONE) continue;
    found.m_Checks.insert(KeyOf(move));
    TMove replies[MAX_SIDE_MOVES];
    if (child.GenerateLegalBlackMoves(replies) == 0) found.m_bMate = true;
  }
  return found;
}

std::set<TMoveKey> GeneratedLegalChecks(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = position.GenerateWhiteCheckingMoves(moves);
  count = position.FilterLegalWhiteMoves(moves, count);
  std::set<TMoveKey> keys;
  for (int i = 0; i < count; ++i) keys.insert(KeyOf(moves[i]));
  return keys;
}

const char* const kStarts[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "6k1/5ppp/8/8/8/2N5/1B3PPP/3R2K1 w - -",
    "2r3k1/pp3p1p/6p1/3Q4/8/1B3N2/PP3PPP/4R1K1 w - -",
    "7k/1P4pp/8/3N4/8/8/5PPP/R5K1 w - -",
    "4k3/8/3K4/2P5/8/8/8/R7 w - -",
};

// Black's moves that the move maker leaves checking the white king.
std::set<TMoveKey> CheckingBlackMovesByPlaying(TChessboard& position) {
  std::set<TMoveKey> checks;
  for (TMove move : MadeMoves(position)) {
    TChessboard& child = PlyCopy(position);
    if (child.MakeBlackMove_Ctl(move, false) && child.m_WhiteKingChecker != CHECKER_NONE) checks.insert(KeyOf(move));
  }
  return checks;
}

std::set<TMoveKey> CheckingBlackMovesByGeometry(TChessboard& position) {
  std::set<TMoveKey> checks;
  for (const TMove& move : MadeMoves(position))
    if (position.DoesBlackMoveGiveCheck(move)) checks.insert(KeyOf(move));
  return checks;
}

// Plays a random move of the position on its next ply and steps there;
// false at the end of the line (no move, or one not made).
bool PlayRandomMove(TChessboard*& position, std::mt19937& random) {
  const std::vector<TMove> moves = MadeMoves(*position);
  if (moves.empty()) return false;
  TMove move = moves[random() % moves.size()];
  TChessboard& child = PlyCopy(*position);
  const bool white = position->m_nMoves & 1;
  const bool made = white ? child.MakeWhiteMove_Ctl(move) != MM_NOTMADE : child.MakeBlackMove_Ctl(move, false);
  if (made) position = &child;
  return made;
}

}  // namespace

TEST(CheckCrossCheck, MateInOneAndCheckingMovesAgreeWithTryingEveryMove) {
  std::mt19937 random(20261217);
  int whitePositions = 0, mates = 0;
  for (const char* start : kStarts) {
    for (int line = 0; line < 40; ++line) {
      TOwnedChessboard root = FENPosition(start, 41);
      TChessboard* position = &*root;
      for (int ply = 0; ply < 24; ++ply) {
        if (position->m_nMoves & 1) {
          TBruteForce expected = TryEveryWhiteMove(*position);
          ASSERT_EQ(position->HasWhiteMateInOne(), expected.m_bMate) << position->GetFEN(false);
          if (position->m_WhiteKingChecker == CHECKER_NONE) {
            ASSERT_EQ(GeneratedLegalChecks(*position), expected.m_Checks) << position->GetFEN(false);
          }
          ++whitePositions;
          mates += expected.m_bMate;
        }
        if (!PlayRandomMove(position, random)) break;
      }
    }
  }
  EXPECT_GT(whitePositions, 1000);
  EXPECT_GT(mates, 100);
}

// The mate-in-one test plays first the officer's check that mated last on
// the thread, and skips every check that cannot cover the black king's
// flights. Whatever that remembered move has become (its figure moved,
// taken or pinned, its path blocked, its target taken by a white figure, no
// check at all), the verdict is the one of trying every move, and the
// position is as it was.
TEST(CheckCrossCheck, MateInOneAgreesWhateverCheckMatedLast) {
  std::mt19937 random(20270105);
  std::vector<std::string> starts(std::begin(kStarts), std::end(kStarts));
  for (const TPublicProblem& problem : LoadPublicProblems()) starts.push_back(problem.m_sFEN);
  int positions = 0, mates = 0, remembered = 0;
  for (const std::string& start : starts) {
    for (int line = 0; line < 12; ++line) {
      TOwnedChessboard root = FENPosition(start, 41);
      TSearchData& data = *root->m_pSearchData;
      TChessboard* position = &*root;
      for (int ply = 0; ply < 24; ++ply) {
        if (position->m_nMoves & 1) {
          const TChessboard before = PlainCopyOf(*position);
          const bool expected = TryEveryWhiteMove(*position).m_bMate;
          // What the line left, nothing, a random move, and each legal move.
          std::vector<TMove> tries = {data.m_LastMatingCheck, TMove{},
                                      TMove{TSquare(random() % 64), TSquare(random() % 64), 0, 0}};
          for (const TMove& move : MadeMoves(*position)) tries.push_back(TMove{move.m_From, move.m_To, 0, 0});
          for (const TMove& last : tries) {
            data.m_LastMatingCheck = last;
            ASSERT_EQ(position->HasWhiteMateInOne(), expected)
                << position->GetFEN(false) << " after " << MoveText(last);
            ASSERT_TRUE(HasSameRecord(*position, before) && position->AreBitboardsInStep()) << position->GetFEN(false);
          }
          remembered += !data.m_LastMatingCheck.IsPass();
          ++positions;
          mates += expected;
        }
        if (!PlayRandomMove(position, random)) break;
      }
    }
  }
  EXPECT_GT(positions, 5000);
  EXPECT_GT(mates, 300);
  EXPECT_GT(remembered, 1000);
}

// The checks that need more than the moved figure's new square: a line
// opened behind it (by the king too), a promotion that checks through the
// square it left, an en-passant capture that opens the rank, the castled rook.
TEST(CheckCrossCheck, BlackMoveGivesCheckBeyondTheMovedFigure) {
  struct TCase {
    const char* m_sFEN;
    const char* m_sMove;
    bool m_bCheck;
  };
  const TCase cases[] = {
      {"4k3/8/8/8/8/8/8/r2n3K b - - 0 1", "d1c3", true},    // the rook's rank opens
      {"8/8/8/8/8/8/8/r1k4K b - - 0 1", "c1c2", true},       // the king steps off it
      {"8/8/8/8/8/8/8/r1k4K b - - 0 1", "c1d1", false},      // and along it
      {"4k3/8/8/8/1b6/8/3N4/4K3 b - - 0 1", "b4d2", true},  // a capture next to the king
      {"4k3/8/8/8/4K3/8/4p3/8 b - - 0 1", "e2e1q", true},   // through the square the pawn left
      {"4k3/8/8/8/4K3/8/4p3/8 b - - 0 1", "e2e1r", true},
      {"4k3/8/8/8/4K3/8/4p3/8 b - - 0 1", "e2e1n", false},
      {"4k3/8/8/8/4K3/8/4p3/8 b - - 0 1", "e2e1b", false},
      {"4k3/8/8/8/q2pP2K/8/8/8 b - e3 0 1", "d4e3", true},  // both pawns leave the rank
      {"4k3/8/8/8/q2pP2K/8/8/8 b - e3 0 1", "d4d3", false},
      {"r3k3/8/8/8/8/8/8/3K4 b q - 0 1", "e8c8", true},     // the rook lands on the d-file
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_sFEN, 8);
    const TMove move = MakeMove(c.m_sMove);
    EXPECT_EQ(position->DoesBlackMoveGiveCheck(move), c.m_bCheck) << c.m_sFEN << " " << c.m_sMove;
    EXPECT_EQ(CheckingBlackMovesByPlaying(*position).count(KeyOf(move)) != 0, c.m_bCheck) << c.m_sFEN << " " << c.m_sMove;
  }
}

TEST(CheckCrossCheck, BlackMoveGivesCheckAgreesWithPlayingEveryMove) {
  std::mt19937 random(20261229);
  int blackPositions = 0, checks = 0;
  for (const char* start : kStarts) {
    for (int line = 0; line < 40; ++line) {
      TOwnedChessboard root = FENPosition(start, 41);
      TChessboard* position = &*root;
      for (int ply = 0; ply < 24; ++ply) {
        const bool white = position->m_nMoves & 1;
        if (!white) {
          const std::set<TMoveKey> expected = CheckingBlackMovesByPlaying(*position);
          ASSERT_EQ(CheckingBlackMovesByGeometry(*position), expected) << position->GetFEN(false);
          ++blackPositions;
          checks += int(expected.size());
        }
        std::vector<TMove> moves = MadeMoves(*position);
        if (moves.empty()) break;
        TMove move = moves[random() % moves.size()];
        TChessboard& child = PlyCopy(*position);
        const bool made = white ? child.MakeWhiteMove_Ctl(move) != MM_NOTMADE : child.MakeBlackMove_Ctl(move, false);
        if (!made) break;
        position = &child;
      }
    }
  }
  EXPECT_GT(blackPositions, 1000);
  EXPECT_GT(checks, 500);
}
