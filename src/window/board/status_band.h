#pragma once
// The status text in the progress panel below the board. It is word-wrapped
// to the panel's width and, where it is taller than the panel, scrolls: by a
// bar at the panel's right edge and by the wheel over the panel. So every
// line of it can be read whatever the view's zoom (a small screen, a display
// scale) and whether the panel is enlarged or not. A new text shows from its
// top. The bar keeps the style's width at every zoom, so that it stays as
// easy to hit as any other bar of the desktop.

#include <QRect>
#include <QString>

class QPainter;
class QScrollBar;
class QWheelEvent;
class QWidget;

class TStatusBand {
 public:
  // The bar is a child of the view the band is painted on; moving it
  // repaints the view.
  explicit TStatusBand(QWidget& view);

  // Paints the text into the area, in the painter's coordinates (the view's
  // layout scaled by its zoom), and asks for the bar it needs there.
  void Paint(QPainter& painter, const QRect& area, const QString& text);
  // The panel shows no status text (the progress of a search): no bar.
  void Clear();
  // The wheel over the panel scrolls the text; false when it has nothing to
  // scroll.
  bool Wheel(QWheelEvent& event);

  const QScrollBar& ScrollBar() const { return *m_pBar; }

 private:
  // What the bar shows: its range and page in lines (the first line shown),
  // its place in the view's pixels.
  struct TBar {
    bool m_bShown = false;
    int m_nMaximum = 0;
    int m_nPage = 0;
    QRect m_Place;
    bool operator==(const TBar&) const = default;
  };
  // The bar is changed after the paint that found it should change, never
  // in the middle of the view's paint.
  void Want(const TBar& bar);
  void Apply();

  QScrollBar* m_pBar;
  TBar m_Wanted;
  // A new text: it is drawn from its top, and the bar goes there.
  bool m_bToTop = false;
  bool m_bApplyQueued = false;
  QString m_sText;  // the text last painted
};
