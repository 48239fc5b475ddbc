/*
 * Collects the dialog's secret fields and its one table of keys, records what each held when the
 * form was read, and turns the differences into a plan of credential-store writes and removals.
 * rememberLoaded must run after the pages were read, because plan compares against those records.
 * storeNew builds the plan, keeps it, writes it, and on the first refusal puts back the writes it
 * already made. undoNew and removeOld act on that kept plan, so they only mean something after a
 * storeNew call.
 */
#include "ui/settings/settingssecrets.h"

#include <QLineEdit>
#include <QStringList>

#include <algorithm>

#include "core/credentialstore.h"
#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

QString SettingsSecrets::Field::user() const
{
    // A field from addAccount reads its typed user name, trimmed; one from addKey has no user edit
    // and returns the fixed name given there.
    return userEdit ? userEdit->text().trimmed() : fixedUser;
}

QString SettingsSecrets::Field::secret() const
{
    // Only keys added with trimmed set drop surrounding blanks; account secrets are compared and
    // stored exactly as typed.
    return trimmed ? secretEdit->text().trimmed() : secretEdit->text();
}

void SettingsSecrets::addAccount(QLatin1String storageKey, QLineEdit *user, QLineEdit *secret, UserWriter writeUser)
{
    // An account never trims its secret; loadedUser and loadedSecret stay empty until
    // rememberLoaded.
    fields.append({QString(storageKey), user, QString(), secret, false, writeUser, {}, {}});
}

void SettingsSecrets::addKey(QLatin1String storageKey, const QString &user, QLineEdit *secret, bool trimmed)
{
    fields.append({QString(storageKey), nullptr, user, secret, trimmed, nullptr, {}, {}});
}

void SettingsSecrets::addKeyTable(QLatin1String storageKey, std::function<KeyRows()> rows)
{
    // A later call replaces the earlier table: only one table key and one row reader are kept.
    tableKey = QString(storageKey);
    tableRows = std::move(rows);
}

void SettingsSecrets::rememberLoaded()
{
    for (Field &field : fields) {
        field.loadedUser = field.user();
        field.loadedSecret = field.secret();
    }
    // Without a table the record is empty, so plan finds no table rows to write or remove.
    loadedTableRows = tableRows ? tableRows() : KeyRows();
}

bool SettingsSecrets::changed(const QLineEdit *secretEdit) const
{
    // Fields are matched by the secret edit's pointer, so an edit that no field was added with
    // gives false.
    return std::any_of(fields.cbegin(), fields.cend(),
                       [secretEdit](const Field &field) { return field.secretEdit == secretEdit && field.changed(); });
}

SettingsSecrets::Plan SettingsSecrets::plan() const
{
    // Only what the form changed touches the credential store.
    Plan plan;
    for (const Field &field : fields) {
        if (!field.changed())
            continue;
        const QString user = field.user();
        const QString secret = field.secret();
        // previous is what an undo restores, and it is the loaded secret only while the user name
        // is unchanged. Example: loaded "ann"/"x", now "bob"/"y": bob is written with an empty
        // previous, and ann is removed with previous "x".
        const QString previous = user == field.loadedUser ? field.loadedSecret : QString();
        if (!user.isEmpty() && !secret.isEmpty())
            plan.writes.append({field.storageKey, user, secret, previous});
        // An emptied field takes the stored secret away; so does a user name given up.
        if (!user.isEmpty() && secret.isEmpty())
            plan.removals.append({field.storageKey, user, QString(), previous});
        // An emptied user name gives only this removal, because the two checks above need a
        // non-empty user.
        if (!field.loadedUser.isEmpty() && field.loadedUser != user)
            plan.removals.append({field.storageKey, field.loadedUser, QString(), field.loadedSecret});
    }

    const KeyRows rows = tableRows ? tableRows() : KeyRows();
    QStringList listed;
    // A callsign that is new in the table is compared with an empty previous, so any non-empty key
    // is written, and undoing that write deletes the entry.
    for (const auto &[callsign, key] : rows) {
        listed << callsign;
        QString previous;
        for (const auto &[loadedCallsign, loadedKey] : loadedTableRows) {
            // When a callsign appears twice among the loaded rows, the last one gives previous.
            if (loadedCallsign == callsign)
                previous = loadedKey;
        }
        // A row whose key equals its loaded key produces nothing.
        if (previous != key)
            plan.writes.append({tableKey, callsign, key, previous});
    }
    for (const auto &[callsign, key] : loadedTableRows) {
        // Loaded callsigns no longer in the table go to removals, which are kept apart from the
        // writes and touched only by removeOld.
        if (!listed.contains(callsign))
            plan.removals.append({tableKey, callsign, QString(), key});
    }
    return plan;
}

bool SettingsSecrets::writeUsers() const
{
    for (const Field &field : fields) {
        // Fields without a writer, such as keys, are skipped; the first refusal stops the loop and
        // leaves the later user names unwritten.
        if (field.writeUser && !field.writeUser(field.user()))
            return false;
    }
    return true;
}

bool SettingsSecrets::storeNew()
{
    TUVO_TRACE_ENTRY;

    // The plan is kept so that undoNew and removeOld act on exactly what this save decided, even
    // if the form changes afterwards.
    planned = plan();
    CredentialStore *store = CredentialStore::instance();
    for (int i = 0; i < planned.writes.size(); ++i) {
        const Change &change = planned.writes.at(i);
        if (change.storageKey == tableKey)
            qCDebug(lcRuntime) << "Saving a new QRZ callsign API" << change.user;
        // Any non-zero result counts as a refusal; writes.first(i) holds only the entries before
        // the refused one, which itself is not touched.
        if (store->savePassword(change.storageKey, change.user, change.secret) != 0) {
            // The store has said why. What was written before it goes back as it was.
            undo(planned.writes.first(i));
            return false;
        }
    }
    return true;
}

void SettingsSecrets::undoNew() const
{
    // Every planned write is put back, from each write's previous value.
    undo(planned.writes);
}

void SettingsSecrets::undo(const QList<Change> &writes)
{
    TUVO_TRACE_ENTRY;

    CredentialStore *store = CredentialStore::instance();
    for (const Change &change : writes) {
        // An empty previous means nothing was stored before, so the entry is deleted rather than
        // saved back empty; the store's results are not checked here.
        if (change.previous.isEmpty())
            store->deletePassword(change.storageKey, change.user);
        else
            store->savePassword(change.storageKey, change.user, change.previous);
    }
}

void SettingsSecrets::removeOld() const
{
    TUVO_TRACE_ENTRY;

    CredentialStore *store = CredentialStore::instance();
    // Removals run only here, after the commit, so a failed save leaves the entries that were
    // given up in place.
    for (const Change &change : planned.removals) {
        if (change.storageKey == tableKey)
            qCDebug(lcRuntime) << "Deleting QRZ Callsign API" << change.user;
        store->deletePassword(change.storageKey, change.user);
    }
}
