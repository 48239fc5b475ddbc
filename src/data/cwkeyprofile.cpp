/*
 * Stores and transfers CW key profiles. CWKeyProfile gets field-by-field equality, a binary
 * QDataStream form and a readable QDebug form. CWKeyProfilesManager reads every row of
 * cwkey_profiles into the inherited profile map as soon as it is built, and writeProfiles hands a
 * DELETE, an INSERT and a binding lambda to writeRows to store that map again. Three field lists
 * must stay in step with each other: the order shared by operator<< and operator>>, the SELECT
 * column indexes read in the constructor, and the INSERT placeholders bound in writeProfiles.
 * instance() builds one manager on first use, so the table is read once per process.
 */
#include "data/cwkeyprofile.h"

#include <QDataStream>
#include <QDebug>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.cwkeyprofile")

bool CWKeyProfile::operator==(const CWKeyProfile &o) const
{
    // Compares all eleven fields, the name included, so two profiles that differ only in name are
    // unequal; operator!= in the header is the negation of this.
    return profile_name == o.profile_name && model == o.model && default_speed == o.default_speed
           && key_mode == o.key_mode && port_pathname == o.port_pathname && baudrate == o.baudrate
           && hostname == o.hostname && netport == o.netport && paddle_swap == o.paddle_swap
           && paddle_only_sidetone == o.paddle_only_sidetone && sidetone_frequency == o.sidetone_frequency;
}

QDataStream &operator<<(QDataStream &out, const CWKeyProfile &p)
{
    // The enums and plain ints are written as qint32, which gives the stream a fixed layout
    // whatever the size of int. The quint32 baudrate, the quint16 netport and the two bools keep
    // their own widths. This order is the stream format, and operator>> must read the fields in
    // exactly the same sequence.
    return out << p.profile_name << qint32(p.model) << qint32(p.default_speed) << qint32(p.key_mode)
               << p.port_pathname << p.baudrate << p.hostname << p.netport << p.paddle_swap
               << p.paddle_only_sidetone << qint32(p.sidetone_frequency);
}

QDataStream &operator>>(QDataStream &in, CWKeyProfile &p)
{
    // The values are read into qint32 temporaries, so their widths match what operator<< wrote,
    // and are then cast into the record's own types.
    qint32 model = 0;
    qint32 speed = 0;
    qint32 mode = 0;
    qint32 sidetone = 0;
    in >> p.profile_name >> model >> speed >> mode >> p.port_pathname >> p.baudrate >> p.hostname >> p.netport
        >> p.paddle_swap >> p.paddle_only_sidetone >> sidetone;
    // The stream path casts the number directly and does not go through CWKeyType::intToTypeID or
    // intToModeID, so no warning is logged here for an unknown value.
    p.model = static_cast<CWKeyType::CWKeyTypeID>(model);
    p.default_speed = speed;
    p.key_mode = static_cast<CWKeyType::CWKeyModeID>(mode);
    p.sidetone_frequency = sidetone;
    return in;
}

QDebug operator<<(QDebug debug, const CWKeyProfile &p)
{
    // QDebugStateSaver puts the stream's spacing back when it goes out of scope, so the nospace()
    // below does not change the caller's later output.
    QDebugStateSaver saver(debug);
    debug.nospace() << "CWKeyProfile(" << p.profile_name << ", model " << int(p.model) << ", speed "
                    << p.default_speed << ", mode " << int(p.key_mode) << ", " << p.port_pathname << ", "
                    << p.baudrate << ", " << p.hostname << ':' << p.netport << ", swap " << p.paddle_swap
                    << ", paddle-only sidetone " << p.paddle_only_sidetone << ", sidetone "
                    << p.sidetone_frequency << ')';
    return debug;
}

// The base class gets the table name, and the rows are read straight away. If runSelect reports
// failure, the constructor returns early and the manager simply holds no profiles.
CWKeyProfilesManager::CWKeyProfilesManager()
    : ProfileManagerSQL<CWKeyProfile>(QStringLiteral("cwkey_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, model, default_speed,        key_mode, "
                                              "port_pathname, baudrate, hostname, netport, paddle_swap, "
                                              "paddle_only_sidetone, sidetone_frequency FROM cwkey_profiles"),
                               "CW Key Profile DB select error "))
        return;

    while (query.next()) {
        CWKeyProfile p;
        p.profile_name = query.value(0).toString();
        // Stored numbers pass through CWKeyType's converters: an unknown model number is kept with
        // a warning, while an unknown mode number becomes 4.
        p.model = CWKeyType::intToTypeID(query.value(1).toInt());
        p.default_speed = query.value(2).toInt();
        p.key_mode = CWKeyType::intToModeID(query.value(3).toInt());
        p.port_pathname = query.value(4).toString();
        p.baudrate = query.value(5).toUInt();
        p.hostname = query.value(6).toString();
        // toUInt followed by a cast to quint16 keeps only the low 16 bits, so a stored 70000 would
        // become 4464.
        p.netport = static_cast<quint16>(query.value(7).toUInt());
        p.paddle_swap = query.value(8).toBool();
        p.paddle_only_sidetone = query.value(9).toBool();
        p.sidetone_frequency = query.value(10).toInt();
        // Each profile is stored under its own profile_name column, which is also the map key.
        addProfile(p.profile_name, p);
    }
}

CWKeyProfilesManager *CWKeyProfilesManager::instance()
{
    // A function-local static: built, and the table read, on the first call; later calls get the
    // same object. C++11 makes this initialisation thread-safe.
    static CWKeyProfilesManager manager;
    return &manager;
}

bool CWKeyProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    // The statements and the four log messages go to writeRows together. By their text, the DELETE
    // empties the whole table and the INSERT adds one row; the messages cover a failed prepare and
    // a failed execution of each statement.
    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM cwkey_profiles"),
        QStringLiteral("INSERT INTO cwkey_profiles(profile_name, model, default_speed, key_mode, port_pathname, "
                       "baudrate, hostname, netport, paddle_swap, paddle_only_sidetone, sidetone_frequency) VALUES "
                       "(:profile_name, :model, :default_speed, :key_mode, :port_pathname, :baudrate, :hostname, "
                       ":netport, :paddle_swap, :paddle_only_sidetone, :sidetone_frequency)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "CW Key Profile DB delete error ",
        "CW Key Profile DB insert error "};

    // The lambda binds one profile to the prepared INSERT. The profile_name column is filled from
    // the name argument, not from p.profile_name. The enums and netport are bound as int, matching
    // the toInt and toUInt reads in the constructor.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const CWKeyProfile &p) {
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":model"), int(p.model));
        q.bindValue(QStringLiteral(":default_speed"), p.default_speed);
        q.bindValue(QStringLiteral(":key_mode"), int(p.key_mode));
        q.bindValue(QStringLiteral(":port_pathname"), p.port_pathname);
        q.bindValue(QStringLiteral(":baudrate"), p.baudrate);
        q.bindValue(QStringLiteral(":hostname"), p.hostname);
        q.bindValue(QStringLiteral(":netport"), int(p.netport));
        q.bindValue(QStringLiteral(":paddle_swap"), p.paddle_swap);
        q.bindValue(QStringLiteral(":paddle_only_sidetone"), p.paddle_only_sidetone);
        q.bindValue(QStringLiteral(":sidetone_frequency"), p.sidetone_frequency);
    });
}

#include "moc_cwkeyprofile.cpp"
