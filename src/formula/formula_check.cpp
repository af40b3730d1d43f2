/*
 * Takes a formula text through stages that each depend on the one before: strip blanks and test
 * characters, check the order of neighbours, put a 0 before a leading minus, compile, then
 * evaluate in check-only mode. The first stage to find a fault decides the result.
 */
#include "formula/formula_check.h"

#include "formula/formula_eval.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"
#include "common/number_text.h"

namespace {

const QString kAllowed =
    QStringLiteral("qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890+-*/().,%");

// Gives a null character outside the text, so the order rules can look at both neighbours without
// testing for the ends.
QChar At(const QString& s, int i)
{
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

// The order checks; returns the fault number, or -1 when the text passes.
int OrderFault(const QString& s)
{
    int depth = 0;
    int points = 0;
    const int n = s.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i], prev = At(s, i - 1), next = At(s, i + 1);
        if (c == u'(')
            ++depth;
        // Stops as soon as a ")" has no partner: "1)+(2" has equal counts but fails at its second
        // character.
        if (c == u')' && --depth < 0)
            return 2;
        if (IsNameChar(c) && next != u'(' && !IsNameChar(next))
            return 3;
        if ((IsDigitChar(c) || c == u'.') && next == u'(')
            return 4;
        // Two operators in a row are refused, so "2*-3" must be written "2*(-3)". A minus at the
        // start passes, as CheckFormula rewrites it later.
        if ((IsOperatorChar(c) && (i == n - 1 || IsOperatorChar(prev))) ||
            (i == 0 && (c == u'+' || c == u'/' || c == u'*')))
            return 5;
        if ((c == u')' && IsOperatorChar(prev)) || (c == u'(' && IsOperatorChar(next) && next != u'-'))
            return 6;
        if (c == u')' && (IsDigitChar(next) || IsNameChar(next)))
            return 7;
        // Empty parentheses are accepted only after a name, as in a call without arguments.
        if ((c == u'(' && next == u')' && !IsNameChar(prev)) || (c == u')' && next == u'('))
            return 8;
        if (c == u'.' && !(IsDigitChar(prev) && IsDigitChar(next)))
            return 9;
        // Any other character ends the number, so points are counted per number: "1.2+3.4" passes,
        // "1.2.3" gives 10.
        if (!IsDigitChar(c) && c != u'.')
            points = 0;
        if (c == u'.' && ++points == 2)
            return 10;
    }
    return depth != 0 ? 11 : -1;
}

}  // namespace

NamedLong CheckFormula(const QString& text, CompiledFormula& formula)
{
    NamedLong result;
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        // A tab is not dropped, so it is refused as a character outside kAllowed.
        if (c == u' ' || c == u'\r' || c == u'\n')
            continue;
        s += c;
        if (!kAllowed.contains(c)) {
            result.Number = 1;
            result.Text = GetText(1155, 1) + c;
            return result;
        }
    }
    const int fault = OrderFault(s);
    if (fault >= 0) {
        result.Number = static_cast<int16_t>(fault);
        result.Text = GetText(1155, 2);
        return result;
    }
    // A minus that follows neither a digit nor ")" subtracts from 0.
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != u'-')
            continue;
        const QChar prev = At(s, i - 1);
        if (!IsDigitChar(prev) && prev != u')') {
            // "5*(-3)" becomes "5*(0-3)". The order check has already refused a minus after
            // another operator.
            s.insert(i, u'0');
            ++i;
        }
    }
    CompileFormula(s, formula, result);
    // The compiler writes a number only for a fault. The formula is already filled in when the
    // check-only run fails, so callers must judge by the returned result.
    if (result.Number == -1) {
        FormulaContext check;
        check.CheckOnly = true;
        check.Error = NamedLong{};
        EvaluateFormula(check, formula);
        result = check.Error;
    }
    return result;
}
