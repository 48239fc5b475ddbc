/*
 * Builds the contacts row for a new QSO and writes it. A record starts as contactColumns, the
 * table's columns without id and with every value null, and is filled from the form by fromForm or
 * from one ADIF record by readAdif, with limitValues and reconcileIntlFields to bring sent text
 * into shape. addEntityFields, takeFormValues and addAddlFields complete it from the DXCC entity,
 * the form, the station profile and form defaults; many of their steps set only columns that are
 * still empty, so a value already in the record is kept. insert writes only the columns that are
 * not null and gives the record the new row id.
 */
#include "link/contactrecordbuilder.h"

#include <QIODevice>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "logformat/adiformat.h"
#include "rotator/rotator.h"
#include "service/propconditions.h"

// This work was the QSO form's own: its messages keep the form's categories, so the
// operator's logging rules for the form still show them.
TUVO_LOGGING_MODULE("tuvo.ui.newcontactwidget")

namespace {

// Null and empty text are empty; the number 0 is not.
bool isEmptyValue(const QSqlRecord &record, const char *name)
{
    // So a received value of 0, such as a tx_pwr of 0, counts as set; addAddlFields tests that
    // case itself.
    const QVariant value = record.value(QLatin1String(name));
    return value.isNull() || value.toString().isEmpty();
}

void setIfEmpty(QSqlRecord &record, const char *name, const QVariant &value)
{
    if (isEmptyValue(record, name))
        record.setValue(QLatin1String(name), value);
}

// A CQ or ITU zone as stored: NULL for an empty text or a number below the first zone.
QVariant zoneValue(const QString &text)
{
    // toInt gives 0 for text that is no number, so "abc" and "0" both become NULL, while " 14 "
    // becomes 14.
    const int zone = text.trimmed().toInt();
    return zone > 0 ? QVariant(zone) : QVariant();
}

} // namespace

QString ContactRecordBuilder::serialText(int number)
{
    // Pads to at least three digits: 7 gives "007", 1234 stays "1234".
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QSqlRecord ContactRecordBuilder::contactColumns()
{
    // The default connection's description of the table gives each column with its type.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    // id is left out so that the database assigns it on insert.
    record.remove(record.indexOf(QStringLiteral("id")));
    // Every value is now null, the state that setIfEmpty and insert treat as unset.
    record.clearValues();
    return record;
}

QSqlRecord ContactRecordBuilder::fromForm(const FormValues &values)
{
    TUVO_TRACE_ENTRY;

    QSqlRecord record = contactColumns();
    // An empty form field leaves the column null, so insert skips it and later steps may still
    // fill it.
    const auto setText = [&record](const char *name, const QString &value) {
        if (!value.isEmpty())
            record.setValue(QLatin1String(name), value);
    };
    // These columns get the text without accents.
    const auto setAscii = [&record](const char *name, const QString &value) {
        if (!value.isEmpty())
            record.setValue(QLatin1String(name), Data::removeAccents(value));
    };

    record.setValue(QStringLiteral("start_time"), values.start);
    record.setValue(QStringLiteral("end_time"), values.end);
    record.setValue(QStringLiteral("callsign"), values.callsign);
    setText("rst_sent", values.rstSent);
    setText("rst_rcvd", values.rstRcvd);
    setText("name_intl", values.name);
    setText("qth_intl", values.qth);
    setText("gridsquare", values.grid.toUpper());

    // The bands follow the stored frequencies, not a label that may not follow them.
    record.setValue(QStringLiteral("freq"), values.freqTX);
    const QString band = BandPlan::freq2Band(values.freqTX).name;
    if (!band.isEmpty())
        record.setValue(QStringLiteral("band"), band);
    // freq_rx and band_rx are written only for split operation; equal frequencies leave both null.
    if (values.freqRX != values.freqTX) {
        record.setValue(QStringLiteral("freq_rx"), values.freqRX);
        const QString bandRX = BandPlan::freq2Band(values.freqRX).name;
        if (!bandRX.isEmpty())
            record.setValue(QStringLiteral("band_rx"), bandRX);
    }

    setText("mode", values.mode);
    setText("submode", values.submode);
    // Zones start at 1: an empty field leaves the column empty, not 0.
    record.setValue(QStringLiteral("cqz"), zoneValue(values.cqz));
    record.setValue(QStringLiteral("ituz"), zoneValue(values.ituz));
    // dxcc and both country names are set together, and only when the form shows a country.
    if (!values.country.isEmpty()) {
        record.setValue(QStringLiteral("dxcc"), values.dxcc);
        record.setValue(QStringLiteral("country"), Data::removeAccents(values.country));
        record.setValue(QStringLiteral("country_intl"), values.country);
    }
    setText("cont", values.cont);
    setAscii("cnty", values.county);
    setAscii("state", values.state);
    setAscii("iota", values.iota.toUpper());
    setText("sig_intl", values.sig);
    setText("sig_info_intl", values.sigInfo);
    setAscii("qsl_sent_via", values.qslSentVia);
    // NaN stands for no distance from the form.
    if (!qIsNaN(values.distance))
        record.setValue(QStringLiteral("distance"), values.distance);
    if (!values.altitude.isEmpty())
        record.setValue(QStringLiteral("altitude"), values.altitude.section(QLatin1Char(' '), 0, 0));
    setAscii("sota_ref", values.sota.toUpper());
    setAscii("pota_ref", values.pota.toUpper());
    setAscii("darc_dok", values.dok.toUpper());
    setText("vucc_grids", values.vucc.toUpper());
    setText("wwff_ref", values.wwff.toUpper());
    setText("comment_intl", values.comment);
    setText("notes_intl", values.notes);
    setAscii("qsl_via", values.qslVia.toUpper());
    // Only a positive number is stored; "0", a negative age or a text that is no number leaves the
    // column empty.
    if (!values.age.isEmpty() && values.age.toInt() > 0)
        record.setValue(QStringLiteral("age"), values.age.toInt());
    setAscii("email", values.email);
    setAscii("web", values.web);
    setText("rig_intl", values.rigDX);
    setText("qslmsg_intl", values.qslMsg);
    setText("skcc", values.skcc);
    setText("uksmg", values.uksmg);
    setText("fists", values.fists);
    setText("fists_cc", values.fistsCC);
    return record;
}

QString ContactRecordBuilder::readAdif(const QString &adif, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    QString text = adif;
    // QTextStream reads through a non-const string, hence the local copy of the text.
    QTextStream stream(&text, QIODevice::ReadOnly);
    AdiFormat format(stream, true);
    format.importNext(record);
    QStringList refusals;
    // Problems that reject the record are returned joined by "; "; those tied to a field are only
    // logged, and any others are dropped.
    for (const LogFormat::ReadProblem &problem : format.takeReadProblems()) {
        if (problem.rejectsRecord)
            refusals << problem.text;
        else if (!problem.field.isEmpty())
            qCWarning(lcRuntime).noquote() << problem.text;
    }
    return refusals.join(QStringLiteral("; "));
}

QString ContactRecordBuilder::limitValues(QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    // Each text column is checked against the ADIF length limit of that column; an empty return
    // means everything fits or was cut.
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = record.value(i);
        // Numbers, dates and nulls are not length-checked.
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString column = record.fieldName(i);
        if (column == QLatin1String("fields"))
            continue;
        QString text = value.toString();
        const AdiFormat::FieldLimit limit = AdiFormat::columnLimit(column);
        if (text.size() <= limit.maxLength)
            continue;
        // An over-long key column refuses the whole record at once; columns cut before it stay
        // cut.
        if (limit.key) {
            return QStringLiteral("the field %1 cannot be what it stands for: %2")
                .arg(column.toUpper(), AdiFormat::lengthProblem(text.size(), limit.maxLength));
        }
        qCWarning(lcRuntime).noquote() << AdiFormat::cutWarning(column, text.size(), limit.maxLength);
        // Any other column is cut to its limit and the cut is logged.
        AdiFormat::cutText(text, limit.maxLength);
        record.setValue(i, text);
    }
    return QString();
}

void ContactRecordBuilder::reconcileIntlFields(QSqlRecord &record)
{
    AdiFormat::preprocessINTLFields(record);
}

bool ContactRecordBuilder::startsContest(const QString &contestID)
{
    TUVO_TRACE_ENTRY;

    // Also true when no ID is stored yet and one is given.
    const QString stored = LogParam::getContestId();
    qCDebug(lcRuntime) << "Prev Contest" << stored << "Current" << contestID;
    // Exact: a contest ID in other letter case is another contest.
    return contestID != stored;
}

ContactRecordBuilder::Completion ContactRecordBuilder::addAddlFields(QSqlRecord &record,
                                                                     const StationProfile &profile,
                                                                     const FormDefaults &defaults) const
{
    TUVO_TRACE_ENTRY;

    Completion done;
    const QString recordCallsign = record.value(QStringLiteral("callsign")).toString();

    if (isEmptyValue(record, "pfx")) {
        const QString pfx = Callsign(recordCallsign).getWPXPrefix();
        if (!pfx.isEmpty())
            record.setValue(QStringLiteral("pfx"), pfx);
    }

    // Each QSL-sent status the record lacks takes its form default; a default of "Y" also stamps
    // today's date as the sent date.
    const struct
    {
        const QString &value;
        const char *status;
        const char *date;
    } qslSent[] = {{defaults.qslSent, "qsl_sent", "qsl_sdate"},
                   {defaults.lotwQslSent, "lotw_qsl_sent", "lotw_qslsdate"},
                   {defaults.eqslQslSent, "eqsl_qsl_sent", "eqsl_qslsdate"}};
    for (const auto &sent : qslSent) {
        if (!isEmptyValue(record, sent.status))
            continue;
        record.setValue(QLatin1String(sent.status), sent.value);
        if (sent.value == QLatin1String("Y"))
            record.setValue(QLatin1String(sent.date), QDate::currentDate());
    }

    // The received statuses and the DCL sent status are always set to "N", whatever the record
    // carried.
    for (const char *name : {"qsl_rcvd", "lotw_qsl_rcvd", "eqsl_qsl_rcvd", "dcl_qsl_rcvd", "dcl_qsl_sent"})
        record.setValue(QLatin1String(name), QStringLiteral("N"));

    if (isEmptyValue(record, "my_gridsquare") && !profile.locator.isEmpty())
        record.setValue(QStringLiteral("my_gridsquare"), profile.locator.toUpper());

    // Whenever both grids are known the distance is computed here, replacing one from the form or
    // the sender.
    if (!isEmptyValue(record, "gridsquare") && !isEmptyValue(record, "my_gridsquare")) {
        const Gridsquare myGrid(record.value(QStringLiteral("my_gridsquare")).toString());
        const Gridsquare theirGrid(record.value(QStringLiteral("gridsquare")).toString());
        double distance = 0.0;
        if (myGrid.distanceTo(theirGrid, distance))
            record.setValue(QStringLiteral("distance"), distance);
    }

    Rotator *rotator = Rotator::instance();
    // The antenna direction is taken only from a connected rotator and then overwrites any
    // received value.
    if (rotator->isRotConnected()) {
        record.setValue(QStringLiteral("ant_az"), rotator->getAzimuth());
        record.setValue(QStringLiteral("ant_el"), rotator->getElevation());
    }

    // Each solar value comes from the propagation conditions only when it is valid and the record
    // has none.
    if (m_propConditions) {
        if (isEmptyValue(record, "sfi") && m_propConditions->isFluxValid())
            record.setValue(QStringLiteral("sfi"), m_propConditions->getFlux());
        if (isEmptyValue(record, "k_index") && m_propConditions->isKIndexValid())
            record.setValue(QStringLiteral("k_index"), m_propConditions->getKIndex());
        if (isEmptyValue(record, "a_index") && m_propConditions->isAIndexValid())
            record.setValue(QStringLiteral("a_index"), m_propConditions->getAIndex());
    }

    // A power of 0 counts as missing here: a default of 100 W replaces a received 0 but not a
    // received 5.
    if (defaults.powerW != 0.0
        && (isEmptyValue(record, "tx_pwr") || record.value(QStringLiteral("tx_pwr")).toDouble() == 0.0))
        record.setValue(QStringLiteral("tx_pwr"), defaults.powerW);

    // A record with a frequency but no band gets the band of that frequency, when the band plan
    // knows one.
    if (isEmptyValue(record, "band") && !isEmptyValue(record, "freq")) {
        const QString band = BandPlan::freq2Band(record.value(QStringLiteral("freq")).toDouble()).name;
        if (!band.isEmpty())
            record.setValue(QStringLiteral("band"), band);
    }

    if (isEmptyValue(record, "prop_mode") && !defaults.propagationMode.isEmpty())
        record.setValue(QStringLiteral("prop_mode"), Data::instance()->propagationModeTextToID(defaults.propagationMode));

    // Satellite fields apply only to SAT propagation; the satellite mode default is used only when
    // the record's band equals the form's TX band.
    if (record.value(QStringLiteral("prop_mode")).toString() == QLatin1String("SAT")) {
        if (isEmptyValue(record, "sat_mode") && !defaults.satMode.isEmpty()
            && record.value(QStringLiteral("band")).toString() == defaults.bandTX) {
            record.setValue(QStringLiteral("sat_mode"), Data::instance()->satModeTextToID(defaults.satMode));
        }
        if (isEmptyValue(record, "sat_name") && !defaults.satName.isEmpty())
            record.setValue(QStringLiteral("sat_name"), Data::removeAccents(defaults.satName.toUpper()));
    }

    if (!defaults.rig.isEmpty())
        setIfEmpty(record, "my_rig_intl", defaults.rig);
    if (!defaults.antenna.isEmpty())
        setIfEmpty(record, "my_antenna_intl", defaults.antenna);

    const auto fromProfile = [&record](const char *name, const QString &value) {
        if (!value.isEmpty())
            setIfEmpty(record, name, value);
    };
    fromProfile("my_city_intl", profile.qth_name);
    fromProfile("station_callsign", profile.callsign.toUpper());
    // my_dxcc and my_country_intl are set together, and only when the record has no my_dxcc.
    if (profile.dxcc != 0 && isEmptyValue(record, "my_dxcc")) {
        record.setValue(QStringLiteral("my_dxcc"), profile.dxcc);
        record.setValue(QStringLiteral("my_country_intl"), profile.country);
    }
    fromProfile("my_cnty", profile.county);
    // Without an operator callsign in the profile the station callsign stands for the operator.
    fromProfile("operator", profile.operator_callsign.isEmpty() ? profile.callsign.toUpper()
                                                                : profile.operator_callsign.toUpper());
    if (profile.ituz != 0)
        setIfEmpty(record, "my_itu_zone", profile.ituz);
    if (profile.cqz != 0)
        setIfEmpty(record, "my_cq_zone", profile.cqz);
    fromProfile("my_darc_dok", profile.darc_dok);
    fromProfile("my_name_intl", profile.operator_name);
    fromProfile("my_iota", Data::removeAccents(profile.iota.toUpper()));
    fromProfile("my_sota_ref", Data::removeAccents(profile.sota.toUpper()));

    // my_altitude is overwritten from the summit table when the SOTA reference, from the record or
    // the profile, names a summit whose code matches case-insensitively and which has a name.
    const QString mySota = record.value(QStringLiteral("my_sota_ref")).toString();
    if (!mySota.isEmpty()) {
        const SOTAEntity summit = Data::instance()->lookupSOTA(mySota);
        if (summit.summitCode.toUpper() == mySota.toUpper() && !summit.summitName.isEmpty())
            record.setValue(QStringLiteral("my_altitude"), summit.altm);
    }

    fromProfile("my_pota_ref", Data::removeAccents(profile.pota.toUpper()));
    fromProfile("my_sig_intl", profile.sig);
    fromProfile("my_sig_info_intl", profile.sig_info);
    fromProfile("my_vucc_grids", profile.vucc.toUpper());
    fromProfile("my_wwff_ref", profile.wwff.toUpper());

    // The received side belongs to the station in the form; a record of another station, handed
    // over by another program, keeps what it carries.
    const Exchange &exchange = defaults.exchange;
    // Exact comparison: the same callsign in other letter case counts as another station.
    const bool formStation = recordCallsign == defaults.callsign;
    // An exchange field counts only when it is present and not empty.
    const auto shown = [](const std::optional<QString> &field) { return field && !field->isEmpty(); };

    if (shown(exchange.contestID)) {
        done.contestID = Data::removeAccents(*exchange.contestID);
        done.startsContest = startsContest(done.contestID);
        setIfEmpty(record, "contest_id", done.contestID);
        // The received exchange belongs to the form's station, so it is stored only for that
        // station.
        if (formStation && exchange.srxString) {
            const QString &srx = *exchange.srxString;
            setIfEmpty(record, "srx_string", exchange.srxStringUpperCase ? srx.toUpper() : srx);
        }
        if (exchange.stxString)
            setIfEmpty(record, "stx_string", *exchange.stxString);
        if (formStation && exchange.srx)
            setIfEmpty(record, "srx", *exchange.srx);
        if (exchange.stx) {
            // A new contest numbers from the start: the form shows its first serial by then.
            const QString stx = done.startsContest ? serialText(firstSerial) : *exchange.stx;
            setIfEmpty(record, "stx", stx);
            // The sent serial as a number, e.g. "007" gives 7; text that is no number gives 0.
            done.sentSerial = stx.toInt();
        }
    } else if (shown(exchange.srxString) || shown(exchange.stxString) || exchange.stx || shown(exchange.srx)) {
        // Without a contest ID the shown exchange values are not stored; exchangeLost reports that
        // to the caller.
        done.exchangeLost = true;
    }

    // Received power is stored only for the form's station.
    if (formStation && shown(exchange.rxPwr))
        setIfEmpty(record, "rx_pwr", *exchange.rxPwr);
    return done;
}

void ContactRecordBuilder::addEntityFields(QSqlRecord &record, const QString &callsign)
{
    TUVO_TRACE_ENTRY;

    // A sender's zone 0 (or a text that is no zone) is no zone: the entity's takes its place.
    for (const char *zone : {"cqz", "ituz"}) {
        // Each zone the record carries is normalized: "0" or text that is no number becomes NULL,
        // which the entity's zone may then fill.
        if (!record.isNull(QLatin1String(zone)))
            record.setValue(QLatin1String(zone), zoneValue(record.value(QLatin1String(zone)).toString()));
    }

    const int dxccNumber = record.value(QStringLiteral("dxcc")).toInt();
    // A DXCC number already in the record wins over a lookup by callsign.
    const DxccEntity entity = dxccNumber != 0 ? Data::instance()->lookupDxccID(dxccNumber)
                                              : Data::instance()->lookupDxcc(callsign);
    // With an entity number of 0 nothing of the entity is set.
    if (entity.dxcc != 0) {
        record.setValue(QStringLiteral("dxcc"), entity.dxcc);
        // dxcc and country_intl are overwritten with the entity's; zones and continent are only
        // filled in.
        record.setValue(QStringLiteral("country_intl"), entity.country);
        // Zones start at 1: an entity without one leaves the field empty.
        if (entity.cqz > 0)
            setIfEmpty(record, "cqz", entity.cqz);
        if (entity.ituz > 0)
            setIfEmpty(record, "ituz", entity.ituz);
        setIfEmpty(record, "cont", entity.cont);
    }

    AdiFormat::normalizeGridFields(record);
}

void ContactRecordBuilder::takeFormValues(QSqlRecord &record, const FormValues &form)
{
    TUVO_TRACE_ENTRY;

    const auto take = [&record](const char *name, const QString &text) {
        if (!text.isEmpty())
            setIfEmpty(record, name, text);
    };
    // The form's name is taken only when the record has neither name column.
    if (isEmptyValue(record, "name_intl") && isEmptyValue(record, "name"))
        take("name_intl", form.name);
    take("email", form.email);
    take("qsl_via", form.qslVia);
    take("web", form.web);
    take("darc_dok", form.dok);

    // A locator of another square is another place: nothing of the form's place applies.
    const QString recordGrid = record.value(QStringLiteral("gridsquare")).toString();
    const QString &formGrid = form.grid;
    // The two grids must agree as far as the shorter one goes: "JN89" and "JN89ab" agree, "JN89"
    // and "JO10" do not; an empty grid on either side agrees with any grid.
    if (!recordGrid.startsWith(formGrid, Qt::CaseInsensitive) && !formGrid.startsWith(recordGrid, Qt::CaseInsensitive))
        return;
    // The longer, more precise form grid replaces the record's, e.g. "JN89" becomes "JN89AB".
    if (formGrid.size() > recordGrid.size())
        record.setValue(QStringLiteral("gridsquare"), formGrid.toUpper());
    if (isEmptyValue(record, "qth_intl") && isEmptyValue(record, "qth"))
        take("qth_intl", form.qth);
    take("iota", form.iota);
    take("cnty", form.county);
    take("state", form.state);
    take("pota_ref", form.pota);
    take("sota_ref", form.sota);
    take("sig_intl", form.sig);
    take("sig_info_intl", form.sigInfo);
    take("wwff_ref", form.wwff);
    // The form's zones win, an emptied field too: the operator corrected them.
    for (const auto &[name, formValue] : {std::pair<const char *, const QString &>{"ituz", form.ituz},
                                          std::pair<const char *, const QString &>{"cqz", form.cqz}}) {
        if (record.value(QLatin1String(name)).toString() != formValue)
            record.setValue(QLatin1String(name), zoneValue(formValue));
    }
}

// Only the columns of the table that carry a value: the others keep the table's defaults, and a
// field name a sender made up never reaches the statement. The row id is the insert's own, not
// the highest one: another connection may have written since.
bool ContactRecordBuilder::insert(QSqlRecord &record, QString &error)
{
    QSqlDatabase db = QSqlDatabase::database();
    const QSqlRecord table = db.record(QStringLiteral("contacts"));
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < record.count(); ++i) {
        // Null values and field names the table lacks never reach the statement.
        if (record.isNull(i) || table.indexOf(record.fieldName(i)) < 0)
            continue;
        // Quoted column names keep names that are SQL keywords usable.
        columns << QLatin1Char('"') + record.fieldName(i) + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << record.value(i);
    }
    QSqlQuery insert(db);
    // The values are bound by position, in the same order as the column list.
    bool inserted = insert.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                                       .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    if (inserted) {
        for (const QVariant &value : std::as_const(values))
            insert.addBindValue(value);
        inserted = insert.exec();
    }
    if (!inserted) {
        // In the operator's words: a lock held by another program reads as such, not as SQLite's
        // "database is locked Unable to fetch row".
        error = LogWriteTransaction::refusalReason(insert.lastError());
        qCWarning(lcRuntime) << "Cannot insert a record to Contact Table - " << insert.lastError().text();
        return false;
    }

    const QVariant id = insert.lastInsertId();
    if (id.isValid()) {
        // The id becomes field 0 of the record, in front of the others, so the caller can read the
        // stored row's id; with no id reported the record stays without it.
        record.insert(0, table.field(QStringLiteral("id")));
        record.setValue(0, id);
        qCDebug(lcRuntime) << "Last Inserted ID: " << id;
    }
    return true;
}
