#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

using TTexts = std::vector<std::string>;

TTexts Texts(const TMove* moves, int count) { return MoveTexts(moves, count); }

// The list of a level through the dispatcher (its early-exit twin with
// bFirst), verified heuristics or not, at the root or one ply pair deeper.
struct TListForm {
  int level;
  int verify;
  bool bRoot;
};

uint8_t BuildList(TChessboard& position, const TListForm& form, TMove* moves, bool bFirst = false,
                  bool bRepetition = false) {
  TSearchData& data = *position.m_pSearchData;
  data.m_nFFMLevel = uint8_t(form.level);
  data.m_chVerifyHeuristics = int8_t(form.verify);
  data.m_bFFMCycleTwice = 0;
  position.m_nRootMoves = form.bRoot ? position.m_nMoves : uint16_t(position.m_nMoves + 2);
  return bFirst ? position.FindFirstForcedMateCandidate(moves, bRepetition)
                : position.BuildForcedMateCandidates(moves, bRepetition);
}

constexpr const char* SAFE_PROMOTIONS = "r1n5/1P6/7k/8/8/8/8/6K1 w - - 0 1";

TEST(SafeWhitePromotions, PushThenCapturesTowardTheAThenTheHFile) {
  TSearchProblem problem(SAFE_PROMOTIONS, 5);
  TMove moves[CANDIDATE_LIST_SIZE];
  const uint8_t count = problem.Root().AppendSafeWhitePromotions(0, moves);
  EXPECT_EQ(Texts(moves, count), (TTexts{"b7b8q", "b7a8q", "b7c8q"}));
  // Already listed: not again.
  EXPECT_EQ(problem.Root().AppendSafeWhitePromotions(count, moves), count);
}

TEST(SafeWhitePromotions, PinsChecksAndGuards) {
  struct Case {
    const char* fen;
    TTexts promotions;
  } cases[] = {
      {"7k/KPr5/8/8/8/8/8/8 w - - 0 1", {}},                     // pinned along the seventh rank
      {"1r5k/1P6/8/8/8/8/8/1K6 w - - 0 1", {}},                  // the push is blocked
      {"r6K/3P4/8/8/8/8/8/7k w - - 0 1", {"d7d8q"}},              // the push interposes
      {"8/3P4/7K/8/8/8/8/k6r w - - 0 1", {}},                    // in check from h1: no push helps
      {"2n5/1P6/8/K7/8/8/8/7k w - - 0 1", {"b7b8q", "b7c8q"}},    // the knight on c8 does not check
      {"4r2k/1P6/8/8/1b6/8/8/4K3 w - - 0 1", {}},                // double check
      {"q7/1P5k/8/8/8/8/8/6K1 w - - 0 1", {"b7b8q", "b7a8q"}},  // a free queen guarding b8 does not matter
      {"q7/1P5k/8/8/8/8/8/7K w - - 0 1", {"b7a8q"}},          // pinned on the long diagonal: the capture stays on it
  };
  for (const auto& c : cases) {
    TSearchProblem problem(c.fen, 5);
    TMove moves[CANDIDATE_LIST_SIZE];
    const uint8_t count = problem.Root().AppendSafeWhitePromotions(0, moves);
    EXPECT_EQ(Texts(moves, count), c.promotions) << c.fen;
  }
}

TEST(CapturesOfTheBlackQueen, NeedTwoPliesAndAddOnlyUnlistedPromotions) {
  TSearchProblem enPrise("7k/8/8/q7/8/8/8/R3K3 w - - 0 1", 1);
  TMove moves[CANDIDATE_LIST_SIZE];
  EXPECT_EQ(enPrise.Root().AppendCapturesOfBlackQueenOrChecker<0>(0, moves), 0) << "one ply left";
  TSearchProblem deeper("7k/8/8/q7/8/8/8/R3K3 w - - 0 1", 3);
  uint8_t count = deeper.Root().AppendCapturesOfBlackQueenOrChecker<0>(0, moves);
  EXPECT_EQ(Texts(moves, count), (TTexts{"a1a5"}));
  EXPECT_EQ(deeper.Root().AppendCapturesOfBlackQueenOrChecker<1>(count, moves), count) << "listed already";

  // A pawn taking the lone queen on the last rank: four promotions, the one
  // listed already not again.
  TSearchProblem lone("k6q/6P1/8/8/8/8/8/4K3 w - - 0 1", 3);
  moves[0] = MakeMove("g7h8q");
  count = lone.Root().AppendCapturesOfLoneBlackQueen(1, moves);
  EXPECT_EQ(Texts(moves, count), (TTexts{"g7h8q", "g7h8n", "g7h8r", "g7h8b"}));
  TSearchProblem withRook("k5rq/6P1/8/8/8/8/8/4K3 w - - 0 1", 3);
  EXPECT_EQ(withRook.Root().AppendCapturesOfLoneBlackQueen(0, moves), 0) << "Black has a rook";
}

TEST(CapturesNearTheBlackKing, OffsetsUpToThreeAndTheFirstBlocker) {
  struct Case {
    const char* fen;
    TTexts captures;
  } cases[] = {
      {"6k1/r7/8/8/8/8/8/R3K3 w - - 0 1", {}},          // a7 lies six files away: not visited
      {"6k1/3r4/8/8/8/8/8/3RK3 w - - 0 1", {"d1d7"}},   // d7 reaches f7 beside the king
      {"6k1/3r1p2/8/8/8/8/8/3RK3 w - - 0 1", {"d1d7"}}, // f7 is beside the king: reached though occupied
      {"6k1/3r4/4b3/8/8/8/8/3RK3 w - - 0 1", {}},       // the bishop e6 defends d7
      {"6k1/5r2/8/8/8/8/8/5RK1 w - - 0 1", {}},         // beside its king: defended
  };
  for (const auto& c : cases) {
    TSearchProblem problem(c.fen, 7);
    TMove moves[CANDIDATE_LIST_SIZE];
    const uint8_t count = problem.Root().AppendCapturesOfUndefendedBlackFiguresNearKing(0, moves);
    EXPECT_EQ(Texts(moves, count), c.captures) << c.fen;
  }
}

TEST(PawnAdvancesWithLastingThreat, NeedMoreThanThreePlies) {
  // g8=Q mates at once: no black reply, so the threat lasts.
  const char* fen = "k7/6P1/1K6/8/8/8/8/8 w - - 0 1";
  TSearchProblem short_(fen, 3), longer(fen, 5);
  TMove moves[CANDIDATE_LIST_SIZE];
  EXPECT_EQ(short_.Root().AppendPawnAdvancesWithLastingThreat<TThreatTest::MateInOne>(0, moves), 0);
  const uint8_t count = longer.Root().AppendPawnAdvancesWithLastingThreat<TThreatTest::MateInOne>(0, moves);
  EXPECT_EQ(Texts(moves, count), (TTexts{"g7g8q"}));
}

TEST(ThreatTestsAfterBlackPass, BlackInCheckMayNotPass) {
  // Black to move in check from the rook: every test is false without a search.
  TSearchProblem checked("k7/8/1K6/8/8/8/8/R7 b - - 0 1", 6);
  TChessboard& position = checked.Root();
  EXPECT_FALSE(position.DoesWhiteThreaten<TThreatTest::MateInOne>());
  EXPECT_FALSE(position.DoesWhiteThreatenMateOrMatingCheck());
  EXPECT_FALSE(position.DoesWhiteThreatenMateWithinFivePlies());
  EXPECT_FALSE(position.DoesWhiteThreatenMateWithShortcutBelow5Plies());
  EXPECT_FALSE(position.DoesWhiteThreatenMateWithShortcutBelow7Plies());
  EXPECT_FALSE(position.DoesWhiteThreatenMateWithinNinePlies());
  // A threat of mate in one answers every test.
  TSearchProblem threat("k7/8/1K6/8/8/8/8/7R b - - 0 1", 6);
  EXPECT_TRUE(threat.Root().DoesWhiteThreatenMateOrMatingCheck());
  EXPECT_TRUE(threat.Root().DoesWhiteThreatenMateWithinFivePlies());
  EXPECT_TRUE(threat.Root().DoesWhiteThreatenMateWithShortcutBelow7Plies());
  EXPECT_TRUE(threat.Root().DoesWhiteThreatenMateWithinNinePlies());
}

// Black to move with the rook and king against the lone king: after the pass
// White's mate counts only within five plies, however many are left.
TEST(ThreatTestsAfterBlackPass, FivePliesAtMostHoweverDeep) {
  int beyondCap = 0;
  for (int square = 0; square < 64; ++square) {
    const int file = square % 8, rank = square / 8;
    if (file == 7 || (file <= 1 && rank >= 6)) continue;  // the rook's file, or beside the black king
    std::string fen;
    for (int r = 7; r >= 0; --r) {
      int empty = 0;
      for (int f = 0; f < 8; ++f) {
        const char* piece = (r == 7 && f == 0) ? "k" : (r == 0 && f == 7) ? "R" : (r == rank && f == file) ? "K" : nullptr;
        if (!piece) {
          ++empty;
          continue;
        }
        if (empty) fen += char('0' + empty), empty = 0;
        fen += piece;
      }
      if (empty) fen += char('0' + empty);
      if (r) fen += '/';
    }
    // White to move after the pass, searched to five plies only.
    TSearchProblem fivePlies(fen + " w - - 0 1", 5), sevenPlies(fen + " w - - 0 1", 7);
    const bool bWithinFive = fivePlies.Root().HasWhiteMateInOne() || fivePlies.Root().HasMateWithinFivePlies();
    beyondCap += !bWithinFive && ReferenceWhiteMates(sevenPlies.Root());
    TSearchProblem passing(fen + " b - - 0 1", 10);
    EXPECT_EQ(passing.Root().DoesWhiteThreatenMateWithinFivePlies(), bWithinFive) << fen;
  }
  EXPECT_GT(beyondCap, 0) << "a longer mate is left unfound";
  TSearchProblem oneAfter("k7/8/2K5/8/8/8/8/7R b - - 0 1", 2);  // mate in two after the pass, one ply left
  EXPECT_FALSE(oneAfter.Root().DoesWhiteThreatenMateWithinFivePlies());
}

TEST(ForcedMateLists, SelectorFoldsHighTypesAndRefusesTheRest) {
  TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 7);
  TChessboard& position = problem.Root();
  TMove nine[CANDIDATE_LIST_SIZE], other[CANDIDATE_LIST_SIZE];
  const uint8_t count = position.BuildForcedMateCandidatesOfType<0>(9, nine, false);
  for (const uint8_t type : {10, 11, 12}) {
    const uint8_t folded = position.BuildForcedMateCandidatesOfType<0>(type, other, false);
    EXPECT_EQ(Texts(other, folded), Texts(nine, count)) << int(type);
  }
  other[0] = MakeMove("a1a2");
  EXPECT_EQ(position.BuildForcedMateCandidatesOfType<1>(13, other, false), 0);
  EXPECT_EQ(MoveText(other[0]), "a1a2") << "the list is left as it was";
  position.m_pSearchData->m_nFFMLevel = 10;
  EXPECT_EQ(position.BuildForcedMateCandidates(other, false), 0);
  EXPECT_EQ(MoveText(other[0]), "a1a2");
  EXPECT_GT(count, 0);
}

TEST(ForcedMateLists, TypeZeroListsTheLegalChecksOnly) {
  // Checks: Re8 (mate), Qd5+ and Qg4+, not the quiet moves.
  TSearchProblem problem("6k1/5ppp/8/8/8/2Q5/8/4R1K1 w - - 0 1", 7);
  TMove moves[CANDIDATE_LIST_SIZE], checks[MAX_SIDE_MOVES];
  TChessboard& position = problem.Root();
  const uint8_t count = BuildList(position, {0, 0, false}, moves);
  uint8_t legal = position.GenerateWhiteCheckingMoves(checks);
  legal = position.FilterLegalWhiteMoves(checks, legal);
  EXPECT_EQ(Texts(moves, count), Texts(checks, legal));
  EXPECT_GT(count, 0);
}

TEST(ForcedMateLists, RepetitionFlagChangesOnlyTypesOneAndTwo) {
  TSearchProblem problem("6k1/5ppp/8/8/3N4/8/5PPP/R5K1 w - - 0 1", 9);
  TChessboard& position = problem.Root();
  for (int level = 3; level <= 9; ++level) {
    TMove with[CANDIDATE_LIST_SIZE], without[CANDIDATE_LIST_SIZE];
    const uint8_t a = BuildList(position, {level, 0, false}, with, false, true);
    const uint8_t b = BuildList(position, {level, 0, false}, without, false, false);
    EXPECT_EQ(Texts(with, a), Texts(without, b)) << level;
  }
}

// The early-exit twin is empty exactly when the builder's list is, and with a
// legal check the low types answer with the number of checks.
TEST(EarlyExitCandidates, EmptyExactlyWhenTheListIs) {
  const char* fens[] = {
      "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",  // a back-rank check
      "k7/8/2K5/8/8/8/8/6R1 w - - 0 1",        // quiet threats only
      "7k/8/8/8/8/8/8/K7 w - - 0 1",           // kings alone: nothing
      "k7/6P1/1K6/8/8/8/8/8 w - - 0 1",        // a promotion
      "r1n5/1P6/7k/8/8/8/8/6K1 w - - 0 1",     // promotions only
  };
  for (const char* fen : fens) {
    for (int level = 0; level <= 9; ++level) {
      for (const int verify : {0, 1}) {
        for (const bool bRoot : {false, true}) {
          TSearchProblem problem(fen, 5);
          TMove list[CANDIDATE_LIST_SIZE], scratch[CANDIDATE_LIST_SIZE];
          const uint8_t built = BuildList(problem.Root(), {level, verify, bRoot}, list);
          const uint8_t first = BuildList(problem.Root(), {level, verify, bRoot}, scratch, true);
          EXPECT_EQ(first == 0, built == 0) << fen << " level " << level << " verify " << verify << " root " << bRoot;
        }
      }
    }
  }
  TSearchProblem check("6k1/5ppp/8/8/8/2Q5/8/4R1K1 w - - 0 1", 7);
  TMove checks[MAX_SIDE_MOVES], scratch[CANDIDATE_LIST_SIZE];
  uint8_t legal = check.Root().GenerateWhiteCheckingMoves(checks);
  legal = check.Root().FilterLegalWhiteMoves(checks, legal);
  for (int level = 0; level <= 2; ++level)
    EXPECT_EQ(BuildList(check.Root(), {level, 0, false}, scratch, true), legal) << level;
}

TEST(RootCandidates, ChecksFollowUpMovesThenTheThreateningRootMove) {
  // Kb6 threatens Rh8 mate: the root move under analysis joins the checks.
  const char* fen = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
  TSearchProblem problem(fen, 7);
  TChessboard& root = problem.Root();
  TMove moves[CANDIDATE_LIST_SIZE], checks[MAX_SIDE_MOVES];
  const uint8_t legal = root.FilterLegalWhiteMoves(checks, root.GenerateWhiteCheckingMoves(checks));
  const TMove approach = MakeMove("c6b6");
  uint8_t count = root.BuildRootCandidates(moves, &approach);
  TTexts texts = Texts(moves, count);
  EXPECT_EQ(TTexts(texts.begin(), texts.begin() + legal), Texts(checks, legal)) << "the checks come first";
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "c6b6"), 1);
  // A root move among the checks is not listed twice; one the move maker
  // refuses is not listed at all.
  const TMove check = MakeMove("h1h8"), illegal = MakeMove("c6b7");
  count = root.BuildRootCandidates(moves, &check);
  texts = Texts(moves, count);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "h1h8"), 1);
  count = root.BuildRootCandidates(moves, &illegal);
  texts = Texts(moves, count);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "c6b7"), 0);
}

TEST(FollowUpMoves, NothingWithoutThreatOrMaterial) {
  // Kings alone: no threat and no material to be ahead with.
  TSearchProblem bare("k7/8/2K5/8/8/8/8/8 w - - 0 1", 7);
  TMove moves[CANDIDATE_LIST_SIZE];
  EXPECT_EQ(bare.Root().AppendWhiteMovesPassingTestAfterMove(0, moves), 0);
  // A listed move is not tried again.
  TSearchProblem rook("k7/8/2K5/8/8/8/8/7R w - - 0 1", 7);
  const uint8_t count = rook.Root().AppendWhiteMovesPassingTestAfterMove(0, moves);
  EXPECT_EQ(rook.Root().AppendWhiteMovesPassingTestAfterMove(count, moves), count);
}

TEST(KeyFigureReplies, EveryBlackMoveMustFail) {
  TSeaSnakeRecord none;
  TSquareSet kingSquares;
  // No black move at all after the king's step: true.
  TSearchProblem stalemate("k7/2Q5/8/1K6/8/8/8/8 b - - 0 1", 6);
  EXPECT_TRUE(stalemate.Root().DoAllBlackMovesLoseWithWhiteKingOn<3>(1, 5, none, &kingSquares));
  // The king escapes and no continuation is known: false; the position is back.
  TSearchProblem free("k7/8/8/8/8/8/8/K7 b - - 0 1", 6);
  const TChessboard before = PlainCopyOf(free.Root());
  EXPECT_FALSE(free.Root().DoAllBlackMovesLoseWithWhiteKingOn<3>(2, 2, none, &kingSquares));
  EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), free.Root().m_Board.begin()));
  EXPECT_EQ(free.Root().m_WhiteKing.Square(), 0);
  // A move of a figure the sea-snake analysis tracks ends the test at once.
  TSearchProblem tracked("k7/8/8/8/8/8/r7/7K b - - 0 1", 6);
  tracked.Root().m_pSearchData->m_SeaSnakeSquares.AddUnique(TSquare(SquareOf("a2")));
  EXPECT_TRUE(tracked.Root().DoAllBlackMovesLoseWithWhiteKingOn<3>(7, 0, none, &kingSquares));
}

}  // namespace
