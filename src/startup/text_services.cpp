#include "startup/text_services.h"

#include <QByteArray>

QString ScrambleText(const QString& text, int16_t key)
{
    QString out = text;
    const char16_t k = static_cast<char16_t>(key);
    for (QChar& c : out) c = QChar(static_cast<char16_t>(c.unicode() ^ k));
    return out;
}

QString EncodeText(const QString& text)
{
    if (text.isEmpty()) return QString();
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString DecodeText(const QString& encoded)
{
    if (encoded.isEmpty()) return QString();
    const auto result = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return QString();
    QByteArray bytes = *result;
    // Very short encoded texts may carry a closing zero byte.
    if (bytes.size() <= 3 && !bytes.isEmpty() && bytes.back() == '\0') bytes.chop(1);
    return QString::fromUtf8(bytes);
}
