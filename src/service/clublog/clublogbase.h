#ifndef SERVICE_CLUBLOG_CLUBLOGBASE_H
#define SERVICE_CLUBLOG_CLUBLOGBASE_H

// What other panels ask of the Club Log service.
class ClubLogBase
{
public:
    // Whether every saved or deleted contact is sent to Club Log at once.
    static bool isUploadImmediatelyEnabled();
};

#endif // SERVICE_CLUBLOG_CLUBLOGBASE_H
