/*
 * Station profiles: the operator's own-station records, kept by name in a ProfileManagerSQL and
 * stored in the station_profiles table. The manager loads every row once, when instance() is first
 * called, and writeProfiles() gives the statements and per-row bindings for saving. Each profile
 * can build a SQL join condition against contacts and an HTML summary of its set fields. The
 * stream operators write and read the same fixed field order.
 */
#include "data/stationprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.stationprofile")

bool StationProfile::operator==(const StationProfile &other) const
{
    // Every field counts, profile_name included, so two profiles with the same station data but
    // different names are unequal.
    return profile_name == other.profile_name && callsign == other.callsign && locator == other.locator
           && operator_name == other.operator_name && operator_callsign == other.operator_callsign
           && qth_name == other.qth_name && iota == other.iota && pota == other.pota && sota == other.sota
           && sig == other.sig && sig_info == other.sig_info && vucc == other.vucc && wwff == other.wwff
           && ituz == other.ituz && cqz == other.cqz && dxcc == other.dxcc && country == other.country
           && county == other.county && darc_dok == other.darc_dok;
}

QString StationProfile::getContactInnerJoin() const
{
    TUVO_TRACE_ENTRY;

    // These two terms are always present, even when callsign or locator is empty.
    QStringList terms{QStringLiteral("contacts.station_callsign = station_profiles.callsign"),
                      QStringLiteral("contacts.my_gridsquare = station_profiles.locator")};

    // The set flag is worked out from this profile's values. The term itself compares columns, so
    // these values only choose which columns must agree.
    struct Pair
    {
        bool set;
        const char *profileColumn;
        const char *contactsColumn;
    };
    // Numbers count as unset at zero. The country appears in no pair, so it never narrows the
    // join.
    const Pair pairs[] = {
        {!operator_name.isEmpty(), "operator_name", "my_name_intl"},
        {!qth_name.isEmpty(), "qth_name", "my_city_intl"},
        {!iota.isEmpty(), "iota", "my_iota"},
        {!sota.isEmpty(), "sota", "my_sota_ref"},
        {!sig.isEmpty(), "sig", "my_sig_intl"},
        {!sig_info.isEmpty(), "sig_info", "my_sig_info_intl"},
        {!vucc.isEmpty(), "vucc", "my_vucc_grids"},
        {!wwff.isEmpty(), "wwff", "my_wwff_ref"},
        {!pota.isEmpty(), "pota", "my_pota_ref"},
        {ituz != 0, "ituz", "my_itu_zone"},
        {cqz != 0, "cqz", "my_cq_zone"},
        {dxcc != 0, "dxcc", "my_dxcc"},
        {!county.isEmpty(), "county", "my_cnty"},
        {!operator_callsign.isEmpty(), "operator_callsign", "operator"},
        {!darc_dok.isEmpty(), "darc_dok", "my_darc_dok"},
    };
    for (const Pair &pair : pairs) {
        if (pair.set)
            terms << QStringLiteral("contacts.%1 = station_profiles.%2")
                         .arg(QLatin1String(pair.contactsColumn), QLatin1String(pair.profileColumn));
    }
    // Example: a profile with only a callsign, a locator and cqz 14 gives
    // "(contacts.station_callsign = station_profiles.callsign AND contacts.my_gridsquare =
    // station_profiles.locator AND contacts.my_cq_zone = station_profiles.cqz)".
    return QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

namespace {
QString htmlPiece(const char *label, const QString &value)
{
    // The label is translated in the "QObject" context that the QT_TRANSLATE_NOOP markers below
    // register. Only the value is HTML-escaped.
    return QStringLiteral("<b>") + QObject::tr(label) + QStringLiteral(":</b> ") + value.toHtmlEscaped();
}
} // namespace

QString StationProfile::toHTMLString() const
{
    TUVO_TRACE_ENTRY;

    // The callsign line is always written, even when the callsign is empty; the other text lines
    // appear only when non-empty.
    QString html = htmlPiece(QT_TRANSLATE_NOOP("QObject", "Logging Station Callsign"), callsign) + QStringLiteral("<br/>");

    const std::pair<const char *, const QString *> lines[] = {
        {QT_TRANSLATE_NOOP("QObject", "My Gridsquare"), &locator},
        {QT_TRANSLATE_NOOP("QObject", "Operator Name"), &operator_name},
        {QT_TRANSLATE_NOOP("QObject", "Operator Callsign"), &operator_callsign},
        {QT_TRANSLATE_NOOP("QObject", "My City"), &qth_name},
        {QT_TRANSLATE_NOOP("QObject", "My Country"), &country},
        {QT_TRANSLATE_NOOP("QObject", "My County"), &county},
        {QT_TRANSLATE_NOOP("QObject", "My IOTA"), &iota},
        {QT_TRANSLATE_NOOP("QObject", "My SOTA"), &sota},
        {QT_TRANSLATE_NOOP("QObject", "My Special Interest Activity"), &sig},
        {QT_TRANSLATE_NOOP("QObject", "My Spec. Interes Activity Info"), &sig_info},
        {QT_TRANSLATE_NOOP("QObject", "My VUCC Grids"), &vucc},
        {QT_TRANSLATE_NOOP("QObject", "My WWFF"), &wwff},
        {QT_TRANSLATE_NOOP("QObject", "My POTA Ref"), &pota},
        {QT_TRANSLATE_NOOP("QObject", "My DARC DOK"), &darc_dok},
    };
    for (const auto &[label, value] : lines) {
        if (!value->isEmpty())
            html += htmlPiece(label, *value) + QStringLiteral("<br/>");
    }

    // A zero number gives an empty piece.
    const auto numberPiece = [](const char *label, qint32 value) {
        return value == 0 ? QString() : htmlPiece(label, QString::number(value));
    };
    // The separating spaces stay even for empty pieces. For example, ituz 0, cqz 14 and dxcc 0
    // give " <b>My CQZ:</b> 14 ".
    html += numberPiece(QT_TRANSLATE_NOOP("QObject", "My ITU"), ituz) + QLatin1Char(' ') + numberPiece(QT_TRANSLATE_NOOP("QObject", "My CQZ"), cqz)
            + QLatin1Char(' ') + numberPiece(QT_TRANSLATE_NOOP("QObject", "My DXCC"), dxcc);
    return html;
}

QDataStream &operator<<(QDataStream &out, const StationProfile &p)
{
    // This order differs from the member order (pota comes after wwff here). Reading relies on
    // exactly this sequence, so both operators must change together.
    out << p.profile_name << p.callsign << p.locator << p.operator_name << p.operator_callsign << p.qth_name
        << p.iota << p.sota << p.sig << p.sig_info << p.vucc << p.wwff << p.pota << p.ituz << p.cqz << p.dxcc
        << p.country << p.county << p.darc_dok;
    return out;
}

QDataStream &operator>>(QDataStream &in, StationProfile &p)
{
    in >> p.profile_name >> p.callsign >> p.locator >> p.operator_name >> p.operator_callsign >> p.qth_name
        >> p.iota >> p.sota >> p.sig >> p.sig_info >> p.vucc >> p.wwff >> p.pota >> p.ituz >> p.cqz >> p.dxcc
        >> p.country >> p.county >> p.darc_dok;
    return in;
}

// Loads every stored profile at construction. On a failed select the manager starts with no
// profiles.
StationProfilesManager::StationProfilesManager()
    : ProfileManagerSQL<StationProfile>(QStringLiteral("station_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    // A default QSqlQuery uses the default database connection, so that connection must be open
    // when instance() is first called.
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, callsign, locator, operator_name, qth_name, iota, "
                                              "sota, sig, sig_info, vucc, wwff, pota, ituz, cqz, dxcc, country, county, "
                                              "operator_callsign, darc_dok FROM station_profiles"),
                               "Station Profile DB select error "))
        return;

    while (query.next()) {
        StationProfile p;
        // Indexes follow the SELECT's column list, not the member order: operator_callsign is
        // column 17 and darc_dok is column 18.
        p.profile_name = query.value(0).toString();
        p.callsign = query.value(1).toString();
        p.locator = query.value(2).toString();
        p.operator_name = query.value(3).toString();
        p.qth_name = query.value(4).toString();
        p.iota = query.value(5).toString();
        p.sota = query.value(6).toString();
        p.sig = query.value(7).toString();
        p.sig_info = query.value(8).toString();
        p.vucc = query.value(9).toString();
        p.wwff = query.value(10).toString();
        p.pota = query.value(11).toString();
        // toInt() gives 0 for NULL or non-numeric values, which the rest of this file treats as
        // unset.
        p.ituz = query.value(12).toInt();
        p.cqz = query.value(13).toInt();
        p.dxcc = query.value(14).toInt();
        p.country = query.value(15).toString();
        p.county = query.value(16).toString();
        p.operator_callsign = query.value(17).toString();
        p.darc_dok = query.value(18).toString();
        // Profiles are keyed by profile_name.
        addProfile(p.profile_name, p);
    }
}

StationProfilesManager *StationProfilesManager::instance()
{
    // Function-local static: built, and loaded from the database, on the first call; C++ makes
    // that first initialisation happen once even with concurrent callers.
    static StationProfilesManager manager;
    return &manager;
}

bool StationProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    // The statements are DELETE of all rows, then INSERT per profile, followed by the messages for
    // prepare and execution failures.
    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM station_profiles"),
        QStringLiteral("INSERT INTO station_profiles(profile_name, callsign, locator, operator_name, qth_name, iota, "
                       "sota, sig, sig_info, vucc, wwff, pota, ituz, cqz, dxcc, country, county, operator_callsign, "
                       "darc_dok) VALUES (:profile_name, :callsign, :locator, :operator_name, :qth_name, :iota, :sota, "
                       ":sig, :sig_info, :vucc, :wwff, :pota, :ituz, :cqz, :dxcc, :country, :county, "
                       ":operator_callsign, :darc_dok)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "Station Profile DB delete error ",
        "Station Profile DB insert error "};

    // A null text (never assigned) binds as NULL, so the table's NOT NULL columns refuse it.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const StationProfile &p) {
        // The name comes from the manager's key, not from p.profile_name. Each placeholder name
        // here must match one in the INSERT text above.
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":callsign"), p.callsign);
        q.bindValue(QStringLiteral(":locator"), p.locator);
        q.bindValue(QStringLiteral(":operator_name"), p.operator_name);
        q.bindValue(QStringLiteral(":qth_name"), p.qth_name);
        q.bindValue(QStringLiteral(":iota"), p.iota);
        q.bindValue(QStringLiteral(":sota"), p.sota);
        q.bindValue(QStringLiteral(":sig"), p.sig);
        q.bindValue(QStringLiteral(":sig_info"), p.sig_info);
        q.bindValue(QStringLiteral(":vucc"), p.vucc);
        q.bindValue(QStringLiteral(":wwff"), p.wwff);
        q.bindValue(QStringLiteral(":pota"), p.pota);
        q.bindValue(QStringLiteral(":ituz"), p.ituz);
        q.bindValue(QStringLiteral(":cqz"), p.cqz);
        q.bindValue(QStringLiteral(":dxcc"), p.dxcc);
        q.bindValue(QStringLiteral(":country"), p.country);
        q.bindValue(QStringLiteral(":county"), p.county);
        q.bindValue(QStringLiteral(":operator_callsign"), p.operator_callsign);
        q.bindValue(QStringLiteral(":darc_dok"), p.darc_dok);
    });
}

StationProfile StationProfilesManager::findByCallsign(const QString &callsign) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // A linear scan that copies each profile. Empty callsigns match each other, so searching for
    // "" finds a profile without a callsign if there is one.
    const QStringList names = profileNameList();
    for (const QString &name : names) {
        const StationProfile profile = getProfile(name);
        // Case-insensitive: "dl1abc" finds a profile stored as "DL1ABC".
        if (profile.callsign.compare(callsign, Qt::CaseInsensitive) == 0)
            return profile;
    }
    // The default record, with an empty profile_name, means no match.
    return StationProfile();
}

#include "moc_stationprofile.cpp"
