#ifndef UI_DOWNLOADQSLDIALOG_H
#define UI_DOWNLOADQSLDIALOG_H

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "core/loglocale.h"
#include "logformat/logformat.h"

class GenericQSLDownloader;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressDialog;

// Fetches new confirmations from eQSL and then LoTW, one service after another, each with a
// progress window, and ends with one summary of every service that completed. A failed service
// shows its error and the next one still runs; a cancel stops the queue (a merge already
// running finishes and its summary shows). A service's saved date moves to today only when its
// confirmations were merged.
//
// GUI thread; opened modally from the main window.
class DownloadQSLDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadQSLDialog(QWidget *parent = nullptr);
    ~DownloadQSLDialog() override;

public slots:
    void downloadQSLs();

private:
    struct Form
    {
        QGroupBox *eqslGroupBox = nullptr;
        QComboBox *eqslDateTypeCombo = nullptr;
        QDateEdit *eqslDateEdit = nullptr;
        QLabel *eqslQTHProfileLabel = nullptr;
        QLineEdit *eqslQTHProfileEdit = nullptr;
        QGroupBox *lotwGroupBox = nullptr;
        QComboBox *lotwDateTypeCombo = nullptr;
        QDateEdit *lotwDateEdit = nullptr;
        QLabel *lotwMyCallsignLabel = nullptr;
        QComboBox *lotwMyCallsignCombo = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };

    // The widgets of one service's settings, keyed as the settings are.
    struct ServiceForm
    {
        const char *key;
        QGroupBox *group;
        QDateEdit *date;
        QComboBox *type;
    };
    QList<ServiceForm> serviceForms() const;

    void setupForm();
    void prepareDownload(GenericQSLDownloader *downloader, const QString &serviceName, bool qslMode,
                         const QString &settingKey);
    void startNextDownload();
    void loadDialogState();
    void saveDialogState();

    Form ui;
    LogLocale locale;
    QList<std::function<void()>> downloadQueue;
    QHash<QString, QSLMergeStat> serviceQSLStatMap;
    // The running service's downloader, and whether its merge has begun (a cancel then lets it
    // finish).
    QPointer<GenericQSLDownloader> m_running;
    bool m_merging = false;
};

#endif // UI_DOWNLOADQSLDIALOG_H
