#ifndef DATA_CALLSIGN_H
#define DATA_CALLSIGN_H

#include <QObject>
#include <QString>
#include <QStringList>

class QRegularExpression;

// The parts of an amateur-radio callsign as typed or received: an optional host prefix before a
// slash (DL in DL/OK1ABC), the base callsign with its prefix and number, and an optional suffix
// after a slash. All parsing happens in the constructor; the object never changes afterwards.
// Parts are upper case and empty when absent or when the text is not a callsign.
class Callsign : public QObject
{
    Q_OBJECT
public:
    explicit Callsign(const QString &callsign, QObject *parent = nullptr);

    // The callsign pattern; anchored at the start only, so trailing text is ignored.
    static QString callsignRegExString();
    // The pattern, case-insensitive, for validators on raw input.
    static QRegularExpression callsignRegEx();

    QString getHostPrefix() const { return m_hostPrefix; }
    QString getBase() const { return m_base; }
    QString getBasePrefix() const { return m_basePrefix; }
    QString getBasePrefixNumber() const { return m_basePrefixNumber; }
    QString getSuffix() const { return m_suffix; }
    bool isValid() const { return m_valid; }

    // The prefix counted for the WPX award; empty for an invalid callsign.
    QString getWPXPrefix() const;

    // Suffixes that name an operating condition, not a location: "A", "AM", "M", "MM", "P",
    // "QRP", "R", "B", "LGT".
    static const QStringList secondarySuffixes;

private:
    QString m_hostPrefix;
    QString m_base;
    QString m_basePrefix;
    QString m_basePrefixNumber;
    QString m_suffix;
    bool m_valid = false;
};

#endif // DATA_CALLSIGN_H
