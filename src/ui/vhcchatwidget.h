// Not UI_VHCCHATWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_VHCCHATWIDGET_H_INCLUDED
#define UI_VHCCHATWIDGET_H_INCLUDED

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QWidget>

#include "service/vhcchat/vhcchat.h"

class ChatMessageModel;
class NewContactWidget;
class QSortFilterProxyModel;
class UserListModel;
class chatHighlightEvaluator;

namespace Ui {
class VHCChatWidget;
}

// The panel of one open chat room: its messages as bubbles, a second list of the messages that
// concern the operator (kind 2: about me or from the private-chat partner; kind 3: highlighted;
// kind 0: own lines), the room's users coloured by log status, and the input line, which sends
// to the partner alone while one is chosen. Owns the room's client, which connects at the end of
// the constructor. GUI thread; the rotator's signals arrive queued.
class VHCChatWidget : public QWidget
{
    Q_OBJECT
public:
    // room: the 1-based position in VHCChat::chatRooms. contact is only handed to the client
    // (formBandMode).
    VHCChatWidget(int room, const QString &username, const QString &password, const NewContactWidget *contact,
                  QWidget *parent = nullptr);
    ~VHCChatWidget() override;

    // The band and mode of the QSO entry form for a chat client; empty for no form, and nothing
    // once the form is gone.
    static VHCChat::BandModeSource formBandMode(const NewContactWidget *form);

    // The client's users; empty once the client is gone.
    QList<VHCUsersInfo> getUserList() const;
    // Makes the first row whose callsign is exactly this one current; nothing for an empty text
    // or a callsign not listed.
    void setSelectedCallsignInUserList(const QString &callsign);

signals:
    void chatClosed();
    // A received message was added to the message list.
    void chatUpdated(QWidget *widget);
    // A received message was added to the valuable list; comes just before its chatUpdated.
    void valuableMessageUpdated(QWidget *widget);
    void prepareQSOInfo(QString callsign, QString grid);
    void userListUpdated(QWidget *widget);
    void beamingRequested(double bearing);

public slots:
    void addChatMessage(VHCChatMsg msg);
    // An input line that is empty after trimming is ignored.
    void sendMessage();
    void updateUserList();
    // An empty callsign resets the partner.
    void setPrivateChatCallsign(const QString &callsign);
    void reloadStationProfile();
    void setBeamActionVisible(bool visible);
    void resetDupe();
    void recalculateDupe();
    void recalculateDxccStatus();
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsStatusWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    void showChatError(const QString &error);
    void closeChat();
    void displayedColumns();
    void userDoubleClicked(const QModelIndex &index);
    void messageDoubleClicked(const QModelIndex &index);
    // Prepare QSO and Beam do nothing without a current user row.
    void prefillQSOAction();
    void highlightPressed();
    // Appends the names of the matching rules to the message's highlightRules.
    bool isHighlightCandidate(VHCChatMsg &msg);
    void editHighlightRules();
    void resetPressed();
    void beamingRequest();
    void clearValuableMessages();

private:
    // The user of the current row of the table, false without one.
    bool selectedUser(VHCUsersInfo &user) const;

    Ui::VHCChatWidget *ui = nullptr;
    QPointer<ChatMessageModel> messageModel;
    QPointer<ChatMessageModel> valuableMessageModel;
    QPointer<VHCChat> chat;
    UserListModel *userListModel = nullptr;
    QSortFilterProxyModel *proxyModel = nullptr;
    QPointer<chatHighlightEvaluator> highlightEvaluator;
    QString userName;
};

#endif // UI_VHCCHATWIDGET_H_INCLUDED
