#include "ui/chatwidget.h"
#include "ui_chatwidget.h"

#include <QLabel>
#include <QMessageBox>
#include <QTabBar>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "ui/component/viewstatestore.h"
#include "ui/vhcchatwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.chatwidget")

namespace {

const char chatNameProperty[] = "chatName";
const char unreadProperty[] = "unreadMsg";
const char valuableProperty[] = "valuableMsg";

} // namespace

ChatWidget::ChatWidget(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::ChatWidget)
{
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    connect(ui->chatTabWidget, &QTabWidget::tabCloseRequested, this, &ChatWidget::closeTab);
    connect(ui->chatConnectButton, &QPushButton::clicked, this, &ChatWidget::connectChat);
    connect(ui->chatTabWidget, &QTabWidget::currentChanged, this, &ChatWidget::chatTabClicked);

    if (QWidget *closeButton = ui->chatTabWidget->tabBar()->tabButton(0, QTabBar::RightSide))
        closeButton->hide();

    ui->chatRoomCombo->addItems(VHCChat::chatRooms);

    ui->connectTab->setProperty(chatNameProperty, tr("New"));
    ui->chatTabWidget->setTabText(0, generateTabName(ui->connectTab));

    ui->chatRoomCombo->setCurrentIndex(LogParam::getChatSelectedRoom());
}

ChatWidget::~ChatWidget()
{
    TUVO_TRACE_ENTRY;

    disconnect(ui->chatTabWidget, nullptr, this, nullptr);
    // Rooms that close during teardown must not reach closeTab or the counters of a panel that
    // is being destroyed.
    // A closed room waiting for its deletion has no tab any more, so all of them are looked up.
    const QList<VHCChatWidget *> rooms = findChildren<VHCChatWidget *>();
    for (VHCChatWidget *room : rooms) {
        disconnect(room, &VHCChatWidget::chatClosed, nullptr, nullptr);
        disconnect(room, nullptr, this, nullptr);
    }
    delete ui;
}

void ChatWidget::registerContactWidget(const NewContactWidget *contactWidget)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contactWidget;

    contact = contactWidget;
}

int ChatWidget::findTabWidgetIndex(QWidget *page) const
{
    for (int i = 0; i < ui->chatTabWidget->count(); ++i) {
        if (ui->chatTabWidget->widget(i) == page)
            return i;
    }
    return -1;
}

QString ChatWidget::generateTabName(QWidget *page) const
{
    return page ? page->property(chatNameProperty).toString() : QString();
}

QString ChatWidget::generateTabUnread(QWidget *page) const
{
    if (!page)
        return QString();
    const int unread = page->property(unreadProperty).toInt();
    const int valuable = page->property(valuableProperty).toInt();
    if (unread < 1)
        return QString();
    return QString::number(valuable) + QLatin1Char('/') + QString::number(unread);
}

void ChatWidget::setTabUnreadInfo(int index, QWidget *page)
{
    TUVO_TRACE_ENTRY;

    if (!page)
        return;
    const int unread = page->property(unreadProperty).toInt();
    const int valuable = page->property(valuableProperty).toInt();
    QTabBar *bar = ui->chatTabWidget->tabBar();
    if (QWidget *old = bar->tabButton(index, QTabBar::LeftSide)) {
        old->deleteLater();
        bar->setTabButton(index, QTabBar::LeftSide, nullptr);
    }
    if (unread != 0 || valuable != 0) {
        auto *badge = new QLabel(generateTabUnread(page));
        badge->setObjectName(valuable > 0 ? QStringLiteral("chatValuableMsg") : QStringLiteral("chatUnread"));
        bar->setTabButton(index, QTabBar::LeftSide, badge);
    }
}

void ChatWidget::setChatCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "setChatCallsign" << callsign;

    if (auto *room = qobject_cast<VHCChatWidget *>(ui->chatTabWidget->currentWidget()))
        room->setPrivateChatCallsign(callsign);
}

void ChatWidget::forEachRoom(const std::function<void(VHCChatWidget *)> &call)
{
    for (int i = 0; i < ui->chatTabWidget->count(); ++i) {
        if (auto *room = qobject_cast<VHCChatWidget *>(ui->chatTabWidget->widget(i)))
            call(room);
    }
}

// The broadcasts trace their names: the main window's wiring is checked by them.
void ChatWidget::reloadStationProfile()
{
    qCDebug(lcParams) << "reloadStationProfile";

    forEachRoom([&](VHCChatWidget *room) { room->reloadStationProfile(); });
}

void ChatWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";

    forEachRoom([&](VHCChatWidget *room) { room->resetDupe(); });
}

void ChatWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";

    forEachRoom([&](VHCChatWidget *room) { room->recalculateDupe(); });
}

void ChatWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";

    forEachRoom([&](VHCChatWidget *room) { room->recalculateDxccStatus(); });
}

void ChatWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();

    forEachRoom([&](VHCChatWidget *room) { room->updateSpotsStatusWhenQSOAdded(record); });
}

void ChatWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << record.value(QStringLiteral("callsign")).toString();

    forEachRoom([&](VHCChatWidget *room) { room->updateSpotsStatusWhenQSODeleted(record); });
}

void ChatWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;

    forEachRoom([&](VHCChatWidget *room) { room->updateSpotsDxccStatusWhenQSODeleted(entities); });
}

void ChatWidget::connectChat()
{
    TUVO_TRACE_ENTRY;

    const QString username = VHCChat::getUsername();
    const QString password = VHCChat::getPasswd();
    if (username.isEmpty() || password.isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"),
                             tr("VHCNET Chat is not configured properly.<p> Please, use <b>Settings</b> dialog to "
                                "configure it.</p>"),
                             QMessageBox::Ok);
        return;
    }

    const int comboIndex = ui->chatRoomCombo->currentIndex();
    auto *room = new VHCChatWidget(comboIndex + 1, username, password, contact, this);
    room->setProperty(chatNameProperty, ui->chatRoomCombo->currentText());
    room->setProperty(unreadProperty, 0);
    room->setProperty(valuableProperty, 0);

    const int index = ui->chatTabWidget->addTab(room, generateTabName(room));
    ui->chatTabWidget->setCurrentIndex(index);

    connect(room, &VHCChatWidget::chatClosed, this, [this, room] {
        const int closing = findTabWidgetIndex(room);
        if (closing >= 0)
            closeTab(closing);
    });
    connect(room, &VHCChatWidget::chatUpdated, this, &ChatWidget::tabActive);
    connect(room, &VHCChatWidget::valuableMessageUpdated, this, &ChatWidget::valuableMessageActive);
    connect(room, &VHCChatWidget::prepareQSOInfo, this, &ChatWidget::processQSOInfo);
    connect(room, &VHCChatWidget::userListUpdated, this, &ChatWidget::userListUpdate);
    connect(room, &VHCChatWidget::beamingRequested, this, &ChatWidget::beamRequest);

    ViewStateStore::store(QStringLiteral("chat room"), [comboIndex] { return LogParam::setChatSelectedRoom(comboIndex); });
}

void ChatWidget::closeTab(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    if (index < 0)
        return;
    QWidget *page = ui->chatTabWidget->widget(index);
    // The connect tab has no close button; it stays whatever asks.
    if (!qobject_cast<VHCChatWidget *>(page))
        return;
    ui->chatTabWidget->removeTab(index);
    page->deleteLater();
    ui->chatTabWidget->setCurrentIndex(index - 1);
}

void ChatWidget::countMessage(QWidget *page, const char *property)
{
    if (!page || page == ui->chatTabWidget->currentWidget())
        return;
    page->setProperty(property, page->property(property).toInt() + 1);
    const int index = findTabWidgetIndex(page);
    if (index < 0)
        return;
    ui->chatTabWidget->setTabText(index, generateTabName(page));
    setTabUnreadInfo(index, page);
}

void ChatWidget::tabActive(QWidget *page)
{
    TUVO_TRACE_ENTRY;

    countMessage(page, unreadProperty);
}

void ChatWidget::valuableMessageActive(QWidget *page)
{
    TUVO_TRACE_ENTRY;

    countMessage(page, valuableProperty);
}

void ChatWidget::chatTabClicked(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    QWidget *page = ui->chatTabWidget->widget(index);
    if (!page)
        return;
    page->setProperty(unreadProperty, 0);
    page->setProperty(valuableProperty, 0);
    ui->chatTabWidget->setTabText(index, generateTabName(page));
    setTabUnreadInfo(index, page);

    auto *room = qobject_cast<VHCChatWidget *>(page);
    emit userListUpdated(room ? room->getUserList() : QList<VHCUsersInfo>());
}

void ChatWidget::processQSOInfo(const QString &callsign, const QString &grid)
{
    TUVO_TRACE_ENTRY;

    emit prepareQSOInfo(callsign, grid);
}

void ChatWidget::userListUpdate(QWidget *page)
{
    TUVO_TRACE_ENTRY;

    if (page != ui->chatTabWidget->currentWidget())
        return;
    if (auto *room = qobject_cast<VHCChatWidget *>(page))
        emit userListUpdated(room->getUserList());
}

void ChatWidget::beamRequest(double azimuth)
{
    TUVO_TRACE_ENTRY;

    emit beamingRequested(azimuth);
}

#include "moc_chatwidget.cpp"
