/*
 * Corrupts one database page for tests and fingerprints files. damageDatabasePage() first uses a
 * short-lived connection to fold the journal into the main file, read the page size and find the
 * lowest page of the b-tree in dbstat; only after that object is gone does it write the file
 * directly.
 */
#include "common/damagedlog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>

#include "core/scopeddbconnection.h"

bool damageDatabasePage(const QString &dbPath, const QString &btree, const QString &pageType, int offset, int length)
{
    qint64 pageSize = 0;
    qint64 pageNumber = 0;
    {
        ScopedDbConnection connection(QStringLiteral("DamagePage"), dbPath);
        if (!connection.open())
            return false;
        QSqlQuery query(connection.database());
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            return false;
        if (!query.exec(QStringLiteral("PRAGMA page_size")) || !query.next())
            return false;
        pageSize = query.value(0).toLongLong();
        if (!query.prepare(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = :btree AND pagetype = :type")))
            return false;
        query.bindValue(QStringLiteral(":btree"), btree);
        query.bindValue(QStringLiteral(":type"), pageType);
        if (!query.exec() || !query.next() || query.value(0).isNull())
            return false;
        pageNumber = query.value(0).toLongLong();
    }
    // Example: with 4096-byte pages, offset 4090 and length 10 is refused, because the write would
    // run past the page.
    if (offset < 0 || length <= 0 || offset + length > pageSize)
        return false;

    QFile file(dbPath);
    // Pages are numbered from 1. Example: page 3 of 4096-byte pages at offset 100 starts at byte
    // 8292.
    if (!file.open(QIODevice::ReadWrite) || !file.seek((pageNumber - 1) * pageSize + offset))
        return false;
    // True only when every byte was written and flushed.
    return file.write(QByteArray(length, char(0xff))) == length && file.flush();
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}
