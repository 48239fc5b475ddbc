/*
 * Builds, runs and reads back a band award table. createWidget makes a read-only, single-selection
 * QTableView that owns an AwardsTableModel, and updateData must come after it, since updateData
 * returns while the model is null. updateData collects the enabled band names and has
 * buildStatement compose one SQL statement from the ColumnTexts fragments, the chosen
 * source_contacts CTE and the kind's virtual fragments, then shows the result with column 0
 * hidden. getConditionSelected maps a clicked detail cell back to a filter, using the m_myEntity
 * that the last updateData saved.
 */
#include "awards/bandtableaward.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/sqltext.h"
#include "models/awardstablemodel.h"

TUVO_LOGGING_MODULE("tuvo.awards.bandtableaward")

namespace {

// The columns of one band (or of "SAT" and "EME") in the parts of the statement.
struct ColumnTexts
{
    // Per band, then SAT and EME: the detail_table column holding, for one item, the maximum score
    // of 0 (no contact), 1 (worked) or 2 (confirmed).
    QStringList bandColumns;
    QStringList nullColumns;
    QStringList confirmedCounts;
    QStringList workedCounts;
    QStringList detailValues;
    // notWorkedTests, notConfirmedTests and anyWorkedTests feed the HAVING of the detail rows;
    // workedTests and confirmedTests pick the detail_table rows behind the two TOTAL rows.
    QStringList notWorkedTests;
    QStringList workedTests;
    QStringList confirmedTests;
    QStringList notConfirmedTests;
    QStringList anyWorkedTests;

    // alias: the column's name as written between apostrophes
    void addSums(const QString &alias)
    {
        // Each call appends one entry to every list but bandColumns, so all lists keep the order
        // bands, SAT, EME and join into matching column lists; the NULL columns pad the TOTAL rows
        // to the width of the others.
        nullColumns << QStringLiteral(" NULL '%1'").arg(alias);
        // Counts detail rows whose cell is 2, that is confirmed items, while workedCounts counts
        // cells above 0; cells 0, 1 and 2 over three items give Confirmed 1 and Worked 2.
        confirmedCounts << QStringLiteral("SUM(CASE WHEN a.'%1' > 1 THEN 1 ELSE 0 END) '%1'").arg(alias);
        workedCounts << QStringLiteral("SUM(CASE WHEN a.'%1' > 0 THEN 1 ELSE 0 END) '%1'").arg(alias);
        detailValues << QStringLiteral("SUM(d.'%1') '%1'").arg(alias);
        notWorkedTests << QStringLiteral("SUM(d.'%1') = 0").arg(alias);
        workedTests << QStringLiteral("e.'%1' > 0").arg(alias);
        confirmedTests << QStringLiteral("e.'%1' > 1").arg(alias);
        // Together with anyWorkedTests: every column below 2 and at least one above 0 means worked
        // somewhere but confirmed nowhere.
        notConfirmedTests << QStringLiteral("MAX(d.'%1') < 2").arg(alias);
        anyWorkedTests << QStringLiteral("MAX(d.'%1') > 0").arg(alias);
    }
};

} // namespace

BandTableAward::~BandTableAward() = default;

QWidget *BandTableAward::createWidget(QWidget *parent)
{
    TUVO_TRACE_ENTRY;

    m_view = new QTableView(parent);
    // Parented to the view, so it is deleted with the view, which in turn belongs to parent.
    m_model = new AwardsTableModel(m_view);
    m_view->setFocusPolicy(Qt::ClickFocus);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The rows keep the statement's order: no sorting by the user.
    m_view->setSortingEnabled(false);
    QHeaderView *horizontal = m_view->horizontalHeader();
    horizontal->setVisible(true);
    horizontal->setCascadingSectionResizes(true);
    horizontal->setSectionResizeMode(QHeaderView::ResizeToContents);
    QHeaderView *vertical = m_view->verticalHeader();
    vertical->setVisible(false);
    vertical->setMinimumSectionSize(20);
    vertical->setDefaultSectionSize(20);
    vertical->setHighlightSections(false);
    widget = m_view;
    return m_view;
}

QString BandTableAward::buildStatement(const AwardFilterParams &params, const QStringList &bandNames) const
{
    // With no confirmation condition, 1=2 never holds, so every contact scores 1: cells stay at
    // most 1 and the Confirmed counts are 0.
    const QString confirmedTest = params.confirmedConditions.isEmpty()
                                      ? QStringLiteral("1=2")
                                      : params.confirmedConditions.join(QStringLiteral(" or "));
    // A contact scores 2 when confirmed and 1 when only worked; the band column takes the maximum,
    // so contacts scoring 1, 2, 1 on a band give a cell of 2.
    const QString confirmed = QStringLiteral(" CASE WHEN (%1) THEN 2 ELSE 1 END ").arg(confirmedTest);
    const QString modes = params.modeGroups.join(u',');

    ColumnTexts texts;
    for (const QString &name : bandNames) {
        const QString alias = sqlText(name);
        // One column per band, named by the band: the item's best score on that band, 0 when it
        // has no contact there.
        texts.bandColumns << QStringLiteral(" MAX(CASE WHEN band = '%1' AND m.dxcc IN (%2) THEN %3 ELSE 0 END) as '%4'")
                                 .arg(alias, modes, confirmed, alias);
        texts.addSums(alias);
    }
    // These match prop_mode on any band, so a satellite contact on 70cm scores in both the 70cm
    // column and the SAT column.
    for (const QString &prop : {QStringLiteral("SAT"), QStringLiteral("EME")}) {
        texts.bandColumns << QStringLiteral(" MAX(CASE WHEN prop_mode = '%1' AND m.dxcc IN (%2) THEN %3 ELSE 0 END) as '%1' ")
                                 .arg(prop, modes, confirmed);
        texts.addSums(prop);
    }

    // A kind's own source_contacts takes precedence; the two defaults below are built only when it
    // returns empty, so source is never empty afterwards.
    QString source = getSourceCTE(params.userFilter);
    const QStringList collapsedKeys = getCollapsedSourceKeys();
    if (source.isEmpty() && !collapsedKeys.isEmpty()) {
        // One row per combination of what the table reads, with the three confirmation columns
        // all "Y" when the contact counts as confirmed and all "N" otherwise: the table tests
        // them only through the same confirmation test, and its cells are maxima, so the rows
        // are those of one row per contact. The join and the grouping of the detail table then
        // handle a few thousand rows instead of every contact of the log.
        const QString confirmedFlag = QStringLiteral("CASE WHEN (%1) THEN 'Y' ELSE 'N' END").arg(confirmedTest);
        const QStringList keys = QStringList{QStringLiteral("my_dxcc"), QStringLiteral("band"),
                                             QStringLiteral("prop_mode"), QStringLiteral("mode")}
                                 + collapsedKeys;
        QStringList groups;
        // GROUP BY positions: 1 is MIN(id), 2 to keys.size()+1 are the keys, and keys.size()+2 is
        // the first flag, the three flags being equal. With one collapsed key there are five keys
        // and positions 2 to 7.
        for (qsizetype i = 0; i <= keys.size(); ++i)
            groups << QString::number(i + 2);
        // userFilter follows WHERE 1=1 as it stands, so it must be empty or begin with a
        // connective such as AND; the same holds everywhere it is inserted.
        source = QStringLiteral(" source_contacts AS MATERIALIZED (SELECT MIN(id) AS id, %1, %2 AS eqsl_qsl_rcvd,"
                                " %2 AS lotw_qsl_rcvd, %2 AS qsl_rcvd   FROM contacts   WHERE 1=1 %3   GROUP BY %4 ) ")
                     .arg(keys.join(QStringLiteral(", ")), confirmedFlag, params.userFilter,
                          groups.join(QStringLiteral(", ")));
    } else if (source.isEmpty()) {
        // Only the columns the table reads: copying every column of every contact first took
        // most of the time on a large log. The rows are those of all columns.
        const QStringList columns = QStringList{QStringLiteral("id"),        QStringLiteral("callsign"),
                                                QStringLiteral("station_callsign"), QStringLiteral("my_dxcc"),
                                                QStringLiteral("band"),      QStringLiteral("dxcc"),
                                                QStringLiteral("eqsl_qsl_rcvd"), QStringLiteral("lotw_qsl_rcvd"),
                                                QStringLiteral("qsl_rcvd"),  QStringLiteral("prop_mode"),
                                                QStringLiteral("mode")}
                                    + getSourceColumns();
        source = QStringLiteral(" source_contacts AS %1 (SELECT %2   FROM contacts   WHERE 1=1 %3 ) ")
                     .arg(isSourceMaterialized() ? QStringLiteral("MATERIALIZED") : QStringLiteral("NOT MATERIALIZED"),
                          columns.join(QStringLiteral(", ")), params.userFilter);
    }
    QStringList ctes = getExtraCTEs(params.myEntity, params.userFilter);
    ctes << source;

    QStringList havingParts;
    // The HAVING goes only into the detail-row branch, so the summary rows count all items
    // whatever the filter; with both flags set, the two parts are joined by OR.
    if (params.notWorked)
        havingParts << QStringLiteral("(%1)").arg(texts.notWorkedTests.join(QStringLiteral(" AND ")));
    if (params.notConfirmed)
        havingParts << QStringLiteral("(%1) AND (%2)")
                           .arg(texts.notConfirmedTests.join(QStringLiteral(" AND ")),
                                texts.anyWorkedTests.join(QStringLiteral(" OR ")));
    const QString having = havingParts.isEmpty()
                               ? QString()
                               : QStringLiteral("HAVING %1").arg(havingParts.join(QStringLiteral(" OR ")));

    // Each branch of the union gives column_idx, a caption or col1, a count or col2, then one
    // value per band, SAT and EME; the NULL lists pad the TOTAL rows to that width, and ordering
    // by column_idx puts the rows 0, 1 and 2 before the detail rows 3.
    const QString nullColumns = texts.nullColumns.join(u',');
    // One pass over the template: a "%" and digits inside an inserted text (a LIKE pattern of
    // the user filter) stay as they are.
    return QStringLiteral(
               "WITH    %1,    detail_table AS (      SELECT %2, %3      %4     WHERE 1=1 %5     GROUP BY  1,2),"
               "    unique_worked AS (     SELECT DISTINCT col1     FROM detail_table e      WHERE %6),"
               "    unique_confirmed AS (     SELECT DISTINCT col1     FROM detail_table e      WHERE %7)"
               " SELECT * FROM (      SELECT 0 column_idx, '%8', COUNT(*), %9     FROM unique_worked   UNION ALL"
               "      SELECT 0 column_idx, '%10', COUNT(*), %11     FROM unique_confirmed   UNION ALL"
               "      SELECT 1 column_idx, '%12', NULL prefix, %13     FROM detail_table a      GROUP BY 1    UNION ALL"
               "      SELECT 2 column_idx, '%14', NULL prefix, %15     FROM detail_table a      GROUP BY 1    UNION ALL"
               "      SELECT 3 column_idx, col1, col2, %16     FROM detail_table d      GROUP BY 2,3      %17)"
               " ORDER BY 1,2 COLLATE LOCALEAWARE ASC ")
        .arg(ctes.join(u','), getSelectColumns(params.myEntity), texts.bandColumns.join(u','),
             getFromClause(params.myEntity), getExtraWhere(params.myEntity),
             texts.workedTests.join(QStringLiteral(" OR ")), texts.confirmedTests.join(QStringLiteral(" OR ")),
             sqlText(QCoreApplication::translate("QObject", "TOTAL Worked")), nullColumns, sqlText(QCoreApplication::translate("QObject", "TOTAL Confirmed")), nullColumns,
             sqlText(QCoreApplication::translate("QObject", "Confirmed")), texts.confirmedCounts.join(u','), sqlText(QCoreApplication::translate("QObject", "Worked")),
             texts.workedCounts.join(u','), texts.detailValues.join(u','), having);
}

void BandTableAward::updateData(const AwardFilterParams &params)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << params.myEntity << params.modeGroups << params.confirmedConditions << params.notWorked
                      << params.notConfirmed << params.userFilter;

    QStringList bandNames;
    for (const Band &band : BandPlan::bandsList(false, true))
        bandNames << band.name;
    if (bandNames.isEmpty()) {
        qCDebug(lcRuntime) << "No enabled band - the table stays";
        return;
    }
    if (!m_model) {
        qCWarning(lcRuntime) << "The award table has no widget yet";
        return;
    }
    // Saved with the statement it belongs to; getConditionSelected reads it back for the my_dxcc
    // condition.
    m_myEntity = params.myEntity;

    const QString statement = buildStatement(params, bandNames);
    qCDebug(lcRuntime).noquote() << statement;

    m_model->setQuery(statement, QSqlDatabase::database());
    // Columns 1 and 2 hold the captions and item keys and get empty headers; the band columns keep
    // their aliases as headers, which getConditionSelected reads back.
    m_model->setHeaderData(1, Qt::Horizontal, QString());
    m_model->setHeaderData(2, Qt::Horizontal, QString());
    m_view->setModel(m_model);
    // Column 0 is column_idx, needed only for the ordering.
    m_view->hideColumn(0);
}

AwardDefinition::ConditionResult BandTableAward::getConditionSelected(const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    ConditionResult result;
    // Rows 0 to 3 are the summary rows.
    if (!index.isValid() || !m_model || index.row() <= 3)
        return result;

    const QString first = m_model->data(m_model->index(index.row(), 1)).toString();
    const QString second = m_model->data(m_model->index(index.row(), 2)).toString();
    QStringList conditions;
    if (isEntityInputEnabled())
        conditions << QStringLiteral("my_dxcc='%1'").arg(sqlText(m_myEntity));
    // A country kind hands the item back as result.country rather than as SQL.
    if (isCountryCondition())
        result.country = first;
    else
        conditions << getCellCondition(first, second);
    if (index.column() > 2) {
        // The header is the column alias, that is, the band name as it was given to
        // buildStatement.
        const QString column = m_model->headerData(index.column(), Qt::Horizontal).toString();
        // The SAT and EME columns count contacts by their propagation mode, on any band.
        if (column == QLatin1String("SAT") || column == QLatin1String("EME"))
            conditions << QStringLiteral("prop_mode='%1'").arg(column);
        else
            result.band = column;
    }
    result.condition = QStringLiteral("(%1)").arg(conditions.join(QStringLiteral(" and ")));
    result.valid = true;
    return result;
}

// These defaults give no extra CTE, the default source_contacts and no cell condition; kinds
// override them.
QStringList BandTableAward::getExtraCTEs(const QString &, const QString &) const
{
    return {};
}

QString BandTableAward::getSourceCTE(const QString &) const
{
    return QString();
}

QString BandTableAward::getCellCondition(const QString &, const QString &) const
{
    return QString();
}

QString BandTableAward::numberSequenceCTE(const QString &name, int first, int last)
{
    // A recursive CTE: the seed row has n = first, and each step adds 1 while n < last. first 1
    // and last 40 give 40 rows, and first above last gives the seed row only; value always equals
    // n.
    return QStringLiteral(" %1 AS (   SELECT %2 AS n, %2 AS value   UNION ALL   SELECT n + 1, value + 1   FROM %1   WHERE n < %3 )")
        .arg(name, QString::number(first), QString::number(last));
}

QString BandTableAward::valuesCTE(const QString &name, const QList<QPair<QString, QString>> &pairs)
{
    QStringList rows;
    // Both values go through sqlText; pairs must not be empty, as VALUES needs at least one row.
    for (const auto &pair : pairs)
        rows << QStringLiteral("('%1', '%2')").arg(sqlText(pair.first), sqlText(pair.second));
    return QStringLiteral(" %1 AS (VALUES %2)").arg(name, rows.join(u','));
}

QString BandTableAward::splitReferencesCTE(const QString &sourceColumn, const QString &splitColumn,
                                           const QString &userFilter)
{
    // str holds the entries still to split, with a comma appended so that every entry ends in one.
    // Each step takes the text before the first comma as the entry and trims the rest: "A, B"
    // gives str "A, B,", then entry "A" with str "B,", then entry "B" with str "", where the
    // recursion stops.
    return QStringLiteral(
               " split(id, callsign, station_callsign, my_dxcc, band, dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode, %1, str) AS ("
               "   SELECT id, callsign, station_callsign, my_dxcc, band,"
               "           dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode,"
               "           '', %2||','    FROM contacts WHERE %2 > '' %3"
               "   UNION ALL "
               "   SELECT id, callsign, station_callsign, my_dxcc, band,"
               "           dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode,"
               "           substr(str, 0, instr(str, ',')), TRIM(substr(str, instr(str, ',') + 1))"
               "    FROM split    WHERE str != '') ")
        .arg(splitColumn, sourceColumn, userFilter);
}

QString BandTableAward::splitSourceContactsCTE(const QString &splitColumn)
{
    // Keeping only rows with a non-empty entry drops each seed row and the empty entries that
    // doubled commas produce.
    return QStringLiteral(
               " source_contacts AS (   SELECT id, callsign, station_callsign, my_dxcc, band, dxcc, eqsl_qsl_rcvd,"
               " lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode, %1    FROM split    WHERE %1 != '' ) ")
        .arg(splitColumn);
}
