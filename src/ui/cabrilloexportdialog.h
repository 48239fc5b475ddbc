#ifndef UI_CABRILLOEXPORTDIALOG_H
#define UI_CABRILLOEXPORTDIALOG_H

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>

#include "logformat/cabrilloformat.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSqlQuery;
class QTimer;

// Writes the contacts of one station callsign as a contest log in Cabrillo form, laid out by a
// template of the database and headed by the categories and station texts the operator fills
// in; limited further by an optional user filter, date/time range (UTC, both ends included),
// band and mode. A label shows how many contacts the export would write, counted 300 ms after
// the last change. The file appears only after a whole export (an earlier file of that name
// stays until then); a failed one is shown and keeps the dialog open. Run modally with exec();
// GUI thread only.
class CabrilloExportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CabrilloExportDialog(QWidget *parent = nullptr);
    ~CabrilloExportDialog() override;

    struct Form
    {
        QLabel *fileLabel = nullptr;
        QLineEdit *fileEdit = nullptr;
        QPushButton *browseButton = nullptr;
        QGroupBox *contestGroup = nullptr;
        QLabel *templateLabel = nullptr;
        QComboBox *templateCombo = nullptr;
        QPushButton *manageTemplatesButton = nullptr;
        QCheckBox *userFilterCheckBox = nullptr;
        QComboBox *userFilterCombo = nullptr;
        QCheckBox *dateRangeCheckBox = nullptr;
        QDateTimeEdit *startDateEdit = nullptr;
        QLabel *dateRangeSeparator = nullptr;
        QDateTimeEdit *endDateEdit = nullptr;
        QLabel *utcLabel = nullptr;
        QGroupBox *stationCategoryGroup = nullptr;
        QLabel *callsignLabel = nullptr;
        QComboBox *callsignCombo = nullptr;
        QLabel *operatorsLabel = nullptr;
        QLineEdit *operatorsEdit = nullptr;
        QComboBox *catBandCombo = nullptr;
        QComboBox *catModeCombo = nullptr;
        QComboBox *catPowerCombo = nullptr;
        QComboBox *catOperatorCombo = nullptr;
        QComboBox *catAssistedCombo = nullptr;
        QComboBox *catStationCombo = nullptr;
        QComboBox *catTransmitterCombo = nullptr;
        QComboBox *catTimeCombo = nullptr;
        QComboBox *catOverlayCombo = nullptr;
        QLabel *transmitterIdLabel = nullptr;
        QSpinBox *transmitterIdSpin = nullptr;
        QGroupBox *additionalGroup = nullptr;
        QLineEdit *nameValue = nullptr;
        QLineEdit *emailEdit = nullptr;
        QPlainTextEdit *addressEdit = nullptr;
        QLineEdit *gridLocatorEdit = nullptr;
        QLineEdit *locationEdit = nullptr;
        QLineEdit *clubEdit = nullptr;
        QPlainTextEdit *soapboxEdit = nullptr;
        QPlainTextEdit *offtimeEdit = nullptr;
        QLabel *qsoCountLabel = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    const Form &form() const { return *ui; }

    // The header values as the export hands them to the writer.
    CabrilloFormat::HeaderData buildHeaderData() const;

public slots:
    void accept() override;
    void templateChanged(int index);
    void manageTemplates();
    void browseFile();
    void callsignChanged(const QString &callsign);
    void refreshCallsigns();
    void updateQsoCount();
    void scheduleQsoCountUpdate();

private:
    using Bindings = QList<std::pair<QString, QVariant>>;

    void buildForm();
    void loadTemplates();
    void loadStationProfile(const QString &callsign);
    void resolveBandFilter();
    // The export's condition on "contacts", with named placeholders.
    QString buildWhereClause() const;
    void bindWhereClause(QSqlQuery &query) const;
    // The placeholders of buildWhereClause with their values.
    Bindings whereBindings() const;
    // The date-time of an edit as the text SQLite's datetime() reads, in UTC.
    static QString sqlDateTime(const QDateTime &value);
    QString endDateTime() const;

    std::unique_ptr<Form> ui;
    QTimer *qsoCountTimer = nullptr;
    double bandStartFreq = 0.0;   // MHz
    double bandEndFreq = 0.0;     // MHz
    bool bandFilterActive = false;
};

#endif // UI_CABRILLOEXPORTDIALOG_H
