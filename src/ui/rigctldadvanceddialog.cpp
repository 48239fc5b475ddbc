/*
 * Lets the operator pick the rigctld executable and its extra arguments, and shows the version
 * that executable reports. Every path change, whether typed, browsed or auto-detected, ends in
 * updateVersionLabel. That method starts an asynchronous RigctldVersionQuery, whose finished
 * signal lands in showVersion, which fills the label. Typed text goes through a single-shot timer
 * that restarts on each keystroke. Writes made by the code go through setPathQuietly and refresh
 * directly, so one change never starts two queries. An empty field means auto-detection, recorded
 * in pathAutoDetected so the shown version can name the path that was found.
 */
#include "ui/rigctldadvanceddialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

#include "core/debuglog.h"
#include "rig/rigctldmanager.h"
#include "rig/rigctldversionquery.h"
#include "ui/component/screenfit.h"
#include "ui_rigctldadvanceddialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.rigctldadvanceddialog")

namespace {

// QTimer::start restarts a running timer, so typing three characters quickly gives one check, 500
// ms after the last of them.
constexpr int versionCheckDelayMs = 500;

} // namespace

RigctldAdvancedDialog::RigctldAdvancedDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::RigctldAdvancedDialog)
    , versionCheckTimer(new QTimer(this))
    , versionQuery(new RigctldVersionQuery(this))
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);

    versionCheckTimer->setSingleShot(true);
    versionCheckTimer->setInterval(versionCheckDelayMs);
    connect(versionCheckTimer, &QTimer::timeout, this, &RigctldAdvancedDialog::updateVersionLabel);
    // qOverload selects the no-argument start(), because textChanged's QString cannot feed
    // start(int).
    connect(ui->pathEdit, &QLineEdit::textChanged, versionCheckTimer, qOverload<>(&QTimer::start));
    connect(ui->autoButton, &QPushButton::clicked, this, &RigctldAdvancedDialog::autoDetectPath);
    connect(ui->browseButton, &QPushButton::clicked, this, &RigctldAdvancedDialog::browsePath);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(versionQuery, &RigctldVersionQuery::finished, this, &RigctldAdvancedDialog::showVersion);

    // Runs once at construction, so the label already shows the auto-detected executable's version
    // before any setRigctldPath call.
    updateVersionLabel();
}

RigctldAdvancedDialog::~RigctldAdvancedDialog()
{
    delete ui;
}

void RigctldAdvancedDialog::setRigctldPath(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    // The refresh happens at once instead of after the typing delay.
    setPathQuietly(path);
    updateVersionLabel();
}

void RigctldAdvancedDialog::setRigctldArgs(const QString &args)
{
    TUVO_TRACE_ENTRY;

    ui->argsEdit->setText(args);
}

QString RigctldAdvancedDialog::getRigctldPath() const
{
    return ui->pathEdit->text().trimmed();
}

QString RigctldAdvancedDialog::getRigctldArgs() const
{
    return ui->argsEdit->text().trimmed();
}

void RigctldAdvancedDialog::setPathQuietly(const QString &path)
{
    // Blocking textChanged keeps the debounce timer from starting, which would otherwise run a
    // second query 500 ms after the direct refresh.
    const QSignalBlocker blocker(ui->pathEdit);
    ui->pathEdit->setText(path);
}

namespace {

QString notFoundText()
{
    return QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(RigctldAdvancedDialog::tr("Not found"));
}

} // namespace

void RigctldAdvancedDialog::updateVersionLabel()
{
    TUVO_TRACE_ENTRY;

    QString path = ui->pathEdit->text().trimmed();
    // An empty field is the auto-detect case; showVersion reads this flag to append the path it
    // found.
    pathAutoDetected = path.isEmpty();
    if (pathAutoDetected)
        path = RigctldManager::findRigctldPath();

    if (path.isEmpty()) {
        // An answer still on its way belongs to an older path.
        versionQuery->cancel();
        ui->versionValueLabel->setText(notFoundText());
        return;
    }

    // The executable may take its time to answer, or never answer: the window does not wait.
    ui->versionValueLabel->setText(tr("Checking..."));
    // The label keeps "Checking..." until showVersion runs.
    versionQuery->start(path);
}

void RigctldAdvancedDialog::showVersion(const QString &path, const RigctldVersion &version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    // An unreadable answer shows the same "Not found" as a missing executable.
    if (!version.isRead()) {
        ui->versionValueLabel->setText(notFoundText());
        return;
    }

    const QString versionText = QStringLiteral("<span style=\"color: green;\">✓ %1.%2.%3</span>")
                                    .arg(version.major)
                                    .arg(version.minor)
                                    .arg(version.patch);
    // Only an auto-detected path is appended, e.g. "✓ 4.5.1 (/usr/bin/rigctld)". It is
    // HTML-escaped because the label renders rich text.
    ui->versionValueLabel->setText(pathAutoDetected
                                       ? QStringLiteral("%1 (%2)").arg(versionText, path.toHtmlEscaped())
                                       : versionText);
}

void RigctldAdvancedDialog::autoDetectPath()
{
    TUVO_TRACE_ENTRY;

    const QString path = RigctldManager::findRigctldPath();
    // The refresh runs first, so the label reflects the current field before the modal warning
    // blocks.
    if (path.isEmpty()) {
        updateVersionLabel();
        QMessageBox::warning(this, tr("Auto Detect"),
                             tr("rigctld was not found on this system.\nPlease install Hamlib or specify the path manually."),
                             QMessageBox::Ok);
        return;
    }

    setPathQuietly(path);
    updateVersionLabel();
}

void RigctldAdvancedDialog::browsePath()
{
    TUVO_TRACE_ENTRY;

    const QString current = ui->pathEdit->text();
#ifdef Q_OS_WIN
    const QString filter = tr("Executable (*.exe);;All files (*.*)");
#else
    // Executables here have no extension, and "*.*" would hide every name without a dot.
    const QString filter = tr("All files (*)");
#endif
    const QString path = QFileDialog::getOpenFileName(this, tr("Select rigctld executable"),
                                                      current.isEmpty() ? QDir::rootPath() : current, filter);
    // A cancelled file dialog returns an empty string, and the field is left as it was.
    if (path.isEmpty())
        return;

    setPathQuietly(path);
    updateVersionLabel();
}

#include "moc_rigctldadvanceddialog.cpp"
