/*
 * Turns a secret into text that needs the user's key file to be opened again. SealSecret gets the
 * key from UserKey, encrypts with Crypt and stores nonce, sealed bytes and tag as Base64 behind a
 * prefix. OpenSealedSecret cuts the same three pieces apart and recomputes the tag before it
 * decrypts. The mail settings functions apply this to the one password parameter and leave the
 * rest of the text alone.
 */
#include "engine/users/secret_store.h"

#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "startup/known_folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSealed = QStringLiteral("sealed:");
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 16;
constexpr int kTagBytes = 32;

QByteArray RandomBytes(int n)
{
    // The buffer is filled as 32-bit words, so n must be a multiple of 4, as 32 and 16 are.
    QByteArray out(n, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(out.data()),
                                         reinterpret_cast<quint32*>(out.data() + out.size()));
    return out;
}

QByteArray Mac(const QByteArray& key, const QByteArray& data)
{
    return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

// The user's key; made and kept (readable by its user only) when there is none and make is set.
QByteArray UserKey(bool make)
{
    const QString path = SecretKeyPath();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        if (key.size() == kKeyBytes)
            return key;
        return QByteArray();  // a damaged key is not replaced: what it sealed would be lost
    }
    if (!make)
        return QByteArray();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray key = RandomBytes(kKeyBytes);
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL lets just one of two programs running together create the file, so neither overwrites
    // a key the other may already have sealed with.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return UserKey(false);  // another copy of the program made it meanwhile
    const bool ok = ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    // A key written in part would fail the length test above at every later read, so the file is
    // removed and the next seal can make a new one.
    if (!ok) {
        ::unlink(name.constData());
        return QByteArray();
    }
    return key;
}

// A keystream of HMAC-SHA-256 blocks over the nonce and a counter, XORed over the bytes.
QByteArray Crypt(const QByteArray& key, const QByteArray& nonce, const QByteArray& data)
{
    // Encryption and tag work with different keys, both derived from the one stored key.
    const QByteArray encKey = Mac(key, "seal-enc");
    QByteArray out = data;
    for (qsizetype at = 0, block = 0; at < out.size(); ++block) {
        // Each block gives 32 bytes: a secret of 40 bytes takes all of block 0 and the first 8
        // bytes of block 1. XOR undoes itself, so the same function seals and opens.
        const QByteArray stream = Mac(encKey, nonce + QByteArray::number(block));
        for (qsizetype i = 0; i < stream.size() && at < out.size(); ++i, ++at)
            out[at] = static_cast<char>(out[at] ^ stream[i]);
    }
    return out;
}

QByteArray Tag(const QByteArray& key, const QByteArray& nonce, const QByteArray& sealed)
{
    // The nonce is covered too, so a change to it fails the comparison just as a change to the
    // sealed bytes does.
    return Mac(Mac(key, "seal-mac"), nonce + sealed);
}

// Same time whatever the first differing byte.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString DefaultKeyPath()
{
    return QDir::cleanPath(GetSpecialFolder(26) + QStringLiteral("/zym/secret.key"));
}

}  // namespace

QString& SecretKeyPath()
{
    static QString path = DefaultKeyPath();
    return path;
}

void ResetSecretKeyPath()
{
    SecretKeyPath() = DefaultKeyPath();
}
ZYM_REGISTER_RESET(kResetEngine, ResetSecretKeyPath)

QString SealSecret(const QString& clear)
{
    if (clear.isEmpty())
        return QString();
    const QByteArray key = UserKey(true);
    if (key.isEmpty())
        return QString();  // nothing kept rather than the secret in clear
    const QByteArray nonce = RandomBytes(kNonceBytes);
    const QByteArray sealed = Crypt(key, nonce, clear.toUtf8());
    // The order is fixed, since opening cuts by length: a 5-byte secret gives 16 + 5 + 32 = 53
    // bytes, 72 Base64 characters after the prefix.
    return kSealed + QString::fromLatin1((nonce + sealed + Tag(key, nonce, sealed)).toBase64());
}

bool IsSealedSecret(const QString& stored)
{
    // Tests the prefix only; the text behind it may still fail to open.
    return stored.startsWith(kSealed);
}

bool OpenSealedSecret(const QString& stored, QString& clear)
{
    clear.clear();
    if (!IsSealedSecret(stored))
        return false;
    const QByteArray bytes = QByteArray::fromBase64(stored.mid(kSealed.size()).toLatin1());
    // Below 48 bytes nonce and tag would overlap, and the length of the middle piece would be
    // negative.
    if (bytes.size() < kNonceBytes + kTagBytes)
        return false;
    const QByteArray key = UserKey(false);
    if (key.isEmpty())
        return false;
    const QByteArray nonce = bytes.left(kNonceBytes);
    const QByteArray sealed = bytes.mid(kNonceBytes, bytes.size() - kNonceBytes - kTagBytes);
    if (!SameBytes(Tag(key, nonce, sealed), bytes.right(kTagBytes)))
        return false;
    clear = QString::fromUtf8(Crypt(key, nonce, sealed));
    return true;
}

QString SealedMailSettings(const QString& settings)
{
    const QString key = QString::fromLatin1(kSmtpPasswordKey);
    const QString pass = GetPar(settings, key);
    // A sealed password must not be sealed again: opening it once would give back the sealed text,
    // not the password.
    if (pass.isEmpty() || IsSealedSecret(pass) || pass.startsWith(QLatin1String("keyring:")))
        return settings;
    QString out = settings;
    SetPar(out, key, SealSecret(pass));
    return out;
}

QString MailSettingsWithoutPassword(const QString& settings)
{
    const QString key = QString::fromLatin1(kSmtpPasswordKey);
    const QString pass = GetPar(settings, key);
    // A keyring reference names the secret without holding it: a client asks its own keyring.
    if (pass.isEmpty() || pass.startsWith(QLatin1String("keyring:")))
        return settings;
    QString out = settings;
    SetPar(out, key, QString());
    return out;
}
