/*
 * Holds the fixed texts for serial flow control, parity and DTR/RTS line states, each defined once
 * so every use compares against the same string. The class has no state of its own; the constants
 * are static members.
 */
#include "data/serialport.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.serialport")

const QString SerialPort::SERIAL_FLOWCONTROL_NONE = QStringLiteral("none");
const QString SerialPort::SERIAL_FLOWCONTROL_HARDWARE = QStringLiteral("hardware");
const QString SerialPort::SERIAL_FLOWCONTROL_SOFTWARE = QStringLiteral("software");

const QString SerialPort::SERIAL_PARITY_NO = QStringLiteral("no");
const QString SerialPort::SERIAL_PARITY_EVEN = QStringLiteral("even");
const QString SerialPort::SERIAL_PARITY_ODD = QStringLiteral("odd");
const QString SerialPort::SERIAL_PARITY_MARK = QStringLiteral("mark");
const QString SerialPort::SERIAL_PARITY_SPACE = QStringLiteral("space");

const QString SerialPort::SERIAL_SIGNAL_NONE = QStringLiteral("none");
const QString SerialPort::SERIAL_SIGNAL_HIGH = QStringLiteral("high");
const QString SerialPort::SERIAL_SIGNAL_LOW = QStringLiteral("low");

// The object holds no data; the constants need no instance.
SerialPort::SerialPort(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

#include "moc_serialport.cpp"
