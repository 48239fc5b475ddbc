#ifndef SERVICE_CALLBOOKANSWERCHECK_H
#define SERVICE_CALLBOOKANSWERCHECK_H

#include <QString>

#include "service/callbookresponsedata.h"

// Holds a callbook's answer to the checks a value typed into the log gets, before anything
// shows or stores it: CQ zone 1-40 and ITU zone 1-90 (whole numbers), a Maidenhead locator,
// latitude and longitude in range, a current DXCC entity of the log's entity list, a licence
// year or date and a birth year that are real dates of the past, and in every text no control
// character and no markup (callbook parsers have already turned the service's markup into
// plain text, so what still looks like a tag came escaped). A value that fails is left out
// (emptied) with one warning naming the field and the service; the rest of the answer stays.
// The callsign is not judged here: it only says which station the answer is about.
//
// GUI thread: the entity list is read on the default connection.
class CallbookAnswerCheck
{
public:
    // The answer with every failing value emptied; zones come back as plain numbers ("05" as
    // "5"). service is the callbook's name for the log.
    static CallbookResponseData checked(const CallbookResponseData &answer, const QString &service);
};

#endif // SERVICE_CALLBOOKANSWERCHECK_H
