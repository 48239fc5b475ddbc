#ifndef SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H
#define SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H

#include <QObject>
#include <QString>

// Fetches the DXCC award credits LoTW has granted and has the log format engine write them
// into the log. So far it holds only the mode-group mapping that the credit import uses.
class LotwDXCCCreditDownloader : public QObject
{
    Q_OBJECT

public:
    explicit LotwDXCCCreditDownloader(QObject *parent = nullptr);

    // The DXCC mode group ("CW", "PHONE", "DIGITAL") of a LoTW mode or mode-group name, taken
    // trimmed and in any case: DATA and IMAGE are DIGITAL. Empty for any other name.
    static QString dxccModeGroupFromLotw(const QString &lotwMode);
};

#endif // SERVICE_LOTW_LOTWDXCCCREDITDOWNLOADER_H
