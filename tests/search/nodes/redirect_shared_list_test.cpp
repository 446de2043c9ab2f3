#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

using TMoves = std::array<const char*, 5>;

// A level worker playing a shared list of five moves whose first index
// another worker took. The redirect of the manual engine control comes
// while the worker searches its first move (index 1) and, meanwhile, other
// workers take the next indexes: index 2 alone, so that the worker holds
// index 3 when it carries the redirect out, or all that are left. Whatever
// the redirect asks, the worker plays only the indexes handed to it and
// searches the move it gave up once more.
class SharedListRedirect : public ::testing::Test {
 protected:
  struct TRedirect {
    uint8_t m_nOperation;
    int8_t m_nAction;
  };

  // What the other workers take while index 1 is searched, and the
  // worker's moves then: index 1 cut short, the index the worker holds,
  // index 1 again, the worker's next index.
  struct TOthers {
    int m_nTaken;
    std::vector<int> m_vExpected;
  };
  static inline const TOthers OTHERS[] = {{1, {1, 3, 1, 4}}, {3, {1, 1}}};

  // The searches of the worker's white moves in the order they reached a
  // node with hookPlies left, where the redirect is issued for the
  // worker's depth.
  // Where the redirect is aimed and who carries it out: the worker's own
  // node at its depth, or another thread before the worker looks, while the
  // worker gives the search up.
  struct TServing {
    uint16_t m_nPliesBelowWorker = 0;
    bool m_bElsewhere = false;
  };

  template <class TSearch>
  std::vector<int> MovesSearched(const char* fen, const TMoves& moves, uint8_t passKind, uint16_t workerPlies,
                                 uint16_t hookPlies, TRedirect redirect, int taken, TSearch search,
                                 TServing serving = {}) {
    TSearchProblem problem(fen, uint16_t(workerPlies + 2), passKind);
    TChessboard& root = problem.Root();
    TSearchData& data = *root.m_pSearchData;
    TChessboard& worker = data.m_pPlyStack[workerPlies + 1];
    worker = root;
    worker.m_nMoves = workerPlies;
    worker.m_pParent = &root;
    TSharedMoveList shared;
    for (const char* move : moves) shared.m_aMoves[shared.m_nCount++] = MakeMove(move);
    shared.TakeNextMoveIndex();  // index 0 goes to another worker
    data.m_nRootListMode = 3;
    data.m_pSharedMoveList = &shared;

    TProblem& owner = problem.Problem();
    owner.m_nRedirectSavedState = SOLVING_RUN;
    owner.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
    owner.m_shRedirectMoves = int16_t(workerPlies - serving.m_nPliesBelowWorker);
    owner.m_nRedirectParam = redirect.m_nOperation;
    owner.m_nRedirectAction = redirect.m_nAction;
    owner.m_RedirectMove = MakeMove(moves[4]);
    s_Hook = {&owner, &shared, hookPlies, taken, false, {}, {}};
    TServedElsewhere elsewhere(data, owner, serving.m_bElsewhere);
    SetCurrentLineCallback(Hook);
    search(worker);
    SetCurrentLineCallback(nullptr);
    EXPECT_EQ(owner.GetSolvingState(), (TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL}));
    return s_Hook.m_vMoves;
  }

 private:
  // The other thread is faked through the search log, which the nodes write
  // between giving a move up and looking at the state again: at the first
  // result without a verdict the redirect is carried out, as the first node
  // of another thread at the redirect's depth would.
  class TServedElsewhere {
   public:
    TServedElsewhere(TSearchData& data, TProblem& problem, bool bActive) : m_Data(data), m_pProblem(&problem) {
      if (!bActive) return;
      m_pFile = fopencookie(this, "w", {nullptr, &Write, nullptr, nullptr});
      std::setvbuf(m_pFile, nullptr, _IONBF, 0);
      m_nLogMoves = std::exchange(data.m_bLogMoves, uint8_t(1));
      data.m_pLogFile = m_pFile;
      data.m_nLogWorkerId = data.m_shWorkerId;
    }
    ~TServedElsewhere() {
      if (!m_pFile) return;
      m_Data.m_pLogFile = nullptr;
      m_Data.m_bLogMoves = m_nLogMoves;
      std::fclose(m_pFile);
    }
    TServedElsewhere(const TServedElsewhere&) = delete;
    TServedElsewhere& operator=(const TServedElsewhere&) = delete;

   private:
    static ssize_t Write(void* cookie, const char* text, size_t size) {
      TProblem& problem = *static_cast<TServedElsewhere*>(cookie)->m_pProblem;
      if (std::string_view(text, size).find("result error") != std::string_view::npos) {
        std::lock_guard lock(problem.m_spinSolvingState);
        if (problem.GetSolvingState().m_nState == SOLVING_REDIRECT)
          problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
      }
      return ssize_t(size);
    }

    TSearchData& m_Data;
    TProblem* m_pProblem;
    FILE* m_pFile = nullptr;
    uint8_t m_nLogMoves = 0;
  };

  struct THook {
    TProblem* m_pProblem;
    TSharedMoveList* m_pShared;
    uint16_t m_nPlies;
    int m_nTaken;
    bool m_bRedirected;
    std::vector<int> m_vMoves;  // indexes into the shared list
    TMove m_FirstReply;         // of the search of the last move: a search again starts with it
  };
  static inline THook s_Hook;

  static void Hook(TChessboard* position, const char*, const TChessboard*) {
    if (!position || position->m_nMoves != s_Hook.m_nPlies) return;
    const int move = IndexOf(position->m_pParent->m_LastMove);
    const TMove reply = position->m_LastMove;
    if (s_Hook.m_vMoves.empty() || s_Hook.m_vMoves.back() != move || reply.IsSameMove(s_Hook.m_FirstReply)) {
      s_Hook.m_vMoves.push_back(move);
      s_Hook.m_FirstReply = reply;
    }
    if (std::exchange(s_Hook.m_bRedirected, true)) return;
    for (int i = 0; i < s_Hook.m_nTaken; ++i) s_Hook.m_pShared->TakeNextMoveIndex();
    TProblem& problem = *s_Hook.m_pProblem;
    std::lock_guard lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
  }

  static int IndexOf(const TMove& move) {
    const TSharedMoveList& shared = *s_Hook.m_pShared;
    for (int i = 0; i < shared.m_nCount; ++i)
      if (shared.m_aMoves[i].IsSameMove(move)) return i;
    return -1;
  }
};

// A lone knight mates nowhere: every move is searched to the end.
constexpr const char* KNIGHT = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
constexpr TMoves KNIGHT_MOVES = {"a1a2", "a1b1", "a1b2", "e1d3", "e1f3"};

void SearchForcedMateOfLevelOne(TChessboard& worker) {
  worker.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  worker.m_HeurParams = worker.ComputeHeurParams();
  worker.m_pSearchData->m_chVerifyHeuristics = 0;
  worker.m_pSearchData->m_nFFMLevel = 1;
  worker.FindForcedMate<TForcedMateCell{1, 0, 0, 1, 0, FFM_DEPTH_BY_POSITION}>(FFM_DEPTH_QUICKER_MATE);
}

void SearchMateInSeven(TChessboard& worker) { worker.FindMateInNMoves(7); }

// The searches with their own move loop: a list operation other than 0 has
// the move cut short searched again; 0 skips it.
TEST_F(SharedListRedirect, AnOwnLoopWorkerPlaysItsOwnIndexesAndSearchesTheAbandonedMoveAgain) {
  struct Case {
    const char* name;
    void (*search)(TChessboard&);
  } cases[] = {{"forced mate", SearchForcedMateOfLevelOne}, {"mate in n", SearchMateInSeven}};
  for (const Case& c : cases)
    for (uint8_t operation : {1, 2})
      for (const TOthers& others : OTHERS) {
        EXPECT_EQ(MovesSearched(KNIGHT, KNIGHT_MOVES, 1, 13, 11, {operation, 1}, others.m_nTaken, c.search),
                  others.m_vExpected)
            << c.name << ", operation " << int(operation) << ", taken " << others.m_nTaken;
      }
}

// The white node of the exact pass, where a lost move could be a lost key.
// Its redirect also steps: to the entered move (index 4, action 0) or n - 1
// moves on (action 3); over a shared list it takes no step, and the move
// given up below it comes again even when the operation is 0.
TEST_F(SharedListRedirect, AWhiteNodeWorkerNeitherReordersNorStepsItsList) {
  const TMoves moves = {"a1a2", "a1b1", "a1b2", "h1h2", "h1h3"};
  for (uint8_t operation : {0, 1, 2})
    for (int8_t action : {0, 1, 3})
      for (const TOthers& others : OTHERS) {
        EXPECT_EQ(MovesSearched("8/8/8/4k3/8/8/8/K6R w - - 0 1", moves, 2, 11, 9, {operation, action},
                                others.m_nTaken, [](TChessboard& worker) { worker.FindMate<0, 0, 1>(false); }),
                  others.m_vExpected)
            << "operation " << int(operation) << ", action " << int(action) << ", taken " << others.m_nTaken;
      }
}

// Every thread a redirect for all reaches gives up what it searches; the
// first node at the redirect's depth carries it out. A worker whose node
// looks after that still searches what it gave up: its white node at the
// redirect's depth plays the given-up move again (after the index it holds,
// as above), a black node there plays the given-up reply again.
TEST_F(SharedListRedirect, AMoveGivenUpForARedirectAnotherThreadCarriedOutIsSearchedAgain) {
  const TMoves moves = {"a1a2", "a1b1", "a1b2", "h1h2", "h1h3"};
  const auto search = [](TChessboard& worker) { worker.FindMate<0, 1, 1>(false); };
  for (const TOthers& others : OTHERS) {
    EXPECT_EQ(MovesSearched("8/8/8/4k3/8/8/8/K6R w - - 0 1", moves, 2, 11, 9, {0, 1}, others.m_nTaken, search,
                            {.m_nPliesBelowWorker = 0, .m_bElsewhere = true}),
              others.m_vExpected)
        << "white node, taken " << others.m_nTaken;
    // The black node's retry starts the move's replies again: the move
    // shows twice in a row, and nothing else comes again.
    std::vector<int> expected = {1, 1};
    for (size_t i = 1; i < others.m_vExpected.size(); ++i)
      if (others.m_vExpected[i] != 1) expected.push_back(others.m_vExpected[i]);
    EXPECT_EQ(MovesSearched("8/8/8/4k3/8/8/8/K6R w - - 0 1", moves, 2, 11, 9, {0, 1}, others.m_nTaken, search,
                            {.m_nPliesBelowWorker = 1, .m_bElsewhere = true}),
              expected)
        << "black node, taken " << others.m_nTaken;
  }
}

}  // namespace
