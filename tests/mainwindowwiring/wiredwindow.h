#ifndef TESTS_MAINWINDOWWIRING_WIREDWINDOW_H
#define TESTS_MAINWINDOWWIRING_WIREDWINDOW_H

#include <QString>
#include <memory>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "common/logrecorder.h"
#include "ui/mainwindow.h"

// The set-up the tests of the wired main window share: the program's debug lines recorded, a
// real database file without club list downloads, the device threads, the dialog answerer
// and one window, made and released in that order.
struct WiredWindow
{
    // False when the database or a device thread could not be made.
    bool setUp();
    // The window first, the recorder last.
    void tearDown();

    std::unique_ptr<LogRecorder> log;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<MainWindow> window;
};

// The window's destructor closes the log's connection, as the program's end does: open the
// same connection again.
bool reopenLog();

// The logging category "tuvo." + module + suffix, as the recorder files its lines.
QString cat(const char *module, const QString &suffix);

#endif // TESTS_MAINWINDOWWIRING_WIREDWINDOW_H
