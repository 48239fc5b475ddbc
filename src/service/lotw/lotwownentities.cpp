/*
 * Lists the station's own DXCC entities from the contacts table with one SQL query, one row per
 * entity number above 0 in ascending order, and turns each row into a choice whose label is made
 * by label.
 */
#include "service/lotw/lotwownentities.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

bool LotwOwnEntities::load(QList<Choice> *choices, QString *error)
{
    TUVO_TRACE_ENTRY;

    // Every callsign that worked under an entity, once per own country name it was logged with;
    // the joined text is cut at 50 characters.
    QSqlQuery query(QSqlDatabase::database());
    // The inner DISTINCT gives one row per entity, country text and callsign. A callsign logged
    // with two country spellings is therefore joined twice. MAX picks one non-blank country, and
    // blank callsigns become NULL, which GROUP_CONCAT skips. A 60-character join is cut to its
    // first 50 characters plus "...".
    if (!query.exec(QStringLiteral(
            "SELECT my_dxcc,        MAX(NULLIF(TRIM(my_country_intl), '')) AS my_country,        "
            "CASE WHEN LENGTH(GROUP_CONCAT(station_callsign, ', ')) > 50             "
            "THEN SUBSTR(GROUP_CONCAT(station_callsign, ', '), 1, 50) || '...'             "
            "ELSE GROUP_CONCAT(station_callsign, ', ') END AS station_callsigns "
            "FROM (    SELECT DISTINCT my_dxcc,            my_country_intl,            "
            "UPPER(NULLIF(TRIM(station_callsign), '')) AS station_callsign     "
            "FROM contacts     WHERE my_dxcc IS NOT NULL AND my_dxcc > 0) "
            "GROUP BY my_dxcc ORDER BY my_dxcc"))) {
        if (error)
            *error = query.lastError().text();
        qCWarning(lcRuntime) << "Cannot load own DXCC entities" << query.lastError().text();
        return false;
    }

    // Cleared only after the query succeeded, so on failure the caller's list is untouched.
    choices->clear();
    while (query.next()) {
        const QString entity = query.value(0).toString();
        choices->append({label(entity, query.value(1).toString(), query.value(2).toString()), entity});
    }
    return true;
}

QString LotwOwnEntities::label(const QString &entity, const QString &country, const QString &callsigns)
{
    QString text = QStringLiteral("%1 - %2").arg(
        entity, country.isEmpty() ? QCoreApplication::translate("MainWindow", "Unknown DXCC Entity") : country);
    if (!callsigns.isEmpty())
        text += QStringLiteral(" (%1)").arg(callsigns);
    return text;
}
