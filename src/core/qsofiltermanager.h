#ifndef CORE_QSOFILTERMANAGER_H
#define CORE_QSOFILTERMANAGER_H

#include <QObject>
#include <QString>

// The one store of the user's named QSO filters (tables qso_filters and qso_filter_rules) and
// the one translator from a stored filter to SQL. GUI thread only, on the default connection.
class QSOFilterManager : public QObject
{
    Q_OBJECT

public:
    static QSOFilterManager *instance();

    // The named filter as one SQL condition in parentheses, ready to be joined with " AND " to
    // the conditions of a query on "contacts": its rules joined by the filter's AND or OR.
    // Rule values are written in as quoted SQL literals, so no value can change what the
    // statement does. tablePrefix (a plain identifier, or empty) is put with a "." before every
    // column name. A stored filter without rules selects every contact ("(1 = 1)"); a name that
    // is not stored selects none ("(1 = 0)", with a warning in the log). Empty when the filter
    // cannot be read, which makes the caller's statement fail rather than select what the
    // filter would have excluded.
    static QString getWhereClause(const QString &filterName, const QString &tablePrefix);

private:
    QSOFilterManager() = default;
};

#endif // CORE_QSOFILTERMANAGER_H
