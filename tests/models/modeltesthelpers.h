#ifndef TESTS_MODELS_MODELTESTHELPERS_H
#define TESTS_MODELS_MODELTESTHELPERS_H

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace ModelTest {

// Runs a statement on the default connection; false, with the reason on the test log, when
// it fails.
inline bool exec(const QString &sql)
{
    QSqlQuery query;
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// Runs the statements of a fixture file: lines starting with "--" are comments, each statement
// ends with ";" and a line end. False, with the failing statement on the test log, on the first
// failure.
inline bool execFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.startsWith(QLatin1String("--")))
            text += line + u'\n';
    }
    for (const QString &statement : text.split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty() && !exec(statement))
            return false;
    }
    return true;
}

// The stored rules of a user filter as "column|operator|value" ("<null>" for NULL), in the
// order they were stored; "<failed>" alone when they cannot be read.
inline QStringList storedFilterRules(const QString &filterName)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT table_field_index, operator_id, value FROM qso_filter_rules "
                                 "WHERE filter_name = ? ORDER BY rowid"));
    query.addBindValue(filterName);
    if (!query.exec())
        return {QStringLiteral("<failed>")};
    QStringList rules;
    while (query.next()) {
        rules << QStringLiteral("%1|%2|%3")
                     .arg(query.value(0).toInt())
                     .arg(query.value(1).toInt())
                     .arg(query.value(2).isNull() ? QStringLiteral("<null>") : query.value(2).toString());
    }
    return rules;
}

#ifdef LRELEASE_BINARY
// Compiles one context of translations (its <context> element) into qmPath with lrelease.
inline bool makeTranslation(const QString &qmPath, const char *language, const QByteArray &context)
{
    const QString tsPath = qmPath + QStringLiteral(".ts");
    QFile ts(tsPath);
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"");
    ts.write(language);
    ts.write("\">" + context + "</TS>\n");
    ts.close();
    QProcess lrelease;
    lrelease.start(QStringLiteral(LRELEASE_BINARY), {QStringLiteral("-silent"), tsPath, QStringLiteral("-qm"), qmPath});
    return lrelease.waitForFinished(30000) && lrelease.exitCode() == 0;
}
#endif

} // namespace ModelTest

#endif // TESTS_MODELS_MODELTESTHELPERS_H
