#ifndef TESTS_LOGFORMAT_LOGFORMATHELPERS_H
#define TESTS_LOGFORMAT_LOGFORMATHELPERS_H

#include <QCoreApplication>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

#include <memory>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"
#include "logformat/logformat.h"

// A fresh log database with the real country file, for the import tests; the import log
// writes its dates as yyyy-MM-dd. Null (with a warning) when it cannot be made.
inline std::unique_ptr<TestDatabase> importTestDatabase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-test"));
    QSettings settings;
    settings.setValue(QStringLiteral("usesystemdateformat"), false);
    settings.setValue(QStringLiteral("customdateformatstring"), QStringLiteral("yyyy-MM-dd"));

    auto db = std::make_unique<TestDatabase>();
    if (!db->isValid() || !CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv"))) {
        qWarning() << "cannot make the log database with the country file";
        return nullptr;
    }
    return db;
}

// While it lives the country tables are empty and the lookups read them, as in a program whose
// country list was never downloaded; then they are as before.
class EmptiedCountryList
{
public:
    EmptiedCountryList()
    {
        QSqlQuery query;
        for (const QString &table : tables()) {
            m_ok = m_ok && query.exec(QStringLiteral("CREATE TABLE kept_%1 AS SELECT * FROM %1").arg(table))
                   && query.exec(QStringLiteral("DELETE FROM %1").arg(table));
        }
        Data::setDxccLookupCacheEnabled(false);
        Data::instance()->setFastDxccLookupEnabled(false);
    }
    ~EmptiedCountryList()
    {
        Data::instance()->setFastDxccLookupEnabled(true);
        Data::setDxccLookupCacheEnabled(true);
        QSqlQuery query;
        for (const QString &table : tables()) {
            if (!query.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM kept_%1").arg(table))
                || !query.exec(QStringLiteral("DROP TABLE kept_%1").arg(table)))
                qWarning() << "cannot restore" << table << query.lastError().text();
        }
    }
    EmptiedCountryList(const EmptiedCountryList &) = delete;
    EmptiedCountryList &operator=(const EmptiedCountryList &) = delete;
    bool isValid() const { return m_ok; }

private:
    static QStringList tables()
    {
        return {QStringLiteral("dxcc_prefixes_oskv"), QStringLiteral("dxcc_entities_oskv"),
                QStringLiteral("dxcc_prefixes_clublog"), QStringLiteral("dxcc_entities_clublog")};
    }
    bool m_ok = true;
};

// Stores one contact with the given columns (names from the test, values bound); the other
// columns take their defaults. Returns the new id, or -1.
inline qlonglong insertContact(const QVariantMap &columns)
{
    QStringList names;
    QStringList placeholders;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        placeholders << QStringLiteral("?");
    }
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                           .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))))) {
        qWarning() << query.lastError().text();
        return -1;
    }
    for (const QVariant &value : columns)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

inline bool clearContacts()
{
    QSqlQuery query;
    return query.exec(QStringLiteral("DELETE FROM contacts"));
}

// A format that notes what the export run hands it: "start", "contact <callsign>" (or the
// field names for a subset), "end", and the progress values.
class RecordingFormat : public LogFormat
{
public:
    explicit RecordingFormat(QTextStream &stream)
        : LogFormat(stream)
    {
        connect(this, &LogFormat::exportProgress, this,
                [this](float value) { events << QStringLiteral("progress %1").arg(double(value)); });
        connect(this, &LogFormat::finished, this, [this](int count) { events << QStringLiteral("finished %1").arg(count); });
    }

    void exportStart() override { events << QStringLiteral("start"); }
    void exportEnd() override { events << QStringLiteral("end"); }
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *) override
    {
        records << record;
        events << QStringLiteral("contact");
    }

    QStringList callsigns() const
    {
        QStringList calls;
        for (const QSqlRecord &record : records)
            calls << record.value(QStringLiteral("callsign")).toString();
        return calls;
    }
    // The events with consecutive "contact" entries folded into "contacts N".
    QStringList summary() const
    {
        QStringList folded;
        int run = 0;
        for (const QString &event : events) {
            if (event == QLatin1String("contact")) {
                ++run;
                continue;
            }
            if (run)
                folded << QStringLiteral("contacts %1").arg(run);
            run = 0;
            folded << event;
        }
        if (run)
            folded << QStringLiteral("contacts %1").arg(run);
        return folded;
    }

    QStringList events;
    QList<QSqlRecord> records;
};

#endif // TESTS_LOGFORMAT_LOGFORMATHELPERS_H
