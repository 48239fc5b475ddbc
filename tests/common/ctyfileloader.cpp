#include "common/ctyfileloader.h"

#include <QFile>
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
    bool ok = query.exec(QStringLiteral("DELETE FROM dxcc_prefixes_oskv"))
              && query.exec(QStringLiteral("DELETE FROM dxcc_entities_oskv"))
              && entityInsert.prepare(QStringLiteral(
                  "INSERT INTO dxcc_entities_oskv (id, name, prefix, cont, cqz, ituz, lat, lon, tz)"
                  " VALUES (:id, :name, :prefix, :cont, :cqz, :ituz, :lat, :lon, :tz)"))
              && prefixInsert.prepare(QStringLiteral(
                  "INSERT INTO dxcc_prefixes_oskv (prefix, exact, dxcc, cqz, ituz)"
                  " VALUES (:prefix, :exact, :dxcc, :cqz, :ituz)"));

    static const QRegularExpression separator(QStringLiteral("[\\s;]"));
    static const QRegularExpression entry(
        QStringLiteral("(=?)([A-Z0-9/]+)(?:\\((\\d+)\\))?(?:\\[(\\d+)\\])?$"));
    QTextStream in(&file);
    while (ok && !in.atEnd()) {
        const QStringList fields = in.readLine().split(u',');
        if (fields.size() != 10 || fields.at(0).startsWith(u'*'))
            continue;
        entityInsert.bindValue(QStringLiteral(":id"), fields.at(2).toInt());
        entityInsert.bindValue(QStringLiteral(":name"), fields.at(1));
        entityInsert.bindValue(QStringLiteral(":prefix"), fields.at(0));
        entityInsert.bindValue(QStringLiteral(":cont"), fields.at(3));
        entityInsert.bindValue(QStringLiteral(":cqz"), fields.at(4));
        entityInsert.bindValue(QStringLiteral(":ituz"), fields.at(5));
        entityInsert.bindValue(QStringLiteral(":lat"), fields.at(6).toFloat());
        entityInsert.bindValue(QStringLiteral(":lon"), -fields.at(7).toFloat());
        entityInsert.bindValue(QStringLiteral(":tz"), fields.at(8).toFloat());
        ok = entityInsert.exec();

        QSet<QString> seen;
        const QStringList parts = fields.at(9).split(separator, Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const QRegularExpressionMatch match = entry.match(part);
            if (!ok || !match.hasMatch() || seen.contains(match.captured(2)))
                continue;
            seen.insert(match.captured(2));
            prefixInsert.bindValue(QStringLiteral(":prefix"), match.captured(2));
            prefixInsert.bindValue(QStringLiteral(":exact"), match.captured(1).isEmpty() ? 0 : 1);
            prefixInsert.bindValue(QStringLiteral(":dxcc"), fields.at(2).toInt());
            prefixInsert.bindValue(QStringLiteral(":cqz"), match.captured(3).toInt());
            prefixInsert.bindValue(QStringLiteral(":ituz"), match.captured(4).toInt());
            ok = prefixInsert.exec();
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace CtyFileLoader
