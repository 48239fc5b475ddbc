#ifndef TESTS_CALLBOOK_CALLBOOKEVENTS_H
#define TESTS_CALLBOOK_CALLBOOKEVENTS_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "common/logrecorder.h"
#include "service/callbookresponsedata.h"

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

    // Where the first of the secrets shows, plainly or percent-encoded, in a log line or in what
    // the signals carried; empty when nowhere.
    QString firstLeak(const LogRecorder &log, const QStringList &secrets) const
    {
        for (const QString &secret : secrets) {
            const QList<LogRecorder::Line> shown = log.showing(secret);
            if (!shown.isEmpty())
                return shown.first().category + QLatin1Char(' ') + shown.first().message;
            if (allText().contains(secret) || QUrl::fromPercentEncoding(allText().toUtf8()).contains(secret))
                return allText();
        }
        return QString();
    }

    // The storage keys the credential store was asked about, in order, as its log lines name
    // them: each read, write or delete writes the key and the user.
    static QStringList credentialStoreKeys(const LogRecorder &log)
    {
        QStringList keys;
        const QList<LogRecorder::Line> lines = log.matching(QStringLiteral("tuvo.core.credentialstore.function.parameters"));
        for (const LogRecorder::Line &line : lines)
            keys.append(line.message.section(QLatin1Char('"'), 1, 1));
        return keys;
    }

    // The record's fields by their names.
    static QHash<QString, QString> fields(const CallbookResponseData &data)
    {
        return {{"call", data.call},         {"nick", data.nick},         {"qth", data.qth},
                {"gridsquare", data.gridsquare}, {"qsl_via", data.qsl_via}, {"cqz", data.cqz},
                {"ituz", data.ituz},         {"dok", data.dok},           {"iota", data.iota},
                {"email", data.email},       {"dxcc", data.dxcc},         {"name_fmt", data.name_fmt},
                {"fname", data.fname},       {"lname", data.lname},       {"addr1", data.addr1},
                {"us_state", data.us_state}, {"zipcode", data.zipcode},   {"country", data.country},
                {"latitude", data.latitude}, {"longitude", data.longitude}, {"county", data.county},
                {"licyear", data.licyear},   {"utcoffset", data.utcoffset}, {"eqsl", data.eqsl},
                {"pqsl", data.pqsl},         {"born", data.born},         {"lotw", data.lotw},
                {"url", data.url},           {"image_url", data.image_url}};
    }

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
