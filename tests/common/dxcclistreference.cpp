/*
 * Builds, as one SQL string, the reference query a test compares with the program's DXCC list.
 * From the choice it takes a credit code and the slot columns: per entity, or per entity and band
 * when scope is nonzero. slot_credits marks whether any contact of a slot has that credit
 * submitted or granted. ranked orders each slot's confirmed contacts. The final select joins each
 * slot's best contact with its credit state and entity.
 */
#include "common/dxcclistreference.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    // Translates in the "DXCCSubmissionDialog" context, so the headings come from that context's
    // strings.
    return QCoreApplication::translate("DXCCSubmissionDialog", text);
}

QString creditTest(const QString &column, const QString &credit)
{
    // Commas around both the list and the code make only whole entries match. Example: for "DXCC",
    // ",DXCC_BAND,DXCC," matches, while ",DXCC_BAND," does not; a null column becomes ",,".
    return QStringLiteral("INSTR(',' || COALESCE(%1,'') || ',', ',%2,') > 0").arg(column, credit);
}

} // namespace

QString referenceDxccListStatement(const DxccListChoice &choice)
{
    // Scope 0 gives one slot per entity; any other value gives one per entity and band.
    const bool bandSlots = choice.scope != 0;
    QStringList confirmations;
    if (choice.lotw)
        confirmations << QStringLiteral("c.lotw_qsl_rcvd = 'Y'");
    if (choice.paper)
        confirmations << QStringLiteral("c.qsl_rcvd = 'Y'");
    QString bandCondition;
    if (bandSlots) {
        QStringList quoted;
        for (const QString &band : choice.bands)
            quoted << QStringLiteral("'%1'").arg(band);
        bandCondition = QStringLiteral("AND c.band IN (%1)").arg(quoted.join(QStringLiteral(",")));
    }
    // Credit code: DXCC_BAND for band slots, DXCC for a mixed list, DXCC_MODE otherwise.
    const QString credit = bandSlots ? QStringLiteral("DXCC_BAND") : choice.mixed ? QStringLiteral("DXCC")
                                                                                   : QStringLiteral("DXCC_MODE");
    const QString slotColumns = bandSlots ? QStringLiteral("c.dxcc, c.band") : QStringLiteral("c.dxcc");
    // The mode group limits credit only in a mode list; in band and mixed lists, contacts of any
    // mode count toward a slot's credit state.
    const QString slotMode = bandSlots || choice.mixed ? QString() : QStringLiteral("AND (%1) ").arg(choice.modeGroup);

    const QString slotCTE = QStringLiteral("slot_credits AS (   SELECT ") + slotColumns + QStringLiteral(",     MAX(CASE WHEN ")
                            + creditTest(QStringLiteral("c.credit_submitted"), credit)
                            + QStringLiteral(" THEN 1 ELSE 0 END) AS slot_submitted,     MAX(CASE WHEN ")
                            + creditTest(QStringLiteral("c.credit_granted"), credit)
                            + QStringLiteral(" THEN 1 ELSE 0 END) AS slot_granted   FROM contacts c   INNER JOIN modes m "
                                             "ON c.mode = m.name   WHERE c.my_dxcc = '")
                            + choice.myEntity + QStringLiteral("'     AND c.dxcc IS NOT NULL     ") + slotMode
                            + QStringLiteral("    ") + bandCondition + QStringLiteral("     ") + choice.userFilter
                            + QStringLiteral("   GROUP BY ") + slotColumns + QStringLiteral(" ) ");
    // ranked always applies the mode group and keeps only contacts confirmed by one of the chosen
    // ways. Within a slot, LoTW-confirmed contacts rank first, then paper-confirmed ones, then
    // newer start times; rn = 1 is the best. Example: an old LoTW contact beats last week's
    // paper-only one.
    const QString rankedCTE =
        QStringLiteral("ranked AS (   SELECT     c.id, c.callsign, c.band, c.mode, c.start_time, c.dxcc,     "
                       "c.lotw_qsl_rcvd, c.qsl_rcvd,     ROW_NUMBER() OVER (       ")
        + (bandSlots ? QStringLiteral("PARTITION BY c.dxcc, c.band") : QStringLiteral("PARTITION BY c.dxcc"))
        + QStringLiteral("       ORDER BY         CASE WHEN c.lotw_qsl_rcvd = 'Y' THEN 0 ELSE 1 END,         "
                         "CASE WHEN c.qsl_rcvd       = 'Y' THEN 0 ELSE 1 END,         c.start_time DESC     ) AS rn   "
                         "FROM contacts c   INNER JOIN modes m ON c.mode = m.name   WHERE c.my_dxcc = '")
        + choice.myEntity + QStringLiteral("'     AND c.dxcc IS NOT NULL     AND (")
        + confirmations.join(QStringLiteral(" OR ")) + QStringLiteral(")     AND (") + choice.modeGroup
        + QStringLiteral(")     ") + bandCondition + QStringLiteral("     ") + choice.userFilter + QStringLiteral(" ) ");

    // The chosen states are joined with OR; a granted slot passes the granted test whatever its
    // submitted flag.
    QStringList states;
    if (choice.unsubmitted)
        states << QStringLiteral("(sc.slot_submitted = 0 AND sc.slot_granted = 0)");
    if (choice.submitted)
        states << QStringLiteral("(sc.slot_submitted = 1 AND sc.slot_granted = 0)");
    if (choice.granted)
        states << QStringLiteral("(sc.slot_granted = 1)");

    // Inner joins keep only slots that have a ranked confirmed contact and a known entity.
    // slot_credits uses no confirmation filter, so unconfirmed contacts also set a slot's credit
    // state. Rows are sorted by entity name in locale order, then by band.
    return QStringLiteral("WITH ") + slotCTE + QStringLiteral(", ") + rankedCTE
           + QStringLiteral("SELECT   bc.id,   translate_to_locale(e.name)  AS '") + tr("Entity")
           + QStringLiteral("',   e.prefix AS '") + tr("Prefix") + QStringLiteral("',   bc.callsign AS '") + tr("Callsign")
           + QStringLiteral("',   bc.band  AS '") + tr("Band") + QStringLiteral("',   bc.mode  AS '") + tr("Mode")
           + QStringLiteral("',   strftime('%Y-%m-%d', bc.start_time) AS '") + tr("Date")
           + QStringLiteral("',   CASE WHEN bc.lotw_qsl_rcvd = 'Y' THEN 'Y' ELSE '' END AS '") + tr("LoTW")
           + QStringLiteral("',   CASE WHEN bc.qsl_rcvd      = 'Y' THEN 'Y' ELSE '' END AS '") + tr("Paper")
           + QStringLiteral("',   CASE WHEN sc.slot_submitted = 1   THEN 'Y' ELSE '' END AS '") + tr("Submitted")
           + QStringLiteral("',   CASE WHEN sc.slot_granted   = 1   THEN 'Y' ELSE '' END AS '") + tr("Granted")
           + QStringLiteral("'  FROM ranked bc INNER JOIN dxcc_entities_clublog e ON bc.dxcc = e.id INNER JOIN "
                            "slot_credits sc ON ")
           + (bandSlots ? QStringLiteral("sc.dxcc = bc.dxcc AND sc.band = bc.band") : QStringLiteral("sc.dxcc = bc.dxcc"))
           + QStringLiteral(" WHERE bc.rn = 1   AND (") + states.join(QStringLiteral(" OR "))
           + QStringLiteral(") ORDER BY e.name COLLATE LOCALEAWARE ASC, bc.band ASC ");
}
