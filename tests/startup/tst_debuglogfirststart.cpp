// The real tuvo program started with -d in a home where it never ran: its data folder does not
// exist yet when the first messages come (here the warning about a translation file that is not
// there, written before the splash screen shows), and the debug file must still be made there
// and hold them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/tuvoprocess.h"

namespace {

// The debug files below the folder.
QStringList debugFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("tuvo_debug_*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDebugLogFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void debugFileOnFirstStart();
};

void TestDebugLogFirstStart::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestDebugLogFirstStart::debugFileOnFirstStart()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = isolatedTuvoEnvironment(root);
    // Nothing of the program's data folder exists yet.
    const QString data = root.filePath(QStringLiteral("data"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    QVERIFY(!QFileInfo::exists(data));

    QProcess tuvo;
    tuvo.setProcessEnvironment(environment);
    tuvo.start(qEnvironmentVariable("TUVO_BINARY"),
               {QStringLiteral("-d"), QStringLiteral("--translation"), root.filePath(QStringLiteral("missing.qm")),
                QStringLiteral("--namespace"), QStringLiteral("firststart")});
    QVERIFY2(tuvo.waitForStarted(30000), qPrintable(tuvo.errorString()));
    const auto end = qScopeGuard([&tuvo] {
        if (tuvo.state() != QProcess::NotRunning) {
            tuvo.terminate();
            if (!tuvo.waitForFinished(30000)) {
                tuvo.kill();
                tuvo.waitForFinished(10000);
            }
        }
    });

    // The file with its header and the first message after it.
    QString path;
    const bool written = QTest::qWaitFor(
        [&] {
            const QStringList files = debugFiles(data);
            if (files.size() != 1)
                return false;
            path = files.first();
            const QByteArray text = contents(path);
            return text.startsWith("App: ") && text.contains("External translation file not found");
        },
        120000);
    const QByteArray errors = tuvo.readAllStandardError();
    QVERIFY2(!errors.contains("Cannot open the file for log"), errors.constData());
    QVERIFY2(written, qPrintable(QStringLiteral("no debug file with a message below %1; stderr: %2")
                                     .arg(data, QString::fromLocal8Bit(errors.left(2000)))));
    // In the program's own data folder, beside where its log will be.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(data).filePath(QStringLiteral("vivodada/Tuvo-firststart")));
}

QTEST_MAIN(TestDebugLogFirstStart)
#include "tst_debuglogfirststart.moc"
