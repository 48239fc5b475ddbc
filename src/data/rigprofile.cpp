/*
 * Keeps rig profiles in the rig_profiles table and moves them through QDataStream. One field walk,
 * streamFields, fixes the stream order: writing passes a QDataStream through it, and reading
 * passes a RigProfileReader that turns each << into a >>, so both directions always agree. The
 * constructor loads every row by name, and writeProfiles gives ProfileManagerSQL a delete of all
 * rows and an insert bound once per held profile. The select, the insert, streamFields and
 * operator== name the same fields and must change together.
 */
#include "data/rigprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "data/rigdriver.h"
#include "data/serialport.h"

TUVO_LOGGING_MODULE("tuvo.data.rigprofile")

namespace {
// Every column but selected, in stream order.
template<typename Stream, typename Profile>
Stream &streamFields(Stream &s, Profile &p)
{
    // Stream is QDataStream when writing and RigProfileReader when reading; Profile is const only
    // when writing. Reordering, adding or removing a field here changes the layout in both
    // directions at once, so bytes written with one order read back into the wrong fields with
    // another.
    return s << p.profile_name << p.model << p.port_pathname << p.hostname << p.netport << p.baudrate << p.databits
             << p.stopbits << p.flowcontrol << p.parity << p.pollinterval << p.txfreq_start << p.txfreq_end
             << p.get_freq << p.get_mode << p.get_vfo << p.get_pwr << p.rit_offset << p.xit_offset << p.get_rit
             << p.get_xit << p.default_pwr << p.get_ptt << p.qsy_wiping << p.get_key_speed << p.assigned_cw_key
             << p.key_speed_sync << p.driver << p.dxspot2rig << p.ptt_type << p.ptt_port_pathname << p.rts << p.dtr
             << p.civaddr << p.share_rigctld << p.rigctld_port << p.rigctld_path << p.rigctld_args << p.get_split;
}
} // namespace

// OmniRig drivers win over any address; otherwise a hostname with an empty port path is a network
// rig, and every other mix, both empty included, counts as serial. Example: a hostname with
// port_pathname "COM3" gives SERIAL_ATTACHED.
RigProfile::rigPortType RigProfile::getPortType() const
{
    TUVO_TRACE_ENTRY;

    if (driver == RigDriver::OMNIRIG_DRIVER || driver == RigDriver::OMNIRIGV2_DRIVER)
        return SPECIAL_OMNIRIG_ATTACHED;
    if (!hostname.isEmpty() && port_pathname.isEmpty())
        return NETWORK_ATTACHED;
    return SERIAL_ATTACHED;
}

// Compares the same 39 fields that streamFields walks, profile_name included, with exact == on the
// floating-point ones; a field added to the record must be added here too, or two profiles
// differing only in it compare equal.
bool RigProfile::operator==(const RigProfile &o) const
{
    return profile_name == o.profile_name && port_pathname == o.port_pathname && hostname == o.hostname
           && flowcontrol == o.flowcontrol && parity == o.parity && rit_offset == o.rit_offset
           && xit_offset == o.xit_offset && default_pwr == o.default_pwr && assigned_cw_key == o.assigned_cw_key
           && ptt_type == o.ptt_type && ptt_port_pathname == o.ptt_port_pathname && rts == o.rts && dtr == o.dtr
           && rigctld_path == o.rigctld_path && rigctld_args == o.rigctld_args && model == o.model
           && baudrate == o.baudrate && stopbits == o.stopbits && pollinterval == o.pollinterval
           && txfreq_start == o.txfreq_start && txfreq_end == o.txfreq_end && driver == o.driver
           && netport == o.netport && civaddr == o.civaddr && rigctld_port == o.rigctld_port
           && databits == o.databits && get_freq == o.get_freq && get_mode == o.get_mode && get_vfo == o.get_vfo
           && get_pwr == o.get_pwr && get_rit == o.get_rit && get_xit == o.get_xit && get_ptt == o.get_ptt
           && qsy_wiping == o.qsy_wiping && get_key_speed == o.get_key_speed && key_speed_sync == o.key_speed_sync
           && dxspot2rig == o.dxspot2rig && share_rigctld == o.share_rigctld && get_split == o.get_split;
}

// A bold translated label, then the profile name, closed by a line break so further lines of a
// rich-text summary can follow.
QString RigProfile::toHTMLString() const
{
    return QStringLiteral("<b>") + QObject::tr("My Rig") + QStringLiteral(":</b> ") + profile_name
           + QStringLiteral("<br/>");
}

QDataStream &operator<<(QDataStream &out, const RigProfile &profile)
{
    return streamFields(out, profile);
}

namespace {
// Reading uses the same field walk as writing.
struct RigProfileReader
{
    // Only a reference to the caller's stream; the reader owns no state, so read errors stay
    // recorded on that QDataStream.
    QDataStream &in;
    // Takes each field by non-const reference, which works because streamFields gets a non-const
    // RigProfile here, and returns itself so the << chain goes on field after field.
    template<typename F>
    RigProfileReader &operator<<(F &field)
    {
        in >> field;
        return *this;
    }
};
} // namespace

QDataStream &operator>>(QDataStream &in, RigProfile &profile)
{
    RigProfileReader reader{in};
    streamFields(reader, profile);
    // The stream, not the reader, is returned so callers can check its status and chain further
    // reads.
    return in;
}

RigProfilesManager::RigProfilesManager()
    : ProfileManagerSQL<RigProfile>(QStringLiteral("rig_profiles"))
{
    TUVO_TRACE_ENTRY;

    // On a failed select the constructor returns early and the manager holds no profiles.
    QSqlQuery query;
    // The IFNULLs give NULL columns defaults: civaddr -1 (not set), share_rigctld off,
    // rigctld_port 4532, empty path and arguments; rts and dtr get the serial no-signal value
    // through the %0 marker.
    const QString sql = QStringLiteral(
        "SELECT profile_name, model, port_pathname, hostname, netport, baudrate, databits, stopbits, flowcontrol, "
        "parity, pollinterval, txfreq_start, txfreq_end, get_freq, get_mode, get_vfo, get_pwr, rit_offset, "
        "xit_offset, get_rit, get_xit, default_pwr, get_ptt, qsy_wiping, get_key_speed, assigned_cw_key, "
        "key_speed_sync, driver, dxspot2rig, ptt_type, ptt_port_pathname, IFNULL(rts, '%0'), IFNULL(dtr, '%0'), "
        "IFNULL(civaddr, -1), IFNULL(share_rigctld, 0), IFNULL(rigctld_port, 4532), IFNULL(rigctld_path, ''), "
        "IFNULL(rigctld_args, ''), get_split FROM rig_profiles");
    // sql is const, so a copy takes the replacement; replace() changes both %0 markers before the
    // statement runs.
    if (!ProfileSql::runSelect(query, QString(sql).replace(QStringLiteral("%0"), SerialPort::SERIAL_SIGNAL_NONE),
                               "Rig Profile DB select error "))
        return;

    // Columns are read by position, so each value(n) must follow the order of the select list
    // exactly.
    while (query.next()) {
        RigProfile p;
        p.profile_name = query.value(0).toString();
        p.model = query.value(1).toInt();
        p.port_pathname = query.value(2).toString();
        p.hostname = query.value(3).toString();
        // Narrowing casts keep only the low bits: a stored netport of 70000 becomes 4464; databits
        // and civaddr narrow the same way.
        p.netport = static_cast<quint16>(query.value(4).toUInt());
        p.baudrate = query.value(5).toUInt();
        p.databits = static_cast<quint8>(query.value(6).toUInt());
        p.stopbits = query.value(7).toFloat();
        p.flowcontrol = query.value(8).toString();
        p.parity = query.value(9).toString();
        p.pollinterval = query.value(10).toUInt();
        p.txfreq_start = query.value(11).toFloat();
        p.txfreq_end = query.value(12).toFloat();
        p.get_freq = query.value(13).toBool();
        p.get_mode = query.value(14).toBool();
        p.get_vfo = query.value(15).toBool();
        p.get_pwr = query.value(16).toBool();
        p.rit_offset = query.value(17).toDouble();
        p.xit_offset = query.value(18).toDouble();
        p.get_rit = query.value(19).toBool();
        p.get_xit = query.value(20).toBool();
        p.default_pwr = query.value(21).toDouble();
        p.get_ptt = query.value(22).toBool();
        p.qsy_wiping = query.value(23).toBool();
        p.get_key_speed = query.value(24).toBool();
        p.assigned_cw_key = query.value(25).toString();
        p.key_speed_sync = query.value(26).toBool();
        p.driver = query.value(27).toInt();
        p.dxspot2rig = query.value(28).toBool();
        p.ptt_type = query.value(29).toString();
        p.ptt_port_pathname = query.value(30).toString();
        p.rts = query.value(31).toString();
        p.dtr = query.value(32).toString();
        // An IFNULL -1 stays -1 as qint16, the not-set value that writeProfiles turns back into
        // NULL.
        p.civaddr = static_cast<qint16>(query.value(33).toInt());
        p.share_rigctld = query.value(34).toBool();
        p.rigctld_port = static_cast<quint16>(query.value(35).toUInt());
        p.rigctld_path = query.value(36).toString();
        p.rigctld_args = query.value(37).toString();
        p.get_split = query.value(38).toBool();
        addProfile(p.profile_name, p);
    }
}

// Function-local static: the first call builds the manager and runs the select, so the default
// connection must be usable by then; later calls return the same object.
RigProfilesManager *RigProfilesManager::instance()
{
    static RigProfilesManager manager;
    return &manager;
}

bool RigProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    // Delete-all, insert and their error texts; running them over the held profiles is left to
    // writeRows.
    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM rig_profiles"),
        QStringLiteral(
            "INSERT INTO rig_profiles(profile_name, model, port_pathname, hostname, netport, baudrate, databits, "
            "stopbits, flowcontrol, parity, pollinterval, txfreq_start, txfreq_end, get_freq, get_mode, get_vfo, "
            "get_pwr, rit_offset, xit_offset, get_rit, get_xit, default_pwr, get_ptt, qsy_wiping, get_key_speed, "
            "assigned_cw_key, key_speed_sync, driver, dxSpot2Rig, ptt_type, ptt_port_pathname, rts, dtr, civaddr, "
            "share_rigctld, rigctld_port, rigctld_path, rigctld_args, get_split ) VALUES (:profile_name, :model, "
            ":port_pathname, :hostname, :netport, :baudrate, :databits, :stopbits, :flowcontrol, :parity, "
            ":pollinterval, :txfreq_start, :txfreq_end, :get_freq, :get_mode, :get_vfo, :get_pwr, :rit_offset, "
            ":xit_offset, :get_rit, :get_xit, :default_pwr, :get_ptt, :qsy_wiping, :get_key_speed, "
            ":assigned_cw_key, :key_speed_sync, :driver, :dxSpot2Rig, :ptt_type, :ptt_port_pathname, :rts, :dtr, "
            ":civaddr, :share_rigctld, :rigctld_port, :rigctld_path, :rigctld_args, :get_split )"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "Rig Profile DB delete error ",
        "Rig Profile DB insert error "};

    // Called once per profile to bind every placeholder; the name bound is the key the profile is
    // held under, not p.profile_name.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const RigProfile &p) {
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
        q.bindValue(QStringLiteral(":pollinterval"), p.pollinterval);
        q.bindValue(QStringLiteral(":txfreq_start"), p.txfreq_start);
        q.bindValue(QStringLiteral(":txfreq_end"), p.txfreq_end);
        q.bindValue(QStringLiteral(":get_freq"), p.get_freq);
        q.bindValue(QStringLiteral(":get_mode"), p.get_mode);
        q.bindValue(QStringLiteral(":get_vfo"), p.get_vfo);
        q.bindValue(QStringLiteral(":get_pwr"), p.get_pwr);
        q.bindValue(QStringLiteral(":rit_offset"), p.rit_offset);
        q.bindValue(QStringLiteral(":xit_offset"), p.xit_offset);
        q.bindValue(QStringLiteral(":get_rit"), p.get_rit);
        q.bindValue(QStringLiteral(":get_xit"), p.get_xit);
        q.bindValue(QStringLiteral(":default_pwr"), p.default_pwr);
        q.bindValue(QStringLiteral(":get_ptt"), p.get_ptt);
        q.bindValue(QStringLiteral(":qsy_wiping"), p.qsy_wiping);
        q.bindValue(QStringLiteral(":get_key_speed"), p.get_key_speed);
        q.bindValue(QStringLiteral(":assigned_cw_key"), p.assigned_cw_key);
        q.bindValue(QStringLiteral(":key_speed_sync"), p.key_speed_sync);
        q.bindValue(QStringLiteral(":driver"), int(p.driver));
        q.bindValue(QStringLiteral(":dxSpot2Rig"), p.dxspot2rig);
        q.bindValue(QStringLiteral(":ptt_type"), p.ptt_type);
        q.bindValue(QStringLiteral(":ptt_port_pathname"), p.ptt_port_pathname);
        q.bindValue(QStringLiteral(":rts"), p.rts);
        q.bindValue(QStringLiteral(":dtr"), p.dtr);
        // A negative civaddr is stored as NULL, and the next load's IFNULL turns it into -1: -5
        // written comes back as -1, still not set.
        q.bindValue(QStringLiteral(":civaddr"), p.civaddr < 0 ? QVariant() : QVariant(int(p.civaddr)));
        q.bindValue(QStringLiteral(":share_rigctld"), p.share_rigctld);
        q.bindValue(QStringLiteral(":rigctld_port"), int(p.rigctld_port));
        q.bindValue(QStringLiteral(":rigctld_path"), p.rigctld_path);
        q.bindValue(QStringLiteral(":rigctld_args"), p.rigctld_args);
        q.bindValue(QStringLiteral(":get_split"), p.get_split);
    });
}

#include "moc_rigprofile.cpp"
