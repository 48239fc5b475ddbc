// Not UI_DXWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_DXWIDGET_H_INCLUDED
#define UI_DXWIDGET_H_INCLUDED

#include <functional>

#include <QAbstractSocket>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

#include "data/dxspot.h"
#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"
#include "link/dxclusterclient.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"

class DxTableModel;
class NewContactWidget;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTableView;
class RepaintHolder;
class SearchFilterProxyModel;
class ToAllTableModel;
class WCYTableModel;
class WWVTableModel;
struct CredentialDescriptor;

namespace Ui {
class DxWidget;
}

// The DX-cluster panel. Its DxClusterClient keeps one telnet-style connection to a cluster
// server: logs in (a stored password is sent without asking; the panel asks for a missing one),
// reconnects after a lost connection (three times, 10 s apart), turns the server's lines into
// spots, solar reports and announcements; the panel shows them and sends the operator's
// commands. Every spot handed to processDxSpot is enriched from the log and the
// reference lists (band, mode, entities, status, clubs, contest dupes, references, split) and
// announced with newSpot; the spots that pass the operator's filters and are no repeat enter the
// spot table and are announced again with newFilteredSpot. The panel also shows the searchable
// spot table and the 15-minute trend of spots per band and continent.
//
// GUI thread only: the enrichment queries the default database connection synchronously.
class DxWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    using TrendData = QHash<QString, QHash<QString, QHash<QString, int>>>;

    explicit DxWidget(QWidget *parent = nullptr);
    ~DxWidget() override;

    bool finalizeBeforeAppExit() override;

    // The cluster passwords are kept per server address: the credential registry lists the
    // secrets of the servers the panel knows now. Replaced whole, never edited in place, so a
    // reader on another thread sees the old list or the new one.
    static QList<CredentialDescriptor> credentialDescriptors();
    static void setCredentialDescriptors(const QList<CredentialDescriptor> &descriptors);

    // ---- Enrichment steps of processDxSpot: the comment readers of DxSpotComment
    BandPlan::BandPlanMode modeGroupFromComment(const QString &comment) const;
    QString refFromComment(const QString &comment, bool &found, const QRegularExpression &pattern,
                           const QString &refName, int digits) const;
    void wwffRefFromComment(DxSpot &spot) const;
    // Without a reference of the entity's programme in the comment, the activator list of the
    // POTA spot service names the park.
    void potaRefFromComment(DxSpot &spot) const;
    void sotaRefFromComment(DxSpot &spot) const;
    void iotaRefFromComment(DxSpot &spot) const;
    void splitFreqFromComment(DxSpot &spot) const;

    // ---- Filters
    // Whether the spot passes the operator's filters (mode group, DX and spotter continent,
    // band, status, member clubs) and is no contest dupe; the stage before the table.
    bool spotPassesFilters(const DxSpot &spot) const;
    // Whether any filter narrows the spots (dedup plays no part).
    bool isFilterEnabled() const;
    QString modeFilterRegExp() const;
    QString contFilterRegExp() const;
    QString spotterContFilterRegExp() const;
    // "NOTHING" and one alternative per enabled band that is not excluded, each matching the
    // whole band name.
    QString bandFilterRegExp() const;
    uint dxccStatusFilterValue() const;
    bool spotDedupValue() const;
    int getDedupTimeValue() const;
    int getDedupFreqValue() const;
    QStringList dxMemberList() const;

    bool getKeepQSOs() const;
    // Stores the choice; false (and a box says why) when the log did not take it.
    bool saveKeepQSOs(bool keep);

    // Indexes of the spot table's hidden columns, ascending.
    QList<int> hiddenDxTableColumns() const;

    // ---- Connection (DxClusterClient)
    // Where the login stands: 0 disconnected, 1 connecting, 2 connected, 3 user name sent,
    // 4 password sent, 5 logged in.
    int loginState() const { return m_client->loginState(); }
    // The cluster software of this connection: 0 not recognised, 1 DXSpider, 2 CC Cluster.
    int clusterType() const { return m_client->clusterType(); }
    qsizetype pendingLineBytes() const { return m_client->pendingLineBytes(); }
    // A cut line's start goes to the console with a note.
    static constexpr qsizetype maxLineBytes = DxClusterClient::maxLineBytes;
    static constexpr qsizetype readChunkBytes = DxClusterClient::readChunkBytes;
    static constexpr int receivePassMs = DxClusterClient::receivePassMs;
    static constexpr qsizetype socketBufferBytes = DxClusterClient::socketBufferBytes;
    // The console keeps the newest lines only.
    static constexpr int maxConsoleBlocks = 2000;
    // The wait before an automatic reconnection (10 s unless changed).
    static constexpr int defaultReconnectIntervalMs = DxClusterClient::defaultReconnectIntervalMs;
    void setReconnectInterval(int intervalMs);

    // ---- Repaints under a flood of spots
    // A skimmer can list hundreds of spots a second, and every listed spot moves every shown row
    // of the spot table. Up to spotsPaintedAtOnce spots within spotRepaintIntervalMs are painted
    // as they come; beyond that the table shows the spots listed meanwhile once per interval,
    // until an interval passes without a listed spot.
    static constexpr int spotRepaintIntervalMs = 250;
    static constexpr int spotsPaintedAtOnce = 5;
    // Whether the spot table's repaints are held back now (a flood is going on).
    bool spotRepaintsHeld() const;

public slots:
    void toggleConnect();
    // One reading pass of the connection.
    void receive();
    void send();
    // What the panel shows once the connection is made.
    void connected();
    // The connection's reaction to the error: a retry, or a disconnect reported in a box.
    void socketError(QAbstractSocket::SocketError error);
    void viewModeChanged(int index);
    void entryDoubleClicked(const QModelIndex &index);
    // Runs the filter dialog; its settings apply only when the operator accepts it.
    void actionFilter();
    void adjusteServerSelectSize(const QString &text);
    void serverSelectChanged(int index);
    void setLastQSO(const QSqlRecord &record);
    void reloadSetting();
    void refreshStatusColors();
    void prepareQSOSpot(const QSqlRecord &record);
    void setSearch(const QString &text);
    void setSearchStatus(bool visible);
    void setSearchVisible();
    void setSearchClosed();
    void setDxTrend(const DxWidget::TrendData &trend);
    void recalculateTrend();
    void setTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void actionCommandSpotQSO();
    void actionCommandShowHFStats();
    void actionCommandShowVHFStats();
    void actionCommandShowWCY();
    void actionCommandShowWWV();
    void actionConnectOnStartup();
    void actionDeleteServer();
    void actionForgetPassword();
    void actionKeepSpots();
    void actionClear();
    void displayedColumns();
    void trendDoubleClicked(int row, int column);

public:
    // A spot of the cluster: frequency in kHz as text; an invalid time means now (a "DX de"
    // line), a valid one is kept (an SH/DX answer).
    void processDxSpot(const QString &spotter, const QString &freq, const QString &call,
                       const QString &comment, const QDateTime &dateTime = QDateTime());

    void registerContactWidget(const NewContactWidget *contactWidget);

    // An empty continent is "Auto": the stored one is removed and the station's own is used.
    void setTrendContinent(const QString &continent);

signals:
    void tuneDx(DxSpot spot);
    void tuneBand(QString band);
    void newSpot(DxSpot spot);
    void newWCYSpot(WCYSpot spot);
    void newWWVSpot(WWVSpot spot);
    void newToAllSpot(ToAllSpot spot);
    void newFilteredSpot(DxSpot spot);

private:
    void connectCluster();
    void disconnectCluster(bool tryReconnect);
    void serverComboSetup();
    void saveDXCServers();
    QList<QString> getDXCServerList() const;
    bool getAutoconnectServer() const;
    // Stores the choice; false (and a box says why) when the log did not take it.
    bool saveAutoconnectServer(bool autoconnect);
    // Stores one choice of the operator's in a write that does not wait for another writer; a
    // box names what when it was not stored, and false is returned.
    bool storeChoice(const QString &what, const std::function<bool()> &write);
    void clearAllPasswordIcons();
    void activateCurrPasswordIcon();
    void sendCommand(const QString &command, bool switchToConsole);
    void updateCommandsMenu();

    // What the panel shows of the connection's events.
    void clusterDisconnected(bool retrying);
    void reportConnectionFailure(QAbstractSocket::SocketError error);
    DxClusterClient::PasswordAnswer askPassword(const QString &peerName, quint16 peerPort, const QString &user);
    void showConsoleLines(const QList<DxClusterClient::ConsoleLine> &lines);
    void addWCYSpot(const WCYSpot &spot);
    void addWWVSpot(const WWVSpot &spot);
    void addToAllSpot(const ToAllSpot &spot);

    void buildTrendMenu();
    QString trendContinent() const;
    // The tables' layouts and the console's font size, written directly; false when one was not
    // stored.
    [[nodiscard]] bool saveWidgetSetting();
    void restoreWidgetSetting();

    // Pages of m_stack and entries of m_viewModeCombo.
    enum Page
    {
        SpotPage = 0,
        WCYPage = 1,
        WWVPage = 2,
        ToAllPage = 3,
        ConsolePage = 4,
        TrendPage = 5
    };
    QTableView *tableOfPage(int page) const;

    Ui::DxWidget *m_ui = nullptr;   // the form: owned, deleted by the destructor
    QMenu *m_commandsMenu = nullptr;
    QLabel *m_trendCornerLabel = nullptr;   // made by the first recalculation
    QMenu *m_continentMenu = nullptr;
    QActionGroup *m_continentGroup = nullptr;

    WCYTableModel *m_wcyTableModel = nullptr;
    WWVTableModel *m_wwvTableModel = nullptr;
    ToAllTableModel *m_toAllTableModel = nullptr;

    DxClusterClient *m_client = nullptr;   // child: the connection and its line protocol

    DxTableModel *m_dxTableModel = nullptr;
    SearchFilterProxyModel *m_searchProxy = nullptr;
    const NewContactWidget *m_contactWidget = nullptr;   // not owned
    RepaintHolder *m_spotRepaints = nullptr;
    QSqlRecord m_lastQSO;

    // Filter state, loaded by reloadSetting.
    QRegularExpression m_modeRegExp;
    QRegularExpression m_contRegExp;
    QRegularExpression m_spotterContRegExp;
    QRegularExpression m_bandRegExp;
    uint m_dxccStatusFilter = 63;
    bool m_deduplicateSpots = false;
    int m_dedupTimeSec = 3;
    int m_dedupFreqKHz = 5;
    QSet<QString> m_dxMemberFilter;
    int m_enabledBandCount = 0;

    // Trend state.
    TrendData m_trendData;
    QHash<QString, QHash<QString, int>> m_currentTrend;
    QHash<QString, QHash<QString, int>> m_previousTrend;
    const QStringList m_trendBands;
};

#endif // UI_DXWIDGET_H_INCLUDED
