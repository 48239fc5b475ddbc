#ifndef AWARDS_BANDTABLEAWARD_H
#define AWARDS_BANDTABLEAWARD_H

#include <QPair>

#include "awards/awarddefinition.h"

class AwardsTableModel;
class QTableView;

// An award whose table has one row per item (entity, zone, park, ...) and one column per
// enabled band, then "SAT" and "EME": 0 not worked, 1 worked, 2 confirmed, under two TOTAL rows
// and the per-column "Confirmed" and "Worked" counts. The whole table is one statement over the
// log; the kinds contribute its fragments. Every text the statement quotes (band names, the own
// entity, captions) has its apostrophes doubled on the way in.
class BandTableAward : public AwardDefinition
{
public:
    ~BandTableAward() override;

    QString getRulesUrl() const override { return QString(); }
    bool isEntityInputEnabled() const override { return true; }
    bool isNotWorkedEnabled() const override { return true; }
    // The table view; the model belongs to the view, the view to the parent.
    QWidget *createWidget(QWidget *parent) override;
    // Runs the statement over the enabled bands. With no enabled band nothing runs and the
    // table stays as it was.
    void updateData(const AwardFilterParams &params) override;
    ConditionResult getConditionSelected(const QModelIndex &index) const override;

    QStringList getExtraCTEs(const QString &myEntity, const QString &userFilter) const override;
    QString getSourceCTE(const QString &userFilter) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;
    bool isCountryCondition() const override { return false; }

    // The table's statement for these bands (names in band-plan order).
    QString buildStatement(const AwardFilterParams &params, const QStringList &bandNames) const;

    // The columns of contacts, besides those every table reads, that the kind's fragments read
    // from source_contacts ("ituz", "state", ...); empty by default.
    virtual QStringList getSourceColumns() const { return {}; }
    // Whether the default source_contacts is computed once before the join (for items joined on
    // a column without an index: the copy then gets one) or read in place (where an index of
    // contacts serves the join).
    virtual bool isSourceMaterialized() const { return false; }
    // For a kind whose fragments read nothing of a contact but the columns every table reads
    // and these (and never the callsigns): the columns the default source_contacts keeps, which
    // then holds one row per distinct combination instead of one per contact. Empty (the
    // default): one row per contact.
    virtual QStringList getCollapsedSourceKeys() const { return {}; }

    QTableView *view() const { return m_view; }
    AwardsTableModel *model() const { return m_model; }

    // Common table expressions the kinds share.
    // name AS (rows n = first .. last, with value = n)
    static QString numberSequenceCTE(const QString &name, int first, int last);
    // name AS (VALUES ('a', 'b'), ...): columns column1 and column2
    static QString valuesCTE(const QString &name, const QList<QPair<QString, QString>> &pairs);
    // "split": one row per contact with a non-empty sourceColumn passing userFilter, with an
    // empty splitColumn, then one per comma-separated entry of sourceColumn. Contacts without
    // references would only give rows that source_contacts drops; they are left out at once.
    static QString splitReferencesCTE(const QString &sourceColumn, const QString &splitColumn,
                                      const QString &userFilter);
    // source_contacts over "split": one row per contact and entry
    static QString splitSourceContactsCTE(const QString &splitColumn);

protected:
    BandTableAward() = default;

private:
    QTableView *m_view = nullptr;
    AwardsTableModel *m_model = nullptr;
    QString m_myEntity; // of the last statement that ran; the cell conditions use it
};

#endif // AWARDS_BANDTABLEAWARD_H
