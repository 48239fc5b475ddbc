#ifndef TESTS_MAPPAGE_PAGESCRIPT_H
#define TESTS_MAPPAGE_PAGESCRIPT_H

#include <memory>

#include <QBuffer>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "common/httpfixtureserver.h"
#include "core/logparam.h"

// Runs an expression in the page's main world and waits for its value (objects and arrays come
// back as QVariant maps and lists). An invalid QVariant when the page gives no answer in time.
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 30000)
{
    struct State
    {
        QVariant result;
        bool answered = false;
        QPointer<QEventLoop> loop;
    };
    auto state = std::make_shared<State>();
    QEventLoop loop;
    state->loop = &loop;
    page->runJavaScript(script, QWebEngineScript::MainWorld, [state](const QVariant &value) {
        state->result = value;
        state->answered = true;
        if (state->loop)
            state->loop->quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!state->answered)
        loop.exec();
    state->loop = nullptr;
    return state->result;
}

// Makes the server answer every tile with one plain PNG of the colour and points the map pages'
// tile setting at it.
inline void serveTiles(HttpFixtureServer &server, const QColor &colour)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    server.setHandler(QStringLiteral("/tile"), [png](const HttpFixtureServer::Request &) {
        HttpFixtureServer::Reply reply;
        reply.body = png;
        reply.headers = {{"Content-Type", "image/png"}};
        return reply;
    });
    QVERIFY(LogParam::setMapTileUrl(server.url(QStringLiteral("/tile?z={z}&x={x}&y={y}"))));
}

#endif // TESTS_MAPPAGE_PAGESCRIPT_H
