// Not UI_QSODETAILDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_QSODETAILDIALOG_H_INCLUDED
#define UI_QSODETAILDIALOG_H_INCLUDED

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <memory>

#include "core/loglocale.h"
#include "models/logbookmodel.h"
#include "service/callbookmanager.h"
#include "service/clubstatusquery.h"

class QCompleter;
class QDataWidgetMapper;
class QKeyEvent;
class QLabel;
class QMovie;
class QPushButton;
class Gridsquare;
class MapPageController;
class ModeSelectionController;

namespace Ui {
class QSODetailDialog;
}

// Shows one stored contact on five pages and lets the operator change it. Every value goes
// through a private table model over that one row, whose storage rules recompute the dependent
// columns; nothing reaches the database until the changes are submitted, and then in one
// UPDATE. The opener runs it modally on its own stack and refreshes its table afterwards.
//
// GUI thread only, on the default connection.
class QSODetailDialog : public QDialog
{
    Q_OBJECT
public:
    enum SubmitError
    {
        SubmitOK = 0,
        SubmitCancelled = 1,
        SubmitMapperError = 2,
        SubmitModelError = 3,
    };

    // The contacts table filtered to one row. Its setData holds the dialog's storage rules:
    // dependent columns first (pfx, distance, altitudes, the plain twins of the international
    // texts), then the edited value normalised. Edits wait in the cache until a submit.
    class LogbookModelPrivate : public LogbookModel
    {
    public:
        LogbookModelPrivate(QObject *parent, QSqlDatabase db);
        // The stored value as it is, never a display text.
        QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
        // Edit role only; other roles store nothing and return true. False when a locator is
        // invalid or a store fails, and then nothing of the edit is kept.
        bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    };

    explicit QSODetailDialog(const QSqlRecord &qso, QWidget *parent = nullptr);
    ~QSODetailDialog() override;

signals:
    // The record the table model wrote, once its UPDATE is stored (never for a save that failed).
    void contactUpdated(QSqlRecord &record);

public slots:
    void editButtonPressed();
    void resetButtonPressed();
    void lookupButtonPressed();
    // Escape in a mapped field: the delegate has already refilled it from the model.
    void resetKeyPressed(QObject *object);
    void setReadOnlyMode(bool readOnly);
    void modeChanged(const QString &mode);
    void showPaperButton();
    void showEQSLButton();
    void dateTimeOnChanged(const QDateTime &dateTime);
    void dateTimeOffChanged(const QDateTime &dateTime);
    void freqTXChanged(double freqMHz);
    void freqRXChanged(double freqMHz);
    void timeLockToggled(bool checked);
    void freqLockToggled(bool checked);
    void callsignChanged(const QString &callsign);
    void callsignEditFinished();
    void queryMemberList();
    void propagationModeChanged(const QString &propagationMode);
    bool doValidation();
    void doValidationDateTime(const QDateTime &dateTime);
    void doValidationDouble(double value);
    void mapLoaded();
    void myGridChanged(const QString &grid);
    void DXGridChanged(const QString &grid);
    void callsignFound(const CallbookResponseData &data);
    void callsignNotFound(const QString &callsign);
    void callbookLoginFailed(const QString &callbookString);
    void callbookError(const QString &error);
    void handleBeforeUpdate(int row, QSqlRecord &record);
    void sotaChanged(const QString &reference);
    void potaChanged(const QString &reference);
    void wwffChanged(const QString &reference);
    void mySotaChanged(const QString &reference);
    void myPOTAChanged(const QString &reference);
    void myWWFFChanged(const QString &reference);
    void updateCountyCompleter(int dxcc);
    // The club answer for a callsign; one for a callsign no longer in the form is dropped.
    void clubQueryResult(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs);

    // OK: in edit mode asks, then saves; closes unless the save failed.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TestQSODetailDialog;
    friend class TestQSODetailEditing;
    friend class TestQSODetailSpeed;

    // Stores the edits in one transaction that does not wait for another writer; on a failure
    // nothing of them is stored and the widgets and the model's cache keep them.
    SubmitError submitAllChanges();
    // The box of a failed save: the cause when it is known (submitFailure), otherwise fallback.
    void tellSaveFailed(const QString &fallback);
    QString getButtonText(int index) const;
    void setStaticMapTime(const QDateTime &dateTime);
    // One rule's outcome on its caption label: the warning joins or leaves the tool tip, the
    // label is yellow while any warning is left. True when the rule passed.
    bool highlightInvalid(QLabel *label, bool broken, const QString &message);
    void lookupButtonWaitingStyle(bool waiting);
    void callbookLookupStart();
    void callbookLookupFinished();
    // The contacted station (marker, distance label, short path from home) and the own station.
    void drawDXOnMap(const QString &callsign, const Gridsquare &grid);
    void drawMyQTHOnMap(const QString &callsign, const Gridsquare &grid);
    // The entity table for the stored contact's entity, the station table for the form's callsign.
    void refreshDXStatTabs();
    void blockMappedWidgetSignals(bool block);
    void enableWidgetChangeHandlers();
    void prepareEditors();
    void addMappings();
    // The mapped widget of every column 0 to 180 that has one.
    QList<QWidget *> mappedWidgets() const;
    // A completer put into a member deletes the one it replaces.
    static void replaceCompleter(QCompleter *&member, QCompleter *completer);

    Ui::QSODetailDialog *ui = nullptr;
    QPointer<QDataWidgetMapper> mapper;
    QPointer<LogbookModelPrivate> model;
    std::unique_ptr<QSqlRecord> editedRecord;
    QList<QSqlRecord> writtenRecords;   // the model's UPDATEs of the save under way, announced once stored
    QString submitFailure;              // why the last save stored nothing, in the operator's words; empty: unknown
    bool submitWaitsForAnother = false; // that cause was another writer: saving again later may work
    bool submitShowsStored = false;     // the commit failed: the window went back to what the log holds
    QPointer<QPushButton> editButton;
    QPointer<QPushButton> resetButton;
    QPointer<QPushButton> lookupButton;
    QPointer<QMovie> lookupButtonMovie;   // its frames are the Lookup button's icon while a lookup runs
    MapPageController *mapController = nullptr;   // map "qsodetail", child of the dialog
    CallbookManager callbookManager;
    qint64 timeLockDiff = 0;     // ms, time off minus time on
    double freqLockDiff = 0.0;   // MHz, TX minus RX
    QCompleter *iotaCompleter = nullptr;
    QCompleter *myIotaCompleter = nullptr;
    QCompleter *sotaCompleter = nullptr;
    QCompleter *mySotaCompleter = nullptr;
    QCompleter *potaCompleter = nullptr;
    QCompleter *myPotaCompleter = nullptr;
    QCompleter *wwffCompleter = nullptr;
    QCompleter *myWwffCompleter = nullptr;
    QCompleter *sigCompleter = nullptr;
    QCompleter *countyCompleter = nullptr;
    ModeSelectionController *modeController = nullptr;
    LogLocale locale;
};

#endif // UI_QSODETAILDIALOG_H_INCLUDED
