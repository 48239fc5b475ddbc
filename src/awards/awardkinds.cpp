/*
 * Supplies, for each award the awards dialog lists, its translated title, its rules link and the
 * SQL fragments that BandTableAward assembles into the table's detail query. The fragments are
 * select columns named col1 and col2, a FROM clause, extra WHERE text, extra CTEs and the logbook
 * condition for a clicked cell. Awards built on a fixed list (entities, zones, continents,
 * subdivisions) LEFT OUTER JOIN the contacts onto it, so unworked items keep a row. Awards built
 * from the log or from a directory use INNER JOINs and list only what was logged. createAwardList
 * builds the whole set in the dialog's order.
 */
#include "awards/awardkinds.h"

#include <QCoreApplication>

#include "data/dxccentitysql.h"
#include "data/sqltext.h"

namespace {

// Every kind joins the counted modes the same way.
const QString joinModes = QStringLiteral("   LEFT OUTER JOIN modes m on c.mode = m.name");

} // namespace

/* ----------------------------------------------------------------------------------- DXCC */

QString AwardDXCC::getTitle() const
{
    // Every title is translated in the AwardsDialog context, so it follows that dialog's
    // translation catalogue and the current language at the time of the call.
    return QCoreApplication::translate("AwardsDialog", "DXCC");
}

QString AwardDXCC::getRulesUrl() const
{
    return QStringLiteral("https://www.arrl.org/dxcc-rules");
}

QString AwardDXCC::getSelectColumns(const QString &) const
{
    return QStringLiteral("translate_to_locale(d.name) col1, d.prefix col2 ");
}

QString AwardDXCC::getFromClause(const QString &myEntity) const
{
    // This is converted once through sqlText and placed twice between quotes: once in the
    // deleted-entity subquery and once in the contacts join.
    const QString entity = sqlText(myEntity);
    // Club Log's entities, else the country file's: the award counts the same without a Club
    // Log key.
    const QString entities = DxccEntitySql::table();
    // d holds every entity not marked deleted, plus (through the UNION) each deleted entity that
    // appears in the own entity's contacts. A deleted entity's prefix gets the translated DELETED
    // in parentheses; with a null prefix, COALESCE leaves only that suffix. A deleted entity is
    // therefore listed only once it has been worked. The own-entity test sits inside ON, so
    // unworked entities stay as rows with null contact columns. With myEntity "291", both tests
    // read my_dxcc = '291'.
    return QStringLiteral(" FROM (SELECT id, name, prefix FROM ") + entities
           + QStringLiteral(" WHERE deleted = 0        UNION        SELECT DISTINCT dxcc, b.name,"
                            " COALESCE(b.prefix, '') || ' (")
           + sqlText(QCoreApplication::translate("AwardsDialog", "DELETED"))
           + QStringLiteral(")'              FROM source_contacts a INNER JOIN ") + entities
           + QStringLiteral(" b ON a.dxcc = b.id AND b.deleted = 1 where a.my_dxcc = '")
           + entity
           + QStringLiteral("') d    LEFT OUTER JOIN source_contacts c ON (d.id = c.dxcc AND (c.id IS NULL OR c.my_dxcc = '")
           + entity + QStringLiteral("'))") + joinModes + u' ';
}

// This is empty because d already holds exactly the listed entities, so nothing is added to the
// WHERE clause.
QString AwardDXCC::getExtraWhere(const QString &) const
{
    return QString();
}

/* ------------------------------------------------------------------------ ITU, WAC, WAZ */

QString AwardITU::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "ITU");
}

QString AwardITU::getRulesUrl() const
{
    return QStringLiteral("https://www.iaru.org/on-the-air/awards/");
}

QString ZoneAward::getSelectColumns(const QString &) const
{
    // Zones have no second column, so col2 is null on every row.
    return QStringLiteral("d.n col1, null col2 ");
}

QString ZoneAward::getFromClause(const QString &myEntity) const
{
    // For AwardITU and myEntity "291" this gives FROM ituzCTE d LEFT OUTER JOIN source_contacts c
    // ON d.n = c.ituz AND c.my_dxcc = '291'. Because the entity test is in ON rather than WHERE,
    // zones without contacts keep their row.
    return QStringLiteral(" FROM %1 d    LEFT OUTER JOIN source_contacts c ON d.n = c.%2 AND c.my_dxcc = '")
               .arg(m_sequenceName, m_column)
           + sqlText(myEntity) + u'\'' + joinModes + u' ';
}

QString ZoneAward::getExtraWhere(const QString &) const
{
    return QString();
}

QStringList ZoneAward::getExtraCTEs(const QString &, const QString &) const
{
    // Builds the CTE that the FROM clause names and reads as d.n, running from 1 to m_lastZone (1
    // to 40 for AwardWAZ).
    return {numberSequenceCTE(m_sequenceName, 1, m_lastZone)};
}

QString ZoneAward::getCellCondition(const QString &col1, const QString &) const
{
    // col1 is the zone number, so clicking zone 14 of AwardWAZ gives cqz = '14'.
    return QStringLiteral("%1 = '%2'").arg(m_column, sqlText(col1));
}

QString AwardWAC::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WAC");
}

QString AwardWAC::getRulesUrl() const
{
    return QStringLiteral("https://www.iaru.org/on-the-air/wac-award/");
}

QString AwardWAC::getSelectColumns(const QString &) const
{
    // The continents CTE holds the code in column1 and the translated name in column2, and the
    // table shows the name first.
    return QStringLiteral("d.column2 col1, d.column1 col2 ");
}

QString AwardWAC::getFromClause(const QString &myEntity) const
{
    // The continent test and the own-entity test both sit in ON, so all six continents keep a row
    // even when unworked.
    return QStringLiteral(" FROM continents d    LEFT OUTER JOIN source_contacts c ON d.column1 = c.cont AND c.my_dxcc = '")
           + sqlText(myEntity) + u'\'' + joinModes + u' ';
}

QString AwardWAC::getExtraWhere(const QString &) const
{
    return QString();
}

QStringList AwardWAC::getExtraCTEs(const QString &, const QString &) const
{
    // The six rows pair each code with a name that is translated on every call, so the names
    // follow the current language.
    return {valuesCTE(QStringLiteral("continents"), {{QStringLiteral("NA"), QCoreApplication::translate("AwardsDialog", "North America")},
                                                     {QStringLiteral("SA"), QCoreApplication::translate("AwardsDialog", "South America")},
                                                     {QStringLiteral("EU"), QCoreApplication::translate("AwardsDialog", "Europe")},
                                                     {QStringLiteral("AF"), QCoreApplication::translate("AwardsDialog", "Africa")},
                                                     {QStringLiteral("OC"), QCoreApplication::translate("AwardsDialog", "Oceania")},
                                                     {QStringLiteral("AS"), QCoreApplication::translate("AwardsDialog", "Asia")}})};
}

QString AwardWAC::getCellCondition(const QString &, const QString &col2) const
{
    // col1 holds the translated name, so the condition is built from col2, the code: the Europe
    // row gives cont = 'EU'.
    return QStringLiteral("cont = '%1'").arg(sqlText(col2));
}

QString AwardWAZ::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WAZ");
}

QString AwardWAZ::getRulesUrl() const
{
    return QStringLiteral("https://cq-amateur-radio.com/cq_awards/cq_waz_awards/index_cq_waz_award.html");
}

/* ------------------------------------------------------------ primary subdivisions: WAS, WAIP */

QString PrimarySubdivisionAward::getSelectColumns(const QString &) const
{
    // col2 is the subdivision code, the value compared with contacts.state.
    return QStringLiteral("d.subdivision_name col1, d.code col2 ");
}

QString PrimarySubdivisionAward::getFromClause(const QString &myEntity) const
{
    // Contacts must match both the entity and the code. The entity list inside ON keeps contacts
    // of other entities from joining.
    return QStringLiteral(" FROM adif_enum_primary_subdivision d   LEFT OUTER JOIN source_contacts c"
                          " ON d.dxcc = c.dxcc AND d.code = c.state AND c.my_dxcc = '")
           + sqlText(myEntity) + QStringLiteral("' AND d.dxcc in (%1)").arg(m_dxccList) + joinModes;
}

QString PrimarySubdivisionAward::getExtraWhere(const QString &) const
{
    // In a LEFT join the ON test cannot remove rows of d, so this WHERE test is what limits the
    // listed subdivisions to the entities in m_dxccList.
    return QStringLiteral(" AND d.dxcc in (%1) ").arg(m_dxccList);
}

QString PrimarySubdivisionAward::getCellCondition(const QString &, const QString &col2) const
{
    // Built from the code in col2 and the entity list: for AwardWAIP and a code XX it gives state
    // = 'XX' and dxcc in (225, 248).
    return QStringLiteral("state = '%1' and dxcc in (%2)").arg(sqlText(col2), m_dxccList);
}

QString AwardWAS::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WAS");
}

QString AwardWAS::getRulesUrl() const
{
    return QStringLiteral("https://www.arrl.org/was");
}

QString AwardWAIP::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WAIP");
}

QString AwardWAIP::getRulesUrl() const
{
    return QStringLiteral("https://www.ari.it/diplomi/diplomi-ari.html");
}

/* ----------------------------------------------------------------------------- WPX, IOTA */

QString LogColumnAward::getFromClause(const QString &myEntity) const
{
    // With an INNER join, only own-entity contacts whose mode is in modes produce rows, so the
    // items are whatever values the log holds.
    return QStringLiteral(" FROM source_contacts c      INNER JOIN modes m ON c.mode = m.name AND c.my_dxcc = '")
           + sqlText(myEntity) + u'\'';
}

QString AwardWPX::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WPX");
}

QString AwardWPX::getRulesUrl() const
{
    return QStringLiteral("https://cq-amateur-radio.com/cq_awards/cq_wpx_awards/index_cq_wpx_award.html");
}

QString AwardWPX::getSelectColumns(const QString &) const
{
    // Prefixes have no second column, so col2 is null.
    return QStringLiteral("c.pfx col1, null col2 ");
}

QString AwardWPX::getExtraWhere(const QString &) const
{
    // Contacts without a prefix are dropped, so no null item row appears.
    return QStringLiteral(" AND c.pfx is not null ");
}

QString AwardWPX::getCellCondition(const QString &col1, const QString &) const
{
    return QStringLiteral("pfx = '%1'").arg(sqlText(col1));
}

QString AwardIOTA::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "IOTA");
}

QString AwardIOTA::getRulesUrl() const
{
    return QStringLiteral("https://www.iota-world.org/info/iota-programme-rules.html");
}

QString AwardIOTA::getSelectColumns(const QString &) const
{
    // IOTA references have no second column, so col2 is null.
    return QStringLiteral("c.iota col1, NULL col2 ");
}

QString AwardIOTA::getExtraWhere(const QString &) const
{
    // Contacts without a reference are dropped, so no null item row appears.
    return QStringLiteral(" AND c.iota is not NULL ");
}

QString AwardIOTA::getCellCondition(const QString &col1, const QString &) const
{
    return QStringLiteral("iota = '%1'").arg(sqlText(col1));
}

/* ----------------------------------------------------------------------------------- POTA */

QString PotaAward::getRulesUrl() const
{
    return QStringLiteral("https://parksontheair.com/pota-rules/");
}

QString PotaAward::getSelectColumns(const QString &) const
{
    // col1 is the park reference from the directory and col2 the park's name.
    return QStringLiteral("p.reference col1, p.name col2 ");
}

QString PotaAward::getFromClause(const QString &) const
{
    // Each split reference is matched to the directory on the text before any '@'. For AB-123@CD,
    // INSTR gives 7 and SUBSTR keeps 6 characters, which is AB-123. Without an '@', INSTR gives 0,
    // NULLIF turns that into NULL, NULL - 1 stays NULL, and COALESCE falls back to the whole
    // length. The own entity plays no part.
    return QStringLiteral(" FROM pota_directory p       INNER JOIN source_contacts c ON SUBSTR(c.%1, 1,"
                          " COALESCE(NULLIF(INSTR(c.%1, '@'), 0) - 1, LENGTH(c.%1))) = p.reference"
                          "      INNER JOIN modes m on c.mode = m.name ")
        .arg(m_splitColumn);
}

QString PotaAward::getExtraWhere(const QString &) const
{
    // Contacts whose split column is null are dropped, so no item comes from an empty reference.
    return QStringLiteral(" AND c.%1 is not NULL ").arg(m_splitColumn);
}

QStringList PotaAward::getExtraCTEs(const QString &, const QString &userFilter) const
{
    // Passes the raw log column, the split column's name and the user filter on to
    // splitReferencesCTE.
    return {splitReferencesCTE(m_logColumn, m_splitColumn, userFilter)};
}

QString PotaAward::getSourceCTE(const QString &) const
{
    // Replaces the source CTE with splitSourceContactsCTE for the split column, which is the
    // column the FROM and WHERE fragments read as c.<split column>.
    return splitSourceContactsCTE(m_splitColumn);
}

QString PotaAward::getCellCondition(const QString &col1, const QString &) const
{
    // Searches the raw list column, not the split one. In %%2% only the second percent sign starts
    // a placeholder, so AB-123 gives pota_ref LIKE '%AB-123%', which matches the reference
    // anywhere in the comma-separated list.
    return QStringLiteral("%1 LIKE '%%2%'").arg(m_logColumn, sqlText(col1));
}

QString AwardPOTAHunter::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "POTA Hunter");
}

QString AwardPOTAActivator::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "POTA Activator");
}

/* ----------------------------------------------------------------------------- SOTA, WWFF */

QString AwardSOTA::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "SOTA");
}

QString AwardSOTA::getRulesUrl() const
{
    return QStringLiteral("https://www.sota.org.uk/Joining-In/General-Rules");
}

QString AwardWWFF::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WWFF");
}

QString AwardWWFF::getRulesUrl() const
{
    return QStringLiteral("https://wwff.co/rules-faq/");
}

QString DirectoryAward::getSelectColumns(const QString &) const
{
    // AwardSOTA has no name column, so this gives d.summit_code col1, NULL col2; AwardWWFF gives
    // d.reference col1, d.name col2.
    return QStringLiteral("d.%1 col1, %2 col2 ")
        .arg(m_codeColumn, m_nameColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("d.") + m_nameColumn);
}

QString DirectoryAward::getFromClause(const QString &) const
{
    // These are INNER joins with no entity test, so only references found in the log are listed,
    // whatever the own entity. For AwardSOTA this gives FROM sota_summits d INNER JOIN
    // source_contacts c ON c.sota_ref = d.summit_code.
    return QStringLiteral(" FROM %1 d      INNER JOIN source_contacts c ON c.%2 = d.%3      INNER JOIN modes m on c.mode = m.name ")
        .arg(m_directory, m_logColumn, m_codeColumn);
}

QString DirectoryAward::getExtraWhere(const QString &) const
{
    return QString();
}

QString DirectoryAward::getCellCondition(const QString &col1, const QString &) const
{
    // The condition is on the log column, compared with the directory code in col1.
    return QStringLiteral("%1 = '%2'").arg(m_logColumn, sqlText(col1));
}

/* ------------------------------------------------------------------------------ grid squares */

QString AwardGridsquare::getTitle() const
{
    // Lengths 2, 4 and 6 have their own translatable strings; any other length is filled into a
    // general template, so 8 gives Gridsquare 8-Chars.
    switch (gridLength) {
    case 2:
        return QCoreApplication::translate("AwardsDialog", "Gridsquare 2-Chars");
    case 4:
        return QCoreApplication::translate("AwardsDialog", "Gridsquare 4-Chars");
    case 6:
        return QCoreApplication::translate("AwardsDialog", "Gridsquare 6-Chars");
    default:
        return QCoreApplication::translate("AwardsDialog", "Gridsquare %1-Chars").arg(gridLength);
    }
}

QString AwardGridsquare::getSelectColumns(const QString &) const
{
    // The item is the locator's first gridLength characters: with a length of 4, AB12cd counts as
    // AB12.
    return QStringLiteral("substr(c.gridsquare, 1, %1) col1, NULL col2 ").arg(gridLength);
}

QString AwardGridsquare::getFromClause(const QString &myEntity) const
{
    return QStringLiteral(" FROM source_contacts c      INNER JOIN modes m ON c.mode = m.name AND c.my_dxcc = '")
           + sqlText(myEntity) + QStringLiteral("' ");
}

QString AwardGridsquare::getExtraWhere(const QString &) const
{
    // Locators shorter than gridLength are left out, so a 4-character award never lists a
    // 2-character locator as an item.
    return QStringLiteral(" AND length(c.gridsquare) >= %1 ").arg(gridLength);
}

QString AwardGridsquare::getCellCondition(const QString &col1, const QString &) const
{
    // For cell AB12 this gives gridsquare LIKE 'AB12%%', because only %1 is replaced; the doubled
    // wildcard matches any rest of the locator, just as a single one would.
    return QStringLiteral("gridsquare LIKE '%1%%'").arg(sqlText(col1));
}

/* --------------------------------------------------------------- secondary subdivisions */

QString SecondarySubdivisionAward::getSelectColumns(const QString &) const
{
    // col2 is the county code, the value the cell condition compares.
    return QStringLiteral("d.subdivision_name col1, d.code col2 ");
}

QString SecondarySubdivisionAward::getFromClause(const QString &) const
{
    // The subquery limits contacts to the listed entities with a non-empty county before the LEFT
    // join, so every county row stays even when unworked. Codes are compared in upper case, and
    // myEntity is ignored.
    return QStringLiteral(" FROM adif_enum_secondary_subdivision d    LEFT OUTER JOIN (SELECT * FROM source_contacts"
                          "                     WHERE dxcc IN (%1)                       AND cnty IS NOT NULL AND cnty != '') c"
                          "      ON d.dxcc = c.dxcc AND upper(d.code) = upper(c.cnty)    LEFT OUTER JOIN modes m ON c.mode = m.name ")
        .arg(dxccList);
}

QString SecondarySubdivisionAward::getExtraWhere(const QString &) const
{
    // Without this test, the LEFT join would keep the counties of every entity in the table.
    return QStringLiteral(" AND d.dxcc IN (%1) ").arg(dxccList);
}

QString SecondarySubdivisionAward::getCellCondition(const QString &, const QString &col2) const
{
    // Built from the code in col2: for AwardJapan and code xx it gives upper(cnty) = upper('xx')
    // and dxcc in (339).
    return QStringLiteral("upper(cnty) = upper('%1') and dxcc in (%2)").arg(sqlText(col2), dxccList);
}

// The arguments are the key, the unquoted entity id list and the rules link.
AwardUSCounty::AwardUSCounty()
    : SecondarySubdivisionAward(QStringLiteral("uscounty"), QStringLiteral("291, 6, 110"),
                                QStringLiteral("https://cq-amateur-radio.com/cq_awards/cq_usa_ca_awards/index_cq_usa_ca_award.html"))
{
}

QString AwardUSCounty::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "US Counties");
}

AwardRDA::AwardRDA()
    : SecondarySubdivisionAward(QStringLiteral("rda"), QStringLiteral("15, 54, 61, 126, 151"),
                                QStringLiteral("https://rdaward.org/rda_eng.txt"))
{
}

QString AwardRDA::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "Russian Districts");
}

AwardJapan::AwardJapan()
    : SecondarySubdivisionAward(QStringLiteral("japan"), QStringLiteral("339"),
                                QStringLiteral("https://www.jarl.org/English/4_Library/A-4-2_Awards/Award_Main.htm"))
{
}

QString AwardJapan::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "Japanese Cities/Ku/Guns");
}

AwardNZ::AwardNZ()
    : SecondarySubdivisionAward(QStringLiteral("nz"), QStringLiteral("170"),
                                QStringLiteral("https://www.nzart.org.nz/activities/awards/"))
{
}

QString AwardNZ::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "NZ Counties");
}

AwardSpanishDME::AwardSpanishDME()
    : SecondarySubdivisionAward(QStringLiteral("spanishdme"), QStringLiteral("21, 29, 32, 281"),
                                QStringLiteral("https://www.ure.es/diplomas/"))
{
}

QString AwardSpanishDME::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "Spanish DMEs");
}

// An empty rules link makes getRulesUrl return an empty string for this award.
AwardUKD::AwardUKD()
    : SecondarySubdivisionAward(QStringLiteral("ukd"), QStringLiteral("288"), QString())
{
}

QString AwardUKD::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "Ukrainian Districts");
}

/* ----------------------------------------------------------------------------------- WAAC */

QString AwardWAAC::getTitle() const
{
    return QCoreApplication::translate("AwardsDialog", "WAAC");
}

QString AwardWAAC::getRulesUrl() const
{
    return QStringLiteral("https://www.sarl.org.za/public/awards/awards.asp");
}

QString AwardWAAC::getSelectColumns(const QString &) const
{
    return QStringLiteral("d.name col1, d.id col2 ");
}

QString AwardWAAC::getFromClause(const QString &myEntity) const
{
    // Unlike AwardDXCC, the names come from the country file's table in every case, and only
    // entities not marked deleted are listed. The continent test in ON only limits which contacts
    // join; getExtraWhere is what removes entities of other continents.
    return QStringLiteral(" FROM (SELECT * FROM ") + DxccEntitySql::table(DxccEntitySql::Names::CountryFile)
           + QStringLiteral(" WHERE deleted = 0) d   LEFT OUTER JOIN source_contacts c ON d.id = c.dxcc AND c.my_dxcc = '")
           + sqlText(myEntity) + QStringLiteral("' AND d.cont = 'AF' ") + joinModes;
}

QString AwardWAAC::getExtraWhere(const QString &) const
{
    return QStringLiteral(" AND d.cont = 'AF' ");
}

QString AwardWAAC::getCellCondition(const QString &, const QString &col2) const
{
    // col2 is the entity id, so the condition matches contacts of that entity.
    return QStringLiteral("dxcc = '%1' ").arg(sqlText(col2));
}

QList<BandTableAward *> createAwardList()
{
    // Returns a new set on every call, in the dialog's order. The three grid square awards differ
    // only in length and therefore in key: grid2, grid4 and grid6.
    return {new AwardDXCC,          new AwardITU,           new AwardWAC,           new AwardWAZ,
            new AwardWAS,           new AwardWPX,           new AwardIOTA,          new AwardPOTAHunter,
            new AwardPOTAActivator, new AwardSOTA,          new AwardWWFF,          new AwardGridsquare(2),
            new AwardGridsquare(4), new AwardGridsquare(6), new AwardUSCounty,      new AwardRDA,
            new AwardJapan,         new AwardNZ,            new AwardSpanishDME,    new AwardUKD,
            new AwardWAIP,          new AwardWAAC};
}
