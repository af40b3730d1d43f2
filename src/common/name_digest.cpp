#include "common/name_digest.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_number.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The bytes of a name as windows-1252, whatever code page is set at the moment: a digest
// stored once must come out the same later. Characters outside it count as "?".
QByteArray NameBytes(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    for (QChar c : name) {
        const int b = vb::CharToWindows1252(c);
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

}  // namespace

QString HashNameBytes(const QString& name)
{
    // Each byte weighted by a position factor; the weights repeat every 16 positions, with the
    // round number added so that repeated blocks still differ.
    static constexpr uint64_t kWeights[16] = {1000003,  2000029,  3000073,  4000067,  5000011,  6000047,
                                              7000003,  8000009,  9000011,  10000019, 11000027, 12000017,
                                              13000027, 14000029, 15000017, 16000057};
    constexpr uint64_t kFold = 10000000000000ull;  // 10^13
    const QByteArray bytes = NameBytes(name.toLower());
    uint64_t sum = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const uint64_t b = static_cast<unsigned char>(bytes[i]);
        sum += b * kWeights[i % 16] + static_cast<uint64_t>(i / 16) * 7919 * b;
    }
    while (sum >= kFold)
        sum = sum / kFold + sum % kFold;
    QString digits = QString::number(sum);
    digits = digits.leftJustified(13, u'0');
    return ExtractNumber(digits, false);
}

QString HashNameDigits(const QString& name)
{
    const int length = static_cast<int>(name.size());
    double total = 0;
    for (int j = 0; j <= length / 8; ++j) {
        QString block = 8 * j + 9 <= length ? name.mid(8 * j, 8) : name.right(8);
        block = block.leftJustified(8, u' ').toLower();
        const QByteArray bytes = NameBytes(block);
        double value = 0;
        std::memcpy(&value, bytes.constData(), sizeof value);
        const QString t = vb::CStr(value);
        int e = 0;
        for (QChar c : t) {
            total = total + std::pow(10.0, e) * ((j + 1) * ValD(QString(c), false)) + j;
            if (IsDigitChar(c)) {
                ++e;
                if (e > 14)
                    e = 3;
            }
        }
    }
    QString t = vb::CStr(total);
    const int ePos = static_cast<int>(t.indexOf(u'E'));
    if (ePos >= 0)
        t = t.left(ePos);
    t = ExtractNumber(t, false);
    // The variable look-up tells the two digests apart by length (13 is the bytes digest), so
    // this one must never be 13 characters long.
    if (t.size() == 13)
        t += u'1';
    return t;
}
