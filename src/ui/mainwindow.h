#ifndef UI_MAINWINDOW_H
#define UI_MAINWINDOW_H

#include <QMainWindow>

// The one main window: creates the panels and docks and wires them to the services.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Restores the window geometry and the dock arrangement.
    void setLayoutGeometry();
    // Starts a background query for a newer release and returns at once.
    void checkNewVersion();
    // Starts the program again to import the prepared database pack, and quits.
    void restartApplication();

public slots:
    void showDumpDB();
    void showLoadDB();
    void showDevTools();
    void showAbout();
    void showWhatsNew();
    void showWikiHelp();
    void showMailingList();
    void showReportBug();
    void showUpdateDialog(const QString &newVersion, const QString &repoName);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();

    // The central area: the logbook above, the QSO entry form below.
    QWidget *m_logbookArea = nullptr;
    QWidget *m_formArea = nullptr;
};

#endif // UI_MAINWINDOW_H
