/*
 * Converts between bytes and text in a named code page, with one process-wide ANSI code page as
 * the default and as the fallback for unavailable names. Each conversion first settles the name,
 * then takes either the built-in windows-1252 table or a Qt converter found through QtName. The
 * current setting lives in State(), which SetAnsiCodePage changes and the registered reset
 * restores.
 */
#include "platform/vb/vb_codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include "platform/vb/module_reset.h"

namespace vb {

namespace {

// 0x80..0x9F of windows-1252; the unassigned bytes keep their own value.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct CodePageState {
    QString ansi = QStringLiteral("windows-1252");
};

CodePageState& State()
{
    static CodePageState state;
    return state;
}

bool Is1252(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n == u"windows-1252" || n == u"cp1252" || n == u"1252" || n == u"ansi";
}

QString Decode1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = Windows1252ToChar(static_cast<unsigned char>(bytes[i]));
    return out;
}

// Copies a block of characters as their low bytes; true when any of them is outside plain
// Latin-1 (above 0xFF, or 0x80..0x9F, which windows-1252 maps otherwise). Written so that
// the compiler vectorises it: the pointers never alias.
constexpr qsizetype kEncodeBlock = 128;
bool CopyLatin1Block(const char16_t* __restrict src, char* __restrict dst)
{
    // Both flags gather over the whole block with no early exit, which keeps the loop free of
    // branches. The bytes are written even when the result is true, so the caller must then encode
    // the block again.
    char16_t high = 0, c1 = 0;
    for (qsizetype k = 0; k < kEncodeBlock; ++k) {
        const char16_t u = src[k];
        high |= u & 0xFF00;
        // The subtraction wraps in 16 bits, so one comparison tests the range 0x80..0x9F: 0x85
        // gives 5 and counts, 0x41 gives 0xFFC1 and does not.
        c1 |= char16_t(char16_t(u - 0x80) < 0x20);
        dst[k] = static_cast<char>(u);
    }
    return (high | c1) != 0;
}

void Encode1252Chars(const char16_t* src, char* dst, qsizetype n)
{
    for (qsizetype k = 0; k < n; ++k) {
        const int b = CharToWindows1252(QChar(src[k]));
        dst[k] = static_cast<char>(b < 0 ? '?' : b);
    }
}

QByteArray Encode1252(const QString& text)
{
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
    char* dst = out.data();
    // Most text maps to its own codes: a block is mapped character by character only where
    // it holds anything else.
    qsizetype i = 0;
    for (; i + kEncodeBlock <= n; i += kEncodeBlock)
        if (CopyLatin1Block(src + i, dst + i))
            Encode1252Chars(src + i, dst + i, kEncodeBlock);
    // Encodes the tail shorter than a block: of 300 characters the loop above takes 256 and this
    // call the last 44.
    Encode1252Chars(src + i, dst + i, n - i);
    return out;
}

// Gives the name Qt is asked for. A bare number is translated, so "1251" becomes "windows-1251"
// and "850" becomes "cp850"; other names are passed on trimmed.
QByteArray QtName(const QString& name)
{
    const QString n = name.trimmed();
    bool numeric = false;
    const int number = n.toInt(&numeric);
    if (numeric) {
        if (number == 65001)
            return "UTF-8";
        if (number >= 1250 && number <= 1258)
            return "windows-" + QByteArray::number(number);
        if (number == 28591)
            return "ISO-8859-1";
        return "cp" + QByteArray::number(number);
    }
    return n.toLatin1();
}

}  // namespace

QChar Windows1252ToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(k1252High[byte - 0x80]);
    return QChar(byte);
}

int CharToWindows1252(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // Characters in 0x80..0x9F are found here only where the table holds them as themselves: 0x81
    // gives byte 0x81, while 0x85 gives -1 because that byte stands for 0x2026.
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == u)
            return 0x80 + i;
    return -1;
}

QString AnsiCodePage()
{
    return State().ansi;
}

bool IsCodePageAvailable(const QString& name)
{
    if (Is1252(name))
        return true;
    QStringDecoder decoder(QtName(name).constData());
    return decoder.isValid();
}

bool SetAnsiCodePage(const QString& name)
{
    if (!IsCodePageAvailable(name))
        return false;
    // The aliases of windows-1252 are stored under one spelling, so AnsiCodePage() reports the
    // same name for "1252" and "ansi".
    State().ansi = Is1252(name) ? QStringLiteral("windows-1252") : name.trimmed();
    return true;
}

void ResetCodePageState()
{
    State() = CodePageState();
}

QString DecodeText(const QByteArray& bytes, const QString& codePage)
{
    const QString name = IsCodePageAvailable(codePage) ? codePage : State().ansi;
    if (Is1252(name))
        return Decode1252(bytes);
    QStringDecoder decoder(QtName(name).constData());
    return decoder.decode(bytes);
}

QByteArray EncodeText(const QString& text, const QString& codePage)
{
    const QString name = IsCodePageAvailable(codePage) ? codePage : State().ansi;
    if (Is1252(name))
        return Encode1252(text);
    // Qt's encoders write unmappable characters in their own way; go one
    // character at a time only when the fast path reports a failure.
    QStringEncoder encoder(QtName(name).constData(), QStringConverter::Flag::Stateless);
    QByteArray out = encoder.encode(text);
    if (!encoder.hasError())
        return out;
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair must reach the encoder whole, since neither half is a character by
        // itself. It yields one "?" when it cannot be encoded, and the index then skips its second
        // half.
        qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one(QtName(name).constData(), QStringConverter::Flag::Stateless);
        const QByteArray part = one.encode(QStringView(text).mid(i, n));
        out += one.hasError() ? QByteArray("?") : part;
        i += n - 1;
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    return DecodeText(bytes, State().ansi);
}

QByteArray ToAnsi(const QString& text)
{
    return EncodeText(text, State().ansi);
}

int AnsiByteOf(QChar ch)
{
    if (Is1252(State().ansi))
        return CharToWindows1252(ch);
    const QByteArray b = EncodeText(QString(ch), State().ansi);
    if (b.size() != 1)
        return -1;
    // EncodeText writes "?" for what the code page lacks, so that byte counts as a real answer
    // only for the question mark itself.
    if (b[0] == '?' && ch != u'?')
        return -1;
    return static_cast<unsigned char>(b[0]);
}

StreamDecoder::StreamDecoder(const QString& codePage)
{
    // The code page is settled here for the life of the decoder; a later SetAnsiCodePage does not
    // change a stream already begun.
    const QString name = IsCodePageAvailable(codePage) ? codePage : State().ansi;
    builtIn1252_ = Is1252(name);
    if (!builtIn1252_)
        decoder_ = QStringDecoder(QtName(name).constData());
}

QString StreamDecoder::Decode(QByteArrayView bytes)
{
    if (builtIn1252_)
        return Decode1252(bytes.toByteArray());
    // The same decoder object serves every piece, because it holds the unfinished bytes of a split
    // character between calls.
    return decoder_.decode(bytes);
}

}  // namespace vb

ZYM_REGISTER_RESET(kResetPlatform, vb::ResetCodePageState)
