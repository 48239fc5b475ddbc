/*
 * Keeps rotator profiles in the rot_profiles table and moves them through QDataStream. The
 * constructor loads each row into the manager by name, writeProfiles gives ProfileManagerSQL a
 * delete of all rows and an insert bound per held profile, and the stream operators write and read
 * the eleven fields in one shared order. The select list, the insert, both stream operators and
 * operator== name the same fields and must change together.
 */
#include "data/rotprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.rotprofile")

RotProfile::rotPortType RotProfile::getPortType() const
{
    TUVO_TRACE_ENTRY;

    // A hostname with an empty port path means network; a port path makes it serial whenever set,
    // and both empty counts as serial too.
    return !hostname.isEmpty() && port_pathname.isEmpty() ? NETWORK_ATTACHED : SERIAL_ATTACHED;
}

bool RotProfile::operator==(const RotProfile &o) const
{
    return profile_name == o.profile_name && model == o.model && port_pathname == o.port_pathname
           && hostname == o.hostname && netport == o.netport && baudrate == o.baudrate && databits == o.databits
           && stopbits == o.stopbits && flowcontrol == o.flowcontrol && parity == o.parity && driver == o.driver;
}

QDataStream &operator<<(QDataStream &out, const RotProfile &p)
{
    return out << p.profile_name << p.model << p.port_pathname << p.hostname << p.netport << p.baudrate
               << p.databits << p.stopbits << p.flowcontrol << p.parity << p.driver;
}

// Reads in exactly the order operator<< writes; changing one without the other puts values into
// the wrong members.
QDataStream &operator>>(QDataStream &in, RotProfile &p)
{
    return in >> p.profile_name >> p.model >> p.port_pathname >> p.hostname >> p.netport >> p.baudrate
           >> p.databits >> p.stopbits >> p.flowcontrol >> p.parity >> p.driver;
}

RotProfilesManager::RotProfilesManager()
    : ProfileManagerSQL<RotProfile>(QStringLiteral("rot_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    // On a failed select the constructor returns early and the manager holds no profiles.
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, model, port_pathname, hostname, netport, baudrate, "
                                              "databits, stopbits, flowcontrol, parity, driver FROM rot_profiles"),
                               "Rot Profile DB select error "))
        return;

    while (query.next()) {
        RotProfile p;
        p.profile_name = query.value(0).toString();
        p.model = query.value(1).toInt();
        p.port_pathname = query.value(2).toString();
        p.hostname = query.value(3).toString();
        // The cast keeps the low 16 bits, so a stored 70000 becomes 4464.
        p.netport = static_cast<quint16>(query.value(4).toUInt());
        p.baudrate = query.value(5).toUInt();
        p.databits = static_cast<quint8>(query.value(6).toUInt());
        p.stopbits = query.value(7).toFloat();
        p.flowcontrol = query.value(8).toString();
        p.parity = query.value(9).toString();
        p.driver = query.value(10).toInt();
        addProfile(p.profile_name, p);
    }
}

// Function-local static: the select runs once, at the first call, on the default connection.
RotProfilesManager *RotProfilesManager::instance()
{
    TUVO_TRACE_ENTRY;

    static RotProfilesManager manager;
    return &manager;
}

bool RotProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM rot_profiles"),
        QStringLiteral("INSERT INTO rot_profiles(profile_name, model, port_pathname, hostname, netport, baudrate, "
                       "databits, stopbits, flowcontrol, parity, driver) VALUES (:profile_name, :model, "
                       ":port_pathname, :hostname, :netport, :baudrate, :databits, :stopbits, :flowcontrol, "
                       ":parity, :driver)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "Rot Profile DB delete error ",
        "Rot Profile DB insert error "};

    // Binds every placeholder per profile, using the key the profile is held under as its name.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const RotProfile &p) {
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":model"), int(p.model));
        q.bindValue(QStringLiteral(":port_pathname"), p.port_pathname);
        q.bindValue(QStringLiteral(":hostname"), p.hostname);
        q.bindValue(QStringLiteral(":netport"), int(p.netport));
        q.bindValue(QStringLiteral(":baudrate"), p.baudrate);
        q.bindValue(QStringLiteral(":databits"), int(p.databits));
        q.bindValue(QStringLiteral(":stopbits"), p.stopbits);
        q.bindValue(QStringLiteral(":flowcontrol"), p.flowcontrol);
        q.bindValue(QStringLiteral(":parity"), p.parity);
        q.bindValue(QStringLiteral(":driver"), int(p.driver));
    });
}

#include "moc_rotprofile.cpp"
