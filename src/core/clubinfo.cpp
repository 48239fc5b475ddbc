/*
 * Stores a club membership's five values as passed, without checking the dates or callsign.
 */
#include "core/clubinfo.h"

ClubInfo::ClubInfo(const QString &callsign, const QString &memberId, const QDate &validFrom,
                   const QDate &validTo, const QString &clubId)
    : m_callsign(callsign)
    , m_memberId(memberId)
    , m_validFrom(validFrom)
    , m_validTo(validTo)
    , m_clubId(clubId)
{
}
