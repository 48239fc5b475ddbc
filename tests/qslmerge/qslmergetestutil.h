#ifndef TESTS_QSLMERGE_QSLMERGETESTUTIL_H
#define TESTS_QSLMERGE_QSLMERGETESTUTIL_H

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

#include <functional>

#include "logformat/adiformat.h"

// A contact of the test log: 20m CW on 5 January 2024 at 12:00 UTC with an entity of the
// United States, logged from Germany, not confirmed; columns overrides change or add to it.
// The new row's id, or -1 (with a warning).
inline qlonglong addContact(const QVariantMap &overrides)
{
    QVariantMap columns{
        {QStringLiteral("callsign"), QStringLiteral("K1ABC")},
        {QStringLiteral("band"), QStringLiteral("20m")},
        {QStringLiteral("mode"), QStringLiteral("CW")},
        {QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, 0), Qt::UTC)},
        {QStringLiteral("dxcc"), 291},
        {QStringLiteral("my_dxcc"), 230},
    };
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        columns.insert(it.key(), it.value());

    QStringList placeholders;
    for (const QString &column : columns.keys())
        placeholders << QLatin1Char(':') + column;
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                      .arg(columns.keys().join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))));
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec()) {
        qWarning() << "Cannot insert a contact" << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

inline QVariant contactValue(qlonglong id, const QString &column)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT %1 FROM contacts WHERE id = :id").arg(column));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

inline QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/qslmerge/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning() << "Cannot open fixture" << file.fileName();
    return file.readAll();
}

// One merge run over the bytes, as the downloaders run it: the statistics it reports, and how
// often it reported its read position. onPosition runs at each report, inside the run.
enum class MergeRun { Confirmations, Credits };
inline QSLMergeStat runMerge(const QByteArray &input, MergeRun run, LogFormat::QSLFrom source = LogFormat::LOTW,
                             int *positions = nullptr, const std::function<void()> &onPosition = {})
{
    QByteArray data = input;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    QSignalSpy finished(&format, &LogFormat::QSLMergeFinished);
    QSignalSpy position(&format, &LogFormat::importPosition);
    if (onPosition)
        QObject::connect(&format, &LogFormat::importPosition, &format, onPosition);
    if (run == MergeRun::Confirmations)
        format.runQSLImport(source);
    else
        format.runDXCCCreditImport();
    if (positions)
        *positions = int(position.count());
    if (finished.count() != 1) {
        qWarning() << "QSLMergeFinished came" << finished.count() << "times";
        return QSLMergeStat();
    }
    return finished.at(0).at(0).value<QSLMergeStat>();
}

// The entries of the statistics that contain marker, each as "list: entry".
inline QStringList entriesWith(const QSLMergeStat &stats, const QString &marker)
{
    QStringList found;
    const auto scan = [&](const QString &name, const QStringList &list) {
        for (const QString &entry : list) {
            if (entry.contains(marker))
                found << name + QStringLiteral(": ") + entry;
        }
    };
    scan(QStringLiteral("new"), stats.newQSLs);
    scan(QStringLiteral("updated"), stats.updatedQSOs);
    scan(QStringLiteral("unmatched"), stats.unmatchedQSLs);
    scan(QStringLiteral("error"), stats.errorQSLs);
    return found;
}

// ADI records from name/value pairs, without a header.
inline QByteArray adiRecords(const QList<QList<std::pair<QString, QString>>> &records)
{
    QByteArray out;
    for (const auto &record : records) {
        for (const auto &[name, value] : record)
            out += '<' + name.toLatin1() + ':' + QByteArray::number(value.toLatin1().size()) + '>' + value.toLatin1();
        out += "<eor>\n";
    }
    return out;
}

#endif // TESTS_QSLMERGE_QSLMERGETESTUTIL_H
