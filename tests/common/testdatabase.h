#ifndef TESTS_TESTDATABASE_H
#define TESTS_TESTDATABASE_H

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A fresh data directory holding a new, migrated database on the default connection. The
// data directory of the program points into it for the object's lifetime. From the first one
// on, migrations of the process do not refresh the reference lists.
class TestDatabase
{
public:
    // migrate = false leaves the new database file empty (opened, no schema).
    explicit TestDatabase(bool migrate = true);
    ~TestDatabase();

    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isValid() const { return m_valid; }
    QString dataDir() const;
    QString dbPath() const;
    // Closes and removes the default connection (the files stay).
    void close();

    // Points the program's data directory at dir without opening anything.
    static void useDataDir(const QString &dir);

    // The value of a settings row of the log file at dbPath, read on a connection of its own
    // (a file another program may hold open); null without such a row or file.
    static QVariant storedSetting(const QString &dbPath, const QString &name);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldDataHome;
    bool m_valid = false;
};

#endif // TESTS_TESTDATABASE_H
