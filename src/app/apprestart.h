#ifndef APP_APPRESTART_H
#define APP_APPRESTART_H

#include <QString>
#include <QStringList>

// Starts a new copy of the program that imports the prepared database before it opens the log,
// and lets this one end. GUI thread only.
class AppRestart
{
public:
    // The current arguments without the program path, with "--import-pending" once, at the end.
    static QStringList restartArguments(const QStringList &applicationArguments);

    // Waits 500 ms, starts program (default: this executable) detached with the restart
    // arguments and asks the application to quit. A failed start is only logged: the pending
    // import stays in place for the next start.
    static void restartApplication(const QString &program = QString());
};

#endif // APP_APPRESTART_H
