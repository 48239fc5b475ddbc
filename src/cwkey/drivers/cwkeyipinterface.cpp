/*
 * Resolves the key's host name once, blocking, and keeps the first address found. When the lookup
 * fails or finds nothing, hostAddress stays null and addressValid stays false.
 */
#include "cwkey/drivers/cwkeyipinterface.h"

#include <QDebug>
#include <QHostInfo>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

CWKeyIPInterface::CWKeyIPInterface(const QString &hostname, const quint16 port)
    : port(port)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << hostname << port;

    const QHostInfo info = QHostInfo::fromName(hostname);
    if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty()) {
        hostAddress = info.addresses().constFirst();
        qCDebug(lcRuntime) << "Using IP address" << hostAddress;
        addressValid = true;
    }
}
