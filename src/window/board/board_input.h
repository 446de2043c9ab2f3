#pragma once
// The mouse on the board view: the left press picks a figure up (from the
// board, or from the palette in the position-setting mode), the moves drag
// it and mark the target, the release plays the move or edits the start
// position, and the release on a tool runs it; the right press opens the
// context menus and runs the tools' right-click forms. Points are in the
// view's pixels, as the paint pass lays the tools out.

#include <cstdint>
#include <set>
#include <vector>

class MainWindow;
class TVariant;

struct TMouseKeys {
  bool m_bCtrl = false;
  bool m_bShift = false;
};

// The left or middle press of the release to come. A drag that starts on
// the board acts on the board alone: released off it, it is no click on
// what lies there (a figure dragged off in the position-setting mode goes).
void OnButtonPress(int x, int y);
bool DidPressStartOnBoard();
void OnLeftButtonDown(int x, int y);
void OnMouseMove(int x, int y);
void OnRightButtonDown(MainWindow& window, int x, int y, TMouseKeys keys);
// A left or middle release.
void OnBoardClick(MainWindow& window, int x, int y, bool bMiddleButton, TMouseKeys keys);

// The moves are played from the shown position, or the start position is
// being edited.
bool IsMoveInputActive();

// Round robin over the variants a clicked move belongs to: the first not
// returned yet; when all were, the first again. The list is never empty.
const TVariant* CycleVariantChoice(const std::vector<const TVariant*>& variants);
void ResetVariantCycle();
