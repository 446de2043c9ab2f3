/*
 * Scales a fixed board layout by one factor and places it: PlaceMainWindow picks a window size and
 * position for the screen, and BoardFrame later refits the board to whatever size it gets. Both go
 * through FitZoom, so they share its limits.
 */
#include "window/board/board_frame.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "window/board/board_view.h"

double FitZoom(const QSize& layout, const QSize& room) {
  // Also catches a negative room, which comes about when frame and menu take more than the work
  // area; the ratio would otherwise be negative or divide by zero.
  if (layout.isEmpty() || room.isEmpty()) return 1.0;
  const double zoom = std::min(double(room.width()) / layout.width(), double(room.height()) / layout.height());
  return std::clamp(zoom, MIN_BOARD_ZOOM, MAX_BOARD_ZOOM);
}

QSize LayoutSizeAtZoom(const QSize& layout, double zoom) {
  return QSize(qRound(layout.width() * zoom), qRound(layout.height() * zoom));
}

TWindowPlace PlaceMainWindow(const TWindowRoom& room) {
  const QSize frame(room.m_Frame.left() + room.m_Frame.right(), room.m_Frame.top() + room.m_Frame.bottom());
  const QSize menu(0, room.m_nMenuHeight);
  const double zoom = std::min(room.m_dZoom, FitZoom(room.m_Layout, room.m_Work.size() - frame - menu));
  const QSize size = (LayoutSizeAtZoom(room.m_Layout, zoom) + menu).expandedTo(QSize(room.m_nMinimumWidth, 0));
  QRect outer(room.m_FrameTopLeft, size + frame);
  // Right and bottom are corrected before left and top, so a window larger than the work area ends
  // up with its top left corner, and thus its title bar, on screen.
  if (outer.right() > room.m_Work.right()) outer.moveRight(room.m_Work.right());
  if (outer.bottom() > room.m_Work.bottom()) outer.moveBottom(room.m_Work.bottom());
  if (outer.left() < room.m_Work.left()) outer.moveLeft(room.m_Work.left());
  if (outer.top() < room.m_Work.top()) outer.moveTop(room.m_Work.top());
  return {size, outer.topLeft()};
}

BoardFrame::BoardFrame(BoardView* board, QWidget* parent) : QWidget(parent), m_pBoard(board) {
  m_pBoard->setParent(this);
  setAutoFillBackground(true);
  setPalette(m_pBoard->palette());
}

QSize BoardFrame::SizeAtZoom(double zoom) const { return LayoutSizeAtZoom(m_pBoard->LayoutSize(), zoom); }

QSize BoardFrame::sizeHint() const { return SizeAtZoom(m_pBoard->Zoom()); }
QSize BoardFrame::minimumSizeHint() const { return SizeAtZoom(MIN_BOARD_ZOOM); }

void BoardFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Refit();
}

void BoardFrame::Refit() {
  m_pBoard->SetZoom(FitZoom(m_pBoard->LayoutSize(), size()));
  m_pBoard->move((width() - m_pBoard->width()) / 2, (height() - m_pBoard->height()) / 2);
}
