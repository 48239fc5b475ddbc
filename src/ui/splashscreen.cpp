#include "ui/splashscreen.h"

#include <QFontMetrics>
#include <QPainter>

SplashScreen::SplashScreen(const QPixmap &pixmap)
    : QSplashScreen(pixmap)
{
}

QRect SplashScreen::messageRect() const
{
    // The picture's lettering ends at 89 % of its height and its tile at 96 %; its rounded
    // corners take the outer tenth of the width at that height.
    const QSize size = pixmap().deviceIndependentSize().toSize();
    const int top = size.height() * 89 / 100;
    const int bottom = size.height() * 96 / 100;
    const int side = size.width() / 10;
    return QRect(QPoint(side, top), QPoint(size.width() - side - 1, bottom - 1));
}

void SplashScreen::paintEvent(QPaintEvent *event)
{
    QSplashScreen::paintEvent(event);
    painted = true;
}

void SplashScreen::drawContents(QPainter *painter)
{
    const QString text = message();
    if (text.isEmpty())
        return;
    const QRect band = messageRect();
    QFont font = painter->font();
    font.setPixelSize(qMax(8, band.height() * 3 / 4));
    painter->setFont(font);
    painter->setPen(messageColor());
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, band.width());
    painter->drawText(band, Qt::AlignCenter, shown);
}
