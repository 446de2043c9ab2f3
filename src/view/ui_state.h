#pragma once
// The state rules of the menus and the toolbar: from the state of the
// engine, the shown problem and position, the edit histories and the
// animations, which items are enabled and checked and which toolbar
// tooltips speak. ComputeUiState is pure; CollectUiStateInput reads the
// program's state for it, and the window applies the result.

#include <cstdint>
#include <map>
#include <string>

#include "view/command_table.h"

// What the rules read.
struct TUiStateInput {
  bool m_bProblemShown = false;
  uint8_t m_nProblemType = 1;
  bool m_bBusy = false;       // the shown problem runs, or a regression test
  uint8_t m_nShowing = 0;     // the whole-solution display: 0 off, 1 on, 2 paused
  uint8_t m_nAnimating = 0;   // the variant presentation: 0 off, 1 on, 2 paused
  bool m_bPaused = false;     // every thread of the shown problem paused
  bool m_bPeeking = false;    // one thread observed
  int m_nPliesLeft = 1;       // of the shown position
  int m_nRootPlies = 1;       // of the shown position
  bool m_bAtStart = true;     // the shown position is the start position
  bool m_bRedoMoves = false;  // moves stepped back over
  bool m_bPinned = false;     // a register file pinned to the problem
  bool m_bUnsaved = false;
  bool m_bUndo = false, m_bRedo = false;
  bool m_bUndoTextOnly = false, m_bRedoTextOnly = false;
  bool m_bHasVariants = false;
  bool m_bHasMainVariant = false;  // named in the current language
  bool m_bFindResults = false;
  bool m_bFirstProblem = false;
  int m_nHistoryIndex = 0;
  int m_nHistoryLength = 0;
  int m_nPriorityItem = 202;  // the Priority item of the process's priority
  int m_nLanguage = 0;
  bool m_bManualEngineControl = false;
  bool m_bHelpServer = false;  // the setting ServerUrl names the server of the maker's pages
  // The order of the moves of the line the progress panel's menu was
  // opened on may be changed.
  bool m_bPanelLineReorderable = false;
};

struct TItemState {
  bool m_bEnabled = true;
  bool m_bChecked = false;
  // Why a grey item does nothing, shown as its tip; null for none.
  const TLangText* m_pGreyReason = nullptr;
};

// The toolbar tooltips whose body the rules empty or give back.
enum class TTip : uint8_t {
  StipulationArrows, MoveBack, RedoMove, Save, PositionSetting, EngineThreads, ProgressPanelSize,
  MainVariantMark, ThreadPeek,
};

struct TUiState {
  std::map<uint16_t, TItemState> m_mapItems;  // items without an entry keep their state
  std::map<TTip, bool> m_mapTipsSpeak;
  bool m_bRemainingMovesBoxShown = false;
  // An item's state; an item the rules do not name is enabled.
  TItemState Item(uint16_t id) const;
};

TUiState ComputeUiState(const TUiStateInput& in);

// The program's state now, for the rules. The priority item and the history
// are the window's and come in as arguments.
TUiStateInput CollectUiStateInput(int priorityItem, int historyIndex, int historyLength);
