/*
 * Tests ProfileImageWidget, which downloads a picture over HTTP and shows it in its
 * AspectRatioLabel, with a tooltip that embeds the downloaded bytes as a base64 data address. Each
 * test gets a fresh HttpFixtureServer that already serves the red "/old.png" and a shown widget;
 * init also finds the widget's label and its QNetworkAccessManager and counts that manager's
 * finished signals with a spy. Most tests call showOldPicture first, so that a later failed,
 * refused or cancelled load can be checked for leaving the red picture and its tooltip in place,
 * or for clearing them. Expectations are checked both on the label's pixmap and tooltip and on the
 * pixels of a rendering, located by colour with colorBox.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include "common/httpfixtureserver.h"
#include "common/memorypeak.h"
#include "common/scopedanswerlimits.h"
#include "ui/aspectratiolabel.h"
#include "ui/profileimagewidget.h"

namespace {

QImage solidImage(int width, int height, const QColor &color)
{
    // RGB32 has no alpha channel, so the fill is opaque and every pixel has exactly the colour
    // that colorBox later looks for.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QByteArray encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The QBuffer writes straight into bytes, so the encoded file ends up in the returned array
    // without touching the disk.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray png(int width, int height, const QColor &color)
{
    return encode(solidImage(width, height, color), "PNG");
}

// A picture that does not compress, so that its size is known to be well above the header.
QByteArray noisyPng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the PNG size that sizeLimit builds its limits on, the
    // same on every run; the OR with 0xff000000 in the loop keeps each pixel opaque.
    QRandomGenerator random(23);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    }
    return encode(image, "PNG");
}

QString toolTipFor(const QByteArray &data, const QString &mimeType)
{
    // The string must match the widget's tooltip character for character, including the space
    // after "base64,", and it is built from the served bytes as they are, not from a re-encoded
    // picture.
    return QStringLiteral("<img src='data:%1;base64, %2'>").arg(mimeType, QString::fromLatin1(data.toBase64()));
}

bool isColor(QRgb pixel, const QColor &color)
{
    // Each channel may differ by up to 39 from the wanted colour, so JPEG artefacts and smoothed
    // edges of a scaled picture still count. For example, a pixel of (30, 0, 255) matches blue,
    // while (40, 0, 255) does not.
    return qAbs(qRed(pixel) - color.red()) < 40 && qAbs(qGreen(pixel) - color.green()) < 40
           && qAbs(qBlue(pixel) - color.blue()) < 40;
}

// The box of the pixels of a colour in a rendering of the widget.
QRect colorBox(const QImage &image, const QColor &color)
{
    // It starts as a null QRect and grows by one-pixel rects. When no pixel matches, it stays null
    // and compares equal to QRect(), which the tests use to mean "this colour is not drawn".
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isColor(image.pixel(x, y), color))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage renderOnWhite(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only DrawChildren is passed, without DrawWindowBackground, so any area the label does not
    // paint stays white and cannot be mistaken for either picture colour.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Red marks the picture already shown and blue the one being loaded, so a rendering tells which of
// the two the label draws.
const QColor oldColor(Qt::red);
const QColor newColor(Qt::blue);

} // namespace

// Registering Reply as a metatype lets failuresKeepPicture_data use it as a test-data column.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

class TestProfileImageWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void labelKeepsProportions_data();
    void labelKeepsProportions();
    void showsPicture_data();
    void showsPicture();
    void failuresKeepPicture_data();
    void failuresKeepPicture();
    void nonImageDataShowsNothing();
    void lastAddressWins_data();
    void lastAddressWins();
    void emptyAddressClears_data();
    void emptyAddressClears();
    void nonWebAddressesFetchNothing_data();
    void nonWebAddressesFetchNothing();
    void sizeLimit_data();
    void sizeLimit();
    void destroyedWhileLoading();

private:
    // Shows the red picture of "/old.png" and clears the record of finished downloads.
    void showOldPicture();
    // Returns true only when the finished count reaches count within ten seconds and has not gone
    // past it.
    bool waitFinished(int count);

    HttpFixtureServer *m_server = nullptr;
    ProfileImageWidget *m_widget = nullptr;
    AspectRatioLabel *m_label = nullptr;
    // Counts every reply the widget's manager finishes, cancelled ones included, as
    // lastAddressWins checks.
    QSignalSpy *m_finished = nullptr;
    QByteArray m_oldPng;
    // The tooltip expected while the red picture is shown, computed once from m_oldPng.
    QString m_oldToolTip;
};

void TestProfileImageWidget::init()
{
    m_server = new HttpFixtureServer;
    // The server must be listening before url() can build addresses for the widget.
    QVERIFY(m_server->listen());
    m_oldPng = png(40, 30, oldColor);
    m_oldToolTip = toolTipFor(m_oldPng, QStringLiteral("image/png"));
    // The reply fields are, in order, status, body, whether the server stalls instead of
    // answering, and extra headers.
    m_server->setReply(QStringLiteral("/old.png"), {200, m_oldPng, false, {}});

    m_widget = new ProfileImageWidget;
    m_widget->resize(400, 300);
    m_widget->show();
    // Waiting for exposure gives the widget and label their real geometry before anything is
    // rendered.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget));
    m_label = m_widget->findChild<AspectRatioLabel *>();
    QVERIFY(m_label);
    auto *manager = m_widget->findChild<QNetworkAccessManager *>();
    QVERIFY(manager);
    // The spy sits on the manager rather than on the widget, so every finished request is counted
    // whatever the widget does with it.
    m_finished = new QSignalSpy(manager, &QNetworkAccessManager::finished);
}

void TestProfileImageWidget::cleanup()
{
    // Teardown runs in reverse order of setup. The spy goes before the widget that owns the
    // watched manager, and the server goes last.
    delete m_finished;
    m_finished = nullptr;
    delete m_widget;
    m_widget = nullptr;
    delete m_server;
    m_server = nullptr;
}

bool TestProfileImageWidget::waitFinished(int count)
{
    // The equality check after the wait makes an extra finished reply fail the test, such as a
    // followed redirect or a second request.
    return QTest::qWaitFor([this, count]() { return m_finished->count() >= count; }, 10000)
           && m_finished->count() == count;
}

void TestProfileImageWidget::showOldPicture()
{
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/old.png")));
    QVERIFY(waitFinished(1));
    QCOMPARE(m_label->pixmap().size(), QSize(40, 30));
    QCOMPARE(m_label->toolTip(), m_oldToolTip);
    // Clearing the spy lets the test that follows count its own downloads from zero.
    m_finished->clear();
}

void TestProfileImageWidget::labelKeepsProportions_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QRect>("shown");
    QTest::addColumn<QSize>("resized");
    QTest::addColumn<QRect>("shownResized");

    // Wide row: 200x100 in 400x300 scales by min(400/200, 300/100) = 2 to 400x200, centred at y =
    // (300 - 200) / 2 = 50. In 300x400 it scales by 1.5 to 300x150 at y = 125.
    QTest::newRow("wide picture") << QSize(200, 100) << QSize(400, 300) << QRect(0, 50, 400, 200)
                                  << QSize(300, 400) << QRect(0, 125, 300, 150);
    QTest::newRow("tall picture") << QSize(100, 200) << QSize(400, 300) << QRect(125, 0, 150, 300)
                                  << QSize(300, 400) << QRect(50, 0, 200, 400);
    QTest::newRow("same proportions") << QSize(40, 30) << QSize(400, 300) << QRect(0, 0, 400, 300)
                                      << QSize(300, 400) << QRect(0, 87, 300, 226);
    QTest::newRow("very wide picture") << QSize(1000, 10) << QSize(400, 300) << QRect(0, 148, 400, 4)
                                       << QSize(300, 400) << QRect(0, 198, 300, 4);
    QTest::newRow("very tall picture") << QSize(10, 1000) << QSize(400, 300) << QRect(198, 0, 4, 300)
                                       << QSize(300, 400) << QRect(148, 0, 4, 400);
    QTest::newRow("square, odd label") << QSize(50, 50) << QSize(100, 301) << QRect(0, 100, 100, 101)
                                       << QSize(301, 100) << QRect(100, 0, 101, 100);
}

void TestProfileImageWidget::labelKeepsProportions()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, label);
    QFETCH(QRect, shown);
    QFETCH(QSize, resized);
    QFETCH(QRect, shownResized);

    AspectRatioLabel aspectLabel;
    // Scaled contents is turned on because the widget uses the label this way, and the label must
    // still keep the picture's proportions.
    aspectLabel.setScaledContents(true);
    aspectLabel.resize(label);
    aspectLabel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&aspectLabel));
    aspectLabel.setPixmap(QPixmap::fromImage(solidImage(picture.width(), picture.height(), newColor)));

    // contentsRect gives the geometry the label reports, and the rendering below proves the
    // picture is actually painted in exactly that rect.
    QCOMPARE(aspectLabel.contentsRect(), shown);
    QCOMPARE(colorBox(renderOnWhite(aspectLabel), newColor), shown);

    // A resize must lay the picture out again without a new setPixmap.
    aspectLabel.resize(resized);
    QCOMPARE(aspectLabel.contentsRect(), shownResized);
    QCOMPARE(colorBox(renderOnWhite(aspectLabel), newColor), shownResized);
}

void TestProfileImageWidget::showsPicture_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QSize>("picture");

    QTest::newRow("wide PNG") << png(200, 100, newColor) << QStringLiteral("image/png") << QSize(200, 100);
    // JPEG is lossy, which is why colour matching goes through isColor's tolerance.
    QTest::newRow("tall JPEG") << encode(solidImage(100, 200, newColor), "JPEG") << QStringLiteral("image/jpeg")
                               << QSize(100, 200);
}

void TestProfileImageWidget::showsPicture()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, mimeType);
    QFETCH(QSize, picture);

    // Starting from the red picture shows that the new one replaces it rather than filling an
    // empty label.
    showOldPicture();
    m_server->setReply(QStringLiteral("/new"), {200, data, false, {}});
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/new")));
    QVERIFY(waitFinished(1));

    QCOMPARE(m_label->pixmap().size(), picture);
    QCOMPARE(m_label->toolTip(), toolTipFor(data, mimeType));
    QVERIFY(m_label->hasScaledContents());

    // Drawn as large as the panel allows, in its own proportions.
    const QRect box = colorBox(renderOnWhite(*m_label), newColor);
    // Either the width or the height of the painted box fills the label, so the picture is as
    // large as it can be.
    QVERIFY(box.width() == m_label->width() || box.height() == m_label->height());
    // Compares cross products instead of ratios. A 200x100 picture drawn 400x201 gives |400*100 -
    // 201*200| = 200, within 2 * 200 = 400, so rounding by a pixel passes while a stretched
    // picture fails.
    QVERIFY2(qAbs(box.width() * picture.height() - box.height() * picture.width()) <= 2 * qMax(picture.width(), picture.height()),
             qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
    // The picture is centred horizontally in the label.
    QCOMPARE(box.center().x(), m_label->rect().center().x());
}

void TestProfileImageWidget::failuresKeepPicture_data()
{
    QTest::addColumn<HttpFixtureServer::Reply>("reply");

    const QByteArray newPng = png(20, 20, newColor);
    // Each row's reply goes to "/new.png" and must leave the red picture in place: an error status
    // or an empty 304 shows nothing, and neither does a 500 that carries a valid PNG.
    QTest::newRow("not found") << HttpFixtureServer::Reply{404, QByteArray("gone"), false, {}};
    QTest::newRow("not modified") << HttpFixtureServer::Reply{304, QByteArray(), false, {}};
    QTest::newRow("server error with a picture") << HttpFixtureServer::Reply{500, newPng, false, {}};
    // Redirects are not followed: the check at the end asserts that "/moved.png" is never
    // requested, even though it would serve a valid picture.
    QTest::newRow("redirect to a picture")
        << HttpFixtureServer::Reply{302, QByteArray(), false, {{"Location", "/moved.png"}}};
    QTest::newRow("permanent redirect to a picture")
        << HttpFixtureServer::Reply{301, QByteArray(), false, {{"Location", "/moved.png"}}};
    // The stalled row never answers, so only the 500 ms transfer timeout set in the test can end
    // it.
    QTest::newRow("stalled past the timeout") << HttpFixtureServer::Reply{200, newPng, true, {}};
    // The trickle sends 100 bytes of PNG and then 100000 filler bytes in drips every 20 ms. No gap
    // reaches the 500 ms transfer timeout, so the row depends on the overall time to end.
    HttpFixtureServer::Reply trickle{200, newPng.left(100)};
    trickle.fillerBytes = 100000;
    trickle.dripMs = 20;
    QTest::newRow("trickling under the timeout, past the overall time") << trickle;
    HttpFixtureServer::Reply broken{200, newPng};
    broken.cut = true;
    QTest::newRow("broken off in transfer") << broken;
    HttpFixtureServer::Reply endless{200, newPng};
    // A filler of -1 makes an endless body with no length, which the memory check in the test must
    // see stay bounded.
    endless.fillerBytes = -1;
    QTest::newRow("endless, no length") << endless;
}

void TestProfileImageWidget::failuresKeepPicture()
{
    QFETCH(HttpFixtureServer::Reply, reply);

    showOldPicture();
    // The limits hold only while this object lives, so they end with the test function.
    const ScopedAnswerLimits limits(OnlineService::AnswerKind::Picture, 0, 1500);
    m_server->setReply(QStringLiteral("/moved.png"), {200, png(20, 20, newColor), false, {}});
    m_server->setReply(QStringLiteral("/new.png"), reply);
    m_widget->setTransferTimeoutMs(500);

    // resetMemoryPeak gives a negative value where the peak cannot be measured, and then the
    // memory check is skipped.
    const double startMb = resetMemoryPeak();
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/new.png")));
    QVERIFY(waitFinished(1));
    const double peakMb = memoryPeakMb();
    // The short wait after reading the peak lets late events of the aborted reply run before the
    // label is checked.
    QTest::qWait(100);
    if (startMb >= 0)
        QVERIFY2(peakMb - startMb < 64, qPrintable(QStringLiteral("the peak grew by %1 MiB").arg(peakMb - startMb)));

    QCOMPARE(m_label->pixmap().size(), QSize(40, 30));
    QCOMPARE(m_label->toolTip(), m_oldToolTip);
    // No blue pixel at all, so not even part of a new picture was drawn.
    QCOMPARE(colorBox(renderOnWhite(*m_label), newColor), QRect());
    for (const HttpFixtureServer::Request &request : m_server->requests())
        QVERIFY(request.target != "/moved.png");
}

void TestProfileImageWidget::nonImageDataShowsNothing()
{
    showOldPicture();
    m_server->setReply(QStringLiteral("/page"), {200, QByteArray("<html>no picture here</html>"), false, {}});
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/page")));
    QVERIFY(waitFinished(1));

    // Unlike the failures above, an HTTP 200 whose body is not a picture clears the label instead
    // of keeping the red picture.
    QVERIFY(m_label->pixmap().isNull());
    QCOMPARE(colorBox(renderOnWhite(*m_label), oldColor), QRect());
}

void TestProfileImageWidget::lastAddressWins_data()
{
    QTest::addColumn<bool>("firstStalls");
    QTest::newRow("both answered at once") << false;
    QTest::newRow("first stalls, finished later") << true;
}

void TestProfileImageWidget::lastAddressWins()
{
    QFETCH(bool, firstStalls);

    showOldPicture();
    const QByteArray first = png(30, 30, QColor(Qt::green));
    const QByteArray second = png(20, 10, newColor);
    m_server->setReply(QStringLiteral("/first.png"), {200, first, firstStalls, {}});
    m_server->setReply(QStringLiteral("/second.png"), {200, second, false, {}});

    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/first.png")));
    // Waiting for the second server request, after "/old.png", makes sure the first download is
    // already in flight when it is replaced.
    if (firstStalls)
        QTRY_COMPARE(m_server->requests().size(), 2);
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/second.png")));
    // Two finished signals are expected: the cancelled first reply and the second.
    QVERIFY(waitFinished(2));
    m_server->releaseStalled();
    // After the stalled answer is let go, the round trip gives it time to arrive. The count below
    // must still be two and the label must keep the second picture.
    QVERIFY(m_server->roundTrip());

    QCOMPARE(m_finished->count(), 2);
    // The first finished reply is the one the widget aborted, whether it was stalled or already
    // answered.
    QCOMPARE(m_finished->at(0).at(0).value<QNetworkReply *>()->error(), QNetworkReply::OperationCanceledError);
    QCOMPARE(m_label->pixmap().size(), QSize(20, 10));
    QCOMPARE(m_label->toolTip(), toolTipFor(second, QStringLiteral("image/png")));
}

void TestProfileImageWidget::emptyAddressClears_data()
{
    QTest::addColumn<bool>("whileLoading");
    QTest::newRow("idle") << false;
    QTest::newRow("while the next picture stalls") << true;
}

void TestProfileImageWidget::emptyAddressClears()
{
    QFETCH(bool, whileLoading);

    showOldPicture();
    if (whileLoading) {
        m_server->setReply(QStringLiteral("/slow.png"), {200, png(30, 30, newColor), true, {}});
        m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/slow.png")));
        // Two requests, "/old.png" and "/slow.png", prove the slow download has reached the server
        // before it is abandoned.
        QTRY_COMPARE(m_server->requests().size(), 2);
    }

    // An empty address clears the label at once, without waiting for any reply.
    m_widget->loadImageFromUrl(QString());
    QVERIFY(m_label->pixmap().isNull());
    QVERIFY(m_label->toolTip().isEmpty());

    // The stalled picture, should it still come, belongs to the previous station.
    m_server->releaseStalled();
    QVERIFY(m_server->roundTrip());
    QVERIFY(m_label->pixmap().isNull());
    QVERIFY(m_label->toolTip().isEmpty());
    QCOMPARE(colorBox(renderOnWhite(*m_label), newColor), QRect());
}

void TestProfileImageWidget::nonWebAddressesFetchNothing_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("local file") << QStringLiteral("file");
    QTest::newRow("resource") << QStringLiteral("qrc:/res/tuvo.png");
    QTest::newRow("data address") << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(5, 5, newColor).toBase64());
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/picture.png");
    QTest::newRow("no scheme") << QStringLiteral("www.example.com/picture.png");
}

void TestProfileImageWidget::nonWebAddressesFetchNothing()
{
    QFETCH(QString, address);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file row writes a real PNG into the temporary directory and uses its file address, so a
    // loader that read local files would find a valid picture.
    if (address == QLatin1String("file")) {
        QFile file(dir.filePath(QStringLiteral("picture.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(png(20, 20, newColor));
        file.close();
        address = QUrl::fromLocalFile(file.fileName()).toString();
    }

    showOldPicture();
    const qsizetype requests = m_server->requests().size();
    m_widget->loadImageFromUrl(address);
    // The round trip gives the server a chance to see any connection before the requests are
    // counted.
    QVERIFY(m_server->roundTrip());

    // No reply is created for such an address, and the red picture and its tooltip stay.
    QCOMPARE(m_finished->count(), 0);
    QCOMPARE(m_server->requests().size(), requests);
    QCOMPARE(m_label->pixmap().size(), QSize(40, 30));
    QCOMPARE(m_label->toolTip(), m_oldToolTip);
}

void TestProfileImageWidget::sizeLimit_data()
{
    // The limit minus the body size; the largest value keeps the default limit, and the limit
    // is never set below half the body.
    QTest::addColumn<qint64>("limitAboveSize");
    QTest::addColumn<bool>("stall");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("shown");

    for (const bool announced : {true, false}) {
        const char *how = announced ? "announced" : "not announced";
        QTest::addRow("%s, default limit", how) << std::numeric_limits<qint64>::max() << false << announced << true;
        QTest::addRow("%s, limit far above", how) << qint64(100000) << false << announced << true;
        QTest::addRow("%s, limit one above", how) << qint64(1) << false << announced << true;
        QTest::addRow("%s, limit at the size", how) << qint64(0) << false << announced << true;
        QTest::addRow("%s, limit one below", how) << qint64(-1) << false << announced << false;
        QTest::addRow("%s, limit at half the size", how) << qint64(-1000000) << false << announced << false;
    }
    // With a stalled reply the body never completes on its own, so the announced length alone must
    // get the download ended and the red picture kept.
    QTest::newRow("stalled, announced above the limit") << qint64(-1) << true << true << false;
}

void TestProfileImageWidget::sizeLimit()
{
    QFETCH(qint64, limitAboveSize);
    QFETCH(bool, stall);
    QFETCH(bool, announced);
    QFETCH(bool, shown);

    const QByteArray big = noisyPng(300);
    // A body above 200000 bytes sits well below the 8 MiB default and far above any header size,
    // so the limits near the size test the body itself.
    QVERIFY(big.size() > 200000);
    if (limitAboveSize == std::numeric_limits<qint64>::max())
        QCOMPARE(ProfileImageWidget::defaultMaxImageBytes, qint64(8 * 1024 * 1024));
    else
        m_widget->setMaxImageBytes(qMax<qint64>(big.size() + limitAboveSize, big.size() / 2));
    HttpFixtureServer::Reply reply{200, big, stall, {}};
    // Without an announced length, the limit must be applied while the body is read.
    reply.unannounced = !announced;
    m_server->setReply(QStringLiteral("/big.png"), reply);

    showOldPicture();
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/big.png")));
    QVERIFY(waitFinished(1));

    if (shown) {
        // A 300x300 pixmap and a tooltip built from the full body show that the whole picture was
        // accepted.
        QCOMPARE(m_label->pixmap().size(), QSize(300, 300));
        QCOMPARE(m_label->toolTip(), toolTipFor(big, QStringLiteral("image/png")));
    } else {
        QCOMPARE(m_label->pixmap().size(), QSize(40, 30));
        QCOMPARE(m_label->toolTip(), m_oldToolTip);
    }
}

void TestProfileImageWidget::destroyedWhileLoading()
{
    // No showOldPicture here, so the stalled "/slow.png" is the first and only request.
    m_server->setReply(QStringLiteral("/slow.png"), {200, png(30, 30, newColor), true, {}});
    m_widget->loadImageFromUrl(m_server->url(QStringLiteral("/slow.png")));
    QTRY_COMPARE(m_server->requests().size(), 1);

    // The spy is deleted before the widget and both pointers are nulled, so cleanup can still run
    // without deleting them twice.
    delete m_finished;
    m_finished = nullptr;
    delete m_widget;
    m_widget = nullptr;
    // Letting the stalled answer go after the widget is gone, and waiting a round trip, checks
    // that its late arrival reaches nothing that no longer exists.
    m_server->releaseStalled();
    QVERIFY(m_server->roundTrip());
}

QTEST_MAIN(TestProfileImageWidget)
#include "tst_profileimagewidget.moc"
