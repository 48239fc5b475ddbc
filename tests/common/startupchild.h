#ifndef TESTS_STARTUPCHILD_H
#define TESTS_STARTUPCHILD_H

#include <QApplication>
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>

// The start-up road, run for real: a test program built with TUVO_STARTUP_TEST_MAIN starts its
// own executable again as a child that runs the program's start-up with a driver attached. The
// driver answers message boxes, reports what it saw on standard error ("DRIVER ..." lines) and,
// as the scenario wants, closes the main window, holds it open or waits for a signal.
//
// Scenarios (TUVO_STARTUP_SCENARIO): "normal" closes the window once shown; "hold" keeps it
// until the test kills the child; "wait" keeps it until a termination signal; "stuck" blocks the
// rig worker before closing; "lookups" reports three callsign look-ups, "write" whether the log
// takes a row, then both close.

struct ChildResult
{
    int exitCode = -1;
    QStringList driverLines;
    QByteArray output;
};

class StartupChild
{
public:
    // button: the standard button the driver presses on message boxes (0: their escape or
    // default button).
    StartupChild(const QString &dataHome, const QByteArray &scenario, const QStringList &args = {}, int button = 0);

    // The waits only catch a hang: a start takes a few seconds, far more on a slow, busy machine.
    bool waitForLine(const QString &prefix, int timeoutMs = 120000);
    // Runs this process's event loop meanwhile, so that a server of the test can answer.
    ChildResult finish(int timeoutMs = 240000);
    QStringList driverLines();
    void kill(int signalNumber = SIGKILL);

private:
    QProcess m_process;
    QByteArray m_output;
};

// The child's side: runs the program's start-up with the driver of the scenario attached.
int runStartupChild(int argc, char *argv[]);

// The program's data directory below a data home.
QString appDataDir(const QString &dataHome);
// The message boxes the driver answered, as "title|text".
QStringList boxes(const ChildResult &result);
bool writeDatabase(const QString &path, const QStringList &statements);
// The first column of every row of sql in the database file at path; "<failed>" when the
// file does not open or the query fails.
QStringList databaseRows(const QString &path, const QString &sql);
// The settings table with the reference-list addresses, as a database file holds it before its
// first migration; the migrations build the schema around it. The addresses lead below base,
// or nowhere when base is empty, which keeps a start away from the real list providers.
QStringList listAddressSettings(const QString &base, const QString &clubLogKey = QString());
// A data directory whose database file holds only settings that lead nowhere.
bool prepareDataDir(const QString &dataHome);
// A log as an unpack leaves it to be imported: at the current schema version, with the rows of
// a pack, holding one marker row named name.
QStringList packedLog(const QString &name);

// main() of a start-up test: the test object, or the child when a scenario is set.
#define TUVO_STARTUP_TEST_MAIN(TestObject)                                  \
    int main(int argc, char *argv[])                                        \
    {                                                                       \
        if (qEnvironmentVariableIsSet("TUVO_STARTUP_SCENARIO"))             \
            return runStartupChild(argc, argv);                             \
        QApplication app(argc, argv);                                       \
        TestObject test;                                                    \
        return QTest::qExec(&test, argc, argv);                             \
    }

#endif // TESTS_STARTUPCHILD_H
