/*
 * Edits the LoTW account and the TQSL path and shows which TQSL version the path leads to. The
 * account is registered with the shared SettingsSecrets; write() stores only the path. Each edit
 * of the path restarts a single-shot timer whose timeout asks the version through
 * updateTQSLVersionLabel(), which runs the query on a worker thread. A counter marks each query,
 * so only the newest answer reaches the label.
 */
#include "ui/settings/lotwsettingspage.h"
#include "ui_settingsdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/lotw/lotwbase.h"
#include "ui/settings/settingssecrets.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Pause after the last edit of the path before TQSL is asked.
constexpr int tqslVersionDelayMs = 500;

// The stored TQSL path as the field shows it: empty lets the LoTW service find TQSL itself. Older
// settings stored the file-system root as the default, which names no program.
QString shownTQSLPath(const QString &stored)
{
    const QString path = stored.trimmed();
    // E.g. "/" on Unix shows as empty; " /usr/bin/tqsl " shows trimmed.
    return path == QDir::rootPath() ? QString() : path;
}

} // namespace

LotwSettingsPage::LotwSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets)
    : SettingsPage(ui, dialog, ui->lotwSyncQSLTab)
    , secrets(secrets)
{
}

LotwSettingsPage::~LotwSettingsPage() = default;

void LotwSettingsPage::setup()
{
    // Only an internal TQSL would need this note; this build always runs the installed one.
    ui->lotwTextMessage->setVisible(false);

    // Parented to the dialog, which deletes it.
    tqslVersionTimer = new QTimer(dialog);
    tqslVersionTimer->setSingleShot(true);
    tqslVersionTimer->setInterval(tqslVersionDelayMs);
    QObject::connect(tqslVersionTimer, &QTimer::timeout, dialog, [this]() { updateTQSLVersionLabel(); });
    // Typing restarts the wait: TQSL is asked once per pause, not once per key.
    QObject::connect(ui->tqslPathEdit, &QLineEdit::textChanged, tqslVersionTimer, qOverload<>(&QTimer::start));

    secrets.addAccount(LotwBase::SECURE_STORAGE_KEY, ui->lotwUsernameEdit, ui->lotwPasswordEdit,
                       &LogParam::setLotwUsername);
}

void LotwSettingsPage::read()
{
    ui->lotwUsernameEdit->setText(LotwBase::getUsername());
    ui->lotwPasswordEdit->setText(LotwBase::getPasswd());
    // An empty default is passed, so nothing stored shows as an empty field.
    ui->tqslPathEdit->setText(shownTQSLPath(LotwBase::getTQSLPath(QString())));
    // Asked now rather than after the typing pause.
    tqslVersionTimer->stop();
    updateTQSLVersionLabel();
}

bool LotwSettingsPage::write(LogWriteTransaction &)
{
    // Trimmed, as updateTQSLVersionLabel() reads the field.
    return LotwBase::saveTQSLPath(ui->tqslPathEdit->text().trimmed());
}

void LotwSettingsPage::tqslPathBrowse()
{
    TUVO_TRACE_ENTRY;

    const QString current = ui->tqslPathEdit->text();
    // An empty field opens the browser at the file-system root.
    const QString start = current.isEmpty() ? QDir::rootPath() : current;
#ifdef Q_OS_WIN
    const QString filter = tr("TQSL (*.exe)");
#else
    const QString filter = tr("TQSL (tqsl)") + QStringLiteral(";;") + tr("All files (*)");
#endif
    const QString file = QFileDialog::getOpenFileName(dialog, tr("Select File"), start, filter);
    // A cancelled dialog keeps the field as it is.
    if (!file.isEmpty())
        ui->tqslPathEdit->setText(file);
}

void LotwSettingsPage::tqslAutoDetect()
{
    TUVO_TRACE_ENTRY;

    const QString found = LotwBase::findTQSLPath();
    if (found.isEmpty()) {
        // The field does not change here, so no timer runs: the label is refreshed directly.
        updateTQSLVersionLabel();
        QMessageBox::warning(dialog, tr("Auto Detect"),
                             tr("TQSL was not found on this system.\nPlease install TQSL or specify the path manually."));
        return;
    }
    // The text change starts the timer, which then updates the label.
    ui->tqslPathEdit->setText(found);
}

void LotwSettingsPage::updateTQSLVersionLabel()
{
    TUVO_TRACE_ENTRY;

    QString path = ui->tqslPathEdit->text().trimmed();
    const bool autoDetected = path.isEmpty();
    if (autoDetected)
        path = LotwBase::findTQSLPath();

    // Every call, with or without a path, takes a new number and so outdates any query still
    // running.
    const quint64 request = ++tqslVersionRequest;
    if (path.isEmpty()) {
        // Nothing to run: the label is set at once.
        showTQSLVersion(path, autoDetected, TQSLVersion());
        return;
    }

    // TQSL may take its full timeout to answer: the window must not wait for it.
    auto *watcher = new QFutureWatcher<TQSLVersion>(dialog);
    // Path and request are captured by value, so the answer is shown for the path it was asked
    // for.
    QObject::connect(watcher, &QFutureWatcherBase::finished, dialog, [this, watcher, request, path, autoDetected]() {
        watcher->deleteLater();
        if (request != tqslVersionRequest)
            return; // a newer path was asked for meanwhile
        showTQSLVersion(path, autoDetected, watcher->result());
    });
    // Runs on Qt's thread pool with its own copy of the path.
    watcher->setFuture(QtConcurrent::run([path]() { return LotwBase::getTQSLVersion(path); }));
}

void LotwSettingsPage::showTQSLVersion(const QString &path, bool autoDetected, const TQSLVersion &version)
{
    // A negative major means no version; the reason shown follows the outcome.
    if (path.isEmpty() || version.major < 0) {
        QString why = tr("Not found");
        if (!path.isEmpty() && version.outcome == TQSLVersion::Outcome::NotTQSL)
            why = tr("Not TQSL: no TQSL version answer");
        else if (!path.isEmpty() && version.outcome == TQSLVersion::Outcome::NoAnswer)
            why = tr("No answer within %1 s").arg(LotwBase::tqslVersionTimeoutMs() / 1000);
        ui->tqslVersionValueLabel->setText(QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(why));
        return;
    }
    const QString versionText = QStringLiteral("<span style=\"color: green;\">✓ %1.%2.%3</span>")
                                    .arg(version.major)
                                    .arg(version.minor)
                                    .arg(version.patch);
    // A detected path is added after the version, escaped for the rich-text label.
    ui->tqslVersionValueLabel->setText(autoDetected ? QStringLiteral("%1 (%2)").arg(versionText, path.toHtmlEscaped())
                                                    : versionText);
}
