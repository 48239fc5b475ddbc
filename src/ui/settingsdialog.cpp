/*
 * Builds every settings page over one shared form, fills them from the stored settings, and on
 * Save checks them and writes them all as one log transaction. The constructor creates all pages,
 * sets each up, then reads them. Save runs settleUnaddedProfiles, the pages' validate calls and
 * confirmPlainHttpKey, then startSaving stores the new passwords and tryWritingLog retries a busy
 * log until completeSave commits or rolls back. The flags saving, settingsWritten and
 * stationProfileStored decide whether Cancel, Escape or the close button may end the dialog, and
 * whether profile edits are restored when it finishes. The many one-line slots pass the form's
 * signals on to the page owning the widget.
 */
#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/stationprofile.h"
#include "ui/component/screenfit.h"
#include "ui/settings/antennasettingspage.h"
#include "ui/settings/bandssettingspage.h"
#include "ui/settings/callbooksettingspage.h"
#include "ui/settings/chatsettingspage.h"
#include "ui/settings/clubssettingspage.h"
#include "ui/settings/cwkeysettingspage.h"
#include "ui/settings/cwshortcutsettingspage.h"
#include "ui/settings/dxcccreditsettingspage.h"
#include "ui/settings/guisettingspage.h"
#include "ui/settings/logbookservicessettingspage.h"
#include "ui/settings/lotwsettingspage.h"
#include "ui/settings/modessettingspage.h"
#include "ui/settings/networksettingspage.h"
#include "ui/settings/rigsettingspage.h"
#include "ui/settings/rotatorbuttonssettingspage.h"
#include "ui/settings/rotatorsettingspage.h"
#include "ui/settings/settingssecrets.h"
#include "ui/settings/startupadisettingspage.h"
#include "ui/settings/stationsettingspage.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// How long Save waits for another program's hold on the log, asking again at this interval;
// the window answers meanwhile.
constexpr int lockWaitMs = 10000;
// With a 10000 ms limit and a 100 ms interval, a log that stays busy is asked about a hundred
// times before Save gives up.
constexpr int lockRetryMs = 100;

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , stationProfManager(StationProfilesManager::instance())
    , ui(std::make_unique<Ui::SettingsDialog>())
    , secrets(std::make_unique<SettingsSecrets>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // Taken before any page is touched; mayLeaveWithoutSaving skips its question when a profile
    // already existed at open.
    stationProfileStored = !stationProfManager->profileNameList().isEmpty();
    // Every way the dialog closes passes here; only a save keeps the profile edits.
    connect(this, &QDialog::finished, this, &SettingsDialog::restoreProfilesUnlessSaved);

    // The form's widgets must exist before the pages are made, since each page reaches them
    // through ui.
    ui->setupUi(this);
    // Every page exists before any is set up: a widget being filled runs its slot, which may
    // reach any page. The profile pages note the profiles as they are now.
    createPages();

    // The secrets are added, and so written, in the order of these pages.
    guiPage->setup();
    modesPage->setup();
    bandsPage->setup();
    networkPage->setup();
    startupAdiPage->setup();
    stationPage->setup();
    antennaPage->setup();
    callbookPage->setup();
    lotwPage->setup();
    logbookServicesPage->setup();
    clubsPage->setup();
    chatPage->setup();

    // Fills every page from the stored settings; the order inside readSettings matters.
    readSettings();

    // The equipment pages' combos are filled once the other pages were read; readSettings ran
    // before their lists had models, so they are read now.
    const std::initializer_list<SettingsPage *> equipment = {rigPage.get(), rotatorPage.get(), rotatorButtonsPage.get(),
                                                             cwKeyPage.get(), cwShortcutPage.get()};
    for (SettingsPage *page : equipment)
        page->setup();
    // A separate loop, so that all five equipment pages are set up before the first of them is
    // read; cwKeyPage holds a reference to rigPage.
    for (SettingsPage *page : equipment)
        page->read();

    // On a first start the operator begins with the station profile, not on a button.
    if (stationProfManager->profileNameList().isEmpty())
        ui->stationProfileNameEdit->setFocus();
}

// Defined here, where every page type is complete, as std::unique_ptr needs for deleting them.
SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::createPages()
{
    // Made before stationPage, which is handed *startupAdiPage; dereferencing it earlier would
    // reach a null pointer. rigPage comes before cwKeyPage for the same reason.
    startupAdiPage = std::make_unique<StartupAdiSettingsPage>(ui.get(), this, locale);
    stationPage = std::make_unique<StationSettingsPage>(ui.get(), this, *startupAdiPage);
    antennaPage = std::make_unique<AntennaSettingsPage>(ui.get(), this);
    rigPage = std::make_unique<RigSettingsPage>(ui.get(), this);
    cwKeyPage = std::make_unique<CWKeySettingsPage>(ui.get(), this, *rigPage);
    cwShortcutPage = std::make_unique<CWShortcutSettingsPage>(ui.get(), this);
    rotatorPage = std::make_unique<RotatorSettingsPage>(ui.get(), this);
    rotatorButtonsPage = std::make_unique<RotatorButtonsSettingsPage>(ui.get(), this);
    // The callbook, logbook services, LoTW and chat pages share the one secrets object, so their
    // passwords are stored and undone together.
    callbookPage = std::make_unique<CallbookSettingsPage>(ui.get(), this, *secrets);
    clubsPage = std::make_unique<ClubsSettingsPage>(ui.get(), this);
    logbookServicesPage = std::make_unique<LogbookServicesSettingsPage>(ui.get(), this, *secrets);
    lotwPage = std::make_unique<LotwSettingsPage>(ui.get(), this, *secrets);
    dxccCreditPage = std::make_unique<DxccCreditSettingsPage>(ui.get(), this);
    chatPage = std::make_unique<ChatSettingsPage>(ui.get(), this, *secrets);
    bandsPage = std::make_unique<BandsSettingsPage>(ui.get(), this);
    modesPage = std::make_unique<ModesSettingsPage>(ui.get(), this);
    networkPage = std::make_unique<NetworkSettingsPage>(ui.get(), this);
    guiPage = std::make_unique<GuiSettingsPage>(ui.get(), this, locale);

    // Kept in tab order; settleUnaddedProfiles walks it, and it heads pagesInTabOrder.
    profilePages = {stationPage.get(), antennaPage.get(), cwKeyPage.get(), cwShortcutPage.get(),
                    rigPage.get(), rotatorPage.get(), rotatorButtonsPage.get()};
}

// Yields all 18 pages once each: the seven profile pages, then the other eleven in tab order.
// restore and validate go through this list.
std::vector<SettingsPage *> SettingsDialog::pagesInTabOrder() const
{
    std::vector<SettingsPage *> pages(profilePages.begin(), profilePages.end());
    pages.insert(pages.end(), {callbookPage.get(), clubsPage.get(), logbookServicesPage.get(), lotwPage.get(),
                               startupAdiPage.get(), dxccCreditPage.get(), chatPage.get(), bandsPage.get(),
                               modesPage.get(), networkPage.get(), guiPage.get()});
    return pages;
}

// The same seven profile pages as profilePages, in the order their tables are written and their
// saved() calls run.
std::vector<ProfileSettingsPage *> SettingsDialog::profilePagesInSaveOrder() const
{
    return {stationPage.get(), rigPage.get(), rotatorPage.get(), rotatorButtonsPage.get(),
            antennaPage.get(), cwKeyPage.get(), cwShortcutPage.get()};
}

// Connected to finished, so it also runs after accept() from onDeleteAllQSOs; nothing was written
// then, so the pages restore.
void SettingsDialog::restoreProfilesUnlessSaved()
{
    TUVO_TRACE_ENTRY;

    if (settingsWritten)
        return;
    for (SettingsPage *page : pagesInTabOrder())
        page->restore();
}

// Reads without writing anything; the credential snapshot is taken only after every page holding a
// secret has been read.
void SettingsDialog::readSettings()
{
    TUVO_TRACE_ENTRY;

    dxccCreditPage->read();
    networkPage->read();
    guiPage->read();
    // The station list reaches the start-up ADI table before the table is read.
    stationPage->read();
    antennaPage->read();
    startupAdiPage->read();
    // Nothing while the dialog is being built: their lists get models later.
    rigPage->read();
    rotatorPage->read();
    rotatorButtonsPage->read();
    cwKeyPage->read();
    cwShortcutPage->read();
    callbookPage->read();
    lotwPage->read();
    logbookServicesPage->read();
    chatPage->read();
    // What the form now shows of the credential store is what it holds.
    secrets->rememberLoaded();
}

// Saves in one attempt without waiting: a busy log fails at once, and the reason is left in
// saveFailure.
bool SettingsDialog::writeSettings()
{
    TUVO_TRACE_ENTRY;

    // New passwords go to the credential store first; every later failure calls undoNew, and the
    // old ones are removed only after the commit.
    if (!secrets->storeNew()) {
        saveFailure = tr("the credential store refused a password");
        return false;
    }
    // A start that is neither Busy nor Started takes the transaction's own error text as the
    // reason.
    LogWriteTransaction transaction;
    const LogWriteTransaction::Begin begun = transaction.begin();
    if (begun != LogWriteTransaction::Begin::Started) {
        saveFailure = begun == LogWriteTransaction::Begin::Busy ? tr("another program holds the log for writing")
                                                                : transaction.errorText();
        secrets->undoNew();
        qCWarning(lcRuntime) << "Settings not saved:" << saveFailure;
        return false;
    }
    return completeSave(transaction);
}

// All pages write into the caller's transaction; the first refusal stops the rest, and the caller
// rolls back. Nothing is committed here.
bool SettingsDialog::writeLogRows(LogWriteTransaction &transaction)
{
    TUVO_TRACE_ENTRY;

    // The profile tables first; the rest of the program hears of them once they are committed.
    for (SettingsPage *page : profilePagesInSaveOrder()) {
        if (!page->write(transaction))
            return false;
    }
    const std::initializer_list<SettingsPage *> settings = {dxccCreditPage.get(), networkPage.get()};
    for (SettingsPage *page : settings) {
        if (!page->write(transaction))
            return false;
    }
    // The user names of the accounts; their secrets go to the credential store around the
    // transaction.
    if (!secrets->writeUsers())
        return false;
    const std::initializer_list<SettingsPage *> services = {callbookPage.get(), lotwPage.get(),
                                                            logbookServicesPage.get(), clubsPage.get(),
                                                            guiPage.get(),      startupAdiPage.get()};
    for (SettingsPage *page : services) {
        if (!page->write(transaction))
            return false;
    }
    return true;
}

// Commits what writeLogRows wrote. On any failure it rolls back, drops cached log values and
// undoes the new passwords; on success the post-commit steps run.
bool SettingsDialog::completeSave(LogWriteTransaction &transaction)
{
    TUVO_TRACE_ENTRY;

    const bool written = writeLogRows(transaction);
    if (!written || !transaction.commit()) {
        // If every page wrote but the commit failed, the transaction's error text is shown; if a
        // page refused, a general text is shown.
        saveFailure = written ? transaction.errorText() : tr("the log refused a write");
        // Runs after a failed commit as well, so the log is never left inside an open transaction.
        transaction.rollback();
        // Nothing read inside the transaction may outlive it.
        LogParam::clearCache();
        secrets->undoNew();
        qCWarning(lcRuntime) << "Settings not saved:" << saveFailure;
        return false;
    }
    // From here restoreProfilesUnlessSaved keeps the profile edits, and mayLeaveWithoutSaving no
    // longer asks.
    settingsWritten = true;

    // What waited for the commit.
    for (SettingsPage *page : profilePagesInSaveOrder())
        page->saved();
    guiPage->saved();
    // Old passwords go only now, so a failed save still leaves the previous ones usable.
    secrets->removeOld();
    qCDebug(lcRuntime) << "Settings saved";
    return true;
}

// Shows the warning through SettingsPage::warn.
void SettingsDialog::warn(const QString &text)
{
    SettingsPage::warn(text);
}

// Runs only the checks here; the writing itself continues asynchronously in startSaving and
// tryWritingLog.
void SettingsDialog::save()
{
    TUVO_TRACE_ENTRY;

    // One save at a time: waiting for the credential store or the log runs events, among them
    // another click or an Enter that auto-repeats.
    if (saving)
        return;

    // Settled before the empty-list check, since adding a typed station profile can be what makes
    // the list non-empty.
    if (!settleUnaddedProfiles())
        return;

    if (stationProfManager->profileNameList().isEmpty()) {
        warn(tr("Please, define at least one Station Locations Profile"));
        return;
    }

    // The pages' own refusals, in the order of their tabs: a profile loaded for editing and not
    // confirmed, then the Network page's numbers and addresses. The refused page stays in front.
    for (SettingsPage *page : pagesInTabOrder()) {
        const QString refusal = page->validate();
        if (refusal.isEmpty())
            continue;
        warn(refusal);
        page->bringForward();
        return;
    }

    // The logbook services page may ask about a key sent over plain HTTP; a refusal leaves the
    // dialog as it is.
    if (!confirmPlainHttpKey())
        return;

    startSaving();
}

// Disables the form first, because storing passwords may run events, then starts the wait clock
// and makes the first try.
void SettingsDialog::startSaving()
{
    TUVO_TRACE_ENTRY;

    setSaving(true);
    if (!secrets->storeNew()) {
        failSaving(tr("the credential store refused a password"));
        return;
    }
    // The wait is counted from this first try, not reset by each retry.
    lockWait.start();
    tryWritingLog();
}

// Each call opens a fresh transaction. Example: still busy at 9950 ms, another try follows 100 ms
// later; still busy at 10050 ms, the new passwords are undone and Save fails.
void SettingsDialog::tryWritingLog()
{
    TUVO_TRACE_ENTRY;

    LogWriteTransaction transaction;
    const LogWriteTransaction::Begin begun = transaction.begin();
    if (begun == LogWriteTransaction::Begin::Busy) {
        // Another program writes: asked again shortly, with the window answering meanwhile.
        if (lockWait.elapsed() < lockWaitMs) {
            QTimer::singleShot(lockRetryMs, this, &SettingsDialog::tryWritingLog);
            return;
        }
        secrets->undoNew();
        qCWarning(lcRuntime) << "Settings not saved: the log stayed locked" << transaction.errorText();
        failSaving(tr("another program holds the log for writing"));
        return;
    }
    if (begun == LogWriteTransaction::Begin::Failed) {
        secrets->undoNew();
        qCWarning(lcRuntime) << "Settings not saved:" << transaction.errorText();
        failSaving(transaction.errorText());
        return;
    }
    // completeSave has already rolled back and undone the passwords; only the message and the
    // re-enabled form remain.
    if (!completeSave(transaction)) {
        failSaving(saveFailure);
        return;
    }
    // Re-enabled before accept(), since reject and closeEvent refuse while saving is true.
    setSaving(false);
    accept();
}

// saving is the flag that save, reject, closeEvent and mayLeaveWithoutSaving all check.
void SettingsDialog::setSaving(bool on)
{
    saving = on;
    // Nothing to click and nothing to type while the stores are written.
    ui->buttonBox->setEnabled(!on);
    ui->tabWidget->setEnabled(!on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

// Leaves the dialog open with its contents kept; the reason is HTML-escaped because the message
// text uses markup.
void SettingsDialog::failSaving(const QString &reason)
{
    setSaving(false);
    QMessageBox::critical(this, tr("Tuvo Error"),
                          tr("The settings could not be saved: %1.<p>Nothing was stored. The dialog keeps what you "
                             "typed: remove the cause and press Save again, or Cancel.")
                              .arg(reason.toHtmlEscaped()));
}

// Shared by the Cancel button and Escape; may ask before the dialog closes.
void SettingsDialog::cancelled()
{
    TUVO_TRACE_ENTRY;

    if (mayLeaveWithoutSaving())
        reject();
}

// Blocks every reject while a save runs; a save that succeeds ends the dialog through accept().
void SettingsDialog::reject()
{
    TUVO_TRACE_ENTRY;

    // A save under way ends the dialog itself.
    if (saving)
        return;
    QDialog::reject();
}

// Escape is routed to cancelled so that it asks the same question as Cancel instead of rejecting
// directly.
void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button.
    if (event->matches(QKeySequence::Cancel)) {
        cancelled();
        return;
    }
    QDialog::keyPressEvent(event);
}

// spontaneous() is true for a close from the window system and false for a close the program
// requests.
void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // The window's close button asks as Cancel does. A close the program itself asks for (the
    // end of the program on a termination signal) is not held up by a question.
    if (saving || (event->spontaneous() && !mayLeaveWithoutSaving())) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Example: on a first start with no profile saved, Escape shows the question; Close Anyway returns
// true, and Define a Profile or Escape returns false.
bool SettingsDialog::mayLeaveWithoutSaving()
{
    if (saving)
        return false;
    // The profiles as they were when the dialog opened are what a close without saving leaves.
    if (stationProfileStored || settingsWritten)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"),
                    tr("Please, define at least one Station Locations Profile") + QStringLiteral("<p>")
                        + tr("Without one no contact can be logged. Close the settings anyway?"),
                    QMessageBox::Close | QMessageBox::Cancel, this);
    box.button(QMessageBox::Close)->setText(tr("Close Anyway"));
    box.button(QMessageBox::Cancel)->setText(tr("Define a Profile"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    // The box returns the button pressed; Escape maps to Cancel, so only Close Anyway lets the
    // dialog close.
    return box.exec() == QMessageBox::Close;
}

// Colours the edit through the shared SettingsPage helper; the slots below each name their edit.
void SettingsDialog::setValidationResultColor(QLineEdit *edit)
{
    SettingsPage::setValidationResultColor(edit);
}

void SettingsDialog::adjustLocatorTextColor() { setValidationResultColor(ui->stationLocatorEdit); }
void SettingsDialog::adjustVUCCLocatorTextColor() { setValidationResultColor(ui->stationVUCCEdit); }
void SettingsDialog::adjustOperatorTextColor() { setValidationResultColor(ui->stationOperatorCallsignEdit); }
void SettingsDialog::adjustRigCOMPortTextColor() { setValidationResultColor(ui->rigPortEdit); }
void SettingsDialog::adjustRotCOMPortTextColor() { setValidationResultColor(ui->rotPortEdit); }
void SettingsDialog::adjustCWKeyCOMPortTextColor() { setValidationResultColor(ui->cwPortEdit); }
void SettingsDialog::adjustWSJTXMulticastAddrTextColor() { setValidationResultColor(ui->wsjtMulticastAddressEdit); }

// No is the default, so Enter on the question declines.
bool SettingsDialog::askDangerous(const QString &title, const QString &text)
{
    // Both actions cannot be undone: a stray click must not set them off.
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

// Asks first, then shows an application-modal busy dialog with no range and no cancel button; it
// deletes itself on close.
void SettingsDialog::onDeleteAllQSOs()
{
    TUVO_TRACE_ENTRY;

    if (!askDangerous(tr("Delete All QSOs"), tr("Delete every QSO of the log? This cannot be undone.")))
        return;

    auto *progress = new QProgressDialog(tr("Deleting all QSOs..."), QString(), 0, 0, this);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();

    // Once the busy dialog stands on the screen.
    QTimer::singleShot(0, this, [this, progress]() {
        QSqlQuery query;
        // Runs on the default database connection, outside any LogWriteTransaction.
        const bool deleted = query.exec(QStringLiteral("DELETE FROM contacts"));
        if (!deleted)
            qCDebug(lcRuntime) << "Cannot delete QSOs:" << query.lastError().text();
        progress->close();
        if (!deleted)
            QMessageBox::warning(this, tr("Error"), tr("Failed to delete all QSOs."));
        // The settings dialog closes whether or not the delete worked; settingsWritten stays
        // false, so profile edits are restored.
        accept();
    });
}

// Asks first; after the delete the dialog is rejected, so profile edits are restored.
void SettingsDialog::onDeleteAllPasswords()
{
    TUVO_TRACE_ENTRY;

    if (!askDangerous(tr("Delete Passwords"),
                      tr("Delete every password stored in the secure store? This cannot be undone.")))
        return;

    CredentialStore::instance()->deleteAllPasswords();
    QMessageBox::information(this, tr("Delete Passwords"), tr("All passwords have been deleted"));
    reject();
}

// Example: a typed but unadded antenna profile asks Add, Discard or Cancel. Add that succeeds or
// Discard moves on to the next page; Cancel, or an add the page refuses, returns false and stops
// the save.
bool SettingsDialog::settleUnaddedProfiles()
{
    TUVO_TRACE_ENTRY;

    // The pages in the order of their tabs.
    for (ProfileSettingsPage *page : profilePages) {
        if (!page->unadded())
            continue;

        page->bringForward();

        const QString name = page->typedName();
        const QString what = name.isEmpty() ? tr("A %1 profile was filled in but not added.").arg(page->kind())
                                            : tr("The %1 profile <b>%2</b> was filled in but not added.")
                                                  .arg(page->kind(), name.toHtmlEscaped());
        QMessageBox box(QMessageBox::Question, tr("Tuvo Warning"),
                        what + QStringLiteral("<p>") + tr("Add it before the settings are saved, or discard it?"),
                        QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Yes)->setText(tr("Add"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();

        if (answer == QMessageBox::Yes) {
            // add may refuse and leave the form filled; unadded() tells the two outcomes apart.
            page->add();
            // A refused add keeps the form and has said why: the operator goes back to it.
            if (page->unadded())
                return false;
        } else if (answer == QMessageBox::Discard) {
            // Discard empties the form, so the profile counts as settled.
            page->clearForm();
        } else {
            return false;
        }
    }
    return true;
}

// The logbook services page owns the question and its answer.
bool SettingsDialog::confirmPlainHttpKey()
{
    return logbookServicesPage->confirmPlainHttpKey();
}

// Both conversions are static helpers of the start-up ADI page.
QString SettingsDialog::qslSentStatusText(const QString &code)
{
    return StartupAdiSettingsPage::qslSentStatusText(code);
}

QString SettingsDialog::qslSentStatusFromText(const QString &text)
{
    return StartupAdiSettingsPage::qslSentStatusFromText(text);
}

// Station page

void SettingsDialog::addStationProfile() { stationPage->add(); }
// The slots below pass each form signal to the page owning that widget, with its argument
// unchanged.
void SettingsDialog::deleteStationProfile() { stationPage->deleteStationProfile(); }
void SettingsDialog::doubleClickStationProfile(const QModelIndex &index)
{
    stationPage->doubleClickStationProfile(index);
}
void SettingsDialog::stationCallsignChanged() { stationPage->stationCallsignChanged(); }
void SettingsDialog::sotaChanged(const QString &text) { stationPage->sotaChanged(text); }
void SettingsDialog::sotaEditFinished() { stationPage->sotaEditFinished(); }
void SettingsDialog::wwffChanged(const QString &text) { stationPage->wwffChanged(text); }
void SettingsDialog::wwffEditFinished() { stationPage->wwffEditFinished(); }
void SettingsDialog::potaChanged(const QString &text) { stationPage->potaChanged(text); }
void SettingsDialog::potaEditFinished() { stationPage->potaEditFinished(); }

// Antennas page

void SettingsDialog::addAntProfile() { antennaPage->add(); }
void SettingsDialog::delAntProfile() { antennaPage->delAntProfile(); }
void SettingsDialog::doubleClickAntProfile(const QModelIndex &index) { antennaPage->doubleClickAntProfile(index); }

// CW Keyers page

void SettingsDialog::addCWKeyProfile() { cwKeyPage->add(); }
void SettingsDialog::delCWKeyProfile() { cwKeyPage->delCWKeyProfile(); }
void SettingsDialog::doubleClickCWKeyProfile(const QModelIndex &index) { cwKeyPage->doubleClickCWKeyProfile(index); }
void SettingsDialog::cwKeyChanged(int index) { cwKeyPage->cwKeyChanged(index); }
void SettingsDialog::cwModeChanged(int index) { cwKeyPage->cwModeChanged(index); }
void SettingsDialog::cwKeyStackWidgetChanged(int index) { cwKeyPage->cwKeyStackWidgetChanged(index); }
void SettingsDialog::addCWShortcutProfile() { cwShortcutPage->add(); }
void SettingsDialog::delCWShortcutProfile() { cwShortcutPage->delCWShortcutProfile(); }
void SettingsDialog::doubleClickCWShortcutProfile(const QModelIndex &index)
{
    cwShortcutPage->doubleClickCWShortcutProfile(index);
}

// Rigs page

void SettingsDialog::addRigProfile() { rigPage->add(); }
void SettingsDialog::delRigProfile() { rigPage->delRigProfile(); }
void SettingsDialog::doubleClickRigProfile(const QModelIndex &index) { rigPage->doubleClickRigProfile(index); }
// The index and state arguments are the combo or check box values the rig page reads.
void SettingsDialog::rigChanged(int index) { rigPage->rigChanged(index); }
void SettingsDialog::rigInterfaceChanged(int index) { rigPage->rigInterfaceChanged(index); }
void SettingsDialog::rigShareChanged(int value) { rigPage->rigShareChanged(value); }
void SettingsDialog::rigPortTypeChanged(int index) { rigPage->rigPortTypeChanged(index); }
void SettingsDialog::rigStackWidgetChanged(int index) { rigPage->rigStackWidgetChanged(index); }
void SettingsDialog::rigGetFreqChanged(int state) { rigPage->rigGetFreqChanged(state); }
void SettingsDialog::rigRXOffsetChanged(int state) { rigPage->rigRXOffsetChanged(state); }
void SettingsDialog::rigTXOffsetChanged(int state) { rigPage->rigTXOffsetChanged(state); }
void SettingsDialog::assignedKeyChanged(int index) { rigPage->assignedKeyChanged(index); }
void SettingsDialog::rigFlowControlChanged(int index) { rigPage->rigFlowControlChanged(index); }
void SettingsDialog::rigPTTTypeChanged(int index) { rigPage->rigPTTTypeChanged(index); }
void SettingsDialog::showRigctldAdvanced() { rigPage->showRigctldAdvanced(); }

// Rotators page

void SettingsDialog::rotStackWidgetChanged(int index) { rotatorPage->rotStackWidgetChanged(index); }
// Rotator and rotator-button signals go to their own two pages.
void SettingsDialog::rotChanged(int index) { rotatorPage->rotChanged(index); }
void SettingsDialog::doubleClickRotProfile(const QModelIndex &index) { rotatorPage->doubleClickRotProfile(index); }
void SettingsDialog::addRotProfile() { rotatorPage->add(); }
void SettingsDialog::delRotProfile() { rotatorPage->delRotProfile(); }
void SettingsDialog::rotPortTypeChanged(int index) { rotatorPage->rotPortTypeChanged(index); }
void SettingsDialog::rotInterfaceChanged(int index) { rotatorPage->rotInterfaceChanged(index); }
void SettingsDialog::addRotUsrButtonsProfile() { rotatorButtonsPage->add(); }
void SettingsDialog::delRotUsrButtonsProfile() { rotatorButtonsPage->delRotUsrButtonsProfile(); }
void SettingsDialog::doubleClickRotUsrButtonsProfile(const QModelIndex &index)
{
    rotatorButtonsPage->doubleClickRotUsrButtonsProfile(index);
}

// Callbook page

void SettingsDialog::primaryCallbookChanged(int index) { callbookPage->primaryCallbookChanged(index); }
void SettingsDialog::secondaryCallbookChanged(int index) { callbookPage->secondaryCallbookChanged(index); }
void SettingsDialog::testWebLookupURL() { callbookPage->testWebLookupURL(); }

// Sync & QSL pages

void SettingsDialog::clublogSettingChanged() { logbookServicesPage->clublogSettingChanged(); }
// Clublog and HRDLog changes are handled on the logbook services page, and TQSL paths on the LoTW
// page.
void SettingsDialog::hrdlogSettingChanged() { logbookServicesPage->hrdlogSettingChanged(); }
void SettingsDialog::tqslPathBrowse() { lotwPage->tqslPathBrowse(); }
void SettingsDialog::tqslAutoDetect() { lotwPage->tqslAutoDetect(); }
void SettingsDialog::qrzAddCallsignAPIKey() { logbookServicesPage->qrzAddCallsignAPIKey(); }
void SettingsDialog::qrzDelCallsignAPIKey() { logbookServicesPage->qrzDelCallsignAPIKey(); }
void SettingsDialog::addAdifRecoveryFile() { startupAdiPage->addAdifRecoveryFile(); }
void SettingsDialog::removeAdifRecoveryFile() { startupAdiPage->removeAdifRecoveryFile(); }

// Bands page

void SettingsDialog::editBandmapGuide() { bandsPage->editBandmapGuide(); }
// The band map guide combo index goes to the bands page.
void SettingsDialog::bandmapGuideChanged(int index) { bandsPage->bandmapGuideChanged(index); }

// Network page

void SettingsDialog::joinMulticastChanged(int state) { networkPage->joinMulticastChanged(state); }

// GUI page

void SettingsDialog::updateDateFormatResult() { guiPage->updateDateFormatResult(); }
// Resets the QSO status colours on the GUI page; nothing is written until Save.
void SettingsDialog::restoreDefaultQsoStatusColors() { guiPage->restoreDefaultQsoStatusColors(); }

#include "moc_settingsdialog.cpp"
