#ifndef DATA_QSOFILTER_H
#define DATA_QSOFILTER_H

#include <QList>
#include <QMetaType>
#include <QString>

// One condition of a user QSO filter: a column of contacts, an operator, a value.
struct QSOFilterRule
{
    int tableFieldIndex = 0;   // ContactColumn::ID: the column by position, never by name
    int operatorId = 0;        // operator_id of qso_filter_operators (0 "=" ... 7 "regexp")
    QString value;             // empty is NULL in the database

    bool operator==(const QSOFilterRule &other) const = default;
};

// A named user QSO filter: its conditions joined all by AND (matchingType 0) or all by OR (1).
// An empty name means that no filter was found.
class QSOFilter
{
public:
    QString filterName;
    int matchingType = 0;
    QList<QSOFilterRule> rules;   // in the order read or added; the order carries no meaning
};

Q_DECLARE_METATYPE(QSOFilterRule)
Q_DECLARE_METATYPE(QSOFilter)

#endif // DATA_QSOFILTER_H
