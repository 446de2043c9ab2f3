/*
 * Draws the board, title, tools, move list and progress panel in fixed layout pixels, which one
 * zoom factor turns into widget pixels. A paint copies the status data under its lock, tries for
 * the lock of the shown board without waiting, and then hands both to the drawing methods. While
 * drawing, these record where links, arrows, branch markers and list cells went, and the mouse
 * look-ups read those records, so they answer for the last paint and expect layout coordinates.
 * Child boxes laid over the view keep their area and font at zoom 1 and are placed anew from them
 * whenever the zoom or height changes.
 */
#include "window/board/board_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <mutex>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/system.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "view/description_fit.h"
#include "view/exchange/problem_links.h"
#include "view/position_details.h"
#include "view/progress_panel.h"
#include "view/shown_details.h"
#include "view/shown_state.h"
#include "view/startup_checks.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/pictures.h"

using namespace LayoutColour;

namespace {

constexpr int TITLE_SCALING_LIMIT = 18;
// Milliseconds until a paint that could not read the shown board is tried again.
constexpr int PREPARING_REPAINT_MS = 10;

QFont SmallFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(12);
  return font;
}

QFont TextFont(int pixelSize = 13) {
  QFont font("Liberation Sans");
  font.setPixelSize(pixelSize);
  return font;
}

// TRect excludes its right and bottom edge while a QRect built from two points includes both
// corners, hence the minus 1: (0, 0, 10, 10) becomes the corners (0, 0) and (9, 9), still 10
// pixels wide.
QRect ToQRect(const TRect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 gives 255, 128, 0.
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The sign of the position a played move reached.
std::string MoveSign(TChessboard& reached) {
  // Mate is asked first because a mated king also stands in check and would otherwise get "+" or
  // "++".
  if (reached.IsCheckmate(false)) return "x";
  switch (reached.GetCheckState()) {
    case 1: return "+";
    case 2: return "++";
  }
  // An even move count means Black is to move, the only side whose stalemate gets a sign here.
  if (reached.m_nMoves % 2 == 0 && reached.IsBlackStalemated()) return "=";
  return {};
}

bool IsShownProblemRunning() { return bRunning != 0 || g_bIsCurrentProblemRunningOrFinalizing != 0; }

// Draws text pieces one after another, wrapping inside a rectangle; stops at
// the first piece that no longer fits.
class TFlowText {
 public:
  // Keeps a reference to the painter, which must outlive this object, and measures with whatever
  // font the painter has at each Add.
  TFlowText(QPainter& painter, const QRect& area) : m_Painter(painter), m_Area(area), m_nX(area.left()), m_nY(area.top()) {}

  // Returns false without drawing or moving the position when the piece would start too low, so
  // the caller can simply stop. The gap is left out at the start of a line, and the optional
  // background fills just the piece's own box.
  bool Add(const QString& text, const QColor& colour, int gap = 5, const QColor& background = QColor()) {
    // Measured as the painter draws it, rounded up, so that a piece that
    // fits is never shortened.
    const QFontMetrics metrics = m_Painter.fontMetrics();
    const int width = int(std::ceil(QFontMetricsF(m_Painter.font(), m_Painter.device()).horizontalAdvance(text)));
    // The line height only grows, so a line with mixed fonts is spaced for the tallest piece so
    // far.
    m_nLineHeight = std::max(m_nLineHeight, metrics.height() + 1);
    int x = m_nX == m_Area.left() ? m_nX : m_nX + gap;
    // A piece that already starts a line does not wrap again, since a new line would give it no
    // more room; it is shortened instead. With a left edge of 0 and a right edge of 99, a piece 20
    // wide at x 90 would end at 110 and moves to the next line.
    if (x + width > m_Area.right() && m_nX != m_Area.left()) {
      m_nY += m_nLineHeight;
      x = m_Area.left();
    }
    // QRect's bottom is the last row inside, hence the plus 1: in an area of rows 0 to 29, a 15
    // pixel piece at y 15 ends at 30 and still fits.
    if (m_nY + metrics.height() > m_Area.bottom() + 1) return false;
    const QRect box(x, m_nY, std::min(width, m_Area.right() - x + 1), metrics.height());
    if (background.isValid()) m_Painter.fillRect(box, background);
    m_Painter.setPen(colour);
    m_Painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, box.width()));
    // Advances by the full width even if the box was cut, so whatever follows a shortened piece
    // wraps to the next line.
    m_nX = x + width;
    m_rcLast = box;
    return true;
  }
  // Where the last piece added was drawn.
  const QRect& LastBox() const { return m_rcLast; }
  void NewLine() {
    m_nY += m_nLineHeight;
    m_nX = m_Area.left();
  }

 private:
  QPainter& m_Painter;
  QRect m_Area;
  int m_nX;
  int m_nY;
  int m_nLineHeight = 12;
  QRect m_rcLast;
};

TRect FromQRect(const QRect& rect) { return SetRectLTRB(rect.left(), rect.top(), rect.right() + 1, rect.bottom()); }

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
  // Gives the widget its fixed size from the start, before any zoom or height is set from outside.
  ApplyZoom();
  // Qt no longer clears the widget before a paint, so paintEvent has to cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Delivers mouse moves with no button held, which hovering needs.
  setMouseTracking(true);
}

void BoardView::SetProgressPanelEnlarged(bool bEnlarged) {
  m_bPanelEnlarged = bEnlarged;
  UpdateHeight();
}

// The enlarged panel's extra height depends on the root move count of the shown board, so the
// height is worked out again here. The size and signal follow only a real change, while the
// repaint is asked for in either case.
void BoardView::UpdateHeight() {
  uint16_t plies = 0;
  {
    // The inner block releases the lock before the resize and the signal, so that code they run
    // can take it, as ProgressPanelArea does.
    std::lock_guard shownLock(g_csShownChessboard);
    if (const TChessboard* shown = g_pCurrentChessboard.load()) plies = shown->m_nRootMoves;
  }
  const int height = BOARD_VIEW_HEIGHT + (m_bPanelEnlarged ? EnlargedPanelExtraHeight(plies) : 0);
  if (height != m_nLayoutHeight) {
    m_nLayoutHeight = height;
    // Resized before the signal, so that its receivers already find the new size.
    ApplyZoom();
    emit layoutSizeChanged();
  }
  update();
}

namespace {
// Where a box over the layout sits in the layout's pixels, and the font it
// had at zoom 1.
constexpr const char* LAYOUT_AREA = "corvanelLayoutArea";
constexpr const char* LAYOUT_FONT = "corvanelLayoutFont";

// Rounds the two edges rather than the width, so areas that touch in the layout still touch when
// zoomed. At zoom 1.5 an area of x 0 to 32 ends before 33 * 1.5 = 49.5, rounded to 50, and a
// neighbour starting at 33 begins at that same 50.
QRect Zoomed(const QRect& area, double zoom) {
  const QPoint topLeft(qRound(area.left() * zoom), qRound(area.top() * zoom));
  const QPoint end(qRound((area.right() + 1) * zoom), qRound((area.bottom() + 1) * zoom));
  return QRect(topLeft, end - QPoint(1, 1));
}

QFont ZoomedFont(QFont font, double zoom) {
  // A QFont is sized either in points or in pixels, and pointSizeF is -1 for one set in pixels, so
  // the unit in use is the one scaled. The pixel size is kept at 1 or more because Qt refuses
  // zero.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * zoom);
  else
    font.setPixelSize(std::max(1, qRound(font.pixelSize() * zoom)));
  return font;
}
}  // namespace

void BoardView::SetZoom(double zoom) {
  if (zoom == m_dZoom) return;
  m_dZoom = zoom;
  ApplyZoom();
  update();
}

// Scales from the stored zoom 1 area and font, not from the current geometry, so rounding errors
// do not add up over repeated zooming. Direct children without a stored area are left where they
// are.
void BoardView::ApplyZoom() {
  setFixedSize(qRound(BOARD_VIEW_WIDTH * m_dZoom), qRound(m_nLayoutHeight * m_dZoom));
  for (QWidget* box : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QVariant area = box->property(LAYOUT_AREA);
    if (!area.isValid()) continue;
    box->setGeometry(Zoomed(area.toRect(), m_dZoom));
    box->setFont(ZoomedFont(box->property(LAYOUT_FONT).value<QFont>(), m_dZoom));
  }
}

// Rounds down rather than towards zero, so a point just outside the left or top edge stays
// outside: at zoom 2, x = -1 gives -1, where plain truncation would give 0, a point inside.
QPoint BoardView::ToLayout(const QPointF& point) const {
  return QPoint(int(std::floor(point.x() / m_dZoom)), int(std::floor(point.y() / m_dZoom)));
}

// Goes the other way from ToLayout and on to screen coordinates, for things placed at a layout
// point.
QPoint BoardView::LayoutToGlobal(const QPoint& point) const {
  return mapToGlobal(QPoint(qRound(point.x() * m_dZoom), qRound(point.y() * m_dZoom)));
}

// The extra pixel on each side covers edges that rounding or smooth scaling spreads beyond the
// zoomed area.
void BoardView::UpdateLayoutArea(const QRect& area) { update(Zoomed(area, m_dZoom).adjusted(-1, -1, 1, 1)); }

// The box must be a direct child of this view, since ApplyZoom looks no deeper, and must still
// have its zoom 1 font when it is passed in.
void BoardView::PlaceOverLayout(QWidget* box, const QRect& area) {
  box->setProperty(LAYOUT_AREA, area);
  // Stored before the last line enlarges the font; the other way round, the next ApplyZoom would
  // scale an already scaled font.
  box->setProperty(LAYOUT_FONT, box->font());
  box->setGeometry(Zoomed(area, m_dZoom));
  box->setFont(ZoomedFont(box->font(), m_dZoom));
}

// Waits for the lock of the shown board and counts no board as zero root moves. paintEvent does
// not use it but works from m_nPaintedRootMoves, because it may have to draw without that lock.
TRect BoardView::ProgressPanelArea() const {
  std::lock_guard shownLock(g_csShownChessboard);
  const TChessboard* shown = g_pCurrentChessboard.load();
  return ProgressPanelRect(m_bPanelEnlarged, shown ? shown->m_nRootMoves : 0);
}

// What a paint draws of the progress panel and its hover, copied under the
// status lock.
struct TPaintCopy {
  TProgressPanel m_Panel;
  TMovePreview m_Preview;
  bool m_bHeuristicsList = false;
  // When set, this list is drawn in place of the move list, also during a run.
  std::optional<TPlyMoveList> m_PlyMoves;
};

void BoardView::paintEvent(QPaintEvent*) {
  ++m_nPaintCount;
  // The pictures are drawn anew for the device pixels one layout pixel
  // covers, so that they stay sharp at any zoom and screen scale.
  const double pictureScale = m_dZoom * devicePixelRatioF();
  // The tolerance keeps tiny differences between scales from reloading the pictures at every
  // paint.
  if (std::abs(pictureScale - BoardPictureScale()) > PICTURE_SCALE_TOLERANCE) LoadBoardBitmaps(pictureScale);
  QPainter painter(this);
  // The view is whole pixels wide and high, the layout times the zoom need
  // not be: the strip beyond the layout's edge gets the background, not what
  // the screen held before.
  painter.fillRect(rect(), palette().window());
  // From here on coordinates are layout pixels; the fill above had to come first because it covers
  // the widget's own pixels.
  painter.scale(m_dZoom, m_dZoom);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Before the window is ready, just the loading text and picture are drawn, and neither lock is
  // taken.
  if (!g_bWindowReady) {
    PaintStartScreen(painter);
    emit painted(false);
    return;
  }
  // What the engine threads write is copied under their locks and drawn
  // after: the status lock is held only while the panel is copied, the lock
  // of the shown board only while the board is read, and the window's thread
  // never waits for that one.
  TPaintCopy copy;
  {
    std::lock_guard statusLock(g_csStatusText);
    copy.m_Panel = GetProgressPanel();
    copy.m_Preview = HoveredMovePreview();
    copy.m_bHeuristicsList = IsHeuristicsListShown();
    copy.m_PlyMoves = HoveredPlyMoveList();
  }
  painter.fillRect(QRect(QPoint(), LayoutSize()), palette().window());
  // While an engine thread takes over the shown position (it may rebuild
  // it), changes it or edits it in place, the board shows the squares painted last and is
  // painted again soon.
  std::unique_lock shownLock(g_csShownChessboard, std::try_to_lock);
  // The lock may be held and the board still count as being prepared. In that case the pointer
  // below is null as well, so PaintBoard is told separately whether a null board means "not
  // readable now" or "none".
  const bool bPreparing = g_bPreparingChessboard != 0 || !shownLock.owns_lock() || IsShownBoardBeingEdited();
  // Each paint that finds the board unreadable asks for another, which goes on until one can read
  // it.
  if (bPreparing) QTimer::singleShot(PREPARING_REPAINT_MS, this, qOverload<>(&QWidget::update));
  TProblem* problem = CurrentProblem();
  TChessboard* shown = bPreparing ? nullptr : g_pCurrentChessboard.load();
  // Left as it was while the board cannot be read, so the enlarged panel keeps its place and
  // height in the meantime.
  if (!bPreparing) m_nPaintedRootMoves = shown ? shown->m_nRootMoves : 0;
  // The edits are found against the start position, which a rebuild
  // replaces; a search's edit in place is read past.
  if (shownLock.owns_lock()) {
    m_bPaintedChanged = IsCurrentProblemChanged() || g_bNewProblem;
    m_nPaintedThreads = problem ? problem->m_nThreads : 0;  // a new start position sets it
  }
  // Hides the global of the same name for the rest of the paint, and is also true while a run is
  // finalizing.
  const bool bRunning = IsShownProblemRunning();
  // An engine thread that showed a board by itself, a run that ended or a
  // tablebase answer left the move list's entries stale: they are prepared
  // after this paint, never in it (a register look-up may wait on a load).
  if (shown && !bRunning && !m_bDetailsRefreshQueued && AreShownDetailsStale(shown)) {
    // Allows one waiting refresh at a time, as several paints may come before the timer fires. The
    // flag is cleared before the work so that a later paint can queue the next one.
    m_bDetailsRefreshQueued = true;
    QTimer::singleShot(0, this, [this] {
      m_bDetailsRefreshQueued = false;
      PrepareShownDetails();
      update();
    });
  }
  // Emptied first because the drawing methods set them only when they draw the mark or the thread
  // number; otherwise a click could hit something no longer there.
  m_rcMainVariantMark = m_rcThreadPeek = TRect{};
  try {
    painter.setPen(ToQColor(BAND_FRAME));
    // An outline drawn with a one pixel pen reaches one pixel past the given width and height, so
    // 639 by 29 covers the full 640 by 30 band.
    painter.drawRect(0, 0, 639, 29);
    if (!m_bPanelEnlarged) painter.drawRect(0, 470, 639, 29);
    PaintTitle(painter, problem);
    painter.drawPixmap(0, 0, BoardPicture(Picture::PREVIOUS_PROBLEM));
    painter.drawPixmap(599, 0, BoardPicture(Picture::NEXT_PROBLEM));
    PaintBoard(painter, shown, copy, bPreparing);
    PaintTools(painter, problem, shown, bRunning);
    painter.fillRect(QRect(QPoint(435, 130), QPoint(624, 466)), Qt::white);
    painter.setPen(ToQColor(BAND_FRAME));
    painter.drawRect(QRect(QPoint(435, 130), QPoint(624, 466)));
    // Both records are cleared even if no list follows, so MoveListPlyAt and BranchMarkerAt find
    // nothing during a run.
    m_MoveList = {};
    m_vBranchMarkers.clear();
    // The hovered ply's moves were copied under the status lock and need no board, so they can be
    // shown during a run; the move list reads the board and waits for the run's end.
    if (copy.m_PlyMoves)
      PaintPlyMoveList(painter, *copy.m_PlyMoves);
    else if (!bRunning && shown)
      PaintMoveList(painter, problem, shown);
    // What the panel needs is already copied or remembered, so the engine threads get the board
    // back before the slower text drawing.
    if (shownLock.owns_lock()) shownLock.unlock();
    PaintProgressPanel(painter, ToQRect(ProgressPanelRect(m_bPanelEnlarged, m_nPaintedRootMoves)), copy);
    PaintRegisterCounter(painter, problem);
  } catch (...) {
    painter.setPen(Qt::black);
    painter.drawText(QRect(5, 5, 635, 25), Qt::AlignVCenter,
                     SelectLangText("Brak pamięci...", "Out of memory...", "Недостатньо пам'яті..."));
  }
  // After an exception the lock may still be held; it is let go before the signal so that
  // receivers do not run under it.
  if (shownLock.owns_lock()) shownLock.unlock();
  // The signal carries true for one paint only, the first one after the window became ready.
  const bool bFirst = !m_bFirstReadyPaintDone;
  m_bFirstReadyPaintDone = true;
  emit painted(bFirst);
}

void BoardView::PaintStartScreen(QPainter& painter) {
  painter.fillRect(QRect(QPoint(), LayoutSize()), ToQColor(START_SCREEN_BACKGROUND));
  painter.setFont(TextFont(14));
  painter.setPen(Qt::black);
  const QString text = QString::fromUtf8(SelectLangText("Inicjalizacja... ", "Initialization... ", "Ініціалізація... ")) +
                       QString::number(m_nLoadingCount) + "...";
  painter.drawText(QRect(5, 5, 635, 25), Qt::AlignLeft | Qt::AlignVCenter, text);
  const QPixmap& picture = BoardPicture(Picture::START_SCREEN);
  // Centred by the size in layout units, because the picture itself may hold more pixels than that
  // on a dense screen or at a higher zoom.
  painter.drawPixmap(int(BOARD_VIEW_WIDTH - picture.deviceIndependentSize().width()) / 2, 30, picture);
}

// Lays out the band from left to right: number and stipulation, the arrows right behind them, then
// the description centred in what remains up to x 597. The areas of the number, arrows,
// description and links are recorded on the way.
void BoardView::PaintTitle(QPainter& painter, TProblem* problem) {
  if (!problem) return;
  painter.setFont(TextFont(15));
  const QFontMetrics metrics(painter.font());
  const bool bPredefined = g_nUsePredefinedIndications > 1 && problem->UsesPredefinedSettings();
  painter.setPen(bPredefined ? ToQColor(TEXT_GREEN) : ToQColor(DARK_TEXT));
  const QString number = QString::number(problem->GetId()) + ".";
  const QString title = number + " " + QString::fromStdString(problem->GetStipulationText());
  const QRect titleBox(31, 0, 609, 30);
  painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
  const int w1 = metrics.horizontalAdvance(number);
  const int w2 = metrics.horizontalAdvance(title);
  m_bNonStandardScaling = metrics.boundingRect(title).height() > TITLE_SCALING_LIMIT;
  const int arrowsLeft = 31 + w2 + 2;
  m_rcProblemNumber = SetRectXYWH(31, 0, w1, 30);
  m_rcStipulationArrows = SetRectXYWH(arrowsLeft, 0, 22, 30);
  painter.drawPixmap(arrowsLeft, 0,
                     BoardPicture(IsPositionSettingMode() ? Picture::STIPULATION_ARROWS_SETTING
                                                          : Picture::STIPULATION_ARROWS));
  // Cleared before the return for an empty description, or the links of the problem painted before
  // would stay clickable.
  m_vLinkAreas.clear();
  const std::string& description = problem->m_wsDescription;
  // With a number 20 wide and a whole title 200 wide, the arrows start at 31 + 200 + 2 = 233 and
  // the band at the larger of 121 and 257, so it is 340 wide.
  const int bandLeft = std::max((w1 + w2 + 22) / 2, arrowsLeft + 24);
  m_rcDescription = SetRectXYWH(bandLeft, 0, 597 - bandLeft, 30);
  if (description.empty()) return;
  painter.setFont(TextFont(13));
  const QFontMetrics small(painter.font());
  // Continuing that example, the smaller of 558 - 220 = 338 and 597 - 257 - 4 = 336 is the room
  // for text. A title that fills the band gives 0 instead of a negative width.
  const int available = std::max(std::min(558 - w1 - w2, 597 - bandLeft - 4), 0);
  const auto measure = [&small](std::string_view text) {
    return small.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
  };
  std::vector<TDescriptionSegment> segments = SegmentDescription(description);
  const std::string fitted = FitDescriptionLine(description, measure, available, segments);
  // Without segments the fitted line becomes a single piece with no link, so the loop below draws
  // both kinds of description.
  if (segments.empty()) segments.push_back({fitted, {}, {}});
  // A fitted text 100 wide in a band starting at 257 begins at 257 + (340 - 100) / 2 = 377.
  int x = bandLeft + (597 - bandLeft - measure(fitted)) / 2;
  for (const TDescriptionSegment& segment : segments) {
    const QString text = QString::fromStdString(segment.m_wsText);
    const int width = small.horizontalAdvance(text);
    QFont font = TextFont(13);
    font.setUnderline(!segment.m_sLink.empty());
    painter.setFont(font);
    painter.setPen(segment.m_sLink.empty() ? ToQColor(INK) : QColor(20, 70, 190));
    painter.drawText(QRect(x, 0, width + 1, 30), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The clickable strip covers 18 of the band's 30 pixels in height, around the text rather than
    // the whole band.
    if (!segment.m_sLink.empty()) m_vLinkAreas.push_back({QRect(x, 6, width, 18), segment.m_sLink});
    x += width;
  }
}

void BoardView::wheelEvent(QWheelEvent* event) {
  const QPoint at = ToLayout(event->position());
  // The status band gets the wheel only over the panel, and if it does not use the event, the
  // default handling follows.
  if (RectContainsPoint(ProgressPanelArea(), at.x(), at.y()) && m_StatusBand.Wheel(*event)) return;
  QWidget::wheelEvent(event);
}

void BoardView::leaveEvent(QEvent* event) {
  // A context menu opening over the view keeps the hovered move: the menu
  // works on it.
  if (!QApplication::activePopupWidget() && OnProgressPanelHover(-1, -1)) update();
  QWidget::leaveEvent(event);
}

// Turns a layout point into the index of a move in the painted list. With row height 25, first
// cell 0 and offset 1, the point (530, 160) is row 30 / 25 = 1 and column 90 / 80 = 1, thus cell
// 3, which holds ply 2.
std::optional<size_t> BoardView::MoveListPlyAt(int x, int y) const {
  // A list without cells is turned away before the division below, as the row height is set only
  // together with the cells.
  if (x < 440 || x > 600 || y < 130 || m_MoveList.m_nCells == 0) return std::nullopt;
  const size_t row = size_t((y - 130) / m_MoveList.m_nRowHeight);
  // The right column runs from 520 to 600, and the limit keeps x = 600 from counting as a third
  // column.
  const size_t cell = m_MoveList.m_nFirstCell + row * 2 + size_t(std::min((x - 440) / 80, 1));
  // Two columns of 21 rows are painted at most, and cells before the offset are the empty one left
  // for White when Black starts.
  if (row >= 21 || cell < m_MoveList.m_nOffset || cell >= m_MoveList.m_nCells) return std::nullopt;
  return cell - m_MoveList.m_nOffset;
}

// The pointer leads into the list of the last paint and must not be kept, because the next paint
// clears that list.
const BoardView::TPaintedBranchMarker* BoardView::BranchMarkerAt(int x, int y) const {
  for (const TPaintedBranchMarker& marker : m_vBranchMarkers)
    if (RectContainsPoint(marker.m_Area, x, y)) return &marker;
  return nullptr;
}

std::optional<std::string> BoardView::LinkAt(const QPoint& point) const {
  for (const auto& [area, link] : m_vLinkAreas)
    if (area.contains(point)) return link;
  return std::nullopt;
}

// The four promotion figures in the quarters of the target square: queen
// and rook above, bishop and knight below, as a click there chooses.
static void PaintPromotionChoice(QPainter& painter, const TPoint& origin, const TChessboard* shown) {
  // An odd move count means White is to move; without a readable board the white figures are
  // offered.
  const bool bWhite = !shown || shown->m_nMoves % 2 == 1;
  const TFigureCode colour = bWhite ? WHITE : BLACK;
  const TFigureCode figures[4] = {TFigureCode(colour | QUEEN), TFigureCode(colour | ROOK),
                                  TFigureCode(colour | BISHOP), TFigureCode(colour | KNIGHT)};
  painter.fillRect(origin.x + 3, origin.y + 3, 44, 44, QColor(255, 255, 255, 200));
  for (int quarter = 0; quarter < 4; ++quarter) {
    // The low bit of the quarter picks the column and the other the row, so quarter 2, the bishop,
    // lands at the bottom left.
    const QRect quarterSquare(origin.x + 25 * (quarter % 2), origin.y + 25 * (quarter / 2), 25, 25);
    painter.drawPixmap(quarterSquare, FigurePicture(figures[quarter], 1));
  }
}

void BoardView::PaintBoard(QPainter& painter, const TChessboard* shown, const TPaintCopy& copy, bool bPreparing) {
  const TShownState& state = ShownState();
  const bool bFlipped = state.m_bBoardFlipped;
  // While a move of the progress panel's line is hovered, the board shows
  // the position after it.
  const TMovePreview& preview = copy.m_Preview;
  for (int square = 0; square < 64; ++square) {
    const TPoint origin = SquareOrigin(square, bFlipped);
    // The remembered squares are those of the shown board even while a preview covers them, so a
    // later paint without the board does not bring back a preview that has ended.
    if (shown) m_aPaintedSquares[square] = shown->m_Board[square];
    // A preview comes first, then the remembered squares; the board is drawn empty only if there
    // is no shown position and none is being prepared.
    const TFigureCode code = DrawnFigure(preview.IsActive()                    ? preview.m_aSquares[square]
                                         : shown || bPreparing           ? m_aPaintedSquares[square]
                                                                         : EMPTY);
    painter.drawPixmap(origin.x, origin.y, FigurePicture(code, SquareColour(square)));
    const bool bMarked = square == state.m_nDragFromSquare || square == state.m_nDragOverSquare ||
                         (g_bHighlightMove && square == g_nHighlightedSquare);
    if (bMarked) {
      // In position setting mode the frame colour does not depend on whether the drop is legal, as
      // that is asked second.
      const QColor frameColour = IsPositionSettingMode()      ? QColor(0xFF, 0x80, 0x80)
                                 : state.m_bDragTargetIllegal ? QColor(0xE0, 0x20, 0x20)
                                                              : QColor(0x22, 0xCC, 0x22);
      painter.setPen(QPen(frameColour, 1));
      // Three nested outlines make a frame three pixels thick that stays inside the 50 pixel
      // square: they span 50, 48 and 46 pixels.
      for (int frame = 0; frame < 3; ++frame)
        painter.drawRect(origin.x + frame, origin.y + frame, 49 - 2 * frame, 49 - 2 * frame);
      if (square == state.m_nDragOverSquare && state.m_bPromotionChoicePending) PaintPromotionChoice(painter, origin, shown);
    }
  }
  painter.drawPixmap(0, 430, BoardPicture(bFlipped ? Picture::FILES_STRIP_FLIPPED : Picture::FILES_STRIP));
  painter.drawPixmap(400, 30, BoardPicture(bFlipped ? Picture::RANKS_STRIP_FLIPPED : Picture::RANKS_STRIP));
  if (IsPositionSettingMode()) {
    painter.setPen(QPen(ToQColor(SETTING_BLUE), 1, Qt::DashLine));
    painter.drawRect(0, 30, 399, 399);
  }
}

void BoardView::PaintTools(QPainter& painter, TProblem* problem, const TChessboard* shown, bool bRunning) {
  using namespace Picture;
  int start = START;
  // The whole solution display, the variant animation and the pending regression tests show the
  // same stop or pause picture as a search.
  if (bRunning || g_bShowWholeSolution || g_bVariantAnimationPending || g_bRegressionTestsPending) {
    const bool bPaused = (problem && problem->GetSolvingState().m_nState == SOLVING_PAUSE) ||
                         g_bShowWholeSolution > 1 || g_bVariantAnimationPending >= 2;
    start = bPaused ? PAUSE : STOP;
  } else if (shown && !IsPositionSettingMode() && shown->m_nMoves % 2 == 0 && problem &&
             problem->m_nType != PROBLEM_MOVES_ONLY) {
    // Reached with Black to move and no run: a move count of zero gets a picture of its own.
    start = shown->m_nMoves == 0 ? NO_MOVE : DEFENCE_UNKNOWN;
  }
  painter.drawPixmap(0, 463, BoardPicture(start));
  // A running search changes the counters of the position it starts from:
  // the tabs keep what the last look before the run found.
  const TShownDetails& details = ShownState().m_ShownDetails;
  if (!bRunning) m_bTablebaseTabs = !IsPositionSettingMode() && details.IsFor(shown) && details.m_bTablebaseAnswer;
  if (m_bTablebaseTabs) {
    PaintTabs(painter);
  } else {
    // Without tabs the first mode is forced, so PaintMoveList, which runs after this, does not go
    // on showing details with no tab to leave them.
    ShownState().m_nRightPanelMode = 0;
    painter.drawPixmap(430, 30, BoardPicture(IsPositionSettingMode() ? PALETTE_SETTING : PALETTE));
  }
  // The clock takes the place of the take-back and forward pictures, so the old content there is
  // painted over first.
  if (bRunning && problem) {
    painter.fillRect(QRect(QPoint(427, 92), QPoint(493, 128)), palette().window());
    painter.setFont(TextFont(15));
    painter.setPen(ToQColor(DARK_TEXT));
    painter.drawText(QRect(431, 95 + 5, 59, 30), Qt::AlignCenter,
                     QString::fromStdString(SolvingClockText(SolvingClockSeconds(problem->GetId()))));
  } else if (problem && shown) {
    // Compares the nodes themselves, not their positions: there is something to take back as soon
    // as the shown node is not the start node.
    if (shown != problem->GetStartChessboard()) painter.drawPixmap(430, 95, BoardPicture(TAKE_BACK));
    auto redo = g_mapRedoMoves.find(problem->GetId());
    // An entry may remain in the map with no moves left in it, so finding the problem is not
    // enough.
    if (redo != g_mapRedoMoves.end() && !redo->second.empty()) painter.drawPixmap(463, 95, BoardPicture(FORWARD));
  }
  painter.drawPixmap(498, 93, BoardPicture(TAG));
  painter.drawPixmap(532, 95, BoardPicture(OPTIONS));
  // The number of threads can be set only at the start position, with White to move and no run
  // going on.
  const bool bAdjustable = !bRunning && problem && shown && shown == problem->GetStartChessboard() && shown->m_nMoves % 2 == 1;
  painter.drawPixmap(562, 93, BoardPicture(bAdjustable ? THREADS_ADJUSTABLE : THREADS_FIXED));
  if (bAdjustable) {
    const TThreadSetting setting = WindowThreadSetting(shown->m_nMoves);
    const uint64_t threads = setting.m_nThreads;
    const int levels = std::max<int>(1, setting.m_nLevels);
    uint64_t total = 1;
    // Threads multiply over the levels: 4 threads on 2 levels make 16. With 8 cores and 16 logical
    // processors that is above 8 but not above 24 and shows orange; 5 threads make 25 and show
    // red.
    for (int level = 0; level < levels; ++level) total *= threads;
    const uint64_t cores = GetProcessorCount(/*logical=*/false, /*useCache=*/true),
                   logical = GetProcessorCount(/*logical=*/true, /*useCache=*/true);
    const QColor colour = total > cores + logical ? QColor(255, 0, 0) : total > cores ? QColor(219, 109, 34) : QColor(0, 160, 0);
    painter.setPen(colour);
    painter.setFont(TextFont(13));
    QRect icon(562, 93, 28, 33);
    // The level count takes the upper left corner, so the thread count moves three pixels right
    // and down to make room.
    if (levels > 1 && threads > 1) {
      painter.setFont(SmallFont());
      painter.drawText(QRect(562, 95, 14, 14), Qt::AlignCenter, QString::number(levels));
      painter.setFont(TextFont(13));
      icon.translate(3, 3);
    }
    painter.drawText(icon, Qt::AlignCenter, QString::number(threads));
  }
  painter.drawPixmap(590, 90, BoardPicture(m_bPaintedChanged ? CHANGED : SAVED));
  painter.drawPixmap(400, 430, BoardPicture(IsPositionSettingMode() ? HAND_SETTING : HAND_PLAY));
  // Uses the thread count remembered from the last paint that held the lock, because the problem's
  // own may not be readable now.
  if (bRunning && problem && m_nPaintedThreads > 1) {
    // The thread the progress panel peeks at: "A" for all.
    painter.drawPixmap(610, 480, BoardPicture(THREAD_PEEK));
    m_rcThreadPeek = SetRectLTRB(610, 477, 640, 497);
    const int16_t observed = ShownState().m_nObservedThread;
    painter.setFont(SmallFont());
    painter.setPen(ToQColor(DARK_TEXT));
    painter.drawText(QRect(620, 477, 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     observed == -1 ? QString("A") : QString::number(observed));
  }
}

void BoardView::PaintTabs(QPainter& painter) {
  painter.fillRect(QRect(QPoint(429, 30), QPoint(622, 84)), ToQColor(TAB_PANEL));
  const QRect tabs[2] = {QRect(QPoint(430, 37), QPoint(525, 76)), QRect(QPoint(527, 37), QPoint(621, 76))};
  const char* captions[2] = {SelectLangText("Dotychczasowe ruchy", "Moves made so far", "Зроблені ходи"),
                             SelectLangText("Szczegóły pozycji", "Position details", "Деталі позиції")};
  painter.setFont(SmallFont());
  for (int tab = 0; tab < 2; ++tab) {
    // The panel mode doubles as the tab index: 0 for the moves made so far, 1 for the position
    // details.
    const bool bSelected = tab == ShownState().m_nRightPanelMode;
    painter.setPen(bSelected ? ToQColor(TAB_SELECTED_FRAME) : ToQColor(TAB_FRAME));
    const QRect& box = tabs[tab];
    // The chosen tab has no bottom line, so it looks open towards the area below it.
    if (bSelected) {
      painter.drawLine(box.bottomLeft(), box.topLeft());
      painter.drawLine(box.topLeft(), box.topRight());
      painter.drawLine(box.topRight(), box.bottomRight());
    } else {
      painter.drawRect(box);
    }
    painter.setPen(bSelected ? ToQColor(TAB_SELECTED_TEXT) : ToQColor(TAB_TEXT));
    painter.drawText(box.adjusted(2, 2, -2, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(captions[tab]));
  }
}

// Draws one of three things: the help for setting a position, the prepared details, or the line of
// moves. Only the last fills m_MoveList, so the other two offer no moves to click. The caller
// holds the board's lock and passes a board that is not null.
void BoardView::PaintMoveList(QPainter& painter, TProblem* problem, TChessboard* shown) {
  using namespace Picture;
  if (!problem) return;
  if (IsPositionSettingMode()) {
    painter.fillRect(QRect(QPoint(436, 131), QPoint(609, 446)), QColor(244, 248, 252));
    painter.setPen(ToQColor(SETTING_BLUE));
    painter.setFont(SmallFont());
    painter.drawText(QRect(440, 134, 166, 308), Qt::AlignCenter | Qt::TextWordWrap,
                     SelectLangText("Tryb ustawiania pozycji\n\nPrzeciągaj bierki z palety powyżej na szachownicę; "
                                    "aby je usunąć, przeciągnij je poza szachownicę (lub użyj prawego przycisku "
                                    "myszy).\n\nWklej kod FEN do okna, aby ustawić całą pozycję.",
                                    "Position setting mode\n\nDrag pieces from the palette above onto the board; drag "
                                    "them off the board (or use the right mouse button) to remove them.\n\nPaste a FEN "
                                    "code into the window to set a whole position.",
                                    "Режим розстановки позиції\n\nПеретягуйте фігури з палітри вище на шахівницю; щоб "
                                    "прибрати їх, перетягніть їх за межі шахівниці (або скористайтеся правою кнопкою "
                                    "миші).\n\nВставте у вікно код FEN, щоб розставити всю позицію."));
    return;
  }
  // Precalculated data of the shown position's type annotate its moves;
  // without them the details tab shows the online tablebase's answer. Both
  // were prepared with the shown position (the paint holds its lock).
  const TShownDetails& details = ShownState().m_ShownDetails;
  // Entries prepared for another position are ignored; the normal move list appears until the
  // refresh queued by paintEvent has run.
  const bool bPrepared = details.IsFor(shown);
  const std::vector<TDetailEntry>* prepared = bPrepared ? &details.m_vRegisterEntries : nullptr;
  // The tablebase entries step in only on the details tab and only if the register has none.
  if (prepared && prepared->empty() && ShownState().m_nRightPanelMode == 1) prepared = &details.m_vTablebaseEntries;
  if (prepared && !prepared->empty()) {
    const std::vector<TDetailEntry>& entries = *prepared;
    painter.setFont(SmallFont());
    for (size_t i = 0; i < entries.size() && i < 42; ++i) {
      // Fills a column of 21 before starting the next: entry 25 goes to column 1, row 4, which is
      // x 536 and y 194.
      const QRect cell(440 + 96 * int(i / 21), 130 + 16 * int(i % 21), 95, 15);
      const std::string move = MoveListText(entries[i].m_Move).value_or("?");
      painter.setPen(FromRgb(entries[i].m_nColour));
      painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(move + " " + entries[i].m_sText));
    }
    return;
  }

  // The line from the start position to the shown one, then the moves
  // stepped back over.
  struct TListMove {
    std::string m_sText;
    TMove m_Move;
    bool m_bPlayed;
  };
  std::vector<TListMove> moves;
  const TChessboard* start = problem->GetStartChessboard();
  std::vector<TChessboard*> chain;
  // Climbs from the shown node to the start, so the chain is newest first and the next loop reads
  // it backwards. A node without a parent has no move that led to it and is left out.
  for (TChessboard* node = shown; node && node != start && node->m_pParent; node = node->m_pParent) chain.push_back(node);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    moves.push_back({(*it)->GetLastMoveWithText().m_Text + MoveSign(**it), (*it)->m_LastMove, true});
  const size_t played = moves.size();
  // The last element of the redo list is the move to be replayed next, so it is read from the back
  // and that move gets the dots.
  if (auto redo = g_mapRedoMoves.find(problem->GetId()); redo != g_mapRedoMoves.end())
    for (auto it = redo->second.rbegin(); it != redo->second.rend(); ++it)
      moves.push_back({it->m_Text + (it == redo->second.rbegin() ? "..." : ""), it->m_Move, false});

  // How far the line follows the main variant.
  const TVariant* main = problem->FindMainVariant();
  // Counts the leading moves shared with the main variant, those stepped back over included: A B C
  // against A B D gives 2.
  size_t mainPrefix = 0;
  while (main && mainPrefix < moves.size() && mainPrefix < main->m_vMoves.size() &&
         moves[mainPrefix].m_Move.IsSameMove(main->m_vMoves[mainPrefix].m_Move))
    ++mainPrefix;
  if (main) {
    // The line counts as the main variant only when it is played to its very end; one that stops
    // earlier is marked as not being it.
    const int mark = played == 0 ? MAIN_VARIANT_START
                     : played == main->m_vMoves.size() && mainPrefix >= played ? IS_MAIN_VARIANT
                                                                                 : NOT_MAIN_VARIANT;
    const size_t offsetCells = start && start->m_nMoves % 2 == 0 ? 1 : 0;
    // The mark sits beside the row of the last played move: three moves with White starting give
    // (3 - 1) / 2 = row 1, the second one.
    const int lastWhiteRow = played == 0 ? -1 : int((played - 1 + offsetCells) / 2);
    const int rowHeight = moves.size() < 25 ? 25 : 16;
    // Kept within the 21 rows that fit, since a long line scrolls and its last row is then at the
    // bottom.
    const int markTop = lastWhiteRow < 0 ? 131 : 131 + std::min(lastWhiteRow, 20) * rowHeight;
    painter.drawPixmap(607, markTop, BoardPicture(mark));
    m_rcMainVariantMark = SetRectXYWH(607, markTop, 16, 16);
  }
  // Comes after the mark, which is also wanted at the start position where no moves are listed.
  if (moves.empty()) return;

  // Black to move at the start leaves White's first cell empty.
  const size_t offset = start && start->m_nMoves % 2 == 0 ? 1 : 0;
  const size_t cells = moves.size() + offset;
  // Up to 24 moves, with an empty first cell, take 13 rows of 25 = 325 pixels; longer lists use 21
  // rows of 16 = 336. Both fit the white box.
  const int rowHeight = moves.size() < 25 ? 25 : 16;
  constexpr size_t MAX_CELLS = 42;
  // Always even, so that White's moves stay in the left column when the list scrolls: 45 cells
  // start at ((45 - 42 + 1) / 2) * 2 = 4.
  const size_t firstCell = cells > MAX_CELLS ? ((cells - MAX_CELLS + 1) / 2) * 2 : 0;
  // Tells MoveListPlyAt how to turn a point back into a move, so it must match the geometry used
  // below.
  m_MoveList = {rowHeight, firstCell, offset, cells};
  // The saved variants: a comment's picture and the branch markers left of
  // their moves.
  const auto cellOrigin = [&](size_t cell) {
    return QPoint(475 + 80 * int(cell % 2), 130 + int((cell - firstCell) / 2) * rowHeight);
  };
  const auto isShown = [&](size_t cell) { return cell >= firstCell && cell < firstCell + MAX_CELLS; };
  // Plies of this line are counted without the empty cell, hence the offset added before a cell is
  // looked up.
  const std::vector<TMove> line = ListedLine(*problem, shown);
  for (size_t ply = 0; ply < line.size(); ++ply)
    if (const std::optional<TVariantMoveRef> ref = FindCommentableMove(*problem, shown, ply);
        ref && isShown(ply + offset) &&
        !problem->m_mapVariants.at(ref->m_sVariant).m_vMoves[ref->m_nMove].m_wsComment.empty()) {
      const QPoint at = cellOrigin(ply + offset);
      painter.drawPixmap(at.x() - 18, at.y() + (rowHeight - 15) / 2, BoardPicture(COMMENT));
    }
  for (TBranchMarker& marker : FindBranchMarkers(*problem, shown)) {
    const size_t cell = marker.m_nPly + offset;
    if (!isShown(cell)) continue;
    const QPoint at = cellOrigin(cell);
    const TRect area = SetRectXYWH(at.x() - 14, at.y() + (rowHeight - 13) / 2, 13, 13);
    painter.drawPixmap(area.left, area.top, BoardPicture(BRANCH));
    // The area is kept with the marker so that BranchMarkerAt tests exactly where the picture was
    // drawn.
    m_vBranchMarkers.push_back({area, cell, std::move(marker)});
  }
  painter.setFont(TextFont(13));
  const QFontMetrics metrics(painter.font());
  for (size_t cell = firstCell; cell < cells && cell < firstCell + MAX_CELLS; ++cell) {
    const int row = int((cell - firstCell) / 2);
    const int column = int(cell % 2);
    const int y = 130 + row * rowHeight;
    // The number is drawn before the check for the empty cell, so the first row keeps its number
    // when Black starts. Cell 4 begins row number 3.
    if (column == 0) {
      painter.setPen(ToQColor(TEXT_GREY));
      painter.drawText(QRect(440, y, 33, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::number(cell / 2 + 1) + ".");
    }
    if (cell < offset) continue;
    const TListMove& move = moves[cell - offset];
    const bool bMain = cell - offset < mainPrefix;
    // Green shades are moves on the main variant and black or grey ones off it; the pale shade of
    // each marks moves stepped back over.
    painter.setPen(move.m_bPlayed ? (bMain ? QColor(0, 64, 0) : QColor(Qt::black))
                                  : (bMain ? QColor(166, 240, 166) : QColor(186, 186, 186)));
    const QRect box(475 + 80 * column, y, 75, rowHeight);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(QString::fromStdString(move.m_sText), Qt::ElideRight, box.width()));
  }
}

// The moves of the hovered ply in columns of twenty, as many columns as the
// area beside the board holds: done ones grey, the one searched green (the
// ones between it and the last done orange), the rest black.
void BoardView::PaintPlyMoveList(QPainter& painter, const TPlyMoveList& list) {
  constexpr int LIST_X = 440, LIST_Y = 131, AREA_RIGHT = 624;
  painter.setFont(SmallFont());
  int row = 0;
  for (const TMove& move : list.m_vMoves) {
    const std::optional<std::string> text = MoveListText(move);
    if (!text) continue;
    const TRect cell = MoveListCell(row, LIST_X, LIST_Y);
    // Cells go down a column and then right, so the first one past the edge means that the later
    // ones do not fit either.
    if (cell.right > AREA_RIGHT) break;
    switch (PlyMoveState(row, list)) {
      case TPlyMoveState::Done: painter.setPen(ToQColor(TEXT_GREY)); break;
      case TPlyMoveState::Searched: painter.setPen(ToQColor(TEXT_GREEN)); break;
      case TPlyMoveState::Between: painter.setPen(QColor(0xFF, 0x80, 0x00)); break;
      case TPlyMoveState::Ahead: painter.setPen(Qt::black); break;
    }
    painter.drawText(ToQRect(cell), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(*text));
    ++row;
  }
}

// In status mode the text goes through the status band; otherwise the pieces flow in order of
// importance for a narrow panel, as drawing stops where the room ends. Both ways publish a layout
// for hovering.
void BoardView::PaintProgressPanel(QPainter& painter, const QRect& area, const TPaintCopy& copy) {
  if (m_bPanelEnlarged) {
    painter.setPen(ToQColor(BAND_FRAME));
    // Shifted up and left by one, the outline runs just outside the panel's area and takes no room
    // from the text.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
  }
  const TProgressPanel& panel = copy.m_Panel;
  TProgressPanelLayout layout{.m_rcPanel = FromQRect(area)};
  painter.setFont(TextFont(12));
  const QRect inner = area.adjusted(3, 2, -3, -1);
  if (panel.m_bStatusMode) {
    painter.setPen(ToQColor(DARK_TEXT));
    m_StatusBand.Paint(painter, inner, QString::fromStdString(panel.m_sStatusText));
    PublishProgressPanelLayout(std::move(layout));
    return;
  }
  // The same band object serves wheelEvent, so its text is dropped once progress pieces replace
  // it.
  m_StatusBand.Clear();
  // Publishes where the pieces went, also when the panel is full.
  struct TPublish {
    TProgressPanelLayout& m_Layout;
    // Runs at whichever return ends the method. The layout is declared earlier and so is still
    // alive at that point.
    ~TPublish() { PublishProgressPanelLayout(std::move(m_Layout)); }
  } publish{layout};
  TFlowText flow(painter, inner);
  if (!panel.m_sProgressText.empty() && !flow.Add(QString::fromStdString(panel.m_sProgressText + "... "), Qt::black))
    return;
  const bool bHeuristicsList = copy.m_bHeuristicsList;
  flow.Add(QString::fromStdString(PanelPassText(panel.m_nPass, panel.m_nPassLetter, panel.m_nHeuristics,
                                                panel.m_bSafeModeShown)),
           Qt::black, 5, bHeuristicsList ? ToQColor(HOVER_YELLOW) : QColor());
  layout.m_rcPassText = FromQRect(flow.LastBox());
  flow.Add(QString::fromStdString(PanelRegisterText(panel.m_nRegisterCount, panel.m_nRegisterHits) +
                                  (g_bCleaningTempReg ? " cleaning" : "") + panel.m_sThreadsText),
           ToQColor(TEXT_GREY));
  if (bHeuristicsList)
    for (const TPanelHeuristic& heuristic : panel.m_vHeuristicItems)
      if (!flow.Add(QString::fromStdString(heuristic.m_sText), FromRgb(heuristic.m_nRgb))) return;
  const int hovered = copy.m_Preview.m_nIndex;
  const bool bRemainingMoves = ShownState().m_bShowRemainingMoves;
  for (size_t i = 0; i < panel.m_vLine.size(); ++i) {
    const TCurrentLineEntry& entry = panel.m_vLine[i];
    QString text = QString::fromStdString(entry.m_sText);
    // Numbers stand only before every second move, beginning with the first. A depth of 3 gives (3
    // + 1) / 2 = 2, while 5 plies left give 3 when remaining moves are wanted.
    if (i % 2 == 0)
      text = QString::number(bRemainingMoves ? (entry.m_nPliesLeft + 1) / 2 : (entry.m_nDepth + 1) / 2) + "." + text;
    if (!flow.Add(text, Qt::black, 5, int(i) == hovered ? ToQColor(HOVER_YELLOW) : QColor())) return;
    // Added only after the move was drawn, so the index of a box is also the index of its move in
    // the line.
    layout.m_vMoves.push_back(FromQRect(flow.LastBox()));
  }
  if (!panel.m_bDefenceAnalysis) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%0.1f%%", double(panel.m_fPercent));
    if (!flow.Add(percent, ToQColor(TEXT_GREEN))) return;
  }
  flow.Add(QString::number(qulonglong(panel.m_nCounter)), Qt::black);
}

void BoardView::PaintRegisterCounter(QPainter& painter, TProblem* problem) {
  // Hidden while the shown problem runs, except during the cleaning of the register, when the
  // count is shown again.
  if (!problem || (IsShownProblemRunning() && !g_bCleaningTempReg)) return;
  const std::string count = FormatRegisterCount(problem->m_tempRegister.GetCount());
  if (count.empty()) return;
  painter.setFont(SmallFont());
  painter.setPen(ToQColor(TEXT_GREEN));
  painter.drawText(ToQRect(REGISTER_COUNTER_AREA), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(count));
}
