/*
 * Stores a problem's temporary register on disk and describes the run in an ini file beside it,
 * optionally with a small problem file for the same position. The ini records the position, the
 * kind of run and the id of the writing process; that id later decides whether the register file
 * may be moved to a backup. Descriptions are escaped on writing and unescaped on reading, so that
 * line breaks fit into a single ini value. The ini is read through one helper, which reports an
 * unreadable file once and otherwise lets it pass as an empty document.
 */
#include "problems/solving/auto_save.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "platform/text.h"
#include "problems/problem.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SECTION = "AutoSave";
constexpr int RENAME_RETRIES = 10;

// A hybrid run counts only once it is past its heuristic phase; before that the solve mode
// decides.
bool IsAllSolutionsRun(const TProblem& problem) {
  return problem.m_bBruteForceRun || problem.m_nHybridBruteForcePhase > HYBRID_HEURISTIC_PHASE ||
         (problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS);
}

// The order matters: a brute-force run also satisfies IsAllSolutionsRun, so the narrower words
// must be tested first.
const char* ModeWord(const TProblem& problem) {
  if (problem.m_nHybridBruteForcePhase != HYBRID_OFF) return "HybridBruteForce";
  if (problem.m_bBruteForceRun) return "BruteForce";
  return IsAllSolutionsRun(problem) ? "AllSolutions" : "";
}

// The problem file in text-mode form: carriage return and line feed.
std::string AutoSaveProblemText(const TProblem& problem, const std::string& placement, int moves) {
  // For a brute-force run in 5 moves the first line is "1 #5 BruteForce".
  return "1 #" + std::to_string(moves) + " " + ModeWord(problem) + "\r\n{  FEN: " + placement + "\r\n}\r\n";
}

// The settings of an auto-save. A pipe, a device or a huge file at their name
// reads as a missing file, at once; it is told once while it stays.
TIniDocument ReadAutoSaveIni(const fs::path& iniPath) {
  static std::mutex mutex;
  static std::string refused;  // the file last told of, under mutex
  TIniDocument document;
  const TFileRead read = ReadIniDocument(iniPath, document);
  // The file is read before the lock is taken, so a slow read does not hold up other threads; the
  // lock guards only the remembered name.
  std::lock_guard lock(mutex);
  // A good read or a missing file forgets the refusal, so a later one is reported again. Only one
  // name is remembered, and a refusal of another file replaces it.
  if (read == TFileRead::Done || read == TFileRead::Missing) {
    if (refused == iniPath.string()) refused.clear();
  } else if (refused != iniPath.string()) {
    refused = iniPath.string();
    CurrentHost().Inform("Error", "Error reading file " + iniPath.string() + " (" +
                                      FileReadFailureText(read, INI_FILE_LIMITS) + ")");
  }
  return document;
}

}  // namespace

fs::path GetTmpRegisterFolder() { return g_wszStartDirectory / "SavedTmpRegisterData"; }
fs::path GetProblemTmpRegPath(const std::string& fileName) { return GetTmpRegisterFolder() / fileName; }
fs::path GetAutoSaveTmpRegPath() { return GetTmpRegisterFolder() / "AutoSave.tmpReg"; }
fs::path GetAutoSavePendingPath() { return GetTmpRegisterFolder() / "AutoSavePending.tmp"; }
fs::path GetAutoSaveProblemPath() { return GetTmpRegisterFolder() / "AutoSave.cp"; }
// The ending is appended, not exchanged: "AutoSave.tmpReg" gets "AutoSave.tmpReg.ini".
fs::path GetAutoSaveIniPath(const fs::path& tmpRegPath) { return tmpRegPath.string() + ".ini"; }

// Quiet saves use the size limit of the auto-save, others that of a manual save. A negative
// setting is raised to 0 first, since as an unsigned number -1 would become 4294967295.
uint8_t SaveTemporaryRegisterToFile(TProblem& problem, const std::string& path, bool bCompress, bool bQuiet) {
  const int64_t sizeMB = bQuiet ? g_nAutoSaveMB.load() : int64_t(g_nTmpRegSaveSizeMB.load());
  return problem.m_tempRegister.SaveToFile(path, problem.m_nPlies, uint32_t(std::max<int64_t>(sizeMB, 0)),
                                           {.bCompress = bCompress, .bQuiet = bQuiet});
}

// Needs a current chessboard. The ini is written first, and the problem file follows only when a
// path for it is given.
void WriteAutoSaveIni(const TProblem& problem, const fs::path& iniPath, const fs::path& problemPath) {
  const TChessboard& current = *problem.m_pCurrentChessboard;
  const std::string placement = current.GetFEN(true);
  // Converts plies to moves by integer division: 9 plies give 9 / 2 + 1 = 5 moves, and so do 8.
  const int moves = current.m_nRootMoves / 2 + 1;
  // Set in every hybrid phase, the heuristic one included, whereas the AllSolutions key depends on
  // the phase.
  const bool bBruteForce = problem.m_nHybridBruteForcePhase != HYBRID_OFF || problem.m_bBruteForceRun;
  const uint32_t processId = GetOwnProcessId();
  const std::pair<std::string_view, std::string> keys[] = {
      {"FEN", placement},
      {"Stipulation", std::to_string(moves)},
      {"Description", EscapeIniText(problem.m_wsDescription)},
      {"HybridBruteForce", std::to_string(problem.m_nHybridBruteForcePhase)},
      {"BruteForce", bBruteForce ? "1" : "0"},
      {"AllSolutions", IsAllSolutionsRun(problem) ? "1" : "0"},
      {"MaxMemRatioForPrecalculatedData", std::to_string(g_nMaxMemRatioForPrecalculatedData.load())},
      {"MaxMemRatioPerProblem", std::to_string(g_nMaxMemRatioForTempReg.load())},
      {"ProcessId", std::to_string(processId)},
      {"ProcessFileName", GetProcessProgramPath(processId)},
  };
  // Read first: a file refused there is told, and the write keeps off it.
  ReadAutoSaveIni(iniPath);
  std::vector<TProfileEntry> entries;
  for (const auto& [key, value] : keys) entries.push_back({key, value});
  WriteProfileStrings(iniPath, SECTION, entries);
  if (!problemPath.empty())
    ReplaceFileText(problemPath, Utf8ToCp1250(AutoSaveProblemText(problem, placement, moves)));
}

// A missing file, an unreadable one and a missing key all give an empty description.
std::string ReadAutoSaveDescription(const fs::path& iniPath) {
  return UnescapeIniText(ReadAutoSaveIni(iniPath).Find(SECTION, "Description").value_or(""));
}

// With bOnlyIfOwn the file is moved only when the ini beside it names this process, so the save of
// another running instance stays in place.
void MoveAutoSaveTmpRegToBackup(bool bOnlyIfOwn) {
  const fs::path tmpReg = GetAutoSaveTmpRegPath();
  std::error_code error;
  // The error-code form does not throw; a missing file simply ends the call.
  if (!fs::is_regular_file(tmpReg, error)) return;
  if (bOnlyIfOwn) {
    const std::string owner = ReadAutoSaveIni(GetAutoSaveIniPath(tmpReg)).Find(SECTION, "ProcessId").value_or("");
    if (static_cast<uint32_t>(ParseProfileInt(owner.substr(0, 127))) != GetOwnProcessId()) return;
  }
  const fs::path backup = tmpReg.string() + ".BAK";
  // One backup generation is kept. The old one is removed to make way for the rename, and its
  // absence is no error.
  fs::remove(backup, error);
  RenameFileWithRetry(tmpReg.string(), backup.string(), RENAME_RETRIES);
}

std::string GetProcessProgramPath(uint32_t processId) { return GetProcessExecutablePath(processId); }

// Backslashes are doubled so that a backslash followed by "n" in the text stays distinct from a
// line break. Quotes inside the text are copied unchanged.
std::string EscapeIniText(std::string_view text) {
  std::string value = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\r': value += "\\r"; break;
      default: value += c;
    }
  }
  return value + "\"";
}

// Reverses the escapes only; surrounding quotes are not removed here.
std::string UnescapeIniText(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    // Stepping past the escaped character keeps a doubled backslash before "n" from being read as
    // a line break.
    switch (value[++i]) {
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case '\\': text += '\\'; break;
      // An unknown escape keeps both characters, so a backslash with "t" comes back as it was.
      default: text += '\\', text += value[i];
    }
  }
  return text;
}
