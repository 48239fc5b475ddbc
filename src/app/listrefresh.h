#ifndef APP_LISTREFRESH_H
#define APP_LISTREFRESH_H

#include <QCoreApplication>
#include <QString>

#include "service/lovdownloader.h"

class QProgressDialog;

// The refresh of the eight reference lists at the program's start, after the schema is current
// (DBSchemaMigration::updateExternalResource, which the program's start points here). GUI thread.
class ListRefresh
{
    // Its texts are those of the migration, of which the refresh was a part.
    Q_DECLARE_TR_FUNCTIONS(DBSchemaMigration)

public:
    // Refreshes the lists one after another, each behind a modal progress dialog; a list that
    // fails gets one warning box and the next list follows. Always true. A process without
    // widgets has no dialogs to show and refreshes nothing.
    static bool updateExternalResource(bool force);
    // One list of the refresh; counter is the "(n/8)" text of the label.
    static void updateExternalResourceProgress(QProgressDialog &dialog, LOVDownloader &downloader,
                                               const LOVDownloader::SourceType &sourceType,
                                               const QString &counter, bool force);
};

#endif // APP_LISTREFRESH_H
