#include "window/board/status_band.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextLayout>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Between the text and the bar, in the layout's pixels.
constexpr int BAR_GAP = 2;

// The text in lines of a width from y 0, laid out as the painter draws it
// (its font, its device); a line feed breaks the line.
struct TWrappedText {
  TWrappedText(const QString& text, const QPainter& painter, qreal width)
      : m_Layout(QString(text).replace('\n', QChar::LineSeparator), painter.font(), painter.device()) {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_Layout.setTextOption(option);
    m_Layout.beginLayout();
    for (QTextLine line = m_Layout.createLine(); line.isValid(); line = m_Layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, m_dHeight));
      m_dHeight += line.height();
    }
    m_Layout.endLayout();
  }
  qreal Top(int line) const { return m_Layout.lineAt(line).y(); }
  qreal Bottom(int line) const { return Top(line) + m_Layout.lineAt(line).height(); }
  // The first line from which the rest fits a height.
  int LastFirstLine(qreal height) const {
    const int last = m_Layout.lineCount() - 1;
    int first = last;
    while (first > 0 && Bottom(last) - Top(first - 1) <= height) --first;
    return first;
  }
  // The lines that fit a height from the top, at least one.
  int LinesFitting(qreal height) const {
    int lines = 1;
    while (lines < m_Layout.lineCount() && Bottom(lines) <= height) ++lines;
    return lines;
  }

  QTextLayout m_Layout;
  qreal m_dHeight = 0;
};

}  // namespace

TStatusBand::TStatusBand(QWidget& view) : m_pBar(new QScrollBar(Qt::Vertical, &view)) {
  // The board keeps the keyboard's focus (Esc stops a search).
  m_pBar->setFocusPolicy(Qt::NoFocus);
  m_pBar->hide();
  QObject::connect(m_pBar, &QScrollBar::valueChanged, &view, [&view] { view.update(); });
}

void TStatusBand::Paint(QPainter& painter, const QRect& area, const QString& text) {
  if (text != m_sText) {
    m_sText = text;
    m_bToTop = true;
  }
  const int barWidth = m_pBar->sizeHint().width();
  const qreal zoom = painter.transform().m22();
  std::optional<TWrappedText> wrapped(std::in_place, text, painter, area.width());
  TBar bar;
  int first = 0;  // the first line shown
  if (wrapped->m_dHeight > area.height()) {
    // The bar takes its width off the text's. It scrolls by whole lines, so
    // that each line comes whole into view, the wheel's steps too (they are
    // never longer than a page).
    wrapped.emplace(text, painter, area.width() - std::ceil(barWidth / zoom) - BAR_GAP);
    const QRect place = painter.transform().mapRect(QRectF(area)).toAlignedRect();
    bar = {.m_bShown = true,
           .m_nMaximum = wrapped->LastFirstLine(area.height()),
           .m_nPage = wrapped->LinesFitting(area.height()),
           .m_Place = QRect(place.right() + 1 - barWidth, place.top(), barWidth, place.height())};
    first = m_bToTop ? 0 : std::min(m_pBar->value(), bar.m_nMaximum);
  }
  const qreal offset = wrapped->m_Layout.lineCount() > 0 ? wrapped->Top(first) : 0;
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  // Only the lines in the area are drawn.
  wrapped->m_Layout.draw(&painter, QPointF(area.left(), area.top() - offset), {}, QRectF(area));
  painter.restore();
  Want(bar);
}

void TStatusBand::Clear() {
  // The next status text shows from its top.
  m_sText.clear();
  Want({});
}

bool TStatusBand::Wheel(QWheelEvent& event) {
  if (m_pBar->isHidden()) return false;
  QCoreApplication::sendEvent(m_pBar, &event);
  return true;
}

void TStatusBand::Want(const TBar& bar) {
  if (bar == m_Wanted && !m_bToTop) return;
  m_Wanted = bar;
  if (m_bApplyQueued) return;
  m_bApplyQueued = true;
  QMetaObject::invokeMethod(m_pBar, [this] { Apply(); }, Qt::QueuedConnection);
}

void TStatusBand::Apply() {
  m_bApplyQueued = false;
  // The paint that asked for this drew the text as the bar will stand: it
  // needs no second paint.
  const QSignalBlocker quiet(m_pBar);
  m_pBar->setRange(0, m_Wanted.m_nMaximum);
  m_pBar->setPageStep(m_Wanted.m_nPage);
  if (m_bToTop) m_pBar->setValue(0);
  m_bToTop = false;
  m_pBar->setGeometry(m_Wanted.m_Place);
  m_pBar->setVisible(m_Wanted.m_bShown);
}
