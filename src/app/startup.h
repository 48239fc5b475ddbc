#ifndef APP_STARTUP_H
#define APP_STARTUP_H

#include <QString>

class QApplication;
class QThread;

// The start-up and shutdown road of the program. main() only calls runApplication(); the
// pieces are separate so that tests can drive them.

int runApplication(int argc, char *argv[]);

void setupTranslator(QApplication *app, const QString &lang, const QString &translationFile);
void createDataDirectory();
void registerMetaTypes();
// Gives the layers below the widgets what only the whole program has: message boxes and progress
// dialogs for their notices (OperatorNotice), and the backup, reference-list refresh and country
// lookups of the schema upgrade (DBSchemaMigration::Hooks). Called once at the start; tests that
// want the program's behaviour call it too.
void installLayerHandlers();

// Makes every process-wide profile manager on the calling (window's) thread, where the
// database connection lives; a manager first made by a device worker would stay empty.
void createProfileManagers();
void startRigThread();
void startRotThread();
void startCWKeyerThread();
// Asks the thread to quit and waits at most 5000 ms; deletes it and clears the pointer when
// it ended in time.
void stopWorkerThread(QThread *&thread, const QString &name);

// The worker threads, null while not running.
extern QThread *rigThread;
extern QThread *rotThread;
extern QThread *cwKeyerThread;

#endif // APP_STARTUP_H
