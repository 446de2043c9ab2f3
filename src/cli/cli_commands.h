#pragma once
// The two commands of corvanel-cli. solve: the problems of a file (or the
// one asked for) solved one after the other in the driver's console mode,
// each result line on standard output as the driver writes it. regress: the
// regression test over the file, each problem also mirrored. Both end with
// "N passed, N failed" when any problem was judged, followed by
// ", N interrupted" when the user stopped runs, which count neither way: the
// run the stop cut and every problem it left unsolved; and regress with
// ", N mirrored run(s) skipped (castling)" when a start position that may
// castle had no mirrored run.
//
// The caller has read the settings; the command's options take precedence
// over them and over the problems' own thread counts for this run.

#include <atomic>
#include <cstdio>
#include <string_view>

#include "cli/cli_arguments.h"
#include "engine/solving/regression.h"

class TChessboard;
class TProblem;

constexpr int CLI_EXIT_OK = 0;
constexpr int CLI_EXIT_FAILED = 1;  // a wrong answer, a time limit, a failed check, an interrupt
// A usage error, a file that cannot be read, an engine error, a result that
// could not be written.
constexpr int CLI_EXIT_ERROR = 2;

struct TCliTally : TRegressionTally {
  bool m_bInterrupted = false;  // the command was stopped
};

int CliExitCode(const TCliTally& tally);

// The command's thread count and levels as the problem's own.
void ApplyCliOverrides(TProblem& problem, const TCliCommand& command);

// Runs solve or regress; the final count goes to out, errors to err. When
// pbInterrupt becomes true the run at hand is stopped and nothing further
// is solved. A result the logs or the database could not keep meanwhile
// (app/unwritten_results.h) makes the status CLI_EXIT_ERROR.
int RunCliCommand(const TCliCommand& command, std::FILE* out, std::FILE* err,
                  const std::atomic<bool>* pbInterrupt = nullptr);
