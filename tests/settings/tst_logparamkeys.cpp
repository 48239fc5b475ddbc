// Every settings key, walked on a real database: its exact text, its default on a fresh key,
// its value type (a written value reads back) and trimming; then the keys with quirks of their
// own (removers, colour fallbacks, the card image, the raw band-map zoom).

#include <QColor>
#include <QImage>
#include <QLoggingCategory>
#include <QTest>

#include <functional>
#include <memory>

#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/adifrecoveryconfig.h"
#include "core/logparam.h"
#include "rawsettings.h"

using Reader = std::function<QVariant()>;
using Writer = std::function<void(const QVariant &)>;
using Action = std::function<void()>;
// QTest data columns can only hold registered metatypes, so the three std::function aliases are
// declared here. That lets each row carry its own getter, setter or action as an ordinary column
// value.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Action)

namespace {

// One row of the walk. rawText, when not null, is the text the row must hold afterwards.
template<typename T>
void keyRow(const QString &key, std::function<T()> get, std::function<void(const T &)> set,
            const T &defaultValue, const T &sample, const T &readBack,
            const QString &rawText = QString())
{
    // The row is named after its key, so a failure report names the key it hit. The getter is
    // wrapped to return a QVariant and the setter to take one, unwrapped with value<T>(). One test
    // body can then compare every key whatever its value type, because defaultValue, sample and
    // readBack are boxed the same way.
    QTest::newRow(key.toUtf8().constData())
        << key << Reader([get] { return QVariant::fromValue(get()); })
        << Writer([set](const QVariant &value) { set(value.value<T>()); })
        << QVariant::fromValue(defaultValue) << QVariant::fromValue(sample)
        << QVariant::fromValue(readBack) << rawText;
}

// This is the plain case: the value reads back exactly as written. The raw row text is not checked
// because rawText stays a null QString.
template<typename T>
void keyRow(const QString &key, std::function<T()> get, std::function<void(const T &)> set,
            const T &defaultValue, const T &sample)
{
    keyRow<T>(key, get, set, defaultValue, sample, sample);
}

// A text key read trimmed: surrounding blanks stay in the row but not in what is read.
void trimmedRow(const QString &key, std::function<QString()> get,
                std::function<void(const QString &)> set)
{
    // The default is an empty string. The row text must still hold "  K1ABC \t" with its blanks
    // while the getter returns "K1ABC", so trimming happens on reading, not on writing.
    keyRow<QString>(key, get, set, QString(), QStringLiteral("  K1ABC \t"),
                    QStringLiteral("K1ABC"), QStringLiteral("  K1ABC \t"));
}

// Turns a UTF-8 literal into a QString. The non-ASCII label sample " Ünïcode, text " further down
// relies on this UTF-8 decoding.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QImage sampleImage()
{
    // Not fully opaque, so that the PNG keeps its alpha channel and reads back alike.
    QImage image(3, 2, QImage::Format_ARGB32);
    // All six pixels of the 3 by 2 image start in the same colour with alpha 128.
    image.fill(QColor(10, 20, 30, 128));
    // This one opaque pixel differs from the fill, so the read-back checks can tell pixel (1,1)
    // from pixel (0,0). A uniform or shifted image would then fail.
    image.setPixelColor(1, 1, QColor(200, 100, 50, 255));
    return image;
}

} // namespace

// Every slot works on the one TestDatabase made in initTestCase, so keys written by one row or
// slot stay in the table for the next. Rows that need a clean key remove it themselves, and
// LogParam's cache is cleared wherever a read must come from the table.
class TestLogParamKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    // everyKey_data lists each key with its getter, setter and expected values. everyKey runs the
    // same cycle on each row: remove, read the default, write, read back.
    void everyKey_data();
    void everyKey();

    // removers_data pairs a write action with a remove action. It also lists which keys must
    // disappear and which neighbouring keys must survive.
    void removers_data();
    void removers();
    // These slots cover keys the generic walk cannot express: colour fallbacks on invalid input,
    // the image encoding, the zoom variant's type, the case-insensitive key test and a key checked
    // only as written text.
    void colourFallbacks();
    void cardImageRoundTripAndClear();
    void bandmapZoomComesBackRaw();
    void tqslPathKeyInAnyCase_data();
    void tqslPathKeyInAnyCase();
    void sourcePlatformIsWrittenOnly();

private:
    // Owns the database for the whole run. It is created once in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogParamKeys::initTestCase()
{
    // Turns off debug messages from every category under "tuvo.", which could otherwise print
    // output for each of the many rows.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Starting with an empty cache keeps any value cached before this database was opened from
    // answering the first reads.
    LogParam::clearCache();
}

void TestLogParamKeys::cleanupTestCase()
{
    // The database is dropped first and the cache cleared after it, so no cached value outlives
    // the table it came from.
    m_db.reset();
    LogParam::clearCache();
}

void TestLogParamKeys::everyKey_data()
{
    // These columns are shared by every row. rawText is a null QString when the stored text is not
    // checked.
    QTest::addColumn<QString>("key");
    QTest::addColumn<Reader>("read");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("sample");
    QTest::addColumn<QVariant>("readBack");
    QTest::addColumn<QString>("rawText");

    using L = LogParam;
    // The value every QSL-sent status key must return on a fresh key, both in the entry form and
    // in the import and recovery groups.
    const QString q = QStringLiteral("Q");
    const QString continents = QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA");
    // The length 8 is given explicitly because the literal starts with a NUL byte, which would
    // otherwise cut it to length 0. The NUL and the 0xff byte check that binary values survive
    // storage unchanged.
    const QByteArray bytes("\x00\x01state\xff", 8);
    const QDate date(2024, 5, 17);
    // The time carries 11 milliseconds and UTC. The round trip must therefore keep both the
    // sub-second part and the time spec.
    const QDateTime dateTime(date, QTime(8, 9, 10, 11), Qt::UTC);
    // The entries hold a comma, a backslash and an empty string. They check that the list encoding
    // neither splits on separators nor drops empty entries.
    const QStringList list{s("a,b"), s("c\\d"), QString()};

    // Log identity, contest mode
    keyRow<QString>(s("logid"), L::getLogId, L::setLogId, QString(), s("{5e0c1a}"));
    // A fresh backup date is a null QDate. Other date keys, such as the download last date, have a
    // real date as their default.
    keyRow<QDate>(s("last_backup"), L::getLastBackupDate, L::setLastBackupDate, QDate(), date);
    keyRow<QString>(s("contest/contestid"), L::getContestId, L::setContestId, {}, s("CQ-WW"));
    keyRow<QDateTime>(s("contest/dupeDate"), L::getContestDupeDate, L::setContestDupeDate,
                      QDateTime(), dateTime);
    keyRow<int>(s("contest/dupetype"), L::getContestDupeType,
                [](const int &v) { TUVO_STORED(L::setContestDupeType(v)); }, 1, 2);
    keyRow<QString>(s("contest/filter"), L::getContestFilter, L::setContestFilter, {}, s("f"));
    keyRow<int>(s("contest/linkexchangetype"), L::getContestLinkExchangeType,
                [](const int &v) { TUVO_STORED(L::setContestLinkExchangeType(v)); }, -1, 4);
    keyRow<int>(s("contest/seqnotype"), L::getContestSeqnoType,
                [](const int &v) { TUVO_STORED(L::setContestSeqnoType(v)); }, 1, 2);
    // An empty band stores the serial number under "contest/seqnos/single", and a named band under
    // "contest/seqnos/20m". Both start from 1 on a fresh key.
    keyRow<int>(s("contest/seqnos/single"), [] { return L::getContestSeqno(QString()); },
                [](const int &v) { TUVO_STORED(L::setContestSeqno(v, QString())); }, 1, 17);
    keyRow<int>(s("contest/seqnos/20m"), [] { return L::getContestSeqno(s("20m")); },
                [](const int &v) { TUVO_STORED(L::setContestSeqno(v, s("20m"))); }, 1, 42);

    // Logbook panel, main window
    keyRow<QString>(s("logbook/filter/band"), L::getLogbookBandFilter, L::setLogbookBandFilter,
                    {}, s("20m"));
    keyRow<QString>(s("logbook/filter/club"), L::getLogbookClubFilter, L::setLogbookClubFilter,
                    {}, s("FOC"));
    keyRow<QString>(s("logbook/filter/country"), L::getLogbookCountryFilter,
                    L::setLogbookCountryFilter, {}, s("Japan"));
    keyRow<QString>(s("logbook/filter/mode"), L::getLogbookModeFilter, L::setLogbookModeFilter,
                    {}, s("CW"));
    // This getter takes its default from the caller, so a fresh key must return exactly the 77
    // passed in. The same pattern holds for every getter below that is called with an argument.
    keyRow<int>(s("logbook/filter/searchtype"), [] { return L::getLogbookSearchType(77); },
                L::setLogbookSearchType, 77, 2);
    keyRow<QString>(s("logbook/filter/userfilter"), L::getLogbookUserFilter,
                    L::setLogbookUserFilter, {}, s("mine"));
    keyRow<QByteArray>(s("logbook/maintablestate"), L::getLogbookMainTableState,
                       L::setLogbookMainTableState, {}, bytes);
    keyRow<bool>(s("mainwindow/alertbeep"), L::getMainWindowAlertBeep,
                 L::setMainWindowAlertBeep, false, true);
    keyRow<QString>(s("mainwindow/bandmapwidgets"), L::getMainWindowBandmapWidgets,
                    L::setMainWindowBandmapWidgets, {}, s("bm2;bm3"));
    keyRow<int>(s("mainwindow/darkmode"), L::getMainWindowDarkMode, L::setMainWindowDarkMode, 0,
                2);
    keyRow<QByteArray>(s("mainwindow/geometry"), L::getMainWindowGeometry,
                       L::setMainWindowGeometry, {}, bytes);
    keyRow<QByteArray>(s("mainwindow/state"), L::getMainWindowState, L::setMainWindowState, {},
                       bytes);

    // QSO-entry form; the three QSL-sent keys end in "sqlsent"
    keyRow<double>(s("newcontact/freq"), L::getNewContactFreq, L::setNewContactFreq, 3.5,
                   14.025);
    // The mode starts as "CW" rather than empty, so a fresh key here returns a real mode.
    keyRow<QString>(s("newcontact/mode"), L::getNewContactMode, L::setNewContactMode, s("CW"),
                    s("SSB"));
    keyRow<QString>(s("newcontact/submode"), L::getNewContactSubmode, L::setNewContactSubmode,
                    {}, s("USB"));
    keyRow<double>(s("newcontact/power"), L::getNewContactPower, L::setNewContactPower, 100.0,
                   5.5);
    keyRow<QString>(s("newcontact/propmode"), L::getNewContactPropMode,
                    L::setNewContactPropMode, {}, s("SAT"));
    keyRow<QString>(s("newcontact/satname"), L::getNewContactSatName, L::setNewContactSatName,
                    {}, s("AO-91"));
    keyRow<QString>(s("newcontact/qslvia"), L::getNewContactQSLVia, L::setNewContactQSLVia, {},
                    s("W3HNK"));
    keyRow<QString>(s("newcontact/sqlsent"), L::getNewContactQslSent, L::setNewContactQslSent,
                    q, s("N"));
    keyRow<QString>(s("newcontact/lotwsqlsent"), L::getNewContactLotwQslSent,
                    L::setNewContactLotwQslSent, q, s("Y"));
    keyRow<QString>(s("newcontact/eqslsqlsent"), L::getNewContactEqslQslSent,
                    L::setNewContactEqslQslSent, q, s("R"));
    keyRow<int>(s("newcontact/tabindex"), L::getNewContactTabIndex, L::setNewContactTabIndex, 0,
                3);
    // The tab-expansion flag starts true, unlike most flags in this walk, so its sample is false.
    keyRow<bool>(s("newcontact/tabsexpand"), L::getNewContactTabsExpand,
                 L::setNewContactTabsExpand, true, false);

    // DXCC confirmation rules, status colours
    keyRow<bool>(s("others/dxccconfirmedbylotw"), L::getDxccConfirmedByLotw,
                 L::setDxccConfirmedByLotw, true, false);
    // Paper confirmation counts by default, like the flag above. The flag below starts false.
    keyRow<bool>(s("others/dxccconfirmedbypaper"), L::getDxccConfirmedByPaper,
                 L::setDxccConfirmedByPaper, true, false);
    keyRow<bool>(s("others/dxccconfirmedbyeqsl"), L::getDxccConfirmedByEqsl,
                 L::setDxccConfirmedByEqsl, false, true);
    // A fresh key gives an empty map. The sample maps status names to colour text and must read
    // back as the same map.
    keyRow<QVariantMap>(s("gui/qso_status_colors"), L::getQSOStatusColors,
                        L::setQSOStatusColors, {},
                        {{s("newentity"), s("#ff0000")}, {s("worked"), s("#ffa500")}});

    // Import and export
    keyRow<QString>(s("import/qsl_sent_status/paper"), L::getImportQslSentStatusPaper,
                    L::setImportQslSentStatusPaper, q, s("N"));
    // Import statuses share the default "Q" with the entry-form keys but live under their own
    // keys, one per service including "dcl".
    keyRow<QString>(s("import/qsl_sent_status/lotw"), L::getImportQslSentStatusLotw,
                    L::setImportQslSentStatusLotw, q, s("Y"));
    keyRow<QString>(s("import/qsl_sent_status/eqsl"), L::getImportQslSentStatusEqsl,
                    L::setImportQslSentStatusEqsl, q, s("R"));
    keyRow<QString>(s("import/qsl_sent_status/dcl"), L::getImportQslSentStatusDcl,
                    L::setImportQslSentStatusDcl, q, s("I"));
    // The column set lives under "exportadi/" plus the name passed in, here "mycolumns". Its
    // fallback {1, 2} comes from the caller, and 500 checks a value beyond a small range.
    keyRow<QSet<int>>(s("exportadi/mycolumns"),
                      [] { return L::getExportAdiColumns(s("mycolumns"), {1, 2}); },
                      [](const QSet<int> &v) { TUVO_STORED(L::setExportAdiColumns(s("mycolumns"), v)); },
                      {1, 2}, {3, 40, 500});

    // Start-up ADI recovery
    AdifRecoveryConfig config;
    config.enabled = false;
    config.stationProfileName = s("Home");
    config.qslSentStatusDefault = s("custom");
    config.path = s("/logs/wsjtx_log.adi");
    // Three configs are written but only two come back, because the default-constructed entry in
    // the middle is not among those read. The two equal configs are both kept, so duplicates are
    // not merged.
    keyRow<QList<AdifRecoveryConfig>>(s("adifrecovery/files"), L::getAdifRecoveryConfigs,
                                      L::setAdifRecoveryConfigs, {}, {config, {}, config},
                                      {config, config});
    AdifRecoveryState state;
    state.path = config.path;
    // Five billion exceeds both 2147483647 and 4294967295, so the offset round-trips only if it is
    // stored as a 64-bit number.
    state.offset = 5'000'000'000;
    state.lastRecoveryAt = QDateTime(date, QTime(1, 2, 3), Qt::UTC);
    state.lastMessage = s("Startup ADI initialized at the end of file");
    // The state is keyed by the id given, here "adifrecovery/state/0123abcd". A fresh key reads
    // back as a default-constructed state.
    keyRow<AdifRecoveryState>(s("adifrecovery/state/0123abcd"),
                              [] { return L::getAdifRecoveryState(s("0123abcd")); },
                              [](const AdifRecoveryState &v) {
                                  TUVO_STORED(L::setAdifRecoveryState(s("0123abcd"), v));
                              },
                              AdifRecoveryState(), state);
    // The recovery statuses use the same four service names and "Q" default as the import group,
    // under a separate prefix.
    keyRow<QString>(s("adifrecovery/qsl_sent_status/paper"),
                    L::getAdifRecoveryQslSentStatusPaper, L::setAdifRecoveryQslSentStatusPaper,
                    q, s("N"));
    keyRow<QString>(s("adifrecovery/qsl_sent_status/lotw"), L::getAdifRecoveryQslSentStatusLotw,
                    L::setAdifRecoveryQslSentStatusLotw, q, s("Y"));
    keyRow<QString>(s("adifrecovery/qsl_sent_status/eqsl"), L::getAdifRecoveryQslSentStatusEqsl,
                    L::setAdifRecoveryQslSentStatusEqsl, q, s("R"));
    keyRow<QString>(s("adifrecovery/qsl_sent_status/dcl"), L::getAdifRecoveryQslSentStatusDcl,
                    L::setAdifRecoveryQslSentStatusDcl, q, s("I"));

    // Club lists, reference-list dates, credential pack
    keyRow<QStringList>(s("memberlist/enabledlists"), L::getEnabledMemberlists,
                        L::setEnabledMemberlists, {}, list);
    // Builds one date key per list; for example, "cty" gives "LOV/last_cty_update". The getter and
    // setter take the full key, not the list word.
    for (const char *word : {"cty", "clublogcty", "sat", "sotasummits", "wwffdirectory", "iota",
                             "pota", "membershipcontent"}) {
        const QString key = s("LOV/last_") + s(word) + s("_update");
        keyRow<QDate>(key, [key] { return L::getLOVLastUpdate(key); },
                      [key](const QDate &v) { TUVO_STORED(L::setLOVLastUpdate(key, v)); }, QDate(), date);
    }
    // Pairs each list word with the default text its URL key must return on a fresh key. Two words
    // default to an empty string.
    const QList<std::pair<const char *, const char *>> lovUrls = {
        {"cty", "https://www.country-files.com/bigcty/cty.csv"},
        {"clublogcty", "https://cdn.clublog.org/cty.php"},
        {"sat", ""},
        {"sotasummits", "https://storage.sota.org.uk/summitslist.csv"},
        {"wwffdirectory", "https://wwff.co/wwff-data/wwff_directory.csv"},
        {"iota", "https://www.iota-world.org/islands-on-the-air/downloads/download-file.html?path=groups.json"},
        {"pota", "https://pota.app/all_parks_ext.csv"},
        {"membershipcontent", ""}};
    for (const auto &[word, address] : lovUrls) {
        const QString key = s("LOV/") + s(word) + s("_url");
        // Same trim-on-read pattern as the account names: blanks around the written address stay
        // in the row, but the getter drops them.
        keyRow<QString>(key, [key] { return L::getLOVSourceUrl(key); },
                        [key](const QString &v) { TUVO_STORED(L::setLOVSourceUrl(key, v)); }, s(address),
                        s(" http://127.0.0.1:8080/list.csv "), s("http://127.0.0.1:8080/list.csv"),
                        s(" http://127.0.0.1:8080/list.csv "));
    }
    // The sample is treated as opaque bytes. The row only checks that they come back unchanged
    // under this key.
    keyRow<QByteArray>(s("security/encryptedpasswords"), L::getEncryptedPasswords,
                       [](const QByteArray &v) { TUVO_STORED(L::setEncryptedPasswords(v)); }, {},
                       QByteArray("UE1HUgEAAA=="));

    // DX-cluster panel
    keyRow<bool>(s("dxc/autoconnect"), L::getDXCAutoconnect, L::setDXCAutoconnect, false, true);
    keyRow<bool>(s("dxc/keepqsos"), L::getDXCKeepQSOs, L::setDXCKeepQSOs, false, true);
    keyRow<QString>(s("dxc/lastserver"), L::getDXCLastServer, L::setDXCLastServer, {},
                    s("dx.example.org:8000"));
    // A fresh server list is not empty but holds one default entry. A written list replaces it
    // entirely.
    keyRow<QStringList>(s("dxc/serverlist"), L::getDXCServerList, L::setDXCServerList,
                        {s("hamqth.com:7300")}, {s("a.example:23"), s("b.example:7300")});
    keyRow<int>(s("dxc/console/fontsize"), L::getDXCConsoleFontSize, L::setDXCConsoleFontSize,
                -1, 11);
    keyRow<QByteArray>(s("dxc/dxtablestate"), L::getDXCDXTableState, L::setDXCDXTableState, {},
                       bytes);
    keyRow<QByteArray>(s("dxc/toalltablestate"), L::getDXCToAllTableState,
                       L::setDXCToAllTableState, {}, bytes);
    keyRow<QByteArray>(s("dxc/wcytablestate"), L::getDXCWCYTableState, L::setDXCWCYTableState,
                       {}, bytes);
    keyRow<QByteArray>(s("dxc/wwvtablestate"), L::getDXCWWVTableState, L::setDXCWWVTableState,
                       {}, bytes);
    // The default "OC" is passed in and must come back on a fresh key. The remover for this key is
    // checked in removers_data.
    keyRow<QString>(s("dxc/trendContinent"), [] { return L::getDXCTrendContinent(s("OC")); },
                    [](const QString &v) { TUVO_STORED(L::setDXCTrendContinent(v)); }, s("OC"), s("EU"));
    keyRow<QStringList>(s("dxc/filter/excludedbands"), L::getDXCFilterExcludedBands,
                        L::setDXCFilterExcludedBands, {}, {s("60m"), s("2m")});
    // The sample keeps the leading "NOTHING" alternative, the same shape as the default pattern,
    // but fewer continents.
    keyRow<QString>(s("dxc/filter/dx/contregexp"), L::getDXCFilterDXContRegExp,
                    L::setDXCFilterDXContRegExp, continents, s("NOTHING|EU"));
    keyRow<QString>(s("dxc/filter/spotter/contregexp"), L::getDXCFilterSpotterContRegExp,
                    L::setDXCFilterSpotterContRegExp, continents, s("NOTHING|NA"));
    keyRow<QString>(s("dxc/filter/dx/moderegexp"), L::getDXCFilterDXModeRegExp,
                    L::setDXCFilterDXModeRegExp, s("NOTHING|PHONE|CW|FTx|DIGITAL"),
                    s("NOTHING|CW"));
    // 3000000000 exceeds the largest signed 32-bit int, 2147483647, so this sample checks that the
    // value stays unsigned through the store.
    keyRow<uint>(s("dxc/filter/dx/dxccstatus"), L::getDXCFilterDXDxccStatus,
                 L::setDXCFilterDXDxccStatus, 63u, 3000000000u);
    keyRow<QStringList>(s("dxc/filter/dx/memberlists"), L::getDXCFilterDXMemberLists,
                        L::setDXCFilterDXMemberLists, {}, {s("FOC"), s("SKCC")});
    keyRow<bool>(s("dxc/filter/dedup"), L::getDXCFilterDedup, L::setDXCFilterDedup, false, true);
    // Both deduplication windows take their default from the caller, 5 here and 3 below, and must
    // return it unchanged on a fresh key.
    keyRow<int>(s("dxc/filter/dedupfreq"), [] { return L::getDXCFilterDedupFreq(5); },
                L::setDXCFilterDedupFreq, 5, 2);
    keyRow<int>(s("dxc/filter/deduptime"), [] { return L::getDXCFilterDedupTime(3); },
                L::setDXCFilterDedupTime, 3, 10);

    // Band-map panels and guide
    keyRow<int>(s("bandmap/bm4/spotaging"), [] { return L::getBandmapSpotAging(s("bm4")); },
                [](const int &v) { TUVO_STORED(L::setBandmapSpotAging(s("bm4"), v)); }, 0, 30);
    // Per-widget flags are keyed "bandmap/<widget>/<name>". The three shown here start true on a
    // fresh key.
    keyRow<bool>(s("bandmap/bm4/centerrx"), [] { return L::getBandmapCenterRX(s("bm4")); },
                 [](const bool &v) { TUVO_STORED(L::setBandmapCenterRX(s("bm4"), v)); }, true, false);
    keyRow<bool>(s("bandmap/bm4/showemergency"),
                 [] { return L::getBandmapShowEmergency(s("bm4")); },
                 [](const bool &v) { TUVO_STORED(L::setBandmapShowEmergency(s("bm4"), v)); }, true, false);
    keyRow<bool>(s("bandmap/bm4/showibp"), [] { return L::getBandmapShowIBP(s("bm4")); },
                 [](const bool &v) { TUVO_STORED(L::setBandmapShowIBP(s("bm4"), v)); }, true, false);
    // The scroll position is stored per widget and per band, as "bandmap/bm4/20m/scrollfreq", and
    // starts at 0.0.
    keyRow<double>(s("bandmap/bm4/20m/scrollfreq"),
                   [] { return L::getBandmapScrollFreq(s("bm4"), s("20m")); },
                   [](const double &v) { TUVO_STORED(L::setBandmapScrollFreq(s("bm4"), s("20m"), v)); }, 0.0,
                   14.074);
    // Zoom is written as the int 2 but read back as the string "2". The readBack column holds the
    // string so that the QVariant comparison matches the stored type, which
    // bandmapZoomComesBackRaw checks directly.
    keyRow<QVariant>(s("bandmap/bm4/20m/zoom"),
                     [] { return L::getBandmapZoom(s("bm4"), s("20m"), QVariant(6)); },
                     [](const QVariant &v) { TUVO_STORED(L::setBandmapZoom(s("bm4"), s("20m"), v)); },
                     QVariant(6), QVariant(2), QVariant(s("2")));
    keyRow<bool>(s("bandmap/guide/enabled"), L::getBandmapGuideEnabled,
                 [](const bool &v) { TUVO_STORED(L::setBandmapGuideEnabled(v)); }, false, true);
    keyRow<QString>(s("bandmap/guide/currentprofile"), L::getBandmapGuideCurrentProfile,
                    [](const QString &v) { TUVO_STORED(L::setBandmapGuideCurrentProfile(v)); }, {},
                    s("IARU R1"));
    // The profiles are a JSON text stored and returned as a plain string. The row checks only that
    // the text is kept verbatim.
    keyRow<QString>(s("bandmap/guide/profiles"), L::getBandmapGuideProfiles,
                    [](const QString &v) { TUVO_STORED(L::setBandmapGuideProfiles(v)); }, {},
                    s(R"([{"name":"IARU R1"}])"));

    // Alert panel, WSJT-X panel
    keyRow<int>(s("alert/aging"), L::getAlertAging, L::setAlertAging, 0, 15);
    keyRow<QByteArray>(s("alert/widgetstate"), L::getAlertWidgetState, L::setAlertWidgetState,
                       {}, bytes);
    keyRow<QString>(s("wsjtx/filter/contregexp"), L::getWsjtxFilterContRegExp,
                    L::setWsjtxFilterContRegExp, continents, s("NOTHING|AS"));
    keyRow<int>(s("wsjtx/filter/distance"), L::getWsjtxFilterDistance,
                L::setWsjtxFilterDistance, 0, 5000);
    keyRow<uint>(s("wsjtx/filter/dxccstatus"), L::getWsjtxFilterDxccStatus,
                 L::setWsjtxFilterDxccStatus, 63u, 1u);
    // The default SNR threshold is -41, and the negative sample checks that the sign survives.
    keyRow<int>(s("wsjtx/filter/snr"), L::getWsjtxFilterSNR, L::setWsjtxFilterSNR, -41, -10);
    keyRow<QStringList>(s("wsjtx/filter/memberlists"), L::getWsjtxFilterMemberLists,
                        L::setWsjtxFilterMemberLists, {}, {s("CWops")});
    keyRow<bool>(s("wsjtx/output/colorcqspot"), L::getWsjtxOutputColorCQSpot,
                 L::setWsjtxOutputColorCQSpot, false, true);
    keyRow<QByteArray>(s("wsjtx/widgetstate"), L::getWsjtxWidgetState, L::setWsjtxWidgetState,
                       {}, bytes);

    // Network link and notifications
    keyRow<int>(s("network/listener/wsjtx/port"),
                [] { return L::getNetworkWsjtxListenerPort(2237); },
                L::setNetworkWsjtxListenerPort, 2237, 2238);
    // The listener port above takes its fallback from the caller, 2237. The multicast keys that
    // follow have fixed defaults.
    keyRow<bool>(s("network/listener/wsjtx/multicast/join"), L::getNetworkWsjtxMulticastJoin,
                 L::setNetworkWsjtxMulticastJoin, false, true);
    keyRow<QString>(s("network/listener/wsjtx/multicast/addr"), L::getNetworkWsjtxMulticastAddr,
                    L::setNetworkWsjtxMulticastAddr, {}, s("239.255.0.1"));
    keyRow<int>(s("network/listener/wsjtx/multicast/ttl"), L::getNetworkWsjtxMulticastTTL,
                L::setNetworkWsjtxMulticastTTL, 0, 2);
    const QString addrs = s("127.0.0.1:2238 192.168.1.5:9000");
    // The same space-separated two-address string serves every forwarding and notification key
    // below. Each is checked under its own key.
    keyRow<QString>(s("network/forwarder/wsjtx/addrs"), L::getNetworkWsjtxForwardAddrs,
                    L::setNetworkWsjtxForwardAddrs, {}, addrs);
    keyRow<QString>(s("network/notif/log/qso/addrs"), L::getNetworkNotifQSOAdiAddrs,
                    L::setNetworkNotifQSOAdiAddrs, {}, addrs);
    keyRow<QString>(s("network/notif/dxc/spot/addrs"), L::getNetworkNotifDXSpotAddrs,
                    L::setNetworkNotifDXSpotAddrs, {}, addrs);
    keyRow<QString>(s("network/notif/wsjtx/cqspot/addrs"), L::getNetworkNotifWSJTXCQSpotAddrs,
                    L::setNetworkNotifWSJTXCQSpotAddrs, {}, addrs);
    keyRow<QString>(s("network/notif/alerts/spot/addrs"), L::getNetworkNotifSpotAlertAddrs,
                    L::setNetworkNotifSpotAlertAddrs, {}, addrs);
    keyRow<QString>(s("network/notif/rig/state/addrs"), L::getNetworkNotifRigStateAddrs,
                    L::setNetworkNotifRigStateAddrs, {}, addrs);

    // Chat, CW console, map layers
    keyRow<int>(s("chat/selectedroom"), L::getChatSelectedRoom, L::setChatSelectedRoom, 0, 3);
    keyRow<bool>(s("cwconsole/sendword"), L::getCWConsoleSendWord, L::setCWConsoleSendWord,
                 false, true);
    // Layer state is keyed "<map>/layerstate/<layer>". The map name "onlinemap" forms the first
    // part of the key, not a fixed prefix.
    keyRow<bool>(s("onlinemap/layerstate/grid"),
                 [] { return L::getMapLayerState(s("onlinemap"), s("grid")); },
                 [](const bool &v) { TUVO_STORED(L::setMapLayerState(s("onlinemap"), s("grid"), v)); }, false,
                 true);

    // Service accounts
    trimmedRow(s("services/lotw/callbook/username"), L::getLotwUsername, L::setLotwUsername);
    // This path getter takes a fallback from the caller and trims on read. " /opt/tqsl/bin/tqsl "
    // is stored with its blanks and returned without them.
    keyRow<QString>(s("services/lotw/callbook/tqsl"),
                    [] { return L::getLotwTQSLPath(s("/usr/bin/tqsl")); }, L::setLotwTQSLPath,
                    s("/usr/bin/tqsl"), s(" /opt/tqsl/bin/tqsl "), s("/opt/tqsl/bin/tqsl"),
                    s(" /opt/tqsl/bin/tqsl "));
    // These account names all follow trimmedRow: an empty default, blanks kept in the row and
    // dropped on read.
    trimmedRow(s("services/eqsl/logbook/username"), L::getEqslUsername, L::setEqslUsername);
    trimmedRow(s("services/clublog/logbook/regemail"), L::getClubLogRegEmail,
               L::setClubLogRegEmail);
    keyRow<bool>(s("services/clublog/logbook/uploadimmediately"),
                 L::getClubLogUploadImmediately, L::setClubLogUploadImmediately, false, true);
    // Only read now, to move it to the credential store: an earlier version wrote it.
    trimmedRow(s("services/clublog/apikey"), L::getLegacyClubLogApiKey,
               [](const QString &v) { RawSettings::write(s("services/clublog/apikey"), v); });
    trimmedRow(s("services/qrzcom/callbook/username"), L::getQRZUsername, L::setQRZUsername);
    // The entry with a slash checks that the list keeps "/" inside an entry.
    keyRow<QStringList>(s("services/qrzcom/logbook/apicallsigns"), L::getQRZLogbookAPICallsigns,
                        L::setQRZLogbookAPICallsigns, {}, {s("K1ABC"), s("K1ABC/P")});
    trimmedRow(s("services/hamqth/callbook/username"), L::getHamQTHUsername,
               L::setHamQTHUsername);
    // Root-address keys return a fixed address on a fresh key, and a written address must replace
    // it verbatim.
    keyRow<QString>(s("services/hamqth/callbook/rooturl"), L::getHamQTHCallbookRootURL,
                    L::setHamQTHCallbookRootURL, s("https://www.hamqth.com"), s("http://127.0.0.1:8080"));
    keyRow<QString>(s("services/qrzcom/callbook/rooturl"), L::getQRZCallbookRootURL,
                    L::setQRZCallbookRootURL, s("https://xmldata.qrz.com"), s("http://127.0.0.1:8081"));
    trimmedRow(s("services/hrdlog/logbook/regcallsign"), L::getHRDLogRegCallsign,
               L::setHRDLogRegCallsign);
    keyRow<bool>(s("services/hrdlog/logbook/onair"), L::getHRDLogOnAir, L::setHRDLogOnAir,
                 false, true);
    keyRow<QString>(s("services/cloudlog/logbook/endpoint"), L::getCloudlogEndpoint,
                    L::setCloudlogEndpoint, s("http://localhost"),
                    s("https://log.example.org/index.php"));
    keyRow<uint>(s("services/cloudlog/logbook/stationid"), L::getCloudlogStationId,
                 L::setCloudlogStationId, 0u, 7u);
    trimmedRow(s("services/vhc/chat/username"), L::getVHCChatUsername, L::setVHCChatUsername);
    keyRow<QString>(s("services/vhc/chat/host"), L::getVHCChatHost, L::setVHCChatHost,
                    s("chat.vhcnet.org"), s("127.0.0.1"));
    // The port is stored as quint16, so 23023 must come back in that type rather than as an int.
    keyRow<quint16>(s("services/vhc/chat/port"), L::getVHCChatPort, L::setVHCChatPort,
                    quint16(23000), quint16(23023));
    keyRow<QString>(s("services/potaapp/spot/activatorurl"), L::getPotaActivatorSpotsURL,
                    L::setPotaActivatorSpotsURL, s("https://api.pota.app/spot/activator"),
                    s("http://127.0.0.1:8080/spot/activator"));
    keyRow<QString>(s("services/propagation/solarbanner/rooturl"), L::getSolarBannerRootURL, L::setSolarBannerRootURL, s("https://www.hamqsl.com"),
                    s("http://127.0.0.1:8080"));
    keyRow<QString>(s("services/propagation/solardata/rooturl"), L::getSolarDataRootURL, L::setSolarDataRootURL, s("https://www.hamqsl.com"),
                    s("http://127.0.0.1:8080"));
    keyRow<QString>(s("services/propagation/aurora/rooturl"), L::getAuroraForecastRootURL, L::setAuroraForecastRootURL, s("https://services.swpc.noaa.gov"),
                    s("http://127.0.0.1:8080"));
    keyRow<QString>(s("services/propagation/muf/rooturl"), L::getMufStationsRootURL, L::setMufStationsRootURL, s("https://prop.kc2g.com"),
                    s("http://127.0.0.1:8080"));
    keyRow<QString>(s("services/propagation/dxtrend/rooturl"), L::getDxTrendRootURL, L::setDxTrendRootURL, s("https://www.dxheat.com"),
                    s("http://127.0.0.1:8080"));

    // Callbooks
    keyRow<QString>(s("callbook/primary"), [] { return L::getPrimaryCallbook(s("HamQTH")); },
                    L::setPrimaryCallbook, s("HamQTH"), s("QRZCOM"));
    // The secondary callbook, like the primary one, takes its fallback from the caller; here that
    // fallback is "none".
    keyRow<QString>(s("callbook/secondary"), [] { return L::getSecondaryCallbook(s("none")); },
                    L::setSecondaryCallbook, s("none"), s("HamQTH"));
    keyRow<QString>(s("callbook/weblookupurl"),
                    [] { return L::getCallbookWebLookupURL(s("https://a/<DXCALL>")); },
                    L::setCallbookWebLookupURL, s("https://a/<DXCALL>"), s("https://b/"));

    // Upload and download dialogs
    for (const char *service : {"clublog", "eqsl", "lotw", "hrdlog", "qrzcom", "wavelog"}) {
        // Builds one enabled flag per upload service, keyed "uploadqso/<id>/enabled", all off on a
        // fresh key.
        const QString id = s(service);
        keyRow<bool>(s("uploadqso/") + id + s("/enabled"),
                     [id] { return L::getUploadQSOEnabled(id); },
                     [id](const bool &v) { TUVO_STORED(L::setUploadQSOEnabled(id, v)); }, false, true);
    }
    keyRow<int>(s("uploadqso/filtertype"), L::getUploadQSOFilterType, L::setUploadQSOFilterType,
                0, 2);
    keyRow<QString>(s("uploadqso/lastcall"), L::getUploadQSOLastCall, L::setUploadQSOLastCall,
                    {}, s("K1ABC"));
    keyRow<QString>(s("uploadqso/lotw/last_location"), L::getUploadQSOLotwLastLocation,
                    L::setUploadQSOLotwLastLocation, {}, s("Home QTH"));
    keyRow<QString>(s("uploadqso/eqsl/last_QTHProfile"), L::getUploadQSOEqslLastQTHProfile,
                    L::setUploadQSOEqslLastQTHProfile, {}, s("Portable"));
    keyRow<bool>(s("uploadqso/eqsl/last_checkcomment"), L::getUploadQSOEqslLastCheckComment,
                 L::setUploadQSOEqslLastCheckComment, false, true);
    keyRow<bool>(s("uploadqso/eqsl/last_checkqslsmsg"), L::getUploadQSOEqslLastCheckQSLsMsg,
                 L::setUploadQSOEqslLastCheckQSLsMsg, false, true);
    // Each download service gets three keys: an enabled flag, a last date and a qsoqsl flag that
    // starts true.
    for (const char *service : {"lotw", "eqsl"}) {
        const QString id = s(service);
        keyRow<bool>(s("downloadqsl/") + id + s("/enabled"),
                     [id] { return L::getDownloadQSLEnabled(id); },
                     [id](const bool &v) { TUVO_STORED(L::setDownloadQSLEnabled(id, v)); }, false, true);
        // A fresh last date is 1900-01-01, not a null date as for the backup key.
        keyRow<QDate>(s("downloadqsl/") + id + s("/lastdate"),
                      [id] { return L::getDownloadQSLLastDate(id); },
                      [id](const QDate &v) { TUVO_STORED(L::setDownloadQSLLastDate(id, v)); },
                      QDate(1900, 1, 1), date);
        keyRow<bool>(s("downloadqsl/") + id + s("/qsoqsl"),
                     [id] { return L::getDownloadQSLQsoQsl(id); },
                     [id](const bool &v) { TUVO_STORED(L::setDownloadQSLQsoQsl(id, v)); }, true, false);
    }
    keyRow<QString>(s("downloadqsl/lotw/lastmycallsign"), L::getDownloadQSLLotwLastMyCallsign,
                    L::setDownloadQSLLotwLastMyCallsign, {}, s("K1ABC"));
    keyRow<QString>(s("downloadqsl/eqsl/lastqthprofile"), L::getDownloadQSLEqslLastQTHProfile,
                    L::setDownloadQSLEqslLastQTHProfile, {}, s("Home"));

    // QSL labels and cards
    keyRow<int>(s("qsllabel/template"), L::getQSLLabelTemplate, L::setQSLLabelTemplate, 0, 2);
    keyRow<int>(s("qsllabel/print_mode"), L::getQSLLabelPrintMode, L::setQSLLabelPrintMode, 0,
                1);
    keyRow<int>(s("qsllabel/page_size"), L::getQSLLabelPageSize, L::setQSLLabelPageSize, 7, 3);
    keyRow<int>(s("qsllabel/skip"), L::getQSLLabelSkip, L::setQSLLabelSkip, 0, 5);
    keyRow<int>(s("qsllabel/max_rows"), L::getQSLLabelMaxRows, L::setQSLLabelMaxRows, 4, 6);
    keyRow<bool>(s("qsllabel/print_borders"), L::getQSLLabelPrintBorders,
                 L::setQSLLabelPrintBorders, false, true);
    keyRow<int>(s("qsllabel/zoom"), L::getQSLLabelZoom, L::setQSLLabelZoom, 100, 150);
    // The export path takes its fallback from the caller. A written path then replaces it.
    keyRow<QString>(s("qsllabel/image_export_path"),
                    [] { return L::getQSLLabelImageExportPath(s("/home/op/Pictures")); },
                    L::setQSLLabelImageExportPath, s("/home/op/Pictures"), s("/tmp/cards"));
    keyRow<int>(s("qsllabel/custom_pagesize"), L::getQSLLabelCustomPageSize,
                L::setQSLLabelCustomPageSize, 0, 1);
    keyRow<int>(s("qsllabel/custom_cols"), L::getQSLLabelCustomCols, L::setQSLLabelCustomCols,
                3, 2);
    keyRow<int>(s("qsllabel/custom_rows"), L::getQSLLabelCustomRows, L::setQSLLabelCustomRows,
                8, 7);
    // Table of length and font-size keys that share one sample and differ only in their default.
    // Each entry becomes one double row below.
    const struct
    {
        const char *key;
        std::function<double()> get;
        std::function<void(const double &)> set;
        double defaultValue;
    } lengths[] = {
        {"qsllabel/custom_labelwidth", L::getQSLLabelCustomLabelWidth,
         L::setQSLLabelCustomLabelWidth, 70.0},
        {"qsllabel/custom_labelheight", L::getQSLLabelCustomLabelHeight,
         L::setQSLLabelCustomLabelHeight, 35.0},
        {"qsllabel/custom_topmargin", L::getQSLLabelCustomTopMargin,
         L::setQSLLabelCustomTopMargin, 0.0},
        {"qsllabel/custom_leftmargin", L::getQSLLabelCustomLeftMargin,
         L::setQSLLabelCustomLeftMargin, 0.0},
        {"qsllabel/custom_hspacing", L::getQSLLabelCustomHSpacing, L::setQSLLabelCustomHSpacing,
         0.0},
        {"qsllabel/custom_vspacing", L::getQSLLabelCustomVSpacing, L::setQSLLabelCustomVSpacing,
         0.0},
        {"qsllabel/card_width", L::getQSLLabelCardWidth, L::setQSLLabelCardWidth, 140.0},
        {"qsllabel/card_height", L::getQSLLabelCardHeight, L::setQSLLabelCardHeight, 90.0},
        {"qsllabel/card_gap", L::getQSLLabelCardGap, L::setQSLLabelCardGap, 2.0},
        {"qsllabel/card_label_width", L::getQSLLabelCardLabelWidth,
         L::setQSLLabelCardLabelWidth, 70.0},
        {"qsllabel/card_label_height", L::getQSLLabelCardLabelHeight,
         L::setQSLLabelCardLabelHeight, 35.0},
        {"qsllabel/card_label_offset_x", L::getQSLLabelCardLabelOffsetX,
         L::setQSLLabelCardLabelOffsetX, 5.0},
        {"qsllabel/card_label_offset_y", L::getQSLLabelCardLabelOffsetY,
         L::setQSLLabelCardLabelOffsetY, 5.0},
        {"qsllabel/font_size_callsign", L::getQSLLabelFontSizeCallsign,
         L::setQSLLabelFontSizeCallsign, 14.0},
        {"qsllabel/font_size_header", L::getQSLLabelFontSizeHeader,
         L::setQSLLabelFontSizeHeader, 7.0},
        {"qsllabel/font_size_data", L::getQSLLabelFontSizeData, L::setQSLLabelFontSizeData, 8.0},
        {"qsllabel/font_size_to_radio", L::getQSLLabelFontSizeToRadio,
         L::setQSLLabelFontSizeToRadio, 7.5},
    };
    // 12.25 is 12 plus a quarter and exactly representable in binary, so the exact comparison of
    // doubles cannot fail through rounding.
    for (const auto &length : lengths)
        keyRow<double>(s(length.key), length.get, length.set, length.defaultValue, 12.25);
    keyRow<bool>(s("qsllabel/card_label_opaque_background"),
                 L::getQSLLabelCardLabelOpaqueBackground,
                 L::setQSLLabelCardLabelOpaqueBackground, true, false);
    // The colour is stored as "#AARRGGBB", with alpha first. Alpha 0x78, then red 0x12, green 0x34
    // and blue 0x56 give "#78123456".
    keyRow<QColor>(s("qsllabel/card_label_background_color"),
                   L::getQSLLabelCardLabelBackgroundColor,
                   L::setQSLLabelCardLabelBackgroundColor, QColor(Qt::white),
                   QColor(0x12, 0x34, 0x56, 0x78), QColor(0x12, 0x34, 0x56, 0x78),
                   s("#78123456"));
    // A fresh key gives a null image. The written image must read back equal, both straight away
    // and after the cache is cleared.
    keyRow<QImage>(s("qsllabel/card_background_image"), L::getQSLLabelCardBackgroundImage,
                   L::setQSLLabelCardBackgroundImage, QImage(), sampleImage());
    const struct
    {
        const char *key;
        std::function<QString()> get;
        std::function<void(const QString &)> set;
    } texts[] = {
        {"qsllabel/hdr_date", L::getQSLLabelHdrDate, L::setQSLLabelHdrDate},
        {"qsllabel/hdr_time", L::getQSLLabelHdrTime, L::setQSLLabelHdrTime},
        {"qsllabel/hdr_band", L::getQSLLabelHdrBand, L::setQSLLabelHdrBand},
        {"qsllabel/hdr_mode", L::getQSLLabelHdrMode, L::setQSLLabelHdrMode},
        {"qsllabel/hdr_qsl", L::getQSLLabelHdrQSL, L::setQSLLabelHdrQSL},
        {"qsllabel/extra_column", L::getQSLLabelExtraColumn, L::setQSLLabelExtraColumn},
        {"qsllabel/extra_column_header", L::getQSLLabelExtraColumnHeader,
         L::setQSLLabelExtraColumnHeader},
        {"qsllabel/to_radio_text", L::getQSLLabelToRadioText, L::setQSLLabelToRadioText},
        {"qsllabel/footerleft", L::getQSLLabelFooterLeft, L::setQSLLabelFooterLeft},
        {"qsllabel/sans_font", L::getQSLLabelSansFont, L::setQSLLabelSansFont},
        {"qsllabel/mono_font", L::getQSLLabelMonoFont, L::setQSLLabelMonoFont},
    };
    // These label texts keep their blanks and comma on reading, unlike the trimmed keys: readBack
    // equals the sample " Ünïcode, text ".
    for (const auto &text : texts)
        keyRow<QString>(s(text.key), text.get, text.set, QString(), s(" Ünïcode, text "));
    keyRow<QString>(s("qsllabel/date_format"), L::getQSLLabelDateFormat,
                    L::setQSLLabelDateFormat, s("yyyy-MM-dd"), s("dd.MM.yy"));
    keyRow<QString>(s("qsllabel/footerright"), L::getQSLLabelFooterRight,
                    L::setQSLLabelFooterRight, s("TNX & 73"), s("PSE QSL"));
    // Qt::darkBlue is red 0, green 0, blue 128 at full alpha, so the row must hold "#ff000080".
    keyRow<QColor>(s("qsllabel/text_color"), L::getQSLLabelTextColor, L::setQSLLabelTextColor,
                   QColor(Qt::black), QColor(Qt::darkBlue), QColor(Qt::darkBlue),
                   s("#ff000080"));
}

// For one row: clear the key and check the fresh default, then write the sample. It then checks
// that exactly one row was added under this key and reads back, checks the raw text when given,
// and reads again after clearing the cache.
void TestLogParamKeys::everyKey()
{
    QFETCH(QString, key);
    QFETCH(Reader, read);
    QFETCH(Writer, write);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, sample);
    QFETCH(QVariant, readBack);
    QFETCH(QString, rawText);

    // The key may already hold a value in the table, so it is removed first. The row count check
    // below depends on the key being absent.
    QVERIFY(RawSettings::remove(key));
    // Without this, a value cached by an earlier write could answer instead of the getter's
    // default.
    LogParam::clearCache();
    QCOMPARE(read(), defaultValue);

    const int rows = RawSettings::count();
    write(sample);
    QVERIFY2(RawSettings::exists(key), "written under another key");
    // A setter that also wrote a second key would raise the count by two. One that wrote under a
    // different spelling would fail the check above.
    QCOMPARE(RawSettings::count(), rows + 1);
    // This read straight after writing may come from the cache. The read after clearing the cache
    // must agree with it.
    QCOMPARE(read(), readBack);
    // Only rows that set rawText check the stored text, such as the trimmed keys, which keep their
    // blanks in the row.
    if (!rawText.isNull())
        QCOMPARE(RawSettings::value(key).toString(), rawText);

    // Read again from the table rather than from the cache.
    LogParam::clearCache();
    QCOMPARE(read(), readBack);
}

void TestLogParamKeys::removers_data()
{
    // In each row, write sets up the keys and remove runs the remover under test. Afterwards the
    // removed keys must be gone and the kept keys must remain.
    QTest::addColumn<Action>("write");
    QTest::addColumn<Action>("remove");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("kept");

    using L = LogParam;
    // Only the dupe date goes. The dupe type, written in the same step under the same "contest/"
    // prefix, stays.
    QTest::newRow("contest dupe date")
        << Action([] {
               TUVO_STORED(L::setContestDupeDate(QDateTime::currentDateTimeUtc()));
               TUVO_STORED(L::setContestDupeType(2));
           })
        << Action(L::removeContestDupeDate) << QStringList{s("contest/dupeDate")}
        << QStringList{s("contest/dupetype")};
    // "contest/seqnotype" starts with "contest/seqno", so a remover matching that shorter prefix
    // would also drop the type. Listing the type as kept catches that, while both the single and
    // per-band serial numbers must go.
    QTest::newRow("contest serial numbers")
        << Action([] {
               TUVO_STORED(L::setContestSeqno(4, QString()));
               TUVO_STORED(L::setContestSeqno(9, s("40m")));
               TUVO_STORED(L::setContestSeqnoType(2));
           })
        << Action(L::removeContestSeqnos)
        << QStringList{s("contest/seqnos/single"), s("contest/seqnos/40m")}
        << QStringList{s("contest/seqnotype")};
    // The band-map widget list is removed, while the dark-mode key beside it under "mainwindow/"
    // survives.
    QTest::newRow("main window band maps")
        << Action([] {
               TUVO_STORED(L::setMainWindowBandmapWidgets(s("bm2")));
               TUVO_STORED(L::setMainWindowDarkMode(1));
           })
        << Action(L::removeMainWindowBandmapWidgets)
        << QStringList{s("mainwindow/bandmapwidgets")} << QStringList{s("mainwindow/darkmode")};
    QTest::newRow("trend continent")
        << Action([] {
               TUVO_STORED(L::setDXCTrendContinent(s("AF")));
               TUVO_STORED(L::setDXCLastServer(s("x:1")));
           })
        << Action(L::removeDXCTrendContinent) << QStringList{s("dxc/trendContinent")}
        << QStringList{s("dxc/lastserver")};
    // Two removers run in one action: the encrypted passwords and the source platform go, while
    // the log id written alongside stays.
    QTest::newRow("credential pack")
        << Action([] {
               TUVO_STORED(L::setEncryptedPasswords("UE1HUg=="));
               TUVO_STORED(L::setSourcePlatform(s("Windows")));
               TUVO_STORED(L::setLogId(s("{1}")));
           })
        << Action([] {
               TUVO_STORED(L::removeEncryptedPasswords());
               TUVO_STORED(L::removeSourcePlatform());
           })
        << QStringList{s("security/encryptedpasswords"), s("sourceplatform")}
        << QStringList{s("logid")};
    // "bandmap/bm30/..." also begins with "bandmap/bm3", so removing widget bm3 must match only
    // its own subtree. The spot aging and per-band zoom of bm3 go, while bm30 and the guide key
    // survive.
    QTest::newRow("band-map panel")
        << Action([] {
               TUVO_STORED(L::setBandmapSpotAging(s("bm3"), 5));
               TUVO_STORED(L::setBandmapZoom(s("bm3"), s("6m"), 2));
               TUVO_STORED(L::setBandmapSpotAging(s("bm30"), 5));
               TUVO_STORED(L::setBandmapGuideEnabled(true));
           })
        << Action([] { TUVO_STORED(L::removeBandmapWidget(s("bm3"))); })
        << QStringList{s("bandmap/bm3/spotaging"), s("bandmap/bm3/6m/zoom")}
        << QStringList{s("bandmap/bm30/spotaging"), s("bandmap/guide/enabled")};
    // Id "aab" starts with "aa", so removing state "aa" must match the whole id and leave "aab" in
    // place.
    QTest::newRow("recovery state")
        << Action([] {
               TUVO_STORED(L::setAdifRecoveryState(s("aa"), AdifRecoveryState()));
               TUVO_STORED(L::setAdifRecoveryState(s("aab"), AdifRecoveryState()));
           })
        << Action([] { TUVO_STORED(L::removeAdifRecoveryState(s("aa"))); })
        << QStringList{s("adifrecovery/state/aa")} << QStringList{s("adifrecovery/state/aab")};
}

// Keys are not cleared beforehand. Instead every key, removed or kept, is checked to exist after
// the write, so a missing write fails here rather than passing as a removal.
void TestLogParamKeys::removers()
{
    QFETCH(Action, write);
    QFETCH(Action, remove);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, kept);

    write();
    for (const QString &key : removed + kept)
        QVERIFY2(RawSettings::exists(key), qPrintable(key));
    remove();
    for (const QString &key : removed)
        QVERIFY2(!RawSettings::exists(key), qPrintable(key));
    for (const QString &key : kept)
        QVERIFY2(RawSettings::exists(key), qPrintable(key));
}

void TestLogParamKeys::colourFallbacks()
{
    // An invalid QColor is still accepted, but what is stored is opaque black, "#ff000000", and
    // reading returns Qt::black.
    QVERIFY(LogParam::setQSLLabelTextColor(QColor()));
    QCOMPARE(RawSettings::value(s("qsllabel/text_color")).toString(), s("#ff000000"));
    QCOMPARE(LogParam::getQSLLabelTextColor(), QColor(Qt::black));

    // The background colour falls back to opaque white, "#ffffffff", for the same invalid input.
    QVERIFY(LogParam::setQSLLabelCardLabelBackgroundColor(QColor()));
    QCOMPARE(RawSettings::value(s("qsllabel/card_label_background_color")).toString(),
             s("#ffffffff"));
    QCOMPARE(LogParam::getQSLLabelCardLabelBackgroundColor(), QColor(Qt::white));
}

void TestLogParamKeys::cardImageRoundTripAndClear()
{
    const QImage image = sampleImage();
    QVERIFY(LogParam::setQSLLabelCardBackgroundImage(image));
    const QString key = s("qsllabel/card_background_image");
    // The image is kept as a text row holding base64 of a PNG. Decoding it the same way here
    // yields an image of the original 3 by 2 size.
    QCOMPARE(RawSettings::type(key), s("text"));
    const QImage stored = QImage::fromData(
        QByteArray::fromBase64(RawSettings::value(key).toString().toLatin1()), "PNG");
    QCOMPARE(stored.size(), image.size());

    // Cleared so that the getter decodes from the stored text rather than returning the image just
    // written.
    LogParam::clearCache();
    const QImage readBack = LogParam::getQSLLabelCardBackgroundImage();
    QCOMPARE(readBack.size(), image.size());
    // Both the opaque pixel (1,1) and the half-transparent pixel (0,0) must match, so colour and
    // alpha survive the PNG round trip.
    QCOMPARE(readBack.pixelColor(1, 1), image.pixelColor(1, 1));
    QCOMPARE(readBack.pixelColor(0, 0), image.pixelColor(0, 0));

    // Writing a null image turns the row into a null value rather than deleting it, and the getter
    // then returns a null image.
    QVERIFY(LogParam::setQSLLabelCardBackgroundImage(QImage()));
    QCOMPARE(RawSettings::type(key), s("null"));
    QVERIFY(LogParam::getQSLLabelCardBackgroundImage().isNull());
}

void TestLogParamKeys::bandmapZoomComesBackRaw()
{
    // A fresh key returns the fallback unchanged, including its qint64 type, so callers get back
    // the type they passed in.
    const QVariant fallback = QVariant::fromValue(qint64(8));
    const QVariant fresh = LogParam::getBandmapZoom(s("bm9"), s("2m"), fallback);
    QCOMPARE(fresh.metaType(), QMetaType::fromType<qint64>());
    QCOMPARE(fresh, fallback);

    // Once saved, the value comes back as a QString, not as the int that was written. toInt
    // recovers 3.
    QVERIFY(LogParam::setBandmapZoom(s("bm9"), s("2m"), 3));
    const QVariant saved = LogParam::getBandmapZoom(s("bm9"), s("2m"), fallback);
    QCOMPARE(saved.metaType(), QMetaType::fromType<QString>());
    QCOMPARE(saved.toInt(), 3);
}

// The key test ignores letter case but needs the whole key. A longer key, a different key and an
// empty one do not match.
void TestLogParamKeys::tqslPathKeyInAnyCase_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << s("services/lotw/callbook/tqsl") << true;
    QTest::newRow("mixed case") << s("Services/LoTW/Callbook/TQSL") << true;
    QTest::newRow("longer") << s("services/lotw/callbook/tqsl2") << false;
    QTest::newRow("other key") << s("services/lotw/callbook/username") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestLogParamKeys::tqslPathKeyInAnyCase()
{
    QFETCH(QString, key);
    QFETCH(bool, matches);
    QCOMPARE(LogParam::isLotwTQSLPathKey(key), matches);
}

// Only the stored text is checked, read straight from the row with RawSettings.
void TestLogParamKeys::sourcePlatformIsWrittenOnly()
{
    QVERIFY(LogParam::setSourcePlatform(s("MacOS")));
    QCOMPARE(RawSettings::value(s("sourceplatform")).toString(), s("MacOS"));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLogParamKeys)
#include "tst_logparamkeys.moc"
