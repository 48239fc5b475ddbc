/*
 * Stores QSL card files per contact in the contacts_qsl_cards table and reads them back for a
 * contact's card list, the card viewer and a filterable gallery. Every method builds, prepares and
 * runs its own QSqlQuery, so calls need no order. The only state shared is galleryBaseQuery, which
 * the gallery methods extend with a WHERE or ORDER BY tail through galleryQuery and read back
 * through fetchGalleryItems. Card bytes are written as Base64 text and decoded on each read path,
 * either by the QSLObject constructor with BASE64FORM or directly in getQSLData.
 */
#include "data/qslstorage.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.qslstorage")

QSLObject::QSLObject(const QSqlRecord &qso, SourceType source, const QString &name, const QByteArray &bytes,
                     DataFormat format)
    : contactId(qso.value(QStringLiteral("id")).toULongLong())
    , source(source)
    , name(name)
    , data(format == BASE64FORM ? QByteArray::fromBase64(bytes) : bytes)
{
}

// galleryBaseQuery ends with a space and has no WHERE, so each tail passed to galleryQuery must
// begin with WHERE or ORDER BY. Its columns 0 to 6 are the positions fetchGalleryItems reads.
QSLStorage::QSLStorage(QObject *parent)
    : QObject(parent)
    // CROSS JOIN keeps the cards as the outer loop: left to itself, SQLite walks every contact
    // in start_time order to save the sort, which on a large log costs far more than sorting
    // the few thousand cards.
    , galleryBaseQuery(QStringLiteral(
          "SELECT q.contactid, q.source, q.name, c.callsign, c.start_time, translate_to_locale(c.country), "
          "q.favorite FROM contacts_qsl_cards q CROSS JOIN contacts c ON q.contactid = c.id "))
{
    TUVO_TRACE_ENTRY;
}

QSLStorage::~QSLStorage()
{
    TUVO_TRACE_ENTRY;
}

// Writes all four columns in one REPLACE. On a key conflict SQLite's REPLACE deletes the old row
// and inserts a new one, so any column not listed here, favorite included, takes its column
// default. The source enum is stored as its int value (PAPER 0, EQSL 1).
bool QSLStorage::add(const QSLObject &qsl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qsl.contactId << qsl.source << qsl.name;

    // A default-constructed, invalid QSqlDatabase makes QSqlQuery use the application's default
    // connection; every method below builds its query the same way.
    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral("REPLACE INTO contacts_qsl_cards (contactid, source, name, data)  "
                                      "VALUES (:contactid, :source, :name, :data)"))) {
        qCDebug(lcRuntime) << " Cannot prepare INSERT for PaperQSL " << query.lastError();
        return false;
    }
    query.bindValue(QStringLiteral(":contactid"), qsl.contactId);
    query.bindValue(QStringLiteral(":source"), int(qsl.source));
    query.bindValue(QStringLiteral(":name"), qsl.name);
    // Bytes are stored as Base64 text; getQSL and getQSLData both decode on read, so they expect
    // rows in this form.
    query.bindValue(QStringLiteral(":data"), qsl.data.toBase64());
    if (!query.exec()) {
        qCDebug(lcRuntime) << "Cannot import QSL" << query.lastError();
        return false;
    }
    return true;
}

bool QSLStorage::remove(const QSqlRecord &qso, QSLObject::SourceType source, const QString &name)
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral(
            "DELETE FROM contacts_qsl_cards WHERE source = :source AND contactid = :contactid AND name = :qsl_name"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement";
        return false;
    }
    query.bindValue(QStringLiteral(":source"), int(source));
    // The contact id is bound as the record's "id" value as it stands, without conversion.
    query.bindValue(QStringLiteral(":contactid"), qso.value(QStringLiteral("id")));
    query.bindValue(QStringLiteral(":qsl_name"), name);
    if (!query.exec()) {
        qCDebug(lcRuntime) << "Cannot delete QSL file" << name;
        return false;
    }
    return true;
}

// An empty list is returned both when the contact has no card of that source and when prepare or
// exec fails; the caller cannot tell these apart.
QStringList QSLStorage::getAvailableQSLNames(const QSqlRecord &qso, QSLObject::SourceType source) const
{
    TUVO_TRACE_ENTRY;

    QStringList names;
    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral(
            "SELECT name FROM contacts_qsl_cards WHERE source = :source AND contactid = :contactid ORDER BY name"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement";
        return names;
    }
    query.bindValue(QStringLiteral(":source"), int(source));
    query.bindValue(QStringLiteral(":contactid"), qso.value(QStringLiteral("id")));
    if (!query.exec()) {
        qCDebug(lcRuntime) << "Error" << query.lastError();
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Every path returns a QSLObject carrying the record's id, the source and the name. Only a found
// row carries data, which the constructor decodes from Base64. The failure paths pass RAWBYTES so
// that the empty array is taken as it is.
QSLObject QSLStorage::getQSL(const QSqlRecord &qso, QSLObject::SourceType source, const QString &name) const
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral("SELECT data FROM contacts_qsl_cards WHERE source = :source AND "
                                      "contactid = :contactid AND name = :qsl_name ORDER BY name LIMIT 1"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement";
        return QSLObject(qso, source, name, QByteArray(), QSLObject::RAWBYTES);
    }
    query.bindValue(QStringLiteral(":source"), int(source));
    query.bindValue(QStringLiteral(":contactid"), qso.value(QStringLiteral("id")));
    query.bindValue(QStringLiteral(":qsl_name"), name);
    if (query.exec() && query.next())
        return QSLObject(qso, source, name, query.value(0).toByteArray(), QSLObject::BASE64FORM);
    return QSLObject(qso, source, name, QByteArray(), QSLObject::RAWBYTES);
}

// Does the same lookup as getQSL, but keyed by a bare contact id and an int source, as a
// QSLGalleryItem holds them. It returns only the decoded bytes; an empty array means either not
// found or a failure.
QByteArray QSLStorage::getQSLData(quint64 contactId, int source, const QString &name) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contactId << source << name;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral("SELECT data FROM contacts_qsl_cards WHERE contactid = :contactid AND "
                                      "source = :source AND name = :name LIMIT 1"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement" << query.lastError();
        return QByteArray();
    }
    query.bindValue(QStringLiteral(":contactid"), contactId);
    query.bindValue(QStringLiteral(":source"), source);
    query.bindValue(QStringLiteral(":name"), name);
    if (query.exec() && query.next())
        return QByteArray::fromBase64(query.value(0).toByteArray());
    qCDebug(lcRuntime) << "QSL data not found" << query.lastError();
    return QByteArray();
}

// Reads the favorite column as bool; a missing card and any failure both read as false.
bool QSLStorage::isFavorite(quint64 contactId, QSLObject::SourceType source, const QString &name) const
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral("SELECT favorite FROM contacts_qsl_cards WHERE contactid = :contactid AND "
                                      "source = :source AND name = :name LIMIT 1"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement" << query.lastError();
        return false;
    }
    query.bindValue(QStringLiteral(":contactid"), contactId);
    query.bindValue(QStringLiteral(":source"), int(source));
    query.bindValue(QStringLiteral(":name"), name);
    if (query.exec() && query.next())
        return query.value(0).toBool();
    return false;
}

bool QSLStorage::setFavorite(quint64 contactId, QSLObject::SourceType source, const QString &name, bool favorite)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contactId << source << name << favorite;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral("UPDATE contacts_qsl_cards SET favorite = :fav WHERE contactid = :contactid "
                                      "AND source = :source AND name = :name"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement" << query.lastError();
        return false;
    }
    // Stores 1 or 0, the value getGalleryItemsFavorite compares against with q.favorite = 1.
    query.bindValue(QStringLiteral(":fav"), favorite ? 1 : 0);
    query.bindValue(QStringLiteral(":contactid"), contactId);
    query.bindValue(QStringLiteral(":source"), int(source));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec()) {
        qCDebug(lcRuntime) << "Cannot update favorite" << query.lastError();
        return false;
    }
    return true;
}

// Makes one DISTINCT pass over the contacts that have at least one card. Distinctness is over the
// whole seven-column tuple, so the same band repeats across rows, and the QSets fold those
// repeats.
QSLStorage::FilterValues QSLStorage::getDistinctFilterValues() const
{
    TUVO_TRACE_ENTRY;

    FilterValues values;
    QSet<QString> bands;
    QSet<QString> modes;
    QSet<QString> continents;
    // Month sets are keyed by year, so the months offered depend on the year chosen.
    QMap<QString, QSet<QString>> months;

    QSqlQuery query{QString(), QSqlDatabase()};
    if (!query.prepare(QStringLiteral(
            "SELECT DISTINCT translate_to_locale(c.country), strftime('%Y', c.start_time), "
            "strftime('%m', c.start_time), c.band, c.mode, c.cont, c.dxcc FROM contacts_qsl_cards q "
            "JOIN contacts c ON q.contactid = c.id"))) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement" << query.lastError();
        return values;
    }
    // On exec failure the loop is skipped, and the empty sets below still yield empty lists.
    if (!query.exec()) {
        qCDebug(lcRuntime) << "Error" << query.lastError();
    } else {
        while (query.next()) {
            const QString country = query.value(0).toString();
            const QString year = query.value(1).toString();
            const QString month = query.value(2).toString();
            const QString band = query.value(3).toString();
            const QString mode = query.value(4).toString();
            const QString continent = query.value(5).toString();
            const int dxcc = query.value(6).toInt();
            // A country counts only with a non-empty name and a positive DXCC. When several rows
            // give one name different entities, the last row read wins.
            if (!country.isEmpty() && dxcc > 0)
                values.countries[country] = dxcc;
            // strftime takes year and month from the same start_time, so a non-empty year comes
            // with its two-digit month.
            if (!year.isEmpty())
                months[year].insert(month);
            if (!band.isEmpty())
                bands.insert(band);
            if (!mode.isEmpty())
                modes.insert(mode);
            if (!continent.isEmpty())
                continents.insert(continent);
        }
    }

    // A case-sensitive QStringList sort is plain UTF-16 order, so "SSB" sorts before "cw".
    auto sorted = [](const QSet<QString> &set) {
        QStringList list(set.cbegin(), set.cend());
        list.sort(Qt::CaseSensitive);
        return list;
    };
    values.bands = sorted(bands);
    values.modes = sorted(modes);
    values.continents = sorted(continents);
    // QMap iteration gives the years in ascending string order.
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        values.yearMonths[it.key()] = sorted(it.value());
    return values;
}

// Runs the prepared query and reads its columns by position, 0 contactid through 6 favorite. Any
// change to galleryBaseQuery's SELECT list must therefore be made here too. A failed exec returns
// an empty list, the same as a query with no rows.
QList<QSLGalleryItem> QSLStorage::fetchGalleryItems(QSqlQuery &query)
{
    QList<QSLGalleryItem> items;
    if (!query.exec())
        return items;
    while (query.next()) {
        QSLGalleryItem item;
        item.contactId = query.value(0).toULongLong();
        item.source = query.value(1).toInt();
        item.name = query.value(2).toString();
        item.callsign = query.value(3).toString();
        item.startTime = query.value(4).toDateTime();
        item.country = query.value(5).toString();
        item.favorite = query.value(6).toBool();
        items << item;
    }
    return items;
}

QList<QSLGalleryItem> QSLStorage::galleryQuery(const QString &tail, const QList<QPair<QString, QVariant>> &bindings,
                                               const QString &emptyMessage) const
{
    // The bound values are gathered only for the debug lines.
    QList<QVariant> arguments;
    for (const auto &binding : bindings)
        arguments << binding.second;
    if (!arguments.isEmpty())
        qCDebug(lcParams) << arguments;

    QSqlQuery query{QString(), QSqlDatabase()};
    // The tail is appended as text; only its placeholders carry caller values, and those are bound
    // by name below.
    if (!query.prepare(galleryBaseQuery + tail)) {
        qCDebug(lcRuntime) << "Cannot prepare SQL Statement" << query.lastError();
        return {};
    }
    for (const auto &binding : bindings)
        query.bindValue(binding.first, binding.second);
    const QList<QSLGalleryItem> items = fetchGalleryItems(query);
    // An empty result is logged together with lastError, which stays empty when the query simply
    // matched nothing.
    if (items.isEmpty())
        qCDebug(lcRuntime) << emptyMessage << arguments << query.lastError();
    return items;
}

QList<QSLGalleryItem> QSLStorage::getGalleryItems() const
{
    TUVO_TRACE_ENTRY;
    // There is no WHERE here, so every card of every contact is listed.
    return galleryQuery(QStringLiteral("ORDER BY c.start_time DESC"), {},
                        QStringLiteral("No gallery items found or error"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByBand(const QString &band) const
{
    TUVO_TRACE_ENTRY;
    return galleryQuery(QStringLiteral("WHERE c.band = :band ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":band"), band}}, QStringLiteral("No gallery items for band"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByMode(const QString &mode) const
{
    TUVO_TRACE_ENTRY;
    return galleryQuery(QStringLiteral("WHERE c.mode = :mode ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":mode"), mode}}, QStringLiteral("No gallery items for mode"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByContinent(const QString &continent) const
{
    TUVO_TRACE_ENTRY;
    return galleryQuery(QStringLiteral("WHERE c.cont = :cont ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":cont"), continent}}, QStringLiteral("No gallery items for continent"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByDxcc(int dxcc) const
{
    TUVO_TRACE_ENTRY;
    // This is the only gallery filter bound as an int; c.dxcc is compared with the number as it
    // stands.
    return galleryQuery(QStringLiteral("WHERE c.dxcc = :dxcc ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":dxcc"), dxcc}}, QStringLiteral("No gallery items for dxcc"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByYear(const QString &year) const
{
    TUVO_TRACE_ENTRY;
    // The year is compared with strftime('%Y') text, so it must be given as four digits, for
    // example "2024"; "24" matches nothing.
    return galleryQuery(QStringLiteral("WHERE strftime('%Y', c.start_time) = :year ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":year"), year}}, QStringLiteral("No gallery items for year"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsByYearMonth(const QString &year, const QString &month) const
{
    TUVO_TRACE_ENTRY;
    // strftime('%m') yields zero-padded text, so a month of "3" finds nothing where "03" does.
    return galleryQuery(QStringLiteral("WHERE strftime('%Y', c.start_time) = :year AND "
                                       "strftime('%m', c.start_time) = :month ORDER BY c.start_time DESC"),
                        {{QStringLiteral(":year"), year}, {QStringLiteral(":month"), month}},
                        QStringLiteral("No gallery items for"));
}

QList<QSLGalleryItem> QSLStorage::getGalleryItemsFavorite() const
{
    TUVO_TRACE_ENTRY;
    // Filters on the card's own favorite column, not on any field of the contact.
    return galleryQuery(QStringLiteral("WHERE q.favorite = 1 ORDER BY c.start_time DESC"), {},
                        QStringLiteral("No favorite gallery items found or error"));
}

#include "moc_qslstorage.cpp"
