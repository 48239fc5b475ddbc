#ifndef AWARDS_AWARDDEFINITION_H
#define AWARDS_AWARDDEFINITION_H

#include <QMetaType>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class QWidget;

// The filter one award table is computed with, as the awards dialog builds it.
struct AwardFilterParams
{
    // The own DXCC entity whose contacts count, as decimal text (a value of contacts.my_dxcc).
    QString myEntity;
    // SQL string literals, quotes included, of the counted mode groups ("'NONE'" always first,
    // so that the IN list is never empty).
    QStringList modeGroups;
    // SQL tests on a contact's columns; passing any one makes a contact confirmed ("1=2 " first).
    QStringList confirmedConditions;
    // Keep only the items worked in no column.
    bool notWorked = false;
    // Keep only the items worked in some column and confirmed in none.
    bool notConfirmed = false;
    // Empty, or "AND " followed by a user filter's condition on the columns of contacts.
    QString userFilter;
};

// One award the awards dialog offers: its names, flags and table. The SQL fragments of the
// table are public so that a statement can be rebuilt and checked outside the award.
// GUI thread only: tables run on the default database connection.
class AwardDefinition
{
public:
    // The logbook filter made from a double-clicked table cell.
    struct ConditionResult
    {
        QString country;   // only for awards whose rows are countries
        QString band;      // the clicked band column's header, else empty
        QString condition; // "(" conditions joined by " and " ")"
        bool valid = false;
    };

    virtual ~AwardDefinition() = default;

    virtual QString getKey() const = 0;
    virtual QString getTitle() const = 0;
    virtual QString getRulesUrl() const = 0;
    virtual bool isEntityInputEnabled() const = 0;
    virtual bool isNotWorkedEnabled() const = 0;
    // Makes the award's widget once; the widget belongs to the given parent.
    virtual QWidget *createWidget(QWidget *parent) = 0;
    virtual void updateData(const AwardFilterParams &params) = 0;
    virtual ConditionResult getConditionSelected(const QModelIndex &index) const = 0;

    // Fragments of the table's detail query.
    virtual QString getSelectColumns(const QString &myEntity) const = 0;
    virtual QString getFromClause(const QString &myEntity) const = 0;
    virtual QString getExtraWhere(const QString &myEntity) const = 0;
    virtual QStringList getExtraCTEs(const QString &myEntity, const QString &userFilter) const = 0;
    virtual QString getSourceCTE(const QString &userFilter) const = 0;
    virtual QString getCellCondition(const QString &col1, const QString &col2) const = 0;
    virtual bool isCountryCondition() const = 0;

    // Null until createWidget has made it.
    QWidget *widget = nullptr;
};

Q_DECLARE_METATYPE(AwardFilterParams)

#endif // AWARDS_AWARDDEFINITION_H
