#ifndef DATA_DXSERVERSTRING_H
#define DATA_DXSERVERSTRING_H

#include <QString>

class QRegularExpression;

// One DX-cluster server entry, "[username@]hostname:port", parsed in the constructor. An entry
// that does not match, or whose port lies outside 1..65535, is invalid: empty user and host,
// port 7300, empty storage key.
class DxServerString
{
public:
    DxServerString(const QString &serverString, const QString &defaultUsername);

    QString getUsername() const { return m_username; }
    QString getHostname() const { return m_hostname; }
    int getPort() const { return m_port; }
    bool isValid() const { return m_valid; }

    // "hostname:port", the key of the server's password in the credential store; empty when
    // invalid.
    QString getPasswordStorageKey() const;

    static bool isValidServerString(const QString &serverString);
    // Validator pattern, case-insensitive.
    static QRegularExpression serverStringRegEx();

private:
    QString m_username;
    QString m_hostname;
    int m_port = 7300;
    bool m_valid = false;
};

#endif // DATA_DXSERVERSTRING_H
