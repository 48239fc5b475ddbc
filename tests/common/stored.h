#ifndef TESTS_COMMON_STORED_H
#define TESTS_COMMON_STORED_H

#include <QTest>
#include <QtGlobal>

// A setting that a test or benchmark stores to prepare what it then checks. A write the log
// refused would leave the check running on another set-up than it names, so it is a failure:
// of the running test function where there is one (the function goes on, for this may be a
// helper or a lambda where QVERIFY cannot return), of the whole program otherwise. Test
// functions themselves use QVERIFY.
inline bool storedOrFail(bool stored, const char *statement, const char *file, int line)
{
    if (stored)
        return true;
    if (QTest::currentTestFunction())
        QTest::qFail(statement, file, line);
    else
        qFatal("Not stored: %s (%s:%d)", statement, file, line);
    return false;
}

#define TUVO_STORED(statement) storedOrFail(static_cast<bool>(statement), #statement, __FILE__, __LINE__)

#endif // TESTS_COMMON_STORED_H
