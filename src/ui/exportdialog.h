#ifndef UI_EXPORTDIALOG_H
#define UI_EXPORTDIALOG_H

#include <QDialog>
#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>

#include <memory>

class LogFormat;
class LogLocale;
class LogbookModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Writes contacts of the log to a file (ADI, ADX, CSV, JSON or POTA park files), run modally
// with exec(). Opened for the whole log it offers filters and QSL runs, which mark exactly
// the contacts written as sent; opened for a list of contacts it writes exactly those and
// marks nothing. The file appears only once the export has succeeded (an earlier file of that
// name stays until then); a failed or cancelled export leaves no file of its own behind,
// marks nothing and keeps the dialog open. GUI thread only.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    // The whole log.
    explicit ExportDialog(QWidget *parent = nullptr);
    // Exactly these rows of "contacts"; an empty list is the whole log without its filters.
    explicit ExportDialog(const QList<QSqlRecord> &qsos, QWidget *parent = nullptr);
    ~ExportDialog() override;

    // The contacts the dialog was opened for; empty for the whole log.
    const QList<QSqlRecord> &contacts() const { return qsos; }

    struct Form
    {
        QGroupBox *groupBox = nullptr;
        QLineEdit *fileEdit = nullptr;
        QPushButton *browseButton = nullptr;
        QComboBox *typeSelect = nullptr;
        QWidget *settingGroup = nullptr;
        QLabel *label = nullptr;
        QComboBox *exportTypeCombo = nullptr;
        QLabel *exportedColumnsLabel = nullptr;
        QComboBox *exportedColumnsCombo = nullptr;
        QPushButton *exportedColumnsButton = nullptr;
        QCheckBox *markAsSentCheckbox = nullptr;
        QGroupBox *filterGroup = nullptr;
        QCheckBox *dateRangeCheckBox = nullptr;
        QDateEdit *startDateEdit = nullptr;
        QLabel *endDateLabel = nullptr;
        QDateEdit *endDateEdit = nullptr;
        QCheckBox *myStationProfileCheckbox = nullptr;
        QComboBox *myStationProfileComboBox = nullptr;
        QCheckBox *myCallsignCheckBox = nullptr;
        QComboBox *myCallsignComboBox = nullptr;
        QCheckBox *myGridCheckBox = nullptr;
        QComboBox *myGridComboBox = nullptr;
        QCheckBox *userFilterCheckBox = nullptr;
        QComboBox *userFilterComboBox = nullptr;
        QCheckBox *qslSendViaCheckbox = nullptr;
        QComboBox *qslSendViaComboBox = nullptr;
        QCheckBox *addlSentStatusCheckbox = nullptr;
        QCheckBox *addlSentStatusICheckBox = nullptr;
        QCheckBox *addlSentStatusNCheckBox = nullptr;
        QCheckBox *addlSentStatusAlreadySentCheckBox = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    const Form &form() const { return *ui; }
    // The columns the next export writes (LogbookModel column ids); empty for all.
    const QSet<int> &exportedColumnSet() const { return exportedColumns; }

public slots:
    void browse();
    void toggleDateRange();
    void toggleMyCallsign();
    void toggleMyGridsquare();
    void toggleQslSendVia();
    void toggleSentStatus();
    void toggleUserFilter();
    void toggleStationProfile();
    void onStationProfileChange();
    void runExport();
    void myCallsignChanged(const QString &myCallsign);
    void showColumnsSetting();
    // A column of the current set chosen or left out; stored at once, or, while the column
    // chooser is open, together with the chooser's other changes when it closes.
    void exportedColumnStateChanged(int index, bool state);
    void exportTypeChanged(int index);
    void exportedColumnsComboChanged(int);
    // format: the untranslated name of the chosen format ("pota", ...).
    void exportFormatChanged(const QString &format);

private:
    void buildForm();
    void fillExportTypeCombo();
    void fillExportedColumnsCombo();
    void fillQSLSendViaCombo();
    void completeWholeLogFilters();
    void selectColumnSet(const QString &key);
    bool isQslRun() const;
    bool markQSOAsSent(LogFormat *format);
    // Stores the current set under the key of the set chosen; refused, the set the log holds
    // comes back and the operator is told why.
    void storeColumnSet();

    std::unique_ptr<Form> ui;
    std::unique_ptr<LogLocale> locale;
    QSet<int> exportedColumns;
    bool choosingColumns = false;   // the column chooser is open
    QSet<int> minColumns;
    QSet<int> qslColumns;
    QSet<int> potaColumns;
    std::unique_ptr<LogbookModel> model;
    QList<QSqlRecord> qsos;
};

#endif // UI_EXPORTDIALOG_H
