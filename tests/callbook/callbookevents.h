#ifndef TESTS_CALLBOOK_CALLBOOKEVENTS_H
#define TESTS_CALLBOOK_CALLBOOKEVENTS_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include "core/callbookresponsedata.h"

// The four answers of a callbook client or manager, in the order they came, as
// "result:<call>", "notFound:<callsign>", "error:<text>" and "loginFailed[:<name>]", with the
// records of the results.
class CallbookEvents : public QObject
{
public:
    template <typename Source>
    explicit CallbookEvents(Source *source)
    {
        connect(source, &Source::callsignResult, this, [this](const CallbookResponseData &data) {
            results.append(data);
            events.append(QStringLiteral("result:") + data.call);
        });
        connect(source, &Source::callsignNotFound, this,
                [this](const QString &callsign) { events.append(QStringLiteral("notFound:") + callsign); });
        connect(source, &Source::lookupError, this,
                [this](const QString &error) { events.append(QStringLiteral("error:") + error); });
        connectLoginFailed(source, &Source::loginFailed);
    }

    bool waitFor(int count, int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this, count] { return events.size() >= count; }, timeoutMs);
    }
    void clear()
    {
        events.clear();
        results.clear();
    }
    // Every text the signals carried.
    QString allText() const { return events.join(QLatin1Char('\n')); }

    QStringList events;
    QList<CallbookResponseData> results;

private:
    template <typename Source, typename Declaring>
    void connectLoginFailed(Source *source, void (Declaring::*signal)())
    {
        connect(source, signal, this, [this] { events.append(QStringLiteral("loginFailed")); });
    }
    template <typename Source, typename Declaring>
    void connectLoginFailed(Source *source, void (Declaring::*signal)(QString))
    {
        connect(source, signal, this, [this](const QString &name) { events.append(QStringLiteral("loginFailed:") + name); });
    }
};

#endif // TESTS_CALLBOOK_CALLBOOKEVENTS_H
