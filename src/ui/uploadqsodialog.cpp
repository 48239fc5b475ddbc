/*
 * Finds the logged contacts that wait for each checked upload service, shows how many each service
 * would get, and sends them one service after another. executeQuery turns the filters and checked
 * services into one statement that returns, per contact, a bit mask of the service conditions it
 * meets, then fills each entry's qsoIDs and the table model from it. Upload runs startUploadQueue,
 * which queues the checked entries that have contacts; processNextUploader loads their full rows
 * and hands them to the entry's uploader, whose signals reach onUploadedQSO, onStepFinished,
 * onStepError or onStepCancelled. Each step is tagged with a new m_step value, and endStep cuts
 * its connections and bumps the counter, so a signal from an ended step is dropped. HRDLog,
 * QRZ.com and Wavelog have their sent status written in timed batches as confirmations arrive; the
 * other services get every sent contact marked when the step finishes, and uploadFinished reports
 * the outcome and closes the dialog.
 */
#include "ui/uploadqsodialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/stationprofile.h"
#include "models/uploadqsomodel.h"
#include "service/clublog/clubloguploader.h"
#include "service/eqsl/eqsluploader.h"
#include "service/hrdlog/hrdloguploader.h"
#include "service/lotw/lotwuploader.h"
#include "service/qrzcom/qrzuploader.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.uploadqsodialog")

namespace {

// Rows read and written per statement: far below SQLite's limit of bound values.
constexpr int kIdsPerStatement = 500;
// How long a confirmed contact may wait for its status write: long enough to share one commit
// with the confirmations that follow, short enough that a crash loses almost nothing.
constexpr int kMarkDelayMs = 200;

// "?, ?, ?" for count values.
QString placeholders(qsizetype count)
{
    QString text;
    // Three characters per value is a little more than needed. The first value gets no comma, so
    // count 3 yields ?,?,? and count 0 yields an empty string.
    text.reserve(count * 3);
    for (qsizetype i = 0; i < count; ++i)
        text += i ? QStringLiteral(",?") : QStringLiteral("?");
    return text;
}

// These services have their sent status written while confirmations arrive, and their progress bar
// counts contacts; every other service is marked all at once when its step finishes.
bool perContactService(int id)
{
    return id == UploadQSODialog::HrdlogService || id == UploadQSODialog::QrzService
           || id == UploadQSODialog::WavelogService;
}

} // namespace

// The order matters: createServiceEntries needs the checkboxes that setupForm makes, and the model
// needs the entry names in the iteration order executeQuery later uses for the row's service bits.
UploadQSODialog::UploadQSODialog(QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    setupForm();
    // Single-shot and never restarted while it runs: the first confirmation starts it, and all
    // that arrive in the next 200 ms share its write.
    m_markTimer = new QTimer(this);
    m_markTimer->setSingleShot(true);
    m_markTimer->setInterval(kMarkDelayMs);
    connect(m_markTimer, &QTimer::timeout, this, &UploadQSODialog::onMarkTimer);
    createServiceEntries();
    ui.buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Upload"));

    QStringList names;
    for (const UploadServiceEntry &entry : std::as_const(serviceEntries))
        names << entry.name;
    detailModel = new UploadQSOModel(names, locale.formatDateTimeShortWithYYYY(), this);

    // Both blockers last until the constructor returns, so the index changes loadDialogState makes
    // on these two combos emit nothing; that is why loadDialogState calls handleCallsignChange
    // itself.
    const QSignalBlocker callsignBlocker(ui.myCallsignCombo);
    const QSignalBlocker gridBlocker(ui.myGridCombo);
    // Each entry is the station callsign, or the operator when the station callsign is blank,
    // trimmed and upper-cased.
    ui.myCallsignCombo->setModel(new SqlListModel(
        QStringLiteral("SELECT DISTINCT UPPER(COALESCE(NULLIF(TRIM(station_callsign), ''), TRIM(operator))) FROM contacts "
                       "WHERE station_callsign IS NOT NULL OR operator IS NOT NULL ORDER BY station_callsign"),
        QString(), ui.myCallsignCombo));
    ui.myStationProfileCombo->setModel(new SqlListModel(
        QStringLiteral("SELECT DISTINCT profile_name FROM station_profiles ORDER BY profile_name"), QString(),
        ui.myStationProfileCombo));

    // Every settings group starts hidden; when loadDialogState checks a service, its toggled
    // signal shows that service's group.
    setEQSLSettingVisible(false);
    setClublogSettingVisible(false);
    setLotwSettingVisible(false);
    setQSODetailVisible(false);
    setWavelogSettingVisible(false);

    // The locations must be in the combo before loadDialogState looks up the last one by its data.
    // The warning is connected only afterwards, so filling the combo does not run it.
    fillLotwLocations();
    connect(ui.lotwLocationCombo, &QComboBox::currentIndexChanged, this, &UploadQSODialog::updateLotwLocationWarning);

    loadDialogState();
    // This runs after loadDialogState, so a station list that arrives later is labelled against
    // the stored station id.
    getWavelogStationID();

    // From here on executeQuery does its work; this one call fills the counts and the table with
    // every loaded filter in place.
    queryEnabled = true;
    executeQuery();
}

UploadQSODialog::~UploadQSODialog()
{
    TUVO_TRACE_ENTRY;
    // The uploaders go with the dialog; none of their signals may reach a half-destroyed one.
    for (const UploadServiceEntry &entry : std::as_const(serviceEntries)) {
        if (entry.uploader)
            disconnect(entry.uploader, nullptr, this, nullptr);
    }
}

void UploadQSODialog::setupForm()
{
    setObjectName(QStringLiteral("UploadQSODialog"));
    setWindowTitle(tr("Upload QSOs"));

    // Sets the object name and returns the same widget, so the lambdas below can cast it back to
    // its own type.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    const auto label = [this, &named](const QString &text, const char *name) {
        return static_cast<QLabel *>(named(new QLabel(text, this), name));
    };
    const auto checkbox = [this, &named](const QString &text, const char *name) {
        return static_cast<QCheckBox *>(named(new QCheckBox(text, this), name));
    };
    const auto radio = [this, &named](const QString &text, const char *name) {
        return static_cast<QRadioButton *>(named(new QRadioButton(text, this), name));
    };
    const auto combo = [this, &named](const char *name) {
        return static_cast<QComboBox *>(named(new QComboBox(this), name));
    };

    // Services: three columns, eQSL over LoTW, QRZ.com over Clublog, HRDLog over Wavelog.
    ui.eqslCheckbox = checkbox(tr("eQSL"), "eqslCheckbox");
    ui.lotwCheckbox = checkbox(tr("LoTW"), "lotwCheckbox");
    ui.qrzCheckbox = checkbox(tr("QRZ.com"), "qrzCheckbox");
    ui.clublogCheckbox = checkbox(tr("Clublog"), "clublogCheckbox");
    ui.hrdlogCheckbox = checkbox(tr("HRDLog"), "hrdlogCheckbox");
    ui.wavelogCheckbox = checkbox(tr("Wavelog"), "wavelogCheckbox");
    ui.eqslNumberLabel = label(QString(), "eqslNumberLabel");
    ui.lotwNumberLabel = label(QString(), "lotwNumberLabel");
    ui.qrzNumberLabel = label(QString(), "qrzNumberLabel");
    ui.clublogNumberLabel = label(QString(), "clublogNumberLabel");
    ui.hrdlogNumberLabel = label(QString(), "hrdlogNumberLabel");
    ui.wavelogNumberLabel = label(QString(), "wavelogNumberLabel");
    // Not exclusive: each service is checked on its own, and one buttonToggled connection covers
    // all six.
    ui.uploadButtonGroup = new QButtonGroup(this);
    ui.uploadButtonGroup->setObjectName(QStringLiteral("uploadButtonGroup"));
    ui.uploadButtonGroup->setExclusive(false);
    auto *servicesLayout = new QGridLayout;
    const QList<std::pair<QCheckBox *, QLabel *>> services = {
        {ui.eqslCheckbox, ui.eqslNumberLabel},       {ui.lotwCheckbox, ui.lotwNumberLabel},
        {ui.qrzCheckbox, ui.qrzNumberLabel},         {ui.clublogCheckbox, ui.clublogNumberLabel},
        {ui.hrdlogCheckbox, ui.hrdlogNumberLabel},   {ui.wavelogCheckbox, ui.wavelogNumberLabel}};
    // Two rows and three checkbox-and-count column pairs: for example i = 3 (Clublog) lands in row
    // 1, with the checkbox in column 2 and its count in column 3.
    for (int i = 0; i < services.size(); ++i) {
        ui.uploadButtonGroup->addButton(services.at(i).first);
        servicesLayout->addWidget(services.at(i).first, i % 2, (i / 2) * 2);
        servicesLayout->addWidget(services.at(i).second, i % 2, (i / 2) * 2 + 1);
    }

    // Filters.
    ui.groupBox = new QGroupBox(tr("Filters"), this);
    ui.groupBox->setObjectName(QStringLiteral("groupBox"));
    // These two radio buttons select how contacts are filtered: by a station profile, or by a
    // callsign and an optional grid.
    ui.myStationProfileCheckbox = radio(tr("Station Profile"), "myStationProfileCheckbox");
    ui.myStationProfileCombo = combo("myStationProfileCombo");
    // Starts disabled because the callsign mode is checked; the toggled connection below turns it
    // on when profile mode is chosen.
    ui.myStationProfileCombo->setEnabled(false);
    ui.myCallsignCheckbox = radio(tr("My Callsign"), "myCallsignCheckbox");
    ui.myCallsignCheckbox->setChecked(true);
    ui.myCallsignCombo = combo("myCallsignCombo");
    ui.myGridLabel = label(tr("Gridsquare"), "myGridLabel");
    ui.myGridCombo = combo("myGridCombo");
    // A QButtonGroup is exclusive by default, so exactly one filter mode is active.
    ui.filterButtonGroup = new QButtonGroup(this);
    ui.filterButtonGroup->setObjectName(QStringLiteral("filterButtonGroup"));
    ui.filterButtonGroup->addButton(ui.myStationProfileCheckbox);
    ui.filterButtonGroup->addButton(ui.myCallsignCheckbox);
    ui.inludeQSOLabel = label(tr("Include QSOs Status"), "inludeQSOLabel");
    ui.includeStatusNoCheckbox = checkbox(tr("No"), "includeStatusNoCheckbox");
    ui.includeStatusNoCheckbox->setToolTip(
        tr("Under normal circumstances this status means <b>\"do not send\"</b>.<br/>However, it may sometimes be "
           "wanted to ignore this setting when sending a QSL."));
    ui.includeIgnoreCheckbox = checkbox(tr("Ignore"), "includeIgnoreCheckbox");
    // A tool tip like its twin's: the dialog has no status bar to show a status tip.
    ui.includeIgnoreCheckbox->setToolTip(
        tr("Under normal circumstances this status means <b>\"Ignore/Invalid\"</b>.<br/>However, it may sometimes be "
           "wanted to ignore this setting when sending a QSL."));
    // The profile combo spans the three columns that the callsign combo, grid label and grid combo
    // share in the row below.
    auto *filterLayout = new QGridLayout(ui.groupBox);
    filterLayout->addWidget(ui.myStationProfileCheckbox, 0, 0);
    filterLayout->addWidget(ui.myStationProfileCombo, 0, 1, 1, 3);
    filterLayout->addWidget(ui.myCallsignCheckbox, 1, 0);
    filterLayout->addWidget(ui.myCallsignCombo, 1, 1);
    filterLayout->addWidget(ui.myGridLabel, 1, 2);
    filterLayout->addWidget(ui.myGridCombo, 1, 3);
    auto *includeLayout = new QHBoxLayout;
    includeLayout->addWidget(ui.includeStatusNoCheckbox);
    includeLayout->addWidget(ui.includeIgnoreCheckbox);
    includeLayout->addStretch();
    filterLayout->addWidget(ui.inludeQSOLabel, 2, 0);
    filterLayout->addLayout(includeLayout, 2, 1, 1, 3);

    // eQSL.
    ui.eqslGroup = new QGroupBox(tr("eQSL"), this);
    ui.eqslGroup->setObjectName(QStringLiteral("eqslGroup"));
    auto *eqslQTHProfileLabel = label(tr("QTH Profile"), "eqslQTHProfileLabel");
    ui.eqslQTHProfileEdit = static_cast<QLineEdit *>(named(new QLineEdit(this), "eqslQTHProfileEdit"));
    eqslQTHProfileLabel->setBuddy(ui.eqslQTHProfileEdit);
    auto *eqslQSLMessageLabel = label(tr("QSL Message Field"), "eqslQSLMessageLabel");
    ui.eqslQSLNone = radio(tr("None"), "eqslQSLNone");
    ui.eqslQSLNone->setChecked(true);
    ui.eqslQSLMessage = radio(tr("QSLs Message"), "eqslQSLMessage");
    ui.eqslQSLComment = radio(tr("Comment"), "eqslQSLComment");
    auto *eqslLayout = new QGridLayout(ui.eqslGroup);
    eqslLayout->addWidget(eqslQTHProfileLabel, 0, 0);
    eqslLayout->addWidget(ui.eqslQTHProfileEdit, 0, 1, 1, 3);
    eqslLayout->addWidget(eqslQSLMessageLabel, 1, 0);
    eqslLayout->addWidget(ui.eqslQSLNone, 1, 1);
    eqslLayout->addWidget(ui.eqslQSLMessage, 1, 2);
    eqslLayout->addWidget(ui.eqslQSLComment, 1, 3);

    // Club Log.
    ui.clublogGroup = new QGroupBox(tr("Clublog"), this);
    ui.clublogGroup->setObjectName(QStringLiteral("clublogGroup"));
    auto *clublogClearLabel = label(tr("Clear Clublog and reupload QSOs"), "clublogClearLabel");
    ui.clublogClearCheckbox = checkbox(QString(), "clublogClearCheckbox");
    ui.clublogClearCheckbox->setToolTip(
        tr("This option deletes all QSOs in the Clublog<br>and based on filter, it uploads all QSOs regardless of their status."));
    auto *clublogLayout = new QHBoxLayout(ui.clublogGroup);
    clublogLayout->addWidget(clublogClearLabel);
    clublogLayout->addWidget(ui.clublogClearCheckbox);
    clublogLayout->addStretch();

    // LoTW.
    ui.lotwGroup = new QGroupBox(tr("LoTW / TQSL"), this);
    ui.lotwGroup->setObjectName(QStringLiteral("lotwGroup"));
    auto *lotwLocationLabel = label(tr("TQSL Station Location"), "lotwLocationLabel");
    ui.lotwLocationCombo = combo("lotwLocationCombo");
    lotwLocationLabel->setBuddy(ui.lotwLocationCombo);
    // Plain text because it shows TQSL location names as given. It stays hidden until
    // updateLotwLocationWarning finds a mismatch.
    ui.lotwLocationWarningLabel = label(QString(), "lotwLocationWarningLabel");
    ui.lotwLocationWarningLabel->setStyleSheet(QStringLiteral("color: orange;"));
    ui.lotwLocationWarningLabel->setWordWrap(true);
    ui.lotwLocationWarningLabel->setTextFormat(Qt::PlainText);
    ui.lotwLocationWarningLabel->hide();
    auto *lotwLayout = new QGridLayout(ui.lotwGroup);
    lotwLayout->addWidget(lotwLocationLabel, 0, 0);
    lotwLayout->addWidget(ui.lotwLocationCombo, 0, 1);
    lotwLayout->addWidget(ui.lotwLocationWarningLabel, 1, 0, 1, 2);
    lotwLayout->setColumnStretch(1, 1);

    // Wavelog.
    ui.wavelogGroup = new QGroupBox(tr("Wavelog"), this);
    ui.wavelogGroup->setObjectName(QStringLiteral("wavelogGroup"));
    auto *wavelogStationIDLabel = label(tr("Station Profile ID"), "wavelogStationIDLabel");
    ui.wavelogStationIDSpin = static_cast<QSpinBox *>(named(new QSpinBox(this), "wavelogStationIDSpin"));
    // The stored Wavelog station id is given to setValue in loadDialogState, which keeps it inside
    // this range.
    ui.wavelogStationIDSpin->setRange(1, 99999);
    wavelogStationIDLabel->setBuddy(ui.wavelogStationIDSpin);
    // Filled by updateWavelogStationLabel with the server's profile name, callsign and grid, shown
    // as plain text.
    ui.wavelogStationIDProfileLabel = label(QString(), "wavelogStationIDProfileLabel");
    ui.wavelogStationIDProfileLabel->setTextFormat(Qt::PlainText);
    auto *reuploadLabel = label(tr("Reupload All"), "label");
    ui.wavelogReuploadCheckbox = checkbox(QString(), "wavelogReuploadCheckbox");
    auto *wavelogLayout = new QGridLayout(ui.wavelogGroup);
    wavelogLayout->addWidget(wavelogStationIDLabel, 0, 0);
    wavelogLayout->addWidget(ui.wavelogStationIDSpin, 0, 1);
    wavelogLayout->addWidget(ui.wavelogStationIDProfileLabel, 0, 2);
    wavelogLayout->addWidget(reuploadLabel, 1, 0);
    wavelogLayout->addWidget(ui.wavelogReuploadCheckbox, 1, 1);
    wavelogLayout->setColumnStretch(2, 1);

    ui.line = new QFrame(this);
    ui.line->setObjectName(QStringLiteral("line"));
    ui.line->setFrameShape(QFrame::HLine);
    ui.line->setFrameShadow(QFrame::Sunken);

    // The table is read-only: no focus, no editing and no selection, only a list of what would be
    // sent.
    ui.detailQSOView = static_cast<QTableView *>(named(new QTableView(this), "detailQSOView"));
    ui.detailQSOView->setFocusPolicy(Qt::NoFocus);
    ui.detailQSOView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui.detailQSOView->setSelectionMode(QAbstractItemView::NoSelection);
    ui.detailQSOView->setAlternatingRowColors(true);
    ui.detailQSOView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui.detailQSOView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ui.detailQSOView->setWordWrap(false);
    ui.detailQSOView->setCornerButtonEnabled(false);
    ui.detailQSOView->horizontalHeader()->setStretchLastSection(true);
    ui.detailQSOView->verticalHeader()->setVisible(false);
    // Uniform rows: the view need not measure 100,000 of them.
    ui.detailQSOView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui.detailQSOView->setMinimumHeight(200);

    ui.showQSOButton = static_cast<QPushButton *>(named(new QPushButton(tr("Show QSOs..."), this), "showQSOButton"));
    ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ui.showQSOButton);
    bottom->addWidget(ui.buttonBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(servicesLayout);
    layout->addWidget(ui.groupBox);
    layout->addWidget(ui.eqslGroup);
    layout->addWidget(ui.clublogGroup);
    layout->addWidget(ui.lotwGroup);
    layout->addWidget(ui.wavelogGroup);
    layout->addWidget(ui.line);
    layout->addWidget(ui.detailQSOView, 1);
    layout->addLayout(bottom);

    // OK starts the queue instead of accepting, so the dialog stays open while uploading;
    // uploadFinished accepts it at the end.
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &UploadQSODialog::startUploadQueue);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui.showQSOButton, &QPushButton::clicked, this, &UploadQSODialog::showQSODetails);
    // Every filter or service change rebuilds the counts and the table through executeQuery.
    connect(ui.uploadButtonGroup, &QButtonGroup::buttonToggled, this, &UploadQSODialog::executeQuery);
    connect(ui.filterButtonGroup, &QButtonGroup::buttonToggled, this, &UploadQSODialog::executeQuery);
    connect(ui.myGridCombo, &QComboBox::currentTextChanged, this, &UploadQSODialog::executeQuery);
    connect(ui.myStationProfileCombo, &QComboBox::currentTextChanged, this, &UploadQSODialog::executeQuery);
    for (QCheckBox *box : {ui.includeStatusNoCheckbox, ui.includeIgnoreCheckbox, ui.clublogClearCheckbox,
                           ui.wavelogReuploadCheckbox})
        connect(box, &QCheckBox::stateChanged, this, &UploadQSODialog::executeQuery);
    // A new callsign first rebuilds the grid list for that callsign; handleCallsignChange then
    // runs the query itself.
    connect(ui.myCallsignCombo, &QComboBox::currentTextChanged, this, &UploadQSODialog::handleCallsignChange);
    connect(ui.eqslCheckbox, &QCheckBox::toggled, this, &UploadQSODialog::setEQSLSettingVisible);
    connect(ui.clublogCheckbox, &QCheckBox::toggled, this, &UploadQSODialog::setClublogSettingVisible);
    connect(ui.lotwCheckbox, &QCheckBox::toggled, this, &UploadQSODialog::setLotwSettingVisible);
    connect(ui.wavelogCheckbox, &QCheckBox::toggled, this, &UploadQSODialog::setWavelogSettingVisible);
    // The callsign radio button enables or disables its combo and both grid widgets together.
    for (QWidget *widget : std::initializer_list<QWidget *>{ui.myCallsignCombo, ui.myGridLabel, ui.myGridCombo})
        connect(ui.myCallsignCheckbox, &QRadioButton::toggled, widget, &QWidget::setEnabled);
    connect(ui.myStationProfileCheckbox, &QRadioButton::toggled, ui.myStationProfileCombo, &QWidget::setEnabled);
    // Only relabels from the station list already received; it sends no new request.
    connect(ui.wavelogStationIDSpin, &QSpinBox::valueChanged, this, &UploadQSODialog::updateWavelogStationLabel);
}

// Makes one entry for each service: its name, settings word, widgets, status and date columns, and
// an uploader owned by the dialog.
void UploadQSODialog::createServiceEntries()
{
    TUVO_TRACE_ENTRY;

    struct Definition
    {
        int id;
        QString name;
        const char *word;
        QCheckBox *checkbox;
        QLabel *numberLabel;
        const char *statusColumn;
        const char *dateColumn;
    };
    // The Wavelog columns sit in contacts_autovalue, so they carry the table name for the joined
    // SELECT; markSent removes the table name again when it updates that table.
    const Definition definitions[] = {
        {LotwService, tr("LoTW"), "lotw", ui.lotwCheckbox, ui.lotwNumberLabel, "lotw_qsl_sent", "lotw_qslsdate"},
        {EqslService, tr("eQSL"), "eqsl", ui.eqslCheckbox, ui.eqslNumberLabel, "eqsl_qsl_sent", "eqsl_qslsdate"},
        {ClublogService, tr("Clublog"), "clublog", ui.clublogCheckbox, ui.clublogNumberLabel,
         "clublog_qso_upload_status", "clublog_qso_upload_date"},
        {HrdlogService, tr("HRDLog"), "hrdlog", ui.hrdlogCheckbox, ui.hrdlogNumberLabel, "hrdlog_qso_upload_status",
         "hrdlog_qso_upload_date"},
        {QrzService, tr("QRZ.com"), "qrzcom", ui.qrzCheckbox, ui.qrzNumberLabel, "qrzcom_qso_upload_status",
         "qrzcom_qso_upload_date"},
        {WavelogService, tr("Wavelog"), "wavelog", ui.wavelogCheckbox, ui.wavelogNumberLabel,
         "contacts_autovalue.wavelog_qso_upload_status", "contacts_autovalue.wavelog_qso_upload_date"},
    };

    for (const Definition &definition : definitions) {
        UploadServiceEntry entry;
        entry.id = definition.id;
        entry.name = definition.name;
        entry.settingsWord = QLatin1String(definition.word);
        entry.checkbox = definition.checkbox;
        entry.numberLabel = definition.numberLabel;
        entry.statusColumn = QLatin1String(definition.statusColumn);
        entry.dateColumn = QLatin1String(definition.dateColumn);

        // A service without its credential (an empty username, email, callsign or key) gets a
        // disabled checkbox and an explanatory tooltip; loadDialogState leaves such a checkbox
        // unchecked.
        bool configured = false;
        switch (definition.id) {
        case LotwService:
            entry.uploader = new LotwUploader(this);
            configured = !LotwBase::getUsername().isEmpty();
            break;
        case EqslService:
            entry.uploader = new EQSLUploader(this);
            configured = !EQSLBase::getUsername().isEmpty();
            break;
        case ClublogService:
            entry.uploader = new ClubLogUploader(this);
            configured = !ClubLogBase::getEmail().isEmpty();
            break;
        case HrdlogService:
            entry.uploader = new HRDLogUploader(this);
            configured = !HRDLogBase::getRegisteredCallsign().isEmpty();
            break;
        case QrzService:
            entry.uploader = new QRZUploader(this);
            configured = !QRZBase::getLogbookAPIKey(QRZBase::getInternalAPIUsername()).isEmpty();
            break;
        case WavelogService:
            entry.uploader = new CloudlogUploader(this);
            configured = !CloudlogBase::getLogbookAPIKey().isEmpty();
            break;
        }
        entry.checkbox->setEnabled(configured);
        entry.checkbox->setToolTip(configured ? QString()
                                              : tr("Service is not configured properly.<p> Please, use <b>Settings</b> "
                                                   "dialog to configure it.</p>"));
        serviceEntries.insert(entry.id, entry);
    }
}

// Item 0, "Unspecified", has empty data. Each TQSL location has its name as data and a text with
// any callsign and upper-cased grid: for example a location "Home" with only grid fn42 shows as
// "Home (FN42)".
void UploadQSODialog::fillLotwLocations()
{
    TUVO_TRACE_ENTRY;

    tqslLocations = LotwBase::getTQSLStationLocations();
    ui.lotwLocationCombo->addItem(tr("Unspecified"), QString());
    for (const TQSLStationLocation &location : std::as_const(tqslLocations)) {
        QStringList details;
        if (!location.callsign.isEmpty())
            details << location.callsign;
        if (!location.gridsquare.isEmpty())
            details << location.gridsquare.toUpper();
        QString text = location.name;
        if (!details.isEmpty())
            text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
        ui.lotwLocationCombo->addItem(text, location.name);
    }
}

// adjustSize lets the dialog grow or shrink with the group it shows or hides.
void UploadQSODialog::setGroupVisible(QWidget *group, bool visible)
{
    group->setVisible(visible);
    adjustSize();
}

void UploadQSODialog::setEQSLSettingVisible(bool visible)
{
    setGroupVisible(ui.eqslGroup, visible);
}

void UploadQSODialog::setClublogSettingVisible(bool visible)
{
    setGroupVisible(ui.clublogGroup, visible);
}

void UploadQSODialog::setLotwSettingVisible(bool visible)
{
    setGroupVisible(ui.lotwGroup, visible);
}

void UploadQSODialog::setWavelogSettingVisible(bool visible)
{
    setGroupVisible(ui.wavelogGroup, visible);
}

void UploadQSODialog::setQSODetailVisible(bool visible)
{
    ui.detailQSOView->setVisible(visible);
    ui.line->setVisible(visible);
    ui.showQSOButton->setText(visible ? tr("Hide QSOs...") : tr("Show QSOs..."));
    adjustSize();
}

void UploadQSODialog::showQSODetails()
{
    // isVisibleTo rather than isVisible, so the toggle works on what the view will be inside the
    // dialog, whether or not the dialog is shown.
    setQSODetailVisible(!ui.detailQSOView->isVisibleTo(this));
}

void UploadQSODialog::loadDialogState()
{
    TUVO_TRACE_ENTRY;

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();

    // A service is checked again only if its checkbox is enabled and its stored flag is set;
    // checking it also shows its settings group.
    for (const char *word : {"clublog", "eqsl", "lotw", "hrdlog", "qrzcom", "wavelog"}) {
        for (const UploadServiceEntry &entry : std::as_const(serviceEntries)) {
            if (entry.settingsWord == QLatin1String(word))
                entry.checkbox->setChecked(entry.checkbox->isEnabled() && LogParam::getUploadQSOEnabled(entry.settingsWord));
        }
    }

    // The current profile's callsign is chosen only on an exact, case-sensitive match. Otherwise
    // the callsign saved at the last upload is set as the combo's current text.
    const int callsignIndex = profile.callsign.isEmpty()
                                  ? -1
                                  : ui.myCallsignCombo->findText(profile.callsign, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (callsignIndex >= 0)
        ui.myCallsignCombo->setCurrentIndex(callsignIndex);
    else
        ui.myCallsignCombo->setCurrentText(LogParam::getUploadQSOLastCall());

    handleCallsignChange(ui.myCallsignCombo->currentText());
    // Index 0 counts as no grid: executeQuery and updateLotwLocationWarning use a grid only at an
    // index above 0.
    ui.myGridCombo->setCurrentIndex(0);

    // Index -1 when the current profile has no name or its name is not listed.
    ui.myStationProfileCombo->setCurrentIndex(
        profile.profile_name.isEmpty()
            ? -1
            : ui.myStationProfileCombo->findText(profile.profile_name, Qt::MatchExactly | Qt::MatchCaseSensitive));

    // The three radio buttons sit in one group box and exclude each other. If both stored flags
    // are true, the message choice, set second, is left checked; if both are false, None stays
    // checked.
    ui.eqslQSLComment->setChecked(LogParam::getUploadQSOEqslLastCheckComment());
    ui.eqslQSLMessage->setChecked(LogParam::getUploadQSOEqslLastCheckQSLsMsg());
    ui.eqslQTHProfileEdit->setText(LogParam::getUploadQSOEqslLastQTHProfile());

    // Filter type 1 is profile mode; any other value leaves callsign mode as set in setupForm.
    // saveDialogState writes 0 or 1.
    if (LogParam::getUploadQSOFilterType() == 1)
        ui.myStationProfileCheckbox->setChecked(true);

    ui.wavelogStationIDSpin->setValue(int(LogParam::getCloudlogStationId()));

    // A location that TQSL no longer lists falls back to index 0, "Unspecified".
    const int locationIndex = ui.lotwLocationCombo->findData(LogParam::getUploadQSOLotwLastLocation());
    ui.lotwLocationCombo->setCurrentIndex(locationIndex >= 0 ? locationIndex : 0);

    updateLotwLocationWarning();
}

// All choices go into one LogWriteTransaction::store. The lambda reports failure at the first
// setter that fails, and the && chain skips the setters after it; an unsaved state is only logged.
void UploadQSODialog::saveDialogState()
{
    TUVO_TRACE_ENTRY;

    // Only what the next opening offers: the upload runs from the form whether it is stored or not.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this] {
        for (const UploadServiceEntry &entry : std::as_const(serviceEntries)) {
            if (!LogParam::setUploadQSOEnabled(entry.settingsWord, entry.checkbox->isChecked()))
                return false;
        }
        return LogParam::setUploadQSOLastCall(ui.myCallsignCombo->currentText())
               && LogParam::setUploadQSOEqslLastCheckComment(ui.eqslQSLComment->isChecked())
               && LogParam::setUploadQSOEqslLastCheckQSLsMsg(ui.eqslQSLMessage->isChecked())
               && LogParam::setUploadQSOEqslLastQTHProfile(ui.eqslQTHProfileEdit->text())
               && LogParam::setUploadQSOFilterType(ui.myCallsignCheckbox->isChecked() ? 0 : 1)
               && LogParam::setCloudlogStationId(uint(ui.wavelogStationIDSpin->value()))
               && LogParam::setUploadQSOLotwLastLocation(ui.lotwLocationCombo->currentData().toString());
    });
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The upload choices were not remembered:" << outcome.reason();
}

void UploadQSODialog::handleCallsignChange(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // The list model takes a statement, not bound values: the callsign becomes an SQL text
    // literal, every quote doubled, so that it can never end the literal.
    QString literal = callsign;
    // For example, a typed A'B is written into the statement as 'A''B'.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The combo deletes only a model it owns (its first); the grid lists belong to the dialog.
    QAbstractItemModel *current = ui.myGridCombo->model();
    // The old model is removed only if it was parented to this dialog; any other model is left
    // alone.
    QAbstractItemModel *old = current && current->parent() == this ? current : nullptr;
    {
        // Blocked so that setting the new model and index 0 do not each run executeQuery; it runs
        // once below.
        const QSignalBlocker blocker(ui.myGridCombo);
        ui.myGridCombo->setModel(new SqlListModel(
            QStringLiteral("SELECT DISTINCT UPPER(my_gridsquare) FROM contacts WHERE "
                           "COALESCE(NULLIF(TRIM(station_callsign), ''), TRIM(operator)) ='%1' ORDER BY my_gridsquare")
                .arg(literal),
            tr("Any"), this));
        ui.myGridCombo->setCurrentIndex(0);
    }
    // Deleted later, after the combo has switched to the new model.
    if (old)
        old->deleteLater();

    executeQuery();
    updateLotwLocationWarning();
}

QString UploadQSODialog::uploadCallsign() const
{
    // In profile mode the callsign comes from the profile named in the combo, not from the
    // callsign combo.
    if (ui.myCallsignCheckbox->isChecked())
        return ui.myCallsignCombo->currentText();
    return StationProfilesManager::instance()->getProfile(ui.myStationProfileCombo->currentText()).callsign;
}

void UploadQSODialog::executeQuery()
{
    TUVO_TRACE_ENTRY;

    // False until the constructor has loaded every filter, so the signals fired while the dialog
    // is being built run no statement.
    if (!queryEnabled) {
        qCDebug(lcRuntime) << "query disabled";
        return;
    }

    // The table is emptied first, so a statement that cannot run leaves it empty rather than
    // stale.
    detailModel->setRows({});

    QStringList baseStatuses{QStringLiteral("'M'"), QStringLiteral("'R'"), QStringLiteral("'Q'")};
    if (ui.includeStatusNoCheckbox->isChecked())
        baseStatuses << QStringLiteral("'N'");
    if (ui.includeIgnoreCheckbox->isChecked())
        baseStatuses << QStringLiteral("'I'");

    QStringList conditions;
    QStringList columns;
    for (UploadServiceEntry &entry : serviceEntries) {
        entry.qsoIDs.clear();
        if (!entry.checkbox->isChecked())
            continue;
        QStringList statuses = baseStatuses;
        // Wavelog with Reupload also takes contacts already marked Y; without it, M does not count
        // for Wavelog.
        if (entry.id == WavelogService) {
            if (ui.wavelogReuploadCheckbox->isChecked())
                statuses << QStringLiteral("'Y'");
            else
                statuses.removeAll(QStringLiteral("'M'"));
        }
        // Clear on Clublog also takes contacts already marked Y, so the whole filtered log goes
        // again.
        if (entry.id == ClublogService && ui.clublogClearCheckbox->isChecked())
            statuses << QStringLiteral("'Y'");
        // LoTW also drops contacts whose prop_mode is one of the listed values, but keeps those
        // with no prop_mode. With "No" checked, its condition is ((UPPER(lotw_qsl_sent) in
        // ('M','R','Q','N') OR lotw_qsl_sent IS NULL) AND (...prop_mode...)).
        const QString extra = entry.id == LotwService
                                  ? QStringLiteral("AND (upper(prop_mode) NOT IN ('INTERNET', 'RPT', 'ECH', 'IRL') OR prop_mode IS NULL)")
                                  : QString();
        const QString condition = QStringLiteral("((UPPER(%1) in (%2) OR %1 IS NULL) %3)")
                                      .arg(entry.statusColumn, statuses.join(QLatin1Char(',')), extra);
        conditions << condition;
        // One number for all services: bit id - 1 is set when the row meets that service's own
        // condition (what a status_<id> column would hold), read with one value per row.
        columns << QStringLiteral("CASE WHEN (%1) THEN %2 ELSE 0 END").arg(condition).arg(1 << (entry.id - 1));
    }

    // The profile's details are shown as a tooltip only in profile mode.
    const StationProfile profile = StationProfilesManager::instance()->getProfile(ui.myStationProfileCombo->currentText());
    if (ui.myStationProfileCheckbox->isChecked())
        ui.myStationProfileCombo->setToolTip(tr("The values below will be used when an input record does not contain the ADIF values")
                                             + QStringLiteral("<br/>") + profile.toHTMLString());

    // With no service checked, the counts are blanked and the view loses its model.
    if (conditions.isEmpty()) {
        updateQSONumbers();
        qCDebug(lcRuntime) << "No service checked";
        ui.detailQSOView->setModel(nullptr);
        return;
    }

    // A row is read if it meets the condition of at least one checked service.
    QStringList where{QLatin1Char('(') + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')')};
    // Only what the table shows and the service mask: a service's whole rows are read when its
    // turn comes. The time comes as seconds since the epoch: SQLite reads the stored UTC text
    // faster than a QDateTime per row would.
    const QString shown = QStringLiteral("contacts.id, CAST(strftime('%s', contacts.start_time) AS INTEGER), "
                                         "contacts.callsign, contacts.mode");
    QSqlQuery query;
    query.setForwardOnly(true);
    QString statement;
    // The row's station is its station callsign, or its operator when that is blank, compared with
    // the trimmed combo text. The grid condition is added only for a non-empty entry past index 0.
    if (ui.myCallsignCheckbox->isChecked()) {
        where << QStringLiteral("COALESCE(NULLIF(TRIM(station_callsign), ''), TRIM(operator)) = :station_callsign");
        const bool gridChosen = !ui.myGridCombo->currentText().isEmpty() && ui.myGridCombo->currentIndex() > 0;
        if (gridChosen)
            where << QStringLiteral("my_gridsquare = :my_gridsquare");
        // The inner join with contacts_autovalue is needed because the Wavelog columns live there;
        // a contact without that row is never listed.
        statement = QStringLiteral("SELECT %1, %2 FROM contacts INNER JOIN contacts_autovalue ON contacts.id = "
                                   "contacts_autovalue.contactid WHERE %3 ORDER BY start_time")
                        .arg(shown, QLatin1Char('(') + columns.join(QStringLiteral(" + ")) + QStringLiteral(") AS status_mask"), where.join(QStringLiteral(" AND ")));
        if (!query.prepare(statement)) {
            qCDebug(lcRuntime) << "Cannot prepare SQL 1" << statement;
            return;
        }
        query.bindValue(QStringLiteral(":station_callsign"), ui.myCallsignCombo->currentText().trimmed());
        if (gridChosen)
            query.bindValue(QStringLiteral(":my_gridsquare"), ui.myGridCombo->currentText().trimmed());
    } else {
        where << QStringLiteral("station_profiles.profile_name = :profile_name");
        // In profile mode the profile supplies the join condition between contacts and
        // station_profiles, and the profile name is bound.
        statement = QStringLiteral("SELECT %1, %2 FROM contacts inner join station_profiles on %3 INNER JOIN "
                                   "contacts_autovalue ON contacts.id = contacts_autovalue.contactid WHERE %4 ORDER BY "
                                   "start_time")
                        .arg(shown, QLatin1Char('(') + columns.join(QStringLiteral(" + ")) + QStringLiteral(") AS status_mask"),
                             profile.getContactInnerJoin(),
                             where.join(QStringLiteral(" AND ")));
        if (!query.prepare(statement)) {
            qCDebug(lcRuntime) << "Cannot prepare SQL 2" << statement;
            return;
        }
        query.bindValue(QStringLiteral(":profile_name"), profile.profile_name);
    }

    qCDebug(lcRuntime) << statement << query.boundValues();
    // On failure the table stays empty, and the counts keep their last values, though each checked
    // entry's qsoIDs is already cleared.
    if (!query.exec()) {
        qCWarning(lcRuntime) << "cannot execute statement" << query.lastError().text();
        return;
    }

    // Bit positions in the model follow the entries' order, which is the id order.
    QHash<int, int> bit;
    {
        int position = 0;
        for (const UploadServiceEntry &entry : std::as_const(serviceEntries))
            bit.insert(entry.id, position++);
    }

    QVector<UploadQSOModel::Row> rows;
    while (query.next()) {
        UploadQSOModel::Row row;
        row.id = query.value(0).toULongLong();
        row.startMSecs = query.value(1).toLongLong() * 1000;
        row.callsign = query.value(2).toString();
        row.mode = query.value(3).toString();
        const quint32 own = query.value(4).toUInt();
        const auto flag = [own](int id) { return (own & (1u << (id - 1))) != 0; };
        // The LoTW and eQSL bits are set only when those services are checked, because the mask
        // has terms for checked services only.
        const bool status1 = flag(LotwService);
        const bool status2 = flag(EqslService);
        bool takenByEarlier = false;
        // Which services take the row: LoTW and eQSL by their own condition, Clublog also every
        // row LoTW's condition picks, HRDLog also every row LoTW's or eQSL's picks, QRZ.com also
        // every row a service before it in the iteration took, Wavelog by its own only.
        for (UploadServiceEntry &entry : serviceEntries) {
            if (!entry.checkbox->isChecked())
                continue;
            bool goes = false;
            switch (entry.id) {
            case LotwService:
                goes = status1;
                break;
            case EqslService:
                goes = status2;
                break;
            case ClublogService:
                goes = status1 || flag(ClublogService);
                break;
            case HrdlogService:
                goes = status2 || status1 || flag(HrdlogService);
                break;
            case QrzService:
                goes = takenByEarlier || flag(QrzService);
                break;
            case WavelogService:
                goes = flag(WavelogService);
                break;
            }
            if (!goes)
                continue;
            // Set by any service that takes the row, and read only by QRZ.com later in the same
            // row.
            takenByEarlier = true;
            row.services |= 1u << bit.value(entry.id);
            // qsoIDs is in start_time order and becomes the count shown and the list
            // startUploadQueue sends.
            entry.qsoIDs.append(row.id);
        }
        rows.append(std::move(row));
    }

    detailModel->setRows(std::move(rows));
    // The model is set on the view only once, so a rerun only replaces its rows.
    if (ui.detailQSOView->model() != detailModel)
        ui.detailQSOView->setModel(detailModel);
    ui.detailQSOView->resizeColumnsToContents();
    updateQSONumbers();
    updateLotwLocationWarning();
    qCDebug(lcRuntime) << "finished";
}

void UploadQSODialog::updateQSONumbers()
{
    for (const UploadServiceEntry &entry : std::as_const(serviceEntries)) {
        // A checked service shows its count, for example "(12)"; an unchecked one shows nothing.
        entry.numberLabel->setText(entry.checkbox->isChecked()
                                       ? QStringLiteral("(%1)").arg(entry.qsoIDs.size())
                                       : QString());
    }
}

void UploadQSODialog::updateLotwLocationWarning()
{
    TUVO_TRACE_ENTRY;

    // No location chosen (index 0, "Unspecified") or no selection at all: nothing to compare.
    if (ui.lotwLocationCombo->currentIndex() <= 0) {
        ui.lotwLocationWarningLabel->hide();
        return;
    }

    QString callsign;
    QString grid;
    // The callsign and grid to compare are the filter's: the callsign combo and any grid past
    // index 0, or in profile mode the profile's callsign and locator.
    if (ui.myCallsignCheckbox->isChecked()) {
        callsign = ui.myCallsignCombo->currentText().toUpper().trimmed();
        if (ui.myGridCombo->currentIndex() > 0)
            grid = ui.myGridCombo->currentText().toUpper().trimmed();
    } else {
        const StationProfile profile = StationProfilesManager::instance()->getProfile(ui.myStationProfileCombo->currentText());
        callsign = profile.callsign.toUpper().trimmed();
        grid = profile.locator.trimmed().toUpper();
    }

    const QString name = ui.lotwLocationCombo->currentData().toString();
    const TQSLStationLocation *location = nullptr;
    for (const TQSLStationLocation &candidate : std::as_const(tqslLocations)) {
        if (candidate.name == name) {
            location = &candidate;
            break;
        }
    }
    // A location name that the list no longer holds gives no warning.
    if (!location) {
        ui.lotwLocationWarningLabel->hide();
        return;
    }

    const QString locationGrid = location->gridsquare.toUpper();
    // Callsigns are compared upper-cased, and grids by their first four characters: a location in
    // FN42ab against a grid FN42 matches, against FN31 it does not. An empty value on either side
    // never counts as a mismatch.
    const bool callsignMismatch = !location->callsign.isEmpty() && !callsign.isEmpty()
                                  && location->callsign.toUpper() != callsign;
    const bool gridMismatch = !grid.isEmpty() && !location->gridsquare.isEmpty() && locationGrid.left(4) != grid.left(4);

    QString text;
    if (callsignMismatch && gridMismatch)
        text = tr("Location callsign (%1) and grid (%2) do not match selected filters").arg(location->callsign, locationGrid);
    else if (callsignMismatch)
        text = tr("Location callsign (%1) does not match selected callsign (%2)").arg(location->callsign, callsign);
    else if (gridMismatch)
        text = tr("Location grid (%1) does not match selected grid (%2)").arg(locationGrid, grid);
    // The label gets a text even when nothing differs, but it is shown only when there is a
    // mismatch.
    ui.lotwLocationWarningLabel->setText(QStringLiteral("⚠ ") + text);
    ui.lotwLocationWarningLabel->setVisible(callsignMismatch || gridMismatch);
}

void UploadQSODialog::getWavelogStationID()
{
    TUVO_TRACE_ENTRY;

    // qobject_cast gives null when the Wavelog entry holds no CloudlogUploader, and then no
    // station list is asked for.
    auto *uploader = qobject_cast<CloudlogUploader *>(serviceEntries.value(WavelogService).uploader);
    if (!uploader)
        return;
    // Each reply replaces the cached station list and relabels the id shown in the spin box.
    connect(uploader, &CloudlogUploader::stationIDsUpdated, this, [this, uploader] {
        wavelogStations = uploader->getAvailableStationIDs();
        updateWavelogStationLabel();
    });
    // Without a key there is no station list to ask for.
    if (serviceEntries.value(WavelogService).checkbox->isEnabled())
        uploader->sendStationInfoReq();
}

void UploadQSODialog::updateWavelogStationLabel()
{
    const uint id = uint(ui.wavelogStationIDSpin->value());
    const CloudlogUploader::StationProfile station = wavelogStations.value(id);
    // An id that the cached list does not hold, or a station with id 0, shows "Unknown".
    if (station.stationID != 0 && uint(station.stationID) == id)
        ui.wavelogStationIDProfileLabel->setText(
            QStringLiteral("%1 [%2 / %3]").arg(station.profileName, station.callsign, station.gridsquare));
    else
        ui.wavelogStationIDProfileLabel->setText(tr("Unknown"));
}

// Gives the options each uploader receives with its records. HRDLog and QRZ.com get an empty map,
// and LoTW gets a location only when one is chosen.
QVariantMap UploadQSODialog::uploadOptions(int serviceId) const
{
    QVariantMap options;
    switch (serviceId) {
    case LotwService:
        if (ui.lotwLocationCombo->currentIndex() > 0)
            options.insert(QStringLiteral("tqsl_location"), ui.lotwLocationCombo->currentData().toString());
        break;
    case EqslService:
        options.insert(QStringLiteral("qthprofile"), ui.eqslQTHProfileEdit->text());
        options.insert(QStringLiteral("disableqslmsg"), ui.eqslQSLNone->isChecked());
        options.insert(QStringLiteral("commentasqslmsg"), ui.eqslQSLComment->isChecked());
        break;
    case ClublogService:
        // In profile mode the profile's own callsign: its contacts must land in its own Club Log
        // log, which "Clear" wipes first.
        options.insert(QStringLiteral("uploadCallsign"), uploadCallsign());
        options.insert(QStringLiteral("clearFlag"), ui.clublogClearCheckbox->isChecked());
        break;
    case WavelogService:
        // For Wavelog the whole map comes from the uploader's own helper, built around the station
        // id.
        options = CloudlogUploader::generateUploadConfigMap(uint(ui.wavelogStationIDSpin->value()));
        break;
    default:
        break;
    }
    return options;
}

// Reads the full joined rows of the given contacts. On any prepare or exec failure it returns an
// empty list with *ok false; ok may be null.
QList<QSqlRecord> UploadQSODialog::loadRecords(const QList<qulonglong> &ids, bool *ok)
{
    if (ok)
        *ok = false;
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ids.size();

    QHash<qulonglong, QSqlRecord> byId;
    byId.reserve(ids.size());
    QSqlQuery query;
    query.setForwardOnly(true);
    // At most 500 ids per statement: 1200 ids run as statements of 500, 500 and 200.
    for (qsizetype first = 0; first < ids.size(); first += kIdsPerStatement) {
        const qsizetype count = std::min<qsizetype>(kIdsPerStatement, ids.size() - first);
        if (!query.prepare(QStringLiteral("SELECT contacts.*, contacts_autovalue.* FROM contacts INNER JOIN contacts_autovalue "
                                          "ON contacts.id = contacts_autovalue.contactid WHERE contacts.id IN (%1)")
                               .arg(placeholders(count)))) {
            qCWarning(lcRuntime) << "Cannot prepare the contact rows" << query.lastError().text();
            return {};
        }
        for (qsizetype i = 0; i < count; ++i)
            query.addBindValue(ids.at(first + i));
        if (!query.exec()) {
            qCWarning(lcRuntime) << "Cannot read the contact rows" << query.lastError().text();
            return {};
        }
        while (query.next()) {
            const QSqlRecord record = query.record();
            byId.insert(record.value(QStringLiteral("id")).toULongLong(), record);
        }
    }
    // The result follows the order of ids, and an id whose contact is gone is skipped, so the list
    // can be shorter than ids.
    QList<QSqlRecord> records;
    records.reserve(ids.size());
    for (qulonglong id : ids) {
        const auto it = byId.constFind(id);
        if (it != byId.constEnd())
            records.append(it.value());
    }
    if (ok)
        *ok = true;
    return records;
}

/* ------------------------------------------------------------------------ the queue */

void UploadQSODialog::startUploadQueue()
{
    // Starts a run over the checked services with contacts. A second press while a run is going
    // does nothing.
    TUVO_TRACE_ENTRY;

    if (m_running)
        return;
    // Stored before sending, so a failure during the upload does not lose the choices.
    saveDialogState();

    uploadQueue.clear();
    // The queue holds copies of the entries in iteration order, each with the qsoIDs that the last
    // executeQuery found.
    for (const UploadServiceEntry &entry : std::as_const(serviceEntries)) {
        if (entry.checkbox->isChecked() && !entry.qsoIDs.isEmpty())
            uploadQueue.append(entry);
    }
    if (uploadQueue.isEmpty()) {
        // Say what is missing: a service set up, a service checked, or contacts to send.
        const bool configured = std::any_of(serviceEntries.cbegin(), serviceEntries.cend(),
                                            [](const UploadServiceEntry &entry) { return entry.checkbox->isEnabled(); });
        const bool checked = std::any_of(serviceEntries.cbegin(), serviceEntries.cend(),
                                         [](const UploadServiceEntry &entry) { return entry.checkbox->isChecked(); });
        QString text = tr("No QSO found to upload.");
        // One message per cause, checked in order: no service configured, then none checked, then
        // nothing to send.
        if (!configured)
            text = tr("No upload service is set up. Enter your account of LoTW, eQSL, Clublog, HRDLog, QRZ.com or "
                      "Wavelog in File > Settings, on the page Sync & QSL, then open this dialog again.");
        else if (!checked)
            text = tr("No service is checked. Check the services to upload to.");
        QMessageBox box(QMessageBox::Information, tr("Tuvo Information"), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    // The outcome lists are reset for this run's summary in uploadFinished.
    m_running = true;
    m_uploaded.clear();
    m_failed.clear();
    m_notRun.clear();
    processNextUploader();
}

void UploadQSODialog::processNextUploader()
{
    TUVO_TRACE_ENTRY;

    // A call still queued after the run has ended does nothing.
    if (!m_running)
        return;
    if (uploadQueue.isEmpty()) {
        uploadFinished();
        return;
    }
    // currentService is a copy; the step handlers and markSent read its name, columns and ids.
    currentService = uploadQueue.takeFirst();
    GenericQSOUploader *uploader = currentService.uploader;
    // A missing uploader counts as failed and ends the whole run; the services still queued are
    // reported as not run.
    if (!uploader) {
        qCWarning(lcRuntime) << "Uploader is null - skipping";
        m_failed << currentService.name;
        uploadFinished();
        return;
    }
    qCDebug(lcRuntime) << "Uploading to" << currentService.name;

    // Every handler below carries this step number, and endStep bumps m_step, so signals from an
    // ended step do not match and are dropped.
    const quint64 step = ++m_step;
    // A range of 0 to 0 shows a busy bar; per-contact services get a real range further down. The
    // dialog deletes itself when closed.
    auto *progress = new QProgressDialog(tr("Uploading to %1").arg(currentService.name), tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("uploadProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setValue(0);
    progress->setAttribute(Qt::WA_DeleteOnClose, true);
    progress->setMinimumDuration(0);
    progress->show();
    m_progress = progress;

    // Kept so that endStep can cut exactly this step's connections.
    m_stepConnections = {
        connect(uploader, &GenericQSOUploader::uploadedQSO, this,
                [this, step](qulonglong contactId) { onUploadedQSO(step, contactId); }),
        connect(uploader, &GenericQSOUploader::uploadFinished, this, [this, step] { onStepFinished(step); }),
        connect(uploader, &GenericQSOUploader::uploadError, this,
                [this, step](const QString &message) { onStepError(step, message); }),
        connect(progress, &QProgressDialog::canceled, this, [this, step] { onStepCancelled(step); }),
    };

    const QVariantMap options = uploadOptions(currentService.id);
    bool loaded = false;
    const QList<QSqlRecord> records = loadRecords(currentService.qsoIDs, &loaded);
    // onStepError runs at once with the same step: it writes no marks, ends the step, and queues
    // the message box and the next service.
    if (!loaded) {
        // Nothing is sent, and so nothing may be marked.
        onStepError(step, tr("The QSOs cannot be read from the log."));
        return;
    }
    // What the service gets is what a batch finish marks: a contact deleted meanwhile is not.
    currentService.qsoIDs.clear();
    for (const QSqlRecord &record : records)
        currentService.qsoIDs.append(record.value(QStringLiteral("id")).toULongLong());
    // Only per-contact services count progress, one step per uploadedQSO.
    if (perContactService(currentService.id))
        progress->setRange(0, int(records.size()));
    uploader->uploadQSOList(records, options);
}

// Pending marks are dropped, so a caller that wants them written must flush first. The connections
// are cut and the step bumped before the progress dialog closes, so any canceled signal it emits
// then reaches no handler.
void UploadQSODialog::endStep(Outcome outcome)
{
    m_markTimer->stop();
    m_pendingMarks.clear();
    for (const QMetaObject::Connection &connection : std::as_const(m_stepConnections))
        disconnect(connection);
    m_stepConnections.clear();
    ++m_step;
    if (m_progress)
        m_progress->done(QDialog::Accepted);
    m_progress = nullptr;
    switch (outcome) {
    case Outcome::Uploaded:
        m_uploaded << currentService.name;
        break;
    case Outcome::Failed:
        m_failed << currentService.name;
        break;
    case Outcome::Cancelled:
        m_notRun << currentService.name;
        break;
    }
}

// Sets the status to Y and the date to today for each id. For Wavelog the statement becomes UPDATE
// contacts_autovalue SET wavelog_qso_upload_status='Y', ... WHERE contactid IN (?,?).
bool UploadQSODialog::markSent(const QList<qulonglong> &ids, QString *error)
{
    QString table = QStringLiteral("contacts");
    QString idColumn = QStringLiteral("id");
    QString statusColumn = currentService.statusColumn;
    QString dateColumn = currentService.dateColumn;
    if (currentService.id == WavelogService) {
        const QString prefix = QStringLiteral("contacts_autovalue.");
        table = QStringLiteral("contacts_autovalue");
        idColumn = QStringLiteral("contactid");
        statusColumn.remove(prefix);
        dateColumn.remove(prefix);
    }

    // 'now' is UTC in SQLite: the date of the upload as the service saw it.
    const QString head = QStringLiteral("UPDATE %1 SET %2='Y', %3 = strftime('%Y-%m-%d','now') WHERE %4 ")
                             .arg(table, statusColumn, dateColumn, idColumn);
    QSqlDatabase db = QSqlDatabase::database();
    // More than one id uses one transaction over every chunk, and any failed chunk rolls all of
    // them back. A single id runs one plain "= ?" statement, and an empty list writes nothing and
    // returns true.
    const bool batch = ids.size() > 1;
    if (batch && !db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    QSqlQuery query;
    for (qsizetype first = 0; first < ids.size(); first += kIdsPerStatement) {
        const qsizetype count = std::min<qsizetype>(kIdsPerStatement, ids.size() - first);
        const QString statement = count == 1 ? head + QStringLiteral("= ?")
                                             : head + QStringLiteral("IN (%1)").arg(placeholders(count));
        if (first == 0)
            qCDebug(lcRuntime) << statement;
        bool ok = query.prepare(statement);
        if (ok) {
            for (qsizetype i = 0; i < count; ++i)
                query.addBindValue(ids.at(first + i));
            ok = query.exec();
        }
        if (!ok) {
            *error = query.lastError().text();
            if (batch)
                db.rollback();
            return false;
        }
    }
    if (batch && !db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void UploadQSODialog::onUploadedQSO(quint64 step, qulonglong contactId)
{
    // Confirmations from an ended step are ignored.
    if (step != m_step)
        return;
    qCDebug(lcRuntime) << "signal uploadedQSO" << contactId;

    // Confirmations are written together a moment later: one commit (and one disk sync) for
    // all that arrived meanwhile instead of one per contact.
    m_pendingMarks.append(contactId);
    if (!m_markTimer->isActive())
        m_markTimer->start();
    // Each confirmation moves the progress bar one step.
    if (m_progress)
        m_progress->setValue(m_progress->value() + 1);
}

bool UploadQSODialog::flushMarks()
{
    m_markTimer->stop();
    if (m_pendingMarks.isEmpty())
        return true;
    // The pending list is emptied before the write, so the ids of a failed write are not tried
    // again.
    const QList<qulonglong> ids = std::exchange(m_pendingMarks, {});
    QString error;
    if (markSent(ids, &error))
        return true;
    qCWarning(lcRuntime) << "Cannot Update" << currentService.name << "Upload status for QSO number " << ids << error;
    return false;
}

void UploadQSODialog::failStatusWrite()
{
    // The uploader is taken before endStep, and abortRequest runs after it, so any signal the
    // abort emits finds no connection.
    GenericQSOUploader *uploader = currentService.uploader;
    const QString title = tr("Tuvo Warning - %1").arg(currentService.name);
    endStep(Outcome::Failed);
    uploader->abortRequest();
    // The box and the next service run from the event loop, not inside the uploader's signal.
    QMetaObject::invokeMethod(
        this,
        [this, title] {
            QMessageBox::warning(this, title, tr("Cannot update QSO Status"));
            processNextUploader();
        },
        Qt::QueuedConnection);
}

void UploadQSODialog::onMarkTimer()
{
    // A timeout after the run or step has ended writes nothing.
    if (!m_running || m_stepConnections.isEmpty())
        return;
    if (!flushMarks())
        failStatusWrite();
}

void UploadQSODialog::onStepFinished(quint64 step)
{
    if (step != m_step)
        return;
    qCDebug(lcRuntime) << "signal uploadFinished";

    // Per-contact services have had their confirmed contacts marked along the way; only the
    // remaining pending marks are written now, and a failed write ends the step as failed.
    if (perContactService(currentService.id)) {
        if (!flushMarks()) {
            failStatusWrite();
            return;
        }
        endStep(Outcome::Uploaded);
    } else {
        // A batch service took the whole file: every contact chosen for it is marked.
        Outcome outcome = Outcome::Uploaded;
        QString error;
        // A batch service marks its whole sent list; any per-contact confirmations pending are
        // dropped.
        m_pendingMarks.clear();
        if (!markSent(currentService.qsoIDs, &error)) {
            qCWarning(lcRuntime) << "Cannot update" << currentService.name << "Upload status in DB" << error;
            outcome = Outcome::Failed;
        }
        endStep(outcome);
    }
    // The next service starts from the event loop, after the uploader's signal handler has
    // returned.
    QMetaObject::invokeMethod(this, &UploadQSODialog::processNextUploader, Qt::QueuedConnection);
}

void UploadQSODialog::onStepError(quint64 step, const QString &message)
{
    if (step != m_step)
        return;
    qCWarning(lcRuntime) << currentService.name << "Upload Error: " << message;
    // What the service confirmed before the error stays marked.
    if (perContactService(currentService.id))
        flushMarks();
    endStep(Outcome::Failed);
    const QString title = tr("Tuvo Warning - %1").arg(currentService.name);
    QMetaObject::invokeMethod(
        this,
        [this, title, message] {
            // The service's own words: shown as they are, never as markup.
            QMessageBox box(QMessageBox::Warning, title, tr("Cannot upload the QSO(s): ") + message, QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
            processNextUploader();
        },
        Qt::QueuedConnection);
}

void UploadQSODialog::onStepCancelled(quint64 step)
{
    if (step != m_step)
        return;
    qCDebug(lcRuntime) << "Operation canceled";
    GenericQSOUploader *uploader = currentService.uploader;
    // Contacts confirmed before the cancel stay marked. Cancel ends the whole run: uploadFinished
    // lists the services still queued as not run.
    if (perContactService(currentService.id))
        flushMarks();
    endStep(Outcome::Cancelled);
    uploader->abortRequest();
    uploadFinished();
}

void UploadQSODialog::uploadFinished()
{
    TUVO_TRACE_ENTRY;

    // Runs only once per run, even if several paths reach it.
    if (!m_running)
        return;
    m_running = false;
    for (const UploadServiceEntry &entry : std::as_const(uploadQueue))
        m_notRun << entry.name;
    uploadQueue.clear();

    // Success is reported only when no service failed and none was cancelled or skipped; otherwise
    // a plain-text summary lists all three groups.
    if (m_failed.isEmpty() && m_notRun.isEmpty()) {
        QMessageBox::information(this, tr("Tuvo Information"), tr("QSO(s) were uploaded to the selected services"));
    } else {
        QStringList lines;
        const auto line = [&lines](const QString &caption, const QStringList &names) {
            lines << caption + (names.isEmpty() ? tr("none") : names.join(QStringLiteral(", ")));
        };
        line(tr("Uploaded to: "), m_uploaded);
        line(tr("Failed: "), m_failed);
        line(tr("Cancelled or not run: "), m_notRun);
        QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning - %1").arg(tr("Upload")),
                        tr("Not every QSO could be uploaded.") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    // The dialog closes after either message.
    accept();
}

#include "moc_uploadqsodialog.cpp"
