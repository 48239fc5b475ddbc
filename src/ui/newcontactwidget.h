// Not UI_NEWCONTACTWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_NEWCONTACTWIDGET_H_INCLUDED
#define UI_NEWCONTACTWIDGET_H_INCLUDED

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <limits>
#include <memory>

#include "core/loglocale.h"
#include "data/bandplan.h"
#include "data/dxccentity.h"
#include "data/dxspot.h"
#include "data/potaentity.h"
#include "data/sotaentity.h"
#include "data/wwffentity.h"
#include "link/contactrecordbuilder.h"
#include "rig/rig.h"
#include "service/callbookmanager.h"
#include "service/clubstatusquery.h"
#include "ui/shutdownawarewidget.h"

class ExternalContactStore;
class ModeSelectionController;
class MultiselectCompleter;
class NewContactDynamicWidgets;
class NewContactEditLine;
class PropConditions;
class QComboBox;
class QCompleter;
class QSqlField;
class QFormLayout;
class QHBoxLayout;
class QTimer;
class QToolButton;
class StationProfile;

namespace Ui {
class NewContactWidget;
}

// Where the partner's position shown in the form came from; a position is replaced only by one
// of equal or higher precision.
enum CoordPrecision
{
    COORD_NONE = 0,
    COORD_DXCC = 1,
    COORD_GRID = 2
};

// The QSO entry form: the contact in progress, typed by the operator or filled from the rig,
// the callbook and the other panels. The fixed widgets come from the form file; the optional
// fields (NewContactDynamicWidgets) are placed into two rows and three detail columns by the
// current main-layout profile. The form keeps its choices under "newcontact/" and stores them
// when the main window closes (finalizeBeforeAppExit). GUI thread only, on the default database
// connection; the rig is reached only through Rig's public slots.
class NewContactWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit NewContactWidget(QWidget *parent = nullptr);
    ~NewContactWidget() override;

    NewContactWidget(const NewContactWidget &) = delete;
    NewContactWidget &operator=(const NewContactWidget &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool finalizeBeforeAppExit() override;

    void assignPropConditions(PropConditions *conditions);
    // "GM", "GA" or "GE" for the partner's local hour; "GE" without a located partner.
    QString getGreeting() const;
    // Whether the contact timer runs.
    bool isQSOTimeStarted() const;
    // Completes a contact record before it is written: station profile, QSL defaults, prefix,
    // distance, rotator position, solar indices, power, band, satellite, equipment, exchange.
    // A contest it starts and the next serial are stored at once, in one write that does not
    // wait for another writer; false (and the reason in error) when they were not, and then the
    // form shows nothing of them. A contact from another program goes on all the same.
    bool addAddlFields(QSqlRecord &record, const StationProfile &profile, QString *error = nullptr);
    // Whether the tab pages are expanded.
    bool getTabCollapseState() const;

    // The contact in progress and its station, as other panels read them (CW macros, chat,
    // rotator, map, DX panel). Read only; the station values come from the current profile.
    QString getCallsign() const;
    QString getName() const;
    QString getQTH() const;
    QString getRST() const;
    QString getMyCallsign() const;
    QString getMyName() const;
    QString getMyQTH() const;
    QString getMyLocator() const;
    QString getMySIG() const;
    QString getMySIGInfo() const;
    QString getMyIOTA() const;
    QString getMySOTA() const;
    QString getMyWWFT() const;
    QString getMyVUCC() const;
    QString getMyPWR() const;
    QString getSentExch() const;
    QString getSentNr() const;
    QString getBand() const;
    QString getMode() const;
    // The short-path bearing shown, NaN while none is shown.
    double getQSOBearing() const;
    double getQSODistance() const;
    // Selects the entry whose data is value; a value no entry carries leaves the selection alone.
    static void setComboBaseData(QComboBox *combo, const QString &value);
    // Before the program ends: the kept contacts from other programs are tried once more in the
    // log, then in the file beside it; the texts ("callsign start") of those that exist only in
    // memory still, and so are lost with the program.
    QStringList externalContactsOnlyInMemory();

    // What the form keeps beyond its fields, read only: the callsign the lookups accepted, where
    // the partner's position came from, the rig coupling (frequencies in MHz, 0 for none) and
    // the answers about the station shown.
    struct WorkingState
    {
        QString callsign;
        CoordPrecision coordPrecision = COORD_NONE;
        double realRigFreq = 0.0;   // the rig's VFO without RIT/XIT
        double qsoFreq = 0.0;       // the QSO's RX and TX frequencies the QSY wiping compares with,
        double txFreq = 0.0;        // and the TX frequency before the last one
        double prevTxFreq = 0.0;
        int passbandWidth = 0;      // Hz; 0 = not reported
        bool rigOnline = false;
        bool callbookSearchPaused = false;
        QStringList memberList;     // clubs of the station shown
        QString lastPOTA;           // the park reference last looked up
    };
    WorkingState workingState() const;
    // The clock the form reads UTC from (start and end times, the partner's local time); the
    // system clock when none is set.
    void setUtcClock(std::function<QDateTime()> clock);
    // The member list label's rich text: the first count clubs (all when count exceeds them),
    // then "..." when withEllipsis; and the width that text needs in the label's font.
    QString memberListLabelHtml(int count, bool withEllipsis) const;
    int memberListHtmlWidth(const QString &html) const;

signals:
    void contactAdded(QSqlRecord record);
    void newTarget(double lat, double lon);
    void filterCallsign(QString call);
    void userFrequencyChanged(VFOID, double, double, double);
    void userModeChanged(VFOID, QString, QString mode, QString subMode, int width);
    void markQSO(DxSpot spot);
    void callboolImageUrl(QString);
    void contestStarted(QString contestID, QDateTime date);
    void rigProfileChanged();
    void callsignChanged(QString callsign);
    void contactReset();
    // A contact handed to saveExternalContact could not be stored now: it is kept and stored once
    // the log can be written (emitted while saveExternalContact runs, so the sender can answer).
    void externalContactNotStored();
    // The contact handed to saveExternalContact waits for another program's write lock (emitted
    // while saveExternalContact runs); externalContactSettled with the same ticket follows, once
    // it is stored (taken) or kept.
    void externalContactDeferred(quint64 ticket);
    void externalContactSettled(quint64 ticket, bool taken);

public slots:
    void refreshRigProfileCombo();
    void saveExternalContact(QSqlRecord record);
    void readGlobalSettings();
    void tuneDx(DxSpot spot);
    void fillCallsignGrid(const QString &callsign, const QString &grid);
    void prepareWSJTXQSO(const QString &receivedCallsign, const QString &grid, const QString &id);
    void resetContact();
    void saveContact();
    void changeFrequency(VFOID, double, double, double);
    void changeSplit(VFOID, bool);
    void changeModeWithoutSignals(const QString &mode, const QString &subMode);
    void changeModefromRig(VFOID, const QString &rawMode, const QString &mode, const QString &subMode, int width);
    void changePower(VFOID, double power);
    void rigConnected();
    void rigDisconnected();
    void setNearestSpot(const DxSpot &spot);
    void setNearestSpotColor();
    void setManualMode(bool);
    void exitManualMode();
    void refreshStationProfileCombo();
    void refreshAntProfileCombo();
    void stationProfileComboChanged(const QString &profileName);
    void setValuesFromActivity(const QString &name);
    void markContact();
    void useNearestCallsign();
    void setupCustomUi();
    void resetSTXSeq();
    void stopContest();
    void refreshCallsignsColors();
    void changeSRXStringLink(int);

    void handleCallsignFromUser();
    void gridChanged();
    void updateTime();
    void updateTimeOff();
    void startContactTimer();
    void stopContactTimer();
    void webLookup();
    void handleDateTimeChangeFromUser();
    void setCallbookFields(const CallbookResponseData &data);
    void setContestFieldsState();
    void queryPota();

private slots:
    void frequencyTXChanged();
    void frequencyRXChanged();
    void changeMode();
    void subModeChanged();
    void finalizeCallsignEdit();
    void setMembershipList(const QString &, QMap<QString, ClubStatusQuery::ClubInfo>);
    void propModeChanged(const QString &);
    void sotaChanged(const QString &);
    void sotaEditFinished();
    void potaChanged(const QString &);
    void potaEditFinished();
    void wwffEditFinished();
    void wwffChanged(const QString &);
    void formFieldChangedString(const QString &);
    void formFieldChanged();
    void setCallbookStatusEnabled(bool);
    void changeCallbookSearchStatus();
    void satNameChanged();
    void rigProfileComboChanged(const QString &);
    void antProfileComboChanged(const QString &);
    void refreshSIGCompleter();
    void refreshContestCompleter();
    void tabsExpandCollapse();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void readWidgetSettings();
    // The form's remembered defaults, written directly; false when one was not stored.
    [[nodiscard]] bool writeWidgetSetting();
    void connectFieldChanged();
    void connectFormSignals();
    void callbookLoginFailed(const QString &callbookString);
    void setDefaultReport();
    void setDxccInfo(const QString &callsign);
    void setDxccInfo(const DxccEntity &entity);
    void updateCountyCompleter(int dxcc);
    void updateCoordinates(double lat, double lon, CoordPrecision precision);
    void updatePartnerLocTime();
    void updateDxccStatus();
    void checkDupe();
    void useFieldsFromPrevQSO(const QString &callsign, const QString &grid);
    void changeCallsignManually(const QString &callsign);
    void changeCallsignManually(const QString &callsign, double freq);
    void clearCallbookQueryFields();
    void clearMemberQueryFields();
    void updateMemberListLabel();
    void clearCoordinates();
    // Takes out the earlier contact's notes that the last lookup put into the note.
    void removeInsertedNotes();
    // The band status tables, run again only when their subject, band or the log changed.
    void showDxccTables(int dxcc, const QString &dxCallsign, const Band &band);
    void runDxccTables();
    void clearDxccTables();
    bool fieldVisible(const QWidget *widget) const;
    // Contest sequence hooks used by the record completion.
    bool shouldStartContest(const QString &contestID) const;
    void updateNearestSpotDupe();

    QList<QWidget *> setupCustomUiRow(QHBoxLayout *row, const QList<int> &ids);
    QList<QWidget *> setupCustomDetailColumn(QFormLayout *column, const QList<int> &ids);
    void setupCustomUiRowsTabOrder(const QList<QWidget *> &rowWidgets);

    Ui::NewContactWidget *ui = nullptr;
    NewContactDynamicWidgets *uiDynamic = nullptr;
    Rig *rig = nullptr;
    CallbookManager callbookManager;
    QTimer *contactTimer = nullptr;
    ModeSelectionController *modeSelectionController = nullptr;
    QToolButton *expandCollapseButton = nullptr;
    QCompleter *sotaCompleter = nullptr;
    QCompleter *wwffCompleter = nullptr;
    MultiselectCompleter *potaCompleter = nullptr;
    QCompleter *countyCompleter = nullptr;
    QCompleter *sigCompleter = nullptr;
    QCompleter *contestCompleter = nullptr;
    QString callsign;
    DxccEntity dxccEntity;
    QString defaultReport;
    double qsoDistance = std::numeric_limits<double>::quiet_NaN();
    CoordPrecision coordPrecision = COORD_NONE;
    QTimeZone partnerTimeZone;
    double realRigFreq = 0.0;          // MHz, without RIT/XIT
    double rigFreqWhileManual = 0.0;   // MHz
    double qsoFreq = 0.0;              // MHz; 0 = none
    double txFreq = 0.0;               // MHz; 0 = none
    double prevTxFreq = 0.0;           // MHz; 0 = none
    int passbandWidth = 0;             // Hz; 0 = not reported
    bool rigOnline = false;
    bool isManualMode = false;
    bool isSplit = false;
    POTAEntity lastPOTA;
    SOTAEntity lastSOTA;
    WWFFEntity lastWWFF;
    LogLocale locale;
    QDateTime timeOff;
    bool callbookSearchPaused = false;
    Band rxBand;
    Band txBand;
    QSqlQuery prevQSOExactMatchQuery;
    QSqlQuery prevQSOBaseCallMatchQuery;
    bool prevQSOExactMatchQueryReady = false;
    bool prevQSOBaseCallMatchQueryReady = false;
    DxSpot nearestSpot;
    QStringList memberList;
    // The member numbers the club answer wrote, by field: they belong to the callsign asked
    // about and go with it, unless the operator changed them.
    QMap<NewContactEditLine *, QString> memberIdsWritten;

    // ---- Callbook and club answers, award references, the nearest band-map spot
    // Asks the club member lists about the current callsign; the answer comes as
    // setMembershipList.
    void queryMemberList();
    // Whether the reference typed into the field is in its list; a non-null entity receives
    // what the lookup found, valid or not.
    bool isPOTAValid(POTAEntity *entity);
    bool isSOTAValid(SOTAEntity *entity);
    bool isWWFFValid(WWFFEntity *entity);
    // The nearest spot's references, when callsign is the station it shows.
    void useNearestSpotInfo(const QString &callsign);
    // Writes a park reference that came from a spot, not from the operator.
    void setPotaFromSpot(const QString &reference);
    // The submodes, report, widths, club status and colours that follow a new mode.
    void __modeChanged();
    // The park reference a spot last put into the POTA field; while the field still holds it,
    // a spot that no longer matches may take it out again. Empty when the operator's text is
    // there.
    QString potaFromSpot;
    QPointer<QWidget> lastRowTabTarget;   // the focus target of the last row widget, if any
    QString insertedNotes;                // what the last previous-contact lookup put into the note
    bool blinkFlag = true;                // the duration field's highlight, every other tick
    // What the band status tables show now, and the state of the log they were read at.
    struct TableKey
    {
        int dxcc = -1;
        QString callsign;
        QString band;
        QString station;
        qint64 dataVersion = -1;
        qint64 changes = -1;
        bool operator==(const TableKey &other) const = default;
    };
    TableKey dxccTableKey;
    TableKey stationTableKey;
    // The tables to show once the keystroke has been handled.
    QTimer *tableTimer = nullptr;
    int pendingTableDxcc = 0;
    QString pendingTableCallsign;
    Band pendingTableBand;
    // Now, in UTC (setUtcClock).
    std::function<QDateTime()> utcClock;
    QDateTime nowUtc() const;

    // Contest serials, the received-exchange link, bands and contacts from other programs.
    void setSTXSeq();
    // Puts back the serial the last completed record took from the form (after a refused
    // insert); serialTaken is that number, 0 when the record took none.
    void giveBackSerial();
    int serialTaken = 0;
    void updateRXBand(double freq);
    void updateTXBand(double freq);
    void setBandLabel(const QString &text);
    void updateSatMode();
    // Writes both frequency fields (signals blocked) and follows them with the band labels.
    void __changeFrequency(VFOID vfo, double vfoFreq, double ritFreq, double xitFreq);
    // Clears a half-entered contact once the rig has been tuned away from it (newRxFreq in MHz).
    void QSYContactWiping(double newRxFreq);
    // The TX field, its band and both field labels are shown only where RX and TX may differ.
    void showRXTXFreqs(bool show);
    // Sends the operator's mode and submode to the rig and announces them.
    void sendModeToRig();
    // The form's values, as a record is built from them.
    ContactRecordBuilder::FormValues formValues() const;
    ContactRecordBuilder::FormDefaults formDefaults() const;
    ContactRecordBuilder recordBuilder;
    // Contacts from other programs: stored one after another, kept while the log refuses them.
    ExternalContactStore *externalStore = nullptr;
    // Tells the operator that contacts from other programs are kept, not stored.
    void tellExternalFailure(const QString &reason, bool keptInFile, const QString &filePath,
                             const QString &fileError);
    // The form's values for the same station and the station profile.
    void completeExternalContact(QSqlRecord &record);
    void takeFormValues(QSqlRecord &record);
    QMetaObject::Connection srxLinkFrom;   // linked field -> received exchange
    QMetaObject::Connection srxLinkTo;     // received exchange -> linked field
    // The band the band-dependent work last ran for; the same band shows the same screen.
    QString statusTXBand;
    QString statusRXBand;
    bool txBandWorkDone = false;
    bool rxBandWorkDone = false;
};

#endif // UI_NEWCONTACTWIDGET_H_INCLUDED
