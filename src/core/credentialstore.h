#ifndef CORE_CREDENTIALSTORE_H
#define CORE_CREDENTIALSTORE_H

#include <QObject>
#include <QString>

// The one place that talks to the operating system's credential store (through QtKeychain).
// An entry lives under the service "<application name>:<storage key>" and the key
// "<service>:<user name>", so each namespace keeps its own set. Every call blocks until the
// store has answered, running a nested event loop meanwhile: callers on the GUI thread must not
// hold state that re-entrant code could invalidate. Secrets are never logged.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    enum class ImportMode
    {
        Merge,             // write the imported entries over the stored ones
        ReplaceConfigured  // first delete every entry of the registered services' configured users
    };

    // How a failure of the store (anything but a missing entry) shows: in a message box, or
    // only in the debug log, for what runs without the operator asking (a list refreshed at
    // start), where a box would stop the start or come out of nowhere.
    enum class FailureReport
    {
        MessageBox,
        LogOnly
    };

    static CredentialStore *instance();

    // Empty when the entry is missing, an argument is empty or the store fails. A failing store
    // is shown to the user in a box (unless report says otherwise); a store that cannot be
    // reached at all (no Secret Service) shows nothing here and emits storeUnreachable instead.
    QString getPassword(const QString &storageKey, const QString &user,
                        FailureReport report = FailureReport::MessageBox);
    // 0 when written; 1 when an argument is empty or the write failed (shown as for reads).
    int savePassword(const QString &storageKey, const QString &user, const QString &password,
                     FailureReport report = FailureReport::MessageBox);
    // Why the last read or write found no store to talk to; empty once one succeeded, or
    // before any was tried.
    QString unreachableReason() const;
    void deletePassword(const QString &storageKey, const QString &user);
    // Deletes the entry of every registered descriptor whose user name is configured now.
    void deleteAllPasswords();

    // Seals every registered credential under the passphrase into the settings of the open
    // database, with this installation's platform name. False when nothing was stored; when the
    // log refused the rows, notStoredReason (if given) says why in the operator's words.
    bool exportPasswords(const QString &passphrase, QString *notStoredReason = nullptr);
    // Opens the sealed credentials of the open database and writes them to the store. Nothing is
    // deleted or written unless the container opened and its document parsed; then true, even
    // if single entries could not be written.
    bool importPasswords(const QString &passphrase, ImportMode mode = ImportMode::Merge);

    // The passphrase kept across the restart that completes a database import.
    QString getImportPassphrase();
    bool saveImportPassphrase(const QString &passphrase);
    void deleteImportPassphrase();

signals:
    // A read or write of the entry under storageKey found no store to talk to; emitted for every
    // such call, so that the window can tell the feature that asked.
    void storeUnreachable(const QString &storageKey, const QString &reason);

private:
    explicit CredentialStore(QObject *parent = nullptr);
    void reportUnreachable(const QString &storageKey, const QString &reason);

    QString m_unreachableReason;
};

#endif // CORE_CREDENTIALSTORE_H
