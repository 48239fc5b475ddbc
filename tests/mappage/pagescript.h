#ifndef TESTS_MAPPAGE_PAGESCRIPT_H
#define TESTS_MAPPAGE_PAGESCRIPT_H

#include <memory>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

// Runs an expression in the page's main world and waits for its value (objects and arrays come
// back as QVariant maps and lists). An invalid QVariant when the page gives no answer in time.
inline QVariant evaluate(QWebEnginePage *page, const QString &script, int timeoutMs = 10000)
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

#endif // TESTS_MAPPAGE_PAGESCRIPT_H
