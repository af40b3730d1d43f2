#include "formula/compiled_formula.h"

#include "startup/char_codes.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

QByteArray Bytes(const QString& packed)
{
    QByteArray out;
    for (QChar c : packed) {
        EXPECT_LE(c.unicode(), 255);
        out.append(static_cast<char>(c.unicode()));
    }
    return out;
}

// Stored formulas live in databases: this layout must never change.
TEST(PackFormula, PinsTheStoredByteLayout)
{
    CompiledFormula f;
    f.TokenCount = 3;
    f.Tokens[1] = OpenToken;  // 0x8005
    f.Tokens[2] = 0;
    f.Tokens[3] = CloseToken;  // 0x8006
    f.NumberCount = 1;
    f.Numbers[1] = 2.5;  // 0x4004000000000000
    const QByteArray expected = QByteArray::fromHex("0300"
                                                    "0100"
                                                    "0580"
                                                    "0000"
                                                    "0680"
                                                    "0000000000000440");
    EXPECT_EQ(Bytes(PackFormula(f)).toHex(), expected.toHex());
}

TEST(PackFormula, RoundTripsEveryByteValue)
{
    // Tokens and numbers built so that the packed text holds each byte value 0..255.
    CompiledFormula f;
    f.TokenCount = 128;
    for (int i = 1; i <= 128; ++i) {
        const int lo = (2 * (i - 1)) & 0xFF, hi = (2 * (i - 1) + 1) & 0xFF;
        f.Tokens[i] = static_cast<int16_t>(lo | (hi << 8));
    }
    f.NumberCount = 32;
    for (int i = 1; i <= 32; ++i) {
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<uint64_t>(((i - 1) * 8 + b) & 0xFF) << (8 * b);
        std::memcpy(&f.Numbers[i], &bits, sizeof bits);
    }
    const QString packed = PackFormula(f);
    ASSERT_EQ(packed.size(), 4 + 2 * 128 + 8 * 32);
    QByteArray seen = Bytes(packed).mid(4);
    for (int v = 0; v < 256; ++v)
        EXPECT_TRUE(seen.contains(static_cast<char>(v))) << v;
    const CompiledFormula back = UnpackFormula(packed);
    EXPECT_TRUE(back == f);
    // Entries beyond the counts are not stored and come back zero.
    EXPECT_EQ(back.Tokens[129], 0);
    EXPECT_EQ(back.Numbers[33], 0.0);
}

// Actions carry compiled formulas as character-code texts, which read codes up to 255 through
// the ANSI code page: bytes 0x80..0x9F come back as other characters and must still unpack.
TEST(UnpackFormula, SurvivesTheCharacterCodeTextOfActions)
{
    CompiledFormula f;
    f.TokenCount = 32;
    for (int i = 1; i <= 32; ++i)
        f.Tokens[i] = static_cast<int16_t>((0x80 + i - 1) | ((0x9F - (i - 1)) << 8));
    f.NumberCount = 4;
    for (int i = 1; i <= 4; ++i) {
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<uint64_t>(0x80 + (i - 1) * 8 + b) << (8 * b);
        std::memcpy(&f.Numbers[i], &bits, sizeof bits);
    }
    const QString packed = PackFormula(f);
    const QString travelled = DecodeCharCodes(EncodeCharCodes(packed));
    EXPECT_TRUE(travelled.contains(QChar(0x20AC)));  // the trip really transcodes
    EXPECT_TRUE(UnpackFormula(travelled) == f);
}

TEST(UnpackFormula, RefusesWhatDoesNotFit)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"shorter than its counts", QByteArray::fromHex("0300010005800000")},
        {"negative token count", QByteArray::fromHex("ffff0000")},
        {"more tokens than the table holds", QByteArray::fromHex("0201") + QByteArray(2000, 0)},
    };
    for (const Case& c : cases) {
        QString packed;
        for (char b : c.bytes)
            packed.append(QChar(static_cast<unsigned char>(b)));
        const CompiledFormula f = UnpackFormula(packed);
        EXPECT_EQ(f.TokenCount, 0) << c.name;
        EXPECT_EQ(f.NumberCount, 0) << c.name;
    }
}

}  // namespace
