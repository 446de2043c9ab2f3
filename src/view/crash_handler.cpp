/*
 * Turns a fatal signal or an uncaught C++ exception into a crash log in the current folder, a line
 * in the program log and a message or helper program for the user, then ends the process.
 * InstallCrashHandler copies what the handler needs into fixed globals before it hooks the
 * signals. OnFatalSignal and OnTerminate both lead to HandleUnhandledException, which writes the
 * log section by section through TSafeWriter and passes the positions it found on to BuildQuery.
 * The handler path keeps its text in fixed buffers, because the crashed thread may hold the
 * allocator's lock.
 */
#include "view/crash_handler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <mutex>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/signal_stack.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "view/view_state.h"

namespace {

// SIGABRT is here so that a direct abort() or a failed assert also leaves a log; an uncaught
// exception arrives through OnTerminate instead.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A fault this close to the stack pointer ran off the stack.
constexpr uintptr_t STACK_OVERFLOW_REACH = 64 * 1024;
// Deeper stacks are cut here, which also bounds the log after a runaway recursion.
constexpr int MAX_FRAMES = 64;
constexpr size_t PATH_BYTES = 1024;
// GetFENToBuffer is given no size, so this must hold the longest FEN and its terminating zero.
constexpr size_t FEN_BYTES = 256;
constexpr const char* DASHES = "-----------------------------------\n";

// Taken at start-up: the handler allocates nothing.
char g_szExecutable[PATH_BYTES];
// Empty means there is no helper to start, and the crash message goes to standard error.
char g_szHelper[PATH_BYTES];
// Empty means no program log line is written.
char g_szProgramLog[PATH_BYTES];
bool g_bConsole = false;
// Seconds to add to UTC, for example 3600 for UTC+1. It is kept because localtime_r may take the C
// library's time zone lock, which a handler must not wait for.
long g_nUtcOffsetSeconds = 0;
// Set by the first crash and never cleared, since the process ends with it.
std::atomic<bool> g_bCrashing{false};

// Lines of text into a descriptor, from a fixed buffer.
class TSafeWriter {
 public:
  // The descriptor is borrowed: the writer flushes to it but never closes it, so the owner must
  // flush or destroy the writer before closing.
  explicit TSafeWriter(int descriptor) : m_nDescriptor(descriptor) {}
  ~TSafeWriter() { Flush(); }
  TSafeWriter& Text(const char* text) {
    while (*text) Put(*text++);
    return *this;
  }
  // Digits are collected from the lowest up and put out in reverse, padded with zeros to
  // minDigits. 0x1A2B with the default of 8 gives "00001A2B"; a longer value is printed whole, up
  // to 16 digits.
  TSafeWriter& Hex(uint64_t value, int minDigits = 8) {
    char digits[16];
    int count = 0;
    // The body runs once even for 0, so that zero still yields a digit.
    do {
      digits[count++] = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value && count < 16);
    for (int i = count; i < minDigits; ++i) Put('0');
    while (count) Put(digits[--count]);
    return *this;
  }
  TSafeWriter& Dec(int64_t value) {
    if (value < 0) {
      Put('-');
      // Adding 1 before negating keeps the lowest int64_t in range: it becomes 2^63 - 1 as a
      // signed number, and the last 1 is added unsigned.
      return Unsigned(uint64_t(-(value + 1)) + 1);
    }
    return Unsigned(uint64_t(value));
  }
  TSafeWriter& Unsigned(uint64_t value) {
    // The largest uint64_t has 20 decimal digits, so the array cannot overflow.
    char digits[20];
    int count = 0;
    do {
      digits[count++] = char('0' + value % 10);
      value /= 10;
    } while (value);
    while (count) Put(digits[--count]);
    return *this;
  }
  // Keeps only the last two digits: 7 gives "07" and 123 gives "23". The value must not be
  // negative.
  TSafeWriter& TwoDigits(int value) {
    Put(char('0' + value / 10 % 10));
    Put(char('0' + value % 10));
    return *this;
  }
  // A write may take only part of the buffer, so it goes on from where the last one stopped. The
  // buffer is emptied even after a failure: text that cannot be written is dropped, and the
  // handler can go on.
  void Flush() {
    size_t done = 0;
    while (done < m_nUsed) {
      const ssize_t written = ::write(m_nDescriptor, m_aBuffer + done, m_nUsed - done);
      if (written <= 0 && errno != EINTR) break;
      if (written > 0) done += size_t(written);
    }
    m_nUsed = 0;
  }

 private:
  void Put(char c) {
    // Flushing before the store keeps the index inside the buffer, and lets a text of any length
    // pass through the 512 bytes.
    if (m_nUsed == sizeof m_aBuffer) Flush();
    m_aBuffer[m_nUsed++] = c;
  }
  int m_nDescriptor;
  char m_aBuffer[512];
  size_t m_nUsed = 0;
};

// A C string of fixed room.
struct TFixedText {
  // Not terminated until the first Add, so a text must be built with at least one Add, even of an
  // empty string, before it is read.
  char m_aText[PATH_BYTES];
  size_t m_nLength = 0;
  // Keeps the text terminated after each call. What does not fit in the 1023 usable bytes is cut
  // silently.
  TFixedText& Add(const char* text) {
    while (*text && m_nLength + 1 < sizeof m_aText) m_aText[m_nLength++] = *text++;
    m_aText[m_nLength] = 0;
    return *this;
  }
  TFixedText& AddNumber(int64_t value) {
    char digits[24];
    int count = 0;
    const bool bNegative = value < 0;
    uint64_t magnitude = bNegative ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    do {
      digits[count++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (bNegative) Add("-");
    char text[2] = {0, 0};
    while (count) {
      text[0] = digits[--count];
      Add(text);
    }
    return *this;
  }
  // Percent-encodes every byte outside letters, digits and "-_.~", so "8/8 w" becomes "8%2F8%20w".
  // The byte is taken as unsigned, because a negative char would give a wrong index into the hex
  // digits.
  TFixedText& AddEncoded(const char* text) {
    for (; *text; ++text) {
      const unsigned char c = static_cast<unsigned char>(*text);
      const bool bPlain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
      if (bPlain) {
        const char plain[2] = {char(c), 0};
        Add(plain);
      } else {
        const char encoded[4] = {'%', "0123456789ABCDEF"[c >> 4], "0123456789ABCDEF"[c & 15], 0};
        Add(encoded);
      }
    }
    return *this;
  }
};

// The civil date of a day count from 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  // Moves day 0 to 1 March of year 0. Counting years from March puts the leap day last, so month
  // lengths follow one formula. Traced for day 0: 719468 gives era 4, dayOfEra 135080, yearOfEra
  // 369, dayOfYear 306 and monthIndex 10, which is day 1, month 1, year 369 + 1600 + 1 = 1970.
  days += 719468;
  // Division in C++ rounds towards zero, so a negative count is shifted first to round down. An
  // era is 400 years, or 146097 days.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February belong to the March-based year before, so they add one.
  year = int(yearOfEra + era * 400 + (month <= 2));
}

// The local time now, by the offset taken at start-up.
struct TLocalTime {
  int m_nYear = 0, m_nMonth = 0, m_nDay = 0;
  int64_t m_nSeconds = 0;  // of the day
};

TLocalTime LocalTimeNow() {
  const int64_t local = int64_t(time(nullptr)) + g_nUtcOffsetSeconds;
  // Rounds down for times before 1970 too: -1 gives day -1 and second 86399, not day 0 and second
  // -1.
  const int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
  TLocalTime now;
  now.m_nSeconds = local - days * 86400;
  CivilFromDays(days, now.m_nYear, now.m_nMonth, now.m_nDay);
  return now;
}

// "crash_log_%Y-%m-%d_%H-%M-%S.log", local time; "_2" and on for a second
// crash in the same second. Created exclusively, never through a link.
int CreateCrashLog(TFixedText& name) {
  // The time is read once, so every attempt shares the same stem and only the suffix changes.
  const TLocalTime now = LocalTimeNow();
  const int year = now.m_nYear, month = now.m_nMonth, day = now.m_nDay;
  const int64_t seconds = now.m_nSeconds;
  struct TTwoDigits {
    char m_aText[3];
  };
  // The digits are returned by value in a struct. That temporary lives until the end of the whole
  // expression, long enough for Add to copy them.
  auto two = [](int value) { return TTwoDigits{{char('0' + value / 10 % 10), char('0' + value % 10), 0}}; };
  TFixedText stem;
  stem.Add("crash_log_").AddNumber(year).Add("-").Add(two(month).m_aText).Add("-").Add(two(day).m_aText).Add("_");
  stem.Add(two(int(seconds / 3600)).m_aText).Add("-").Add(two(int(seconds / 60 % 60)).m_aText).Add("-");
  stem.Add(two(int(seconds % 60)).m_aText);
  // Suffixes run from "_2" to "_99". Only an existing name leads to another try; any other error,
  // such as a folder without write permission, returns at once with a negative descriptor.
  for (int attempt = 1; attempt < 100; ++attempt) {
    name = stem;
    if (attempt > 1) name.Add("_").AddNumber(attempt);
    name.Add(".log");
    const int descriptor = ::open(name.m_aText, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// Without a context, as after std::terminate, or on a processor other than x86-64, all registers
// are printed as zero, so the layout of the log stays the same.
void WriteRegisters(TSafeWriter& log, const ucontext_t* context) {
  uint64_t r[9] = {};
  uint32_t segments[6] = {};
#if defined(__x86_64__)
  if (context) {
    const greg_t* g = context->uc_mcontext.gregs;
    // Must keep the order of the names array below, as values and names are matched by index
    // alone.
    const int order[9] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RBP, REG_RDI, REG_RIP, REG_RSI, REG_RSP};
    for (int i = 0; i < 9; ++i) r[i] = uint64_t(g[order[i]]);
    const uint64_t csgsfs = uint64_t(g[REG_CSGSFS]);
    segments[0] = uint32_t(csgsfs & 0xFFFF);          // CS
    segments[3] = uint32_t((csgsfs >> 32) & 0xFFFF);  // FS
    segments[4] = uint32_t((csgsfs >> 16) & 0xFFFF);  // GS; DS, ES and SS are not kept: 0
  }
#endif
  const char* names[9] = {"RAX", "RBX", "RCX", "RDX", "RBP", "RDI", "RIP", "RSI", "RSP"};
  log.Text("General Purpose & Control Registers:\n");
  for (int i = 0; i < 9; ++i) {
    log.Text(names[i]).Text(": 0x").Hex(r[i]).Text(i % 3 == 2 ? "\n" : ", ");
  }
  log.Text("\nSegment Registers:\n");
  const char* segmentNames[6] = {"CS", "DS", "ES", "FS", "GS", "SS"};
  for (int i = 0; i < 6; ++i) log.Text(segmentNames[i]).Text(": 0x").Hex(segments[i]).Text(i % 3 == 2 ? "\n" : ", ");
}

// The mapped file that holds an address, and the address's offset from the
// start of the file's first mapping (its load address), found in
// /proc/self/maps with open(2) and read(2) alone: the loader's own lookup
// (dladdr) takes a lock that another thread may hold.
struct TModuleOfAddress {
  // The zeroed buffer matters: strncpy copies at most one byte less than its size, so the last
  // byte remains the terminator.
  char m_szPath[PATH_BYTES] = "";
  uintptr_t m_nOffset = 0;
};

// One line of /proc/self/maps: "start-end perms offset dev inode path".
struct TMapsLine {
  uintptr_t m_nStart = 0, m_nEnd = 0, m_nFileOffset = 0;
  // Points into the line that was parsed, so it is valid only until that buffer is filled again.
  const char* m_pPath = nullptr;  // empty for an anonymous mapping
};

// Reads lower-case hex, as the kernel prints it, and leaves the cursor on the first other
// character. False means there was no digit at all.
bool ParseHex(const char*& cursor, uintptr_t& value) {
  const char* begin = cursor;
  value = 0;
  for (;; ++cursor) {
    const char c = *cursor;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + uintptr_t(digit);
  }
  return cursor != begin;
}

// Skips one word and the spaces after it. At the end of the text it stays on the terminator, which
// is how a line without a path ends up with an empty one.
void SkipField(const char*& cursor) {
  while (*cursor && *cursor != ' ') ++cursor;
  while (*cursor == ' ') ++cursor;
}

bool ParseMapsLine(const char* text, TMapsLine& line) {
  const char* cursor = text;
  if (!ParseHex(cursor, line.m_nStart) || *cursor++ != '-' || !ParseHex(cursor, line.m_nEnd)) return false;
  while (*cursor == ' ') ++cursor;
  SkipField(cursor);  // permissions
  if (!ParseHex(cursor, line.m_nFileOffset)) return false;
  while (*cursor == ' ') ++cursor;
  SkipField(cursor);  // device
  SkipField(cursor);  // inode
  line.m_pPath = cursor;
  return true;
}

// Walks the mappings in address order and stops at the one that holds the address. Lines are
// gathered in text across reads, since a chunk may end in the middle of a line; an overlong line
// is cut but still consumed up to its newline.
bool FindModuleOfAddress(uintptr_t address, TModuleOfAddress& module) {
  if (!address) return false;
  const int descriptor = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  char chunk[4096];
  char text[PATH_BYTES + 128];
  size_t length = 0;
  uintptr_t base = 0;  // the start of the last mapping of a file from its beginning
  char basePath[PATH_BYTES] = "";
  bool bFound = false;
  while (!bFound) {
    const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count && !bFound; ++i) {
      if (chunk[i] != '\n') {
        if (length + 1 < sizeof text) text[length++] = chunk[i];
        continue;
      }
      text[length] = 0;
      length = 0;
      TMapsLine line;
      if (!ParseMapsLine(text, line) || !*line.m_pPath) continue;
      // Done before the range test, so that an address inside the first mapping itself also gets
      // the right base.
      if (line.m_nFileOffset == 0) {
        base = line.m_nStart;
        std::strncpy(basePath, line.m_pPath, sizeof basePath - 1);
      }
      if (address < line.m_nStart || address >= line.m_nEnd) continue;
      std::strncpy(module.m_szPath, line.m_pPath, sizeof module.m_szPath - 1);
      // With a file loaded at 0x10000 and its code mapped from 0x11000, address 0x11234 gives
      // 0x1234. If the last mapping with file offset 0 belongs to another path, the position in
      // the file is used: start 0x5000 with file offset 0x2000 turns 0x5010 into 0x2010.
      module.m_nOffset = std::strcmp(basePath, line.m_pPath) == 0 ? address - base : address - line.m_nStart + line.m_nFileOffset;
      bFound = true;
    }
  }
  ::close(descriptor);
  return bFound;
}

// One line a frame: "module(+0xOFFSET) [0xADDRESS]", the address alone
// where no file holds it.
void WriteCallStackTrace(TSafeWriter& log) {
  log.Text("\n").Text(DASHES).Text("          Call Stack Trace           \n").Text(DASHES);
  void* frames[MAX_FRAMES];
  const int count = backtrace(frames, MAX_FRAMES);
  for (int i = 0; i < count; ++i) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(frames[i]);
    TModuleOfAddress module;
    if (FindModuleOfAddress(address, module)) log.Text(module.m_szPath).Text("(+0x").Hex(module.m_nOffset, 1).Text(") ");
    log.Text("[0x").Hex(address, 1).Text("]\n");
  }
}

// Takes the shared flags through load(), so T must offer it as std::atomic does. A bool prints as
// 0 or 1.
template <typename T>
void StateLine(TSafeWriter& log, const char* name, const T& value) {
  log.Text(name).Text("=").Dec(int64_t(value.load())).Text("\n");
}

// The names are printed as fixed text, separate from the variables. Some lines have no variable of
// their own: two are always 0 and two repeat g_bWindowReady.
void DumpGlobalStateForCrashLog(TSafeWriter& log) {
  StateLine(log, "g_bIsCurrentProblemRunningOrFinalizing", g_bIsCurrentProblemRunningOrFinalizing);
  StateLine(log, "g_bRegressionTestsPending", g_bRegressionTestsPending);
  StateLine(log, "g_bRegressionsTestsProcPending", g_bRegressionsTestsProcPending);
  StateLine(log, "AnimateSolutionMove_pending", AnimateSolutionMove_pending);
  StateLine(log, "g_bEngineThreadProcRunning", g_bEngineThreadProcRunning);
  StateLine(log, "EngineThreadProc_AuxMate_pending", EngineThreadProc_AuxMate_pending);
  StateLine(log, "EngineThreadProc_BlackMoves_pending", EngineThreadProc_BlackMoves_pending);
  StateLine(log, "g_bBruteForce", g_bBruteForce);
  log.Text("g_bDrawingCurrentChessboard=0\n");
  StateLine(log, "g_bPreparingChessboard", g_bPreparingChessboard);
  log.Text("g_bWMPaintComplete=").Dec(g_bWindowReady ? 1 : 0).Text("\n");
  log.Text("g_bWMPaintPending=0\n");
  log.Text("g_bFirstWMPaintComplete=").Dec(g_bWindowReady ? 1 : 0).Text("\n");
  StateLine(log, "g_bCleaningTempReg", g_bCleaningTempReg);
  StateLine(log, "g_bShowWholeSolution", g_bShowWholeSolution);
  StateLine(log, "g_bVariantAnimationPending", g_bVariantAnimationPending);
  StateLine(log, "g_bStopAnimateVariant", g_bStopAnimateVariant);
  StateLine(log, "g_bStopPending", g_bStopPending);
  StateLine(log, "bRunning", bRunning);
  // Read without the sets' locks: the crashed thread may hold them.
  log.Text("setRunningProblemsIds.size()=").Unsigned(setRunningProblemsIds.size()).Text("\n");
  log.Text("setProblemsBeingStoppedIds.size()=").Unsigned(setProblemsBeingStoppedIds.size()).Text("\n");
}

// The defaults let the report query be built even when no log was opened or no board was read:
// both FENs are then empty and both counts 0.
struct TCrashPositions {
  char m_szStartFen[FEN_BYTES] = "";
  char m_szCurrentFen[FEN_BYTES] = "";
  int m_nStartMoves = 0;
  int m_nCurrentMoves = 0;
};

// The positions of the problem being solved, else of the shown one. Every
// thread that frees, rebuilds or changes a board that may be one of them
// holds the lock of the shown board, so the boards are read only when the
// lock is free: the handler never waits for it, and never reads a board
// another thread is freeing.
TCrashPositions DumpCurrentPositionsForCrashLog(TSafeWriter& log) {
  TCrashPositions positions;
  // Held until the function returns, so both boards stay valid while their FENs are copied into
  // positions.
  std::unique_lock shownLock(g_csShownChessboard, std::try_to_lock);
  if (!shownLock.owns_lock()) {
    log.Text("currentProblem=(not read: another thread was changing the positions)\n");
    return positions;
  }
  // The solving problem comes first because it is the likelier cause of a crash; both pointers may
  // be null.
  TProblem* problem = g_pSolvingProblem.load();
  if (!problem) problem = g_pCurrentProblem.load();
  if (!problem) return positions;
  if (const TChessboard* start = problem->GetStartChessboard()) {
    start->GetFENToBuffer(positions.m_szStartFen, false);
    positions.m_nStartMoves = start->m_nMoves;
    log.Text("currentProblem=").Text(positions.m_szStartFen).Text(",").Dec(start->m_nMoves).Text("\n");
  }
  if (const TChessboard* current = problem->GetCurrentBoard()) {
    current->GetFENToBuffer(positions.m_szCurrentFen, false);
    positions.m_nCurrentMoves = current->m_nMoves;
    log.Text("currentChessboard=").Text(positions.m_szCurrentFen).Text(",").Dec(current->m_nMoves).Text("\n");
  }
  return positions;
}

// The program log's line, in the log's layout ("YYYY-MM-DD hh:mm:ss, PID: "),
// appended in one write; never through a link.
void WriteProgramLogLine(uint32_t code, const TFixedText& crashLog, bool bCrashLog) {
  if (!g_szProgramLog[0]) return;
  // O_APPEND puts the line at the end of the file even if another process has written to it
  // meanwhile.
  const int descriptor = ::open(g_szProgramLog, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (descriptor < 0) return;
  {
    const TLocalTime now = LocalTimeNow();
    // The inner block destroys the writer, and so flushes the line, before the descriptor is
    // closed. The line must stay under the 512-byte buffer to go out in one write.
    TSafeWriter line(descriptor);
    line.Dec(now.m_nYear).Text("-").TwoDigits(now.m_nMonth).Text("-").TwoDigits(now.m_nDay).Text(" ");
    line.TwoDigits(int(now.m_nSeconds / 3600)).Text(":").TwoDigits(int(now.m_nSeconds / 60 % 60)).Text(":");
    line.TwoDigits(int(now.m_nSeconds % 60)).Text(", ").Unsigned(uint64_t(getpid())).Text(": Program crash (");
    line.Text(GetExceptionCodeName(code)).Text(", ");
    line.Text(bCrashLog ? crashLog.m_aText : "no crash log: the current folder took none").Text(")\n");
  }
  ::close(descriptor);
}

// Each position is a move count, a comma and the encoded FEN: 3 and "8/8 w" give "mb=3,8%2F8%20w".
// A comma inside a FEN would be encoded, so the first one always ends the count.
void BuildQuery(TFixedText& query, const TCrashPositions& positions) {
  query.Add("cfg/report.php?&ver=8.0.0&mb=").AddNumber(positions.m_nStartMoves).Add(",");
  query.AddEncoded(positions.m_szStartFen).Add("&b=").AddNumber(positions.m_nCurrentMoves).Add(",");
  query.AddEncoded(positions.m_szCurrentFen);
}

// The order matters: the crash log is finished and closed first, so that the program log can name
// it and the helper can read it. An address of 0 and a null context are accepted and print as
// unknown.
[[noreturn]] void HandleUnhandledException(uint32_t code, uintptr_t address, const ucontext_t* context) {
  // The exchange returns the earlier value, so just one thread gets past this point.
  if (g_bCrashing.exchange(true)) {
    // A second thread crashing meanwhile waits for the first to end the program.
    for (;;) pause();
  }
  TFixedText name;
  const int descriptor = CreateCrashLog(name);
  TCrashPositions positions;
  if (descriptor >= 0) {
    TSafeWriter log(descriptor);
    log.Text("Process File Name: ").Text(g_szExecutable).Text("\n");
    log.Text("Exception Code: 0x").Hex(code).Text(" (").Text(GetExceptionCodeName(code)).Text(")\n");
    TModuleOfAddress module;
    const bool bModule = FindModuleOfAddress(address, module);
    // Only the file name is shown. A mapping without a slash in its name, such as "[vdso]", prints
    // as "?", but its offset is kept.
    const char* moduleName = bModule ? std::strrchr(module.m_szPath, '/') : nullptr;
    log.Text("Exception Address: 0x").Hex(address).Text(" (").Text(moduleName ? moduleName + 1 : "?").Text("+0x");
    log.Hex(bModule ? module.m_nOffset : 0, 1).Text(")\n");
    log.Text("\n").Text(DASHES).Text("           Register Dump           \n").Text(DASHES);
    WriteRegisters(log, context);
    WriteCallStackTrace(log);
    log.Text("\n").Text(DASHES).Text("           Extended Info           \n").Text(DASHES);
    DumpGlobalStateForCrashLog(log);
    positions = DumpCurrentPositionsForCrashLog(log);
    // The writer outlives the close below, so without this flush the last part of the log would be
    // lost. Its destructor then finds nothing left to write.
    log.Flush();
    ::close(descriptor);
  }
  WriteProgramLogLine(code, name, descriptor >= 0);
  TFixedText query;
  BuildQuery(query, positions);
  if (descriptor < 0) {
    // Without a log the helper would have nothing to show: the message goes
    // to standard error, whichever program crashed.
    TSafeWriter message(STDERR_FILENO);
    message.Text("Unhandled exception caught: ").Unsigned(code).Text(" ").Text(GetExceptionCodeName(code));
    message.Text("\n\nNo crash log could be written in the current folder.\n\nProgram will now be terminated.\n");
  } else if (g_bConsole || !g_szHelper[0]) {
    TSafeWriter message(STDERR_FILENO);
    message.Text("Unhandled exception caught: ").Unsigned(code).Text(" ").Text(GetExceptionCodeName(code));
    message.Text("\n\nDetails written to ").Text(name.m_aText).Text("\n\nProgram will now be terminated.\n");
  } else {
    // _Fork runs no fork handlers and takes none of the allocator's locks,
    // which the crashed thread may hold; the child calls only execve and
    // _exit.
    const pid_t helper = _Fork();
    if (helper == 0) {
      char* const arguments[] = {g_szHelper, name.m_aText, query.m_aText, nullptr};
      execve(g_szHelper, arguments, environ);
      // Reached only if execve fails. The child must end here, or it would run on as a second copy
      // of the crashed program.
      _exit(127);
    }
    // The crashed process stays until the helper ends; a wait broken by a signal is repeated. If
    // the fork failed, the program ends without a message, but the log is already written.
    if (helper > 0) {
      int status = 0;
      while (waitpid(helper, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  // Ends all threads at once without running destructors or exit handlers, which could touch the
  // damaged state.
  _exit(1);
}

// Takes the stack and instruction pointers from the interrupted context, not from the handler's
// own frame. On other processors both stay 0: no fault is then classed as a stack overflow, and
// the fault address stands in for the instruction.
void OnFatalSignal(int signal, siginfo_t* info, void* context) {
  const auto* user = static_cast<const ucontext_t*>(context);
  uintptr_t stackPointer = 0, instruction = 0;
#if defined(__x86_64__)
  stackPointer = uintptr_t(user->uc_mcontext.gregs[REG_RSP]);
  instruction = uintptr_t(user->uc_mcontext.gregs[REG_RIP]);
#endif
  const uint32_t code = CrashCodeOf(signal, info->si_code, uintptr_t(info->si_addr), stackPointer);
  HandleUnhandledException(code, instruction ? instruction : uintptr_t(info->si_addr), user);
}

// There is no faulting instruction here, so the address and registers are empty and the call stack
// is the useful part of the log.
[[noreturn]] void OnTerminate() { HandleUnhandledException(CRASH_CPP_EXCEPTION, 0, nullptr); }

// Accepts only arrays of PATH_BYTES. A longer text is cut to 1023 bytes and always terminated.
void CopyInto(char (&target)[PATH_BYTES], const std::string& text) {
  const size_t length = std::min(text.size(), PATH_BYTES - 1);
  std::memcpy(target, text.data(), length);
  target[length] = 0;
}

}  // namespace

// Returns string literals, so it can be called inside the handler and the result never has to be
// freed. Bare signal numbers from CrashCodeOf fall through to the default.
const char* GetExceptionCodeName(uint32_t code) {
  switch (code) {
    case 0x80000001: return "Guard Page";
    case 0x80000002: return "Datatype Misalignment";
    case 0x80000003: return "Breakpoint";
    case 0x80000004: return "Single Step";
    case 0xC0000005: return "Access Violation";
    case 0xC0000006: return "In Page Error";
    case 0xC0000008: return "Invalid Handle";
    case 0xC000001D: return "Illegal Instruction";
    case 0xC0000025: return "Non-continuable Exceptiopn";
    case 0xC0000026: return "Invalid Disposition";
    case 0xC000008C: return "Array Bounds Exceeded";
    case 0xC000008D: return "Float Denormal Operand";
    case 0xC000008E: return "Float Divide By Zero";
    case 0xC000008F: return "Float Inexact Result";
    case 0xC0000090: return "Float Invalid Operation";
    case 0xC0000091: return "Float Overflow";
    case 0xC0000092: return "Float Stack Check";
    case 0xC0000093: return "Float Underflow";
    case 0xC0000094: return "Integer Divide By Zero";
    case 0xC0000095: return "Integer Overflow";
    case 0xC0000096: return "Private Instruction";
    case 0xC00000FD: return "Stack Overflow";
    case 0xE06D7363: return "C++ Exception (using throw)";
    default: return "Unknown Exception";
  }
}

// Signals without a matching code keep their own number, so SIGABRT is logged as 0x00000006,
// "Unknown Exception".
uint32_t CrashCodeOf(int signal, int signalCode, uintptr_t faultAddress, uintptr_t stackPointer) {
  switch (signal) {
    case SIGSEGV: {
      // The larger value comes first because the unsigned difference would wrap. With the stack
      // pointer at 0x7FFC1000, a fault at 0x7FFC0FF8 is 8 bytes away and counts as an overflow;
      // one at 0x10 is far away and is an access violation. A zero on either side means unknown
      // and rules out the overflow.
      const uintptr_t distance = faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
      return faultAddress && stackPointer && distance < STACK_OVERFLOW_REACH ? CRASH_STACK_OVERFLOW
                                                                              : CRASH_ACCESS_VIOLATION;
    }
    case SIGILL: return CRASH_ILLEGAL_INSTRUCTION;
    case SIGBUS: return CRASH_DATATYPE_MISALIGNMENT;
    case SIGFPE:
      if (signalCode == FPE_INTDIV) return CRASH_INTEGER_DIVIDE_BY_ZERO;
      if (signalCode == FPE_FLTDIV) return CRASH_FLOAT_DIVIDE_BY_ZERO;
      return uint32_t(signal);
    default: return uint32_t(signal);
  }
}

// Builds the query through the same BuildQuery as the handler, but returns a std::string and so
// allocates: it is for use outside a crash. Both FENs must be non-null, and each is cut to 255
// bytes.
std::string CrashReportQuery(int startMoves, const char* startFen, int currentMoves, const char* currentFen) {
  TCrashPositions positions;
  positions.m_nStartMoves = startMoves;
  positions.m_nCurrentMoves = currentMoves;
  std::strncpy(positions.m_szStartFen, startFen, FEN_BYTES - 1);
  std::strncpy(positions.m_szCurrentFen, currentFen, FEN_BYTES - 1);
  TFixedText query;
  BuildQuery(query, positions);
  return query.m_aText;
}

// May be called before or after InstallCrashHandler, as the path is read only when a crash
// happens. An empty path turns the line off.
void SetCrashHandlerProgramLog(const std::string& path) { CopyInto(g_szProgramLog, path); }

// Everything the handler reads is filled in before the first sigaction, as a crash may come right
// after it. g_bUseSystemCrashHandler must be set before this call; it then leaves signals and
// terminate as they were.
void InstallCrashHandler(const TCrashHandlerOptions& options) {
  if (g_bUseSystemCrashHandler) return;
  CopyInto(g_szExecutable, GetProcessExecutablePath(GetOwnProcessId()));
  CopyInto(g_szHelper, options.m_sReportHelper);
  g_bConsole = options.m_bConsole;
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  g_nUtcOffsetSeconds = local.tm_gmtoff;
  void* frames[1];
  backtrace(frames, 1);  // loads the unwinder now, not inside a handler
  // Static, so that it outlives this function: the handler may need it at any time until the
  // program ends.
  static TSignalStack mainSignalStack;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  // SA_ONSTACK lets the handler run after a stack overflow, when the normal stack has no room for
  // its frame. Alternate stacks are set per thread, and a thread without one gets the handler on
  // its normal stack. SA_SIGINFO supplies the fault address and the registers.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : FATAL_SIGNALS) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}
