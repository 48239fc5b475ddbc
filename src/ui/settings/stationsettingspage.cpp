/*
 * Edits station profiles through a form of line edits and a country combo, a list of the saved
 * profiles, and lookups that fill fields from the callsign and from SOTA, POTA and WWFF
 * references. setup installs the country model, validators and completers; add checks the form in
 * a fixed order and stores it as a profile under its name; a double-click loads a profile back,
 * muting the edits whose change handlers would overwrite stored values. The three reference
 * lookups fall back on one another, bounded by one guard flag each. Each refresh of the profile
 * list also tells the start-up ADI page, whose rows are checked against the names.
 */
#include "ui/settings/stationsettingspage.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QCompleter>
#include <QIntValidator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStringListModel>

#include "core/debuglog.h"
#include "core/sqllistmodel.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/dxccentitysql.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/settings/startupadisettingspage.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// A zone number: every few digits pass while typed, also beyond the range, so that the page can
// refuse a number out of range with the range rather than drop the key that made it.
class ZoneValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;

    // Any state other than Invalid comes straight from the base validator. Where it says Invalid,
    // one to three digits become Intermediate, so the digits stay in the edit, hasAcceptableInput
    // stays false, and add reports the range.
    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        if (state != Invalid)
            return state;
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        // A sign, other characters or four digits stay Invalid.
        return digits.match(input).hasMatch() ? Intermediate : Invalid;
    }
};

// A reference lookup found something usable: the record is the one asked for and has a name.
bool referenceFound(const QString &reference, const QString &name, const QString &asked)
{
    // The reference is compared without regard to case, and the name must be non-empty; a record
    // for another reference or without a name counts as not found.
    return reference.toUpper() == asked.toUpper() && !name.isEmpty();
}

} // namespace

// The start-up ADI page is kept by reference, so it must outlive this page.
StationSettingsPage::StationSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, StartupAdiSettingsPage &startupAdi)
    : ProfileSettingsPage(ui, dialog, ui->stationTab, StationProfilesManager::instance(), tr("station"),
                          ui->stationAddProfileButton, ui->stationProfileNameEdit)
    , stationProfManager(StationProfilesManager::instance())
    , startupAdi(startupAdi)
{
}

StationSettingsPage::~StationSettingsPage() = default;

QList<QLineEdit *> StationSettingsPage::formEdits() const
{
    // filled and clearForm both use this list; the country combo is handled on its own.
    return {ui->stationProfileNameEdit, ui->stationCallsignEdit,  ui->stationLocatorEdit,
            ui->stationOperatorEdit,    ui->stationOperatorCallsignEdit, ui->stationQTHEdit,
            ui->stationIOTAEdit,        ui->stationSOTAEdit,      ui->stationPOTAEdit,
            ui->stationSIGEdit,         ui->stationSIGInfoEdit,   ui->stationVUCCEdit,
            ui->stationWWFFEdit,        ui->stationCQZEdit,       ui->stationITUEdit,
            ui->stationCountyEdit,      ui->stationDarcDokEdit};
}

bool StationSettingsPage::filled() const
{
    // Row 0 is the blank entry, so only a later row counts as a country.
    return anyText(formEdits())
           || ui->stationCountryCombo->currentIndex() > 0;
}

void StationSettingsPage::setup()
{
    TUVO_TRACE_ENTRY;

    // The list model is parented to its view.
    ui->stationProfilesListView->setModel(new QStringListModel(ui->stationProfilesListView));

    // Row 0 is the blank "no country"; then column 0 holds the entity id and column 2 the English
    // name that the profile stores. The whole list is read now, so that a search finds any row.
    // Current entities only; the compiled-in list stands in until a country file was loaded.
    auto *countries = new SqlListModel(QStringLiteral("SELECT id, translate_to_locale(name), name  FROM ")
                                           + DxccEntitySql::table(DxccEntitySql::Names::CountryFile)
                                           + QStringLiteral(" WHERE deleted = 0 ORDER BY 2 COLLATE LOCALEAWARE ASC;"),
                                       QStringLiteral(" "), ui->stationCountryCombo);
    while (countries->canFetchMore())
        countries->fetchMore();
    ui->stationCountryCombo->setModel(countries);
    // Column 1 holds the translated name, which is the one shown.
    ui->stationCountryCombo->setModelColumn(1);

    // The bounds come from Data; the validator lets digits outside them through while typing.
    ui->stationCQZEdit->setValidator(new ZoneValidator(Data::getCQZMin(), Data::getCQZMax(), ui->stationCQZEdit));
    ui->stationITUEdit->setValidator(new ZoneValidator(Data::getITUZMin(), Data::getITUZMax(), ui->stationITUEdit));
    ui->stationCallsignEdit->setValidator(
        new QRegularExpressionValidator(Callsign::callsignRegEx(), ui->stationCallsignEdit));
    ui->stationOperatorCallsignEdit->setValidator(
        new QRegularExpressionValidator(Callsign::callsignRegEx(), ui->stationOperatorCallsignEdit));
    ui->stationLocatorEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), ui->stationLocatorEdit));
    ui->stationVUCCEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), ui->stationVUCCEdit));

    // Case-insensitive completers over lists sorted case-sensitively (the reference keys are).
    const auto prepare = [](QCompleter *completer, Qt::MatchFlags match) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(match);
        completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
        return completer;
    };
    Data *data = Data::instance();
    // IOTA matches anywhere in an entry; the other references match from the start.
    iotaCompleter = prepare(new QCompleter(data->iotaIDList(), dialog), Qt::MatchContains);
    sotaCompleter = prepare(new QCompleter(data->sotaIDList(), dialog), Qt::MatchStartsWith);
    wwffCompleter = prepare(new QCompleter(data->wwffIDList(), dialog), Qt::MatchStartsWith);
    potaCompleter = prepare(new MultiselectCompleter(data->potaIDList(), dialog), Qt::MatchStartsWith);
    // The log gives its SIG names in its own order; the completer needs them sorted.
    QStringList sigNames = data->sigIDList();
    std::sort(sigNames.begin(), sigNames.end());
    sigCompleter = prepare(new QCompleter(sigNames, dialog), Qt::MatchStartsWith);
    // Only IOTA and SIG get a completer here; SOTA, POTA and WWFF get theirs from their change
    // handlers once three characters are typed.
    ui->stationIOTAEdit->setCompleter(iotaCompleter);
    ui->stationSIGEdit->setCompleter(sigCompleter);

    QObject::connect(ui->stationCountryCombo, &QComboBox::currentIndexChanged, dialog, [this](int row) {
        // Column 0 of the chosen row holds the entity id, which selects the county list.
        updateCountyCompleter(ui->stationCountryCombo->model()->index(row, 0).data().toInt());
    });
}

void StationSettingsPage::read()
{
    TUVO_TRACE_ENTRY;

    // The refresh also has the start-up ADI page check its rows.
    refreshStationProfilesView();
}

void StationSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    // The first empty required field stops the add.
    if (refuseEmpty({{ui->stationProfileNameEdit, tr("Profile Name must not be empty")},
                     {ui->stationCallsignEdit, tr("Callsign must not be empty")},
                     {ui->stationLocatorEdit, tr("Gridsquare must not be empty")}}))
        return;
    // The callsign is required and must match the callsign pattern.
    if (!ui->stationCallsignEdit->hasAcceptableInput()) {
        warn(tr("Callsign has an invalid format"));
        return;
    }
    // The operator callsign and VUCC are optional and checked only when something was typed.
    if (!ui->stationOperatorCallsignEdit->text().isEmpty() && !ui->stationOperatorCallsignEdit->hasAcceptableInput()) {
        warn(tr("Operator Callsign has an invalid format"));
        return;
    }
    if (!ui->stationLocatorEdit->hasAcceptableInput()) {
        warn(tr("Gridsquare has an invalid format (for example \"JO70\" or \"JO70fd\")"));
        return;
    }
    if (!ui->stationVUCCEdit->text().isEmpty() && !ui->stationVUCCEdit->hasAcceptableInput()) {
        warn(tr("VUCC Grids have an invalid format (must be 2 or 4 Gridsquares separated by ',')"));
        return;
    }
    const int countryRow = ui->stationCountryCombo->currentIndex();
    // Row 0 is the blank entry, so it counts as no country.
    if (countryRow <= 0) {
        warn(tr("Country must not be empty"));
        return;
    }
    // An empty zone has its own message; a typed zone outside the bounds is reported with the
    // bounds from Data and the text typed.
    if (ui->stationCQZEdit->text().isEmpty()) {
        warn(tr("CQZ must not be empty"));
        return;
    }
    if (!ui->stationCQZEdit->hasAcceptableInput()) {
        warn(tr("CQZ must be between %1 and %2, not %3.")
                 .arg(Data::getCQZMin())
                 .arg(Data::getCQZMax())
                 .arg(ui->stationCQZEdit->text()));
        return;
    }
    if (ui->stationITUEdit->text().isEmpty()) {
        warn(tr("ITU must not be empty"));
        return;
    }
    if (!ui->stationITUEdit->hasAcceptableInput()) {
        warn(tr("ITU must be between %1 and %2, not %3.")
                 .arg(Data::getITUZMin())
                 .arg(Data::getITUZMax())
                 .arg(ui->stationITUEdit->text()));
        return;
    }

    // The button goes back to Add once the form has passed every check.
    ui->stationAddProfileButton->setText(tr("Add"));

    const QAbstractItemModel *countries = ui->stationCountryCombo->model();
    StationProfile profile;
    profile.profile_name = ui->stationProfileNameEdit->text();
    // Callsigns, the locator and the references are upper-cased; names, QTH, SIG and county are
    // kept as typed.
    profile.callsign = ui->stationCallsignEdit->text().toUpper();
    profile.locator = ui->stationLocatorEdit->text().toUpper();
    profile.operator_name = ui->stationOperatorEdit->text();
    profile.operator_callsign = ui->stationOperatorCallsignEdit->text().toUpper();
    profile.qth_name = ui->stationQTHEdit->text();
    profile.iota = ui->stationIOTAEdit->text().toUpper();
    profile.pota = ui->stationPOTAEdit->text().toUpper();
    profile.sota = ui->stationSOTAEdit->text().toUpper();
    profile.sig = ui->stationSIGEdit->text();
    profile.sig_info = ui->stationSIGInfoEdit->text();
    profile.vucc = ui->stationVUCCEdit->text().toUpper();
    profile.wwff = ui->stationWWFFEdit->text().toUpper();
    // The validators above make both zones whole numbers within their bounds.
    profile.ituz = ui->stationITUEdit->text().toInt();
    profile.cqz = ui->stationCQZEdit->text().toInt();
    // The id comes from column 0 and the stored country name from the English column 2 of the
    // chosen row.
    profile.dxcc = countries->index(countryRow, 0).data().toInt();
    profile.country = countries->index(countryRow, 2).data().toString();
    profile.county = ui->stationCountyEdit->text();
    profile.darc_dok = ui->stationDarcDokEdit->text().toUpper();

    // The profile is stored under the name typed, so that name decides which profile is written.
    stationProfManager->addProfile(profile.profile_name, profile);
    refreshStationProfilesView();
    clearForm();
}

void StationSettingsPage::deleteStationProfile()
{
    TUVO_TRACE_ENTRY;

    // Each selected name is passed to the profile manager's removeProfile.
    removeSelected(ui->stationProfilesListView,
                   [this](const QString &name) { stationProfManager->removeProfile(name); });
    clearForm();
}

void StationSettingsPage::doubleClickStationProfile(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The profile is looked up by the name shown in the clicked row.
    const StationProfile profile = stationProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    const auto setQuietly = [](QLineEdit *edit, const QString &text) {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    };

    // The name edit is not muted, so its own change handling runs.
    ui->stationProfileNameEdit->setText(profile.profile_name);
    // Without the lookup of the callsign: the stored zones and country stay.
    setQuietly(ui->stationCallsignEdit, profile.callsign);
    // The muted edit reports no change, so its colour is set here by hand.
    setValidationResultColor(ui->stationCallsignEdit);
    ui->stationLocatorEdit->setText(profile.locator);
    ui->stationOperatorEdit->setText(profile.operator_name);
    ui->stationOperatorCallsignEdit->setText(profile.operator_callsign);
    ui->stationQTHEdit->setText(profile.qth_name);
    ui->stationIOTAEdit->setText(profile.iota);
    // The reference edits would empty the QTH and locator just set.
    setQuietly(ui->stationSOTAEdit, profile.sota);
    setQuietly(ui->stationPOTAEdit, profile.pota);
    ui->stationSIGEdit->setText(profile.sig);
    ui->stationSIGInfoEdit->setText(profile.sig_info);
    ui->stationVUCCEdit->setText(profile.vucc);
    setQuietly(ui->stationWWFFEdit, profile.wwff);
    // A zone stored as 0 is shown as "0".
    ui->stationCQZEdit->setText(QString::number(profile.cqz));
    ui->stationITUEdit->setText(QString::number(profile.ituz));
    ui->stationCountyEdit->setText(profile.county);
    ui->stationDarcDokEdit->setText(profile.darc_dok);

    // Selecting the country only reports a change when the row differs, so the county completer is
    // set here as well.
    selectStationCountry(profile.dxcc);
    updateCountyCompleter(profile.dxcc);

    ui->stationAddProfileButton->setText(tr("Modify"));
}

void StationSettingsPage::stationCallsignChanged()
{
    TUVO_TRACE_ENTRY;

    setValidationResultColor(ui->stationCallsignEdit);

    const DxccEntity entity = Data::instance()->lookupDxcc(ui->stationCallsignEdit->text());
    // An id of 0 means the callsign matched no entity.
    if (entity.dxcc != 0) {
        ui->stationITUEdit->setText(QString::number(entity.ituz));
        ui->stationCQZEdit->setText(QString::number(entity.cqz));
        selectStationCountry(entity.dxcc);
    } else {
        // An unknown callsign clears the country and the zones, so add refuses until they are set.
        ui->stationCountryCombo->setCurrentIndex(0);
        ui->stationCQZEdit->clear();
        ui->stationITUEdit->clear();
    }
}

void StationSettingsPage::selectStationCountry(int dxcc)
{
    const QAbstractItemModel *countries = ui->stationCountryCombo->model();
    // Only the first row whose id in column 0 equals dxcc counts; when none does, the combo keeps
    // its current row.
    const QModelIndexList hits = countries->match(countries->index(0, 0), Qt::DisplayRole, QVariant(dxcc), 1,
                                                  Qt::MatchExactly);
    if (!hits.isEmpty())
        ui->stationCountryCombo->setCurrentIndex(hits.first().row());
}

void StationSettingsPage::updateCountyCompleter(int dxcc)
{
    qCDebug(lcParams) << dxcc;

    // The edit lets go of the completer before it is deleted, so it never holds a deleted one.
    ui->stationCountyEdit->setCompleter(nullptr);
    delete countyCompleter;
    countyCompleter = nullptr;
    if (dxcc == 0)
        return;
    // With no completer returned for the entity, the edit stays without one.
    countyCompleter = Data::createCountyCompleter(dxcc, dialog);
    if (countyCompleter)
        ui->stationCountyEdit->setCompleter(countyCompleter);
}

void StationSettingsPage::sotaChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    // The list holds over a hundred thousand summits: no popup for the first two characters.
    ui->stationSOTAEdit->setCompleter(text.length() >= 3 ? sotaCompleter : nullptr);
    // Each change clears QTH and locator; the lookup when editing is finished fills them again.
    ui->stationQTHEdit->clear();
    ui->stationLocatorEdit->clear();
}

void StationSettingsPage::potaChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    // POTA uses the same three-character threshold as SOTA.
    ui->stationPOTAEdit->setCompleter(text.length() >= 3 ? potaCompleter : nullptr);
    ui->stationQTHEdit->clear();
    ui->stationLocatorEdit->clear();
}

void StationSettingsPage::wwffChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    // WWFF leaves the locator alone, as its lookup gives none.
    ui->stationWWFFEdit->setCompleter(text.length() >= 3 ? wwffCompleter : nullptr);
    // A summit's name and locator win over the area's.
    if (ui->stationSOTAEdit->text().isEmpty())
        ui->stationQTHEdit->clear();
}

void StationSettingsPage::sotaEditFinished()
{
    TUVO_TRACE_ENTRY;

    const QString asked = ui->stationSOTAEdit->text();
    qCDebug(lcParams).noquote() << "SOTA lookup" << asked;
    const SOTAEntity summit = Data::instance()->lookupSOTA(asked);
    // A success clears this reference's guard, so a later lookup chain can call it again.
    if (referenceFound(summit.summitCode, summit.summitName, asked)) {
        sotaFallbackGuard = false;
        ui->stationQTHEdit->setText(summit.summitName);
        // The locator is computed from the summit's coordinates; an invalid grid leaves the
        // locator as it was.
        const Gridsquare grid(summit.latitude, summit.longitude);
        if (grid.isValid())
            ui->stationLocatorEdit->setText(grid.getGrid());
        return;
    }
    // Not a known summit: perhaps one of the other references tells the place.
    if (!ui->stationPOTAEdit->text().isEmpty() && !potaFallbackGuard) {
        // Each guard is set before its handler is called, so within a chain each handler is
        // entered by fallback at most once, and the three guards end the recursion.
        potaFallbackGuard = true;
        potaEditFinished();
    } else if (!ui->stationWWFFEdit->text().isEmpty() && !wwffFallbackGuard) {
        wwffFallbackGuard = true;
        wwffEditFinished();
    }
}

void StationSettingsPage::potaEditFinished()
{
    TUVO_TRACE_ENTRY;

    // "K-0001@US-CA" names the park K-0001 in one of its locations.
    const QString asked = ui->stationPOTAEdit->text().section(QLatin1Char('@'), 0, 0);
    qCDebug(lcParams).noquote() << "POTA lookup" << asked;
    const POTAEntity park = Data::instance()->lookupPOTA(asked);
    // Only the part before '@' is looked up and compared.
    if (referenceFound(park.reference, park.name, asked)) {
        potaFallbackGuard = false;
        ui->stationQTHEdit->setText(park.name);
        const Gridsquare grid(park.grid);
        if (grid.isValid())
            ui->stationLocatorEdit->setText(grid.getGrid());
        return;
    }
    // The fallback order is SOTA, then WWFF.
    if (!ui->stationSOTAEdit->text().isEmpty() && !sotaFallbackGuard) {
        sotaFallbackGuard = true;
        sotaEditFinished();
    } else if (!ui->stationWWFFEdit->text().isEmpty() && !wwffFallbackGuard) {
        wwffFallbackGuard = true;
        wwffEditFinished();
    }
}

void StationSettingsPage::wwffEditFinished()
{
    TUVO_TRACE_ENTRY;

    const QString asked = ui->stationWWFFEdit->text();
    qCDebug(lcParams).noquote() << "WWFF lookup" << asked;
    const WWFFEntity area = Data::instance()->lookupWWFF(asked);
    // The area never replaces a QTH that a summit, a park or the operator gave.
    if (referenceFound(area.reference, area.name, asked) && ui->stationQTHEdit->text().isEmpty()) {
        wwffFallbackGuard = false;
        ui->stationQTHEdit->setText(area.name);
        // An IOTA of "-" or empty leaves the IOTA edit unchanged.
        if (!area.iota.isEmpty() && area.iota != QLatin1String("-"))
            ui->stationIOTAEdit->setText(area.iota.toUpper());
        return;
    }
    // The fallback order is SOTA, then POTA.
    if (!ui->stationSOTAEdit->text().isEmpty() && !sotaFallbackGuard) {
        sotaFallbackGuard = true;
        sotaEditFinished();
    } else if (!ui->stationPOTAEdit->text().isEmpty() && !potaFallbackGuard) {
        potaFallbackGuard = true;
        potaEditFinished();
    }
}

void StationSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    for (QLineEdit *edit : formEdits())
        edit->clear();
    // The placeholders of the three required fields are emptied as well.
    for (QLineEdit *required : {ui->stationProfileNameEdit, ui->stationCallsignEdit, ui->stationLocatorEdit})
        required->setPlaceholderText(QString());
    // Row 0 is the blank no-country entry.
    ui->stationCountryCombo->setCurrentIndex(0);
    ui->stationAddProfileButton->setText(tr("Add"));
}

void StationSettingsPage::refreshStationProfilesView()
{
    TUVO_TRACE_ENTRY;

    // The list shows the names in the order the manager gives them.
    setViewNames(ui->stationProfilesListView, stationProfManager->profileNameList());
    // The start-up ADI rows choose among these names and are valid only with one of them.
    startupAdi.stationProfilesChanged();
}
