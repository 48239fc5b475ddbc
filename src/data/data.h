#ifndef DATA_DATA_H
#define DATA_DATA_H

#include <QCache>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <utility>

#include "data/dxccentity.h"
#include "data/dxccstatus.h"
#include "data/potaentity.h"
#include "data/sotaentity.h"
#include "data/wwffentity.h"

class ClublogPrefixIndex;
class DxccPrefixIndex;
class DxccStatusCacheWatch;
class QColor;
class QCompleter;
class QDateTime;
class QUrlQuery;
class TimeZoneLocator;

// The process-wide lookup object: callsign to DXCC entity, references, value lists, modes,
// contests, flags, time zones and the text forms that narrow places need.
//
// GUI thread only, on the default database connection. Reference data is read once in the
// constructor; the prepared queries read the current tables on every call. So the first
// instance() must come after the database is open: a table missing at that moment leaves its
// query unprepared for the object's lifetime, and its lookups return empty results.
class Data : public QObject
{
    Q_OBJECT
public:
    // How many statuses the status cache keeps. A busy cluster spots every entity on every band
    // in every mode group: a cache of only a hundred would miss nearly every spot, and an
    // uncached status costs a query of the log.
    static constexpr int statusCacheSize = 20000;

    explicit Data(QObject *parent = nullptr);
    ~Data() override;

    static Data *instance();

    // ---- ADIF value lists: code -> translated display text; " " stands for an empty field.
    QMap<QString, QString> qslSentEnum;
    QMap<QString, QString> qslViaEnum;
    QMap<QString, QString> qslRcvdEnum;
    QMap<QString, QString> uploadStatusEnum;
    QMap<QString, QString> antPathEnum;
    QMap<QString, QString> boolEnum;
    QMap<QString, QString> qsoCompleteEnum;
    QMap<QString, QString> morseKeyTypeEnum;
    QMap<QString, QString> downloadStatusEnum;
    QMap<QString, QString> eqslAgEnum;

    // Entity id -> its whole record of dxcc.json ("id", "name", "cqz", "ituz", "flag").
    QHash<int, QVariantMap> flags;

    // ---- DXCC entities (all-zero entity when nothing is found)
    // The country-file lookup, for everything that happens now.
    DxccEntity lookupDxcc(const QString &callsign);
    DxccEntity lookupDxccOSKV(const QString &callsign);
    // The dated Club Log lookup (date in any time zone; compared in UTC), falling back to the
    // country file when no prefix is valid at that date. Not cached; answered from an
    // in-memory copy of the Club Log tables like the country-file lookup.
    DxccEntity lookupDxccClublog(const QString &callsign, const QDateTime &date);
    DxccEntity lookupDxccID(const int dxccID);
    DxccEntity lookupDxccIDOSKV(const int dxccID);
    DxccEntity lookupDxccIDClublog(const int dxccID);
    // The flag image name of an entity ("CA", "england" ...); empty when it has none.
    QString dxccFlag(int dxcc) const;
    // The text both callsign lookups match prefixes against: W1ABC/4 gives W4, W1ABC/KH6 gives
    // KH6; other callsigns stay as passed.
    static QString dxccLookupKey(const QString &callsign);

    // For tests and benchmarks: the process-wide lookup cache of lookupDxccOSKV, and whether
    // this object answers it and lookupDxccClublog from its in-memory copies of the tables (the
    // default) or from the SQL queries alone. Both give the same answers.
    static void setDxccLookupCacheEnabled(bool enabled);
    void setFastDxccLookupEnabled(bool enabled) { m_fastDxccLookup = enabled; }
    bool hasFastDxccLookup() const { return m_prefixIndex != nullptr; }

    // ---- Reference lookups (the argument is upper-cased; empty record when not found).
    POTAEntity lookupPOTA(const QString &reference);
    SOTAEntity lookupSOTA(const QString &summitCode);
    WWFFEntity lookupWWFF(const QString &reference);

    // Keys known at construction, ascending (for completers).
    QStringList iotaIDList() const { return m_iotaRef.keys(); }
    QStringList sotaIDList() const { return m_sotaRef.keys(); }
    QStringList wwffIDList() const { return m_wwffRef.keys(); }
    QStringList potaIDList() const { return m_potaRef.keys(); }
    QString iotaName(const QString &iotaId) const { return m_iotaRef.value(iotaId); }

    // ---- Value lists
    // A completer over the secondary-subdivision codes of an entity (0: all entities), owned
    // by parent; null on a query error or when there are none.
    static QCompleter *createCountyCompleter(int dxcc, QObject *parent);
    static int getCQZMin() { return 1; }
    static int getCQZMax() { return 40; }
    static int getITUZMin() { return 1; }
    static int getITUZMax() { return 90; }
    static const QStringList &getContinentList();
    // Distinct SIG names of the log, in database order; NULL gives an empty entry.
    QStringList sigIDList();

    // ---- Modes and contests
    // Contest ids of the log (NULL first as ""), then every id of contests.json ascending.
    QStringList contestList();
    // (mode, submode) that replaces a legacy mode name; both empty when name is no legacy name.
    std::pair<QString, QString> legacyMode(const QString &name) const;
    QStringList submodesForMode(const QString &mode) const;
    bool isSubmodeForMode(const QString &mode, const QString &submode) const;
    QString contestName(const QString &contestId) const { return m_contests.value(contestId); }
    // "" followed by the translated propagation-mode names in ascending code order.
    QStringList propagationModesList() const;
    QString propagationModeIDToText(const QString &id) const { return m_propagationModes.value(id); }
    QString propagationModeTextToID(const QString &text) const;
    QStringList satModesList() const;
    QString satModeIDToText(const QString &id) const { return m_satModes.value(id); }
    QString satModeTextToID(const QString &text) const;

    // ---- Time zones
    // The IANA zone name at a position (degrees); empty when none is known.
    QString getIANATimeZone(double latitude, double longitude);

    // ---- Text and frequency forms
    // Printable ASCII (plus CR and LF) for any text: the form of fields that may hold only
    // ASCII. Characters without an ASCII form become '?'.
    static QString removeAccents(const QString &text);
    // The fully encoded query with the values of every secret-carrying item masked: for logs.
    static QString safeQueryString(const QUrlQuery &query);
    // freqMHz in the unit that suits it ("Hz", "kHz", "MHz", "GHz"), with the decimals to show.
    static double MHz2UserFriendlyFreq(double freqMHz, QString &unit, unsigned char &decimals);

    // A new debug-log path in the data directory, stamped with the current local time.
    static QString debugFilename();

    // ---- DXCC status and contest dupes
    // What a contact with the entity on the band in the mode (a mode name or a mode group;
    // "FTx" counts as "DIGITAL") would be, counting only contacts made from the current
    // station profile's entity when that is set. Cached per entity, station entity, band and
    // mode until a contact changes; UnknownStatus (not cached) when the query fails.
    DxccStatus dxccStatus(int dxcc, const QString &band, const QString &mode);
    // For tests: whether the cache holds that status under the current station entity now (a
    // change of the log empties it at the next status asked).
    bool isDxccStatusCached(int dxcc, const QString &band, const QString &mode) const;
    // A row's status after a contact was saved, from the row's and the contact's entity, band
    // and mode group, without a query.
    static DxccStatus dxccNewStatusWhenQSOAdded(const DxccStatus &oldStatus, const int dxcc,
                                                const QString &band, const QString &mode,
                                                const int qsoDxcc, const QString &qsoBand,
                                                const QString &qsoMode);
    // The earlier contacts of the running contest that make the callsign a dupe under the
    // configured dupe rule; 0 outside a contest and when the query fails.
    static quint64 countDupe(const QString &callsign, const QString &band, const QString &mode);
    // A row's dupe count after a contact of its callsign was saved or deleted; never below 0.
    static quint64 dupeNewCountWhenQSOAdded(quint64 count, const QString &band,
                                            const QString &mode, const QString &qsoBand,
                                            const QString &qsoMode);
    static quint64 dupeNewCountWhenQSODelected(quint64 count, const QString &band,
                                               const QString &mode, const QString &qsoBand,
                                               const QString &qsoMode);

    // ---- Status texts and colours (one table for the process; GUI thread)
    static QString statusToText(const DxccStatus &status);
    // The dupe colour for dupes, else the status's colour, else defaultColor.
    static QColor statusToColor(const DxccStatus &status, bool isDupe, const QColor &defaultColor);
    // The built-in colour of a status-colour name ("newEntity", "newBandMode", "newSlot",
    // "worked", "confirmed", "dupe"); invalid for "confirmed" and unknown names.
    static QColor defaultStatusColor(const QString &name);
    // The colour stored under name in the stored colour object; invalid when absent or unreadable.
    static QColor qsoStatusColorFromConfig(const QVariantMap &stored, const QString &name);
    // Sets the status's colour from the stored colour when that is valid; alpha 0 removes it.
    static void applyConfiguredStatusColor(const QVariantMap &stored, const QString &name,
                                           DxccStatus status);
    // Rebuilds the table from the built-in colours and the stored ones.
    static void reloadQsoStatusColors();
    // "#rrggbb", alpha dropped.
    static QString colorToHTMLColor(const QColor &color);
    // Dark or light grey, whichever reads better on the background; a translucent background is
    // first laid over baseColor (invalid: the palette's Base). An invalid or fully transparent
    // background gives defaultTextColor (invalid: the palette's Text).
    static QColor textColorForBackground(const QColor &background, const QColor &defaultTextColor,
                                         const QColor &baseColor);

public slots:
    // The cache follows the log by itself (any change of a contact's entity, band, mode or
    // confirmation empties it); these drop entries at once, before that is seen.
    // Drop the cached statuses of the contact's entity (field "dxcc") under the current station
    // entity: a contact was saved.
    void invalidateDXCCStatusCache(const QSqlRecord &record);
    // The same for each entity of the set: contacts were deleted.
    void invalidateSetOfDXCCStatusCache(const QSet<uint> &entities);
    void clearDXCCStatusCache();

private:
    void loadContests();
    void loadPropagationModes();
    void loadLegacyModes();
    void loadDxccFlags();
    void loadSatModes();
    void loadIOTA();
    void loadSOTA();
    void loadWWFF();
    void loadPOTA();
    void loadTZ();

    // One id query of either table set.
    DxccEntity lookupDxccIDWith(QSqlQuery &query, bool prepared, bool withTz, int dxccID);
    // The id-291 entity for callsigns of the KG4 prefix rows whose base is not 5 characters.
    DxccEntity applyKG4Rule(const DxccEntity &entity, bool exactMatch, const QString &callsign);

    static void applyConfiguredBandModeStatusColor(const QVariantMap &stored);
    // The DXCC entity of the current station profile, 0 when none is selected or it has none.
    static int currentStationDxcc();
    void removeCachedStatuses(int dxcc, int myDxcc);

    QMap<QString, QString> m_contests;
    QMap<QString, QString> m_propagationModes;
    QMap<QString, std::pair<QString, QString>> m_legacyModes;
    QMap<QString, QString> m_satModes;

    QMap<QString, QString> m_iotaRef;
    QMap<QString, QString> m_sotaRef;
    QMap<QString, QString> m_wwffRef;
    QMap<QString, QString> m_potaRef;

    std::unique_ptr<TimeZoneLocator> m_tzDatabase;  // null when the table could not be opened

    QSqlQuery m_queryDXCC;
    QSqlQuery m_queryDXCCID;
    QSqlQuery m_queryClublogDXCCID;
    QSqlQuery m_queryClublogDXCC;
    QSqlQuery m_querySOTA;
    QSqlQuery m_queryWWFF;
    QSqlQuery m_queryPOTA;

    bool m_isDXCCQueryValid = false;
    bool m_isClublogDXCCQueryValid = false;
    bool m_isSOTAQueryValid = false;
    bool m_isWWFFQueryValid = false;
    bool m_isPOTAQueryValid = false;
    bool m_isDXCCIDQueryValid = false;
    bool m_isClublogDXCCIDQueryValid = false;

    std::unique_ptr<DxccPrefixIndex> m_prefixIndex;  // null when it could not be attached
    std::unique_ptr<ClublogPrefixIndex> m_clublogIndex;  // null when it could not be attached
    bool m_fastDxccLookup = true;
    // The most recently used statuses (statusCacheSize), emptied by m_dxccStatusWatch when the
    // log changes.
    QCache<DxccStatusCacheKey, DxccStatus> m_dxccStatusCache{statusCacheSize};
    std::unique_ptr<DxccStatusCacheWatch> m_dxccStatusWatch;  // null when it could not be attached
};

#endif // DATA_DATA_H
