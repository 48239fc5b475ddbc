#ifndef UI_SETTINGS_SETTINGSSECRETS_H
#define UI_SETTINGS_SETTINGSSECRETS_H

#include <QLatin1String>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QLineEdit;

// The secrets the settings dialog's pages show (passwords, keys, upload codes) and what a save
// does with them in the credential store. Only what the form changed since it was read touches
// the store: new and changed secrets are written before the log's transaction and put back
// when it fails; emptied secrets and those of a user name given up are removed only after the
// commit. The user names themselves are rows of the log, written inside the transaction.
// Window thread only; the store may run a nested event loop.
class SettingsSecrets
{
public:
    // A row of the log: the user name an account is kept under.
    using UserWriter = bool (*)(const QString &);
    // Callsign and key of each usable row of a table of keys, in table order.
    using KeyRows = QList<std::pair<QString, QString>>;

    // An account: a typed user name, stored in the log by writeUser, and its secret. The
    // pages add their fields in the order the store is to be written.
    void addAccount(QLatin1String storageKey, QLineEdit *user, QLineEdit *secret, UserWriter writeUser);
    // A key of the program or of a logbook, kept under a fixed user name; trimmed: the key
    // counts without surrounding blanks.
    void addKey(QLatin1String storageKey, const QString &user, QLineEdit *secret, bool trimmed);
    // A table of keys kept each under its callsign; rows reads the table as it stands.
    void addKeyTable(QLatin1String storageKey, std::function<KeyRows()> rows);

    // What the form shows now is what the store holds: run once the pages were read.
    void rememberLoaded();
    // Whether the user name or the secret of the field was changed since it was read.
    bool changed(const QLineEdit *secretEdit) const;

    // The user names, inside the log's transaction; false when the log refused one.
    [[nodiscard]] bool writeUsers() const;
    // Plans a save: what the form changed since it was read, kept until the next plan. Then
    // writes the new and changed secrets; false when the store refused one, and what was
    // written before it is put back.
    bool storeNew();
    // The planned save failed: the secrets it wrote are put back.
    void undoNew() const;
    // The planned save was committed: the secrets given up are removed.
    void removeOld() const;

private:
    struct Change
    {
        QString storageKey;
        QString user;
        QString secret; // empty: the entry is removed
        QString previous; // what the entry held when the form was read, for putting it back
    };
    struct Plan
    {
        QList<Change> writes;
        QList<Change> removals;
    };
    struct Field
    {
        QString storageKey;
        QLineEdit *userEdit = nullptr; // null: fixedUser
        QString fixedUser;
        QLineEdit *secretEdit = nullptr;
        bool trimmed = false;
        UserWriter writeUser = nullptr;
        QString loadedUser;
        QString loadedSecret;

        QString user() const;
        QString secret() const;
        bool changed() const { return user() != loadedUser || secret() != loadedSecret; }
    };

    Plan plan() const;
    static void undo(const QList<Change> &writes);

    QList<Field> fields;
    QString tableKey;
    std::function<KeyRows()> tableRows;
    KeyRows loadedTableRows;
    Plan planned;
};

#endif // UI_SETTINGS_SETTINGSSECRETS_H
