#ifndef DATA_BANDPLAN_H
#define DATA_BANDPLAN_H

#include <QList>
#include <QMetaType>
#include <QString>

// One row of the band table. An empty name means "no band".
struct Band
{
    QString name;
    double start = 0.0;  // MHz, inside the band
    double end = 0.0;    // MHz, inside the band
    QString satDesignator;

    bool operator==(const Band &other) const
    {
        return name == other.name && start == other.start && end == other.end
               && satDesignator == other.satDesignator;
    }
    bool operator!=(const Band &other) const { return !(*this == other); }
};

// Frequencies to bands, band-plan modes and mode groups. All frequencies are MHz.
// The lookups of the band and mode tables use the default database connection (GUI thread);
// the band-plan operations work on a constant table and may run on any thread.
class BandPlan
{
public:
    enum BandPlanMode
    {
        BAND_MODE_UNKNOWN = 0,
        BAND_MODE_CW = 1,
        BAND_MODE_DIGITAL = 2,
        BAND_MODE_FT8 = 3,
        BAND_MODE_FT4 = 4,
        BAND_MODE_FT2 = 5,
        BAND_MODE_LSB = 6,
        BAND_MODE_USB = 7,
        BAND_MODE_PHONE = 8
    };

    // A segment of the IARU Region 1 band plan: [start, end).
    struct BandModeRange
    {
        double start;
        double end;
        BandPlanMode mode;
    };

    static const QString MODE_GROUP_STRING_CW;
    static const QString MODE_GROUP_STRING_DIGITAL;
    static const QString MODE_GROUP_STRING_FTX;
    static const QString MODE_GROUP_STRING_PHONE;

    // The band whose stored range contains the frequency (both edges included, disabled bands
    // too), or an empty Band. Answered from a copy of the band table that follows every change
    // made to it on the default connection.
    static Band freq2Band(double freq);
    // The band of that name (the argument compared in lower case), or an empty Band.
    static Band bandName2Band(const QString &name);
    // Bands ascending by lower edge; empty when the table cannot be read.
    static QList<Band> bandsList(bool onlyDxccBands, bool onlyEnabled);

    // BAND_MODE_PHONE outside the table; never UNKNOWN or FT2.
    static BandPlanMode freq2BandMode(double freq);
    static QString bandMode2BandModeGroupString(BandPlanMode bandPlanMode);
    static QString freq2BandModeGroupString(double freq);
    // The ADIF mode a rig is switched to; empty when its mode should stay. submode is always
    // written.
    static QString bandPlanMode2ExpectedMode(BandPlanMode bandPlanMode, QString &submode);
    static QString freq2ExpectedMode(double freq, QString &submode);

    // The mode's group from the mode table ("CW", "PHONE", "DIGITAL"), or empty.
    static QString modeToDXCCModeGroup(const QString &mode);
    // The DXCC mode group ("CW", "PHONE", "DIGITAL") of a LoTW mode or mode-group name, taken
    // trimmed and in any case: DATA and IMAGE are DIGITAL. Empty for any other name.
    static QString lotwModeToDXCCModeGroup(const QString &lotwMode);
    // "FTx" for FT8, FT4 and FT2, else the mode's DXCC group.
    static QString modeToModeGroup(const QString &mode);
    static bool isFTxMode(const QString &mode);
    static bool isFTxBandMode(BandPlanMode bandPlanMode);

    static QList<BandModeRange> r1BandModeRanges();
};

Q_DECLARE_METATYPE(Band)
Q_DECLARE_METATYPE(BandPlan::BandPlanMode)

#endif // DATA_BANDPLAN_H
