#include "rig/omnirigstandin.h"

namespace RigTest {

OmniRigCom::HResult StandInRig::QueryInterface(const QUuid &iid, void **object)
{
    if (!object)
        return OmniRigCom::NullPointer;
    if (iid != OmniRigCom::IID_IUnknown) {
        *object = nullptr;
        return OmniRigCom::NoInterface;
    }
    *object = static_cast<OmniRigCom::IRigX *>(this);
    AddRef();
    return OmniRigCom::Ok;
}

OmniRigCom::HResult StandInRig::get_StatusStr(QString *value)
{
    if (failingReads.contains(QStringLiteral("StatusStr")))
        return OmniRigCom::Failed;
    *value = statusText;
    return OmniRigCom::Ok;
}

OmniRigCom::HResult StandInRig::read(const char *name, qint32 *value)
{
    const QString key = QString::fromLatin1(name);
    if (failingReads.contains(key))
        return OmniRigCom::Failed;
    *value = values.value(key, 0);
    return OmniRigCom::Ok;
}

OmniRigCom::HResult StandInRig::write(const char *name, qint32 value)
{
    writes << QStringLiteral("%1=%2").arg(QString::fromLatin1(name)).arg(value);
    return OmniRigCom::Ok;
}

StandInRegistration::StandInRegistration(const QUuid &clsid, OmniRigCom::IUnknownX *server)
    : m_clsid(clsid)
{
    // The factory adds one reference on each creation and takes none itself; the destructor
    // replaces it with an empty one.
    OmniRigCom::registerServer(clsid, [server] {
        server->AddRef();
        return server;
    });
}

StandInRegistration::~StandInRegistration()
{
    OmniRigCom::registerServer(m_clsid, {});
}

} // namespace RigTest
