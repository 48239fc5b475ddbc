#ifndef UI_HELPACTIONS_H
#define UI_HELPACTIONS_H

#include <QString>
#include <QUrl>

#include <QCoreApplication>

class QWidget;

// The Help menu's pages and boxes, and the offer of a new release. The pages open in the
// desktop's browser; when none can be started, a box shows the page's address to copy. GUI
// thread only.
class HelpActions
{
    // The texts belong to the main window's menu actions.
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    static QUrl whatsNewUrl();
    static QUrl wikiUrl();
    static QUrl mailingListUrl();
    static QUrl reportBugUrl();

    static void showWhatsNew();
    static void showWikiHelp();
    static void showMailingList();
    static void showReportBug();

    // The About box's rich text: heading, authors, the four library lines, credits.
    static QString aboutText();
    static void showAbout(QWidget *parent);

    // Offers newVersion. OK remembers it as "seenversion", so it is not offered again;
    // "Download" opens the release page and remembers nothing; "Remind Me Later" remembers
    // nothing.
    static void showUpdateDialog(const QString &newVersion, const QString &repoName);

private:
    // Opens the page in the desktop's browser, or says it could not and shows the address as
    // selectable plain text, over the active window.
    static void openPage(const QUrl &url);
};

#endif // UI_HELPACTIONS_H
