/*
 * Keeps rotator user-button profiles, a name plus a short text and a value per button, in
 * rot_user_buttons_profiles and moves them through QDataStream. A new record already holds
 * buttonCount empty texts and zero values; loading and stream reading only fill those entries, and
 * writing binds all buttonCount pairs per profile. The button columns come in text-then-value
 * pairs, one pair per button.
 */
#include "data/rotusrbuttonsprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.rotusrbuttonsprofile")

RotUsrButtonsProfile::RotUsrButtonsProfile()
    : shortDescs(buttonCount)
    , values(buttonCount, 0.0)
{
}

// No counts are written: reading fills the entries the record already has.
QDataStream &operator<<(QDataStream &out, const RotUsrButtonsProfile &p)
{
    // Writes the name, then all texts, then all values, with no counts, so the reader must already
    // hold lists of the same lengths.
    out << p.profile_name;
    for (const QString &text : p.shortDescs)
        out << text;
    for (double value : p.values)
        out << value;
    return out;
}

QDataStream &operator>>(QDataStream &in, RotUsrButtonsProfile &p)
{
    in >> p.profile_name;
    // Fills only the entries present, so it reads correctly only into lists of the writer's
    // lengths, such as a freshly built record.
    for (QString &text : p.shortDescs)
        in >> text;
    for (double &value : p.values)
        in >> value;
    return in;
}

RotUsrButtonsProfilesManager::RotUsrButtonsProfilesManager()
    : ProfileManagerSQL<RotUsrButtonsProfile>(QStringLiteral("rot_user_buttons_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    // On a failed select the manager stays empty.
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, button1_short, button1_value, button2_short, "
                                              "button2_value, button3_short, button3_value, button4_short, "
                                              "button4_value FROM rot_user_buttons_profiles"),
                               "Rot User Button Profile DB select error "))
        return;

    while (query.next()) {
        RotUsrButtonsProfile p;
        p.profile_name = query.value(0).toString();
        // Button i sits in columns 1 + 2i and 2 + 2i: for i = 2, the third button, that is 5 and
        // 6, button3_short and button3_value.
        for (int i = 0; i < p.shortDescs.size(); ++i) {
            p.shortDescs[i] = query.value(1 + 2 * i).toString();
            p.values[i] = query.value(2 + 2 * i).toDouble();
        }
        addProfile(p.profile_name, p);
    }
}

RotUsrButtonsProfilesManager *RotUsrButtonsProfilesManager::instance()
{
    static RotUsrButtonsProfilesManager manager;
    return &manager;
}

bool RotUsrButtonsProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM rot_user_buttons_profiles"),
        QStringLiteral("INSERT INTO rot_user_buttons_profiles(profile_name, button1_short, button1_value, "
                       "button2_short, button2_value,button3_short, button3_value, button4_short, button4_value)"
                       "VALUES (:profile_name, :b1_short, :b1_value, :b2_short, :b2_value,:b3_short, :b3_value, "
                       ":b4_short, :b4_value)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "Rot User Button Profile DB delete error ",
        "Rot User Button Profile DB insert error "};

    return writeRows(statements, [](QSqlQuery &q, const QString &name, const RotUsrButtonsProfile &p) {
        // Every placeholder is bound for every row: a list cut short by a caller must not
        // inherit the previous profile's buttons; a missing bearing is stored as not in use.
        q.bindValue(QStringLiteral(":profile_name"), name);
        for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i) {
            // value(i) yields an empty text past the list's end.
            q.bindValue(QStringLiteral(":b%1_short").arg(i + 1), p.shortDescs.value(i));
            q.bindValue(QStringLiteral(":b%1_value").arg(i + 1), p.values.value(i, -1.0));
        }
    });
}

#include "moc_rotusrbuttonsprofile.cpp"
