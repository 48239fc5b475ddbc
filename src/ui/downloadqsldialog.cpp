/*
 * Runs the download of QSL confirmations from eQSL and LoTW, one service after another, and shows
 * a summary of what each merge found. The form is built in code, and its choices are loaded from
 * the log parameters on opening. When Download is pressed, they are written back in one write
 * transaction. downloadQSLs queues one step per checked service, and startNextDownload runs them
 * in turn; each step makes a downloader and hands it to prepareDownload, which wires its progress,
 * completion, failure and cancel signals to a window-modal progress dialog. Completion and failure
 * each release the downloader and post the next step through the event loop, and when the queue is
 * empty the summary dialog opens.
 */
#include "ui/downloadqsldialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/stationprofile.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "service/lotw/lotwqsldownloader.h"
#include "ui/component/screenfit.h"
#include "ui/qslimportstatdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.downloadqsldialog")

namespace {

// The date of the current moment in UTC, not local time: at 01:30 on 5 May in a zone two hours
// ahead of UTC it gives 4 May.
QDate todayUtc()
{
    return QDateTime::currentDateTimeUtc().date();
}

} // namespace

DownloadQSLDialog::DownloadQSLDialog(QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // The widgets must exist before the lines below give them models, formats and stored values.
    setupForm();

    // The callsigns offered are the distinct station callsigns in the log, upper-cased; the model
    // is parented to the dialog.
    auto *callsigns = new SqlListModel(
        QStringLiteral("SELECT DISTINCT UPPER(station_callsign) FROM contacts ORDER BY station_callsign"), QString(), this);
    ui.lotwMyCallsignCombo->setModel(callsigns);
    const QString dateFormat = locale.formatDateShortWithYYYY();
    ui.eqslDateEdit->setDisplayFormat(dateFormat);
    ui.lotwDateEdit->setDisplayFormat(dateFormat);
    ui.buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Download"));

    // Stored state goes in before the profile callsign and the configuration checks below, so both
    // of those override it.
    loadDialogState();

    const QString profileCallsign = StationProfilesManager::instance()->getCurProfile1().callsign;
    // The match is exact and case-sensitive against the upper-cased list, so an empty or
    // lower-case profile callsign finds no item and the last callsign used is offered instead; on
    // this non-editable combo setCurrentText only selects an existing item with that text.
    const int profileIndex = profileCallsign.isEmpty() ? -1 : ui.lotwMyCallsignCombo->findText(profileCallsign, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (profileIndex >= 0)
        ui.lotwMyCallsignCombo->setCurrentIndex(profileIndex);
    else
        ui.lotwMyCallsignCombo->setCurrentText(LogParam::getDownloadQSLLotwLastMyCallsign());

    // With no username a service is unchecked and locked whatever was stored, so downloadQSLs
    // never queues it.
    if (LotwBase::getUsername().isEmpty()) {
        ui.lotwGroupBox->setChecked(false);
        ui.lotwGroupBox->setEnabled(false);
        ui.lotwGroupBox->setToolTip(tr("LoTW is not configured properly.<p> Please, use <b>Settings</b> dialog to configure it.</p>"));
    }
    if (EQSLBase::getUsername().isEmpty()) {
        ui.eqslGroupBox->setChecked(false);
        ui.eqslGroupBox->setEnabled(false);
        ui.eqslGroupBox->setToolTip(tr("eQSL is not configured properly.<p> Please, use <b>Settings</b> dialog to configure it.</p>"));
    }
}

DownloadQSLDialog::~DownloadQSLDialog()
{
    TUVO_TRACE_ENTRY;
}

void DownloadQSLDialog::setupForm()
{
    setObjectName(QStringLiteral("DownloadQSLDialog"));
    setWindowTitle(tr("Download QSLs"));

    // Both services get the same two choices: index 0 counts from the date of the confirmations,
    // index 1 from the date of the contacts; the rest of the dialog reads the mode by index only.
    const auto dateTypeCombo = [this](const char *name) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(name));
        combo->addItem(tr("QSLs Since"));
        combo->addItem(tr("QSOs Since"));
        return combo;
    };
    const auto dateEdit = [this](const char *name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        return edit;
    };

    ui.eqslGroupBox = new QGroupBox(tr("eQSL"), this);
    ui.eqslGroupBox->setObjectName(QStringLiteral("eqslGroupBox"));
    ui.eqslGroupBox->setCheckable(true);
    ui.eqslDateTypeCombo = dateTypeCombo("eqslDateTypeCombo");
    ui.eqslDateEdit = dateEdit("eqslDateEdit");
    ui.eqslQTHProfileLabel = new QLabel(tr("eQSL QTH Profile"), this);
    ui.eqslQTHProfileLabel->setObjectName(QStringLiteral("eqslQTHProfileLabel"));
    ui.eqslQTHProfileEdit = new QLineEdit(this);
    ui.eqslQTHProfileEdit->setObjectName(QStringLiteral("eqslQTHProfileEdit"));
    ui.eqslQTHProfileEdit->setMinimumWidth(200);
    ui.eqslQTHProfileLabel->setBuddy(ui.eqslQTHProfileEdit);
    auto *eqslLayout = new QGridLayout(ui.eqslGroupBox);
    eqslLayout->addWidget(ui.eqslDateTypeCombo, 0, 0);
    eqslLayout->addWidget(ui.eqslDateEdit, 0, 1);
    eqslLayout->addWidget(ui.eqslQTHProfileLabel, 1, 0);
    eqslLayout->addWidget(ui.eqslQTHProfileEdit, 1, 1);

    ui.lotwGroupBox = new QGroupBox(tr("LoTW"), this);
    ui.lotwGroupBox->setObjectName(QStringLiteral("lotwGroupBox"));
    ui.lotwGroupBox->setCheckable(true);
    ui.lotwDateTypeCombo = dateTypeCombo("lotwDateTypeCombo");
    ui.lotwDateEdit = dateEdit("lotwDateEdit");
    ui.lotwMyCallsignLabel = new QLabel(tr("My Callsign"), this);
    ui.lotwMyCallsignLabel->setObjectName(QStringLiteral("lotwMyCallsignLabel"));
    ui.lotwMyCallsignCombo = new QComboBox(this);
    ui.lotwMyCallsignCombo->setObjectName(QStringLiteral("lotwMyCallsignCombo"));
    ui.lotwMyCallsignCombo->setEditable(false);
    ui.lotwMyCallsignLabel->setBuddy(ui.lotwMyCallsignCombo);
    auto *lotwLayout = new QGridLayout(ui.lotwGroupBox);
    lotwLayout->addWidget(ui.lotwDateTypeCombo, 0, 0);
    lotwLayout->addWidget(ui.lotwDateEdit, 0, 1);
    lotwLayout->addWidget(ui.lotwMyCallsignLabel, 1, 0);
    lotwLayout->addWidget(ui.lotwMyCallsignCombo, 1, 1);

    ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
    ui.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    // Download runs the queue instead of accepting, so the dialog stays open while services are
    // fetched.
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &DownloadQSLDialog::downloadQSLs);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui.eqslGroupBox);
    layout->addWidget(ui.lotwGroupBox);
    layout->addWidget(ui.buttonBox);

    setTabOrder(ui.eqslGroupBox, ui.eqslDateTypeCombo);
    setTabOrder(ui.eqslDateTypeCombo, ui.eqslDateEdit);
    setTabOrder(ui.eqslDateEdit, ui.eqslQTHProfileEdit);
    setTabOrder(ui.eqslQTHProfileEdit, ui.lotwGroupBox);
    setTabOrder(ui.lotwGroupBox, ui.lotwDateTypeCombo);
    setTabOrder(ui.lotwDateTypeCombo, ui.lotwDateEdit);
    setTabOrder(ui.lotwDateEdit, ui.lotwMyCallsignCombo);
}

// Pairs each service's key in the log parameters with its widgets, so loading and saving treat
// both services alike; LoTW is listed first, which only sets the order of the reads and writes.
QList<DownloadQSLDialog::ServiceForm> DownloadQSLDialog::serviceForms() const
{
    return {{"lotw", ui.lotwGroupBox, ui.lotwDateEdit, ui.lotwDateTypeCombo},
            {"eqsl", ui.eqslGroupBox, ui.eqslDateEdit, ui.eqslDateTypeCombo}};
}

void DownloadQSLDialog::loadDialogState()
{
    TUVO_TRACE_ENTRY;

    for (const ServiceForm &service : serviceForms()) {
        const QString key = QLatin1String(service.key);
        service.group->setChecked(LogParam::getDownloadQSLEnabled(key));
        service.date->setDate(LogParam::getDownloadQSLLastDate(key));
        // A stored true selects index 0, the QSL-date mode.
        service.type->setCurrentIndex(LogParam::getDownloadQSLQsoQsl(key) ? 0 : 1);
    }
    ui.eqslQTHProfileEdit->setText(LogParam::getDownloadQSLEqslLastQTHProfile());
}

void DownloadQSLDialog::saveDialogState()
{
    TUVO_TRACE_ENTRY;

    // The form's choices are only what the next opening offers: the downloads run from the form
    // whether they are stored or not.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this] {
        for (const ServiceForm &service : serviceForms()) {
            const QString key = QLatin1String(service.key);
            // The date shown: a service that is unchecked, fails or is cancelled must start from
            // it again next time, or the confirmations in between would never be fetched. Only a
            // merge moves it (the completion handler).
            if (!LogParam::setDownloadQSLEnabled(key, service.group->isChecked())
                || !LogParam::setDownloadQSLLastDate(key, service.date->date())
                || !LogParam::setDownloadQSLQsoQsl(key, service.type->currentIndex() == 0))
                return false;
        }
        // The LoTW callsign is written only while that service is checked, so an unchecked LoTW
        // keeps the stored callsign from before.
        if (ui.lotwGroupBox->isChecked()
            && !LogParam::setDownloadQSLLotwLastMyCallsign(ui.lotwMyCallsignCombo->currentText()))
            return false;
        return LogParam::setDownloadQSLEqslLastQTHProfile(ui.eqslQTHProfileEdit->text());
    });
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The download choices were not remembered:" << outcome.reason();
}

void DownloadQSLDialog::downloadQSLs()
{
    TUVO_TRACE_ENTRY;

    saveDialogState();
    // Steps left from an earlier run are dropped; each click builds the queue afresh.
    downloadQueue.clear();

    // eQSL is queued before LoTW, so it runs first. The steps read the form when they run, not
    // when they are queued, and pass true as the second argument of receiveQSL only in the
    // QSO-date mode.
    if (ui.eqslGroupBox->isChecked()) {
        downloadQueue.append([this] {
            auto *downloader = new EQSLQSLDownloader(this);
            const bool qslMode = ui.eqslDateTypeCombo->currentIndex() == 0;
            prepareDownload(downloader, QStringLiteral("eQSL"), qslMode, QStringLiteral("eqsl"));
            downloader->receiveQSL(ui.eqslDateEdit->date(), !qslMode, ui.eqslQTHProfileEdit->text());
        });
    }
    if (ui.lotwGroupBox->isChecked()) {
        downloadQueue.append([this] {
            auto *downloader = new LotwQSLDownloader(this);
            const bool qslMode = ui.lotwDateTypeCombo->currentIndex() == 0;
            prepareDownload(downloader, QStringLiteral("LoTW"), qslMode, QStringLiteral("lotw"));
            downloader->receiveQSL(ui.lotwDateEdit->date(), !qslMode, ui.lotwMyCallsignCombo->currentText());
        });
    }

    // With both boxes unchecked nothing starts and no summary appears.
    if (downloadQueue.isEmpty()) {
        QMessageBox::information(this, tr("Tuvo Information"), tr("No service selected"), QMessageBox::Ok);
        return;
    }
    startNextDownload();
}

// Called by a queued step just before it asks its downloader to start, so every handler is in
// place before the request goes out.
void DownloadQSLDialog::prepareDownload(GenericQSLDownloader *downloader, const QString &serviceName, bool qslMode,
                                        const QString &settingKey)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << serviceName << qslMode << settingKey;

    // A range of 0 to 0 makes the progress dialog a busy indicator until the merge starts; it
    // deletes itself once closed, so later code reaches it only through the guard.
    auto *progress = new QProgressDialog(QString(), tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("downloadQSLProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAttribute(Qt::WA_DeleteOnClose, true);
    progress->show();
    progress->setLabelText(tr("Downloading from %1").arg(serviceName));

    // m_running and m_merging are what the cancel handler checks to tell a download still in
    // transfer from one already merging.
    m_running = downloader;
    m_merging = false;
    const QPointer<QProgressDialog> guard(progress);

    // Each outcome lets the downloader go only once its reply handler has returned, and the
    // next service starts from the event loop, not from inside that handler.
    const auto release = [this, downloader, guard] {
        // Cutting the connections first keeps any later signal from this downloader or the closing
        // progress dialog out of the handlers below; done() closes the progress dialog and its
        // delete-on-close flag removes it.
        disconnect(downloader, nullptr, this, nullptr);
        if (guard) {
            disconnect(guard, nullptr, this, nullptr);
            guard->done(QDialog::Accepted);
        }
        // Deferred deletion, because release is usually called from inside the downloader's own
        // signal.
        downloader->deleteLater();
        // Cleared only when no newer downloader has taken the slot.
        if (m_running == downloader)
            m_running = nullptr;
        m_merging = false;
    };

    // This connection has the progress dialog as its context, so it ends when that dialog is
    // deleted; the 64-bit value is narrowed to int for setValue.
    connect(downloader, &GenericQSLDownloader::receiveQSLProgress, progress,
            [guard](qulonglong value) { guard->setValue(static_cast<int>(value)); });
    // From here on a cancel no longer stops this downloader, and the bar switches from busy to a
    // percentage for the merge.
    connect(downloader, &GenericQSLDownloader::receiveQSLStarted, this, [this, guard, serviceName] {
        m_merging = true;
        if (guard) {
            guard->setLabelText(tr("Processing %1 QSLs").arg(serviceName));
            guard->setRange(0, 100);
        }
    });
    connect(downloader, &GenericQSLDownloader::receiveQSLComplete, this,
            [this, release, serviceName, qslMode, settingKey](const QSLMergeStat &stats) {
                qCDebug(lcRuntime) << "Service:" << serviceName << "New QSLs: " << stats.newQSLs
                                   << "Unmatched QSLs: " << stats.unmatchedQSLs;
                // Not stored, the next download starts from the older date and only asks for
                // some confirmations again.
                if (qslMode) {
                    // Only the QSL-date mode moves the stored date, to today in UTC, in a
                    // transaction of its own; in the QSO-date mode it stays at the date the form
                    // held.
                    const QDate today = todayUtc();
                    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
                        [&settingKey, &today] { return LogParam::setDownloadQSLLastDate(settingKey, today); });
                    if (!outcome.stored)
                        qCWarning(lcRuntime) << "The date of the" << serviceName
                                             << "download was not remembered:" << outcome.reason();
                }
                release();
                // Stats are kept per service name for the summary; a failed service, or one
                // cancelled before its merge, adds none.
                serviceQSLStatMap.insert(serviceName, stats);
                QMetaObject::invokeMethod(this, &DownloadQSLDialog::startNextDownload, Qt::QueuedConnection);
            });
    connect(downloader, &GenericQSLDownloader::receiveQSLFailed, this,
            [this, release, serviceName](const QString &error) {
                release();
                QMetaObject::invokeMethod(
                    this,
                    [this, serviceName, error] {
                        // The service's words are shown as they are, never as markup.
                        QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"),
                                        tr("%1 update failed: ").arg(serviceName) + error, QMessageBox::Ok, this);
                        box.setTextFormat(Qt::PlainText);
                        box.exec();
                        // A failure does not end the run: once the error box is closed the
                        // remaining services still go, and the summary lists only those that
                        // completed.
                        startNextDownload();
                    },
                    Qt::QueuedConnection);
            });
    connect(progress, &QProgressDialog::canceled, this, [this, downloader, release] {
        qCDebug(lcRuntime) << "Operation canceled";
        // Emptying the queue means no further service starts, whether or not the current one is
        // stopped.
        downloadQueue.clear();
        if (m_merging && m_running == downloader) {
            // The merge runs to its end inside the downloader's reply handler; it reports, and
            // its summary shows, but nothing runs after it.
            return;
        }
        // Released before abortDownload so that anything the abort emits no longer reaches this
        // dialog; with the handlers gone nothing calls startNextDownload, so a transfer cancelled
        // before its merge ends without a summary.
        release();
        downloader->abortDownload();
    });
}

// Runs the first queued step, or, with the queue empty, ends the run with the summary.
void DownloadQSLDialog::startNextDownload()
{
    TUVO_TRACE_ENTRY;

    if (!downloadQueue.isEmpty()) {
        // The step is taken off the queue before it runs, so each step runs once.
        const std::function<void()> step = downloadQueue.takeFirst();
        step();
        return;
    }
    // The summary is shown even when no service completed, with an empty map; the map is then
    // cleared so the next run starts its own tally.
    QSLImportStatDialog summary(serviceQSLStatMap);
    serviceQSLStatMap.clear();
    // Rejecting the summary closes this dialog too; otherwise the form stays open for another
    // download.
    if (summary.exec() == QDialog::Rejected)
        done(QDialog::Accepted);
}

#include "moc_downloadqsldialog.cpp"
