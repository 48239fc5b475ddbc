#include "service/clublog/clublogbase.h"

#include "core/logparam.h"

bool ClubLogBase::isUploadImmediatelyEnabled()
{
    return LogParam::getClubLogUploadImmediately();
}
