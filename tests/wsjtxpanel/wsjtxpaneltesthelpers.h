#ifndef TESTS_WSJTXPANEL_WSJTXPANELTESTHELPERS_H
#define TESTS_WSJTXPANEL_WSJTXPANELTESTHELPERS_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QVariantList>
#include <QWindow>

#include "data/stationprofile.h"
#include "link/wsjtxentry.h"
#include "link/wsjtxmessage.h"
#include "membership/membershiptestutil.h"
#include "ui/wsjtxwidget.h"

namespace WsjtxPanelTest {

// A double click as the window system delivers it (press, release, press, double click,
// release) at a point of a shown widget.
inline void doubleClick(QWidget *widget, const QPoint &pos)
{
    QWidget *top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, pos));
}

// A decode of the program "WSJT-X" heard at 12:00:15.
inline WsjtxDecode decode(const QString &message, int snr = -10, const QString &id = QStringLiteral("WSJT-X"))
{
    WsjtxDecode decode;
    decode.id = id;
    decode.mode = QStringLiteral("~");
    decode.message = message;
    decode.isNew = true;
    decode.time = QTime(12, 0, 15);
    decode.snr = snr;
    decode.deltaTime = 0.2;
    decode.deltaFrequency = 1500;
    return decode;
}

// A status of the program "WSJT-X" dialled to dialHz in mode.
inline WsjtxStatus status(quint64 dialHz = 14074000, const QString &mode = QStringLiteral("FT8"),
                          const QString &dxCall = QString(), const QString &dxGrid = QString())
{
    WsjtxStatus status;
    status.id = QStringLiteral("WSJT-X");
    status.mode = mode;
    status.txMode = mode;
    status.dxCall = dxCall;
    status.dxGrid = dxGrid;
    status.deCall = QStringLiteral("OK1TUV");
    status.deGrid = QStringLiteral("JO70");
    status.dialFreq = dialHz;
    status.rxDF = 1500;
    status.txDF = 1500;
    status.decoding = true;
    status.trPeriod = 15;
    return status;
}

// The operator's station: a lower-case callsign and zones and a country of its own that differ
// from what the country file says of the prefix.
inline StationProfile homeStation()
{
    StationProfile profile;
    profile.profile_name = QStringLiteral("home");
    profile.callsign = QStringLiteral("ok1tuv");
    profile.locator = QStringLiteral("JO70FD");
    profile.country = QStringLiteral("Czech Republic (home)");
    profile.dxcc = 503;
    profile.cqz = 14;
    profile.ituz = 27;
    return profile;
}

inline bool useStation(const StationProfile &profile)
{
    StationProfilesManager *manager = StationProfilesManager::instance();
    manager->addProfile(profile.profile_name, profile);
    if (!manager->save() || !manager->setCurProfile1(profile.profile_name))
        return false;
    return manager->getCurProfile1().callsign == profile.callsign;
}

// Runs a statement with bound values on the default connection.
using MembershipTestUtil::exec;

// Every signal of the panel as one list, in the order emitted: the signal's name and the
// callsign it carries ("callsignSelected DL1ABC JO62 WSJT-X", "spotsCleared").
class PanelSignals : public QObject
{
public:
    explicit PanelSignals(WsjtxWidget *panel)
    {
        connect(panel, &WsjtxWidget::callsignSelected, this,
                [this](const QString &callsign, const QString &grid, const QString &id) {
                    m_lines << QStringLiteral("callsignSelected %1 %2 %3").arg(callsign, grid, id);
                });
        connect(panel, &WsjtxWidget::reply, this, [this](const WsjtxEntry &entry) { add("reply", entry); });
        connect(panel, &WsjtxWidget::CQSpot, this, [this](const WsjtxEntry &entry) { add("CQSpot", entry); });
        connect(panel, &WsjtxWidget::filteredCQSpot, this,
                [this](const WsjtxEntry &entry) { add("filteredCQSpot", entry); });
        connect(panel, &WsjtxWidget::updatedCQSpot, this,
                [this](const WsjtxEntry &entry) { add("updatedCQSpot", entry); });
        connect(panel, &WsjtxWidget::spotsCleared, this, [this] { m_lines << QStringLiteral("spotsCleared"); });
        connect(panel, &WsjtxWidget::frequencyChanged, this,
                [this](VFOID vfo, double vfoFreq, double ritFreq, double xitFreq) {
                    m_lines << QStringLiteral("frequencyChanged %1 %2 %3 %4")
                                   .arg(int(vfo))
                                   .arg(vfoFreq, 0, 'f', 6)
                                   .arg(ritFreq, 0, 'f', 6)
                                   .arg(xitFreq, 0, 'f', 6);
                });
        connect(panel, &WsjtxWidget::modeChanged, this,
                [this](VFOID vfo, const QString &rawMode, const QString &mode, const QString &subMode, int width) {
                    m_lines << QStringLiteral("modeChanged %1 %2 %3 %4 %5")
                                   .arg(int(vfo))
                                   .arg(rawMode, mode, subMode.isEmpty() ? QStringLiteral("-") : subMode)
                                   .arg(width);
                });
    }

    QStringList lines() const { return m_lines; }
    // The lines of one signal only.
    QStringList lines(const QString &signal) const
    {
        QStringList result;
        for (const QString &line : m_lines) {
            if (line == signal || line.startsWith(signal + QLatin1Char(' ')))
                result << line;
        }
        return result;
    }
    QList<WsjtxEntry> entries(const QString &signal) const
    {
        QList<WsjtxEntry> result;
        for (const auto &[name, entry] : m_entries) {
            if (name == signal)
                result << entry;
        }
        return result;
    }
    void clear()
    {
        m_lines.clear();
        m_entries.clear();
    }

private:
    void add(const char *signal, const WsjtxEntry &entry)
    {
        m_lines << QString::fromLatin1(signal) + QLatin1Char(' ') + entry.callsign;
        m_entries.append({QString::fromLatin1(signal), entry});
    }

    QStringList m_lines;
    QList<std::pair<QString, WsjtxEntry>> m_entries;
};

} // namespace WsjtxPanelTest

#endif // TESTS_WSJTXPANEL_WSJTXPANELTESTHELPERS_H
