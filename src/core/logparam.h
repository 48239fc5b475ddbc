#ifndef CORE_LOGPARAM_H
#define CORE_LOGPARAM_H

#include <QObject>
#include <QStringList>
#include <QtCore/qcontainerfwd.h>

class QColor;
class QDate;
class QDateTime;
class QImage;
struct AdifRecoveryConfig;
struct AdifRecoveryState;

// The settings of the program: one row of the table log_param per key, read and written only
// through the typed accessors below, so that every key text, value type, stored form and
// default lives here. A getter returns its default when the key has no row, the row holds NULL
// or the read fails; a stored empty text is a value and converts to false, 0, an empty list ...
// rather than to the default.
//
// Every operation is static, runs on the GUI thread and works on the default database
// connection. One lock serialises the store and its cache (the 300 most recently read values,
// plus the keys recently found without a value). Only writes and removals made through this
// class reach the cached values; the cached misses are dropped whenever the table is written
// by other means too (a migration, the developer console, another connection), so that a key
// stored there is read at once. A log open read-only takes no setting: a write or removal is
// not tried, and a setter returns false.
//
// Every setter and removal says whether the table took it, and the answer must be used: a
// change the operator made that was not stored goes back on screen and the operator is told;
// a remembered view state that was not stored gets a log line. Outside a transaction a write
// waits for another writer as long as the connection's busy time-out; several values of one
// action go into one LogWriteTransaction::store(), which does not wait at all.
class LogParam : public QObject
{
    Q_OBJECT

public:
    explicit LogParam(QObject *parent = nullptr);

    // Forgets every cached value and every cached miss. For use after the default connection
    // has been pointed at another file or the table was changed by other means.
    static void clearCache();

    // Log identity and automatic backup
    static QString getLogId();
    [[nodiscard]] static bool setLogId(const QString &logId);
    static QDate getLastBackupDate();
    [[nodiscard]] static bool setLastBackupDate(const QDate &date);

    // Contest mode
    static QString getContestId();
    [[nodiscard]] static bool setContestId(const QString &contestId);
    static QDateTime getContestDupeDate();
    [[nodiscard]] static bool setContestDupeDate(const QDateTime &dateTime);
    [[nodiscard]] static bool removeContestDupeDate();
    static int getContestDupeType();
    [[nodiscard]] static bool setContestDupeType(const QVariant &type);
    static QString getContestFilter();
    [[nodiscard]] static bool setContestFilter(const QString &filter);
    static int getContestLinkExchangeType();
    [[nodiscard]] static bool setContestLinkExchangeType(const QVariant &type);
    static int getContestSeqnoType();
    [[nodiscard]] static bool setContestSeqnoType(const QVariant &type);
    // An empty band selects the one serial number shared by all bands.
    static int getContestSeqno(const QString &band);
    [[nodiscard]] static bool setContestSeqno(int number, const QString &band);
    [[nodiscard]] static bool removeContestSeqnos();

    // Logbook panel
    static QString getLogbookBandFilter();
    [[nodiscard]] static bool setLogbookBandFilter(const QString &filter);
    static QString getLogbookClubFilter();
    [[nodiscard]] static bool setLogbookClubFilter(const QString &filter);
    static QString getLogbookCountryFilter();
    [[nodiscard]] static bool setLogbookCountryFilter(const QString &filter);
    static QString getLogbookModeFilter();
    [[nodiscard]] static bool setLogbookModeFilter(const QString &filter);
    static int getLogbookSearchType(int defaultType);
    [[nodiscard]] static bool setLogbookSearchType(int type);
    static QString getLogbookUserFilter();
    [[nodiscard]] static bool setLogbookUserFilter(const QString &filter);
    static QByteArray getLogbookMainTableState();
    [[nodiscard]] static bool setLogbookMainTableState(const QByteArray &state);

    // Main window
    static bool getMainWindowAlertBeep();
    [[nodiscard]] static bool setMainWindowAlertBeep(bool enabled);
    static QString getMainWindowBandmapWidgets();
    [[nodiscard]] static bool setMainWindowBandmapWidgets(const QString &widgets);
    [[nodiscard]] static bool removeMainWindowBandmapWidgets();
    static int getMainWindowDarkMode();
    [[nodiscard]] static bool setMainWindowDarkMode(int mode);
    static QByteArray getMainWindowGeometry();
    [[nodiscard]] static bool setMainWindowGeometry(const QByteArray &geometry);
    static QByteArray getMainWindowState();
    [[nodiscard]] static bool setMainWindowState(const QByteArray &state);

    // QSO-entry form
    static double getNewContactFreq();
    [[nodiscard]] static bool setNewContactFreq(double freqMHz);
    static QString getNewContactMode();
    [[nodiscard]] static bool setNewContactMode(const QString &mode);
    static QString getNewContactSubmode();
    [[nodiscard]] static bool setNewContactSubmode(const QString &submode);
    static double getNewContactPower();
    [[nodiscard]] static bool setNewContactPower(double powerW);
    static QString getNewContactPropMode();
    [[nodiscard]] static bool setNewContactPropMode(const QString &propMode);
    static QString getNewContactSatName();
    [[nodiscard]] static bool setNewContactSatName(const QString &satName);
    static QString getNewContactQSLVia();
    [[nodiscard]] static bool setNewContactQSLVia(const QString &qslVia);
    static QString getNewContactQslSent();
    [[nodiscard]] static bool setNewContactQslSent(const QString &status);
    static QString getNewContactLotwQslSent();
    [[nodiscard]] static bool setNewContactLotwQslSent(const QString &status);
    static QString getNewContactEqslQslSent();
    [[nodiscard]] static bool setNewContactEqslQslSent(const QString &status);
    static int getNewContactTabIndex();
    [[nodiscard]] static bool setNewContactTabIndex(int index);
    static bool getNewContactTabsExpand();
    [[nodiscard]] static bool setNewContactTabsExpand(bool expand);

    // DXCC confirmation rules
    static bool getDxccConfirmedByLotw();
    [[nodiscard]] static bool setDxccConfirmedByLotw(bool enabled);
    static bool getDxccConfirmedByPaper();
    [[nodiscard]] static bool setDxccConfirmedByPaper(bool enabled);
    static bool getDxccConfirmedByEqsl();
    [[nodiscard]] static bool setDxccConfirmedByEqsl(bool enabled);

    // Status colours: status name to colour text
    static QVariantMap getQSOStatusColors();
    [[nodiscard]] static bool setQSOStatusColors(const QVariantMap &colors);

    // Import and export
    static QString getImportQslSentStatusPaper();
    [[nodiscard]] static bool setImportQslSentStatusPaper(const QString &status);
    static QString getImportQslSentStatusLotw();
    [[nodiscard]] static bool setImportQslSentStatusLotw(const QString &status);
    static QString getImportQslSentStatusEqsl();
    [[nodiscard]] static bool setImportQslSentStatusEqsl(const QString &status);
    static QString getImportQslSentStatusDcl();
    [[nodiscard]] static bool setImportQslSentStatusDcl(const QString &status);
    static QSet<int> getExportAdiColumns(const QString &setName, const QSet<int> &defaultColumns);
    [[nodiscard]] static bool setExportAdiColumns(const QString &setName, const QSet<int> &columns);

    // Start-up ADI recovery
    static QList<AdifRecoveryConfig> getAdifRecoveryConfigs();
    [[nodiscard]] static bool setAdifRecoveryConfigs(const QList<AdifRecoveryConfig> &configs);
    static AdifRecoveryState getAdifRecoveryState(const QString &stateKey);
    [[nodiscard]] static bool setAdifRecoveryState(const QString &stateKey, const AdifRecoveryState &state);
    [[nodiscard]] static bool removeAdifRecoveryState(const QString &stateKey);
    static QString getAdifRecoveryQslSentStatusPaper();
    [[nodiscard]] static bool setAdifRecoveryQslSentStatusPaper(const QString &status);
    static QString getAdifRecoveryQslSentStatusLotw();
    [[nodiscard]] static bool setAdifRecoveryQslSentStatusLotw(const QString &status);
    static QString getAdifRecoveryQslSentStatusEqsl();
    [[nodiscard]] static bool setAdifRecoveryQslSentStatusEqsl(const QString &status);
    static QString getAdifRecoveryQslSentStatusDcl();
    [[nodiscard]] static bool setAdifRecoveryQslSentStatusDcl(const QString &status);

    // Club lists
    static QStringList getEnabledMemberlists();
    [[nodiscard]] static bool setEnabledMemberlists(const QStringList &lists);

    // Reference-list dates; the key is one of the "LOV/last_..._update" keys of the lists.
    static QDate getLOVLastUpdate(const QString &key);
    [[nodiscard]] static bool setLOVLastUpdate(const QString &key, const QVariant &value);
    // Reference-list addresses; the key is one of the "LOV/..._url" keys of the lists. Each
    // defaults to the public provider of its list, or to empty (the list is not downloaded)
    // where none publishes it.
    static QString getLOVSourceUrl(const QString &key);
    [[nodiscard]] static bool setLOVSourceUrl(const QString &key, const QString &url);

    // Credential pack. The container arrives Base64-encoded and is stored encoded once more.
    static QByteArray getEncryptedPasswords();
    [[nodiscard]] static bool setEncryptedPasswords(const QByteArray &container);
    [[nodiscard]] static bool removeEncryptedPasswords();
    [[nodiscard]] static bool setSourcePlatform(const QString &platform);
    [[nodiscard]] static bool removeSourcePlatform();

    // DX-cluster panel
    static bool getDXCAutoconnect();
    [[nodiscard]] static bool setDXCAutoconnect(bool enabled);
    static bool getDXCKeepQSOs();
    [[nodiscard]] static bool setDXCKeepQSOs(bool enabled);
    static QString getDXCLastServer();
    [[nodiscard]] static bool setDXCLastServer(const QString &server);
    static QStringList getDXCServerList();
    [[nodiscard]] static bool setDXCServerList(const QStringList &servers);
    static int getDXCConsoleFontSize();
    [[nodiscard]] static bool setDXCConsoleFontSize(int size);
    static QByteArray getDXCDXTableState();
    [[nodiscard]] static bool setDXCDXTableState(const QByteArray &state);
    static QByteArray getDXCToAllTableState();
    [[nodiscard]] static bool setDXCToAllTableState(const QByteArray &state);
    static QByteArray getDXCWCYTableState();
    [[nodiscard]] static bool setDXCWCYTableState(const QByteArray &state);
    static QByteArray getDXCWWVTableState();
    [[nodiscard]] static bool setDXCWWVTableState(const QByteArray &state);
    static QString getDXCTrendContinent(const QString &defaultContinent);
    [[nodiscard]] static bool setDXCTrendContinent(const QString &continent);
    [[nodiscard]] static bool removeDXCTrendContinent();
    static QStringList getDXCFilterExcludedBands();
    [[nodiscard]] static bool setDXCFilterExcludedBands(const QStringList &bands);
    static QString getDXCFilterDXContRegExp();
    [[nodiscard]] static bool setDXCFilterDXContRegExp(const QString &pattern);
    static QString getDXCFilterSpotterContRegExp();
    [[nodiscard]] static bool setDXCFilterSpotterContRegExp(const QString &pattern);
    static QString getDXCFilterDXModeRegExp();
    [[nodiscard]] static bool setDXCFilterDXModeRegExp(const QString &pattern);
    static uint getDXCFilterDXDxccStatus();
    [[nodiscard]] static bool setDXCFilterDXDxccStatus(uint statusBits);
    static QStringList getDXCFilterDXMemberLists();
    [[nodiscard]] static bool setDXCFilterDXMemberLists(const QStringList &lists);
    static bool getDXCFilterDedup();
    [[nodiscard]] static bool setDXCFilterDedup(bool enabled);
    static int getDXCFilterDedupFreq(int defaultFreq);
    [[nodiscard]] static bool setDXCFilterDedupFreq(int freq);
    static int getDXCFilterDedupTime(int defaultTime);
    [[nodiscard]] static bool setDXCFilterDedupTime(int time);

    // Band-map panels, keyed by the panel's widget id
    static int getBandmapSpotAging(const QString &widgetId);
    [[nodiscard]] static bool setBandmapSpotAging(const QString &widgetId, int aging);
    static bool getBandmapCenterRX(const QString &widgetId);
    [[nodiscard]] static bool setBandmapCenterRX(const QString &widgetId, bool enabled);
    static bool getBandmapShowEmergency(const QString &widgetId);
    [[nodiscard]] static bool setBandmapShowEmergency(const QString &widgetId, bool enabled);
    static bool getBandmapShowIBP(const QString &widgetId);
    [[nodiscard]] static bool setBandmapShowIBP(const QString &widgetId, bool enabled);
    static double getBandmapScrollFreq(const QString &widgetId, const QString &band);
    [[nodiscard]] static bool setBandmapScrollFreq(const QString &widgetId, const QString &band, double freqMHz);
    // Returns the stored text as it is, or defaultZoom unchanged; the caller converts it.
    static QVariant getBandmapZoom(const QString &widgetId, const QString &band,
                                   const QVariant &defaultZoom);
    [[nodiscard]] static bool setBandmapZoom(const QString &widgetId, const QString &band, const QVariant &zoom);
    static QStringList getBandmapWidgetIds();
    [[nodiscard]] static bool removeBandmapWidget(const QString &widgetId);

    // Band-map guide
    static bool getBandmapGuideEnabled();
    [[nodiscard]] static bool setBandmapGuideEnabled(bool enabled);
    static QString getBandmapGuideCurrentProfile();
    [[nodiscard]] static bool setBandmapGuideCurrentProfile(const QString &profileName);
    static QString getBandmapGuideProfiles();
    [[nodiscard]] static bool setBandmapGuideProfiles(const QString &profiles);

    // Alert panel
    static int getAlertAging();
    [[nodiscard]] static bool setAlertAging(int aging);
    static QByteArray getAlertWidgetState();
    [[nodiscard]] static bool setAlertWidgetState(const QByteArray &state);

    // WSJT-X panel
    static QString getWsjtxFilterContRegExp();
    [[nodiscard]] static bool setWsjtxFilterContRegExp(const QString &pattern);
    static int getWsjtxFilterDistance();
    [[nodiscard]] static bool setWsjtxFilterDistance(int distance);
    static uint getWsjtxFilterDxccStatus();
    [[nodiscard]] static bool setWsjtxFilterDxccStatus(uint statusBits);
    static int getWsjtxFilterSNR();
    [[nodiscard]] static bool setWsjtxFilterSNR(int snr);
    static QStringList getWsjtxFilterMemberLists();
    [[nodiscard]] static bool setWsjtxFilterMemberLists(const QStringList &lists);
    static bool getWsjtxOutputColorCQSpot();
    [[nodiscard]] static bool setWsjtxOutputColorCQSpot(bool enabled);
    static QByteArray getWsjtxWidgetState();
    [[nodiscard]] static bool setWsjtxWidgetState(const QByteArray &state);

    // Network link and notifications
    static int getNetworkWsjtxListenerPort(int defaultPort);
    [[nodiscard]] static bool setNetworkWsjtxListenerPort(int port);
    static bool getNetworkWsjtxMulticastJoin();
    [[nodiscard]] static bool setNetworkWsjtxMulticastJoin(bool enabled);
    static QString getNetworkWsjtxMulticastAddr();
    [[nodiscard]] static bool setNetworkWsjtxMulticastAddr(const QString &address);
    static int getNetworkWsjtxMulticastTTL();
    [[nodiscard]] static bool setNetworkWsjtxMulticastTTL(int ttl);
    static QString getNetworkWsjtxForwardAddrs();
    // The address the fldigi logging server listens on; empty: this computer only.
    static QString getNetworkFldigiListenerAddr();
    [[nodiscard]] static bool setNetworkFldigiListenerAddr(const QString &address);
    [[nodiscard]] static bool setNetworkWsjtxForwardAddrs(const QString &addresses);
    static QString getNetworkNotifQSOAdiAddrs();
    [[nodiscard]] static bool setNetworkNotifQSOAdiAddrs(const QString &addresses);
    static QString getNetworkNotifDXSpotAddrs();
    [[nodiscard]] static bool setNetworkNotifDXSpotAddrs(const QString &addresses);
    static QString getNetworkNotifWSJTXCQSpotAddrs();
    [[nodiscard]] static bool setNetworkNotifWSJTXCQSpotAddrs(const QString &addresses);
    static QString getNetworkNotifSpotAlertAddrs();
    [[nodiscard]] static bool setNetworkNotifSpotAlertAddrs(const QString &addresses);
    static QString getNetworkNotifRigStateAddrs();
    [[nodiscard]] static bool setNetworkNotifRigStateAddrs(const QString &addresses);

    // Chat panel and CW console
    static int getChatSelectedRoom();
    [[nodiscard]] static bool setChatSelectedRoom(int room);
    static bool getCWConsoleSendWord();
    [[nodiscard]] static bool setCWConsoleSendWord(bool enabled);

    // Map page layers
    static bool getMapLayerState(const QString &mapId, const QString &layer);
    [[nodiscard]] static bool setMapLayerState(const QString &mapId, const QString &layer, bool enabled);
    static QStringList getMapLayerStateKeys(const QString &mapId);
    // Tile address template of the map pages ({z}, {x}, {y}); empty: the public servers.
    static QString getMapTileUrl();
    [[nodiscard]] static bool setMapTileUrl(const QString &urlTemplate);

    // Service accounts (passwords live in the credential store, not here)
    static QString getLotwUsername();
    [[nodiscard]] static bool setLotwUsername(const QString &username);
    static QString getLotwTQSLPath(const QString &defaultPath);
    [[nodiscard]] static bool setLotwTQSLPath(const QString &path);
    static bool isLotwTQSLPathKey(const QString &key);
    static QString getEqslUsername();
    [[nodiscard]] static bool setEqslUsername(const QString &username);
    static QString getClubLogRegEmail();
    [[nodiscard]] static bool setClubLogRegEmail(const QString &email);
    static bool getClubLogUploadImmediately();
    [[nodiscard]] static bool setClubLogUploadImmediately(bool enabled);
    // The Club Log application key as earlier versions kept it here, in clear; it now lives in
    // the credential store (ClubLogBase). Read only to move it there once, then removed. A
    // secret: read without its value reaching the debug log. Empty when there is none.
    static QString getLegacyClubLogApiKey();
    // True when no such row is left.
    [[nodiscard]] static bool removeLegacyClubLogApiKey();
    static QString getQRZUsername();
    [[nodiscard]] static bool setQRZUsername(const QString &username);
    static QStringList getQRZLogbookAPICallsigns();
    [[nodiscard]] static bool setQRZLogbookAPICallsigns(const QStringList &callsigns);
    static QString getHamQTHUsername();
    [[nodiscard]] static bool setHamQTHUsername(const QString &username);
    // Site roots of the callbooks' XML interfaces (scheme and host, no path): the public HTTPS
    // hosts unless set otherwise, as tests do.
    static QString getHamQTHCallbookRootURL();
    [[nodiscard]] static bool setHamQTHCallbookRootURL(const QString &url);
    static QString getQRZCallbookRootURL();
    [[nodiscard]] static bool setQRZCallbookRootURL(const QString &url);
    static QString getHRDLogRegCallsign();
    [[nodiscard]] static bool setHRDLogRegCallsign(const QString &callsign);
    static bool getHRDLogOnAir();
    [[nodiscard]] static bool setHRDLogOnAir(bool enabled);
    static QString getCloudlogEndpoint();
    [[nodiscard]] static bool setCloudlogEndpoint(const QString &endpoint);
    static uint getCloudlogStationId();
    [[nodiscard]] static bool setCloudlogStationId(uint stationId);
    static QString getVHCChatUsername();
    [[nodiscard]] static bool setVHCChatUsername(const QString &username);
    // Address of the chat service; the public server unless set (tests point it at 127.0.0.1).
    static QString getVHCChatHost();
    [[nodiscard]] static bool setVHCChatHost(const QString &host);
    static quint16 getVHCChatPort();
    [[nodiscard]] static bool setVHCChatPort(quint16 port);
    // Address of the POTA service's list of current activator spots.
    static QString getPotaActivatorSpotsURL();
    [[nodiscard]] static bool setPotaActivatorSpotsURL(const QString &url);
    // Site roots (scheme and host, no path) of the propagation downloads: the solar banner, the
    // solar XML, the aurora forecast, the MUF stations and the DX trends. The public services
    // unless set otherwise, as tests do.
    static QString getSolarBannerRootURL();
    [[nodiscard]] static bool setSolarBannerRootURL(const QString &url);
    static QString getSolarDataRootURL();
    [[nodiscard]] static bool setSolarDataRootURL(const QString &url);
    static QString getAuroraForecastRootURL();
    [[nodiscard]] static bool setAuroraForecastRootURL(const QString &url);
    static QString getMufStationsRootURL();
    [[nodiscard]] static bool setMufStationsRootURL(const QString &url);
    static QString getDxTrendRootURL();
    [[nodiscard]] static bool setDxTrendRootURL(const QString &url);

    // Callbooks
    static QString getPrimaryCallbook(const QString &defaultCallbook);
    [[nodiscard]] static bool setPrimaryCallbook(const QString &callbook);
    static QString getSecondaryCallbook(const QString &defaultCallbook);
    [[nodiscard]] static bool setSecondaryCallbook(const QString &callbook);
    static QString getCallbookWebLookupURL(const QString &defaultUrl);
    [[nodiscard]] static bool setCallbookWebLookupURL(const QString &url);

    // Upload dialog; service is "clublog", "eqsl", "lotw", "hrdlog", "qrzcom" or "wavelog"
    static bool getUploadQSOEnabled(const QString &service);
    [[nodiscard]] static bool setUploadQSOEnabled(const QString &service, bool enabled);
    static int getUploadQSOFilterType();
    [[nodiscard]] static bool setUploadQSOFilterType(int type);
    static QString getUploadQSOLastCall();
    [[nodiscard]] static bool setUploadQSOLastCall(const QString &callsign);
    static QString getUploadQSOLotwLastLocation();
    [[nodiscard]] static bool setUploadQSOLotwLastLocation(const QString &location);
    static QString getUploadQSOEqslLastQTHProfile();
    [[nodiscard]] static bool setUploadQSOEqslLastQTHProfile(const QString &profile);
    static bool getUploadQSOEqslLastCheckComment();
    [[nodiscard]] static bool setUploadQSOEqslLastCheckComment(bool checked);
    static bool getUploadQSOEqslLastCheckQSLsMsg();
    [[nodiscard]] static bool setUploadQSOEqslLastCheckQSLsMsg(bool checked);

    // Download dialog; service is "lotw" or "eqsl"
    static bool getDownloadQSLEnabled(const QString &service);
    [[nodiscard]] static bool setDownloadQSLEnabled(const QString &service, bool enabled);
    static QDate getDownloadQSLLastDate(const QString &service);
    [[nodiscard]] static bool setDownloadQSLLastDate(const QString &service, const QDate &date);
    static bool getDownloadQSLQsoQsl(const QString &service);
    [[nodiscard]] static bool setDownloadQSLQsoQsl(const QString &service, bool enabled);
    static QString getDownloadQSLLotwLastMyCallsign();
    [[nodiscard]] static bool setDownloadQSLLotwLastMyCallsign(const QString &callsign);
    static QString getDownloadQSLEqslLastQTHProfile();
    [[nodiscard]] static bool setDownloadQSLEqslLastQTHProfile(const QString &profile);

    // QSL labels and cards: page layout and printing
    static int getQSLLabelTemplate();
    [[nodiscard]] static bool setQSLLabelTemplate(int labelTemplate);
    static int getQSLLabelPrintMode();
    [[nodiscard]] static bool setQSLLabelPrintMode(int mode);
    static int getQSLLabelPageSize();
    [[nodiscard]] static bool setQSLLabelPageSize(int pageSize);
    static int getQSLLabelSkip();
    [[nodiscard]] static bool setQSLLabelSkip(int skip);
    static int getQSLLabelMaxRows();
    [[nodiscard]] static bool setQSLLabelMaxRows(int rows);
    static bool getQSLLabelPrintBorders();
    [[nodiscard]] static bool setQSLLabelPrintBorders(bool enabled);
    static int getQSLLabelZoom();
    [[nodiscard]] static bool setQSLLabelZoom(int zoom);
    // A stored empty path also yields defaultPath.
    static QString getQSLLabelImageExportPath(const QString &defaultPath);
    [[nodiscard]] static bool setQSLLabelImageExportPath(const QString &path);

    // QSL labels and cards: custom label sheet
    static int getQSLLabelCustomPageSize();
    [[nodiscard]] static bool setQSLLabelCustomPageSize(int pageSize);
    static int getQSLLabelCustomCols();
    [[nodiscard]] static bool setQSLLabelCustomCols(int cols);
    static int getQSLLabelCustomRows();
    [[nodiscard]] static bool setQSLLabelCustomRows(int rows);
    static double getQSLLabelCustomLabelWidth();
    [[nodiscard]] static bool setQSLLabelCustomLabelWidth(double width);
    static double getQSLLabelCustomLabelHeight();
    [[nodiscard]] static bool setQSLLabelCustomLabelHeight(double height);
    static double getQSLLabelCustomTopMargin();
    [[nodiscard]] static bool setQSLLabelCustomTopMargin(double margin);
    static double getQSLLabelCustomLeftMargin();
    [[nodiscard]] static bool setQSLLabelCustomLeftMargin(double margin);
    static double getQSLLabelCustomHSpacing();
    [[nodiscard]] static bool setQSLLabelCustomHSpacing(double spacing);
    static double getQSLLabelCustomVSpacing();
    [[nodiscard]] static bool setQSLLabelCustomVSpacing(double spacing);

    // QSL labels and cards: card
    static double getQSLLabelCardWidth();
    [[nodiscard]] static bool setQSLLabelCardWidth(double width);
    static double getQSLLabelCardHeight();
    [[nodiscard]] static bool setQSLLabelCardHeight(double height);
    static double getQSLLabelCardGap();
    [[nodiscard]] static bool setQSLLabelCardGap(double gap);
    static double getQSLLabelCardLabelWidth();
    [[nodiscard]] static bool setQSLLabelCardLabelWidth(double width);
    static double getQSLLabelCardLabelHeight();
    [[nodiscard]] static bool setQSLLabelCardLabelHeight(double height);
    static double getQSLLabelCardLabelOffsetX();
    [[nodiscard]] static bool setQSLLabelCardLabelOffsetX(double offset);
    static double getQSLLabelCardLabelOffsetY();
    [[nodiscard]] static bool setQSLLabelCardLabelOffsetY(double offset);
    static bool getQSLLabelCardLabelOpaqueBackground();
    [[nodiscard]] static bool setQSLLabelCardLabelOpaqueBackground(bool opaque);
    // An invalid colour is stored, and an unreadable one read, as opaque white.
    static QColor getQSLLabelCardLabelBackgroundColor();
    [[nodiscard]] static bool setQSLLabelCardLabelBackgroundColor(const QColor &color);
    // A null image clears the stored image.
    static QImage getQSLLabelCardBackgroundImage();
    [[nodiscard]] static bool setQSLLabelCardBackgroundImage(const QImage &image);

    // QSL labels and cards: label text
    static QString getQSLLabelDateFormat();
    [[nodiscard]] static bool setQSLLabelDateFormat(const QString &format);
    static QString getQSLLabelHdrDate();
    [[nodiscard]] static bool setQSLLabelHdrDate(const QString &header);
    static QString getQSLLabelHdrTime();
    [[nodiscard]] static bool setQSLLabelHdrTime(const QString &header);
    static QString getQSLLabelHdrBand();
    [[nodiscard]] static bool setQSLLabelHdrBand(const QString &header);
    static QString getQSLLabelHdrMode();
    [[nodiscard]] static bool setQSLLabelHdrMode(const QString &header);
    static QString getQSLLabelHdrQSL();
    [[nodiscard]] static bool setQSLLabelHdrQSL(const QString &header);
    static QString getQSLLabelExtraColumn();
    [[nodiscard]] static bool setQSLLabelExtraColumn(const QString &column);
    static QString getQSLLabelExtraColumnHeader();
    [[nodiscard]] static bool setQSLLabelExtraColumnHeader(const QString &header);
    static QString getQSLLabelToRadioText();
    [[nodiscard]] static bool setQSLLabelToRadioText(const QString &text);
    static QString getQSLLabelFooterLeft();
    [[nodiscard]] static bool setQSLLabelFooterLeft(const QString &text);
    static QString getQSLLabelFooterRight();
    [[nodiscard]] static bool setQSLLabelFooterRight(const QString &text);
    static QString getQSLLabelSansFont();
    [[nodiscard]] static bool setQSLLabelSansFont(const QString &font);
    static QString getQSLLabelMonoFont();
    [[nodiscard]] static bool setQSLLabelMonoFont(const QString &font);
    static double getQSLLabelFontSizeCallsign();
    [[nodiscard]] static bool setQSLLabelFontSizeCallsign(double size);
    static double getQSLLabelFontSizeHeader();
    [[nodiscard]] static bool setQSLLabelFontSizeHeader(double size);
    static double getQSLLabelFontSizeData();
    [[nodiscard]] static bool setQSLLabelFontSizeData(double size);
    static double getQSLLabelFontSizeToRadio();
    [[nodiscard]] static bool setQSLLabelFontSizeToRadio(double size);
    // An invalid colour is stored, and an unreadable one read, as opaque black.
    static QColor getQSLLabelTextColor();
    [[nodiscard]] static bool setQSLLabelTextColor(const QColor &color);

private:
    // The generic store behind the accessors.
    static QVariant getParam(const QString &key, const QVariant &defaultValue);
    [[nodiscard]] static bool setParam(const QString &key, const QVariant &value);
    [[nodiscard]] static bool setParam(const QString &key, const QStringList &list);
    static QStringList getParamStringList(const QString &key, const QStringList &defaultList);
    // The distinct first path sections of the keys that begin with prefix (compared exactly).
    static QStringList getKeys(const QString &prefix);
    // Deletes every key that begins with prefix (compared exactly).
    [[nodiscard]] static bool removeParamGroup(const QString &prefix);
    // Deletes key itself and every key below key + "/".
    [[nodiscard]] static bool removeParamTree(const QString &key);

    // Byte strings are stored as their Base64 text.
    static QByteArray getByteArray(const QString &key);
    [[nodiscard]] static bool setByteArray(const QString &key, const QByteArray &bytes);
    [[nodiscard]] static bool setColor(const QString &key, const QColor &color, const QColor &fallback);
    static QColor getColor(const QString &key, const QColor &fallback);

    static QString serializeStringList(const QStringList &list, QChar separator, QChar escape);
    static QStringList deserializeStringList(const QString &text, QChar separator, QChar escape);
};

#endif // CORE_LOGPARAM_H
