// The whole window as the operator starts it: a Hamlib dummy rig profile, the Connect action,
// and what the rig dock and the QSO form then show. A picture of the online dock catches a
// blank panel.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QSet>
#include <QTest>

#include "common/formtestsetup.h"
#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "app/startup.h"
#include "core/threadcall.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "ui/component/freqqspinbox.h"
#include "ui/mainwindow.h"

namespace {

qint64 hz(double mhz)
{
    return qRound64(mhz * 1000000.0);
}

// How many colours the widget's area of the picture holds: a blank area has one or two.
int coloursIn(const QImage &image, QWidget *widget, QWidget *top)
{
    const QRect rect = QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()).intersected(image.rect());
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

} // namespace

class TestRigPanelWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void connectShowsTheRigInDockAndForm();

private:
    template<typename T>
    T *child(QObject *parent, const char *name) const
    {
        T *object = parent->findChild<T *>(QLatin1String(name));
        if (!object)
            qFatal("no child %s", name);
        return object;
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestRigPanelWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download at start.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    m_answerer = std::make_unique<DialogAnswerer>();
    // The first start without a station profile offers the settings: not now.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    registerMetaTypes();
    RigProfilesManager::instance();
    startRigThread();
    QVERIFY(rigThread);
}

void TestRigPanelWindow::cleanupTestCase()
{
    // The window shuts the rig down; its thread ends after it.
    m_window.reset();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_answerer.reset();
    m_db.reset();
}

void TestRigPanelWindow::connectShowsTheRigInDockAndForm()
{
    // A transmitter for the HF to UHF bands, so that the band selector offers them.
    RigProfile profile = RigTest::dummyProfile(QStringLiteral("Dummy rig"), 100);
    profile.txfreq_start = 0.1f;
    profile.txfreq_end = 500.0f;
    RigTest::selectProfile(profile);
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 850);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *dock = child<QDockWidget>(m_window.get(), "rigDockWidget");
    dock->show();
    QWidget *panel = child<QWidget>(m_window.get(), "rigWidget");
    QWidget *form = child<QWidget>(m_window.get(), "newContactWidget");
    auto *panelFreq = child<FreqQSpinBox>(panel, "freqLabel");
    auto *panelBand = child<QComboBox>(panel, "bandComboBox");
    auto *panelMode = child<QLabel>(panel, "modeLabel");
    auto *formFreq = child<FreqQSpinBox>(form, "freqRXEdit");
    auto *formBand = child<QLabel>(form, "bandRXLabel");
    auto *formMode = child<QComboBox>(form, "modeEdit");
    auto *formSubmode = child<QComboBox>(form, "submodeEdit");
    QCOMPARE(panelFreq->text(), QStringLiteral("Disconnected"));

    // Connect: the dummy's 145 MHz FM in the dock and in the form.
    child<QAction>(m_window.get(), "actionConnectRig")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hz(panelFreq->value()), 145000000, 10000);
    QCOMPARE(panelFreq->text(), QStringLiteral("145.00000 MHz"));
    QCOMPARE(panelBand->currentText(), QStringLiteral("2m"));
    QTRY_COMPARE_WITH_TIMEOUT(panelMode->text(), QStringLiteral("FM"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hz(formFreq->value()), 145000000, 10000);
    QCOMPARE(formBand->text(), QStringLiteral("2m"));
    QTRY_COMPARE_WITH_TIMEOUT(formMode->currentText(), QStringLiteral("FM"), 10000);

    // The rig moves: both follow.
    Rig::instance()->setFrequency(14074000);
    Rig::instance()->setRawMode(QStringLiteral("USB"));
    QTRY_COMPARE_WITH_TIMEOUT(hz(panelFreq->value()), 14074000, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(panelBand->currentText(), QStringLiteral("20m"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(panelMode->text(), QStringLiteral("USB"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hz(formFreq->value()), 14074000, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(formBand->text(), QStringLiteral("20m"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(formMode->currentText(), QStringLiteral("SSB"), 10000);
    QCOMPARE(formSubmode->currentText(), QStringLiteral("USB"));

    // The online dock is drawn: frequency, selectors and labels are not blank.
    QCoreApplication::processEvents();
    Screenshot shot(QStringLiteral("rigdock-online.png"));
    const QImage image = dock->grab().toImage();
    QVERIFY(shot.save(image));
    QVERIFY2(panel->isVisible() && panel->width() > 100 && panel->height() > 50,
             qPrintable(QStringLiteral("%1x%2").arg(panel->width()).arg(panel->height())));
    QVERIFY2(coloursIn(image, panelFreq, dock) > 8, "frequency");
    for (QWidget *widget : {static_cast<QWidget *>(child<QComboBox>(panel, "rigProfilCombo")),
                            static_cast<QWidget *>(panelBand), static_cast<QWidget *>(panelMode)})
        QVERIFY2(widget->isVisible() && coloursIn(image, widget, dock) > 3, qPrintable(widget->objectName()));

    // Disconnect: the dock says so.
    child<QAction>(m_window.get(), "actionConnectRig")->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(!Rig::instance()->isRigConnected(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(panelFreq->text(), QStringLiteral("Disconnected"), 10000);
    QVERIFY(!panelBand->isEnabled());
}

TUVO_WEBVIEW_TEST_MAIN(TestRigPanelWindow)

#include "tst_rigpanelwindow.moc"
