/*
 * Builds each service's column list once, as a function-local static, and hands out a const
 * reference to it, so the trigger builder and the uploader read the very same list.
 */
#include "core/uploadedfields.h"

const QStringList &UploadedFields::clubLog()
{
    // Built on the first call (thread-safe by the language's rules for local statics) and kept
    // until exit; 21 columns, including band_rx, vucc_grids and credit_granted, which the HRDLog
    // list lacks.
    static const QStringList fields = {
        QStringLiteral("start_time"),     QStringLiteral("qsl_rdate"),     QStringLiteral("qsl_sdate"),
        QStringLiteral("callsign"),       QStringLiteral("operator"),      QStringLiteral("mode"),
        QStringLiteral("band"),           QStringLiteral("band_rx"),       QStringLiteral("freq"),
        QStringLiteral("qsl_rcvd"),       QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("qsl_sent"),
        QStringLiteral("dxcc"),           QStringLiteral("prop_mode"),     QStringLiteral("credit_granted"),
        QStringLiteral("rst_sent"),       QStringLiteral("rst_rcvd"),      QStringLiteral("notes"),
        QStringLiteral("gridsquare"),     QStringLiteral("vucc_grids"),    QStringLiteral("sat_name"),
    };
    return fields;
}

const QStringList &UploadedFields::hrdLog()
{
    // 28 columns: it shares the basic contact fields with clubLog() but adds submode, qsl_via,
    // qslmsg, comment, distance, sat_mode and the eQSL and LoTW sent and received dates.
    static const QStringList fields = {
        QStringLiteral("start_time"),    QStringLiteral("freq"),          QStringLiteral("band"),
        QStringLiteral("callsign"),      QStringLiteral("mode"),          QStringLiteral("submode"),
        QStringLiteral("rst_rcvd"),      QStringLiteral("rst_sent"),      QStringLiteral("qsl_sent"),
        QStringLiteral("qsl_rcvd"),      QStringLiteral("qsl_via"),       QStringLiteral("eqsl_qslrdate"),
        QStringLiteral("eqsl_qsl_rcvd"), QStringLiteral("eqsl_qslsdate"), QStringLiteral("eqsl_qsl_sent"),
        QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("lotw_qslrdate"), QStringLiteral("lotw_qsl_sent"),
        QStringLiteral("lotw_qslsdate"), QStringLiteral("gridsquare"),    QStringLiteral("dxcc"),
        QStringLiteral("qslmsg"),        QStringLiteral("comment"),       QStringLiteral("distance"),
        QStringLiteral("operator"),      QStringLiteral("sat_mode"),      QStringLiteral("sat_name"),
        QStringLiteral("prop_mode"),
    };
    return fields;
}
