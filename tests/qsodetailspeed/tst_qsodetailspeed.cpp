// The contact detail dialog's Lookup button while a callbook lookup runs: the animation's
// frames become its icon, and the search icon comes back when the lookup ends.

#include <memory>

#include <QIcon>
#include <QImage>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "common/testdatabase.h"
#include "data/data.h"
#include "ui/component/paletteiconengine.h"
#include "ui/qsodetaildialog.h"

// The Lookup button's icon is checked against the search icon and the loading animation's frames,
// as a lookup starts, runs and ends.
class TestQSODetailSpeed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void animationFile();
    void lookupButtonAnimates();

private:
    // Both sides are drawn at 24×24 and converted to ARGB32, because QImage equality also compares
    // formats; icons from different engines can then be compared pixel by pixel.
    static QImage image(const QIcon &icon) { return icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32); }
    // Returns an empty record when the row is missing or the query fails.
    QSqlRecord contact();

    std::unique_ptr<TestDatabase> m_db;
};

void TestQSODetailSpeed::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    Data::instance();
    QSqlQuery query;
    // The one contact, id 1, that contact() reads for the dialog.
    QVERIFY2(query.exec(QStringLiteral(
                 "INSERT INTO contacts (id, callsign, start_time, end_time, freq, band, mode, station_callsign, dxcc) "
                 "VALUES (1, 'W1AW', '2024-01-05T10:00:00.000Z', '2024-01-05T10:05:00.000Z', 14.074, '20m', 'SSB', "
                 "'OK1XYZ', 291)")),
             qPrintable(query.lastError().text()));
}

void TestQSODetailSpeed::cleanupTestCase()
{
    m_db.reset();
}

QSqlRecord TestQSODetailSpeed::contact()
{
    QSqlQuery query;
    // A failed query and a missing row alike give an empty record.
    if (!query.exec(QStringLiteral("SELECT * FROM contacts WHERE id = 1")) || !query.next())
        return QSqlRecord();
    return query.record();
}

void TestQSODetailSpeed::animationFile()
{
    QMovie movie(QStringLiteral(":/icons/loading.gif"));
    QVERIFY(movie.isValid());
    // At least two frames are needed for the icon to change at all while the lookup runs.
    QVERIFY(movie.frameCount() > 1);
    QCOMPARE(movie.loopCount(), -1);  // for ever
    QVERIFY(movie.jumpToFrame(0));
    const QImage first = movie.currentImage();
    // The frame size matches the 24×24 that image() draws icons at.
    QCOMPARE(first.size(), QSize(24, 24));
    QVERIFY(first.hasAlphaChannel());
    QCOMPARE(first.pixelColor(0, 0).alpha(), 0);                 // transparent corner
    QVERIFY(movie.jumpToFrame(1));
    QVERIFY(movie.currentImage() != first);                       // it moves
}

void TestQSODetailSpeed::lookupButtonAnimates()
{
    QSODetailDialog dialog(contact());
    dialog.show();
    QPushButton *button = dialog.lookupButton;
    QMovie *movie = dialog.lookupButtonMovie;
    QVERIFY(button && movie);
    // Parented to the dialog, so the movie is deleted with it.
    QCOMPARE(movie->parent(), &dialog);
    // The search icon, drawn in the theme's text colour.
    const QImage search = image(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-search-24px.svg")));
    QVERIFY(!search.isNull());
    // Before any lookup the button shows the search icon, and the movie is not running.
    QCOMPARE(image(button->icon()), search);
    QCOMPARE(movie->state(), QMovie::NotRunning);

    // While waiting, each frame is the icon.
    QSignalSpy frames(movie, &QMovie::frameChanged);
    // The lookup starts: the movie runs and the button is disabled, while its text stays the same.
    dialog.callbookLookupStart();
    QCOMPARE(movie->state(), QMovie::Running);
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("&Lookup"));
    // Waits up to five seconds for three frame changes, so the icon has been replaced more than
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 3, 5000);
    // The icon is the movie's current frame, not a frame fixed at the start.
    QCOMPARE(image(button->icon()), image(QIcon(movie->currentPixmap())));
    QVERIFY(image(button->icon()) != search);

    // When the lookup ends the movie stops and the button gets back its search icon and its
    // enabled state.
    dialog.callbookLookupFinished();
    QCOMPARE(movie->state(), QMovie::NotRunning);
    QCOMPARE(image(button->icon()), search);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("&Lookup"));

    // Without a callbook the answer is "not found": the wait ends with the search icon.
    dialog.lookupButtonPressed();
    // The lookup runs and ends by itself here; QTRY waits for the movie to stop, and the search
    // icon must then be back.
    QTRY_COMPARE(movie->state(), QMovie::NotRunning);
    QCOMPARE(image(button->icon()), search);
}

QTEST_MAIN(TestQSODetailSpeed)
#include "tst_qsodetailspeed.moc"
