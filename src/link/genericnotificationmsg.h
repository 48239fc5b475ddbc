#ifndef LINK_GENERICNOTIFICATIONMSG_H
#define LINK_GENERICNOTIFICATIONMSG_H

#include <QJsonObject>
#include <QMap>
#include <QObject>

#include "rig/rig.h"

class QSqlRecord;
struct DxSpot;
struct SpotAlert;
struct ToAllSpot;
struct WCYSpot;
struct WWVSpot;
struct WsjtxEntry;

// The JSON documents that network notifications carry, one class per kind of event. Each
// object lives for one send: the constructor builds the whole document from the event.

// "appid", "logid" and "time" (milliseconds since the epoch, taken at construction).
class GenericNotificationMsg : public QObject
{
public:
    explicit GenericNotificationMsg(QObject *parent = nullptr);
    QJsonObject getJson() const { return msg; }

protected:
    QJsonObject msg;
};

// What the spot messages share: the status texts, the cluster spot's keys, the rounded frequency.
class GenericSpotNotificationMsg : public GenericNotificationMsg
{
public:
    explicit GenericSpotNotificationMsg(QObject *parent = nullptr);

    // MHz rounded half away from zero to four decimals, through 64 bits so that the
    // millimetre bands do not overflow.
    static double roundedFreq(double freqMHz);

protected:
    QString statusText(int status) const;
    // The eight keys of a cluster spot: times, frequency, texts, status, "dx" and "spotter".
    QJsonObject dxSpotData(const DxSpot &spot) const;

    QMap<int, QString> dxccStatusMap;
};

class QSONotificationMsg : public GenericNotificationMsg
{
public:
    enum QSOOperation
    {
        INSERT = 0,
        UPDATE = 1,
        DELETE = 2
    };

    QSONotificationMsg(const QSqlRecord &record, QSOOperation operation, QObject *parent = nullptr);

private:
    QMap<int, QString> operationMap;
};

class DXSpotNotificationMsg : public GenericSpotNotificationMsg
{
public:
    explicit DXSpotNotificationMsg(const DxSpot &spot, QObject *parent = nullptr);
};

class SpotAlertNotificationMsg : public GenericSpotNotificationMsg
{
public:
    explicit SpotAlertNotificationMsg(const SpotAlert &alert, QObject *parent = nullptr);
};

class WSJTXCQSpotNotificationMsg : public GenericSpotNotificationMsg
{
public:
    explicit WSJTXCQSpotNotificationMsg(const WsjtxEntry &entry, QObject *parent = nullptr);
};

class ToAllSpotNotificationMsg : public GenericNotificationMsg
{
public:
    explicit ToAllSpotNotificationMsg(const ToAllSpot &spot, QObject *parent = nullptr);
};

class WCYSpotNotificationMsg : public GenericNotificationMsg
{
public:
    explicit WCYSpotNotificationMsg(const WCYSpot &spot, QObject *parent = nullptr);
};

class WWVSpotNotificationMsg : public GenericNotificationMsg
{
public:
    explicit WWVSpotNotificationMsg(const WWVSpot &spot, QObject *parent = nullptr);
};

class RigStatusNotificationMsg : public GenericNotificationMsg
{
public:
    explicit RigStatusNotificationMsg(const Rig::Status &status, QObject *parent = nullptr);
};

#endif // LINK_GENERICNOTIFICATIONMSG_H
