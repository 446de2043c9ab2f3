#pragma once
// What the main window shows and how: the current problem of the open file,
// the displayed position, the play or position-setting mode, and the
// snapshot of the current problem against which its edits are detected
// (what it shows beside them is in shown_state.h). SetCurrentChessboard is
// the one door through which the displayed position changes; the engine
// threads reach it through the host, which runs it on the window's thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/moves/move.h"
#include "problems/files/problem_file.h"
#include "problems/stored_moves.h"
#include "problems/variants/sort_indications.h"
#include "problems/variants/variant.h"
#include "view/shown_state.h"

class TChessboard;

// The id of a scratch problem: never written, skipped by navigation.
constexpr int32_t SCRATCH_PROBLEM_ID = 2147483647;

// The current problem's place in the open file; its end (or a default
// iterator before the first problem is shown) when there is none.
extern TProblemCollection::iterator g_itCurrentProblem;
extern std::atomic<bool> g_bPlayMode;  // false: the start position is being set up
extern bool g_bNewProblem;
extern std::atomic<bool> g_bWindowReady;
extern std::atomic<uint64_t> g_nEngineThreads;  // threads per level of a solve from the window
// The user set the threads or the levels (options dialog, thread icon):
// until then the window's defaults choose them by the problem's length.
extern std::atomic<bool> g_bEngineThreadsOfUser;
extern uint64_t g_nProblemFileGeneration;      // raised at every read of the problem file
// Per problem id, the moves stepped back over; the last is replayed first.
extern std::map<int32_t, std::vector<TMoveWithText>> g_mapRedoMoves;

// The editable fields of the current problem as they were when it was shown.
struct TProblemSnapshot {
  int32_t m_nType = -1;  // -1 a new problem
  int32_t m_nMoves = 0;
  std::string m_wsDescription;
  TFigureCode m_aSquares[64] = {};
  std::map<std::string, TVariant> m_mapVariants;
  TSortIndications m_sortIndications;
  std::string m_wsTmpRegFile;
  std::set<std::string> m_setTags;
  TStoredKeyMoves m_KeyMoves;
};
extern TProblemSnapshot g_CurrentProblemSnapshot;

// The current problem, null when the file holds none.
TProblem* CurrentProblem();
// The position-setting mode is on: the current problem's start position is
// shown, to be set up, and no moves are played on it.
bool IsPositionSettingMode();

// Makes the board the displayed position: the problem's solved-problems
// data, tablebase cache and pinned register file come with a change of
// problem; bClearPreparing
// ends the hand-over to an engine thread; bNoOnlineQuery asks the tablebase
// nothing about it.
void SetCurrentChessboard(TChessboard* board, bool bClearPreparing, bool bNoOnlineQuery);
// Makes the problem of the entry current and shows its start position, with
// its solving board built, or the position it was left at when moves had
// been played on it; a problem whose position cannot be prepared is shown as
// it stands.
void ShowProblem(TProblemCollection::iterator entry);

// The snapshot of the current problem (bNewProblem: of a new problem, which
// then counts as changed until saved).
void ResetCurrentProblemView(bool bNewProblem);
bool IsCurrentProblemChanged();
// Takes the current problem back to its snapshot; true when a new problem
// was removed, which changes the current problem.
bool RevertCurrentProblemChanges();

// The largest problem id of the open file, the scratch problem left out; -1
// when there is no other problem.
int32_t GetLargestProblemId(const TProblemFile& file = g_ProblemFile);

// One ply back from the displayed position; nothing at the start position.
void StepBackDisplayedPosition(bool bClearStatus, bool bNoOnlineQuery);

// The status line after an edit of the start position, with the position
// shown: what the edit took from the stored moves when it took any, else the
// shown position's own line (a result shown for the position before the
// edit no longer fits the board).
void ShowStatusAfterStartEdit(TChessboard& shown, const TDroppedStoredMoves& dropped);

// The figure palette: the column of the figure in hand (255 none), and the
// figure kind of a column. Both throw their message for a value the palette
// cannot produce.
uint8_t PieceToColumn(TFigureCode figure = ShownState().m_nFigureInHand);
uint8_t ColumnToPiece(uint8_t column);

// The solving driver rebuilt the problem's start position: a shown problem
// shows the new one and its search reports to the progress panel.
void OnProblemRootBoardReplaced(TProblem& problem);
// The online tablebase answered about the position of the key: a stored
// answer for the displayed position repaints the window.
void OnOnlineTablebaseAnswer(const std::string& key, uint8_t status);
