/*
 * Stores the main-window layout profiles. The file covers the record's equality, the built-in
 * classic layout and a QDataStream form. It also holds the manager that loads every row of
 * main_layout_profiles into memory when constructed and writes them all back through writeRows. In
 * the table, id lists are comma-joined text, band maps are "id/band" items joined by commas, and
 * the window geometry and state are Base64 text. The four static converters translate between
 * these texts and the in-memory lists. The manager is a function-local static, created on the
 * first call to instance().
 */
#include "data/mainlayoutprofile.h"

#include <QDataStream>
#include <QSqlQuery>
#include <QStringList>

#include "core/debuglog.h"
#include "data/contactcolumn.h"

TUVO_LOGGING_MODULE("tuvo.data.mainlayoutprofile")

bool MainLayoutProfile::operator==(const MainLayoutProfile &o) const
{
    // profile_name is compared too, so two layouts that differ only in name are unequal.
    return profile_name == o.profile_name && row_A == o.row_A && row_B == o.row_B
           && detail_col_A == o.detail_col_A && detail_col_B == o.detail_col_B && detail_col_C == o.detail_col_C
           && main_geometry == o.main_geometry && main_state == o.main_state && dark_mode == o.dark_mode
           && tabsexpanded == o.tabsexpanded && addlbandmaps == o.addlbandmaps;
}

MainLayoutProfile MainLayoutProfile::getClassicLayout()
{
    // Everything not set below keeps its member default: empty name, empty row_B and band maps,
    // empty geometry and state, dark_mode 0, tabsexpanded true.
    MainLayoutProfile layout;
    layout.row_A = {ContactColumn::COLUMN_NAME_INTL, ContactColumn::COLUMN_QTH_INTL, ContactColumn::COLUMN_GRIDSQUARE,
                    ContactColumn::COLUMN_COMMENT_INTL};
    layout.detail_col_A = {ContactColumn::COLUMN_CONT,  ContactColumn::COLUMN_ITUZ, ContactColumn::COLUMN_CQZ,
                           ContactColumn::COLUMN_STATE, ContactColumn::COLUMN_CNTY, ContactColumn::COLUMN_AGE,
                           ContactColumn::COLUMN_VUCC_GRIDS};
    layout.detail_col_B = {ContactColumn::COLUMN_DARC_DOK, ContactColumn::COLUMN_IOTA,     ContactColumn::COLUMN_POTA_REF,
                           ContactColumn::COLUMN_SOTA_REF, ContactColumn::COLUMN_WWFF_REF, ContactColumn::COLUMN_SIG_INTL,
                           ContactColumn::COLUMN_SIG_INFO_INTL};
    layout.detail_col_C = {ContactColumn::COLUMN_EMAIL, ContactColumn::COLUMN_WEB};
    return layout;
}

namespace {
// Lists use Qt's own container form: the count, then each element (an id as a 32-bit integer,
// a pair as its two texts). Each list is cleared first, and a damaged one reads as empty.
template<typename T>
void readList(QDataStream &in, QList<T> &list)
{
    list.clear();
    QList<T> read;
    in >> read;
    if (in.status() == QDataStream::Ok)
        list = read;
}
} // namespace

QDataStream &operator<<(QDataStream &out, const MainLayoutProfile &p)
{
    // dark_mode goes out as a qint32 so its width in the stream does not depend on int; operator>>
    // must read the fields in exactly this order.
    return out << p.profile_name << p.row_A << p.row_B << p.detail_col_A << p.detail_col_B << p.detail_col_C
               << p.main_geometry << p.main_state << qint32(p.dark_mode) << p.tabsexpanded << p.addlbandmaps;
}

QDataStream &operator>>(QDataStream &in, MainLayoutProfile &p)
{
    in >> p.profile_name;
    readList(in, p.row_A);
    readList(in, p.row_B);
    readList(in, p.detail_col_A);
    readList(in, p.detail_col_B);
    readList(in, p.detail_col_C);
    // Read into a qint32 to match the width the writer used, then narrowed back into the int
    // field.
    qint32 darkMode = 0;
    in >> p.main_geometry >> p.main_state >> darkMode >> p.tabsexpanded;
    p.dark_mode = darkMode;
    readList(in, p.addlbandmaps);
    return in;
}

MainLayoutProfilesManager::MainLayoutProfilesManager()
    : ProfileManagerSQL<MainLayoutProfile>(QStringLiteral("main_layout_profiles"))
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    // Off the window's thread, or when the select fails, the body stops here and the manager holds
    // no profiles; the base constructor has already read the selected name.
    if (!ProfileSql::runSelect(query,
                               QStringLiteral("SELECT profile_name, row_A, row_B, detail_col_A, detail_col_B, "
                                              "detail_col_C, main_geometry, main_state, dark_mode, tabsexpanded, "
                                              "addlbandmaps FROM main_layout_profiles"),
                               "MainLayout Profile DB select error "))
        return;

    while (query.next()) {
        MainLayoutProfile p;
        // Column indexes follow the column order of the SELECT above.
        p.profile_name = query.value(0).toString();
        p.row_A = toIntList(query.value(1).toString());
        p.row_B = toIntList(query.value(2).toString());
        p.detail_col_A = toIntList(query.value(3).toString());
        p.detail_col_B = toIntList(query.value(4).toString());
        p.detail_col_C = toIntList(query.value(5).toString());
        // Geometry and state were stored as Base64 text by writeProfiles and are decoded back to
        // the bytes Qt saved.
        p.main_geometry = QByteArray::fromBase64(query.value(6).toString().toUtf8());
        p.main_state = QByteArray::fromBase64(query.value(7).toString().toUtf8());
        // A NULL column reads as 0 here, which is the native theme.
        p.dark_mode = query.value(8).toInt();
        p.tabsexpanded = query.value(9).toBool();
        p.addlbandmaps = toPairStringList(query.value(10).toString());
        // Keyed by the stored name; a name met twice keeps the later row, since the map insert
        // replaces the earlier one.
        addProfile(p.profile_name, p);
    }
}

MainLayoutProfilesManager *MainLayoutProfilesManager::instance()
{
    // Created on the first call; mayLoad requires that call to come from the window's thread, or
    // the manager stays empty for the run.
    static MainLayoutProfilesManager manager;
    return &manager;
}

bool MainLayoutProfilesManager::writeProfiles()
{
    TUVO_TRACE_ENTRY;

    // Aggregate initialisation is positional: SQL texts first, then the two prepare warnings, then
    // the delete and insert error texts.
    const ProfileSql::SaveStatements statements{
        QStringLiteral("DELETE FROM main_layout_profiles"),
        QStringLiteral("INSERT INTO main_layout_profiles(profile_name, row_A, row_B, detail_col_A, detail_col_B, "
                       "detail_col_C, main_geometry, main_state, dark_mode, tabsexpanded, addlbandmaps) VALUES "
                       "(:profile_name, :row_A, :row_B, :detail_col_A, :detail_col_B, :detail_col_C, "
                       ":main_geometry, :main_state, :dark_mode, :tabsexpanded, :addlbandmaps)"),
        "Cannot prepare Delete statement",
        "Cannot prepare Insert statement",
        "MainLayoutProfile Profile DB delete error ",
        "MainLayoutProfile DB insert error "};

    // writeRows calls this once per name in memory with a copy of its profile; the selected column
    // is not inserted, so it stays NULL until writeRows marks the current row afterwards.
    return writeRows(statements, [](QSqlQuery &q, const QString &name, const MainLayoutProfile &p) {
        // The map key is bound, not p.profile_name; the two agree for rows the constructor loaded.
        q.bindValue(QStringLiteral(":profile_name"), name);
        q.bindValue(QStringLiteral(":row_A"), toDBStringList(p.row_A));
        q.bindValue(QStringLiteral(":row_B"), toDBStringList(p.row_B));
        q.bindValue(QStringLiteral(":detail_col_A"), toDBStringList(p.detail_col_A));
        q.bindValue(QStringLiteral(":detail_col_B"), toDBStringList(p.detail_col_B));
        q.bindValue(QStringLiteral(":detail_col_C"), toDBStringList(p.detail_col_C));
        // Base64 keeps the binary window state intact in a text column; the constructor decodes it
        // with fromBase64.
        q.bindValue(QStringLiteral(":main_geometry"), p.main_geometry.toBase64());
        q.bindValue(QStringLiteral(":main_state"), p.main_state.toBase64());
        q.bindValue(QStringLiteral(":dark_mode"), p.dark_mode);
        q.bindValue(QStringLiteral(":tabsexpanded"), p.tabsexpanded);
        q.bindValue(QStringLiteral(":addlbandmaps"), toDBStringList(p.addlbandmaps));
    });
}

QString MainLayoutProfilesManager::toDBStringList(const QList<int> &list)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << list;

    // Example: {3, 7, 12} becomes "3,7,12"; an empty list becomes "", which toIntList reads back
    // as an empty list.
    QStringList parts;
    parts.reserve(list.size());
    for (int id : list)
        parts << QString::number(id);
    const QString text = parts.join(QLatin1Char(','));
    qCDebug(lcRuntime) << "return:" << text;
    return text;
}

QList<int> MainLayoutProfilesManager::toIntList(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    QList<int> list;
    // Without this, splitting "" would give one empty part and so the list {0}.
    if (text.isEmpty())
        return list;

    const QStringList parts = text.split(QLatin1Char(','));
    list.reserve(parts.size());
    for (const QString &part : parts)
        list << part.toInt();   // not a number (an empty part too): 0
    qCDebug(lcRuntime) << "return:" << list;
    return list;
}

QString MainLayoutProfilesManager::toDBStringList(const QList<std::pair<QString, QString>> &list)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << list;

    QStringList parts;
    parts.reserve(list.size());
    for (const auto &[id, band] : list)
        parts << id + QLatin1Char('/') + band;
    const QString text = parts.join(QLatin1Char(','));
    qCDebug(lcRuntime) << "return:" << text;
    return text;
}

QList<std::pair<QString, QString>> MainLayoutProfilesManager::toPairStringList(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    QList<std::pair<QString, QString>> list;
    if (text.isEmpty())
        return list;

    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList pieces = part.split(QLatin1Char('/'));
        // Only exact pairs are kept: "bm1" or "a/b/c" is skipped with a warning, while "/" still
        // gives the pair ("", "").
        if (pieces.size() != 2) {
            qWarning() << "Unexpected number of Bandmap widget params" << part;
            continue;
        }
        list.append({pieces.at(0), pieces.at(1)});
    }
    return list;
}

#include "moc_mainlayoutprofile.cpp"
