#ifndef RIG_DRIVERS_OMNIRIGEVENTSINK_H
#define RIG_DRIVERS_OMNIRIGEVENTSINK_H

#include <QAtomicInteger>

#include "rig/drivers/omnirigcom.h"

// Receives the OmniRig server's events and hands them to its driver on the thread the server
// calls it on (the driver's own). The server holds references of its own, so the sink may
// outlive the driver: the driver clears the pointer before it lets go, and from then on every
// event is dropped.
template<class Driver, class Events>
class OmniRigEventSink : public Events
{
public:
    explicit OmniRigEventSink(Driver *driver)
        : m_driver(driver)
    {
    }

    Driver *driver() const { return m_driver; }
    void setDriver(Driver *driver) { m_driver = driver; }

    // The server's events by DISPID: 2 RigTypeChange(rig), 3 StatusChange(rig),
    // 4 ParamsChange(rig, params). Arguments come last-first; any other DISPID or argument
    // count is ignored, as are events without a driver.
    static void dispatch(Driver *driver, qint32 dispId, const OmniRigCom::DispParams &params)
    {
        if (!driver)
            return;
        const qsizetype count = params.args.size();
        if (dispId == 2 && count == 1)
            driver->rigTypeChange(params.args.at(0));
        else if (dispId == 3 && count == 1)
            driver->rigStatusChange(params.args.at(0));
        else if (dispId == 4 && count == 2)
            driver->rigParamsChange(params.args.at(1), params.args.at(0));
    }

    OmniRigCom::HResult QueryInterface(const QUuid &iid, void **object) override
    {
        if (!object)
            return OmniRigCom::NullPointer;
        if (iid == OmniRigCom::IID_IUnknown || iid == OmniRigCom::IID_IDispatch || iid == Events::iid()) {
            *object = static_cast<Events *>(this);
            AddRef();
            return OmniRigCom::Ok;
        }
        *object = nullptr;
        return OmniRigCom::NoInterface;
    }

    quint32 AddRef() override { return m_refCount.fetchAndAddOrdered(1) + 1; }

    quint32 Release() override
    {
        const quint32 count = m_refCount.fetchAndSubOrdered(1) - 1;
        if (count == 0)
            delete this;
        return count;
    }

    OmniRigCom::HResult GetTypeInfoCount(quint32 *count) override
    {
        if (count)
            *count = 0;
        return OmniRigCom::Ok;
    }

    OmniRigCom::HResult GetTypeInfo(quint32, quint32, void **) override { return OmniRigCom::NotImplemented; }

    OmniRigCom::HResult GetIDsOfNames(const QUuid &, const QStringList &, quint32, qint32 *) override
    {
        return OmniRigCom::NotImplemented;
    }

    OmniRigCom::HResult Invoke(qint32 dispId, const OmniRigCom::DispParams &params) override
    {
        dispatch(m_driver, dispId, params);
        return OmniRigCom::Ok;
    }

private:
    ~OmniRigEventSink() override = default;

    QAtomicInteger<quint32> m_refCount{1};
    Driver *m_driver = nullptr;
};

#endif // RIG_DRIVERS_OMNIRIGEVENTSINK_H
