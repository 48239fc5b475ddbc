/*
 * Builds an in-process OmniRig server for tests from three parts. StandInRig answers and records
 * one rig's properties. The StandInServer template, over a server interface and its events
 * interface, hands out rigs, accepts event sinks through its single connection point and fires
 * events at them. StandInControl is the version-independent face a test uses to steer either
 * version. A test creates a server, which starts with one reference of its own, and wraps it in a
 * StandInRegistration so that creating that class id yields it; it then sets rig values, fires
 * events, and checks writes and reference counts. AddRef and Release here only count and never
 * delete.
 */
#ifndef TESTS_RIG_OMNIRIGSTANDIN_H
#define TESTS_RIG_OMNIRIGSTANDIN_H

#include <memory>
#include <vector>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include "rig/drivers/omnirigcom.h"

namespace RigTest {

// One rig of the stand-in OmniRig server: it answers every property from values, records
// every write ("FreqB=14074000") without applying it, and lets chosen reads fail (the
// caller's starting value then stands). Owned by its server; counts references only.
class StandInRig : public OmniRigCom::IRigX
{
public:
    // Keyed by the property name that read receives, e.g. "FreqA"; a property absent here reads as
    // 0.
    QHash<QString, qint32> values;
    QString statusText = QStringLiteral("On-line");
    // A name listed here makes its getter return Failed without touching the out value;
    // get_StatusStr checks "StatusStr".
    QSet<QString> failingReads;
    // Each put_ appends "Name=value" in call order, e.g. put_FreqB(14074000) appends
    // "FreqB=14074000"; values is left unchanged, so a later read still returns the old value.
    QStringList writes;
    // Net count of AddRef minus Release calls, starting at 0, so it returns to 0 once every
    // reference handed out has been released.
    int refs = 0;

    OmniRigCom::HResult QueryInterface(const QUuid &iid, void **object) override;
    quint32 AddRef() override { return quint32(++refs); }
    quint32 Release() override { return quint32(--refs); }

    // Each getter and setter passes its property name to read or write, so these strings are the
    // keys tests use in values, failingReads and writes.
    OmniRigCom::HResult get_ReadableParams(qint32 *value) override { return read("ReadableParams", value); }
    OmniRigCom::HResult get_WriteableParams(qint32 *value) override { return read("WriteableParams", value); }
    OmniRigCom::HResult get_Status(qint32 *value) override { return read("Status", value); }
    OmniRigCom::HResult get_StatusStr(QString *value) override;
    OmniRigCom::HResult get_Vfo(qint32 *value) override { return read("Vfo", value); }
    OmniRigCom::HResult put_Vfo(qint32 value) override { return write("Vfo", value); }
    OmniRigCom::HResult get_Freq(qint32 *value) override { return read("Freq", value); }
    OmniRigCom::HResult put_Freq(qint32 value) override { return write("Freq", value); }
    OmniRigCom::HResult get_FreqA(qint32 *value) override { return read("FreqA", value); }
    OmniRigCom::HResult put_FreqA(qint32 value) override { return write("FreqA", value); }
    OmniRigCom::HResult get_FreqB(qint32 *value) override { return read("FreqB", value); }
    OmniRigCom::HResult put_FreqB(qint32 value) override { return write("FreqB", value); }
    OmniRigCom::HResult get_RitOffset(qint32 *value) override { return read("RitOffset", value); }
    OmniRigCom::HResult get_Rit(qint32 *value) override { return read("Rit", value); }
    OmniRigCom::HResult get_Split(qint32 *value) override { return read("Split", value); }
    OmniRigCom::HResult put_Split(qint32 value) override { return write("Split", value); }
    OmniRigCom::HResult get_Tx(qint32 *value) override { return read("Tx", value); }
    OmniRigCom::HResult put_Tx(qint32 value) override { return write("Tx", value); }
    OmniRigCom::HResult get_Mode(qint32 *value) override { return read("Mode", value); }
    OmniRigCom::HResult put_Mode(qint32 value) override { return write("Mode", value); }

private:
    OmniRigCom::HResult read(const char *name, qint32 *value);
    OmniRigCom::HResult write(const char *name, qint32 value);
};

// What a test does with a stand-in server of either version.
class StandInControl
{
public:
    virtual ~StandInControl() = default;

    // Numbers are 1-based, as in get_Rig1; 0 or a number above rigCount makes std::vector::at
    // throw std::out_of_range.
    virtual StandInRig &rig(int number) = 0;
    virtual int rigCount() const = 0;
    // The server's events, to every sink it holds.
    virtual void fireTypeChange(int rigNumber) = 0;
    virtual void fireStatusChange(int rigNumber) = 0;
    virtual void fireParamsChange(int rigNumber, qint32 params) = 0;
    // A raw call of the sinks' Invoke.
    virtual void invoke(qint32 dispId, const QList<qint32> &argsLastFirst) = 0;
    // References held on the server object by others than the test.
    virtual int foreignRefs() const = 0;
    // Counts only sinks still advised, not those kept after Unadvise.
    virtual int adviseCount() const = 0;
    // Sinks kept after their Unadvise, as a server that holds references may do.
    virtual QList<OmniRigCom::IDispatchX *> keptSinks() const = 0;

    // When set, Advise returns Failed before querying the sink, and no cookie is used up.
    bool failAdvise = false;
    // When set, Unadvise moves the sink to keptSinks instead of releasing it; kept sinks still
    // receive every fired event and are released only in the server's destructor.
    bool keepSinksAfterUnadvise = false;
};

// An in-process OmniRig server of one version: it holds rigs, takes event sinks through its
// connection point and fires events at them.
template<class ServerInterface, class Events>
class StandInServer : public ServerInterface,
                      public OmniRigCom::IConnectionPointContainer,
                      public OmniRigCom::IConnectionPoint,
                      public StandInControl
{
public:
    // serverIid is the interface id that QueryInterface answers besides IID_IUnknown; the given
    // number of rigs is created here and owned by the server for its whole life.
    StandInServer(const QUuid &serverIid, int rigs)
        : m_serverIid(serverIid)
    {
        for (int i = 0; i < rigs; ++i)
            m_rigs.push_back(std::make_unique<StandInRig>());
    }
    // Releases the reference that Advise's QueryInterface took on each sink still advised or kept;
    // the rigs are freed by their unique_ptrs whatever their refs.
    ~StandInServer() override
    {
        for (OmniRigCom::IDispatchX *sink : std::as_const(m_sinks))
            sink->Release();
        for (OmniRigCom::IDispatchX *sink : std::as_const(m_kept))
            sink->Release();
    }

    // IID_IUnknown and serverIid both yield the ServerInterface base,
    // IID_IConnectionPointContainer yields the container, and the connection point itself is
    // reached only through FindConnectionPoint. Each success adds one to m_refs.
    OmniRigCom::HResult QueryInterface(const QUuid &iid, void **object) override
    {
        if (!object)
            return OmniRigCom::NullPointer;
        if (iid == m_serverIid || iid == OmniRigCom::IID_IUnknown)
            *object = static_cast<ServerInterface *>(this);
        else if (iid == OmniRigCom::IID_IConnectionPointContainer)
            *object = static_cast<OmniRigCom::IConnectionPointContainer *>(this);
        else {
            *object = nullptr;
            return OmniRigCom::NoInterface;
        }
        AddRef();
        return OmniRigCom::Ok;
    }
    quint32 AddRef() override { return quint32(++m_refs); }
    quint32 Release() override { return quint32(--m_refs); }

    OmniRigCom::HResult get_InterfaceVersion(qint32 *value) override
    {
        *value = 0x0101;
        return OmniRigCom::Ok;
    }
    OmniRigCom::HResult get_SoftwareVersion(qint32 *value) override
    {
        *value = 0x00010014;
        return OmniRigCom::Ok;
    }
    OmniRigCom::HResult get_Rig1(OmniRigCom::IRigX **rigObject) override { return giveRig(1, rigObject); }
    OmniRigCom::HResult get_Rig2(OmniRigCom::IRigX **rigObject) override { return giveRig(2, rigObject); }
    // Only the version 2 interface has these two.
    virtual OmniRigCom::HResult get_Rig3(OmniRigCom::IRigX **rigObject) { return giveRig(3, rigObject); }
    virtual OmniRigCom::HResult get_Rig4(OmniRigCom::IRigX **rigObject) { return giveRig(4, rigObject); }

    // The server is its own single connection point, for the Events interface's iid only; the
    // point returned carries one more server reference, which counts in foreignRefs until
    // released.
    OmniRigCom::HResult FindConnectionPoint(const QUuid &iid, OmniRigCom::IConnectionPoint **point) override
    {
        if (iid != Events::iid()) {
            *point = nullptr;
            return OmniRigCom::NoInterface;
        }
        *point = this;
        AddRef();
        return OmniRigCom::Ok;
    }

    // The pointer stored and later invoked is the one the sink's QueryInterface returns, holding
    // the reference it added. A failed query is returned unchanged and uses up no cookie. Cookies
    // start at 1 and grow by one with each success, so they never repeat within one server.
    OmniRigCom::HResult Advise(OmniRigCom::IUnknownX *sink, quint32 *cookie) override
    {
        if (failAdvise)
            return OmniRigCom::Failed;
        void *object = nullptr;
        const OmniRigCom::HResult hr = sink->QueryInterface(Events::iid(), &object);
        if (!OmniRigCom::succeeded(hr))
            return hr;
        *cookie = m_nextCookie++;
        m_sinks.insert(*cookie, static_cast<Events *>(object));
        return OmniRigCom::Ok;
    }

    // take returns null for a missing key, so an unknown cookie, or one already unadvised, gives
    // InvalidArgument.
    OmniRigCom::HResult Unadvise(quint32 cookie) override
    {
        OmniRigCom::IDispatchX *sink = m_sinks.take(cookie);
        if (!sink)
            return OmniRigCom::InvalidArgument;
        if (keepSinksAfterUnadvise)
            m_kept.append(sink);
        else
            sink->Release();
        return OmniRigCom::Ok;
    }

    StandInRig &rig(int number) override { return *m_rigs.at(size_t(number - 1)); }
    int rigCount() const override { return int(m_rigs.size()); }
    // Each fire method calls invoke with its own dispatch id, and every advised or kept sink
    // receives it.
    void fireTypeChange(int rigNumber) override { invoke(2, {rigNumber}); }
    void fireStatusChange(int rigNumber) override { invoke(3, {rigNumber}); }
    // Arguments go last first, so params is element 0 and rigNumber element 1; e.g.
    // fireParamsChange(1, 8) invokes with {8, 1}.
    void fireParamsChange(int rigNumber, qint32 params) override { invoke(4, {params, rigNumber}); }
    void invoke(qint32 dispId, const QList<qint32> &argsLastFirst) override
    {
        const OmniRigCom::DispParams params{argsLastFirst};
        // Advised sinks come in cookie order, as QMap sorts by key, and kept sinks follow in the
        // order they were unadvised; the loop runs over this copy, so a sink that advises or
        // unadvises during Invoke does not alter the current round.
        const QList<OmniRigCom::IDispatchX *> sinks = m_sinks.values() + m_kept;
        for (OmniRigCom::IDispatchX *sink : sinks)
            sink->Invoke(dispId, params);
    }
    // Subtracts the test's own starting reference: after creation plus one connection point
    // fetched and not released, this returns 1.
    int foreignRefs() const override { return m_refs - 1; }
    int adviseCount() const override { return int(m_sinks.size()); }
    QList<OmniRigCom::IDispatchX *> keptSinks() const override { return m_kept; }

private:
    // A number above the rig count gives InvalidArgument and a null rig; a rig handed out gains
    // one reference in its refs.
    OmniRigCom::HResult giveRig(int number, OmniRigCom::IRigX **rigObject)
    {
        if (number > int(m_rigs.size())) {
            *rigObject = nullptr;
            return OmniRigCom::InvalidArgument;
        }
        *rigObject = m_rigs.at(size_t(number - 1)).get();
        (*rigObject)->AddRef();
        return OmniRigCom::Ok;
    }

    QUuid m_serverIid;
    std::vector<std::unique_ptr<StandInRig>> m_rigs;
    QMap<quint32, OmniRigCom::IDispatchX *> m_sinks;
    QList<OmniRigCom::IDispatchX *> m_kept;
    quint32 m_nextCookie = 1;
    int m_refs = 1;   // the test's own
};

using StandInServerV1 = StandInServer<OmnirigV1::IOmniRigX, OmnirigV1::IOmniRigXEvents>;
using StandInServerV2 = StandInServer<OmnirigV2::IOmniRigX, OmnirigV2::IOmniRigXEvents>;

// Makes a stand-in reachable as the OmniRig server of its version while it lives.
class StandInRegistration
{
public:
    // The server is captured as a raw pointer, so it has to stay alive while the registration
    // does.
    StandInRegistration(const QUuid &clsid, OmniRigCom::IUnknownX *server);
    // Registers an empty factory under the same class id, so later creations no longer reach this
    // server.
    ~StandInRegistration();

    // Not copyable: a copy's destructor would clear the class id's registration while the other
    // object still lives.
    StandInRegistration(const StandInRegistration &) = delete;
    StandInRegistration &operator=(const StandInRegistration &) = delete;

private:
    QUuid m_clsid;
};

} // namespace RigTest

#endif // TESTS_RIG_OMNIRIGSTANDIN_H
