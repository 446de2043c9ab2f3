// The process-wide container of the global registers: find-or-load with one
// loader per type, the use counts that keep a register from being freed
// under a user, the holds of the tools, and the memory quota with its
// least-recently-used release.

#include <algorithm>
#include <mutex>
#include <thread>

#include "app/host.h"
#include "app/settings.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/global/custom/custom_register.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

namespace {

constexpr int MAX_REGISTER_MEN = 7;
constexpr int MAX_NESTED_MEN = 5, MAX_NESTED_MEN_UNPACKED = 4;
constexpr int QUOTA_RELEASE_WALKS = 3;
constexpr TSpecialHeuristics NOT_PLAIN_HEURISTICS =
    SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED;

std::unique_ptr<TGlobalRegisterContainer> g_pOwnedContainer = std::make_unique<TGlobalRegisterContainer>();

// Plies left from which the search may load: for any material, for at most
// two figures, and for at most two figures with a white queen.
struct TDepthGate {
  uint16_t m_nAny, m_nTwoFigures, m_nTwoFiguresWithQueen;
};

bool DepthGateAllows(const TChessboard& position) {
  const bool hasQueen = position.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  const bool plain = !(position.m_SpecialHeuristics & NOT_PLAIN_HEURISTICS) && hasQueen;
  const bool all = position.m_pProblem && (position.m_pProblem->m_nSolveMode & SOLVE_ALL_SOLUTIONS);
  const TDepthGate gate = plain ? (all ? TDepthGate{13, 9, 9} : TDepthGate{19, 15, 15})
                                : (all ? TDepthGate{15, 13, 11} : TDepthGate{21, 19, 17});
  const uint16_t m = position.m_nMoves;
  if (m >= gate.m_nAny) return true;
  if (CountFiguresBesidesKings(position.m_aFigureCounts) > 2) return false;
  return m >= gate.m_nTwoFigures || (hasQueen && m >= gate.m_nTwoFiguresWithQueen);
}

bool NestingGateAllows(const TChessboard& position, int men, bool standard) {
  const TSearchData* data = position.m_pSearchData;
  if (data && (data->m_nProbeNesting || data->m_nScreenNesting))
    return men <= (g_nUseDataPackedForRandomAccess.load() <= 1 ? MAX_NESTED_MEN_UNPACKED : MAX_NESTED_MEN);
  return !standard || men <= MAX_REGISTER_MEN;
}

bool AsksFullLoad(const TChessboard& position) {
  const TSearchData* data = position.m_pSearchData;
  return data && data->m_bFullLoadRequested && data->m_nFullLoadRequests;
}

// A load for a solving run ends when the user or the time limit stops the
// run; a load for the successors' data of a check obeys the stop of the load
// that checks. The tools' loads run to their end.
TLoadStopTest StopTestOfLoad(const TChessboard& position, TRegisterLookup lookup) {
  if (lookup == TRegisterLookup::Tools) return {};
  if (const TProblem* problem = position.m_pProblem)
    return [problem] { return problem->m_bRunActive.load() && problem->m_bStopRequested.load(); };
  if (const TLoadStopTest* outer = CurrentLoadStopTest()) return *outer;
  return {};
}

}  // namespace

TGlobalRegisterContainer* g_pGlobalRegisterContainer = g_pOwnedContainer.get();

uint64_t GlobalRegisterLoadsPending() {
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container) return 0;
  std::lock_guard lock(container->m_csPending);
  return container->m_mapPendingLoads.size();
}

TRegisterKey RegisterKeyOf(const TGlobalRegister& reg) {
  return {reg.m_nTypeCode, reg.IsCustom() ? reg.m_Type : std::string()};
}

TGlobalRegisterContainer::TGlobalRegisterContainer(const TClock& clock) : m_Clock(clock) {}

TGlobalRegisterContainer::~TGlobalRegisterContainer() {
  // At the end of the program nothing reaches the process's container any more.
  if (g_pGlobalRegisterContainer == this) g_pGlobalRegisterContainer = nullptr;
  ReleaseRegisters(false);
  for (TGlobalRegister* reg : m_setRetired) delete reg;
}

// Lookups

TGlobalRegister* TGlobalRegisterContainer::FindCounted(const TRegisterKey& key, bool& found) {
  // The use is counted under the map lock: nothing can free the register
  // between finding and counting it.
  std::lock_guard lock(m_csMap);
  const auto it = m_mapRegisters.find(key);
  found = it != m_mapRegisters.end();
  if (!found || !it->second) return nullptr;
  return TryMarkInUse(it->second) ? it->second : nullptr;
}

TGlobalRegister* TGlobalRegisterContainer::FindLoadedRegister(TPositionTypeCode code) {
  if (code == 0) return nullptr;
  bool found;
  return FindCounted({code, std::string()}, found);
}

bool TGlobalRegisterContainer::IsRegisterLoaded(TPositionTypeCode code) {
  if (code == 0) return false;
  std::lock_guard lock(m_csMap);
  const auto it = m_mapRegisters.find({code, std::string()});
  return it != m_mapRegisters.end() && it->second;
}

TGlobalRegister* TGlobalRegisterContainer::GetRegisterOfPosition(const TChessboard& position) {
  return GetRegisterOfPosition(position, TRegisterLookup::Board);
}

TGlobalRegister* TGlobalRegisterContainer::GetRegisterOfPositionForSearch(const TChessboard& position) {
  return GetRegisterOfPosition(position, TRegisterLookup::Search);
}

TGlobalRegister* TGlobalRegisterContainer::GetRegisterOfPosition(const TChessboard& position, TRegisterLookup lookup) {
  TSquareList64 fixed, keyedPawns;
  TPositionTypeCode code;
  switch (lookup) {
    case TRegisterLookup::Tools:
    case TRegisterLookup::Display: code = position.GetPositionTypeCode(); break;
    case TRegisterLookup::Window: code = position.GetRegisterPositionTypeCodeForWindow(fixed, keyedPawns); break;
    default: code = position.GetRegisterPositionTypeCode(fixed, keyedPawns); break;
  }
  if (code == 0) return nullptr;
  const bool standard = fixed.m_nCount == 0;
  const TRegisterKey key{code, standard ? std::string() : GetCustomPositionType(position, FixedSquareSet(fixed), true)};
  bool found;
  TGlobalRegister* reg = FindCounted(key, found);
  if (found) return reg;
  if (lookup == TRegisterLookup::Search && !DepthGateAllows(position)) return nullptr;
  const int men = CountFiguresBesidesKings(position.m_aFigureCounts) + 2;
  const bool fullLoad = lookup != TRegisterLookup::Tools && AsksFullLoad(position);
  const TLoadStopTest stop = StopTestOfLoad(position, lookup);
  for (;;) {
    reg = FindCounted(key, found);
    if (found) return reg;
    if (lookup == TRegisterLookup::Search && !NestingGateAllows(position, men, standard)) return nullptr;
    if (standard && men > MAX_REGISTER_MEN) return nullptr;
    std::unique_lock load(m_csLoad);
    bool loadedMeanwhile;
    {
      // A load that ended since the look-up above has entered its register
      // and left the pending loads in one step under these locks.
      std::lock_guard map(m_csMap);
      std::lock_guard pending(m_csPending);
      loadedMeanwhile = m_mapRegisters.count(key) != 0;
      if (!loadedMeanwhile && !m_mapPendingLoads.count(key)) {
        m_mapPendingLoads[key] = 0;
        load.release();  // Load leaves the load lock once the register is counted in use
        break;
      }
    }
    load.unlock();
    if (loadedMeanwhile) continue;
    if (stop && stop()) return nullptr;
    m_Clock.Sleep(1);
    if (position.m_pProblem && position.m_pProblem->IsStoppedForAllConfirmed()) return nullptr;
  }
  return Load(position, key, fixed, fullLoad, stop);
}

namespace {

// A register just loaded, before any search reads it: its values are
// checked against their successors (load_check.h), and a register that
// fails is refused with a message naming its file, and its file stays
// refused for the process while it is unchanged. The key is pending and
// no lock is held: the successors' registers are looked up, and loaded, as
// usual. The tools that verify or repair data load without the check, and
// so does the generator its own type's levels (the type it holds). A check
// that a stop ended decides nothing about the data.
enum class TValueCheckEnd : uint8_t { Passed, Refused, Stopped };

TValueCheckEnd PassValueCheck(TGlobalRegister& reg, bool bHeldType, const TLoadStopTest& stop) {
  if (g_nRawRegisterLoads.load() != 0 || bHeldType) return TValueCheckEnd::Passed;
  if (WereValuesChecked(reg.m_aLoadedFileIdentity)) {
    reg.m_bValuesChecked = 1;
    return TValueCheckEnd::Passed;
  }
  const TRegisterValueCheck check = CheckRegisterValues(reg, g_nLoadCheckMaxIndexes.load(), stop);
  if (check.m_Verdict == TRegisterValueCheck::Stopped) return TValueCheckEnd::Stopped;
  if (check.m_Verdict == TRegisterValueCheck::Disagrees) {
    RefuseDataFile(reg.m_sLoadedFrom, reg.m_aLoadedFileIdentity, RegisterValueFaultText(reg.m_sLoadedFrom, check));
    return TValueCheckEnd::Refused;
  }
  reg.m_bValuesChecked = check.m_Verdict == TRegisterValueCheck::Agrees;
  if (reg.m_bValuesChecked) RememberValuesChecked(reg.m_aLoadedFileIdentity);
  return TValueCheckEnd::Passed;
}

}  // namespace

// Entered with the load lock held and the key pending; leaves both. A load
// that a stop ended leaves no entry: the type is loaded again when next asked.
TGlobalRegister* TGlobalRegisterContainer::Load(const TChessboard& position, const TRegisterKey& key,
                                                const TSquareList64& fixed, bool bFullLoad,
                                                const TLoadStopTest& stop) {
  m_nLoadsStarted.fetch_add(1, std::memory_order_relaxed);
  TGlobalRegister* reg = nullptr;
  bool loaded = false, loadLockHeld = true, stopped = false;
  const TLoadStopScope scope(stop ? &stop : nullptr);
  try {
    reg = fixed.m_nCount ? new TGlobalRegister(key.first, position, FixedSquareSet(fixed))
                         : new TGlobalRegister(key.first);
    reg->m_pContainer = this;
    {
      std::lock_guard inUse(m_csInUse);
      m_mapRegistersInUse[reg] = {1, 0, 1};
    }
    m_csLoad.unlock();
    loadLockHeld = false;
    if (reg->LoadSubregister(IsHeld(), bFullLoad)) {
      const TValueCheckEnd end = stop && stop() ? TValueCheckEnd::Stopped
                                                : PassValueCheck(*reg, IsHeldType(reg->m_Type), stop);
      loaded = end == TValueCheckEnd::Passed;
      stopped = end == TValueCheckEnd::Stopped;
    }
  } catch (...) {
    // A type whose register cannot be built or loaded counts as without data.
    if (loadLockHeld) m_csLoad.unlock();
  }
  if (loaded) {
    reg->m_bLoaded = 1;
  } else if (reg) {
    {
      std::lock_guard inUse(m_csInUse);
      m_mapRegistersInUse.erase(reg);
    }
    delete reg;
    reg = nullptr;
  }
  std::lock_guard map(m_csMap);
  std::lock_guard pending(m_csPending);
  if (!stopped) m_mapRegisters[key] = reg;
  m_mapPendingLoads.erase(key);
  return reg;
}

// Uses

bool TGlobalRegisterContainer::TryMarkInUse(TGlobalRegister* reg) {
  std::lock_guard lock(m_csInUse);
  const auto it = m_mapRegistersInUse.find(reg);
  if (it == m_mapRegistersInUse.end()) {
    if (!IsHeld()) return false;
    // Held: handed out uncounted, but the user still holds it.
    m_mapRegistersInUse[reg] = {0, 0, 1};
    return true;
  }
  if (!IsHeld()) ++it->second.m_nCount;
  ++it->second.m_nHolders;
  return true;
}

void TGlobalRegisterContainer::GiveBack(TGlobalRegister* reg, bool bForce) {
  if (!reg) return;
  TGlobalRegister* freed = nullptr;
  {
    std::lock_guard lock(m_csInUse);
    const auto it = m_mapRegistersInUse.find(reg);
    if (it == m_mapRegistersInUse.end()) return;
    if (it->second.m_nHolders > 0) --it->second.m_nHolders;
    if (!IsHeld() || bForce) {
      --it->second.m_nCount;
      it->second.m_nLastAccess = m_Clock.NowMs();
    }
    if (it->second.m_nHolders == 0 && m_setRetired.erase(reg)) {
      m_mapRegistersInUse.erase(it);
      freed = reg;
    }
  }
  delete freed;
}

void TGlobalRegisterContainer::FreeOrRetire(TGlobalRegister* reg) {
  TGlobalRegister* freed = nullptr;
  {
    std::lock_guard lock(m_csInUse);
    const auto it = m_mapRegistersInUse.find(reg);
    if (it != m_mapRegistersInUse.end() && it->second.m_nHolders > 0) {
      m_setRetired.insert(reg);
    } else {
      if (it != m_mapRegistersInUse.end()) m_mapRegistersInUse.erase(it);
      freed = reg;
    }
  }
  delete freed;
}

void TGlobalRegisterContainer::DeleteRegister(TGlobalRegister* reg, bool bForce) {
  if (!reg) return;
  if (!IsHeld() || bForce) {
    for (;;) {
      {
        std::lock_guard lock(m_csInUse);
        const auto it = m_mapRegistersInUse.find(reg);
        if (it == m_mapRegistersInUse.end() || it->second.m_nCount <= 0 || (IsHeld() && !bForce)) break;
      }
      std::this_thread::yield();
    }
  }
  {
    // A register already taken out by another release is not freed twice.
    std::lock_guard map(m_csMap);
    const auto it = std::find_if(m_mapRegisters.begin(), m_mapRegisters.end(),
                                 [reg](const auto& entry) { return entry.second == reg; });
    if (it == m_mapRegisters.end()) return;
    m_mapRegisters.erase(it);
  }
  FreeOrRetire(reg);
}

void TGlobalRegisterContainer::DropRegisterOfPosition(const TChessboard& position) {
  TSquareList64 fixed, keyedPawns;
  const TPositionTypeCode code = position.GetRegisterPositionTypeCode(fixed, keyedPawns);
  if (code == 0) return;
  const TRegisterKey key{code,
                         fixed.m_nCount ? GetCustomPositionType(position, FixedSquareSet(fixed), true) : std::string()};
  // A custom type's file is named by its type alone, while its keys also
  // record which fixed pawns no black officer guards, and that changes with
  // the mobile figures: every register over the file goes, so none keeps
  // older data of it.
  auto sameFile = [&key](const TRegisterKey& other) {
    return key.second.empty() ? other == key : other.second == key.second;
  };
  std::vector<TGlobalRegister*> dropped;
  {
    std::lock_guard map(m_csMap);
    for (auto it = m_mapRegisters.begin(); it != m_mapRegisters.end();) {
      if (!sameFile(it->first)) {
        ++it;
      } else if (!it->second) {
        it = m_mapRegisters.erase(it);
      } else {
        dropped.push_back(it->second);
        ++it;
      }
    }
  }
  // Not under the map lock: the registers' users may look up others meanwhile.
  for (TGlobalRegister* reg : dropped) DeleteRegister(reg, false);
}

void TGlobalRegisterContainer::ReleaseRegisters(bool bKeepInUse) {
  std::unique_lock load(m_csLoad, std::defer_lock);
  for (;;) {
    while (true) {
      {
        std::lock_guard pending(m_csPending);
        if (m_mapPendingLoads.empty()) break;
      }
      std::this_thread::yield();
    }
    load.lock();
    std::lock_guard pending(m_csPending);
    if (m_mapPendingLoads.empty()) break;
    load.unlock();
  }
  std::vector<TGlobalRegister*> released;
  {
    std::lock_guard map(m_csMap);
    std::lock_guard inUse(m_csInUse);
    for (auto it = m_mapRegisters.begin(); it != m_mapRegisters.end();) {
      TGlobalRegister* reg = it->second;
      const auto use = reg ? m_mapRegistersInUse.find(reg) : m_mapRegistersInUse.end();
      const bool used = use != m_mapRegistersInUse.end() && use->second.m_nCount > 0;
      if (bKeepInUse && (!reg || used)) {
        ++it;
        continue;
      }
      if (reg) released.push_back(reg);
      it = m_mapRegisters.erase(it);
    }
  }
  for (TGlobalRegister* reg : released) FreeOrRetire(reg);
}

bool TGlobalRegisterContainer::IsHeldType(const std::string& type) {
  if (!IsHeld()) return false;
  std::lock_guard lock(m_csHold);
  return m_mapHeldTypes.count(type) != 0;
}

void TGlobalRegisterContainer::HoldRegisters(const std::string& type, bool bOn) {
  std::lock_guard lock(m_csHold);
  if (bOn) {
    m_nHoldCount.fetch_add(1);
    ++m_mapHeldTypes[type];
  } else if (m_nHoldCount.load() > 0) {
    m_nHoldCount.fetch_sub(1);
    if (--m_mapHeldTypes[type] <= 0) m_mapHeldTypes.erase(type);
  }
}

// The memory quota

uint64_t TGlobalRegisterContainer::MemoryInUse(const TRegisterKey* excludedKey) {
  uint64_t used = 0;
  for (const auto& [key, reg] : m_mapRegisters)
    if (reg) used += reg->GetDataMemorySize();
  for (const auto& [key, bytes] : m_mapPendingLoads)
    if (!excludedKey || key != *excludedKey) used += bytes;
  return used;
}

// The loaded registers under the map's lock, then the loads under way under
// the load lock: never both at once, so a report never waits on a load.
uint64_t TGlobalRegisterContainer::GetMemoryUsage() {
  uint64_t used = 0;
  {
    std::lock_guard map(m_csMap);
    for (const auto& [key, reg] : m_mapRegisters)
      if (reg) used += reg->GetDataMemorySize();
  }
  std::lock_guard load(m_csLoad);
  std::lock_guard pending(m_csPending);
  for (const auto& [key, bytes] : m_mapPendingLoads) used += bytes;
  return used;
}

// The room left for a load of the key, announcing its bytes; true when the
// bytes fit without a release.
bool TGlobalRegisterContainer::QuotaRoom(uint64_t bytes, const TRegisterKey& key, int64_t& room) {
  const int64_t quota = int64_t(g_nPrecalculatedDataQuotaBytes.load());
  uint64_t used;
  {
    std::lock_guard pending(m_csPending);
    if (const auto it = m_mapPendingLoads.find(key); it != m_mapPendingLoads.end()) it->second = bytes;
    used = MemoryInUse(&key);
  }
  room = quota - int64_t(used);
  if (room >= int64_t(bytes)) return true;
  const uint64_t ws = GetOwnResidentMemoryBytes();
  if (ws < used) {
    room = quota - int64_t((ws + used) / 2);
    return room >= int64_t(bytes);
  }
  return false;
}

void TGlobalRegisterContainer::ShowQuotaRefusal() {
  if (!IsHeld()) return;
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"),
                           "Cannot load subregister: memory quota for data generation exceeded", TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

bool TGlobalRegisterContainer::TestMemoryQuota(uint64_t bytes, const TRegisterKey& key) {
  if (bytes >= g_nPrecalculatedDataQuotaBytes.load()) {
    ShowQuotaRefusal();
    return false;
  }
  int64_t room;
  bool fits;
  {
    std::lock_guard map(m_csMap);
    fits = QuotaRoom(bytes, key, room);
  }
  if (!fits) ShowQuotaRefusal();
  return fits;
}

bool TGlobalRegisterContainer::CheckGenerationMemoryQuota(uint64_t bytes, const TRegisterKey& key) {
  if (bytes >= g_nPrecalculatedDataQuotaBytes.load()) {
    ShowQuotaRefusal();
    return false;
  }
  std::lock_guard map(m_csMap);
  int64_t room;
  if (QuotaRoom(bytes, key, room)) return true;
  int64_t need = int64_t(bytes) - room;
  std::set<TGlobalRegister*> released;
  for (int walk = 0; walk < QUOTA_RELEASE_WALKS && need > 0; ++walk) {
    TLastAccessGroups groups;
    CollectRegistersByLastAccess(groups);
    for (const auto& [access, group] : groups) {
      for (const auto& [reg, info] : group) {
        if (!reg || released.count(reg) || info.m_nUseCount > 0) continue;
        bool pending;
        {
          std::lock_guard lock(m_csPending);
          pending = m_mapPendingLoads.count(RegisterKeyOf(*reg)) != 0;
        }
        if (pending) continue;
        released.insert(reg);
        need -= info.m_nSize;
        DeleteRegister(reg, false);
        if (need <= 0) return true;
      }
    }
  }
  if (need <= 0) return true;
  ShowQuotaRefusal();
  return false;
}

void TGlobalRegisterContainer::CollectRegistersByLastAccess(TLastAccessGroups& out) {
  out.clear();
  std::lock_guard map(m_csMap);
  std::lock_guard inUse(m_csInUse);
  for (const auto& [key, reg] : m_mapRegisters) {
    if (!reg) {
      out[UINT64_MAX][nullptr] = {INT64_MAX, 0, UINT64_MAX, nullptr};
      continue;
    }
    auto [it, added] = m_mapRegistersInUse.try_emplace(reg, TUse{0, 0, 0});
    const TUse& use = it->second;
    out[use.m_nLastAccess][reg] = {int64_t(reg->GetDataMemorySize()), use.m_nCount, use.m_nLastAccess, reg};
  }
}

void TGlobalRegisterContainer::CollectRegisterReport(std::map<std::string, TRegisterInfo>& out) {
  out.clear();
  std::lock_guard map(m_csMap);
  std::lock_guard inUse(m_csInUse);
  for (const auto& [key, reg] : m_mapRegisters) {
    const std::string name = key.first <= LARGEST_DECODED_KEY ? PositionTypeOfCode(key.first)
                                                              : "CustomRegister (details not available)";
    if (!reg) {
      out[name] = {-1, 0, 0, nullptr};
      continue;
    }
    const auto use = m_mapRegistersInUse.find(reg);
    out[name] = {int64_t(reg->GetDataMemorySize()), use == m_mapRegistersInUse.end() ? 0 : use->second.m_nCount,
                 use == m_mapRegistersInUse.end() ? 0 : use->second.m_nLastAccess, reg};
  }
}

// The global-register marking of a position: set when precalculated data of
// its material are loaded or can be loaded, the register given back at once.
bool TChessboard::MarkGlobalRegisterPosition() {
  // A memory ratio of 0 leaves no room for precalculated data.
  TGlobalRegisterContainer* container = g_nMaxMemRatioForPrecalculatedData.load() ? g_pGlobalRegisterContainer : nullptr;
  TGlobalRegister* reg = container ? container->GetRegisterOfPosition(*this) : nullptr;
  SetGlobalRegisterFlag(reg != nullptr);
  TGlobalRegister::TouchLastUse(container, reg, false);
  return reg != nullptr;
}
