// The built tuvo program ended by a termination signal while another program holds the log's
// write lock: the window's last writes wait for the lock in vain, a wait of seconds each. A
// logout sends SIGKILL a few seconds after SIGTERM, so the program must end by itself well
// before that, and the log must be whole afterwards.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"

namespace {

// The program's own bound after a termination signal, and what it says when it is reached.
constexpr int deadlineMs = 10000;
const QByteArray deadlineLine("The program did not end in time after a termination signal - ending now");
constexpr int storedContacts = 3;

} // namespace

class TestShutdownDeadline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsWhileTheLogIsHeld();
};

void TestShutdownDeadline::initTestCase()
{
    // The started copy runs with --namespace deadline and so uses this process's data directory.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-deadline"));
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestShutdownDeadline::endsWhileTheLogIsHeld()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    for (int serial = 0; serial < storedContacts; ++serial) {
        QSqlQuery insert;
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO contacts (start_time, callsign, band, mode) VALUES "
                                           "('2024-05-01T10:0%1:00', 'OK%1ABC', '20m', 'CW')")
                                .arg(serial)));
    }
    const QString dbPath = database.dbPath();
    database.close();

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcess tuvo;
    // The program's own last resort is what is tested: the suite's longer one is left out.
    QProcessEnvironment environment = isolatedTuvoEnvironment(root);
    environment.remove(QStringLiteral("TUVO_TERMINATION_DEADLINE_MS"));
    tuvo.setProcessEnvironment(environment);
    // Its standard error is passed on, and kept.
    QByteArray errors;
    const auto takeErrors = [&tuvo, &errors] {
        const QByteArray chunk = tuvo.readAllStandardError();
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
        errors += chunk;
    };
    connect(&tuvo, &QProcess::readyReadStandardError, this, takeErrors);
    tuvo.start(qEnvironmentVariable("TUVO_BINARY"), {QStringLiteral("--namespace"), QStringLiteral("deadline")});
    QVERIFY2(tuvo.waitForStarted(30000), qPrintable(tuvo.errorString()));
    const auto killLeftover = qScopeGuard([&tuvo] {
        if (tuvo.state() != QProcess::NotRunning) {
            tuvo.kill();
            tuvo.waitForFinished(10000);
        }
    });
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += tuvo.readAllStandardOutput()).contains(tuvoPaintedLine), 120000);

    // Another program takes the write lock and keeps it.
    ScopedDbConnection other(QStringLiteral("other"), dbPath);
    QVERIFY2(other.open(), qPrintable(other.errorText()));
    QSqlQuery hold(other.database());
    QVERIFY2(hold.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(hold.lastError().text()));

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    tuvo.terminate();
    // Only a hang outlasts this.
    QVERIFY2(tuvo.waitForFinished(10 * deadlineMs), "tuvo did not end within 100 s of a termination signal");
    const qint64 tookMs = sinceSignal.elapsed();
    takeErrors();
    qInfo("ended %lld ms after the signal, exit code %d", tookMs, tuvo.exitCode());
    // It ended by itself: its last writes gave up and it closed as usual (exit code 0), or its
    // deadline, counted from the signal, ended it (exit code 1 and the deadline's line).
    QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
    if (tuvo.exitCode() != 0) {
        QVERIFY2(tuvo.exitCode() == 1 && errors.contains(deadlineLine), errors.right(4000).constData());
        QVERIFY2(tookMs >= deadlineMs * 95 / 100, qPrintable(QStringLiteral("ended %1 ms after the signal").arg(tookMs)));
    }

    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    QSqlQuery check(other.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(check.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && check.next());
    QCOMPARE(check.value(0).toInt(), storedContacts);
}

QTEST_MAIN(TestShutdownDeadline)
#include "tst_shutdowndeadline.moc"
