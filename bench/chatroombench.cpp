// tuvo-bench chatroom [--messages N] [--runs R]: a chat room panel, offscreen at 800 x 600, that
// holds N received messages (default 20000, a few days in a busy room) while its list stands at
// the bottom. Measured, as the median of R runs (default 20): one more message, from
// addChatMessage through the list's layout to its painted viewport. The room's client talks to a
// silent loopback server, so nothing leaves the machine and no error box opens. One JSON line;
// the exit code is not 0 only when the mode could not run or the list lost its bottom.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QListView>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/vhcchatwidget.h"

namespace {

// Senders, texts and lengths vary, so that bubbles of one, two and more lines alternate.
VHCChatMsg benchMessage(int i)
{
    static const QStringList calls{QStringLiteral("OK1AAA"), QStringLiteral("DL1ABC Peter"), QStringLiteral("G4XYZ"),
                                   QStringLiteral("SP9ABC Jan"), QStringLiteral("HA5XX")};
    static const QStringList texts{
        QStringLiteral("QRV 144.300 now"), QStringLiteral("tnx for the QSO, 73"),
        QStringLiteral("Meteor scatter sked at 2200 on 144.370, 15 s periods, I transmit first, please confirm"),
        QStringLiteral("Tropo is up from JO62 to JN89, beacons are loud, try 432.200 and 1296.200 towards the south-east"),
        QStringLiteral("cq")};
    VHCChatMsg msg;
    msg.time = QStringLiteral("%1%2").arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    msg.sender = calls.at(i % calls.size());
    msg.message = texts.at(i % texts.size()) + QLatin1Char(' ') + QString::number(i);
    return msg;
}

int runChatRoomBench(const QStringList &args)
{
    const int messages = optionValue(args, QStringLiteral("--messages"), QStringLiteral("20000")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("20")).toInt();
    if (messages < 1 || runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench chatroom [--messages N] [--runs R]\n");
        return 2;
    }

    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;
    addBenchStationProfile();

    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "cannot listen on the loopback address\n");
        return 1;
    }
    TUVO_STORED(LogParam::setVHCChatHost(QStringLiteral("127.0.0.1")));
    TUVO_STORED(LogParam::setVHCChatPort(silent.serverPort()));

    VHCChatWidget panel(2, QStringLiteral("bench"), QStringLiteral("pw"), nullptr);
    panel.resize(800, 600);
    panel.show();
    auto *view = panel.findChild<QListView *>(QStringLiteral("messageListView"));
    if (!view) {
        std::fprintf(stderr, "no message list\n");
        return 1;
    }

    // The filling is set-up, not the measured case: with the model away from the view, it costs
    // no layout per message. The view takes the full list back in one layout.
    QAbstractItemModel *model = view->model();
    view->setModel(nullptr);
    QElapsedTimer fillClock;
    fillClock.start();
    for (int i = 0; i < messages; ++i)
        panel.addChatMessage(benchMessage(i));
    view->setModel(model);
    view->scrollToBottom();
    QCoreApplication::processEvents();
    const double fillMs = double(fillClock.nsecsElapsed()) / 1e6;

    int next = messages;
    int lostBottom = 0;
    const double addMs = medianTimeMs(
        [&] {
            panel.addChatMessage(benchMessage(next++));
            QCoreApplication::processEvents();
            view->viewport()->repaint();
            if (view->verticalScrollBar()->value() != view->verticalScrollBar()->maximum())
                ++lostBottom;
        },
        runs);

    QJsonObject figures;
    figures.insert(QStringLiteral("messages"), model->rowCount());
    figures.insert(QStringLiteral("add_message_ms"), addMs);
    figures.insert(QStringLiteral("fill_ms"), fillMs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return lostBottom == 0 && model->rowCount() == messages + runs ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(chatroom, runChatRoomBench)
