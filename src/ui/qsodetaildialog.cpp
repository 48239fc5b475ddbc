#include "ui/qsodetaildialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlTableModel>
#include <QStringListModel>
#include <QTextEdit>

#include "core/debuglog.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "models/sqllistmodel.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/smartsearchbox.h"
#include "ui/modeselectioncontroller.h"
#include "ui/qsoeditmapperdelegate.h"
#include "ui_qsodetaildialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.qsodetaildialog")

namespace {

using LM = LogbookModel;

enum class StoreGroup
{
    UpperCase,
    ZeroIsNull,
    Plain,   // accents removed
};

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
    return twins.value(column, -1);
}

// The summit's altitude in metres, or NULL when the list does not know the reference.
QVariant summitAltitude(const QString &reference)
{
    const SOTAEntity summit = Data::instance()->lookupSOTA(reference);
    if (summit.summitCode.toUpper() == reference.toUpper() && !summit.summitName.isEmpty())
        return summit.altm;
    return QVariant();
}

// Distance in km between two locators, NULL when either gives none.
QVariant locatorDistance(const Gridsquare &from, const QString &to)
{
    double distanceKm = 0.0;
    if (from.distanceTo(Gridsquare(to), distanceKm))
        return distanceKm;
    return QVariant();
}

const int kLastColumn = LM::COLUMN_EQSL_AG;

} // namespace

// ---------------------------------------------------------------------------------------------

QSODetailDialog::LogbookModelPrivate::LogbookModelPrivate(QObject *parent, QSqlDatabase db)
    : LogbookModel(parent, db)
{
    setTable(QStringLiteral("contacts"));
    setEditStrategy(QSqlTableModel::OnRowChange);
}

QVariant QSODetailDialog::LogbookModelPrivate::data(const QModelIndex &index, int role) const
{
    return QSqlTableModel::data(index, role);
}

bool QSODetailDialog::LogbookModelPrivate::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole)
        return true;
    if (!index.isValid())
        return false;

    const int column = index.column();
    const QString text = value.toString();
    auto dependent = [&](int dependentColumn) { return index.sibling(index.row(), dependentColumn); };

    // The column that depends on the edited one goes first.
    bool dependentOk = true;
    switch (column) {
    case LM::COLUMN_CALLSIGN: {
        const QString prefix = Callsign(text).getWPXPrefix();
        if (!prefix.isEmpty())
            dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_PFX), prefix, Qt::EditRole);
        break;
    }
    case LM::COLUMN_GRIDSQUARE:
    case LM::COLUMN_MY_GRIDSQUARE: {
        QVariant distance;
        if (!text.isEmpty()) {
            const Gridsquare grid(text);
            if (!grid.isValid())
                return false;
            const int other = column == LM::COLUMN_GRIDSQUARE ? LM::COLUMN_MY_GRIDSQUARE : LM::COLUMN_GRIDSQUARE;
            distance = locatorDistance(grid, QSqlTableModel::data(dependent(other)).toString());
        }
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_DISTANCE), distance, Qt::EditRole);
        break;
    }
    case LM::COLUMN_SOTA_REF:
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_ALTITUDE), summitAltitude(text), Qt::EditRole);
        break;
    case LM::COLUMN_MY_SOTA_REF:
        dependentOk = QSqlTableModel::setData(dependent(LM::COLUMN_MY_ALTITUDE), summitAltitude(text), Qt::EditRole);
        break;
    default:
        if (const int twin = plainTwin(column); twin >= 0) {
            // A null text would be stored as an empty one.
            const QString plain = Data::removeAccents(text);
            dependentOk = QSqlTableModel::setData(dependent(twin), plain.isEmpty() ? QVariant() : QVariant(plain),
                                                  Qt::EditRole);
        }
        break;
    }
    if (!dependentOk)
        return false;

    QVariant stored;
    if (plainTwin(column) >= 0) {
        // International text is stored as entered.
        stored = text.isEmpty() ? QVariant() : value;
    } else {
        switch (storeGroup(column)) {
        case StoreGroup::UpperCase:
            stored = text.isEmpty() ? QVariant() : QVariant(text.toUpper());
            break;
        case StoreGroup::ZeroIsNull: {
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            stored = (isNumber && number == 0.0) || value.isNull() ? QVariant() : value;
            break;
        }
        case StoreGroup::Plain:
            stored = text.isEmpty() ? QVariant() : QVariant(Data::removeAccents(text));
            break;
        }
    }
    return QSqlTableModel::setData(index, stored, Qt::EditRole);
}

// ---------------------------------------------------------------------------------------------

QSODetailDialog::QSODetailDialog(const QSqlRecord &qso, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSODetailDialog)
    , mapper(new QDataWidgetMapper(this))
    , model(new LogbookModelPrivate(this, QSqlDatabase()))
    , editedRecord(std::make_unique<QSqlRecord>(qso))
{
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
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

    model->setFilter(QStringLiteral("id = '%1'").arg(qso.value(QStringLiteral("id")).toString()));
    model->select();
    connect(model, &QSqlTableModel::beforeUpdate, this, &QSODetailDialog::handleBeforeUpdate);

    editButton = new QPushButton(getButtonText(1), this);
    ui->buttonBox->addButton(editButton, QDialogButtonBox::ActionRole);
    connect(editButton, &QPushButton::clicked, this, &QSODetailDialog::editButtonPressed);
    resetButton = new QPushButton(tr("&Reset"), this);
    ui->buttonBox->addButton(resetButton, QDialogButtonBox::ActionRole);
    connect(resetButton, &QPushButton::clicked, this, &QSODetailDialog::resetButtonPressed);
    lookupButton = new QPushButton(tr("&Lookup"), this);
    ui->buttonBox->addButton(lookupButton, QDialogButtonBox::ActionRole);
    connect(lookupButton, &QPushButton::clicked, this, &QSODetailDialog::lookupButtonPressed);

    const QString dateFormat = locale.formatDateShortWithYYYY();
    const QString dateTimeFormat = dateFormat + QLatin1Char(' ') + locale.formatTimeLongWithoutTZ();
    ui->dateTimeOnEdit->setDisplayFormat(dateTimeFormat);
    ui->dateTimeOffEdit->setDisplayFormat(dateTimeFormat);
    for (QDateEdit *dateEdit : {ui->qslPaperReceiveDateEdit, ui->qslPaperSentDateEdit, ui->qslEqslSentDateEdit,
                                ui->qslLotwSentDateEdit})
        dateEdit->setDisplayFormat(dateFormat);

    mapper->setModel(model);
    auto *delegate = new QSOEditMapperDelegate(mapper);
    mapper->setItemDelegate(delegate);
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    connect(delegate, &QSOEditMapperDelegate::keyEscapePressed, this, &QSODetailDialog::resetKeyPressed);

    prepareEditors();
    addMappings();

    blockMappedWidgetSignals(true);
    mapper->toFirst();
    blockMappedWidgetSignals(false);

    updateCountyCompleter(ui->countryBox->currentData(1).toInt());
    connect(ui->countryBox, &SmartSearchBox::currentTextChanged, this,
            [this](const QString &) { updateCountyCompleter(ui->countryBox->currentData(1).toInt()); });

    enableWidgetChangeHandlers();
}

QSODetailDialog::~QSODetailDialog()
{
    TUVO_TRACE_ENTRY;

    delete ui;
    delete modeController;
    for (QCompleter *completer : {iotaCompleter, myIotaCompleter, sotaCompleter, mySotaCompleter, potaCompleter,
                                  myPotaCompleter, wwffCompleter, myWwffCompleter, sigCompleter, countyCompleter})
        delete completer;
}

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

    ui->ituEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), this));
    ui->cqEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), this));
    ui->myITUEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), this));
    ui->myCQEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), this));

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

    for (QComboBox *box : {ui->qslPaperSentStatusBox, ui->qslLotwSentStatusBox, ui->qslEqslSentStatusBox}) {
        box->addItem(tr("No"), QStringLiteral("N"));
        box->addItem(tr("Yes"), QStringLiteral("Y"));
        box->addItem(tr("Requested"), QStringLiteral("R"));
        box->addItem(tr("Queued"), QStringLiteral("Q"));
        box->addItem(tr("Ignored"), QStringLiteral("I"));
    }
    for (auto it = data->qslRcvdEnum.cbegin(); it != data->qslRcvdEnum.cend(); ++it)
        ui->qslPaperReceiveStatusBox->addItem(it.value(), it.key());
    ui->qslSentViaBox->addItem(QString(), QStringLiteral(""));
    ui->qslSentViaBox->addItem(tr("Bureau"), QStringLiteral("B"));
    ui->qslSentViaBox->addItem(tr("Direct"), QStringLiteral("D"));
    ui->qslSentViaBox->addItem(tr("Electronic"), QStringLiteral("E"));

    ui->propagationModeEdit->setModel(new QStringListModel(data->propagationModesList(), this));

    auto *satellites = new QSqlTableModel(this);
    satellites->setTable(QStringLiteral("sat_info"));
    auto *satCompleter = new QCompleter(satellites, this);
    satCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    satCompleter->setCompletionColumn(satellites->fieldIndex(QStringLiteral("name")));
    satellites->select();
    ui->satNameEdit->setCompleter(satCompleter);

    ui->satModeEdit->setModel(new QStringListModel(data->satModesList(), this));

    const QString countryQuery = QStringLiteral(
        "SELECT id, translate_to_locale(name), name  FROM dxcc_entities_clublog ORDER BY 2 COLLATE LOCALEAWARE ASC;");
    for (SmartSearchBox *box : {ui->countryBox, ui->myCountryBox}) {
        box->setModel(new SqlListModel(countryQuery, QStringLiteral(" "), this));
        box->setModelColumn(1);
        box->adjustButtonWidth();
    }

    auto *bands = new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq;"), tr("Blank"), this);
    while (bands->canFetchMore())
        bands->fetchMore();
    ui->bandTXCombo->setModel(bands);
    ui->bandRXCombo->setModel(bands);

    ui->callsignEdit->setValidator(new QRegularExpressionValidator(Callsign::callsignRegEx(), this));
    ui->myCallsignEdit->setValidator(new QRegularExpressionValidator(Callsign::callsignRegEx(), this));
    ui->gridEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), this));
    ui->myGridEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), this));
    ui->vuccEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), this));
    ui->myVUCCEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), this));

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
    mapper->addMapping(ui->qslEqslReceiveDateLabel, LM::COLUMN_EQSL_QSLRDATE);
    mapper->addMapping(ui->qslEqslSentDateEdit, LM::COLUMN_EQSL_QSLSDATE);
    mapper->addMapping(ui->qslLotwReceiveDateLabel, LM::COLUMN_LOTW_QSLRDATE);
    mapper->addMapping(ui->qslLotwSentDateEdit, LM::COLUMN_LOTW_QSLSDATE);
    mapper->addMapping(ui->qslEqslReceiveStatusLabel, LM::COLUMN_EQSL_QSL_RCVD);
    mapper->addMapping(ui->qslEqslSentStatusBox, LM::COLUMN_EQSL_QSL_SENT);
    mapper->addMapping(ui->qslLotwReceiveStatusLabel, LM::COLUMN_LOTW_QSL_RCVD);
    mapper->addMapping(ui->qslLotwSentStatusBox, LM::COLUMN_LOTW_QSL_SENT);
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

    for (QWidget *widget : mappedWidgets())
        widget->blockSignals(block);
    // The mode keeps driving the submode list while the other fields are silent.
    ui->modeEdit->blockSignals(false);
}

void QSODetailDialog::enableWidgetChangeHandlers()
{
    TUVO_TRACE_ENTRY;

    for (QWidget *widget : mappedWidgets()) {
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

QSODetailDialog::SubmitError QSODetailDialog::submitAllChanges()
{
    TUVO_TRACE_ENTRY;

    if (!mapper->submit()) {
        qCWarning(lcRuntime) << "Mapper was not submitted";
        return SubmitMapperError;
    }
    if (!model->submit()) {
        qCWarning(lcRuntime) << "Model was not submitted";
        return SubmitModelError;
    }
    return SubmitOK;
}

void QSODetailDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in a field must not close the dialog through the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void QSODetailDialog::resetKeyPressed(QObject *object)
{
    TUVO_TRACE_ENTRY;

    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setStyleSheet(QString());
}

void QSODetailDialog::handleBeforeUpdate(int row, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    emit contactUpdated(record);
}

void QSODetailDialog::modeChanged(const QString &)
{
    if (!modeController)
        return;
    modeController->applyCurrentMode();
}

void QSODetailDialog::updateCountyCompleter(int dxcc)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc;

    ui->countyEdit->setCompleter(nullptr);
    replaceCompleter(countyCompleter, Data::createCountyCompleter(dxcc, this));
    ui->countyEdit->setCompleter(countyCompleter);
}

// The behaviour of these slots (modes and saving, validation, field reactions, lookups, map and
// cards) is not built yet; the form is already connected to them.
void QSODetailDialog::editButtonPressed() {}
void QSODetailDialog::resetButtonPressed() {}
void QSODetailDialog::lookupButtonPressed() {}
void QSODetailDialog::setReadOnlyMode(bool) {}
void QSODetailDialog::showPaperButton() {}
void QSODetailDialog::showEQSLButton() {}
void QSODetailDialog::dateTimeOnChanged(const QDateTime &) {}
void QSODetailDialog::dateTimeOffChanged(const QDateTime &) {}
void QSODetailDialog::freqTXChanged(double) {}
void QSODetailDialog::freqRXChanged(double) {}
void QSODetailDialog::timeLockToggled(bool) {}
void QSODetailDialog::freqLockToggled(bool) {}
void QSODetailDialog::callsignChanged(const QString &) {}
void QSODetailDialog::callsignEditFinished() {}
void QSODetailDialog::queryMemberList() {}
void QSODetailDialog::propagationModeChanged(const QString &) {}
bool QSODetailDialog::doValidation() { return true; }
void QSODetailDialog::doValidationDateTime(const QDateTime &) {}
void QSODetailDialog::doValidationDouble(double) {}
void QSODetailDialog::mapLoaded(bool) {}
void QSODetailDialog::myGridChanged(const QString &) {}
void QSODetailDialog::DXGridChanged(const QString &) {}
void QSODetailDialog::sotaChanged(const QString &) {}
void QSODetailDialog::potaChanged(const QString &) {}
void QSODetailDialog::wwffChanged(const QString &) {}
void QSODetailDialog::mySotaChanged(const QString &) {}
void QSODetailDialog::myPOTAChanged(const QString &) {}
void QSODetailDialog::myWWFFChanged(const QString &) {}
