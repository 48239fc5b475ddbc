#ifndef CORE_LOGLOCALE_H
#define CORE_LOGLOCALE_H

#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QString>

// The default locale with the operator's date, time and unit preferences applied. The
// preferences live in QSettings and are read anew on every call, so a change saved elsewhere
// shows in the next call of every existing object. Not copyable (it owns a QSettings); build one
// where it is needed and use it on the thread that built it.
class LogLocale : public QLocale
{
public:
    LogLocale();

    LogLocale(const LogLocale &) = delete;
    LogLocale &operator=(const LogLocale &) = delete;

    // Qt date/time patterns for QLocale::toString, QDate::toString and friends.
    QString formatDateShortWithYYYY() const;
    QString formatDateTimeShortWithYYYY() const;
    QString formatTimeShort() const;
    QString formatTimeLongWithoutTZ() const;
    QString formatTimeLong() const;

    bool getUse24hFormat() const;
    bool getUseSystemDateFormat() const;
    bool getUseMetricFormat() const;
    QString getCustomDateFormatString() const;

    void setUse24hFormat(bool value);
    void setUseSystemDateFormat(bool value);
    void setUseMetricFormat(bool value);
    void setCustomDateFormatString(const QString &value);

private:
    // Drops the am/pm marker on the 24-hour clock or adds one on a 24-hour locale set to the
    // 12-hour clock.
    void adjustTimeFormat(QString &format) const;

    QRegularExpression m_timeZoneTokens;
    bool m_systemUse24h = true;
    bool m_systemMetric = true;
    QSettings m_settings;
    QString m_systemDateFormat;
};

#endif // CORE_LOGLOCALE_H
