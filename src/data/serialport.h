#ifndef DATA_SERIALPORT_H
#define DATA_SERIALPORT_H

#include <QObject>
#include <QString>

// The texts of the serial-line settings kept in rig and rotator profiles. The settings dialog
// offers them, the profiles store them and the drivers compare against them.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);

    static const QString SERIAL_FLOWCONTROL_NONE;
    static const QString SERIAL_FLOWCONTROL_HARDWARE;   // RTS/CTS
    static const QString SERIAL_FLOWCONTROL_SOFTWARE;   // XON/XOFF

    static const QString SERIAL_PARITY_NO;
    static const QString SERIAL_PARITY_EVEN;
    static const QString SERIAL_PARITY_ODD;
    static const QString SERIAL_PARITY_MARK;
    static const QString SERIAL_PARITY_SPACE;

    // DTR/RTS line states; "none" leaves the line as the driver has it. Also what a profile
    // stored without a value reads as.
    static const QString SERIAL_SIGNAL_NONE;
    static const QString SERIAL_SIGNAL_HIGH;
    static const QString SERIAL_SIGNAL_LOW;
};

#endif // DATA_SERIALPORT_H
