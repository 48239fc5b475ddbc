#ifndef CORE_CALLBOOKRESPONSEDATA_H
#define CORE_CALLBOOKRESPONSEDATA_H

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
};

Q_DECLARE_METATYPE(CallbookResponseData)

#endif // CORE_CALLBOOKRESPONSEDATA_H
