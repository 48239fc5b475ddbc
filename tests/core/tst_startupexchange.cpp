// The exchange of the log for one imported from a pack, run for real through the start-up (see
// common/startupchild.h): stopped by a kill at each of its steps, it settles on the newest
// complete log within two starts and leaves nothing of the exchange behind.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/startupchild.h"

namespace {

const QString keptLogName = QStringLiteral("tuvo.db.before-import-20240105120000000");

} // namespace

class TestStartupExchange : public QObject
{
    Q_OBJECT
private slots:
    void interruptedExchangeSettles_data();
    void interruptedExchangeSettles();
};

// The exchange of the log for an imported one, stopped by a kill at each of its steps (the files
// as the kill leaves them, made by hand): two starts later the newest complete log is in use,
// and nothing of the exchange is left over.
void TestStartupExchange::interruptedExchangeSettles_data()
{
    QTest::addColumn<QString>("dbFile");        // what is in tuvo.db: old, imported, half, none
    QTest::addColumn<bool>("keptOld");          // the old log set aside under its time
    QTest::addColumn<bool>("pending");          // the unpacked log still waiting as tuvo.db.pending
    QTest::addColumn<QString>("record");        // the record of the exchange; empty: none
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<bool>("failedKept");       // the half-imported log kept as tuvo.db.pending.failed

    const QString swapping = QStringLiteral("swapping\n") + keptLogName;
    QTest::newRow("recorded, nothing moved yet") << "old" << false << true << swapping << "imported" << false;
    QTest::newRow("old log set aside, pending not moved in") << "none" << true << true << swapping << "imported"
                                                             << false;
    QTest::newRow("pending moved in, not yet recorded") << "imported" << true << false << swapping << "imported"
                                                        << false;
    QTest::newRow("imported log being set up") << "half" << true << false << QStringLiteral("importing\n") + keptLogName
                                               << "old" << true;
    QTest::newRow("import complete, old log not yet removed")
        << "imported" << true << false << QStringLiteral("done\n") + keptLogName << "imported" << false;
    QTest::newRow("first import on this machine being set up")
        << "half" << false << false << QStringLiteral("importing\n") << "half" << false;
    QTest::newRow("record naming no step") << "old" << false << false << "left by something else" << "old" << false;
    // What an older version leaves when killed between its two moves: no record at all.
    QTest::newRow("unrecorded, stopped between the two moves") << "none" << true << true << QString() << "imported"
                                                               << false;
}

void TestStartupExchange::interruptedExchangeSettles()
{
    QFETCH(QString, dbFile);
    QFETCH(bool, keptOld);
    QFETCH(bool, pending);
    QFETCH(QString, record);
    QFETCH(QString, inUse);
    QFETCH(bool, failedKept);

    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    const QStringList oldLog = QStringList{QStringLiteral("CREATE TABLE marker (name TEXT)"),
                                           QStringLiteral("INSERT INTO marker VALUES ('old')")}
                               + listAddressSettings(QString());
    if (dbFile == QLatin1String("old"))
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), oldLog));
    else if (dbFile != QLatin1String("none"))
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), packedLog(dbFile)));
    if (keptOld)
        QVERIFY(writeDatabase(dir + QLatin1Char('/') + keptLogName, oldLog));
    if (pending)
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"), packedLog(QStringLiteral("imported"))));
    if (!record.isEmpty()) {
        QFile state(dir + QStringLiteral("/tuvo.db.import-state"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        QVERIFY(state.write(record.toUtf8() + '\n') > 0);
    }

    for (const char *start : {"first start", "second start"}) {
        StartupChild child(home.path(), "normal");
        const ChildResult result = child.finish();
        if (result.exitCode != 0 || !boxes(result).isEmpty())
            qWarning().noquote() << start << "output:" << QString::fromUtf8(result.output.right(4000));
        QVERIFY2(boxes(result).isEmpty(), start);
        QVERIFY2(result.exitCode == 0, start);
        QVERIFY2(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker"))
                     == QStringList{inUse},
                 start);
    }
    QStringList leftOver = QDir(dir).entryList({QStringLiteral("tuvo.db.*")}, QDir::Files);
    leftOver.removeIf([](const QString &name) { return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")); });
    QCOMPARE(leftOver, failedKept ? QStringList{QStringLiteral("tuvo.db.pending.failed")} : QStringList());
    if (failedKept) {
        QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db.pending.failed"), QStringLiteral("SELECT name FROM marker")),
                 QStringList{QStringLiteral("half")});
    }
}

TUVO_STARTUP_TEST_MAIN(TestStartupExchange)

#include "tst_startupexchange.moc"
