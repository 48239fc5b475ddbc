// The start-up picture's message: drawn whole inside the picture's tile, below its lettering, in
// a colour that stands out from the picture.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "common/screenshot.h"
#include "ui/splashscreen.h"

namespace {

int luminance(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

} // namespace

class TestSplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void messageInsideAndReadable_data();
    void messageInsideAndReadable();
};

void TestSplashScreen::messageInsideAndReadable_data()
{
    QTest::addColumn<QString>("message");

    // The start-up steps, and one far too long for the picture.
    for (const char *step : {"Importing Database", "Opening Database", "Backuping Database", "Migrating Database",
                             "Starting Application"})
        QTest::newRow(step) << QString::fromLatin1(step);
    QTest::newRow("too long") << QStringLiteral("Opening a database with a very long description of what happens");
}

void TestSplashScreen::messageInsideAndReadable()
{
    QFETCH(QString, message);

    const QPixmap picture(QStringLiteral(":/res/tuvo.png"));
    QVERIFY(!picture.isNull());
    const QImage tile = picture.toImage().convertToFormat(QImage::Format_ARGB32);

    SplashScreen splash(picture);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTRY_VERIFY(splash.painted);
    const QImage without = splash.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    splash.showMessage(message, Qt::AlignBottom | Qt::AlignCenter, SplashScreen::messageColor());
    const QImage with = splash.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Screenshot shot(QStringLiteral("splash-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(shot.save(with));
    QCOMPARE(with.size(), tile.size());

    // The message's pixels are those the message changed.
    QRect drawn;
    int strong = 0;
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++changed;
            drawn |= QRect(x, y, 1, 1);
            // Inside the tile: never on its transparent corners or edge.
            QVERIFY2(qAlpha(tile.pixel(x, y)) == 255, qPrintable(QStringLiteral("outside at %1,%2").arg(x).arg(y)));
            if (qAbs(luminance(with.pixel(x, y)) - luminance(without.pixel(x, y))) >= 100)
                ++strong;
        }
    }
    QVERIFY2(changed > 40, "no message drawn");
    // Readable: most of the glyphs stand far off the picture beneath them.
    QVERIFY2(strong * 3 >= changed, qPrintable(QStringLiteral("%1 of %2 pixels contrast").arg(strong).arg(changed)));
    // Whole: a clear margin to every edge of the picture, and below the picture's own lettering
    // (its light pixels in the lower half), not over it.
    int letteringBottom = 0;
    for (int y = tile.height() / 2; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            if (qAlpha(tile.pixel(x, y)) == 255 && luminance(tile.pixel(x, y)) > 180)
                letteringBottom = y;
    const QString where =
        QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height());
    QVERIFY2(drawn.top() > letteringBottom, qPrintable(where));
    QVERIFY2(drawn.bottom() <= tile.height() - 6 && drawn.left() >= 6 && drawn.right() <= tile.width() - 7,
             qPrintable(where));
}

QTEST_MAIN(TestSplashScreen)

#include "tst_splashscreen.moc"
