/*
 * Runs the entry form for a new contact and keeps the form, the rig and the log in step. A typed
 * callsign goes through handleCallsignFromUser into the entity, duplicate, previous-contact, park
 * and callbook lookups, whose answers fill the fields; rig reports come in through
 * changeFrequency, changeSplit and changeModefromRig with the boxes' signals blocked, while the
 * operator's own edits are sent back to the rig. The contact timer, the manual-mode flag and the
 * remembered frequencies (realRigFreq, qsoFreq, txFreq, prevTxFreq) are shared by most handlers,
 * and in manual mode the rig and clock handlers return at once. saveContact turns formValues and
 * formDefaults into a record, stores any contest start and next serial first, then inserts the
 * contact and resets the form; contacts from other programs go through externalStore, which calls
 * completeExternalContact for each new one.
 */
#include "ui/newcontactwidget.h"
#include "ui_newcontactwidget.h"

#include <QCompleter>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSqlError>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QSqlDatabase>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqlitehandle.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "link/externalcontactstore.h"
#include "models/logbookmodel.h"
#include "service/genericcallbook.h"
#include "service/membershipqe.h"
#include "service/potaqe.h"
#include "ui/component/modeselectioncontroller.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/newcontacteditline.h"
#include "ui/component/newcontactrsteditline.h"
#include "ui/component/paletteiconengine.h"
#include "ui/component/popupfirstfilter.h"
#include "ui/component/profilechoice.h"
#include "ui/component/storerefusal.h"
#include "ui/component/viewstatestore.h"
#include "ui/newcontactdynamicwidgets.h"

TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {

// The band whose sequence counts: empty (the single sequence) unless numbering is per band.
QString serialBand(const QString &bandShown)
{
    // Any type other than 1 keys the sequence by the band label's text, so the "OOB!" label of an
    // out-of-band frequency has a sequence of its own.
    return LogParam::getContestSeqnoType() == 1 ? QString() : bandShown;
}

// Prefix matching ignoring case; the model is declared case-sensitively sorted, which lets
// QCompleter search it by bisection, so the lists given here must be sorted that way or matches
// can be missed.
void configureCompleter(QCompleter *completer)
{
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
}

// The first line edit below a row widget, else its first combo box: where Tab lands.
QWidget *rowFocusTarget(QWidget *rowWidget)
{
    if (!rowWidget)
        return nullptr;
    // findChild searches all descendants, so an edit nested in the row widget is found too.
    if (auto *edit = rowWidget->findChild<NewContactEditLine *>())
        return edit;
    return rowWidget->findChild<QComboBox *>();
}

} // namespace

NewContactWidget::NewContactWidget(QWidget *parent)
    : QWidget(parent)
    , rig(Rig::instance())
    , contactTimer(new QTimer(this))
    , tableTimer(new QTimer(this))
    , externalStore(new ExternalContactStore(QString(), this))
{
    TUVO_TRACE_ENTRY;

    // A zero-interval single shot: runDxccTables runs once the event loop is back, and restarting
    // the timer before then still gives one run with the latest values showDxccTables stored.
    tableTimer->setObjectName(QStringLiteral("dxccTableTimer"));
    tableTimer->setSingleShot(true);
    tableTimer->setInterval(0);
    connect(tableTimer, &QTimer::timeout, this, &NewContactWidget::runDxccTables);

    ui = new Ui::NewContactWidget;
    // The dynamic fields are made before setupUi and stay hidden until setupCustomUi places them
    // from the layout profile; they are children of this widget.
    uiDynamic = new NewContactDynamicWidgets(true, this);
    ui->setupUi(this);
    // Needs the widgets setupUi made. It runs before modeSelectionController exists, which is why
    // changeMode checks that pointer.
    connectFormSignals();

    // In the theme's text colour: drawn in one fixed grey they vanish on the dark theme's buttons.
    ui->startTimerButton->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-play_arrow-24px.svg")));
    ui->stopTimerButton->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-stop-24px.svg")));
    ui->webLookupButton->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-search-24px.svg")));

    // The corner button toggles between the expanded tab pages and the tab bar alone; it takes no
    // focus, so Tab never stops on it.
    expandCollapseButton = new QToolButton(this);
    expandCollapseButton->setObjectName(QStringLiteral("expandCollapseButton"));
    expandCollapseButton->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-play_arrow-24px.svg"),
                                                          QStringLiteral(":/icons/baseline-play_down-24px.svg")));
    expandCollapseButton->setCheckable(true);
    expandCollapseButton->setToolTip(tr("Expand/Collapse"));
    expandCollapseButton->setFocusPolicy(Qt::NoFocus);
    ui->qsoTabs->setCornerWidget(expandCollapseButton, Qt::TopLeftCorner);

    connect(expandCollapseButton, &QToolButton::toggled, this, &NewContactWidget::tabsExpandCollapse);
    // Clicking any tab expands the pages, so a chosen tab is never shown collapsed.
    connect(ui->qsoTabs, &QTabWidget::tabBarClicked, this, [this](int) { expandCollapseButton->setChecked(true); });

    ui->rstRcvdEdit->setSpaceMovesFocus(true);
    ui->rstSentEdit->setSpaceMovesFocus(true);

    // Hidden until checkDupe finds an earlier contact.
    ui->dupeLabel->hide();

    // Needs expandCollapseButton, whose checked state it sets from the layout profile.
    setupCustomUi();

    // The contest in progress, as stored in the log's parameters, survives a restart.
    uiDynamic->contestIDEdit->setText(LogParam::getContestId());

    ui->dateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->timeOnEdit->setDisplayFormat(locale.formatTimeLongWithoutTZ());

    // The item data holds the stored codes that setComboBaseData selects by and writeWidgetSetting
    // and formDefaults read; only the shown texts are translated.
    for (QComboBox *box : {ui->qslSentBox, ui->eQSLSentBox, ui->lotwQslSentBox}) {
        box->addItem(tr("No"), QStringLiteral("N"));
        box->addItem(tr("Yes"), QStringLiteral("Y"));
        box->addItem(tr("Requested"), QStringLiteral("R"));
        box->addItem(tr("Queued"), QStringLiteral("Q"));
        box->addItem(tr("Ignored"), QStringLiteral("I"));
    }

    // The empty first entry means "no via"; formValues stores a code only when the shown text is
    // not empty.
    ui->qslSentViaBox->addItem(QString(), QString());
    ui->qslSentViaBox->addItem(tr("Bureau"), QStringLiteral("B"));
    ui->qslSentViaBox->addItem(tr("Direct"), QStringLiteral("D"));
    ui->qslSentViaBox->addItem(tr("Electronic"), QStringLiteral("E"));

    // The rig refresh below applies the rig profile to the stored rig frequency; without it the
    // frequency field would be set (and the rig tuned) to a value never read.
    realRigFreq = LogParam::getNewContactFreq();

    // Hidden until RX and TX may differ; the rig profile applied below may show them.
    showRXTXFreqs(false);
    // Each profile box gets its own list model before its refresh, because fillProfileBox and
    // refreshStationProfileCombo return at once when the box's model is of another kind.
    ui->rigEdit->setModel(new QStringListModel(this));
    refreshRigProfileCombo();
    ui->antennaEdit->setModel(new QStringListModel(this));
    refreshAntProfileCombo();
    ui->stationProfileCombo->setModel(new QStringListModel(this));
    refreshStationProfileCombo();

    // Made only after the profile boxes are filled; until here changeMode ignores the mode box's
    // signals.
    modeSelectionController = new ModeSelectionController(ui->modeEdit, ui->submodeEdit, true, true, true, true, this);
    connect(modeSelectionController, &ModeSelectionController::defaultReportChanged, this,
            [this](const QString &report) {
                defaultReport = report;
                setDefaultReport();
            });
    // Fills the submode list for the mode the box shows and may report a default report through
    // defaultReportChanged.
    modeSelectionController->applyCurrentMode();

    // The list starts with the empty entry: no propagation mode.
    ui->propagationModeEdit->setModel(new QStringListModel(Data::instance()->propagationModesList(), this));

    // The reference completers are kept aside and attached only while three or more characters are
    // typed (potaChanged, sotaChanged, wwffChanged); until then each edit has none.
    wwffCompleter = new QCompleter(Data::instance()->wwffIDList(), this);
    wwffCompleter->setObjectName(QStringLiteral("wwffCompleter"));
    configureCompleter(wwffCompleter);
    uiDynamic->wwffEdit->setCompleter(nullptr);
    potaCompleter = new MultiselectCompleter(Data::instance()->potaIDList(), this);
    potaCompleter->setObjectName(QStringLiteral("potaCompleter"));
    configureCompleter(potaCompleter);
    uiDynamic->potaEdit->setCompleter(nullptr);
    sotaCompleter = new QCompleter(Data::instance()->sotaIDList(), this);
    sotaCompleter->setObjectName(QStringLiteral("sotaCompleter"));
    configureCompleter(sotaCompleter);
    uiDynamic->sotaEdit->setCompleter(nullptr);
    // updateCountyCompleter attaches a completer for the entity of each callsign.
    uiDynamic->countyEdit->setCompleter(nullptr);

    // These two lists are filled on each focus-in, by refreshSIGCompleter and
    // refreshContestCompleter, so they follow the log as it grows.
    sigCompleter = new QCompleter(uiDynamic->sigEdit);
    configureCompleter(sigCompleter);
    uiDynamic->sigEdit->setCompleter(sigCompleter);
    contestCompleter = new QCompleter(uiDynamic->contestIDEdit);
    contestCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    contestCompleter->setFilterMode(Qt::MatchStartsWith);
    uiDynamic->contestIDEdit->setCompleter(contestCompleter);

    // Callbook answers arrive asynchronously; setCallbookFields drops any that are for another
    // callsign than the current one.
    connect(&callbookManager, &CallbookManager::callsignResult, this, &NewContactWidget::setCallbookFields);
    connect(&callbookManager, &CallbookManager::loginFailed, this, &NewContactWidget::callbookLoginFailed);
    // The callbook's password is checked once the form stands: the icon follows what it finds.
    connect(&callbookManager, &CallbookManager::activeChanged, this, &NewContactWidget::setCallbookStatusEnabled);
    // The running timer drives updateTimeOff, which moves the end time and the shown duration.
    connect(contactTimer, &QTimer::timeout, this, &NewContactWidget::updateTimeOff);
    connect(StationProfilesManager::instance(), &StationProfilesManager::profileChanged, this,
            &NewContactWidget::refreshStationProfileCombo);
    // Club answers arrive asynchronously as well; setMembershipList drops those for another
    // callsign.
    connect(MembershipQE::instance(), &MembershipQE::clubStatusResult, this, &NewContactWidget::setMembershipList);
    // Every change of the locator recomputes distance, bearing and the partner's local time.
    connect(uiDynamic->gridEdit, &QLineEdit::textChanged, this, &NewContactWidget::gridChanged);
    connect(uiDynamic->potaEdit, &QLineEdit::editingFinished, this, &NewContactWidget::potaEditFinished);
    connect(uiDynamic->potaEdit, &QLineEdit::textChanged, this, &NewContactWidget::potaChanged);
    connect(uiDynamic->sotaEdit, &QLineEdit::editingFinished, this, &NewContactWidget::sotaEditFinished);
    connect(uiDynamic->sotaEdit, &QLineEdit::textChanged, this, &NewContactWidget::sotaChanged);
    connect(uiDynamic->wwffEdit, &QLineEdit::editingFinished, this, &NewContactWidget::wwffEditFinished);
    connect(uiDynamic->wwffEdit, &QLineEdit::textChanged, this, &NewContactWidget::wwffChanged);
    connect(uiDynamic->satNameEdit, &QLineEdit::textChanged, this, &NewContactWidget::satNameChanged);
    connect(uiDynamic->sigEdit, &NewContactEditLine::focusIn, this, &NewContactWidget::refreshSIGCompleter);
    connect(uiDynamic->contestIDEdit, &NewContactEditLine::focusIn, this, &NewContactWidget::refreshContestCompleter);
    connect(uiDynamic->contestIDEdit, &QLineEdit::textEdited, this, &NewContactWidget::setContestFieldsState);

    // The RST edits are watched for focus and Return; the member list label for size, font and
    // style changes that refit it.
    ui->rstSentEdit->installEventFilter(this);
    ui->rstRcvdEdit->installEventFilter(this);
    ui->memberListLabel->installEventFilter(this);

    // Application-wide shortcuts, named after their key text so they can be found by object name.
    auto addShortcut = [this](Qt::Key key, void (NewContactWidget::*slot)()) {
        auto *shortcut = new QShortcut(QKeySequence(key), this, this, slot, Qt::ApplicationShortcut);
        shortcut->setObjectName(QKeySequence(key).toString());
    };
    addShortcut(Qt::Key_Escape, &NewContactWidget::resetContact);
    // Escape pressed to close a drop-down, a completer or a menu closes only that.
    new PopupFirstFilter(QKeySequence(Qt::Key_Escape), this);
    addShortcut(Qt::Key_F10, &NewContactWidget::saveContact);
    addShortcut(Qt::Key_F9, &NewContactWidget::stopContactTimer);
    addShortcut(Qt::Key_F8, &NewContactWidget::startContactTimer);

    // Order matters: widget settings first (mode, power, tabs), then global settings that rebuild
    // boxes and lookups, then resetContact for an empty form, and only then connectFieldChanged,
    // so none of these setup changes reach formFieldChangedString.
    readWidgetSettings();
    readGlobalSettings();
    resetContact();
    connectFieldChanged();

    // The most recent contact whose callsign equals the bound one and whose locator starts with
    // the bound prefix; useFieldsFromPrevQSO binds an empty grid to match any locator.
    prevQSOExactMatchQueryReady = prevQSOExactMatchQuery.prepare(QStringLiteral(
        "SELECT     callsign,     name_intl,     qth_intl,     gridsquare,     notes_intl,     email,     web ,     darc_dok "
        "FROM contacts WHERE callsign = :exactCallsign       AND gridsquare LIKE :grid "
        "ORDER BY start_time DESC LIMIT 1 "));
    // A statement that cannot be prepared disables the previous-contact lookup;
    // useFieldsFromPrevQSO checks both flags.
    if (!prevQSOExactMatchQueryReady)
        qCWarning(lcRuntime) << "Cannot prepare prevQSOExactMatchQuery statement"
                             << prevQSOExactMatchQuery.lastError().text();

    // The fallback: the most recent contact whose stored base callsign matches, whatever prefix or
    // suffix it was logged with.
    prevQSOBaseCallMatchQueryReady = prevQSOBaseCallMatchQuery.prepare(QStringLiteral(
        "SELECT      callsign,      name_intl,      qth_intl,      gridsquare,      notes_intl,      email,      web ,      darc_dok "
        "FROM contacts c   INNER JOIN contacts_autovalue a ON c.id = a.contactid "
        "WHERE a.base_callsign = :partialCallsign ORDER BY start_time DESC LIMIT 1"));
    if (!prevQSOBaseCallMatchQueryReady)
        qCWarning(lcRuntime) << "Cannot prepare prevQSOBaseCallMatchQuery statement"
                             << prevQSOBaseCallMatchQuery.lastError().text();

    // Runs after the contest ID was restored above, so the exchange fields open enabled when a
    // contest is in progress.
    setContestFieldsState();

    // A contact from another program that was stored refreshes the nearest spot's dupe colour like
    // a saved form contact does, and is announced through contactAdded.
    connect(externalStore, &ExternalContactStore::contactStored, this, [this](const QSqlRecord &record) {
        updateNearestSpotDupe();
        setNearestSpotColor();
        emit contactAdded(record);
    });
    connect(externalStore, &ExternalContactStore::contactNotStored, this, &NewContactWidget::externalContactNotStored);
    connect(externalStore, &ExternalContactStore::contactDeferred, this, &NewContactWidget::externalContactDeferred);
    connect(externalStore, &ExternalContactStore::contactSettled, this, &NewContactWidget::externalContactSettled);
    connect(externalStore, &ExternalContactStore::failureToTell, this, &NewContactWidget::tellExternalFailure);
    // The store calls this for every new contact before it is written; see
    // completeExternalContact.
    externalStore->setCompletion([this](QSqlRecord &record) { completeExternalContact(record); });
    // Contacts from other programs that an earlier run could not store; and kept ones once a
    // save of the form shows that the log takes contacts again.
    QTimer::singleShot(0, externalStore, &ExternalContactStore::storeWaiting);
    // Every contactAdded, from the form or from the store, asks the store to retry the contacts it
    // still holds.
    connect(this, &NewContactWidget::contactAdded, externalStore, &ExternalContactStore::retrySoon);
}

NewContactWidget::~NewContactWidget()
{
    TUVO_TRACE_ENTRY;

    // The dynamic widgets are children of this widget and are destroyed with it; deleting
    // uiDynamic frees only the lookup object.
    delete ui;
    delete uiDynamic;
}

// The connections the form file would make by name, made here with function pointers.
void NewContactWidget::connectFormSignals()
{
    // Both textChanged and returnPressed run the handler; a repeated run for the same text returns
    // early there.
    connect(ui->callsignEdit, &QLineEdit::textChanged, this, &NewContactWidget::handleCallsignFromUser);
    connect(ui->freqRXEdit, &QDoubleSpinBox::valueChanged, this, &NewContactWidget::frequencyRXChanged);
    connect(ui->modeEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::changeMode);
    connect(ui->callsignEdit, &QLineEdit::returnPressed, this, &NewContactWidget::handleCallsignFromUser);
    connect(ui->submodeEdit, &QComboBox::currentIndexChanged, this, &NewContactWidget::subModeChanged);
    // Leaving the callsign field starts the club and callbook queries.
    connect(ui->callsignEdit, &QLineEdit::editingFinished, this, &NewContactWidget::finalizeCallsignEdit);
    connect(ui->propagationModeEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::propModeChanged);
    connect(ui->stationProfileCombo, &QComboBox::currentTextChanged, this,
            &NewContactWidget::stationProfileComboChanged);
    connect(ui->freqTXEdit, &QDoubleSpinBox::valueChanged, this, &NewContactWidget::frequencyTXChanged);
    connect(ui->rigEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::rigProfileComboChanged);
    connect(ui->antennaEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::antProfileComboChanged);
    connect(ui->webLookupButton, &QPushButton::clicked, this, &NewContactWidget::webLookup);
    connect(ui->stopTimerButton, &QPushButton::clicked, this, &NewContactWidget::stopContactTimer);
    connect(ui->saveButton, &QPushButton::clicked, this, &NewContactWidget::saveContact);
    connect(ui->startTimerButton, &QPushButton::clicked, this, &NewContactWidget::startContactTimer);
    connect(ui->resetButton, &QPushButton::clicked, this, &NewContactWidget::resetContact);
    connect(ui->callbookStatusButton, &QPushButton::clicked, this, &NewContactWidget::changeCallbookSearchStatus);
    // Both editors run the same handler, which acts only in manual mode, where the entity depends
    // on the contact's date.
    connect(ui->dateEdit, &QDateTimeEdit::dateTimeChanged, this, &NewContactWidget::handleDateTimeChangeFromUser);
    connect(ui->timeOnEdit, &QDateTimeEdit::dateTimeChanged, this, &NewContactWidget::handleDateTimeChangeFromUser);
}

void NewContactWidget::callbookLoginFailed(const QString &callbookString)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbookString;

    // The message box is modal; the icon is refreshed afterwards from the callbook's current
    // state.
    QMessageBox::critical(this, tr("Tuvo Error"), callbookString + QLatin1Char(' ') + tr("Callbook login failed"),
                          QMessageBox::Ok);
    setCallbookStatusEnabled(callbookManager.isActive());
}

// Only edits the operator makes count: the frequency, mode, time, power, serial number,
// satellite and profile fields are followed by the rig and the clock instead.
void NewContactWidget::connectFieldChanged()
{
    TUVO_TRACE_ENTRY;

    const auto textEdits = {
        static_cast<QLineEdit *>(ui->callsignEdit),
        static_cast<QLineEdit *>(ui->rstSentEdit),
        static_cast<QLineEdit *>(ui->rstRcvdEdit),
        static_cast<QLineEdit *>(uiDynamic->nameEdit),
        static_cast<QLineEdit *>(uiDynamic->qthEdit),
        static_cast<QLineEdit *>(uiDynamic->commentEdit),
    };
    // These edits all run formFieldChangedString, so any change the operator makes in them pins
    // the contact's frequency.
    for (QLineEdit *edit : textEdits)
        connect(edit, &QLineEdit::textChanged, this, &NewContactWidget::formFieldChangedString);

    // The note editor's textChanged carries no text, hence the separate slot without a parameter.
    connect(ui->noteEdit, &QTextEdit::textChanged, this, &NewContactWidget::formFieldChanged);
    connect(uiDynamic->contEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::formFieldChangedString);

    const auto dynamicEdits = {
        uiDynamic->ituEdit,  uiDynamic->cqzEdit,  uiDynamic->stateEdit, uiDynamic->countyEdit, uiDynamic->ageEdit,
        uiDynamic->iotaEdit, uiDynamic->sotaEdit, uiDynamic->potaEdit,  uiDynamic->sigEdit,    uiDynamic->sigInfoEdit,
        uiDynamic->dokEdit,  uiDynamic->vuccEdit, uiDynamic->wwffEdit,
    };
    for (QLineEdit *edit : dynamicEdits)
        connect(edit, &QLineEdit::textChanged, this, &NewContactWidget::formFieldChangedString);

    for (QComboBox *box : {ui->qslSentBox, ui->lotwQslSentBox, ui->eQSLSentBox, ui->qslSentViaBox})
        connect(box, &QComboBox::currentTextChanged, this, &NewContactWidget::formFieldChangedString);

    const auto laterEdits = {
        static_cast<QLineEdit *>(ui->qslViaEdit),
        static_cast<QLineEdit *>(uiDynamic->emailEdit),
        static_cast<QLineEdit *>(uiDynamic->urlEdit),
        static_cast<QLineEdit *>(uiDynamic->gridEdit),
        static_cast<QLineEdit *>(uiDynamic->contestIDEdit),
        static_cast<QLineEdit *>(uiDynamic->srxStringEdit),
        static_cast<QLineEdit *>(uiDynamic->stxStringEdit),
        static_cast<QLineEdit *>(uiDynamic->srxEdit),
        static_cast<QLineEdit *>(uiDynamic->rxPWREdit),
        static_cast<QLineEdit *>(uiDynamic->rigDXEdit),
        static_cast<QLineEdit *>(uiDynamic->qslMsgSEdit),
        static_cast<QLineEdit *>(uiDynamic->skccEdit),
        static_cast<QLineEdit *>(uiDynamic->uksmgEdit),
        static_cast<QLineEdit *>(uiDynamic->fistsEdit),
        static_cast<QLineEdit *>(uiDynamic->fistsCCEdit),
    };
    for (QLineEdit *edit : laterEdits)
        connect(edit, &QLineEdit::textChanged, this, &NewContactWidget::formFieldChangedString);
}

void NewContactWidget::formFieldChangedString(const QString &)
{
    TUVO_TRACE_ENTRY;

    // Any edit pins the contact's frequency to the RX field; QSYContactWiping later compares rig
    // tuning against it.
    qsoFreq = ui->freqRXEdit->value();
    // NaN is not above 0 either.
    if (!(txFreq > 0.0) && isSplit)
        txFreq = ui->freqTXEdit->value();
}

void NewContactWidget::formFieldChanged()
{
    // For signals without a text argument.
    formFieldChangedString(QString());
}

bool NewContactWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    // The label's text depends on its width and font, so each of these events recomputes which
    // clubs fit.
    if (watched == ui->memberListLabel
        && (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange)) {
        updateMemberListLabel();
    }

    // Entering the sent report takes the nearest spot's callsign when none is typed, and starts
    // timing once the callsign has more than two characters.
    if (type == QEvent::FocusIn && watched == ui->rstSentEdit) {
        if (ui->callsignEdit->text().isEmpty() && !ui->nearStationLabel->text().isEmpty())
            changeCallsignManually(ui->nearStationLabel->text());
        if (callsign.size() > 2 && !contactTimer->isActive())
            startContactTimer();
    }

    if (type == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            if (watched == ui->callsignEdit) {
                // This filter is on the callsign edit only while the callbook is inactive or
                // paused (see setCallbookStatusEnabled); the check repeats that condition in case
                // the state changed meanwhile.
                if (!callbookManager.isActive() || callbookSearchPaused)
                    saveContact();
            } else if (watched != uiDynamic->potaEdit && watched != uiDynamic->sotaEdit
                       && watched != uiDynamic->wwffEdit) {
                // Elsewhere Return saves only while the contact is being timed, so a stray Return
                // on an idle form stores nothing.
                if (contactTimer->isActive())
                    saveContact();
            }
        }
    }

    // Never consumes: the watched widget still gets every event, Return included.
    return false;
}

void NewContactWidget::readWidgetSettings()
{
    TUVO_TRACE_ENTRY;

    // The stored rig frequency, which the rig profile refresh later applies with its offsets.
    realRigFreq = LogParam::getNewContactFreq();

    {
        // Restoring is no operator's choice: it must not reach the rig.
        const QSignalBlocker modeBlocker(ui->modeEdit);
        const QSignalBlocker submodeBlocker(ui->submodeEdit);
        ui->modeEdit->setCurrentText(LogParam::getNewContactMode());
        // The submode list belongs to the mode just restored.
        modeSelectionController->applyCurrentMode();
        ui->submodeEdit->setCurrentText(LogParam::getNewContactSubmode());
    }
    // May be overwritten by the rig profile's default power in refreshRigProfileCombo or
    // rigConnected.
    uiDynamic->powerEdit->setValue(LogParam::getNewContactPower());
    ui->qsoTabs->setCurrentIndex(LogParam::getNewContactTabIndex());
    setComboBaseData(ui->qslSentBox, LogParam::getNewContactQslSent());
    setComboBaseData(ui->lotwQslSentBox, LogParam::getNewContactLotwQslSent());
    setComboBaseData(ui->eQSLSentBox, LogParam::getNewContactEqslQslSent());
    setComboBaseData(ui->qslSentViaBox, LogParam::getNewContactQSLVia());
    ui->propagationModeEdit->setCurrentText(
        Data::instance()->propagationModeIDToText(LogParam::getNewContactPropMode()));
    // setChecked emits toggled only on a change, so the explicit call below also applies a state
    // that did not change.
    expandCollapseButton->setChecked(LogParam::getNewContactTabsExpand());
    tabsExpandCollapse();
}

bool NewContactWidget::writeWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    // The chain stops at the first setter that returns false; the parameters after it are not
    // written in that call.
    return LogParam::setNewContactFreq(realRigFreq) && LogParam::setNewContactMode(ui->modeEdit->currentText())
           && LogParam::setNewContactSubmode(ui->submodeEdit->currentText())
           && LogParam::setNewContactPower(uiDynamic->powerEdit->value())
           && LogParam::setNewContactTabIndex(ui->qsoTabs->currentIndex())
           && LogParam::setNewContactQslSent(ui->qslSentBox->currentData().toString())
           && LogParam::setNewContactLotwQslSent(ui->lotwQslSentBox->currentData().toString())
           && LogParam::setNewContactEqslQslSent(ui->eQSLSentBox->currentData().toString())
           && LogParam::setNewContactQSLVia(ui->qslSentViaBox->currentData().toString())
           && LogParam::setNewContactPropMode(
               Data::instance()->propagationModeTextToID(ui->propagationModeEdit->currentText()))
           && LogParam::setNewContactTabsExpand(expandCollapseButton->isChecked());
}

bool NewContactWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;

    return writeWidgetSetting();
}

void NewContactWidget::readGlobalSettings()
{
    TUVO_TRACE_ENTRY;

    // Enabled bands and modes shape the status tables: show them anew.
    dxccTableKey = TableKey();
    stationTableKey = TableKey();
    modeSelectionController->reloadModel();
    // The callbook icon reflects the callbooks just set up.
    callbookManager.initCallbooks();
    setCallbookStatusEnabled(callbookManager.isActive());
    refreshStationProfileCombo();
    refreshRigProfileCombo();
    refreshAntProfileCombo();
    // The entity lookup is repeated for the current callsign, with whatever the new settings
    // change in it.
    setDxccInfo(ui->callsignEdit->text());
    // The frequency boxes reload their band lists, since the enabled bands may have changed.
    ui->freqRXEdit->loadBands();
    ui->freqTXEdit->loadBands();
    updatePartnerLocTime();
    ui->dateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->timeOnEdit->setDisplayFormat(locale.formatTimeLongWithoutTZ());
}

void NewContactWidget::assignPropConditions(PropConditions *conditions)
{
    // The conditions are handed to the record builder, which adds them to contacts it completes.
    recordBuilder.setPropConditions(conditions);
}

// ---------------------------------------------------------------------------------------------
// Layout of the optional fields

void NewContactWidget::setupCustomUi()
{
    TUVO_TRACE_ENTRY;

    // Row widgets are taken out of the rows and hidden, not deleted: they belong to this widget
    // and setupCustomUiRow may place them again. Only the layout items are freed.
    const QList<QHBoxLayout *> rows = ui->customLayout->findChildren<QHBoxLayout *>();
    for (QHBoxLayout *row : rows) {
        qCDebug(lcRuntime) << "Removing objects from" << row->objectName();
        while (QLayoutItem *item = row->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                qCDebug(lcRuntime) << "Removing widget" << widget->objectName();
                // The filter was installed by setupCustomUiRow; a widget that stays out of the
                // layout no longer handles Return.
                widget->removeEventFilter(this);
                widget->hide();
            }
            delete item;
        }
    }

    for (QFormLayout *column : {ui->detailColA, ui->detailColB, ui->detailColC}) {
        const int rowCount = column->rowCount();
        // The first four rows of the third detail column belong to the form file and are kept.
        const bool keepsStaticRows = column == ui->detailColC;
        qCDebug(lcRuntime) << "Removing" << rowCount << "object(s) from" << column->objectName();
        for (int row = 0; row < rowCount; ++row) {
            if (keepsStaticRows && row < 4) {
                qCDebug(lcRuntime) << "Skipping row" << row << "because static content";
                continue;
            }
            qCDebug(lcRuntime) << "Deleting row" << row;
            // Taking a row shifts the rest up, so the same index is taken each time: in the third
            // column with seven rows, rows 0 to 3 are skipped and row 4 is taken three times.
            const QFormLayout::TakeRowResult taken = column->takeRow(keepsStaticRows ? 4 : 0);
            // A row without two widgets, such as one spanning both columns, still has its layout
            // items freed.
            if (!taken.labelItem || !taken.fieldItem || !taken.labelItem->widget() || !taken.fieldItem->widget()) {
                qCDebug(lcRuntime) << "Row is empty";
                delete taken.labelItem;
                delete taken.fieldItem;
                continue;
            }
            QWidget *label = taken.labelItem->widget();
            QWidget *field = taken.fieldItem->widget();
            qCDebug(lcRuntime) << "Removing Widgets" << label->objectName() << field->objectName();
            label->hide();
            field->hide();
            delete taken.labelItem;
            delete taken.fieldItem;
        }
    }

    MainLayoutProfile layout = MainLayoutProfilesManager::instance()->getCurProfile1();
    // A default profile stands for "none set", and the classic layout is used instead.
    if (layout == MainLayoutProfile())
        layout = MainLayoutProfile::getClassicLayout();

    QList<QWidget *> rowWidgets = setupCustomUiRow(ui->customRowALayout, layout.row_A);
    rowWidgets << setupCustomUiRow(ui->customRowBLayout, layout.row_B);
    // Only the two rows take part in the Tab order; detail column editors get ClickFocus from
    // getEditor.
    setupCustomUiRowsTabOrder(rowWidgets);

    setupCustomDetailColumn(ui->detailColA, layout.detail_col_A);
    setupCustomDetailColumn(ui->detailColB, layout.detail_col_B);
    setupCustomDetailColumn(ui->detailColC, layout.detail_col_C);

    // Emits toggled, and so runs tabsExpandCollapse, only when the state changes;
    // readWidgetSettings later applies the stored state explicitly.
    expandCollapseButton->setChecked(layout.tabsexpanded);

    // Recomputes the tab widget's size for the fields just placed.
    ui->qsoTabs->adjustSize();
    update();
}

QList<QWidget *> NewContactWidget::setupCustomUiRow(QHBoxLayout *row, const QList<int> &ids)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row->objectName() << ids;

    QList<QWidget *> placed;
    for (int id : ids) {
        // getRowWidget also takes label and editor back from any detail column they were in and
        // makes them visible.
        QWidget *rowWidget = uiDynamic->getRowWidget(id);
        if (!rowWidget) {
            qCWarning(lcRuntime) << "Missing fieldIndex2WidgetMapping for index" << id;
            continue;
        }
        // Lets eventFilter see Return presses in this row; setupCustomUi removes the filter again.
        rowWidget->installEventFilter(this);
        qCDebug(lcRuntime) << "Adding widget" << rowWidget->objectName();
        row->addWidget(rowWidget);
        placed << rowWidget;
    }
    return placed;
}

QList<QWidget *> NewContactWidget::setupCustomDetailColumn(QFormLayout *column, const QList<int> &ids)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << column->objectName() << ids;

    QList<QWidget *> placed;
    for (int id : ids) {
        // Both calls make their widget visible, so they are called for each id even when one of
        // them is missing.
        QLabel *label = uiDynamic->getLabel(id);
        QWidget *editor = uiDynamic->getEditor(id);
        if (!label || !editor) {
            qCWarning(lcRuntime) << "Missing fieldIndex2WidgetMapping for index" << id;
            continue;
        }
        qCDebug(lcRuntime) << "Adding widget" << editor->objectName();
        // addRow re-parents label and editor from their row widget to the column's widget; the row
        // widget stays hidden.
        column->addRow(label, editor);
        placed << editor;
    }
    return placed;
}

void NewContactWidget::setupCustomUiRowsTabOrder(const QList<QWidget *> &rowWidgets)
{
    TUVO_TRACE_ENTRY;

    // Cleared first, so an empty layout leaves no stale wrap target for focusNextPrevChild.
    lastRowTabTarget = nullptr;
    if (rowWidgets.isEmpty())
        return;

    // The report field leads into the first row field.
    if (QWidget *first = rowFocusTarget(rowWidgets.first()))
        setTabOrder(ui->rstRcvdEdit, first);

    for (int i = 1; i < rowWidgets.size(); ++i) {
        QWidget *previous = rowFocusTarget(rowWidgets.at(i - 1));
        QWidget *current = rowFocusTarget(rowWidgets.at(i));
        // A row with no line edit or combo box breaks the chain at that point; the pairs on either
        // side are still linked.
        if (previous && current)
            setTabOrder(previous, current);
    }

    // The row widgets take no focus, so Qt ignores a tab order set after one of them; Tab from the
    // last row's field returns to the callsign through focusNextPrevChild instead.
    lastRowTabTarget = rowFocusTarget(rowWidgets.last());
}

bool NewContactWidget::focusNextPrevChild(bool next)
{
    QWidget *focused = focusWidget();
    // Tab from the last row field goes to the callsign and Shift+Tab from the callsign goes to
    // that field, as long as the field is visible; every other move is Qt's own.
    if (lastRowTabTarget && lastRowTabTarget->isVisible() && focused) {
        if (next && focused == lastRowTabTarget) {
            ui->callsignEdit->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (!next && focused == ui->callsignEdit) {
            lastRowTabTarget->setFocus(Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void NewContactWidget::tabsExpandCollapse()
{
    TUVO_TRACE_ENTRY;

    const bool expanded = expandCollapseButton->isChecked();
    // The tab widget's page stack is its only QStackedWidget child; hiding it leaves just the tab
    // bar.
    if (auto *pages = ui->qsoTabs->findChild<QStackedWidget *>())
        pages->setVisible(expanded);
    // Collapsed, the widget is limited to the tab bar's height, so the surrounding layout reclaims
    // the space.
    ui->qsoTabs->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : ui->qsoTabs->tabBar()->sizeHint().height());
}

bool NewContactWidget::getTabCollapseState() const
{
    return expandCollapseButton->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Callsign lookup

void NewContactWidget::setUtcClock(std::function<QDateTime()> clock)
{
    // An empty function makes nowUtc fall back to the system clock.
    utcClock = std::move(clock);
}

NewContactWidget::WorkingState NewContactWidget::workingState() const
{
    // A copy of the form's internal state, taken at the call; later changes do not reach it.
    WorkingState state;
    state.callsign = callsign;
    state.coordPrecision = coordPrecision;
    state.realRigFreq = realRigFreq;
    state.qsoFreq = qsoFreq;
    state.txFreq = txFreq;
    state.prevTxFreq = prevTxFreq;
    state.passbandWidth = passbandWidth;
    state.rigOnline = rigOnline;
    state.callbookSearchPaused = callbookSearchPaused;
    state.memberList = memberList;
    state.lastPOTA = lastPOTA.reference;
    return state;
}

QDateTime NewContactWidget::nowUtc() const
{
    // The injected clock's value is converted to UTC, so it may return any time spec.
    return utcClock ? utcClock().toUTC() : QDateTime::currentDateTimeUtc();
}

void NewContactWidget::handleCallsignFromUser()
{
    TUVO_TRACE_ENTRY;

    // Callsigns are handled in upper case, whatever the operator typed.
    QString text = ui->callsignEdit->text().toUpper();

    // A trailing space means "done": it is taken off, and focus moves on and the contact is timed.
    if (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
        {
            // Without the blocker setText would emit textChanged and run this handler again from
            // inside itself.
            const QSignalBlocker blocker(ui->callsignEdit);
            ui->callsignEdit->setText(text);
        }
        // A lone space leaves an empty callsign and nothing else happens.
        if (text.isEmpty())
            return;
        // The widget after the received report in the focus chain; the move happens only when that
        // widget is a line edit.
        QWidget *next = ui->rstRcvdEdit->nextInFocusChain();
        if (qobject_cast<QLineEdit *>(next)) {
            next->setFocus(Qt::OtherFocusReason);
            startContactTimer();
        }
    }

    // The same text as last time, for example after returnPressed, changes nothing.
    if (text == callsign)
        return;

    // What the last lookup put into the note belongs to the callsign it was made for.
    removeInsertedNotes();
    callsign = text;
    // Clearing these fields before the new lookups keeps values of the previous station out of
    // this contact.
    clearCallbookQueryFields();
    clearMemberQueryFields();

    // An empty callsign clears the entity, resets the time and stops timing.
    if (callsign.isEmpty()) {
        setDxccInfo(DxccEntity());
        updateTime();
        stopContactTimer();
    } else {
        checkDupe();
        useNearestSpotInfo(callsign);
        setDxccInfo(callsign);
        // Park spots and previous contacts are looked up only from three characters on, so the
        // first keystrokes of a callsign stay cheap.
        if (callsign.size() >= 3) {
            queryPota();
            useFieldsFromPrevQSO(callsign, QString());
        }
    }

    // Other panels follow the callsign, the empty one included.
    emit callsignChanged(callsign);
}

void NewContactWidget::changeCallsignManually(const QString &newCallsign)
{
    // Keeps the frequency the RX field shows as the contact's frequency.
    changeCallsignManually(newCallsign, ui->freqRXEdit->value());
}

void NewContactWidget::changeCallsignManually(const QString &newCallsign, double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newCallsign << freq;

    // The contact's frequency is the one given, for example a spot's.
    qsoFreq = freq;
    if (!(txFreq > 0.0) && isSplit)
        txFreq = ui->freqTXEdit->value();

    // setText emits textChanged, so handleCallsignFromUser already runs here; the explicit call
    // below then finds the text unchanged and returns early unless the text did not change.
    ui->callsignEdit->setText(newCallsign);
    // The cursor goes to the end, so typing continues after the callsign.
    ui->callsignEdit->end(false);
    handleCallsignFromUser();
    // Starts the club and callbook queries for a callsign of more than two characters.
    finalizeCallsignEdit();
    // A callsign filled in from outside is not timed yet; timing starts when the operator enters
    // the sent report or ends the callsign with a space.
    stopContactTimer();
}

void NewContactWidget::fillCallsignGrid(const QString &newCallsign, const QString &grid)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newCallsign << grid;

    // A hand-typed old contact is not replaced by one announced from outside.
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    resetContact();
    changeCallsignManually(newCallsign, ui->freqRXEdit->value());
    // Set after the callsign, because the callsign handling empties the locator field with the
    // other callbook fields.
    uiDynamic->gridEdit->setText(grid);
}

void NewContactWidget::checkDupe()
{
    TUVO_TRACE_ENTRY;

    // With no callsign the label keeps its state; resetContact hides it.
    if (callsign.isEmpty())
        return;
    // The count is for the callsign on the RX band and current mode; any earlier contact shows the
    // label.
    ui->dupeLabel->setVisible(Data::countDupe(callsign, rxBand.name, ui->modeEdit->currentText()) != 0);
}

void NewContactWidget::setDxccInfo(const QString &newCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newCallsign;

    if (isManualMode) {
        // A contact logged afterwards counts for the entity of its own date.
        const QDateTime when(ui->dateEdit->date(), ui->timeOnEdit->time(), Qt::UTC);
        setDxccInfo(Data::instance()->lookupDxccClublog(newCallsign, when));
    } else {
        // A live contact uses the current country file.
        setDxccInfo(Data::instance()->lookupDxcc(newCallsign.toUpper()));
    }
}

void NewContactWidget::setDxccInfo(const DxccEntity &entity)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << entity.dxcc << entity.country;

    dxccEntity = entity;

    // An entity id of 0 means no entity: every entity field is emptied and the map target cleared.
    if (entity.dxcc != 0) {
        // Country names are translated in the "DBStrings" context.
        ui->dxccInfo->setText(QCoreApplication::translate("DBStrings", entity.country.toUtf8().constData()));
        // An entity without a zone (0) leaves the field empty.
        uiDynamic->cqzEdit->setText(entity.cqz > 0 ? QString::number(entity.cqz) : QString());
        uiDynamic->ituEdit->setText(entity.ituz > 0 ? QString::number(entity.ituz) : QString());
        // The entity's centre; updateCoordinates ignores it when a more precise position, such as
        // a locator, is already shown.
        updateCoordinates(entity.lat, entity.lon, COORD_DXCC);
        // The tables follow asynchronously, for the band of the TX field.
        showDxccTables(entity.dxcc, ui->callsignEdit->text(), BandPlan::freq2Band(ui->freqTXEdit->value()));
        uiDynamic->contEdit->setCurrentText(entity.cont);
        if (entity.flag.isEmpty())
            ui->flagView->setPixmap(QPixmap());
        else
            ui->flagView->setPixmap(QPixmap(QStringLiteral(":/flags/64/%1.png").arg(entity.flag)));
        // Needs the entity just stored in dxccEntity.
        updateDxccStatus();
    } else {
        ui->dxccInfo->setText(QStringLiteral(" "));
        uiDynamic->cqzEdit->clear();
        uiDynamic->ituEdit->clear();
        clearCoordinates();
        clearDxccTables();
        uiDynamic->contEdit->setCurrentText(QString());
        ui->flagView->setPixmap(QPixmap());
        ui->dxccStatus->clear();
        // NaN in both coordinates tells the map to clear its target.
        emit newTarget(qQNaN(), qQNaN());
    }

    // Runs for entity 0 too, where it removes the county completer.
    updateCountyCompleter(entity.dxcc);
}

void NewContactWidget::clearCoordinates()
{
    // The coordinate precision is left as it is; callers such as resetContact set it themselves.
    ui->distanceInfo->clear();
    qsoDistance = qQNaN();
    ui->bearingInfo->clear();
    partnerTimeZone = QTimeZone();
    ui->partnerLocTimeInfo->clear();
}

namespace {

// The state of the log as the default connection sees it: SQLite's data version moves with
// commits of other connections, the change count with our own writes.
bool logState(qint64 &dataVersion, qint64 &changes)
{
    // The default connection, without opening it; no handle means the state is unknown.
    sqlite3 *handle = openSqliteHandle(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!handle)
        return false;
    sqlite3_stmt *statement = nullptr;
    // The data version changes when another connection commits to the database; a failing prepare
    // also makes the state unknown.
    if (sqlite3_prepare_v2(handle, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(statement) == SQLITE_ROW;
    // A failed step gives -1 and reports the state as unknown, so runDxccTables redraws.
    dataVersion = ok ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    // The count of rows changed by this connection since it was opened, which moves with the
    // form's own inserts.
    changes = sqlite3_total_changes64(handle);
    return ok;
}

} // namespace

// Each table is a grouped query over the entity's or the callsign's contacts; for the largest
// entities it costs more than a keystroke may. So the tables follow once the keystroke is
// handled (a burst of keystrokes shows only the last state), and what they show changes only
// with their subject, the highlighted band, the station profile or the log, so they run again
// only then.
void NewContactWidget::showDxccTables(int dxcc, const QString &dxCallsign, const Band &band)
{
    // Only the latest subject is kept; a burst of calls before the timer fires shows the last one.
    pendingTableDxcc = dxcc;
    pendingTableCallsign = dxCallsign;
    pendingTableBand = band;
    tableTimer->start();
}

void NewContactWidget::runDxccTables()
{
    TUVO_TRACE_ENTRY;

    // Stopped in case this runs directly while a run is still pending.
    tableTimer->stop();
    const int dxcc = pendingTableDxcc;
    const QString dxCallsign = pendingTableCallsign;
    const Band band = pendingTableBand;

    TableKey key;
    // The log state, band and station profile form the part of the key both tables share.
    const bool known = logState(key.dataVersion, key.changes);
    key.band = band.name;
    key.station = ui->stationProfileCombo->currentText();

    TableKey entityKey = key;
    entityKey.dxcc = dxcc;
    // An unknown log state always redraws, since no change can be ruled out.
    if (!known || entityKey != dxccTableKey) {
        ui->dxccTableWidget->setDxcc(dxcc, band);
        // When the state is unknown the key stays empty, so the next run redraws as well.
        dxccTableKey = known ? entityKey : TableKey();
    }

    TableKey callsignKey = key;
    // Upper-cased, so a change of case alone does not rebuild the callsign table.
    callsignKey.callsign = dxCallsign.toUpper();
    if (!known || callsignKey != stationTableKey) {
        ui->stationTableWidget->setDxCallsign(dxCallsign, band);
        stationTableKey = known ? callsignKey : TableKey();
    }
}

void NewContactWidget::clearDxccTables()
{
    // A pending run would redraw the tables just cleared, so it is cancelled.
    tableTimer->stop();
    ui->dxccTableWidget->clear();
    ui->stationTableWidget->clear();
    dxccTableKey = TableKey();
    stationTableKey = TableKey();
}

void NewContactWidget::updateCountyCompleter(int dxcc)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc;

    // Detached before deletion, so the edit never holds a deleted completer; deleting a null
    // pointer does nothing.
    uiDynamic->countyEdit->setCompleter(nullptr);
    delete countyCompleter;
    countyCompleter = dxcc != 0 ? Data::createCountyCompleter(dxcc, this) : nullptr;
    uiDynamic->countyEdit->setCompleter(countyCompleter);
}

void NewContactWidget::updateCoordinates(double lat, double lon, CoordPrecision precision)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lat << lon << precision;

    // A position less precise than the one shown is ignored; gridChanged resets the precision to
    // COORD_NONE so that a locator no longer valid lets the entity's centre back.
    if (precision < coordPrecision)
        return;

    const StationProfile profile = StationProfilesManager::instance()->getProfile(
        ui->stationProfileCombo->currentText());
    // Distance and bearing are measured from the locator of the station profile the box shows.
    const Gridsquare myGrid(profile.locator);

    double distance = 0.0;
    double bearing = 0.0;
    // Without a usable own locator nothing changes, not even the stored precision.
    if (!myGrid.distanceTo(lat, lon, distance) || !myGrid.bearingTo(lat, lon, bearing))
        return;

    qsoDistance = distance;
    QString unit;
    // The distance stays in the unit Gridsquare computes in; only the shown value is converted to
    // the locale's unit.
    const double shown = Gridsquare::distance2localeUnitDistance(distance, unit, locale);
    ui->distanceInfo->setText(QString::number(shown, 'f', 1) + QStringLiteral(" %1").arg(unit));

    // The long path is the opposite direction: a short path of 30° gives 210° and one of 200°
    // gives 20°.
    double longPath = bearing - 180.0;
    if (longPath < 0.0)
        longPath += 360.0;
    ui->bearingInfo->setText(QStringLiteral("%1° (%2: %3°)")
                                 .arg(QString::number(bearing, 'f', 1), tr("LP"), QString::number(longPath, 'f', 1)));

    const QString zone = Data::instance()->getIANATimeZone(lat, lon);
    // No zone for the position leaves an invalid time zone, and the partner's local time is then
    // not shown.
    partnerTimeZone = zone.isEmpty() ? QTimeZone() : QTimeZone(zone.toUtf8());

    // Set only after success, so a failed measurement keeps the earlier precision.
    coordPrecision = precision;
    updatePartnerLocTime();
    // The map widget draws the dot and the great-circle line from this.
    emit newTarget(lat, lon);
}

void NewContactWidget::gridChanged()
{
    TUVO_TRACE_ENTRY;

    // An invalid or empty locator falls back to the entity's centre.
    const Gridsquare grid(uiDynamic->gridEdit->text());
    if (grid.isValid()) {
        updateCoordinates(grid.getLatitude(), grid.getLongitude(), COORD_GRID);
    } else {
        // Without the reset, the entity's centre would be ignored as less precise than the locator
        // it replaces.
        coordPrecision = COORD_NONE;
        setDxccInfo(ui->callsignEdit->text());
    }
}

namespace {

// The time in the zone, then the zone's abbreviation once ("14:00:00 CEST"). Qt 6.4 writes the
// abbreviation once for every "t" of a format, so the format carries none. For zones that have
// no abbreviation tzdata writes the offset in a short form ("+04"); those show it as "UTC+04:00".
QString timeInZone(const QDateTime &utc, const QTimeZone &zone, const QString &timeFormat)
{
    // The zone's abbreviation for that instant, so summer and winter time read differently.
    const QDateTime local = utc.toTimeZone(zone);
    QString name = zone.abbreviation(local);
    // An abbreviation without letters, such as "+04", is replaced by the offset name.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); }))
        name = zone.displayName(local, QTimeZone::OffsetName);
    const QString time = local.toString(timeFormat);
    return name.isEmpty() ? time : time + QLatin1Char(' ') + name;
}

} // namespace

void NewContactWidget::updatePartnerLocTime()
{
    // Without a zone the field keeps what it shows; clearCoordinates and resetContact empty it.
    if (!partnerTimeZone.isValid())
        return;
    // The time in the partner's zone in the locale's long format, followed by the greeting for
    // that hour.
    ui->partnerLocTimeInfo->setText(timeInZone(nowUtc(), partnerTimeZone, locale.formatTimeLongWithoutTZ())
                                    + QStringLiteral(" (") + getGreeting() + QStringLiteral(")"));
}

QString NewContactWidget::getGreeting() const
{
    // An unknown zone, and every hour from 18 to 4, gives the evening greeting; 5 to 11 gives
    // morning and 12 to 17 afternoon.
    if (!partnerTimeZone.isValid())
        return tr("GE");
    const int hour = nowUtc().toTimeZone(partnerTimeZone).time().hour();
    if (hour >= 5 && hour <= 11)
        return tr("GM");
    if (hour >= 12 && hour <= 17)
        return tr("GA");
    return tr("GE");
}

void NewContactWidget::updateDxccStatus()
{
    TUVO_TRACE_ENTRY;

    // The nearest spot's colour depends on the same band and mode, so it is refreshed here too.
    setNearestSpotColor();

    if (callsign.isEmpty()) {
        ui->dxccStatus->clear();
        ui->callsignEdit->setPalette(QPalette());
        return;
    }

    // The band comes from the RX label, which may read "OOB!" outside any band.
    const DxccStatus status = Data::instance()->dxccStatus(dxccEntity.dxcc, ui->bandRXLabel->text(),
                                                           ui->modeEdit->currentText());
    switch (status) {
    case DxccStatus::NewEntity:
        ui->dxccStatus->setText(tr("New Entity!"));
        break;
    case DxccStatus::NewBand:
        ui->dxccStatus->setText(tr("New Band!"));
        break;
    case DxccStatus::NewMode:
        ui->dxccStatus->setText(tr("New Mode!"));
        break;
    case DxccStatus::NewBandMode:
        ui->dxccStatus->setText(tr("New Band & Mode!"));
        break;
    case DxccStatus::NewSlot:
        ui->dxccStatus->setText(tr("New Slot!"));
        break;
    case DxccStatus::Worked:
        ui->dxccStatus->setText(tr("Worked"));
        break;
    case DxccStatus::Confirmed:
        ui->dxccStatus->setText(tr("Confirmed"));
        break;
    default:
        ui->dxccStatus->clear();
    }

    // The label is hidden explicitly; its window may not be shown yet.
    const QColor color = Data::statusToColor(status, !ui->dupeLabel->isHidden(), QColor());
    // An invalid or fully transparent colour means no highlight, and the default palette returns.
    if (color.isValid() && color.alpha() > 0) {
        QPalette palette = ui->callsignEdit->palette();
        palette.setColor(QPalette::Text, color);
        ui->callsignEdit->setPalette(palette);
    } else {
        ui->callsignEdit->setPalette(QPalette());
    }
}

void NewContactWidget::refreshCallsignsColors()
{
    TUVO_TRACE_ENTRY;

    // checkDupe comes first, because updateDxccStatus reads the dupe label's visibility for its
    // colour.
    checkDupe();
    updateNearestSpotDupe();
    updateDxccStatus();
}

void NewContactWidget::removeInsertedNotes()
{
    // Nothing was inserted since the last lookup.
    if (insertedNotes.isEmpty())
        return;
    const QString text = ui->noteEdit->toPlainText();
    // The last insert is the one to take back, should the operator have typed the same text.
    const int at = text.lastIndexOf(insertedNotes);
    if (at >= 0) {
        QTextCursor cursor(ui->noteEdit->document());
        cursor.setPosition(at);
        // Selects exactly the inserted text, counted in characters of the plain text.
        cursor.setPosition(at + int(insertedNotes.size()), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    // Cleared even when the text was not found, for example after the operator edited it away.
    insertedNotes.clear();
}

void NewContactWidget::useFieldsFromPrevQSO(const QString &newCallsign, const QString &grid)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newCallsign << grid;

    // Without both prepared statements there is no lookup, and no callsign filter is sent either.
    if (!prevQSOExactMatchQueryReady || !prevQSOBaseCallMatchQueryReady)
        return;

    const Callsign parsed(newCallsign);
    // An unparsable callsign clears the logbook filter.
    if (!parsed.isValid()) {
        emit filterCallsign(QString());
        return;
    }
    // Both queries look for the base callsign, so the exact query matches contacts logged without
    // prefix or suffix.
    const QString base = parsed.getBase();

    // Fields taken from either match: name, notes, e-mail and web page, by column position in both
    // SELECT lists.
    const auto takeCommon = [this](const QSqlQuery &query) {
        uiDynamic->nameEdit->setText(query.value(1).toString());
        const QString notes = query.value(4).toString();
        if (!notes.isEmpty()) {
            // An earlier insert is taken out first, so notes never pile up over successive
            // lookups.
            removeInsertedNotes();
            ui->noteEdit->insertPlainText(notes);
            insertedNotes = notes;
        }
        uiDynamic->emailEdit->setText(query.value(5).toString());
        uiDynamic->urlEdit->setText(query.value(6).toString());
    };

    prevQSOExactMatchQuery.bindValue(QStringLiteral(":exactCallsign"), base);
    // The locator is a prefix pattern; an empty one binds just "%" and matches any locator.
    prevQSOExactMatchQuery.bindValue(QStringLiteral(":grid"), grid + QLatin1Char('%'));
    if (!prevQSOExactMatchQuery.exec()) {
        qCWarning(lcRuntime) << "Cannot execute statement" << prevQSOExactMatchQuery.lastError().text();
        emit filterCallsign(QString());
        return;
    }

    // Only the most recent matching contact is read.
    if (prevQSOExactMatchQuery.next()) {
        // A portable or foreign station is elsewhere: its QTH, locator and DOK do not carry over.
        if (parsed.getHostPrefix().isEmpty() && parsed.getSuffix().isEmpty()) {
            uiDynamic->qthEdit->setText(prevQSOExactMatchQuery.value(2).toString());
            uiDynamic->gridEdit->setText(prevQSOExactMatchQuery.value(3).toString());
            uiDynamic->dokEdit->setText(prevQSOExactMatchQuery.value(7).toString());
        }
        takeCommon(prevQSOExactMatchQuery);
        // Releases the statement's result so it can run again.
        prevQSOExactMatchQuery.finish();
        // The logbook view is filtered to the base callsign that matched.
        emit filterCallsign(base);
        return;
    }
    prevQSOExactMatchQuery.finish();

    prevQSOBaseCallMatchQuery.bindValue(QStringLiteral(":partialCallsign"), base);
    if (!prevQSOBaseCallMatchQuery.exec()) {
        qCWarning(lcRuntime) << "Cannot execute statement2" << prevQSOBaseCallMatchQuery.lastError().text();
        emit filterCallsign(QString());
        return;
    }
    if (prevQSOBaseCallMatchQuery.next()) {
        // A base-call match fills only the common fields; QTH, locator and DOK stay as they are.
        takeCommon(prevQSOBaseCallMatchQuery);
        prevQSOBaseCallMatchQuery.finish();
        emit filterCallsign(base);
        return;
    }
    prevQSOBaseCallMatchQuery.finish();
    qCDebug(lcRuntime) << "Callsign not match in the Logbook";
    emit filterCallsign(QString());
}

void NewContactWidget::webLookup()
{
    TUVO_TRACE_ENTRY;

    if (callsign.isEmpty())
        return;
    // "DL/W1ABC" must stay one path segment of the address.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(callsign));
    // The address comes from the callbook's lookup template.
    QDesktopServices::openUrl(QUrl(GenericCallbook::getWebLookupURL(encoded, QString(), true)));
}

void NewContactWidget::clearCallbookQueryFields()
{
    TUVO_TRACE_ENTRY;

    // Every field a callbook may fill, so the answer for the next callsign starts from empty
    // fields.
    for (NewContactEditLine *edit : {uiDynamic->nameEdit, uiDynamic->gridEdit, uiDynamic->qthEdit, uiDynamic->dokEdit,
                                     uiDynamic->iotaEdit, uiDynamic->emailEdit, uiDynamic->countyEdit,
                                     uiDynamic->urlEdit, uiDynamic->stateEdit}) {
        edit->clear();
    }
    ui->qslViaEdit->clear();
    ui->eqslLabel->setText(QString());
    ui->lotwLabel->setText(QString());
    // An empty image address clears any callbook picture shown.
    emit callboolImageUrl(QString());
}

void NewContactWidget::clearMemberQueryFields()
{
    TUVO_TRACE_ENTRY;

    // The club list and its label are emptied too.
    memberList.clear();
    updateMemberListLabel();
    // Else the number of the station asked about first would be stored with the next one.
    for (auto it = memberIdsWritten.cbegin(); it != memberIdsWritten.cend(); ++it) {
        // Only ids still showing what setMembershipList wrote are cleared; an id the operator
        // changed stays.
        if (it.key()->text() == it.value())
            it.key()->clear();
    }
    memberIdsWritten.clear();
}

// ---------------------------------------------------------------------------------------------
// Contact timing

bool NewContactWidget::isQSOTimeStarted() const
{
    // A null timer counts as not started.
    const bool started = contactTimer && contactTimer->isActive();
    qCDebug(lcRuntime) << "QSO time started:" << started;
    return started;
}

void NewContactWidget::startContactTimer()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    updateTime();
    // A tick every 500 ms runs updateTimeOff; starting a running timer again is avoided so its
    // phase stays.
    if (!contactTimer->isActive())
        contactTimer->start(500);
}

void NewContactWidget::stopContactTimer()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    if (contactTimer->isActive())
        contactTimer->stop();
    // Runs even when the timer was not active, so the end time and duration always match the stop.
    updateTimeOff();
}

void NewContactWidget::updateTime()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    const QDateTime now = nowUtc();
    // Contacts are kept to the second.
    timeOff = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
    // Blocked so that setting the fields does not run handleDateTimeChangeFromUser.
    const QSignalBlocker dateBlocker(ui->dateEdit);
    const QSignalBlocker timeBlocker(ui->timeOnEdit);
    ui->dateEdit->setDate(timeOff.date());
    ui->timeOnEdit->setTime(timeOff.time());
    // A new start means a duration of zero.
    ui->qsoDurationEdit->setTime(QTime(0, 0, 0));
}

void NewContactWidget::updateTimeOff()
{
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    const QDateTime now = nowUtc();
    // Kept to whole seconds in UTC, like the start.
    timeOff = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);

    // Only the start's time of day counts, so that a contact over midnight shows its length.
    constexpr int day = 86400;
    const int start = ui->timeOnEdit->time().msecsSinceStartOfDay() / 1000;
    const int end = timeOff.time().msecsSinceStartOfDay() / 1000;
    // The difference is taken modulo one day: a start of 23:59:30 and an end of 00:00:40 give (40
    // − 86370) mod 86400 = 70 seconds.
    const int duration = ((end - start) % day + day) % day;
    ui->qsoDurationEdit->setTime(QTime(0, 0).addSecs(duration));

    const bool running = contactTimer->isActive();
    // The background shows on every other tick while timing, so it blinks once a second at the 500
    // ms interval.
    ui->qsoDurationEdit->setStyleSheet(blinkFlag && running ? QStringLiteral("background-color: #4CC850 ;")
                                                            : QString());
    // The flag toggles only while running; once stopped it is false and the background stays off.
    blinkFlag = running && !blinkFlag;

    updatePartnerLocTime();
}

void NewContactWidget::handleDateTimeChangeFromUser()
{
    TUVO_TRACE_ENTRY;

    // Only a hand-typed contact's date changes its entity; live contacts use the current one.
    if (!isManualMode)
        return;
    if (callsign.isEmpty())
        setDxccInfo(DxccEntity());
    else
        setDxccInfo(callsign);
}

// ---------------------------------------------------------------------------------------------
// Manual mode: an old contact typed by hand, the rig ignored

void NewContactWidget::setManualMode(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (on) {
        // rigDisconnected returns at once in manual mode, so it runs before the flag is set.
        if (rigOnline)
            rigDisconnected();
        isManualMode = true;
        // changeFrequency keeps this value up to date while manual mode ignores the rig, and
        // leaving manual mode restores it.
        rigFreqWhileManual = realRigFreq;
        resetContact();
        // The time fields become editable and reachable by Tab; exitManualMode makes them
        // read-only again.
        for (QDateTimeEdit *edit : {static_cast<QDateTimeEdit *>(ui->dateEdit), static_cast<QDateTimeEdit *>(ui->timeOnEdit),
                                    static_cast<QDateTimeEdit *>(ui->qsoDurationEdit)}) {
            edit->setReadOnly(false);
            edit->setFocusPolicy(Qt::StrongFocus);
        }
        showRXTXFreqs(true);
        // The duration is edited in minutes first.
        ui->qsoDurationEdit->setCurrentSection(QDateTimeEdit::MinuteSection);
        setTabOrder(ui->dateEdit, ui->timeOnEdit);
        setTabOrder(ui->timeOnEdit, ui->qsoDurationEdit);
    } else if (isManualMode) {
        isManualMode = false;
        realRigFreq = rigFreqWhileManual;
        exitManualMode();
        const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
        // The RX and TX fields stay visible only when the rig profile has an offset.
        showRXTXFreqs(profile.rit_offset != 0.0 || profile.xit_offset != 0.0);
    }

    const QString style = on ? QStringLiteral("background-color: orange;") : QString();
    for (QWidget *label : {static_cast<QWidget *>(ui->modeLabel), static_cast<QWidget *>(ui->frequencyLabel),
                           static_cast<QWidget *>(ui->dateLabel), static_cast<QWidget *>(ui->timeOnLabel),
                           static_cast<QWidget *>(ui->qsoDurationLabel), static_cast<QWidget *>(ui->stationProfileLabel),
                           static_cast<QWidget *>(ui->rigLabel), static_cast<QWidget *>(ui->antennaLabel),
                           static_cast<QWidget *>(uiDynamic->powerLabel)}) {
        // The labels mark manual mode; a missing label, such as the power label without dynamic
        // widgets, is skipped.
        if (label)
            label->setStyleSheet(style);
    }
}

void NewContactWidget::exitManualMode()
{
    TUVO_TRACE_ENTRY;

    // The hand-typed contact is thrown away.
    resetContact();
    for (QDateTimeEdit *edit : {static_cast<QDateTimeEdit *>(ui->dateEdit), static_cast<QDateTimeEdit *>(ui->timeOnEdit),
                                static_cast<QDateTimeEdit *>(ui->qsoDurationEdit)}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
    }
    // The rig went on while the form ignored it: it reports its whole state again.
    if (rig->isRigConnected()) {
        rigConnected();
        // The rig reports its whole state, which reaches the form through the rig handlers now
        // that manual mode is off.
        rig->sendState();
    } else {
        rigDisconnected();
    }
    // The profile boxes were frozen in manual mode; they show the current profiles again.
    refreshRigProfileCombo();
    refreshAntProfileCombo();
    refreshStationProfileCombo();
}

// ---------------------------------------------------------------------------------------------
// Station profile box

void NewContactWidget::refreshStationProfileCombo()
{
    TUVO_TRACE_ENTRY;

    StationProfilesManager *manager = StationProfilesManager::instance();
    // Blocked so that filling the box does not run stationProfileComboChanged; it is called
    // explicitly for the one case that needs it.
    const QSignalBlocker blocker(ui->stationProfileCombo);
    auto *model = qobject_cast<QStringListModel *>(ui->stationProfileCombo->model());
    if (!model)
        return;
    const QStringList names = manager->profileNameList();
    model->setStringList(names);

    const QString current = manager->getCurProfile1().profile_name;
    // When no profile is current yet, the first one is chosen and applied.
    if (current.isEmpty() && !names.isEmpty()) {
        ui->stationProfileCombo->setCurrentText(names.first());
        stationProfileComboChanged(names.first());
    } else {
        ui->stationProfileCombo->setCurrentText(current);
    }
    // The entity lookup and status follow the station profile shown.
    setDxccInfo(ui->callsignEdit->text());
    updateDxccStatus();
}

void NewContactWidget::stationProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    // Distances are recomputed from the new locator, in manual mode too.
    gridChanged();
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // When the choice does not go through, the entity lookup below is skipped.
    if (!ProfileChoice::choose(StationProfilesManager::instance(), profileName, ui->stationProfileCombo, this,
                               tr("the station profile")))
        return;
    setDxccInfo(ui->callsignEdit->text());
}

// ---------------------------------------------------------------------------------------------
// Saving

namespace {

QDateTime wholeSeconds(const QDateTime &time)
{
    // Drops the milliseconds and labels the result UTC without converting; the callers pass UTC
    // times.
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute(), time.time().second()), Qt::UTC);
}

} // namespace

bool NewContactWidget::fieldVisible(const QWidget *widget) const
{
    // Placed by the layout counts, also on a tab page that is not in front or while the pages
    // are collapsed: the operator filled it and expects it saved.
    const QWidget *pages = ui->qsoTabs->findChild<QStackedWidget *>();
    const QWidget *w = widget;
    for (; w && w != this; w = w->parentWidget()) {
        // The page stack and its pages are skipped, so a field on a tab page in the back or in
        // collapsed pages still counts as placed.
        if (w == pages || w->parentWidget() == pages)
            continue;
        if (w->isHidden())
            return false;
    }
    // A field outside the form is not placed at all.
    return w == this;
}

ContactRecordBuilder::FormValues NewContactWidget::formValues() const
{
    ContactRecordBuilder::FormValues values;
    // The callsign the handlers accepted, in upper case, not the edit's raw text.
    values.callsign = callsign;
    values.rstSent = ui->rstSentEdit->text();
    values.rstRcvd = ui->rstRcvdEdit->text();
    values.name = uiDynamic->nameEdit->text();
    values.qth = uiDynamic->qthEdit->text();
    values.grid = uiDynamic->gridEdit->text();
    values.freqTX = ui->freqTXEdit->value();
    values.freqRX = ui->freqRXEdit->value();
    values.mode = ui->modeEdit->currentText();
    values.submode = ui->submodeEdit->currentText();
    values.cqz = uiDynamic->cqzEdit->text();
    values.ituz = uiDynamic->ituEdit->text();
    values.dxcc = dxccEntity.dxcc;
    values.country = dxccEntity.country;
    values.cont = uiDynamic->contEdit->currentText();
    values.county = uiDynamic->countyEdit->text();
    values.state = uiDynamic->stateEdit->text();
    values.iota = uiDynamic->iotaEdit->text();
    values.sig = uiDynamic->sigEdit->text();
    values.sigInfo = uiDynamic->sigInfoEdit->text();
    // The code is stored only when a via is chosen; the empty entry stores nothing.
    if (!ui->qslSentViaBox->currentText().isEmpty())
        values.qslSentVia = ui->qslSentViaBox->currentData().toString();
    // A distance is stored only when it was measured from a locator, not from an entity's centre.
    if (coordPrecision == COORD_GRID)
        values.distance = qsoDistance;
    values.altitude = ui->AMLSInfo->text();
    values.sota = uiDynamic->sotaEdit->text();
    values.pota = uiDynamic->potaEdit->text();
    values.dok = uiDynamic->dokEdit->text();
    values.vucc = uiDynamic->vuccEdit->text();
    values.wwff = uiDynamic->wwffEdit->text();
    values.comment = uiDynamic->commentEdit->text();
    values.notes = ui->noteEdit->toPlainText();
    values.qslVia = ui->qslViaEdit->text();
    values.age = uiDynamic->ageEdit->text();
    values.email = uiDynamic->emailEdit->text();
    values.web = uiDynamic->urlEdit->text();
    values.rigDX = uiDynamic->rigDXEdit->text();
    values.qslMsg = uiDynamic->qslMsgSEdit->text();
    values.skcc = uiDynamic->skccEdit->text();
    values.uksmg = uiDynamic->uksmgEdit->text();
    values.fists = uiDynamic->fistsEdit->text();
    values.fistsCC = uiDynamic->fistsCCEdit->text();
    return values;
}

ContactRecordBuilder::FormDefaults NewContactWidget::formDefaults() const
{
    ContactRecordBuilder::FormDefaults defaults;
    defaults.callsign = callsign;
    defaults.qslSent = ui->qslSentBox->currentData().toString();
    defaults.lotwQslSent = ui->lotwQslSentBox->currentData().toString();
    defaults.eqslQslSent = ui->eQSLSentBox->currentData().toString();
    defaults.powerW = uiDynamic->powerEdit->value();
    defaults.propagationMode = ui->propagationModeEdit->currentText();
    defaults.satMode = uiDynamic->satModeEdit->currentText();
    defaults.satName = uiDynamic->satNameEdit->text();
    defaults.bandTX = ui->bandTXLabel->text();
    defaults.rig = ui->rigEdit->currentText();
    defaults.antenna = ui->antennaEdit->currentText();

    // A field the layout did not place gives no value at all, so the builder can tell "not placed"
    // from "left empty".
    const auto placed = [this](const QLineEdit *edit) {
        return fieldVisible(edit) ? std::optional<QString>(edit->text()) : std::nullopt;
    };
    ContactRecordBuilder::Exchange &exchange = defaults.exchange;
    exchange.contestID = placed(uiDynamic->contestIDEdit);
    exchange.srxString = placed(uiDynamic->srxStringEdit);
    exchange.stxString = placed(uiDynamic->stxStringEdit);
    exchange.srx = placed(uiDynamic->srxEdit);
    exchange.stx = placed(uiDynamic->stxEdit);
    exchange.rxPwr = placed(uiDynamic->rxPWREdit);
    // The uppercase style is set by changeSRXStringLink when the received exchange is linked to
    // the locator.
    exchange.srxStringUpperCase = uiDynamic->srxStringEdit->styleSheet().contains(QLatin1String("uppercase"));
    return defaults;
}

void NewContactWidget::saveContact()
{
    TUVO_TRACE_ENTRY;

    // The profile named in the box, which may differ from the current one in manual mode.
    const StationProfile profile = StationProfilesManager::instance()->getProfile(
        ui->stationProfileCombo->currentText());
    if (profile.callsign.isEmpty()) {
        QMessageBox::critical(this, tr("Tuvo Error"), tr("Your callsign is empty. Please, set your Station Profile"));
        return;
    }
    // With no callsign there is nothing to save, and no message.
    if (callsign.isEmpty())
        return;

    // A contact that was never timed starts and ends now.
    if (!isQSOTimeStarted())
        updateTime();

    ContactRecordBuilder::FormValues values = formValues();
    values.start = wholeSeconds(QDateTime(ui->dateEdit->date(), ui->timeOnEdit->time(), Qt::UTC));
    // In manual mode the end is the start plus the typed duration; otherwise the last end time the
    // clock set.
    values.end = isManualMode ? values.start.addSecs(ui->qsoDurationEdit->time().msecsSinceStartOfDay() / 1000)
                              : wholeSeconds(timeOff);
    QSqlRecord record = ContactRecordBuilder::fromForm(values);

    // Done before and after addAddlFields, which may change the record, so both the form's fields
    // and those it adds are reconciled.
    ContactRecordBuilder::reconcileIntlFields(record);
    QString error;
    // A contest start or serial that could not be stored keeps the contact out of the log as well.
    if (!addAddlFields(record, profile, &error)) {
        // Nothing of the contest was stored, and the contact is not either.
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("The contact could not be saved. It stays in the form.") + QStringLiteral("\n\n")
                                  + error);
        return;
    }
    ContactRecordBuilder::reconcileIntlFields(record);

    qCDebug(lcRuntime) << record;

    // A failed insert gives back the serial this save took, so the retry uses the same number.
    if (!ContactRecordBuilder::insert(record, error)) {
        qCDebug(lcRuntime) << record;
        giveBackSerial();
        // The contact is still in the form: the operator must know that it is not in the log.
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("The contact could not be saved. It stays in the form.") + QStringLiteral("\n\n")
                                  + error);
        return;
    }

    // The saved contact makes the nearest spot a duplicate, so its count and colour are recomputed
    // before the reset.
    updateNearestSpotDupe();
    setNearestSpotColor();
    resetContact();
    emit contactAdded(record);
}

bool NewContactWidget::addAddlFields(QSqlRecord &record, const StationProfile &profile, QString *error)
{
    TUVO_TRACE_ENTRY;

    // Reset first, so giveBackSerial only returns a number this call took.
    serialTaken = 0;
    const ContactRecordBuilder::Completion done = recordBuilder.addAddlFields(record, profile, formDefaults());

    // The start of a contest and the next serial are stored together, before the contact: the
    // window never shows a contest or a serial the log does not hold. They wait for another
    // writer as the contact's own insert does, so a contest log is not refused where a plain
    // one waits.
    const bool starts = !done.contestID.isEmpty() && done.startsContest;
    const QDateTime start = record.value(QStringLiteral("start_time")).toDateTime();
    if (starts || done.sentSerial) {
        const QString band = serialBand(ui->bandTXLabel->text());
        // The first setter that returns false ends the lambda with false; the later ones are not
        // called.
        const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&] {
            if (starts
                && !(LogParam::setContestId(done.contestID) && LogParam::setContestDupeDate(start)
                     && LogParam::removeContestSeqnos()))
                return false;
            // The stored sequence is the number after the one sent: a sent serial of 7 stores 8.
            return !done.sentSerial || LogParam::setContestSeqno(*done.sentSerial + 1, band);
        }, LogWriteTransaction::Wait::ForLock);
        if (!outcome.stored) {
            qCWarning(lcRuntime) << "The contest's start or next serial was not stored:" << outcome.reason();
            if (error)
                *error = outcome.reason();
            // A contact from another program goes on with the serial it took; the form shows the
            // next one, so that no later contact takes the same number.
            if (!externalStore->isStoring())
                return false;
        }
    }

    if (!done.contestID.isEmpty()) {
        // The form shows the contest ID the builder settled on.
        uiDynamic->contestIDEdit->setText(done.contestID);
        if (starts)
            emit contestStarted(done.contestID, start);
    }
    if (done.sentSerial) {
        serialTaken = *done.sentSerial;
        // The form offers the next number: sending 7 shows serialText(8).
        uiDynamic->stxEdit->setText(ContactRecordBuilder::serialText(serialTaken + 1));
    } else if (starts) {
        // A contest started without a sent serial shows the stored sequence, which the start just
        // removed.
        setSTXSeq();
    }
    if (done.exchangeLost) {
        const QStringList titles = {
            LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_SRX_STRING),
            LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_STX_STRING),
            LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_SRX),
            LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_STX),
        };
        // A box would let the next contact from another program in through its event loop.
        if (externalStore->isStoring())
            qCWarning(lcRuntime) << "Exchange fields not stored without a contest ID:" << titles;
        else
            QMessageBox::warning(this, tr("Tuvo Warning"),
                                 tr("The fields <b>%0</b> will not be saved because the <b>%1</b> is not filled.")
                                     .arg(titles.join(QStringLiteral(", ")),
                                          LogbookModel::getFieldNameTranslation(LogbookModel::COLUMN_CONTEST_ID)));
    }
    // True also when the store failed during an external store, since that contact goes on.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reset

void NewContactWidget::resetContact()
{
    TUVO_TRACE_ENTRY;

    // Clearing emits textChanged, so handleCallsignFromUser runs for the empty callsign before the
    // rest of the reset.
    ui->callsignEdit->clear();
    uiDynamic->commentEdit->clear();
    ui->noteEdit->clear();
    // The note was cleared with it, so there is nothing to take back.
    insertedNotes.clear();
    ui->dxccInfo->setText(QStringLiteral(" "));
    ui->distanceInfo->clear();
    qsoDistance = qQNaN();
    ui->bearingInfo->clear();
    ui->partnerLocTimeInfo->clear();

    uiDynamic->cqzEdit->clear();
    uiDynamic->ituEdit->clear();
    uiDynamic->contEdit->setCurrentText(QString());
    for (NewContactEditLine *edit : {uiDynamic->sotaEdit, uiDynamic->potaEdit, uiDynamic->sigEdit,
                                     uiDynamic->sigInfoEdit, uiDynamic->vuccEdit, uiDynamic->wwffEdit}) {
        edit->clear();
    }

    clearDxccTables();
    ui->dxccStatus->clear();
    ui->flagView->setPixmap(QPixmap());

    // The sent serial, the sent exchange and the contest ID are not in these lists: they carry
    // over to the next contact.
    for (NewContactEditLine *edit : {uiDynamic->ageEdit, uiDynamic->srxStringEdit, uiDynamic->srxEdit,
                                     uiDynamic->rxPWREdit, uiDynamic->rigDXEdit, uiDynamic->qslMsgSEdit,
                                     uiDynamic->skccEdit, uiDynamic->uksmgEdit, uiDynamic->fistsEdit,
                                     uiDynamic->fistsCCEdit}) {
        edit->clear();
    }
    ui->dupeLabel->hide();

    // Clears the name, locator, QTH and the other callbook fields, and the club ids written.
    clearCallbookQueryFields();
    clearMemberQueryFields();

    ui->callsignEdit->setPalette(QPalette());
    ui->callsignEdit->setFocus();

    partnerTimeZone = QTimeZone();

    // The start becomes now, then stopping sets the end to the same second, giving a duration of
    // zero.
    updateTime();
    stopContactTimer();

    // Both reports go back to the mode's default.
    setDefaultReport();

    // The lookup state is cleared as well, whatever the callsign handler did above.
    callsign.clear();
    dxccEntity = DxccEntity();
    coordPrecision = COORD_NONE;
    qsoFreq = 0.0;
    txFreq = 0.0;
    prevTxFreq = 0.0;

    // The logbook filter and map target are cleared, and listeners learn of the empty form.
    emit filterCallsign(QString());
    emit newTarget(qQNaN(), qQNaN());
    emit contactReset();
}

void NewContactWidget::setDefaultReport()
{
    TUVO_TRACE_ENTRY;

    // A '>' marks where the cursor goes and is taken out: a default of "5>9" shows "59" with the
    // cursor at 1; without a marker the cursor goes to 0.
    QString report = defaultReport;
    const int marker = report.indexOf(QLatin1Char('>'));
    const int position = marker >= 0 ? marker : 0;
    if (marker >= 0)
        report.remove(marker, 1);

    ui->rstRcvdEdit->setText(report);
    ui->rstRcvdEdit->setFocusCursorPosition(position);
    ui->rstSentEdit->setText(report);
    ui->rstSentEdit->setFocusCursorPosition(position);
}

// ---------------------------------------------------------------------------------------------
// Callbook and club answers

void NewContactWidget::finalizeCallsignEdit()
{
    TUVO_TRACE_ENTRY;

    // The same three-character threshold as the other callsign lookups.
    if (callsign.size() <= 2)
        return;
    queryMemberList();
    // While the search is paused only the club lookup runs.
    if (!callbookSearchPaused)
        callbookManager.queryCallsign(callsign);
}

void NewContactWidget::queryMemberList()
{
    TUVO_TRACE_ENTRY;

    if (callsign.size() <= 2)
        return;
    // The answer arrives through clubStatusResult, which runs setMembershipList.
    MembershipQE::instance()->asyncQueryDetails(callsign, ui->bandRXLabel->text(), ui->modeEdit->currentText());
}

void NewContactWidget::setCallbookStatusEnabled(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled << callbookSearchPaused;

    // Without a callbook there is nothing to pause.
    if (!enabled)
        callbookSearchPaused = false;

    // Green when a callbook is active and searching; otherwise orange when paused and red without
    // a callbook.
    if (enabled && !callbookSearchPaused) {
        ui->callbookStatusButton->setIcon(QIcon(QStringLiteral(":/icons/search-globe_green.svg")));
        ui->callbookStatusButton->setToolTip(tr("Callbook search is active"));
        // Return only ends the edit then, so that the callbook's answer can arrive before a save.
        ui->callsignEdit->removeEventFilter(this);
    } else {
        ui->callbookStatusButton->setIcon(QIcon(enabled ? QStringLiteral(":/icons/search-globe_orange.svg")
                                                        : QStringLiteral(":/icons/search-globe_red.svg")));
        ui->callbookStatusButton->setToolTip(tr("Callbook search is inactive"));
        // While not searching, Return on the callsign saves the contact at once through
        // eventFilter.
        ui->callsignEdit->installEventFilter(this);
    }
}

void NewContactWidget::changeCallbookSearchStatus()
{
    TUVO_TRACE_ENTRY;

    // The icon and the callsign's Return handling follow the new state.
    callbookSearchPaused = !callbookSearchPaused;
    setCallbookStatusEnabled(callbookManager.isActive());
}

// The callbook fills what the form lacks; what the operator typed stays unless the callbook's
// value contains it (the start of a name or the square of a longer locator).
void NewContactWidget::setCallbookFields(const CallbookResponseData &data)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.call;

    // The operator may have moved on to another station meanwhile.
    if (data.call != callsign)
        return;

    const QString fullName = QStringLiteral("%1 %2").arg(data.fname, data.lname);
    const QString name = uiDynamic->nameEdit->text();
    // The typed name is replaced only when the callbook's name contains it: "Jo" becomes the
    // callbook's "John Smith", while "Bob" would stay.
    if (name.isEmpty() || data.name_fmt.contains(name) || fullName.contains(name) || data.nick.contains(name)) {
        QString newName = data.name_fmt;
        if (newName.isEmpty())
            newName = !data.fname.isEmpty() || !data.lname.isEmpty() ? fullName : data.nick;
        uiDynamic->nameEdit->setText(newName);
    }

    const QString grid = uiDynamic->gridEdit->text();
    // A typed square is replaced by a longer locator that contains it, such as "JN" by the
    // callbook's "JN58td".
    if (grid.isEmpty() || data.gridsquare.contains(grid))
        uiDynamic->gridEdit->setText(data.gridsquare);

    const QString qth = uiDynamic->qthEdit->text();
    if (qth.isEmpty() || data.qth.contains(qth))
        uiDynamic->qthEdit->setText(data.qth);

    // These fields are filled only when empty, whatever the callbook says.
    const auto fillEmpty = [](NewContactEditLine *edit, const QString &value) {
        if (edit->text().isEmpty())
            edit->setText(value);
    };
    fillEmpty(uiDynamic->dokEdit, data.dok);
    fillEmpty(uiDynamic->iotaEdit, data.iota);
    fillEmpty(uiDynamic->emailEdit, data.email);
    fillEmpty(uiDynamic->countyEdit, data.county);
    fillEmpty(ui->qslViaEdit, data.qsl_via);
    fillEmpty(uiDynamic->urlEdit, data.url);
    fillEmpty(uiDynamic->stateEdit, data.us_state);

    // The marks are only set here; clearCallbookQueryFields clears them for the next callsign.
    if (data.eqsl == QLatin1String("Y"))
        ui->eqslLabel->setText(QStringLiteral("eQSL"));
    if (data.lotw == QLatin1String("Y"))
        ui->lotwLabel->setText(QStringLiteral("LoTW"));

    if (!data.dxcc.isEmpty()) {
        // A text that is no number gives 0 and is ignored, as is the entity already shown.
        const int callbookDxcc = data.dxcc.toInt();
        if (callbookDxcc != 0 && callbookDxcc != dxccEntity.dxcc) {
            qCDebug(lcRuntime) << "Received different DXCC Info" << dxccEntity.dxcc << callbookDxcc;
            // The callbook's entity replaces the one from the prefix, zones and centre included.
            setDxccInfo(Data::instance()->lookupDxccID(callbookDxcc));
        }
    }

    // After the entity, so that the callbook's zones win over the entity's.
    if (!data.ituz.isEmpty())
        uiDynamic->ituEdit->setText(data.ituz);
    if (!data.cqz.isEmpty())
        uiDynamic->cqzEdit->setText(data.cqz);

    emit callboolImageUrl(data.image_url);
}

void NewContactWidget::setMembershipList(const QString &memberCallsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << memberCallsign << clubs.keys();

    if (memberCallsign != callsign)
        return;

    memberList.clear();
    // The tool tip is a small HTML table of clubs and member numbers.
    QString toolTip = QStringLiteral("<qt><b>%1</b><table cellspacing='2' cellpadding='0'>")
                          .arg(tr("Member").toHtmlEscaped());

    // The clubs whose member number goes into a field of the form.
    const struct
    {
        const char *club;
        NewContactEditLine *edit;
    } memberIdFields[] = {{"SKCC", uiDynamic->skccEdit}, {"UKSMG", uiDynamic->uksmgEdit}, {"FISTS", uiDynamic->fistsEdit}};

    for (auto it = clubs.cbegin(); it != clubs.cend(); ++it) {
        // Club status uses the entity status values, so it is coloured the same way.
        const QColor color = Data::statusToColor(static_cast<DxccStatus>(it.value().status), false, QColor());
        // Club ids come from downloaded lists: they are text, never markup.
        const QString id = it.key().toHtmlEscaped();
        // Invalid or transparent colours show the id without a font tag.
        const QString entry = color.isValid() && color.alpha() > 0
                                  ? QStringLiteral("<font color='%1'>%2</font>").arg(Data::colorToHTMLColor(color), id)
                                  : id;
        memberList << entry;
        toolTip += QStringLiteral("<tr><td>%1</td>").arg(entry);
        const QString memberId = it.value().memberId;
        if (!memberId.isEmpty())
            toolTip += QStringLiteral("<td>&nbsp;&nbsp;#%1</td>").arg(memberId.toHtmlEscaped());
        toolTip += QStringLiteral("</tr>");

        if (memberId.isEmpty())
            continue;
        const QString club = it.key().toUpper();
        // The club key is compared in upper case, and a number fills only an empty field.
        for (const auto &field : memberIdFields) {
            if (club == QLatin1String(field.club) && field.edit->text().isEmpty()) {
                field.edit->setText(memberId);
                // Remembered so that clearMemberQueryFields can take the number out for the next
                // station.
                memberIdsWritten.insert(field.edit, memberId);
            }
        }
    }
    toolTip += QStringLiteral("</table></qt>");

    // No clubs, no tool tip.
    ui->memberListLabel->setToolTip(memberList.isEmpty() ? QString() : toolTip);
    updateMemberListLabel();
}

// The label is one line: as many clubs as fit, then "..." (the tool tip lists them all).
void NewContactWidget::updateMemberListLabel()
{
    TUVO_TRACE_ENTRY;

    QLabel *label = ui->memberListLabel;
    if (memberList.isEmpty()) {
        label->clear();
        label->setToolTip(QString());
        return;
    }

    // The space inside the label's frame and margins.
    const int available = label->contentsRect().width();
    QString text;
    if (available <= 0) {
        // Not laid out yet: the resize that follows fits it.
        text = memberListLabelHtml(0, true);
    } else {
        // The whole list without "..." is tried first.
        text = memberListLabelHtml(int(memberList.size()), false);
        if (memberListHtmlWidth(text) > available) {
            text = memberListLabelHtml(0, true);
            // Then fewer and fewer clubs followed by "...": with five clubs it tries five, four,
            // down to none. If even "..." alone is too wide, it is shown anyway.
            for (int n = int(memberList.size()); n >= 0; --n) {
                const QString candidate = memberListLabelHtml(n, true);
                if (memberListHtmlWidth(candidate) <= available) {
                    text = candidate;
                    break;
                }
            }
        }
    }

    // Unchanged text is not set again, so the label is not relaid out for nothing.
    if (label->text() != text)
        label->setText(text);
}

QString NewContactWidget::memberListLabelHtml(int count, bool withEllipsis) const
{
    // The first count entries, none for zero.
    QStringList entries = count > 0 ? memberList.mid(0, count) : QStringList();
    if (withEllipsis)
        entries << QStringLiteral("...");
    // Three non-breaking spaces between entries.
    return entries.join(QStringLiteral("&nbsp;&nbsp;&nbsp;"));
}

int NewContactWidget::memberListHtmlWidth(const QString &html) const
{
    // A throwaway document with the label's font and no margin measures the HTML as the label
    // would lay it out.
    QTextDocument document;
    document.setDefaultFont(ui->memberListLabel->font());
    document.setDocumentMargin(0);
    document.setHtml(html);
    // Rounded to the nearest pixel.
    return static_cast<int>(document.idealWidth() + 0.5);
}

// ---------------------------------------------------------------------------------------------
// Park, summit and area references

bool NewContactWidget::isPOTAValid(POTAEntity *entity)
{
    const QString text = uiDynamic->potaEdit->text();
    if (text.isEmpty())
        return false;
    // "US-0001@US-ME": the location after "@" is not part of the reference.
    const QString reference = text.section(QLatin1Char('@'), 0, 0);
    const POTAEntity park = Data::instance()->lookupPOTA(reference);
    if (entity)
        *entity = park;
    // Valid only when the lookup returned the same reference, ignoring case, and a park name; the
    // entity is handed out either way.
    return park.reference.toUpper() == reference.toUpper() && !park.name.isEmpty();
}

bool NewContactWidget::isSOTAValid(SOTAEntity *entity)
{
    const QString text = uiDynamic->sotaEdit->text();
    if (text.isEmpty())
        return false;
    const SOTAEntity summit = Data::instance()->lookupSOTA(text);
    if (entity)
        *entity = summit;
    // Valid only when the summit code matches, ignoring case, and the summit has a name.
    return summit.summitCode.toUpper() == text.toUpper() && !summit.summitName.isEmpty();
}

bool NewContactWidget::isWWFFValid(WWFFEntity *entity)
{
    const QString text = uiDynamic->wwffEdit->text();
    if (text.isEmpty())
        return false;
    const WWFFEntity area = Data::instance()->lookupWWFF(text);
    if (entity)
        *entity = area;
    // Valid only when the area reference matches, ignoring case, and the area has a name.
    return area.reference.toUpper() == text.toUpper() && !area.name.isEmpty();
}

// Each edit-finished handler applies its own reference, else the first valid one of the other
// two; a fallback runs only after its reference proved valid, so they never call round.
void NewContactWidget::potaEditFinished()
{
    TUVO_TRACE_ENTRY;

    POTAEntity park;
    if (isPOTAValid(&park)) {
        uiDynamic->qthEdit->setText(park.name);
        // A park without a valid locator leaves the locator field as it is.
        const Gridsquare grid(park.grid);
        if (grid.isValid())
            uiDynamic->gridEdit->setText(grid.getGrid());
        // Remembered for potaChanged, which takes out what this wrote once the reference changes.
        lastPOTA = park;
    } else if (isSOTAValid(nullptr)) {
        sotaEditFinished();
    } else if (isWWFFValid(nullptr)) {
        wwffEditFinished();
    }
}

void NewContactWidget::sotaEditFinished()
{
    TUVO_TRACE_ENTRY;

    SOTAEntity summit;
    if (isSOTAValid(&summit)) {
        uiDynamic->qthEdit->setText(summit.summitName);
        // The summit's locator is derived from its latitude and longitude.
        const Gridsquare grid(summit.latitude, summit.longitude);
        if (grid.isValid())
            uiDynamic->gridEdit->setText(grid.getGrid());
        // The altitude is shown in metres and goes into the record as altitude.
        ui->AMLSInfo->setText(QString::number(summit.altm) + tr(" m"));
        lastSOTA = summit;
    } else if (isPOTAValid(nullptr)) {
        potaEditFinished();
    } else if (isWWFFValid(nullptr)) {
        wwffEditFinished();
    }
}

void NewContactWidget::wwffEditFinished()
{
    TUVO_TRACE_ENTRY;

    WWFFEntity area;
    if (isWWFFValid(&area)) {
        uiDynamic->qthEdit->setText(area.name);
        // "-" stands for "no island" in the directory.
        if (!area.iota.isEmpty() && area.iota != QLatin1String("-"))
            uiDynamic->iotaEdit->setText(area.iota.toUpper());
        // An area is no point: its locator would be a guess; the entity's centre comes back.
        uiDynamic->gridEdit->setText(QString());
        lastWWFF = area;
    } else if (isSOTAValid(nullptr)) {
        sotaEditFinished();
    } else if (isPOTAValid(nullptr)) {
        potaEditFinished();
    }
}

// A changed reference takes out what the previous one wrote, as long as the operator left it.
// Nothing is taken out before a reference of the kind was ever applied: then nothing came from
// one, and an empty remembered name would match an empty field.
void NewContactWidget::potaChanged(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    // Below three characters no completer pops up, so short prefixes do not open long lists.
    uiDynamic->potaEdit->setCompleter(text.size() >= 3 ? potaCompleter : nullptr);
    // Any other text is no longer the spot's.
    if (text != potaFromSpot)
        potaFromSpot.clear();
    if (lastPOTA.reference.isEmpty())
        return;
    // The QTH is taken out only if it still reads the previous park's name.
    if (uiDynamic->qthEdit->text() == lastPOTA.name)
        uiDynamic->qthEdit->clear();
    const Gridsquare lastGrid(lastPOTA.grid);
    // Compared with the locator potaEditFinished wrote, or with empty text when the park had none,
    // in which case clearing an empty field changes nothing.
    if (uiDynamic->gridEdit->text() == (lastGrid.isValid() ? lastGrid.getGrid() : QString()))
        uiDynamic->gridEdit->clear();
}

void NewContactWidget::sotaChanged(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    uiDynamic->sotaEdit->setCompleter(text.size() >= 3 ? sotaCompleter : nullptr);
    // The altitude always belongs to the summit just applied.
    ui->AMLSInfo->clear();
    if (lastSOTA.summitCode.isEmpty())
        return;
    if (uiDynamic->qthEdit->text() == lastSOTA.summitName)
        uiDynamic->qthEdit->clear();
    const Gridsquare lastGrid(lastSOTA.latitude, lastSOTA.longitude);
    if (uiDynamic->gridEdit->text() == (lastGrid.isValid() ? lastGrid.getGrid() : QString()))
        uiDynamic->gridEdit->clear();
}

void NewContactWidget::wwffChanged(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    uiDynamic->wwffEdit->setCompleter(text.size() >= 3 ? wwffCompleter : nullptr);
    if (lastWWFF.reference.isEmpty())
        return;
    // An area writes an empty locator, so the locator is cleared together with the name.
    if (uiDynamic->qthEdit->text() == lastWWFF.name) {
        uiDynamic->qthEdit->clear();
        uiDynamic->gridEdit->clear();
    }
}

// Runs on every callsign keystroke and every change of the transmit band. A park an activator
// spot names is written; without one only a reference a spot put there goes, so a park the
// operator typed survives tuning.
void NewContactWidget::queryPota()
{
    TUVO_TRACE_ENTRY;

    // Below three characters there is no lookup.
    if (callsign.size() <= 2)
        return;
    // The park of an activator spot for this callsign near the RX frequency.
    const POTASpot spot = PotaQE::instance()->findReferenceId(Callsign(callsign), ui->freqRXEdit->value());
    if (!spot.reference.isEmpty())
        setPotaFromSpot(spot.reference);
    else if (!potaFromSpot.isEmpty() && uiDynamic->potaEdit->text() == potaFromSpot)
        setPotaFromSpot(QString());
}

void NewContactWidget::setPotaFromSpot(const QString &reference)
{
    // setText runs potaChanged, which forgets the previous spot reference; it is recorded only
    // afterwards, so the new one survives.
    uiDynamic->potaEdit->setText(reference);
    potaFromSpot = reference;
    // Applies the park's name and locator at once.
    potaEditFinished();
}

// ---------------------------------------------------------------------------------------------
// The nearest band-map spot and marks on the band map

void NewContactWidget::setNearestSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spot.callsign;

    // The spot is kept whole; useNearestSpotInfo and the rst focus handling read it.
    nearestSpot = spot;
    setNearestSpotColor();
}

void NewContactWidget::setNearestSpotColor()
{
    TUVO_TRACE_ENTRY;

    QLabel *label = ui->nearStationLabel;
    // The callsign comes from a cluster line: it is shown as text, never as markup.
    label->setTextFormat(Qt::PlainText);

    if (nearestSpot.callsign.isEmpty()) {
        label->clear();
        label->setPalette(QPalette());
        return;
    }

    // The spot is on the air now: the current country file, also in manual mode.
    const DxccEntity entity = Data::instance()->lookupDxcc(nearestSpot.callsign);
    const DxccStatus status = Data::instance()->dxccStatus(entity.dxcc, ui->bandRXLabel->text(),
                                                           ui->modeEdit->currentText());
    // The spot's dupe count, from updateNearestSpotDupe, marks it as already worked.
    const QColor color = Data::statusToColor(status, nearestSpot.dupeCount != 0, QColor());
    if (color.isValid() && color.alpha() > 0) {
        QPalette palette = label->palette();
        // A label paints its text with WindowText, unlike the line edit's Text role.
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    } else {
        label->setPalette(QPalette());
    }
    label->setText(nearestSpot.callsign);
}

void NewContactWidget::updateNearestSpotDupe()
{
    TUVO_TRACE_ENTRY;

    // The count is for the spot's callsign on the RX band and current mode; no spot gives 0.
    nearestSpot.dupeCount = nearestSpot.callsign.isEmpty()
                                ? 0
                                : Data::countDupe(nearestSpot.callsign, rxBand.name, ui->modeEdit->currentText());
}

void NewContactWidget::useNearestSpotInfo(const QString &newCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newCallsign;

    // Only for the station the nearest-station label shows; any other callsign uses nothing from
    // the spot.
    if (newCallsign.isEmpty() || nearestSpot.callsign.isEmpty() || newCallsign != ui->nearStationLabel->text())
        return;

    // The spot's park goes through setPotaFromSpot, so it is removed again if the spot goes away.
    if (nearestSpot.containsPOTA)
        setPotaFromSpot(nearestSpot.potaRef);
    if (nearestSpot.containsSOTA) {
        uiDynamic->sotaEdit->setText(nearestSpot.sotaRef);
        sotaEditFinished();
    }
    if (nearestSpot.containsIOTA)
        uiDynamic->iotaEdit->setText(nearestSpot.iotaRef);
    if (nearestSpot.containsWWFF) {
        uiDynamic->wwffEdit->setText(nearestSpot.wwffRef);
        wwffEditFinished();
    }
}

void NewContactWidget::useNearestCallsign()
{
    TUVO_TRACE_ENTRY;

    // Starts from now, then the spot's callsign is filled in.
    updateTime();
    changeCallsignManually(ui->nearStationLabel->text());
    // Focus stays on the callsign for further typing.
    ui->callsignEdit->setFocus();
}

void NewContactWidget::markContact()
{
    TUVO_TRACE_ENTRY;

    const QString markedCallsign = ui->callsignEdit->text();
    if (markedCallsign.isEmpty())
        return;

    DxSpot spot;
    // Marks are stamped with the system clock.
    spot.dateTime = QDateTime::currentDateTimeUtc();
    spot.freq = ui->freqRXEdit->value();
    // The band from the RX frequency, or empty out of band.
    spot.band = BandPlan::freq2Band(spot.freq).name;
    spot.callsign = markedCallsign.toUpper();
    emit markQSO(spot);
}

// ---------------------------------------------------------------------------------------------
// Power, connection and mode reports of the rig; tuning to a spot

void NewContactWidget::changePower(VFOID, double power)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << power;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // Blocked so that the rig's report does not count as an edit of the power.
    const QSignalBlocker blocker(uiDynamic->powerEdit);
    uiDynamic->powerEdit->setValue(power);
}

void NewContactWidget::rigConnected()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    // A rig that reports its power fills the field itself.
    uiDynamic->powerEdit->setEnabled(!profile.get_pwr);
    // A rig that reports power starts at 0 until its first report.
    uiDynamic->powerEdit->setValue(profile.get_pwr ? 0.0 : profile.default_pwr);
    rigOnline = true;
}

void NewContactWidget::rigDisconnected()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // Without a rig there is no split; the TX field shows RX plus the XIT offset again.
    changeSplit(VFOID::VFO1, false);
    uiDynamic->powerEdit->setEnabled(true);
    // The rig profile's default power, editable again.
    uiDynamic->powerEdit->setValue(RigProfilesManager::instance()->getCurProfile1().default_pwr);
    rigOnline = false;
}

void NewContactWidget::changeModefromRig(VFOID, const QString &rawMode, const QString &mode,
                                         const QString &subMode, int width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode << mode << subMode << width;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // Remembered for QSYContactWiping and the mode signals.
    passbandWidth = width;
    changeModeWithoutSignals(mode, subMode);
}

// The rig's mode is shown, never sent back to it.
void NewContactWidget::changeModeWithoutSignals(const QString &mode, const QString &subMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << subMode;

    // The same mode only needs the submode; the submode list stays.
    if (ui->modeEdit->currentText() == mode) {
        qCDebug(lcRuntime) << "Mode did not change, changing submode";
        const QSignalBlocker submodeBlocker(ui->submodeEdit);
        ui->submodeEdit->setCurrentText(subMode);
        return;
    }

    qCDebug(lcRuntime) << "Mode changed - updating submode list";
    // Destroyed in reverse order: the submode box is unblocked first.
    const QSignalBlocker modeBlocker(ui->modeEdit);
    const QSignalBlocker submodeBlocker(ui->submodeEdit);
    ui->modeEdit->setCurrentText(mode);
    // Refills the submode list for the new mode while both boxes are blocked.
    __modeChanged();
    ui->submodeEdit->setCurrentText(subMode);
}

void NewContactWidget::__modeChanged()
{
    TUVO_TRACE_ENTRY;

    modeSelectionController->applyCurrentMode();
    // Both boxes get the width of the wider one, so they line up.
    const int width = qMax(ui->modeEdit->sizeHint().width(), ui->submodeEdit->sizeHint().width());
    ui->modeEdit->setFixedWidth(width);
    ui->submodeEdit->setFixedWidth(width);
    // The club answer and the status colours depend on the mode.
    queryMemberList();
    refreshCallsignsColors();
}

void NewContactWidget::tuneDx(DxSpot spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spot.callsign << spot.freq;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }

    double freq = spot.freq;
    // A spot without a frequency (zero, negative or NaN) keeps the current one.
    if (!(freq > 0.0))
        freq = ui->freqRXEdit->value();
    // With signals: a new frequency retunes the rig.
    ui->freqRXEdit->setValue(freq);

    if (freq > 0.0) {
        QString submode;
        // The spot's band-plan mode decides first; an unknown one falls back to the band plan at
        // the frequency.
        QString mode = BandPlan::bandPlanMode2ExpectedMode(spot.bandPlanMode, submode);
        if (mode.isEmpty()) {
            qCDebug(lcRuntime) << "mode not found" << spot.bandPlanMode;
            mode = BandPlan::freq2ExpectedMode(freq, submode);
        }
        if (!mode.isEmpty()) {
            changeModeWithoutSignals(mode, submode);
            switch (spot.bandPlanMode) {
            case BandPlan::BAND_MODE_FT8:
            case BandPlan::BAND_MODE_FT4:
            case BandPlan::BAND_MODE_FT2:
            case BandPlan::BAND_MODE_DIGITAL:
                // The digital programs key the rig in its data variant of USB.
                rig->setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
                break;
            default:
                rig->setMode(ui->modeEdit->currentText(), ui->submodeEdit->currentText(), false);
            }
            // The band map and other listeners learn the mode the spot set.
            emit userModeChanged(VFOID::VFO1, QString(), mode, submode, passbandWidth);
        }
    }

    // The form is emptied before the spot's callsign goes in at the spot's frequency.
    resetContact();
    changeCallsignManually(spot.callsign, freq);

    // What the operator already has stays; the spot only fills the gaps.
    if (uiDynamic->potaEdit->text().isEmpty() && !spot.potaRef.isEmpty())
        setPotaFromSpot(spot.potaRef);
    if (uiDynamic->sotaEdit->text().isEmpty() && !spot.sotaRef.isEmpty()) {
        uiDynamic->sotaEdit->setText(spot.sotaRef);
        sotaEditFinished();
    }
    if (uiDynamic->wwffEdit->text().isEmpty() && !spot.wwffRef.isEmpty()) {
        uiDynamic->wwffEdit->setText(spot.wwffRef);
        wwffEditFinished();
    }
    if (uiDynamic->iotaEdit->text().isEmpty() && !spot.iotaRef.isEmpty())
        uiDynamic->iotaEdit->setText(spot.iotaRef);
}

// ---------------------------------------------------------------------------------------------
// Frequency, split and the operator's mode, between the form and the rig

void NewContactWidget::changeFrequency(VFOID vfo, double vfoFreq, double ritFreq, double xitFreq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << vfoFreq << ritFreq << xitFreq;

    if (vfo == VFOID::VFO2) {
        // The TX VFO is tracked even in manual mode: QSY wiping compares against it.
        prevTxFreq = txFreq;
        txFreq = vfoFreq;
        if (!isManualMode) {
            {
                const QSignalBlocker blocker(ui->freqTXEdit);
                ui->freqTXEdit->setValue(vfoFreq);
            }
            updateTXBand(vfoFreq);
        }
        return;
    }

    // Recorded even in manual mode, so that leaving it restores the rig's latest frequency.
    rigFreqWhileManual = vfoFreq;
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // The wiping check and field updates happen there.
    __changeFrequency(vfo, vfoFreq, ritFreq, xitFreq);
}

void NewContactWidget::changeSplit(VFOID vfo, bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << on;

    isSplit = on;
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    if (!on) {
        // Outside split the TX frequency is the rig's frequency plus the XIT offset.
        const double tx = realRigFreq + profile.xit_offset;
        {
            const QSignalBlocker blocker(ui->freqTXEdit);
            ui->freqTXEdit->setValue(tx);
        }
        updateTXBand(tx);
    }
    // In split the TX field shows the TX VFO; the operator tunes it on the rig.
    ui->freqTXEdit->setEnabled(!on);
    // The RX and TX fields show whenever they may differ: split, an offset, or manual mode.
    showRXTXFreqs(isSplit || profile.rit_offset != 0.0 || profile.xit_offset != 0.0 || isManualMode);
}

void NewContactWidget::showRXTXFreqs(bool show)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << show;

    ui->freqTXEdit->setVisible(show);
    ui->bandTXLabel->setVisible(show);
    ui->freqRXLabel->setVisible(show);
    ui->freqTXLabel->setVisible(show);
}

void NewContactWidget::QSYContactWiping(double newRxFreq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newRxFreq;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }

    // Without a width from the rig, the normal width for the mode and submode is used.
    int passband = passbandWidth;
    if (passband <= 0) {
        passband = Rig::getNormalBandwidth(ui->modeEdit->currentText(), ui->submodeEdit->currentText());
        qCDebug(lcRuntime) << "Passband is not defined - derived value " << passband;
    }
    // Two thirds of the passband: still audible, so the contact may go on there.
    const double threshold = passband / 1000000.0 / 1.5;
    const double diffRx = qAbs(qsoFreq - newRxFreq);
    const double diffTx = qAbs(txFreq - newRxFreq);
    const double diffPrevTx = qAbs(prevTxFreq - newRxFreq);
    const bool wiping = RigProfilesManager::instance()->getCurProfile1().qsy_wiping;
    const bool timerRunning = isQSOTimeStarted();

    qCDebug(lcRuntime) << "Rig online: " << rigOnline << "QSO Freq: " << qsoFreq << "QSO TX Freq: " << txFreq
                       << "QSO prev TX Freq: " << prevTxFreq << "QSO Time: " << timerRunning
                       << "Mode/submode: " << ui->modeEdit->currentText() << ui->submodeEdit->currentText()
                       << "RIG Filter width: " << passbandWidth
                       << "QSYWipingWidth: " << QString::number(passband / 1000000.0, 'f', 5)
                       << "Diff RX: " << diffRx << "Diff TX: " << diffTx << "Diff prevTX: " << diffPrevTx
                       << "Rig Profile QSO Wiping: " << wiping;

    // Tuned to the partner's split TX frequency (or back from it) is not leaving the contact.
    if (wiping && rigOnline && qsoFreq > 0.0 && !timerRunning && passband != 0 && diffRx > threshold
        && (txFreq <= 0.0 || diffTx > threshold) && (prevTxFreq <= 0.0 || diffPrevTx > threshold))
        resetContact();
}

// What the operator chose goes to the rig and the band map; the rig's own reports come through
// changeModefromRig with the boxes' signals blocked, so they never come back here.
void NewContactWidget::sendModeToRig()
{
    const QString mode = ui->modeEdit->currentText();
    const QString submode = ui->submodeEdit->currentText();
    // The operator's mode goes to the rig without the data variant tuneDx uses for digital modes.
    rig->setMode(mode, submode, false);
    emit userModeChanged(VFOID::VFO1, QString(), mode, submode, passbandWidth);
}

void NewContactWidget::changeMode()
{
    TUVO_TRACE_ENTRY;

    // Signals from the mode box arrive before the constructor makes the controller.
    if (!modeSelectionController)
        return;
    __modeChanged();
    // In manual mode the mode is only shown, never sent to the rig.
    if (isManualMode)
        return;
    sendModeToRig();
}

void NewContactWidget::subModeChanged()
{
    TUVO_TRACE_ENTRY;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    sendModeToRig();
}

// ---------------------------------------------------------------------------------------------
// Contest serials and the received exchange

bool NewContactWidget::shouldStartContest(const QString &contestID) const
{
    // The builder decides; the widget only passes the ID on.
    return ContactRecordBuilder::startsContest(contestID);
}

void NewContactWidget::stopContest()
{
    TUVO_TRACE_ENTRY;

    // The contest ID, its dupe date and all serial sequences are removed together or not at all.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([] {
        return LogParam::setContestId(QString()) && LogParam::removeContestDupeDate() && LogParam::removeContestSeqnos();
    });
    if (!outcome.stored) {
        // A refused store leaves the contest running and the form as it is.
        StoreRefusal::tell(this, tr("the contest's end"), outcome);
        return;
    }
    setSTXSeq();
    resetContact();
    // Outside a contest the nearest spot is no longer a dupe.
    nearestSpot.dupeCount = 0;
    setNearestSpotColor();
}

void NewContactWidget::resetSTXSeq()
{
    TUVO_TRACE_ENTRY;

    // Removes every sequence, for all bands.
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([] { return LogParam::removeContestSeqnos(); });
    if (!outcome.stored)
        StoreRefusal::tell(this, tr("the serial numbers"), outcome);
    // Shows whatever the log now holds, whether the removal was stored or not.
    setSTXSeq();
}

void NewContactWidget::setSTXSeq()
{
    // The stored sequence for the TX band, or the single one, formatted by the builder.
    uiDynamic->stxEdit->setText(
        ContactRecordBuilder::serialText(LogParam::getContestSeqno(serialBand(ui->bandTXLabel->text()))));
}

// A contact the log refused has not used up its serial: without this the form would show the
// next number and the retry would store a number the station was never given.
void NewContactWidget::giveBackSerial()
{
    TUVO_TRACE_ENTRY;

    // Zero means this save took no serial.
    if (serialTaken > 0) {
        const int serial = serialTaken;
        const QString band = serialBand(ui->bandTXLabel->text());
        const LogWriteTransaction::Outcome outcome =
            LogWriteTransaction::store([serial, &band] { return LogParam::setContestSeqno(serial, band); });
        // The contact that took it is not in the log: the form offers the number again either way.
        if (!outcome.stored)
            qCWarning(lcRuntime) << "The serial given back was not stored:" << outcome.reason();
        // The form offers the given-back number again, stored or not.
        uiDynamic->stxEdit->setText(ContactRecordBuilder::serialText(serial));
    }
    // Cleared so the same number is never given back twice.
    serialTaken = 0;
}

void NewContactWidget::changeSRXStringLink(int column)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << column;

    // Links to an earlier field are removed first; disconnecting an empty connection does nothing.
    disconnect(srxLinkFrom);
    disconnect(srxLinkTo);
    srxLinkFrom = {};
    srxLinkTo = {};

    NewContactEditLine *linked = nullptr;
    // Free-text columns get no validator; the others borrow the linked field's validator, which
    // stays owned by that field.
    bool withValidator = true;
    QString style;
    switch (column) {
    case LogbookModel::COLUMN_GRIDSQUARE:
        linked = uiDynamic->gridEdit;
        // The uppercase style also makes formDefaults mark the received exchange for upper case.
        style = QStringLiteral("QLineEdit {text-transform: uppercase;}");
        break;
    case LogbookModel::COLUMN_CQZ:
        linked = uiDynamic->cqzEdit;
        break;
    case LogbookModel::COLUMN_ITUZ:
        linked = uiDynamic->ituEdit;
        break;
    case LogbookModel::COLUMN_STATE:
        linked = uiDynamic->stateEdit;
        withValidator = false;
        break;
    case LogbookModel::COLUMN_AGE:
        linked = uiDynamic->ageEdit;
        break;
    case LogbookModel::COLUMN_NAME_INTL:
        linked = uiDynamic->nameEdit;
        withValidator = false;
        break;
    case LogbookModel::COLUMN_QTH_INTL:
        linked = uiDynamic->qthEdit;
        withValidator = false;
        break;
    case LogbookModel::COLUMN_RX_PWR:
        linked = uiDynamic->rxPWREdit;
        break;
    // Any other column links nothing, and the received exchange is emptied.
    default:
        break;
    }

    NewContactEditLine *exchange = uiDynamic->srxStringEdit;
    exchange->setValidator(linked && withValidator ? linked->validator() : nullptr);
    exchange->setStyleSheet(style);
    // Starts as a copy of the linked field.
    exchange->setText(linked ? linked->text() : QString());
    if (!linked)
        return;

    // Each copy is written with the other field's signals blocked, so the two never call each
    // other back.
    srxLinkFrom = connect(linked, &QLineEdit::textChanged, this, [exchange](const QString &text) {
        const QSignalBlocker blocker(exchange);
        exchange->setText(text);
    });
    srxLinkTo = connect(exchange, &QLineEdit::textChanged, this, [linked](const QString &text) {
        const QSignalBlocker blocker(linked);
        linked->setText(text);
    });
}

void NewContactWidget::setContestFieldsState()
{
    TUVO_TRACE_ENTRY;

    // The exchange fields work only inside a contest; without an ID they are disabled with a tool
    // tip saying why.
    const bool enabled = !uiDynamic->contestIDEdit->text().isEmpty();
    const QString tip = enabled ? QString() : tr("Contest ID must be filled in to activate");
    for (QWidget *field : {uiDynamic->srxEdit, uiDynamic->srxStringEdit, uiDynamic->stxEdit, uiDynamic->stxStringEdit}) {
        field->setEnabled(enabled);
        field->setToolTip(tip);
    }
}

namespace {

void setCompleterList(QCompleter *completer, const QStringList &list)
{
    // The completer's list model is made once and then reused.
    auto *model = qobject_cast<QStringListModel *>(completer->model());
    if (!model) {
        model = new QStringListModel(completer);
        completer->setModel(model);
    }
    model->setStringList(list);
}

} // namespace

void NewContactWidget::refreshContestCompleter()
{
    TUVO_TRACE_ENTRY;

    setCompleterList(contestCompleter, Data::instance()->contestList());
}

void NewContactWidget::refreshSIGCompleter()
{
    TUVO_TRACE_ENTRY;

    setCompleterList(sigCompleter, Data::instance()->sigIDList());
}

// ---------------------------------------------------------------------------------------------
// Profiles and activities

namespace {

// Replaces the box's list and selects current; false when the box has no list model.
bool fillProfileBox(QComboBox *box, const QStringList &names)
{
    // The list is replaced; selecting a profile is left to the caller.
    auto *model = qobject_cast<QStringListModel *>(box->model());
    if (!model)
        return false;
    model->setStringList(names);
    return true;
}

} // namespace

void NewContactWidget::refreshRigProfileCombo()
{
    TUVO_TRACE_ENTRY;

    RigProfilesManager *manager = RigProfilesManager::instance();
    QString selected;
    {
        const QSignalBlocker blocker(ui->rigEdit);
        // Remembered for manual mode, where the shown profile must not change.
        const QString shown = ui->rigEdit->currentText();
        const QStringList names = manager->profileNameList();
        if (!fillProfileBox(ui->rigEdit, names))
            return;
        const QString current = manager->getCurProfile1().profile_name;
        if (current.isEmpty() && !names.isEmpty()) {
            ui->rigEdit->setCurrentText(names.first());
            // With no profile current, the first one is chosen and applied.
            rigProfileComboChanged(names.first());
        } else {
            // In manual mode the rig profile does not change.
            ui->rigEdit->setCurrentText(isManualMode ? shown : current);
        }
        selected = ui->rigEdit->currentText();
    }

    // In manual mode neither the frequency nor the power is touched.
    if (isManualMode)
        return;
    const RigProfile profile = manager->getProfile(selected);
    const double base = realRigFreq;
    // The rig frequency with the selected profile's offsets: 7.1 MHz with an RIT of 0.0005 shows
    // 7.1005 in the RX field.
    __changeFrequency(VFO1, base, base + profile.rit_offset, base + profile.xit_offset);
    // Without a rig profile there is no default power: the stored one stays.
    if (!selected.isEmpty())
        uiDynamic->powerEdit->setValue(profile.default_pwr);
}

void NewContactWidget::rigProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    RigProfilesManager *manager = RigProfilesManager::instance();
    // The profile's power is shown at once and restored if the choice does not go through.
    const double shownPower = uiDynamic->powerEdit->value();
    uiDynamic->powerEdit->setValue(manager->getProfile(profileName).default_pwr);
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    if (!ProfileChoice::choose(manager, profileName, ui->rigEdit, this, tr("the rig profile"))) {
        uiDynamic->powerEdit->setValue(shownPower);
        return;
    }
    const RigProfile current = manager->getCurProfile1();
    const double base = realRigFreq;
    // Not blocked: each field that changes runs its frequency handler, which tunes the rig and the
    // band map.
    ui->freqRXEdit->setValue(base + current.rit_offset);
    ui->freqTXEdit->setValue(base + current.xit_offset);
    // Listeners learn of the new rig profile.
    emit rigProfileChanged();
}

void NewContactWidget::refreshAntProfileCombo()
{
    TUVO_TRACE_ENTRY;

    AntProfilesManager *manager = AntProfilesManager::instance();
    // Blocked so that filling the box does not run antProfileComboChanged; it is called explicitly
    // when the first profile is chosen.
    const QSignalBlocker blocker(ui->antennaEdit);
    const QStringList names = manager->profileNameList();
    if (!fillProfileBox(ui->antennaEdit, names))
        return;
    const QString current = manager->getCurProfile1().profile_name;
    if (current.isEmpty() && !names.isEmpty()) {
        ui->antennaEdit->setCurrentText(names.first());
        antProfileComboChanged(names.first());
    } else {
        ui->antennaEdit->setCurrentText(current);
    }
}

void NewContactWidget::antProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // Nothing follows the choice, so its result is ignored.
    static_cast<void>(
        ProfileChoice::choose(AntProfilesManager::instance(), profileName, ui->antennaEdit, this, tr("the antenna profile")));
}

void NewContactWidget::setValuesFromActivity(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    const ActivityProfile profile = ActivityProfilesManager::instance()->getProfile(name);
    // A column the activity does not set leaves its field as it is.
    const auto preset = [&profile](LogbookModel::ColumnID column, const std::function<void(const QString &)> &apply) {
        const QVariant value = profile.fieldValues.value(column);
        if (!value.isNull())
            apply(value.toString());
    };
    preset(LogbookModel::COLUMN_CONTEST_ID, [this](const QString &v) { uiDynamic->contestIDEdit->setText(v); });
    preset(LogbookModel::COLUMN_STX_STRING, [this](const QString &v) { uiDynamic->stxStringEdit->setText(v); });
    preset(LogbookModel::COLUMN_PROP_MODE, [this](const QString &v) { ui->propagationModeEdit->setCurrentText(v); });
    preset(LogbookModel::COLUMN_SAT_MODE, [this](const QString &v) { uiDynamic->satModeEdit->setCurrentText(v); });
    preset(LogbookModel::COLUMN_SAT_NAME, [this](const QString &v) { uiDynamic->satNameEdit->setText(v); });
    // A contest ID from the activity enables the exchange fields.
    setContestFieldsState();
}

void NewContactWidget::setComboBaseData(QComboBox *combo, const QString &value)
{
    // Exact, case-sensitive match on the item data; an unknown value leaves the selection as it
    // is.
    const int index = combo->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// ---------------------------------------------------------------------------------------------
// Frequencies, bands, propagation and satellite

void NewContactWidget::__changeFrequency(VFOID vfo, double vfoFreq, double ritFreq, double xitFreq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << vfoFreq << ritFreq << xitFreq;

    // Checked first, against the frequencies of the contact so far.
    QSYContactWiping(ritFreq);
    realRigFreq = vfoFreq;
    // In split the TX field shows the TX VFO, which changeFrequency updates from its own reports.
    if (!isSplit) {
        {
            const QSignalBlocker blocker(ui->freqTXEdit);
            ui->freqTXEdit->setValue(xitFreq);
        }
        updateTXBand(xitFreq);
    }
    {
        // Blocked so that a rig report is not sent back to the rig by frequencyRXChanged.
        const QSignalBlocker blocker(ui->freqRXEdit);
        ui->freqRXEdit->setValue(ritFreq);
    }
    // The band label, sequence and status colours follow.
    updateRXBand(ritFreq);

    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    // The fields show whenever RX and TX may differ.
    showRXTXFreqs(isSplit || ritFreq != xitFreq || profile.rit_offset != 0.0 || profile.xit_offset != 0.0
                  || isManualMode);
}

// A typed frequency tunes the rig (without the profile's offsets) and moves the band map.
void NewContactWidget::frequencyRXChanged()
{
    TUVO_TRACE_ENTRY;

    const double value = ui->freqRXEdit->value();
    if (isManualMode) {
        // An old contact typed by hand: the rig stays where it is.
        qCDebug(lcRuntime) << "Manual mode enabled - ignore freq change";
        updateRXBand(value);
        // Not blocked: frequencyTXChanged runs, and in manual mode only updates the TX band.
        ui->freqTXEdit->setValue(value);
        return;
    }
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    // The rig's own frequency is the typed RX minus the RIT offset: 14.074 with an RIT of 0.001
    // tunes the rig to 14.073.
    const double base = value - profile.rit_offset;
    const double tx = base + profile.xit_offset;
    realRigFreq = base;
    __changeFrequency(VFO1, base, value, tx);
    qCDebug(lcRuntime) << "rig real freq: " << base;
    // The rig takes Hz.
    rig->setFrequency(base * 1000000.0);
    emit userFrequencyChanged(VFOID::VFO1, base, value, tx);
}

void NewContactWidget::frequencyTXChanged()
{
    TUVO_TRACE_ENTRY;

    const double value = ui->freqTXEdit->value();
    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore freq change";
        updateTXBand(value);
        return;
    }
    // In split the TX field tunes the second VFO alone.
    if (isSplit) {
        updateTXBand(value);
        qCDebug(lcRuntime) << "split TX freq: " << value;
        rig->setFrequency(VFOID::VFO2, value * 1000000.0);
        return;
    }
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    // The rig frequency is the typed TX minus the XIT offset.
    const double base = value - profile.xit_offset;
    const double rx = base + profile.rit_offset;
    realRigFreq = base;
    __changeFrequency(VFO1, base, rx, value);
    qCDebug(lcRuntime) << "rig real freq: " << base;
    rig->setFrequency(base * 1000000.0);
    emit userFrequencyChanged(VFOID::VFO1, base, rx, value);
}

void NewContactWidget::setBandLabel(const QString &text)
{
    // The one place the RX band label is set.
    ui->bandRXLabel->setText(text);
}

void NewContactWidget::updateRXBand(double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    rxBand = BandPlan::freq2Band(freq);
    // A frequency outside every band reads "OOB!".
    const QString shown = rxBand.name.isEmpty() ? QStringLiteral("OOB!") : rxBand.name;
    if (ui->bandRXLabel->text() != shown)
        setBandLabel(shown);
    updateSatMode();

    // Rig reports come in bursts within a band: what follows depends on the band only. The
    // serial too, so that a number the operator typed stays until the band changes.
    if (rxBandWorkDone && statusRXBand == shown)
        return;
    statusRXBand = shown;
    rxBandWorkDone = true;
    // The serial follows the RX band here, and the TX band in updateTXBand.
    setSTXSeq();
    refreshCallsignsColors();
}

void NewContactWidget::updateTXBand(double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    txBand = BandPlan::freq2Band(freq);
    const QString shown = txBand.name.isEmpty() ? QStringLiteral("OOB!") : txBand.name;
    if (ui->bandTXLabel->text() != shown)
        ui->bandTXLabel->setText(shown);
    updateSatMode();

    if (txBandWorkDone && statusTXBand == shown)
        return;
    statusTXBand = shown;
    txBandWorkDone = true;
    // With numbering per band the serial follows the transmit band, also in split.
    setSTXSeq();
    updateDxccStatus();
    // Without a callsign there is nothing to look up or tabulate (the tables were cleared).
    if (!callsign.isEmpty())
        queryPota();
    // The tables follow the TX band, for an entity or a callsign.
    if (dxccEntity.dxcc != 0 || !ui->callsignEdit->text().isEmpty())
        showDxccTables(dxccEntity.dxcc, ui->callsignEdit->text(), BandPlan::freq2Band(ui->freqTXEdit->value()));
}

void NewContactWidget::updateSatMode()
{
    Data *data = Data::instance();
    // Only for the satellite propagation mode.
    if (data->propagationModeTextToID(ui->propagationModeEdit->currentText()) != QLatin1String("SAT"))
        return;
    const QString up = txBand.satDesignator;
    const QString down = rxBand.satDesignator;
    // Both bands need a satellite designator; otherwise the mode stays as it is.
    if (up.isEmpty() || down.isEmpty())
        return;
    // The ID is the uplink band's designator followed by the downlink's.
    const QString name = data->satModeIDToText(up + down);
    if (!name.isEmpty())
        uiDynamic->satModeEdit->setCurrentText(name);
}

void NewContactWidget::propModeChanged(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    // A propagation list without the satellite mode never enables the satellite fields.
    const QString satellite = Data::instance()->propagationModeIDToText(QStringLiteral("SAT"));
    const bool isSatellite = !satellite.isEmpty() && text == satellite;
    if (isSatellite) {
        // The last satellite name used comes back.
        uiDynamic->satNameEdit->setText(LogParam::getNewContactSatName());
        updateSatMode();
    } else {
        // Index -1 shows no mode at all.
        uiDynamic->satModeEdit->setCurrentIndex(-1);
        uiDynamic->satNameEdit->clear();
    }
    uiDynamic->satModeEdit->setEnabled(isSatellite);
    uiDynamic->satNameEdit->setEnabled(isSatellite);
}

void NewContactWidget::satNameChanged()
{
    TUVO_TRACE_ENTRY;

    // Only a name typed for a satellite contact is remembered, not the clearing on leaving it.
    if (Data::instance()->propagationModeTextToID(ui->propagationModeEdit->currentText()) == QLatin1String("SAT")) {
        const QString name = uiDynamic->satNameEdit->text();
        // The name is stored as a view-state parameter.
        ViewStateStore::store(QStringLiteral("satellite name"), [&name] { return LogParam::setNewContactSatName(name); });
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts from other programs

void NewContactWidget::saveExternalContact(QSqlRecord record)
{
    TUVO_TRACE_ENTRY;

    // The store completes, writes or keeps the record.
    externalStore->store(record);
}

QStringList NewContactWidget::externalContactsOnlyInMemory()
{
    // The contacts the store holds only in memory.
    return externalStore->onlyInMemory();
}

// Shown once per failure period; not modal: contacts keep arriving, and the sender waits for its
// answer meanwhile.
void NewContactWidget::tellExternalFailure(const QString &reason, bool keptInFile, const QString &filePath,
                                           const QString &fileError)
{
    // The reason and paths are escaped, since the text is rich text.
    QString text = tr("A contact from another program (WSJT-X, JTDX or fldigi) could not be stored in the log:")
                   + QStringLiteral("<p>") + reason.toHtmlEscaped() + QStringLiteral("</p><p>")
                   + tr("It is kept, with any more that cannot be stored, and written to the log as soon as the log "
                        "can be written again.")
                   + QStringLiteral("</p>");
    if (!keptInFile)
        text += QStringLiteral("<p>") + tr("The kept contacts cannot be written to %1 either (%2): they are lost if "
                                           "Tuvo ends before the log can be written.")
                                            .arg(filePath.toHtmlEscaped(), fileError.toHtmlEscaped())
                + QStringLiteral("</p>");
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Tuvo Warning"), text, QMessageBox::Ok, this);
    // Deletes itself once closed; not modal, so contacts keep arriving.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// What the form adds to a contact from another program that is no duplicate: its values when it
// shows the same station, and the completion of every new contact with the current profile.
void NewContactWidget::completeExternalContact(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    // The same station in the form, compared in upper case.
    if (record.value(QStringLiteral("callsign")).toString() == ui->callsignEdit->text().toUpper())
        takeFormValues(record);

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    ContactRecordBuilder::reconcileIntlFields(record);
    // A contest value the log did not take is in the log line; the contact is stored or kept.
    static_cast<void>(addAddlFields(record, profile));
    ContactRecordBuilder::reconcileIntlFields(record);
}

// The operator has this station in the form: what the sender left empty comes from the form.
void NewContactWidget::takeFormValues(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    // The form's contact ends now.
    stopContactTimer();
    updateTime();
    ContactRecordBuilder::takeFormValues(record, formValues());
}

void NewContactWidget::prepareWSJTXQSO(const QString &receivedCallsign, const QString &grid, const QString &id)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << receivedCallsign << grid << id;

    if (isManualMode) {
        qCDebug(lcRuntime) << "Manual mode enabled - ignore event";
        return;
    }
    // The form is emptied before the announced station goes in.
    resetContact();
    if (receivedCallsign.isEmpty())
        return;

    // The contact's frequency, for QSYContactWiping.
    qsoFreq = ui->freqRXEdit->value();
    if (rigOnline)
        startContactTimer();

    // Set before the edit, so when receivedCallsign is already upper case the textChanged handler
    // finds no change and returns early; the calls below do its work.
    callsign = receivedCallsign;
    ui->callsignEdit->setText(receivedCallsign);
    // Set after the callsign, so the callsign handling does not empty it.
    if (!grid.isEmpty())
        uiDynamic->gridEdit->setText(grid);

    checkDupe();
    setDxccInfo(callsign);
    queryPota();

    // The logbook and callbook lookups run only with a locator or an ID containing WRITELOG.
    if (!grid.isEmpty() || id.contains(QLatin1String("WRITELOG"))) {
        useFieldsFromPrevQSO(callsign, grid);
        finalizeCallsignEdit();
    }
}

// ---------------------------------------------------------------------------------------------
// Form values for other panels

QString NewContactWidget::getCallsign() const
{
    // The edit's text in upper case, even before the handlers accepted it.
    return ui->callsignEdit->text().toUpper();
}

QString NewContactWidget::getName() const
{
    return uiDynamic->nameEdit->text();
}

QString NewContactWidget::getQTH() const
{
    return uiDynamic->qthEdit->text();
}

QString NewContactWidget::getRST() const
{
    return ui->rstSentEdit->text();
}

QString NewContactWidget::getMyCallsign() const
{
    // From the current station profile, not the one the box shows.
    return StationProfilesManager::instance()->getCurProfile1().callsign;
}

QString NewContactWidget::getMyName() const
{
    return StationProfilesManager::instance()->getCurProfile1().operator_name;
}

QString NewContactWidget::getMyQTH() const
{
    return StationProfilesManager::instance()->getCurProfile1().qth_name;
}

QString NewContactWidget::getMyLocator() const
{
    return StationProfilesManager::instance()->getCurProfile1().locator;
}

QString NewContactWidget::getMySIG() const
{
    return StationProfilesManager::instance()->getCurProfile1().sig;
}

QString NewContactWidget::getMySIGInfo() const
{
    return StationProfilesManager::instance()->getCurProfile1().sig_info;
}

QString NewContactWidget::getMyIOTA() const
{
    return StationProfilesManager::instance()->getCurProfile1().iota;
}

QString NewContactWidget::getMySOTA() const
{
    return StationProfilesManager::instance()->getCurProfile1().sota;
}

QString NewContactWidget::getMyWWFT() const
{
    return StationProfilesManager::instance()->getCurProfile1().wwff;
}

QString NewContactWidget::getMyVUCC() const
{
    return StationProfilesManager::instance()->getCurProfile1().vucc;
}

QString NewContactWidget::getMyPWR() const
{
    const double power = uiDynamic->powerEdit->value();
    // One decimal below 1 W, none otherwise: 0.5 gives "0.5", 100 gives "100" and 0 gives "0".
    return QString::number(power, 'f', power != 0.0 && power < 1.0 ? 1 : 0);
}

QString NewContactWidget::getSentExch() const
{
    // Empty when the field is not placed in the layout.
    return fieldVisible(uiDynamic->stxStringEdit) ? uiDynamic->stxStringEdit->text() : QString();
}

QString NewContactWidget::getSentNr() const
{
    return fieldVisible(uiDynamic->stxEdit) ? uiDynamic->stxEdit->text() : QString();
}

QString NewContactWidget::getBand() const
{
    return ui->bandRXLabel->text();
}

QString NewContactWidget::getMode() const
{
    return ui->modeEdit->currentText();
}

double NewContactWidget::getQSOBearing() const
{
    const QString text = ui->bearingInfo->text();
    if (text.isEmpty())
        return qQNaN();
    // The short-path bearing is the number before the first degree sign: "123.4° (LP: 303.4°)"
    // gives 123.4; an empty field gives NaN.
    return text.section(QStringLiteral("°"), 0, 0).toDouble();
}

double NewContactWidget::getQSODistance() const
{
    return qsoDistance;
}

#include "moc_newcontactwidget.cpp"
