/*
 * Turns passwords and other secrets into salted hashes and checks typed text against them. A
 * stored hash is text of four parts joined by $: scheme, rounds, salt and key. Because it carries
 * its own rounds and salt, changing PasswordHashRounds affects only new hashes and older ones
 * still match. The password functions lower the case and then use the secret functions, which keep
 * it.
 */
#include "engine/users/password_hash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>
#include "platform/vb/module_reset.h"

namespace {

constexpr int32_t kDefaultRounds = 120000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

int32_t g_rounds = kDefaultRounds;

// PBKDF2 with HMAC-SHA-256 (RFC 8018), written on Qt Core: Qt's own lives in Qt Network,
// which the program does not load at start.
QByteArray Derive(const QString& clear, const QByteArray& salt, int rounds)
{
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, clear.toUtf8());
    QByteArray key;
    // A SHA-256 result is 32 bytes, so one block already fills the key. A longer key would take
    // more blocks, each with its own number.
    for (quint32 block = 1; key.size() < kKeyBytes; ++block) {
        // The block number goes in as four bytes, highest first, as the standard requires; another
        // order would give different keys.
        const char index[4] = {static_cast<char>(block >> 24), static_cast<char>(block >> 16),
                               static_cast<char>(block >> 8), static_cast<char>(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, 4);
        QByteArray u = hmac.result();
        QByteArray sum = u;
        // Starts at 1 because the result above was the first round. Each later round hashes the
        // one before it and is folded into the sum.
        for (int i = 1; i < rounds; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype j = 0; j < sum.size(); ++j)
                sum[j] = static_cast<char>(sum[j] ^ u[j]);
        }
        key += sum;
    }
    return key.left(kKeyBytes);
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

// The rounds a stored hash asks for; 0 when they are not a number in range.
int StoredRounds(const QString& stored)
{
    bool ok = false;
    const int rounds = stored.section(QLatin1Char('$'), 1, 1).toInt(&ok);
    return ok && rounds > 0 && rounds <= kMaxPasswordHashRounds ? rounds : 0;
}

}  // namespace

int32_t& PasswordHashRounds()
{
    return g_rounds;
}
void ResetPasswordHashRounds()
{
    g_rounds = kDefaultRounds;
}

QString HashPassword(const QString& clear)
{
    // PasswordMatches lowers the typed text in the same way; changing one without the other would
    // make stored passwords fail.
    return HashSecret(clear.toLower());
}

QString HashSecret(const QString& clear)
{
    // An empty secret gets no hash, and SecretMatches likewise refuses empty typed text.
    if (clear.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, '\0');
    // The generator writes whole 32-bit words, so the salt length must be a multiple of four: 16
    // bytes are four words.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salt.data()),
                                         reinterpret_cast<quint32*>(salt.data() + salt.size()));
    const QByteArray key = Derive(clear, salt, g_rounds);
    return kScheme + QLatin1Char('$') + QString::number(g_rounds) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

bool IsPasswordHash(const QString& stored)
{
    // Base64 text contains no $, so exactly three separators mean four parts, and SecretMatches
    // can index parts 2 and 3.
    return stored.startsWith(kScheme + QLatin1Char('$')) && stored.count(QLatin1Char('$')) == 3;
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (!IsPasswordHash(stored))
        return stored.compare(typed, Qt::CaseInsensitive) == 0;
    return SecretMatches(stored, typed.toLower());
}

bool PasswordHashCostAcceptable(const QString& stored)
{
    if (!IsPasswordHash(stored))
        return true;
    // A cost that is no number at all only fails the login; a number above the ceiling is damage.
    bool ok = false;
    // Read as 64 bits so that a count too large for an int, such as 3000000000, is still seen as a
    // number above the ceiling and not as text that is no number.
    const qlonglong rounds = stored.section(QLatin1Char('$'), 1, 1).toLongLong(&ok);
    return !ok || rounds <= kMaxPasswordHashRounds;
}

bool SecretMatches(const QString& stored, const QString& typed)
{
    if (!IsPasswordHash(stored))
        return false;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int rounds = StoredRounds(stored);
    // Rounds that are unreadable, not positive or above the ceiling fail the match before any key
    // is derived.
    if (rounds <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    if (typed.isEmpty())
        return false;
    return SameBytes(Derive(typed, salt, rounds), key);
}

ZYM_REGISTER_RESET(kResetEngine, ResetPasswordHashRounds)
