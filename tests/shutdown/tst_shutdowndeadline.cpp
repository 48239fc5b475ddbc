// The built tuvo program ended by a termination signal while another program holds the log's
// write lock until the program has ended: the window's close stores its layout and its panels'
// state, and each of those writes waits seconds for the lock in vain, far longer together than
// the program's last resort after a termination signal. So the last resort must end it: exit
// code 1 and its line on standard error, no earlier than its time after the signal. The log must
// be whole afterwards. (A desktop's logout sends SIGKILL a few seconds after SIGTERM; the program
// would not reach that with the close it makes under the lock.)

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
    // Only a hang outlasts this. The lock is held all the while: the close cannot end on its own
    // in this time, so a program whose last resort does not come fails here or by exit code 0.
    QVERIFY2(tuvo.waitForFinished(10 * deadlineMs), "tuvo did not end within 100 s of a termination signal");
    const qint64 tookMs = sinceSignal.elapsed();
    takeErrors();
    qInfo("ended %lld ms after the signal, exit code %d", tookMs, tuvo.exitCode());
    QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tuvo.exitCode() == 1, errors.right(4000).constData());
    // The deadline ended it, after the signal was taken and the close began; counted from the
    // signal, not from anything before it.
    const qsizetype requested = errors.indexOf("Termination requested");
    QVERIFY2(requested >= 0, errors.right(4000).constData());
    QVERIFY2(errors.indexOf(deadlineLine, requested) > requested, errors.right(4000).constData());
    QVERIFY2(tookMs >= deadlineMs * 95 / 100, qPrintable(QStringLiteral("ended %1 ms after the signal").arg(tookMs)));

    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    QSqlQuery check(other.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(check.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && check.next());
    QCOMPARE(check.value(0).toInt(), storedContacts);
}

QTEST_MAIN(TestShutdownDeadline)
#include "tst_shutdowndeadline.moc"
