/*
 * An icon engine that draws the shape of an SVG file filled with an application palette colour
 * chosen by the icon mode. paint converts the target rectangle to device pixels and calls pixmap.
 * pixmap renders the shape, tints it and caches the result in QPixmapCache per path, size and
 * colour. icon() wraps a new engine in a QIcon.
 */
#include "ui/component/paletteiconengine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

PaletteIconEngine::PaletteIconEngine(const QString &offPath, const QString &onPath)
    : m_offPath(offPath)
    , m_onPath(onPath.isEmpty() ? offPath : onPath)
{
}

QIcon PaletteIconEngine::icon(const QString &offPath, const QString &onPath)
{
    return QIcon(new PaletteIconEngine(offPath, onPath));
}

// Disabled uses the disabled ButtonText, Selected uses HighlightedText, and Normal and Active use
// the active ButtonText.
QColor PaletteIconEngine::colorFor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::ButtonText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return palette.color(QPalette::Active, QPalette::ButtonText);
}

void PaletteIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    // At ratio 2 a 16x16 rect asks for a 32x32 pixmap, which is then drawn into the 16x16 rect.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : qGuiApp->devicePixelRatio();
    QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, picture);
}

QPixmap PaletteIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (size.isEmpty())
        return QPixmap();
    const QString &path = state == QIcon::On ? m_onPath : m_offPath;
    const QColor color = colorFor(mode);
    // The colour is part of the key, written as eight hex digits, so a palette change gives new
    // entries instead of reusing stale ones.
    const QString cacheKey = QStringLiteral("paletteicon:%1:%2x%3:%4")
                                 .arg(path)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(color.rgba(), 8, 16, QLatin1Char('0'));
    QPixmap picture;
    if (QPixmapCache::find(cacheKey, &picture))
        return picture;

    picture = QPixmap(size);
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&picture);
    // The shape at its own proportions, centred.
    QSizeF shape = renderer.defaultSize();
    // A 24x12 shape in a 32x32 pixmap scales to 32x16 and is placed 8 pixels down.
    shape.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target(QPointF((size.width() - shape.width()) / 2, (size.height() - shape.height()) / 2), shape);
    renderer.render(&painter, target);
    // SourceIn keeps the fill colour only where the SVG drew, with the shape's alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(picture.rect(), color);
    painter.end();
    QPixmapCache::insert(cacheKey, picture);
    return picture;
}

QIconEngine *PaletteIconEngine::clone() const
{
    // m_onPath already holds the off path when none was given, so the clone draws the same images.
    return new PaletteIconEngine(m_offPath, m_onPath);
}

QString PaletteIconEngine::key() const
{
    return QStringLiteral("PaletteIconEngine");
}
