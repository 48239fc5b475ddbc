#ifndef UI_IMPORTDIALOG_H
#define UI_IMPORTDIALOG_H

#include <QDialog>
#include <QString>

#include <memory>

#include "data/stationprofile.h"
#include "logformat/logformat.h"

class LogLocale;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSqlRecord;
class QWidget;

// Imports an ADI or ADX file into the log, run modally with exec(). Defaults fill only the
// fields a record lacks; each duplicate is asked about; the result box lists what the engine
// reported. The import runs on the GUI thread in one transaction and holds the log
// (LogWriteHold) meanwhile, so that writers started by events wait until it is committed.
// The four per-service QSL-sent choices are stored when the dialog is destroyed.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportDialog(QWidget *parent = nullptr);
    ~ImportDialog() override;

    // The form; object names as the controls are known to the operator's documentation.
    struct Form
    {
        QGroupBox *groupBox_3 = nullptr;
        QLineEdit *fileEdit = nullptr;
        QPushButton *browseButton = nullptr;
        QComboBox *typeSelect = nullptr;
        QGroupBox *groupBox = nullptr;
        QCheckBox *allCheckBox = nullptr;
        QDateEdit *startDateEdit = nullptr;
        QLabel *endDateLabel = nullptr;
        QDateEdit *endDateEdit = nullptr;
        QGroupBox *groupBox_2 = nullptr;
        QLabel *defaultTextLabel = nullptr;
        QLabel *defaultQSLSentTextLabel = nullptr;
        QCheckBox *profileCheckBox = nullptr;
        QComboBox *profileSelect = nullptr;
        QCheckBox *rigCheckBox = nullptr;
        QComboBox *rigSelect = nullptr;
        QCheckBox *commentCheckBox = nullptr;
        QLineEdit *commentEdit = nullptr;
        QCheckBox *qslSentStatusCheckBox = nullptr;
        QComboBox *qslSentStatusCombo = nullptr;
        QWidget *qslSentStatusCustomWidget = nullptr;
        QComboBox *qslSentStatusPaperCombo = nullptr;
        QComboBox *qslSentStatusLotwCombo = nullptr;
        QComboBox *qslSentStatusEqslCombo = nullptr;
        QComboBox *qslSentStatusDclCombo = nullptr;
        QGroupBox *optionBox = nullptr;
        QLabel *label = nullptr;
        QCheckBox *fillMissingDxccCheckBox = nullptr;
        QProgressBar *progressBar = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    const Form &form() const { return *ui; }

    // Asks about one duplicate: the record being imported, then the one in the log.
    static LogFormat::duplicateQSOBehaviour showDuplicateDialog(QSqlRecord *imported, QSqlRecord *inLog);

    // The result box's text for these counts (rich text).
    static QString resultText(unsigned long count, unsigned long warnings, unsigned long errors);

    // Details longer than this many lines go into the result box whole only when the operator
    // shows or copies them; until then the box holds their first lines.
    static constexpr qsizetype resultDetailLinesAtOnce = 1000;

    // While an import runs the dialog cannot be closed (Escape, the window's close button):
    // the run cannot be stopped half-way, and its progress stays in view.
    void reject() override;

public slots:
    void browse();
    void toggleAll();
    void toggleComment();
    void runImport();
    void computeProgress(qlonglong position);
    void stationProfileTextChanged(const QString &profileName);
    void rigProfileTextChanged(const QString &profileName);
    void toggleMyProfile();
    void toggleMyRig();
    void commentChanged(const QString &comment);
    void qslSentStatusDefaultChanged(int);

private:
    void buildForm();
    void loadQslSentStatusCustomDefaults();
    void saveQslSentStatusCustomDefaults() const;
    void setupQslSentStatusComboData();
    void updateWidgetSize();
    void saveImportDetails(const QString &importLogRecords, const QString &fileName, int count,
                           unsigned long warnings, unsigned long errors);
    QMap<QString, QString> defaultsMap() const;

    std::unique_ptr<Form> ui;
    qint64 fileSize = 0;
    StationProfile selectedStationProfile;
    std::unique_ptr<LogLocale> locale;
    bool m_importing = false;
};

#endif // UI_IMPORTDIALOG_H
