#pragma once
// The program's settings: one global per key of the settings file
// "options.ini" (section "chess"), each starting with the value that a
// missing file gives. LoadOptions reads them once at start-up; SaveOptions
// writes back those the options dialog edits. Engine threads read them
// without a lock while the dialog may change them, so each is atomic.
//
// Each key has its range in the file (a flag 0 or 1, a ratio 0 to 100 per
// cent, ...): a value outside it is read as the nearest bound, a flag's or a
// three-way key's as its last choice (as such values always read), and
// LoadOptions warns of it with its line. A flag kept as it is
// (MultithreadingLevels) reads any value other than 0 as 1.
//
// Beside them: the choice of a user text by the interface language, and the
// values that the window's dialogs and start-up checks keep for the engine.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern std::atomic<int32_t> g_nLanguageId;  // 0 Polish, 1 English, 2 Ukrainian; other values show English
extern std::atomic<uint8_t> g_bQuickMode;   // 0 is safe mode
extern std::atomic<uint8_t> g_bWarningOnLichessDataRepetition;  // duplicates in a tablebase cache file
extern std::atomic<int16_t> g_nSchedulerLevels;                  // the key's value plus 1
extern std::atomic<uint8_t> g_bCheckTempRegCoherency;            // report contradictions of exact results
extern std::atomic<uint8_t> g_bCustomScheduler;                  // the program's own scheduler
extern std::atomic<uint8_t> g_bSchedulerThreadPool;              // the scheduler keeps a thread pool
extern std::atomic<int16_t> g_shObserverLevels;                  // kept for the options dialog only
// Moves from the root within which the search asks the online tablebase;
// below 0 the queries are off unless the problem asks for them.
extern std::atomic<int16_t> g_shLichessLevels;
extern std::atomic<uint8_t> g_nWarnAboutSecondInstanceOfProgram;  // 0 silent, 1 status line, 2+ message box
extern std::atomic<uint8_t> g_bPromptHeuristics;
extern std::atomic<uint8_t> g_nMaxMemRatioForTempReg;  // percent of physical memory
extern std::atomic<uint8_t> g_bClearRegisterOnStartSolving;
// A solve whose search read a record of a register loaded from a file
// searches again without the register before its answer is shown; 0 shows
// the first answer, its result line marked as resting on the file.
extern std::atomic<uint8_t> g_bProveAnswersOfLoadedRegister;
extern std::atomic<uint8_t> g_nMaxMemRatioForPrecalculatedData;  // percent; 0 no precalculated data
extern std::atomic<uint8_t> g_bLetAnalyzeTheSameMoveInTwoThreads;
// The pass threads take the first moves that needed the most positions in
// the pass before first; 0: in list order.
extern std::atomic<uint8_t> g_bLongestFirstMovesFirst;
// By default the window runs a problem on every core on one level (while
// the threads help one another at every length, else below mate in eight);
// 0: on the start-up rule's threads and levels at every length.
extern std::atomic<uint8_t> g_bAllCoresBelowMateInEight;
// Problem files are saved twice: without move comments under their name and
// in full under the name with an "x" appended, which is the one read.
extern std::atomic<uint8_t> g_bCommentCompatibilityMode;
extern std::atomic<uint8_t> g_bShowMainVariant;
// A paste in the position-setting mode leaves the mode first, whatever the
// text holds; 0: a position pasted there stays in the mode to be set up
// further, and only moves, played on a legal position, leave it.
extern std::atomic<uint8_t> g_bPasteLeavesSettingMode;
extern std::atomic<uint8_t> g_nUseMainVariantAsSortIndications;  // VARIANT_INDICATIONS_*
// The variants whose moves are added to a problem's own sort indications
// (the setting above and TProblem::m_nUseMainVariantAsSortIndications).
constexpr uint8_t VARIANT_INDICATIONS_OFF = 0;
constexpr uint8_t VARIANT_INDICATIONS_MAIN = 1;  // the main variant
constexpr uint8_t VARIANT_INDICATIONS_ALL = 2;   // every variant
extern std::atomic<uint8_t> g_bLogMoves;                         // full search log
extern std::atomic<uint8_t> g_bRegisterInfoLog;                  // "registerInfo.log"
extern std::atomic<uint8_t> g_bTryRelaxSpecialHeuristicsLog;
extern std::atomic<uint8_t> g_nMinimizeToTray;  // MINIMIZE_TO_TRAY_*
// Whether minimising the window puts it in the tray.
constexpr uint8_t MINIMIZE_TO_TRAY_NEVER = 0;
constexpr uint8_t MINIMIZE_TO_TRAY_ALWAYS = 1;
constexpr uint8_t MINIMIZE_TO_TRAY_WITH_CTRL = 2;  // as every other value: only while Ctrl is held
extern std::atomic<uint8_t> g_nAskForGlobalRegisterRecompression;  // never above the packing below
extern std::atomic<uint8_t> g_nUseDataPackedForRandomAccess;
extern std::atomic<uint8_t> g_bUseGlobalRules;
// The exact pass screens Black's replies in every node of four plies or more
// and keeps the screening's order; by default it orders them statically
// (checks, then captures by value) and screens only above six plies.
extern std::atomic<uint8_t> g_bScreenEveryExactPassNode;
// A run for every key starts with the final pass: the quick pass and the
// passes under special heuristics decide only keys, which the final pass
// decides anyway. 1 runs them first, as a run for one key does.
extern std::atomic<uint8_t> g_bEarlyPassesForEveryKey;
// 1 keeps the temporary register to searches of more than 9 plies; by
// default every search reads and writes it.
extern std::atomic<uint8_t> g_bTempRegisterAboveNinePliesOnly;
// 1 lets a full temporary register add new results while another thread's
// clean-up runs, the earlier rule; its memory may then grow past its budget.
// By default it only updates the results it holds until it has room again.
extern std::atomic<uint8_t> g_bStoreInFullRegister;
// 1 makes a transform of the start position after which a pawn stands on
// the first or the last rank, or Black's king in check with White to move,
// and leaves that impossible position for the user to mend, the earlier
// rule; by default such a transform is refused with a message.
extern std::atomic<uint8_t> g_bTransformsMayMakeIllegalPositions;
// A run for the first key of a problem shorter than this many moves starts
// with the final pass and ends at its first proven key; from this length on
// it runs the quick pass and the passes under special heuristics first. 1
// runs them first at every length.
extern std::atomic<uint8_t> g_nFirstKeyEarlyPassesFromMoves;
// 1 settles first moves from known results before the passes (the quick
// pass, the known-results step) whenever the register was not emptied for
// the run; by default only when it holds results of an earlier run.
extern std::atomic<uint8_t> g_bKnownResultsOnEmptyRegister;
// A white node searches first the move that last mated in a node with as
// many plies left, where it generates that move; 0 keeps its list's order.
extern std::atomic<uint8_t> g_bLastMatingMoveFirst;
// The mate-in-one test tries first the officer's check that mated last,
// where it checks again; 0 tries the checks figure by figure from a1.
extern std::atomic<uint8_t> g_bLastMatingCheckFirst;
// A black node that takes Black's figures one at a time searches first the
// reply that last refuted in a node with as many plies left, where its
// figure still makes it; 0 takes the figures from a1 only.
extern std::atomic<uint8_t> g_bLastRefutationFirst;
extern std::atomic<uint8_t> g_bGlobalRegisterForceDiskAccess;  // precalculated data read from disk
extern std::string g_wsPrecalcPath;  // extra folder of precalculated data; written only by LoadOptions
// ServerUrl: scheme and host of the maker's server (announcements at the
// start, crash reports); empty, the default, asks it nothing. Written only
// by LoadOptions.
extern std::string g_sServerUrl;
// ProblemDatabaseHostY, ...P, ...A, ...M, ...G, ...S: the host of the online
// problem database that the marker letter cites in descriptions (Yacpdb, Pdb,
// Albrecht, Meson, Gameknot, chessStar); the public host when not set.
// Written only by LoadOptions.
std::string GetProblemDatabaseHost(char marker);
// TablebaseUrl: scheme and host of the online endgame tablebase, without a
// path. Query threads read it while a test or a reload may change it, so it
// is read and written whole under a lock.
constexpr const char* DEFAULT_TABLEBASE_URL = "https://tablebase.lichess.ovh";
std::string GetTablebaseUrl();
void SetTablebaseUrl(std::string url);
extern std::atomic<uint8_t> g_bAskIfSaveAfterDecompressAllToMem;
// Read as a flag; the processor rule of the start-up may set 2, which a
// later save writes as it is.
extern std::atomic<uint8_t> g_nMultithreadingLevels;
extern std::atomic<uint8_t> g_bLogToFileTmpRegLoad;  // "TmpRegLoad.log"
extern std::atomic<uint8_t> g_bCustomizedVersion;    // developer switch
extern std::atomic<uint8_t> g_bEnableManualEngineControl;
extern std::atomic<uint8_t> g_bScalingWarningDismissed;
extern std::atomic<uint8_t> g_nUsePredefinedIndications;  // 2 also marks the problems in the window
extern std::atomic<int32_t> g_nAutoSaveMinutes;           // 0: no auto-save
extern std::atomic<int32_t> g_nAutoSaveMB;                // size limit of an auto-saved register; 0: no auto-save
extern std::atomic<uint8_t> g_bExtendedTempRegDetails;
extern std::atomic<uint8_t> g_bAddTestCrashHandlerMenuItem;
extern std::atomic<uint8_t> g_bUseSystemCrashHandler;
// The fewest plies left at which a node within the multithreading levels
// spreads its moves over a level's workers, two fewer in a position of many
// figures (search/threads/level_split.h); 13 splits only mates in seven and
// more.
extern std::atomic<uint8_t> g_nLevelSplitMinPlies;
// A pass thread with no first move left helps the white nodes of the first
// moves still searched (search/threads/helping/); 0: it ends.
extern std::atomic<uint8_t> g_bHelpRunningFirstMoves;
// 1: a pass thread already in the final pass that takes a move another
// thread analyses catches up as in the passes under special heuristics
// before it leaves the move; by default it leaves it at once.
extern std::atomic<uint8_t> g_bCatchUpInFinalPass;
// The stack of a search thread for each ply of its search, in bytes
// (search/threads/worker_ids.h); 2048 gives the smaller stacks of before.
extern std::atomic<int32_t> g_nSearchStackBytesPerPly;

// Memory budgets derived from the physical memory and the ratios above.
extern std::atomic<uint32_t> g_nTempRegMemoryBudgetMB;          // MaxMemRatioForTempReg percent, in MiB
extern std::atomic<uint32_t> g_nSchedulerMemoryBudgetMB;        // always 20 percent, in MiB
extern std::atomic<uint64_t> g_nPrecalculatedDataMemoryLimit;  // MaxMemRatioForPrecalculatedData percent, in bytes

// Reads every setting from the settings file (GetOptionsIniPath) and derives
// the budgets from the machine's physical memory. A missing or unreadable
// file gives the defaults. Warns through the engine host when a full search
// log is on and when AskForGlobalRegisterRecompression exceeds
// UseDataPackedForRandomAccess (which then caps it; the file keeps its value),
// in one warning about the values that are not numbers (each read as its
// leading digits, as ever) and those outside their key's range (each named
// with its line), in one warning naming the keys given more than once with
// the value read (the first), and when the file is refused (a pipe, a device
// or a file above INI_FILE_LIMITS). The file's text is kept: the keys read
// later come from it, and it is read again only after the program writes it.
void LoadOptions();
void LoadOptions(const std::filesystem::path& file, uint64_t totalPhysicalBytes);

// Writes the settings that the options dialog edits; every other key and
// section of the file stays as it is. A failed write is silent.
void SaveOptions();
void SaveOptions(const std::filesystem::path& file);

// Recomputes the three budgets from the current ratios.
void UpdateMemoryBudgets(uint64_t totalPhysicalBytes);
// The temporary registers' budget at the current ratio.
uint32_t TempRegBudgetMB(uint64_t totalPhysicalBytes);

// Keys read or written outside the options dialog, each when it is needed,
// from the text LoadOptions kept.
void SaveLanguageId();               // g_nLanguageId, when the user picks another language
void SaveScalingWarningDismissed();  // "1"
uint32_t ReadLastProcessedMsgId();   // the last announcement of the maker's server shown; 0 none
void SaveLastProcessedMsgId(uint32_t id);
int32_t ReadShortRegTestSeconds();  // time limit of the short regression test
bool ReadRunRegressionTestInLoop();
// The crash handler and the second-instance check of the start come before
// LoadOptions: they read their keys from the settings file itself, each with
// the default and the form LoadOptions gives it, as its global keeps the key.
uint8_t ReadWarnAboutSecondInstanceOfProgram();
int32_t ReadLanguageId();
bool ReadUseSystemCrashHandler();

// The language of the texts this thread makes in every language (TUserText,
// app/user_text.h) while it makes them; -1 at all other times.
extern thread_local constinit int32_t t_nTextLanguage;

// The language SelectLangText picks on this thread: LanguageId, or the one
// a text is being made in.
inline int32_t CurrentTextLanguage() {
  return t_nTextLanguage >= 0 ? t_nTextLanguage : g_nLanguageId.load(std::memory_order_relaxed);
}

// One of three user texts by the current language: 0 Polish, 2 Ukrainian,
// any other value English.
template <class TText>
const TText& SelectLangText(const TText& polish, const TText& english, const TText& ukrainian) {
  switch (CurrentTextLanguage()) {
    case 0: return polish;
    case 2: return ukrainian;
    default: return english;
  }
}

inline const char* SelectLangText(const char* polish, const char* english, const char* ukrainian) {
  return SelectLangText<const char*>(polish, english, ukrainian);
}

// Set while the find dialog solves problems: temporary registers stay small.
extern std::atomic<uint8_t> g_bSmallTempRegister;

// What the save dialog of the temporary register stored last: the size limit
// of the saved register and whether it is compressed.
extern std::atomic<uint32_t> g_nTmpRegSaveSizeMB;
extern std::atomic<uint8_t> g_bTmpRegSaveCompress;

// Set at start-up when another instance of the program was already running.
extern std::atomic<bool> g_bSecondInstance;

// The value in force of every key that LoadOptions reads, by key: a test
// takes the settings it found and gives them back, and its harness tells a
// test that left one changed.
struct TSettingsRecord {
  struct TNumber {
    std::string_view m_Key;
    int32_t m_nValue;  // as the global holds it
    bool operator==(const TNumber&) const = default;
  };
  struct TText {
    std::string m_Key;
    std::string m_sValue;
    bool operator==(const TText&) const = default;
  };
  std::vector<TNumber> m_vNumbers;
  std::vector<TText> m_vTexts;
  bool operator==(const TSettingsRecord&) const = default;
};
TSettingsRecord TakeSettingsRecord();
void RestoreSettingsRecord(const TSettingsRecord& record);
