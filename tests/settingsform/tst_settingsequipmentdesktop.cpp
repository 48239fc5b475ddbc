// Profiles made on the settings dialog's Rigs, Rotators and CW Keyers pages and saved, then used by
// the built tuvo program on a display of its own, driven through its menus with the keyboard as an
// operator would, against real peers in a network of the test's own: rigctld and rotctld with
// Hamlib's dummies, and cwdaemon keying the console's F1 macro.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QUdpSocket>

#include <memory>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "privatenetwork.h"
#include "rig/righelpers.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/settingsdialog.h"
#include "settingspagehelpers.h"

using namespace SettingsPages;

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("settingsdesktop");

// Lines of the program's output that match the pattern.
int matchingLines(const QByteArray &output, const QRegularExpression &pattern)
{
    // Counts one for each line of the output that matches; lines are split on '\n' and each is
    // decoded with the local 8-bit codec.
    int count = 0;
    for (const QByteArray &line : output.split('\n'))
        count += pattern.match(QString::fromLocal8Bit(line)).hasMatch() ? 1 : 0;
    return count;
}

// An established TCP connection from this machine to the port.
bool connectedTo(quint16 port)
{
    // Returns at the first established entry whose remote port equals the port, whatever its local
    // port, so any connection from this machine to the peer counts.
    for (const TcpSocketEntry &socket : tcpSockets()) {
        if (socket.established && socket.remotePort == port)
            return true;
    }
    return false;
}

} // namespace

// Each test starts its peers, writes profiles through a SettingsDialog, closes the database, then
// starts the program and watches its output or the peers' output; the scope guard in each test
// passes the running desktop to keepEvidence when the test function returns.
class TestSettingsEquipmentDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void rigAndRotatorFromThePages();
    void cwKeyerFromThePage();

private:
    // Does nothing unless the current test has failed; then it saves a screenshot of the program's
    // display and prints the last 20000 bytes of the program's output.
    void keepEvidence(TuvoDesktop &desktop);

    // Screenshot path of a failed test; keepEvidence sets it, and cleanup reports it and clears
    // it, so it never carries over into the next test.
    QString m_evidence;
};

void TestSettingsEquipmentDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    // The application name is "Tuvo-" followed by the namespace that is passed to the program with
    // --namespace, so this process and the program share one database.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    // A failure here stops every test before any peer is started.
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestSettingsEquipmentDesktop::cleanup()
{
    // cleanup runs after the test function has returned, so the scope guard has already run
    // keepEvidence by now.
    if (!m_evidence.isEmpty())
        qInfo("kept %s", qPrintable(m_evidence));
    m_evidence.clear();
}

void TestSettingsEquipmentDesktop::keepEvidence(TuvoDesktop &desktop)
{
    if (!QTest::currentTestFailed())
        return;
    // For example, .../screenshots/cwKeyerFromThePage.png, in a folder beside the test binary.
    m_evidence = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/")
                 + QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(m_evidence).path());
    desktop.screenshot(m_evidence);
    qWarning("tuvo said:\n%s", desktop.output().right(20000).constData());
}

void TestSettingsEquipmentDesktop::rigAndRotatorFromThePages()
{
    PeerProcess rigctld;
    QVERIFY2(RigTest::startRigctld(rigctld), qPrintable(rigctld.errorString()));
    PeerProcess rotctld;
    QVERIFY2(rotctld.start(QStringLiteral("rotctld"),
                           {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QStringLiteral("{port}")},
                           PeerProcess::freeTcpPort(), PeerProcess::Readiness::TcpListen),
             qPrintable(rotctld.errorString()));

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    {
        // The dialog lives in its own block, so it is destroyed before the current profiles are
        // chosen and the database is closed.
        SettingsDialog dialog;
        QVERIFY(choose(child<QComboBox>(dialog, "rigInterfaceCombo"), int(Rig::HAMLIB_DRIVER)));
        QVERIFY(choose(child<QComboBox>(dialog, "rigModelSelect"), 2));
        child<QLineEdit>(dialog, "rigProfileNameEdit")->setText(QStringLiteral("rigctld"));
        child<QLineEdit>(dialog, "rigHostNameEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QSpinBox>(dialog, "rigNetPortSpin")->setValue(rigctld.port());
        // With a TX range from 1.8 to 440, the dummy rig's 145 that the form shows later lies
        // inside it.
        child<QDoubleSpinBox>(dialog, "rigTXFreqMinSpinBox")->setValue(1.8);
        child<QDoubleSpinBox>(dialog, "rigTXFreqMaxSpinBox")->setValue(440);
        // Adds a profile with the fields filled in above, under the name "rigctld".
        child<QPushButton>(dialog, "rigAddProfileButton")->click();

        QVERIFY(choose(child<QComboBox>(dialog, "rotInterfaceCombo"), int(Rotator::HAMLIB_DRIVER)));
        QVERIFY(choose(child<QComboBox>(dialog, "rotModelSelect"), 2));
        child<QLineEdit>(dialog, "rotProfileNameEdit")->setText(QStringLiteral("rotctld"));
        child<QLineEdit>(dialog, "rotHostNameEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QSpinBox>(dialog, "rotNetPortSpin")->setValue(rotctld.port());
        child<QPushButton>(dialog, "rotAddProfileButton")->click();

        dialog.save();
        // save() has to accept the dialog; a rejected or still-open dialog means the profiles may
        // not have been stored.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The rig and rotator panels choose the current profiles; here the test does.
    QVERIFY(RigProfilesManager::instance()->setCurProfile1(QStringLiteral("rigctld")));
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(QStringLiteral("rotctld")));
    // The port stored in the profile has to be the port the peer actually listens on.
    QCOMPARE(RigProfilesManager::instance()->getCurProfile1().netport, rigctld.port());
    QCOMPARE(RotProfilesManager::instance()->getCurProfile1().netport, rotctld.port());
    // This process closes its database before the program is started on the same one.
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { keepEvidence(desktop); });
    // The logging rule makes the program print the parameters of the new-contact widget's calls,
    // which is what formAtStart looks for.
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.newcontactwidget.function.parameters.debug=true")}),
             qPrintable(desktop.errorString()));
    // Before the menu is used, no connection exists, so a later connection can only come from the
    // menu entry.
    QVERIFY(!connectedTo(rigctld.port()));
    QVERIFY(!connectedTo(rotctld.port()));

    // Equipment > Connect Rig: the dummy's own frequency reaches the form.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("i")), qPrintable(desktop.errorString()));
    // Because of \b, "145" must stand as a whole number: a line with 145 before
    // NewContactWidget::changeFrequency( matches, but one with 1450 does not.
    const QRegularExpression formAtStart(QStringLiteral("\\b145\\b.*NewContactWidget::changeFrequency\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), formAtStart) > 0, 30000);

    // Equipment > Connect Rotator: the program holds a connection to rotctld.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("o")), qPrintable(desktop.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(connectedTo(rotctld.port()), 30000);
    // Checked only once the connection is up, since the error text could still appear later.
    QVERIFY(!desktop.output().contains("Rotator Error"));

    // Exit code 0 means the program also stopped without an error.
    QCOMPARE(desktop.stop(), 0);
}

void TestSettingsEquipmentDesktop::cwKeyerFromThePage()
{
    PeerProcess cwdaemon;
    const quint16 keyPort = PeerProcess::freeUdpPort();
    // Zero means no free UDP port was found.
    QVERIFY(keyPort > 0);
    QVERIFY2(cwdaemon.start(QStringLiteral("cwdaemon"), {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", "{port}"},
                            keyPort, PeerProcess::Readiness::UdpBound),
             qPrintable(cwdaemon.errorString()));

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    {
        SettingsDialog dialog;
        QVERIFY(choose(child<QComboBox>(dialog, "cwModelSelect"), int(CWKey::CWDAEMON_KEYER)));
        child<QLineEdit>(dialog, "cwProfileNameEdit")->setText(QStringLiteral("cwdaemon"));
        child<QLineEdit>(dialog, "cwHostNameEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QSpinBox>(dialog, "cwNetPortSpin")->setValue(keyPort);
        child<QSpinBox>(dialog, "cwDefaulSpeed")->setValue(22);
        // 666 is checked later in cwdaemon's own log line "requested tone [Hz]".
        QVERIFY(choose(child<QComboBox>(dialog, "cwSidetoneFreqCombo"), 666));
        child<QPushButton>(dialog, "cwAddProfileButton")->click();

        child<QLineEdit>(dialog, "cwShortcutProfileNameEdit")->setText(QStringLiteral("test"));
        child<QLineEdit>(dialog, "cwShortcutF1ShortEdit")->setText(QStringLiteral("VVV"));
        child<QLineEdit>(dialog, "cwShortcutF1MacroEdit")->setText(QStringLiteral("VVV TEST"));
        // This shortcut profile gives F1 the short label VVV and the macro text "VVV TEST", which
        // the console sends later.
        child<QPushButton>(dialog, "cwShortcutAddProfileButton")->click();

        dialog.save();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The CW console chooses the current profiles; here the test does.
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(QStringLiteral("cwdaemon")));
    QVERIFY(CWShortcutProfilesManager::instance()->setCurProfile1(QStringLiteral("test")));
    QCOMPARE(CWKeyProfilesManager::instance()->getCurProfile1().netport, keyPort);
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { keepEvidence(desktop); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace}), qPrintable(desktop.errorString()));

    // Equipment > Connect CW Keyer: the keyer is set up with the page's sidetone.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("c")), qPrintable(desktop.errorString()));
    // If the keyer is never set up within 30 s, the last 2000 bytes of cwdaemon's output become
    // the failure message.
    QTRY_VERIFY2_WITH_TIMEOUT(cwdaemon.output().contains("requested tone [Hz]: \"666"),
                              cwdaemon.output().right(2000).constData(), 30000);

    // Window > CW Console (the fifth entry), then F1 keys the page's first macro.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+w"), QStringList{"Down", "Down", "Down", "Down", "Return"}),
             qPrintable(desktop.errorString()));
    // F1 has to reach the main window, not the menu that was just used.
    QVERIFY(desktop.focusMainWindow());
    // Pressed again only when nothing came: the dock may still have been on its way.
    const QRegularExpression keyed(QStringLiteral("request: \".*VVV TEST"));
    // F1 is pressed at most three times, waiting up to 10 s after each press, and the loop stops
    // at the first request line that holds the macro; the longest wait is therefore 30 s.
    bool sent = false;
    for (int attempt = 0; attempt < 3 && !sent; ++attempt) {
        QVERIFY(desktop.sendKeys({QStringLiteral("F1")}));
        sent = QTest::qWaitFor([&cwdaemon, &keyed]() { return matchingLines(cwdaemon.output(), keyed) > 0; }, 10000);
    }
    // If the macro never came through, the failure message shows what cwdaemon did log.
    QVERIFY2(sent, cwdaemon.output().right(2000).constData());

    QCOMPARE(desktop.stop(), 0);
}

int main(int argc, char *argv[])
{
    QString why;
    // The private network is entered before the application object and any test exist; if it
    // cannot be made, the run ends with 1 and no test runs.
    if (!enterPrivateNetwork(&why)) {
        qCritical("cannot make a private network: %s", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    TestSettingsEquipmentDesktop tc;
    // Returns the number of failed tests as QTest reports it.
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settingsequipmentdesktop.moc"
