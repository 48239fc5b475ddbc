#ifndef DATA_PROFILEMANAGER_H
#define DATA_PROFILEMANAGER_H

#include <functional>
#include <optional>

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/logwritetransaction.h"

class QSqlQuery;

// The one signal every profile manager shares; the managers' meta-objects derive from it.
class ProfileSignalSlot : public QObject
{
    Q_OBJECT
public:
    explicit ProfileSignalSlot(QObject *parent = nullptr);

signals:
    // The current profile is now profileName; an empty name means none.
    void profileChanged(QString profileName);
};

// SQL steps shared by every profile kind. All run on the default connection, which belongs
// to the GUI thread.
namespace ProfileSql {

// True on the thread that owns the default connection (the window's). Elsewhere it logs a
// critical line saying that the manager of tableName was first made on the wrong
// thread and stays empty: its profiles can only be read on the window's thread, so every
// manager is made there at start-up, before any device worker runs.
bool mayLoad(const QString &tableName);

// Name of the row whose selected flag is set, or an empty text.
QString readSelectedName(const QString &tableName);

// Whether the table's selection is other than the named row alone (an empty name: no row). A
// read; nothing when the table cannot be read.
std::optional<bool> selectionDiffers(const QString &tableName, const QString &profileName);

// Sets selected = 1 on the named row and clears it on every other selected row; an empty
// name clears the selection. Inside the caller's transaction. False (and a warning) when the
// statement fails.
bool markSelected(const QString &tableName, const QString &profileName);

// Stores a switch of the current profile: nothing when nothing differs from the table, nothing
// either in a read-only log (the choice then holds in memory for the run), else writes in one
// transaction that does not wait for another writer. Stored (in the outcome) when the switch may
// take effect.
LogWriteTransaction::Outcome storeSelection(bool differs, const std::function<bool()> &writes);

// Why a switch to a name that is no profile was refused, for the operator.
QString unknownProfileText();

void warnUnknownProfile(const QString &tableName, const QString &profileName);
void warnProfileNotFound(const QString &tableName, const QString &profileName);

// Prepares and runs a manager's SELECT of all rows. A statement that cannot be prepared is
// run all the same; a failed run logs selectErrorText and the driver's error and gives false.
// Off the window's thread nothing runs and the answer is false (mayLoad has said why).
bool runSelect(QSqlQuery &query, const QString &sql, const char *selectErrorText);

// The texts one manager's save() uses.
struct SaveStatements
{
    QString deleteSql;
    QString insertSql;
    const char *deletePrepareWarning;
    const char *insertPrepareWarning;
    const char *deleteErrorText;
    const char *insertErrorText;
};

enum class SaveResult
{
    NotPrepared,   // nothing was run
    RolledBack,    // a statement failed; the table keeps its old rows
    Written
};

// Replaces every row of the table by one row per name, all or nothing: the delete and the
// inserts run in one transaction that is rolled back when any of them fails. bindRow binds
// the insert's placeholders for one name.
SaveResult replaceAllRows(const SaveStatements &statements, const QStringList &names,
                          const std::function<void(QSqlQuery &, const QString &)> &bindRow);

} // namespace ProfileSql

// All profiles of one kind, kept in memory and in one table keyed by profile_name; one of
// them may be the current profile (its row has selected = 1).
//
// Every write goes through LogWriteTransaction::store and so never waits for another writer: a
// switch or a save that another writer (or a read-only log) refuses changes nothing, announces
// nothing and says why. What was stored is announced (profileChanged) only after its commit, and
// only then does memory take the new current profile. A caller that stores more in the same
// transaction uses the parts: writeSelection or writeProfiles inside it, selectionStored or
// announceCurrent after the commit.
//
// Threads: the GUI thread creates the manager and is the only one that changes it or runs
// its SQL; one first made on another thread loads nothing and says so (ProfileSql::mayLoad). getProfile, getCurProfile1 and profileNameList may be called from any thread; they
// read memory only and return copies. Locks: currentProfileMutex serialises the changes of
// the current profile and is always taken before profilesMutex; profilesMutex guards the map
// and the current name, so a reader sees a name and its record from one moment.
template<typename T>
class ProfileManagerSQL : public ProfileSignalSlot
{
public:
    explicit ProfileManagerSQL(const QString &tableName)
        : tableName(tableName)
    {
        if (ProfileSql::mayLoad(tableName))
            currentProfile1 = ProfileSql::readSelectedName(tableName);
    }

    // A copy of the named profile; the empty record when there is none of that name.
    T getProfile(const QString &profileName) const
    {
        QMutexLocker locker(&profilesMutex);
        return lookup(profileName);
    }

    // A copy of the current profile; the empty record when none is current.
    T getCurProfile1() const
    {
        QMutexLocker locker(&profilesMutex);
        return currentProfile1.isEmpty() ? T() : lookup(currentProfile1);
    }

    // Makes the named profile current: its row is marked in one write that does not wait for
    // another writer, together with what goes with it (an activity's profiles); then memory
    // follows and profileChanged goes out, also when it was current already. An empty name
    // clears the selection. A name that is not a profile, or a write the log refused, changes
    // nothing and announces nothing: false, and why in outcome. What the table holds already is
    // not written again; in a read-only log nothing is written and the choice holds in memory
    // for the run.
    [[nodiscard]] bool setCurProfile1(const QString &profileName, LogWriteTransaction::Outcome *outcome = nullptr)
    {
        LogWriteTransaction::Outcome result;
        if (!isProfileName(profileName)) {
            ProfileSql::warnUnknownProfile(tableName, profileName);
            result.errorText = ProfileSql::unknownProfileText();
        } else {
            result = ProfileSql::storeSelection(selectionDiffers(profileName),
                                                [this, &profileName] { return writeSelection(profileName); });
        }
        if (outcome)
            *outcome = result;
        if (!result.stored)
            return false;
        selectionStored(profileName);
        return true;
    }

    // An empty name (none) or the name of a profile in memory.
    bool isProfileName(const QString &profileName) const
    {
        QMutexLocker locker(&profilesMutex);
        return profileName.isEmpty() || profiles.contains(profileName);
    }

    // Whether making profileName current has anything to write. A read; a table that cannot be
    // read is taken to hold what memory holds, so that the profile in use can always be chosen
    // again while another is tried and its failure seen.
    bool selectionDiffers(const QString &profileName) const
    {
        const std::optional<bool> stored = ProfileSql::selectionDiffers(tableName, profileName);
        if (stored.value_or(currentName() != profileName))
            return true;
        return differsAlong(profileName);
    }

    // The writes of setCurProfile1 inside the caller's open transaction; memory and listeners
    // stay as they are until selectionStored. False when the name is not a profile or a
    // statement failed.
    [[nodiscard]] bool writeSelection(const QString &profileName)
    {
        return isProfileName(profileName) && ProfileSql::markSelected(tableName, profileName)
               && writeAlong(profileName);
    }

    // After the commit of writeSelection: profileName is current in memory, then announced.
    // A name that is no longer a profile changes nothing and is only logged.
    void selectionStored(const QString &profileName)
    {
        {
            QMutexLocker currentLocker(&currentProfileMutex);
            QMutexLocker locker(&profilesMutex);
            if (!profileName.isEmpty() && !profiles.contains(profileName)) {
                ProfileSql::warnUnknownProfile(tableName, profileName);
                return;
            }
            currentProfile1 = profileName;
        }
        announceCurrent();
    }

    // Tells the program which profile is current (profileChanged, then what goes along with
    // it): after a commit that stored the profiles or the selection.
    void announceCurrent()
    {
        const QString name = currentName();
        emit profileChanged(name);
        storedAlong(name);
    }

    // Inserts or replaces a profile in memory; the table follows at the next save().
    void addProfile(const QString &profileName, const T &profile)
    {
        QMutexLocker locker(&profilesMutex);
        profiles.insert(profileName, QVariant::fromValue(profile));
    }

    // Removes a profile from memory; when it was current, none is current in memory. Nothing
    // is announced. The row and its selection go at the next save().
    void removeProfile(const QString &profileName)
    {
        QMutexLocker currentLocker(&currentProfileMutex);
        QMutexLocker locker(&profilesMutex);
        if (currentProfile1 == profileName)
            currentProfile1.clear();
        profiles.remove(profileName);
    }

    // All names, in case-sensitive ascending order.
    QStringList profileNameList() const
    {
        QMutexLocker locker(&profilesMutex);
        return profiles.keys();
    }

    // Every profile and the current name at one moment: what an editor that changes the
    // profiles in memory takes when it opens, to put them back when its edits are dropped.
    struct Snapshot
    {
        QMap<QString, QVariant> profiles;
        QString currentName;
    };

    Snapshot takeSnapshot() const
    {
        QMutexLocker locker(&profilesMutex);
        return {profiles, currentProfile1};
    }

    // Puts the profiles and the current name back in memory. Nothing is written (edits in
    // memory never reach the table before a save) and nothing is announced: the current
    // profile is again the one the rest of the program last heard of.
    void restoreSnapshot(const Snapshot &snapshot)
    {
        QMutexLocker currentLocker(&currentProfileMutex);
        QMutexLocker locker(&profilesMutex);
        profiles = snapshot.profiles;
        currentProfile1 = snapshot.currentName;
    }

    // Writes every profile back and marks the current one again (with what goes along with
    // it), all in one write that does not wait for another writer; then announces the current
    // profile. False when nothing was stored, why in outcome; nothing is announced then and
    // memory keeps the edits. Inside a caller's open transaction it is refused as another write
    // under way: writeProfiles is for that.
    [[nodiscard]] bool save(LogWriteTransaction::Outcome *outcome = nullptr)
    {
        const LogWriteTransaction::Outcome result = LogWriteTransaction::store([this] { return writeProfiles(); });
        if (outcome)
            *outcome = result;
        if (!result.stored)
            return false;
        announceCurrent();
        return true;
    }

    // The writes of save() inside the caller's open transaction (the settings dialog's, or a
    // store() that saves several kinds together); the caller announces with announceCurrent()
    // once committed. A statement that fails undoes the rows written so far, a caller's
    // transaction going on (a savepoint).
    [[nodiscard]] virtual bool writeProfiles() = 0;

protected:
    // What goes with making profileName current: whether it differs from what is stored, its
    // writes inside the same transaction, and what is announced once it is stored.
    virtual bool differsAlong(const QString &profileName) const
    {
        Q_UNUSED(profileName)
        return false;
    }
    virtual bool writeAlong(const QString &profileName)
    {
        Q_UNUSED(profileName)
        return true;
    }
    virtual void storedAlong(const QString &profileName) { Q_UNUSED(profileName) }

    // writeProfiles for a kind: the delete and the inserts, then the current row marked again.
    bool writeRows(const ProfileSql::SaveStatements &statements,
                   const std::function<void(QSqlQuery &, const QString &, const T &)> &bindRow)
    {
        const ProfileSql::SaveResult result = ProfileSql::replaceAllRows(
            statements, profileNameList(),
            [this, &bindRow](QSqlQuery &query, const QString &name) { bindRow(query, name, getProfile(name)); });
        return result == ProfileSql::SaveResult::Written && writeSelection(currentName());
    }

    QMap<QString, QVariant> profiles;
    QString currentProfile1;
    QString tableName;
    mutable QMutex profilesMutex;
    QMutex currentProfileMutex;

private:
    QString currentName() const
    {
        QMutexLocker locker(&profilesMutex);
        return currentProfile1;
    }

    // The caller holds profilesMutex.
    T lookup(const QString &profileName) const
    {
        const auto it = profiles.constFind(profileName);
        if (it != profiles.constEnd())
            return it->template value<T>();
        if (!profileName.isEmpty())
            ProfileSql::warnProfileNotFound(tableName, profileName);
        return T();
    }
};

#endif // DATA_PROFILEMANAGER_H
