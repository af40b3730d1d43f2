/*
 * Translates a formula text into tokens and a number table in one pass from left to right. Letters
 * and digits collect in a pending text until another character arrives; that character first turns
 * the pending text into a token and then adds its own. Some faults stop the pass and empty the
 * formula, while others only fill in the error and let it continue, so a formula may be handed
 * over together with an error.
 */
#include "formula/formula_compiler.h"

#include "formula/function_table.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"
#include "common/number_text.h"

namespace {

enum class Pending { None, Name, Number };

struct Compiler {
    CompiledFormula f;
    NamedLong& error;
    bool overflow = false;

    // Appends one token; a formula that does not fit the fixed table is refused.
    bool Append(int16_t token)
    {
        // TokenCount is also the index of the last token, because slot 0 stays unused. The limit
        // of 257 includes the two parentheses added around the text.
        if (f.TokenCount >= MaxFormulaTokens) {
            overflow = true;
            return false;
        }
        f.Tokens[++f.TokenCount] = token;
        return true;
    }
    // The 0 for an empty list equals operand token 0, so it never matches the negative tokens it
    // is compared with.
    int16_t Last() const { return f.TokenCount > 0 ? f.Tokens[f.TokenCount] : 0; }
    int16_t BeforeLast() const { return f.TokenCount > 1 ? f.Tokens[f.TokenCount - 1] : 0; }
};

}  // namespace

void CompileFormula(const QString& text, CompiledFormula& formula, NamedLong& error)
{
    // The added ")" forces a name or number at the end of the text to be processed. An empty text
    // compiles as "(0)".
    const QString s =
        QStringLiteral("(") + (text.isEmpty() ? QStringLiteral("0") : text) + QStringLiteral(")");
    Compiler c{CompiledFormula{}, error};
    QString pending;
    Pending state = Pending::None;
    bool stopped = false;

    auto commaError = [&](int i) {  // i: 1-based position of the "," or ")"
        error.Number = 1;
        error.Text = ReplaceStar(GetText(1156, 0), SafeMid(s, 2, i));
        stopped = true;
    };

    for (int pos = 0; pos < s.size() && !stopped && !c.overflow; ++pos) {
        const QChar ch = s[pos];
        if (IsNameChar(ch)) {
            pending += ch;
            state = Pending::Name;
            continue;
        }
        if (IsDigitChar(ch) || ch == u'.') {
            pending += ch;
            state = Pending::Number;
            continue;
        }
        if (state == Pending::Name) {
            const int16_t code = FindFunctionCode(pending);
            if (code != 0) {
                c.Append(code);
            } else {
                error.Number = 12;
                error.Text = GetText(1155, 0) + pending;
                // The 0 stands as an operand in the name's place, and the pass goes on.
                c.Append(0);  // the slot is counted all the same
            }
        } else if (state == Pending::Number) {
            if (!IsValidNumberText(pending)) {
                error.Number = 1;
                error.Text = ReplaceStar(GetText(1156, 1), pending);
                stopped = true;
                break;
            }
            // Tested before the count rises, so Numbers is not written beyond slot 257.
            if (c.f.NumberCount >= MaxFormulaNumbers) {
                c.overflow = true;
                break;
            }
            ++c.f.NumberCount;
            c.f.Numbers[c.f.NumberCount] = ValD(pending, false);
            // The token is one less than the slot: in "5+3", 5 goes to Numbers[1] as token 0 and 3
            // to Numbers[2] as token 1. Equal numbers are not merged.
            c.Append(static_cast<int16_t>(c.f.NumberCount - 1));
        }
        pending.clear();
        state = Pending::None;
        // Adding the name or number may have filled the table, so the current character must not
        // be processed.
        if (c.overflow)
            break;

        const int i = pos + 1;
        switch (ch.unicode()) {
        case u'+': {
            const int16_t before = c.Last();
            c.Append(PlusToken);
            // Operands are 0 or above, so a plus passes after an operand or ")" and is a fault
            // after "(", a comma, an operator or a function.
            if (before != CloseToken && before < 0) {
                error.Number = 1;
                error.Text = GetText(1155, 2);
            }
            break;
        }
        case u'-':
            c.Append(MinusToken);
            break;
        case u'*':
            c.Append(MulToken);
            break;
        case u'/':
            c.Append(DivToken);
            break;
        case u'%':
            c.Append(ModToken);
            break;
        case u'(':
            c.Append(OpenToken);
            break;
        case u')': {
            // Both tokens are read before Append, which would shift what Last and BeforeLast
            // return.
            const int16_t before = c.Last();
            const int16_t beforeOpen = c.BeforeLast();
            const int countBefore = c.f.TokenCount;
            if (!c.Append(CloseToken))
                break;
            // Handles "()": two earlier tokens are needed for something to stand before the "(".
            // If that is a function with required arguments, the error names it, but the pass
            // continues.
            if (before == OpenToken && countBefore >= 2) {
                if (beforeOpen > FirstFunctionCode && IsFunctionToken(beforeOpen) &&
                    FunctionEntry(beforeOpen).MinArgs > 0) {
                    error.Number = 1;
                    error.Text = GetText(1155, 4) + FunctionEntry(beforeOpen).Name;
                }
            } else if (before == CommaToken) {
                // A comma directly before ")" leaves an argument empty, as in "f(1,)", and stops
                // the pass.
                commaError(i);
            }
            break;
        }
        case u',': {
            const int16_t before = c.Last();
            c.Append(CommaToken);
            // Catches an empty argument at the start or in the middle, as in "f(,1)" or "f(1,,2)".
            if (before == CommaToken || before == OpenToken)
                commaError(i);
            break;
        }
        default:
            c.Append(UnknownCharToken);
            break;
        }
    }

    // Replaces an error recorded earlier in the pass, since the token list is incomplete.
    if (c.overflow) {
        error.Number = 1;
        error.Text = GetText(1156, 2);
        stopped = true;
    }
    // A stopped pass hands over an all-zero formula, never a partial one.
    formula = stopped ? CompiledFormula{} : c.f;
}
