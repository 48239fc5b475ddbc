#ifndef CORE_CREDENTIALREGISTRY_H
#define CORE_CREDENTIALREGISTRY_H

#include <QList>
#include <QString>

#include <functional>

// One stored secret of a service: the storage key it lives under and a way to learn the user
// name the service is configured with right now (asked anew on every use, never cached).
struct CredentialDescriptor
{
    QString storageKey;
    std::function<QString()> usernameProvider;
};

// Knows which secrets the program keeps, so that they can be deleted or exported together
// without enumerating the operating system's store. Services add a provider once, from static
// initialisation (before main, so the list needs no lock); providers are asked on every call and
// may answer differently each time.
class CredentialRegistry
{
public:
    using Provider = std::function<QList<CredentialDescriptor>()>;

    static CredentialRegistry *instance();

    void add(Provider provider);
    // The same for a service's credential base; the storage key names the caller only, the
    // provider's descriptors carry the keys.
    void add(const QString &storageKey, Provider provider);
    // Every provider's descriptors, in registration order, not de-duplicated.
    QList<CredentialDescriptor> allDescriptors() const;

private:
    CredentialRegistry() = default;

    QList<Provider> m_providers;
};

#endif // CORE_CREDENTIALREGISTRY_H
