// The verification and repair of the precalculated data of one type, and
// the check of the data on disk type by type.

#include "engine/precalc/precalc_verification.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "codecs/file_seal.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/files.h"
#include "platform/parallel_arena.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/load_check.h"

// Checks the stored mate lengths of one position type by computing them again from the registers
// of the successor positions, and optionally repairs the value file. VerifyAndFixPrecalculatedData
// settles options through dialogs, loads the register, and has RunCheck spread the indexes over an
// arena; the workers meet in one TPrecalcCheck, where faults are logged, counted and repaired
// under a lock. The second half walks the position types by number of men, lists those without
// data and can verify the others in batch mode, which asks nothing and leaves the value file
// alone. The problem must be in the running state before a check starts, because the workers poll
// it for pause and stop.
std::atomic<uint8_t> g_bPrecalcVerifyBatch{0};
// Carries the fault count out of a finished run: the run may be on another thread, so
// VerifyAsRunningProblem picks the number up here and not from a return value.
std::atomic<uint64_t> g_nPrecalcVerifyFaults{0};
// Set to 1 just before the parallel check and back to 0 at the end of the run; the thread that
// pumps window messages uses it to choose how long to wait between rounds.
std::atomic<uint8_t> g_bPrecalcToolBusy{0};

// The two passes write to different names, so the second can read the first log while it writes
// its own. For the letters "QR" the names are PrecalcFailuresQR.txt and
// PrecalcFailuresQR_pass2.txt.
std::string PrecalcFailureLogName(const std::string& letters, bool bSecondPass) {
  return "PrecalcFailures" + letters + (bSecondPass ? "_pass2" : "") + ".txt";
}

namespace {

constexpr size_t VERIFY_THREAD_STACK_BYTES = 0x100000;
// The move depth, in plies, given to a board before its mate length is computed; the displayed
// board gets it too when its own depth is below MIN_DISPLAYED_PLIES.
constexpr uint16_t VERIFY_PLIES = 13;
constexpr uint16_t MIN_DISPLAYED_PLIES = 5;
constexpr uint32_t VERIFY_TEMP_REGISTER_SLOTS = 16384;
constexpr uint8_t VERIFY_MAX_TEMP_RATIO = 3;
constexpr double VERIFY_PRECALC_MEMORY_SHARE = 0.9;
// At least this many further indexes must be processed between two status line updates, which
// keeps the workers from queueing on the progress lock.
constexpr uint64_t PROGRESS_INDEXES = 500000;
constexpr int HEADER_NO_FILE = 255;
constexpr int FAILURE_LINE_LIMIT = 1024;

void Inform(const std::string& text) {
  CurrentHost().MessageBox(InformationCaption(), text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

TMessageAnswer Ask(const std::string& text, TMessageButtons buttons, TMessageAnswer defaultAnswer) {
  return CurrentHost().MessageBox(QuestionCaption(), text, buttons, defaultAnswer);
}

bool IsStopped(const TProblem& problem) { return problem.GetSolvingState().m_nState == SOLVING_STOP; }

// Fix decisions: repair, leave, or ask at the first fault stored as no mate.
constexpr int8_t FIX_NO = 0, FIX_YES = 1, FIX_ASK = -1;

// What every worker of one run shares.
struct TPrecalcCheck {
  // Counts indexes as they are taken up, including those then skipped as unplaceable, illegal or
  // unlisted, so the percentage runs over the whole index range.
  std::atomic<uint64_t> m_nProcessed{0};
  TProblem* m_pProblem = nullptr;
  TGlobalRegister* m_pRegister = nullptr;
  bool m_bSecondPass = false;
  std::vector<bool> m_vListed;  // second pass: the indexes of the failure log
  std::vector<TOwnedChessboard> m_vPool;  // one board per arena thread
  bool m_bHasPawns = false;
  int16_t m_nMaxPlies = 0;  // partial data: the longest stored mate in plies
  int8_t m_nFix = FIX_NO;   // changed only under m_LogLock
  std::string m_sLetters;
  std::string m_sDataName;
  std::mutex m_LogLock;  // failure lines, counters, repairs
  // m_nFixable counts faults whose new value may replace the stored one, m_nFixed only those that
  // reached the value file; so fixed <= fixable <= faults.
  uint64_t m_nFaults = 0, m_nFixable = 0, m_nFixed = 0;
  FILE* m_pDataFile = nullptr;
  // The width of a value in the file, taken from the file's first byte; it decides both the seek
  // offset and the number of bytes written in a repair.
  bool m_bTwoByte = false;
  bool m_bBackedUp = false;  // the data file was copied before the first repair
  std::atomic<uint64_t> m_nLastReported{0};
  std::mutex m_ProgressLock;
  uint64_t m_nCount = 0;
};

// Keeps a copy of the data file as ".BAK" before its first value changes;
// an older ".BAK" stays.
void BackUpDataFileOnce(TPrecalcCheck& check) {
  if (check.m_bBackedUp) return;
  // Set before the copy is tried, so a failed copy is not tried again at the next repair; the
  // error code overload keeps such a failure from throwing inside a worker.
  check.m_bBackedUp = true;
  std::error_code error;
  std::filesystem::copy_file(check.m_sDataName, check.m_sDataName + ".BAK",
                             std::filesystem::copy_options::skip_existing, error);
}

// One line appended with one write, never through a link planted at the
// log's name.
void AppendFailureLine(const TPrecalcCheck& check, uint64_t index, const std::string& fen, int16_t stored,
                       int16_t computed) {
  // The line has the form index,FEN,stored,computed, with both lengths in plies. The index must
  // stay first, since ReadListedIndexes parses the number in front of the first comma.
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, ",%d,%d\n", stored, computed);
  AppendToFile(PrecalcFailureLogName(check.m_sLetters, check.m_bSecondPass),
               std::to_string(index) + "," + fen + numbers);
}

// Writes one repaired value into the data file; false when any step failed.
bool WriteRepairedValue(TPrecalcCheck& check, uint64_t index, uint16_t value) {
  BackUpDataFileOnce(check);
  const int width = check.m_bTwoByte ? 2 : 1;
  // The value of an index lies at index * width from the start of the file: index 1000 is at byte
  // 1000 with one-byte values and at byte 2000 with two-byte values.
  if (std::fseek(check.m_pDataFile, long(index * width), SEEK_SET) != 0) return false;
  // Low byte first: 300 is written as 44, 1 in a two-byte file. A one-byte file takes only the
  // first element.
  const uint8_t bytes[2] = {uint8_t(value & 0xFF), uint8_t(value >> 8)};
  if (std::fwrite(bytes, 1, width, check.m_pDataFile) != size_t(width)) return false;
  // Flushing at once lets a write error show up here, so the caller counts the repair only when
  // the data left the stdio buffer.
  return std::fflush(check.m_pDataFile) == 0;
}

// Handles one disagreement from start to end under m_LogLock: decision, log line, counters, file
// and memory. The lock is also held while the question is open, so other workers with a fault wait
// for the answer and then use it instead of asking again.
void RecordFault(TPrecalcCheck& check, uint64_t index, const TChessboard& board, int16_t stored, int16_t computed) {
  // The FEN is built before the lock is taken; the board belongs to the calling worker, so this
  // needs no protection and keeps the locked part short.
  const std::string fen = board.GetFEN(false);
  std::lock_guard lock(check.m_LogLock);
  if (check.m_nFix == FIX_ASK && stored == 0)
    check.m_nFix = Ask("Error encountered. Try fix?", TMessageButtons::YesNo, TMessageAnswer::No) ==
                           TMessageAnswer::Yes
                       ? FIX_YES
                       : FIX_NO;
  // A fault counts as correctable when the register has no mate or the recomputed mate is shorter.
  // Stored 9 and computed 7 qualifies; stored 7 with computed 9, or with computed 0, is only
  // logged and counted.
  const bool correctable = stored == 0 || (computed > 0 && computed < stored);
  const bool repairFile = check.m_nFix != FIX_NO && correctable && check.m_pDataFile;
  AppendFailureLine(check, index, fen, stored, computed);
  ++check.m_nFaults;
  if (!correctable) return;
  ++check.m_nFixable;
  // Turns plies into moves, the unit in which the values are kept: a mate in 1 ply gives 1, in 3
  // plies 2, in 9 plies 5.
  const uint16_t moves = uint16_t(computed / 2 + 1);
  if (repairFile && WriteRepairedValue(check, index, moves)) ++check.m_nFixed;
  try {
    // The register in memory takes the new value whether or not the file was written, so even a
    // run that repairs nothing on disk goes on with the corrected mate.
    check.m_pRegister->SetMateByIndex(index, int16_t(moves));
  } catch (const std::string&) {
    // The value stays as it was; the fault is logged.
  }
}

void ReportProgress(TPrecalcCheck& check) {
  const uint64_t processed = check.m_nProcessed.load(std::memory_order_relaxed);
  // Read without the lock as a cheap filter, since this runs for every index that was compared;
  // the lock is taken only once the distance to the last report is reached.
  if (processed - check.m_nLastReported.load(std::memory_order_relaxed) < PROGRESS_INDEXES) return;
  std::lock_guard lock(check.m_ProgressLock);
  check.m_nLastReported = processed;
  char text[160];
  std::snprintf(text, sizeof text, "%0.1f%% (%" PRIu64 " fault(s) found, %" PRIu64 " fixable, %" PRIu64 " fixed)",
                processed * 100.0 / double(check.m_nCount), check.m_nFaults, check.m_nFixable, check.m_nFixed);
  SetStatusText(text);
  CurrentHost().Redraw(TRedrawArea::StatusLine);
}

// Stop ends the run; pause holds the worker.
void WaitWhilePaused(const TProblem& problem) {
  for (;;) {
    const uint8_t state = problem.GetSolvingState().m_nState;
    // The exception leaves the parallel loop and is caught in RunCheck. The text matters:
    // VerifyAndFixPrecalculatedData compares it with "Break loop" to show a cancellation instead
    // of an error.
    if (state == SOLVING_STOP) throw std::string("Break loop");
    if (state == SOLVING_RUN) return;
    // Any state other than stop and run counts as a pause, polled ten times a second, so resuming
    // is noticed within about 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// The body of the parallel loop: one index checked against its successors.
void CheckPrecalculatedIndex(TPrecalcCheck& check, uint64_t index) {
  check.m_nProcessed.fetch_add(1, std::memory_order_relaxed);
  WaitWhilePaused(*check.m_pProblem);
  TGlobalRegister& reg = *check.m_pRegister;
  const int16_t stored = reg.ReadValueOfIndex(index);
  // The second pass rechecks what the first one logged and also every index still stored as no
  // mate; only an unlisted index that has a mate is skipped.
  if (check.m_bSecondPass && !check.m_vListed[index] && stored != 0) return;
  // Gives each arena thread a board of its own: decoding overwrites the board, so two workers must
  // not share one.
  const int slot = tbb::this_task_arena::current_thread_index();
  // The arena has as many threads as the pool has boards; the one-index
  // run calls the body directly on slot 0.
  TChessboard& board = *check.m_vPool[slot < 0 || size_t(slot) >= check.m_vPool.size() ? 0 : size_t(slot)];
  const bool placed =
      check.m_bHasPawns ? reg.DecodeIndexWithPawns(index, board) : reg.DecodeIndexWithoutPawns(index, board);
  // An index that decodes to no position has nothing to compare and is not a fault.
  if (!placed) return;
  board.m_nMoves = board.m_nRootMoves = VERIFY_PLIES;
  // Only legal positions with White to move and Black not in check.
  if (!board.RecomputeCheckersAndKingEdge() || board.m_BlackKingChecker != CHECKER_NONE) return;
  const int16_t computed = int16_t(board.GetMateLengthFromSuccessorRegisters(reg));
  // Besides equality, partial data accept a missing mate that is at least as long as the longest
  // one stored. With m_nMaxPlies 9, stored 0 and computed 9 or 11 agree, while stored 0 and
  // computed 7 is a fault. Complete data have m_nMaxPlies 0, which turns the exception off.
  const bool agrees = computed == stored || (check.m_nMaxPlies > 0 && stored == 0 && computed >= check.m_nMaxPlies);
  if (!agrees) RecordFault(check, index, board, stored, computed);
  ReportProgress(check);
}

// Reads the indexes of a first-pass failure log.
bool ReadListedIndexes(const std::string& log, std::vector<bool>& listed) {
  FILE* in = std::fopen(log.c_str(), "r");
  if (!in) return false;
  char line[FAILURE_LINE_LIMIT];
  while (std::fgets(line, sizeof line, in)) {
    // A line without a comma cannot be a failure entry; strtoll would give 0 for plain text and
    // wrongly list index 0.
    if (!std::strchr(line, ',')) continue;
    const long long index = std::strtoll(line, nullptr, 10);
    // The caller sizes the vector to the position count beforehand; an index outside it, for
    // example from a log of other data, is ignored instead of written out of bounds.
    if (index >= 0 && uint64_t(index) < listed.size()) listed[size_t(index)] = true;
  }
  std::fclose(in);
  return true;
}

// The settings a run changes, given back on every way out.
class TVerifySettings {
 public:
  TVerifySettings()
      : m_nPacked(g_nUseDataPackedForRandomAccess.load()), m_nDisk(g_bGlobalRegisterForceDiskAccess.load()),
        m_nTempRatio(g_nMaxMemRatioForTempReg.load()), m_nTempBudget(g_nTempRegMemoryBudgetMB.load()),
        m_nQuota(g_nPrecalculatedDataQuotaBytes.load()) {}
  ~TVerifySettings() {
    g_nUseDataPackedForRandomAccess = m_nPacked;
    g_bGlobalRegisterForceDiskAccess = m_nDisk;
    g_nMaxMemRatioForTempReg = m_nTempRatio;
    g_nTempRegMemoryBudgetMB = m_nTempBudget;
    g_nPrecalculatedDataQuotaBytes = m_nQuota;
  }

 private:
  uint8_t m_nPacked, m_nDisk, m_nTempRatio;
  uint32_t m_nTempBudget;
  uint64_t m_nQuota;
};

// The storage questions: the data must be in memory. False: the user declined.
bool SettleStorage(bool bBatch) {
  // Yes keeps the slow option, No gives up the run, Cancel switches the option off for this run.
  // Batch mode takes the Cancel path without asking. An option that is already off raises no
  // question.
  const auto settle = [bBatch](std::atomic<uint8_t>& setting, const char* polish, const char* english,
                               const char* ukrainian) {
    if (!setting.load()) return true;
    const TMessageAnswer answer = bBatch ? TMessageAnswer::Cancel
                                         : Ask(SelectLangText(polish, english, ukrainian),
                                               TMessageButtons::YesNoCancel, TMessageAnswer::Cancel);
    if (answer == TMessageAnswer::No) return false;
    if (answer == TMessageAnswer::Cancel) setting = 0;
    return true;
  };
  // The two questions are joined by &&, so a No to the first one ends the matter without the
  // second being shown.
  return settle(g_nUseDataPackedForRandomAccess,
                "Włączona jest opcja korzystania z danych spakowanych \"random access\" (ini: "
                "UseDataPackedForRandomAccess), która spowalnia proces generowania danych.\nCzy chcesz "
                "kontynuować?\n\nUWAGA: Wybierz CANCEL, aby kontynuować ze zmienionym ustawieniem wymuszającym "
                "rozpakowanie plików do pamięci",
                "Option to use compressed data \"random access\" (ini: UseDataPackedForRandomAccess) is on - it "
                "slows down data generation process.\nDo you want to continue?\n\nNOTE: Select CANCEL, to continue "
                "with changed setting to force unpack data to memory (for better performance)",
                "Увімкнено параметр стиснення даних \"із довільним доступом\" (ini: UseDataPackedForRandomAccess), "
                "який уповільнює процес генерації даних. \nБажаєте продовжити?\n\nПРИМІТКА: Виберіть СКАСУВАТИ, "
                "щоб продовжити зі зміненим налаштуванням, щоб розпакувати файли до пам'яті ") &&
         settle(g_bGlobalRegisterForceDiskAccess,
                "Włączona jest opcja korzystania z danych z dysku (ini: GlobalRegisterForceDiskAccess), która "
                "ZNACZNIE spowalnia proces generowania danych.\nCzy chcesz kontynuować?\n\nUWAGA: Wybierz CANCEL, "
                "aby kontynuować ze zmienioną wartością parametru (ładowanie danych do pamięci)",
                "Option to use data from disk (ini: GlobalRegisterForceDiskAccess) without loading to memory is on "
                "- it SIGNIFICANTLY slows down data generation process.\nDo you want to continue?\n\nNOTE: Select "
                "CANCEL to continue wit changed setting (load data to memory for much better performance)",
                "Використання параметрів даних з диска (ini: GlobalRegisterForceDiskAccess) увімкнено, і це "
                "ІЗНАЧНО уповільнює процес генерації даних.\nБажаєте продовжити?\n\nПРИМІТКА: Виберіть СКАСУВАТИ, "
                "щоб продовжити зі зміненим значенням параметра (завантаження даних у пам'ять) ");
}

int8_t AskFixDecision(bool bBatch) {
  // Batch runs only report, so the decision is made without a dialog that would hold up the walk
  // through the types.
  if (bBatch) return FIX_NO;
  switch (Ask("Should program try to fix data, in case an error is encountered?\n\nNote: select CANCEL to ask later",
              TMessageButtons::YesNoCancel, TMessageAnswer::No)) {
    case TMessageAnswer::Yes: return FIX_YES;
    case TMessageAnswer::Cancel: return FIX_ASK;
    default: return FIX_NO;
  }
}

// Must run after TVerifySettings has saved the old values. With 16,000,000,000 bytes of physical
// memory the precalculated data may take 14,400,000,000.
void ShrinkMemoryForTheRun(TProblem& problem) {
  const uint64_t total = GetTotalPhysicalMemory();
  g_nPrecalculatedDataQuotaBytes = uint64_t(VERIFY_PRECALC_MEMORY_SHARE * double(total));
  // Only lowers the ratio: a setting of 2 stays 2, a setting of 5 becomes 3.
  if (g_nMaxMemRatioForTempReg.load() > VERIFY_MAX_TEMP_RATIO) g_nMaxMemRatioForTempReg = VERIFY_MAX_TEMP_RATIO;
  g_nTempRegMemoryBudgetMB = TempRegBudgetMB(total);
  // Comes last because the temporary register has to take up the ratio and budget assigned just
  // above.
  problem.m_tempRegister.UpdateMemoryQuota();
}

// The loader prefers a register's ".lz4" copy (and may take a packed copy)
// over its value file; once the value file is repaired those copies hold the
// old values, so they are moved aside as ".BAK" and the next load reads the
// repaired file.
void SetAsideStaleCopies(const TGlobalRegister& reg) {
  for (const int kind : {REGISTER_FILE_LZ4, REGISTER_FILE_PACKED_LZW, REGISTER_FILE_PACKED_LZ4}) {
    // The names come from the same directory choice as the value file that was repaired, so copies
    // elsewhere are left alone.
    const std::string copy = reg.GetFileName(kind, /*bDetails=*/false, /*bPrecalcPath=*/false);
    if (std::filesystem::exists(copy)) BackupFileAsBak(copy, false);
  }
}

// The parallel check over every index; a std::string thrown by the body
// ends it and is returned.
std::string RunCheck(TPrecalcCheck& check, const TChessboard& displayed) {
  // Counts physical cores, with at least one thread even if the count comes back as 0.
  const int cores = int(std::max<uint64_t>(1, GetProcessorCount(/*logical=*/false, /*useCache=*/true)));
  TSignalStackArena stackedArena(cores);
  tbb::task_arena& arena = stackedArena.Arena();
  check.m_vPool.clear();
  for (int i = 0; i < arena.max_concurrency(); ++i) {
    // Boards are built from the displayed one and its search data, which the caller has checked
    // for null; there is one for every slot the arena can hand out, so current_thread_index stays
    // within the pool.
    check.m_vPool.emplace_back(displayed, *displayed.m_pSearchData);
    TChessboard& board = *check.m_vPool.back();
    board.InitForGenerator(check.m_sLetters);
    // Every decoded position is a root: no move led to it.
    board.m_pParent = nullptr;
    board.m_LastMove = TMove{};
  }
  try {
    // A single index needs no parallel loop and runs on the calling thread with board 0; with a
    // count of 0 neither branch runs and the check ends without a fault.
    if (check.m_nCount == 1) {
      CheckPrecalculatedIndex(check, 0);
    } else if (check.m_nCount > 1) {
      TParallelJoin join;
      arena.execute([&] {
        const TParallelJoin::TWait wait(join);
        // When a body throws, TBB cancels the remaining work and rethrows on the thread that
        // called parallel_for, which is how the reason reaches the catch below. Only std::string
        // is caught; other exception types go on to the caller.
        tbb::parallel_for(uint64_t(0), check.m_nCount, [&](uint64_t index) {
          const TParallelJoin::TBody body(join);
          CheckPrecalculatedIndex(check, index);
        });
      });
    }
  } catch (const std::string& reason) {
    check.m_vPool.clear();
    return reason;
  }
  check.m_vPool.clear();
  return {};
}

}  // namespace

TPrecalcVerifyResult VerifyAndFixPrecalculatedData(TProblem& problem, TChessboard& displayed,
                                                   TPrecalcVerifyMode mode) {
  g_bPrecalcToolBusy = 0;
  const bool batch = g_bPrecalcVerifyBatch.load();
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  // RunCheck dereferences the search data for every pool board, so a board without them is turned
  // away here.
  if (!container || !displayed.m_pSearchData) return TPrecalcVerifyResult::Abandoned;
  CurrentHost().Redraw(TRedrawArea::Window);
  // The values as they are, faults included: the check finds and repairs them.
  TRawRegisterLoads raw;
  problem.m_tempRegister.Resize(VERIFY_TEMP_REGISTER_SLOTS, false);

  TVerifySettings settings;
  // The guard above is already in place, so whatever this switches off comes back even if the user
  // declines the second question.
  if (!SettleStorage(batch)) return TPrecalcVerifyResult::Abandoned;
  if (!g_wsPrecalcPath.empty() && !batch &&
      Ask(SelectLangText("Włączona jest dodatkowa PrecalcPath = ", "There is an additional PrecalcPath = ",
                         "Існує додатковий PrecalcPath = ") +
              g_wsPrecalcPath + SelectLangText("\nCzy chcesz kontynuować?", "\nDo you want to continue?", "\nПродовжити?"),
          TMessageButtons::YesNo, TMessageAnswer::No) != TMessageAnswer::Yes)
    return TPrecalcVerifyResult::Abandoned;
  TPrecalcCheck check;
  check.m_pProblem = &problem;
  check.m_nFix = AskFixDecision(batch);
  ShrinkMemoryForTheRun(problem);
  if (displayed.m_nMoves < MIN_DISPLAYED_PLIES) displayed.m_nMoves = displayed.m_nRootMoves = VERIFY_PLIES;

  // Dropped before the lookup so that the register is fetched anew under the raw loading and the
  // storage settings chosen above.
  container->DropRegisterOfPosition(displayed);
  TGlobalRegister* reg = container->GetRegisterOfPosition(displayed, TRegisterLookup::Display);
  if (!reg) {
    if (!batch) Inform(SelectLangText("Brak informacji o pozycjach tego typu", "No information about positions of this type",
                                      "Інформації про цей вид позиції немає"));
    return TPrecalcVerifyResult::Abandoned;
  }
  TGlobalRegisterUseGuard use(container, reg);
  // A plain copy: the restore at the end gives displayed back its own search data.
  TChessboard shown;
  // Taken before the check and written back after it, so the user sees the same position as
  // before.
  shown = displayed;
  check.m_pRegister = reg;
  check.m_nCount = reg->GetPositionCount();
  check.m_sLetters = PositionTypeLetters(reg->m_Type);
  check.m_sDataName = reg->GetFileName(REGISTER_FILE_VALUES, /*bDetails=*/false, /*bPrecalcPath=*/false);
  const int header = ReadFirstByte(check.m_sDataName);
  // The file is tested for -1 first: as an int, -1 has every bit set and would pass the mask as
  // two-byte data.
  check.m_bTwoByte = header != -1 && (header & HEADER_TWO_BYTES);

  const std::string firstLog = PrecalcFailureLogName(check.m_sLetters, false);
  std::error_code error;
  // For a missing log file_size returns the largest value, which passes "> 0"; the test of error
  // after it is what rules that case out. An empty log does not offer a second pass either.
  if (!batch && std::filesystem::file_size(firstLog, error) > 0 && !error)
    check.m_bSecondPass = CurrentHost().MessageBox(QuestionCaption(),
                                                   "Unempty log file " + firstLog +
                                                       " already exists\nApply second-pass fixes to data?",
                                                   TMessageButtons::YesNo, TMessageAnswer::No) == TMessageAnswer::Yes;
  if (mode == TPrecalcVerifyMode::Partial) {
    std::set<uint64_t> none;
    const int16_t longest = reg->CollectMaxMateIndexes(none, 0, false);
    Inform("Max. mate in the partially generated file is #" + std::to_string(longest));
    // A mate in n moves by White takes 2n - 1 plies: a longest mate of 5 gives 9. Without any
    // stored mate the limit stays 0 and no missing mate is excused.
    check.m_nMaxPlies = longest > 0 ? int16_t(2 * longest - 1) : 0;
  }
  if (check.m_bSecondPass) {
    try {
      // One flag per index of the type, which can be large. If it does not fit in memory the run
      // falls back to the full pass, and the flag cleared here also skips the block below.
      check.m_vListed.assign(size_t(check.m_nCount), false);
    } catch (const std::bad_alloc&) {
      Inform("Not enough memory to run fast second pass - full pass will be run.");
      check.m_bSecondPass = false;
    }
  }
  if (check.m_bSecondPass) {
    const std::string secondLog = PrecalcFailureLogName(check.m_sLetters, true);
    // Failure lines are appended, so an existing second log would end up holding the lines of two
    // runs; the user has to merge it first.
    if (FILE* existing = std::fopen(secondLog.c_str(), "r")) {
      std::fclose(existing);
      Inform("Istnieje plik 2-giego passu " + secondLog + "\n\n Zmerge'uj go ręcznie z plikiem 1-szego passu ");
      return TPrecalcVerifyResult::Abandoned;
    }
    if (!ReadListedIndexes(firstLog, check.m_vListed)) {
      Inform("Cannot open file " + firstLog);
      return TPrecalcVerifyResult::Abandoned;
    }
  }
  // Batch mode writes nothing.
  if (header != HEADER_NO_FILE && !batch) check.m_pDataFile = std::fopen(check.m_sDataName.c_str(), "rb+");
  if (!check.m_pDataFile && check.m_nFix != FIX_NO && !batch) {
    // Without a writable file there is nothing to ask about later, so FIX_ASK is dropped as well;
    // the check itself goes on.
    check.m_nFix = FIX_NO;
    Inform("Cannot open file " + check.m_sDataName +
           " for update.\nAny detected incoherencies will not be fixed.\n\nUse ini option "
           "AskIfSaveAfterDecompressAllToMem in order to create updatable uncompressed precalc file.");
  }

  check.m_bHasPawns = reg->m_bHasPawns;
  g_bPrecalcToolBusy = 1;
  std::string reason = RunCheck(check, displayed);
  if (!reason.empty()) {
    problem.StopAllSolving();
    if (reason == "Break loop") reason = "Cancelled by user";
    if (!batch)
      CurrentHost().MessageBox(SelectLangText("Błąd", "Error", "Помилка"),
                               "Check failed because of the following reason:\n" + reason, TMessageButtons::Ok,
                               TMessageAnswer::Ok);
  }

  // The repaired values file gets its seal anew; without it the file would
  // be refused at the next load.
  if (check.m_pDataFile) {
    // Closed before the file is sealed, so that the seal covers the repaired bytes.
    std::fclose(check.m_pDataFile);
    check.m_pDataFile = nullptr;
  }
  // Only repairs that reached the file count here; corrections made in memory alone leave the
  // file, its seal and its copies as they are.
  if (check.m_nFixed) {
    SetAsideStaleCopies(*reg);
    if (!SealFile(check.m_sDataName) && !batch) Inform("Error writing to file: " + check.m_sDataName);
  }
  char status[160];
  if (IsStopped(problem))
    std::snprintf(status, sizeof status, "Cancelled");
  else
    std::snprintf(status, sizeof status, "Complete (%" PRIu64 " fault(s) found, %" PRIu64 " fixable, %" PRIu64 " fixed)",
                  check.m_nFaults, check.m_nFixable, check.m_nFixed);
  SetStatusText(status);
  displayed = shown;
  if (check.m_pDataFile) std::fclose(check.m_pDataFile);
  // Batch mode leaves the state alone, because VerifyTypeInBatch reads it afterwards to tell a
  // stopped run from a finished one.
  if (!batch) problem.StopAllSolving();
  CurrentHost().Redraw(TRedrawArea::Window);
  g_nPrecalcVerifyFaults = check.m_nFaults;
  g_bPrecalcToolBusy = 0;
  return TPrecalcVerifyResult::Checked;
}

// Runs the check on the current problem and board. With a main window the work goes to a thread of
// its own while this one pumps messages, which keeps the dialogs and the status line alive;
// without a window it runs directly. The function returns only after the worker has ended, so the
// captured pointers need to last no longer than this call.
TPrecalcVerifyResult VerifyAndFixPrecalculatedData(TPrecalcVerifyMode mode) {
  TProblem* problem = g_pCurrentProblem.load();
  TChessboard* displayed = g_pCurrentChessboard.load();
  if (!problem || !displayed) return TPrecalcVerifyResult::Abandoned;
  TEngineHost& host = CurrentHost();
  if (!host.HasMainWindow()) return VerifyAndFixPrecalculatedData(*problem, *displayed, mode);
  std::unique_ptr<TThread> worker =
      TThread::Start([=] { VerifyAndFixPrecalculatedData(*problem, *displayed, mode); }, VERIFY_THREAD_STACK_BYTES);
  while (!worker->Wait(g_bPrecalcToolBusy.load() ? 1 : 0)) host.PumpWindowMessages();
  return TPrecalcVerifyResult::Checked;
}

// The check of the data on disk

namespace {

// Group 6 is 3 men without pawns, group 7 is 3 men with pawns, and so on up to 15, 7 men with
// pawns.
constexpr int FIRST_GROUP = 6, LAST_GROUP = 15;  // men * 2 + (with pawns), 3 to 7 men
// Squares count from a1 = 0 by files, then ranks: f8 is 7 * 8 + 5 = 61, a2 is 8. Seven men leave
// five figures, which fill a2 to e2 and so never reach the kings.
constexpr TSquare SAMPLE_WHITE_KING = 61, SAMPLE_BLACK_KING = 63, SAMPLE_FIRST_FIGURE = 8;  // f8, h8, a2..e2

bool HasPawnLetter(const std::string& letters) { return letters.find_first_of("Pp") != std::string::npos; }

// A position of the type: the kings on f8 and h8, the figures on a2, b2, ...
void PlaceSample(TChessboard& sample, const std::string& letters) {
  TFigureCode squares[64] = {};
  squares[SAMPLE_WHITE_KING] = WHITE_KING;
  squares[SAMPLE_BLACK_KING] = BLACK_KING;
  // For "QR" the queen goes to a2 and the rook to b2. Rank 2 is a legal square for pawns of either
  // colour, so one layout serves every type.
  for (size_t i = 0; i < letters.size(); ++i)
    squares[SAMPLE_FIRST_FIGURE + i] = g_abLetterToFigure[uint8_t(letters[i])];
  sample.SetSquares(squares);
  sample.TryRecalculateFromSquares(false);
}

// A group of position types checked for missing data.
struct TMaterialGroup {
  int men = 0;
  bool bWithPawns = false;
  bool bLast = false;  // no larger group follows
};

std::string MissingDataText(TMaterialGroup group, const std::vector<std::string>& missing) {
  std::string text = SelectLangText("Lista brakujących danych dla pozycji ",
                                    "List of missing precalculated data for positions with ",
                                    "Список відсутніх попередньо розрахованих даних для посад с ") +
                     std::to_string(group.men) + SelectLangText("-bierkowych ", " pieces ", " шахових фігур(и) ") +
                     (group.bWithPawns ? SelectLangText("z pionkami", "with pawns", "з пішаками")
                                 : SelectLangText("bez pionków", "without pawns", "без пішаків")) +
                     ":\n";
  for (size_t i = 0; i < missing.size(); ++i) text += (i ? "; " : "") + missing[i];
  if (!group.bLast)
    text += SelectLangText(
        "\n\nCzy szukać brakujących danych prekalkulowanych dla większej ilości bierek?",
        "\n\nShould program look for missing precalculated data for positions with more pieces?",
        "\n\nЧи потрібно програмі шукати відсутні попередньо розраховані дані для позицій з більшою кількістю частин?");
  return text;
}

// Verifies the shown position's type as the running problem, its registers
// held; the faults found.
uint64_t VerifyAsRunningProblem(TProblem& problem, const std::string& type, TPrecalcVerifyMode mode) {
  SetCurrentProblemRunning(true);
  CurrentHost().RefreshCommands();
  // The workers look at this state before every index: without RUN they would stop at once or wait
  // as if paused.
  problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  // Held from before the check until its fault count has been read, and released with the same
  // type string.
  g_pGlobalRegisterContainer->HoldRegisters(type, true);
  VerifyAndFixPrecalculatedData(mode);
  const uint64_t faults = g_nPrecalcVerifyFaults.load();
  g_pGlobalRegisterContainer->HoldRegisters(type, false);
  SetCurrentProblemRunning(false);
  CurrentHost().RefreshCommands();
  return faults;
}

// One type verified in batch mode; false when the user stopped it.
bool VerifyTypeInBatch(TProblem& problem, TChessboard& displayed, const TChessboard& sample) {
  g_bPrecalcVerifyBatch = 1;
  // The sample stays on the displayed board after the run. When the user stops, that board
  // therefore shows the type in progress, which is what a resumed check takes as its starting
  // point.
  displayed = sample;
  const std::string type = displayed.GetPositionType();
  WriteProgramLog("Starting verification of precalculated data for position type " + type);
  const uint64_t faults = VerifyAsRunningProblem(problem, type, TPrecalcVerifyMode::Complete);
  const bool stopped = IsStopped(problem);
  std::string line = "Verification of precalculated data for position type " + type +
                     (faults ? " complete: " + std::to_string(faults) + " failure(s) detected" : " complete - all OK");
  if (stopped) line += " but stopped by user.";
  WriteProgramLog(line);
  return !stopped;
}

}  // namespace

// Walks the types from 3 to 7 men, collecting those without data and, if asked, verifying the
// rest. With a start position, verification waits until that type is reached, but missing types
// before it are still listed.
void VerifyPrecalculatedData(bool bVerify, const TChessboard* start) {
  TProblem* problem = g_pCurrentProblem.load();
  TChessboard* displayed = g_pCurrentChessboard.load();
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!problem || !displayed || !container) return;
  // Data with faults are listed and verified, not refused.
  TRawRegisterLoads raw;
  bool started = bVerify && !start;
  std::string startType;
  if (start) {
    TChessboard startCopy;  // a plain copy, sharing the search data
    startCopy = *start;
    // Worked out before the loop, since the batch check overwrites the displayed board.
    startType = startCopy.GetRegisterPositionType();
  }
  for (int group = FIRST_GROUP; group <= LAST_GROUP; ++group) {
    // Group 9, for example, gives 4 men with pawns and two letters besides the kings, starting at
    // "QQ".
    const int men = group / 2;
    const bool withPawns = group % 2;
    const int length = men - 2;
    std::string letters(size_t(length), 'Q');
    std::vector<std::string> missing;
    do {
      // Pawnless letters were handled by the group before this one. In a do-while loop, continue
      // jumps to the condition, so NextPositionType still moves on to the next type.
      if (withPawns && !HasPawnLetter(letters)) continue;
      // A plain copy: displayed, which takes the sample, keeps its own search data.
      TChessboard sample;
      sample = *displayed;
      PlaceSample(sample, letters);
      TGlobalRegister* reg = container->GetRegisterOfPosition(sample, TRegisterLookup::Tools);
      if (!reg) {
        // Material that cannot mate has no data by nature, so it is not reported as missing.
        if (!IsMateImpossibleMaterial(letters)) missing.push_back(letters);
        continue;
      }
      // The type has to be read before DeleteRegister below, after which reg must not be used.
      // Once set, started stays true for the remaining types and groups.
      if (bVerify && !started && PositionTypeLetters(reg->m_Type) == startType) started = true;
      TGlobalRegister::TouchLastUse(container, reg, false);
      container->DeleteRegister(reg, false);
      if (!started) continue;
      if (!VerifyTypeInBatch(*problem, *displayed, sample)) return;
      container->ReleaseRegisters(false);
    } while (NextPositionType(length, letters.data(), withPawns));
    // A group with nothing missing leads on to the next without a question; the user is asked only
    // when there is a list to show.
    if (missing.empty()) continue;
    const bool last = group == LAST_GROUP;
    const TMessageAnswer answer =
        CurrentHost().MessageBox(InformationCaption(), MissingDataText({.men = men, .bWithPawns = withPawns, .bLast = last}, missing),
                                 last ? TMessageButtons::Ok : TMessageButtons::YesNo, TMessageAnswer::No);
    if (last || answer != TMessageAnswer::Yes) return;
  }
}

void VerifyShownPositionType(TPrecalcVerifyMode mode) {
  TProblem* problem = g_pCurrentProblem.load();
  TChessboard* displayed = g_pCurrentChessboard.load();
  if (!problem || !displayed || !g_pGlobalRegisterContainer) return;
  // An earlier batch run leaves this flag at 1; it is cleared so that the dialogs appear and
  // repairs are possible.
  g_bPrecalcVerifyBatch = 0;
  CurrentHost().SetIconAnimation(ICON_ANIMATION_START);
  VerifyAsRunningProblem(*problem, displayed->GetPositionType(), mode);
  CurrentHost().SetIconAnimation(ICON_ANIMATION_STOP);
  CurrentHost().Redraw(TRedrawArea::Window);
}

void VerifyPrecalculatedDataOnDisk(bool bResume) {
  TChessboard* displayed = g_pCurrentChessboard.load();
  if (bResume) {
    if (!displayed) return;
    TChessboard start;  // a plain copy, sharing the search data
    start = *displayed;
    // Resuming implies verification, so the question below is skipped.
    VerifyPrecalculatedData(true, &start);
    return;
  }
  const bool verify =
      Ask(SelectLangText("Sprawdzić poprawność danych?\n\n(znacznie spowolni operację - w przypadku wykrycia błędów "
                         "jako rezultat utworzone zostaną logi błędów)",
                         "Should correctness of data be verified?\n\n(it would slow down significantly - in case of "
                         "error detection, error logs will be created)",
                         "Перевірити, чи правильні дані?\n\n(це значно уповільнить роботу - якщо будуть виявлені "
                         "помилки, в результаті будуть створені журнали помилок)"),
          TMessageButtons::YesNo, TMessageAnswer::No) == TMessageAnswer::Yes;
  // Without verification the walk only lists the types that have no data; with it, checking begins
  // at the first type.
  VerifyPrecalculatedData(verify, nullptr);
}
