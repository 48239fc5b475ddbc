#ifndef RIG_DRIVERS_OMNIRIGCOM_H
#define RIG_DRIVERS_OMNIRIGCOM_H

#include <functional>

#include <QList>
#include <QString>
#include <QUuid>

// The part of OmniRig's COM automation interface that the OmniRig drivers use, as a small
// layer of our own. OmniRig is a Windows program; on Windows its COM server would sit behind
// coCreateInstance() through a binding (CoCreateInstance, connection point, a dispatch sink),
// which is not part of this build. Here coCreateInstance() reaches only servers registered in
// this process (the tests' stand-in), so without one the server cannot be created, exactly as
// when OmniRig is not installed.
//
// The calls keep COM's shape: results are HResult codes, values come back through out
// parameters (a failed read leaves the caller's starting value in place), objects are
// reference counted with AddRef/Release, and events reach a dispatch sink with their arguments
// last-first. All of it is used on one thread, the one that created the objects.
namespace OmniRigCom {

using HResult = qint32;

inline constexpr HResult Ok = 0;
inline constexpr HResult NotImplemented = HResult(0x80004001);
inline constexpr HResult NoInterface = HResult(0x80004002);
inline constexpr HResult NullPointer = HResult(0x80004003);
inline constexpr HResult Failed = HResult(0x80004005);
inline constexpr HResult InvalidArgument = HResult(0x80070057);
inline constexpr HResult ClassNotRegistered = HResult(0x80040154);

inline bool succeeded(HResult hr)
{
    return hr >= 0;
}

// The text of a code as the drivers log it: eight hexadecimal digits.
QString hresultText(HResult hr);

inline const QUuid IID_IUnknown{QStringLiteral("{00000000-0000-0000-C000-000000000046}")};
inline const QUuid IID_IDispatch{QStringLiteral("{00020400-0000-0000-C000-000000000046}")};
inline const QUuid IID_IConnectionPointContainer{QStringLiteral("{B196B284-BAB4-101A-B69C-00AA00341D07}")};

class IUnknownX
{
public:
    virtual HResult QueryInterface(const QUuid &iid, void **object) = 0;
    virtual quint32 AddRef() = 0;
    virtual quint32 Release() = 0;

protected:
    virtual ~IUnknownX() = default;
};

// The arguments of one event call, last-first as IDispatch passes them; each is the 32-bit
// integer member of its VARIANT.
struct DispParams
{
    QList<qint32> args;
};

class IDispatchX : public IUnknownX
{
public:
    virtual HResult GetTypeInfoCount(quint32 *count) = 0;
    virtual HResult GetTypeInfo(quint32 index, quint32 locale, void **typeInfo) = 0;
    virtual HResult GetIDsOfNames(const QUuid &iid, const QStringList &names, quint32 locale, qint32 *dispIds) = 0;
    virtual HResult Invoke(qint32 dispId, const DispParams &params) = 0;
};

class IConnectionPoint : public IUnknownX
{
public:
    virtual HResult Advise(IUnknownX *sink, quint32 *cookie) = 0;
    virtual HResult Unadvise(quint32 cookie) = 0;
};

class IConnectionPointContainer : public IUnknownX
{
public:
    virtual HResult FindConnectionPoint(const QUuid &iid, IConnectionPoint **point) = 0;
};

// One rig of the server. Frequencies in whole Hz; the parameter values are OmniRig's bit sets.
class IRigX : public IUnknownX
{
public:
    virtual HResult get_ReadableParams(qint32 *value) = 0;
    virtual HResult get_WriteableParams(qint32 *value) = 0;
    virtual HResult get_Status(qint32 *value) = 0;
    virtual HResult get_StatusStr(QString *value) = 0;
    virtual HResult get_Vfo(qint32 *value) = 0;
    virtual HResult put_Vfo(qint32 value) = 0;
    virtual HResult get_Freq(qint32 *value) = 0;
    virtual HResult put_Freq(qint32 value) = 0;
    virtual HResult get_FreqA(qint32 *value) = 0;
    virtual HResult put_FreqA(qint32 value) = 0;
    virtual HResult get_FreqB(qint32 *value) = 0;
    virtual HResult put_FreqB(qint32 value) = 0;
    virtual HResult get_RitOffset(qint32 *value) = 0;
    virtual HResult get_Rit(qint32 *value) = 0;
    virtual HResult get_Split(qint32 *value) = 0;
    virtual HResult put_Split(qint32 value) = 0;
    virtual HResult get_Tx(qint32 *value) = 0;
    virtual HResult put_Tx(qint32 value) = 0;
    virtual HResult get_Mode(qint32 *value) = 0;
    virtual HResult put_Mode(qint32 value) = 0;
};

// What both server versions offer: their versions and the first two rigs.
class IOmniRigXBase : public IUnknownX
{
public:
    virtual HResult get_InterfaceVersion(qint32 *value) = 0;
    virtual HResult get_SoftwareVersion(qint32 *value) = 0;
    virtual HResult get_Rig1(IRigX **rig) = 0;
    virtual HResult get_Rig2(IRigX **rig) = 0;
};

// Starts and ends COM on the calling thread (a single-threaded apartment).
HResult coInitializeEx();
void coUninitialize();
// Creates the server of a class and asks it for an interface; ClassNotRegistered when no
// server of that class is known.
HResult coCreateInstance(const QUuid &clsid, const QUuid &iid, void **object);

// Makes a server of a class reachable through coCreateInstance() in this process, or (with an
// empty factory) unreachable again. The factory returns an object holding one reference.
using ServerFactory = std::function<IUnknownX *()>;
void registerServer(const QUuid &clsid, const ServerFactory &factory);

} // namespace OmniRigCom

namespace OmnirigV1 {

using IRigX = OmniRigCom::IRigX;

class IOmniRigX : public OmniRigCom::IOmniRigXBase
{
};

class IOmniRigXEvents : public OmniRigCom::IDispatchX
{
public:
    static QUuid iid() { return QUuid(QStringLiteral("{2219175F-E561-47E7-AD17-73C4D8891AA1}")); }
};

inline const QUuid CLSID_OmniRigX{QStringLiteral("{0839E8C6-ED30-4950-8087-966F970F0CAE}")};
inline const QUuid IID_IOmniRigX{QStringLiteral("{501A2858-3331-467A-837A-989FDEDACC7D}")};

} // namespace OmnirigV1

namespace OmnirigV2 {

using IRigX = OmniRigCom::IRigX;

class IOmniRigX : public OmniRigCom::IOmniRigXBase
{
public:
    virtual OmniRigCom::HResult get_Rig3(IRigX **rig) = 0;
    virtual OmniRigCom::HResult get_Rig4(IRigX **rig) = 0;
};

class IOmniRigXEvents : public OmniRigCom::IDispatchX
{
public:
    static QUuid iid() { return QUuid(QStringLiteral("{9262D30B-EB2F-44C7-9F0A-847C7BBBB451}")); }
};

inline const QUuid CLSID_OmniRigX{QStringLiteral("{74E87CF5-F8CE-4C38-82AE-1673839DB15F}")};
inline const QUuid IID_IOmniRigX{QStringLiteral("{29B7C26D-94C4-4939-9345-F6EA76BA4127}")};

} // namespace OmnirigV2

#endif // RIG_DRIVERS_OMNIRIGCOM_H
