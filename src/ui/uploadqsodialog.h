#ifndef UI_UPLOADQSODIALOG_H
#define UI_UPLOADQSODIALOG_H

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/loglocale.h"
#include "service/cloudlog/cloudloguploader.h"
#include "service/lotw/lotwbase.h"

class GenericQSOUploader;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTimer;
class UploadQSOModel;

// One upload service of the dialog and its queue. The id is also the processing order.
struct UploadServiceEntry
{
    int id = 0;
    QString name;                               // translated, shown in the table and the titles
    QString settingsWord;                       // "lotw", "eqsl", ...
    GenericQSOUploader *uploader = nullptr;     // owned by the dialog
    QList<qulonglong> qsoIDs;                   // the contacts the last query chose, in query order
    QCheckBox *checkbox = nullptr;
    QLabel *numberLabel = nullptr;
    QString statusColumn;                       // qualified for Wavelog ("contacts_autovalue.")
    QString dateColumn;
};

// The dialog that sends logged contacts to LoTW, eQSL, Club Log, HRDLog, QRZ.com and Wavelog.
// The operator checks services and a callsign (and grid) or a station profile; every change
// re-selects the contacts and shows where each goes. Upload then sends them service after
// service in id order, each with a progress window, and writes 'Y' and the UTC date into the
// service's status columns as the service confirms (batch services at their end, the others
// contact by contact, the confirmations of each 200 ms sharing one commit). The selection keeps only ids, the shown columns and the per-service
// flags; a service's full rows are read from the log when its turn comes, so they carry what
// earlier services of the run wrote. Each step has exactly one outcome: its connections end with
// it, so a late signal of an uploader changes nothing. The run ends with one message that tells
// truthfully which services took the contacts and which failed or did not run.
//
// GUI thread; opened modally from the main window. Queries use the default connection.
class UploadQSODialog : public QDialog
{
    Q_OBJECT
public:
    enum ServiceId { LotwService = 1, EqslService, ClublogService, HrdlogService, QrzService, WavelogService };

    explicit UploadQSODialog(QWidget *parent = nullptr);
    ~UploadQSODialog() override;

    // The services by id (tests and the benchmark).
    const QMap<int, UploadServiceEntry> &services() const { return serviceEntries; }
    // The options map the service's uploader gets for the form as it stands.
    QVariantMap uploadOptions(int serviceId) const;
    // The full rows of the contacts, in the order given; contacts gone from the log are left out.
    // *ok (when given) is false when the log could not be read.
    static QList<QSqlRecord> loadRecords(const QList<qulonglong> &ids, bool *ok = nullptr);

public slots:
    void showQSODetails();
    void setEQSLSettingVisible(bool visible);
    void setClublogSettingVisible(bool visible);
    void setLotwSettingVisible(bool visible);
    void setWavelogSettingVisible(bool visible);
    void startUploadQueue();
    void executeQuery();
    void handleCallsignChange(const QString &callsign);
    void updateWavelogStationLabel();

private:
    // How a service's step of a run ended.
    enum class Outcome { Uploaded, Failed, Cancelled };

    void setupForm();
    void createServiceEntries();
    void fillLotwLocations();
    void setQSODetailVisible(bool visible);
    void setGroupVisible(QWidget *group, bool visible);
    void loadDialogState();
    void saveDialogState();
    void getWavelogStationID();
    void updateLotwLocationWarning();
    void updateQSONumbers();
    void processNextUploader();
    void uploadFinished();

    // The step's handlers; each first checks that its step is still the current one.
    void onUploadedQSO(quint64 step, qulonglong contactId);
    void onStepFinished(quint64 step);
    void onStepError(quint64 step, const QString &message);
    void onStepCancelled(quint64 step);
    // Ends the current step: its connections and its progress window go, so that nothing the
    // uploader still sends reaches a handler.
    void endStep(Outcome outcome);
    // Marks the contacts of the current service as sent: true when the statement succeeded.
    bool markSent(const QList<qulonglong> &ids, QString *error);
    // Writes the confirmations that wait; false (logged) when the write failed.
    bool flushMarks();
    void onMarkTimer();
    // A failed status write: the service is stopped, told in a box, and the next one runs.
    void failStatusWrite();
    // The selected station profile (profile mode) or callsign filter's own callsign.
    QString uploadCallsign() const;

    struct Form
    {
        QCheckBox *lotwCheckbox = nullptr, *eqslCheckbox = nullptr, *clublogCheckbox = nullptr,
                  *hrdlogCheckbox = nullptr, *qrzCheckbox = nullptr, *wavelogCheckbox = nullptr;
        QLabel *lotwNumberLabel = nullptr, *eqslNumberLabel = nullptr, *clublogNumberLabel = nullptr,
               *hrdlogNumberLabel = nullptr, *qrzNumberLabel = nullptr, *wavelogNumberLabel = nullptr;
        QButtonGroup *uploadButtonGroup = nullptr;
        QGroupBox *groupBox = nullptr;
        QRadioButton *myStationProfileCheckbox = nullptr;
        QComboBox *myStationProfileCombo = nullptr;
        QRadioButton *myCallsignCheckbox = nullptr;
        QComboBox *myCallsignCombo = nullptr;
        QLabel *myGridLabel = nullptr;
        QComboBox *myGridCombo = nullptr;
        QButtonGroup *filterButtonGroup = nullptr;
        QLabel *inludeQSOLabel = nullptr;
        QCheckBox *includeStatusNoCheckbox = nullptr;
        QCheckBox *includeIgnoreCheckbox = nullptr;
        QGroupBox *eqslGroup = nullptr;
        QLineEdit *eqslQTHProfileEdit = nullptr;
        QRadioButton *eqslQSLNone = nullptr, *eqslQSLMessage = nullptr, *eqslQSLComment = nullptr;
        QGroupBox *clublogGroup = nullptr;
        QCheckBox *clublogClearCheckbox = nullptr;
        QGroupBox *lotwGroup = nullptr;
        QComboBox *lotwLocationCombo = nullptr;
        QLabel *lotwLocationWarningLabel = nullptr;
        QGroupBox *wavelogGroup = nullptr;
        QSpinBox *wavelogStationIDSpin = nullptr;
        QLabel *wavelogStationIDProfileLabel = nullptr;
        QCheckBox *wavelogReuploadCheckbox = nullptr;
        QFrame *line = nullptr;
        QTableView *detailQSOView = nullptr;
        QPushButton *showQSOButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };

    Form ui;
    QMap<int, UploadServiceEntry> serviceEntries;
    UploadQSOModel *detailModel = nullptr;
    QMap<uint, CloudlogUploader::StationProfile> wavelogStations;
    QList<TQSLStationLocation> tqslLocations;
    bool queryEnabled = false;
    LogLocale locale;

    // The run: the services still to go, the current one, and what became of each.
    QList<UploadServiceEntry> uploadQueue;
    UploadServiceEntry currentService;
    quint64 m_step = 0;                          // raised by every step start and end
    QList<QMetaObject::Connection> m_stepConnections;
    QPointer<QProgressDialog> m_progress;
    bool m_running = false;
    QList<qulonglong> m_pendingMarks;            // confirmed, not yet written
    QTimer *m_markTimer = nullptr;
    QStringList m_uploaded, m_failed, m_notRun;
};

#endif // UI_UPLOADQSODIALOG_H
