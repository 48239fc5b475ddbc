/*
 * Builds a complete SQL statement for an award table from an AwardDefinition and
 * AwardFilterParams, to compare with the statement the program produces. Each band name yields one
 * fragment for every list, SAT and EME follow as two more columns, the contact source is either
 * all contacts under the user filter or a recursive split of comma-separated POTA references, and
 * the not-worked and not-confirmed filters add HAVING tests. Each column holds 0 for not worked, 1
 * for worked and 2 for confirmed; the outer query unions totals, confirmed and worked counts per
 * column, and one row per reference, ordered by kind then label.
 */
#include "common/awardreference.h"

#include <QCoreApplication>

#include "awards/awarddefinition.h"

namespace {

// Recursive CTE split: the seed row holds each filtered contact with an empty reference and the
// source column plus a trailing comma; each step takes the text before the first comma and keeps
// the trimmed rest until it is empty. SQLite's substr with start 0 returns one character less than
// the length, so the comma is dropped: "A, B" becomes "A, B," and gives rows '', 'A', 'B'.
QString splitReferences(const QString &sourceColumn, const QString &splitColumn, const QString &userFilter)
{
    return QStringLiteral(
               " split(id, callsign, station_callsign, my_dxcc, band, dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode, %1, str) AS ("
               "   SELECT id, callsign, station_callsign, my_dxcc, band,"
               "           dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode,"
               "           '', %2||','    FROM contacts WHERE 1=1 %3"
               "   UNION ALL "
               "   SELECT id, callsign, station_callsign, my_dxcc, band,"
               "           dxcc, eqsl_qsl_rcvd, lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode,"
               "           substr(str, 0, instr(str, ',')), TRIM(substr(str, instr(str, ',') + 1))"
               "    FROM split    WHERE str != '') ")
        .arg(splitColumn, sourceColumn, userFilter);
}

// Keeps only split rows with a non-empty reference, which drops each seed row.
QString splitSource(const QString &splitColumn)
{
    return QStringLiteral(
               " source_contacts AS (   SELECT id, callsign, station_callsign, my_dxcc, band, dxcc, eqsl_qsl_rcvd,"
               " lotw_qsl_rcvd, qsl_rcvd, prop_mode, mode, %1    FROM split    WHERE %1 != '' ) ")
        .arg(splitColumn);
}

// Looks labels up in the "QObject" translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

QString referenceAwardStatement(const AwardDefinition &award, const AwardFilterParams &params,
                                const QStringList &bandNames)
{
    // 2 when any confirmed condition holds, else 1; an empty list becomes 1=2, which is never
    // true, so every worked contact scores 1.
    const QString confirmed = QStringLiteral(" CASE WHEN (%1) THEN 2 ELSE 1 END ")
                                  .arg(params.confirmedConditions.isEmpty()
                                           ? QStringLiteral("1=2")
                                           : params.confirmedConditions.join(QStringLiteral(" or ")));
    // The mode groups joined with commas fill an IN list tested against m.dxcc.
    const QString modes = params.modeGroups.join(QStringLiteral(","));
    QStringList bandColumns, nullColumns, confirmedCounts, workedCounts, detailValues, notWorkedTests,
        workedTests, confirmedTests, notConfirmedTests, anyWorkedTests;
    // Per band, MAX over a reference's contacts keeps its best state, 0, 1 or 2; counts treat > 0
    // as worked and > 1 as confirmed.
    for (const QString &band : bandNames) {
        bandColumns << QStringLiteral(" MAX(CASE WHEN band = '%1' AND m.dxcc IN (%2) THEN %3 ELSE 0 END) as '%4'")
                           .arg(band, modes, confirmed, band);
        nullColumns << QStringLiteral(" NULL '%1'").arg(band);
        confirmedCounts << QStringLiteral("SUM(CASE WHEN a.'%1' > 1 THEN 1 ELSE 0 END) '%2'").arg(band, band);
        workedCounts << QStringLiteral("SUM(CASE WHEN a.'%1' > 0 THEN 1 ELSE 0 END) '%2'").arg(band, band);
        detailValues << QStringLiteral("SUM(d.'%1') '%2'").arg(band, band);
        notWorkedTests << QStringLiteral("SUM(d.'%1') = 0").arg(band);
        workedTests << QStringLiteral("e.'%1' > 0").arg(band);
        confirmedTests << QStringLiteral("e.'%1' > 1").arg(band);
        notConfirmedTests << QStringLiteral("MAX(d.'%1') < 2").arg(band);
        anyWorkedTests << QStringLiteral("MAX(d.'%1') > 0").arg(band);
    }
    // SAT and EME test prop_mode instead of band and are appended after every band in each list,
    // so all lists share one column order.
    bandColumns << QStringLiteral(" MAX(CASE WHEN prop_mode = 'SAT' AND m.dxcc IN (%1) THEN %2 ELSE 0 END) as 'SAT' ").arg(modes, confirmed)
                << QStringLiteral(" MAX(CASE WHEN prop_mode = 'EME' AND m.dxcc IN (%1) THEN %2 ELSE 0 END) as 'EME' ").arg(modes, confirmed);
    nullColumns << QStringLiteral(" NULL 'SAT' ") << QStringLiteral(" NULL 'EME' ");
    confirmedCounts << QStringLiteral(" SUM(CASE WHEN a.'SAT' > 1 THEN 1 ELSE 0 END) 'SAT' ")
                    << QStringLiteral(" SUM(CASE WHEN a.'EME' > 1 THEN 1 ELSE 0 END) 'EME' ");
    workedCounts << QStringLiteral(" SUM(CASE WHEN a.'SAT' > 0 THEN 1 ELSE 0 END) 'SAT' ")
                 << QStringLiteral(" SUM(CASE WHEN a.'EME' > 0 THEN 1 ELSE 0 END) 'EME' ");
    detailValues << QStringLiteral(" SUM(d.'SAT') 'SAT' ") << QStringLiteral(" SUM(d.'EME') 'EME' ");
    notWorkedTests << QStringLiteral(" SUM(d.'SAT') = 0") << QStringLiteral(" SUM(d.'EME') = 0");
    workedTests << QStringLiteral("e.'SAT' > 0") << QStringLiteral("e.'EME' > 0");
    confirmedTests << QStringLiteral("e.'SAT' > 1") << QStringLiteral("e.'EME' > 1");
    notConfirmedTests << QStringLiteral(" MAX(d.'SAT') < 2") << QStringLiteral(" MAX(d.'EME') < 2");
    anyWorkedTests << QStringLiteral(" MAX(d.'SAT') > 0") << QStringLiteral(" MAX(d.'EME') > 0");

    QStringList ctes;
    QString source;
    // An empty source CTE selects the default: the award's extra CTEs, then every contact under
    // the user filter.
    if (award.getSourceCTE(params.userFilter).isEmpty()) {
        ctes = award.getExtraCTEs(params.myEntity, params.userFilter);
        source = QStringLiteral(" source_contacts AS  (SELECT *   FROM contacts   WHERE 1=1 %1 ) ").arg(params.userFilter);
    } else {
        // The park awards: the split written out in full.
        const bool hunter = award.getKey() == QLatin1String("potah");
        const QString split = hunter ? QStringLiteral("pota") : QStringLiteral("my_pota_ref_str");
        ctes << splitReferences(hunter ? QStringLiteral("pota_ref") : QStringLiteral("my_pota_ref"), split,
                                params.userFilter);
        source = splitSource(split);
    }
    ctes << source;

    QStringList having;
    // Not worked keeps references with zero in every column; not confirmed keeps those worked
    // somewhere but confirmed nowhere; with both set either test passes.
    if (params.notWorked)
        having << QStringLiteral("(%1)").arg(notWorkedTests.join(QStringLiteral(" AND ")));
    if (params.notConfirmed)
        having << QStringLiteral("(%1) AND (%2)").arg(notConfirmedTests.join(QStringLiteral(" AND ")),
                                                      anyWorkedTests.join(QStringLiteral(" OR ")));
    const QString havingText = having.isEmpty() ? QString()
                                                : QStringLiteral("HAVING %1").arg(having.join(QStringLiteral(" OR ")));

    // Seventeen placeholders: the first arg call fills %1 to %14 and the second, working on that
    // result, fills %15 to %17, so a "%" and digits inside text from the first call would be
    // replaced too. column_idx orders totals (0), confirmed counts (1), worked counts (2) and
    // references (3).
    const QString statement = QStringLiteral(
        "WITH    %1,    detail_table AS (      SELECT %2, %3      %4     WHERE 1=1 %5     GROUP BY  1,2),"
        "    unique_worked AS (     SELECT DISTINCT col1     FROM detail_table e      WHERE %6),"
        "    unique_confirmed AS (     SELECT DISTINCT col1     FROM detail_table e      WHERE %7)"
        " SELECT * FROM (      SELECT 0 column_idx, '%8', COUNT(*), %9     FROM unique_worked   UNION ALL"
        "      SELECT 0 column_idx, '%10', COUNT(*), %11     FROM unique_confirmed   UNION ALL"
        "      SELECT 1 column_idx, '%12', NULL prefix, %13     FROM detail_table a      GROUP BY 1    UNION ALL"
        "      SELECT 2 column_idx, '%14', NULL prefix, %15     FROM detail_table a      GROUP BY 1    UNION ALL"
        "      SELECT 3 column_idx, col1, col2, %16     FROM detail_table d      GROUP BY 2,3      %17)"
        " ORDER BY 1,2 COLLATE LOCALEAWARE ASC ");
    return statement
        .arg(ctes.join(QStringLiteral(",")), award.getSelectColumns(params.myEntity), bandColumns.join(QStringLiteral(",")),
             award.getFromClause(params.myEntity), award.getExtraWhere(params.myEntity),
             workedTests.join(QStringLiteral(" OR ")), confirmedTests.join(QStringLiteral(" OR ")), tr("TOTAL Worked"),
             nullColumns.join(QStringLiteral(",")), tr("TOTAL Confirmed"), nullColumns.join(QStringLiteral(",")),
             tr("Confirmed"), confirmedCounts.join(QStringLiteral(",")), tr("Worked"))
        .arg(workedCounts.join(QStringLiteral(",")), detailValues.join(QStringLiteral(",")), havingText);
}
