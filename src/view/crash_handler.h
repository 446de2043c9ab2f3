#pragma once
// The crash handler: a fatal signal of any thread (an access violation, a
// stack overflow, an illegal instruction, a division by zero, a bus error,
// an abort) or a C++ exception that nobody caught ends the program with a
// crash log in the current folder: the exception, the registers, the call
// stack, the engine's run state and the positions of the problem. The
// desktop program then shows the report helper, which offers to send a
// short report to the maker's server; the console program prints the
// message. The program ends with exit code 1. The setting
// UseSystemCrashHandler leaves the signals to the system.
//
// Once the program log's path is given, the crash also leaves its reason
// there ("Program crash (Access Violation, crash_log_....log)"). A crash log
// that cannot be created is said so there and on standard error, in the
// desktop program too: a crash never goes without a trace.
//
// The handler runs in the failing thread, on its alternate signal stack
// (TSignalStack), and writes with write(2) from fixed buffers.

#include <cstdint>
#include <string>

struct TCrashHandlerOptions {
  // The report helper run as "helper LOG QUERY"; empty: none.
  std::string m_sReportHelper = {};
  // The message goes to standard error (the console program).
  bool m_bConsole = false;
};
void InstallCrashHandler(const TCrashHandlerOptions& options);
// The program log the handler appends its line to; empty: none.
void SetCrashHandlerProgramLog(const std::string& path);

// Exception codes, as the crash log names them.
constexpr uint32_t CRASH_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t CRASH_STACK_OVERFLOW = 0xC00000FD;
constexpr uint32_t CRASH_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t CRASH_INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t CRASH_FLOAT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr uint32_t CRASH_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr uint32_t CRASH_CPP_EXCEPTION = 0xE06D7363;

const char* GetExceptionCodeName(uint32_t code);
// The code of a signal: a segmentation fault near the stack pointer is a
// stack overflow; a signal without a code of its own gives its number,
// which is named "Unknown Exception".
uint32_t CrashCodeOf(int signal, int signalCode, uintptr_t faultAddress, uintptr_t stackPointer);

// The report request: "cfg/report.php?&ver=8.0.0&mb=N,FEN&b=N,FEN", the FEN
// texts percent-encoded; 0 and nothing for a missing position.
std::string CrashReportQuery(int startMoves, const char* startFen, int currentMoves, const char* currentFen);
