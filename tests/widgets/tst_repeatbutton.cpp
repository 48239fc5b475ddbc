#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "ui/component/repeatbutton.h"

namespace {

// The operator's two clicks in the tests are this far apart.
constexpr int shownIntervalMs = 300;
// Long enough that an interval counted from the wrong moment (construction, the first show)
// stands out from the shown one.
constexpr int settleMs = 1000;
// The interval of the progress fill's steps: three tenths of it pass between the steps.
constexpr int progressIntervalMs = 2000;

void plainPress(RepeatButton &button)
{
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier);
}

void plainRelease(RepeatButton &button)
{
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier);
}

void shiftClick(RepeatButton &button)
{
    QTest::mousePress(&button, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::ShiftModifier);
}

// Columns from the left edge up to the last one that differs from the idle look, over the
// lower half of the button (the text sits in the middle).
int filledWidth(const QImage &idle, const QImage &now)
{
    int width = 0;
    for (int y = idle.height() / 2; y < idle.height(); ++y) {
        for (int x = idle.width() - 1; x >= 0; --x) {
            if (idle.pixel(x, y) != now.pixel(x, y)) {
                width = qMax(width, x + 1);
                break;
            }
        }
    }
    return width;
}

} // namespace

class TestRepeatButton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plainClickClicksOnPress();
    void shiftClickRepeatsAtShownInterval_data();
    void shiftClickRepeatsAtShownInterval();
    void plainClickWhileRepeatingStopsAndShiftResumes();
    void shiftClickWithoutShownInterval_data();
    void shiftClickWithoutShownInterval();
    void repeatClick();
    void progressFillGrowsAndStopsAtFull();
    void resetIntervalWhileRepeating();

private:
    // Plain click, the shown interval, Shift click: the button repeats from here on.
    void startRepeating(int intervalMs = shownIntervalMs);

    RepeatButton *m_button = nullptr;
    QSignalSpy *m_clicks = nullptr;
};

void TestRepeatButton::init()
{
    m_button = new RepeatButton;
    m_button->setText(QStringLiteral("CQ"));
    m_button->resize(120, 30);
    m_button->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_button));
    m_clicks = new QSignalSpy(m_button, &QAbstractButton::clicked);
}

void TestRepeatButton::cleanup()
{
    delete m_clicks;
    m_clicks = nullptr;
    delete m_button;
    m_button = nullptr;
}

void TestRepeatButton::startRepeating(int intervalMs)
{
    plainPress(*m_button);
    plainRelease(*m_button);
    QTest::qWait(intervalMs);
    shiftClick(*m_button);
    QVERIFY(m_button->isRepeating());
}

void TestRepeatButton::plainClickClicksOnPress()
{
    plainPress(*m_button);
    QCOMPARE(m_clicks->count(), 1);
    QVERIFY(!m_button->isDown());
    plainRelease(*m_button);
    QCOMPARE(m_clicks->count(), 1);

    m_button->handleClick();
    QCOMPARE(m_clicks->count(), 2);
    QVERIFY(!m_button->isRepeating());
    QCOMPARE(m_button->intervalMs(), 0);
}

void TestRepeatButton::shiftClickRepeatsAtShownInterval_data()
{
    QTest::addColumn<int>("shownMs");
    QTest::addColumn<bool>("byProgram");

    QTest::newRow("mouse, short interval") << shownIntervalMs << false;
    QTest::newRow("mouse, longer interval") << 2 * shownIntervalMs << false;
    QTest::newRow("plain click by shortcut") << shownIntervalMs << true;
}

void TestRepeatButton::shiftClickRepeatsAtShownInterval()
{
    QFETCH(int, shownMs);
    QFETCH(bool, byProgram);

    QTest::qWait(settleMs);
    QElapsedTimer sincePlainClick;
    sincePlainClick.start();
    if (byProgram) {
        m_button->handleClick();
    } else {
        plainPress(*m_button);
        plainRelease(*m_button);
    }
    QCOMPARE(m_clicks->count(), 1);
    QTest::qWait(shownMs);

    QTest::mousePress(m_button, Qt::LeftButton, Qt::ShiftModifier);
    const qint64 betweenClicksMs = sincePlainClick.elapsed();
    QVERIFY(m_button->isRepeating());
    QCOMPARE(m_clicks->count(), 1);   // the Shift click's own click comes on release
    QTest::mouseRelease(m_button, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(m_clicks->count(), 2);

    // Counted from the plain click, not from an earlier moment (construction, the first show):
    // never longer than what passed around the two clicks (give or take a clock's millisecond).
    QVERIFY(m_button->intervalMs() >= shownMs);
    QVERIFY2(m_button->intervalMs() <= betweenClicksMs + 2,
             qPrintable(QStringLiteral("%1 > %2").arg(m_button->intervalMs()).arg(betweenClicksMs)));

    // Then by itself, once per interval.
    QElapsedTimer sinceShiftClick;
    sinceShiftClick.start();
    QTRY_VERIFY_WITH_TIMEOUT(m_clicks->count() >= 4, 10 * shownMs + 5000);
    QVERIFY(sinceShiftClick.elapsed() >= 2 * m_button->intervalMs() * 9 / 10);
    QVERIFY(m_button->isRepeating());
}

void TestRepeatButton::plainClickWhileRepeatingStopsAndShiftResumes()
{
    startRepeating();
    const int interval = m_button->intervalMs();
    QTRY_VERIFY_WITH_TIMEOUT(m_clicks->count() >= 3, 10 * interval + 5000);
    const int clicks = m_clicks->count();

    plainPress(*m_button);
    QVERIFY(!m_button->isRepeating());
    plainRelease(*m_button);
    QCOMPARE(m_clicks->count(), clicks);
    QCOMPARE(m_button->progress(), 0);
    QCOMPARE(m_button->intervalMs(), interval);

    QTest::qWait(2 * interval);
    QCOMPARE(m_clicks->count(), clicks);

    // Resumes with the same interval, however long the pause was.
    shiftClick(*m_button);
    QCOMPARE(m_clicks->count(), clicks + 1);
    QVERIFY(m_button->isRepeating());
    QCOMPARE(m_button->intervalMs(), interval);
    QTRY_VERIFY_WITH_TIMEOUT(m_clicks->count() >= clicks + 2, 10 * interval + 5000);
}

void TestRepeatButton::shiftClickWithoutShownInterval_data()
{
    QTest::addColumn<QString>("before");

    QTest::newRow("no earlier click") << QString();
    QTest::newRow("after resetInterval") << QStringLiteral("reset");
    QTest::newRow("after stop and resetInterval while repeating") << QStringLiteral("repeat-stop-reset");
}

void TestRepeatButton::shiftClickWithoutShownInterval()
{
    QFETCH(QString, before);

    if (before == QLatin1String("reset")) {
        plainPress(*m_button);
        plainRelease(*m_button);
        QTest::qWait(shownIntervalMs);
        m_button->resetInterval();
    } else if (before == QLatin1String("repeat-stop-reset")) {
        startRepeating();
        m_button->stop();
        m_button->resetInterval();
    }
    const int clicksBefore = m_clicks->count();

    shiftClick(*m_button);
    QCOMPARE(m_clicks->count(), clicksBefore + 1);
    QVERIFY(!m_button->isRepeating());
    QCOMPARE(m_button->intervalMs(), 0);

    QTest::qWait(2 * shownIntervalMs);
    QCOMPARE(m_clicks->count(), clicksBefore + 1);
}

void TestRepeatButton::repeatClick()
{
    // Idle, nothing shown: one click, no repeat.
    m_button->repeatClick();
    QCOMPARE(m_clicks->count(), 1);
    QVERIFY(!m_button->isRepeating());

    startRepeating();
    const int interval = m_button->intervalMs();
    const int clicksRepeating = m_clicks->count();
    m_button->repeatClick();
    QCOMPARE(m_clicks->count(), clicksRepeating);
    QVERIFY(m_button->isRepeating());

    // Idle with a known interval: clicks at once, then repeats.
    m_button->stop();
    m_button->repeatClick();
    QCOMPARE(m_clicks->count(), clicksRepeating + 1);
    QVERIFY(m_button->isRepeating());
    QCOMPARE(m_button->intervalMs(), interval);
    QTRY_VERIFY_WITH_TIMEOUT(m_clicks->count() >= clicksRepeating + 2, 10 * interval + 5000);
}

void TestRepeatButton::progressFillGrowsAndStopsAtFull()
{
    // Long, so that the three steps below stay well inside one interval on any machine.
    startRepeating(progressIntervalMs);
    const QImage idle = m_button->grab().toImage();   // no progress step has run yet
    QCOMPARE(m_button->progress(), 0);
    QCOMPARE(filledWidth(idle, idle), 0);

    // The steps are called here between sleeps, with no event loop running, so that the
    // repeat cannot restart the clock in between.
    int lastWidth = 0;
    for (int step = 0; step < 3; ++step) {
        QThread::msleep(m_button->intervalMs() / 10);
        m_button->updateProgress();
        const int progress = m_button->progress();
        QVERIFY(progress > 0 && progress < 100);
        const int width = filledWidth(idle, m_button->grab().toImage());
        QCOMPARE(width, progress * m_button->width() / 100);
        QVERIFY(width > lastWidth);
        lastWidth = width;
    }

    // A step that comes late, after the interval has passed, fills to the edge and no further.
    QThread::msleep(m_button->intervalMs() + 100);
    m_button->updateProgress();
    QCOMPARE(m_button->progress(), 100);
    QCOMPARE(filledWidth(idle, m_button->grab().toImage()), m_button->width());

    m_button->stop();
    QCOMPARE(m_button->progress(), 0);
    QCOMPARE(filledWidth(idle, m_button->grab().toImage()), 0);
}

void TestRepeatButton::resetIntervalWhileRepeating()
{
    startRepeating();
    QTRY_VERIFY_WITH_TIMEOUT(m_button->progress() > 0, 10000);

    m_button->resetInterval();
    QCOMPARE(m_button->intervalMs(), 0);
    const int progress = m_button->progress();
    m_button->updateProgress();
    QCOMPARE(m_button->progress(), progress);

    // The repeat goes on until stopped.
    const int clicks = m_clicks->count();
    QTRY_VERIFY_WITH_TIMEOUT(m_clicks->count() > clicks, 10 * shownIntervalMs + 5000);
    QVERIFY(m_button->isRepeating());
    m_button->stop();
    QVERIFY(!m_button->isRepeating());
}

QTEST_MAIN(TestRepeatButton)
#include "tst_repeatbutton.moc"
