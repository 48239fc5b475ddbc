/*
 * Shows one stored contact from the contacts table, read-only until Edit is pressed, through a
 * QDataWidgetMapper bound to a private logbook model filtered to that contact's id. The model's
 * setData normalises each edited value (upper case, zero as NULL, accents removed) after first
 * writing the column that depends on it, such as the prefix, the distance, the altitude or the
 * plain twin of an international text. Saving runs the mapper's and then the model's submit inside
 * LogWriteTransaction::store. The rows that beforeUpdate hands over are announced through
 * contactUpdated only once the store succeeds. Validation runs again on every change of a mapped
 * widget and marks the labels yellow with a warning tool tip, while the time and frequency locks
 * keep two fields a fixed difference apart. The constructor fills the form with signals blocked
 * and connects the change handlers last, so that the first fill marks nothing.
 */
#include "ui/qsodetaildialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlTableModel>
#include <QStringListModel>
#include <QTextEdit>
#include <QUrl>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "service/membershipqe.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/dxccentitysql.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "core/sqllistmodel.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/newcontacteditline.h"
#include "ui/component/paletteiconengine.h"
#include "ui/component/screenfit.h"
#include "ui/component/smartsearchbox.h"
#include "ui/dxcctablewidget.h"
#include "ui/mappagecontroller.h"
#include "ui/component/modeselectioncontroller.h"
#include "ui/paperqsldialog.h"
#include "ui/qsoeditmapperdelegate.h"
#include "ui_qsodetaildialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.qsodetaildialog")

namespace {

using LM = LogbookModel;

// How setData stores an edited value in a column that has no international twin.
enum class StoreGroup
{
    // Stored upper-cased; an empty text stores NULL.
    UpperCase,
    // Numeric columns where 0, or a null value, stores NULL instead of a zero.
    ZeroIsNull,
    Plain,   // accents removed
};

// Callsigns, locators and reference columns are upper-cased, frequencies and power go to
// ZeroIsNull, and every other column falls to Plain, including columns listed nowhere here.
StoreGroup storeGroup(int column)
{
    switch (column) {
    case LM::COLUMN_CALLSIGN:
    case LM::COLUMN_GRIDSQUARE:
    case LM::COLUMN_IOTA:
    case LM::COLUMN_DARC_DOK:
    case LM::COLUMN_MY_GRIDSQUARE:
    case LM::COLUMN_MY_IOTA:
    case LM::COLUMN_MY_SOTA_REF:
    case LM::COLUMN_MY_VUCC_GRIDS:
    case LM::COLUMN_OPERATOR:
    case LM::COLUMN_SOTA_REF:
    case LM::COLUMN_STATION_CALLSIGN:
    case LM::COLUMN_VUCC_GRIDS:
    case LM::COLUMN_MY_WWFF_REF:
    case LM::COLUMN_WWFF_REF:
    case LM::COLUMN_MY_POTA_REF:
    case LM::COLUMN_POTA_REF:
    case LM::COLUMN_MY_DARC_DOK:
        return StoreGroup::UpperCase;
    case LM::COLUMN_FREQ:
    case LM::COLUMN_TX_PWR:
    case LM::COLUMN_FREQ_RX:
        return StoreGroup::ZeroIsNull;
    default:
        break;
    }
    return StoreGroup::Plain;
}

// International column -> its plain twin; -1 for any other column.
int plainTwin(int column)
{
    // Built on the first call and kept. The keys are exactly the international columns whose edits
    // also write an accent-free copy into the twin.
    static const QHash<int, int> twins = {
        {LM::COLUMN_ADDRESS_INTL, LM::COLUMN_ADDRESS},
        {LM::COLUMN_COMMENT_INTL, LM::COLUMN_COMMENT},
        {LM::COLUMN_COUNTRY_INTL, LM::COLUMN_COUNTRY},
        {LM::COLUMN_MY_ANTENNA_INTL, LM::COLUMN_MY_ANTENNA},
        {LM::COLUMN_MY_CITY_INTL, LM::COLUMN_MY_CITY},
        {LM::COLUMN_MY_COUNTRY_INTL, LM::COLUMN_MY_COUNTRY},
        {LM::COLUMN_MY_NAME_INTL, LM::COLUMN_MY_NAME},
        {LM::COLUMN_MY_POSTAL_CODE_INTL, LM::COLUMN_MY_POSTAL_CODE},
        {LM::COLUMN_MY_RIG_INTL, LM::COLUMN_MY_RIG},
        {LM::COLUMN_MY_SIG_INTL, LM::COLUMN_MY_SIG},
        {LM::COLUMN_MY_SIG_INFO_INTL, LM::COLUMN_MY_SIG_INFO},
        {LM::COLUMN_MY_STREET_INTL, LM::COLUMN_MY_STREET},
        {LM::COLUMN_NAME_INTL, LM::COLUMN_NAME},
        {LM::COLUMN_NOTES_INTL, LM::COLUMN_NOTES},
        {LM::COLUMN_QSLMSG_INTL, LM::COLUMN_QSLMSG},
        {LM::COLUMN_QTH_INTL, LM::COLUMN_QTH},
        {LM::COLUMN_RIG_INTL, LM::COLUMN_RIG},
        {LM::COLUMN_SIG_INTL, LM::COLUMN_SIG},
        {LM::COLUMN_SIG_INFO_INTL, LM::COLUMN_SIG_INFO},
    };
    // For example, COLUMN_NAME_INTL gives COLUMN_NAME, while COLUMN_NAME itself gives -1, so a
    // plain column is never treated as an international one.
    return twins.value(column, -1);
}

// The summit's altitude in metres, or NULL when the list does not know the reference.
QVariant summitAltitude(const QString &reference)
{
    // The returned entity counts only when its code equals the reference, ignoring case, and it
    // carries a summit name; any other result stores NULL, which clears an earlier altitude.
    const SOTAEntity summit = Data::instance()->lookupSOTA(reference);
    if (summit.summitCode.toUpper() == reference.toUpper() && !summit.summitName.isEmpty())
        return summit.altm;
    return QVariant();
}

// Distance in km between two locators, NULL when either gives none.
QVariant locatorDistance(const Gridsquare &from, const QString &to)
{
    // When distanceTo returns false, distanceKm is ignored and the column gets NULL rather than 0.
    double distanceKm = 0.0;
    if (from.distanceTo(Gridsquare(to), distanceKm))
        return distanceKm;
    return QVariant();
}

// Highest column index that mappedWidgets scans. A widget mapped to a later column would be missed
// by validation hookup, by change marking and by read-only switching.
const int kLastColumn = LM::COLUMN_EQSL_AG;
// A country box's button frame and margins around its text, as the box reckons them.
const int kCountryButtonPadding = 35;

// The map beside the notes, or the notes alone across the whole line.
void showMapArea(Ui::QSODetailDialog *ui, bool shown)
{
    // Maximum keeps the notes from growing into the map's share of the line; Expanding lets them
    // take the width the hidden map leaves.
    ui->mapView->setVisible(shown);
    ui->noteEdit->setSizePolicy(shown ? QSizePolicy::Maximum : QSizePolicy::Expanding,
                                ui->noteEdit->sizePolicy().verticalPolicy());
}

} // namespace

// ---------------------------------------------------------------------------------------------

QSODetailDialog::LogbookModelPrivate::LogbookModelPrivate(QObject *parent, QSqlDatabase db)
    : LogbookModel(parent, db)
{
    // The dialog's filter narrows this table to the one contact, so row 0 is always the row being
    // edited.
    setTable(QStringLiteral("contacts"));
    // OnRowChange keeps edits in the model's cache until submit() or a change of row.
    // submitAllChanges can then write them inside one transaction, and Reset can drop them with
    // revertAll.
    setEditStrategy(QSqlTableModel::OnRowChange);
}

QVariant QSODetailDialog::LogbookModelPrivate::data(const QModelIndex &index, int role) const
{
    // Calls QSqlTableModel's data directly, past LogbookModel's own data, so the widgets show
    // values as stored.
    return QSqlTableModel::data(index, role);
}

bool QSODetailDialog::LogbookModelPrivate::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole is stored; any other role is ignored but still reported as success.
    if (role != Qt::EditRole)
        return true;
    if (!index.isValid())
        return false;

    const int column = index.column();
    const QString text = value.toString();
    // Index of another column in the same row, used for the dependent writes below.
    auto dependent = [&](int dependentColumn) { return index.sibling(index.row(), dependentColumn); };

    // The column that depends on the edited one goes first.
    bool dependentOk = true;
    // Each case writes one dependent column before the edited value. If that write fails, the
    // edited column is left untouched.
    switch (column) {
    case LM::COLUMN_CALLSIGN: {
        // An empty prefix leaves COLUMN_PFX as it was instead of clearing it.
        const QString prefix = Callsign(text).getWPXPrefix();
        if (!prefix.isEmpty())
            dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_PFX), prefix, Qt::EditRole);
        break;
    }
    case LM::COLUMN_GRIDSQUARE:
    case LM::COLUMN_MY_GRIDSQUARE: {
        // Stays NULL for an empty locator, so clearing either grid also clears the distance.
        QVariant distance;
        if (!text.isEmpty()) {
            const Gridsquare grid(text);
            // An invalid locator rejects the whole edit: neither the distance nor the locator is
            // written, and mapper->submit() reports the failure.
            if (!grid.isValid())
                return false;
            // The distance pairs the edited locator with the row's other locator, read from the
            // model's cache, so editing either side recomputes it from the latest value of both.
            const int other = column == LM::COLUMN_GRIDSQUARE ? LM::COLUMN_MY_GRIDSQUARE : LM::COLUMN_GRIDSQUARE;
            distance = locatorDistance(grid, QSqlTableModel::data(dependent(other)).toString());
        }
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_DISTANCE), distance, Qt::EditRole);
        break;
    }
    case LM::COLUMN_SOTA_REF:
        // An unknown summit stores a NULL altitude through summitAltitude.
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_ALTITUDE), summitAltitude(text), Qt::EditRole);
        break;
    case LM::COLUMN_MY_SOTA_REF:
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_MY_ALTITUDE), summitAltitude(text), Qt::EditRole);
        break;
    default:
        // Only international columns have a twin. The twin receives the accent-free copy, and an
        // empty result stores NULL instead of an empty text.
        if (const int twin = plainTwin(column); twin >= 0) {
            // A null text would be stored as an empty one.
            const QString plain = Data::removeAccents(text);
            dependentOk = QSqlTableModel::setData(dependent(twin), plain.isEmpty() ? QVariant() : QVariant(plain),
                                                  Qt::EditRole);
        }
        break;
    }
    // A failed dependent write returns before the edited column is written, so the edited value is
    // never stored without its dependent one.
    if (!dependentOk)
        return false;

    QVariant stored;
    // International columns keep their accents and case as typed; every other column goes through
    // its store group.
    if (plainTwin(column) >= 0) {
        // International text is stored as entered.
        stored = text.isEmpty() ? QVariant() : value;
    } else {
        switch (storeGroup(column)) {
        case StoreGroup::UpperCase:
            // For example, "dl1abc" is stored as "DL1ABC", and an empty text stores NULL.
            stored = text.isEmpty() ? QVariant() : QVariant(text.toUpper());
            break;
        case StoreGroup::ZeroIsNull: {
            bool isNumber = false;
            // For example, "0" or 0.0 store NULL, as does a null value, while "14.074" is stored
            // unchanged. A value that is not a number and not null is also kept as it is.
            const double number = value.toDouble(&isNumber);
            stored = (isNumber && number == 0.0) || value.isNull() ? QVariant() : value;
            break;
        }
        case StoreGroup::Plain:
            // Accent removal also applies to any column that reaches Plain by default, such as the
            // e-mail or RST columns.
            stored = text.isEmpty() ? QVariant() : QVariant(Data::removeAccents(text));
            break;
        }
    }
    // With OnRowChange this only fills the cache; nothing reaches the database before
    // model->submit().
    return QSqlTableModel::setData(index, stored, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------------

QSODetailDialog::QSODetailDialog(const QSqlRecord &qso, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSODetailDialog)
    , mapper(new QDataWidgetMapper(this))
    , model(new LogbookModelPrivate(this, QSqlDatabase()))
    , editedRecord(std::make_unique<QSqlRecord>(qso))
    , mapController(new MapPageController(QStringLiteral("qsodetail"), this))
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    // These connections exist before the first fill. Because toFirst runs with the mapped widgets'
    // signals blocked, only modeChanged among them fires while the stored values load.
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QSODetailDialog::reject);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QSODetailDialog::accept);
    connect(ui->modeEdit, &QComboBox::currentTextChanged, this, &QSODetailDialog::modeChanged);
    connect(ui->qslPaperPicButton, &QPushButton::clicked, this, &QSODetailDialog::showPaperButton);
    connect(ui->qslEqslPicButton, &QPushButton::clicked, this, &QSODetailDialog::showEQSLButton);
    connect(ui->dateTimeOnEdit, &QDateTimeEdit::dateTimeChanged, this, &QSODetailDialog::dateTimeOnChanged);
    connect(ui->dateTimeOffEdit, &QDateTimeEdit::dateTimeChanged, this, &QSODetailDialog::dateTimeOffChanged);
    connect(ui->timeLockButton, &QPushButton::toggled, this, &QSODetailDialog::timeLockToggled);
    connect(ui->callsignEdit, &QLineEdit::textChanged, this, &QSODetailDialog::callsignChanged);
    connect(ui->propagationModeEdit, &QComboBox::currentTextChanged, this, &QSODetailDialog::propagationModeChanged);
    connect(ui->gridEdit, &QLineEdit::textChanged, this, &QSODetailDialog::DXGridChanged);
    connect(ui->myGridEdit, &QLineEdit::textChanged, this, &QSODetailDialog::myGridChanged);
    connect(ui->freqLockButton, &QPushButton::toggled, this, &QSODetailDialog::freqLockToggled);
    connect(ui->freqRXEdit, &QDoubleSpinBox::valueChanged, this, &QSODetailDialog::freqRXChanged);
    connect(ui->freqTXEdit, &QDoubleSpinBox::valueChanged, this, &QSODetailDialog::freqTXChanged);
    connect(ui->sotaEdit, &QLineEdit::textChanged, this, &QSODetailDialog::sotaChanged);
    connect(ui->mySOTAEdit, &QLineEdit::textChanged, this, &QSODetailDialog::mySotaChanged);
    connect(ui->myWWFFEdit, &QLineEdit::textChanged, this, &QSODetailDialog::myWWFFChanged);
    connect(ui->wwffEdit, &QLineEdit::textChanged, this, &QSODetailDialog::wwffChanged);
    connect(ui->potaEdit, &QLineEdit::textChanged, this, &QSODetailDialog::potaChanged);
    connect(ui->myPOTAEdit, &QLineEdit::textChanged, this, &QSODetailDialog::myPOTAChanged);
    connect(ui->callsignEdit, &QLineEdit::editingFinished, this, &QSODetailDialog::callsignEditFinished);

    // Filters on the contact's id, compared as a quoted text, so the model holds that single row.
    model->setFilter(QStringLiteral("id = '%1'").arg(qso.value(QStringLiteral("id")).toString()));
    model->select();
    // beforeUpdate hands over each row as model->submit() writes it. handleBeforeUpdate collects
    // these rows so they can be announced after the commit.
    connect(model, &QSqlTableModel::beforeUpdate, this, &QSODetailDialog::handleBeforeUpdate);

    // The map claims its share of the line only while a map page is shown in it: with none
    // loaded (none built, or none to be had offline) the notes take the whole width instead of
    // leaving a blank area beside them.
    showMapArea(ui, false);
    // Decides on every finished load from the view's current url: a failed load, an empty url or
    // about:blank keeps the map hidden.
    connect(ui->mapView, &QWebEngineView::loadFinished, this, [this](bool ok) {
        const QUrl url = ui->mapView->url();
        showMapArea(ui, ok && !url.isEmpty() && url != QUrl(QStringLiteral("about:blank")));
    });
    mapController->attach(ui->mapView, MapLayer::Grid | MapLayer::GrayLine | MapLayer::Path);
    connect(mapController, &MapPageController::loaded, this, &QSODetailDialog::mapLoaded);

    // Starts as Edit (index 1). Its text also serves as the dialog's mode flag: Save (index 0)
    // means editing, and editButtonPressed, accept and the callbook handler test for it.
    editButton = new QPushButton(getButtonText(1), this);
    ui->buttonBox->addButton(editButton, QDialogButtonBox::ActionRole);
    connect(editButton, &QPushButton::clicked, this, &QSODetailDialog::editButtonPressed);
    resetButton = new QPushButton(tr("&Reset"), this);
    ui->buttonBox->addButton(resetButton, QDialogButtonBox::ActionRole);
    connect(resetButton, &QPushButton::clicked, this, &QSODetailDialog::resetButtonPressed);
    lookupButton = new QPushButton(tr("&Lookup"), this);
    ui->buttonBox->addButton(lookupButton, QDialogButtonBox::ActionRole);
    connect(lookupButton, &QPushButton::clicked, this, &QSODetailDialog::lookupButtonPressed);
    // Animated loading icon. While it runs, each of its frames is copied onto the Lookup button.
    lookupButtonMovie = new QMovie(QStringLiteral(":/icons/loading.gif"), QByteArray(), this);
    connect(lookupButtonMovie, &QMovie::frameChanged, this, [this](int) {
        if (lookupButton && lookupButtonMovie)
            lookupButton->setIcon(QIcon(lookupButtonMovie->currentPixmap()));
    });
    // Starts idle: the movie is stopped and the search icon is shown.
    lookupButtonWaitingStyle(false);

    // The date-time editors show the locale's short date with a four-digit year followed by the
    // long time without zone; the QSL date editors show the date alone.
    const QString dateFormat = locale.formatDateShortWithYYYY();
    const QString dateTimeFormat = dateFormat + QLatin1Char(' ') + locale.formatTimeLongWithoutTZ();
    ui->dateTimeOnEdit->setDisplayFormat(dateTimeFormat);
    ui->dateTimeOffEdit->setDisplayFormat(dateTimeFormat);
    for (QDateEdit *dateEdit : {ui->qslPaperReceiveDateEdit, ui->qslPaperSentDateEdit, ui->qslEqslSentDateEdit,
                                ui->qslLotwSentDateEdit})
        dateEdit->setDisplayFormat(dateFormat);

    mapper->setModel(model);
    auto *delegate = new QSOEditMapperDelegate(mapper);
    // The delegate moves values between the widgets and the model. Its Escape signal clears that
    // field's orange mark through resetKeyPressed.
    mapper->setItemDelegate(delegate);
    // ManualSubmit: widget edits reach the model only through mapper->submit() in
    // submitAllChanges, never on focus change.
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    connect(delegate, &QSOEditMapperDelegate::keyEscapePressed, this, &QSODetailDialog::resetKeyPressed);

    connect(&callbookManager, &CallbookManager::callsignResult, this, &QSODetailDialog::callsignFound);
    connect(&callbookManager, &CallbookManager::callsignNotFound, this, &QSODetailDialog::callsignNotFound);
    connect(&callbookManager, &CallbookManager::loginFailed, this, &QSODetailDialog::callbookLoginFailed);
    connect(&callbookManager, &CallbookManager::lookupError, this, &QSODetailDialog::callbookError);
    // The callbook's password is checked once the dialog stands: Lookup follows what it finds.
    connect(&callbookManager, &CallbookManager::activeChanged, this, [this](bool active) {
        // Editing is read from the button text and waiting from the running movie, since neither
        // is kept in a flag.
        const bool editing = editButton->text() == getButtonText(0);
        const bool waiting = lookupButtonMovie->state() == QMovie::Running;
        lookupButton->setEnabled(active && editing && !waiting);
    });
    // Results for any callsign arrive here; clubQueryResult drops those that do not match the
    // form's callsign.
    connect(MembershipQE::instance(), &MembershipQE::clubStatusResult, this, &QSODetailDialog::clubQueryResult);

    // The editors get their lists, completers and validators before the mappings are added and the
    // row is read, so the combo boxes already hold the items the stored codes select.
    prepareEditors();
    addMappings();

    // Silent fill: no orange marks and no chained time or frequency moves while the stored values
    // load.
    blockMappedWidgetSignals(true);
    mapper->toFirst();
    blockMappedWidgetSignals(false);

    // The county completer follows the entity in the country box, whose id is taken from the box's
    // data at role 1, and it is rebuilt whenever the country text changes.
    updateCountyCompleter(ui->countryBox->currentData(1).toInt());
    connect(ui->countryBox, &SmartSearchBox::currentTextChanged, this,
            [this](const QString &) { updateCountyCompleter(ui->countryBox->currentData(1).toInt()); });

    // Also sets the Edit text, the window title, the button states and the satellite fields.
    setReadOnlyMode(true);

    // The DX point's distance label uses the own locator, already filled in by the mapper; both
    // points come from the stored locators.
    drawDXOnMap(ui->callsignEdit->text(), Gridsquare::mapDisplayGrid(ui->gridEdit->text()));
    drawMyQTHOnMap(ui->myCallsignEdit->text(), Gridsquare::mapDisplayGrid(ui->myGridEdit->text()));
    setStaticMapTime(ui->dateTimeOnEdit->dateTime());
    refreshDXStatTabs();
    queryMemberList();

    // Connected last, so the fill and the setup above mark no field. No validation runs on
    // opening: the first run follows the first change or a Reset.
    enableWidgetChangeHandlers();
}

QSODetailDialog::~QSODetailDialog()
{
    TUVO_TRACE_ENTRY;

    // ui is nulled after deletion. The completers and the mode controller are deleted by hand
    // below.
    delete ui;
    ui = nullptr;
    delete modeController;
    for (QCompleter *completer : {iotaCompleter, myIotaCompleter, sotaCompleter, mySotaCompleter, potaCompleter,
                                  myPotaCompleter, wwffCompleter, myWwffCompleter, sigCompleter, countyCompleter})
        delete completer;
    delete mapController;
}

// Takes ownership of completer and deletes the previous one. Passing the pointer already held does
// nothing, so a kept completer is never deleted. Callers must detach the old one from its edit
// first.
void QSODetailDialog::replaceCompleter(QCompleter *&member, QCompleter *completer)
{
    if (member == completer)
        return;
    delete member;
    member = completer;
}

void QSODetailDialog::prepareEditors()
{
    TUVO_TRACE_ENTRY;

    Data *data = Data::instance();

    // The zone editors accept only whole numbers within the ranges that Data reports.
    ui->ituEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), this));
    ui->cqEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), this));
    ui->myITUEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), this));
    ui->myCQEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), this));

    // Fills the submode list for the current mode; modeChanged calls applyCurrentMode again on
    // each change.
    modeController = new ModeSelectionController(ui->modeEdit, ui->submodeEdit, true, false, false, false);
    modeController->applyCurrentMode();

    // Completers: case-insensitive over lists sorted case-sensitively.
    auto prepare = [](QCompleter *completer, Qt::MatchFlags match) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(match);
        completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
        return completer;
    };
    const QStringList iota = data->iotaIDList();
    const QStringList sota = data->sotaIDList();
    const QStringList pota = data->potaIDList();
    const QStringList wwff = data->wwffIDList();
    // Each edit gets its own completer even where two share a list. The DX POTA one is a
    // MultiselectCompleter, the own POTA one a plain QCompleter. The SOTA, POTA and WWFF
    // completers are not set here: the text-changed slots attach them from the third character.
    replaceCompleter(iotaCompleter, prepare(new QCompleter(iota), Qt::MatchContains));
    replaceCompleter(myIotaCompleter, prepare(new QCompleter(iota), Qt::MatchContains));
    replaceCompleter(sotaCompleter, prepare(new QCompleter(sota), Qt::MatchStartsWith));
    replaceCompleter(mySotaCompleter, prepare(new QCompleter(sota), Qt::MatchStartsWith));
    replaceCompleter(potaCompleter, prepare(new MultiselectCompleter(pota), Qt::MatchStartsWith));
    replaceCompleter(myPotaCompleter, prepare(new QCompleter(pota), Qt::MatchStartsWith));
    replaceCompleter(wwffCompleter, prepare(new QCompleter(wwff), Qt::MatchStartsWith));
    replaceCompleter(myWwffCompleter, prepare(new QCompleter(wwff), Qt::MatchStartsWith));
    replaceCompleter(sigCompleter, prepare(new QCompleter(data->sigIDList()), Qt::MatchStartsWith));
    ui->iotaEdit->setCompleter(iotaCompleter);
    ui->myIOTAEdit->setCompleter(myIotaCompleter);
    ui->sigEdit->setCompleter(sigCompleter);

    // The item data holds the stored code (N, Y, R, Q, I) and the text is translated. The
    // sent-date rules in doValidation compare these codes.
    for (QComboBox *box : {ui->qslPaperSentStatusBox, ui->qslLotwSentStatusBox, ui->qslEqslSentStatusBox}) {
        box->addItem(tr("No"), QStringLiteral("N"));
        box->addItem(tr("Yes"), QStringLiteral("Y"));
        box->addItem(tr("Requested"), QStringLiteral("R"));
        box->addItem(tr("Queued"), QStringLiteral("Q"));
        box->addItem(tr("Ignored"), QStringLiteral("I"));
    }
    // The received-status items come from Data's qslRcvdEnum, with the map's value as the text and
    // its key as the code.
    for (auto it = data->qslRcvdEnum.cbegin(); it != data->qslRcvdEnum.cend(); ++it)
        ui->qslPaperReceiveStatusBox->addItem(it.value(), it.key());
    // The first Sent-via item is blank, with an empty code.
    ui->qslSentViaBox->addItem(QString(), QStringLiteral(""));
    ui->qslSentViaBox->addItem(tr("Bureau"), QStringLiteral("B"));
    ui->qslSentViaBox->addItem(tr("Direct"), QStringLiteral("D"));
    ui->qslSentViaBox->addItem(tr("Electronic"), QStringLiteral("E"));

    ui->propagationModeEdit->setModel(new QStringListModel(data->propagationModesList(), this));

    // The completion column is set before select(), and the satellite names come from the sat_info
    // table's name column.
    auto *satellites = new QSqlTableModel(this);
    satellites->setTable(QStringLiteral("sat_info"));
    auto *satCompleter = new QCompleter(satellites, this);
    satCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    satCompleter->setCompletionColumn(satellites->fieldIndex(QStringLiteral("name")));
    satellites->select();
    ui->satNameEdit->setCompleter(satCompleter);

    ui->satModeEdit->setModel(new QStringListModel(data->satModesList(), this));

    // The entities the validation can name: it looks the callsign up in the Club Log tables and
    // falls back to the country file, so an entity missing there (all of them before the Club
    // Log list was first downloaded) is listed under its country-file name. A contact opened and
    // saved unchanged then shows its country and keeps it, without a warning.
    const QString countryQuery = QStringLiteral("SELECT id, translate_to_locale(name), name FROM ")
                                 + DxccEntitySql::table() + QStringLiteral(" ORDER BY 2 COLLATE LOCALEAWARE ASC;");
    // Both boxes run the same query, but each gets a model of its own.
    for (SmartSearchBox *box : {ui->countryBox, ui->myCountryBox}) {
        auto *countries = new SqlListModel(countryQuery, QStringLiteral(" "), this);
        box->setModel(countries);
        box->setModelColumn(1);
        box->adjustButtonWidth();
        // As wide as the longest name it offers, so that every country reads whole and the
        // page does not shift when another one is chosen.
        int widest = 0;
        // Takes the widest translated name (column 1) in the box's font. For example, a widest
        // name of 180 pixels gives a minimum width of 215.
        for (int row = 0; row < countries->rowCount(); ++row)
            widest = qMax(widest, box->fontMetrics().horizontalAdvance(countries->index(row, 1).data().toString()));
        box->setMinimumWidth(widest + kCountryButtonPadding);
    }

    // Band names in frequency order, all rows fetched so that both combos offer every band.
    // doValidation takes index 0 of the TX combo as no band chosen.
    auto *bands = new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq;"), tr("Blank"), this);
    while (bands->canFetchMore())
        bands->fetchMore();
    ui->bandTXCombo->setModel(bands);
    ui->bandRXCombo->setModel(bands);

    // Callsign, locator and VUCC formats come from the shared regular expressions. doValidation
    // reads hasAcceptableInput from these validators.
    ui->callsignEdit->setValidator(new QRegularExpressionValidator(Callsign::callsignRegEx(), this));
    ui->myCallsignEdit->setValidator(new QRegularExpressionValidator(Callsign::callsignRegEx(), this));
    ui->gridEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), this));
    ui->myGridEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), this));
    ui->vuccEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), this));
    ui->myVUCCEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), this));

    // Membership numbers must be whole numbers from 0 up to the largest 32-bit int.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(ui->fistsEdit), ui->fistsCCEdit,
                            static_cast<QLineEdit *>(ui->tentenEdit), static_cast<QLineEdit *>(ui->uksmgEdit)})
        edit->setValidator(new QIntValidator(0, 2147483647, this));
}

void QSODetailDialog::addMappings()
{
    TUVO_TRACE_ENTRY;

    // Mode, submode and continent go through the delegate too, so that a stored value the
    // list lacks is shown as no choice and written back as stored.
    mapper->addMapping(ui->dateTimeOnEdit, LM::COLUMN_START_TIME);
    mapper->addMapping(ui->dateTimeOffEdit, LM::COLUMN_END_TIME);
    mapper->addMapping(ui->callsignEdit, LM::COLUMN_CALLSIGN);
    mapper->addMapping(ui->rstSentEdit, LM::COLUMN_RST_SENT);
    mapper->addMapping(ui->rstRcvdEdit, LM::COLUMN_RST_RCVD);
    mapper->addMapping(ui->modeEdit, LM::COLUMN_MODE);
    mapper->addMapping(ui->submodeEdit, LM::COLUMN_SUBMODE);
    mapper->addMapping(ui->freqRXEdit, LM::COLUMN_FREQ_RX);
    mapper->addMapping(ui->freqTXEdit, LM::COLUMN_FREQ);
    mapper->addMapping(ui->bandRXCombo, LM::COLUMN_BAND_RX);
    mapper->addMapping(ui->bandTXCombo, LM::COLUMN_BAND);
    mapper->addMapping(ui->nameEdit, LM::COLUMN_NAME_INTL);
    mapper->addMapping(ui->qthEdit, LM::COLUMN_QTH_INTL);
    mapper->addMapping(ui->gridEdit, LM::COLUMN_GRIDSQUARE);
    mapper->addMapping(ui->commentEdit, LM::COLUMN_COMMENT_INTL);
    mapper->addMapping(ui->contEdit, LM::COLUMN_CONT);
    mapper->addMapping(ui->ituEdit, LM::COLUMN_ITUZ);
    mapper->addMapping(ui->cqEdit, LM::COLUMN_CQZ);
    mapper->addMapping(ui->stateEdit, LM::COLUMN_STATE);
    mapper->addMapping(ui->countyEdit, LM::COLUMN_CNTY);
    mapper->addMapping(ui->ageEdit, LM::COLUMN_AGE);
    mapper->addMapping(ui->iotaEdit, LM::COLUMN_IOTA);
    mapper->addMapping(ui->sotaEdit, LM::COLUMN_SOTA_REF);
    mapper->addMapping(ui->potaEdit, LM::COLUMN_POTA_REF);
    mapper->addMapping(ui->sigEdit, LM::COLUMN_SIG_INTL);
    mapper->addMapping(ui->sigInfoEdit, LM::COLUMN_SIG_INFO_INTL);
    mapper->addMapping(ui->dokEdit, LM::COLUMN_DARC_DOK);
    mapper->addMapping(ui->vuccEdit, LM::COLUMN_VUCC_GRIDS);
    mapper->addMapping(ui->wwffEdit, LM::COLUMN_WWFF_REF);
    mapper->addMapping(ui->countryBox, LM::COLUMN_DXCC);
    mapper->addMapping(ui->emailEdit, LM::COLUMN_EMAIL);
    mapper->addMapping(ui->urlEdit, LM::COLUMN_WEB);
    mapper->addMapping(ui->propagationModeEdit, LM::COLUMN_PROP_MODE);
    mapper->addMapping(ui->satNameEdit, LM::COLUMN_SAT_NAME);
    mapper->addMapping(ui->satModeEdit, LM::COLUMN_SAT_MODE);
    mapper->addMapping(ui->fistsEdit, LM::COLUMN_FISTS);
    mapper->addMapping(ui->fistsCCEdit, LM::COLUMN_FISTS_CC);
    mapper->addMapping(ui->skccEdit, LM::COLUMN_SKCC);
    mapper->addMapping(ui->tentenEdit, LM::COLUMN_TEN_TEN);
    mapper->addMapping(ui->uksmgEdit, LM::COLUMN_UKSMG);
    mapper->addMapping(ui->myCallsignEdit, LM::COLUMN_STATION_CALLSIGN);
    mapper->addMapping(ui->myOperatorNameEdit, LM::COLUMN_MY_NAME_INTL);
    mapper->addMapping(ui->myCountryBox, LM::COLUMN_MY_DXCC);
    mapper->addMapping(ui->myITUEdit, LM::COLUMN_MY_ITU_ZONE);
    mapper->addMapping(ui->myCQEdit, LM::COLUMN_MY_CQ_ZONE);
    mapper->addMapping(ui->myQTHEdit, LM::COLUMN_MY_CITY_INTL);
    mapper->addMapping(ui->myGridEdit, LM::COLUMN_MY_GRIDSQUARE);
    mapper->addMapping(ui->mySOTAEdit, LM::COLUMN_MY_SOTA_REF);
    mapper->addMapping(ui->myPOTAEdit, LM::COLUMN_MY_POTA_REF);
    mapper->addMapping(ui->myIOTAEdit, LM::COLUMN_MY_IOTA);
    // The international column: its plain twin follows by the model's rules, and both export.
    mapper->addMapping(ui->mySIGEdit, LM::COLUMN_MY_SIG_INTL);
    mapper->addMapping(ui->mySIGInfoEdit, LM::COLUMN_MY_SIG_INFO_INTL);
    mapper->addMapping(ui->myRigEdit, LM::COLUMN_MY_RIG_INTL);
    mapper->addMapping(ui->myAntEdit, LM::COLUMN_MY_ANTENNA_INTL);
    mapper->addMapping(ui->myVUCCEdit, LM::COLUMN_MY_VUCC_GRIDS);
    mapper->addMapping(ui->myWWFFEdit, LM::COLUMN_MY_WWFF_REF);
    mapper->addMapping(ui->powerEdit, LM::COLUMN_TX_PWR);
    mapper->addMapping(ui->myCountyEdit, LM::COLUMN_MY_CNTY);
    mapper->addMapping(ui->myOperatorCallsignEdit, LM::COLUMN_OPERATOR);
    mapper->addMapping(ui->myDOKEdit, LM::COLUMN_MY_DARC_DOK);
    mapper->addMapping(ui->noteEdit, LM::COLUMN_NOTES_INTL);
    mapper->addMapping(ui->qslPaperSentStatusBox, LM::COLUMN_QSL_SENT);
    mapper->addMapping(ui->qslPaperReceiveStatusBox, LM::COLUMN_QSL_RCVD);
    // The received dates and statuses map onto labels. setReadOnlyMode and the change handlers
    // skip labels, so these fields are never edited here.
    mapper->addMapping(ui->qslEqslReceiveDateLabel, LM::COLUMN_EQSL_QSLRDATE);
    mapper->addMapping(ui->qslEqslSentDateEdit, LM::COLUMN_EQSL_QSLSDATE);
    mapper->addMapping(ui->qslLotwReceiveDateLabel, LM::COLUMN_LOTW_QSLRDATE);
    mapper->addMapping(ui->qslLotwSentDateEdit, LM::COLUMN_LOTW_QSLSDATE);
    mapper->addMapping(ui->qslEqslReceiveStatusLabel, LM::COLUMN_EQSL_QSL_RCVD);
    mapper->addMapping(ui->qslEqslSentStatusBox, LM::COLUMN_EQSL_QSL_SENT);
    mapper->addMapping(ui->qslLotwReceiveStatusLabel, LM::COLUMN_LOTW_QSL_RCVD);
    mapper->addMapping(ui->qslLotwSentStatusBox, LM::COLUMN_LOTW_QSL_SENT);
    // Mapped through the named "text" property instead of the widget's default user property.
    mapper->addMapping(ui->qslReceivedMsgEdit, LM::COLUMN_QSLMSG_RCVD, "text");
    mapper->addMapping(ui->qslSentMsgEdit, LM::COLUMN_QSLMSG_INTL, "text");
    mapper->addMapping(ui->qslSentViaBox, LM::COLUMN_QSL_SENT_VIA);
    mapper->addMapping(ui->qslViaEdit, LM::COLUMN_QSL_VIA);
    mapper->addMapping(ui->qslPaperReceiveDateEdit, LM::COLUMN_QSL_RDATE);
    mapper->addMapping(ui->qslPaperSentDateEdit, LM::COLUMN_QSL_SDATE);
    mapper->addMapping(ui->contestIDEdit, LM::COLUMN_CONTEST_ID);
    mapper->addMapping(ui->srxEdit, LM::COLUMN_SRX);
    mapper->addMapping(ui->srxStringEdit, LM::COLUMN_SRX_STRING);
    mapper->addMapping(ui->stxEdit, LM::COLUMN_STX);
    mapper->addMapping(ui->stxStringEdit, LM::COLUMN_STX_STRING);
}

// Walks sections 0 to kLastColumn and keeps each column's mapped widget, in column order; a column
// with no widget is skipped.
QList<QWidget *> QSODetailDialog::mappedWidgets() const
{
    QList<QWidget *> widgets;
    for (int section = 0; section <= kLastColumn; ++section) {
        if (QWidget *widget = mapper->mappedWidgetAt(section))
            widgets << widget;
    }
    return widgets;
}

void QSODetailDialog::blockMappedWidgetSignals(bool block)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << block;

    // modeEdit is unblocked after the loop even when blocking, so a mode set during the silent
    // fill still updates the submode list and the membership query.
    for (QWidget *widget : mappedWidgets())
        widget->blockSignals(block);
    // The mode keeps driving the submode list while the other fields are silent.
    ui->modeEdit->blockSignals(false);
}

void QSODetailDialog::enableWidgetChangeHandlers()
{
    TUVO_TRACE_ENTRY;

    // Each widget type gets a validation run and an orange mark on change. Labels and any type not
    // listed get neither.
    for (QWidget *widget : mappedWidgets()) {
        // The mark's connection uses the widget as its context, so it ends when the widget is
        // destroyed.
        auto mark = [widget]() { widget->setStyleSheet(QStringLiteral("color: orange;")); };
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            connect(line, &QLineEdit::textChanged, this, &QSODetailDialog::doValidation);
            connect(line, &QLineEdit::textChanged, widget, mark);
        } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
            connect(text, &QTextEdit::textChanged, this, &QSODetailDialog::doValidation);
            connect(text, &QTextEdit::textChanged, widget, mark);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget)) {
            connect(spin, &QDoubleSpinBox::valueChanged, this, &QSODetailDialog::doValidationDouble);
            connect(spin, &QDoubleSpinBox::valueChanged, widget, mark);
        } else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(widget)) {
            connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, &QSODetailDialog::doValidationDateTime);
            connect(dateTime, &QDateTimeEdit::dateTimeChanged, widget, mark);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            connect(combo, &QComboBox::currentTextChanged, this, &QSODetailDialog::doValidation);
            connect(combo, &QComboBox::currentTextChanged, widget, mark);
        } else if (auto *search = qobject_cast<SmartSearchBox *>(widget)) {
            connect(search, &SmartSearchBox::currentTextChanged, this, &QSODetailDialog::doValidation);
            connect(search, &SmartSearchBox::currentTextChanged, widget, mark);
        }
    }
}

// Index 0 is Save and 1 is Edit. Every mode test compares the button's text with these, so the
// label and the mode stay in step.
QString QSODetailDialog::getButtonText(int index) const
{
    switch (index) {
    case 0:
        return tr("&Save");
    case 1:
        return tr("&Edit");
    default:
        return QString();
    }
}

// Returns SubmitCancelled when the user declines to save invalid fields, SubmitMapperError or
// SubmitModelError when a step or the commit fails, and SubmitOK once the contact is stored and
// announced.
QSODetailDialog::SubmitError QSODetailDialog::submitAllChanges()
{
    TUVO_TRACE_ENTRY;

    // Also refreshes the yellow marks, so the question refers to what the form now shows.
    if (!doValidation()) {
        const auto answer = QMessageBox::question(
            this, tr("Validation"), tr("Yellow marked fields are invalid.<p>Nevertheless, save the changes?</p>"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return SubmitCancelled;
    }

    // No box and no credential store may run inside the transaction: the model's UPDATE is
    // announced only once it is stored.
    submitFailure.clear();
    submitWaitsForAnother = false;
    submitShowsStored = false;
    writtenRecords.clear();
    SubmitError result = SubmitOK;
    bool submitted = false;
    // Runs the mapper's submit and then the model's; the lambda's return value tells store whether
    // both steps succeeded.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this, &result, &submitted] {
        // Writes every widget value into the model's cache through setData. False means some
        // setData refused, for example an invalid locator.
        if (!mapper->submit()) {
            qCWarning(lcRuntime) << "Mapper was not submitted";
            result = SubmitMapperError;
            return false;
        }
        // Writes the cached row to the table. handleBeforeUpdate receives the record during this
        // call.
        if (!model->submit()) {
            qCWarning(lcRuntime) << "Model was not submitted";
            result = SubmitModelError;
            return false;
        }
        // Records that both steps ran, which marks a failure below as a failed commit.
        return submitted = true;
    });
    // Moved out so writtenRecords is empty again, whatever the outcome.
    QList<QSqlRecord> written;
    written.swap(writtenRecords);

    // A failed store always returns an error: the step's own error when one was set, otherwise
    // SubmitModelError.
    if (!outcome.stored) {
        // A write that could not begin (another writer, a read-only log) or a commit that
        // failed has a cause the operator can act on; a refused row keeps the general words.
        if (result == SubmitOK) {
            // reason() and busy describe why store failed; they are used only when neither step
            // set its own error.
            submitFailure = outcome.reason();
            submitWaitsForAnother = outcome.busy;
            qCWarning(lcRuntime) << "Changes not saved -" << submitFailure;
        }
        if (submitted) {
            // The commit failed (a full disk, an I/O error) after the model had read its row back
            // inside the transaction: the window shows what the log holds again.
            resetButtonPressed();
            // Set after the reset, so that tellSaveFailed adds that the window now shows the
            // stored row.
            submitShowsStored = true;
        }
        // Otherwise the edits stay in the widgets and the model's cache for another save; Reset
        // gives back the stored row.
        return result == SubmitOK ? SubmitModelError : result;
    }
    // Only now, after the commit, is each written record announced.
    for (QSqlRecord &record : written)
        emit contactUpdated(record);
    return SubmitOK;
}

// fallback is shown unchanged when store gave no reason, that is, when the mapper or the model
// refused the row.
void QSODetailDialog::tellSaveFailed(const QString &fallback)
{
    TUVO_TRACE_ENTRY;

    QString text = fallback;
    // With a reason, a second line says either to save again later (another writer was busy) or
    // that the window shows the stored row (the commit failed).
    if (!submitFailure.isEmpty()) {
        text = tr("Cannot save all changes - %1.").arg(submitFailure);
        if (submitWaitsForAnother)
            text += QLatin1Char('\n') + tr("The changes stay in the window: save them again once the other program has "
                                           "finished.");
        else if (submitShowsStored)
            text += QLatin1Char('\n') + tr("Nothing of them was stored: the window shows what the log holds.");
    }
    // SQLite's words may hold anything: shown as they are.
    QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QSODetailDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in a field must not close the dialog through the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Every other key, Escape included, keeps QDialog's handling.
    QDialog::keyPressEvent(event);
}

// Clears that widget's orange change mark.
void QSODetailDialog::resetKeyPressed(QObject *object)
{
    TUVO_TRACE_ENTRY;

    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setStyleSheet(QString());
}

// Runs inside model->submit(); row is only logged.
void QSODetailDialog::handleBeforeUpdate(int row, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    // A copy of the record as it is about to be written, held until the commit succeeds.
    writtenRecords.append(record);
}

// Returns while modeController does not exist yet. The membership query follows, since it sends
// the mode along.
void QSODetailDialog::modeChanged(const QString &)
{
    if (!modeController)
        return;
    modeController->applyCurrentMode();
    queryMemberList();
}

// The old completer is detached before replaceCompleter deletes it, so countyEdit never holds a
// deleted pointer.
void QSODetailDialog::updateCountyCompleter(int dxcc)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc;

    ui->countyEdit->setCompleter(nullptr);
    replaceCompleter(countyCompleter, Data::createCountyCompleter(dxcc, this));
    ui->countyEdit->setCompleter(countyCompleter);
}

// Labels are skipped. Text-like editors only become read-only, while other widgets are disabled.
// Entering read-only mode clears the orange marks; leaving it keeps them.
void QSODetailDialog::setReadOnlyMode(bool readOnly)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << readOnly;

    for (QWidget *widget : mappedWidgets()) {
        if (qobject_cast<QLabel *>(widget))
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(widget))
            line->setReadOnly(readOnly);
        else if (auto *text = qobject_cast<QTextEdit *>(widget))
            text->setReadOnly(readOnly);
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(widget))
            spin->setReadOnly(readOnly);
        else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(widget))
            dateTime->setReadOnly(readOnly);
        else
            widget->setEnabled(!readOnly);
        if (readOnly)
            widget->setStyleSheet(QString());
    }

    // Unless propagation is SAT, the sat mode and name are cleared and disabled in either mode;
    // the clearing changes only the widgets until a save writes them. With SAT, only the name edit
    // is enabled here, while the sat mode box keeps the state the loop gave it.
    if (Data::instance()->propagationModeIDToText(QStringLiteral("SAT")) != ui->propagationModeEdit->currentText()) {
        ui->satModeEdit->setCurrentIndex(-1);
        ui->satNameEdit->clear();
        ui->satModeEdit->setEnabled(false);
        ui->satNameEdit->setEnabled(false);
    } else {
        ui->satNameEdit->setEnabled(true);
    }

    editButton->setText(getButtonText(readOnly ? 1 : 0));
    ui->timeLockButton->setEnabled(!readOnly);
    ui->freqLockButton->setEnabled(!readOnly);
    resetButton->setEnabled(!readOnly);
    // Lookup needs edit mode and an active callbook.
    lookupButton->setEnabled(!readOnly && callbookManager.isActive());
    // The eQSL picture button is only ever disabled here, when the status label's originvalue
    // property is not Y.
    if (ui->qslEqslReceiveStatusLabel->property("originvalue").toString() != QLatin1String("Y"))
        ui->qslEqslPicButton->setEnabled(false);
    setWindowTitle(readOnly ? tr("QSO Detail") : tr("Edit QSO"));
}

// Acts as Save while editing and as Edit otherwise.
void QSODetailDialog::editButtonPressed()
{
    TUVO_TRACE_ENTRY;

    if (editButton->text() == getButtonText(0)) {
        switch (submitAllChanges()) {
        case SubmitOK:
            // Only a successful save returns to read-only mode; after a failure the edits stay on
            // screen in edit mode.
            setReadOnlyMode(true);
            break;
        case SubmitCancelled:
            break;
        case SubmitMapperError:
        case SubmitModelError:
            tellSaveFailed(tr("Cannot save all changes - try to reset all changes"));
            break;
        }
        return;
    }

    setReadOnlyMode(false);
    updateCountyCompleter(ui->countryBox->currentData(1).toInt());
    // Lock differences are taken on entering edit mode. For example, on 12:00:00 and off 12:05:00
    // give timeLockDiff 300000 ms, and TX 14.074 with RX 14.070 gives freqLockDiff 0.004.
    timeLockDiff = ui->dateTimeOnEdit->dateTime().msecsTo(ui->dateTimeOffEdit->dateTime());
    freqLockDiff = ui->freqTXEdit->value() - ui->freqRXEdit->value();
}

// While editing, OK asks before saving. Declining either this question or the invalid-fields
// question still closes the dialog, with nothing saved.
void QSODetailDialog::accept()
{
    TUVO_TRACE_ENTRY;

    if (editButton->text() == getButtonText(0)) {
        const auto answer = QMessageBox::question(this, tr("Submit changes"), tr("Really submit all changes?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes) {
            const SubmitError result = submitAllChanges();
            if (result == SubmitMapperError || result == SubmitModelError) {
                // The edits were not written: keep them on screen, in edit mode, as Save does.
                tellSaveFailed(tr("Cannot save all changes - internal error"));
                return;
            }
        }
    }
    // Drops a pending callbook query before closing.
    callbookManager.abortQuery();
    done(QDialog::Accepted);
}

// Also runs as the recovery step after a failed commit in submitAllChanges.
void QSODetailDialog::resetButtonPressed()
{
    TUVO_TRACE_ENTRY;

    blockMappedWidgetSignals(true);
    // Edits of a save that failed are still in the model's cache, and a commit that failed left
    // the row as it was read inside it: the stored row comes back.
    model->revertAll();
    // selectRow(0) reads the single filtered row from the database again. A failure is only
    // logged, and the mapper then shows what the cache holds.
    if (!model->selectRow(0))
        qCWarning(lcRuntime) << "Cannot read the contact again -" << model->lastError().text();
    // Copies the model's values back into every mapped widget.
    mapper->revert();
    blockMappedWidgetSignals(false);
    queryMemberList();
    // Read-only mode clears the orange marks; membership and validation then follow the restored
    // values.
    setReadOnlyMode(true);
    doValidation();
}

void QSODetailDialog::setStaticMapTime(const QDateTime &dateTime)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dateTime;

    mapController->setStaticMapTime(dateTime);
}

// Waiting starts the movie, whose frames replace the icon; idle stops it and restores the search
// icon.
void QSODetailDialog::lookupButtonWaitingStyle(bool waiting)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << waiting;

    if (waiting) {
        lookupButtonMovie->start();
    } else {
        lookupButtonMovie->stop();
        lookupButton->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-search-24px.svg")));
    }
}

// Redraws the DX point with the current callsign text and the new locator.
void QSODetailDialog::DXGridChanged(const QString &grid)
{
    TUVO_TRACE_ENTRY;
    drawDXOnMap(ui->callsignEdit->text(), Gridsquare::mapDisplayGrid(grid));
}

void QSODetailDialog::myGridChanged(const QString &grid)
{
    TUVO_TRACE_ENTRY;
    drawMyQTHOnMap(ui->myCallsignEdit->text(), Gridsquare::mapDisplayGrid(grid));
}

void QSODetailDialog::drawDXOnMap(const QString &callsign, const Gridsquare &grid)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign
                      << QStringLiteral("Gridsquare: grid[%1]; valid[%2]; lat[%3]; lon[%4]")
                             .arg(grid.getGrid())
                             .arg(grid.isValid())
                             .arg(grid.getLatitude())
                             .arg(grid.getLongitude());

    // An invalid grid draws nothing and leaves the previous layers as they were.
    if (!grid.isValid())
        return;

    // The page shows labels as plain text and a line feed as a line break.
    QString label = callsign;
    // The distance and the path use the own locator as the form shows it, not the stored one.
    const Gridsquare myGrid = Gridsquare::mapDisplayGrid(ui->myGridEdit->text());
    double distanceKm = 0.0;
    if (grid.distanceTo(myGrid, distanceKm)) {
        QString unit;
        const double distance = Gridsquare::distance2localeUnitDistance(distanceKm, unit, locale);
        // Rounded to whole units, so 1234.6 is shown as 1235; the unit text comes from
        // distance2localeUnitDistance.
        label += QStringLiteral("\n%1 %2").arg(QString::number(distance, 'f', 0), unit);
    }

    MapPoint point;
    point.label = label;
    point.coordinate = {grid.getLatitude(), grid.getLongitude()};
    point.icon = QStringLiteral("yellowIcon");

    QList<MapPath> paths;
    if (myGrid.isValid()) {
        // Over the date line rather than around the whole map.
        const double difference = point.coordinate.lng - myGrid.getLongitude();
        // For example, own longitude 170 and DX -170 differ by -340, so the DX point moves to 190
        // and the path crosses the date line instead of spanning 340 degrees.
        if (difference > 180.0)
            point.coordinate.lng -= 360.0;
        else if (difference < -180.0)
            point.coordinate.lng += 360.0;
        MapPath path;
        path.from = {myGrid.getLatitude(), myGrid.getLongitude()};
        path.to = point.coordinate;
        paths << path;
    }

    // Layers are cleared, the point and path drawn, then the grid layer redrawn, in that order.
    mapController->clearGridLayers();
    mapController->drawPoints({point});
    mapController->drawShortPaths(paths);
    mapController->redrawGridLayer();
    // Zoom level 6 on the DX point.
    mapController->flyToPoint(point, 6);
}

// Own station: a home icon, no distance and no path.
void QSODetailDialog::drawMyQTHOnMap(const QString &callsign, const Gridsquare &grid)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign
                      << QStringLiteral("Gridsquare: grid[%1]; valid[%2]; lat[%3]; lon[%4]")
                             .arg(grid.getGrid())
                             .arg(grid.isValid())
                             .arg(grid.getLatitude())
                             .arg(grid.getLongitude());

    if (!grid.isValid())
        return;

    MapPoint point;
    point.label = callsign;
    point.coordinate = {grid.getLatitude(), grid.getLongitude()};
    point.icon = QStringLiteral("homeIcon");
    mapController->clearGridLayers();
    mapController->drawHomePoints({point});
    mapController->redrawGridLayer();
}

void QSODetailDialog::mapLoaded()
{
    TUVO_TRACE_ENTRY;

    const QPalette palette = this->palette();
    // Dark when the window background is darker than its text, for example lightness 40 against
    // 230.
    const bool dark = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
    mapController->setDarkTheme(dark);
}

void QSODetailDialog::showPaperButton()
{
    TUVO_TRACE_ENTRY;

    // Uses the record as the dialog was opened, not the values in the form.
    PaperQSLDialog dialog(*editedRecord);
    dialog.exec();
}

void QSODetailDialog::showEQSLButton()
{
    TUVO_TRACE_ENTRY;

    // A range of 0 to 0 shows a busy indicator; the dialog is modal over this window.
    auto *progress = new QProgressDialog(tr("Downloading eQSL Image"), tr("Cancel"), 0, 0, this);
    progress->setWindowModality(Qt::WindowModal);
    progress->setRange(0, 0);
    progress->setAutoClose(true);
    progress->show();

    // Each outcome, whether found, error or cancel, schedules the downloader's deletion.
    auto *downloader = new EQSLQSLDownloader(progress);
    connect(downloader, &EQSLQSLDownloader::QSLImageFound, this, [progress, downloader](const QString &path) {
        // done(0) closes the progress dialog; the image opens in the desktop's default viewer for
        // local files.
        progress->done(0);
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        downloader->deleteLater();
    });
    connect(downloader, &EQSLQSLDownloader::QSLImageError, this, [this, progress, downloader](const QString &error) {
        progress->done(1);
        // The service's own words: shown as they are, never as markup.
        QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), tr("eQSL Download Image failed: ") + error,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        downloader->deleteLater();
    });
    // The downloader is the context, so a cancel after it is gone reaches nothing.
    connect(progress, &QProgressDialog::canceled, downloader, [downloader]() {
        qCDebug(lcRuntime) << "Operation canceled";
        downloader->abortDownload();
        downloader->deleteLater();
    });
    // Requests the image for the record as opened.
    downloader->getQSLImage(*editedRecord);
}

// Validation, the fields' reactions to each other, and the callbook and club lookups; the
// constructor connects the form's widgets to these slots.

bool QSODetailDialog::highlightInvalid(QLabel *label, bool broken, const QString &message)
{
    qCDebug(lcParams) << label->objectName() << broken << message;

    // One warning line per message. A message already present is not added twice, and clearing
    // removes only its own line, so several rules can share one label.
    const QString line = tr("<b>Warning: </b>") + message + QStringLiteral("<br>");
    QString toolTip = label->toolTip();
    if (broken) {
        if (!toolTip.contains(message))
            toolTip += line;
    } else {
        toolTip.remove(line);
    }
    // Yellow while any warning remains. For example, two rules failing on a label give two lines,
    // and when one of them passes, only the other stays.
    label->setStyleSheet(toolTip.isEmpty() ? QString()
                                           : QStringLiteral("color: black; border-radius: 5px; background: yellow;"));
    label->setToolTip(toolTip);
    // True when the rule holds.
    return !broken;
}

// Every rule runs even after one fails, so every label gets marked; the result is true only when
// none broke.
bool QSODetailDialog::doValidation()
{
    TUVO_TRACE_ENTRY;

    // Every run starts from clean tool tips, whatever else put one on a label.
    for (QLabel *label : findChildren<QLabel *>())
        label->setToolTip(QString());

    // The expected values come from the reference lists (entity, summit and park names).
    auto expecting = [](const QString &lead, const QString &value, bool blank) {
        // blank puts a space after the opening bold tag. The value is HTML-escaped because the
        // tool tip is read as markup.
        return lead + (blank ? QStringLiteral("<b> ") : QStringLiteral("<b>")) + value.toHtmlEscaped()
               + QStringLiteral("</b>");
    };
    auto acceptable = [](QLineEdit *edit) { return edit->hasAcceptableInput(); };

    bool allValid = true;
    auto rule = [&](QLabel *label, bool broken, const QString &message) {
        // highlightInvalid is called first, so it still runs once allValid is already false.
        allValid = highlightInvalid(label, broken, message) && allValid;
    };

    Data *data = Data::instance();
    const double freqTX = ui->freqTXEdit->value();
    const double freqRX = ui->freqRXEdit->value();
    const Band bandTX = BandPlan::freq2Band(freqTX);
    const Band bandRX = BandPlan::freq2Band(freqRX);
    // No TX means a TX frequency of 0 with the TX band combo at index 0.
    const bool noTX = freqTX == 0.0 && ui->bandTXCombo->currentIndex() == 0;

    // 1-7: presence and format of the contact's own fields.
    rule(ui->callsignLabel, ui->callsignEdit->text().isEmpty(), tr("DX Callsign must not be empty"));
    rule(ui->callsignLabel, !ui->callsignEdit->text().isEmpty() && !acceptable(ui->callsignEdit),
         tr("DX callsign has an incorrect format"));
    rule(ui->freqTXLabel, noTX, tr("TX Frequency or Band must be filled"));
    // Checked only with a TX frequency set. A frequency that freq2Band places in no band gives an
    // empty name, shown as OOB.
    rule(ui->bandLabel, freqTX != 0.0 && ui->bandTXCombo->currentText() != bandTX.name,
         expecting(tr("TX Band should be "), bandTX.name.isEmpty() ? QStringLiteral("OOB") : bandTX.name, false));
    rule(ui->bandLabel, noTX, tr("TX Frequency or Band must be filled"));
    rule(ui->bandLabel, freqRX != 0.0 && ui->bandRXCombo->currentText() != bandRX.name,
         expecting(tr("RX Band should be "), bandRX.name.isEmpty() ? QStringLiteral("OOB") : bandRX.name, false));
    rule(ui->gridLabel, !ui->gridEdit->text().isEmpty() && !acceptable(ui->gridEdit),
         tr("DX Grid has an incorrect format"));

    // 8-14: what the DX callsign and the frequencies imply.
    const QDateTime start = ui->dateTimeOnEdit->dateTime();
    // Entity for the callsign at the contact's start time. dxcc 0 means none was found and skips
    // the four entity rules.
    const DxccEntity dx = data->lookupDxccClublog(ui->callsignEdit->text(), start);
    const bool dxFound = dx.dxcc != 0;
    // Entity names are translated in the DBStrings context, so they can be compared with the box's
    // translated texts.
    const QString dxCountry = QCoreApplication::translate("DBStrings", dx.country.toUtf8().constData());
    rule(ui->countryLabel, dxFound && ui->countryBox->currentText() != dxCountry,
         expecting(tr("Based on callsign, DXCC Country is different from the entered value - expecting "), dxCountry,
                   true));
    rule(ui->contLabel, dxFound && ui->contEdit->currentText() != dx.cont,
         expecting(tr("Based on callsign, DXCC Continent is different from the entered value - expecting "), dx.cont,
                   true));
    rule(ui->ituLabel, dxFound && ui->ituEdit->text() != QString::number(dx.ituz),
         expecting(tr("Based on callsign, DXCC ITU is different from the entered value - expecting "),
                   QString::number(dx.ituz), true));
    rule(ui->cqLabel, dxFound && ui->cqEdit->text() != QString::number(dx.cqz),
         expecting(tr("Based on callsign, DXCC CQZ is different from the entered value - expecting "),
                   QString::number(dx.cqz), true));
    rule(ui->vuccLabel, !ui->vuccEdit->text().isEmpty() && !acceptable(ui->vuccEdit), tr("VUCC has an incorrect format"));
    // The expected sat mode joins the TX and RX band designators and is empty when either band has
    // none.
    const QString expectedSatMode = bandTX.satDesignator.isEmpty() || bandRX.satDesignator.isEmpty()
                                        ? QString()
                                        : bandTX.satDesignator + bandRX.satDesignator;
    // Checked only when a sat mode at index 1 or above is chosen.
    rule(ui->satModeLabel,
         ui->satModeEdit->currentIndex() >= 1 && data->satModeTextToID(ui->satModeEdit->currentText()) != expectedSatMode,
         expecting(tr("Based on Frequencies, Sat Mode should be "),
                   expectedSatMode.isEmpty() ? tr("blank") : expectedSatMode, false));
    rule(ui->satNameLabel,
         data->propagationModeTextToID(ui->propagationModeEdit->currentText()) == QLatin1String("SAT")
             && ui->satNameEdit->text().isEmpty(),
         tr("Sat name must not be empty"));

    // 15-21: the own station.
    const DxccEntity own = data->lookupDxccClublog(ui->myCallsignEdit->text(), start);
    const bool ownFound = own.dxcc != 0;
    const QString ownCountry = QCoreApplication::translate("DBStrings", own.country.toUtf8().constData());
    rule(ui->myCallsignLabel, ui->myCallsignEdit->text().isEmpty(), tr("Own Callsign must not be empty"));
    rule(ui->myCallsignLabel, !ui->myCallsignEdit->text().isEmpty() && !acceptable(ui->myCallsignEdit),
         tr("Own callsign has an incorrect format"));
    rule(ui->myGridLabel, !ui->myGridEdit->text().isEmpty() && !acceptable(ui->myGridEdit),
         tr("Own Grid has an incorrect format"));
    rule(ui->myVUCCLabel, !ui->myVUCCEdit->text().isEmpty() && !acceptable(ui->myVUCCEdit),
         tr("Own VUCC Grids have an incorrect format"));
    rule(ui->myITULabel, ownFound && ui->myITUEdit->text() != QString::number(own.ituz),
         expecting(tr("Based on own callsign, own DXCC ITU is different from the entered value - expecting "),
                   QString::number(own.ituz), true));
    rule(ui->myCQLabel, ownFound && ui->myCQEdit->text() != QString::number(own.cqz),
         expecting(tr("Based on own callsign, own DXCC CQZ is different from the entered value - expecting "),
                   QString::number(own.cqz), true));
    rule(ui->myCountryLabel, ownFound && ui->myCountryBox->currentText() != ownCountry,
         expecting(tr("Based on own callsign, own DXCC Country is different from the entered value - expecting "),
                   ownCountry, true));

    // 22-29: summits and parks against QTH and grid, ignoring letter case.
    auto referenceRules = [&](QLineEdit *sotaEdit, QLineEdit *potaEdit, QLineEdit *qthEdit, QLineEdit *gridEdit,
                              QLabel *qthLabel, QLabel *gridLabel, bool mine) {
        // An empty reference skips the lookup. A summit or park counts only when its code matches
        // ignoring case and it has a name, as in summitAltitude.
        const SOTAEntity summit = sotaEdit->text().isEmpty() ? SOTAEntity() : data->lookupSOTA(sotaEdit->text());
        const POTAEntity park = potaEdit->text().isEmpty() ? POTAEntity() : data->lookupPOTA(potaEdit->text());
        const bool summitMatches =
            summit.summitCode.toUpper() == sotaEdit->text().toUpper() && !summit.summitName.isEmpty();
        const bool parkMatches = park.reference.toUpper() == potaEdit->text().toUpper() && !park.name.isEmpty();
        const QString qth = qthEdit->text().toUpper();
        const QString grid = gridEdit->text().toUpper();

        // Summit and park rules share the QTH and grid labels, so with both references matching,
        // both warnings can appear; the texts compare upper-cased.
        rule(qthLabel, summitMatches && qth != summit.summitName.toUpper(),
             expecting(mine ? tr("Based on SOTA Summit, my QTH does not match SOTA Summit Name - expecting ")
                            : tr("Based on SOTA Summit, QTH does not match SOTA Summit Name - expecting "),
                       summit.summitName, true));
        // The summit's grid is built from its coordinates and the park's from its stored locator;
        // an invalid one skips that grid rule.
        const Gridsquare summitGrid(summit.latitude, summit.longitude);
        rule(gridLabel, summitMatches && summitGrid.isValid() && grid != summitGrid.getGrid().toUpper(),
             expecting(mine ? tr("Based on SOTA Summit, my Grid does not match SOTA Grid - expecting ")
                            : tr("Based on SOTA Summit, Grid does not match SOTA Grid - expecting "),
                       summitGrid.getGrid(), true));
        rule(qthLabel, parkMatches && qth != park.name.toUpper(),
             expecting(mine ? tr("Based on POTA record, my QTH does not match POTA Name - expecting ")
                            : tr("Based on POTA record, QTH does not match POTA Name - expecting "),
                       park.name, true));
        const Gridsquare parkGrid(park.grid);
        rule(gridLabel, parkMatches && parkGrid.isValid() && grid != parkGrid.getGrid().toUpper(),
             expecting(mine ? tr("Based on POTA record, my Grid does not match POTA Grid - expecting ")
                            : tr("Based on POTA record, Grid does not match POTA Grid - expecting "),
                       parkGrid.getGrid(), true));
    };
    referenceRules(ui->sotaEdit, ui->potaEdit, ui->qthEdit, ui->gridEdit, ui->qthLabel, ui->gridLabel, false);
    referenceRules(ui->mySOTAEdit, ui->myPOTAEdit, ui->myQTHEdit, ui->myGridEdit, ui->myQTHLabel, ui->myGridLabel, true);

    // 30-35: a sent date and its status must agree.
    auto sentRules = [&](QDateEdit *date, QComboBox *status, QLabel *label, const QString &noMessage,
                         const QString &yesMessage) {
        // The editor's minimum date stands for no date. A status code N with a date, or Y without
        // one, warns on the header label.
        const bool dateSet = date->date() != date->minimumDate();
        const QString code = status->currentData(Qt::UserRole).toString();
        rule(label, dateSet && code == QLatin1String("N"), noMessage);
        rule(label, !dateSet && code == QLatin1String("Y"), yesMessage);
    };
    sentRules(ui->qslLotwSentDateEdit, ui->qslLotwSentStatusBox, ui->lotwHeaderLabel,
              tr("LoTW Sent Status to <b>No</b> does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 "
                 "to leave the date field blank"),
              tr("Date should be present for LoTW Sent Status <b>Yes</b>"));
    sentRules(ui->qslEqslSentDateEdit, ui->qslEqslSentStatusBox, ui->eqslHeaderLabel,
              tr("eQSL Sent Status to <b>No</b> does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 "
                 "to leave the date field blank"),
              tr("Date should be present for eQSL Sent Status <b>Yes</b>"));
    sentRules(ui->qslPaperSentDateEdit, ui->qslPaperSentStatusBox, ui->qslSentLabel,
              tr("Paper Sent Status to <b>No</b> does not make any sense if QSL Sent Date is set. Set Date to 1.1.1900 "
                 "to leave the date field blank"),
              tr("Date should be present for Paper Sent Status <b>Yes</b>"));

    qCDebug(lcRuntime) << "Validation result: " << allValid;
    return allValid;
}

// Signal adapter: drops the argument and runs the full validation.
void QSODetailDialog::doValidationDateTime(const QDateTime &)
{
    doValidation();
}

void QSODetailDialog::doValidationDouble(double)
{
    doValidation();
}

namespace {
// The same orange mark that enableWidgetChangeHandlers sets, applied here to fields that were
// moved with their signals blocked.
const QString kChanged = QStringLiteral("color: orange;");

// A reference completer only from the third character: shorter prefixes match too much.
void attachFromThirdCharacter(QLineEdit *edit, QCompleter *completer, const QString &text)
{
    // For example, "DL" detaches the completer and "DL/" attaches it; deleting back below three
    // characters detaches it again.
    edit->setCompleter(text.size() < 3 ? nullptr : completer);
}
} // namespace

void QSODetailDialog::dateTimeOnChanged(const QDateTime &dateTime)
{
    TUVO_TRACE_ENTRY;

    // The partner is moved silently so that the reactions never chain; its mark is set here.
    const QSignalBlocker blocker(ui->dateTimeOffEdit);
    // Locked: off follows at the fixed difference, so with a 5-minute lock, on moved to 13:00 puts
    // off at 13:05. Unlocked: off is pulled forward only when it would precede on.
    if (ui->timeLockButton->isChecked()) {
        ui->dateTimeOffEdit->setDateTime(dateTime.addMSecs(timeLockDiff));
        ui->dateTimeOffEdit->setStyleSheet(kChanged);
    } else if (ui->dateTimeOffEdit->dateTime() < dateTime) {
        ui->dateTimeOffEdit->setDateTime(dateTime);
        ui->dateTimeOffEdit->setStyleSheet(kChanged);
    }
}

void QSODetailDialog::dateTimeOffChanged(const QDateTime &dateTime)
{
    TUVO_TRACE_ENTRY;

    const QSignalBlocker blocker(ui->dateTimeOnEdit);
    // Mirror of dateTimeOnChanged: locked, on moves back by the difference; unlocked, on is pulled
    // back only when it would follow off.
    if (ui->timeLockButton->isChecked()) {
        ui->dateTimeOnEdit->setDateTime(dateTime.addMSecs(-timeLockDiff));
        ui->dateTimeOnEdit->setStyleSheet(kChanged);
    } else if (ui->dateTimeOnEdit->dateTime() > dateTime) {
        ui->dateTimeOnEdit->setDateTime(dateTime);
        ui->dateTimeOnEdit->setStyleSheet(kChanged);
    }
}

void QSODetailDialog::timeLockToggled(bool checked)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << checked;

    // Unchecking keeps the last difference; checking takes it again from the form.
    if (!checked)
        return;
    const QDateTime start = ui->dateTimeOnEdit->dateTime();
    // An off time before on is raised to on, which gives a difference of 0.
    if (ui->dateTimeOffEdit->dateTime() < start) {
        const QSignalBlocker blocker(ui->dateTimeOffEdit);
        ui->dateTimeOffEdit->setDateTime(start);
        timeLockDiff = 0;
    } else {
        timeLockDiff = start.msecsTo(ui->dateTimeOffEdit->dateTime());
    }
}

void QSODetailDialog::freqRXChanged(double)
{
    TUVO_TRACE_ENTRY;

    const QSignalBlocker blocker(ui->freqTXEdit);
    // For example, RX 7.050 with a difference of 0.010 sets TX to 7.060; a negative result is
    // clamped to 0.
    if (ui->freqLockButton->isChecked()) {
        const double tx = ui->freqRXEdit->value() + freqLockDiff;
        ui->freqTXEdit->setValue(tx < 0.0 ? 0.0 : tx);
        ui->freqTXEdit->setStyleSheet(kChanged);
    }
}

void QSODetailDialog::freqTXChanged(double)
{
    TUVO_TRACE_ENTRY;

    const QSignalBlocker blocker(ui->freqRXEdit);
    // No receive frequency stays none.
    if (ui->freqLockButton->isChecked() && ui->freqRXEdit->value() != 0.0) {
        // For example, TX 7.060 with a difference of 0.010 sets RX to 7.050, clamped at 0.
        const double rx = ui->freqTXEdit->value() - freqLockDiff;
        ui->freqRXEdit->setValue(rx < 0.0 ? 0.0 : rx);
        ui->freqRXEdit->setStyleSheet(kChanged);
    }
}

void QSODetailDialog::freqLockToggled(bool checked)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << checked;

    // For example, TX 145.800 with RX 145.200 gives 0.6.
    if (checked)
        freqLockDiff = ui->freqTXEdit->value() - ui->freqRXEdit->value();
}

void QSODetailDialog::propagationModeChanged(const QString &propagationMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << propagationMode;

    // Compared by the displayed text of SAT's propagation mode.
    if (propagationMode == Data::instance()->propagationModeIDToText(QStringLiteral("SAT"))) {
        ui->satModeEdit->setEnabled(true);
        ui->satNameEdit->setEnabled(true);
    } else {
        // Leaving SAT clears the sat mode and name in the widgets, as setReadOnlyMode does.
        ui->satModeEdit->setCurrentIndex(-1);
        ui->satNameEdit->clear();
        ui->satModeEdit->setEnabled(false);
        ui->satNameEdit->setEnabled(false);
    }
}

void QSODetailDialog::sotaChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->sotaEdit, sotaCompleter, reference);
}

void QSODetailDialog::potaChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->potaEdit, potaCompleter, reference);
}

void QSODetailDialog::wwffChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->wwffEdit, wwffCompleter, reference);
}

void QSODetailDialog::mySotaChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->mySOTAEdit, mySotaCompleter, reference);
}

void QSODetailDialog::myPOTAChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->myPOTAEdit, myPotaCompleter, reference);
}

void QSODetailDialog::myWWFFChanged(const QString &reference)
{
    attachFromThirdCharacter(ui->myWWFFEdit, myWwffCompleter, reference);
}

void QSODetailDialog::callsignChanged(const QString &)
{
    TUVO_TRACE_ENTRY;
    refreshDXStatTabs();
}

void QSODetailDialog::refreshDXStatTabs()
{
    TUVO_TRACE_ENTRY;

    // The entity table keeps the stored contact's entity; the station table follows the form.
    // An entity the Club Log tables lack (all of them before their first download) is looked
    // for in the country file, as the country picker lists it.
    const int storedDxcc = editedRecord->value(QStringLiteral("dxcc")).toInt();
    DxccEntity entity = Data::instance()->lookupDxccIDClublog(storedDxcc);
    if (entity.dxcc == 0)
        entity = Data::instance()->lookupDxccIDOSKV(storedDxcc);
    // Band from the TX frequency widget; both tables receive it.
    const Band band = BandPlan::freq2Band(ui->freqTXEdit->value());
    ui->dxccTableWidget->setDxcc(entity.dxcc, band);
    ui->stationTableWidget->setDxCallsign(ui->callsignEdit->text(), band);
}

void QSODetailDialog::lookupButtonPressed()
{
    TUVO_TRACE_ENTRY;

    callbookLookupStart();
    callbookManager.queryCallsign(ui->callsignEdit->text());
}

// All buttons stay off while a query runs. Each of the four callbook outcomes calls
// callbookLookupFinished.
void QSODetailDialog::callbookLookupStart()
{
    editButton->setEnabled(false);
    resetButton->setEnabled(false);
    lookupButton->setEnabled(false);
    lookupButtonWaitingStyle(true);
}

void QSODetailDialog::callbookLookupFinished()
{
    editButton->setEnabled(true);
    resetButton->setEnabled(true);
    lookupButton->setEnabled(true);
    lookupButtonWaitingStyle(false);
}

void QSODetailDialog::callsignFound(const CallbookResponseData &data)
{
    TUVO_TRACE_ENTRY;

    callbookLookupFinished();

    // NewContactEditLine gets a plain setText; other edits also move the cursor to the start, so a
    // long value shows its beginning.
    auto write = [](QLineEdit *edit, const QString &value) {
        if (auto *line = qobject_cast<NewContactEditLine *>(edit)) {
            line->setText(value);
        } else {
            edit->setText(value);
            edit->setCursorPosition(0);
        }
    };

    const QString fullName = QStringLiteral("%1 %2").arg(data.fname, data.lname);
    const QString name = ui->nameEdit->text();
    // A name the operator typed stays unless one of the callbook's forms contains it.
    if (name.isEmpty() || data.name_fmt.contains(name) || fullName.contains(name) || data.nick.contains(name)) {
        // Preference order: the formatted name, then first and last name, then the nickname. The
        // full name always holds a space, even with empty parts.
        if (!data.name_fmt.isEmpty())
            write(ui->nameEdit, data.name_fmt);
        else if (!data.fname.isEmpty() || !data.lname.isEmpty())
            write(ui->nameEdit, fullName);
        else
            write(ui->nameEdit, data.nick);
    }
    // A shorter locator is refined to the callbook's longer one.
    if (ui->gridEdit->text().isEmpty() || data.gridsquare.contains(ui->gridEdit->text()))
        write(ui->gridEdit, data.gridsquare);
    // The QTH is likewise replaced only when empty or contained in the callbook's QTH.
    if (ui->qthEdit->text().isEmpty() || data.qth.contains(ui->qthEdit->text()))
        write(ui->qthEdit, data.qth);

    // These fields are filled only when empty and never overwrite a typed value.
    const QList<QPair<QLineEdit *, QString>> emptyOnly = {
        {ui->dokEdit, data.dok},       {ui->iotaEdit, data.iota},   {ui->emailEdit, data.email},
        {ui->countyEdit, data.county}, {ui->qslViaEdit, data.qsl_via}, {ui->urlEdit, data.url},
        {ui->stateEdit, data.us_state}, {ui->ituEdit, data.ituz},   {ui->cqEdit, data.cqz},
    };
    for (const auto &field : emptyOnly) {
        if (field.first->text().isEmpty())
            write(field.first, field.second);
    }
}

void QSODetailDialog::callsignNotFound(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    callbookLookupFinished();
}

void QSODetailDialog::callbookLoginFailed(const QString &callbookString)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbookString;

    callbookLookupFinished();
}

void QSODetailDialog::callbookError(const QString &error)
{
    TUVO_TRACE_ENTRY;

    callbookLookupFinished();
    // The callbook's text is shown as it is, never as markup.
    QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), tr("Callbook error: ") + error, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QSODetailDialog::callsignEditFinished()
{
    TUVO_TRACE_ENTRY;
    queryMemberList();
}

void QSODetailDialog::queryMemberList()
{
    TUVO_TRACE_ENTRY;

    const QString callsign = ui->callsignEdit->text();
    // Callsigns of two characters or fewer are not queried.
    if (callsign.size() <= 2)
        return;
    // The band comes from the TX frequency and is sent along with the mode text.
    MembershipQE::instance()->asyncQueryDetails(callsign, BandPlan::freq2Band(ui->freqTXEdit->value()).name,
                                                ui->modeEdit->currentText());
}

void QSODetailDialog::clubQueryResult(const QString &callsign, QMap<QString, ClubStatusQuery::ClubInfo> clubs)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // Results for any other callsign, such as an earlier query's, are dropped; the comparison is
    // against the upper-cased edit text.
    if (callsign != ui->callsignEdit->text().toUpper())
        return;

    QString toolTip = QStringLiteral("<qt><b>%1</b><table cellspacing='2' cellpadding='0'>").arg(tr("Member").toHtmlEscaped());
    QString memberLine;
    for (auto it = clubs.cbegin(); it != clubs.cend(); ++it) {
        // An invalid or fully transparent status colour leaves the club id uncoloured.
        const QColor colour = Data::statusToColor(static_cast<DxccStatus>(int(it.value().status)), false, QColor());
        // Club ids and member numbers are escaped because both are placed into markup.
        const QString id = it.key().toHtmlEscaped();
        const QString club = colour.isValid() && colour.alpha() > 0
                                 ? QStringLiteral("<font color='%1'>%2</font>").arg(Data::colorToHTMLColor(colour), id)
                                 : id;
        memberLine += QStringLiteral("%1&nbsp;&nbsp;&nbsp;").arg(club);
        toolTip += QStringLiteral("<tr><td>%1</td>").arg(club);
        if (!it.value().memberId.isEmpty())
            toolTip += QStringLiteral("<td>&nbsp;&nbsp;#%1</td>").arg(it.value().memberId.toHtmlEscaped());
        toolTip += QStringLiteral("</tr>");
    }
    toolTip += QStringLiteral("</table></qt>");
    // No clubs gives an empty tool tip and an empty member line.
    ui->memberListLabel->setToolTip(clubs.isEmpty() ? QString() : toolTip);
    ui->memberListLabel->setText(memberLine);
}

#include "moc_qsodetaildialog.cpp"
