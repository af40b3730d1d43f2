/*
 * Finds the function call around a position in a formula, splits it into arguments, and uses that
 * to describe arguments and to turn display text into internal text. AnalyseCallAt fills the
 * public call state, which the describing, resolving and converting methods then read; several of
 * them analyse again, so the state belongs to the latest analysis. DisplayToInternal runs three
 * passes in a fixed order: bracketed references become calls, arguments are checked, and names
 * between bars become values. Bracket tables are built on demand and dropped by SetText, so
 * changes to the text must go through that method.
 */
#include "data/formula_text.h"

#include "common/name_digest.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/data_hooks.h"
#include "data/record_title.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_store.h"
#include "engine/records/system_fields.h"
#include "formula/function_table.h"
#include "platform/vb/vb_number.h"
#include "startup/char_codes.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// Lets ArgOf return a reference for an index outside the table; a reference to a temporary would
// dangle.
const QString& EmptyText()
{
    static const QString empty;
    return empty;
}

bool IsBracketOrOperator(QChar c)
{
    return IsSeparatorChar(c);
}

// Breaks are removed, not replaced by blanks, so a number or name split over two lines joins up
// again.
QString WithoutLineBreaks(QString text)
{
    const bool breaks = std::any_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); });
    if (breaks) {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
    }
    return text.trimmed();
}

// kCallUnknown (-1) and kCallNone (-2) lie outside this range, so this one test guards the lookups
// in the function table.
bool IsKnownCode(int16_t code)
{
    return code <= -32500 && code >= -32701;
}

// The functions a field reference and a variable reference become: "[Price]" reads the field,
// "[$total]" the variable.
QString FunctionName(int16_t code, const char* fallback)
{
    // With an empty name a reference would turn into a bare "(12)", which is no call, so the
    // fallback takes its place.
    const QString& name = FunctionEntry(code).Name;
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}
constexpr int16_t kFieldFunctionCode = -32686;
constexpr int16_t kVarFunctionCode = -32662;

int32_t NumberOf(const QString& text)
{
    // Clamped first, because casting a double outside the int32_t range is undefined.
    return static_cast<int32_t>(ClampToLong(ValD(text)));
}

// The 1-based position of ch after position p (1-based), 0 when none.
int IndexAfter(const QString& text, QChar ch, int p)
{
    // A 1-based p is also the 0-based index of the character after it, so the search starts there
    // without an adjustment. In "a(b(" a search for "(" after 2 starts at index 2, finds index 3
    // and returns 4; indexOf's -1 becomes 0.
    if (p >= text.size())
        return 0;
    return static_cast<int>(text.indexOf(ch, std::max(p, 0))) + 1;
}

}  // namespace

// Drops the outer two characters whatever they are: "|Books|" gives "Books", but "123" gives "2".
// Where a number is also possible, test IsPipeQuoted first. Fewer than two characters give an
// empty string.
QString StripPipes(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 2)
        return QString();
    return t.mid(1, t.size() - 2);
}

QString MonthShortName(int month)
{
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

const std::vector<int16_t>& FieldArgCodesOfEditedForm()
{
    static const std::vector<int16_t> codes = {-32686, -32677, -32666, -32660, -32663};
    return codes;
}
const std::vector<int16_t>& FieldArgCodesOfPreviousForm()
{
    static const std::vector<int16_t> codes = {-32679, -32678, -32598};
    return codes;
}

FormulaText::FormulaText(const QString& text, int16_t formIndex) : text_(text), formIndex_(formIndex) {}

// The bracket tables hold indexes into the old text and must be rebuilt. The call state is not
// touched, so ArgStart and ArgLen describe the old text until the next AnalyseCallAt.
void FormulaText::SetText(const QString& text)
{
    text_ = text;
    pairsValid_ = false;
}

QChar FormulaText::S(int j) const
{
    if (j == 1)
        return QLatin1Char('+');
    if (j == SLength())
        return QLatin1Char(' ');
    if (j < 1 || j > SLength())
        return QChar();
    return text_.at(j - 2);
}

// One pass with a stack of open brackets. For the text "(a)", S is "+(a) ": closing_[2] is 4,
// opening_[4] is 2, and enclosing_ is 2 at indexes 2 and 3 but 0 from 4 on. A "(" thus counts as
// inside itself, a ")" as already outside. A ")" without a partner is ignored.
void FormulaText::FindBracketPairs()
{
    const int n = SLength();
    closing_.assign(static_cast<size_t>(n) + 1, 0);
    opening_.assign(static_cast<size_t>(n) + 1, 0);
    enclosing_.assign(static_cast<size_t>(n) + 1, 0);
    std::vector<int> open;
    for (int j = 1; j <= n; ++j) {
        const QChar c = S(j);
        if (c == QLatin1Char('('))
            open.push_back(j);
        else if (c == QLatin1Char(')') && !open.empty()) {
            closing_[static_cast<size_t>(open.back())] = j;
            opening_[static_cast<size_t>(j)] = open.back();
            open.pop_back();
        }
        enclosing_[static_cast<size_t>(j)] = open.empty() ? 0 : open.back();
    }
    pairsValid_ = true;
}

// An index outside the text also gives 0, the same answer as for a bracket that is never closed.
int FormulaText::ClosingOf(int open)
{
    if (!pairsValid_)
        FindBracketPairs();
    if (open < 1 || open >= static_cast<int>(closing_.size()))
        return 0;
    return closing_[static_cast<size_t>(open)];
}

// Scans left from position for a "(" that is still open there and has a name before it, then walks
// right to split the arguments. In "Sum(1,Abs(2))" position 12 is the "2": the innermost open
// bracket is at 11, the name ends at 10, and the comma at 7 ends the scan, so the call is "Abs".
// Position 13, the ")" of Abs, already belongs to "Sum".
void FormulaText::AnalyseCallAt(int position)
{
    const int n = SLength();
    position = std::clamp(position, 0, n);
    if (!pairsValid_)
        FindBracketPairs();
    // S(j) without the call: "+" first, " " last, text character j - 1 between.
    const QChar* data = text_.constData();
    const auto at = [data, n](int j) { return j == 1 ? QChar(u'+') : j == n ? QChar(u' ') : data[j - 2]; };
    // nameEnd is -1 until the last letter of a possible name is met. afterOpen holds from a "("
    // leftwards over blanks, so "Sum (1)" still finds its name, while an operator before the
    // bracket, as in "2*(1)", marks a plain group.
    int nameEnd = -1, nameStart = 1, open = -1;
    bool afterOpen = false, found = false;
    for (int i = position; i >= 1; --i) {
        // Waiting for a "(" with nothing pending, the scan only changes at a "(" still open
        // at the position: the innermost such one comes next.
        if (nameEnd == -1 && !afterOpen) {
            i = enclosing_[static_cast<size_t>(i)];
            if (i == 0)
                break;
        }
        const QChar c = at(i);
        const bool separator = IsBracketOrOperator(c);
        if (separator)
            afterOpen = false;
        if (IsNameChar(c) && nameEnd == -1 && afterOpen && !IsBlankChar(c))
            nameEnd = i;
        // The "+" put before the text matters here: it ends a name that starts at the first
        // character.
        if ((separator || IsBlankChar(c)) && nameEnd >= 1) {
            // The call is still open at the position when its ")" comes later or never.
            const int close = ClosingOf(open);
            if (close == 0 || close > position) {
                nameStart = i + 1;
                found = true;
                break;
            }
            nameEnd = -1;
            afterOpen = true;
        }
        if (c == QLatin1Char('(')) {
            open = i;
            afterOpen = true;
            nameEnd = -1;
        } else if (c == QLatin1Char(')') && opening_[static_cast<size_t>(i)] > 0) {
            // A group closed before the position holds no open call, and its "(" leaves the
            // scan as it would have been after walking through it: go there at once.
            i = opening_[static_cast<size_t>(i)] + 1;
        }
    }
    // Only CallCode is set, while CallName, ArgCount and the tables keep the values of the
    // previous analysis. Test CallCode before using them.
    if (n < 3 || !found) {
        CallCode = kCallNone;
        return;
    }
    CallName = text_.mid(nameStart - 2, nameEnd - nameStart + 1);
    callOpen_ = open;

    // Depth counts downwards: a nested "(" makes it -1 and its ")" brings it back to 0, so the
    // call's own ")" is the one that reaches 1. Commas split arguments only at depth 0.
    int depth = 0, from = open + 1, count = 0;
    for (int i = open + 1; i <= n; ++i) {
        const QChar c = at(i);
        if (c == QLatin1Char('('))
            --depth;
        else if (c == QLatin1Char(')'))
            ++depth;
        const bool closing = c == QLatin1Char(')') && depth == 1;
        if (!(i == n || (c == QLatin1Char(',') && depth == 0) || closing))
            continue;
        // The ranges overlap at a comma, which fits both neighbours; the later one overwrites, so
        // a position on the comma means the argument after it. A position on the "(" means the
        // first argument.
        if (from - 1 <= position && position <= i)
            ArgIndex = count;
        if (count < kMaxCallArgs) {
            const size_t k = static_cast<size_t>(count) + 1;
            // S(j) is text character j - 1, at index j - 2.
            ArgText[k] = i > from ? WithoutLineBreaks(text_.mid(from - 2, i - from)) : QString();
            ArgStart[k] = from - 1;
            ArgLen[k] = i - from;
        }
        ++count;
        if (closing || i == n)
            break;
        from = i + 1;
        // Past the tables and the position nothing more is recorded or needed.
        if (count >= kMaxCallArgs && i > position)
            break;
    }
    // An empty pair of brackets still counts as one argument here. For a known function the
    // table's MinArgs lowers the count again, so arguments beyond MinArgs, or beyond six, are not
    // covered by loops up to ArgCount.
    ArgCount = std::min(count, 6);
    const int16_t code = FindFunctionCode(CallName);
    CallCode = code == 0 ? kCallUnknown : code;
    if (CallCode != kCallUnknown)
        ArgCount = std::min<int>(ArgCount, std::max<int16_t>(FunctionEntry(CallCode).MinArgs, 0));
}

int FormulaText::ArgKindOf(int i) const
{
    if (!IsKnownCode(CallCode) || i < 0 || i >= 11)
        return 0;
    return FunctionEntry(CallCode).ArgKinds[static_cast<size_t>(i)];
}

namespace {
const QString& ArgOf(const std::array<QString, kMaxCallArgs + 1>& texts, int k)
{
    return k >= 1 && k <= kMaxCallArgs ? texts[static_cast<size_t>(k)] : EmptyText();
}
int ArgOf(const std::array<int, kMaxCallArgs + 1>& values, int k)
{
    return k >= 1 && k <= kMaxCallArgs ? values[static_cast<size_t>(k)] : 0;
}
}  // namespace

// The description starts as "? " and the text, and stays so for anything that cannot be looked up.
bool FormulaText::DescribeArgument(int i, QString& description)
{
    const QString t = ArgOf(ArgText, i + 1).trimmed();
    description = QStringLiteral("? ") + t;
    if (!IsKnownCode(CallCode))
        return false;
    const int16_t code = CallCode;
    const int kind = ArgKindOf(i);
    // Neither a number nor a name between bars means an expression, whose value is unknown here.
    // Kinds that need a form, field, record, list word or query at this point refuse it; the
    // others accept it.
    if (!(IsNumberText(t, false) || IsPipeQuoted(ArgOf(ArgText, i + 1)))) {
        return !(kind == 5 || kind == 6 || kind == 8 || kind == 9 || kind == 10);
    }
    const QString argText = ArgOf(ArgText, i + 1);
    // The tables are 1-based, so slot i holds the argument before argument i; for i = 0 this is
    // the unused, empty slot 0.
    const QString previous = ArgOf(ArgText, i);
    // Only these kinds read the argument's value; the others need no second analysis.
    const bool usesValue = kind == 3 || kind == 5 || kind == 6 || kind == 7 || kind == 8;
    // ArgStart, taken as an S index, falls on the "(" or "," just before the argument. Analysis
    // there yields the same call and this argument, even when the argument itself begins with a
    // nested call.
    const int32_t n = usesValue ? NumberOf(ArgValueAt(ArgOf(ArgStart, i + 1), true)) : 0;
    switch (kind) {
    case 5:
        if (!FormExists(n))
            return false;
        description = Model().Forms[GetFormIndex(n)].Name;
        return true;
    case 6: {
        const int32_t f = FieldArgForm(code, i, previous, true);
        if (!FormHasField(f, n))
            return false;
        description = GetElementName(n, f);
        return true;
    }
    case 7: {
        if (!IsRootEl(n))
            return false;
        RootData root;
        LoadRootEl(n, root, 0, false);
        description = root.Name;
        return true;
    }
    case 8: {
        if (!IsRecAvailable(n))
            return false;
        RecordData record;
        neLoadZqRec(n, record, false, false);
        description = GetRecordTitle(record);
        return true;
    }
    case 3:
        if (n < 1 || n > 12)
            return false;
        description = MonthShortName(n);
        return true;
    case 9: {
        const QString name = StripPipes(argText).trimmed();
        if (FindInSemicolonList(FunctionEntry(code).ArgHelp, name) < 0)
            return false;
        description = name;
        return true;
    }
    case 10: {
        // Only a query name between bars resolves, so a plain number is refused here. This is one
        // reason why the check has to run before names are replaced by their IDs.
        const int32_t id = ResolveQueryArg(argText);
        if (id <= -1)
            return false;
        const int16_t slot = FindQueryIndex(id, true);
        if (slot >= 0)
            description = Model().DatabaseNow.Queries[static_cast<size_t>(slot)].Name;
        return true;
    }
    default:
        description.clear();
        return true;
    }
}

// Analyses the call at position and turns its argument into internal form according to the
// argument's kind: names become numbers, a name that cannot be resolved mostly becomes "-1", and
// kinds without a rule return the text as written. Outside a known function the result is empty.
QString FormulaText::ArgValueAt(int position, bool keepState)
{
    const int savedIndex = ArgIndex;
    AnalyseCallAt(position);
    QString value;
    if (IsKnownCode(CallCode)) {
        const QString a = ArgOf(ArgText, ArgIndex + 1);
        const QString t = a.trimmed();
        switch (ArgKindOf(ArgIndex)) {
        case 5:
            value = QString::number(ResolveFormArg(a));
            break;
        case 6: {
            // Stays "-1" when no form can be determined, the form lacks the numbered field, or the
            // argument is neither a number nor a quoted name.
            value = QStringLiteral("-1");
            const int32_t f = FieldArgForm(CallCode, ArgIndex, ArgOf(ArgText, ArgIndex), true);
            if (f > 0) {
                if (IsNumberText(t, false)) {
                    if (FormHasField(f, NumberOf(t)))
                        value = vb::CStr(ValD(t));
                } else if (IsPipeQuoted(t)) {
                    value = QString::number(ParseSystemFieldName(static_cast<int16_t>(GetFormIndex(f)), t));
                }
            }
            break;
        }
        case 7:
        case 8:
            value = IsNumberText(t, false) ? t : QStringLiteral("-1");
            break;
        case 9:
            value = QString::number(
                FindInSemicolonList(FunctionEntry(CallCode).ArgHelp, StripPipes(a).trimmed()));
            break;
        case 10:
            value = QString::number(ResolveQueryArg(a));
            break;
        case 11:
            value = HashNameBytes(StripPipes(a));
            break;
        default:
            value = a;
            break;
        }
    }
    // With keepState, only ArgIndex is put back, which is enough when position lies in the call
    // analysed before. Without it the state moves to the caret, so the caller must analyse again
    // before reading it.
    if (keepState)
        ArgIndex = savedIndex;
    else
        AnalyseCallAt(caret_ + 1);
    return value;
}

// Accepts a name between bars, ignoring case, or the number of an existing form. With equal names
// the first form in the table wins; anything else gives -1.
int32_t FormulaText::ResolveFormArg(const QString& text) const
{
    const QString t = text.trimmed();
    if (IsPipeQuoted(t)) {
        const QString name = StripPipes(t);
        const int count = std::min<int>(Model().DatabaseNow.FormCount, kFormSlots - 2);
        for (int i = 0; i < count; ++i)
            if (Model().Forms[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return Model().Forms[i].ID;
        return -1;
    }
    if (IsNumberText(t, false) && FormExists(NumberOf(t)))
        return NumberOf(t);
    return -1;
}

int32_t FormulaText::ResolveQueryArg(const QString& text) const
{
    if (!IsPipeQuoted(text))
        return -1;
    const QString name = StripPipes(text);
    const DatabaseDef& db = Model().DatabaseNow;
    const int count = std::min<int>(db.QueryCount, static_cast<int>(db.Queries.size()));
    for (int i = 0; i < count; ++i)
        if (db.Queries[static_cast<size_t>(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
            return db.Queries[static_cast<size_t>(i)].ID;
    return -1;
}

// Chooses the form by the function's code: the edited form, the form named by the previous
// argument, the form of the record given there, or the form a link field points to. Some branches
// use the call state, so code should be that of the call last analysed.
int32_t FormulaText::FieldArgForm(int16_t code, int argIndex, const QString& previousArg, bool quiet)
{
    const int32_t edited = formIndex_ >= 0 ? Model().Forms[formIndex_].ID : 0;
    const auto has = [code](const std::vector<int16_t>& codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (has(FieldArgCodesOfEditedForm()))
        return edited;
    if (has(FieldArgCodesOfPreviousForm()))
        return ResolveFormArg(previousArg);
    if (code == kFieldArgCodeOfRecord) {
        const int32_t id = NumberOf(previousArg.trimmed());
        if (IsRecAvailable(id)) {
            RecordData record;
            neLoadZqRec(id, record, false, false);
            return record.FormID;
        }
        if (!quiet)
            ShowMessage(previousArg + GetText(1145, 0), kMsgExclamation);
        return 0;
    }
    if (code == kFieldArgCodeRelated1 || code == kFieldArgCodeRelated2) {
        // The first argument is a link field of the edited form; the second is a field of the form
        // that link leads to, read from the link's "rel_rectype" parameter. While the link field
        // cannot be found, the edited form is used.
        if (argIndex == 0)
            return edited;
        if (argIndex != 1)
            return 0;
        if (formIndex_ < 0)
            return edited;
        const int32_t field = NumberOf(ArgValueAt(ArgOf(ArgStart, 1), true));
        const FormDef& form = Model().Forms[formIndex_];
        if (!FormHasField(form.ID, field))
            return edited;
        return NumberOf(GetPar(GetElementDef(field, form).Params, QStringLiteral("rel_rectype")));
    }
    return 0;
}

// Index p is the character after the 1-based position p, so the bracket or comma at p itself is
// not found again. In "Sum(1,Abs(2))" the stops are 4, 6 and 10.
int FormulaText::NextCallPosition(int p) const
{
    // The nearer of the next "(" and the next ",": the scan stops at whichever comes first.
    for (int j = std::max(p, 0); j < text_.size(); ++j) {
        const QChar c = text_.at(j);
        if (c == QLatin1Char('(') || c == QLatin1Char(','))
            return j + 1;
    }
    return 0;
}

void FormulaText::RemapImportedIds()
{
    int p = IndexAfter(text_, QLatin1Char('('), 0);
    while (p != 0) {
        // Text character p is S index p + 1, so this analyses exactly at the bracket or comma.
        AnalyseCallAt(p + 1);
        for (int i = 0; i < ArgCount && IsKnownCode(CallCode); ++i) {
            const QString t = ArgOf(ArgText, i + 1).trimmed();
            if (!IsNumberText(t, false))
                continue;
            const int kind = ArgKindOf(i);
            if (kind != 5 && kind != 7 && kind != 8)
                continue;
            // The number as written: a source form ID need not name a form of this database.
            const int32_t n = NumberOf(t);
            const int32_t mapped = DataCalls().MapImportedFormulaId(static_cast<int16_t>(kind), n);
            // -1 from the hook means there is no mapping, and the number stays as written.
            if (mapped == -1)
                continue;
            const int start = ArgOf(ArgStart, i + 1), len = ArgOf(ArgLen, i + 1);
            // Blanks around the number go with it, as ArgLen covers the untrimmed argument. A new
            // number may differ in length: with 12 mapped to 107, "F(12,5)" becomes "F(107,5)" and
            // the second argument moves from 6 to 7, hence the new analysis. The bracket lies
            // before the change, so p stays valid.
            SetText(text_.left(start - 1) + QString::number(mapped) + text_.mid(start - 1 + len));
            AnalyseCallAt(p + 1);
        }
        p = NextCallPosition(p);
    }
}

// The passes depend on their order. Replaced references yield calls that the check and the bar
// pass still have to see, and the check needs the names between bars before they turn into
// numbers. Success and failure both put the display text back.
FormulaConversion FormulaText::DisplayToInternal(const QString& mode)
{
    FormulaConversion out;
    QString display = text_;
    const auto fail = [&](const QString& message) {
        SetText(display);
        out.Internal = QStringLiteral("@");
        out.Error = message;
        out.Failure = true;
        return out;
    };
    if (mode == QLatin1String("zym_import"))
        RemapImportedIds();
    // What an import remapped is the display text from here on.
    display = text_;

    QString work = display;
    // Nothing before a replaced reference holds a "[" or a "|", so each search goes on from there.
    for (int p = IndexAfter(work, QLatin1Char('['), 0); p != 0;
         p = IndexAfter(work, QLatin1Char('['), p - 1)) {
        const int q = IndexAfter(work, QLatin1Char(']'), p);
        if (q == 0)
            return fail(GetText(1158, 0));
        const QString name = SafeMid(work, p, q - p + 1).trimmed();
        QString replacement;
        // "[$total]" becomes a variable call holding "|total|", whose bars the last pass resolves.
        // Variables need no form, so only the field branch below asks for one.
        if (name.startsWith(QLatin1String("[$"))) {
            replacement = FunctionName(kVarFunctionCode, "Var") + QStringLiteral("(|") +
                          SafeMid(name, 3, name.size() - 3).trimmed() + QStringLiteral("|)");
        } else {
            if (formIndex_ == -1)
                return fail(GetText(1150, 2));
            const int32_t id = ParseSystemFieldName(formIndex_, name);
            if (id <= 0)
                return fail(GetText(1150, 0) + QLatin1Char(' ') + name);
            replacement = FunctionName(kFieldFunctionCode, "Field") + QLatin1Char('(') + QString::number(id) +
                          QLatin1Char(')');
        }
        work.replace(p - 1, q - p + 1, replacement);
    }
    SetText(work);

    int checkedOpen = 0;
    for (int p = IndexAfter(text_, QLatin1Char('('), 0); p != 0; p = NextCallPosition(p)) {
        AnalyseCallAt(p + 1);
        // At a "," of a call just checked the same call is found again.
        if (!IsKnownCode(CallCode) || callOpen_ == checkedOpen)
            continue;
        // Only the latest call is remembered, so an outer call reached again at a comma after a
        // nested call is checked once more, with the same outcome.
        checkedOpen = callOpen_;
        const FunctionDef& entry = FunctionEntry(CallCode);
        if (mode.isEmpty() && entry.Marked && formIndex_ == -1)
            return fail(ReplaceStar(GetText(1150, 3), entry.Name));
        for (int i = 0; i < ArgCount; ++i) {
            QString description;
            if (DescribeArgument(i, description))
                continue;
            ArgIndex = i;
            // The place is one of the display text only when no bracket pass changed it.
            if (text_ == display) {
                out.BadArgStart = ArgOf(ArgStart, i + 1);
                out.BadArgLen = ArgOf(ArgLen, i + 1);
            }
            return fail(
                ReplaceStar(GetText(1150, 1), entry.Name + QStringLiteral(" N") + QString::number(i + 1)));
        }
    }

    for (int p = IndexAfter(text_, QLatin1Char('|'), 0); p != 0;
         p = IndexAfter(text_, QLatin1Char('|'), p - 1)) {
        const int q = IndexAfter(text_, QLatin1Char('|'), p);
        if (q == 0)
            return fail(GetText(1158, 1));
        // As an S index, q is the character before the closing bar, so it lies inside the quoted
        // argument and ArgIndex points at it.
        AnalyseCallAt(q);
        const QString v = ArgValueAt(ArgOf(ArgStart, ArgIndex + 1), false);
        // A value that still holds a bar would be put back in place for ever.
        if (v.contains(QLatin1Char('|'))) {
            // ArgValueAt has just moved the call state to the caret, so the message needs the call
            // at the bar analysed again.
            AnalyseCallAt(q);
            const QString name = IsKnownCode(CallCode) ? FunctionEntry(CallCode).Name : CallName;
            return fail(
                ReplaceStar(GetText(1150, 1), name + QStringLiteral(" N") + QString::number(ArgIndex + 1)));
        }
        // The value replaces the text from bar to bar: with a form "Books" of ID 7, "|Books|" in a
        // form argument becomes 7. The next search begins at p itself, because a short or empty
        // value draws later text up to that place.
        SetText(text_.left(p - 1) + v + text_.mid(q));
    }
    out.Internal = text_;
    SetText(display);
    return out;
}
