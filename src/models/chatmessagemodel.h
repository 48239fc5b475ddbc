#ifndef MODELS_CHATMESSAGEMODEL_H
#define MODELS_CHATMESSAGEMODEL_H

#include <QAbstractListModel>
#include <QList>
#include <QPair>

#include "service/vhcchat/vhcchat.h"

// The messages of one chat list in arrival order, each with its kind (0 own line, 1 ordinary,
// 2 about me or from the private-chat partner, 3 highlighted; Qt::UserRole). The display text
// is rich text for MessageDelegate: a small header of time, sender and matched rules above the
// message. Whatever anyone in the room typed is escaped, so that it shows as text and cannot
// fake a header, a link or an image. GUI thread.
class ChatMessageModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ChatMessageModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // An invalid value for a row outside the list.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void addMessage(int kind, const VHCChatMsg &msg);
    void clear();
    // An empty message for a row outside the list.
    VHCChatMsg getMessage(const QModelIndex &index) const;

    // The rich text of a message as the list shows it.
    static QString displayText(const VHCChatMsg &msg);

private:
    QList<QPair<int, VHCChatMsg>> messages;
};

#endif // MODELS_CHATMESSAGEMODEL_H
