/*
 * Reads every antenna profile from the ant_profiles table when the shared manager is first built,
 * then writes the whole set back with a delete statement and one insert per profile through
 * writeRows. instance() keeps a function-local static manager, so the table is read once per
 * process and later changes come through the manager's in-memory set. The equality and stream
 * operators cover the same four fields. They are what comparisons and QDataStream transfers of a
 * single profile rely on.
 */
#include "data/antprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.antprofile")

bool AntProfile::operator==(const AntProfile &o) const
{
    return profile_name == o.profile_name && desc == o.desc && azimuth_beamwidth == o.azimuth_beamwidth
           && azimuth_offset == o.azimuth_offset;
}

// The field order here must match operator>> exactly; adding a field to the profile means changing
// both operators together.
QDataStream &operator<<(QDataStream &out, const AntProfile &p)
{
    return out << p.profile_name << p.desc << p.azimuth_beamwidth << p.azimuth_offset;
}

QDataStream &operator>>(QDataStream &in, AntProfile &p)
{
    return in >> p.profile_name >> p.desc >> p.azimuth_beamwidth >> p.azimuth_offset;
}

AntProfilesManager::AntProfilesManager()
    : ProfileManagerSQL<AntProfile>(QStringLiteral("ant_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!ProfileSql::runSelect(
            query, QStringLiteral("SELECT profile_name, desc, azimuth_beamwidth, azimuth_offset FROM ant_profiles"),
            "Ant Profile DB select error "))
        return;

    while (query.next()) {
        AntProfile p;
        p.profile_name = query.value(0).toString();
        p.desc = query.value(1).toString();
        p.azimuth_beamwidth = query.value(2).toDouble();
        p.azimuth_offset = query.value(3).toDouble();
        // The key comes from the same profile_name column that fills p.profile_name, so the key
        // and the stored name agree on load.
        addProfile(query.value(0).toString(), p);
    }
}

AntProfilesManager *AntProfilesManager::instance()
{
    static AntProfilesManager manager;
    return &manager;
}

bool AntProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM ant_profiles"),
        QStringLiteral("INSERT INTO ant_profiles(profile_name, desc, azimuth_beamwidth, azimuth_offset) VALUES "
                       "(:profile_name, :desc, :azimuth_beamwidth, :azimuth_offset)"),
        "cannot prepare Delete statement",
        "cannot prepare Insert statement",
        "Ant Profile DB delete error ",
        "Ant Profile DB insert error "};

    // Called once per profile to bind one insert row. The map key, not p.profile_name, is the name
    // that gets stored.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const AntProfile &p) {
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":desc"), p.desc);
        q.bindValue(QStringLiteral(":azimuth_beamwidth"), p.azimuth_beamwidth);
        q.bindValue(QStringLiteral(":azimuth_offset"), p.azimuth_offset);
    });
}

#include "moc_antprofile.cpp"
