#ifndef UI_COMPONENT_SERIALPORTEDITLINE_H
#define UI_COMPONENT_SERIALPORTEDITLINE_H

#include <QLineEdit>
#include <QList>

class QCompleter;

// The line edit for a serial port. Each time the operator enters it, a list of the machine's
// ports opens under it. Where the ports are named "COM…" the list holds their names; where
// they are not (ttyS0, ttyUSB0), the field wants a device path, so it lists the paths
// (/dev/ttyUSB0). The ports are those present when the edit was built.
class SerialPortEditLine : public QLineEdit
{
    Q_OBJECT
public:
    struct Port
    {
        QString portName;         // e.g. "COM3" or "ttyUSB0"
        QString systemLocation;   // e.g. "COM3" or "/dev/ttyUSB0"
    };

    // Offers the ports of this machine.
    explicit SerialPortEditLine(QWidget *parent = nullptr);
    // Offers the given ports, in the order given.
    explicit SerialPortEditLine(const QList<Port> &ports, QWidget *parent = nullptr);

    // The texts the list offers for these ports and the prefix that opens it.
    static QStringList choices(const QList<Port> &ports, QString *prefix);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    static QList<Port> availablePorts();

    QCompleter *m_completer = nullptr;
    QString m_prefix;
};

#endif // UI_COMPONENT_SERIALPORTEDITLINE_H
