/*
 * A fake paint device for tests: a QPainter opened on RecordingDevice reaches its RecordingEngine
 * through paintEngine(). The engine follows pen, brush and transform changes as the painter
 * reports them. Each text item and rectangle drawn is stored in device units in the public lists,
 * for the test to read after painter.end(). Pixmaps are accepted and dropped.
 */
#ifndef TESTS_QSLLABELS_RECORDINGDEVICE_H
#define TESTS_QSLLABELS_RECORDINGDEVICE_H

#include <QFont>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <climits>

// A paint device at 254 dpi (10 units a millimetre) that keeps what is drawn on it: every text
// with its baseline origin, font and pen colour, and every rectangle with its pen and brush.
class RecordingEngine : public QPaintEngine
{
public:
    struct Text
    {
        QString text;
        QPointF origin;
        QFont font;
        QColor color;
    };
    struct Rect
    {
        QRectF rect;
        bool outlined;
        bool filled;
    };

    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only the parts flagged dirty are copied, so the engine keeps the last pen, brush and
    // transform it was given. Texts and rectangles drawn later are recorded with these.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // The origin goes through the current transform, so it is stored in device units: under a
        // scale of 10, a point at (5, 2) is stored as (50, 20). The colour is the pen's, since
        // text is drawn with the pen.
        texts << Text{item.text(), m_transform.map(p), item.font(), m_pen.color()};
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->rects << Rect{m_transform.mapRect(rects[i]), m_pen.style() != Qt::NoPen,
                                m_brush.style() != Qt::NoBrush};
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Text> texts;
    QList<Rect> rects;

private:
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    // engine is mutable because paintEngine() is const yet must hand out an engine it can change.
    QPaintEngine *paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            // 5000 units over 500 mm, the same 10 units a millimetre as the 254 dpi below.
            return 5000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 500;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
};

#endif // TESTS_QSLLABELS_RECORDINGDEVICE_H
