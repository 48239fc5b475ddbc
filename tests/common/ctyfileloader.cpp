/*
 * Loads a CTY country file into the two country-file tables of the default connection, then builds
 * test callsigns from what was loaded. load() works inside one transaction: it empties both
 * tables, inserts an entity row for each accepted line and a prefix row for each distinct alias on
 * it, and rolls back on the first failure. variedCallsigns() reads the prefix table back, so
 * load() must have run on the same connection first.
 */
#include "common/ctyfileloader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace CtyFileLoader {

bool load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    QSqlQuery entityInsert(db);
    QSqlQuery prefixInsert(db);
    // The deletes and prepares are chained with &&, so a failure skips the rest, and the false ok
    // leads to the rollback below.
    bool ok = query.exec(QStringLiteral("DELETE FROM dxcc_prefixes_oskv"))
              && query.exec(QStringLiteral("DELETE FROM dxcc_entities_oskv"))
              && entityInsert.prepare(QStringLiteral(
                  "INSERT INTO dxcc_entities_oskv (id, name, prefix, cont, cqz, ituz, lat, lon, tz)"
                  " VALUES (:id, :name, :prefix, :cont, :cqz, :ituz, :lat, :lon, :tz)"))
              && prefixInsert.prepare(QStringLiteral(
                  "INSERT INTO dxcc_prefixes_oskv (prefix, exact, dxcc, cqz, ituz)"
                  " VALUES (:prefix, :exact, :dxcc, :cqz, :ituz)"));

    static const QRegularExpression separator(QStringLiteral("[\\s;]"));
    // Groups: 1 the "=" of a whole call, 2 the prefix or call, 3 the CQ zone, 4 the ITU zone.
    // Example: "=K1ABC(5)[8]" gives "=", "K1ABC", "5", "8". A piece that does not end in this form
    // does not match and is skipped.
    static const QRegularExpression entry(
        QStringLiteral("(=?)([A-Z0-9/]+)(?:\\((\\d+)\\))?(?:\\[(\\d+)\\])?$"));
    QTextStream in(&file);
    while (ok && !in.atEnd()) {
        const QStringList fields = in.readLine().split(u',');
        // The bindings below read the fields in this order: prefix, name, entity id, continent, CQ
        // zone, ITU zone, latitude, longitude, time offset, aliases.
        if (fields.size() != 10 || fields.at(0).startsWith(u'*'))
            continue;
        entityInsert.bindValue(QStringLiteral(":id"), fields.at(2).toInt());
        entityInsert.bindValue(QStringLiteral(":name"), fields.at(1));
        entityInsert.bindValue(QStringLiteral(":prefix"), fields.at(0));
        entityInsert.bindValue(QStringLiteral(":cont"), fields.at(3));
        entityInsert.bindValue(QStringLiteral(":cqz"), fields.at(4));
        entityInsert.bindValue(QStringLiteral(":ituz"), fields.at(5));
        entityInsert.bindValue(QStringLiteral(":lat"), fields.at(6).toFloat());
        // Example: 75.00 in the file is stored as -75.0.
        entityInsert.bindValue(QStringLiteral(":lon"), -fields.at(7).toFloat());
        entityInsert.bindValue(QStringLiteral(":tz"), fields.at(8).toFloat());
        ok = entityInsert.exec();

        // A prefix repeated on one line is inserted once, with the flag and zones of its first
        // occurrence; repeats across lines are not filtered.
        QSet<QString> seen;
        const QStringList parts = fields.at(9).split(separator, Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const QRegularExpressionMatch match = entry.match(part);
            // After a failed insert the remaining pieces are skipped, and the outer loop then ends
            // on ok.
            if (!ok || !match.hasMatch() || seen.contains(match.captured(2)))
                continue;
            seen.insert(match.captured(2));
            prefixInsert.bindValue(QStringLiteral(":prefix"), match.captured(2));
            prefixInsert.bindValue(QStringLiteral(":exact"), match.captured(1).isEmpty() ? 0 : 1);
            prefixInsert.bindValue(QStringLiteral(":dxcc"), fields.at(2).toInt());
            // A zone not given captures an empty string, which toInt() turns into 0.
            prefixInsert.bindValue(QStringLiteral(":cqz"), match.captured(3).toInt());
            prefixInsert.bindValue(QStringLiteral(":ituz"), match.captured(4).toInt());
            ok = prefixInsert.exec();
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    // The commit's own result is returned, so a failing commit also reports false.
    return db.commit();
}

QStringList variedCallsigns(int count, quint32 seed)
{
    QStringList prefixes;
    QStringList exactCalls;
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT prefix, exact FROM dxcc_prefixes_oskv ORDER BY rowid"));
    // Reading in rowid order keeps the lists, and with them the output for a given seed, the same
    // for the same loaded file.
    while (query.next())
        (query.value(1).toInt() ? exactCalls : prefixes) << query.value(0).toString();
    // Both plain prefixes and whole calls are needed to build every shape; with either missing the
    // list is empty.
    if (prefixes.isEmpty() || exactCalls.isEmpty())
        return {};

    QRandomGenerator random(seed);
    const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };
    const auto letters = [&random](int n) {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(u'A' + random.bounded(26));
        return out;
    };
    static const QStringList suffixes = {"P", "MM", "AM", "QRP", "M", "4", "0", "7", "KH6", "VE",
                                         "LH", "KG4", "A", "B"};
    QStringList calls;
    calls.reserve(count);
    while (calls.size() < count) {
        const QString prefix = pick(prefixes);
        // Example: prefix "K", digit 3 and two letters "QX" give "K3QX".
        const QString call = prefix + QString::number(random.bounded(10)) + letters(1 + random.bounded(3));
        const QString exact = pick(exactCalls);
        // Ten equally likely shapes. A whole call, a prefix and a plain call are drawn on every
        // pass, whichever shape is used, so the random sequence never depends on the branch. Case
        // 6 drops a whole call's last character, case 7 builds a call starting with Q, and case 8
        // leaves out the digit.
        switch (random.bounded(10)) {
        case 0: calls << call + u'/' + pick(suffixes); break;
        case 1: calls << pick(prefixes) + u'/' + call; break;
        case 2: calls << call.toLower(); break;
        case 3: calls << exact; break;
        case 4: calls << exact.toLower(); break;
        case 5: calls << exact + QStringLiteral("/P"); break;
        case 6: calls << exact.left(exact.size() - 1); break;
        case 7: calls << QStringLiteral("Q") + letters(1) + QString::number(random.bounded(10)) + letters(2); break;
        case 8: calls << prefix + letters(2); break;
        default: calls << call; break;
        }
    }
    return calls;
}

} // namespace CtyFileLoader
