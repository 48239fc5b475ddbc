#include "settingsformtables.h"

#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

namespace SettingsForm {

// The dialog's frame: the main tab widget with its eleven pages and the three inner tab widgets
// with theirs.
const QList<Widget> frameWidgets = {
    {"buttonBox", "QDialogButtonBox"},
    {"tabWidget", "QTabWidget"},
    {"stationTab", "QWidget"},
    {"equipmentTab", "QWidget"},
    {"equipmentTabWidget", "QTabWidget"},
    {"antennasTab", "QWidget"},
    {"cwTab", "QWidget"},
    {"rigsTab", "QWidget"},
    {"rotsTab", "QWidget"},
    {"callbooTab", "QWidget"},
    {"clubsTab", "QWidget"},
    {"syncQSLTab", "QWidget"},
    {"tabWidget_2", "QTabWidget"},
    {"clublogSyncQSLTab", "QWidget"},
    {"eqslSyncQSLTab", "QWidget"},
    {"hrdlogSyncQSLTab", "QWidget"},
    {"lotwSyncQSLTab", "QWidget"},
    {"qrzSyncQSLTab", "QWidget"},
    {"wavelog", "QWidget"},
    {"adifFilesSyncQSLTab", "QWidget"},
    {"othersTab", "QWidget"},
    {"chatTab", "QWidget"},
    {"tabWidget_3", "QTabWidget"},
    {"vhcTab", "QWidget"},
    {"bandsTab", "QWidget"},
    {"modesTab", "QWidget"},
    {"networkTab", "QWidget"},
    {"guiTab", "QWidget"},
    {"dangeZoneTab", "QWidget"},
};

const QList<Widget> stationWidgets = {
    {"stationProfileGroup", "QGroupBox"},
    {"stationProfilesListView", "QListView"},
    {"stationProfileNameLabel", "QLabel"},
    {"stationProfileNameEdit", "QLineEdit"},
    {"stationCallsignLabel", "QLabel"},
    {"stationCallsignEdit", "QLineEdit"},
    {"stationOperatorLabel", "QLabel"},
    {"stationOperatorEdit", "QLineEdit"},
    {"label", "QLabel"},
    {"stationOperatorCallsignEdit", "QLineEdit"},
    {"label_8", "QLabel"},
    {"label_7", "QLabel"},
    {"stationCountryCombo", "QComboBox"},
    {"stationCountyLabel", "QLabel"},
    {"stationCountyEdit", "QLineEdit"},
    {"stationITULabel", "QLabel"},
    {"stationITUEdit", "QLineEdit"},
    {"stationCQZLabel", "QLabel"},
    {"stationCQZEdit", "QLineEdit"},
    {"stationLocatorLabel", "QLabel"},
    {"stationLocatorEdit", "QLineEdit"},
    {"stationQTHLabel", "QLabel"},
    {"stationQTHEdit", "QLineEdit"},
    {"stationVUCCLabel", "QLabel"},
    {"stationVUCCEdit", "QLineEdit"},
    {"label_2", "QLabel"},
    {"stationSOTALabel", "QLabel"},
    {"stationSOTAEdit", "QLineEdit"},
    {"stationWWFFLabel", "QLabel"},
    {"stationWWFFEdit", "QLineEdit"},
    {"stationPOTALabel", "QLabel"},
    {"stationPOTAEdit", "QLineEdit"},
    {"stationSIGLabel", "QLabel"},
    {"stationSIGEdit", "QLineEdit"},
    {"stationIOTALabel", "QLabel"},
    {"stationIOTAEdit", "QLineEdit"},
    {"stationSIGInfoLabel", "QLabel"},
    {"stationSIGInfoEdit", "QLineEdit"},
    {"stationDarcDokLabel", "QLabel"},
    {"stationDarcDokEdit", "QLineEdit"},
    {"label_5", "QLabel"},
    {"stationAddProfileButton", "QPushButton"},
    {"stationDelProfileButton", "QPushButton"},
};

const QList<Widget> callbookWidgets = {
    {"groupBox_11", "QGroupBox"},
    {"groupBox_12", "QGroupBox"},
    {"primaryCallbookCombo", "QComboBox"},
    {"groupBox_13", "QGroupBox"},
    {"secondaryCallbookCombo", "QComboBox"},
    {"groupBox", "QGroupBox"},
    {"hamQthUsernameLabel", "QLabel"},
    {"hamQthUsernameEdit", "QLineEdit"},
    {"hamQthPasswordLabel", "QLabel"},
    {"hamQthPasswordEdit", "QLineEdit"},
    {"groupBox_10", "QGroupBox"},
    {"qrzUsernameLabel", "QLabel"},
    {"qrzUsernameEdit", "QLineEdit"},
    {"qrzPasswordLabel", "QLabel"},
    {"qrzPasswordEdit", "QLineEdit"},
    {"qrzNotice", "QLabel"},
    {"qrzNoticePadding", "QLabel"},
    {"groupBox_3", "QGroupBox"},
    {"webLookupURLLabel", "QLabel"},
    {"webLookupURLEdit", "QLineEdit"},
    {"webLookupURLTestButton", "QPushButton"},
};

const QList<Widget> clubsWidgets = {
    {"clubListGroup", "QGroupBox"},
};

// The eight pages of Sync & QSL: ClubLog, eQSL, HRDLog, LoTW, QRZ.com, Wavelog, Startup ADI and
// Others.
const QList<Widget> syncQslWidgets = {
    {"clublogEmailLabel", "QLabel"},
    {"clublogEmailEdit", "QLineEdit"},
    {"clublogPasswordLabel", "QLabel"},
    {"clublogPasswordEdit", "QLineEdit"},
    {"clublogApiKeyLabel", "QLabel"},
    {"clublogApiKeyEdit", "QLineEdit"},
    {"clublogUploadImmediatelyLabel", "QLabel"},
    {"clublogUploadImmediatelyCheckbox", "QCheckBox"},
    {"eqslUsernameLabel", "QLabel"},
    {"eqslUsernameEdit", "QLineEdit"},
    {"eqslPasswordLabel", "QLabel"},
    {"eqslPasswordEdit", "QLineEdit"},
    {"hrdlogCallsignLabel", "QLabel"},
    {"hrdlogCallsignEdit", "QLineEdit"},
    {"hrdlogUploadCodeLabel", "QLabel"},
    {"hrdlogUploadCodeEdit", "QLineEdit"},
    {"hrdlogOnAirLabel", "QLabel"},
    {"hrdlogOnAirCheckBox", "QCheckBox"},
    {"lotwUsernameLabel", "QLabel"},
    {"lotwUsernameEdit", "QLineEdit"},
    {"lotwPasswordLabel", "QLabel"},
    {"lotwPasswordEdit", "QLineEdit"},
    {"lotwtqslPathLabel", "QLabel"},
    {"tqslPathEdit", "QLineEdit"},
    {"tqslPathButton", "QPushButton"},
    {"tqslAutoButton", "QPushButton"},
    {"tqslVersionLabel", "QLabel"},
    {"tqslVersionValueLabel", "QLabel"},
    {"lotwTextMessage", "QLabel"},
    {"qrzApiKeyLabel", "QLabel"},
    {"qrzApiKeyEdit", "QLineEdit"},
    {"groupBox_5", "QGroupBox"},
    {"qrzCallsignApiKeyTableView", "QTableView"},
    {"qrzCallsignApiKeyAddButton", "QPushButton"},
    {"qrzCallsignApiKeyDelButton", "QPushButton"},
    {"wavelogAddQSOEndpointLabel", "QLabel"},
    {"wavelogAddQSOEndpointEdit", "QLineEdit"},
    {"wavelogApiKeyLabel", "QLabel"},
    {"wavelogApiKeyEdit", "QLineEdit"},
    {"adifRecoveryDescriptionLabel", "QLabel"},
    {"adifFileTableView", "QTableView"},
    {"adifFileAddButton", "QPushButton"},
    {"adifFileRemoveButton", "QPushButton"},
    {"adifRecoveryCustomQslGroupBox", "QGroupBox"},
    {"adifRecoveryQslSentStatusPaperLabel", "QLabel"},
    {"adifRecoveryQslSentStatusEqslLabel", "QLabel"},
    {"adifRecoveryQslSentStatusLotwLabel", "QLabel"},
    {"adifRecoveryQslSentStatusDclLabel", "QLabel"},
    {"adifRecoveryQslSentStatusPaperCombo", "QComboBox"},
    {"adifRecoveryQslSentStatusEqslCombo", "QComboBox"},
    {"adifRecoveryQslSentStatusLotwCombo", "QComboBox"},
    {"adifRecoveryQslSentStatusDclCombo", "QComboBox"},
    {"groupBox_4", "QGroupBox"},
    {"dxccConfirmedByLabel", "QLabel"},
    {"dxccConfirmedByLotwCheckBox", "QCheckBox"},
    {"dxccConfirmedByPaperCheckBox", "QCheckBox"},
    {"dxccConfirmedByEqslCheckBox", "QCheckBox"},
};

const QList<Widget> chatWidgets = {
    {"vhcUsernameLabel", "QLabel"},
    {"vhcUsernameEdit", "QLineEdit"},
    {"vhcPasswordLabel", "QLabel"},
    {"vhcPasswordEdit", "QLineEdit"},
    {"vhcSecurityNoticeLabel", "QLabel"},
};

QList<Widget> allWidgets()
{
    return frameWidgets + stationWidgets + callbookWidgets + clubsWidgets + syncQslWidgets
           + chatWidgets;
}

// The window title and the 23 page captions, in the order the retranslation sets them.
const QList<Text> frameTexts = {
    {"", "windowTitle", "Settings"},
    {"stationTab", "tabText", "Station"},
    {"antennasTab", "tabText", "Antennas"},
    {"cwTab", "tabText", "CW Keyers"},
    {"rigsTab", "tabText", "Rigs"},
    {"rotsTab", "tabText", "Rotators"},
    {"equipmentTab", "tabText", "Equipment"},
    {"callbooTab", "tabText", "Callbook"},
    {"clubsTab", "tabText", "Clubs"},
    {"clublogSyncQSLTab", "tabText", "ClubLog"},
    {"eqslSyncQSLTab", "tabText", "eQSL"},
    {"hrdlogSyncQSLTab", "tabText", "HRDLog"},
    {"lotwSyncQSLTab", "tabText", "LoTW"},
    {"qrzSyncQSLTab", "tabText", "QRZ.com"},
    {"wavelog", "tabText", "Wavelog"},
    {"adifFilesSyncQSLTab", "tabText", "Startup ADI"},
    {"othersTab", "tabText", "Others"},
    {"syncQSLTab", "tabText", "Sync && QSL"},
    {"chatTab", "tabText", "Chat"},
    {"bandsTab", "tabText", "Bands"},
    {"modesTab", "tabText", "Modes"},
    {"networkTab", "tabText", "Network"},
    {"guiTab", "tabText", "GUI"},
    {"dangeZoneTab", "tabText", "Danger Zone"},
};

// Blanks are exact: the group title begins with one, two tool tips hold a double blank, one
// ends with a blank.
const QList<Text> stationTexts = {
    {"stationProfileGroup", "title", " Profiles"},
    {"stationProfilesListView", "toolTip", "List of all available Station Profiles"},
    {"stationProfileNameLabel", "text", "Profile Name"},
    {"stationProfileNameEdit", "toolTip",
     "Profile name that is used as the alias for the Callsign, Gridsquare, Operator name, and QTH (required "
     "parameter) "},
    {"stationCallsignLabel", "text", "Station Callsign"},
    {"stationCallsignEdit", "toolTip", "Callsign (Mandatory parameter)"},
    {"stationCallsignEdit", "text", ""},
    {"stationOperatorLabel", "text", "Operator Name"},
    {"stationOperatorEdit", "toolTip", "Operator name (Optional parameter)"},
    {"label", "text", "Operator Callsign"},
    {"stationOperatorCallsignEdit", "toolTip",
     "Callsign of operator (Optional parameter, if different from station callsign)"},
    {"label_8", "text", ""},
    {"label_7", "text", "Country"},
    {"stationCountyLabel", "text", "County"},
    {"stationCountyEdit", "toolTip", "Station County Location (Optional parameter)"},
    {"stationITULabel", "text", "ITU"},
    {"stationCQZLabel", "text", "CQZ"},
    {"stationLocatorLabel", "text", "Gridsquare"},
    {"stationLocatorEdit", "toolTip", "Station Gridsquare (Mandatory parameter)"},
    {"stationLocatorEdit", "text", ""},
    {"stationQTHLabel", "text", "QTH"},
    {"stationQTHEdit", "toolTip", "QTH Name (Optional parameter)"},
    {"stationVUCCLabel", "text", "VUCC"},
    {"stationVUCCEdit", "toolTip", "VUCC  Grids (Optional parameter). Ex. EN98,FM08,EM97,FM07"},
    {"stationVUCCEdit", "inputMask", ""},
    {"label_2", "text", ""},
    {"stationSOTALabel", "text", "SOTA"},
    {"stationSOTAEdit", "toolTip", "SOTA (Optional parameter)"},
    {"stationWWFFLabel", "text", "WWFF"},
    {"stationWWFFEdit", "toolTip", "World Wide Flora & Fauna (Optional parameter)"},
    {"stationPOTALabel", "text", "POTA"},
    {"stationSIGLabel", "text", "SIG"},
    {"stationSIGEdit", "toolTip", "SIG (Optional parameter)."},
    {"stationIOTALabel", "text", "IOTA"},
    {"stationIOTAEdit", "toolTip", "IOTA  (Optional parameter)"},
    {"stationSIGInfoLabel", "text", "SIG Info"},
    {"stationSIGInfoEdit", "toolTip", "SIG Information (Optional parameter)"},
    {"stationSIGInfoEdit", "text", ""},
    {"stationDarcDokLabel", "text", "DOK"},
    {"label_5", "text", ""},
    {"stationAddProfileButton", "text", "Add"},
    {"stationDelProfileButton", "text", "Delete"},
    // No tool tip at all on these.
    {"stationPOTAEdit", "toolTip", ""},
    {"stationDarcDokEdit", "toolTip", ""},
    {"stationITUEdit", "toolTip", ""},
    {"stationCQZEdit", "toolTip", ""},
    {"stationCountryCombo", "toolTip", ""},
};

// The web lookup tool tip ends without a full stop; both notices are rich text.
const QList<Text> callbookTexts = {
    {"groupBox_11", "title", "Query Order"},
    {"groupBox_12", "title", "Primary"},
    {"groupBox_13", "title", "Secondary"},
    {"groupBox", "title", "HamQTH"},
    {"hamQthUsernameLabel", "text", "Username"},
    {"hamQthPasswordLabel", "text", "Password"},
    {"groupBox_10", "title", "QRZ.com"},
    {"qrzUsernameLabel", "text", "Username"},
    {"qrzPasswordLabel", "text", "Password"},
    {"qrzNotice", "text",
     "<b>Notice:</b> At least a QRZ XML Subscription is recommended to access detailed information. Without a "
     "subscription, you will obtain limited data from QRZ, such as missing grid and other fields."},
    {"groupBox_3", "title", "Web Lookup Button"},
    {"webLookupURLLabel", "text", "URL"},
    {"webLookupURLEdit", "toolTip",
     "Specify the URL to use for quick search. The <DXCALL> macro will be replaced by the current callsign"},
    {"webLookupURLTestButton", "toolTip", "Test URL with your Callsign"},
    {"webLookupURLTestButton", "text", "Test"},
    // No tool tip at all on these.
    {"primaryCallbookCombo", "toolTip", ""},
    {"secondaryCallbookCombo", "toolTip", ""},
    {"qrzPasswordEdit", "toolTip", ""},
};

const QList<Text> clubsTexts = {
    {"clubListGroup", "title", "Active Lists"},
};

// The upload-code tip ends with the service's domain; the On-Air box has no text of its own,
// set empty by the retranslation.
const QList<Text> syncQslTexts = {
    {"clublogEmailLabel", "text", "E-Mail"},
    {"clublogPasswordLabel", "text", "Password"},
    {"clublogApiKeyLabel", "text", "Application Key"},
    {"clublogApiKeyEdit", "toolTip", "The key that Club Log issues to a logging program on request"},
    {"clublogUploadImmediatelyLabel", "text", "Immediately Upload"},
    {"clublogUploadImmediatelyCheckbox", "toolTip", "QSOs are uploaded immediately"},
    {"eqslUsernameLabel", "text", "Username"},
    {"eqslPasswordLabel", "text", "Password"},
    {"hrdlogCallsignLabel", "text", "Callsign"},
    {"hrdlogUploadCodeLabel", "toolTip",
     "It is not a password. It is the upload code received via email after the registration to hrdlog.net"},
    {"hrdlogUploadCodeLabel", "text", "Upload Code"},
    {"hrdlogUploadCodeEdit", "toolTip",
     "It is not a password. It is the upload code received via email after the registration to hrdlog.net"},
    {"hrdlogOnAirLabel", "toolTip",
     "If it is enabled and Rig is connected then Tuvo periodically sends On-Air messages to HRDLog"},
    {"hrdlogOnAirLabel", "text", "Send On-Air"},
    {"hrdlogOnAirCheckBox", "toolTip",
     "If it is enabled and Rig is connected then Tuvo periodically sends On-Air messages to HRDLog"},
    {"hrdlogOnAirCheckBox", "text", ""},
    {"lotwUsernameLabel", "text", "Username"},
    {"lotwPasswordLabel", "text", "Password"},
    {"lotwtqslPathLabel", "text", "TQSL Path"},
    {"tqslPathEdit", "placeholderText", "Leave empty for auto-detection"},
    {"tqslPathButton", "text", "Browse"},
    {"tqslAutoButton", "toolTip", "Auto-detect TQSL path"},
    {"tqslAutoButton", "text", "Auto-Detect"},
    {"tqslVersionLabel", "text", "TQSL Version"},
    {"tqslVersionValueLabel", "text", ""},
    {"lotwTextMessage", "text", "Using an internal TQSL instance"},
    {"qrzApiKeyLabel", "text", "Default API Key"},
    {"groupBox_5", "title", "Callsign-specific API Keys"},
    {"qrzCallsignApiKeyAddButton", "text", "Add"},
    {"qrzCallsignApiKeyDelButton", "text", "Delete"},
    {"wavelogAddQSOEndpointLabel", "text", "Endpoint"},
    {"wavelogApiKeyLabel", "text", "API Key"},
    {"adifRecoveryDescriptionLabel", "text",
     "Configured ADI/ADIF files are checked only at startup. A newly added file starts at its current end, so "
     "only later appended QSOs are loaded. This is not a live watcher; if many new QSOs are found, loading stops "
     "and the standard Import should be used."},
    {"adifFileAddButton", "text", "Add"},
    {"adifFileRemoveButton", "toolTip", "Removing a file also forgets its recovery position."},
    {"adifFileRemoveButton", "text", "Remove"},
    {"adifRecoveryCustomQslGroupBox", "toolTip",
     "Used when a file row has Missing QSL Sent set to Custom. Explicit ADIF values are kept."},
    {"adifRecoveryCustomQslGroupBox", "title", "Custom QSL Sent Defaults"},
    {"adifRecoveryQslSentStatusPaperLabel", "text", "Paper QSL"},
    {"adifRecoveryQslSentStatusEqslLabel", "text", "eQSL"},
    {"adifRecoveryQslSentStatusLotwLabel", "text", "LoTW"},
    {"adifRecoveryQslSentStatusDclLabel", "text", "DCL"},
    {"groupBox_4", "title", "DXCC"},
    {"dxccConfirmedByLabel", "text", "Status Confirmed By"},
    {"dxccConfirmedByLotwCheckBox", "text", "LoTW"},
    {"dxccConfirmedByPaperCheckBox", "text", "Paper"},
    {"dxccConfirmedByEqslCheckBox", "text", "eQSL"},
    // No tool tip at all on these.
    {"clublogEmailEdit", "toolTip", ""},
    {"clublogUploadImmediatelyLabel", "toolTip", ""},
    {"hrdlogCallsignEdit", "toolTip", ""},
    {"tqslPathButton", "toolTip", ""},
    {"wavelogAddQSOEndpointEdit", "toolTip", ""},
};

const QList<Text> chatTexts = {
    {"vhcUsernameLabel", "text", "Username"},
    {"vhcPasswordLabel", "text", "Password"},
    {"vhcSecurityNoticeLabel", "text",
     "<b>Security Notice:</b> Tuvo stores all passwords in the Secure Storage. Unfortunately, VHCNET uses a "
     "protocol where this password is sent over an unsecured channel as plaintext.</p><p>Please exercise caution "
     "when choosing your password for this service, as your password is sent over an unsecured channel in "
     "plaintext form.</p>"},
};

QList<Text> allTexts()
{
    return frameTexts + stationTexts + callbookTexts + clubsTexts + syncQslTexts + chatTexts;
}

const QList<Text> fixedTexts = {
    {"vhcTab", "tabText", "VHCNET"},
    {"qrzNoticePadding", "text", ""},
    {"clublogUploadImmediatelyCheckbox", "text", ""},
    {"wavelogAddQSOEndpointEdit", "text", "https://localhost/index.php/api/qso"},
};

const QStringList focusChain = {
    // Station
    "stationProfileNameEdit", "stationCallsignEdit", "stationOperatorEdit", "stationOperatorCallsignEdit",
    "stationCountryCombo", "stationCountyEdit", "stationITUEdit", "stationCQZEdit", "stationLocatorEdit",
    "stationQTHEdit", "stationVUCCEdit", "stationSOTAEdit", "stationWWFFEdit", "stationPOTAEdit",
    "stationSIGEdit", "stationIOTAEdit", "stationSIGInfoEdit", "stationDarcDokEdit", "stationAddProfileButton",
    "stationDelProfileButton",
    // Antennas
    "antProfileNameEdit", "antDescEdit", "antAzBeamWidthSpinBox", "antAzOffsetSpinBox", "antAddProfileButton",
    "antDelProfileButton",
    // CW keyers and CW shortcuts
    "cwProfileNameEdit", "cwModelSelect", "cwKeyModeSelect", "cwSwapPaddlesCheckbox",
    "cwPaddleOnlySidetoneCheckbox", "cwSidetoneFreqCombo", "cwDefaulSpeed", "cwPortEdit", "cwBaudSelect",
    "cwAddProfileButton", "cwDelProfileButton", "cwShortcutProfileNameEdit", "cwShortcutF1ShortEdit",
    "cwShortcutF1MacroEdit", "cwShortcutF2ShortEdit", "cwShortcutF2MacroEdit", "cwShortcutF3ShortEdit",
    "cwShortcutF3MacroEdit", "cwShortcutF4ShortEdit", "cwShortcutF4MacroEdit", "cwShortcutF5ShortEdit",
    "cwShortcutF5MacroEdit", "cwShortcutF6ShortEdit", "cwShortcutF6MacroEdit", "cwShortcutF7ShortEdit",
    "cwShortcutF7MacroEdit", "cwShortcutAddProfileButton", "cwShortcutDelProfileButton",
    // Rigs, with their features, sharing and connection pages
    "rigProfileNameEdit", "rigInterfaceCombo", "rigModelSelect", "rigTXFreqMinSpinBox", "rigTXFreqMaxSpinBox",
    "rigRXOffsetSpinBox", "rigTXOffsetSpinBox", "rigPWRDefaultSpinBox", "rigAssignedCWKeyCombo",
    "rigGetModeCheckBox", "rigGetVFOCheckBox", "rigGetFreqCheckBox", "rigQSYWipingCheckBox", "rigGetPWRCheckBox",
    "rigGetPTTStateCheckBox", "rigGetXITCheckBox", "rigGetRITCheckBox", "rigGetSplitCheckBox",
    "rigGetKeySpeedCheckBox", "rigKeySpeedSyncCheckBox", "rigDXSpots2RigCheckBox", "rigShareCheckBox",
    "rigSharePortSpinBox", "rigShareAdvancedButton", "rigPortTypeCombo", "rigPollIntervalSpinBox",
    "cwNetPortSpin", "rigPortEdit", "rigBaudSelect", "rigCIVAddrSpinBox", "rigDataBitsSelect",
    "rigStopBitsSelect", "rigFlowControlSelect", "rigParitySelect", "rigHostNameEdit", "rigDTRCombo",
    "rigRTSCombo", "rigPTTTypeCombo", "rigPTTPortEdit", "rigNetPortSpin", "rigAddProfileButton",
    "rigDelProfileButton",
    // Rotators and rotator user buttons
    "rotProfileNameEdit", "rotInterfaceCombo", "rotModelSelect", "rotPortTypeCombo", "rotPortEdit",
    "rotBaudSelect", "rotDataBitsSelect", "rotStopBitsSelect", "rotFlowControlSelect", "rotParitySelect",
    "rotHostNameEdit", "rotNetPortSpin", "rotAddProfileButton", "rotDelProfileButton",
    "rotUsrButtonProfileNameEdit", "rotUsrButton1Edit", "rotUsrButtonSpinBox1", "rotUsrButton2Edit",
    "rotUsrButtonSpinBox2", "rotUsrButton3Edit", "rotUsrButtonSpinBox3", "rotUsrButton4Edit",
    "rotUsrButtonSpinBox4", "rotUsrButtonAddProfileButton", "rotUsrButtonDelProfileButton",
    // Callbook
    "primaryCallbookCombo", "secondaryCallbookCombo", "hamQthUsernameEdit", "hamQthPasswordEdit",
    "qrzUsernameEdit", "qrzPasswordEdit", "webLookupURLEdit", "webLookupURLTestButton",
    // ClubLog, eQSL, HRDLog, LoTW, QRZ.com, Wavelog and Others
    "clublogEmailEdit", "clublogPasswordEdit", "clublogApiKeyEdit", "clublogUploadImmediatelyCheckbox", "eqslUsernameEdit",
    "eqslPasswordEdit", "hrdlogCallsignEdit", "hrdlogUploadCodeEdit", "hrdlogOnAirCheckBox", "lotwUsernameEdit",
    "lotwPasswordEdit", "tqslPathEdit", "tqslPathButton", "tqslAutoButton", "qrzApiKeyEdit",
    "qrzCallsignApiKeyTableView", "qrzCallsignApiKeyAddButton", "qrzCallsignApiKeyDelButton",
    "wavelogAddQSOEndpointEdit", "wavelogApiKeyEdit", "dxccConfirmedByLotwCheckBox",
    "dxccConfirmedByPaperCheckBox", "dxccConfirmedByEqslCheckBox",
    // Bands, Modes and Network
    "bandmapGuideComboBox", "editBandmapGuideButton", "bandTableView", "modeTableView", "wsjtForwardEdit",
    "wsjtPortSpin", "wsjtColorCqSpotsCheckbox", "wsjtMulticastCheckbox", "wsjtMulticastAddressEdit",
    "wsjtMulticastTTLSpin", "notifLogIDEdit", "notifDXSpotsEdit", "notifSpotAlertEdit", "notifQSOEdit",
    "notifWSJTXCQSpotsEdit", "notifRigEdit",
    // The frame's own segment
    "tabWidget", "tabWidget_2", "cwHostNameEdit", "equipmentTabWidget", "tabWidget_3",
    // Chat service and GUI
    "vhcUsernameEdit", "vhcPasswordEdit", "dateFormatSystemRadioButton", "dateFormatCustomRadioButton",
    "dateFormatStringEdit", "timeFormat24RadioButton", "timeFormat12RadioButton", "unitFormatMetricRadioButton",
    "unitFormatImperialRadioButton", "qsoStatusColorsTable", "qsoStatusColorsDefaultsButton",
    "shortcutsTableView",
};

QWidget *find(QWidget *host, const char *objectName)
{
    if (!objectName || !*objectName)
        return host;
    return host->findChild<QWidget *>(QString::fromLatin1(objectName));
}

QString read(QWidget *host, const Text &text)
{
    QWidget *widget = find(host, text.objectName);
    if (!widget)
        return QStringLiteral("<no widget>");
    const QString property = QString::fromLatin1(text.property);
    if (property == QLatin1String("tabText")) {
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up))
                return tabs->tabText(tabs->indexOf(widget));
        }
        return QStringLiteral("<not a page>");
    }
    if (property.startsWith(QLatin1String("item"))) {
        auto *combo = qobject_cast<QComboBox *>(widget);
        return combo ? combo->itemText(property.mid(4).toInt()) : QStringLiteral("<not a combo box>");
    }
    const QVariant value = widget->property(text.property);
    return value.isValid() ? value.toString() : QStringLiteral("<no property>");
}

QString describe(const Text &text)
{
    const QString name = *text.objectName ? QString::fromLatin1(text.objectName) : QStringLiteral("dialog");
    return name + QLatin1Char('.') + QString::fromLatin1(text.property);
}

void bringForward(QWidget *widget)
{
    for (QWidget *inner = widget; inner && inner->parentWidget(); inner = inner->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(inner->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(inner) >= 0)
            tabs->setCurrentWidget(inner);
    }
}

QStringList tabStops(QWidget *host)
{
    QStringList names;
    QWidget *start = host->findChild<QWidget *>(focusChain.first());
    if (!start)
        return names;
    QWidget *widget = start;
    do {
        // The parts of a toolkit widget: a tab bar and its scroll buttons.
        const QString name = widget->objectName();
        const bool part = name.isEmpty() || name.startsWith(QLatin1String("qt_"))
                          || qobject_cast<QTabBar *>(widget->parentWidget());
        if ((widget->focusPolicy() & Qt::TabFocus) && !part)
            names << name;
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return names;
}

QStringList tabStopsFrom(QWidget *host, const QString &first, qsizetype count)
{
    const QStringList stops = tabStops(host);
    const qsizetype start = stops.indexOf(first);
    return start < 0 ? QStringList() : stops.mid(start, count);
}

QStringList tabThrough(QWidget *start, qsizetype count)
{
    start->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([start] { return start->hasFocus(); }))
        return {};
    QStringList visited{start->objectName()};
    while (visited.size() < count) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    return visited;
}

} // namespace SettingsForm
