#ifndef DATA_QSOFILTERMANAGER_H
#define DATA_QSOFILTERMANAGER_H

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/logwritetransaction.h"
#include "data/qsofilter.h"

class QLoggingCategory;
class QSqlQuery;
class SqlListModel;

// The one store of the user's named QSO filters (tables qso_filters and qso_filter_rules) and
// the one translator from a stored filter to SQL. GUI thread only, on the default connection.
// Nothing is cached: every call reads the tables afresh.
class QSOFilterManager : public QObject
{
    Q_OBJECT

public:
    static QSOFilterManager *instance();

    // Prepares the statements of save() on the default connection, which must be open. Everything
    // but tests reaches the manager through instance(); a test builds its own to see a manager
    // whose statements could not be prepared.
    QSOFilterManager();
    ~QSOFilterManager() override;

    // A new list of the stored filter names in the collation order of the user's language, owned
    // by parent; a non-empty placeholder is its first row and stands for no filter.
    static SqlListModel *QSOFilterModel(const QString &placeholder, QObject *parent);

    // All stored filter names by the plain character codes of the names; empty on any failure.
    QStringList getFilterList() const;

    // The stored filter of that name. A name that is stored without rules, and a name that is not
    // stored, both come back with that name, matching type 0 and no rules; an empty name means the
    // filter could not be read.
    QSOFilter getFilter(const QString &filterName) const;

    // The named filter as one SQL condition in parentheses, ready to be joined with " AND " to
    // the conditions of a query on "contacts": its rules joined by the filter's AND or OR.
    // Rule values are written in as quoted SQL literals, so no value can change what the
    // statement does. tablePrefix (a plain identifier, or empty) is put with a "." before every
    // column name. A stored filter without rules selects every contact ("(1 = 1)"); a name that
    // is not stored selects none ("(1 = 0)", with a warning in the log). Empty when the filter
    // cannot be read, which makes the caller's statement fail rather than select what the
    // filter would have excluded.
    static QString getWhereClause(const QString &filterName, const QString &tablePrefix);

    // getWhereClause for a statement that must never take in what the filter leaves out: never
    // empty, a filter that cannot be read selects none ("(1 = 0)") and a warning naming it goes
    // to category, the caller's, so that the log tells which view lost its contacts. readable,
    // when given, tells whether the filter could be read.
    static QString userFilterCondition(const QString &filterName, const QString &tablePrefix,
                                       const QLoggingCategory &category, bool *readable = nullptr);

    // Stores the filter under its name in one transaction that does not wait for another
    // writer: creates it, or replaces its matching type (the row is updated in place) and all of
    // its rules. Stored whole or not at all (a step refused, the commit failed, another writer
    // held the log); the outcome's reason() says why in the operator's words.
    [[nodiscard]] LogWriteTransaction::Outcome save(const QSOFilter &filter);
    // The steps of save() inside a transaction the caller holds (store()), so that the filter
    // goes together with other rows. False when a step failed.
    [[nodiscard]] bool writeFilter(const QSOFilter &filter);

    // Deletes the filter and, through the cascade, its rules, without waiting for another
    // writer. Stored also when no such filter is stored.
    [[nodiscard]] LogWriteTransaction::Outcome remove(const QString &filterName);
    // The same inside a transaction the caller holds; false when the statement failed.
    [[nodiscard]] bool deleteFilter(const QString &filterName);

    // The steps of writeFilter(), each one statement; they report the statement's success.
    [[nodiscard]] bool replaceFilter(const QString &filterName, int matchingType);
    [[nodiscard]] bool deleteFilterRules(const QString &filterName);
    [[nodiscard]] bool insertFilterRule(const QString &filterName, const QSOFilterRule &rule);

    // LogWriteTransaction::store for writes that call writeFilter() or deleteFilter() beside
    // other rows: one transaction without waiting, and a refused step's words in the outcome.
    [[nodiscard]] LogWriteTransaction::Outcome store(const std::function<bool()> &writes);

private:
    // Prepares the statements of writeFilter() on the default connection.
    void prepareStatements();
    // Takes the reason of a failed step from its query.
    bool failed(const QSqlQuery &query, const char *what);

    bool statementsPrepared = true;
    // Why the last step failed, in the operator's words.
    QString m_lastError;
    std::unique_ptr<QSqlQuery> insertRuleStmt;
    std::unique_ptr<QSqlQuery> insertFilterStmt;
    std::unique_ptr<QSqlQuery> deleteFilterStmt;
};

#endif // DATA_QSOFILTERMANAGER_H
