#pragma once
// The board view: the whole fixed layout of the main window in one widget,
// painted in one pass from the shared state: the title band with the
// problem's number, stipulation and description, the board and its strips,
// the tool buttons, the right panel (palette or tabs, the moves made so far
// or the position details), the progress panel and the register counters.
// Until the window is ready it shows the start screen.
//
// The layout keeps its own pixels (640 wide, the progress panel's enlarged
// height below the board); the view draws it times one zoom factor, and
// everything that talks to it (the mouse, the boxes placed over it, the
// partial repaints) speaks the layout's pixels.

#include <QWidget>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/types.h"
#include "view/board_geometry.h"
#include "view/variants/move_list_variants.h"
#include "window/board/status_band.h"

class TChessboard;
class TProblem;
struct TPlyMoveList;
struct TPaintCopy;

class BoardView final : public QWidget {
  Q_OBJECT

 public:
  explicit BoardView(QWidget* parent = nullptr);

  // The enlarged progress panel makes the view taller by the shown
  // problem's plies at the root.
  void SetProgressPanelEnlarged(bool bEnlarged);
  bool IsProgressPanelEnlarged() const { return m_bPanelEnlarged; }
  // Follows the shown problem's stipulation while the panel is enlarged.
  void UpdateHeight();
  // The progress panel's rectangle in the view.
  TRect ProgressPanelArea() const;
  // The bar that scrolls a status text taller than the panel.
  const QScrollBar& StatusBandScrollBar() const { return m_StatusBand.ScrollBar(); }

  // ---- Zoom ----
  // The layout's size in its own pixels; the view is that times the zoom.
  QSize LayoutSize() const { return {BOARD_VIEW_WIDTH, m_nLayoutHeight}; }
  double Zoom() const { return m_dZoom; }
  void SetZoom(double zoom);
  // A point of the view in the layout's pixels.
  QPoint ToLayout(const QPointF& point) const;
  // A point of the layout's pixels on the screen.
  QPoint LayoutToGlobal(const QPoint& point) const;
  // Repaints an area given in the layout's pixels.
  void UpdateLayoutArea(const QRect& area);
  // Places a box over the layout at an area of the layout's pixels; the box
  // and its font follow the zoom from then on.
  void PlaceOverLayout(QWidget* box, const QRect& area);

  int PaintCount() const { return m_nPaintCount.load(); }
  // The title text was taller than 18 pixels at the last paint (display
  // scaling the fixed layout does not expect).
  bool IsNonStandardScaling() const { return m_bNonStandardScaling; }
  // The problems read so far while the start screen shows.
  void SetLoadingCount(int count) { m_nLoadingCount = count; }
  // Where the last paint drew the problem number and the stipulation arrows.
  TRect ProblemNumberArea() const { return m_rcProblemNumber; }
  TRect StipulationArrowsArea() const { return m_rcStipulationArrows; }
  TRect DescriptionArea() const { return m_rcDescription; }
  // Where the last paint drew the main-variant mark and the thread-peek
  // icon; empty when it drew neither.
  TRect MainVariantMarkArea() const { return m_rcMainVariantMark; }
  TRect ThreadPeekArea() const { return m_rcThreadPeek; }
  // The address of the description's link under the point, as last painted.
  std::optional<std::string> LinkAt(const QPoint& point) const;
  int LinkAreaCount() const { return int(m_vLinkAreas.size()); }

  // ---- The move list as last painted, for the mouse and the boxes over it ----
  // Its rows (25 or 16 pixels high), the first cell shown, the empty cell
  // before a first Black move, and the listed cells; the ply of the listed
  // move under a point.
  struct TMoveListLayout {
    int m_nRowHeight = 25;
    size_t m_nFirstCell = 0;
    size_t m_nOffset = 0;
    size_t m_nCells = 0;
  };
  const TMoveListLayout& MoveListLayout() const { return m_MoveList; }
  std::optional<size_t> MoveListPlyAt(int x, int y) const;
  // The branch markers drawn, each with its cell; the one under a point.
  struct TPaintedBranchMarker {
    TRect m_Area;
    size_t m_nCell;
    TBranchMarker m_Marker;
  };
  const TPaintedBranchMarker* BranchMarkerAt(int x, int y) const;
  int BranchMarkerCount() const { return int(m_vBranchMarkers.size()); }

 signals:
  void painted(bool bFirstReadyPaint);
  // The layout grew or shrank (the enlarged progress panel follows the
  // stipulation): the window fits itself around it again.
  void layoutSizeChanged();
  // The mouse in the view's pixels: pressed, moved or released.
  void mousePressed(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override { emit mousePressed(event); }
  void mouseMoveEvent(QMouseEvent* event) override { emit mouseMoved(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { emit mouseReleased(event); }
  // The wheel over the progress panel scrolls its status text.
  void wheelEvent(QWheelEvent* event) override;
  // The pointer left the window: the progress panel's hover ends.
  void leaveEvent(QEvent* event) override;

 private:
  void PaintStartScreen(QPainter& painter);
  void PaintTitle(QPainter& painter, TProblem* problem);
  void PaintBoard(QPainter& painter, const TChessboard* shown, const TPaintCopy& copy, bool bPreparing);
  void PaintTools(QPainter& painter, TProblem* problem, const TChessboard* shown, bool bRunning);
  void PaintTabs(QPainter& painter);
  void PaintMoveList(QPainter& painter, TProblem* problem, TChessboard* shown);
  void PaintProgressPanel(QPainter& painter, const QRect& area, const TPaintCopy& copy);
  void PaintPlyMoveList(QPainter& painter, const TPlyMoveList& list);
  void PaintRegisterCounter(QPainter& painter, TProblem* problem);
  void ApplyZoom();

  bool m_bPanelEnlarged = false;
  int m_nLayoutHeight = BOARD_VIEW_HEIGHT;
  double m_dZoom = 1.0;
  bool m_bNonStandardScaling = false;
  bool m_bFirstReadyPaintDone = false;
  int m_nLoadingCount = 0;
  std::atomic<int> m_nPaintCount{0};
  TFigureCode m_aPaintedSquares[64] = {};
  uint16_t m_nPaintedRootMoves = 0;
  bool m_bPaintedChanged = false;
  uint8_t m_nPaintedThreads = 0;
  bool m_bTablebaseTabs = false;
  bool m_bDetailsRefreshQueued = false;  // the shown position's move-list entries are prepared after the paint
  TRect m_rcProblemNumber;
  TRect m_rcStipulationArrows;
  TRect m_rcDescription;
  TRect m_rcMainVariantMark;
  TRect m_rcThreadPeek;
  std::vector<std::pair<QRect, std::string>> m_vLinkAreas;
  TMoveListLayout m_MoveList;
  std::vector<TPaintedBranchMarker> m_vBranchMarkers;
  TStatusBand m_StatusBand{*this};
};
