#pragma once
// The main window's client area: it holds the board view in its middle and
// gives it the one zoom factor at which the whole fixed layout fits, so the
// window can take any size the window manager or the user gives it. The
// window's own size is chosen by `FitZoom` against the screen's work area.

#include <QWidget>

class BoardView;

// The zoom at which a layout fits a room, bounded so that the layout stays
// usable (text readable, squares clickable) and a huge screen does not blow
// it up beyond sense.
constexpr double MIN_BOARD_ZOOM = 0.25;
constexpr double MAX_BOARD_ZOOM = 4.0;
double FitZoom(const QSize& layout, const QSize& room);

class BoardFrame final : public QWidget {
  Q_OBJECT

 public:
  BoardFrame(BoardView* board, QWidget* parent = nullptr);

  // The frame's size at a zoom of the board.
  QSize SizeAtZoom(double zoom) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refit();

  BoardView* m_pBoard;
};
