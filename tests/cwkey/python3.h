#ifndef TESTS_CWKEY_PYTHON3_H
#define TESTS_CWKEY_PYTHON3_H

#include <QFile>
#include <QString>

// The Python 3 that runs the test peers of the CW keys: the system's own, whatever a user's
// PATH puts first.
inline QString python3Program()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                            : QStringLiteral("python3");
}

#endif // TESTS_CWKEY_PYTHON3_H
