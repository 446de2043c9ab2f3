#pragma once
// A device that keeps the texts painted on it, each where it was painted,
// and nothing else: a widget rendered on it leaves the texts it drew (a
// menu's items' labels and shortcuts as the style drew them, the lines of a
// text as the view laid them out).

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <vector>

class TTextRecordingDevice final : public QPaintDevice {
 public:
  struct TText {
    QPointF m_At;  // the start of its baseline, in the widget's pixels
    QString m_sText;
    qreal m_dAscent = 0;  // above and below the baseline, in the widget's pixels
    qreal m_dDescent = 0;
  };
  TTextRecordingDevice(QSize size, qreal ratio) : m_Size(size), m_dRatio(ratio), m_Engine(*this) {}
  QPaintEngine* paintEngine() const override { return &m_Engine; }
  std::vector<TText> m_vTexts;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return int(m_Size.width() * m_dRatio);
      case PdmHeight: return int(m_Size.height() * m_dRatio);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return int(m_dRatio);
      case PdmDevicePixelRatioScaled: return int(m_dRatio * devicePixelRatioFScale());
      default: return QPaintDevice::metric(metric);
    }
  }

 private:
  class TEngine final : public QPaintEngine {
   public:
    explicit TEngine(TTextRecordingDevice& device) : QPaintEngine(AllFeatures), m_Device(device) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
      if (state.state() & DirtyTransform) m_Transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
      const qreal scale = m_Transform.m22() / m_Device.m_dRatio;
      m_Device.m_vTexts.push_back(
          {m_Transform.map(at) / m_Device.m_dRatio, item.text(), item.ascent() * scale, item.descent() * scale});
    }
    Type type() const override { return User; }

   private:
    TTextRecordingDevice& m_Device;
    QTransform m_Transform;
  };

  QSize m_Size;
  qreal m_dRatio;
  mutable TEngine m_Engine;
};
