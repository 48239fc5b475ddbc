// The built tuvo program on a display of its own, driven through its Equipment menu with the
// keyboard as an operator would, against cwdaemon as the CW keyer in a network of the test's own.
// The result is read from cwdaemon's log and the program's output.

#include <QScopeGuard>
#include <QTest>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "privatenetwork.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("desktop");

// A sidetone no default gives: cwdaemon's log shows it only when the program sent it.
constexpr int keyerSidetoneHz = 733;

} // namespace

class TestDesktopCWKeyer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void connectCWKeyerReachesCwdaemon();
};

void TestDesktopCWKeyer::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestDesktopCWKeyer::connectCWKeyerReachesCwdaemon()
{
    PeerProcess cwdaemon;
    const quint16 keyPort = PeerProcess::freeUdpPort();
    QVERIFY(keyPort > 0);
    QVERIFY2(cwdaemon.start(QStringLiteral("cwdaemon"), {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", "{port}"},
                            keyPort, PeerProcess::Readiness::UdpBound),
             qPrintable(cwdaemon.errorString()));

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    CWKeyProfile key;
    key.profile_name = QStringLiteral("cwdaemon");
    key.model = CWKey::CWDAEMON_KEYER;
    key.default_speed = 22;
    key.key_mode = CWKey::IAMBIC_B;
    key.hostname = QStringLiteral("127.0.0.1");
    key.netport = keyPort;
    key.sidetone_frequency = keyerSidetoneHz;
    CWKeyProfilesManager::instance()->addProfile(key.profile_name, key);
    QVERIFY(CWKeyProfilesManager::instance()->save());
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(key.profile_name));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace}), qPrintable(desktop.errorString()));

    // Equipment > Connect CW Keyer.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("c")), qPrintable(desktop.errorString()));
    const QByteArray toneLine = QByteArrayLiteral("requested tone [Hz]: \"") + QByteArray::number(keyerSidetoneHz);
    QTRY_VERIFY2_WITH_TIMEOUT(cwdaemon.output().contains(toneLine), cwdaemon.output().right(2000).constData(), 30000);
    QVERIFY2(!desktop.output().contains("No CW Keyer Profile selected"), desktop.output().right(2000).constData());
    QVERIFY(!desktop.output().contains("instead of the window's thread"));

    QCOMPARE(desktop.stop(), 0);
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestDesktopCWKeyer)
#include "tst_desktopcwkeyer.moc"
