#pragma once
// The records of the workers of a multithreading level. A spawner keeps them
// in a std::deque, which never moves a record: each worker thread holds a
// reference to its own for its whole life.
//
// A worker owns a copy of the spawning thread's position whose search data
// is a clone of the spawning thread's; it searches the ply slot of the clone
// that holds the spawning node. The worker thread writes the ply value, the
// result, a caught failure or unwind signal and only then the state 0
// (release); the spawner reads them after it has seen that state or the
// thread's end.
//
// Worker states: -1 waiting for the start signal, 1 started (the forced-mate
// workers keep 1 while they search), 2 searching (plain workers), 0 finished,
// -2 abort: leave without searching.

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "board/chessboard.h"
#include "platform/thread.h"

class TSharedMoveList;
class TWorkerIdPool;

constexpr int8_t LEVEL_WORKER_WAITING = -1;
constexpr int8_t LEVEL_WORKER_ABORT = -2;
constexpr int8_t LEVEL_WORKER_FINISHED = 0;
constexpr int8_t LEVEL_WORKER_STARTED = 1;
constexpr int8_t LEVEL_WORKER_SEARCHING = 2;

// The level's result when it could not be set up or cannot run: the node
// searches its moves itself.
constexpr int8_t LEVEL_NOT_SET_UP = -128;

struct TLevelWorkerCore {
  TLevelWorkerCore() = default;
  // Joins the thread (it must have left its wait for the start signal),
  // then frees the board copy with its clone and gives back a pool id.
  ~TLevelWorkerCore();
  TLevelWorkerCore(const TLevelWorkerCore&) = delete;
  TLevelWorkerCore& operator=(const TLevelWorkerCore&) = delete;

  bool HasFailed() const { return m_Failure != nullptr; }
  bool HasUnwound() const { return m_nUnwindResult != -2; }

  std::unique_ptr<TChessboard> m_pChessboard;  // owns the clone
  TChessboard* m_pPlySlot = nullptr;           // slot node m_nMoves + 1 of the clone's ply stack
  std::atomic<int8_t> m_nResult{-2};
  std::atomic<uint16_t> m_nPlyValue{0};  // the clone's ply value at the slot's plies left
  std::atomic<int8_t> m_nState{LEVEL_WORKER_WAITING};
  std::atomic<uint8_t> m_bWonStop{0};  // the search stopped the problem in its own name
  std::unique_ptr<TThread> m_pThread;
  int16_t m_shWorkerId = -1;
  TWorkerIdPool* m_pIdPool = nullptr;  // the pool m_shWorkerId came from, if any
  TSharedMoveList* m_pSharedMoveList = nullptr;
  // What ended the search instead of a result; never counted as one.
  std::exception_ptr m_Failure;
  int16_t m_shUnwindTarget = 0;
  int8_t m_nUnwindResult = -2;  // -2: no unwind signal caught
};

// A worker of a forced-mate level with the template arguments of the
// search it runs.
struct TLevelWorker : TLevelWorkerCore {
  uint8_t bLogMoves = 0;
  int16_t m_shLookForQuickerMateDepth = -9;
  uint8_t bProbeTempReg = 1;
  uint8_t FFMLevel = 0;
  int8_t VerifyHeuristics = -1;
  uint8_t bCapDepthAfterQueenMove = 0;
};

// A worker of a plain level of the white-to-move node.
struct TPlainLevelWorker : TLevelWorkerCore {
  uint8_t bLogMoves = 0;
  int32_t nBlackNodeKind = 0;
};

// The search a worker runs on its ply slot; its result is the worker's.
template <class TRecord>
using TLevelWorkerSearch = std::function<int8_t(TRecord&)>;

// Starts a worker thread; null when the system refuses one.
using TLevelThreadStarter = std::function<std::unique_ptr<TThread>(std::function<void()> body, size_t stackBytes)>;

std::unique_ptr<TThread> StartLevelThread(std::function<void()> body, size_t stackBytes);

// What a level's workers run and how their threads are started: the search
// instances and the system's threads, or scripted stand-ins.
template <class TRecord>
struct TLevelHooks {
  TLevelWorkerSearch<TRecord> m_Search;
  TLevelThreadStarter m_StartThread = StartLevelThread;
};

// The worker thread's body: waits for the start signal, prepares the ply
// slot's search data to take its moves from the shared list, runs the search
// and hands back a stop it claimed. Never throws: a failure or an unwind
// signal of the search is kept in the record.
template <class TRecord>
void RunLevelWorkerBody(TRecord& worker, const TLevelWorkerSearch<TRecord>& search) noexcept;
