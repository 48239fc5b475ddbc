#ifndef UI_DXCLUSTERCREDENTIALS_H
#define UI_DXCLUSTERCREDENTIALS_H

#include <QList>
#include <QString>

// The cluster passwords as the credential registry sees them: one entry per server of the list,
// keyed "hostname:port", under the server's user name. No instances.
class DxClusterCredentials
{
public:
    // The user of a server string without "username@": the base callsign of the current station
    // profile in lower case, so that DL/W1ABC/P logs in, stores and forgets as "w1abc"; empty
    // without a valid station callsign.
    static QString defaultUser();

    // Replaces the registry's list of cluster secrets by those of the servers (invalid entries
    // and entries without a user are left out).
    static void refreshDescriptorCache(const QList<QString> &servers, const QString &defaultUser);
};

#endif // UI_DXCLUSTERCREDENTIALS_H
