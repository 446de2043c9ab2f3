#pragma once
// TMultithreadedRootChessboard: the start position of a problem solved with
// two or more threads. It is the root position itself, with its own search
// data, followed by the bookkeeping through which the pass threads share the
// first moves.
//
// Per first move (entry i of the four parallel vectors): its state (1 key,
// 0 decided without mate, negative undecided: -2 not yet examined, -1 or
// another negative search result after a pass with special heuristics), the
// number of threads analysing it now and the number of passes started on it.
// The driver fills them before the threads start; from then on they change
// only under m_csRoot.
//
// Taking rule: a thread with pass index k takes, among the undecided moves
// whose pass count p is at least k and (unless the same move may be analysed
// by two threads) that no thread analyses now, the one with the smallest p,
// the first in list order among equals. So every move finishes a pass before
// any move starts the next one, and a thread never goes back to a pass it has
// left.

#include <cstdint>
#include <optional>
#include <vector>

#include "board/chessboard.h"
#include "platform/critical_section.h"
#include "registers/move_list.h"

class TPassWorker;

// States of a first move besides the search results 1 and 0.
constexpr int8_t ROOT_MOVE_NOT_EXAMINED = -2;
constexpr int8_t ROOT_MOVE_DOUBTFUL = -1;

// A first move a thread took: its index and move, its pass count before the
// taking, the threads analysing it after, and whether it is the last move.
struct TTakenRootMove {
  uint8_t m_nIndex;
  TMove m_Move;
  uint8_t m_nPasses;
  uint8_t m_nThreads;
  bool m_bLast;
};

class TMultithreadedRootChessboard : public TChessboard {
 public:
  int16_t m_nProcessorCount;  // physical cores when the record was made
  int16_t m_nThreads;         // pass threads
  TMoveList m_RootMoves;
  std::vector<int8_t> m_vecMoveState;
  std::vector<uint8_t> m_vecMoveThreads;
  std::vector<uint8_t> m_vecMovePasses;
  std::vector<TPassWorker*> m_vecPassWorkers;
  TCriticalSection m_csRoot{64000};  // guards the per-move vectors
  uint32_t m_nPreviousThreads = 0;

  // An empty root position with its own search data.
  TMultithreadedRootChessboard(int threads, int processorCount);
  ~TMultithreadedRootChessboard();
  TMultithreadedRootChessboard(const TMultithreadedRootChessboard&) = delete;
  TMultithreadedRootChessboard& operator=(const TMultithreadedRootChessboard&) = delete;

  // Sets the count of pass threads; the old count becomes the previous one.
  void SetThreadCount(int threads);

  // The bookkeeping of a run: every listed move not yet examined.
  void FillRootMoves(const TMove* moves, uint8_t count);
  // Takes a first move by the taking rule for a thread with pass index
  // passIndex (its pass count and thread count go up); none when no move
  // qualifies.
  std::optional<TTakenRootMove> TakeFirstMove(uint8_t passIndex, bool bAllowSame);
  // Undoes a taking: the pass did not run on the move.
  void GiveBackFirstMove(uint8_t index);
  // The end of a thread's pass on the move: the search result, unless
  // another thread decided the move meanwhile. In the final pass (pass kind
  // 2) every result decides: a negative one becomes 0.
  void RecordResult(uint8_t index, int8_t result, uint8_t passKind);
  // The move was not searched in this pass (cut by the special heuristics,
  // or refused by their gates): open again after a pass with special
  // heuristics, decided without mate in the final pass.
  void RecordMiss(uint8_t index, uint8_t passKind);
  // The smallest pass count among the undecided moves, less the threads
  // analysing that move: 0 while some move has not finished its first pass;
  // 255 when every move is decided.
  uint8_t GetLowestCompletedPass();
  // Every first move is decided.
  bool AreAllRootMovesDecided();
};
