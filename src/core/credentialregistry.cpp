/*
 * Keeps one process-wide list of provider callbacks and calls each of them afresh on every
 * allDescriptors request, joining their descriptors in registration order.
 */
#include "core/credentialregistry.h"

#include "core/debuglog.h"

// The registry belongs to the credential store module and logs under its name.
TUVO_LOGGING_MODULE("tuvo.core.credentialstore")

CredentialRegistry *CredentialRegistry::instance()
{
    static CredentialRegistry registry;
    return &registry;
}

void CredentialRegistry::add(Provider provider)
{
    // An empty std::function is dropped here, so allDescriptors never calls an empty provider.
    if (provider)
        m_providers.append(std::move(provider));
}

void CredentialRegistry::add(const QString &storageKey, Provider provider)
{
    Q_UNUSED(storageKey)
    add(std::move(provider));
}

QList<CredentialDescriptor> CredentialRegistry::allDescriptors() const
{
    TUVO_TRACE_ENTRY;

    QList<CredentialDescriptor> descriptors;
    for (const Provider &provider : m_providers)
        descriptors.append(provider());
    qCDebug(lcRuntime) << descriptors.size() << "credential descriptors";
    return descriptors;
}
