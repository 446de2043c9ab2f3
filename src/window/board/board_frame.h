#pragma once
// The main window's client area: it holds the board view in its middle and
// gives it the one zoom factor at which the whole fixed layout fits, so the
// window can take any size the window manager or the user gives it. The
// window's own size and place are chosen by `PlaceMainWindow` against the
// screen's work area.

#include <QWidget>

class BoardView;

// The zoom at which a layout fits a room, bounded so that the layout stays
// usable (text readable, squares clickable) and a huge screen does not blow
// it up beyond sense.
constexpr double MIN_BOARD_ZOOM = 0.25;
constexpr double MAX_BOARD_ZOOM = 4.0;
double FitZoom(const QSize& layout, const QSize& room);
// The layout's size at a zoom, in whole pixels.
QSize LayoutSizeAtZoom(const QSize& layout, double zoom);

// What the main window's place on the screen depends on.
struct TWindowRoom {
  QRect m_Work;           // the screen's work area (its available geometry)
  QMargins m_Frame;       // the window manager's frame; none before it framed the window
  QSize m_Layout;         // the board's layout at zoom 1
  int m_nMenuHeight = 0;  // the menu bar above the board
  int m_nMinimumWidth = 0;
  double m_dZoom = 1.0;   // the board's zoom now, which the fit never raises
  QPoint m_FrameTopLeft;  // where the window's frame stands now
};

struct TWindowPlace {
  QSize m_Size;           // the window's own size, the menu bar's included
  QPoint m_FrameTopLeft;  // where its frame goes
};

// The zoom at which the window, its menu bar and its frame fit the work
// area, and the window's size at it, its frame moved onto the work area as
// little as it must: the frame's title bar and edges count, so that no
// part of the board or the status band below it stands off the screen.
TWindowPlace PlaceMainWindow(const TWindowRoom& room);

class BoardFrame final : public QWidget {
  Q_OBJECT

 public:
  BoardFrame(BoardView* board, QWidget* parent = nullptr);

  // The frame's size at a zoom of the board.
  QSize SizeAtZoom(double zoom) const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Gives the board the zoom at which its layout fits the frame now: after
  // the frame was resized, and after the layout grew or shrank in a frame
  // whose size stayed (a window as large as its screen allows, a maximised
  // one), where no resize comes.
  void Refit();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  BoardView* m_pBoard;
};
