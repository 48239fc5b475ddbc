/*
 * Keeps a scaled pixmap's proportions by turning the label's spare width or height into equal
 * contents margins, recomputed for each new pixmap and on each resize.
 */
#include "ui/aspectratiolabel.h"

AspectRatioLabel::AspectRatioLabel(QWidget *parent)
    : QLabel(parent)
{
}

void AspectRatioLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmapWidth = pixmap.width();
    m_pixmapHeight = pixmap.height();
    // Margins are set before the pixmap, so the first layout already uses them.
    updateMargins();
    QLabel::setPixmap(pixmap);
}

void AspectRatioLabel::resizeEvent(QResizeEvent *event)
{
    updateMargins();
    QLabel::resizeEvent(event);
}

void AspectRatioLabel::updateMargins()
{
    const int w = width();
    const int h = height();
    // Nothing is computed until both the pixmap and the label have a size.
    if (m_pixmapWidth <= 0 || m_pixmapHeight <= 0 || w <= 0 || h <= 0)
        return;

    // Integer arithmetic, products first, so the margins do not drift by rounding.
    if (qint64(h) * m_pixmapWidth < qint64(w) * m_pixmapHeight) {
        const int horizontal = int((w - qint64(h) * m_pixmapWidth / m_pixmapHeight) / 2);
        setContentsMargins(horizontal, 0, horizontal, 0);
    } else {
        const int vertical = int((h - qint64(w) * m_pixmapHeight / m_pixmapWidth) / 2);
        setContentsMargins(0, vertical, 0, vertical);
    }
}

#include "moc_aspectratiolabel.cpp"
