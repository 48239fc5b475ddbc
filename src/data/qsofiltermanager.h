#ifndef DATA_QSOFILTERMANAGER_H
#define DATA_QSOFILTERMANAGER_H

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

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

    // Stores the filter under its name in one transaction: creates it, or replaces its matching
    // type (the row is updated in place) and all of its rules. False when anything failed, the
    // commit included; the stored version is then left as it was.
    bool save(const QSOFilter &filter);

    // Deletes the filter and, through the cascade, its rules. True also when no such filter is
    // stored; false when the statement cannot run.
    bool remove(const QString &filterName);

    // The steps of save(), each one statement; they report the statement's success.
    bool replaceFilter(const QString &filterName, int matchingType);
    bool deleteFilterRules(const QString &filterName);
    bool insertFilterRule(const QString &filterName, const QSOFilterRule &rule);

private:
    bool statementsPrepared = true;
    std::unique_ptr<QSqlQuery> insertRuleStmt;
    std::unique_ptr<QSqlQuery> insertFilterStmt;
    std::unique_ptr<QSqlQuery> deleteFilterStmt;
};

#endif // DATA_QSOFILTERMANAGER_H
