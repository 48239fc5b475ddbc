/*
 * Takes over, for one import transaction, the filling of contacts_autovalue from the trigger
 * insert_contacts_autovalue. begin registers tuvo_base_callsign, a SQLite function backed by
 * baseCallsign, on the raw connection handle. It runs probe once per distinct trigger text,
 * records the highest contact id and drops the trigger. end then fills every row with a larger id
 * in one statement and recreates the trigger from its saved SQL. baseCallsign splits at '/' and
 * tests each part with isBaseForm, which matches the trigger's expression by hand. The set of
 * proven trigger texts is shared by every filler in the process.
 */
#include "logformat/autovaluefiller.h"

#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.autovaluefiller")

namespace {

// Registered under this name in begin, called by end's statement, and removed by unregister, which
// passes the name with null callbacks.
const char functionName[] = "tuvo_base_callsign";

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits, then capitals, at least one of each and nothing else.
bool isNumberAndSuffix(QStringView text)
{
    // Examples: "1ABC" passes; "12" fails for want of capitals, "ABC" for want of digits, and
    // "1AB2" because the capitals stop before the end.
    qsizetype i = 0;
    while (i < text.size() && isDigit(text.at(i)))
        ++i;
    if (i == 0)
        return false;
    qsizetype j = i;
    while (j < text.size() && isCapital(text.at(j)))
        ++j;
    return j > i && j == text.size();
}

// The regular expression of the trigger, '^([A-Z][0-9]|[A-Z]{1,2}|[0-9][A-Z])([0-9]|[0-9]+)
// ([A-Z]+)$', as its engine matches it: '$' also before a line feed that ends the text.
bool isBaseForm(QStringView word)
{
    // Only this local view is chopped, so baseCallsign returns the part with its line feed, e.g.
    // "W1AW\n".
    if (word.endsWith(u'\n'))
        word.chop(1);
    // The shortest match is three characters, a one-letter prefix, a digit and a capital, as in
    // "K1A".
    if (word.size() < 3)
        return false;
    const QChar first = word.at(0);
    const QChar second = word.at(1);
    // The one-letter prefix is tried first ("E73AA": "E" then "73AA"), then the two-character ones
    // ("DL1ABC", "2E0ABC"); "ABC1D" fails both.
    if (isCapital(first) && isNumberAndSuffix(word.mid(1)))
        return true;
    return ((isCapital(first) && (isDigit(second) || isCapital(second))) || (isDigit(first) && isCapital(second)))
           && isNumberAndSuffix(word.mid(2));
}

void baseCallsignFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A NULL callsign yields NULL, not an empty text.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // text16 comes before bytes16 so that the byte count is that of the converted UTF-16 form;
    // half of it is the number of code units.
    const auto *text = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
    const int bytes = sqlite3_value_bytes16(argv[0]);
    const QString base = AutovalueFiller::baseCallsign(QStringView(text, bytes / 2));
    // A null result (no part matched) becomes SQL NULL; SQLITE_TRANSIENT makes SQLite copy the
    // text before base is destroyed.
    if (base.isNull())
        sqlite3_result_null(context);
    else
        sqlite3_result_text16(context, base.utf16(), int(base.size() * 2), SQLITE_TRANSIENT);
}

// Callsigns on which the trigger and baseCallsign must agree before one stands in for the
// other: every form of the expression, parts, empty parts, case and a final line feed.
const char16_t *const probes[] = {
    u"DL1ABC", u"OK1XYZ/P", u"VP2E/DL1ABC", u"9A/DL1ABC/QRP", u"3DA0XX", u"K1A", u"2E0ABC", u"A61AB", u"E73AA",
    u"DL/OK1XYZ", u"OK1XYZ//", u"/", u"//K1A/", u"123", u"AB12", u"ABC1D", u"1A2B/W1AW", u"dl1abc", u"W1AW\n",
    u"W1AW\nX", u"K1A B", u"\u00c41ABC/G4ABC", u"KH6/K1ABC/MM",
};

} // namespace

QString AutovalueFiller::baseCallsign(QStringView callsign)
{
    // "<=" gives a final empty part after a trailing '/'; empty parts are skipped. Example:
    // "9A/DL1ABC/QRP" returns "DL1ABC", because "9A" is too short; "/" returns null.
    qsizetype from = 0;
    while (from <= callsign.size()) {
        qsizetype to = callsign.indexOf(u'/', from);
        if (to < 0)
            to = callsign.size();
        const QStringView word = callsign.mid(from, to - from);
        if (!word.isEmpty() && isBaseForm(word))
            return word.toString();
        // When no '/' is left, to equals the size and from passes it, which ends the loop.
        from = to + 1;
    }
    return QString();
}

AutovalueFiller::~AutovalueFiller()
{
    unregister();
}

void AutovalueFiller::unregister()
{
    // Removing the function needs a live connection; without an open database only the flag is
    // cleared.
    if (m_registered && m_db.isOpen())
        sqlite3_create_function_v2(m_handle, functionName, 1, SQLITE_UTF16, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    m_registered = false;
}

bool AutovalueFiller::begin(const QSqlDatabase &db)
{
    TUVO_TRACE_ENTRY;

    m_db = db;
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The handle is cast below only after its type name shows a SQLite connection.
    if (!db.isOpen() || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    m_handle = *static_cast<sqlite3 *const *>(handle.constData());

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                   "name = 'insert_contacts_autovalue' AND tbl_name = 'contacts'"))
        || !query.next())
        return false;
    // The exact CREATE statement, both the key of the proven set and what end runs to put the
    // trigger back.
    m_triggerSql = query.value(0).toString();
    query.finish();
    // A trigger of the same text computes the same: once it passed, it passes. (A probe can
    // also fail for a passing reason, an insert that another trigger refuses.)
    static QMutex provenLock;
    static QSet<QString> proven;
    {
        QMutexLocker locker(&provenLock);
        if (!proven.contains(m_triggerSql)) {
            // A failed probe returns before anything is registered or dropped, and probe has
            // rolled its own inserts back.
            if (!probe())
                return false;
            proven.insert(m_triggerSql);
        }
    }

    if (sqlite3_create_function_v2(m_handle, functionName, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                   &baseCallsignFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        qCWarning(lcRuntime) << "Cannot register the base callsign function" << sqlite3_errmsg(m_handle);
        return false;
    }
    m_registered = true;

    // Every contact with a larger id is one inserted in this transaction.
    if (!query.exec(QStringLiteral("SELECT MAX(id) FROM contacts")) || !query.next()) {
        unregister();
        return false;
    }
    m_lastIdBefore = query.value(0);
    query.finish();
    // The drop is part of the caller's transaction, so a rollback restores the trigger.
    if (!query.exec(QStringLiteral("DROP TRIGGER main.insert_contacts_autovalue"))) {
        qCWarning(lcRuntime) << "Cannot take the place of the autovalue trigger" << query.lastError().text();
        unregister();
        return false;
    }
    m_active = true;
    return true;
}

// The trigger at work on the probes, undone afterwards.
bool AutovalueFiller::probe()
{
    // The savepoint lets the probe inserts, and the rows the trigger writes for them, be undone.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SAVEPOINT autovalue_probe")))
        return false;
    QSqlQuery insert(m_db);
    QSqlQuery stored(m_db);
    bool same = insert.prepare(QStringLiteral("INSERT INTO contacts (callsign) VALUES (?)"))
                && stored.prepare(QStringLiteral("SELECT base_callsign FROM contacts_autovalue WHERE contactid = ?"));
    for (const char16_t *probe : probes) {
        if (!same)
            break;
        const QString callsign = QString::fromUtf16(probe);
        insert.addBindValue(callsign);
        if (!insert.exec()) {
            same = false;
            break;
        }
        stored.addBindValue(insert.lastInsertId());
        const bool found = stored.exec() && stored.next();
        const QVariant base = found ? stored.value(0) : QVariant();
        const QString expected = baseCallsign(callsign);
        // Both null counts as agreement, and so does equal text; a missing row or null against
        // empty text does not. For "123", for example, the trigger's row must hold NULL.
        same = found && base.isNull() == expected.isNull() && base.toString() == expected;
        if (!same)
            qCWarning(lcRuntime) << "The autovalue trigger gives" << base << "for" << callsign << "where"
                                 << expected << "was expected; the trigger stays";
        stored.finish();
    }
    insert.finish();
    stored.finish();
    // ROLLBACK TO undoes the inserts but keeps the savepoint, and RELEASE then removes it; neither
    // result is checked.
    query.exec(QStringLiteral("ROLLBACK TO autovalue_probe"));
    query.exec(QStringLiteral("RELEASE autovalue_probe"));
    return same;
}

bool AutovalueFiller::end()
{
    TUVO_TRACE_ENTRY;

    if (!m_active)
        return true;
    // Cleared before the work, so a second end returns true even after a failed one.
    m_active = false;
    // One statement for all the contacts of the transaction costs a fraction of a trigger
    // program for each.
    QSqlQuery query(m_db);
    // OR REPLACE overwrites a row that already exists for a contact id.
    const QString fill = QStringLiteral("INSERT OR REPLACE INTO contacts_autovalue (contactid, base_callsign) "
                                        "SELECT id, %1(callsign) FROM contacts")
                             .arg(QLatin1String(functionName));
    bool filled = false;
    if (m_lastIdBefore.isNull()) {
        filled = query.exec(fill);
    } else {
        filled = query.prepare(fill + QStringLiteral(" WHERE id > ?"));
        query.addBindValue(m_lastIdBefore);
        filled = filled && query.exec();
    }
    // On failure the function stays registered until the destructor; the trigger is recreated only
    // after the fill.
    if (!filled || !query.exec(m_triggerSql)) {
        qCWarning(lcRuntime) << "Cannot fill the base callsigns or put the autovalue trigger back"
                             << query.lastError().text();
        return false;
    }
    unregister();
    return true;
}
