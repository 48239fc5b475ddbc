// The built tuvo program on a display of its own, driven through its Equipment menu with the
// keyboard as an operator would, against rigctld with Hamlib's dummy rig in a network of the
// test's own. The results are read from rigctld, from the program's log lines and from the
// database file.

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/scopeddbconnection.h"
#include "data/rigprofile.h"
#include "privatenetwork.h"
#include "rig/righelpers.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("desktop");

// A log as prepareDesktopLog makes it whose current rig profile follows the rigctld on the
// port, closed for the program to open.
bool prepareRigLog(TestDatabase &database, quint16 port)
{
    if (!prepareDesktopLog(database))
        return false;
    const RigProfile rig = RigTest::rigctldProfile(QStringLiteral("dummy via rigctld"), port, 200);
    RigProfilesManager::instance()->addProfile(rig.profile_name, rig);
    if (!RigProfilesManager::instance()->save() || !RigProfilesManager::instance()->setCurProfile1(rig.profile_name))
        return false;
    database.close();
    return true;
}

// Sends one rigctld command on a connection of its own and returns the first answer line.
QByteArray askRigctld(quint16 port, const QByteArray &command)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(command + '\n');
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer.trimmed();
}

// Lines of the program's output that match the pattern.
int matchingLines(const QByteArray &output, const QRegularExpression &pattern)
{
    int count = 0;
    for (const QByteArray &line : output.split('\n'))
        count += pattern.match(QString::fromLocal8Bit(line)).hasMatch() ? 1 : 0;
    return count;
}

} // namespace

class TestDesktopRig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void rigFollowsRigctld();
    void rigComesBackWithRigctld();
};

void TestDesktopRig::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestDesktopRig::rigFollowsRigctld()
{
    PeerProcess rigctld;
    QVERIFY2(RigTest::startRigctld(rigctld), qPrintable(rigctld.errorString()));

    TestDatabase database;
    QVERIFY(prepareRigLog(database, rigctld.port()));
    const QString dbPath = database.dbPath();

    // The frequency the form and the rig panel are given shows in their entry lines.
    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.newcontactwidget.function.parameters.debug=true;"
                                           "tuvo.ui.rigwidget.function.parameters.debug=true")}),
             qPrintable(desktop.errorString()));

    // Equipment > Connect Rig: the dummy's own frequency reaches the form first.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("i")), qPrintable(desktop.errorString()));
    const QRegularExpression formAtStart(QStringLiteral("\\b145\\b.*NewContactWidget::changeFrequency\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), formAtStart) > 0, 30000);

    // Tuned on the rig's side: the form and the panel follow.
    QCOMPARE(askRigctld(rigctld.port(), "F 14074000"), QByteArray("RPRT 0"));
    const QRegularExpression formFollows(QStringLiteral("\\b14\\.074\\b.*NewContactWidget::changeFrequency\\("));
    const QRegularExpression panelFollows(QStringLiteral("\\b14\\.074\\b.*RigWidget::updateFrequency\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), formFollows) > 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), panelFollows) > 0, 30000);

    // A contact logged now carries the rig's frequency and band.
    QVERIFY(desktop.focusMainWindow());
    QVERIFY(desktop.typeText(QStringLiteral("OK2ABC")));
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    ScopedDbConnection connection(QStringLiteral("DesktopCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    const auto contact = [&connection]() {
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("SELECT freq, band FROM contacts WHERE callsign = 'OK2ABC'")) || !query.next())
            return QString();
        return QStringLiteral("%1 %2").arg(query.value(0).toDouble()).arg(query.value(1).toString());
    };
    QTRY_COMPARE_WITH_TIMEOUT(contact(), QStringLiteral("14.074 20m"), 30000);

    QCOMPARE(desktop.stop(), 0);
}

void TestDesktopRig::rigComesBackWithRigctld()
{
    auto rigctld = std::make_unique<PeerProcess>();
    QVERIFY2(RigTest::startRigctld(*rigctld), qPrintable(rigctld->errorString()));
    const quint16 port = rigctld->port();

    TestDatabase database;
    QVERIFY(prepareRigLog(database, port));

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.newcontactwidget.function.parameters.debug=true;"
                                           "tuvo.ui.rigwidget.function.entered.debug=true;"
                                           "tuvo.ui.mainwindow.function.entered.debug=true")}),
             qPrintable(desktop.errorString()));

    // Equipment > Connect Rig.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("i")), qPrintable(desktop.errorString()));
    const QRegularExpression formAtStart(QStringLiteral("\\b145\\b.*NewContactWidget::changeFrequency\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), formAtStart) > 0, 30000);

    // The daemon goes away: the rig panel says it reconnects, and no error box comes.
    rigctld->stop();
    const QRegularExpression reconnecting(QStringLiteral("RigWidget::rigReconnecting\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), reconnecting) > 0, 60000);

    // It is back on its port: the program follows the rig again by itself.
    rigctld = std::make_unique<PeerProcess>();
    QVERIFY2(RigTest::startRigctld(*rigctld, false, port), qPrintable(rigctld->errorString()));
    const QRegularExpression connectedAgain(QStringLiteral("RigWidget::rigConnected\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), connectedAgain) >= 2, 60000);
    QCOMPARE(askRigctld(port, "F 7030000"), QByteArray("RPRT 0"));
    const QRegularExpression formFollows(QStringLiteral("\\b7\\.03\\b.*NewContactWidget::changeFrequency\\("));
    QTRY_VERIFY_WITH_TIMEOUT(matchingLines(desktop.output(), formFollows) > 0, 30000);
    QCOMPARE(matchingLines(desktop.output(), QRegularExpression(QStringLiteral("MainWindow::rigErrorHandler\\("))), 0);

    QCOMPARE(desktop.stop(), 0);
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestDesktopRig)
#include "tst_desktoprig.moc"
