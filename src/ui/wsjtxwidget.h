// Not UI_WSJTXWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_WSJTXWIDGET_H_INCLUDED
#define UI_WSJTXWIDGET_H_INCLUDED

#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <QWidget>

#include "core/loglocale.h"
#include "link/wsjtxentry.h"
#include "link/wsjtxmessage.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"

class QSortFilterProxyModel;
class WsjtxTableModel;
class StationProfile;

namespace Ui {
class WsjtxWidget;
}

// The stations calling CQ in a WSJT-X-compatible program, fed by the WSJT-X receiver. Every CQ
// decode becomes a WsjtxEntry (entity, log status and dupe count for "DIGITAL", clubs, POTA
// park, distance from the station's locator) and goes out as CQSpot; one that passes the
// operator's filter enters the table and goes out as filteredCQSpot. A later message of a
// station in the table refreshes its row (filteredCQSpot, then updatedCQSpot). Status reports
// set the band and mode; a new dial frequency or mode empties the table (spotsCleared). While
// no rig is connected every status is passed on as the rig's frequency and mode. A double click
// on a row, or a click of a station on the map, asks WSJT-X to answer that station (reply).
//
// GUI thread only; the lookups made per decode are synchronous.
class WsjtxWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit WsjtxWidget(QWidget *parent = nullptr);
    ~WsjtxWidget() override;

    bool finalizeBeforeAppExit() override;

    // Reads the five filter settings and shows the "Filtered" label while any filters.
    void reloadSetting();
    // False only while every filter setting lets everything through.
    bool isFilterEnabled() const;
    // Empties the table and tells the listeners of filtered spots.
    void clearTable();
    // The table's column layout, written directly; false when not stored.
    [[nodiscard]] bool saveTableHeaderState();

public slots:
    void decodeReceived(WsjtxDecode decode);
    void statusReceived(WsjtxStatus status);
    void tableViewDoubleClicked(const QModelIndex &index);
    // Prepares the form for a station of the table and asks WSJT-X to answer it; a callsign
    // that is not in the table is ignored.
    void callsignClicked(QString callsign);
    void tableViewClicked(const QModelIndex &index);
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    // The status colours changed: repaint, then announce every row again after spotsCleared.
    void refreshStatusColors();
    void displayedColumns();
    void actionFilter();

signals:
    void callsignSelected(QString callsign, QString grid, QString id);
    void reply(WsjtxEntry entry);
    void CQSpot(WsjtxEntry entry);
    void filteredCQSpot(WsjtxEntry entry);
    void updatedCQSpot(WsjtxEntry entry);
    void spotsCleared();
    void frequencyChanged(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void modeChanged(VFOID vfoid, QString rawMode, QString mode, QString subMode, int width);

private:
    WsjtxEntry cqEntry(const WsjtxDecode &decode, const QString &callsign, const QString &grid,
                       const StationProfile &profile) const;
    WsjtxEntry knownStationEntry(const WsjtxDecode &decode, const QString &callsign,
                                 const StationProfile &profile) const;
    // The fields a CQ call and a later message of a known station fill alike.
    void fillCommonFields(WsjtxEntry &entry, const WsjtxDecode &decode, const QString &callsign,
                          const StationProfile &profile) const;
    bool passesFilter(const WsjtxEntry &entry) const;
    // Drops the stations not heard lately and repaints the ageing colours.
    void ageAndRepaint();
    void restoreTableHeaderState();

    QString contFilterRegExp() const;
    uint dxccStatusFilterValue() const;
    int getDistanceFilterValue() const;
    int getSNRFilterValue() const;
    QStringList dxMemberList() const;

    Ui::WsjtxWidget *m_ui = nullptr;
    WsjtxStatus m_status;
    QString m_band;
    double m_currFreq = 0;   // MHz
    WsjtxTableModel *m_wsjtxTableModel = nullptr;
    QSortFilterProxyModel *m_proxyModel = nullptr;
    QRegularExpression m_cqRE;
    QRegularExpression m_contregexp;
    int m_distanceFilter = 0;   // in the user's distance unit
    int m_snrFilter = 0;        // dB
    uint m_dxccStatusFilter = 0;
    QSet<QString> m_dxMemberFilter;
    LogLocale m_locale;
};

#endif // UI_WSJTXWIDGET_H_INCLUDED
