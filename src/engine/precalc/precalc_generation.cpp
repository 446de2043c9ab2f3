// The generation of precalculated data: the driver with its set-up, resume,
// levels, saves and reloads, and the workers' walk over the indexes.
//
// Byte store: one byte per index, 0x7F while the white-to-move value is not
// known, the low 7 bits the mate in moves with White to move (0: no mate or
// no legal position), bit 7 the mark that the black-to-move position is
// lost. A white level writes only low bits and reads only marks of other
// indexes, a black level the reverse, so the data do not depend on the
// worker count or on scheduling.

#include "engine/precalc/precalc_generation.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "codecs/file_seal.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/scoped_value.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "registers/generation_errors.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_index.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/max_mate_indexes.h"
#include "registers/global/packed_copies.h"

namespace fs = std::filesystem;

namespace {

using M = TChessboard::TRegisterMaterial;
using S = TChessboard::TRegisterStorage;

// Doubles as the mask of the low seven bits. A fresh byte of 0x7F therefore reads as "value open,
// no lost mark", and 0xFF as "value open, black-to-move lost".
constexpr uint8_t WHITE_UNKNOWN = 0x7F;
constexpr uint8_t BLACK_LOST = 0x80;
// The two bits of an index's pair in the two-bit store. Only the fact of a win or loss is kept
// there; the length of the mate goes to the details file through SetBitData.
constexpr uint8_t BIT_WHITE_MATED = 1, BIT_BLACK_LOST = 2;
// Odd on purpose: RunWithLists takes odd levels as White's, and Generate_MainLoop2 looks for the
// final pass on the white side. The two-bit store has no such pass, so 255 is an ordinary white
// level there.
constexpr uint16_t FINAL_LEVEL = 255;  // byte store: the pass that settles every open index
constexpr uint64_t PROGRESS_STRIDE = 1024;
constexpr uint64_t PROGRESS_INTERVAL_MS = 1000;
constexpr uint32_t PAUSE_SLEEP_MS = 100;
constexpr uint32_t WAIT_SLICE_MS = 1000;
// The mate found at this level is (32767 + 1) / 2 = 16384 moves, and the step past it, 32768,
// still fits the uint16_t level counter that Run compares with it.
constexpr uint16_t TWO_BIT_HIGHEST_LEVEL = 32767;
constexpr uint32_t GENERATION_TEMP_REGISTER_ENTRIES = 0x4000;
constexpr int MEMORY_CHECK_BELOW_MEN = 6;  // fewer men: the buffer must fit the physical memory

// The side to move in the positions a level settles: White at odd levels, Black at even ones.
enum class TSide : uint8_t { White, Black };

// Byte store access: single atomic bytes, as other workers read them.
uint8_t LoadByte(const TGlobalRegister& reg, uint64_t index) {
  // Relaxed order is enough: a byte stands for itself and publishes no other memory, and RunLevel
  // waits for its threads before the next level starts.
  return std::atomic_ref<uint8_t>(reg.m_pData[index]).load(std::memory_order_relaxed);
}

// The storage is a template argument, so the choice costs nothing per index. Asking for BitData
// here would fall into the plain branch and read the wrong byte; that store goes through ReadPair.
template <S Storage>
uint8_t ReadByte(TGlobalRegister& reg, uint64_t index) {
  if constexpr (Storage == S::PackedBuffer) return uint8_t(reg.GetPackedBuffer()->GetValue(index, false));
  else return LoadByte(reg, index);
}

// Replaces the whole byte, both halves. The caller has to merge in the half it wants to keep, as
// Generate_MainLoop2 does with the byte it read before.
template <S Storage>
void WriteByte(TGlobalRegister& reg, uint64_t index, uint8_t value) {
  if constexpr (Storage == S::PackedBuffer) reg.SetMateByIndex(index, value);
  else std::atomic_ref<uint8_t>(reg.m_pData[index]).store(value, std::memory_order_relaxed);
}

// Four indexes share a byte, the lowest index in the lowest bits. Index 6 lies in byte 6 / 4 = 1,
// shifted down by 6 % 4 * 2 = 4 bits. The result is a combination of BIT_WHITE_MATED and
// BIT_BLACK_LOST, 0 while nothing is known.
uint8_t ReadPair(const TGlobalRegister& reg, uint64_t index) {
  return std::atomic_ref<uint8_t>(reg.m_pData[index / 4]).load(std::memory_order_relaxed) >> (index % 4 * 2) & 3;
}

// Sets up on the board the position an index stands for; false means the index gives no placement.
// bPieceLists must agree with the board's m_bFigureListsValid, which RunGenerationWorker sees to.
template <M Material, bool bPieceLists>
bool Decode(const TGlobalRegister& reg, uint64_t index, TChessboard& board) {
  if constexpr (Material == M::Pawns)
    return bPieceLists ? reg.DecodeIndexWithPawns(index, board) : reg.DecodeIndexWithPawnsNoPieceLists(index, board);
  else
    return bPieceLists ? reg.DecodeIndexWithoutPawns(index, board)
                       : reg.DecodeIndexWithoutPawnsNoPieceLists(index, board);
}

// Status of the problem: 0 go on, GENERATION_STOPPED stop; a pause waits.
uint8_t WaitWhilePaused(const TProblem& problem) {
  // Asked before each index, so a stop takes effect after at most one more position per worker.
  // Any state other than run or stop counts as a pause and is polled every 100 ms.
  for (;;) {
    const uint8_t state = problem.GetSolvingState().m_nState;
    if (state == SOLVING_RUN) return 0;
    if (state == SOLVING_STOP) return GENERATION_STOPPED;
    SleepMs(PAUSE_SLEEP_MS);
  }
}

// Called by the workers from inside their walk, so the callback runs on a worker thread and not on
// the thread that started the generation. An empty callback is allowed and switches the reports
// off.
void ReportProgress(TGenerationWorker& w, uint64_t index, uint64_t count) {
  // The cheap test comes first, so the clock is read at few indexes. A worker meets a multiple of
  // 1024 only where its stride allows: with 8 workers, worker 0 alone sees them.
  if (!w.m_pProgress || !*w.m_pProgress || index % PROGRESS_STRIDE) return;
  const uint64_t now = GetTickCountMs();
  uint64_t last = w.m_pShared->m_nLastProgressMs.load(std::memory_order_relaxed);
  if (now - last < PROGRESS_INTERVAL_MS) return;
  // The exchange lets one worker claim the report that is due. Another that read the same old time
  // fails here and goes on without reporting.
  if (!w.m_pShared->m_nLastProgressMs.compare_exchange_strong(last, now)) return;
  // A callback may outlast the interval: the next worker's waits for it.
  std::lock_guard lock(w.m_pShared->m_ProgressLock);
  (*w.m_pProgress)(uint16_t((w.m_nLevel - 1) / 2 + 1), double(index) * 100.0 / double(count), w.m_nLevel % 2 == 0,
                   uint16_t(int(w.m_nBoundLevel) / 2 + 1));
}

// Final pass of the byte store: every open value becomes 0, a lost mark its
// low bits.
template <S Storage>
void SettleIndex(TGlobalRegister& reg, uint64_t index) {
  // Four cases: 0x7F and 0xFF become 0, 0x85 becomes 5, and a byte such as 5 stays untouched.
  // Afterwards the marks are gone, so no further level can be computed from these data.
  const uint8_t value = ReadByte<Storage>(reg, index);
  if ((value & WHITE_UNKNOWN) == WHITE_UNKNOWN) WriteByte<Storage>(reg, index, 0);
  else if (value & BLACK_LOST) WriteByte<Storage>(reg, index, value & WHITE_UNKNOWN);
}

// One worker's share of one level. It skips what earlier levels settled, sets up the position of
// each remaining index and asks the board's search whether this level resolves it from the data of
// the levels before. Side, storage, material and piece lists are template arguments, which keeps
// these choices out of the innermost loop.
template <bool bPieceLists, M Material, TSide Side, S Storage>
int8_t Generate_MainLoop2(TGenerationWorker& w) {
  TGlobalRegister& lookup = *w.m_pLookupRegister;
  TChessboard& board = *w.m_pBoard;
  TGenerationLevelState& shared = *w.m_pShared;
  const uint16_t level = w.m_nLevel;
  const uint64_t count = GeneratorIndexCount();
  constexpr bool bBitData = Storage == S::BitData;
  const bool finalPass = !bBitData && Side == TSide::White && level == FINAL_LEVEL;
  // Workers interleave: with 4 of them worker 1 takes 1, 5, 9 and so on. No index belongs to two
  // workers, so the byte read into old can be merged and written back below without a lock.
  for (uint64_t x = w.m_nWorker; x < count; x += w.m_nWorkers) {
    ReportProgress(w, x, count);
    if (WaitWhilePaused(*w.m_pProblem) == GENERATION_STOPPED) return int8_t(GENERATION_STOPPED);
    // Another worker's failure spoils the level, so the rest give up early instead of finishing a
    // walk whose result is thrown away.
    if (shared.m_bFailed.load(std::memory_order_relaxed)) return GENERATION_FAILED;
    // The settling needs no board. It treats one index by itself, so the order in which the
    // workers reach the indexes does not matter.
    if (finalPass) {
      SettleIndex<Storage>(lookup, x);
      continue;
    }
    uint8_t old = 0;
    if constexpr (bBitData) {
      // An index settled at an earlier level keeps its first value, which is the shortest mate,
      // because the levels run upwards.
      if (ReadPair(lookup, x) & (Side == TSide::White ? BIT_WHITE_MATED : BIT_BLACK_LOST)) continue;
    } else {
      old = ReadByte<Storage>(lookup, x);
      // The two sides test different halves of the byte: 0x83 is done for both, 0x03 still open
      // for Black, 0xFF still open for White.
      if (Side == TSide::White ? (old & WHITE_UNKNOWN) != WHITE_UNKNOWN : (old & BLACK_LOST)) continue;
    }
    const bool placed = Decode<Material, bPieceLists>(lookup, x, board);
    // The order matters: the check test works on the men Decode has just placed, and the checker
    // fields read below are filled by it.
    if (!placed || !board.RecomputeCheckersAndKingEdge()) {
      // Not a position: no value (the 2-bit pair stays 0).
      if constexpr (!bBitData) {
        // Low bits of 0 differ from 0x7F, so later white levels skip the index without decoding it
        // again. A lost mark, if there is one, is kept.
        if (Side == TSide::White) WriteByte<Storage>(lookup, x, old & BLACK_LOST);
      }
      continue;
    }
    // The side not to move is in check: no position of this side to move.
    if (Side == TSide::White ? board.m_BlackKingChecker != CHECKER_NONE : board.m_WhiteKingChecker != CHECKER_NONE)
      continue;
    // The board is reused from index to index, so the fields left by the previous position are
    // reset: the move counts, the last move and the parent. A stale last move or parent would tie
    // this position to a game it is not part of.
    board.m_nMoves = board.m_nRootMoves = level;
    board.m_LastMove = TMove{};
    board.m_pParent = nullptr;
    bool resolved;
    if constexpr (Side == TSide::White) resolved = board.FindMateByGlobalRegister<Material, Storage>(lookup, level, x);
    else resolved = board.FindMateByGlobalRegisterBlackSide<Material, Storage>(lookup, level, x);
    if (!resolved) {
      // One unresolved position of any worker clears the flag for the level. Indexes skipped
      // above, as settled or as no position, do not touch it.
      shared.m_bAllResolved.store(false, std::memory_order_relaxed);
    } else {
      if constexpr (bBitData) {
        lookup.SetMateByIndex(x, Side == TSide::White ? BIT_WHITE_MATED : BIT_BLACK_LOST);
        // Only a white level has a length to store: level 5 stores (5 + 1) / 2 = 3 moves. For
        // Black the bit alone says that the position is lost.
        if (Side == TSide::White && !SetBitData(lookup, x, uint16_t((level + 1) / 2))) {
          g_GenerationErrors.Add("Error in Generate_MainLoop2 in call to SetBitData()");
          return GENERATION_FAILED;
        }
      } else if constexpr (Side == TSide::White) {
        // Adds the length to the mark: at level 5 a byte of 0xFF becomes 0x80 + 3 = 0x83, and 0x7F
        // becomes 0x03.
        WriteByte<Storage>(lookup, x, uint8_t((old & BLACK_LOST) + (level + 1) / 2));
      } else {
        // Leaves the low bits as they are, still 0x7F if White's value is open, so the white
        // levels to come see an unsettled index.
        WriteByte<Storage>(lookup, x, uint8_t(old | BLACK_LOST));
      }
      // The sum over the workers tells Run whether the level found anything, which is half of the
      // test for the end of the generation.
      shared.m_nResolved.fetch_add(1, std::memory_order_relaxed);
    }
  }
  return GENERATION_DONE;
}

// Turns the run-time side and storage into template arguments. A new storage kind needs its own
// case, as whatever is not listed runs as a plain byte array.
template <bool bPieceLists, M Material>
int8_t RunForMaterial(TGenerationWorker& w, TSide side, S storage) {
  const bool white = side == TSide::White;
  switch (storage) {
    case S::BitData:
      return white ? Generate_MainLoop2<bPieceLists, Material, TSide::White, S::BitData>(w)
                   : Generate_MainLoop2<bPieceLists, Material, TSide::Black, S::BitData>(w);
    case S::PackedBuffer:
      return white ? Generate_MainLoop2<bPieceLists, Material, TSide::White, S::PackedBuffer>(w)
                   : Generate_MainLoop2<bPieceLists, Material, TSide::Black, S::PackedBuffer>(w);
    default:
      return white ? Generate_MainLoop2<bPieceLists, Material, TSide::White, S::Plain>(w)
                   : Generate_MainLoop2<bPieceLists, Material, TSide::Black, S::Plain>(w);
  }
}

template <bool bPieceLists>
int8_t RunWithLists(TGenerationWorker& w) {
  const TGlobalRegister& lookup = *w.m_pLookupRegister;
  // Level 1 finds White's mates in one, level 2 the positions where Black to move is lost to them,
  // level 3 the mates in two, and so on in turn.
  const TSide side = w.m_nLevel % 2 ? TSide::White : TSide::Black;
  // The two-bit flag is tested before the storage kind, since the pairs need their own reading
  // whatever kind the register reports.
  const S storage = lookup.m_bTwoBitStore                         ? S::BitData
                    : lookup.m_nStorageKind != GLOBAL_REGISTER_ARRAY ? S::PackedBuffer
                                                                   : S::Plain;
  return lookup.m_bHasPawns ? RunForMaterial<bPieceLists, M::Pawns>(w, side, storage)
                            : RunForMaterial<bPieceLists, M::NoPawns>(w, side, storage);
}

}  // namespace

// The entry of a worker. Texts thrown by the search, as strings or as standard exceptions, end
// here: they go to g_GenerationErrors, whose first entry Fail shows, and the worker reports a
// failure.
int8_t RunGenerationWorker(TGenerationWorker& worker) {
  try {
    // Must come before the choice below, which reads the board's m_bFigureListsValid. The letters
    // are those of the register's type, so the board is prepared for the men the indexes decode
    // to.
    worker.m_pBoard->InitForGenerator(PositionTypeLetters(worker.m_pLookupRegister->m_Type));
    return worker.m_pBoard->m_bFigureListsValid ? RunWithLists<true>(worker) : RunWithLists<false>(worker);
  } catch (const std::string& text) {
    g_GenerationErrors.Add(text);
  } catch (const std::exception& error) {
    g_GenerationErrors.Add(error.what());
  }
  return GENERATION_FAILED;
}

void GenerationWorkerThreadProc(TGenerationWorker& worker) {
  const int8_t result = RunGenerationWorker(worker);
  // Only a failure raises the shared flag. A stop needs none, because each worker asks the
  // problem's state for itself.
  if (result == GENERATION_FAILED) worker.m_pShared->m_bFailed.store(true);
  worker.m_nResult.store(result);
}

// The driver.

namespace {

constexpr uint8_t GENERATION_TEMP_REGISTER_RATIO = 3;  // percent of the physical memory, at most

// During a generation the temporary register stays small: its memory ratio
// at most 3 %, the budget recomputed from it and the quota applied again;
// the user's ratio and budget are back afterwards.
class TSmallTemporaryRegister {
 public:
  explicit TSmallTemporaryRegister(TProblem& problem)
      : m_Problem(problem),
        m_nRatio(g_nMaxMemRatioForTempReg.load()),
        m_nBudgetMB(g_nTempRegMemoryBudgetMB.load()) {
    // The lower of the two ratios holds: a user's 20 becomes 3, a user's 2 stays 2.
    const uint8_t ratio = std::min(m_nRatio, GENERATION_TEMP_REGISTER_RATIO);
    g_nMaxMemRatioForTempReg = ratio;
    // Comes after the ratio is stored, as the budget follows from it, and before the quota update,
    // which applies the new budget.
    g_nTempRegMemoryBudgetMB = TempRegBudgetMB(GetTotalPhysicalMemory());
    m_Problem.m_tempRegister.UpdateMemoryQuota();
  }
  // Puts both settings back before the quota is applied, so that the update works with the user's
  // values again.
  ~TSmallTemporaryRegister() {
    g_nMaxMemRatioForTempReg = m_nRatio;
    g_nTempRegMemoryBudgetMB = m_nBudgetMB;
    m_Problem.m_tempRegister.UpdateMemoryQuota();
  }
  // A copy would restore the settings a second time, when they may already have changed again.
  TSmallTemporaryRegister(const TSmallTemporaryRegister&) = delete;
  TSmallTemporaryRegister& operator=(const TSmallTemporaryRegister&) = delete;

 private:
  TProblem& m_Problem;
  uint8_t m_nRatio;
  uint32_t m_nBudgetMB;
};

// The problem's temporary register holds the user's analysis: the
// generation works in a small register of its own, swapped in for its
// length, and the user's records are back in place however it ends.
class TGenerationTemporaryRegister {
 public:
  explicit TGenerationTemporaryRegister(TProblem& problem)
      : m_Problem(problem), m_nCapacity(problem.m_tempRegister.m_nCapacity) {
    // The small register is made ready before the swap. If getting its memory throws, the user's
    // register has not been touched yet.
    m_Kept.Resize(GENERATION_TEMP_REGISTER_ENTRIES, false);
    m_Problem.m_tempRegister.Swap(m_Kept);
    // The capacity is set by hand in both directions, so it is right whatever Swap does with that
    // field: 0x4000 = 16384 entries here, the remembered number in the destructor.
    m_Problem.m_tempRegister.m_nCapacity = GENERATION_TEMP_REGISTER_ENTRIES;
  }
  ~TGenerationTemporaryRegister() {
    m_Problem.m_tempRegister.Swap(m_Kept);
    m_Problem.m_tempRegister.m_nCapacity = m_nCapacity;
  }
  TGenerationTemporaryRegister(const TGenerationTemporaryRegister&) = delete;
  TGenerationTemporaryRegister& operator=(const TGenerationTemporaryRegister&) = delete;

 private:
  TProblem& m_Problem;
  const uint32_t m_nCapacity;
  TAggregatedTemporaryChessboardRegister m_Kept;  // the user's records while the generation runs
};

// The single-queen mode the set-up may switch on in the start position's
// search data.
class TSingleQueenModeRestore {
 public:
  explicit TSingleQueenModeRestore(TSearchData* data) : m_pData(data) {
    // A start position may have no search data. The mode is then left alone here and in the
    // destructor, just as SetUp does not call TrySetSingleQueenMate for it.
    if (m_pData) {
      m_nMode = m_pData->m_chSingleQueenChooseTargets;
      std::copy(std::begin(m_pData->m_aSingleQueenMateSquares), std::end(m_pData->m_aSingleQueenMateSquares),
                m_aSquares);
    }
  }
  // Mode and squares go back together, since squares left by the set-up would not belong to the
  // user's mode.
  ~TSingleQueenModeRestore() {
    if (!m_pData) return;
    m_pData->m_chSingleQueenChooseTargets = m_nMode;
    std::copy(std::begin(m_aSquares), std::end(m_aSquares), m_pData->m_aSingleQueenMateSquares);
  }
  TSingleQueenModeRestore(const TSingleQueenModeRestore&) = delete;
  TSingleQueenModeRestore& operator=(const TSingleQueenModeRestore&) = delete;

 private:
  TSearchData* m_pData;
  int8_t m_nMode = -1;
  TSquare m_aSquares[4] = {};
};

// Carries one generation from the set-up to the finished files. Run calls SetUp, then Resume, then
// repeats RunLevel, SaveLevel and ReloadLookup until a finish. The state between levels is
// m_nLevel and m_pLookup, the register the workers read and write. An object is meant for one Run:
// it keeps references to the caller's register, problem and progress callback, and its fields are
// not reset.
class TGenerationDriver {
 public:
  TGenerationDriver(TGlobalRegister& reg, TProblem& problem, const TGenerationProgress& progress,
                    const TGenerationOptions& options)
      : m_Reg(reg),
        m_Problem(problem),
        m_Progress(progress),
        m_Options(options),
        m_nWorkers(std::max<uint64_t>(options.m_nWorkers, 1)) {}
  uint8_t Run();

 private:
  uint8_t SetUp();
  bool SetUpCustomType(TPositionTypeCode code);
  bool BackUpPackedCopies() const;
  uint8_t Resume();
  uint8_t RunLevel(uint64_t& resolved, bool& allResolved);
  uint8_t SaveLevel();
  uint8_t SaveTwoBitLevel();
  uint8_t FinishTwoBit();
  uint8_t ReloadLookup();
  uint8_t Fail();
  uint8_t Finish();
  void PackForRandomAccess() const;
  bool PackDataFile() const;
  bool Ask(const std::string& text) const;
  // Failures need no answer.
  void Inform(const std::string& caption, const std::string& text) const { CurrentHost().Inform(caption, text); }
  TGlobalRegisterContainer* Container() const { return g_pGlobalRegisterContainer; }
  void GiveBackLookup();

  TGlobalRegister& m_Reg;
  TProblem& m_Problem;
  const TGenerationProgress& m_Progress;
  TGenerationOptions m_Options;
  uint64_t m_nWorkers;
  bool m_bTwoBit = false;  // two bits per index in memory, the values in the details file
  uint16_t m_nHighestLevel = FINAL_LEVEL;
  TChessboard* m_pStart = nullptr;
  TSquareList64 m_Fixed{}, m_KeyedPawns{};  // types over fixed squares
  // Points to m_Reg until the first reload. From then on m_Reg supplies type, flags and file
  // names, while the data live in the container's register.
  TGlobalRegister* m_pLookup = nullptr;  // the register itself, or the container's reload of its files
  std::string m_sDataFile;
  uint64_t m_nCount = 0;
  // Four indexes to a byte, rounded up: 10 indexes need (10 + 3) / 4 = 3 bytes. Depends on
  // m_bTwoBit and m_nCount, so it holds once SetUp has fixed both.
  uint64_t DataBytes() const { return m_bTwoBit ? (m_nCount + 3) / 4 : m_nCount; }
  uint16_t m_nLevel = 1;
  // 0 means that no level is repeated, as levels start at 1.
  uint16_t m_nRepeatedLevel = 0;  // the saved level the resume repeats
  // The white level of the longest mate in the related types. Up to two levels past it, an empty
  // level does not end the generation.
  int m_nBoundLevel = 0;
};

// Anything but a clear Yes counts as No, a closed box included, so a question must be worded so
// that No is the harmless answer.
bool TGenerationDriver::Ask(const std::string& text) const {
  return CurrentHost().MessageBox(QuestionCaption(), text, TMessageButtons::YesNo, TMessageAnswer::No) ==
         TMessageAnswer::Yes;
}

// May be called repeatedly: the pointer is null after the first call. m_Reg belongs to the caller
// and did not come from the container, so it is not handed back there.
void TGenerationDriver::GiveBackLookup() {
  if (m_pLookup && m_pLookup != &m_Reg) TGlobalRegister::TouchLastUse(Container(), m_pLookup, true);
  m_pLookup = nullptr;
}

// Fixes the type, the index layout, the kind of store and the file names, and allocates the
// buffer, in this order, because each step uses the ones before. It changes heuristics and run
// mode of the user's problem; the scoped values in Run put them back.
uint8_t TGenerationDriver::SetUp() {
  TChessboard& start = *m_pStart;
  // Cleared before the parameters are computed, so that these do not carry the user's special
  // heuristics into the generation.
  start.m_SpecialHeuristics = 0;
  start.m_HeurParams = start.ComputeHeurParams();
  // The single-queen mode keys the positions below the root of a locked
  // type: the mate search over fixed squares finds their registers.
  if (start.m_pSearchData) start.TrySetSingleQueenMate();
  // Also fills the two square lists. An empty m_Fixed means a standard type, a filled one a type
  // over fixed squares, which takes its own way from here on.
  const TPositionTypeCode code = start.GetRegisterPositionTypeCode(m_Fixed, m_KeyedPawns);
  if (!code) {
    Inform(InformationCaption(), "No precalculated data can be generated for this position.");
    return GENERATION_FAILED;
  }
  if (m_Fixed.m_nCount) {
    if (!SetUpCustomType(code)) return GENERATION_FAILED;
  } else {
    m_Reg.SetStandardType(code);
    m_Reg.m_bCombinationIndex = BuildCombinationMappings(m_Reg);
    // The radices come after the combination mappings and before GetPositionCount below, as the
    // count has to be that of the final index layout.
    m_Reg.SetIndexRadices();
  }
  m_Reg.m_bGenerating.store(1);
  const bool pawns = start.m_aFigureCounts[FC_WHITE_PAWNS] || start.m_aFigureCounts[FC_BLACK_PAWNS];
  m_Reg.m_bHasPawns = m_Reg.m_bPawnsOn48Squares = pawns;
  m_nCount = m_Reg.GetPositionCount();
  const uint64_t memory = GetTotalPhysicalMemory();
  // Reckons one byte per index, as the kind of store is chosen later. With 16 GB the limit is 12
  // GB while the container is held and 8 GB otherwise.
  if (m_Reg.GetFigureCount() < MEMORY_CHECK_BELOW_MEN &&
      m_nCount > (Container() && Container()->IsHeld() ? memory / 4 * 3 : memory / 2))
    return GENERATION_FAILED;
  m_Problem.m_nSolveMode = SOLVE_SINGLE_SOLUTION;
  // The fill of a custom register keeps its own data and files.
  if (m_Reg.IsCustom()) return BackUpPackedCopies() ? GENERATION_DONE : GENERATION_FAILED;
  // Chosen by the number of men, except for PPp, which takes two bits at any setting. A later
  // start must choose the same, since Resume compares the size of the data file with DataBytes.
  m_bTwoBit = m_Reg.GetFigureCount() >= m_Options.m_nTwoBitMinMen || PositionTypeLetters(m_Reg.m_Type) == "PPp";
  m_Reg.m_bTwoBitStore = m_bTwoBit;
  m_Reg.m_nValueWidth = 1;
  m_nHighestLevel = m_bTwoBit ? TWO_BIT_HIGHEST_LEVEL : FINAL_LEVEL;
  m_sDataFile = m_Reg.GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/false, /*bPrecalcPath=*/false);
  const std::string pending = m_sDataFile + ".SAVE_PENDING";
  // SaveLevel and SaveTwoBitLevel remove the marker when they return. One still there means that a
  // save was cut off, and the data and the level number may belong to different levels.
  if (FileExists(pending)) {
    Inform(InformationCaption(), "The following file exists: " + pending +
                                     "\n\nThis indicates a failure during save.\nGeneration cannot be continued.");
    return GENERATION_STOPPED;
  }
  if (!BackUpPackedCopies()) return GENERATION_FAILED;
  // The white level that finds a mate of that length: a longest mate of 12 moves gives 2 * 12 - 1
  // = 23, and (23 + 1) / 2 = 12 again. With no related mate it is -1, which RunLevel raises to 0
  // for the progress display.
  m_nBoundLevel = 2 * LongestMateOfRelatedTypes(m_Reg, start) - 1;
  // The buffer belongs to the malloc family throughout, so it must be freed with free, here and in
  // ReloadLookup. Freeing the old one first keeps two from being held at once.
  std::free(m_Reg.m_pData);
  const uint64_t bytes = DataBytes();
  m_Reg.m_pData = static_cast<uint8_t*>(std::malloc(bytes));
  // The large store gets a second try once the container has given up its registers. The byte
  // store fails at the first refusal.
  if (!m_Reg.m_pData && m_bTwoBit) {
    Container()->ReleaseRegisters(false);
    m_Reg.m_pData = static_cast<uint8_t*>(std::malloc(bytes));
    if (!m_Reg.m_pData) Inform(InformationCaption(), "Not enough memory to allocate buffer for data generation.");
  }
  if (!m_Reg.m_pData) return GENERATION_FAILED;
  m_Reg.m_nDataBytes = bytes;
  // The start values mean "nothing known" in either store: pair 0 for two bits, 0x7F for a byte.
  // Zero bytes in the byte store would be taken as settled, without a mate.
  std::fill(m_Reg.m_pData, m_Reg.m_pData + bytes, m_bTwoBit ? 0 : WHITE_UNKNOWN);
  if (m_bTwoBit && !m_Reg.OpenDetailsFileForUpdate(
                       m_Reg.GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/true, /*bPrecalcPath=*/false), m_nCount)) {
    Inform(InformationCaption(), "Cannot create file (not enough disk space?)");
    return GENERATION_FAILED;
  }
  // The first level works on the register itself; the container has nothing to load before a level
  // is saved.
  m_pLookup = &m_Reg;
  return GENERATION_DONE;
}

// Packed copies of earlier data would be loaded in place of the levels
// saved now: they are kept aside as ".BAK".
bool TGenerationDriver::BackUpPackedCopies() const {
  // Stops at the first copy that cannot be put aside; those already renamed keep their new names.
  for (const int kind : {REGISTER_FILE_LZ4, REGISTER_FILE_PACKED_LZW, REGISTER_FILE_PACKED_LZ4}) {
    if (!BackupFileAsBak(m_Reg.GetFileName(kind, /*bDetails=*/false, /*bPrecalcPath=*/false), false)) {
      Inform(ErrorCaption(), "Cannot open file to write: " +
                                 m_Reg.GetFileName(kind, /*bDetails=*/false, /*bPrecalcPath=*/false) + ".BAK");
      return false;
    }
  }
  return true;
}

// A type over fixed squares. With unblocked black pawns the user is asked
// for the short analysis (the pawns anywhere) or the full one (the pawns
// walking down their files from their origins). Only the full one can be
// made: the search, and the fill itself for the positions after each
// reply, find such a register only by its pawns' origins, so data without
// them would never be read. The short analysis ends before any file is
// touched.
bool TGenerationDriver::SetUpCustomType(TPositionTypeCode code) {
  const TChessboard& start = *m_pStart;
  bool freeBlackPawn = false;
  // A pawn in the fixed list is blocked for this purpose. One black pawn outside it is enough to
  // raise the question.
  for (int square = 0; square < 64; ++square)
    freeBlackPawn |= start.m_Board[square] == BLACK_PAWN && !m_Fixed.Contains(TSquare(square));
  if (freeBlackPawn && Ask(SelectLangText("Czy przeprowadzić skróconą analizę dla niezablokowanych cz.pionków?",
                                          "Should short analysis for unblocked black pawns be used?",
                                          "Should short analysis for unblocked black pawns be used?"))) {
    const char* text =
        "The short analysis for unblocked black pawns is not available: the solver reads the data of this "
        "position only with the start squares of those pawns.\nNothing was generated; start again and select "
        "'No' for the full analysis.";
    Inform(InformationCaption(), text);
    return false;
  }
  const std::set<int8_t> fixed = FixedSquareSet(m_Fixed);
  // The index, its file names and the later lookups depend on these fixed squares, so the set
  // given here must be the one the type is derived from.
  m_Reg.SetCustomType(code, GetCustomPositionType(start, fixed, true), fixed);
  return true;
}

// Reads the data file and its level; the resume question.
uint8_t TGenerationDriver::Resume() {
  std::error_code error;
  if (!fs::exists(m_sDataFile, error)) return GENERATION_DONE;
  std::string content;
  const TFileReadLimits limits{.m_nMaxBytes = DataBytes() + FILE_SEAL_BYTES, .m_Links = TLinkPolicy::Refuse};
  if (ReadRegularFile(m_sDataFile, limits, content) != TFileRead::Done) {
    Inform(InformationCaption(), "The data file " + m_sDataFile + " is not the one of a generation of this type.");
    return GENERATION_FAILED;
  }
  // TakeOffSeal shortens the content to the data alone, so the comparison with DataBytes has to
  // follow it.
  if (const TSealCheck seal = TakeOffSeal(content); seal != TSealCheck::Sealed) {
    Inform(InformationCaption(), SealRefusalText(m_sDataFile, seal) + "\nThe generation cannot be continued from it.");
    return GENERATION_FAILED;
  }
  if (content.size() != DataBytes()) {
    Inform(InformationCaption(), "The data file " + m_sDataFile + " is not the one of a generation of this type.");
    return GENERATION_FAILED;
  }
  std::string iter;
  const TFileReadLimits iterLimits{.m_nMaxBytes = 4, .m_Links = TLinkPolicy::Refuse};
  if (ReadRegularFile(m_sDataFile + ".iter", iterLimits, iter) != TFileRead::Done || iter.size() != 4)
    return GENERATION_FAILED;
  // Four bytes, lowest first: level 300 is 2C 01 00 00. Put together byte by byte, it reads the
  // same on any machine.
  const uint32_t stored = uint32_t(uint8_t(iter[0])) | uint32_t(uint8_t(iter[1])) << 8 |
                          uint32_t(uint8_t(iter[2])) << 16 | uint32_t(uint8_t(iter[3])) << 24;
  // Levels count from 1, so 0 is no saved level. One above the highest cannot come from this kind
  // of store.
  if (stored == 0 || stored > m_nHighestLevel) return GENERATION_FAILED;
  // Needed when level 1 is repeated: Run reloads from the files only above level 1, and otherwise
  // the workers use this buffer.
  std::copy(content.begin(), content.end(), m_Reg.m_pData);
  const std::string text =
      SelectLangText("Plik już istnieje i zawiera maksymalnie #", "File already exists and contains up to #",
                     "Файл уже існує і містить до #") +
      std::to_string(stored / 2 + 1) +
      SelectLangText(".\nAby kontynuować wypełnianie danych od następnego poziomu, wybierz 'Tak' lub, aby wypełniać "
                     "zawartość od bieżącego #n wybierz 'Nie'.",
                     ".\nTo continue filling in the data from the next level, select 'Yes' or to fill in the contents "
                     "from the current #n select 'No'.",
                     ".\nЩоб продовжити заповнення даних з наступного рівня, виберіть «Так» або для заповнення вмісту "
                     "з поточного #n виберіть «Ні».");
  const TMessageAnswer answer =
      CurrentHost().MessageBox(QuestionCaption(), text, TMessageButtons::YesNoCancel, TMessageAnswer::No);
  if (answer == TMessageAnswer::Cancel) return GENERATION_STOPPED;
  // No repeats the saved level on the data read, keeping every shorter mate.
  m_nLevel = uint16_t(answer == TMessageAnswer::Yes ? stored + 1 : stored);
  if (answer != TMessageAnswer::Yes) m_nRepeatedLevel = m_nLevel;
  return GENERATION_DONE;
}

// Runs one level on fresh boards, workers and threads, and returns when the last thread has ended.
// The workers' pointers lead into the locals of this method, so none of them may outlive it.
uint8_t TGenerationDriver::RunLevel(uint64_t& resolved, bool& allResolved) {
  TGenerationLevelState shared;
  // Set ten intervals back, so the first report is due at once and not after a second.
  shared.m_nLastProgressMs = GetTickCountMs() - 10 * PROGRESS_INTERVAL_MS;
  // Gives the count that the workers ask for through GeneratorIndexCount, so it has to come before
  // the threads.
  InitGeneratorState(m_nCount);
  // The search's count of plies for this level: level 3 gives 2 * 3 - 1 = 5. The user's value
  // returns when Run ends.
  m_Problem.m_nSearchPlies = uint16_t(2 * m_nLevel - 1);
  std::vector<TOwnedChessboard> boards;
  std::vector<std::unique_ptr<TGenerationWorker>> workers;
  std::vector<std::unique_ptr<TThread>> threads;
  for (uint64_t i = 0; i < m_nWorkers; ++i) {
    boards.emplace_back();
    // A worker keeps the address of this board while the vector grows, so a moved TOwnedChessboard
    // must leave its board in place. The workers themselves sit behind unique_ptr for the same
    // reason.
    TChessboard& board = *boards.back();
    board.m_pProblem = &m_Problem;
    board.m_nPass = EXACT_PASS;
    board.m_SpecialHeuristics = 0;
    workers.push_back(std::make_unique<TGenerationWorker>());
    TGenerationWorker& w = *workers.back();
    w.m_pRegister = &m_Reg;
    w.m_pLookupRegister = m_pLookup;
    w.m_pProblem = &m_Problem;
    w.m_pBoard = &board;
    w.m_nLevel = m_nLevel;
    w.m_nBoundLevel = uint16_t(std::max(m_nBoundLevel, 0));
    w.m_pProgress = &m_Progress;
    w.m_pShared = &shared;
    w.m_nWorkers = m_nWorkers;
    w.m_nWorker = i;
  }
  // Starts after the loop above has built the whole set, so no thread runs while the two vectors
  // still grow.
  for (auto& w : workers) {
    TGenerationWorker* worker = w.get();
    threads.push_back(TThread::Start([worker] { GenerationWorkerThreadProc(*worker); }));
    // A negative priority means that none is set, and the thread keeps the one it started with.
    if (m_Problem.m_nThreadPriority >= 0) threads.back()->SetPriority(m_Problem.m_nThreadPriority);
  }
  // Waits in slices of a second and handles window messages in between, so the window stays alive
  // and the user can still pause or stop a level that runs for hours.
  for (auto& thread : threads) {
    while (!thread->Wait(WAIT_SLICE_MS)) CurrentHost().PumpWindowMessages();
  }
  uint8_t result = GENERATION_DONE;
  // If the workers differ, the last one that is not done decides. Run treats the two outcomes
  // differently: a stop ends quietly, a failure goes to Fail.
  for (auto& w : workers) {
    const int8_t r = w->m_nResult.load();
    if (r != int8_t(GENERATION_DONE)) result = uint8_t(r);
  }
  resolved = shared.m_nResolved.load();
  allResolved = shared.m_bAllResolved.load();
  return result;
}

// Writes one file whole beside its name and renames it into place: an
// interrupted write leaves the previous content. The data files are sealed.
enum class TSealing : uint8_t { Sealed, Plain };

bool WriteWholeFile(const std::string& path, const uint8_t* data, uint64_t size, TSealing sealing) {
  std::error_code error;
  // Looks at the name itself and not through a link: a link, a directory or a device at this place
  // is refused, and a missing file is fine.
  if (fs::exists(fs::symlink_status(path, error)) && !fs::is_regular_file(fs::symlink_status(path, error)))
    return false;
  TPartialFile file{fs::path(path)};
  if (!file.IsOpen()) return false;
  file.Stream().write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // The seal follows the data, so the file is longer by its size. Resume allows for that with
  // FILE_SEAL_BYTES and takes it off again.
  if (sealing == TSealing::Sealed) {
    const TFileSeal seal = FileSealOf(data, size_t(size));
    file.Stream().write(reinterpret_cast<const char*>(seal.data()), std::streamsize(seal.size()));
  }
  return file.Commit();
}

// Order of a save: backup, marker, data, level number, marker away. The marker covers the time in
// which data and level number can disagree, and SetUp refuses to continue while it exists.
uint8_t TGenerationDriver::SaveLevel() {
  if (m_bTwoBit) return SaveTwoBitLevel();
  const std::string pending = m_sDataFile + ".SAVE_PENDING";
  std::error_code error;
  fs::create_directories(fs::path(m_sDataFile).parent_path(), error);
  BackupProblemFileAsBak(m_sDataFile);
  std::FILE* marker = OpenForWriting(pending, TCreation::Truncate);
  if (!marker) {
    Inform(ErrorCaption(), "Cannot open file to write: " + pending);
    return GENERATION_FAILED;
  }
  std::fclose(marker);
  // Taken from the lookup register, as this is the buffer the workers wrote; m_Reg has no buffer
  // after the first reload.
  if (!WriteWholeFile(m_sDataFile, m_pLookup->m_pData, DataBytes(), TSealing::Sealed)) {
    fs::remove(pending, error);
    Inform(ErrorCaption(), "Error writing to file: " + m_sDataFile);
    return GENERATION_FAILED;
  }
  // Two bytes hold any level up to 32767; the upper two stay 0 to fill the four that Resume reads.
  const uint8_t iter[4] = {uint8_t(m_nLevel), uint8_t(m_nLevel >> 8), 0, 0};
  if (!WriteWholeFile(m_sDataFile + ".iter", iter, sizeof iter, TSealing::Plain)) {
    fs::remove(pending, error);
    Inform(ErrorCaption(), "Error writing to file: " + m_sDataFile + ".iter");
    return GENERATION_FAILED;
  }
  fs::remove(pending, error);
  return GENERATION_DONE;
}

// The header value of the details file's slot 0: HEADER_TWO_BYTES for
// two-byte values, HEADER_COMBINATIONS with combination mappings,
// HEADER_PAWNS_ON_48 for pawns on 48 squares.
uint16_t DetailsHeader(const TGlobalRegister& reg, bool bTwoBytes) {
  return uint16_t((bTwoBytes ? HEADER_TWO_BYTES : 0) + (reg.m_bCombinationIndex ? HEADER_COMBINATIONS : 0) +
                  (reg.m_bHasPawns && reg.m_bPawnsOn48Squares ? HEADER_PAWNS_ON_48 : 0));
}

uint8_t TGenerationDriver::SaveTwoBitLevel() {
  TGlobalRegister& reg = *m_pLookup;
  // Slot 0 is written once, with the first level. Without any flag the header would be 0 and the
  // write is left out.
  if (m_nLevel == 1) {
    const uint16_t header = DetailsHeader(m_Reg, false);
    if (header && !SetBitData(reg, 0, header)) return GENERATION_FAILED;
  }
  // The values go to disk before the bits that refer to them, so a saved bit does not announce a
  // mate whose length is still in a buffer.
  if (!FlushDetailsFile(reg)) return GENERATION_FAILED;
  const std::string pending = m_sDataFile + ".SAVE_PENDING";
  std::error_code error;
  BackupProblemFileAsBak(m_sDataFile);
  std::FILE* marker = OpenForWriting(pending, TCreation::Truncate);
  if (!marker) return GENERATION_FAILED;
  std::fclose(marker);
  // The flags of the bit file replace the pair of index 0.
  reg.m_pData[0] = uint8_t((reg.m_pData[0] & ~3) | (m_Reg.m_bCombinationIndex ? HEADER_COMBINATIONS : 0) |
                           (m_Reg.m_bPawnsOn48Squares ? HEADER_PAWNS_ON_48 : 0));
  const uint8_t iter[4] = {uint8_t(m_nLevel), uint8_t(m_nLevel >> 8), 0, 0};
  // The parts run in order and stop at the first failure. Level 509 stores 255, the largest value
  // one byte holds; level 511 needs 256, so the details file is widened to two bytes at 509, or at
  // 510 if it is still narrow.
  const bool saved =
      WriteWholeFile(m_sDataFile, reg.m_pData, DataBytes(), TSealing::Sealed) &&
      WriteWholeFile(m_sDataFile + ".iter", iter, sizeof iter, TSealing::Plain) &&
      (reg.m_nValueWidth != 1 || (m_nLevel != 509 && m_nLevel != 510) ||
       WidenDetailsFile(reg, m_Reg.GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/true, /*bPrecalcPath=*/false),
                        DetailsHeader(m_Reg, true)));
  if (!saved) {
    fs::remove(pending, error);
    return GENERATION_FAILED;
  }
  fs::remove(pending, error);
  return GENERATION_DONE;
}

// The values file becomes the data file; the last bit file is kept.
uint8_t TGenerationDriver::FinishTwoBit() {
  if (m_pLookup && m_pLookup->m_pDetailsFile) {
    std::fclose(m_pLookup->m_pDetailsFile);
    m_pLookup->m_pDetailsFile = nullptr;
  }
  GiveBackLookup();
  if (Container()) Container()->DropRegisterOfPosition(*m_pStart);
  const std::string details = m_Reg.GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/true, /*bPrecalcPath=*/false);
  // The values file, written in place level by level, is sealed once whole.
  if (!SealFile(details)) {
    Inform(ErrorCaption(), "Error writing to file: " + details);
    return GENERATION_FAILED;
  }
  // The bit file moves away first to free the name, then the values file takes it. The second
  // rename is tried only if the first has worked.
  if (!RenameFileWithRetry(m_sDataFile, m_sDataFile + ".BIT_DATA", 3) || !RenameFileWithRetry(details, m_sDataFile, 3))
    return GENERATION_DONE;
  PackForRandomAccess();
  return GENERATION_DONE;
}

// The next level works on the register the container loads from the files
// just written.
uint8_t TGenerationDriver::ReloadLookup() {
  // The old register is handed back and dropped first, or the container could answer with the
  // level before.
  GiveBackLookup();
  TGlobalRegisterContainer* container = Container();
  if (!container) return GENERATION_FAILED;
  container->DropRegisterOfPosition(*m_pStart);
  // Frees the own buffer before the load, so the level is not in memory twice. After the first
  // reload the pointer is already null, which free accepts.
  std::free(m_Reg.m_pData);
  m_Reg.m_pData = nullptr;
  m_Reg.m_nDataBytes = 0;
  if (m_Reg.m_pDetailsFile) {
    // Closing also writes out what is still buffered, before the container opens the same file.
    std::fclose(m_Reg.m_pDetailsFile);
    m_Reg.m_pDetailsFile = nullptr;
  }
  m_pLookup = container->GetRegisterOfPosition(*m_pStart);
  // The container may come back with nothing, or with a register in another form, such as one
  // without its data in memory. The workers need the same size and kind of store that SaveLevel
  // will write again.
  const bool usable = m_pLookup && m_pLookup->m_pData && m_pLookup->m_nDataBytes == DataBytes() &&
                      bool(m_pLookup->m_bTwoBitStore) == m_bTwoBit &&
                      (m_bTwoBit ? m_pLookup->m_pDetailsFile != nullptr : m_pLookup->m_nValueWidth == 1);
  if (!usable) {
    GiveBackLookup();
    Inform(InformationCaption(),
           SelectLangText("Błąd odczytu zapisanego rejestru (brak pamięci? UseDataPackedForRandomAccess off?)",
                          "Error reading register data from disk (not enough memory? UseDataPackedForRandomAccess "
                          "off?)",
                          "Error reading register data from disk (not enough memory? UseDataPackedForRandomAccess "
                          "off?)"));
    return GENERATION_FAILED;
  }
  // The loaded register is a different object, so it needs the mark that SetUp gave to m_Reg.
  m_pLookup->m_bGenerating.store(1);
  return GENERATION_DONE;
}

uint8_t TGenerationDriver::Fail() {
  std::string text = SelectLangText("Błąd generowania danych.\n", "An error occurred during data generation.\n",
                                    "An error occurred during data generation.\n");
  // Only the first text is shown; later ones often follow from it.
  if (g_GenerationErrors.Count()) text += g_GenerationErrors.First() + "\n";
  // At level 1 nothing has been saved by this run, so there is nothing to offer for removal.
  if (m_nLevel == 1 || !FileExists(m_sDataFile)) {
    Inform(InformationCaption(), text);
    return GENERATION_FAILED;
  }
  // Unless the user removes them, the files of the last saved level stay
  // and a later start resumes from them.
  if (Ask(text + SelectLangText("\nCzy usunąć częściowo wygenerowany/e plik(i)?",
                                "\nShould partially generated file(s) be removed from disk?",
                                "\nShould partially generated file(s) be removed from disk?"))) {
    std::error_code error;
    // Data, level number and, for two bits, the values file go together, as a part of them cannot
    // be resumed.
    fs::remove(m_sDataFile, error);
    fs::remove(m_sDataFile + ".iter", error);
    if (m_bTwoBit)
      fs::remove(m_Reg.GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/true, /*bPrecalcPath=*/false), error);
  }
  return GENERATION_FAILED;
}

// The final byte store: its LZ4e copy.
uint8_t TGenerationDriver::Finish() {
  // Packs before the register is handed back, as the data belong to it.
  const bool packed = WritePackedLZ4eBlock(
      m_pLookup->m_pData, m_nCount, m_Reg.GetFileName(REGISTER_FILE_LZ4, /*bDetails=*/false, /*bPrecalcPath=*/false));
  GiveBackLookup();
  // The container forgets the register used for the generation, so the next request loads the
  // finished files.
  if (Container()) Container()->DropRegisterOfPosition(*m_pStart);
  if (!packed) return GENERATION_FAILED;
  PackForRandomAccess();
  return GENERATION_DONE;
}

// From five men the final data are also packed for random access; a
// failure is told and loses nothing.
void TGenerationDriver::PackForRandomAccess() const {
  // The threshold comes from the options. With fewer men PackDataFile is not called and nothing is
  // reported.
  if (m_Reg.GetFigureCount() < m_Options.m_nRandomAccessMinMen || PackDataFile()) return;
  Inform(InformationCaption(), SelectLangText("Wystąpił błąd podczas kompresowania danych.",
                                              "An error occurred during data compression",
                                              "An error occurred during data compression"));
}

bool TGenerationDriver::PackDataFile() const {
  // The first byte carries the flags of the details header and tells here whether the values take
  // one byte or two; it is also passed on to the packer.
  const int header = ReadFirstByte(m_sDataFile);
  if (header < 0) return true;  // nothing to pack
  std::FILE* data = std::fopen(m_sDataFile.c_str(), "rb");
  if (!data) return true;
  using namespace RandomAccessLZWBuffer;
  std::unique_ptr<CRandomAccessPackedBufferBase> buffer;
  if (header & HEADER_TWO_BYTES) buffer = std::make_unique<CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>>();
  else buffer = std::make_unique<CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>>();
  std::string name;
  // Fills in the packed file's name derived from the data file; the data file itself is only read.
  GetPackedFileName(m_sDataFile, name, true);
  const bool ok = buffer->PackFileToFile(name, data, m_nCount, uint16_t(header));
  std::fclose(data);
  return ok;
}

// Asks its questions first, then changes settings, then works. The scoped objects are undone in
// reverse order on each way out, so a new one has to be placed with regard to those it depends on.
uint8_t TGenerationDriver::Run() {
  m_pStart = m_Problem.GetStartChessboard();
  if (!m_pStart) return GENERATION_FAILED;
  TGlobalRegisterContainer* container = Container();
  if (!container) return GENERATION_FAILED;
  container->ReleaseRegisters(false);
  // Stands before smallTempRegister and so ends after it: both quota updates meet the small
  // register, and the user's records stay out of them.
  const TGenerationTemporaryRegister generationRegister(m_Problem);
  bool bPackedOff = false, bDiskOff = false;
  if (g_nUseDataPackedForRandomAccess.load()) {
    const TMessageAnswer answer = CurrentHost().MessageBox(
        QuestionCaption(),
        SelectLangText("Włączona jest opcja korzystania z danych spakowanych \"random access\" (ini: "
                       "UseDataPackedForRandomAccess), która spowalnia proces generowania danych.\nCzy chcesz "
                       "kontynuować?\n\nUWAGA: Wybierz CANCEL, aby kontynuować ze zmienionym ustawieniem wymuszającym "
                       "rozpakowanie plików do pamięci",
                       "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - it "
                       "slows down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to "
                       "continue with changed setting to force unpack data to memory (for better performance)",
                       "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - it "
                       "slows down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to "
                       "continue with changed setting to force unpack data to memory (for better performance)"),
        TMessageButtons::YesNoCancel, TMessageAnswer::No);
    // No ends the generation before a setting is touched, Yes keeps the slow option, and Cancel
    // goes on with it switched off for the length of this run.
    if (answer == TMessageAnswer::No) return GENERATION_STOPPED;
    bPackedOff = answer == TMessageAnswer::Cancel;
  }
  if (g_bGlobalRegisterForceDiskAccess.load()) {
    const TMessageAnswer answer = CurrentHost().MessageBox(
        QuestionCaption(),
        SelectLangText("Włączona jest opcja korzystania z danych z dysku (ini: GlobalRegisterForceDiskAccess), która "
                       "ZNACZNIE spowalnia proces generowania danych.\nCzy chcesz kontynuować?\n\nWybierz CANCEL, aby "
                       "kontynuować ze zmienioną wartością parametru (ładowanie danych do pamięci)",
                       "There is an option on to use data from disk (ini: GlobalRegisterForceDiskAccess) that "
                       "significatly slows down data generation.\nDo you want to continue?\n\nSelect CANCEL to "
                       "continue with adjusted value of the parameter (to load data into memory)",
                       "There is an option on to use data from disk (ini: GlobalRegisterForceDiskAccess) that "
                       "significatly slows down data generation.\nDo you want to continue?\n\nSelect CANCEL to "
                       "continue with adjusted value of the parameter (to load data into memory)"),
        TMessageButtons::YesNoCancel, TMessageAnswer::No);
    if (answer == TMessageAnswer::No) return GENERATION_STOPPED;
    bDiskOff = answer == TMessageAnswer::Cancel;
  }
  if (!g_wsPrecalcPath.empty() &&
      !Ask(SelectLangText("Włączona jest dodatkowa PrecalcPath = ", "There is an additional PrecalcPath = ",
                          "Існує додатковий PrecalcPath = ") +
           g_wsPrecalcPath + SelectLangText("\nCzy chcesz kontynuować?", "\nDo you want to continue?", "\nПродовжити?")))
    return GENERATION_STOPPED;
  // Settings the questions switched off, and the generation's memory quota,
  // hold until the generation ends.
  TScopedValue<std::atomic<uint8_t>, uint8_t> packedOff(
      g_nUseDataPackedForRandomAccess, bPackedOff ? uint8_t(0) : g_nUseDataPackedForRandomAccess.load());
  TScopedValue<std::atomic<uint8_t>, uint8_t> diskOff(g_bGlobalRegisterForceDiskAccess,
                                                      bDiskOff ? uint8_t(0) : g_bGlobalRegisterForceDiskAccess.load());
  // Nine tenths of the physical memory; dividing first keeps the product from overflowing.
  TScopedValue<std::atomic<uint64_t>, uint64_t> quota(g_nPrecalculatedDataQuotaBytes,
                                                      GetTotalPhysicalMemory() / 10 * 9);
  TSmallTemporaryRegister smallTempRegister(m_Problem);
  // The levels set the plies the searches count, the run mode and the start
  // position's heuristics; they are the user's again afterwards. The
  // stipulation the window shows and saves is not touched.
  TScopedValue<std::atomic<uint16_t>, uint16_t> plies(m_Problem.m_nSearchPlies, m_Problem.m_nSearchPlies.load());
  // Saved here because SetUp overwrites the run mode. The heuristics below are saved before SetUp
  // for the same reason.
  TScopedValue<uint8_t, uint8_t> solveMode(m_Problem.m_nSolveMode, m_Problem.m_nSolveMode);
  TScopedValue<TSpecialHeuristics, TSpecialHeuristics> heuristics(m_pStart->m_SpecialHeuristics,
                                                                  m_pStart->m_SpecialHeuristics);
  TScopedValue<decltype(m_pStart->m_HeurParams), decltype(m_pStart->m_HeurParams)> heurParams(
      m_pStart->m_HeurParams, m_pStart->m_HeurParams);
  TSingleQueenModeRestore singleQueenMode(m_pStart->m_pSearchData);
  g_GenerationErrors.Clear();
  container->ReleaseRegisters(false);
  const std::string type = m_pStart->GetPositionType();
  // Before SetUp, whose memory limit depends on whether the container is held.
  container->HoldRegisters(type, true);
  // Declared last and so undone first: the hold ends while the generation's settings are still in
  // force. It keeps its own copy of the type for that call.
  struct TEndHold {
    TGlobalRegisterContainer* m_pContainer;
    std::string m_sType;
    ~TEndHold() { m_pContainer->HoldRegisters(m_sType, false); }
  } endHold{container, type};

  if (const uint8_t setUp = SetUp(); setUp != GENERATION_DONE) return setUp;
  // Types over fixed squares are filled by their own routine, which needs the two square lists;
  // the resume and the level loop below are for standard types.
  if (m_Reg.IsCustom()) return GenerateLevelByLevel(m_Reg, m_Problem, m_Fixed, m_KeyedPawns, m_Progress);
  if (const uint8_t resumed = Resume(); resumed != GENERATION_DONE) return resumed;
  // A resumed generation works on the container's register from its first level on, like any level
  // after a save.
  if (m_nLevel > 1 && ReloadLookup() != GENERATION_DONE) return GENERATION_FAILED;
  for (;;) {
    // Reached by a resume past the last level, or by a two-bit generation that has used up its
    // levels.
    if (m_nLevel > m_nHighestLevel) return m_bTwoBit ? FinishTwoBit() : Finish();
    uint64_t resolved = 0;
    bool allResolved = true;
    const uint8_t result = RunLevel(resolved, allResolved);
    // The unfinished level is not saved. The files still hold the last complete one, and a later
    // start resumes from it.
    if (result == GENERATION_STOPPED) {
      GiveBackLookup();
      return GENERATION_STOPPED;
    }
    if (result != GENERATION_DONE) {
      GiveBackLookup();
      return Fail();
    }
    // Each level is saved before the next begins, so an interruption costs one level at most.
    if (SaveLevel() != GENERATION_DONE || ReloadLookup() != GENERATION_DONE) return GENERATION_FAILED;
    // A repeated level finds nothing new: only a level computed for the
    // first time may end the generation.
    const bool exhausted = resolved == 0 && m_nLevel != m_nRepeatedLevel && int(m_nLevel) > m_nBoundLevel + 2;
    if (m_bTwoBit) {
      // Needs no settling pass, as a pair of 0 already means that no mate was found. Level 255
      // ends the generation early when it left no position open.
      if (exhausted || (m_nLevel == FINAL_LEVEL && allResolved)) return FinishTwoBit();
      ++m_nLevel;
      continue;
    }
    if (m_nLevel == FINAL_LEVEL) return Finish();
    // Jumps over the levels that would find nothing: if level 40 is exhausted, level 255 comes
    // next and turns the open values into 0, and its save leads to Finish.
    if (exhausted) m_nLevel = FINAL_LEVEL;
    else ++m_nLevel;
  }
}

}  // namespace

// The register must outlive the call but need not hold the data afterwards: the result is in the
// files, and the buffer is freed at the first reload. Returns one of the GENERATION_ codes.
uint8_t GeneratePrecalculatedData(TGlobalRegister& reg, TProblem& problem, const TGenerationProgress& progress,
                                  const TGenerationOptions& options) {
  return TGenerationDriver(reg, problem, progress, options).Run();
}
