/*
 * Builds one chat-room panel around a client object that it creates and connects only at the end
 * of the constructor. The client's signals flow into addChatMessage, which classifies each line
 * and appends it to the full list and, when it concerns the operator, to the valuable list; they
 * also flow into updateUserList, which rebuilds the user table behind a sort proxy. The
 * private-chat partner exists only as the text and visibility of toLabel, which sending,
 * classifying, selecting and resetting all read or clear. Most other public slots forward to the
 * client through a guarded pointer and do nothing once it is gone.
 */
#include "ui/vhcchatwidget.h"
#include "ui_vhcchatwidget.h"

#include <QCommonStyle>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimeZone>

#include "core/debuglog.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "models/chatmessagemodel.h"
#include "models/userlistmodel.h"
#include "rotator/rotator.h"
#include "service/vhcchat/chathighlightevaluator.h"
#include "ui/columnsettingsimpledialog.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/htmldelegate.h"
#include "ui/component/messagedelegate.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/newcontactwidget.h"
#include "ui/vhchighlightersettingdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.vhcchatwidget")

namespace {

// Kinds handed to ChatMessageModel::addMessage as plain ints; the header names the valuable list's
// rows by these numbers.
enum MessageKind
{
    OwnMessage = 0,
    OrdinaryMessage = 1,
    AboutMeMessage = 2,
    HighlightedMessage = 3
};

// Scrolls to the bottom only when the list stood there before the new row was laid out, so a
// list that the operator scrolled up stays where it is.
void followIfAtBottom(QListView *view)
{
    QScrollBar *bar = view->verticalScrollBar();
    if (bar->value() == bar->maximum())
        view->scrollToBottom();
}

} // namespace

VHCChat::BandModeSource VHCChatWidget::formBandMode(const NewContactWidget *form)
{
    // A null form yields a default-constructed source rather than a closure.
    if (!form)
        return {};
    // The closure holds a QPointer, not the raw pointer: the client may call it long after
    // construction, and the guard turns null once the form is destroyed.
    return [form = QPointer<const NewContactWidget>(form)](QString &band, QString &mode) {
        if (!form)
            return;
        band = form->getBand();
        mode = form->getMode();
    };
}

VHCChatWidget::VHCChatWidget(int room, const QString &username, const QString &password,
                             const NewContactWidget *contact, QWidget *parent)
    : QWidget(parent),
      ui(new Ui::VHCChatWidget),
      messageModel(new ChatMessageModel(this)),
      valuableMessageModel(new ChatMessageModel(this)),
      chat(new VHCChat(room, username, password, formBandMode(contact), this)),
      userListModel(new UserListModel(this)),
      highlightEvaluator(new chatHighlightEvaluator(room, this)),
      userName(username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << room << username;

    ui->setupUi(this);
    // The first message splitter gives all its space to the first pane and collapses the second;
    // the other splitter gives its first pane three times the second.
    ui->splitterMsgMsg->setSizes({1, 0});
    ui->splitterMsgUsr->setSizes({3, 1});

    // The partner label and its reset button start hidden; that visibility is how addChatMessage
    // and sendMessage tell whether a partner is chosen.
    ui->toLabel->setVisible(false);
    ui->resetButton->setVisible(false);
    // The beam action starts in step with the rotator's current state; the rotConnected and
    // rotDisconnected connections below keep it so.
    ui->actionBeam->setVisible(Rotator::instance()->isRotConnected());

    // A local style is enough, since only the returned icon is kept.
    QCommonStyle style;
    ui->resetButton->setIcon(style.standardIcon(QStyle::SP_LineEditClearButton));

    proxyModel = new QSortFilterProxyModel(this);
    proxyModel->setSourceModel(userListModel);
    // Sorting reads Qt::UserRole from the user list model rather than the displayed text.
    proxyModel->setSortRole(Qt::UserRole);
    ui->usersTableView->setModel(proxyModel);
    ui->usersTableView->setSortingEnabled(true);
    ui->usersTableView->sortByColumn(UserListModel::ColumnCallsign, Qt::AscendingOrder);

    // The delegates are parented to the table because setItemDelegateForColumn does not take
    // ownership of them.
    ui->usersTableView->setItemDelegateForColumn(UserListModel::ColumnDistance,
                                                 new DistanceFormatDelegate(1, 0.1, ui->usersTableView));
    ui->usersTableView->setItemDelegateForColumn(UserListModel::ColumnAzimuth,
                                                 new UnitFormatDelegate(QStringLiteral("°"), 0, 0.1, ui->usersTableView));
    ui->usersTableView->setItemDelegateForColumn(UserListModel::ColumnComment, new HTMLDelegate(ui->usersTableView));
    ui->usersTableView->horizontalHeader()->setSectionsMovable(true);

    ui->usersTableView->addAction(ui->actionPrefillQSO);
    ui->usersTableView->addAction(ui->actionBeam);
    ui->usersTableView->addAction(ui->actionDisplayedColumns);
    // Each view gets its own action list; this separator sits between the three message toggles
    // and the rules dialog.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    ui->messageListView->addAction(ui->actionShowAboutMeOnly);
    ui->messageListView->addAction(ui->actionSuppressUser2User);
    ui->messageListView->addAction(ui->actionHighlight);
    ui->messageListView->addAction(separator);
    ui->messageListView->addAction(ui->actionHighlightRules);
    ui->valuableMessageListView->addAction(ui->actionClearValuableMessages);

    ui->messageListView->setItemDelegate(new MessageDelegate(this));
    ui->messageListView->setModel(messageModel);
    // Both lists draw with MessageDelegate but have separate models, so clearing the valuable list
    // leaves the main list intact.
    ui->valuableMessageListView->setItemDelegate(new MessageDelegate(this));
    ui->valuableMessageListView->setModel(valuableMessageModel);

    connect(ui->msgLineEdit, &QLineEdit::returnPressed, this, &VHCChatWidget::sendMessage);
    connect(ui->usersTableView, &QTableView::doubleClicked, this, &VHCChatWidget::userDoubleClicked);
    connect(ui->messageListView, &QListView::doubleClicked, this, &VHCChatWidget::messageDoubleClicked);
    connect(ui->resetButton, &QPushButton::clicked, this, &VHCChatWidget::resetPressed);
    connect(ui->actionDisplayedColumns, &QAction::triggered, this, &VHCChatWidget::displayedColumns);
    connect(ui->actionPrefillQSO, &QAction::triggered, this, &VHCChatWidget::prefillQSOAction);
    connect(ui->actionHighlight, &QAction::triggered, this, &VHCChatWidget::highlightPressed);
    connect(ui->actionHighlightRules, &QAction::triggered, this, &VHCChatWidget::editHighlightRules);
    connect(ui->actionBeam, &QAction::triggered, this, &VHCChatWidget::beamingRequest);
    connect(ui->actionClearValuableMessages, &QAction::triggered, this, &VHCChatWidget::clearValuableMessages);

    // chatMsg feeds both lists, usersListUpdated rebuilds the table, and chatDisconnected becomes
    // chatClosed for the panel's owner.
    connect(chat, &VHCChat::chatMsg, this, &VHCChatWidget::addChatMessage);
    connect(chat, &VHCChat::chatError, this, &VHCChatWidget::showChatError);
    connect(chat, &VHCChat::usersListUpdated, this, &VHCChatWidget::updateUserList);
    connect(chat, &VHCChat::chatDisconnected, this, &VHCChatWidget::closeChat);

    Rotator *rotator = Rotator::instance();
    // The lambdas have this as their context, so Qt drops them when the panel is destroyed and the
    // rotator never calls into a deleted panel.
    connect(rotator, &Rotator::rotConnected, this, [this] { setBeamActionVisible(true); });
    connect(rotator, &Rotator::rotDisconnected, this, [this] { setBeamActionVisible(false); });

    // Called last, after every connection, so whatever the client emits while connecting already
    // reaches the slots above.
    chat->connectChat();
}

VHCChatWidget::~VHCChatWidget()
{
    // The client reports its disconnection while it is deleted with the panel's children.
    if (chat)
        disconnect(chat, nullptr, this, nullptr);
    // Only ui is deleted by hand; the models, proxy, evaluator and client are children and go with
    // the QWidget destructor.
    delete ui;
}

QList<VHCUsersInfo> VHCChatWidget::getUserList() const
{
    TUVO_TRACE_ENTRY;

    return chat ? chat->getUsersList() : QList<VHCUsersInfo>();
}

void VHCChatWidget::setSelectedCallsignInUserList(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    if (callsign.isEmpty())
        return;
    // match searches the callsign column in proxy order from row 0 and stops at the first hit, so
    // the index can be set on the table directly; "DL1ABC" matches neither "dl1abc" nor
    // "DL1ABC/P".
    const QModelIndexList found = proxyModel->match(proxyModel->index(0, UserListModel::ColumnCallsign),
                                                    Qt::DisplayRole, callsign, 1,
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        ui->usersTableView->setCurrentIndex(found.first());
}

void VHCChatWidget::addChatMessage(VHCChatMsg msg)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << msg.time << msg.sender << msg.message;

    if (msg.message.isEmpty())
        return;

    // Any case-insensitive occurrence of the login name counts: for "OK1XYZ", the text "hi
    // ok1xyz/p" is about me.
    const bool aboutMe = msg.message.contains(userName, Qt::CaseInsensitive);
    // Only a text starting with exactly " (" counts as user-to-user; a "(" without the leading
    // space does not.
    const bool isUser2User = msg.message.startsWith(QLatin1String(" ("), Qt::CaseSensitive);
    // The evaluator runs only while Highlight is checked; it may append rule names to
    // msg.highlightRules, so the copy stored below carries them.
    const bool shouldHighlight = ui->actionHighlight->isChecked() && isHighlightCandidate(msg);
    // isHidden, not isVisible: a room in a background tab keeps its partner.
    const bool isSenderSelectedCallsign = !ui->toLabel->isHidden() && !msg.sender.isEmpty()
                                          && msg.sender.startsWith(ui->toLabel->text(), Qt::CaseSensitive);
    qCDebug(lcRuntime) << "AboutMe" << aboutMe;
    qCDebug(lcRuntime) << "isUser2User" << isUser2User;
    qCDebug(lcRuntime) << "shouldHighlight" << shouldHighlight;
    qCDebug(lcRuntime) << "isSenderSelectedCallsign" << isSenderSelectedCallsign;

    // Each filter applies only while its action is checked: Show about me only drops lines without
    // the name, Suppress user-to-user drops lines starting with " (".
    const bool passesFilters = (!ui->actionShowAboutMeOnly->isChecked() || aboutMe)
                               && (!ui->actionSuppressUser2User->isChecked() || !isUser2User);
    // Lines with an empty sender, highlighted lines and the partner's lines pass regardless; with
    // Show about me only checked, a partner's line that never names the operator is still shown.
    if (!msg.sender.isEmpty() && !shouldHighlight && !isSenderSelectedCallsign && !passesFilters)
        return;

    // Highlight wins: a highlighted line from the partner is kind 3, not kind 2.
    const int kind = shouldHighlight                          ? HighlightedMessage
                     : (aboutMe || isSenderSelectedCallsign) ? AboutMeMessage
                                                              : OrdinaryMessage;

    // Only kinds 2 and 3 reach the valuable list; an ordinary line goes to the main list alone.
    if (kind == AboutMeMessage || kind == HighlightedMessage) {
        valuableMessageModel->addMessage(kind, msg);
        followIfAtBottom(ui->valuableMessageListView);
        emit valuableMessageUpdated(this);
    }
    messageModel->addMessage(kind, msg);
    followIfAtBottom(ui->messageListView);
    emit chatUpdated(this);
}

void VHCChatWidget::sendMessage()
{
    TUVO_TRACE_ENTRY;

    const QString line = ui->msgLineEdit->text();
    // An empty line would add an empty bubble, or send a bare private-message command.
    if (line.trimmed().isEmpty())
        return;

    VHCChatMsg own;
    // The time is the current UTC clock as "hhmm": 14:05 UTC gives "1405".
    own.time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("hhmm"));
    own.sender = tr("You");
    own.grid = Gridsquare(QString());

    const QString partner = ui->toLabel->text();
    QString command = line;
    own.message = line;
    // With partner "DL1ABC" and line "hello", the lists show "(DL1ABC) hello" and the client is
    // sent "/cq DL1ABC hello"; without a partner both are just "hello".
    if (!partner.isEmpty()) {
        own.message = QLatin1Char('(') + partner + QLatin1String(") ") + line;
        command = QLatin1String("/cq ") + partner + QLatin1Char(' ') + line;
    }

    // Own lines are added to both lists and scrolled into view before sending, whether or not the
    // client still exists, and they emit neither chatUpdated nor valuableMessageUpdated.
    messageModel->addMessage(OwnMessage, own);
    valuableMessageModel->addMessage(OwnMessage, own);
    ui->messageListView->scrollToBottom();
    ui->valuableMessageListView->scrollToBottom();

    if (chat)
        chat->sendMessage(command);

    // The line edit's signals, such as textChanged, are blocked while it is cleared.
    const QSignalBlocker blocker(ui->msgLineEdit);
    ui->msgLineEdit->clear();
}

void VHCChatWidget::updateUserList()
{
    TUVO_TRACE_ENTRY;

    // The table is rebuilt from scratch, which drops the current row, so the partner's row is then
    // selected again by callsign.
    userListModel->clear();
    if (chat)
        userListModel->updateList(chat->getUsersList());
    setSelectedCallsignInUserList(ui->toLabel->text());
    emit userListUpdated(this);
}

void VHCChatWidget::setPrivateChatCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    if (callsign.isEmpty()) {
        resetPressed();
        return;
    }
    // Showing the label is what makes addChatMessage treat the partner's lines as about me and
    // sendMessage address the partner.
    ui->toLabel->setVisible(true);
    ui->resetButton->setVisible(true);
    ui->toLabel->setText(callsign);
    setSelectedCallsignInUserList(callsign);
}

void VHCChatWidget::reloadStationProfile()
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->reloadStationProfile();
}

void VHCChatWidget::setBeamActionVisible(bool visible)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << visible;

    ui->actionBeam->setVisible(visible);
}

void VHCChatWidget::resetDupe()
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->resetDupe();
}

void VHCChatWidget::recalculateDupe()
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->recalculateDupe();
}

void VHCChatWidget::recalculateDxccStatus()
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->recalculateDxccStatus();
}

void VHCChatWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->updateSpotsStatusWhenQSOAdded(record);
}

void VHCChatWidget::updateSpotsStatusWhenQSODeleted(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->updateSpotsStatusWhenQSODeleted(record);
}

void VHCChatWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    TUVO_TRACE_ENTRY;

    if (chat)
        chat->updateSpotsDxccStatusWhenQSODeleted(entities);
}

void VHCChatWidget::showChatError(const QString &error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error;

    // The box has no parent and runs modally until OK is pressed; each chatError opens one.
    QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Error"), QMessageBox::tr("Chat Error: ") + " " + error,
                         QMessageBox::Ok);
}

void VHCChatWidget::closeChat()
{
    TUVO_TRACE_ENTRY;

    // The panel does not close itself; it only tells its owner.
    emit chatClosed();
}

void VHCChatWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;

    // The dialog is given the user table and runs modally; nothing is read back from it here.
    ColumnSettingSimpleDialog dialog(ui->usersTableView);
    dialog.exec();
}

void VHCChatWidget::userDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // Whatever column was double-clicked, the callsign is read from the same proxy row and mapped
    // to the source model.
    const QModelIndex callsignIndex = proxyModel->index(index.row(), UserListModel::ColumnCallsign);
    setPrivateChatCallsign(proxyModel->mapToSource(callsignIndex).data(Qt::DisplayRole).toString());
}

void VHCChatWidget::messageDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const VHCChatMsg msg = messageModel->getMessage(index);
    // The partner becomes the sender's first space-separated word, so "DL1ABC Jan" picks "DL1ABC";
    // an empty sender gives an empty callsign, which resets the partner.
    setPrivateChatCallsign(msg.sender.split(QLatin1Char(' '), Qt::KeepEmptyParts).constFirst());
}

bool VHCChatWidget::selectedUser(VHCUsersInfo &user) const
{
    const QModelIndex current = ui->usersTableView->currentIndex();
    if (!current.isValid() || !chat)
        return false;
    // The current cell may be in any column, so its row is re-read in the callsign column and
    // mapped through the proxy.
    const QModelIndex source = proxyModel->mapToSource(proxyModel->index(current.row(), UserListModel::ColumnCallsign));
    const QString callsign = source.data(Qt::DisplayRole).toString();
    if (callsign.isEmpty())
        return false;
    // The client's record for that callsign decides; one without a callsign makes this return
    // false.
    user = chat->getUserInfo(callsign);
    return !user.callsign.isEmpty();
}

void VHCChatWidget::prefillQSOAction()
{
    TUVO_TRACE_ENTRY;

    VHCUsersInfo user;
    if (!selectedUser(user))
        return;
    emit prepareQSOInfo(user.callsign, user.grid.getGrid());
}

void VHCChatWidget::highlightPressed()
{
    TUVO_TRACE_ENTRY;
}

bool VHCChatWidget::isHighlightCandidate(VHCChatMsg &msg)
{
    TUVO_TRACE_ENTRY;

    // Without an evaluator no message is highlighted.
    return highlightEvaluator && highlightEvaluator->shouldHighlight(msg, msg.highlightRules);
}

void VHCChatWidget::editHighlightRules()
{
    TUVO_TRACE_ENTRY;

    VHCHighlighterSettingDialog dialog(this);
    dialog.exec();
    // Rules are reloaded however the dialog closed, because it stores each change at once; lines
    // already in the lists keep the highlighting they got when added.
    if (highlightEvaluator)
        highlightEvaluator->loadRules();
}

void VHCChatWidget::resetPressed()
{
    TUVO_TRACE_ENTRY;

    // Reset also empties the typed line, and hiding toLabel ends the partner matching in
    // addChatMessage.
    ui->msgLineEdit->clear();
    ui->toLabel->clear();
    ui->usersTableView->clearSelection();
    ui->toLabel->setVisible(false);
    ui->resetButton->setVisible(false);
}

void VHCChatWidget::beamingRequest()
{
    TUVO_TRACE_ENTRY;

    VHCUsersInfo user;
    if (!selectedUser(user))
        return;
    // The bearing runs from the current station profile's locator to the user's grid; without a
    // locator nothing is requested.
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    if (profile.locator.isEmpty())
        return;
    double bearing = 0;
    // Only a successful bearingTo emits; otherwise bearing is left unused.
    if (Gridsquare(profile.locator).bearingTo(user.grid, bearing))
        emit beamingRequested(bearing);
}

void VHCChatWidget::clearValuableMessages()
{
    TUVO_TRACE_ENTRY;

    // The same lines stay in the main list.
    valuableMessageModel->clear();
}

#include "moc_vhcchatwidget.cpp"
