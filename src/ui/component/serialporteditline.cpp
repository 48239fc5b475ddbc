/*
 * Offers the serial ports that are present as completions in a line edit, and opens the list each
 * time the line gains focus. The ports come from QSerialPortInfo or from a list given to the
 * constructor. choices() turns them into entries and a prefix, and focusInEvent() primes the
 * completer with that prefix.
 */
#include "ui/component/serialporteditline.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QSerialPortInfo>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.serialporteditline")

namespace {

const QString comPrefix = QStringLiteral("COM");

} // namespace

SerialPortEditLine::SerialPortEditLine(QWidget *parent)
    : SerialPortEditLine(availablePorts(), parent)
{
}

SerialPortEditLine::SerialPortEditLine(const QList<Port> &ports, QWidget *parent)
    : QLineEdit(parent)
{
    TUVO_TRACE_ENTRY;

    const QStringList entries = choices(ports, &m_prefix);
    qCDebug(lcRuntime) << "Offered ports" << entries;
    m_completer = new QCompleter(entries, this);
    m_completer->popup()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_completer->popup()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCompleter(m_completer);
}

QStringList SerialPortEditLine::choices(const QList<Port> &ports, QString *prefix)
{
    // One name starting with COM switches every entry to port names; otherwise each entry is a
    // system location, e.g. /dev/ttyUSB0.
    const bool comNames = std::any_of(ports.cbegin(), ports.cend(), [](const Port &port) {
        return port.portName.startsWith(comPrefix);
    });

    QStringList entries;
    for (const Port &port : ports)
        entries << (comNames ? port.portName : port.systemLocation);
    if (prefix)
        *prefix = comNames ? comPrefix : QString();
    return entries;
}

void SerialPortEditLine::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The prefix COM lists the COM entries; an empty prefix lists them all.
    m_completer->setCompletionPrefix(m_prefix);
    // A null rect opens the popup below the line edit.
    m_completer->complete(QRect());
}

QList<SerialPortEditLine::Port> SerialPortEditLine::availablePorts()
{
    QList<Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos)
        ports.append({info.portName(), info.systemLocation()});
    return ports;
}

#include "moc_serialporteditline.cpp"
