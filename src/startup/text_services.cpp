#include "startup/text_services.h"

#include "platform/vb/vb_error.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>

QString ScrambleText(const QString& text, int16_t key)
{
    QString out = text;
    const char16_t k = static_cast<char16_t>(key);
    for (QChar& c : out)
        c = QChar(static_cast<char16_t>(c.unicode() ^ k));
    return out;
}

QString EncodeText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString DecodeText(const QString& encoded)
{
    if (encoded.isEmpty())
        return QString();
    const auto result =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return QString();
    QByteArray bytes = *result;
    // Very short encoded texts may carry a closing zero byte.
    if (bytes.size() <= 3 && !bytes.isEmpty() && bytes.back() == '\0')
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

QString RegExpMatch(const QString& text, const QString& pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::MultilineOption);
    if (!re.isValid())
        vb::RaiseError(5017, QStringLiteral("Syntax error in regular expression"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QString();
    return re.captureCount() > 0 ? m.captured(1) : m.captured(0);
}

QString MakeFreeFileName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    // The extension is looked for in the file name only: a dot in a folder name is no extension.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        dot = -1;
    const QString ext = dot < 0 ? QString() : path.mid(dot);
    QString name = dot < 0 ? path : path.left(dot);
    while (name.size() > slash + 1 && name.back().isDigit() && name.back().unicode() < 128)
        name.chop(1);
    for (qint64 n = 0;; ++n) {
        const QString candidate = name + (n == 0 ? QString() : QString::number(n)) + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
