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
    static bool setLogId(const QString &logId);
    static QDate getLastBackupDate();
    static bool setLastBackupDate(const QDate &date);

    // Contest mode
    static QString getContestId();
    static bool setContestId(const QString &contestId);
    static QDateTime getContestDupeDate();
    static bool setContestDupeDate(const QDateTime &dateTime);
    static void removeContestDupeDate();
    static int getContestDupeType();
    static bool setContestDupeType(const QVariant &type);
    static QString getContestFilter();
    static bool setContestFilter(const QString &filter);
    static int getContestLinkExchangeType();
    static bool setContestLinkExchangeType(const QVariant &type);
    static int getContestSeqnoType();
    static bool setContestSeqnoType(const QVariant &type);
    // An empty band selects the one serial number shared by all bands.
    static int getContestSeqno(const QString &band);
    static bool setContestSeqno(int number, const QString &band);
    static void removeContestSeqnos();

    // Logbook panel
    static QString getLogbookBandFilter();
    static void setLogbookBandFilter(const QString &filter);
    static QString getLogbookClubFilter();
    static void setLogbookClubFilter(const QString &filter);
    static QString getLogbookCountryFilter();
    static void setLogbookCountryFilter(const QString &filter);
    static QString getLogbookModeFilter();
    static void setLogbookModeFilter(const QString &filter);
    static int getLogbookSearchType(int defaultType);
    static void setLogbookSearchType(int type);
    static QString getLogbookUserFilter();
    static void setLogbookUserFilter(const QString &filter);
    static QByteArray getLogbookMainTableState();
    static void setLogbookMainTableState(const QByteArray &state);

    // Main window
    static bool getMainWindowAlertBeep();
    static void setMainWindowAlertBeep(bool enabled);
    static QString getMainWindowBandmapWidgets();
    static void setMainWindowBandmapWidgets(const QString &widgets);
    static void removeMainWindowBandmapWidgets();
    static int getMainWindowDarkMode();
    static void setMainWindowDarkMode(int mode);
    static QByteArray getMainWindowGeometry();
    static void setMainWindowGeometry(const QByteArray &geometry);
    static QByteArray getMainWindowState();
    static void setMainWindowState(const QByteArray &state);

    // QSO-entry form
    static double getNewContactFreq();
    static void setNewContactFreq(double freqMHz);
    static QString getNewContactMode();
    static void setNewContactMode(const QString &mode);
    static QString getNewContactSubmode();
    static void setNewContactSubmode(const QString &submode);
    static double getNewContactPower();
    static void setNewContactPower(double powerW);
    static QString getNewContactPropMode();
    static void setNewContactPropMode(const QString &propMode);
    static QString getNewContactSatName();
    static void setNewContactSatName(const QString &satName);
    static QString getNewContactQSLVia();
    static void setNewContactQSLVia(const QString &qslVia);
    static QString getNewContactQslSent();
    static void setNewContactQslSent(const QString &status);
    static QString getNewContactLotwQslSent();
    static void setNewContactLotwQslSent(const QString &status);
    static QString getNewContactEqslQslSent();
    static void setNewContactEqslQslSent(const QString &status);
    static int getNewContactTabIndex();
    static void setNewContactTabIndex(int index);
    static bool getNewContactTabsExpand();
    static void setNewContactTabsExpand(bool expand);

    // DXCC confirmation rules
    static bool getDxccConfirmedByLotw();
    static bool setDxccConfirmedByLotw(bool enabled);
    static bool getDxccConfirmedByPaper();
    static bool setDxccConfirmedByPaper(bool enabled);
    static bool getDxccConfirmedByEqsl();
    static bool setDxccConfirmedByEqsl(bool enabled);

    // Status colours: status name to colour text
    static QVariantMap getQSOStatusColors();
    static void setQSOStatusColors(const QVariantMap &colors);

    // Import and export
    static QString getImportQslSentStatusPaper();
    static void setImportQslSentStatusPaper(const QString &status);
    static QString getImportQslSentStatusLotw();
    static void setImportQslSentStatusLotw(const QString &status);
    static QString getImportQslSentStatusEqsl();
    static void setImportQslSentStatusEqsl(const QString &status);
    static QString getImportQslSentStatusDcl();
    static void setImportQslSentStatusDcl(const QString &status);
    static QSet<int> getExportAdiColumns(const QString &setName, const QSet<int> &defaultColumns);
    static void setExportAdiColumns(const QString &setName, const QSet<int> &columns);

    // Start-up ADI recovery
    static QList<AdifRecoveryConfig> getAdifRecoveryConfigs();
    static void setAdifRecoveryConfigs(const QList<AdifRecoveryConfig> &configs);
    static AdifRecoveryState getAdifRecoveryState(const QString &stateKey);
    static void setAdifRecoveryState(const QString &stateKey, const AdifRecoveryState &state);
    static void removeAdifRecoveryState(const QString &stateKey);
    static QString getAdifRecoveryQslSentStatusPaper();
    static void setAdifRecoveryQslSentStatusPaper(const QString &status);
    static QString getAdifRecoveryQslSentStatusLotw();
    static void setAdifRecoveryQslSentStatusLotw(const QString &status);
    static QString getAdifRecoveryQslSentStatusEqsl();
    static void setAdifRecoveryQslSentStatusEqsl(const QString &status);
    static QString getAdifRecoveryQslSentStatusDcl();
    static void setAdifRecoveryQslSentStatusDcl(const QString &status);

    // Club lists
    static QStringList getEnabledMemberlists();
    static void setEnabledMemberlists(const QStringList &lists);

    // Reference-list dates; the key is one of the "LOV/last_..._update" keys of the lists.
    static QDate getLOVLastUpdate(const QString &key);
    static bool setLOVLastUpdate(const QString &key, const QVariant &value);
    // Reference-list addresses; the key is one of the "LOV/..._url" keys of the lists. Each
    // defaults to the public provider of its list, or to empty (the list is not downloaded)
    // where none publishes it.
    static QString getLOVSourceUrl(const QString &key);
    static bool setLOVSourceUrl(const QString &key, const QString &url);

    // Credential pack. The container arrives Base64-encoded and is stored encoded once more.
    static QByteArray getEncryptedPasswords();
    static bool setEncryptedPasswords(const QByteArray &container);
    static void removeEncryptedPasswords();
    static bool setSourcePlatform(const QString &platform);
    static void removeSourcePlatform();

    // DX-cluster panel
    static bool getDXCAutoconnect();
    static void setDXCAutoconnect(bool enabled);
    static bool getDXCKeepQSOs();
    static void setDXCKeepQSOs(bool enabled);
    static QString getDXCLastServer();
    static void setDXCLastServer(const QString &server);
    static QStringList getDXCServerList();
    static void setDXCServerList(const QStringList &servers);
    static int getDXCConsoleFontSize();
    static void setDXCConsoleFontSize(int size);
    static QByteArray getDXCDXTableState();
    static void setDXCDXTableState(const QByteArray &state);
    static QByteArray getDXCToAllTableState();
    static void setDXCToAllTableState(const QByteArray &state);
    static QByteArray getDXCWCYTableState();
    static void setDXCWCYTableState(const QByteArray &state);
    static QByteArray getDXCWWVTableState();
    static void setDXCWWVTableState(const QByteArray &state);
    static QString getDXCTrendContinent(const QString &defaultContinent);
    static bool setDXCTrendContinent(const QString &continent);
    static void removeDXCTrendContinent();
    static QStringList getDXCFilterExcludedBands();
    static void setDXCFilterExcludedBands(const QStringList &bands);
    static QString getDXCFilterDXContRegExp();
    static void setDXCFilterDXContRegExp(const QString &pattern);
    static QString getDXCFilterSpotterContRegExp();
    static void setDXCFilterSpotterContRegExp(const QString &pattern);
    static QString getDXCFilterDXModeRegExp();
    static void setDXCFilterDXModeRegExp(const QString &pattern);
    static uint getDXCFilterDXDxccStatus();
    static void setDXCFilterDXDxccStatus(uint statusBits);
    static QStringList getDXCFilterDXMemberLists();
    static void setDXCFilterDXMemberLists(const QStringList &lists);
    static bool getDXCFilterDedup();
    static void setDXCFilterDedup(bool enabled);
    static int getDXCFilterDedupFreq(int defaultFreq);
    static void setDXCFilterDedupFreq(int freq);
    static int getDXCFilterDedupTime(int defaultTime);
    static void setDXCFilterDedupTime(int time);

    // Band-map panels, keyed by the panel's widget id
    static int getBandmapSpotAging(const QString &widgetId);
    static bool setBandmapSpotAging(const QString &widgetId, int aging);
    static bool getBandmapCenterRX(const QString &widgetId);
    static bool setBandmapCenterRX(const QString &widgetId, bool enabled);
    static bool getBandmapShowEmergency(const QString &widgetId);
    static bool setBandmapShowEmergency(const QString &widgetId, bool enabled);
    static bool getBandmapShowIBP(const QString &widgetId);
    static bool setBandmapShowIBP(const QString &widgetId, bool enabled);
    static double getBandmapScrollFreq(const QString &widgetId, const QString &band);
    static bool setBandmapScrollFreq(const QString &widgetId, const QString &band, double freqMHz);
    // Returns the stored text as it is, or defaultZoom unchanged; the caller converts it.
    static QVariant getBandmapZoom(const QString &widgetId, const QString &band,
                                   const QVariant &defaultZoom);
    static bool setBandmapZoom(const QString &widgetId, const QString &band, const QVariant &zoom);
    static QStringList getBandmapWidgetIds();
    static void removeBandmapWidget(const QString &widgetId);

    // Band-map guide
    static bool getBandmapGuideEnabled();
    static bool setBandmapGuideEnabled(bool enabled);
    static QString getBandmapGuideCurrentProfile();
    static bool setBandmapGuideCurrentProfile(const QString &profileName);
    static QString getBandmapGuideProfiles();
    static bool setBandmapGuideProfiles(const QString &profiles);

    // Alert panel
    static int getAlertAging();
    static void setAlertAging(int aging);
    static QByteArray getAlertWidgetState();
    static void setAlertWidgetState(const QByteArray &state);

    // WSJT-X panel
    static QString getWsjtxFilterContRegExp();
    static void setWsjtxFilterContRegExp(const QString &pattern);
    static int getWsjtxFilterDistance();
    static void setWsjtxFilterDistance(int distance);
    static uint getWsjtxFilterDxccStatus();
    static void setWsjtxFilterDxccStatus(uint statusBits);
    static int getWsjtxFilterSNR();
    static void setWsjtxFilterSNR(int snr);
    static QStringList getWsjtxFilterMemberLists();
    static void setWsjtxFilterMemberLists(const QStringList &lists);
    static bool getWsjtxOutputColorCQSpot();
    static void setWsjtxOutputColorCQSpot(bool enabled);
    static QByteArray getWsjtxWidgetState();
    static void setWsjtxWidgetState(const QByteArray &state);

    // Network link and notifications
    static int getNetworkWsjtxListenerPort(int defaultPort);
    static void setNetworkWsjtxListenerPort(int port);
    static bool getNetworkWsjtxMulticastJoin();
    static void setNetworkWsjtxMulticastJoin(bool enabled);
    static QString getNetworkWsjtxMulticastAddr();
    static void setNetworkWsjtxMulticastAddr(const QString &address);
    static int getNetworkWsjtxMulticastTTL();
    static void setNetworkWsjtxMulticastTTL(int ttl);
    static QString getNetworkWsjtxForwardAddrs();
    // The address the fldigi logging server listens on; empty: this computer only.
    static QString getNetworkFldigiListenerAddr();
    static void setNetworkFldigiListenerAddr(const QString &address);
    static void setNetworkWsjtxForwardAddrs(const QString &addresses);
    static QString getNetworkNotifQSOAdiAddrs();
    static void setNetworkNotifQSOAdiAddrs(const QString &addresses);
    static QString getNetworkNotifDXSpotAddrs();
    static void setNetworkNotifDXSpotAddrs(const QString &addresses);
    static QString getNetworkNotifWSJTXCQSpotAddrs();
    static void setNetworkNotifWSJTXCQSpotAddrs(const QString &addresses);
    static QString getNetworkNotifSpotAlertAddrs();
    static void setNetworkNotifSpotAlertAddrs(const QString &addresses);
    static QString getNetworkNotifRigStateAddrs();
    static void setNetworkNotifRigStateAddrs(const QString &addresses);

    // Chat panel and CW console
    static int getChatSelectedRoom();
    static void setChatSelectedRoom(int room);
    static bool getCWConsoleSendWord();
    static void setCWConsoleSendWord(bool enabled);

    // Map page layers
    static bool getMapLayerState(const QString &mapId, const QString &layer);
    static void setMapLayerState(const QString &mapId, const QString &layer, bool enabled);
    static QStringList getMapLayerStateKeys(const QString &mapId);
    // Tile address template of the map pages ({z}, {x}, {y}); empty: the public servers.
    static QString getMapTileUrl();
    static void setMapTileUrl(const QString &urlTemplate);

    // Service accounts (passwords live in the credential store, not here)
    static QString getLotwUsername();
    static void setLotwUsername(const QString &username);
    static QString getLotwTQSLPath(const QString &defaultPath);
    static void setLotwTQSLPath(const QString &path);
    static bool isLotwTQSLPathKey(const QString &key);
    static QString getEqslUsername();
    static void setEqslUsername(const QString &username);
    static QString getClubLogRegEmail();
    static void setClubLogRegEmail(const QString &email);
    static bool getClubLogUploadImmediately();
    static void setClubLogUploadImmediately(bool enabled);
    // The Club Log application key as earlier versions kept it here, in clear; it now lives in
    // the credential store (ClubLogBase). Read only to move it there once, then removed. A
    // secret: read without its value reaching the debug log. Empty when there is none.
    static QString getLegacyClubLogApiKey();
    // True when no such row is left.
    static bool removeLegacyClubLogApiKey();
    static QString getQRZUsername();
    static void setQRZUsername(const QString &username);
    static QStringList getQRZLogbookAPICallsigns();
    static void setQRZLogbookAPICallsigns(const QStringList &callsigns);
    static QString getHamQTHUsername();
    static void setHamQTHUsername(const QString &username);
    // Site roots of the callbooks' XML interfaces (scheme and host, no path): the public HTTPS
    // hosts unless set otherwise, as tests do.
    static QString getHamQTHCallbookRootURL();
    static void setHamQTHCallbookRootURL(const QString &url);
    static QString getQRZCallbookRootURL();
    static void setQRZCallbookRootURL(const QString &url);
    static QString getHRDLogRegCallsign();
    static void setHRDLogRegCallsign(const QString &callsign);
    static bool getHRDLogOnAir();
    static void setHRDLogOnAir(bool enabled);
    static QString getCloudlogEndpoint();
    static void setCloudlogEndpoint(const QString &endpoint);
    static uint getCloudlogStationId();
    static void setCloudlogStationId(uint stationId);
    static QString getVHCChatUsername();
    static void setVHCChatUsername(const QString &username);
    // Address of the chat service; the public server unless set (tests point it at 127.0.0.1).
    static QString getVHCChatHost();
    static void setVHCChatHost(const QString &host);
    static quint16 getVHCChatPort();
    static void setVHCChatPort(quint16 port);
    // Address of the POTA service's list of current activator spots.
    static QString getPotaActivatorSpotsURL();
    static void setPotaActivatorSpotsURL(const QString &url);
    // Site roots (scheme and host, no path) of the propagation downloads: the solar banner, the
    // solar XML, the aurora forecast, the MUF stations and the DX trends. The public services
    // unless set otherwise, as tests do.
    static QString getSolarBannerRootURL();
    static void setSolarBannerRootURL(const QString &url);
    static QString getSolarDataRootURL();
    static void setSolarDataRootURL(const QString &url);
    static QString getAuroraForecastRootURL();
    static void setAuroraForecastRootURL(const QString &url);
    static QString getMufStationsRootURL();
    static void setMufStationsRootURL(const QString &url);
    static QString getDxTrendRootURL();
    static void setDxTrendRootURL(const QString &url);

    // Callbooks
    static QString getPrimaryCallbook(const QString &defaultCallbook);
    static void setPrimaryCallbook(const QString &callbook);
    static QString getSecondaryCallbook(const QString &defaultCallbook);
    static void setSecondaryCallbook(const QString &callbook);
    static QString getCallbookWebLookupURL(const QString &defaultUrl);
    static void setCallbookWebLookupURL(const QString &url);

    // Upload dialog; service is "clublog", "eqsl", "lotw", "hrdlog", "qrzcom" or "wavelog"
    static bool getUploadQSOEnabled(const QString &service);
    static void setUploadQSOEnabled(const QString &service, bool enabled);
    static int getUploadQSOFilterType();
    static void setUploadQSOFilterType(int type);
    static QString getUploadQSOLastCall();
    static void setUploadQSOLastCall(const QString &callsign);
    static QString getUploadQSOLotwLastLocation();
    static void setUploadQSOLotwLastLocation(const QString &location);
    static QString getUploadQSOEqslLastQTHProfile();
    static void setUploadQSOEqslLastQTHProfile(const QString &profile);
    static bool getUploadQSOEqslLastCheckComment();
    static void setUploadQSOEqslLastCheckComment(bool checked);
    static bool getUploadQSOEqslLastCheckQSLsMsg();
    static void setUploadQSOEqslLastCheckQSLsMsg(bool checked);

    // Download dialog; service is "lotw" or "eqsl"
    static bool getDownloadQSLEnabled(const QString &service);
    static void setDownloadQSLEnabled(const QString &service, bool enabled);
    static QDate getDownloadQSLLastDate(const QString &service);
    static void setDownloadQSLLastDate(const QString &service, const QDate &date);
    static bool getDownloadQSLQsoQsl(const QString &service);
    static void setDownloadQSLQsoQsl(const QString &service, bool enabled);
    static QString getDownloadQSLLotwLastMyCallsign();
    static void setDownloadQSLLotwLastMyCallsign(const QString &callsign);
    static QString getDownloadQSLEqslLastQTHProfile();
    static void setDownloadQSLEqslLastQTHProfile(const QString &profile);

    // QSL labels and cards: page layout and printing
    static int getQSLLabelTemplate();
    static void setQSLLabelTemplate(int labelTemplate);
    static int getQSLLabelPrintMode();
    static void setQSLLabelPrintMode(int mode);
    static int getQSLLabelPageSize();
    static void setQSLLabelPageSize(int pageSize);
    static int getQSLLabelSkip();
    static void setQSLLabelSkip(int skip);
    static int getQSLLabelMaxRows();
    static void setQSLLabelMaxRows(int rows);
    static bool getQSLLabelPrintBorders();
    static void setQSLLabelPrintBorders(bool enabled);
    static int getQSLLabelZoom();
    static void setQSLLabelZoom(int zoom);
    // A stored empty path also yields defaultPath.
    static QString getQSLLabelImageExportPath(const QString &defaultPath);
    static void setQSLLabelImageExportPath(const QString &path);

    // QSL labels and cards: custom label sheet
    static int getQSLLabelCustomPageSize();
    static void setQSLLabelCustomPageSize(int pageSize);
    static int getQSLLabelCustomCols();
    static void setQSLLabelCustomCols(int cols);
    static int getQSLLabelCustomRows();
    static void setQSLLabelCustomRows(int rows);
    static double getQSLLabelCustomLabelWidth();
    static void setQSLLabelCustomLabelWidth(double width);
    static double getQSLLabelCustomLabelHeight();
    static void setQSLLabelCustomLabelHeight(double height);
    static double getQSLLabelCustomTopMargin();
    static void setQSLLabelCustomTopMargin(double margin);
    static double getQSLLabelCustomLeftMargin();
    static void setQSLLabelCustomLeftMargin(double margin);
    static double getQSLLabelCustomHSpacing();
    static void setQSLLabelCustomHSpacing(double spacing);
    static double getQSLLabelCustomVSpacing();
    static void setQSLLabelCustomVSpacing(double spacing);

    // QSL labels and cards: card
    static double getQSLLabelCardWidth();
    static void setQSLLabelCardWidth(double width);
    static double getQSLLabelCardHeight();
    static void setQSLLabelCardHeight(double height);
    static double getQSLLabelCardGap();
    static void setQSLLabelCardGap(double gap);
    static double getQSLLabelCardLabelWidth();
    static void setQSLLabelCardLabelWidth(double width);
    static double getQSLLabelCardLabelHeight();
    static void setQSLLabelCardLabelHeight(double height);
    static double getQSLLabelCardLabelOffsetX();
    static void setQSLLabelCardLabelOffsetX(double offset);
    static double getQSLLabelCardLabelOffsetY();
    static void setQSLLabelCardLabelOffsetY(double offset);
    static bool getQSLLabelCardLabelOpaqueBackground();
    static void setQSLLabelCardLabelOpaqueBackground(bool opaque);
    // An invalid colour is stored, and an unreadable one read, as opaque white.
    static QColor getQSLLabelCardLabelBackgroundColor();
    static void setQSLLabelCardLabelBackgroundColor(const QColor &color);
    // A null image clears the stored image.
    static QImage getQSLLabelCardBackgroundImage();
    static void setQSLLabelCardBackgroundImage(const QImage &image);

    // QSL labels and cards: label text
    static QString getQSLLabelDateFormat();
    static void setQSLLabelDateFormat(const QString &format);
    static QString getQSLLabelHdrDate();
    static void setQSLLabelHdrDate(const QString &header);
    static QString getQSLLabelHdrTime();
    static void setQSLLabelHdrTime(const QString &header);
    static QString getQSLLabelHdrBand();
    static void setQSLLabelHdrBand(const QString &header);
    static QString getQSLLabelHdrMode();
    static void setQSLLabelHdrMode(const QString &header);
    static QString getQSLLabelHdrQSL();
    static void setQSLLabelHdrQSL(const QString &header);
    static QString getQSLLabelExtraColumn();
    static void setQSLLabelExtraColumn(const QString &column);
    static QString getQSLLabelExtraColumnHeader();
    static void setQSLLabelExtraColumnHeader(const QString &header);
    static QString getQSLLabelToRadioText();
    static void setQSLLabelToRadioText(const QString &text);
    static QString getQSLLabelFooterLeft();
    static void setQSLLabelFooterLeft(const QString &text);
    static QString getQSLLabelFooterRight();
    static void setQSLLabelFooterRight(const QString &text);
    static QString getQSLLabelSansFont();
    static void setQSLLabelSansFont(const QString &font);
    static QString getQSLLabelMonoFont();
    static void setQSLLabelMonoFont(const QString &font);
    static double getQSLLabelFontSizeCallsign();
    static void setQSLLabelFontSizeCallsign(double size);
    static double getQSLLabelFontSizeHeader();
    static void setQSLLabelFontSizeHeader(double size);
    static double getQSLLabelFontSizeData();
    static void setQSLLabelFontSizeData(double size);
    static double getQSLLabelFontSizeToRadio();
    static void setQSLLabelFontSizeToRadio(double size);
    // An invalid colour is stored, and an unreadable one read, as opaque black.
    static QColor getQSLLabelTextColor();
    static void setQSLLabelTextColor(const QColor &color);

private:
    // The generic store behind the accessors.
    static QVariant getParam(const QString &key, const QVariant &defaultValue);
    static bool setParam(const QString &key, const QVariant &value);
    static bool setParam(const QString &key, const QStringList &list);
    static QStringList getParamStringList(const QString &key, const QStringList &defaultList);
    // The distinct first path sections of the keys that begin with prefix (compared exactly).
    static QStringList getKeys(const QString &prefix);
    // Deletes every key that begins with prefix (compared exactly).
    static void removeParamGroup(const QString &prefix);
    // Deletes key itself and every key below key + "/".
    static void removeParamTree(const QString &key);

    // Byte strings are stored as their Base64 text.
    static QByteArray getByteArray(const QString &key);
    static bool setByteArray(const QString &key, const QByteArray &bytes);
    static bool setColor(const QString &key, const QColor &color, const QColor &fallback);
    static QColor getColor(const QString &key, const QColor &fallback);

    static QString serializeStringList(const QStringList &list, QChar separator, QChar escape);
    static QStringList deserializeStringList(const QString &text, QChar separator, QChar escape);
};

#endif // CORE_LOGPARAM_H
