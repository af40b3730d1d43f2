#include "engine/records/math_value.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "platform/vb/vb_number.h"

namespace {

const QString& MathMark()
{
    static const QString mark = QChar(8) + QStringLiteral("*math:");
    return mark;
}

const QString& OptMark()
{
    static const QString mark = QStringLiteral("*opt:");
    return mark;
}

// The position just after Chr(8) "*math:" (which is 8 in the 1-based count).
constexpr int kFormulaStart = 7;

}  // namespace

bool IsMathField(const QString& value)
{
    return value.contains(MathMark()) && value.contains(OptMark());
}

QString MakeMathValue(const QString& formulaText, const CompiledFormula& compiled)
{
    return MathMark() + formulaText + OptMark() + PackFormula(compiled);
}

QString GetMathSourceText(const QString& value)
{
    if (IsMathField(value)) {
        const int opt = value.indexOf(OptMark());
        return opt > kFormulaStart ? value.mid(kFormulaStart, opt - kFormulaStart) : QString();
    }
    // Val reads the leading number with a full stop as separator, whatever the locale.
    return ExtractNumber(vb::CStr(vb::Val(value)), false);
}

CompiledFormula GetFieldMath(const QString& value)
{
    if (IsMathField(value))
        return UnpackFormula(value.mid(value.indexOf(OptMark()) + OptMark().size()));
    CompiledFormula f;
    f.TokenCount = 1;
    f.Tokens[1] = 0;  // operand 0 reads Numbers[1]
    f.NumberCount = 1;
    f.Numbers[1] = ValD(value);
    return f;
}
