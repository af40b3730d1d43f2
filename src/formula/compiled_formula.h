#pragma once
// The compiled form of a numeric formula: a fixed-size token record, and its packed text form
// that calculated fields keep in their option string.
#include <QString>

#include <array>
#include <cstdint>

// Token values. Operands are 0..1000 (operand t reads Numbers[t + 1]); the rest are negative
// in their signed reading.
constexpr int16_t UnknownCharToken = -32768;
constexpr int16_t PlusToken = -32767;
constexpr int16_t MinusToken = -32766;
constexpr int16_t MulToken = -32765;
constexpr int16_t DivToken = -32764;
constexpr int16_t OpenToken = -32763;
constexpr int16_t CloseToken = -32762;
constexpr int16_t CommaToken = -32761;
constexpr int16_t ModToken = -32760;
constexpr int16_t FirstFunctionCode = -32701;
constexpr int16_t LastFunctionCode = -32500;

// Fixed table sizes: entries 0..257, of which 1..257 are used.
constexpr int FormulaSlots = 258;
constexpr int MaxFormulaTokens = 257;
constexpr int MaxFormulaNumbers = 257;

struct CompiledFormula {
    int16_t TokenCount = 0;
    std::array<int16_t, FormulaSlots> Tokens{};
    int16_t NumberCount = 0;
    std::array<double, FormulaSlots> Numbers{};
};

inline bool IsOperandToken(int t)
{
    return t >= 0 && t <= 1000;
}
inline bool IsOperatorToken(int t)
{
    return t == PlusToken || t == MinusToken || t == MulToken || t == DivToken || t == ModToken;
}
inline bool IsFunctionToken(int t)
{
    return t >= FirstFunctionCode && t <= LastFunctionCode;
}

// Packed form: counts, tokens and numbers little-endian, one character per byte (Latin-1, so
// that every byte value 0..255 comes back unchanged). Stored in databases: never change it.
QString PackFormula(const CompiledFormula& formula);
// A text shorter than its counts announce, or counts outside the fixed tables, gives an
// all-zero record: a damaged option string must not be read past its end.
CompiledFormula UnpackFormula(const QString& packed);

bool operator==(const CompiledFormula& a, const CompiledFormula& b);

// The value of a formula that is one number, or one number minus another; else the default.
QString ConstantFormulaText(const CompiledFormula& formula, const QString& defaultText);
