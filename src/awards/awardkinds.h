/*
 * Defines the award kinds as subclasses of BandTableAward, grouped by where their items come from.
 * The groups are a fixed list joined to the log (entities, zones, continents, subdivisions), a
 * column of the log itself (prefixes, IOTA, grid squares), or a directory matched against the log
 * (POTA, SOTA, WWFF). Each intermediate class holds the parameters that vary, such as columns, CTE
 * names and entity lists. A concrete award's constructor sets these once, and the fragment methods
 * in awardkinds.cpp read them. Awards whose query ignores the own entity disable entity input, and
 * awards listing only logged items disable the not-worked option.
 */
#ifndef AWARDS_AWARDKINDS_H
#define AWARDS_AWARDKINDS_H

#include "awards/bandtableaward.h"

// The awards the awards dialog offers. Each supplies its names, flags and the fragments of its
// table's detail query; the statement itself is BandTableAward's.

class AwardDXCC : public BandTableAward
{
public:
    // The source is materialized and collapsed on dxcc, the column the FROM clause joins on.
    bool isSourceMaterialized() const override { return true; }
    QStringList getCollapsedSourceKeys() const override { return {QStringLiteral("dxcc")}; }
    QString getKey() const override { return QStringLiteral("dxcc"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
    // Marks the rows as countries, the case the ConditionResult.country field is for.
    bool isCountryCondition() const override { return true; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
};

// Zones numbered 1 to a last one, compared with a zone column of the log.
class ZoneAward : public BandTableAward
{
public:
    bool isSourceMaterialized() const override { return true; }
    // The zone column serves as both the source column and the collapse key.
    QStringList getSourceColumns() const override { return {m_column}; }
    QStringList getCollapsedSourceKeys() const override { return {m_column}; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QStringList getExtraCTEs(const QString &myEntity, const QString &userFilter) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

protected:
    // sequenceName names the numbers CTE both where it is built and in FROM; column is the zone
    // column of contacts; lastZone is the highest number in the table.
    ZoneAward(const QString &sequenceName, const QString &column, int lastZone)
        : m_sequenceName(sequenceName),
          m_column(column),
          m_lastZone(lastZone)
    {
    }

private:
    // The same name is used by getExtraCTEs and getFromClause, so the two always agree.
    QString m_sequenceName;
    QString m_column;
    // The numbers CTE runs from 1 up to this value inclusive.
    int m_lastZone;
};

class AwardITU : public ZoneAward
{
public:
    // Zones 1 to 90, compared with contacts.ituz through the CTE ituzCTE.
    AwardITU()
        : ZoneAward(QStringLiteral("ituzCTE"), QStringLiteral("ituz"), 90)
    {
    }
    QString getKey() const override { return QStringLiteral("itu"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

class AwardWAC : public BandTableAward
{
public:
    bool isSourceMaterialized() const override { return true; }
    // The continent code column is the only source column; no collapse key is overridden.
    QStringList getSourceColumns() const override { return {QStringLiteral("cont")}; }
    QString getKey() const override { return QStringLiteral("wac"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QStringList getExtraCTEs(const QString &myEntity, const QString &userFilter) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;
};

class AwardWAZ : public ZoneAward
{
public:
    // Zones 1 to 40, compared with contacts.cqz through the CTE cqzCTE.
    AwardWAZ()
        : ZoneAward(QStringLiteral("cqzCTE"), QStringLiteral("cqz"), 40)
    {
    }
    QString getKey() const override { return QStringLiteral("waz"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

// The primary subdivisions of some DXCC entities, compared with contacts.state.
class PrimarySubdivisionAward : public BandTableAward
{
public:
    bool isSourceMaterialized() const override { return true; }
    // contacts.state is the column the subdivision codes are compared with.
    QStringList getSourceColumns() const override { return {QStringLiteral("state")}; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

protected:
    // dxccList goes unquoted into IN lists, so it must be comma-separated numeric ids.
    explicit PrimarySubdivisionAward(const QString &dxccList)
        : m_dxccList(dxccList)
    {
    }

private:
    QString m_dxccList; // fixed entity ids, "6, 110, 291"
};

class AwardWAS : public PrimarySubdivisionAward
{
public:
    // The entity list bounds the subdivisions listed, those joined, and the clicked-cell
    // condition.
    AwardWAS()
        : PrimarySubdivisionAward(QStringLiteral("6, 110, 291"))
    {
    }
    QString getKey() const override { return QStringLiteral("was"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

// Items taken from one column of the log itself: only what the log holds is listed.
class LogColumnAward : public BandTableAward
{
public:
    // Rows come only from logged contacts, so no item can be unworked and the not-worked filter
    // would have nothing to keep.
    bool isNotWorkedEnabled() const override { return false; }
    QString getFromClause(const QString &myEntity) const override;
};

class AwardWPX : public LogColumnAward
{
public:
    // Items are the prefixes logged in contacts.pfx.
    QStringList getSourceColumns() const override { return {QStringLiteral("pfx")}; }
    QString getKey() const override { return QStringLiteral("wpx"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
    QString getSelectColumns(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;
};

class AwardIOTA : public LogColumnAward
{
public:
    // Items are the references logged in contacts.iota.
    QStringList getSourceColumns() const override { return {QStringLiteral("iota")}; }
    QString getKey() const override { return QStringLiteral("iota"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
    QString getSelectColumns(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;
};

// Parks of the POTA directory named in a comma-separated reference column of the log; a
// reference may carry "@" and a location, which is not part of the park.
class PotaAward : public BandTableAward
{
public:
    QString getRulesUrl() const override;
    // The FROM clause never reads the own entity, so the dialog's entity input is turned off.
    bool isEntityInputEnabled() const override { return false; }
    // Parks come from an INNER join with the log, so no listed park is unworked.
    bool isNotWorkedEnabled() const override { return false; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QStringList getExtraCTEs(const QString &myEntity, const QString &userFilter) const override;
    QString getSourceCTE(const QString &userFilter) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

protected:
    // logColumn is the raw comma-separated column that the cell condition searches; splitColumn is
    // the per-reference column that the split CTEs produce and the FROM clause joins on.
    PotaAward(const QString &logColumn, const QString &splitColumn)
        : m_logColumn(logColumn),
          m_splitColumn(splitColumn)
    {
    }

private:
    QString m_logColumn;
    QString m_splitColumn;
};

class AwardPOTAHunter : public PotaAward
{
public:
    // Hunter references come from pota_ref, split into the column pota.
    AwardPOTAHunter()
        : PotaAward(QStringLiteral("pota_ref"), QStringLiteral("pota"))
    {
    }
    QString getKey() const override { return QStringLiteral("potah"); }
    QString getTitle() const override;
};

class AwardPOTAActivator : public PotaAward
{
public:
    // Activator references come from my_pota_ref, split into my_pota_ref_str.
    AwardPOTAActivator()
        : PotaAward(QStringLiteral("my_pota_ref"), QStringLiteral("my_pota_ref_str"))
    {
    }
    QString getKey() const override { return QStringLiteral("potaa"); }
    QString getTitle() const override;
};

// The references of a directory (summits, WWFF areas) named in one column of the log: only what
// the log holds is listed, whatever the own entity.
class DirectoryAward : public BandTableAward
{
public:
    // The source column is the log column compared with the directory's code column.
    QStringList getSourceColumns() const override { return {m_logColumn}; }
    // The FROM clause has no own-entity test, so the entity input would change nothing.
    bool isEntityInputEnabled() const override { return false; }
    bool isNotWorkedEnabled() const override { return false; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

protected:
    // nameColumn: a column of the directory, or empty for none
    DirectoryAward(const QString &directory, const QString &codeColumn, const QString &nameColumn,
                   const QString &logColumn)
        : m_directory(directory),
          m_codeColumn(codeColumn),
          m_nameColumn(nameColumn),
          m_logColumn(logColumn)
    {
    }

private:
    QString m_directory;
    QString m_codeColumn;
    QString m_nameColumn;
    QString m_logColumn;
};

class AwardSOTA : public DirectoryAward
{
public:
    // With no name column, the table's second column is NULL.
    AwardSOTA()
        : DirectoryAward(QStringLiteral("sota_summits"), QStringLiteral("summit_code"), QString(),
                         QStringLiteral("sota_ref"))
    {
    }
    QString getKey() const override { return QStringLiteral("sota"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

class AwardWWFF : public DirectoryAward
{
public:
    // WWFF also shows the directory's name column beside each reference.
    AwardWWFF()
        : DirectoryAward(QStringLiteral("wwff_directory"), QStringLiteral("reference"), QStringLiteral("name"),
                         QStringLiteral("wwff_ref"))
    {
    }
    QString getKey() const override { return QStringLiteral("wwff"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

class AwardGridsquare : public BandTableAward
{
public:
    QStringList getSourceColumns() const override { return {QStringLiteral("gridsquare")}; }
    explicit AwardGridsquare(int gridLength)
        : gridLength(gridLength)
    {
    }
    // The length makes each key distinct, for example grid4.
    QString getKey() const override { return QStringLiteral("grid%1").arg(gridLength); }
    QString getTitle() const override;
    // Items are taken only from logged locators, so none can be unworked.
    bool isNotWorkedEnabled() const override { return false; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

    const int gridLength; // leading characters of a locator that make an item
};

// Counties and districts of the secondary subdivision table for some DXCC entities. The own
// entity does not matter; the county code is compared without regard to case.
class SecondarySubdivisionAward : public BandTableAward
{
public:
    QStringList getSourceColumns() const override { return {QStringLiteral("cnty")}; }
    // The key and rules link are returned as given; dxccList bounds the counties listed and the
    // cell condition.
    SecondarySubdivisionAward(const QString &key, const QString &dxccList, const QString &rulesUrl)
        : key(key),
          dxccList(dxccList),
          rulesUrl(rulesUrl)
    {
    }
    QString getKey() const override { return key; }
    QString getRulesUrl() const override { return rulesUrl; }
    // The FROM clause ignores the own entity, so its input is disabled.
    bool isEntityInputEnabled() const override { return false; }
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;

    const QString key;
    const QString dxccList; // fixed entity ids, inserted unquoted into IN lists
    const QString rulesUrl;
};

class AwardUSCounty : public SecondarySubdivisionAward
{
public:
    AwardUSCounty();
    QString getTitle() const override;
};

class AwardRDA : public SecondarySubdivisionAward
{
public:
    AwardRDA();
    QString getTitle() const override;
};

class AwardJapan : public SecondarySubdivisionAward
{
public:
    AwardJapan();
    QString getTitle() const override;
};

class AwardNZ : public SecondarySubdivisionAward
{
public:
    AwardNZ();
    QString getTitle() const override;
};

class AwardSpanishDME : public SecondarySubdivisionAward
{
public:
    AwardSpanishDME();
    QString getTitle() const override;
};

class AwardUKD : public SecondarySubdivisionAward
{
public:
    AwardUKD();
    QString getTitle() const override;
};

class AwardWAIP : public PrimarySubdivisionAward
{
public:
    // The entity list is inserted unquoted into this award's IN lists.
    AwardWAIP()
        : PrimarySubdivisionAward(QStringLiteral("225, 248"))
    {
    }
    // The key is upper case here, unlike most of the other keys.
    QString getKey() const override { return QStringLiteral("WAIP"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
};

class AwardWAAC : public BandTableAward
{
public:
    // Keeps BandTableAward's defaults for the flags, source columns and CTEs; only the names and
    // query fragments are its own.
    QString getKey() const override { return QStringLiteral("WAAC"); }
    QString getTitle() const override;
    QString getRulesUrl() const override;
    QString getSelectColumns(const QString &myEntity) const override;
    QString getFromClause(const QString &myEntity) const override;
    QString getExtraWhere(const QString &myEntity) const override;
    QString getCellCondition(const QString &col1, const QString &col2) const override;
};

// The awards in the order the awards dialog offers them; the caller owns them.
QList<BandTableAward *> createAwardList();

#endif // AWARDS_AWARDKINDS_H
