// The lexer and the recursive-descent parser of the script language: one pass over tokens,
// names resolved to slots as they are met.
#include "actions/vbscript/vbs_syntax.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"

#include <QSet>

#include <cmath>

namespace {

// Reserved words come as Ident as well; the parser tells them from names by their text.
enum class Tok : uint8_t { End, Newline, Colon, Ident, Number, String, Date, Op, Dot, Comma, LParen, RParen };

// value is filled for numbers, strings and dates. spaceBefore matters to the parser: "a.b" is a
// member access and "a .b" is not, and "o.m(x)" is read differently from "o.m (x)".
struct Token {
    Tok kind = Tok::End;
    QString text;  // identifiers in lower case; the operator's characters
    QString raw;   // the identifier as written
    VbsValue value;
    int line = 1;
    int column = 1;
    bool spaceBefore = false;
};

// Thrown inside the parser only; Parse turns it into the error it answers.
struct ParseFault {
    int number;
    int line;
    int column;
};

// A number without a case of its own gets the general text, so a fault is not left without a
// description.
const char* SyntaxText(int number)
{
    switch (number) {
    case 1002:
        return "Syntax error";
    case 1005:
        return "Expected '('";
    case 1006:
        return "Expected ')'";
    case 1010:
        return "Expected identifier";
    case 1011:
        return "Expected '='";
    case 1012:
        return "Expected 'If'";
    case 1013:
        return "Expected 'To'";
    case 1014:
        return "Expected 'End'";
    case 1015:
        return "Expected 'Function'";
    case 1016:
        return "Expected 'Sub'";
    case 1017:
        return "Expected 'Then'";
    case 1018:
        return "Expected 'Wend'";
    case 1019:
        return "Expected 'Loop'";
    case 1020:
        return "Expected 'Next'";
    case 1021:
        return "Expected 'Case'";
    case 1022:
        return "Expected 'Select'";
    case 1023:
        return "Expected expression";
    case 1024:
        return "Expected statement";
    case 1025:
        return "Expected end of statement";
    case 1026:
        return "Expected integer constant";
    case 1029:
        return "Expected 'With'";
    case 1031:
        return "Invalid number";
    case 1032:
        return "Invalid character";
    case 1033:
        return "Unterminated string constant";
    case 1039:
        return "Invalid 'exit' statement";
    case 1041:
        return "Name redefined";
    case 1044:
        return "Cannot use parentheses when calling a Sub";
    case 1045:
        return "Expected literal constant";
    case 1046:
        return "Expected 'In'";
    case 1055:
        return "Unexpected 'Next'";
    case 1037:
        return "Invalid use of 'Me' keyword";
    case 1047:
        return "Expected 'Class'";
    case 1049:
        return "Expected Let or Set or Get in property declaration";
    case 1050:
        return "Expected 'Property'";
    case 1057:
        return "'Default' is allowed only with 'Public'";
    case 28:
        return "Out of stack space";
    default:
        return "Syntax error";
    }
}

// Built at the first call and kept in lower case, the form in which tokens are compared. Words
// such as explicit, error and get are not listed: the parser knows them by their place in a
// statement, and a script may use them as names.
const QSet<QString>& Reserved()
{
    static const QSet<QString> words = {
        QStringLiteral("and"),     QStringLiteral("byref"),    QStringLiteral("byval"),
        QStringLiteral("call"),    QStringLiteral("case"),     QStringLiteral("class"),
        QStringLiteral("const"),   QStringLiteral("dim"),      QStringLiteral("do"),
        QStringLiteral("each"),    QStringLiteral("else"),     QStringLiteral("elseif"),
        QStringLiteral("empty"),   QStringLiteral("end"),      QStringLiteral("eqv"),
        QStringLiteral("erase"),   QStringLiteral("exit"),     QStringLiteral("false"),
        QStringLiteral("for"),     QStringLiteral("function"), QStringLiteral("goto"),
        QStringLiteral("if"),      QStringLiteral("imp"),      QStringLiteral("in"),
        QStringLiteral("is"),      QStringLiteral("let"),      QStringLiteral("loop"),
        QStringLiteral("me"),      QStringLiteral("mod"),      QStringLiteral("new"),
        QStringLiteral("next"),    QStringLiteral("not"),      QStringLiteral("nothing"),
        QStringLiteral("null"),    QStringLiteral("on"),       QStringLiteral("option"),
        QStringLiteral("or"),      QStringLiteral("preserve"), QStringLiteral("private"),
        QStringLiteral("public"),  QStringLiteral("redim"),    QStringLiteral("rem"),
        QStringLiteral("resume"),  QStringLiteral("select"),   QStringLiteral("set"),
        QStringLiteral("step"),    QStringLiteral("stop"),     QStringLiteral("sub"),
        QStringLiteral("then"),    QStringLiteral("to"),       QStringLiteral("true"),
        QStringLiteral("until"),   QStringLiteral("wend"),     QStringLiteral("while"),
        QStringLiteral("with"),    QStringLiteral("xor"),      QStringLiteral("property"),
        QStringLiteral("default"),
    };
    return words;
}

bool IsLetter(QChar c)
{
    return c.isLetter();
}

bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Lexer {
public:
    explicit Lexer(const QString& text) : t_(text) {}

    std::vector<Token> Run()
    {
        // The End token is stored too. The parser counts on it as the last element and stops there
        // when it looks too far ahead.
        std::vector<Token> out;
        for (;;) {
            Token tok = Next();
            out.push_back(tok);
            if (tok.kind == Tok::End)
                break;
        }
        return out;
    }

private:
    // A reference, not a copy: the text must outlive the lexer.
    const QString& t_;
    qsizetype p_ = 0;
    int line_ = 1;
    qsizetype lineStart_ = 0;
    // The kind of the token made last, asked when a dot stands before a digit. It starts as
    // Newline, so that a text may open with a number such as .5.
    Tok last_ = Tok::Newline;

    int Col(qsizetype at) const { return static_cast<int>(at - lineStart_) + 1; }
    // Gives a null character past the end, so that callers may look one or two characters ahead
    // without testing the length.
    QChar At(qsizetype k) const { return k < t_.size() ? t_[k] : QChar(); }

    [[noreturn]] void Fail(int number, qsizetype at) const { throw ParseFault{number, line_, Col(at)}; }

    // Called with p_ on a line end. CR LF counts as one line end, a lone CR or LF as one too;
    // columns are counted from the new lineStart_.
    void NewLine()
    {
        if (At(p_) == QLatin1Char('\r') && At(p_ + 1) == QLatin1Char('\n'))
            ++p_;
        ++p_;
        ++line_;
        lineStart_ = p_;
    }

    static bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

    // Takes line_ and lineStart_ as they stand, so a token has to be made before the line count
    // moves on.
    Token Make(Tok kind, qsizetype at, bool space)
    {
        Token tok;
        tok.kind = kind;
        tok.line = line_;
        tok.column = Col(at);
        tok.spaceBefore = space;
        last_ = kind;
        return tok;
    }

    // Passes over blanks, comments and line continuations, then picks the kind of token by its
    // first character. A lexical fault is thrown at once with its line and column.
    Token Next()
    {
        bool space = false;
        for (;;) {
            const QChar c = At(p_);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0)) {
                ++p_;
                space = true;
                continue;
            }
            // Stops before the line end, which then becomes a Newline token: a comment ends the
            // statement it follows.
            if (c == QLatin1Char('\'')) {
                while (p_ < t_.size() && !IsLineEnd(t_[p_]))
                    ++p_;
                continue;
            }
            // A line continuation: " _" and the end of the line.
            if (c == QLatin1Char('_') && !IsIdentChar(At(p_ + 1))) {
                qsizetype k = p_ + 1;
                while (At(k) == QLatin1Char(' ') || At(k) == QLatin1Char('\t'))
                    ++k;
                // No Newline token is made, so the statement runs on, and the break counts as a
                // space. If something else follows the underscore, the end of the text included,
                // it is an invalid character.
                if (IsLineEnd(At(k))) {
                    p_ = k;
                    NewLine();
                    space = true;
                    continue;
                }
                Fail(1032, p_);
            }
            break;
        }
        const qsizetype start = p_;
        if (p_ >= t_.size())
            return Make(Tok::End, start, space);
        const QChar c = t_[p_];
        if (IsLineEnd(c)) {
            // Made before NewLine is called, so that the token belongs to the line it ends and not
            // to the next one.
            Token tok = Make(Tok::Newline, start, space);
            NewLine();
            return tok;
        }
        if (c == QLatin1Char(':')) {
            ++p_;
            return Make(Tok::Colon, start, space);
        }
        if (c == QLatin1Char('"'))
            return StringToken(start, space);
        if (c == QLatin1Char('#'))
            return DateToken(start, space);
        // A dot before a digit begins a number unless it could be a member access: "x = .5" and
        // "(.5" give 0.5, while in "a.5" and "f(1).5" the dot stays a token of its own.
        if (c.isDigit() || (c == QLatin1Char('.') && At(p_ + 1).isDigit() &&
                            (space || (last_ != Tok::Ident && last_ != Tok::RParen))))
            return NumberToken(start, space);
        // Here & begins a number: before h or o, or straight before a digit, where the number is
        // octal, so &17 is 15. In "a & b" a space follows and it is the operator that joins text.
        if (c == QLatin1Char('&') &&
            (At(p_ + 1) == QLatin1Char('h') || At(p_ + 1) == QLatin1Char('H') ||
             At(p_ + 1) == QLatin1Char('o') || At(p_ + 1) == QLatin1Char('O') || At(p_ + 1).isDigit()))
            return RadixToken(start, space);
        if (IsLetter(c)) {
            while (p_ < t_.size() && IsIdentChar(t_[p_]))
                ++p_;
            Token tok = Make(Tok::Ident, start, space);
            tok.raw = t_.mid(start, p_ - start);
            if (tok.raw.size() > 255)
                Fail(1030, start);
            tok.text = tok.raw.toLower();
            // The whole word was read before this test, so a name like remark is not taken for a
            // comment. The inner call of Next starts at the line end or the end of the text and
            // therefore goes no deeper.
            if (tok.text == QLatin1String("rem")) {
                while (p_ < t_.size() && !IsLineEnd(t_[p_]))
                    ++p_;
                return Next();
            }
            return tok;
        }
        // A name in brackets may hold characters that a plain name cannot, blanks included. The
        // bracket must close on the same line, and text and raw leave the brackets out.
        if (c == QLatin1Char('[')) {
            const qsizetype close = t_.indexOf(QLatin1Char(']'), p_);
            const qsizetype eol = [&] {
                qsizetype k = p_;
                while (k < t_.size() && !IsLineEnd(t_[k]))
                    ++k;
                return k;
            }();
            if (close < 0 || close > eol)
                Fail(1032, start);
            Token tok = Make(Tok::Ident, start, space);
            tok.raw = t_.mid(p_ + 1, close - p_ - 1);
            tok.text = tok.raw.toLower();
            p_ = close + 1;
            return tok;
        }
        // The first character is consumed before the choice, so At(p_) below is the second
        // character of a possible two-character operator.
        ++p_;
        switch (c.unicode()) {
        case '.':
            return Make(Tok::Dot, start, space);
        case ',':
            return Make(Tok::Comma, start, space);
        case '(':
            return Make(Tok::LParen, start, space);
        case ')':
            return Make(Tok::RParen, start, space);
        case '<':
            if (At(p_) == QLatin1Char('>') || At(p_) == QLatin1Char('=')) {
                ++p_;
                return Op(start, space, t_.mid(start, 2));
            }
            return Op(start, space, QStringLiteral("<"));
        case '>':
            if (At(p_) == QLatin1Char('=')) {
                ++p_;
                return Op(start, space, QStringLiteral(">="));
            }
            return Op(start, space, QStringLiteral(">"));
        case '+':
        case '-':
        case '*':
        case '/':
        case '\\':
        case '^':
        case '&':
        case '=':
            return Op(start, space, QString(c));
        default:
            Fail(1032, start);
        }
    }

    Token Op(qsizetype start, bool space, const QString& text)
    {
        Token tok = Make(Tok::Op, start, space);
        tok.text = text;
        return tok;
    }

    // A doubled quote inside stands for one quote: "a""b" gives a"b. A line end or the end of the
    // text before the closing quote is a fault, placed where the text breaks off.
    Token StringToken(qsizetype start, bool space)
    {
        QString value;
        ++p_;
        for (;;) {
            if (p_ >= t_.size() || IsLineEnd(t_[p_]))
                Fail(1033, p_);
            if (t_[p_] == QLatin1Char('"')) {
                if (At(p_ + 1) == QLatin1Char('"')) {
                    value += QLatin1Char('"');
                    p_ += 2;
                    continue;
                }
                ++p_;
                break;
            }
            value += t_[p_++];
        }
        Token tok = Make(Tok::String, start, space);
        tok.value = VbsValue::Str(value);
        return tok;
    }

    // Reads up to the next # on the same line. A missing # and a text that does not read as a date
    // are both syntax errors placed at the opening #.
    Token DateToken(qsizetype start, bool space)
    {
        ++p_;
        const qsizetype from = p_;
        while (p_ < t_.size() && t_[p_] != QLatin1Char('#') && !IsLineEnd(t_[p_]))
            ++p_;
        if (At(p_) != QLatin1Char('#'))
            Fail(1002, start);
        double serial = 0;
        if (!vb::TryCDate(t_.mid(from, p_ - from), serial))
            Fail(1002, start);
        ++p_;
        Token tok = Make(Tok::Date, start, space);
        tok.value = VbsValue::Date(serial);
        return tok;
    }

    Token NumberToken(qsizetype start, bool space)
    {
        bool isFloat = false;
        while (At(p_).isDigit())
            ++p_;
        if (At(p_) == QLatin1Char('.')) {
            isFloat = true;
            ++p_;
            while (At(p_).isDigit())
                ++p_;
        }
        // The e counts as an exponent only if a digit follows, with or without a sign. "2e+3" is
        // 2000; in "2em" the e is left standing, and the letter test below then fails with 1025.
        if ((At(p_) == QLatin1Char('e') || At(p_) == QLatin1Char('E')) &&
            (At(p_ + 1).isDigit() ||
             ((At(p_ + 1) == QLatin1Char('+') || At(p_ + 1) == QLatin1Char('-')) && At(p_ + 2).isDigit()))) {
            isFloat = true;
            p_ += 2;
            while (At(p_).isDigit())
                ++p_;
        }
        if (IsLetter(At(p_)))
            Fail(1025, p_);
        const QString text = t_.mid(start, p_ - start);
        Token tok = Make(Tok::Number, start, space);
        bool ok = false;
        const double d = text.toDouble(&ok);  // digits and '.' only: the same in every locale
        if (!ok || !std::isfinite(d))
            Fail(1031, start);
        // Whole numbers up to 2147483647 become integers. 2147483648, and a number written with a
        // dot or an exponent, becomes a Double, so 1e2 is the Double 100.
        if (!isFloat && d <= 2147483647.0)
            tok.value = VbsValue::Int(static_cast<int32_t>(d));
        else
            tok.value = VbsValue::Double(d);
        return tok;
    }

    // Reads &H as hexadecimal, and &O or a bare & as octal. At least one digit must follow, and
    // the value must fit in 32 bits; otherwise the number is invalid.
    Token RadixToken(qsizetype start, bool space)
    {
        ++p_;
        int base = 8;
        if (At(p_) == QLatin1Char('h') || At(p_) == QLatin1Char('H')) {
            base = 16;
            ++p_;
        } else if (At(p_) == QLatin1Char('o') || At(p_) == QLatin1Char('O')) {
            ++p_;
        }
        const qsizetype from = p_;
        while (p_ < t_.size() &&
               (base == 16 ? t_[p_].isDigit() || QStringLiteral("abcdefABCDEF").contains(t_[p_])
                           : (t_[p_] >= QLatin1Char('0') && t_[p_] <= QLatin1Char('7'))))
            ++p_;
        if (p_ == from)
            Fail(1031, start);
        bool ok = false;
        const quint64 v = t_.mid(from, p_ - from).toULongLong(&ok, base);
        if (!ok || v > 0xFFFFFFFFull)
            Fail(1031, start);
        const bool longMark = At(p_) == QLatin1Char('&');
        if (longMark)
            ++p_;
        Token tok = Make(Tok::Number, start, space);
        // The bits are kept and the sign follows from the width. &HFFFF is the Integer -1, &HFFFF&
        // is the Long 65535, &H10000 is the Long 65536 and &HFFFFFFFF is the Long -1.
        if (v <= 0xFFFF && !longMark)
            tok.value = VbsValue::Integer(static_cast<int16_t>(static_cast<uint16_t>(v)));
        else
            tok.value = VbsValue::Long(static_cast<int32_t>(static_cast<uint32_t>(v)));
        return tok;
    }
};

// What is known of the procedure being read. locals gives names their slots in its frame and
// starts with the procedure's own name in slot 0; constants holds the slots that may not be
// assigned to.
struct ProcScope {
    VbsProc* proc = nullptr;
    std::unordered_map<QString, int> locals;
    QSet<int> constants;
};

// The cursor moves forward through the tokens, except in AssignOrCall, which goes back to read the
// head of a call again; GatherMembers looks ahead without moving it. A fault is thrown out of the
// whole descent, and the parser is not used after that.
class Parser {
public:
    Parser(std::vector<Token> tokens, VbsGlobalNames& globals, const VbsParseLimits& limits,
           VbsProgram& program)
        : toks_(std::move(tokens)), globals_(globals), limits_(limits), program_(program)
    {}

    // Statements to be run go to program_.body, while procedures, classes and constants go to
    // lists of their own. A word that closes a block can only be stray here, as Block would have
    // stopped at it and its opener consumed it.
    void Program()
    {
        SkipSeparators();
        while (Peek().kind != Tok::End) {
            if (IsWord("end") || IsWord("else") || IsWord("elseif") || IsWord("loop") || IsWord("wend") ||
                IsWord("case"))
                Fail(1024);
            if (IsWord("next"))
                Fail(1055);
            ParseStatementInto(program_.body);
            EndOfStatement();
            SkipSeparators();
        }
    }

    // Line breaks may surround the expression, but a colon or a second statement behind it is a
    // fault.
    VbsExprPtr StandaloneExpression()
    {
        SkipNewlines();
        VbsExprPtr e = Expression();
        SkipNewlines();
        if (Peek().kind != Tok::End)
            Fail(1025);
        return e;
    }

private:
    // Ends with an End token and is not changed after construction, so that a reference to a token
    // stays valid while the cursor moves on. Many methods keep such a reference to place a fault
    // or a node.
    std::vector<Token> toks_;
    size_t pos_ = 0;
    // Belongs to the caller: the slots given out here stay in its table after the parse, also
    // after one that fails.
    VbsGlobalNames& globals_;
    const VbsParseLimits& limits_;
    VbsProgram& program_;
    // Null outside a procedure; inside one it points to a local variable of ProcedureBody.
    ProcScope* scope_ = nullptr;
    // The number of open Nest guards. Zero also marks the top level, the one place where a
    // procedure or a class may begin.
    int nesting_ = 0;
    // Open For loops of the procedure or program body being read; Exit For needs at least one.
    // loopDo_ does the same for Exit Do.
    int loopFor_ = 0;
    int loopDo_ = 0;
    // Open With blocks. An expression that begins with a dot needs one.
    int withDepth_ = 0;
    QSet<int> globalConstants_;
    // Global slots declared so far in this parse, procedures among them. A name used higher up in
    // the text than its declaration was resolved before its slot came in here.
    QSet<int> declaredGlobals_;
    // Procedures and classes share this set, so a class cannot take the name of a procedure, nor
    // the other way round.
    QSet<int> procSlots_;
    VbsClass* class_ = nullptr;  // the Class whose members are being read
    // The names of the fields with their slots in an instance. GatherMembers fills it before the
    // first member body is read.
    std::unordered_map<QString, int> classFields_;

    // Counts one level of recursion for as long as it lives and fails with 28 beyond the limit.
    // Without it a text of many opening brackets would use up the parser's own stack.
    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser)
        {
            if (++p.nesting_ > p.limits_.maxNesting)
                p.Fail(28);
        }
        ~Nest() { --p.nesting_; }
    };

    // Past the end it gives the End token again, so callers may look ahead without asking how many
    // tokens are left.
    const Token& Peek(size_t ahead = 0) const
    {
        const size_t k = std::min(pos_ + ahead, toks_.size() - 1);
        return toks_[k];
    }
    const Token& Take() { return toks_[std::min(pos_++, toks_.size() - 1)]; }

    [[noreturn]] void Fail(int number) const { FailAt(number, Peek()); }
    [[noreturn]] void FailAt(int number, const Token& at) const
    {
        throw ParseFault{number, at.line, at.column};
    }

    bool IsWord(const char* word, size_t ahead = 0) const
    {
        const Token& t = Peek(ahead);
        return t.kind == Tok::Ident && t.text == QLatin1String(word);
    }
    bool IsOp(const char* op) const { return Peek().kind == Tok::Op && Peek().text == QLatin1String(op); }

    bool AcceptWord(const char* word)
    {
        if (!IsWord(word))
            return false;
        ++pos_;
        return true;
    }
    // The fault is placed at the token that was found instead of the word.
    void ExpectWord(const char* word, int number)
    {
        if (!AcceptWord(word))
            Fail(number);
    }
    void Expect(Tok kind, int number)
    {
        if (Peek().kind != kind)
            Fail(number);
        ++pos_;
    }

    bool AtStatementEnd() const
    {
        const Tok k = Peek().kind;
        return k == Tok::Newline || k == Tok::Colon || k == Tok::End;
    }
    // Checks without consuming; the loops of Program and Block skip the separators afterwards.
    void EndOfStatement()
    {
        if (!AtStatementEnd())
            Fail(1025);
    }
    void SkipSeparators()
    {
        while (Peek().kind == Tok::Newline || Peek().kind == Tok::Colon)
            ++pos_;
    }
    void SkipNewlines()
    {
        while (Peek().kind == Tok::Newline)
            ++pos_;
    }
    // A colon or the end of the text serves as well as a line break, and further separators are
    // skipped along with the first.
    void ExpectNewline()
    {
        if (Peek().kind != Tok::Newline && Peek().kind != Tok::Colon && Peek().kind != Tok::End)
            Fail(1025);
        SkipSeparators();
    }

    // Gives the name in lower case. The fault is thrown before the cursor moves, so it points at
    // the word that is no name.
    QString Identifier()
    {
        const Token& t = Peek();
        if (t.kind != Tok::Ident || VbsIsReserved(t.text))
            Fail(1010);
        ++pos_;
        return t.text;
    }

    // ---- names

    int LocalSlot(const QString& name)
    {
        // A name gets its slot at its first mention, declared or not. A Dim further down finds the
        // same slot instead of making a second one.
        auto it = scope_->locals.find(name);
        if (it != scope_->locals.end())
            return it->second;
        const int slot = scope_->proc->localCount++;
        scope_->locals.emplace(name, slot);
        return slot;
    }

    void DeclareVariable(const QString& name, const Token& at)
    {
        // Names of built-in functions and constants cannot be declared: NameExpression looks for
        // those first and would not reach the variable.
        if (VbsFindBuiltin(name) >= 0)
            FailAt(1041, at);
        VbsValue c;
        if (VbsFindConstant(name, c))
            FailAt(1041, at);
        // In a procedure the declaration is the entry in declaredLocals_; the slot may be there
        // already from an earlier use. Outside, a second declaration of the same global is
        // accepted and listed once.
        if (scope_) {
            LocalSlot(name);
            declaredLocals_.insert(name);
        } else {
            const int slot = globals_.Slot(name);
            if (!declaredGlobals_.contains(slot)) {
                declaredGlobals_.insert(slot);
                program_.declared.push_back(slot);
            }
        }
    }
    // The names declared in the procedure being read, its parameters included. A name that has a
    // slot but is not listed here was merely used.
    QSet<QString> declaredLocals_;

    // Looks for the nearest meaning: a declared local, a field, another member of the class, then
    // a global. In a procedure a name with none of the first three keeps both a global and a local
    // slot, because a global of that name may be declared further down and one pass cannot know it
    // yet.
    VbsNameRef Resolve(const QString& name)
    {
        VbsNameRef ref;
        if (scope_) {
            auto it = scope_->locals.find(name);
            if (it != scope_->locals.end() && declaredLocals_.contains(name)) {
                ref.scope = VbsScope::Local;
                ref.local = it->second;
                ref.declared = true;
                // Marks a reference to a Const of this procedure, so that a later assignment to it
                // can be told from one to a variable.
                ref.illegalTarget = scope_->constants.contains(it->second);
                return ref;
            }
            // Members further down in the class are found as well, since their names were gathered
            // before the first body was read.
            if (class_) {
                auto field = classFields_.find(name);
                if (field != classFields_.end()) {
                    ref.scope = VbsScope::Field;
                    ref.local = field->second;
                    ref.declared = true;
                    return ref;
                }
                if (class_->members.count(name)) {
                    ref.scope = VbsScope::Method;
                    ref.declared = true;
                    return ref;
                }
            }
            ref.scope = VbsScope::Either;
            ref.global = globals_.Slot(name);
            ref.local = LocalSlot(name);
            // Says whether the global was declared above this point in the text, not whether it is
            // declared at all.
            ref.declared = declaredGlobals_.contains(ref.global);
            ref.illegalTarget = globalConstants_.contains(ref.global);
            return ref;
        }
        ref.scope = VbsScope::Global;
        ref.global = globals_.Slot(name);
        ref.declared = declaredGlobals_.contains(ref.global);
        ref.illegalTarget = globalConstants_.contains(ref.global);
        return ref;
    }

    // ---- expressions

    VbsExprPtr Node(VbsExprKind kind, const Token& at)
    {
        auto e = std::make_unique<VbsExpr>();
        e->kind = kind;
        e->line = at.line;
        e->column = at.column;
        return e;
    }

    // The depth counts the levels below a node. In a + b + c the left side is nested, so a chain
    // grows by one level for each operator; with a nesting limit of 50, depth 400 still passes and
    // 401 fails with 28.
    VbsExprPtr Binary(VbsOp op, VbsExprPtr a, VbsExprPtr b, const Token& at)
    {
        auto e = Node(VbsExprKind::Binary, at);
        e->op = op;
        e->depth = 1 + std::max(a->depth, b->depth);
        // Long chains of operators are legal but each level costs the evaluator's stack.
        if (e->depth > limits_.maxNesting * 8)
            FailAt(28, at);
        e->a = std::move(a);
        e->b = std::move(b);
        return e;
    }

    // Brackets, arguments and values come back here, so the guard bounds the recursion between
    // them.
    VbsExprPtr Expression()
    {
        Nest nest(*this);
        return Level(0);
    }

    // The binary operators by precedence, lowest first; Not stands between And and the
    // comparisons, negation and ^ above the last level.
    static constexpr size_t kComparisonLevel = 5;
    // Where Case Is starts to read its operand: one level above the comparisons, so that no
    // comparison is taken into it.
    static constexpr size_t kConcatLevel = 6;
    // Must equal the number of rows in the table below. Operand takes this number as the sign that
    // the binary operators are used up.
    static constexpr size_t kLevelCount = 11;

    // Gives the operator at the cursor if it belongs to this level, otherwise null, and does not
    // move. The pointer goes into a static table, so it stays valid after the token is taken.
    const VbsOp* OperatorAt(size_t level) const
    {
        struct Entry {
            const char* text;
            VbsOp op;
        };
        // The row number is the precedence level. kComparisonLevel and kConcatLevel name rows 5
        // and 6, so a row added above them has to move both constants.
        static const std::vector<Entry> levels[kLevelCount] = {
            {{"imp", VbsOp::Imp}},
            {{"eqv", VbsOp::Eqv}},
            {{"xor", VbsOp::Xor}},
            {{"or", VbsOp::Or}},
            {{"and", VbsOp::And}},
            {{"is", VbsOp::Is},
             {"=", VbsOp::Eq},
             {"<>", VbsOp::Ne},
             {"<", VbsOp::Lt},
             {"<=", VbsOp::Le},
             {">", VbsOp::Gt},
             {">=", VbsOp::Ge}},
            {{"&", VbsOp::Concat}},
            {{"+", VbsOp::Add}, {"-", VbsOp::Sub}},
            {{"mod", VbsOp::Mod}},
            {{"\\", VbsOp::IntDiv}},
            {{"*", VbsOp::Mul}, {"/", VbsOp::Div}},
        };
        // Word operators arrive as Ident tokens and signs as Op tokens; the first character of the
        // entry decides which test applies.
        for (const Entry& e : levels[level])
            if (QChar::fromLatin1(e.text[0]).isLetter() ? IsWord(e.text) : IsOp(e.text))
                return &e.op;
        return nullptr;
    }

    // Reads what binds tighter than the level before. Not gets its chance just ahead of the
    // comparisons, and past the last row come the signs.
    VbsExprPtr Operand(size_t level)
    {
        if (level == kComparisonLevel)
            return Not();
        if (level == kLevelCount)
            return Negation();
        return Level(level);
    }

    // Loops over operators of its level instead of recursing to the right, so they group from the
    // left: 10 - 4 - 3 is (10 - 4) - 3, which is 3.
    VbsExprPtr Level(size_t level)
    {
        VbsExprPtr e = Operand(level + 1);
        while (const VbsOp* op = OperatorAt(level)) {
            const Token& at = Take();
            e = Binary(*op, std::move(e), Operand(level + 1), at);
        }
        return e;
    }

    // Takes a whole comparison as its operand, so "Not a = b" is Not (a = b). It calls itself to
    // read "Not Not a", with a guard for each Not.
    VbsExprPtr Not()
    {
        if (IsWord("not")) {
            Nest nest(*this);
            const Token& at = Take();
            auto e = Node(VbsExprKind::Unary, at);
            e->op = VbsOp::Not;
            e->a = Not();
            e->depth = e->a->depth + 1;
            return e;
        }
        return Level(kComparisonLevel);
    }

    // The sign applies to the whole power behind it: -2 ^ 2 is -(2 ^ 2), which is -4. A plus sign
    // leaves no node behind.
    VbsExprPtr Negation()
    {
        if (IsOp("-") || IsOp("+")) {
            Nest nest(*this);
            const Token& at = Take();
            VbsExprPtr inner = Negation();
            if (at.text == QLatin1String("+"))
                return inner;
            // Strings, Empty, Null and Nothing are literals without the numeric mark; they get a
            // Neg node below and are negated when the expression is evaluated.
            if (inner->kind == VbsExprKind::Literal && inner->numericLiteral) {
                // A negative literal stays a literal, so that comparisons read a String against it.
                inner->value = VbsUnary(nullptr, VbsOp::Neg, inner->value);
                return inner;
            }
            auto e = Node(VbsExprKind::Unary, at);
            e->op = VbsOp::Neg;
            e->depth = inner->depth + 1;
            e->a = std::move(inner);
            return e;
        }
        return Power();
    }
    // Powers group from the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which is 64.
    VbsExprPtr Power()
    {
        VbsExprPtr e = Primary();
        while (IsOp("^")) {
            const Token& at = Take();
            VbsExprPtr right;
            // One sign may stand right behind ^ and applies to the next operand alone: 2 ^ -1 ^ 2
            // is (2 ^ (-1)) ^ 2, which is 0.25.
            if (IsOp("-") || IsOp("+")) {
                Nest nest(*this);
                const Token& sign = Take();
                VbsExprPtr inner = Primary();
                if (sign.text == QLatin1String("-")) {
                    auto neg = Node(VbsExprKind::Unary, sign);
                    neg->op = VbsOp::Neg;
                    neg->depth = inner->depth + 1;
                    neg->a = std::move(inner);
                    right = std::move(neg);
                } else {
                    right = std::move(inner);
                }
            } else {
                right = Primary();
            }
            e = Binary(VbsOp::Pow, std::move(e), std::move(right), at);
        }
        return e;
    }

    // "f(, 2)" gives Missing and 2, "f(1, )" gives 1 and Missing, and "f()" an empty list.
    // hasParens keeps f() apart from a bare f, whose list is empty too.
    void Arguments(VbsExpr& call)
    {
        // At '(' : a list of arguments, any of them left out.
        Nest nest(*this);
        Expect(Tok::LParen, 1005);
        call.hasParens = true;
        if (Peek().kind == Tok::RParen) {
            ++pos_;
            return;
        }
        for (;;) {
            if (Peek().kind == Tok::Comma || Peek().kind == Tok::RParen)
                call.args.push_back(Node(VbsExprKind::Missing, Peek()));
            else
                call.args.push_back(Expression());
            if (Peek().kind == Tok::Comma) {
                ++pos_;
                continue;
            }
            Expect(Tok::RParen, 1006);
            break;
        }
        // A call is one level deeper than its deepest argument, which lets the depth tests in
        // Binary and Postfix see through argument lists.
        for (const auto& a : call.args)
            call.depth = std::max(call.depth, a->depth + 1);
    }

    // Called with the cursor behind the name. The order of the tests is the order of precedence:
    // built-in constants, built-in functions, the result of the function being read, then the
    // script's own names.
    VbsExprPtr NameExpression(const Token& at, const QString& name)
    {
        VbsValue constant;
        if (VbsFindConstant(name, constant)) {
            auto e = Node(VbsExprKind::Literal, at);
            e->value = constant;
            e->numericLiteral = constant.type != VbsType::String;
            // The constant becomes a plain literal, and this mark is what is left to show that it
            // came from a name. Target and AssignOrCall rely on it.
            e->name.illegalTarget = true;
            return e;
        }
        const int builtin = VbsFindBuiltin(name);
        if (builtin >= 0) {
            auto e = Node(VbsExprKind::Builtin, at);
            e->builtin = builtin;
            e->text = at.raw;
            if (Peek().kind == Tok::LParen)
                Arguments(*e);
            return e;
        }
        auto e = Node(VbsExprKind::Name, at);
        e->text = at.raw;
        // Inside a function its own name without arguments is its result.
        if (scope_ && scope_->proc->isFunction && name == scope_->proc->name.toLower() &&
            Peek().kind != Tok::LParen) {
            // Slot 0 holds the result. With a bracket behind it the name is resolved like others
            // instead, so f(n - 1) inside f calls f again.
            e->name.scope = VbsScope::Local;
            e->name.local = 0;
            e->name.declared = true;
            return e;
        }
        e->name = Resolve(name);
        e->member = name;
        if (Peek().kind == Tok::LParen) {
            // The same kind serves an array element and a procedure call, as the parser cannot
            // tell what the name will hold.
            e->kind = VbsExprKind::Call;
            Arguments(*e);
        }
        return e;
    }

    // Hangs member accesses on e from left to right, so a.b.c is the member c of a.b. A dot with a
    // space before it is left alone: in "f .x" inside a With block, .x is an argument of f.
    VbsExprPtr Postfix(VbsExprPtr e)
    {
        while (Peek().kind == Tok::Dot && !Peek().spaceBefore) {
            const Token& at = Take();
            const Token& name = Peek();
            // Tests the kind of the token and not the word, so a member may bear a reserved name,
            // as in o.End.
            if (name.kind != Tok::Ident)
                Fail(1010);
            ++pos_;
            auto m = Node(VbsExprKind::Member, at);
            m->member = name.text;
            m->text = name.raw;
            m->depth = e->depth + 1;
            m->a = std::move(e);
            // In "o.m (x)" the space leaves the group untouched; AssignOrCall then reads it as the
            // beginning of the first argument.
            if (Peek().kind == Tok::LParen && !Peek().spaceBefore)
                Arguments(*m);
            e = std::move(m);
            if (e->depth > limits_.maxNesting * 8)
                FailAt(28, at);
        }
        return e;
    }

    // Reads one operand with the members behind it and moves past them. A token that cannot begin
    // an operand raises 1023.
    VbsExprPtr Primary()
    {
        const Token& at = Peek();
        switch (at.kind) {
        case Tok::Number: {
            ++pos_;
            auto e = Node(VbsExprKind::Literal, at);
            e->value = at.value;
            e->numericLiteral = true;
            return e;
        }
        case Tok::String:
        case Tok::Date: {
            ++pos_;
            auto e = Node(VbsExprKind::Literal, at);
            e->value = at.value;
            // A date counts as a numeric literal and a string does not. Binary operations receive
            // this mark for both sides when constants are folded.
            e->numericLiteral = at.kind == Tok::Date;
            return e;
        }
        case Tok::LParen: {
            Nest nest(*this);
            ++pos_;
            // Brackets keep a node of their own instead of vanishing, because a bracketed argument
            // is a value and no longer the variable itself.
            auto e = Node(VbsExprKind::Paren, at);
            e->a = Expression();
            e->depth = e->a->depth + 1;
            Expect(Tok::RParen, 1006);
            return Postfix(std::move(e));
        }
        case Tok::Dot: {
            // Without an open With block there is no object for the dot to refer to.
            if (withDepth_ == 0)
                Fail(1023);
            auto w = Node(VbsExprKind::WithObject, at);
            // The leading dot is the member access of the With object.
            const Token& dot = Take();
            const Token& name = Peek();
            if (name.kind != Tok::Ident)
                Fail(1010);
            ++pos_;
            auto m = Node(VbsExprKind::Member, dot);
            m->member = name.text;
            m->text = name.raw;
            m->a = std::move(w);
            if (Peek().kind == Tok::LParen && !Peek().spaceBefore)
                Arguments(*m);
            return Postfix(std::move(m));
        }
        case Tok::Ident:
            break;
        default:
            Fail(1023);
        }
        const QString& w = at.text;
        // Consumes the word and builds its literal. True and False carry the numeric mark; Empty,
        // Null and Nothing do not.
        auto literal = [&](VbsValue v, bool numeric) {
            ++pos_;
            auto e = Node(VbsExprKind::Literal, at);
            e->value = std::move(v);
            e->numericLiteral = numeric;
            return e;
        };
        if (w == QLatin1String("true"))
            return literal(VbsValue::Bool(true), true);
        if (w == QLatin1String("false"))
            return literal(VbsValue::Bool(false), true);
        if (w == QLatin1String("empty"))
            return literal(VbsValue(), false);
        if (w == QLatin1String("null"))
            return literal(VbsValue::Null(), false);
        if (w == QLatin1String("nothing"))
            return literal(VbsValue::Object(nullptr), false);
        if (w == QLatin1String("me")) {
            // Me needs a method around it: outside a class, or in a class but outside a body,
            // there is no instance to refer to.
            if (!class_ || !scope_)
                Fail(1037);
            ++pos_;
            return Postfix(Node(VbsExprKind::Me, at));
        }
        if (w == QLatin1String("new")) {
            ++pos_;
            const Token& cls = Peek();
            if (cls.kind != Tok::Ident)
                Fail(1010);
            // The class name is stored unchecked, so a class may be defined further down than its
            // first New.
            ++pos_;
            auto e = Node(VbsExprKind::New, at);
            e->member = cls.text;
            e->text = cls.raw;
            return Postfix(std::move(e));
        }
        if (VbsIsReserved(w))
            Fail(1023);
        // The cursor has to stand behind the name, as NameExpression looks for an opening bracket
        // there.
        ++pos_;
        return Postfix(NameExpression(at, w));
    }

    // ---- statements

    VbsStmt StmtAt(VbsStmtKind kind, const Token& at)
    {
        VbsStmt s;
        s.kind = kind;
        s.line = at.line;
        s.column = at.column;
        return s;
    }

    // Tells that some block ends here, not which one. The statement that opened the block then
    // asks for its own closing word.
    bool IsBlockEnd() const
    {
        return IsWord("end") || IsWord("else") || IsWord("elseif") || IsWord("loop") || IsWord("wend") ||
               IsWord("next") || IsWord("case") || Peek().kind == Tok::End;
    }

    // Leaves the closing word to the caller. A wrong one, such as Loop inside a With block, is
    // therefore reported by the caller with the number of what it expected.
    VbsBlock Block()
    {
        Nest nest(*this);
        VbsBlock body;
        SkipSeparators();
        while (!IsBlockEnd()) {
            ParseStatementInto(body);
            EndOfStatement();
            SkipSeparators();
        }
        return body;
    }

    void ExpectEnd(const char* word, int number)
    {
        ExpectWord("end", 1014);
        ExpectWord(word, number);
    }

    // Reads one statement and leaves the separator behind it. Procedures, classes, constants and
    // variables without bounds add nothing to body; they are recorded in the program, the scope or
    // the name tables.
    void ParseStatementInto(VbsBlock& body)
    {
        const Token& at = Peek();
        if (at.kind != Tok::Ident && at.kind != Tok::Dot)
            Fail(1024);
        const QString w = at.text;
        if (at.kind == Tok::Dot) {
            body.push_back(AssignOrCall(false));
            return;
        }
        // Public or Private before a plain name works like Dim. One token of lookahead tells that
        // from a procedure or a constant.
        if (w == QLatin1String("dim") ||
            ((w == QLatin1String("public") || w == QLatin1String("private")) && !IsWord("function", 1) &&
             !IsWord("sub", 1) && !IsWord("const", 1))) {
            ++pos_;
            DimList(body);
            return;
        }
        if ((w == QLatin1String("public") || w == QLatin1String("private")) && IsWord("const", 1)) {
            ++pos_;
            ConstStatement();
            return;
        }
        if (w == QLatin1String("public") || w == QLatin1String("private")) {
            ++pos_;
            ProcedureStatement();
            return;
        }
        if (w == QLatin1String("function") || w == QLatin1String("sub")) {
            ProcedureStatement();
            return;
        }
        if (w == QLatin1String("class")) {
            ClassStatement();
            return;
        }
        if (w == QLatin1String("const")) {
            ConstStatement();
            return;
        }
        if (w == QLatin1String("option")) {
            ++pos_;
            ExpectWord("explicit", 1002);
            // Not allowed in a procedure. The setting counts for the whole text wherever it
            // stands, since it is copied to the procedures of the program after the last statement
            // has been read.
            if (scope_)
                FailAt(1024, at);
            program_.optionExplicit = true;
            return;
        }
        if (w == QLatin1String("redim")) {
            body.push_back(ReDimStatement());
            return;
        }
        if (w == QLatin1String("erase")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::Erase, at);
            const Token& nameAt = Peek();
            s.target = NameTarget(Identifier(), nameAt);
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("if")) {
            body.push_back(IfStatement());
            return;
        }
        if (w == QLatin1String("select")) {
            body.push_back(SelectStatement());
            return;
        }
        if (w == QLatin1String("for")) {
            body.push_back(ForStatement());
            return;
        }
        if (w == QLatin1String("do")) {
            body.push_back(DoStatement());
            return;
        }
        if (w == QLatin1String("while")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::While, at);
            s.value = Expression();
            ExpectNewline();
            ++loopDo_;
            s.blocks.push_back(Block());
            --loopDo_;
            ExpectWord("wend", 1018);
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("with")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::With, at);
            // The object is read before withDepth_ rises, so a leading dot in it refers to the
            // enclosing With block, or is a fault if there is none.
            s.target = Expression();
            ExpectNewline();
            ++withDepth_;
            s.blocks.push_back(Block());
            --withDepth_;
            ExpectEnd("with", 1029);
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("exit")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::Exit, at);
            // The forms are checked against what is open at this point, so an Exit that has
            // nothing to leave is refused when parsing. The fault is placed at the word Exit.
            if (AcceptWord("for")) {
                if (loopFor_ == 0)
                    FailAt(1039, at);
                s.exit = VbsExit::For;
            } else if (AcceptWord("do")) {
                if (loopDo_ == 0)
                    FailAt(1039, at);
                s.exit = VbsExit::Do;
            } else if (AcceptWord("function")) {
                if (!scope_ || !scope_->proc->isFunction)
                    FailAt(1039, at);
                s.exit = VbsExit::Proc;
            } else if (AcceptWord("sub")) {
                if (!scope_ || scope_->proc->isFunction)
                    FailAt(1039, at);
                s.exit = VbsExit::Proc;
            } else if (AcceptWord("property")) {
                if (!scope_ || !class_)
                    FailAt(1039, at);
                s.exit = VbsExit::Proc;
            } else {
                Fail(1039);
            }
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("on")) {
            ++pos_;
            ExpectWord("error", 1002);
            VbsStmt s = StmtAt(VbsStmtKind::OnErrorResumeNext, at);
            if (AcceptWord("resume")) {
                ExpectWord("next", 1002);
            } else if (AcceptWord("goto")) {
                // A plain 0 is the one target allowed; 0.0 is a Double and is refused, like a name
                // or another number.
                if (Peek().kind != Tok::Number || Peek().value.i != 0 ||
                    Peek().value.type != VbsType::Integer)
                    Fail(1026);
                ++pos_;
                s.kind = VbsStmtKind::OnErrorGoto0;
            } else {
                Fail(1002);
            }
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("call")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::Call, at);
            // Primary and not Expression: Call takes a single callee with its arguments. The test
            // below turns away literals, bracketed values, Me and New.
            s.value = Primary();
            if (s.value->kind != VbsExprKind::Name && s.value->kind != VbsExprKind::Call &&
                s.value->kind != VbsExprKind::Member && s.value->kind != VbsExprKind::Builtin)
                FailAt(1024, at);
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("set")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::Set, at);
            s.target = Target();
            if (!IsOp("="))
                Fail(1011);
            ++pos_;
            s.value = Expression();
            body.push_back(std::move(s));
            return;
        }
        if (w == QLatin1String("let")) {
            ++pos_;
            body.push_back(AssignOrCall(true));
            return;
        }
        // Stop breaks into a debugger; without one it does nothing.
        if (w == QLatin1String("stop")) {
            ++pos_;
            return;
        }
        // Me may open a statement, as in Me.x = 1. Other reserved words that get this far have no
        // statement of their own.
        if (VbsIsReserved(w) && w != QLatin1String("me"))
            Fail(1024);
        body.push_back(AssignOrCall(false));
    }

    // Resolves a name without looking for arguments behind it. In a function its own name means
    // the result in slot 0, which is how "f = 3" sets what f returns.
    VbsExprPtr NameTarget(const QString& name, const Token& at)
    {
        auto e = Node(VbsExprKind::Name, at);
        e->text = at.raw;
        if (scope_ && scope_->proc->isFunction && name == scope_->proc->name.toLower()) {
            e->name.scope = VbsScope::Local;
            e->name.local = 0;
            e->name.declared = true;
            return e;
        }
        e->name = Resolve(name);
        e->member = name;
        return e;
    }

    // An assignment target: a name, an element, a member.
    VbsExprPtr Target()
    {
        // A leading dot or Me goes through Primary, which checks that there is a With block or an
        // instance.
        const Token& at = Peek();
        VbsExprPtr e;
        if (at.kind == Tok::Dot || (at.kind == Tok::Ident && at.text == QLatin1String("me"))) {
            e = Primary();
        } else {
            if (at.kind != Tok::Ident || VbsIsReserved(at.text))
                Fail(1010);
            ++pos_;
            e = Postfix(NameExpression(at, at.text));
        }
        // A built-in constant passes as a target although it is a literal, and takes its
        // illegalTarget mark along. Me alone or a bracketed value does not pass.
        if (e->kind != VbsExprKind::Name && e->kind != VbsExprKind::Call && e->kind != VbsExprKind::Member &&
            !(e->kind == VbsExprKind::Literal && e->name.illegalTarget) && e->kind != VbsExprKind::Builtin)
            FailAt(1002, at);
        return e;
    }

    // Reads the head first and lets the next token decide: = makes an assignment, the end of the
    // statement a call, and another token a call with arguments not in brackets.
    VbsStmt AssignOrCall(bool mustAssign)
    {
        const Token& at = Peek();
        // Kept for reading the head a second time. That leaves the names as they are, since a slot
        // given at the first reading is found again at the second.
        const size_t start = pos_;
        VbsExprPtr head = Target();
        // The first = after the head assigns; one inside the value compares. "a = b = c" stores
        // the result of b = c in a.
        if (IsOp("=")) {
            ++pos_;
            VbsStmt s = StmtAt(VbsStmtKind::Assign, at);
            s.target = std::move(head);
            s.value = Expression();
            return s;
        }
        if (mustAssign)
            Fail(1011);
        if (head->kind == VbsExprKind::Literal)
            FailAt(1024, at);
        VbsStmt s = StmtAt(VbsStmtKind::Call, at);
        // Else ends the statement too, for the one-line form "If x Then f Else g".
        if (AtStatementEnd() || IsWord("else")) {
            // f(a) alone: a is a parenthesised value; f(a, b) is not a call of a Sub.
            if (head->hasParens && head->args.size() > 1)
                FailAt(1044, at);
            if (head->hasParens)
                for (auto& a : head->args)
                    if (a->kind != VbsExprKind::Missing) {
                        auto p = Node(VbsExprKind::Paren, *&at);
                        p->a = std::move(a);
                        a = std::move(p);
                    }
            // Makes f(a) as a statement look the same as f with a bracketed argument, and f() the
            // same as a bare f.
            head->hasParens = false;
            if (head->kind == VbsExprKind::Call && head->args.empty())
                head->kind = VbsExprKind::Name;
            s.value = std::move(head);
            return s;
        }
        // Arguments without parentheses: read the head again without its last group.
        pos_ = start;
        // In "f (a) + 1, b" the first reading took (a) for the argument list of f, although it
        // belongs to the first argument. Now the callee is f, and the arguments are (a) + 1 and b.
        VbsExprPtr callee = CalleeWithoutLastGroup();
        std::vector<VbsExprPtr> args;
        for (;;) {
            // A comma with nothing before it stands for an argument left out: "f , b" passes
            // Missing and b.
            if (Peek().kind == Tok::Comma)
                args.push_back(Node(VbsExprKind::Missing, Peek()));
            else
                args.push_back(Expression());
            if (Peek().kind != Tok::Comma)
                break;
            ++pos_;
            if (AtStatementEnd())
                args.push_back(Node(VbsExprKind::Missing, Peek()));
        }
        // A bare name that has arguments is a call; members and built-in functions keep their
        // kind.
        if (callee->kind == VbsExprKind::Name)
            callee->kind = VbsExprKind::Call;
        callee->args = std::move(args);
        s.value = std::move(callee);
        return s;
    }

    // The callee of "f a, b" / "o.m (x) + 1": names and members up to the argument list.
    VbsExprPtr CalleeWithoutLastGroup()
    {
        const Token& at = Peek();
        VbsExprPtr e;
        if (at.kind == Tok::Dot) {
            if (withDepth_ == 0)
                Fail(1023);
            // The dot is not consumed here. The loop below takes it as a member access, and for a
            // With object it does so even when a space stands before the dot.
            auto w = Node(VbsExprKind::WithObject, at);
            e = std::move(w);
        } else if (at.text == QLatin1String("me")) {
            if (!class_ || !scope_)
                Fail(1037);
            ++pos_;
            e = Node(VbsExprKind::Me, at);
        } else {
            ++pos_;
            const QString name = at.text;
            const int builtin = VbsFindBuiltin(name);
            if (builtin >= 0) {
                e = Node(VbsExprKind::Builtin, at);
                e->builtin = builtin;
                e->text = at.raw;
            } else {
                e = NameTarget(name, at);
            }
        }
        for (;;) {
            // In "a(1).b 2" the group is followed by a member and belongs to the callee. In "f
            // (x), y" it is not, so it stays for the argument list.
            if (Peek().kind == Tok::LParen && !GroupIsLast()) {
                if (e->kind == VbsExprKind::Name)
                    e->kind = VbsExprKind::Call;
                Arguments(*e);
                continue;
            }
            if (Peek().kind == Tok::Dot && (e->kind == VbsExprKind::WithObject || !Peek().spaceBefore)) {
                const Token& dot = Take();
                const Token& name = Peek();
                if (name.kind != Tok::Ident)
                    Fail(1010);
                ++pos_;
                auto m = Node(VbsExprKind::Member, dot);
                m->member = name.text;
                m->text = name.raw;
                m->a = std::move(e);
                e = std::move(m);
                continue;
            }
            return e;
        }
    }

    // True when the parenthesised group at the cursor is followed by anything other than a
    // member access: it then begins the first argument.
    bool GroupIsLast() const
    {
        // Counts brackets to find the partner of the first one. If the statement ends before that,
        // the answer is true, and reading the arguments then meets the missing bracket.
        int depth = 0;
        for (size_t k = pos_; k < toks_.size(); ++k) {
            if (toks_[k].kind == Tok::LParen)
                ++depth;
            else if (toks_[k].kind == Tok::RParen && --depth == 0)
                return !(k + 1 < toks_.size() && toks_[k + 1].kind == Tok::Dot && !toks_[k + 1].spaceBefore);
            else if (toks_[k].kind == Tok::Newline || toks_[k].kind == Tok::End ||
                     toks_[k].kind == Tok::Colon)
                return true;
        }
        return true;
    }

    // A plain name is declared and adds no statement. With brackets a Dim statement is added too,
    // since its bounds may be expressions that have to be evaluated at run time; "a()" gives one
    // without bounds.
    void DimList(VbsBlock& body)
    {
        for (;;) {
            const Token& nameAt = Peek();
            const QString name = Identifier();
            // Comes before NameTarget, which would otherwise resolve the name as undeclared.
            DeclareVariable(name, nameAt);
            if (Peek().kind == Tok::LParen) {
                ++pos_;
                VbsStmt s = StmtAt(VbsStmtKind::Dim, nameAt);
                s.target = NameTarget(name, nameAt);
                if (Peek().kind != Tok::RParen) {
                    for (;;) {
                        s.dims.push_back(Expression());
                        if (Peek().kind != Tok::Comma)
                            break;
                        ++pos_;
                    }
                }
                Expect(Tok::RParen, 1006);
                body.push_back(std::move(s));
            }
            if (Peek().kind != Tok::Comma)
                break;
            ++pos_;
        }
    }

    // Gives one outer statement that holds an inner one for each array in more. Preserve is
    // written once and copied to all of them.
    VbsStmt ReDimStatement()
    {
        const Token& at = Take();
        VbsStmt s = StmtAt(VbsStmtKind::ReDim, at);
        s.preserve = AcceptWord("preserve");
        for (;;) {
            const Token& nameAt = Peek();
            const QString name = Identifier();
            // In a procedure a local, a field or member of the class, or a global declared above
            // is used as it is; an unknown name becomes a local. Outside a procedure the name is
            // declared as a global, which does nothing if it already was.
            if (!scope_ || !scope_->locals.count(name) || !declaredLocals_.contains(name)) {
                // ReDim declares a variable the way Dim does where none is known.
                const VbsNameRef known = scope_ ? Resolve(name) : VbsNameRef{};
                if (!scope_ || !known.declared)
                    DeclareVariable(name, nameAt);
            }
            VbsStmt one = StmtAt(VbsStmtKind::ReDim, nameAt);
            one.preserve = s.preserve;
            one.target = NameTarget(name, nameAt);
            Expect(Tok::LParen, 1005);
            for (;;) {
                // At least one bound is needed: with empty brackets Expression meets the closing
                // one and fails with 1023.
                one.dims.push_back(Expression());
                if (Peek().kind != Tok::Comma)
                    break;
                ++pos_;
            }
            Expect(Tok::RParen, 1006);
            s.more.push_back(std::move(one));
            if (Peek().kind != Tok::Comma)
                break;
            ++pos_;
        }
        return s;
    }

    // True for literals and for operators and brackets over them. Built-in constants pass, as
    // NameExpression turned them into literals; a Const of the script stays a name and does not.
    static bool Foldable(const VbsExpr& e)
    {
        switch (e.kind) {
        case VbsExprKind::Literal:
            return true;
        case VbsExprKind::Paren:
        case VbsExprKind::Unary:
            return Foldable(*e.a);
        case VbsExprKind::Binary:
            return Foldable(*e.a) && Foldable(*e.b);
        default:
            return false;
        }
    }
    // Call it only on what Foldable accepts, because the last case takes whatever is left for a
    // binary operator. There is no run while parsing, hence the null pointers.
    static VbsValue Fold(const VbsExpr& e)
    {
        switch (e.kind) {
        case VbsExprKind::Literal:
            return e.value;
        case VbsExprKind::Paren:
            return Fold(*e.a);
        case VbsExprKind::Unary:
            return VbsUnary(nullptr, e.op, Fold(*e.a));
        default:
            return VbsBinary(nullptr, e.op, Fold(*e.a), Fold(*e.b), e.a->numericLiteral, e.b->numericLiteral);
        }
    }

    // Entered with the cursor on Const itself. No statement is added: the values go to the
    // procedure or the program as pairs of slot and value.
    void ConstStatement()
    {
        ++pos_;
        for (;;) {
            const Token& nameAt = Peek();
            const QString name = Identifier();
            if (!IsOp("="))
                Fail(1011);
            ++pos_;
            const Token& valueAt = Peek();
            VbsExprPtr e = Expression();
            if (!Foldable(*e))
                FailAt(1045, valueAt);
            VbsValue value;
            // An error of the language while working out the value is turned into a fault at the
            // value, so that it carries a line and a column.
            try {
                value = Fold(*e);
            } catch (const vb::VbError&) {
                FailAt(1045, valueAt);
            }
            // The name is declared once its value is known. From the marking of the slot below,
            // Resolve sets illegalTarget on references to it.
            DeclareVariable(name, nameAt);
            if (scope_) {
                const int slot = LocalSlot(name);
                scope_->constants.insert(slot);
                scope_->proc->constants.emplace_back(slot, value);
            } else {
                const int slot = globals_.Slot(name);
                globalConstants_.insert(slot);
                program_.constants.emplace_back(slot, value);
            }
            if (Peek().kind != Tok::Comma)
                break;
            ++pos_;
        }
    }

    void ProcedureStatement()
    {
        const Token& at = Peek();
        // Procedures stand at the top level only, not in another procedure and not in a block;
        // class members are read by ClassStatement instead.
        if (scope_ || nesting_ > 0)
            FailAt(1024, at);
        const bool isFunction = IsWord("function");
        ++pos_;
        const Token& nameAt = Peek();
        auto proc = ProcedureBody(at, isFunction, isFunction ? "function" : "sub", isFunction ? 1015 : 1016);
        // A procedure is a global name like a variable. A call read higher up in the text got the
        // same slot by name, so procedures may be used before they are defined.
        const int slot = globals_.Slot(proc->name.toLower());
        if (procSlots_.contains(slot))
            FailAt(1041, nameAt);
        procSlots_.insert(slot);
        // Names that follow are resolved as declared, so a procedure counts like a variable made
        // with Dim.
        declaredGlobals_.insert(slot);
        program_.procs.emplace_back(slot, std::move(proc));
    }

    // From the procedure's name to its End: parameters, body.
    std::shared_ptr<VbsProc> ProcedureBody(const Token& at, bool isFunction, const char* endWord,
                                           int endNumber)
    {
        // Shared by procedures, methods and properties. The cursor stands on the name at the start
        // and behind the closing words at the end.
        const Token& nameAt = Peek();
        const QString name = Identifier();
        if (VbsFindBuiltin(name) >= 0)
            FailAt(1041, nameAt);
        VbsValue constant;
        if (VbsFindConstant(name, constant))
            FailAt(1041, nameAt);
        auto proc = std::make_shared<VbsProc>();
        proc->name = nameAt.raw;
        proc->isFunction = isFunction;
        proc->line = at.line;
        proc->column = at.column;
        ProcScope scope;
        scope.proc = proc.get();
        // The own name is in locals from the start, so slot 0 is taken for the result. It is not
        // put in declaredLocals_, which lets a call by that name find the global procedure.
        scope.locals.emplace(name, 0);
        // Names declared in one procedure must not leak into the next, so the set is emptied for
        // this body and put back at the end.
        const QSet<QString> outerDeclared = declaredLocals_;
        declaredLocals_.clear();
        scope_ = &scope;
        if (Peek().kind == Tok::LParen) {
            ++pos_;
            if (Peek().kind != Tok::RParen) {
                for (;;) {
                    // A parameter without ByVal is passed by reference, whether or not ByRef is
                    // written.
                    bool byVal = false;
                    if (AcceptWord("byval"))
                        byVal = true;
                    else
                        AcceptWord("byref");
                    const Token& paramAt = Peek();
                    const QString param = Identifier();
                    if (scope.locals.count(param) && param != name)
                        FailAt(1041, paramAt);
                    // Empty brackets behind a parameter, as in "a()", are accepted and change
                    // nothing.
                    if (Peek().kind == Tok::LParen) {
                        ++pos_;
                        Expect(Tok::RParen, 1006);
                    }
                    // Slots are handed out in the order of the parameters, and byVal grows in
                    // step, so its entry k belongs to parameter k.
                    scope.locals[param] = proc->localCount++;
                    declaredLocals_.insert(param);
                    proc->byVal.push_back(byVal);
                    if (Peek().kind != Tok::Comma)
                        break;
                    ++pos_;
                }
            }
            Expect(Tok::RParen, 1006);
        }
        ExpectNewline();
        // Loops are counted afresh for this body, so an Exit cannot refer to a loop outside the
        // procedure.
        const int savedFor = loopFor_, savedDo = loopDo_;
        loopFor_ = loopDo_ = 0;
        {
            Nest nest(*this);
            proc->body = Block();
        }
        loopFor_ = savedFor;
        loopDo_ = savedDo;
        ExpectWord("end", 1014);
        ExpectWord(endWord, endNumber);
        // scope is a variable of this method, so the pointer to it must be cleared before the
        // return.
        scope_ = nullptr;
        declaredLocals_ = outerDeclared;
        return proc;
    }

    // Class Name ... End Class: fields, methods and properties. Members may be used before
    // they are defined, so their names are gathered first.
    void ClassStatement()
    {
        const Token& at = Take();
        // A class stands at the top level only, not in a procedure, a block or another class.
        if (scope_ || nesting_ > 0 || class_)
            FailAt(1024, at);
        const Token& nameAt = Peek();
        const QString name = Identifier();
        auto cls = std::make_shared<VbsClass>();
        cls->name = nameAt.raw;
        classFields_.clear();
        // Needs the cursor right behind the class name and leaves it there. It must come before
        // the first body, where Resolve already asks for fields and methods further down.
        GatherMembers(*cls);
        class_ = cls.get();
        // Clears the class on the normal way out as well as when a fault is thrown, so that names
        // read later are not looked up among its members.
        struct Leave {
            Parser& p;
            ~Leave()
            {
                p.class_ = nullptr;
                p.classFields_.clear();
            }
        } leave{*this};
        ExpectNewline();
        while (!IsWord("end")) {
            if (Peek().kind == Tok::End)
                Fail(1014);
            // A member is public unless marked Private. modifier remembers whether a word stood
            // there, since "Public x" declares a field without Dim while a bare x is no member.
            bool isPublic = true;
            bool isDefault = false;
            bool modifier = true;
            if (AcceptWord("private"))
                isPublic = false;
            else if (!AcceptWord("public"))
                modifier = false;
            if (AcceptWord("default"))
                isDefault = true;
            const Token& memberAt = Peek();
            if (IsWord("sub") || IsWord("function")) {
                const bool isFunction = IsWord("function");
                ++pos_;
                // Looked at before ProcedureBody, which checks that it is a name and consumes it.
                const QString member = Peek().text;
                auto proc = ProcedureBody(memberAt, isFunction, isFunction ? "function" : "sub",
                                          isFunction ? 1015 : 1016);
                VbsClass::Member& m = cls->members[member];
                // Methods are kept in the same place as a Property Get, so a member has one body
                // that gives its value.
                m.get = std::move(proc);
                m.isPublic = isPublic;
                if (isDefault)
                    cls->defaultMember = member;
            } else if (AcceptWord("property")) {
                // 1 is Get, 2 is Let and 3 is Set. Get alone is read as a function, with its
                // result in slot 0; the three parts of one name share a Member.
                int kind = 0;
                if (AcceptWord("get"))
                    kind = 1;
                else if (AcceptWord("let"))
                    kind = 2;
                else if (AcceptWord("set"))
                    kind = 3;
                else
                    Fail(1049);
                const QString member = Peek().text;
                auto proc = ProcedureBody(memberAt, kind == 1, "property", 1050);
                VbsClass::Member& m = cls->members[member];
                (kind == 1 ? m.get : kind == 2 ? m.let : m.set) = std::move(proc);
                m.isPublic = isPublic;
                if (isDefault)
                    cls->defaultMember = member;
            } else {
                if (isDefault)
                    FailAt(1057, memberAt);
                if (!AcceptWord("dim") && !modifier)
                    Fail(1024);
                for (;;) {
                    const QString field = Identifier();
                    VbsClass::Member& m = cls->members[field];
                    // GatherMembers has given the field its slot, which is also the index of its
                    // bounds in fieldDims.
                    m.field = classFields_.at(field);
                    m.isPublic = isPublic;
                    if (Peek().kind == Tok::LParen) {
                        ++pos_;
                        std::vector<int32_t> dims;
                        while (Peek().kind != Tok::RParen) {
                            const Token& dimAt = Peek();
                            VbsExprPtr e = Expression();
                            // The bounds of a field must be constant, unlike those of a Dim in a
                            // procedure, which may be arbitrary expressions.
                            if (!Foldable(*e))
                                FailAt(1045, dimAt);
                            try {
                                dims.push_back(VbsToLong(Fold(*e)));
                            } catch (const vb::VbError&) {
                                FailAt(1045, dimAt);
                            }
                            if (Peek().kind != Tok::Comma)
                                break;
                            ++pos_;
                        }
                        Expect(Tok::RParen, 1006);
                        cls->fieldDims[static_cast<size_t>(m.field)] = dims;
                    }
                    if (Peek().kind != Tok::Comma)
                        break;
                    ++pos_;
                }
            }
            ExpectNewline();
        }
        ExpectEnd("class", 1047);
        const int slot = globals_.Slot(name);
        // A class name lives in the same slots as the procedures, so both kinds are checked
        // against one set.
        if (procSlots_.contains(slot))
            FailAt(1041, nameAt);
        procSlots_.insert(slot);
        program_.classes.emplace_back(slot, std::move(cls));
    }

    // The names of a Class's members, read ahead to its End Class; fields get their slots.
    void GatherMembers(VbsClass& cls)
    {
        // Only the first word of a statement can open or close a member; the same word further on
        // is passed over.
        bool statementStart = true;
        bool inProc = false;  // a method's own Dim declares a local, not a field
        for (size_t k = pos_; k < toks_.size(); ++k) {
            const Token& tok = toks_[k];
            if (tok.kind == Tok::End)
                return;
            if (tok.kind == Tok::Newline || tok.kind == Tok::Colon) {
                statementStart = true;
                continue;
            }
            const bool first = statementStart;
            statementStart = false;
            if (tok.kind != Tok::Ident || !first)
                continue;
            if (tok.text == QLatin1String("end") && k + 1 < toks_.size()) {
                const QString& what = toks_[k + 1].text;
                if (what == QLatin1String("class"))
                    return;
                if (what == QLatin1String("sub") || what == QLatin1String("function") ||
                    what == QLatin1String("property"))
                    inProc = false;
                continue;
            }
            // Steps over Public, Private and Default to the word that tells the kind of member.
            size_t n = k;
            while (n < toks_.size() &&
                   (toks_[n].text == QLatin1String("public") || toks_[n].text == QLatin1String("private") ||
                    toks_[n].text == QLatin1String("default")))
                ++n;
            if (n >= toks_.size())
                return;
            const QString& w = toks_[n].text;
            if (w == QLatin1String("sub") || w == QLatin1String("function")) {
                if (n + 1 < toks_.size())
                    cls.members[toks_[n + 1].text];
                inProc = true;
            } else if (w == QLatin1String("property")) {
                // The name is two tokens on, behind Get, Let or Set. The lookup with [] makes the
                // entry, and a second part of the same property finds it again.
                if (n + 2 < toks_.size())
                    cls.members[toks_[n + 2].text];
                inProc = true;
            } else if (!inProc && (w == QLatin1String("dim") || n > k)) {
                // A field list: names separated by commas, groups skipped.
                size_t f = w == QLatin1String("dim") ? n + 1 : n;
                // The depth keeps the commas inside bounds from starting a new name: "Dim a, b(2,
                // 3), c" gives a, b and c the slots 0, 1 and 2.
                int depth = 0;
                bool expectName = true;
                for (; f < toks_.size() && toks_[f].kind != Tok::Newline && toks_[f].kind != Tok::Colon &&
                       toks_[f].kind != Tok::End;
                     ++f) {
                    const Token& x = toks_[f];
                    if (x.kind == Tok::LParen)
                        ++depth;
                    else if (x.kind == Tok::RParen)
                        --depth;
                    else if (depth == 0 && x.kind == Tok::Comma)
                        expectName = true;
                    else if (depth == 0 && expectName && x.kind == Tok::Ident) {
                        if (!classFields_.count(x.text)) {
                            // The slot is the size before the append, so fieldDims has one entry
                            // for each field, empty until bounds are read.
                            classFields_.emplace(x.text, static_cast<int>(cls.fieldDims.size()));
                            cls.fieldDims.emplace_back();
                        }
                        expectName = false;
                    }
                }
            }
        }
    }

    // Block k goes with condition k, and a block beyond the last condition is the Else part. One
    // If with two ElseIf and an Else gives 3 conditions and 4 blocks.
    VbsStmt IfStatement()
    {
        const Token& at = Take();
        VbsStmt s = StmtAt(VbsStmtKind::If, at);
        s.conditions.push_back(Expression());
        ExpectWord("then", 1017);
        // What follows Then on the line decides the form. A colon there counts as the one-line
        // form too.
        if (Peek().kind != Tok::Newline && Peek().kind != Tok::End) {
            // The one-line form: statements up to Else, then up to the end of the line.
            Nest nest(*this);
            VbsBlock then;
            SingleLineStatements(then);
            s.blocks.push_back(std::move(then));
            if (AcceptWord("else")) {
                VbsBlock otherwise;
                SingleLineStatements(otherwise);
                s.blocks.push_back(std::move(otherwise));
            }
            // End If is optional here; a line break ends the one-line form as well.
            if (AcceptWord("end")) {
                ExpectWord("if", 1012);
            }
            return s;
        }
        s.blocks.push_back(Block());
        for (;;) {
            // ElseIf adds a condition and a block at the same time, which keeps the two lists in
            // step.
            if (AcceptWord("elseif")) {
                s.conditions.push_back(Expression());
                ExpectWord("then", 1017);
                s.blocks.push_back(Block());
                continue;
            }
            if (AcceptWord("else")) {
                // "Else If" opens an If inside the Else block, with its own End If.
                s.blocks.push_back(Block());
                ExpectEnd("if", 1012);
                break;
            }
            ExpectEnd("if", 1012);
            break;
        }
        return s;
    }

    // Stops before Else, End or the line end and leaves them to the caller. In "If a Then If b
    // Then x Else y" the inner If therefore reads the Else first, and it belongs to b.
    void SingleLineStatements(VbsBlock& body)
    {
        for (;;) {
            while (Peek().kind == Tok::Colon)
                ++pos_;
            if (Peek().kind == Tok::Newline || Peek().kind == Tok::End || IsWord("else") || IsWord("end"))
                return;
            const QString w = Peek().text;
            // A procedure cannot be defined inside a one-line If.
            if (Peek().kind == Tok::Ident && (w == QLatin1String("function") || w == QLatin1String("sub")))
                Fail(1024);
            ParseStatementInto(body);
            if (!AtStatementEnd() && !IsWord("else") && !IsWord("end"))
                Fail(1025);
        }
    }

    // Reads the value, then one clause for each Case. "Case 1 To 5, 9, Is > 20" gives a clause
    // with three tests: a range, a plain value and a comparison.
    VbsStmt SelectStatement()
    {
        const Token& at = Take();
        ExpectWord("case", 1021);
        VbsStmt s = StmtAt(VbsStmtKind::Select, at);
        s.value = Expression();
        ExpectNewline();
        while (AcceptWord("case")) {
            VbsCaseClause clause;
            if (!AcceptWord("else")) {
                for (;;) {
                    VbsCaseClause::Test test;
                    if (AcceptWord("is")) {
                        // Kind 2 is a comparison with its operator in op, and kind 1 a range from
                        // a to b. A plain value leaves the kind as it was made.
                        test.kind = 2;
                        const Token& opAt = Peek();
                        if (opAt.kind != Tok::Op)
                            Fail(1023);
                        static const std::pair<const char*, VbsOp> ops[] = {
                            {"=", VbsOp::Eq},  {"<>", VbsOp::Ne}, {"<", VbsOp::Lt},
                            {"<=", VbsOp::Le}, {">", VbsOp::Gt},  {">=", VbsOp::Ge}};
                        bool found = false;
                        for (const auto& [text, op] : ops)
                            if (opAt.text == QLatin1String(text)) {
                                test.op = op;
                                found = true;
                            }
                        if (!found)
                            Fail(1023);
                        ++pos_;
                        // Read from the level above the comparisons, so that "Is > 5 = x" stops
                        // before the second comparison.
                        test.a = Level(kConcatLevel);
                    } else {
                        test.a = Expression();
                        if (AcceptWord("to")) {
                            test.kind = 1;
                            test.b = Expression();
                        }
                    }
                    clause.tests.push_back(std::move(test));
                    if (Peek().kind != Tok::Comma)
                        break;
                    ++pos_;
                }
            }
            clause.body = Block();
            s.cases.push_back(std::move(clause));
            // A clause without tests is Case Else, and it must be the last one: End has to follow
            // it.
            if (s.cases.back().tests.empty() && !IsWord("end"))
                Fail(1014);
        }
        ExpectEnd("select", 1022);
        return s;
    }

    VbsStmt ForStatement()
    {
        const Token& at = Take();
        if (AcceptWord("each")) {
            VbsStmt s = StmtAt(VbsStmtKind::ForEach, at);
            const Token& nameAt = Peek();
            // The loop variable is a simple name; elements and members are not accepted.
            s.target = NameTarget(Identifier(), nameAt);
            ExpectWord("in", 1046);
            s.value = Expression();
            ExpectNewline();
            // Raised for the body alone, so Exit For is allowed there and not behind Next.
            ++loopFor_;
            s.blocks.push_back(Block());
            --loopFor_;
            ExpectWord("next", 1020);
            return s;
        }
        VbsStmt s = StmtAt(VbsStmtKind::For, at);
        const Token& nameAt = Peek();
        s.target = NameTarget(Identifier(), nameAt);
        if (!IsOp("="))
            Fail(1011);
        ++pos_;
        s.value = Expression();
        ExpectWord("to", 1013);
        s.to = Expression();
        // Without Step the pointer stays null, and the evaluator has to supply the step.
        if (AcceptWord("step"))
            s.step = Expression();
        ExpectNewline();
        ++loopFor_;
        s.blocks.push_back(Block());
        --loopFor_;
        ExpectWord("next", 1020);
        // "Next i" names the loop's own variable; the name is not checked further.
        if (Peek().kind == Tok::Ident && !VbsIsReserved(Peek().text))
            ++pos_;
        return s;
    }

    // The test may stand at the top or behind Loop, but not at both. With neither, value stays
    // null and the loop has no condition of its own.
    VbsStmt DoStatement()
    {
        const Token& at = Take();
        VbsStmt s = StmtAt(VbsStmtKind::Do, at);
        if (IsWord("while") || IsWord("until")) {
            s.doTestFirst = true;
            s.doUntil = IsWord("until");
            ++pos_;
            s.value = Expression();
        }
        ExpectNewline();
        ++loopDo_;
        s.blocks.push_back(Block());
        --loopDo_;
        ExpectWord("loop", 1019);
        if (IsWord("while") || IsWord("until")) {
            if (s.doTestFirst)
                Fail(1025);
            s.doUntil = IsWord("until");
            ++pos_;
            s.value = Expression();
        }
        return s;
    }
};

}  // namespace

// Gives a name its number, making one at the first request. names and index grow together and
// nothing is taken out here, so a slot stays valid over later parses with the same table. The name
// must be in lower case, or one variable would get two slots.
int VbsGlobalNames::Slot(const QString& lowerName)
{
    auto it = index.find(lowerName);
    if (it != index.end())
        return it->second;
    const int slot = static_cast<int>(names.size());
    names.push_back(lowerName);
    index.emplace(lowerName, slot);
    return slot;
}

bool VbsIsReserved(const QString& lowerName)
{
    return Reserved().contains(lowerName);
}

namespace {

// Runs the parse and turns a fault into the error the caller gets. On success error is left
// untouched; exceptions of other types pass through.
template <typename F>
bool Guarded(VbsSyntaxError& error, F&& f)
{
    try {
        f();
        return true;
    } catch (const ParseFault& fault) {
        error.number = fault.number;
        error.description = QString::fromLatin1(SyntaxText(fault.number));
        error.line = fault.line;
        error.column = fault.column;
    } catch (const vb::VbError&) {
        // A literal the language cannot hold, met while folding constants.
        error.number = 1031;
        error.description = QString::fromLatin1(SyntaxText(1031));
        // This error carries no place in the text, so line and column are 0, which tokens do not
        // use: theirs start at 1.
        error.line = 0;
        error.column = 0;
    }
    return false;
}

}  // namespace

// On failure program may be partly filled and globals may have gained names, so the answer has to
// be checked before program is used.
bool VbsParseProgram(const QString& text, VbsGlobalNames& globals, const VbsParseLimits& limits,
                     VbsProgram& program, VbsSyntaxError& error)
{
    return Guarded(error, [&] {
        // The whole text is cut into tokens first. A lexical fault near the end is therefore
        // reported even if a syntax error stands before it.
        Parser parser(Lexer(text).Run(), globals, limits, program);
        parser.Program();
        // Done at the end because Option Explicit may stand below a procedure that it has to
        // cover.
        for (auto& [slot, proc] : program.procs)
            proc->optionExplicit = program.optionExplicit;
    });
}

bool VbsParseExpression(const QString& text, VbsGlobalNames& globals, const VbsParseLimits& limits,
                        VbsExprPtr& expr, VbsSyntaxError& error)
{
    // The parser needs a program to write to; an expression adds no statements or declarations to
    // it.
    VbsProgram unused;
    return Guarded(error, [&] {
        Parser parser(Lexer(text).Run(), globals, limits, unused);
        // Read outside procedures and classes, so Me and a leading dot are faults here, and names
        // become global slots.
        expr = parser.StandaloneExpression();
    });
}
