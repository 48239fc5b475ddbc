/*
 * Keeps chat messages as (kind, message) pairs, appended in arrival order. data gives the kind
 * under Qt::UserRole and the rich text from displayText under the display role. Only clear()
 * removes rows.
 */
#include "models/chatmessagemodel.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.models.chatmessagemodel")

ChatMessageModel::ChatMessageModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ChatMessageModel::rowCount(const QModelIndex &) const
{
    return int(messages.size());
}

// For example, "a<b" then a newline then "c" becomes "a&lt;b<br/>c". A message that is empty after
// this gives an empty string with no header.
QString ChatMessageModel::displayText(const VHCChatMsg &msg)
{
    // Escaped before the line breaks become markup, so that only those remain markup.
    const QString text = msg.message.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    if (text.isEmpty())
        return QString();

    QStringList rules;
    rules.reserve(msg.highlightRules.size());
    for (const QString &rule : msg.highlightRules)
        rules << rule.toHtmlEscaped();

    // An empty sender is shown as "Server". Matched rules appear in parentheses, joined with ", "
    // (for example "(DX, 6m)"), and are left out when there are none.
    return QStringLiteral("<font size=\"2\">%1 %2 %3</b></font><br/>%4")
        .arg(msg.time.toHtmlEscaped(),
             msg.sender.isEmpty() ? QStringLiteral("Server") : msg.sender.toHtmlEscaped(),
             rules.isEmpty() ? QString() : QLatin1Char('(') + rules.join(QLatin1String(", ")) + QLatin1Char(')'),
             text);
}

QVariant ChatMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= messages.size())
        return QVariant();

    const QPair<int, VHCChatMsg> &row = messages.at(index.row());
    if (role == Qt::UserRole)
        return row.first;
    if (role == Qt::DisplayRole)
        return displayText(row.second);
    return QVariant();
}

void ChatMessageModel::addMessage(int kind, const VHCChatMsg &msg)
{
    TUVO_TRACE_ENTRY;
    // New messages always go at the end, so row numbers of earlier messages never shift.
    const int row = int(messages.size());
    beginInsertRows(QModelIndex(), row, row);
    messages.append(qMakePair(kind, msg));
    endInsertRows();
}

void ChatMessageModel::clear()
{
    TUVO_TRACE_ENTRY;
    beginResetModel();
    messages.clear();
    endResetModel();
}

VHCChatMsg ChatMessageModel::getMessage(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= messages.size())
        return VHCChatMsg();
    return messages.at(index.row()).second;
}

#include "moc_chatmessagemodel.cpp"
