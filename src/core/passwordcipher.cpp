/*
 * Seals a byte string under a passphrase and opens it again. Encrypting draws a random salt,
 * derives a 32-byte key from the passphrase's UTF-8 bytes with PBKDF2-HMAC-SHA256, draws a random
 * IV, encrypts with AES-256-GCM, and packs header, salt, IV, ciphertext and tag into one container
 * that is returned as Base64. Decrypting checks the header, reads the lengths and iteration count
 * stored in it, derives the key again and lets GCM's tag check reject a wrong passphrase or
 * altered bytes. Key and password buffers are overwritten with OPENSSL_cleanse once they are no
 * longer needed.
 */
#include "core/passwordcipher.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QtEndian>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.passwordcipher")

namespace {

// Container layout: magic, three format identifiers, salt/IV/tag lengths, one reserved byte,
// the 32-bit big-endian iteration count; then salt, IV, ciphertext and tag.
constexpr char magic[] = "PMGR";
// The literal also holds a terminating NUL, so only its first four bytes are written and compared.
constexpr int magicSize = 4;
// 4 magic + 3 format identifiers + 3 lengths + 1 reserved + 4 iteration bytes: the lengths sit at
// offsets 7 to 9 and the count at 11 to 14.
constexpr int headerSize = 15;
constexpr quint8 formatId = 1;
constexpr int saltSize = 16;
constexpr int ivSize = 12;
constexpr int tagSize = 16;
// 32 bytes is the key length AES-256 requires.
constexpr int keySize = 32;

// Reports only the earliest error in OpenSSL's queue for this thread; with an empty queue only the
// step name is logged.
void logOpensslError(const char *step)
{
    const unsigned long code = ERR_get_error();
    if (code == 0) {
        qCDebug(lcRuntime) << step << "failed";
        return;
    }
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof(buffer));
    qCDebug(lcRuntime) << step << "openssl:" << buffer;
}

// Owns an OpenSSL cipher context for one operation.
struct CipherContext
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext() = default;
    // Copying is deleted so that each context is freed exactly once, by the destructor of its one
    // owner.
    CipherContext(const CipherContext &) = delete;
    CipherContext &operator=(const CipherContext &) = delete;
};

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// Writable view for OpenSSL output; QByteArray::data() detaches shared storage, so the write never
// reaches other copies.
unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

// Prepares a new AES-256-GCM context (null when it could not be created) for one direction with
// the IV's length, key and IV; returns the name of the step that failed, or nullptr.
const char *initGcm(EVP_CIPHER_CTX *ctx, bool encrypt, const QByteArray &key, const QByteArray &iv)
{
    if (!ctx)
        return "EVP_CIPHER_CTX_new";
    // The cipher is chosen first with no key or IV, because the IV length must be set before the
    // IV itself is loaded.
    if (EVP_CipherInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) != 1)
        return encrypt ? "EncryptInit" : "DecryptInit";
    if (EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr) != 1)
        return "SET_IVLEN";
    // -1 keeps the direction chosen above.
    if (EVP_CipherInit_ex(ctx, nullptr, nullptr, bytes(key), bytes(iv), -1) != 1)
        return encrypt ? "EncryptInit key/iv" : "DecryptInit key/iv";
    return nullptr;
}

// On failure the buffer is emptied, so a caller never goes on with a partly filled value.
bool randomBytes(QByteArray &out, int size, const char *step)
{
    out.resize(size);
    if (RAND_bytes(bytes(out), size) != 1) {
        logOpensslError(step);
        out.clear();
        return false;
    }
    return true;
}

} // namespace

// Overwrites in place but keeps the size; callers that want an empty array clear it afterwards.
void PasswordCipher::cleanse(QByteArray &data)
{
    if (data.isEmpty())
        return;
    OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size()));
}

bool PasswordCipher::kdf_pbkdf2_sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                                       QByteArray &key)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Deriving key with" << iterations << "iterations";

    // The buffer must already hold keySize bytes, because PBKDF2 writes straight into it.
    key.resize(keySize);
    if (PKCS5_PBKDF2_HMAC(password.constData(), static_cast<int>(password.size()), bytes(salt),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), keySize, bytes(key))
        != 1) {
        logOpensslError("PKCS5_PBKDF2_HMAC");
        cleanse(key);
        key.clear();
        return false;
    }
    return true;
}

bool PasswordCipher::aes_gcm_encrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plaintext,
                                     QByteArray &ciphertext, QByteArray &tag)
{
    TUVO_TRACE_ENTRY;

    CipherContext c;
    const auto fail = [&](const char *step) {
        logOpensslError(step);
        cleanse(ciphertext);
        ciphertext.clear();
        cleanse(tag);
        tag.clear();
        return false;
    };

    if (const char *failedStep = initGcm(c.ctx, true, key, iv))
        return fail(failedStep);

    // GCM adds no padding, so the ciphertext is as long as the plaintext: 5 bytes in, 5 bytes out.
    ciphertext.resize(plaintext.size());
    int written = 0;
    if (EVP_EncryptUpdate(c.ctx, bytes(ciphertext), &written, bytes(plaintext),
                          static_cast<int>(plaintext.size()))
        != 1)
        return fail("EncryptUpdate");
    int finalWritten = 0;
    // GCM writes nothing here; the pointer only has to be valid.
    if (EVP_EncryptFinal_ex(c.ctx, bytes(ciphertext) + written, &finalWritten) != 1)
        return fail("EncryptFinal");
    ciphertext.resize(written + finalWritten);

    // The tag can only be read after the final call; it is tagSize (16) bytes long.
    tag.resize(tagSize);
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tagSize, bytes(tag)) != 1)
        return fail("GET_TAG");
    return true;
}

// The order matters: decrypt the data, set the expected tag, and only then call Final, which
// compares the tags. On any failure the plaintext is wiped, so bytes that failed the check are
// never returned.
bool PasswordCipher::aes_gcm_decrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &ciphertext,
                                     const QByteArray &tag, QByteArray &plaintext)
{
    TUVO_TRACE_ENTRY;

    CipherContext c;
    const auto fail = [&](const char *step) {
        logOpensslError(step);
        cleanse(plaintext);
        plaintext.clear();
        return false;
    };

    if (const char *failedStep = initGcm(c.ctx, false, key, iv))
        return fail(failedStep);

    plaintext.resize(ciphertext.size());
    int written = 0;
    if (EVP_DecryptUpdate(c.ctx, bytes(plaintext), &written, bytes(ciphertext),
                          static_cast<int>(ciphertext.size()))
        != 1)
        return fail("DecryptUpdate");
    // OpenSSL only reads the expected tag, but its interface takes a non-const pointer.
    QByteArray expectedTag = tag;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(expectedTag.size()),
                            bytes(expectedTag))
        != 1)
        return fail("SET_TAG");
    int finalWritten = 0;
    if (EVP_DecryptFinal_ex(c.ctx, bytes(plaintext) + written, &finalWritten) != 1)
        return fail("DecryptFinal (auth fail)");
    plaintext.resize(written + finalWritten);
    return true;
}

bool PasswordCipher::encrypt(const QString &passphrase, const QByteArray &plaintext, QByteArray &output)
{
    TUVO_TRACE_ENTRY;

    // Cleared first, so every false return leaves output empty.
    output.clear();
    if (plaintext.isEmpty())
        return false;

    QByteArray password = passphrase.toUtf8();
    QByteArray key;
    // Called on every exit once the password copy exists, so neither the password nor the key
    // outlives the call.
    const auto wipe = [&] {
        cleanse(password);
        cleanse(key);
    };

    QByteArray salt;
    if (!randomBytes(salt, saltSize, "RAND salt")) {
        wipe();
        return false;
    }
    if (!kdf_pbkdf2_sha256(password, salt, static_cast<int>(writeIterations), key)) {
        wipe();
        return false;
    }
    QByteArray iv;
    if (!randomBytes(iv, ivSize, "RAND iv")) {
        wipe();
        return false;
    }
    QByteArray ciphertext;
    QByteArray tag;
    if (!aes_gcm_encrypt(key, iv, plaintext, ciphertext, tag)) {
        wipe();
        return false;
    }
    // Only the secrets are wiped here; the salt and IV are stored openly in the container.
    wipe();

    QByteArray container;
    // Example: a 5-byte plaintext gives 15 + 16 + 12 + 5 + 16 = 64 bytes, which is 88 Base64
    // characters.
    container.reserve(headerSize + saltSize + ivSize + ciphertext.size() + tagSize);
    container.append(magic, magicSize);
    container.append(char(formatId)).append(char(formatId)).append(char(formatId));
    // The lengths are stored so that decrypt takes them from the header instead of the constants.
    container.append(char(saltSize)).append(char(ivSize)).append(char(tagSize));
    container.append(char(0));
    char count[4];
    // 300000 is stored as the bytes 00 04 93 E0 at offsets 11 to 14.
    qToBigEndian<quint32>(writeIterations, count);
    container.append(count, sizeof(count));
    container.append(salt).append(iv).append(ciphertext).append(tag);

    output = container.toBase64();
    return true;
}

bool PasswordCipher::decrypt(const QString &passphrase, const QByteArray &containerText, QByteArray &output)
{
    TUVO_TRACE_ENTRY;

    output.clear();
    const QByteArray container = QByteArray::fromBase64(containerText);
    if (container.size() < headerSize || !container.startsWith(QByteArrayView(magic, magicSize)))
        return false;

    const auto *header = bytes(container);
    // Read as unsigned bytes, so each stored length lies between 0 and 255.
    if (header[4] != formatId || header[5] != formatId || header[6] != formatId)
        return false;
    const int saltLen = header[7];
    const int ivLen = header[8];
    const int tagLen = header[9];
    if (saltLen == 0 || ivLen == 0 || tagLen == 0)
        return false;
    const quint32 iterations = qFromBigEndian<quint32>(header + 11);
    // Checked before any key is derived, so a stored count can neither make derivation very slow
    // nor weaken it.
    if (iterations < minIterations || iterations > maxIterations)
        return false;

    const qsizetype bodySize = container.size() - headerSize;
    if (bodySize < saltLen + ivLen)
        return false;
    // For the 64-byte example: body 64 - 15 = 49, and ciphertext 49 - 16 - 12 - 16 = 5. Less than
    // one byte is refused, just as encrypt refuses an empty plaintext.
    const qsizetype ciphertextLen = bodySize - saltLen - ivLen - tagLen;
    if (ciphertextLen < 1)
        return false;

    const QByteArray salt = container.mid(headerSize, saltLen);
    const QByteArray iv = container.mid(headerSize + saltLen, ivLen);
    const QByteArray ciphertext = container.mid(headerSize + saltLen + ivLen, ciphertextLen);
    // The tag is always the last tagLen bytes of the container.
    const QByteArray tag = container.right(tagLen);

    QByteArray password = passphrase.toUtf8();
    QByteArray key;
    // On failure the KDF has already wiped the key, so only the password is left to wipe.
    if (!kdf_pbkdf2_sha256(password, salt, static_cast<int>(iterations), key)) {
        cleanse(password);
        return false;
    }
    const bool ok = aes_gcm_decrypt(key, iv, ciphertext, tag, output);
    cleanse(key);
    cleanse(password);
    if (!ok) {
        output.clear();
        return false;
    }
    return true;
}
