#ifndef CORE_UPLOADEDFIELDS_H
#define CORE_UPLOADEDFIELDS_H

#include <QStringList>

// The contacts columns an upload to Club Log, and one to HRDLog, carries. A change in one of them
// turns an uploaded contact's status 'Y' for that service into 'M': the database trigger is built
// from these lists (DBSchemaMigration::refreshUploadStatusTrigger), and the uploaders send the
// same columns (ClubLogUploader::uploadedFields, HRDLogBase::uploadedFields). Immutable.
class UploadedFields
{
public:
    static const QStringList &clubLog();
    static const QStringList &hrdLog();
};

#endif // CORE_UPLOADEDFIELDS_H
