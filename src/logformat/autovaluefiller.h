#ifndef LOGFORMAT_AUTOVALUEFILLER_H
#define LOGFORMAT_AUTOVALUEFILLER_H

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVariant>

struct sqlite3;

// Fills contacts_autovalue for the contacts an import inserts, in place of the trigger
// insert_contacts_autovalue, whose recursive query with a regular expression for every row
// costs a third of an import. Inside the import's write transaction it takes the trigger out;
// before the commit it stores, in one statement, the base callsign that baseCallsign computes
// for every contact the transaction inserted, and puts the trigger back. A rollback undoes all
// of it. It takes over only when the trigger gives, for a set of probe callsigns, what
// baseCallsign gives; otherwise the trigger stays and does its work. Every other writer of
// contacts keeps the trigger. Used on the connection's thread only; destroy it before the
// connection closes. Nothing but the transaction's owner may insert contacts meanwhile.
class AutovalueFiller
{
public:
    AutovalueFiller() = default;
    ~AutovalueFiller();
    AutovalueFiller(const AutovalueFiller &) = delete;
    AutovalueFiller &operator=(const AutovalueFiller &) = delete;

    // Inside a write transaction on db: true when the filler took over from the trigger.
    // False leaves the database as it was.
    bool begin(const QSqlDatabase &db);
    // Stores the base callsigns of the contacts inserted since begin and puts the trigger
    // back; false when that failed, and the transaction must not be committed. Nothing to do
    // when begin did not take over.
    bool end();
    bool isActive() const { return m_active; }

    // Of the parts of the callsign between '/', the first that has the form of a callsign
    // without prefix or suffix (one or two letters, a letter and a digit, or a digit and a
    // letter; then digits; then letters; ASCII capitals only); a null text when none has.
    static QString baseCallsign(QStringView callsign);

private:
    bool probe();
    void unregister();

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QString m_triggerSql;
    QVariant m_lastIdBefore;  // null: the table was empty
    bool m_registered = false;
    bool m_active = false;
};

#endif // LOGFORMAT_AUTOVALUEFILLER_H
