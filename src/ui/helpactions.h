#ifndef UI_HELPACTIONS_H
#define UI_HELPACTIONS_H

#include <QString>
#include <QUrl>

#include <QCoreApplication>

class QWidget;

// The Help menu's pages and boxes, and the offer of a new release. The pages open in the
// desktop's browser through its opener (xdg-open); when it cannot open the page, or there is no
// browser to start at all, a box shows the page's address to copy. GUI thread only.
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
    // Opens the page in the desktop's browser. With the desktop's opener on the search path the
    // page goes to it, and the window's thread does not wait for it: a start that fails, an exit
    // code other than 0 (as when nothing can open the page) or a crash shows the address box
    // once the opener has ended. Without an opener the toolkit starts what browser it finds, or
    // the box shows at once.
    static void openPage(const QUrl &url);
    // Says the page could not be opened and shows its address as selectable plain text, over
    // the active window.
    static void showAddress(const QUrl &url);
};

#endif // UI_HELPACTIONS_H
