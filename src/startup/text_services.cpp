#include "startup/text_services.h"

#include "platform/vb/vb_error.h"

#include <QByteArray>
#include <QFileInfo>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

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

namespace {

// Bounds on one match, so that a pattern that backtracks without end on a long text stops
// with an error instead of taking the program with it.
constexpr uint32_t kRegExpMatchLimit = 10'000'000;
constexpr uint32_t kRegExpDepthLimit = 100'000;
constexpr uint32_t kRegExpHeapLimitKiB = 64 * 1024;

PCRE2_SPTR16 Units(const QString& text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text.utf16());
}

}  // namespace

QString RegExpMatch(const QString& text, const QString& pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::unique_ptr<pcre2_code_16, decltype(&pcre2_code_free_16)> code(
        pcre2_compile_16(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()),
                         PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_UTF, &error, &offset, nullptr),
        pcre2_code_free_16);
    if (!code)
        vb::RaiseError(5017, QStringLiteral("Syntax error in regular expression"));
    const std::unique_ptr<pcre2_match_context_16, decltype(&pcre2_match_context_free_16)> limits(
        pcre2_match_context_create_16(nullptr), pcre2_match_context_free_16);
    pcre2_set_match_limit_16(limits.get(), kRegExpMatchLimit);
    pcre2_set_depth_limit_16(limits.get(), kRegExpDepthLimit);
    pcre2_set_heap_limit_16(limits.get(), kRegExpHeapLimitKiB);
    const std::unique_ptr<pcre2_match_data_16, decltype(&pcre2_match_data_free_16)> data(
        pcre2_match_data_create_from_pattern_16(code.get(), nullptr), pcre2_match_data_free_16);
    // Lone surrogates are not UTF-16; the check refuses them instead of reading past them.
    const int rc = pcre2_match_16(code.get(), Units(text), static_cast<PCRE2_SIZE>(text.size()), 0, 0,
                                  data.get(), limits.get());
    if (rc == PCRE2_ERROR_NOMATCH)
        return QString();
    if (rc < 0)
        vb::RaiseError(5020,
                       QStringLiteral("The regular expression could not be matched (error %1)").arg(rc));
    uint32_t groups = 0;
    pcre2_pattern_info_16(code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    if (groups == 0)
        return QStringLiteral("1");
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
    if (rc < 2 || ovector[2] == PCRE2_UNSET)
        return QString();
    return text.mid(static_cast<qsizetype>(ovector[2]), static_cast<qsizetype>(ovector[3] - ovector[2]));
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
