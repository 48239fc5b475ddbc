#ifndef TESTS_REFERENCE_REFERENCETABLES_H
#define TESTS_REFERENCE_REFERENCETABLES_H

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

// Helpers for the reference-list tests on the default connection.
namespace ReferenceTables {

// Empties the list tables, drops the list settings and the cached list files, so that one
// migrated database serves every test of a run.
bool reset();

qlonglong count(const QString &table);
// The first column of the first row of a query, or an invalid value.
QVariant value(const QString &sql);
bool exec(const QString &sql);
// Every row of a query, columns joined by "|" (NULL shown as "NULL").
QStringList rows(const QString &sql);
// A file of tests/data, by its path below that directory.
QByteArray fixture(const QString &name);

// Collects every message (category and text) while it lives.
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;

    const QStringList &messages() const;
    bool contains(const QString &text) const;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace ReferenceTables

#endif // TESTS_REFERENCE_REFERENCETABLES_H
