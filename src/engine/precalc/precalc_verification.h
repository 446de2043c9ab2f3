#pragma once
// The verification and repair of precalculated data: every index of the
// register of one position type is decoded, its mate is recomputed one move
// deep from the stored values of the successor positions, and every
// disagreement is written to the type's failure log; where the user agrees
// (and the stored value is no mate, or a mate longer than the recomputed
// one) the value is repaired in memory and in the data file. The check runs
// as a parallel loop over the indexes on the physical cores.
//
// Beside it: the check of the data on disk, type by type, which lists the
// types whose data are missing and may verify all the others.

#include <atomic>
#include <cstdint>
#include <string>

class TChessboard;
class TProblem;

// The tool asks nothing and writes nothing (the check of the data on disk).
extern std::atomic<uint8_t> g_bPrecalcVerifyBatch;
// The faults found by the last verification that reached its check.
extern std::atomic<uint64_t> g_nPrecalcVerifyFaults;
// Set while the parallel check runs: the waiting window polls faster.
extern std::atomic<uint8_t> g_bPrecalcToolBusy;

// The data to check: completely generated, or a partial generation whose
// stored "no mate" may stand for any mate of its longest length or more.
enum class TPrecalcVerifyMode : uint16_t { Complete = 0, Partial = 1 };

enum class TPrecalcVerifyResult : int64_t { Checked = 0, Abandoned = 1 };

// Verifies the register of the displayed position's type (the problem's
// position shown on the board). With a main window the work runs on a
// thread of its own (1 MiB stack) while this thread works off the window's
// messages; the result is then Checked.
TPrecalcVerifyResult VerifyAndFixPrecalculatedData(TPrecalcVerifyMode mode);
// The same on the calling thread, for a given problem and displayed
// position.
TPrecalcVerifyResult VerifyAndFixPrecalculatedData(TProblem& problem, TChessboard& displayed, TPrecalcVerifyMode mode);

// The names of a type's failure logs in the current directory.
std::string PrecalcFailureLogName(const std::string& letters, bool bSecondPass);

// The check of the data on disk: every type of three to seven men, group by
// group (men, with or without pawns); for each group the types without
// data are listed and the user asked whether to go on. With bVerify every
// type that has data is verified in batch mode, from the first type on, or
// with a start position from its type on.
void VerifyPrecalculatedData(bool bVerify, const TChessboard* start);

// The window's commands: the verification of the shown position's type
// (complete or partial data) as the running problem with its registers
// held; and the check of the data on disk, after asking whether to verify
// too, or verifying from the shown position's type on (resume).
void VerifyShownPositionType(TPrecalcVerifyMode mode);
void VerifyPrecalculatedDataOnDisk(bool bResume);
