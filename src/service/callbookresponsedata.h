#ifndef SERVICE_CALLBOOKRESPONSEDATA_H
#define SERVICE_CALLBOOKRESPONSEDATA_H

#include <QMetaType>
#include <QString>

// A callbook's answer about one callsign: plain texts, all empty by default. An answer whose
// call is empty counts as no answer.
struct CallbookResponseData
{
    QString call;
    QString nick;
    QString qth;
    QString gridsquare;
    QString qsl_via;
    QString cqz;
    QString ituz;
    QString dok;
    QString iota;
    QString email;
    QString dxcc;
    QString name_fmt;
    QString fname;
    QString lname;
    QString addr1;
    QString us_state;
    QString zipcode;
    QString country;
    QString latitude;
    QString longitude;
    QString county;
    QString licyear;
    QString utcoffset;
    QString eqsl;        // "Y" when the station uses eQSL
    QString pqsl;
    QString born;
    QString lotw;        // "Y" when the station uses LoTW
    QString url;
    QString image_url;

    // What describes the operator rather than the station's place, under another callsign: for
    // an answer about an alias, or about the home callsign of a portable operation. Address,
    // locator, zones, entity, coordinates, time offset, QSL flags and IOTA stay empty.
    CallbookResponseData operatorFieldsFor(const QString &otherCall) const
    {
        CallbookResponseData data;
        data.call = otherCall;
        data.nick = nick;
        data.qsl_via = qsl_via;
        data.email = email;
        data.name_fmt = name_fmt;
        data.fname = fname;
        data.lname = lname;
        data.licyear = licyear;
        data.born = born;
        data.url = url;
        data.image_url = image_url;
        return data;
    }
};

Q_DECLARE_METATYPE(CallbookResponseData)

#endif // SERVICE_CALLBOOKRESPONSEDATA_H
