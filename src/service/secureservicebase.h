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
    // Stores the secret for the new user name, whose setting writeUsername stores; a secret kept
    // for another user name before is deleted, so that no orphaned entry stays behind. An empty
    // secret stores nothing.
    static void saveAccount(const QString &storageKey, const QString &oldUsername, const QString &newUsername,
                            const QString &secret, void (*writeUsername)(const QString &))
    {
        if (oldUsername != newUsername)
            CredentialStore::instance()->deletePassword(storageKey, oldUsername);
        writeUsername(newUsername);
        CredentialStore::instance()->savePassword(storageKey, newUsername, secret);
    }

private:
    static const bool registered;
};

template <typename CredentialBase>
const bool SecureServiceBase<CredentialBase>::registered = (CredentialBase::registerCredentials(), true);

#endif // SERVICE_SECURESERVICEBASE_H
