/*
 * Exercises the debug log's line formatter, its lazily opened log file and its mapping of debug
 * levels to filter rules, all through the debug log header's free functions. Tests that install
 * debugMessageOutput or captureHandler as the Qt message handler send qWarning and trace output
 * through formatDebugLine and, when file logging is on, into a file under LogDatabase's data
 * directory. initTestCase points that directory at a temporary home once, and the tests that move
 * it elsewhere point it back at their end. cleanup runs after every test and undoes the handler,
 * file logging, the open file and the level, so no test inherits another's state.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"

class TestDebugLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void levelTags_data();
    void levelTags();
    void threadIdIsLowerCaseHexWithoutPadding();

    void fileOpensLazilyWithHeadLines();
    void onOffOnGivesTwoFiles();
    void unopenableFileSwitchesFileLoggingOff();
    void missingFolderIsMade();

    void filterRules_data();
    void filterRules();
    void entryTraceCarriesSignature();

private:
    QStringList dataDirLogs() const;

    // Temporary home used as the data directory by every test except the two that switch to a
    // folder of their own; it is removed with the test object.
    QTemporaryDir m_home;
};

void TestDebugLog::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The head lines of each log file begin with this version, which fileOpensLazilyWithHeadLines
    // reads back as "App: 0.51.0".
    QCoreApplication::setApplicationVersion(QStringLiteral("0.51.0"));
    TestDatabase::useDataDir(m_home.path());
    // The data folder exists before any test runs, so tests that open files see only the log file
    // appear; the absent-folder case is tested separately in missingFolderIsMade.
    QVERIFY(QDir().mkpath(LogDatabase::dataDir().path()));
}

void TestDebugLog::cleanup()
{
    // Restores Qt's default handler, so messages after this test no longer pass through
    // debugMessageOutput or captureHandler.
    qInstallMessageHandler(nullptr);
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();
    // Level 4 turns debug output off, as the "4 no debug at all" row of filterRules shows, so
    // every test starts with debug messages filtered.
    applyDebugLevel(4);
}

QStringList TestDebugLog::dataDirLogs() const
{
    // Counts only files matching the debug-log name pattern; other files in the data directory are
    // ignored.
    return LogDatabase::dataDir().entryList({QStringLiteral("tuvo_debug_*.log")}, QDir::Files, QDir::Name);
}

void TestDebugLog::lineFormat_data()
{
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QString>("expectedCategoryField");
    QTest::addColumn<QString>("expectedTail");

    // A 48-character name plus its two brackets fills the 50-character category field exactly,
    // while 60 characters overflow it.
    const QString name48(48, QLatin1Char('c'));
    const QString name60(60, QLatin1Char('d'));
    // An empty category still prints its brackets, and 48 spaces then pad "[]" out to the
    // 50-character field.
    QTest::newRow("no category name") << QByteArray("") << true
                                      << QStringLiteral("[]") + QString(48, QLatin1Char(' '))
                                      << QStringLiteral("[void f(int):src/x.cpp:42]\n");
    QTest::newRow("short name padded to 50") << QByteArray("tuvo.core.main.runtime") << true
                                             << QStringLiteral("[tuvo.core.main.runtime]").leftJustified(50)
                                             << QStringLiteral("[void f(int):src/x.cpp:42]\n");
    QTest::newRow("48 characters fill exactly") << name48.toLatin1() << true
                                                << QStringLiteral("[%1]").arg(name48)
                                                << QStringLiteral("[void f(int):src/x.cpp:42]\n");
    // An overlong name is printed whole, with no padding after it.
    QTest::newRow("longer names are not cut") << name60.toLatin1() << true
                                              << QStringLiteral("[%1]").arg(name60)
                                              << QStringLiteral("[void f(int):src/x.cpp:42]\n");
    // Without file, line and function, the tail falls back to unknown:unknown:0.
    QTest::newRow("no source information") << QByteArray("tuvo.x") << false
                                           << QStringLiteral("[tuvo.x]").leftJustified(50)
                                           << QStringLiteral("[unknown:unknown:0]\n");
}

void TestDebugLog::lineFormat()
{
    QFETCH(QByteArray, category);
    QFETCH(bool, withSource);
    QFETCH(QString, expectedCategoryField);
    QFETCH(QString, expectedTail);

    // Both contexts carry the category; only the first gives file, line and function, which the
    // tail prints in the order function:file:line.
    QMessageLogContext context = withSource
                                     ? QMessageLogContext("src/x.cpp", 42, "void f(int)", category.constData())
                                     : QMessageLogContext(nullptr, 0, nullptr, category.constData());
    const QString line = formatDebugLine(QtWarningMsg, context, QStringLiteral("hello world"));

    // The head is a clock time with milliseconds, the level tag padded to eight characters inside
    // brackets and the thread id in lower-case hex; only its shape is matched, since the time and
    // the thread differ from run to run.
    static const QRegularExpression head(QStringLiteral(R"(^\d\d:\d\d:\d\d\.\d\d\d \[WARNING \] \[0x[0-9a-f]+\] )"));
    const auto match = head.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    const QString rest = line.mid(match.capturedLength());
    // After the head come the category field, one space, the message, one more space and the
    // bracketed source tail ending in a newline.
    QCOMPARE(rest, expectedCategoryField + QStringLiteral(" hello world ") + expectedTail);
}

void TestDebugLog::levelTags_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("tag");
    QTest::newRow("debug") << int(QtDebugMsg) << "[DEBUG   ]";
    QTest::newRow("info") << int(QtInfoMsg) << "[INFO    ]";
    QTest::newRow("warning") << int(QtWarningMsg) << "[WARNING ]";
    QTest::newRow("critical") << int(QtCriticalMsg) << "[CRITICAL]";
    QTest::newRow("fatal") << int(QtFatalMsg) << "[FATAL   ]";
    // A value outside Qt's message types gets the UNKNOWN tag.
    QTest::newRow("unknown") << 17 << "[UNKNOWN ]";
}

void TestDebugLog::levelTags()
{
    QFETCH(int, type);
    QFETCH(QString, tag);
    // A default context has no category and no source, which is enough here because only the tag's
    // position is checked.
    const QMessageLogContext context;
    const QString line = formatDebugLine(QtMsgType(type), context, QStringLiteral("m"));
    // The tag starts at index 13, right after the 12-character time such as "12:34:56.789" and its
    // space, and takes 10 characters with its brackets.
    QCOMPARE(line.mid(13, 10), tag);
}

void TestDebugLog::threadIdIsLowerCaseHexWithoutPadding()
{
    QString fromThread;
    quintptr id = 0;
    // A fresh thread has an id unlike the main thread's; the line and the id are both taken inside
    // it, so they must agree.
    QThread *thread = QThread::create([&] {
        fromThread = formatDebugLine(QtInfoMsg, QMessageLogContext(), QStringLiteral("m"));
        id = reinterpret_cast<quintptr>(QThread::currentThreadId());
    });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    // QString::number with base 16 gives lower-case digits without leading zeros, which is the
    // form the line must contain.
    QVERIFY(fromThread.contains(QStringLiteral("[0x%1]").arg(QString::number(id, 16))));
    // A hex value without leading zeros can begin with 0 only when it is zero, so this check rules
    // out any padding.
    QVERIFY(!fromThread.contains(QStringLiteral("[0x0")));
}

void TestDebugLog::fileOpensLazilyWithHeadLines()
{
    // Counting before and after shows that switching file logging on creates no file by itself.
    const int before = dataDirLogs().size();
    qInstallMessageHandler(debugMessageOutput);
    setDebugLogToFileEnabled(true);
    QCOMPARE(dataDirLogs().size(), before);   // nothing opened until a message comes

    qWarning() << "first message";
    // The name is known only once the first message has opened the file.
    const QString path = getDebugLogFileName();
    QVERIFY(!path.isEmpty());
    // The name is tuvo_debug_ followed by a 14-digit stamp and the .log suffix.
    QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression(QStringLiteral("^tuvo_debug_\\d{14}\\.log$"))));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Four head lines, one blank line and then the first message, so indexes 0 to 5 must exist.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 6);
    QCOMPARE(lines.at(0), QStringLiteral("App: 0.51.0"));
    QCOMPARE(lines.at(1), QStringLiteral("QT: %1").arg(QLatin1String(qVersion())));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("OS: ")));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("SSL: ")));
    // An empty line separates the head lines from the records.
    QCOMPARE(lines.at(4), QString());
    QVERIFY(lines.at(5).contains(QStringLiteral("first message")));
}

void TestDebugLog::onOffOnGivesTwoFiles()
{
    qInstallMessageHandler(debugMessageOutput);
    setDebugLogToFileEnabled(true);
    qWarning() << "into the first file";
    const QString first = getDebugLogFileName();

    // Switching off and closing releases the file, so a message sent now goes into no file at all.
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();
    qWarning() << "into no file";
    QCOMPARE(getDebugLogFileName(), first);   // kept after the close

    QTest::qWait(1100);   // the file name carries seconds
    setDebugLogToFileEnabled(true);
    qWarning() << "into the second file";
    const QString second = getDebugLogFileName();
    // Switching on again opens a new file under a new name rather than appending to the first, and
    // both stay on disk.
    QVERIFY(second != first);
    QVERIFY(QFile::exists(first));
    QVERIFY(QFile::exists(second));

    QFile file(first);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray firstText = file.readAll();
    QVERIFY(firstText.contains("into the first file"));
    // The first file holds only what was logged while it was open.
    QVERIFY(!firstText.contains("into no file"));
    QVERIFY(!firstText.contains("into the second file"));
}

void TestDebugLog::unopenableFileSwitchesFileLoggingOff()
{
    // A folder that cannot be made: a plain file stands where it would begin.
    QTemporaryDir root;
    QFile blocker(root.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // No folder can be made below a plain file, so the lazy open at the first message fails.
    TestDatabase::useDataDir(root.filePath(QStringLiteral("file/does/not/exist")));
    qInstallMessageHandler(debugMessageOutput);
    setDebugLogToFileEnabled(true);
    qWarning() << "goes to standard error only";
    // The failed open leaves file logging switched off, as the flag shows.
    QVERIFY(!isDebugLogToFileEnabled());
    // Points the data directory back at the shared home for the tests that follow.
    TestDatabase::useDataDir(m_home.path());
}

void TestDebugLog::missingFolderIsMade()
{
    // A first start: the data folder is not there yet when the first message comes.
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("not/yet/made"));
    TestDatabase::useDataDir(folder);
    // Closes any file left open earlier, so the next message must open a new one in the new
    // folder.
    closeDebugLogFile();
    qInstallMessageHandler(debugMessageOutput);
    setDebugLogToFileEnabled(true);
    qWarning() << "the first message of a first start";
    QVERIFY(isDebugLogToFileEnabled());
    const QString path = getDebugLogFileName();
    // The file lands directly in the data directory, which the open created together with all its
    // missing parents.
    QCOMPARE(QFileInfo(path).absolutePath(), LogDatabase::dataDir().absolutePath());
    QVERIFY2(path.startsWith(folder), qPrintable(path));
    // The file is read only after closing, so the check sees what the log left on disk.
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("the first message of a first start"));
    TestDatabase::useDataDir(m_home.path());
}

void TestDebugLog::filterRules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("runtimeDebug");
    QTest::addColumn<bool>("parameters");
    QTest::addColumn<bool>("entered");

    // Each row gives the debug state expected for a plain runtime category, a function.parameters
    // category and a function.entered category; lower levels let more through, and level 4 or any
    // unlisted level such as 99 turns debug off in all three.
    QTest::newRow("0 everything") << 0 << true << true << true;
    QTest::newRow("1 traces and parameters") << 1 << true << true << true;
    QTest::newRow("2 no parameters") << 2 << true << false << true;
    QTest::newRow("3 no function output") << 3 << true << false << false;
    QTest::newRow("4 no debug at all") << 4 << false << false << false;
    QTest::newRow("other no debug at all") << 99 << false << false << false;
}

void TestDebugLog::filterRules()
{
    QFETCH(int, level);
    QFETCH(bool, runtimeDebug);
    QFETCH(bool, parameters);
    QFETCH(bool, entered);

    // Each category is created with debug enabled by default, so only the rules that
    // applyDebugLevel installs can turn it off.
    QLoggingCategory runtime("tuvo.test.module.runtime", QtDebugMsg);
    QLoggingCategory params("tuvo.test.module.function.parameters", QtDebugMsg);
    QLoggingCategory enteredCat("tuvo.test.module.function.entered", QtDebugMsg);

    // Levels 1..3 only add rules on top of the toolkit's defaults, which enable debug output.
    applyDebugLevel(level);
    QCOMPARE(runtime.isDebugEnabled(), runtimeDebug);
    QCOMPARE(params.isDebugEnabled(), parameters);
    QCOMPARE(enteredCat.isDebugEnabled(), entered);
    // Info and warning stay on at every level; only debug output is filtered.
    QVERIFY(runtime.isInfoEnabled());
    QVERIFY(runtime.isWarningEnabled());
}

// Declares the module category for this file's traces; the entry trace appears under its
// function.entered subcategory, as entryTraceCarriesSignature checks.
TUVO_LOGGING_MODULE("tuvo.test.traced")

namespace {
QString g_lastLine;
void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Keeps the formatted line instead of printing it, so the test can inspect the last message
    // that came through.
    g_lastLine = formatDebugLine(type, context, msg);
}
void tracedFunction(int)
{
    // Emits an entry trace through the module's function.entered category.
    TUVO_TRACE_ENTRY;
}
} // namespace

void TestDebugLog::entryTraceCarriesSignature()
{
    qInstallMessageHandler(captureHandler);
    g_lastLine.clear();
    applyDebugLevel(4);
    tracedFunction(1);
    // At level 4 the entry category is off, so no message reaches the handler and the line stays
    // empty.
    QVERIFY(g_lastLine.isEmpty());

    // Level 0 enables the entry trace; its line must name the subcategory and carry the ***
    // marker, the function signature and the source file.
    applyDebugLevel(0);
    tracedFunction(1);
    QVERIFY2(g_lastLine.contains(QStringLiteral("[tuvo.test.traced.function.entered]")), qPrintable(g_lastLine));
    QVERIFY(g_lastLine.contains(QStringLiteral(" *** [")));
    QVERIFY(g_lastLine.contains(QStringLiteral("tracedFunction(int)")));
    QVERIFY(g_lastLine.contains(QStringLiteral("tst_debuglog.cpp:")));
}

QTEST_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
