#ifndef LOGFORMAT_CABRILLOOPTIONS_H
#define LOGFORMAT_CABRILLOOPTIONS_H

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

// The fixed choices of a Cabrillo log: the values of the header categories and the formatter
// ids of a template column. Each option pairs the value written to the file (or stored in the
// template) with the label shown to the user. Labels are translated in the context
// "CabrilloFormat" when a list is built, so every call follows the current language.
//
// CabrilloFormat inherits these, so callers write CabrilloFormat::bandOptions().
class CabrilloOptions
{
    Q_DECLARE_TR_FUNCTIONS(CabrilloFormat)

public:
    using Option = QPair<QString, QString>;   // value, label

    // Formatter ids of a template column; the exporter compares against these.
    static const QString FORMATTER_FREQ_KHZ;
    static const QString FORMATTER_TIME_HHMM;
    static const QString FORMATTER_DATE_YYYY_MM_DD;
    static const QString FORMATTER_RST_SHORT;
    static const QString FORMATTER_UPPER;
    static const QString FORMATTER_MODE_CABRILLO;
    static const QString FORMATTER_PADDED_NR;
    static const QString FORMATTER_TRANSMITTER_ID;
    // The CATEGORY-OPERATOR value of a multi-operator log.
    static const QString OPERATOR_MULTI_OP;

    static QList<Option> operatorOptions();
    static QList<Option> assistedOptions();
    static QList<Option> bandOptions();
    static QList<Option> modeOptions();
    static QList<Option> powerOptions();
    static QList<Option> stationOptions();
    static QList<Option> transmitterOptions();
    static QList<Option> timeOptions();
    static QList<Option> overlayOptions();
    static QList<Option> formatterOptions();
};

#endif // LOGFORMAT_CABRILLOOPTIONS_H
