#include "window/board/board_frame.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

#include "window/board/board_view.h"

double FitZoom(const QSize& layout, const QSize& room) {
  if (layout.isEmpty() || room.isEmpty()) return 1.0;
  const double zoom = std::min(double(room.width()) / layout.width(), double(room.height()) / layout.height());
  return std::clamp(zoom, MIN_BOARD_ZOOM, MAX_BOARD_ZOOM);
}

BoardFrame::BoardFrame(BoardView* board, QWidget* parent) : QWidget(parent), m_pBoard(board) {
  m_pBoard->setParent(this);
  setAutoFillBackground(true);
  setPalette(m_pBoard->palette());
}

QSize BoardFrame::SizeAtZoom(double zoom) const {
  const QSize layout = m_pBoard->LayoutSize();
  return QSize(qRound(layout.width() * zoom), qRound(layout.height() * zoom));
}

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
