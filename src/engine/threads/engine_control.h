#pragma once
// The window's control of the engine: start a thread for the shown position,
// stop, pause, resume and redirect the current problem's run, stop every run
// when the window closes. Called on the window's thread (StartSolving also on
// the regression thread).

#include <cstddef>
#include <cstdint>

#include "problems/files/problem_file.h"

// Starts the engine thread that suits the current problem and the shown
// position (the main solving thread at the start position, the mate search
// or Black's defence further on). bruteForce: BRUTE_FORCE_OFF, BRUTE_FORCE_ON
// or BRUTE_FORCE_HYBRID (engine/run_state.h). Returns 0; nothing relies on it.
int StartSolving(bool bAllSolutions, uint8_t bruteForce);
// Stops the current problem's run and waits, working off the window's
// messages, until its engine thread has finished.
void StopSolving();
// Pauses every thread, or with bOneThread the worker the progress panel
// observes.
void PauseSolving(bool bOneThread);
void ResumeSolving();
// Redirects the search at the level, in plies left as the search counts
// them: the node with that many plies left carries the redirect out, every
// node below it gives up its move. WHOLE_STIPULATION_LEVEL stands for the
// plies the running search counts as the stipulation (TProblem::SearchPlies),
// so that its root gives up its current first move:
// mode REDIRECT_GO_ON goes on with the next root move, REDIRECT_SWAP_WITH_NEXT
// swaps the order with the next, REDIRECT_MOVE_TO_END moves the current root
// move to the end. count 0 or less asks the window for the move to go to.
constexpr uint16_t WHOLE_STIPULATION_LEVEL = 599;
void RedirectSolving(uint16_t level, int16_t owner, uint8_t mode, int8_t count);
// The runs that go on: the problems in the running set that nobody has
// stopped. A run the user stopped may still be winding down; the close
// loses nothing of it, and asks nothing about it.
size_t CountRunsGoingOn(const TProblemCollection& problems);
// Stops every problem of the collection and forgets the running set.
void StopAllProblems(TProblemCollection& problems);
// The window's close: from the first call on no engine thread starts and a
// run that ends presents nothing (g_bWindowClosing); the first call stops
// every problem of the collection, every call the running problems and the
// one shown, since a search that begins another pass or depth sets its
// problem running again. Ends the regression test and the whole-solution
// display. The close calls it at every look while it waits.
void StopEveryRunForClose(TProblemCollection& problems);
// True once the regression test's walk and every engine thread the window
// started have ended; joins those that have.
bool HaveEngineThreadsEnded();

// The threads and levels the host gives a run of the problem: the window's
// for the problem's length (its user's own, else its defaults), none from
// the console. A solve from the window and its regression test run on them
// alike, so that the test's log names what a solve shows.
void TakeHostThreadSetting(TProblem& problem);

// The stack of the main solving thread and the move thread: 2048 bytes per
// ply of the largest odd stipulation not above the plies, at least 1 MiB.
size_t EngineThreadStackBytes(uint16_t plies);

