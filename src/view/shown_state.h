#pragma once
// What the main window shows beside the position, and the gestures on it:
// the selected square, the drag and its target, the figure in hand, the
// flipped board, the tab of the right panel, the numbering of the current
// line, the thread the progress panel observes and the details prepared for
// the shown position. One instance, ShownState(), owns it all; shown state
// the window gains later goes there too, so that a fresh window's state is
// one assignment away.

#include <cstdint>

#include "platform/sync.h"
#include "view/shown_details.h"

constexpr uint8_t NO_SQUARE_SELECTED = 255;

struct TShownState {
  // The gestures of the window's thread: a click selects a square, a press
  // on a figure drags it (from the selected square) over the target.
  uint8_t m_nSelectedSquare = NO_SQUARE_SELECTED;
  uint8_t m_nDragFromSquare = NO_SQUARE_SELECTED;
  uint8_t m_nDragOverSquare = NO_SQUARE_SELECTED;
  // The drag's target is no legal move; it is a legal promotion, whose
  // choice the paint pass shows.
  bool m_bDragTargetIllegal = false;
  bool m_bPromotionChoicePending = false;
  bool m_bPressOnBoard = false;  // the last left or middle press fell on the board
  TFigureCode m_nFigureInHand = EMPTY;  // the palette's figure of the position setting

  TRelaxedAtomic<bool> m_bBoardFlipped = false;
  uint8_t m_nRightPanelMode = 0;  // 0 the moves made so far, 1 the position details
  TRelaxedAtomic<bool> m_bShowRemainingMoves = false;  // the current line numbered by the moves left

  // The thread the progress panel observes (1..n), -1 for all; read by the
  // reporting search threads.
  TRelaxedAtomic<int16_t> m_nObservedThread = -1;
  // The worker id of the observed thread as it last reported; -1 until it
  // has, and while every thread is observed.
  TRelaxedAtomic<int16_t> m_nObservedWorkerId = -1;

  // Read and written under g_csShownChessboard.
  TShownDetails m_ShownDetails;
};

inline TShownState& ShownState() {
  static TShownState state;
  return state;
}
