/*
 * Packs texts into separator-joined strings and reads them back. EncodeCharCodes and
 * DecodeCharCodes are a pair: both must use the same ANSI code page for codes up to 255, while
 * larger codes are plain UTF-16 units.
 */
#include "startup/char_codes.h"

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

int16_t FindInSemicolonList(const QString& list, const QString& word)
{
    if (list.isEmpty())
        return -1;
    const QString lower = word.toLower();
    const QStringList items = list.split(QLatin1Char(';'));
    // Empty items count as positions: "b" in "a;;b" is at 2. The first of several equal items
    // wins, and the search stops at 32767, the largest position the result can hold.
    for (int i = 0; i < items.size() && i <= 32767; ++i)
        if (items.at(i).toLower() == lower)
            return int16_t(i);
    return -1;
}

QString EncodeCharCodes(const QString& text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (QChar ch : text) {
        if (!out.isEmpty())
            out.append(QLatin1Char(':'));
        const int byte = vb::AnsiByteOf(ch);
        out.append(QString::number(byte >= 0 ? byte : int(ch.unicode())));
    }
    return out;
}

QString DecodeCharCodes(const QString& codeText)
{
    if (codeText.isEmpty())
        return QString();
    const QStringList parts = codeText.split(QLatin1Char(':'));
    QString out;
    out.reserve(parts.size());
    for (const QString& part : parts) {
        double number = 0;
        try {
            number = vb::Val(part);
        } catch (const vb::VbError&) {
            vb::RaiseError(vb::kErrInvalidCall);
        }
        const double code = vb::RoundHalfEven(number);
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(code >= 0 && code <= 65535))
            vb::RaiseError(vb::kErrInvalidCall);
        if (code <= 255)
            out.append(vb::FromAnsi(QByteArray(1, char(int(code)))));
        else
            out.append(QChar(char16_t(int(code))));
    }
    return out;
}

void AddToLists(QStringList& names, QStringList& ids, QStringList& extras, int32_t& count,
                const QString& name, const QString& id, const QString& extra)
{
    // All three lists are checked before the first write, so an error leaves them and count
    // unchanged.
    if (count < 0 || count >= names.size() || count >= ids.size() || count >= extras.size())
        vb::RaiseError(vb::kErrSubscript);
    names[count] = name;
    ids[count] = id;
    extras[count] = extra;
    ++count;
}
