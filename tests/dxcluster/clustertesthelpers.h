#ifndef TESTS_DXCLUSTER_CLUSTERTESTHELPERS_H
#define TESTS_DXCLUSTER_CLUSTERTESTHELPERS_H

#include <QAbstractItemModel>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "dxcluster/clusterserver.h"
#include "ui/dxwidget.h"

namespace ClusterTest {

using FormTestSetup::child;

// The only station profile, current, with this callsign ("" for no profile at all).
inline void useStation(const QString &callsign)
{
    if (callsign.isEmpty()) {
        FormTestSetup::useStations({}, QString());
        return;
    }
    StationProfile profile;
    profile.profile_name = QStringLiteral("Cluster");
    profile.callsign = callsign;
    profile.locator = QStringLiteral("JO62");
    FormTestSetup::useStations({profile}, profile.profile_name);
}

// A scripted server on loopback, stored as the only server (never the public default one),
// with automatic connection and kept spots off; null when it cannot listen.
inline std::unique_ptr<ClusterServer> startOnlyServer()
{
    auto server = std::make_unique<ClusterServer>();
    if (!server->listen())
        return nullptr;
    TUVO_STORED(LogParam::setDXCServerList({server->address()}));
    TUVO_STORED(LogParam::setDXCLastServer(QString()));
    TUVO_STORED(LogParam::setDXCAutoconnect(false));
    TUVO_STORED(LogParam::setDXCKeepQSOs(false));
    return server;
}

// Types the server into the combo box and presses Connect.
inline void connectTo(DxWidget &widget, const QString &server)
{
    child<QComboBox>(widget, "serverSelect")->setEditText(server);
    QTest::mouseClick(child<QPushButton>(widget, "connectButton"), Qt::LeftButton);
}

inline QString console(const DxWidget &widget)
{
    return child<QPlainTextEdit>(widget, "log")->toPlainText();
}

inline int rows(const DxWidget &widget, const char *model)
{
    return child<QAbstractItemModel>(widget, model)->rowCount();
}

} // namespace ClusterTest

#endif // TESTS_DXCLUSTER_CLUSTERTESTHELPERS_H
