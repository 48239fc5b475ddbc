#ifndef UI_DATABASETRANSFER_H
#define UI_DATABASETRANSFER_H

#include <functional>

#include <QCoreApplication>

class QWidget;

// Moving the whole log to another installation: packing the live database with its credentials
// sealed under a passphrase, and preparing such a pack for import at the next start. These are
// the main window's "Pack Data && Settings" and "Unpack Data && Settings"; they run on the GUI
// thread and block in their modal dialogs.
class DatabaseTransfer
{
    // The texts belong to the main window's menu actions.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    // Writes a "*.dbe" pack where the operator chooses. The live database keeps no sealed
    // credentials or platform name afterwards, whatever the outcome; stored credentials are
    // deleted only after a complete pack, and only when the operator asked for it. The pack
    // takes the chosen name only when it is complete: an earlier file there survives a failure.
    static void showDumpDB(QWidget *parent);

    // Lets the operator pick and prove a pack, adjusts its machine-specific settings when it
    // comes from another platform, places it as the pending import with its passphrase and
    // calls restart. The live database is not touched.
    static void showLoadDB(QWidget *parent, const std::function<void()> &restart);
};

#endif // UI_DATABASETRANSFER_H
