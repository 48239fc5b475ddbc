#ifndef CORE_PASSWORDCIPHER_H
#define CORE_PASSWORDCIPHER_H

#include <QByteArray>
#include <QString>

// Seals a byte string under a passphrase the user types, and opens it again. The sealed form is
// the Base64 text of a "PMGR" container: a small header, PBKDF2-HMAC-SHA256 key derivation and
// AES-256-GCM. Stateless and reentrant; every failure is a false result with an empty output.
class PasswordCipher
{
public:
    // On success output holds the container text. An empty plaintext is refused.
    static bool encrypt(const QString &passphrase, const QByteArray &plaintext, QByteArray &output);
    // On success output holds the plaintext. Malformed containers are refused before any key is
    // derived; so are iteration counts outside [minIterations, maxIterations].
    static bool decrypt(const QString &passphrase, const QByteArray &containerText, QByteArray &output);

    static constexpr quint32 writeIterations = 300000;
    static constexpr quint32 minIterations = 10000;
    // A stored count near 2^32 would keep the key derivation busy for hours.
    static constexpr quint32 maxIterations = 10000000;

private:
    static bool kdf_pbkdf2_sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                  QByteArray &key);
    static bool aes_gcm_encrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext,
                                QByteArray &ciphertext, QByteArray &tag);
    static bool aes_gcm_decrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &ciphertext,
                                const QByteArray &tag, QByteArray &plaintext);
    static void cleanse(QByteArray &data);
};

#endif // CORE_PASSWORDCIPHER_H
