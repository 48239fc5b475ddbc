/*
 * Keeps a process-wide table of server factories, keyed by class id and guarded by a mutex.
 * registerServer fills or empties the table, and coCreateInstance looks a class up, builds its
 * server and asks it for an interface. COM start-up and shut-down do nothing here.
 */
#include "rig/drivers/omnirigcom.h"

#include <QHash>
#include <QMutex>

namespace OmniRigCom {

namespace {

struct ServerRegistry
{
    QMutex lock;
    QHash<QUuid, ServerFactory> factories;
};

ServerRegistry &registry()
{
    static ServerRegistry instance;
    return instance;
}

} // namespace

QString hresultText(HResult hr)
{
    // The cast to quint32 keeps negative codes unsigned, so Failed prints as "80004005".
    return QStringLiteral("%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

HResult coInitializeEx()
{
    return Ok;
}

void coUninitialize()
{
}

HResult coCreateInstance(const QUuid &clsid, const QUuid &iid, void **object)
{
    if (!object)
        return NullPointer;
    *object = nullptr;

    ServerFactory factory;
    {
        ServerRegistry &reg = registry();
        QMutexLocker locker(&reg.lock);
        // An unknown clsid yields an empty factory. Copying it under the lock lets it run
        // unlocked.
        factory = reg.factories.value(clsid);
    }
    if (!factory)
        return ClassNotRegistered;

    IUnknownX *server = factory();
    if (!server)
        return Failed;
    const HResult hr = server->QueryInterface(iid, object);
    // Drops the factory's reference; the caller keeps only what QueryInterface returned.
    server->Release();
    return hr;
}

void registerServer(const QUuid &clsid, const ServerFactory &factory)
{
    ServerRegistry &reg = registry();
    QMutexLocker locker(&reg.lock);
    if (factory)
        reg.factories.insert(clsid, factory);
    else
        reg.factories.remove(clsid);
}

} // namespace OmniRigCom
