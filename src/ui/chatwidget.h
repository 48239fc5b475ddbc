// Not UI_CHATWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_CHATWIDGET_H_INCLUDED
#define UI_CHATWIDGET_H_INCLUDED

#include <QList>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QWidget>

#include <functional>

#include "service/vhcchat/vhcchat.h"

class NewContactWidget;
class VHCChatWidget;

namespace Ui {
class ChatWidget;
}

// The chat dock: a connect tab and one tab per open room (a VHCChatWidget, which owns its own
// connection). Tabs in the background count new and valuable messages in a badge; the counts
// and the title are properties of the page, so they move with a dragged tab. The logbook's
// events go to every open room; the room in front's users go to the online map. GUI thread.
class ChatWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ChatWidget(QWidget *parent = nullptr);
    ~ChatWidget() override;

    // The QSO form that every room opened later receives; not owned.
    void registerContactWidget(const NewContactWidget *contactWidget);
    // The index of the page's tab, -1 when it has none.
    int findTabWidgetIndex(QWidget *page) const;
    QString generateTabName(QWidget *page) const;
    // "valuable/unread", empty while nothing unread is counted.
    QString generateTabUnread(QWidget *page) const;
    void setTabUnreadInfo(int index, QWidget *page);

signals:
    void prepareQSOInfo(QString callsign, QString grid);
    // The users of the room in front; empty while the connect tab is in front.
    void userListUpdated(QList<VHCUsersInfo> list);
    void beamingRequested(double bearing);

public slots:
    // Starts a private message in the room in front; nothing while the connect tab is in front.
    void setChatCallsign(const QString &callsign);

    // Each walks every open room.
    void reloadStationProfile();
    void resetDupe();
    void recalculateDupe();
    void recalculateDxccStatus();
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);

    void connectChat();
    // The tab left of the closed one comes forward; the connect tab is never closed.
    void closeTab(int index);
    void tabActive(QWidget *page);
    void valuableMessageActive(QWidget *page);
    void chatTabClicked(int index);
    void processQSOInfo(const QString &callsign, const QString &grid);
    void userListUpdate(QWidget *page);
    void beamRequest(double azimuth);

private:
    // Calls call for every room tab, from the first tab to the last.
    void forEachRoom(const std::function<void(VHCChatWidget *)> &call);
    // Adds one to a counter property of a background page and renews its badge.
    void countMessage(QWidget *page, const char *property);

    Ui::ChatWidget *ui = nullptr;
    const NewContactWidget *contact = nullptr;
};

#endif // UI_CHATWIDGET_H_INCLUDED
