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

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/membershipqe.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/newcontacteditline.h"
#include "ui/component/newcontactrsteditline.h"
#include "ui/modeselectioncontroller.h"
#include "ui/newcontactdynamicwidgets.h"

TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {

// Selects the item whose data is value; a value no item carries leaves the selection alone.
void setComboBaseData(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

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
    if (auto *edit = rowWidget->findChild<NewContactEditLine *>())
        return edit;
    return rowWidget->findChild<QComboBox *>();
}

} // namespace

NewContactWidget::NewContactWidget(QWidget *parent)
    : QWidget(parent)
    , rig(Rig::instance())
    , contactTimer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;

    ui = new Ui::NewContactWidget;
    uiDynamic = new NewContactDynamicWidgets(true, this);
    ui->setupUi(this);
    connectFormSignals();

    expandCollapseButton = new QToolButton(this);
    QIcon expandIcon;
    expandIcon.addPixmap(QPixmap(QStringLiteral(":/icons/baseline-play_down-24px.svg")), QIcon::Normal, QIcon::On);
    expandIcon.addPixmap(QPixmap(QStringLiteral(":/icons/baseline-play_arrow-24px.svg")), QIcon::Normal, QIcon::Off);
    expandCollapseButton->setIcon(expandIcon);
    expandCollapseButton->setCheckable(true);
    expandCollapseButton->setToolTip(tr("Expand/Collapse"));
    expandCollapseButton->setFocusPolicy(Qt::NoFocus);
    ui->qsoTabs->setCornerWidget(expandCollapseButton, Qt::TopLeftCorner);

    connect(expandCollapseButton, &QToolButton::toggled, this, &NewContactWidget::tabsExpandCollapse);
    connect(ui->qsoTabs, &QTabWidget::tabBarClicked, this, [this](int) { expandCollapseButton->setChecked(true); });

    ui->rstRcvdEdit->setSpaceMovesFocus(true);
    ui->rstSentEdit->setSpaceMovesFocus(true);

    ui->dupeLabel->hide();

    setupCustomUi();

    uiDynamic->contestIDEdit->setText(LogParam::getContestId());

    ui->dateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->timeOnEdit->setDisplayFormat(locale.formatTimeLongWithoutTZ());

    for (QComboBox *box : {ui->qslSentBox, ui->eQSLSentBox, ui->lotwQslSentBox}) {
        box->addItem(tr("No"), QStringLiteral("N"));
        box->addItem(tr("Yes"), QStringLiteral("Y"));
        box->addItem(tr("Requested"), QStringLiteral("R"));
        box->addItem(tr("Queued"), QStringLiteral("Q"));
        box->addItem(tr("Ignored"), QStringLiteral("I"));
    }

    ui->qslSentViaBox->addItem(QString(), QString());
    ui->qslSentViaBox->addItem(tr("Bureau"), QStringLiteral("B"));
    ui->qslSentViaBox->addItem(tr("Direct"), QStringLiteral("D"));
    ui->qslSentViaBox->addItem(tr("Electronic"), QStringLiteral("E"));

    // The rig refresh below applies the rig profile to the stored rig frequency; without it the
    // frequency field would be set (and the rig tuned) to a value never read.
    realRigFreq = LogParam::getNewContactFreq();

    ui->rigEdit->setModel(new QStringListModel(this));
    refreshRigProfileCombo();
    ui->antennaEdit->setModel(new QStringListModel(this));
    refreshAntProfileCombo();
    ui->stationProfileCombo->setModel(new QStringListModel(this));
    refreshStationProfileCombo();

    modeSelectionController = new ModeSelectionController(ui->modeEdit, ui->submodeEdit, true, true, true, true, this);
    connect(modeSelectionController, &ModeSelectionController::defaultReportChanged, this,
            [this](const QString &report) {
                defaultReport = report;
                setDefaultReport();
            });
    modeSelectionController->applyCurrentMode();

    // The list starts with the empty entry: no propagation mode.
    ui->propagationModeEdit->setModel(new QStringListModel(Data::instance()->propagationModesList(), this));

    wwffCompleter = new QCompleter(Data::instance()->wwffIDList(), this);
    configureCompleter(wwffCompleter);
    uiDynamic->wwffEdit->setCompleter(nullptr);
    potaCompleter = new MultiselectCompleter(Data::instance()->potaIDList(), this);
    configureCompleter(potaCompleter);
    uiDynamic->potaEdit->setCompleter(nullptr);
    sotaCompleter = new QCompleter(Data::instance()->sotaIDList(), this);
    configureCompleter(sotaCompleter);
    uiDynamic->sotaEdit->setCompleter(nullptr);
    uiDynamic->countyEdit->setCompleter(nullptr);

    sigCompleter = new QCompleter(uiDynamic->sigEdit);
    configureCompleter(sigCompleter);
    uiDynamic->sigEdit->setCompleter(sigCompleter);
    contestCompleter = new QCompleter(uiDynamic->contestIDEdit);
    contestCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    contestCompleter->setFilterMode(Qt::MatchStartsWith);
    uiDynamic->contestIDEdit->setCompleter(contestCompleter);

    connect(&callbookManager, &CallbookManager::callsignResult, this, &NewContactWidget::setCallbookFields);
    connect(&callbookManager, &CallbookManager::loginFailed, this, &NewContactWidget::callbookLoginFailed);
    connect(contactTimer, &QTimer::timeout, this, &NewContactWidget::updateTimeOff);
    connect(MembershipQE::instance(), &MembershipQE::clubStatusResult, this, &NewContactWidget::setMembershipList);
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

    ui->rstSentEdit->installEventFilter(this);
    ui->rstRcvdEdit->installEventFilter(this);
    ui->memberListLabel->installEventFilter(this);

    auto addShortcut = [this](Qt::Key key, void (NewContactWidget::*slot)()) {
        auto *shortcut = new QShortcut(QKeySequence(key), this, this, slot, Qt::ApplicationShortcut);
        shortcut->setObjectName(QKeySequence(key).toString());
    };
    addShortcut(Qt::Key_Escape, &NewContactWidget::resetContact);
    addShortcut(Qt::Key_F10, &NewContactWidget::saveContact);
    addShortcut(Qt::Key_F9, &NewContactWidget::stopContactTimer);
    addShortcut(Qt::Key_F8, &NewContactWidget::startContactTimer);

    ui->freqTXEdit->setVisible(false);
    ui->bandTXLabel->setVisible(false);
    ui->freqRXLabel->setVisible(false);
    ui->freqTXLabel->setVisible(false);

    readWidgetSettings();
    readGlobalSettings();
    resetContact();
    connectFieldChanged();

    prevQSOExactMatchQueryReady = prevQSOExactMatchQuery.prepare(QStringLiteral(
        "SELECT     callsign,     name_intl,     qth_intl,     gridsquare,     notes_intl,     email,     web ,     darc_dok "
        "FROM contacts WHERE callsign = :exactCallsign       AND gridsquare LIKE :grid "
        "ORDER BY start_time DESC LIMIT 1 "));
    if (!prevQSOExactMatchQueryReady)
        qCWarning(lcRuntime) << "Cannot prepare prevQSOExactMatchQuery statement"
                             << prevQSOExactMatchQuery.lastError().text();

    prevQSOBaseCallMatchQueryReady = prevQSOBaseCallMatchQuery.prepare(QStringLiteral(
        "SELECT      callsign,      name_intl,      qth_intl,      gridsquare,      notes_intl,      email,      web ,      darc_dok "
        "FROM contacts c   INNER JOIN contacts_autovalue a ON c.id = a.contactid "
        "WHERE a.base_callsign = :partialCallsign ORDER BY start_time DESC LIMIT 1"));
    if (!prevQSOBaseCallMatchQueryReady)
        qCWarning(lcRuntime) << "Cannot prepare prevQSOBaseCallMatchQuery statement"
                             << prevQSOBaseCallMatchQuery.lastError().text();

    setContestFieldsState();
}

NewContactWidget::~NewContactWidget()
{
    TUVO_TRACE_ENTRY;

    delete ui;
    delete uiDynamic;
}

// The connections the form file would make by name, made here with function pointers.
void NewContactWidget::connectFormSignals()
{
    connect(ui->callsignEdit, &QLineEdit::textChanged, this, &NewContactWidget::handleCallsignFromUser);
    connect(ui->freqRXEdit, &QDoubleSpinBox::valueChanged, this, &NewContactWidget::frequencyRXChanged);
    connect(ui->modeEdit, &QComboBox::currentTextChanged, this, &NewContactWidget::changeMode);
    connect(ui->callsignEdit, &QLineEdit::returnPressed, this, &NewContactWidget::handleCallsignFromUser);
    connect(ui->submodeEdit, &QComboBox::currentIndexChanged, this, &NewContactWidget::subModeChanged);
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
    connect(ui->dateEdit, &QDateTimeEdit::dateTimeChanged, this, &NewContactWidget::handleDateTimeChangeFromUser);
    connect(ui->timeOnEdit, &QDateTimeEdit::dateTimeChanged, this, &NewContactWidget::handleDateTimeChangeFromUser);
}

void NewContactWidget::callbookLoginFailed(const QString &callbookString)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbookString;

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
    for (QLineEdit *edit : textEdits)
        connect(edit, &QLineEdit::textChanged, this, &NewContactWidget::formFieldChangedString);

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

    qsoFreq = ui->freqRXEdit->value();
    // NaN is not above 0 either.
    if (!(txFreq > 0.0) && isSplit)
        txFreq = ui->freqTXEdit->value();
}

void NewContactWidget::formFieldChanged()
{
    formFieldChangedString(QString());
}

bool NewContactWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();

    if (watched == ui->memberListLabel
        && (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange)) {
        updateMemberListLabel();
    }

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
                if (!callbookManager.isActive() || callbookSearchPaused)
                    saveContact();
            } else if (watched != uiDynamic->potaEdit && watched != uiDynamic->sotaEdit
                       && watched != uiDynamic->wwffEdit) {
                if (contactTimer->isActive())
                    saveContact();
            }
        }
    }

    return false;
}

void NewContactWidget::readWidgetSettings()
{
    TUVO_TRACE_ENTRY;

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
    uiDynamic->powerEdit->setValue(LogParam::getNewContactPower());
    ui->qsoTabs->setCurrentIndex(LogParam::getNewContactTabIndex());
    setComboBaseData(ui->qslSentBox, LogParam::getNewContactQslSent());
    setComboBaseData(ui->lotwQslSentBox, LogParam::getNewContactLotwQslSent());
    setComboBaseData(ui->eQSLSentBox, LogParam::getNewContactEqslQslSent());
    setComboBaseData(ui->qslSentViaBox, LogParam::getNewContactQSLVia());
    ui->propagationModeEdit->setCurrentText(
        Data::instance()->propagationModeIDToText(LogParam::getNewContactPropMode()));
    expandCollapseButton->setChecked(LogParam::getNewContactTabsExpand());
    tabsExpandCollapse();
}

void NewContactWidget::writeWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    LogParam::setNewContactFreq(realRigFreq);
    LogParam::setNewContactMode(ui->modeEdit->currentText());
    LogParam::setNewContactSubmode(ui->submodeEdit->currentText());
    LogParam::setNewContactPower(uiDynamic->powerEdit->value());
    LogParam::setNewContactTabIndex(ui->qsoTabs->currentIndex());
    LogParam::setNewContactQslSent(ui->qslSentBox->currentData().toString());
    LogParam::setNewContactLotwQslSent(ui->lotwQslSentBox->currentData().toString());
    LogParam::setNewContactEqslQslSent(ui->eQSLSentBox->currentData().toString());
    LogParam::setNewContactQSLVia(ui->qslSentViaBox->currentData().toString());
    LogParam::setNewContactPropMode(Data::instance()->propagationModeTextToID(ui->propagationModeEdit->currentText()));
    LogParam::setNewContactTabsExpand(expandCollapseButton->isChecked());
}

void NewContactWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;

    writeWidgetSetting();
}

void NewContactWidget::readGlobalSettings()
{
    TUVO_TRACE_ENTRY;

    modeSelectionController->reloadModel();
    callbookManager.initCallbooks();
    setCallbookStatusEnabled(callbookManager.isActive());
    refreshStationProfileCombo();
    refreshRigProfileCombo();
    refreshAntProfileCombo();
    setDxccInfo(ui->callsignEdit->text());
    ui->freqRXEdit->loadBands();
    ui->freqTXEdit->loadBands();
    updatePartnerLocTime();
    ui->dateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->timeOnEdit->setDisplayFormat(locale.formatTimeLongWithoutTZ());
}

void NewContactWidget::assignPropConditions(PropConditions *conditions)
{
    propConditions = conditions;
}

// ---------------------------------------------------------------------------------------------
// Layout of the optional fields

void NewContactWidget::setupCustomUi()
{
    TUVO_TRACE_ENTRY;

    const QList<QHBoxLayout *> rows = ui->customLayout->findChildren<QHBoxLayout *>();
    for (QHBoxLayout *row : rows) {
        qCDebug(lcRuntime) << "Removing objects from" << row->objectName();
        while (QLayoutItem *item = row->takeAt(0)) {
            if (QWidget *widget = item->widget()) {
                qCDebug(lcRuntime) << "Removing widget" << widget->objectName();
                widget->removeEventFilter(this);
                widget->hide();
            }
            delete item;
        }
    }

    for (QFormLayout *column : {ui->detailColA, ui->detailColB, ui->detailColC}) {
        const int rowCount = column->rowCount();
        const bool keepsStaticRows = column == ui->detailColC;
        qCDebug(lcRuntime) << "Removing" << rowCount << "object(s) from" << column->objectName();
        for (int row = 0; row < rowCount; ++row) {
            if (keepsStaticRows && row < 4) {
                qCDebug(lcRuntime) << "Skipping row" << row << "because static content";
                continue;
            }
            qCDebug(lcRuntime) << "Deleting row" << row;
            const QFormLayout::TakeRowResult taken = column->takeRow(keepsStaticRows ? 4 : 0);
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
    if (layout == MainLayoutProfile())
        layout = MainLayoutProfile::getClassicLayout();

    QList<QWidget *> rowWidgets = setupCustomUiRow(ui->customRowALayout, layout.row_A);
    rowWidgets << setupCustomUiRow(ui->customRowBLayout, layout.row_B);
    setupCustomUiRowsTabOrder(rowWidgets);

    setupCustomDetailColumn(ui->detailColA, layout.detail_col_A);
    setupCustomDetailColumn(ui->detailColB, layout.detail_col_B);
    setupCustomDetailColumn(ui->detailColC, layout.detail_col_C);

    expandCollapseButton->setChecked(layout.tabsexpanded);

    ui->qsoTabs->adjustSize();
    update();
}

QList<QWidget *> NewContactWidget::setupCustomUiRow(QHBoxLayout *row, const QList<int> &ids)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row->objectName() << ids;

    QList<QWidget *> placed;
    for (int id : ids) {
        QWidget *rowWidget = uiDynamic->getRowWidget(id);
        if (!rowWidget) {
            qCWarning(lcRuntime) << "Missing fieldIndex2WidgetMapping for index" << id;
            continue;
        }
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
        QLabel *label = uiDynamic->getLabel(id);
        QWidget *editor = uiDynamic->getEditor(id);
        if (!label || !editor) {
            qCWarning(lcRuntime) << "Missing fieldIndex2WidgetMapping for index" << id;
            continue;
        }
        qCDebug(lcRuntime) << "Adding widget" << editor->objectName();
        column->addRow(label, editor);
        placed << editor;
    }
    return placed;
}

void NewContactWidget::setupCustomUiRowsTabOrder(const QList<QWidget *> &rowWidgets)
{
    TUVO_TRACE_ENTRY;

    lastRowTabTarget = nullptr;
    if (rowWidgets.isEmpty())
        return;

    if (QWidget *first = rowFocusTarget(rowWidgets.first()))
        setTabOrder(ui->rstRcvdEdit, first);

    for (int i = 1; i < rowWidgets.size(); ++i) {
        QWidget *previous = rowFocusTarget(rowWidgets.at(i - 1));
        QWidget *current = rowFocusTarget(rowWidgets.at(i));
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
    if (auto *pages = ui->qsoTabs->findChild<QStackedWidget *>())
        pages->setVisible(expanded);
    ui->qsoTabs->setMaximumHeight(expanded ? QWIDGETSIZE_MAX : ui->qsoTabs->tabBar()->sizeHint().height());
}

bool NewContactWidget::getTabCollapseState() const
{
    return expandCollapseButton->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Behaviour that the callsign lookup, saving, timing, rig coupling, profile, reference, contest
// and band-map parts of the form bring. Until then these do nothing.

void NewContactWidget::refreshRigProfileCombo() {}
void NewContactWidget::saveExternalContact(QSqlRecord) {}
void NewContactWidget::tuneDx(DxSpot) {}
void NewContactWidget::fillCallsignGrid(const QString &, const QString &) {}
void NewContactWidget::prepareWSJTXQSO(const QString &, const QString &, const QString &) {}
void NewContactWidget::resetContact() {}
void NewContactWidget::saveContact() {}
void NewContactWidget::changeFrequency(VFOID, double, double, double) {}
void NewContactWidget::changeSplit(VFOID, bool) {}
void NewContactWidget::changeModeWithoutSignals(const QString &, const QString &) {}
void NewContactWidget::changeModefromRig(VFOID, const QString &, const QString &, const QString &, int) {}
void NewContactWidget::changePower(VFOID, double) {}
void NewContactWidget::rigConnected() {}
void NewContactWidget::rigDisconnected() {}
void NewContactWidget::setNearestSpot(const DxSpot &) {}
void NewContactWidget::setNearestSpotColor() {}
void NewContactWidget::setManualMode(bool) {}
void NewContactWidget::exitManualMode() {}
void NewContactWidget::refreshStationProfileCombo() {}
void NewContactWidget::refreshAntProfileCombo() {}
void NewContactWidget::stationProfileComboChanged(const QString &) {}
void NewContactWidget::setValuesFromActivity(const QString &) {}
void NewContactWidget::markContact() {}
void NewContactWidget::useNearestCallsign() {}
void NewContactWidget::resetSTXSeq() {}
void NewContactWidget::stopContest() {}
void NewContactWidget::refreshCallsignsColors() {}
void NewContactWidget::changeSRXStringLink(int) {}
void NewContactWidget::handleCallsignFromUser() {}
void NewContactWidget::frequencyTXChanged() {}
void NewContactWidget::frequencyRXChanged() {}
void NewContactWidget::changeMode() {}
void NewContactWidget::subModeChanged() {}
void NewContactWidget::gridChanged() {}
void NewContactWidget::updateTime() {}
void NewContactWidget::updateTimeOff() {}
void NewContactWidget::startContactTimer() {}
void NewContactWidget::stopContactTimer() {}
void NewContactWidget::finalizeCallsignEdit() {}
void NewContactWidget::setMembershipList(const QString &, QMap<QString, ClubStatusQuery::ClubInfo>) {}
void NewContactWidget::setCallbookFields(const CallbookResponseData &) {}
void NewContactWidget::propModeChanged(const QString &) {}
void NewContactWidget::sotaChanged(const QString &) {}
void NewContactWidget::sotaEditFinished() {}
void NewContactWidget::potaChanged(const QString &) {}
void NewContactWidget::potaEditFinished() {}
void NewContactWidget::wwffEditFinished() {}
void NewContactWidget::wwffChanged(const QString &) {}
void NewContactWidget::setCallbookStatusEnabled(bool) {}
void NewContactWidget::changeCallbookSearchStatus() {}
void NewContactWidget::satNameChanged() {}
void NewContactWidget::rigProfileComboChanged(const QString &) {}
void NewContactWidget::antProfileComboChanged(const QString &) {}
void NewContactWidget::webLookup() {}
void NewContactWidget::refreshSIGCompleter() {}
void NewContactWidget::refreshContestCompleter() {}
void NewContactWidget::setContestFieldsState() {}
void NewContactWidget::queryPota() {}
void NewContactWidget::handleDateTimeChangeFromUser() {}
void NewContactWidget::setDefaultReport() {}
void NewContactWidget::setDxccInfo(const QString &) {}
void NewContactWidget::updatePartnerLocTime() {}
void NewContactWidget::changeCallsignManually(const QString &) {}
void NewContactWidget::updateMemberListLabel() {}
