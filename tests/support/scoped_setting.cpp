/*
 * Takes a snapshot of the program's settings as text, writes it back and lists the differences
 * between two snapshots. Values outside the settings record are reached through pairs of read and
 * write functions kept in one static list. A snapshot stores their texts in the order of that
 * list, and restoring and comparing go by position, so the order must stay the same while the
 * process runs. The environment is held apart as a map from name to value.
 */
#include "support/scoped_setting.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <type_traits>
#include <unistd.h>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/program_log.h"
#include "engine/precalc/precalc_verification.h"
#include "engine/run_state.h"
#include "heuristics/relaxation/relaxation_context.h"
#include "registers/global/load_check.h"
#include "search/threads/worker_ids.h"
#include "view/view_state.h"

namespace {

// A value beside the settings file's keys, read and written as text.
struct TNamedValue {
  // A view, also copied into each snapshot, so the characters must outlive both; the names given
  // here are string literals.
  std::string_view m_Name;
  std::function<std::string()> m_fnRead;
  std::function<void(const std::string&)> m_fnWrite;
};

// The functions hold the atomic by reference, so it must outlive the list. A bool travels as "0"
// or "1", since std::to_string takes it as an integer.
template <class T>
TNamedValue Named(std::string_view name, std::atomic<T>& global) {
  return {name, [&global] { return std::to_string(global.load()); },
          [&global](const std::string& value) {
            // The parser follows the sign of T: stoll reads "-1" back as it was, while stoull
            // takes in unsigned 64-bit values above the range of long long, at which stoll would
            // throw.
            if constexpr (std::is_signed_v<T>)
              global = T(std::stoll(value));
            else
              global = T(std::stoull(value));
          }};
}

TNamedValue Named(std::string_view name, std::filesystem::path& path) {
  return {name, [&path] { return path.string(); }, [&path](const std::string& value) { path = value; }};
}

std::string CountsText(TProcessorCounts counts) {
  return std::to_string(counts.m_nLogical) + "/" + std::to_string(counts.m_nCores);
}

// Tests read these counts from no other thread between two tests.
TNamedValue ProcessorCountsOfTests() {
  return {"processor counts for tests (logical/cores; 0/0 the mask's)",
          [] {
            // The setter returns the counts it replaces, so they are read by putting in 0/0 for a
            // moment and then setting the found ones again.
            const TProcessorCounts set = SetProcessorCountsForTests({0, 0});
            SetProcessorCountsForTests(set);
            return CountsText(set);
          },
          [](const std::string& value) {
            // Undoes CountsText: in "8/4" the slash is at 1, which gives 8 logical processors and
            // 4 cores.
            const size_t slash = value.find('/');
            SetProcessorCountsForTests({std::stoull(value.substr(0, slash)), std::stoull(value.substr(slash + 1))});
          }};
}

TNamedValue CurrentFolder() {
  return {"current folder",
          [] {
            // With an error code a removed current folder reads as an empty path instead of
            // throwing.
            std::error_code ignored;
            return std::filesystem::current_path(ignored).string();
          },
          [](const std::string& value) {
            // TScopedSettings restores from its destructor, where an exception would end the
            // program; a folder that is gone therefore leaves the process where it is.
            std::error_code ignored;
            std::filesystem::current_path(value, ignored);
          }};
}

// The host a test installed goes with the test: one left in force is a
// pointer into a test that has ended.
TNamedValue EngineHost() {
  // The host is kept as its address in decimal, so two snapshots agree when the same object is
  // installed. Nothing here owns it: it must still be alive when the address is written back.
  return {"engine host", [] { return std::to_string(reinterpret_cast<uintptr_t>(&CurrentHost())); },
          [](const std::string& value) { SetCurrentHost(reinterpret_cast<TEngineHost*>(std::stoull(value))); }};
}

// Built at the first call and then shared, so every snapshot sees the same entries in the same
// order. A new value needs just a line here: reading, restoring and comparing all walk this list.
const std::vector<TNamedValue>& OtherValues() {
  static const std::vector<TNamedValue> values = {
      Named("g_nTempRegMemoryBudgetMB", g_nTempRegMemoryBudgetMB),
      Named("g_nSchedulerMemoryBudgetMB", g_nSchedulerMemoryBudgetMB),
      Named("g_nPrecalculatedDataMemoryLimit", g_nPrecalculatedDataMemoryLimit),
      Named("g_bSmallTempRegister", g_bSmallTempRegister),
      Named("g_nTmpRegSaveSizeMB", g_nTmpRegSaveSizeMB),
      Named("g_bTmpRegSaveCompress", g_bTmpRegSaveCompress),
      Named("g_bSecondInstance", g_bSecondInstance),
      Named("g_nEngineThreads", g_nEngineThreads),
      Named("g_bEngineThreadsOfUser", g_bEngineThreadsOfUser),
      Named("g_nSolvingTimeLimitSeconds", g_nSolvingTimeLimitSeconds),
      Named("g_nTimeLimitAllowanceMs", g_nTimeLimitAllowanceMs),
      Named("g_bUseStoredResults", g_bUseStoredResults),
      Named("g_bQuickDefenceAnalysis", g_bQuickDefenceAnalysis),
      Named("g_bBruteForce", g_bBruteForce),
      Named("g_bPromptHeuristicsBeforeStart", g_bPromptHeuristicsBeforeStart),
      Named("g_nThreadsPerLevel", g_nThreadsPerLevel),
      Named("g_nLoadCheckMaxIndexes", g_nLoadCheckMaxIndexes),
      Named("g_bPrecalcVerifyBatch", g_bPrecalcVerifyBatch),
      Named("g_wszStartDirectory", g_wszStartDirectory),
      Named("g_wsProgramLogPath", g_wsProgramLogPath),
      Named("g_wsRelaxationLogPath", g_wsRelaxationLogPath),
      ProcessorCountsOfTests(),
      CurrentFolder(),
      EngineHost(),
  };
  return values;
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    // The first '=' divides name from value, so "A=b=c" gives "A" and "b=c". An entry without one
    // becomes a name with an empty value, and of a repeated name emplace keeps the first.
    const size_t equals = text.find('=');
    variables.emplace(text.substr(0, equals), equals == std::string_view::npos ? "" : text.substr(equals + 1));
  }
  return variables;
}

void RestoreEnvironment(const std::map<std::string, std::string>& saved) {
  // Environment() returns a copy, so unsetenv may change environ while the loop runs. Variables
  // added since the snapshot go first, then each saved one is written over whatever is there.
  for (const auto& [name, value] : Environment())
    if (!saved.contains(name)) unsetenv(name.c_str());
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace

TTestSettings TTestSettings::Current() {
  TTestSettings settings{.m_Keys = TakeSettingsRecord(), .m_vOthers = {}, .m_mapEnvironment = Environment()};
  // The texts are appended in list order, which is what lets Restore and ChangesTo pair them by
  // index.
  for (const TNamedValue& value : OtherValues()) settings.m_vOthers.push_back({value.m_Name, value.m_fnRead()});
  return settings;
}

void TTestSettings::Restore() const {
  // The record goes first, so that whatever restoring it does to the values of the list, their own
  // saved texts have the last word.
  RestoreSettingsRecord(m_Keys);
  // The snapshot must come from Current(): in a default-constructed one m_vOthers is empty and
  // at() throws.
  for (size_t i = 0; i < OtherValues().size(); ++i) OtherValues()[i].m_fnWrite(m_vOthers.at(i).m_sValue);
  // Compared first, so an unchanged environment isn't written at all.
  if (Environment() != m_mapEnvironment) RestoreEnvironment(m_mapEnvironment);
}

std::vector<std::string> TTestSettings::ChangesTo(const TTestSettings& later) const {
  std::vector<std::string> changes;
  // Equal texts leave no entry; a thread count raised from 4 to 8 would read "g_nEngineThreads: 4
  // -> 8".
  const auto note = [&changes](std::string_view name, const std::string& before, const std::string& after) {
    if (before != after) changes.push_back(std::string(name) + ": " + before + " -> " + after);
  };
  for (size_t i = 0; i < m_Keys.m_vNumbers.size(); ++i)
    note(m_Keys.m_vNumbers[i].m_Key, std::to_string(m_Keys.m_vNumbers[i].m_nValue),
         std::to_string(later.m_Keys.m_vNumbers.at(i).m_nValue));
  for (size_t i = 0; i < m_Keys.m_vTexts.size(); ++i)
    note(m_Keys.m_vTexts[i].m_Key, m_Keys.m_vTexts[i].m_sValue, later.m_Keys.m_vTexts.at(i).m_sValue);
  for (size_t i = 0; i < m_vOthers.size(); ++i)
    note(m_vOthers[i].m_Name, m_vOthers[i].m_sValue, later.m_vOthers.at(i).m_sValue);
  // Keeps a variable that is missing apart from one that is set but empty.
  const auto valueIn = [](const std::map<std::string, std::string>& variables, const std::string& name) {
    const auto found = variables.find(name);
    return found == variables.end() ? std::string("(not set)") : found->second;
  };
  // The union of both sides' names, so that added and removed variables are found too. Just the
  // names count here, as insert keeps the earlier value; a new TZ shows as "environment TZ: (not
  // set) -> UTC".
  std::map<std::string, std::string> names = m_mapEnvironment;
  names.insert(later.m_mapEnvironment.begin(), later.m_mapEnvironment.end());
  for (const auto& [name, value] : names)
    note("environment " + name, valueIn(m_mapEnvironment, name), valueIn(later.m_mapEnvironment, name));
  return changes;
}
