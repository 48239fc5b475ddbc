#ifndef TESTS_DAMAGEDLOG_H
#define TESTS_DAMAGEDLOG_H

#include <QByteArray>
#include <QString>

// Damages a closed database file the way a failing disk or a stray write does: length bytes at
// offset inside the first page of the b-tree btree (a table or an index) whose type in SQLite's
// dbstat table is pageType ("internal" or "leaf") become 0xFF. The write-ahead journal is folded
// in first, so the page lives in the main file. The file still opens as a database; SQLite's
// checks find the page. False when there is no such page or the file cannot be written.
bool damageDatabasePage(const QString &dbPath, const QString &btree, const QString &pageType, int offset, int length);

// The SHA-256 of a file's content, to tell that a file was left as it was; "<missing>" when it
// cannot be read.
QByteArray fileHash(const QString &path);

#endif // TESTS_DAMAGEDLOG_H
