/*
 * Describes the settings dialog as the tests expect to find it, and reads a live dialog back for
 * comparison. Widget tables pair an object name with a class name, page by page. Text tables give
 * the exact expected string for each object name and property, and focusChain gives the expected
 * focus order over the whole form. allWidgets and allTexts join the page tables in one fixed
 * order, while fixedTexts stays outside allTexts. find, read and describe turn a Text entry into
 * its live value and a printable key; bringForward turns enclosing tab widgets to a page;
 * tabStops, tabStopsFrom and tabThrough list the focus order either as declared or as Tab actually
 * moves.
 */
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

// Station page: the profile list in its group box, a label and an editor for each station field,
// then Add and Delete. Four labels keep generated names. stationTexts expects label to carry the
// operator callsign caption and expects label_8, label_2 and label_5 to be empty.
// stationCountryCombo is the page's only combo box, and stationTexts expects no tool tip on it.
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

// Antenna page. antDescEdit is the only QTextEdit in any of these widget tables. The two azimuth
// boxes are listed under the class BaseDoubleSpinBox and appear in focusChain between antDescEdit
// and the Add button. antProfilesListView is not in focusChain at all.
const QList<Widget> antennaWidgets = {
    {"antennasProfileGroup", "QGroupBox"},
    {"antProfilesListView", "QListView"},
    {"antProfileGroup", "QGroupBox"},
    {"antProfileNameLabel", "QLabel"},
    {"antProfileNameEdit", "QLineEdit"},
    {"antDescLabel", "QLabel"},
    {"antDescEdit", "QTextEdit"},
    {"antAzBeamWidthLabel", "QLabel"},
    {"antAzBeamWidthSpinBox", "BaseDoubleSpinBox"},
    {"antAzOffsetLabel", "QLabel"},
    {"antAzOffsetSpinBox", "BaseDoubleSpinBox"},
    {"antAddProfileButton", "QPushButton"},
    {"antDelProfileButton", "QPushButton"},
};

// The keyer profiles and the CW shortcut profiles below them.
const QList<Widget> cwWidgets = {
    {"cwProfileGroup", "QGroupBox"},
    {"cwProfilesListView", "QListView"},
    {"cwProfileGroup_2", "QGroupBox"},
    {"cwProfileNameLabel", "QLabel"},
    {"cwProfileNameEdit", "QLineEdit"},
    {"cwModelLabel", "QLabel"},
    {"cwModelSelect", "QComboBox"},
    {"cwKeyModeLabel", "QLabel"},
    {"cwKeyModeSelect", "QComboBox"},
    {"cwSwapPaddlesCheckbox", "QCheckBox"},
    {"cwPaddleOnlySidetoneCheckbox", "QCheckBox"},
    {"cwSidetoneFreqLabel", "QLabel"},
    {"cwSidetoneFreqCombo", "QComboBox"},
    {"cwDefaultSpeedLabel", "QLabel"},
    {"cwDefaulSpeed", "BoundedSpinBox"},
    {"cwStackedWidget", "QStackedWidget"},
    {"cwSerialPage", "QWidget"},
    {"cwPortLabel", "QLabel"},
    {"cwPortEdit", "SerialPortEditLine"},
    {"cwBaudLabel", "QLabel"},
    {"cwBaudSelect", "QComboBox"},
    {"cwNetworkPage", "QWidget"},
    {"cwHostNameLabel", "QLabel"},
    {"cwHostNameEdit", "QLineEdit"},
    {"cwNetPortLabel", "QLabel"},
    {"cwNetPortSpin", "BoundedSpinBox"},
    {"cwAddProfileButton", "QPushButton"},
    {"cwDelProfileButton", "QPushButton"},
    {"cwShortcutProfileGroup", "QGroupBox"},
    {"cwShortcutListView", "QListView"},
    {"cwShortcutGroup", "QGroupBox"},
    {"cwShortcutProfileNameLabel", "QLabel"},
    {"cwShortcutProfileNameEdit", "QLineEdit"},
    {"cwShortcutF1Label", "QLabel"},
    {"cwShortcutF1ShortEdit", "QLineEdit"},
    {"cwShortcutF1MacroEdit", "QLineEdit"},
    {"cwShortcutF2Label", "QLabel"},
    {"cwShortcutF2ShortEdit", "QLineEdit"},
    {"cwShortcutF2MacroEdit", "QLineEdit"},
    {"cwShortcutF3Label", "QLabel"},
    {"cwShortcutF3ShortEdit", "QLineEdit"},
    {"cwShortcutF3MacroEdit", "QLineEdit"},
    {"cwShortcutF4Label", "QLabel"},
    {"cwShortcutF4ShortEdit", "QLineEdit"},
    {"cwShortcutF4MacroEdit", "QLineEdit"},
    {"cwShortcutF5Label", "QLabel"},
    {"cwShortcutF5ShortEdit", "QLineEdit"},
    {"cwShortcutF5MacroEdit", "QLineEdit"},
    {"cwShortcutF6Label", "QLabel"},
    {"cwShortcutF6ShortEdit", "QLineEdit"},
    {"cwShortcutF6MacroEdit", "QLineEdit"},
    {"cwShortcutF7Label", "QLabel"},
    {"cwShortcutF7ShortEdit", "QLineEdit"},
    {"cwShortcutF7MacroEdit", "QLineEdit"},
    {"cwShortcutAddProfileButton", "QPushButton"},
    {"cwShortcutDelProfileButton", "QPushButton"},
};

// The rig editor with its features, sharing and the three connection pages.
const QList<Widget> rigWidgets = {
    {"rigsProfileGroup_2", "QGroupBox"},
    {"rigProfilesListView", "QListView"},
    {"rigProfileGroup", "QGroupBox"},
    {"rigAddProfileButton", "QPushButton"},
    {"rigDelProfileButton", "QPushButton"},
    {"rigProfileNameLabel", "QLabel"},
    {"rigProfileNameEdit", "QLineEdit"},
    {"rigInterfaceLabel", "QLabel"},
    {"rigInterfaceCombo", "QComboBox"},
    {"rigModelSelect", "QComboBox"},
    {"txRangeLabel", "QLabel"},
    {"rigTXFreqMinSpinBox", "BaseDoubleSpinBox"},
    {"rigTXFreqSepLabel", "QLabel"},
    {"rigTXFreqMaxSpinBox", "BaseDoubleSpinBox"},
    {"rigOffsetsLabel", "QLabel"},
    {"rigRXOffsetSpinBox", "BaseDoubleSpinBox"},
    {"rigTXOffsetSpinBox", "BaseDoubleSpinBox"},
    {"rigPWRDefaultLabel", "QLabel"},
    {"rigPWRDefaultSpinBox", "BaseDoubleSpinBox"},
    {"rigAssignedCWKeyLabel", "QLabel"},
    {"rigAssignedCWKeyCombo", "QComboBox"},
    {"rigFeaturesLabel", "QLabel"},
    {"rigGetModeCheckBox", "QCheckBox"},
    {"rigGetVFOCheckBox", "QCheckBox"},
    {"rigGetFreqCheckBox", "QCheckBox"},
    {"rigQSYWipingCheckBox", "QCheckBox"},
    {"rigGetPWRCheckBox", "QCheckBox"},
    {"rigGetPTTStateCheckBox", "QCheckBox"},
    {"dummyLabel", "QLabel"},
    {"rigGetXITCheckBox", "QCheckBox"},
    {"rigGetRITCheckBox", "QCheckBox"},
    {"rigGetSplitCheckBox", "QCheckBox"},
    {"rigGetKeySpeedCheckBox", "QCheckBox"},
    {"rigKeySpeedSyncCheckBox", "QCheckBox"},
    {"rigDXSpots2RigCheckBox", "QCheckBox"},
    {"rigShareCheckBox", "QCheckBox"},
    {"rigSharePortSpinBox", "BoundedSpinBox"},
    {"rigShareAdvancedButton", "QPushButton"},
    {"rigPortTypeLabel", "QLabel"},
    {"rigPortTypeCombo", "QComboBox"},
    {"rigPollIntervalLabel", "QLabel"},
    {"rigPollIntervalSpinBox", "BoundedSpinBox"},
    {"rigStackedWidget", "QStackedWidget"},
    {"rigSerialPage", "QWidget"},
    {"rigNetworkPage", "QWidget"},
    {"rigSpecialOmni", "QWidget"},
    {"rigPortLabel", "QLabel"},
    {"rigPortEdit", "SerialPortEditLine"},
    {"rigBaudLabel", "QLabel"},
    {"rigBaudSelect", "QComboBox"},
    {"rigCIVAddrLabel", "QLabel"},
    {"rigCIVAddrSpinBox", "BoundedSpinBox"},
    {"rigDataBitsLabel", "QLabel"},
    {"rigDataBitsSelect", "QComboBox"},
    {"rigStopBitsLabel", "QLabel"},
    {"rigStopBitsSelect", "QComboBox"},
    {"rigFlowControlLabel", "QLabel"},
    {"rigFlowControlSelect", "QComboBox"},
    {"rigParityLabel", "QLabel"},
    {"rigParitySelect", "QComboBox"},
    {"rigDTRLabel", "QLabel"},
    {"rigDTRCombo", "QComboBox"},
    {"rigRTSLabel", "QLabel"},
    {"rigRTSCombo", "QComboBox"},
    {"rigPTTTypeLabel", "QLabel"},
    {"rigPTTTypeCombo", "QComboBox"},
    {"rigPTTPortLabel", "QLabel"},
    {"rigPTTPortEdit", "SerialPortEditLine"},
    {"rigHostNameLabel", "QLabel"},
    {"rigHostNameEdit", "QLineEdit"},
    {"rigNetPortLabel", "QLabel"},
    {"rigNetPortSpin", "BoundedSpinBox"},
};

// The rotator profiles and the profiles of the rotator's user buttons.
const QList<Widget> rotWidgets = {
    {"rotsProfileGroup_2", "QGroupBox"},
    {"rotAddProfileButton", "QPushButton"},
    {"rotDelProfileButton", "QPushButton"},
    {"rotProfilesListView", "QListView"},
    {"rotProfileGroup", "QGroupBox"},
    {"rotProfileNameLabel", "QLabel"},
    {"rotProfileNameEdit", "QLineEdit"},
    {"rotInterfaceLabel", "QLabel"},
    {"rotInterfaceCombo", "QComboBox"},
    {"rotModelSelect", "QComboBox"},
    {"rotPortTypeLabel", "QLabel"},
    {"rotPortTypeCombo", "QComboBox"},
    {"rotStackedWidget", "QStackedWidget"},
    {"rotSerialPage", "QWidget"},
    {"rotPortLabel", "QLabel"},
    {"rotPortEdit", "SerialPortEditLine"},
    {"rotBaudLabel", "QLabel"},
    {"rotBaudSelect", "QComboBox"},
    {"rotDataBitsLabel", "QLabel"},
    {"rotDataBitsSelect", "QComboBox"},
    {"rotStopBitsLabel", "QLabel"},
    {"rotStopBitsSelect", "QComboBox"},
    {"rotFlowControlLabel", "QLabel"},
    {"rotFlowControlSelect", "QComboBox"},
    {"rotParityLabel", "QLabel"},
    {"rotParitySelect", "QComboBox"},
    {"rotNetworkPage", "QWidget"},
    {"rotHostNameLabel", "QLabel"},
    {"rotHostNameEdit", "QLineEdit"},
    {"rotNetPortLabel", "QLabel"},
    {"rotNetPortSpin", "BoundedSpinBox"},
    {"groupBox_2", "QGroupBox"},
    {"rotUsrButtonListView", "QListView"},
    {"rotUsrButtonAddProfileButton", "QPushButton"},
    {"rotUsrButtonDelProfileButton", "QPushButton"},
    {"rotUsrButtonGroup", "QGroupBox"},
    {"rotUsrButtonProfileNameLabel", "QLabel"},
    {"rotUsrButtonProfileNameEdit", "QLineEdit"},
    {"rotUsrButton1Label", "QLabel"},
    {"rotUsrButton1Edit", "QLineEdit"},
    {"rotUsrButtonSpinBox1", "BoundedSpinBox"},
    {"rotUsrButton2Label", "QLabel"},
    {"rotUsrButton2Edit", "QLineEdit"},
    {"rotUsrButtonSpinBox2", "BoundedSpinBox"},
    {"rotUsrButton3Label", "QLabel"},
    {"rotUsrButton3Edit", "QLineEdit"},
    {"rotUsrButtonSpinBox3", "BoundedSpinBox"},
    {"rotUsrButton4Label", "QLabel"},
    {"rotUsrButton4Edit", "QLineEdit"},
    {"rotUsrButtonSpinBox4", "BoundedSpinBox"},
};

// Callbook page. groupBox_11 to groupBox_13 hold the query order with the primary and secondary
// combo boxes. groupBox and groupBox_10 each hold a username and a password, and groupBox_3 holds
// the lookup URL with its Test button, as the titles in callbookTexts confirm. The empty text of
// qrzNoticePadding is expected through fixedTexts, not callbookTexts.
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

// Clubs page. Only the group box is listed, so no widget inside it is checked by name or class,
// and clubsTexts checks its title alone.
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

// The chat service widgets: a username, a password and a notice label. The two edits open the chat
// part of focusChain, right after the frame's own segment, and the notice label is not listed
// there.
const QList<Widget> chatWidgets = {
    {"vhcUsernameLabel", "QLabel"},
    {"vhcUsernameEdit", "QLineEdit"},
    {"vhcPasswordLabel", "QLabel"},
    {"vhcPasswordEdit", "QLineEdit"},
    {"vhcSecurityNoticeLabel", "QLabel"},
};

// A guide combo box with its Manage button, the band table with its help label, and the mode table
// with label_3, whose text explains the '>' cursor marker. All four non-label widgets sit next to
// each other in focusChain, in the order listed here.
const QList<Widget> bandsWidgets = {
    {"bandmapGuideLabel", "QLabel"},
    {"bandmapGuideComboBox", "QComboBox"},
    {"editBandmapGuideButton", "QPushButton"},
    {"bandTableHelpLabel", "QLabel"},
    {"bandTableView", "QTableView"},
    {"label_3", "QLabel"},
    {"modeTableView", "QTableView"},
};

// The WSJT-X link and the destinations of the network notifications.
const QList<Widget> networkWidgets = {
    {"groupBox_15", "QGroupBox"},
    {"wsjtForwardLabel", "QLabel"},
    {"wsjtForwardEdit", "QLineEdit"},
    {"wsjtPortLabel", "QLabel"},
    {"wsjtPortSpin", "BoundedSpinBox"},
    {"wsjtColorCqSpotsLabel", "QLabel"},
    {"wsjtColorCqSpotsCheckbox", "QCheckBox"},
    {"wsjtMulticastCheckboxLabel", "QLabel"},
    {"wsjtMulticastCheckbox", "QCheckBox"},
    {"wsjtMulticastAddressLabel", "QLabel"},
    {"wsjtMulticastAddressEdit", "QLineEdit"},
    {"wsjtMulticastTTLLabel", "QLabel"},
    {"wsjtMulticastTTLSpin", "BoundedSpinBox"},
    {"groupBox_17", "QGroupBox"},
    {"notifLogIDLabel", "QLabel"},
    {"notifLogIDEdit", "QLineEdit"},
    {"notifDXSpotsLabel", "QLabel"},
    {"notifDXSpotsEdit", "QLineEdit"},
    {"notifSpotAlertLabel", "QLabel"},
    {"notifSpotAlertEdit", "QLineEdit"},
    {"notifQSOLabel", "QLabel"},
    {"notifQSOEdit", "QLineEdit"},
    {"notifWSJTXCQSpotsLabel", "QLabel"},
    {"notifWSJTXCQSpotsEdit", "QLineEdit"},
    {"notifRigLabel", "QLabel"},
    {"notifRigEdit", "QLineEdit"},
};

// GUI page: three radio button pairs for the date, time and unit formats, the custom date string
// edit with its result and documentation labels, the status colour table with its defaults button,
// and the shortcuts table. qsoStatusColorsTable is the only QTableWidget listed in any table.
// Every widget here except the labels and the group box appears in focusChain, which ends with
// shortcutsTableView.
const QList<Widget> guiWidgets = {
    {"dateFormatLabel", "QLabel"},
    {"dateFormatSystemRadioButton", "QRadioButton"},
    {"dateFormatCustomRadioButton", "QRadioButton"},
    {"dateFormatStringEdit", "QLineEdit"},
    {"dateFormatResultLabel", "QLabel"},
    {"dateFormatDocLabel", "QLabel"},
    {"timeFormatLabel", "QLabel"},
    {"timeFormat24RadioButton", "QRadioButton"},
    {"timeFormat12RadioButton", "QRadioButton"},
    {"unitFormatLabel", "QLabel"},
    {"unitFormatMetricRadioButton", "QRadioButton"},
    {"unitFormatImperialRadioButton", "QRadioButton"},
    {"qsoStatusColorsGroupBox", "QGroupBox"},
    {"qsoStatusColorsInfoLabel", "QLabel"},
    {"qsoStatusColorsTable", "QTableWidget"},
    {"qsoStatusColorsDefaultsButton", "QPushButton"},
    {"shortcutTitleLabel", "QLabel"},
    {"shortcutInfoLabel", "QLabel"},
    {"shortcutsTableView", "QTableView"},
};

// Danger Zone page: the warning label and two buttons. Their red style sheets are expected through
// fixedTexts, not through dangerTexts.
const QList<Widget> dangerWidgets = {
    {"dangerLabel", "QLabel"},
    {"deleteAllQSOsButton", "QPushButton"},
    {"deleteAllPasswordsButton", "QPushButton"},
};

// Joins the tables frame first, then the pages in the order they are declared, and builds a new
// list on each call. A test that walks it meets the frame's tab widgets before any page widget.
QList<Widget> allWidgets()
{
    return frameWidgets + stationWidgets + antennaWidgets + cwWidgets + rigWidgets + rotWidgets
           + callbookWidgets + clubsWidgets + syncQslWidgets + chatWidgets + bandsWidgets + networkWidgets
           + guiWidgets + dangerWidgets;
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

// Antenna texts. The beamwidth label ends with a blank, and both spin boxes use the degree sign as
// their suffix. 'Unspecified' is the beamwidth box's special value text, which QAbstractSpinBox
// shows in place of the value at its minimum. The empty title of antProfileGroup is compared like
// any other value, so a title added in the form fails here.
const QList<Text> antennaTexts = {
    {"antennasProfileGroup", "title", "Profiles"},
    {"antProfilesListView", "toolTip", "List of all available Antennas"},
    {"antProfileGroup", "title", ""},
    {"antProfileNameLabel", "text", "Profile Name"},
    {"antDescLabel", "text", "Description"},
    {"antAzBeamWidthLabel", "text", "Azimuth Beamwidth "},
    {"antAzBeamWidthSpinBox", "toolTip", "Valid range value is 0° - 100° (0° Unspecified)"},
    {"antAzBeamWidthSpinBox", "specialValueText", "Unspecified"},
    {"antAzBeamWidthSpinBox", "suffix", "°"},
    {"antAzOffsetLabel", "text", "Azimuth Offset"},
    {"antAzOffsetSpinBox", "suffix", "°"},
    {"antAddProfileButton", "text", "Add"},
    {"antDelProfileButton", "text", "Delete"},
};

// Every line of the macro help ends with a line feed, the last one too.
constexpr char cwMacroToolTip[] =
    "<DXCALL> = DX Callsign\n<NAME> = DX Operator Name\n<RST> = Report 599\n<RSTN> = Report 5NN\n"
    "<GREETING> = Greenting GM/GA/GE\n<QTH> = QTH\n<MYCALL> = My Callsign\n<MYNAME> = My Name\n"
    "<MYQTH> = My QTH\n<MYLOCATOR> = My Gridsquare\n<MYGRID> = My Gridsquare\n<MYSIG> = My SIG\n"
    "<MYSIGINFO> = My SIG Information\n<MYIOTA> = My IOTA\n<MYSOTA> = MY SOTA\n<MYWWFT> = My WWFT\n"
    "<MYVUCC> = MY VUCC\n<MYPWR> = My Power in W\n<EXCHSTR> = Contest Exchange Message\n"
    "<EXCHNR> = Contest Exchange Serial Number\n<EXCHNRN> = Contest Exchange Serial Number (9→N, 0→T)\n"
    "<+> = Speed +5 WPM (<++> = +10 WPM, etc.)\n<-> = Speed -5 WPM (<--> = -10 WPM, etc.)\n";
// One tool tip shared by the seven short-description edits in cwTexts and the four user-button
// edits in rotTexts. Changing it here changes the expectation for all eleven widgets, and it is
// compared character for character.
constexpr char shortDescriptionToolTip[] = "Short Desciption of the Button (up to 7 chars)";

// The short descriptions hold 5 characters from F2 on, though every tool tip says 7.
const QList<Text> cwTexts = {
    {"cwProfileGroup", "title", "Keyer Profiles"},
    {"cwProfilesListView", "toolTip", "List of all available CW Keyers"},
    {"cwProfileGroup_2", "title", ""},
    {"cwProfileNameLabel", "text", "Profile Name"},
    {"cwProfileNameEdit", "toolTip", ""},
    {"cwModelLabel", "text", "Model"},
    {"cwKeyModeLabel", "text", "Keyer Mode"},
    {"cwSwapPaddlesCheckbox", "text", "Swap Paddles"},
    {"cwPaddleOnlySidetoneCheckbox", "text", "Paddle Only Sidetone"},
    {"cwSidetoneFreqLabel", "text", "Sidetone Freq:"},
    {"cwDefaultSpeedLabel", "text", "Default Speed"},
    {"cwDefaulSpeed", "specialValueText", "N/A"},
    {"cwDefaulSpeed", "suffix", " WPM"},
    {"cwPortLabel", "text", "Port"},
    {"cwPortEdit", "toolTip", "Use COMxx for Window or path to COM port under Unix-like OS"},
    {"cwBaudLabel", "text", "Baudrate"},
    {"cwBaudSelect", "item0", "115200"},
    {"cwBaudSelect", "item1", "57600"},
    {"cwBaudSelect", "item2", "38400"},
    {"cwBaudSelect", "item3", "19200"},
    {"cwBaudSelect", "item4", "9600"},
    {"cwBaudSelect", "item5", "4800"},
    {"cwBaudSelect", "item6", "2400"},
    {"cwBaudSelect", "item7", "1200"},
    {"cwHostNameLabel", "text", "Host Name"},
    {"cwNetPortLabel", "text", "Port"},
    {"cwNetPortSpin", "toolTip", "HamLib does not support to change a destination port."},
    {"cwAddProfileButton", "text", "Add"},
    {"cwDelProfileButton", "text", "Delete"},
    {"cwShortcutProfileGroup", "title", "CW Shortcut Profiles"},
    {"cwShortcutListView", "toolTip", "List of all available CW Shortcuts Profiles"},
    {"cwShortcutGroup", "title", ""},
    {"cwShortcutProfileNameLabel", "text", "Profile Name"},
    {"cwShortcutF1Label", "text", "F1"},
    {"cwShortcutF1ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF1ShortEdit", "text", ""},
    {"cwShortcutF1MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF1MacroEdit", "inputMask", ""},
    {"cwShortcutF2Label", "text", "F2"},
    {"cwShortcutF2ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF2MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF3Label", "text", "F3"},
    {"cwShortcutF3ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF3MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF4Label", "text", "F4"},
    {"cwShortcutF4ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF4MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF5Label", "text", "F5"},
    {"cwShortcutF5ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF5MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF6Label", "text", "F6"},
    {"cwShortcutF6ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF6MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutF7Label", "text", "F7"},
    {"cwShortcutF7ShortEdit", "toolTip", shortDescriptionToolTip},
    {"cwShortcutF7MacroEdit", "toolTip", cwMacroToolTip},
    {"cwShortcutAddProfileButton", "text", "Add"},
    {"cwShortcutDelProfileButton", "text", "Delete"},
};

// Rig texts. The TX range tool tip is expected on the label and on both frequency boxes. Only
// rigBaudSelect entries 1 to 6 are listed here; entries 0 and 7 sit in fixedTexts, together with
// the CIV address box's "0x" prefix, while that box's special value text stays here. Both offset
// boxes carry a prefix and a suffix, blanks included, and rigProfileNameEdit and rigNetPortSpin
// are expected to have empty tool tips.
const QList<Text> rigTexts = {
    {"rigsProfileGroup_2", "title", "Profiles"},
    {"rigProfilesListView", "toolTip", "List of all available Rigs"},
    {"rigProfileGroup", "title", ""},
    {"rigProfileNameLabel", "text", "Profile Name"},
    {"rigProfileNameEdit", "toolTip", ""},
    {"rigInterfaceLabel", "text", "Interface"},
    {"txRangeLabel", "toolTip", "Minimum and maximum TX frequencies. Specific ranges are derived from allowed Band in the Setting."},
    {"txRangeLabel", "text", "TX Range"},
    {"rigTXFreqMinSpinBox", "toolTip", "Minimum and maximum TX frequencies. Specific ranges are derived from allowed Band in the Setting."},
    {"rigTXFreqMinSpinBox", "suffix", " MHz"},
    {"rigTXFreqSepLabel", "text", "-"},
    {"rigTXFreqMaxSpinBox", "toolTip", "Minimum and maximum TX frequencies. Specific ranges are derived from allowed Band in the Setting."},
    {"rigTXFreqMaxSpinBox", "suffix", " MHz"},
    {"rigOffsetsLabel", "text", "Offsets"},
    {"rigRXOffsetSpinBox", "toolTip", "Enter manually RIT or Transverter Offset"},
    {"rigRXOffsetSpinBox", "prefix", "RX: "},
    {"rigRXOffsetSpinBox", "suffix", " MHz"},
    {"rigTXOffsetSpinBox", "toolTip", "Enter manually XIT or Transverter offset"},
    {"rigTXOffsetSpinBox", "prefix", "TX: "},
    {"rigTXOffsetSpinBox", "suffix", " MHz"},
    {"rigPWRDefaultLabel", "text", "Default PWR"},
    {"rigPWRDefaultSpinBox", "toolTip", "Enter default PWR (ex. when Rig is disconnected)"},
    {"rigPWRDefaultSpinBox", "specialValueText", "Blank"},
    {"rigPWRDefaultSpinBox", "suffix", " W"},
    {"rigAssignedCWKeyLabel", "text", "Assigned CW Keyer"},
    {"rigFeaturesLabel", "text", "Rig Features"},
    {"rigGetModeCheckBox", "text", "Mode"},
    {"rigGetVFOCheckBox", "text", "VFO"},
    {"rigGetFreqCheckBox", "text", "Freq"},
    {"rigQSYWipingCheckBox", "text", "QSY Wiping"},
    {"rigGetPWRCheckBox", "text", "Power"},
    {"rigGetPTTStateCheckBox", "text", "PTT State"},
    {"dummyLabel", "text", ""},
    {"rigGetXITCheckBox", "text", "TX Offset (XIT)"},
    {"rigGetRITCheckBox", "text", "RX Offset (RIT)"},
    {"rigGetSplitCheckBox", "text", "Split"},
    {"rigGetKeySpeedCheckBox", "text", "CW Keyer Speed"},
    {"rigKeySpeedSyncCheckBox", "text", "CW Speed Sync"},
    {"rigDXSpots2RigCheckBox", "text", "DX Spots to Rig"},
    {"rigShareCheckBox", "toolTip", "Start rigctld daemon to share rig with other applications (e.g. WSJT-X)"},
    {"rigShareCheckBox", "text", "Share Rig via port"},
    {"rigShareAdvancedButton", "text", "Advanced..."},
    {"rigPortTypeLabel", "text", "Port Type"},
    {"rigPollIntervalLabel", "text", "Poll Interval"},
    {"rigPollIntervalSpinBox", "suffix", " ms"},
    {"rigPortLabel", "text", "Rig Port"},
    {"rigPortEdit", "toolTip", "Use COMxx for Window or path to COM port under Unix-like OS"},
    {"rigPortEdit", "text", ""},
    {"rigBaudLabel", "text", "Baudrate"},
    {"rigBaudSelect", "item1", "57600"},
    {"rigBaudSelect", "item2", "38400"},
    {"rigBaudSelect", "item3", "19200"},
    {"rigBaudSelect", "item4", "9600"},
    {"rigBaudSelect", "item5", "4800"},
    {"rigBaudSelect", "item6", "2400"},
    {"rigCIVAddrLabel", "text", "CIV Addr"},
    {"rigCIVAddrSpinBox", "specialValueText", "Auto"},
    {"rigDataBitsLabel", "text", "Data Bits"},
    {"rigDataBitsSelect", "item0", "8"},
    {"rigDataBitsSelect", "item1", "7"},
    {"rigDataBitsSelect", "item2", "6"},
    {"rigDataBitsSelect", "item3", "5"},
    {"rigStopBitsLabel", "text", "Stop Bits"},
    {"rigStopBitsSelect", "item0", "1"},
    {"rigStopBitsSelect", "item1", "2"},
    {"rigFlowControlLabel", "text", "Flow Control"},
    {"rigParityLabel", "text", "Parity"},
    {"rigDTRLabel", "text", "DTR"},
    {"rigRTSLabel", "text", "RTS"},
    {"rigPTTTypeLabel", "text", "PTT Type"},
    {"rigPTTPortLabel", "text", "PTT Port"},
    {"rigHostNameLabel", "text", "Host Name"},
    {"rigNetPortLabel", "text", "Port"},
    {"rigNetPortSpin", "toolTip", ""},
    {"rigAddProfileButton", "text", "Add"},
    {"rigDelProfileButton", "text", "Delete"},
};

// Rotator texts. Unlike the rig table, all eight baud entries, item0 to item7, are checked here,
// as are both entries of the port type combo box. Each of the four user-button spin boxes expects
// 'Blank' as its special value text and a degree sign as its suffix. Only the first user-button
// edit also has its text checked empty, and neither rotator list view has an expected tool tip.
const QList<Text> rotTexts = {
    {"rotsProfileGroup_2", "title", "Profiles"},
    {"rotAddProfileButton", "text", "Add"},
    {"rotDelProfileButton", "text", "Delete"},
    {"rotProfileGroup", "title", ""},
    {"rotProfileNameLabel", "text", "Profile Name"},
    {"rotProfileNameEdit", "toolTip", ""},
    {"rotInterfaceLabel", "text", "Interface"},
    {"rotPortTypeLabel", "text", "Port Type"},
    {"rotPortTypeCombo", "item0", "Serial"},
    {"rotPortTypeCombo", "item1", "Network"},
    {"rotPortLabel", "text", "Port"},
    {"rotPortEdit", "toolTip", "Use COMxx for Window or path to COM port under Unix-like OS"},
    {"rotBaudLabel", "text", "Baudrate"},
    {"rotBaudSelect", "item0", "115200"},
    {"rotBaudSelect", "item1", "57600"},
    {"rotBaudSelect", "item2", "38400"},
    {"rotBaudSelect", "item3", "19200"},
    {"rotBaudSelect", "item4", "9600"},
    {"rotBaudSelect", "item5", "4800"},
    {"rotBaudSelect", "item6", "2400"},
    {"rotBaudSelect", "item7", "1200"},
    {"rotDataBitsLabel", "text", "Data Bits"},
    {"rotDataBitsSelect", "item0", "8"},
    {"rotDataBitsSelect", "item1", "7"},
    {"rotDataBitsSelect", "item2", "6"},
    {"rotDataBitsSelect", "item3", "5"},
    {"rotStopBitsLabel", "text", "Stop Bits"},
    {"rotStopBitsSelect", "item0", "1"},
    {"rotStopBitsSelect", "item1", "2"},
    {"rotFlowControlLabel", "text", "Flow Control"},
    {"rotParityLabel", "text", "Parity"},
    {"rotHostNameLabel", "text", "Host Name"},
    {"rotNetPortLabel", "text", "Port"},
    {"rotNetPortSpin", "toolTip", ""},
    {"groupBox_2", "title", "User Buttons Profiles"},
    {"rotUsrButtonAddProfileButton", "text", "Add"},
    {"rotUsrButtonDelProfileButton", "text", "Delete"},
    {"rotUsrButtonGroup", "title", ""},
    {"rotUsrButtonProfileNameLabel", "text", "Profile Name"},
    {"rotUsrButton1Label", "text", "Button 1"},
    {"rotUsrButton1Edit", "toolTip", shortDescriptionToolTip},
    {"rotUsrButton1Edit", "text", ""},
    {"rotUsrButton2Label", "text", "Button 2"},
    {"rotUsrButton2Edit", "toolTip", shortDescriptionToolTip},
    {"rotUsrButton3Label", "text", "Button 3"},
    {"rotUsrButton3Edit", "toolTip", shortDescriptionToolTip},
    {"rotUsrButton4Label", "text", "Button 4"},
    {"rotUsrButton4Edit", "toolTip", shortDescriptionToolTip},
    {"rotUsrButtonSpinBox1", "specialValueText", "Blank"},
    {"rotUsrButtonSpinBox1", "suffix", "°"},
    {"rotUsrButtonSpinBox2", "specialValueText", "Blank"},
    {"rotUsrButtonSpinBox2", "suffix", "°"},
    {"rotUsrButtonSpinBox3", "specialValueText", "Blank"},
    {"rotUsrButtonSpinBox3", "suffix", "°"},
    {"rotUsrButtonSpinBox4", "specialValueText", "Blank"},
    {"rotUsrButtonSpinBox4", "suffix", "°"},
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

// The Clubs page contributes only its group title; the caption of the page itself is checked in
// frameTexts.
const QList<Text> clubsTexts = {
    {"clubListGroup", "title", "Active Lists"},
};

// The upload-code tip ends with the service's domain; the On-Air box has no text of its own,
// set empty by the retranslation.
const QList<Text> syncQslTexts = {
    {"clublogEmailLabel", "text", "E-Mail"},
    {"clublogPasswordLabel", "text", "Password"},
    {"clublogApiKeyLabel", "text", "Application Key"},
    {"clublogApiKeyEdit", "toolTip",
     "The application key that Club Log issues to the authors of logging programs, not to operators. Tuvo works "
     "without it: only uploads to Club Log and the download of its country list need it. It is kept in the "
     "credential store."},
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

// The notice is compared as the raw label text, markup included, so changing a tag fails the check
// even when the shown words stay the same.
const QList<Text> chatTexts = {
    {"vhcUsernameLabel", "text", "Username"},
    {"vhcPasswordLabel", "text", "Password"},
    {"vhcSecurityNoticeLabel", "text",
     "<b>Security Notice:</b> Tuvo stores all passwords in the Secure Storage. Unfortunately, VHCNET uses a "
     "protocol where this password is sent over an unsecured channel as plaintext.</p><p>Please exercise caution "
     "when choosing your password for this service, as your password is sent over an unsecured channel in "
     "plaintext form.</p>"},
};

// Two of these labels hold markup: a bold span in the guide label and a line break in label_3.
// read() returns the property as stored, so the expected strings keep the tags and the quote marks
// around the examples.
const QList<Text> bandsTexts = {
    {"bandmapGuideLabel", "text",
     "Select the <b>Bandmap Guide</b> profile shown as visual frequency hints. It does not affect mode "
     "identification."},
    {"editBandmapGuideButton", "text", "Manage"},
    {"bandTableHelpLabel", "text",
     "Double-click cells to edit start/end frequency, enabled state, or SAT mode. Band names are fixed; new bands "
     "cannot be added here."},
    {"label_3", "text",
     "The '>' character is interpreted as a marker for the initial cursor position in the Report column. <br/>Ex.: "
     "'5>9' means the cursor will be positioned on the second character"},
};

// Placeholder shared by the raw forward edit and the five notification address edits, six uses in
// networkTexts. notifLogIDEdit alone is expected to have an empty placeholder.
constexpr char ipListPlaceholder[] = "ex. 192.168.1.1:1234 192.168.2.1:1234";

// Blanks are exact: two labels and a tool tip end with one, and four of the five notification
// tips hold a double blank before "UDP". Both check boxes are set empty.
const QList<Text> networkTexts = {
    {"groupBox_15", "title", "Wsjtx"},
    {"wsjtForwardLabel", "text", "Raw UDP Forward"},
    {"wsjtForwardEdit", "toolTip",
     "<p>List of IP addresses to which Tuvo forwards raw UDP WSJT-X packets.</p>The IP addresses are separated by a "
     "space and have the form IP:PORT"},
    {"wsjtForwardEdit", "placeholderText", ipListPlaceholder},
    {"wsjtPortLabel", "text", "Port "},
    {"wsjtPortSpin", "toolTip", "Port where Tuvo listens an incoming traffic from WSJT-X"},
    {"wsjtColorCqSpotsLabel", "text", "Color CQ Spots"},
    {"wsjtColorCqSpotsCheckbox", "toolTip",
     "Enable/Disable sending color-coded status indicators back to WSJT-X for each callsign calling CQ"},
    {"wsjtColorCqSpotsCheckbox", "text", ""},
    {"wsjtMulticastCheckboxLabel", "text", "Join Multicast"},
    {"wsjtMulticastCheckbox", "toolTip", "Enable/Disable Multicast option for WSJTX"},
    {"wsjtMulticastCheckbox", "text", ""},
    {"wsjtMulticastAddressLabel", "text", "Multicast Address"},
    {"wsjtMulticastAddressEdit", "toolTip",
     "Specify Multicast Address. <br>On some Linux systems it may be necessary to enable multicast on the "
     "loop-back network interface."},
    {"wsjtMulticastTTLLabel", "text", "TTL"},
    {"wsjtMulticastTTLSpin", "toolTip",
     "Time-To-Live determines the range<br> over which a multicast packet is propagated in your intranet. "},
    {"groupBox_17", "title", "Notifications"},
    {"notifLogIDLabel", "text", "LogID"},
    {"notifLogIDEdit", "toolTip",
     "<p>Assigned LogID to the current log.</p>The LogID is sent in the Network Nofitication messages as a unique "
     "instance identified.<p> The ID is generated automatically and cannot be changed</>"},
    {"notifDXSpotsLabel", "text", "DX Spots"},
    {"notifDXSpotsEdit", "toolTip",
     "<p> List of IP addresses to which Tuvo sends  UDP notification packets with DX Cluster Spots.</p>The IP "
     "addresses are separated by a space and have the form IP:PORT"},
    {"notifDXSpotsEdit", "placeholderText", ipListPlaceholder},
    {"notifSpotAlertLabel", "text", "Spot Alerts"},
    {"notifSpotAlertEdit", "toolTip",
     "<p> List of IP addresses to which Tuvo sends  UDP notification packets about user Spot Alerts.</p>The IP "
     "addresses are separated by a space and have the form IP:PORT"},
    {"notifSpotAlertEdit", "placeholderText", ipListPlaceholder},
    {"notifQSOLabel", "text", "QSO Changes "},
    {"notifQSOEdit", "toolTip",
     "<p> List of IP addresses to which Tuvo sends  UDP notification packets about a new/updated/deleted QSO in "
     "the log.</p>The IP addresses are separated by a space and have the form IP:PORT"},
    {"notifQSOEdit", "placeholderText", ipListPlaceholder},
    {"notifWSJTXCQSpotsLabel", "text", "Wsjtx CQ Spots"},
    {"notifWSJTXCQSpotsEdit", "toolTip",
     "<p> List of IP addresses to which Tuvo sends  UDP notification packets with WSJTX CQ Spots.</p>The IP "
     "addresses are separated by a space and have the form IP:PORT"},
    {"notifWSJTXCQSpotsEdit", "placeholderText", ipListPlaceholder},
    {"notifRigLabel", "text", "Rig Status"},
    {"notifRigEdit", "toolTip",
     "<p> List of IP addresses to which Tuvo sends UDP notification packets when Rig State changes.</p>The IP "
     "addresses are separated by a space and have the form IP:PORT"},
    {"notifRigEdit", "placeholderText", ipListPlaceholder},
    // No placeholder on the log's id, and no tool tip on the port labels.
    {"notifLogIDEdit", "placeholderText", ""},
    {"wsjtPortLabel", "toolTip", ""},
};

// GUI texts. Three values are expected empty: the date format result label, the shortcut info
// label and the text of the date format string edit. The documentation label is compared with its
// anchor markup included.
const QList<Text> guiTexts = {
    {"dateFormatLabel", "text", "Date Format"},
    {"dateFormatSystemRadioButton", "text", "System"},
    {"dateFormatCustomRadioButton", "text", "Custom"},
    {"dateFormatResultLabel", "text", ""},
    {"dateFormatDocLabel", "text",
     "<a href=\"https://doc.qt.io/qt-6/qdate.html#fromString\">Time Format Documentation</a>"},
    {"timeFormatLabel", "text", "Time Format"},
    {"timeFormat24RadioButton", "text", "24-hour"},
    {"timeFormat12RadioButton", "text", "AM/PM"},
    {"unitFormatLabel", "text", "Unit System"},
    {"unitFormatMetricRadioButton", "text", "Metric"},
    {"unitFormatImperialRadioButton", "text", "Imperial"},
    {"qsoStatusColorsGroupBox", "title", "QSO DXCC Status Colors"},
    {"qsoStatusColorsInfoLabel", "text",
     "Used for DX spots, Bandmap, WSJT-X and QSO status hints. Confirmed has no highlight by default. Click a color "
     "cell to choose a color or set No color."},
    {"qsoStatusColorsDefaultsButton", "text", "Restore Defaults"},
    {"shortcutTitleLabel", "text", "Shortcuts"},
    {"shortcutInfoLabel", "text", ""},
    {"dateFormatStringEdit", "text", ""},
};

// The warning sign U+26A0 opens the warning, with no variation selector after it.
const QList<Text> dangerTexts = {
    {"dangerLabel", "text",
     "<b>\u26a0 This is a danger zone. Proceed with caution, as actions performed here cannot be undone and may "
     "have a significant impact on your log.</b>"},
    {"deleteAllQSOsButton", "text", "Delete All QSOs"},
    {"deleteAllPasswordsButton", "text", "Delete All Passwords from the Secure Store"},
};

// Joins the page tables in the same order as allWidgets, frame first. fixedTexts is left out, so a
// check that runs over allTexts never sees the inner chat caption, the outer rigBaudSelect entries
// or the red style sheets.
QList<Text> allTexts()
{
    return frameTexts + stationTexts + antennaTexts + cwTexts + rigTexts + rotTexts + callbookTexts
           + clubsTexts + syncQslTexts + chatTexts + bandsTexts + networkTexts + guiTexts + dangerTexts;
}

// Values kept apart from allTexts but read through the same read() path. They are the inner chat
// caption, the first and last entries of rigBaudSelect, the CIV address prefix, an empty padding
// label, an empty check box text, the preset text of the endpoint edit and the two red style
// sheets. styleSheet is an ordinary Qt property, so read() fetches it by name like any other.
const QList<Text> fixedTexts = {
    {"vhcTab", "tabText", "VHCNET"},
    {"rigBaudSelect", "item0", "115200"},
    {"rigBaudSelect", "item7", "1200"},
    {"rigCIVAddrSpinBox", "prefix", "0x"},
    {"qrzNoticePadding", "text", ""},
    {"clublogUploadImmediatelyCheckbox", "text", ""},
    {"wavelogAddQSOEndpointEdit", "text", "https://localhost/index.php/api/qso"},
    {"deleteAllQSOsButton", "styleSheet", "QPushButton {background-color: red;}"},
    {"deleteAllPasswordsButton", "styleSheet", "QPushButton {background-color: red;}"},
};

// The expected order of the whole form's focus chain by object name, page by page as marked.
// tabStops starts from its first entry, and chainSegment cuts slices from it. The profile list
// views are absent, which matches checkProfileList's rule that they take no focus. cwNetPortSpin
// sits inside the rig segment and cwHostNameEdit inside the frame's segment, so slices taken there
// hold those names at those places.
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

// Turns an object name into a widget. A null or empty name stands for the host itself, as in the
// windowTitle entry of frameTexts; any other name is searched for among all descendants.
QWidget *find(QWidget *host, const char *objectName)
{
    if (!objectName || !*objectName)
        return host;
    // findChild searches recursively and returns nullptr when no descendant has the name, which
    // read() reports as '<no widget>'.
    return host->findChild<QWidget *>(QString::fromLatin1(objectName));
}

QString read(QWidget *host, const Text &text)
{
    // A missing widget becomes a marker string rather than a null dereference, so only the
    // comparison for that entry fails.
    QWidget *widget = find(host, text.objectName);
    if (!widget)
        return QStringLiteral("<no widget>");
    // Converted only to test for the two pseudo-properties, tabText and itemN; the real lookup
    // further down uses the raw char name.
    const QString property = QString::fromLatin1(text.property);
    if (property == QLatin1String("tabText")) {
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            // The first tab widget above a page is that page's own, because the page sits under
            // the tab widget's internal stack. tabText returns the caption as stored, so the
            // caption 'Sync && QSL' is expected with both ampersands.
            if (auto *tabs = qobject_cast<QTabWidget *>(up))
                return tabs->tabText(tabs->indexOf(widget));
        }
        // Reached only when no ancestor of the widget is a QTabWidget.
        return QStringLiteral("<not a page>");
    }
    if (property.startsWith(QLatin1String("item"))) {
        auto *combo = qobject_cast<QComboBox *>(widget);
        // 'item7' gives mid(4) = '7', which selects entry 7 of the combo box. An item name on a
        // widget that is not a combo box gives a marker instead.
        return combo ? combo->itemText(property.mid(4).toInt()) : QStringLiteral("<not a combo box>");
    }
    // QObject::property returns an invalid QVariant when the object has no property of that name.
    // That case stays distinct from a property holding an empty string, so an expected '' matches
    // only an existing, empty property.
    const QVariant value = widget->property(text.property);
    return value.isValid() ? value.toString() : QStringLiteral("<no property>");
}

QString describe(const Text &text)
{
    // Reads the first character, so objectName must not be null. Every entry in these tables is a
    // string literal, and the empty name prints as 'dialog', matching find(), which returns the
    // host for it.
    const QString name = *text.objectName ? QString::fromLatin1(text.objectName) : QStringLiteral("dialog");
    // Gives keys such as 'rigBaudSelect.item3' or 'dialog.windowTitle'.
    return name + QLatin1Char('.') + QString::fromLatin1(text.property);
}

void bringForward(QWidget *widget)
{
    // Works the same way as showPage, walking from the widget up to the top level. The
    // parentWidget() test stops the walk at the window, which has no parent to look past.
    for (QWidget *inner = widget; inner && inner->parentWidget(); inner = inner->parentWidget()) {
        // The grandparent can be null for a widget placed directly under the window; qobject_cast
        // of a null pointer gives null, so no tab widget is found.
        auto *tabs = qobject_cast<QTabWidget *>(inner->parentWidget()->parentWidget());
        // Nested pages turn both their inner and their outer tab widget, innermost first, because
        // the walk continues upward after each match.
        if (tabs && tabs->indexOf(inner) >= 0)
            tabs->setCurrentWidget(inner);
    }
}

// Lists the names along the declared focus chain over one full cycle, starting at the first widget
// of focusChain and keeping only widgets that accept Tab focus. Visibility is not tested, so
// widgets on pages that are not showing are listed as well.
QStringList tabStops(QWidget *host)
{
    QStringList names;
    // Because the walk starts at the first name in focusChain, reordering that entry moves where
    // the returned list begins.
    QWidget *start = host->findChild<QWidget *>(focusChain.first());
    // Without that widget there is no starting point, so the list stays empty.
    if (!start)
        return names;
    QWidget *widget = start;
    do {
        // The parts of a toolkit widget: a tab bar and its scroll buttons.
        const QString name = widget->objectName();
        // The name tests match isOwnPart in the probe. The QTabBar parent test drops the bar's own
        // buttons even when they carry names.
        const bool part = name.isEmpty() || name.startsWith(QLatin1String("qt_"))
                          || qobject_cast<QTabBar *>(widget->parentWidget());
        // Tab focus is tested as a bit, so widgets with StrongFocus or WheelFocus are counted as
        // well.
        if ((widget->focusPolicy() & Qt::TabFocus) && !part)
            names << name;
        // nextInFocusChain follows the chain as declared. The loop ends when the walk returns to
        // start after one cycle, or when a next widget is null.
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return names;
}

QStringList tabStopsFrom(QWidget *host, const QString &first, qsizetype count)
{
    const QStringList stops = tabStops(host);
    // indexOf gives -1 when first is not among the stops, for example a label or a name missing
    // from the form.
    const qsizetype start = stops.indexOf(first);
    // mid clamps at the end of the list, so asking for five names from the second-to-last stop
    // gives two.
    return start < 0 ? QStringList() : stops.mid(start, count);
}

QStringList tabThrough(QWidget *start, qsizetype count)
{
    // TabFocusReason makes the first widget take focus as if Tab had brought it there.
    start->setFocus(Qt::TabFocusReason);
    // qWaitFor keeps the event loop running until the lambda is true or the wait times out.
    // Without focus there is nothing to press Tab on, so an empty list is returned.
    if (!QTest::qWaitFor([start] { return start->hasFocus(); }))
        return {};
    QStringList visited{start->objectName()};
    // A count of 1 or less returns the start name alone.
    while (visited.size() < count) {
        // The key goes to the widget that holds focus, which then moves focus on. Qt skips hidden
        // and disabled widgets here, so this is the order an operator meets, unlike the declared
        // order from tabStops.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Records the name of the newly focused widget; a widget without a name adds an empty
        // string.
        visited << QApplication::focusWidget()->objectName();
    }
    return visited;
}

} // namespace SettingsForm
