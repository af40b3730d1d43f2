/*
 * Converts a CompiledFormula to its packed text and back, compares two formulas, and reads the
 * value of simple constant ones. PackFormula and UnpackFormula walk the same layout of two counts,
 * tokens, then numbers, so a change to one must be matched in the other. Table entry 0 is not
 * packed.
 */
#include "formula/compiled_formula.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cstring>

namespace {

void PutByte(QString& out, unsigned v)
{
    out.append(QChar(static_cast<char16_t>(v & 0xFF)));
}

void PutInt16(QString& out, int16_t v)
{
    // The unsigned copy keeps the shift free of sign bits: PlusToken, -32767 or 0x8001, is written
    // as bytes 01 and 80.
    const auto u = static_cast<uint16_t>(v);
    PutByte(out, u & 0xFF);
    PutByte(out, u >> 8);
}

// A packed text that went through the ANSI code page on its way (character-code texts of
// actions, older files) holds its bytes 0x80..0x9F as that page's characters ("€" for 0x80):
// read them back as their bytes. Any other character above 255 keeps its low byte.
unsigned ByteAt(const QString& s, int i)
{
    const QChar ch = s.at(i);
    if (ch.unicode() <= 0xFF)
        return ch.unicode();
    const int ansi = vb::AnsiByteOf(ch);
    return ansi >= 0 ? unsigned(ansi) : ch.unicode() & 0xFF;
}

int16_t Int16At(const QString& s, int i)
{
    // The cast restores the sign: bytes 01 and 80 give 0x8001, which is -32767 again.
    return static_cast<int16_t>(ByteAt(s, i) | (ByteAt(s, i + 1) << 8));
}

}  // namespace

QString PackFormula(const CompiledFormula& f)
{
    QString out;
    // Only the loops use the clamped counts. The counts themselves are written unchanged, so a
    // count outside the tables gives a text that UnpackFormula refuses.
    const int tokens = std::clamp<int>(f.TokenCount, 0, MaxFormulaTokens);
    const int numbers = std::clamp<int>(f.NumberCount, 0, MaxFormulaNumbers);
    // For "(5+3)" with 5 tokens and 2 numbers this is 4 + 10 + 16 = 30 characters.
    out.reserve(4 + 2 * tokens + 8 * numbers);
    PutInt16(out, f.TokenCount);
    PutInt16(out, f.NumberCount);
    for (int i = 1; i <= tokens; ++i)
        PutInt16(out, f.Tokens[i]);
    for (int i = 1; i <= numbers; ++i) {
        uint64_t bits;
        // Copying the bits keeps the number exact, and the shifts fix the byte order whatever the
        // machine's own order is.
        std::memcpy(&bits, &f.Numbers[i], sizeof bits);
        for (int b = 0; b < 8; ++b)
            PutByte(out, static_cast<unsigned>(bits >> (8 * b)));
    }
    return out;
}

CompiledFormula UnpackFormula(const QString& packed)
{
    CompiledFormula f;
    if (packed.size() < 4)
        return f;
    const int tokens = Int16At(packed, 0);
    const int numbers = Int16At(packed, 2);
    if (tokens < 0 || tokens > MaxFormulaTokens || numbers < 0 || numbers > MaxFormulaNumbers)
        return f;
    // Surplus characters after the last number are ignored.
    if (packed.size() < 4 + 2 * tokens + 8 * numbers)
        return f;
    f.TokenCount = static_cast<int16_t>(tokens);
    f.NumberCount = static_cast<int16_t>(numbers);
    int pos = 4;
    for (int i = 1; i <= tokens; ++i, pos += 2)
        f.Tokens[i] = Int16At(packed, pos);
    for (int i = 1; i <= numbers; ++i) {
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= static_cast<uint64_t>(ByteAt(packed, pos++)) << (8 * b);
        std::memcpy(&f.Numbers[i], &bits, sizeof bits);
    }
    return f;
}

// Compares the whole tables, including slots beyond the counts, so unused slots must stay zero.
// Numbers are compared by their bits: 0.0 and -0.0 differ.
bool operator==(const CompiledFormula& a, const CompiledFormula& b)
{
    return a.TokenCount == b.TokenCount && a.NumberCount == b.NumberCount && a.Tokens == b.Tokens &&
           std::memcmp(a.Numbers.data(), b.Numbers.data(), sizeof a.Numbers) == 0;
}

QString ConstantFormulaText(const CompiledFormula& f, const QString& defaultText)
{
    if (f.TokenCount == 3)
        return ExtractNumber(vb::CStr(f.Numbers[1]), false);
    // CheckFormula turns "-5" into "0-5", which compiles to the five tokens ( 0 - 1 ) and gives 0
    // - 5 = -5 here.
    if (f.TokenCount == 5 && f.Tokens[3] == MinusToken)
        return ExtractNumber(vb::CStr(f.Numbers[1] - f.Numbers[2]), false);
    return defaultText;
}
