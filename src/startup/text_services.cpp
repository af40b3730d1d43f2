#include "startup/text_services.h"

#include "platform/vb/vb_error.h"

#include <QByteArray>
#include <QFileInfo>

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <QStringList>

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

int32_t ForEachRegExpMatch(const QString& text, const QString& pattern,
                           const std::function<bool(const QStringList& groups)>& onMatch,
                           QString* description)
{
    return ForEachRegExpMatchAt(
        text, pattern, RegExpOptions(),
        [&onMatch](qsizetype, const QStringList& groups) { return onMatch(groups); }, description);
}

int32_t ForEachRegExpMatchAt(const QString& text, const QString& pattern, RegExpOptions options,
                             const std::function<bool(qsizetype start, const QStringList& groups)>& onMatch,
                             QString* description)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    const std::unique_ptr<pcre2_code_16, decltype(&pcre2_code_free_16)> code(
        pcre2_compile_16(Units(pattern), static_cast<PCRE2_SIZE>(pattern.size()),
                         (options.ignoreCase ? PCRE2_CASELESS : 0u) |
                             (options.multiline ? PCRE2_MULTILINE : 0u) | PCRE2_UTF,
                         &error, &offset, nullptr),
        pcre2_code_free_16);
    if (!code) {
        if (description) {
            PCRE2_UCHAR16 message[256];
            const int n = pcre2_get_error_message_16(error, message, 256);
            *description = QString::fromUtf16(reinterpret_cast<const char16_t*>(message), n > 0 ? n : 0);
        }
        return kRegExpBadPattern;
    }
    const std::unique_ptr<pcre2_match_context_16, decltype(&pcre2_match_context_free_16)> limits(
        pcre2_match_context_create_16(nullptr), pcre2_match_context_free_16);
    pcre2_set_match_limit_16(limits.get(), kRegExpMatchLimit);
    pcre2_set_depth_limit_16(limits.get(), kRegExpDepthLimit);
    pcre2_set_heap_limit_16(limits.get(), kRegExpHeapLimitKiB);
    const std::unique_ptr<pcre2_match_data_16, decltype(&pcre2_match_data_free_16)> data(
        pcre2_match_data_create_from_pattern_16(code.get(), nullptr), pcre2_match_data_free_16);
    uint32_t groups = 0;
    pcre2_pattern_info_16(code.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    const auto length = static_cast<PCRE2_SIZE>(text.size());
    PCRE2_SIZE start = 0;
    // The first call checks the whole text: lone surrogates are not UTF-16, and the check
    // refuses them instead of reading past them. Later calls need not check it again.
    uint32_t checked = 0;
    uint32_t retry = 0;
    for (;;) {
        const int rc =
            pcre2_match_16(code.get(), Units(text), length, start, checked | retry, data.get(), limits.get());
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(data.get());
        if (rc == PCRE2_ERROR_NOMATCH) {
            // After an empty match nothing longer starts there: go on one character later.
            if (retry == 0 || start >= length)
                return 0;
            start += text.at(static_cast<qsizetype>(start)).isHighSurrogate() && start + 1 < length ? 2 : 1;
            retry = 0;
            continue;
        }
        if (rc < 0) {
            if (description)
                *description =
                    QStringLiteral("The regular expression could not be matched (error %1)").arg(rc);
            return kRegExpPastLimits;
        }
        checked = PCRE2_NO_UTF_CHECK;
        QStringList texts;
        for (uint32_t g = 0; g <= groups; ++g) {
            const PCRE2_SIZE from = ovector[2 * g];
            texts << (static_cast<int>(g) >= rc || from == PCRE2_UNSET
                          ? QString()
                          : text.mid(static_cast<qsizetype>(from),
                                     static_cast<qsizetype>(ovector[2 * g + 1] - from)));
        }
        if (!onMatch(static_cast<qsizetype>(ovector[0]), texts))
            return 0;
        // A match that ends before it starts (\K in a look-ahead) would never move on.
        if (ovector[1] < ovector[0])
            return 0;
        retry = ovector[0] == ovector[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
        start = ovector[1];
    }
}

QString RegExpMatch(const QString& text, const QString& pattern)
{
    QString first;
    QString description;
    const int32_t error = ForEachRegExpMatch(
        text, pattern,
        [&first](const QStringList& groups) {
            first = groups.size() > 1 ? groups[1] : QStringLiteral("1");
            return false;
        },
        &description);
    if (error == kRegExpBadPattern)
        vb::RaiseError(5017, QStringLiteral("Syntax error in regular expression"));
    if (error != 0)
        vb::RaiseError(5020, description);
    return first;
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
