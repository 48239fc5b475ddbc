/*
 * Gives CW shortcut profiles a QDataStream form and an SQL-backed manager. The manager reads every
 * cwshortcut_profiles row as soon as it is built, spreading the interleaved fN_short and fN_macro
 * columns over the two seven-entry lists. It writes the profiles back through writeRows with one
 * DELETE and a per-profile INSERT. The stream form carries no counts, so reading depends on the
 * target record already holding seven entries in each list, which the default constructor
 * provides.
 */
#include "data/cwshortcutprofile.h"

#include <QDataStream>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.cwshortcutprofile")

CWShortcutProfile::CWShortcutProfile()
    : shortDescs(macroCount)
    , macros(macroCount)
{
}

// No counts are written: reading fills the entries the record already has.
QDataStream &operator<<(QDataStream &out, const CWShortcutProfile &p)
{
    // The order is the stream format: the name, then all seven labels, then all seven macros.
    // operator>> must read them in the same sequence.
    out << p.profile_name;
    for (const QString &text : p.shortDescs)
        out << text;
    for (const QString &text : p.macros)
        out << text;
    return out;
}

QDataStream &operator>>(QDataStream &in, CWShortcutProfile &p)
{
    in >> p.profile_name;
    // The number of strings read equals the current size of each list. A record whose lists were
    // shortened would read fewer strings and misplace everything after them in the stream.
    for (QString &text : p.shortDescs)
        in >> text;
    for (QString &text : p.macros)
        in >> text;
    return in;
}

CWShortcutProfilesManager::CWShortcutProfilesManager()
    : ProfileManagerSQL<CWShortcutProfile>(QStringLiteral("cwshortcut_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, f1_short, f1_macro, f2_short, f2_macro, f3_short, "
                                              "f3_macro, f4_short, f4_macro, f5_short, f5_macro, f6_short, f6_macro, "
                                              "f7_short, f7_macro FROM cwshortcut_profiles"),
                               "CW Shortcut Profile DB select error "))
        return;

    while (query.next()) {
        CWShortcutProfile p;
        p.profile_name = query.value(0).toString();
        // Column 0 is the name; after it come pairs of columns. Entry i's label is column 1+2i and
        // its macro is column 2+2i, so F3 (i=2) reads columns 5 and 6, which are f3_short and
        // f3_macro in the SELECT.
        for (int i = 0; i < p.shortDescs.size(); ++i) {
            p.shortDescs[i] = query.value(1 + 2 * i).toString();
            p.macros[i] = query.value(2 + 2 * i).toString();
        }
        // Each profile is stored under the name read from its row.
        addProfile(p.profile_name, p);
    }
}

CWShortcutProfilesManager *CWShortcutProfilesManager::instance()
{
    // One manager per process, built and loaded on the first call.
    static CWShortcutProfilesManager manager;
    return &manager;
}

bool CWShortcutProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM cwshortcut_profiles"),
        QStringLiteral("INSERT INTO cwshortcut_profiles(profile_name, f1_short, f1_macro, f2_short, f2_macro,"
                       "f3_short, f3_macro, f4_short, f4_macro, f5_short, f5_macro,f6_short, f6_macro, f7_short, "
                       "f7_macro)VALUES (:profile_name, :f1_short, :f1_macro, :f2_short, :f2_macro,:f3_short, "
                       ":f3_macro, :f4_short, :f4_macro, :f5_short, :f5_macro,:f6_short, :f6_macro, :f7_short, "
                       ":f7_macro)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "CW Shortcut Profile DB delete error ",
        "CW Shortcut Profile DB insert error "};

    return writeRows(statements, [](QSqlQuery &q, const QString &name, const CWShortcutProfile &p) {
        // Every placeholder is bound for every row: a list cut short by a caller must not
        // inherit the previous profile's texts, which the query would otherwise keep bound.
        q.bindValue(QStringLiteral(":profile_name"), name);
        // The loop runs over macroCount rather than the list sizes, so all fourteen text
        // placeholders are bound for every row.
        for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
            // The placeholders are built as :f1_short up to :f7_short. QStringList::value returns
            // an empty string for an index past the end, so a short list binds empty texts instead
            // of failing.
            q.bindValue(QStringLiteral(":f%1_short").arg(i + 1), p.shortDescs.value(i));
            q.bindValue(QStringLiteral(":f%1_macro").arg(i + 1), p.macros.value(i));
        }
    });
}

#include "moc_cwshortcutprofile.cpp"
