#ifndef SERVICE_SECURESERVICEBASE_H
#define SERVICE_SECURESERVICEBASE_H

#include <QString>

#include "core/credentialstore.h"

// The root of a service's credential base (CRTP: class HamQTHBase : public
// SecureServiceBase<HamQTHBase>). Instantiating it registers the base's credentials with the
// credential registry once, before main, so that deleting and exporting all credentials reaches
// every service linked into the program without an instance of it.
//
// The program library is a static archive: a registration is linked only with its object file.
// So each credential base's source file instantiates the template explicitly
// (template class SecureServiceBase<HamQTHBase>;) beside the base's own operations, which the
// service that uses the base references; its header declares it extern.
template <typename CredentialBase>
class SecureServiceBase
{
public:
    virtual ~SecureServiceBase() = default;

protected:
    // Stores the user name through writeUsername and the secret in the credential store under
    // that name as the services read it (trimmed). An empty secret removes the entry of that
    // name: a field emptied on purpose leaves no old secret in use. The entry of a former user
    // name (also when the name is emptied) goes once the new one is stored, so that no orphaned
    // entry stays behind; it stays when the store refused the new secret. False when the store
    // refused it, or the log refused the user name (then the secrets are left as they were).
    static bool saveAccount(const QString &storageKey, const QString &oldUsername, const QString &newUsername,
                            const QString &secret, bool (*writeUsername)(const QString &))
    {
        if (!writeUsername(newUsername))
            return false;
        CredentialStore *store = CredentialStore::instance();
        const QString user = newUsername.trimmed();
        // Without a user name there is no account any more: only a former entry goes.
        bool stored = true;
        if (!user.isEmpty()) {
            if (secret.isEmpty())
                store->deletePassword(storageKey, user);
            else
                stored = store->savePassword(storageKey, user, secret) == 0;
        }
        if (stored && oldUsername.trimmed() != user)
            store->deletePassword(storageKey, oldUsername.trimmed());
        return stored;
    }

private:
    static const bool registered;
};

template <typename CredentialBase>
const bool SecureServiceBase<CredentialBase>::registered = (CredentialBase::registerCredentials(), true);

#endif // SERVICE_SECURESERVICEBASE_H
