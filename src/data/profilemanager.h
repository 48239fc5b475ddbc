#ifndef DATA_PROFILEMANAGER_H
#define DATA_PROFILEMANAGER_H

#include <functional>

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// Sets selected = 1 on the named row and clears it on every other selected row; an empty
// name clears the selection. Writes nothing when the table has that selection already, or when
// the log is read-only (the selection then holds in memory only). False (and a warning) when
// the statement fails.
bool markSelected(const QString &tableName, const QString &profileName);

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
// Threads: the GUI thread creates the manager and is the only one that changes it or runs
// its SQL; one first made on another thread loads nothing and says so (ProfileSql::mayLoad). getProfile, getCurProfile1 and profileNameList may be called from any thread; they
// read memory only and return copies. Locks: currentProfileMutex serialises the switches of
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

    // Makes the named profile current in memory and in the table, then emits profileChanged
    // (also when it already was current). An empty name clears the selection. A name that is
    // not a profile changes nothing and emits nothing.
    void setCurProfile1(const QString &profileName)
    {
        switchCurrent(&profileName);
    }

    // Inserts or replaces a profile in memory; the table follows at the next save().
    void addProfile(const QString &profileName, const T &profile)
    {
        QMutexLocker locker(&profilesMutex);
        profiles.insert(profileName, QVariant::fromValue(profile));
    }

    // Removes a profile from memory; when it was current, the selection is cleared in the
    // table at once. The row itself goes at the next save().
    void removeProfile(const QString &profileName)
    {
        {
            QMutexLocker locker(&currentProfileMutex);
            if (currentProfile1 == profileName)
                __setCurProfile1(QString());
        }
        QMutexLocker locker(&profilesMutex);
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

    // Puts the profiles and the current name back in memory, and the table's selected row when
    // the current name differs. Nothing is announced: the current profile is again the one the
    // rest of the program last heard of.
    void restoreSnapshot(const Snapshot &snapshot)
    {
        QMutexLocker currentLocker(&currentProfileMutex);
        {
            QMutexLocker locker(&profilesMutex);
            profiles = snapshot.profiles;
        }
        if (currentProfile1 != snapshot.currentName)
            __setCurProfile1(snapshot.currentName);
    }

protected:
    // Writes the whole map back to the table (delete and inserts in one transaction), then
    // marks the current row again and emits profileChanged. False when nothing was written.
    bool saveProfiles(const ProfileSql::SaveStatements &statements,
                      const std::function<void(QSqlQuery &, const QString &, const T &)> &bindRow)
    {
        const ProfileSql::SaveResult result = ProfileSql::replaceAllRows(
            statements, profileNameList(),
            [this, &bindRow](QSqlQuery &query, const QString &name) { bindRow(query, name, getProfile(name)); });
        if (result == ProfileSql::SaveResult::NotPrepared)
            return false;
        switchCurrent(nullptr);
        return result == ProfileSql::SaveResult::Written;
    }

    QMap<QString, QVariant> profiles;
    QString currentProfile1;
    QString tableName;
    mutable QMutex profilesMutex;
    QMutex currentProfileMutex;

private:
    // The switch without locking or signalling; the caller holds currentProfileMutex.
    bool __setCurProfile1(const QString &profileName)
    {
        if (!profileName.isEmpty()) {
            QMutexLocker locker(&profilesMutex);
            if (!profiles.contains(profileName)) {
                ProfileSql::warnUnknownProfile(tableName, profileName);
                return false;
            }
        }
        if (!ProfileSql::markSelected(tableName, profileName))
            return false;
        QMutexLocker locker(&profilesMutex);
        currentProfile1 = profileName;
        return true;
    }

    // Switches to *profileName, or marks the current profile again when it is null, and
    // announces the result after the lock is released.
    void switchCurrent(const QString *profileName)
    {
        QString newName;
        {
            QMutexLocker locker(&currentProfileMutex);
            if (!__setCurProfile1(profileName ? *profileName : currentProfile1))
                return;
            newName = currentProfile1;
        }
        emit profileChanged(newName);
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
