// The check of a register's values when it is loaded: every position of the
// register's material is decoded and its stored mate is recomputed one move
// deep from the stored values of the positions after it, by the rules the
// generator stores them with. The seal of a data file only shows that the
// file is whole; a file altered and sealed anew passes it, but not this
// check, and a register whose values all agree with their successors holds
// the true mate lengths by those rules (by induction on the length: a stored
// mate is a mate of at most that length, a true mate is stored with its
// length). A register too large to check at load, or one whose successors'
// data are missing, is used as it is and marked unchecked.

#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "platform/parallel_arena.h"
#include "platform/system.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"
#include "registers/global/register_search_moves.h"
#include "registers/rests_on.h"

std::atomic<uint32_t> g_nRawRegisterLoads{0};
std::atomic<uint64_t> g_nLoadCheckMaxIndexes{LOAD_CHECK_MAX_INDEXES};

namespace {

// The plies the decoded positions are given: deep enough that the light move
// makers judge them as the generator does.
constexpr uint16_t CHECK_PLIES = 13;
constexpr uint64_t CHECK_GRAIN = 4096;
// The stop test is asked between pieces of this many positions (about 5 ms
// of one core).
constexpr uint64_t STOP_LOOK_INDEXES = 256;

// No index at all: the check found no fault.
constexpr uint64_t NO_FAULT = UINT64_MAX;

// A file changed in the last seconds may change again without a new change
// time: it is not remembered.
constexpr int64_t SETTLED_NS = int64_t(2) * 1000 * 1000 * 1000;
constexpr size_t MAX_REMEMBERED = 1024;

int64_t Nanoseconds(const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

std::mutex g_CheckedMutex;
std::set<TDataFileIdentity> g_Checked;

// Refused files, and the files the user was told about, by path and
// identity. A refusal is remembered at once: a false memory could only keep
// a file out, never let one in.
using TNamedFile = std::pair<std::string, TDataFileIdentity>;
std::mutex g_RefusedMutex;
std::set<TNamedFile> g_Refused, g_Told;

thread_local const TLoadStopTest* t_pLoadStop = nullptr;

}  // namespace

const TLoadStopTest* CurrentLoadStopTest() { return t_pLoadStop; }

TLoadStopScope::TLoadStopScope(const TLoadStopTest* stop) : m_pOuter(t_pLoadStop) { t_pLoadStop = stop; }

TLoadStopScope::~TLoadStopScope() { t_pLoadStop = m_pOuter; }

TDataFileIdentity DataFileIdentityOf(const struct stat& status) {
  return {int64_t(status.st_dev), int64_t(status.st_ino), int64_t(status.st_size), Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

TDataFileIdentity DataFileIdentityOf(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return {};
  return DataFileIdentityOf(status);
}

bool WereValuesChecked(const TDataFileIdentity& identity) {
  if (identity == TDataFileIdentity{}) return false;
  std::lock_guard lock(g_CheckedMutex);
  return g_Checked.contains(identity);
}

void RememberValuesChecked(const TDataFileIdentity& identity) {
  if (identity == TDataFileIdentity{}) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (Nanoseconds(now) - identity[4] < SETTLED_NS) return;
  std::lock_guard lock(g_CheckedMutex);
  if (g_Checked.size() >= MAX_REMEMBERED) g_Checked.clear();
  g_Checked.insert(identity);
}

bool WasDataFileRefused(const std::string& path, const TDataFileIdentity& identity) {
  std::lock_guard lock(g_RefusedMutex);
  return g_Refused.contains({path, identity});
}

void TellDataFileNotUsed(const std::string& path, const TDataFileIdentity& identity, const std::string& text) {
  {
    std::lock_guard lock(g_RefusedMutex);
    if (g_Told.size() >= MAX_REMEMBERED) g_Told.clear();
    if (!g_Told.insert({path, identity}).second) return;
  }
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"), text, TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

bool RefuseDataFile(const std::string& path, const TDataFileIdentity& identity, const std::string& text) {
  {
    std::lock_guard lock(g_RefusedMutex);
    if (g_Refused.size() >= MAX_REMEMBERED) g_Refused.clear();
    g_Refused.insert({path, identity});
  }
  TellDataFileNotUsed(path, identity, text);
  return false;
}

TRawRegisterLoads::TRawRegisterLoads() {
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  g_nRawRegisterLoads.fetch_add(1);
}

TRawRegisterLoads::~TRawRegisterLoads() {
  g_nRawRegisterLoads.fetch_sub(1);
  // What was loaded unchecked is read again, with the check, by the next user.
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(true);
}

void TGlobalRegister::NoteUncheckedRead() const {
  NoteRunRestsOn(RESTS_ON_UNCHECKED_DATA);
}

// The copies of one check: a register read from disk is copied once, by the
// first worker that reads it, and a successor's register stays in use until
// the check ends, so that its address names it meanwhile. A register that
// cannot be held or copied is read as it is. The copies are the check's own
// memory (a few megabytes for the largest type checked) and go with it.
class TDiskValueCopies {
 public:
  explicit TDiskValueCopies(const TGlobalRegister& own) : m_Own(own) {}
  ~TDiskValueCopies() {
    for (TGlobalRegister* reg : m_vHeld) m_pContainer->GiveBack(reg, false);
  }
  TDiskValueCopies(const TDiskValueCopies&) = delete;
  TDiskValueCopies& operator=(const TDiskValueCopies&) = delete;

  // Null: read the register as it is.
  const std::vector<uint8_t>* CopyOf(TGlobalRegister& reg) {
    std::lock_guard lock(m_Mutex);
    const auto [entry, added] = m_mapCopies.try_emplace(&reg);
    std::optional<std::vector<uint8_t>>& copy = entry->second;
    if (added && Hold(reg)) {
      try {
        if (std::vector<uint8_t> values; reg.CopyValuesFromDisk(values)) copy = std::move(values);
      } catch (const std::bad_alloc&) {
      }
    }
    return copy ? &*copy : nullptr;
  }

 private:
  bool Hold(TGlobalRegister& reg) {
    if (&reg == &m_Own) return true;
    if (!m_pContainer || !m_pContainer->TryMarkInUse(&reg)) return false;
    m_vHeld.push_back(&reg);
    return true;
  }

  const TGlobalRegister& m_Own;
  TGlobalRegisterContainer* const m_pContainer = g_pGlobalRegisterContainer;
  std::mutex m_Mutex;
  std::map<const TGlobalRegister*, std::optional<std::vector<uint8_t>>> m_mapCopies;
  std::vector<TGlobalRegister*> m_vHeld;
};

int16_t TCheckValueReader::Read(TGlobalRegister& reg, uint64_t index) {
  if (!reg.HasOpenDataFile()) return reg.ReadValueOfIndex(index);
  auto known = std::find_if(m_vKnown.begin(), m_vKnown.end(),
                            [&reg](const TKnown& entry) { return entry.m_pRegister == &reg; });
  if (known == m_vKnown.end()) known = m_vKnown.insert(m_vKnown.end(), TKnown{&reg, m_Copies.CopyOf(reg)});
  return known->m_pValues ? reg.ReadValueOfIndexIn(*known->m_pValues, index) : reg.ReadValueOfIndex(index);
}

TRegisterValueCheck CheckRegisterValues(TGlobalRegister& reg, uint64_t maxIndexes, const TLoadStopTest& stop) {
  TRegisterValueCheck result;
  if (reg.IsCustom() || reg.m_bTwoBitStore || reg.IsBeingGenerated()) return result;
  if (!reg.HasOpenDataFile() && !reg.m_pData && !reg.GetPackedBuffer()) return result;
  const uint64_t count = reg.GetPositionCount();
  if (count == 0 || count > maxIndexes) return result;
  const std::string letters = PositionTypeLetters(reg.m_Type);
  const bool pawns = reg.m_bHasPawns;
  TDiskValueCopies copies(reg);
  tbb::enumerable_thread_specific<TCheckValueReader> readers([&copies] { return TCheckValueReader(copies); });

  tbb::enumerable_thread_specific<TOwnedChessboard> boards([&letters] {
    TOwnedChessboard board;
    board->m_nPass = EXACT_PASS;
    board->m_SpecialHeuristics = 0;
    board->InitForGenerator(letters);
    return board;
  });
  // The position of the index as a root of its own; false for no placement,
  // an illegal one, or Black in check with White to move.
  const auto place = [&reg, pawns](uint64_t index, TChessboard& board) {
    if (!(pawns ? reg.DecodeIndexWithPawns(index, board) : reg.DecodeIndexWithoutPawns(index, board))) return false;
    board.m_pParent = nullptr;
    board.m_LastMove = TMove{};
    board.m_nMoves = board.m_nRootMoves = CHECK_PLIES;
    return board.RecomputeCheckersAndKingEdge() && board.m_BlackKingChecker == CHECKER_NONE;
  };
  std::atomic<uint64_t> fault{NO_FAULT};
  std::atomic<bool> missing{false};
  const auto recordFault = [&fault](uint64_t index) {
    uint64_t none = NO_FAULT;
    fault.compare_exchange_strong(none, index);
  };
  auto checkRange = [&](uint64_t first, uint64_t last) {
    TChessboard& board = *boards.local();
    TCheckValueReader& values = readers.local();
    for (uint64_t index = first; index < last; ++index) {
      if (fault.load(std::memory_order_relaxed) != NO_FAULT) return;
      const int16_t stored = values.Read(reg, index);
      // Finished data know every position: an unknown value is refused like
      // a wrong one, else the positions before it would agree with "no
      // mate" claimed on its account. Once a successor's data are missing
      // the check can confirm nothing more, but it still looks for these.
      if (stored == REGISTER_VALUE_UNKNOWN) {
        if (place(index, board)) return recordFault(index);
        continue;
      }
      if (missing.load(std::memory_order_relaxed) || !place(index, board)) continue;
      int16_t computed;
      try {
        computed = int16_t(MateLengthFromSuccessorsOrThrow(board, reg, values));
      } catch (const TMissingSuccessorData&) {
        missing = true;
        continue;
      } catch (const std::string&) {
        missing = true;
        continue;
      }
      if (computed != stored) return recordFault(index);
    }
  };
  const int cores = int(std::max<uint64_t>(1, GetProcessorCount(/*logical=*/false, /*useCache=*/true)));
  tbb::task_arena arena(cores);
  std::atomic<bool> stopped{false};
  const auto isStopped = [&] {
    if (!stopped.load(std::memory_order_relaxed) && stop && stop()) stopped = true;
    return stopped.load(std::memory_order_relaxed);
  };
  // The loads of successors' data that a worker starts obey the same stop.
  TParallelJoin join;
  const auto checkPieces = [&](const tbb::blocked_range<uint64_t>& range) {
    const TParallelJoin::TBody body(join);
    const TLoadStopScope scope(stop ? &stop : nullptr);
    for (uint64_t first = range.begin(); first < range.end() && !isStopped(); first += STOP_LOOK_INDEXES)
      checkRange(first, std::min(range.end(), first + STOP_LOOK_INDEXES));
  };
  arena.execute([&] {
    const TParallelJoin::TWait wait(join);
    tbb::parallel_for(tbb::blocked_range<uint64_t>(0, count, CHECK_GRAIN), checkPieces);
  });
  const uint64_t faultIndex = fault.load();
  if (faultIndex != NO_FAULT) {
    result.m_Verdict = TRegisterValueCheck::Disagrees;
    result.m_nIndex = faultIndex;
    TCheckValueReader& values = readers.local();
    result.m_nStored = values.Read(reg, faultIndex);
    TChessboard& board = *boards.local();
    if (place(faultIndex, board)) {
      result.m_sFEN = board.GetFEN(false);
      if (result.m_nStored == REGISTER_VALUE_UNKNOWN) return result;
      try {
        result.m_nComputed = int16_t(MateLengthFromSuccessorsOrThrow(board, reg, values));
      } catch (...) {
        result.m_nComputed = 0;
      }
    }
    return result;
  }
  if (stopped.load()) {
    result.m_Verdict = TRegisterValueCheck::Stopped;
    return result;
  }
  result.m_Verdict = missing.load() ? TRegisterValueCheck::NotChecked : TRegisterValueCheck::Agrees;
  return result;
}

std::string RegisterValueFaultText(const std::string& path, const TRegisterValueCheck& check) {
  const auto moves = [](int16_t plies) {
    return plies <= 0 ? std::string("no mate") : "mate in " + std::to_string(plies / 2 + 1);
  };
  const std::string position = "position " + std::to_string(check.m_nIndex) +
                               (check.m_sFEN.empty() ? std::string() : " (" + check.m_sFEN + ")");
  const std::string fault =
      check.m_nStored == REGISTER_VALUE_UNKNOWN
          ? "the value of " + position + " is unknown (not generated), which finished data never hold"
          : "the stored value of " + position + " is " + moves(check.m_nStored) + ", but the positions after it give " +
                moves(check.m_nComputed);
  return path + ": " + fault +
         ". The file was altered or generated wrongly; it was not used.\n\nGenerate the data of this position type "
         "again.";
}
