// The forced-mate search never claims a mate that does not exist: on every
// public problem of three and four moves, below every first move and reply,
// at every level in its own form, at some levels in the quicker-mate form, in
// the heuristics fallback of the deep levels' roots, and in some forms that
// no solve enters (without the register probe, with the queen-move cap, a
// level in another level's depth form), a mate it proves is
// confirmed by the exact iterative-deepening search without heuristics
// within the same plies. The search without verified heuristics runs under
// the forced-mate heuristic alone; the searches with verified and with
// partially verified heuristics under the word the automatic selection gives
// the problem, with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>

#include "board/record/search_data.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

constexpr int MIN_MOVES = 3;
// Below the first move of a mate in five the searches of every level and
// their confirmations take minutes a problem: the test stops at four.
constexpr int MAX_MOVES = 4;
constexpr uint16_t UNBOUNDED = 0x7ffe;

using TLevelSearch = int8_t (*)(TChessboard&);

// The quicker-mate form probes this deep, so that its lists are searched.
constexpr int16_t QUICKER_MATE_PLIES = 3;

template <int L, int V, int D = 9, int P = 1, int C = 0>
int8_t SearchAtLevel(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  data.m_nFFMLevel = L;
  // The deep levels try their level-2 search after a queen capture.
  data.m_bHeuristicsFallback = L >= 7;
  position.m_pProblem->m_shLookForQuickerMateDepth = D == 0x7fff || D == -0x7fff ? QUICKER_MATE_PLIES : -1;
  position.m_HeurParams = position.ComputeHeurParams();
  return position.FindForcedMate<TForcedMateCell{L, V, 0, P, C, D}>(UNBOUNDED);
}

template <int V>
constexpr TLevelSearch LEVELS[] = {
    SearchAtLevel<0, V>,         SearchAtLevel<1, V>,         SearchAtLevel<2, V>,         SearchAtLevel<3, V>,
    SearchAtLevel<4, V>,         SearchAtLevel<5, V>,         SearchAtLevel<6, V>,         SearchAtLevel<7, V, 11>,
    SearchAtLevel<8, V, 11>,     SearchAtLevel<9, V, 11>,     SearchAtLevel<0, V, 0x7fff>, SearchAtLevel<1, V, 0x7fff>,
    SearchAtLevel<2, V, 0x7fff>, SearchAtLevel<4, V, 0x7fff>, SearchAtLevel<7, V, 0x7fff>, SearchAtLevel<9, V, 0x7fff>,
    SearchAtLevel<2, V, -11>,    SearchAtLevel<2, V, -0x7fff>,
    // Never entered: without the register probe, with the cap, both, and off-level depth forms.
    SearchAtLevel<4, V, 9, 0>,   SearchAtLevel<6, V, 9, 1, 1>, SearchAtLevel<9, V, 11, 0, 1>,
    SearchAtLevel<0, V, 11>,     SearchAtLevel<5, V, 11>,     SearchAtLevel<8, V, 9>};
constexpr int LEVEL_COUNT = int(std::size(LEVELS<VERIFY_HEURISTICS_NO>));

struct TMode {
  int8_t verify;
  const TLevelSearch* levels;
};
constexpr TMode MODES[] = {{VERIFY_HEURISTICS_NO, LEVELS<VERIFY_HEURISTICS_NO>},
                           {VERIFY_HEURISTICS_YES, LEVELS<VERIFY_HEURISTICS_YES>},
                           {VERIFY_HEURISTICS_PARTIALLY, LEVELS<VERIFY_HEURISTICS_PARTIALLY>}};

bool IsMateWithin(const std::string& fen, uint16_t plies) {
  TSearchProblem problem(fen, plies);
  problem.Root().m_nMoves = plies;
  return problem.Root().FindMateByIterativeDeepeningUpToPliesLeft();
}

class ForcedMateSoundness : public testing::TestWithParam<std::tuple<TPublicProblem, TMode>> {};

TEST_P(ForcedMateSoundness, EveryProvedMateHolds) {
  const TPublicProblem& entry = std::get<0>(GetParam());
  const TMode& mode = std::get<1>(GetParam());
  const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
  TSearchProblem problem(entry.m_sFEN, plies, 1);
  TChessboard& root = problem.Root();
  SetRootHeuristics(root, mode.verify);
  TMove whiteMoves[MAX_SIDE_MOVES];
  const int whiteCount = LegalMoves(root, true, whiteMoves);
  int proved = 0;
  for (int w = 0; w < whiteCount; ++w) {
    TChessboard& afterWhite = CopyToChildSlot(root);
    if (afterWhite.MakeWhiteMove(whiteMoves[w]) != MM_MADE) continue;
    TMove blackMoves[MAX_SIDE_MOVES];
    const int blackCount = LegalMoves(afterWhite, false, blackMoves);
    for (int b = 0; b < blackCount; ++b) {
      TChessboard& afterBlack = CopyToChildSlot(afterWhite);
      if (afterBlack.MakeBlackMove(blackMoves[b], true) != MM_MADE) continue;
      // One exact confirmation answers for every level that claims the mate.
      const int claims = int(std::count_if(mode.levels, mode.levels + LEVEL_COUNT,
                                           [&](TLevelSearch search) { return search(afterBlack) == RESULT_MATE; }));
      if (claims == 0) continue;
      proved += claims;
      EXPECT_TRUE(IsMateWithin(afterBlack.GetFEN(false), afterBlack.m_nMoves))
          << entry.m_sId << " mode " << int(mode.verify) << " after " << int(whiteMoves[w].m_From) << "-" << int(whiteMoves[w].m_To) << " "
          << int(blackMoves[b].m_From) << "-" << int(blackMoves[b].m_To);
    }
  }
  RecordProperty("proved", proved);
}

std::vector<TPublicProblem> ProblemsInRange() {
  std::vector<TPublicProblem> problems;
  for (TPublicProblem& entry : LoadPublicProblems(MAX_MOVES))
    if (entry.m_nMoves >= MIN_MOVES) problems.push_back(std::move(entry));
  return problems;
}

std::string ModeName(int8_t verify) {
  switch (verify) {
    case VERIFY_HEURISTICS_YES: return "Verified";
    case VERIFY_HEURISTICS_NO: return "Unverified";
    default: return "PartiallyVerified";
  }
}

INSTANTIATE_TEST_SUITE_P(Public, ForcedMateSoundness,
                         testing::Combine(testing::ValuesIn(ProblemsInRange()), testing::ValuesIn(MODES)),
                         [](const testing::TestParamInfo<std::tuple<TPublicProblem, TMode>>& info) {
                           return AsTestName(std::get<0>(info.param).m_sId) + "_" +
                                  ModeName(std::get<1>(info.param).verify);
                         });

}  // namespace
