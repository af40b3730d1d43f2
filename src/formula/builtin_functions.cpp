/*
 * Computes the built-in functions of the formula language by their number. CallFunction turns a
 * code into a slot of a fixed table and runs the entry inside Guarded, which makes thrown errors
 * the error of the formula context; CallFieldFunction does the same for a plain field read.
 * Functions over several records get an ID list from the host, a variable, the running report or
 * the running output, and AggregateField reduces it to one number. The shared state in g_builtins
 * holds the switch for dependency tracking and the mark that the user cancelled an input.
 */
#include "formula/builtin_functions.h"

#include "formula/formula_host.h"
#include "formula/function_table.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

BuiltinState g_builtins;

// A run-time error inside a function: caught by CallFunction, which turns it into the
// formula's error result.
struct FunctionError {
    int Number;
    // Only the pointer travels with the exception, so it has to point to a string literal.
    const char* Description;
};

[[noreturn]] void Overflow()
{
    throw FunctionError{6, "Overflow"};
}
[[noreturn]] void InvalidCall()
{
    throw FunctionError{5, "Invalid procedure call or argument"};
}

// Round to a 32-bit integer, ties to even; beyond the range is an overflow.
int32_t ToLong(double x)
{
    // Whole numbers, as field and record IDs are, need no rounding.
    if (x >= -2147483648.0 && x <= 2147483647.0 && static_cast<int32_t>(x) == x)
        return static_cast<int32_t>(x);
    // With the usual rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x);
    // The negated test also catches NaN, for which both comparisons are false. It stands before
    // the cast because casting a value outside the range is undefined; 2147483647.5 rounds up to
    // 2147483648 and overflows.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Overflow();
    return static_cast<int32_t>(r);
}

int32_t AsId(double x)
{
    return ToLong(ClampToLong(x));
}

// Lets finite results through and turns the others into errors: -8 to the power 0.5 is NaN and an
// invalid call, the exponential of 1000 is infinite and an overflow.
double Checked(double x)
{
    if (std::isnan(x))
        InvalidCall();
    if (std::isinf(x))
        Overflow();
    return x;
}

// Day numbers the platform's dates cover: 1 January 100 to 31 December 9999.
constexpr double kFirstDate = -657434.0;
// The fraction admits times on the last day: 2958465.5, noon on 31 December 9999, passes.
constexpr double kLastDate = 2958465.999999;

QDate DateFromValue(double v)
{
    // Negated so that NaN is refused too.
    if (!(v >= kFirstDate && v <= kLastDate))
        Overflow();
    return vb::DatePartOf(v);
}

// The number-to-text form under which a variable's digest travels.
QString DigestText(double x)
{
    return vb::CStr(x);
}

double ValueOfText(const QString& text)
{
    return ValD(text, false);
}

int32_t OwnRecordId(const FormulaContext& ctx)
{
    return Host().RecordId(ctx.Rec);
}

// Tells the host that the field being calculated, ctx.FieldID, reads readField; while tracking is
// off it does nothing.
void NoteDependency(const FormulaContext& ctx, int32_t readField)
{
    if (g_builtins.CalcDependencyTracking)
        Host().NoteCalcDependency(ctx.Rec, readField, ctx.FieldID);
}

double OwnFieldValue(FormulaContext& ctx, double field)
{
    const int32_t id = AsId(field);
    // Noted before the cache is asked, so a read answered from the cache counts as a dependency as
    // well.
    NoteDependency(ctx, id);
    // Stored fields keep their value through one evaluation; system fields are computed
    // when read and are read each time.
    FieldReadCache* reads = id > 0 ? ctx.Reads : nullptr;
    // The cache is keyed by the argument as given, not by the rounded ID. Without a cache in the
    // context, or for an ID of 0 or less, each call asks the host.
    if (reads)
        if (const double* known = reads->Find(field))
            return *known;
    const double value = Host().FieldValue(ctx.Rec, id);
    if (reads)
        reads->Add(field, value);
    return value;
}

// Does not test whether the user may see the record; both callers ask RecordAvailable first, and a
// new caller has to do the same. When the record cannot be loaded, formId and value stay as they
// were.
bool ReadOther(int32_t recordId, int32_t fieldId, int32_t& formId, double& value)
{
    const std::shared_ptr<RecordData> record = Host().LoadRecord(recordId);
    if (!record)
        return false;
    formId = Host().RecordFormId(record.get());
    value = ValueOfText(Host().FieldText(record.get(), fieldId, true));
    return true;
}

// The variable's text is read as a list of IDs, found through the digest that the formula carries
// as a number.
std::vector<int32_t> VariableIds(const FormulaContext& ctx, double digest)
{
    return SplitIdList(FormulaCalls().SystemValue(ctx.Context, DigestText(digest), true, false));
}

double Aggregate(FormulaContext& ctx, const std::vector<int32_t>& ids, int32_t formId, int32_t fieldId,
                 double kind, bool skipSelf)
{
    return AggregateField(ctx, static_cast<int32_t>(ids.size()), ids, 0, formId, fieldId,
                          ClampToInteger(kind), skipSelf);
}

double Linked(FormulaContext& ctx, double linkField, double field, double kind)
{
    std::vector<int32_t> ids;
    int32_t relatedForm = 0;
    const int32_t link = AsId(linkField);
    // Without a list of linked records the result is 0 and no dependency is noted.
    if (!Host().LinkedRecordIds(ctx.Rec, link, ids, relatedForm))
        return 0;
    // The link field decides which records are read, so it is noted itself, both for the
    // calculation and for the data.
    NoteDependency(ctx, link);
    Host().NoteDataDependency(OwnRecordId(ctx), link);
    return Aggregate(ctx, ids, relatedForm, AsId(field), kind, false);
}

struct ReportList {
    std::vector<int32_t> ids;
    // Both first and last are indexes into ids and belong to the range, so 0 and -1 stand for an
    // empty one.
    int32_t form = 0, first = 0, last = -1;
};
ReportList RunningReport()
{
    // Fetched anew at each call, so a function sees the run as it stands at that moment.
    ReportList r;
    FormulaCalls().ReportRun(r.ids, r.form, r.first, r.last);
    return r;
}

struct OutputList {
    std::vector<int32_t> ids;
    int32_t form = 0;
};
OutputList RunningOutput()
{
    OutputList o;
    FormulaCalls().OutputRun(o.ids, o.form);
    return o;
}

double DatePartOf(double date, double part)
{
    // Converted before the part is looked at, so a date out of range is an error even with an
    // unknown part, which otherwise gives 0.
    const QDate d = DateFromValue(date);
    switch (ClampToInteger(part)) {
    case 0:
        return d.day();
    case 1:
        return d.month();
    case 2:
        return d.year();
    default:
        return 0;
    }
}

double DateDifference(double date1, double date2, double unit)
{
    const QDate d1 = DateFromValue(date1), d2 = DateFromValue(date2);
    switch (ClampToInteger(unit)) {
    case 0:
        // Positive when date1 is the later date.
        return static_cast<double>(d2.daysTo(d1));
    case 1:
        // Counts the change of calendar month, not full months: 1 February against 31 January of
        // the same year gives 1. Years below work alike, so 1 January 2024 against 31 December
        // 2023 gives 1.
        return (d1.year() * 12 + d1.month()) - (d2.year() * 12 + d2.month());
    case 2:
        return d1.year() - d2.year();
    default:
        return 0;
    }
}

double DatePlus(FormulaContext& ctx, double date, double n, double unit)
{
    // Set before the unit is tested, so the 0 for an unknown unit is marked as a date as well.
    ctx.IsDateResult = true;
    static const char* const kUnits[] = {"d", "m", "yyyy"};
    const int u = ClampToInteger(unit);
    if (u < 0 || u > 2)
        return 0;
    DateFromValue(date);  // a date outside the platform's range is an overflow
    const double result = vb::DateAdd(QLatin1String(kUnits[u]), n, StripTime(date));
    DateFromValue(result);  // so is one that the sum carries out of it
    return result;
}

// The operator is compared as a double without rounding, so 1.5 matches none and gives 0. For
// example 5, 3, 5 asks whether 5 >= 5 and gives 1.
double Compare(double x, double op, double b)
{
    if (op == 0)
        return x == b ? 1 : 0;
    if (op == 1)
        return x > b ? 1 : 0;
    if (op == 2)
        return x < b ? 1 : 0;
    if (op == 3)
        return x >= b ? 1 : 0;
    if (op == 4)
        return x <= b ? 1 : 0;
    return 0;
}

double Prompt(FormulaContext& ctx, double proposed, double promptVariable)
{
    // Once the user has cancelled, later prompts give 0 without opening a box, until the mark is
    // cleared.
    if (g_builtins.CalcInputCancelled)
        return 0;
    QString prompt = FormulaCalls().SystemValue(ctx.Context, DigestText(promptVariable), true, false);
    // A variable without text falls back to a general prompt.
    if (prompt.isEmpty())
        prompt = GetText(1358, 0);
    bool cancelled = false;
    const QString entry = Host().InputNumber(prompt, DigestText(proposed), cancelled);
    if (cancelled)
        g_builtins.CalcInputCancelled = true;
    return ValueOfText(entry);
}

double RoundHalfUp(double x, double places)
{
    if (places > 0) {
        // Places are cut to a whole number from 1 to 10, so 0.5 counts as 1 and 12 as 10; zero and
        // negative places go to the whole-number case below. Ties go up, also below zero: with one
        // place 1.25 gives 1.3 and -1.25 gives -1.2.
        const double d = std::clamp(std::floor(places), 1.0, 10.0);
        const double scale = std::pow(10.0, d);
        // On binary doubles: 1.005 lies below itself and rounds to 1.00.
        return Checked(std::floor(x * scale + 0.5) / scale);
    }
    return Checked(std::floor(x + 0.5));
}

double GroupAggregate(FormulaContext& ctx, double field, double kind)
{
    ReportList r = RunningReport();
    const int32_t first = std::max(r.first, 0);
    // AggregateField answers 0 for a range that leaves the list, so the range is cut here first.
    // With first 2, last 9 and five IDs, the indexes 2 to 4 remain and three records are read.
    const int32_t last = std::min<int32_t>(r.last, static_cast<int32_t>(r.ids.size()) - 1);
    if (last < first)
        return 0;
    return AggregateField(ctx, last - first + 1, r.ids, first, r.form, AsId(field), ClampToInteger(kind),
                          false);
}

using Compute = double (*)(FormulaContext& ctx, const double* a);

// A row ties a function number to a lambda without captures. The lambda may read arguments up to
// the function's MaxArgs, since CallFunction sets those not given to 0.
struct BuiltinDef {
    int Number;
    Compute Function;
};

// What each function number computes; numbers missing here compute nothing (0), and the
// table file names none of them.
const BuiltinDef kBuiltins[] = {
    {0, [](FormulaContext&, const double* a) { return Checked(std::sin(a[0] / 57.29577952)); }},
    {1, [](FormulaContext&, const double* a) { return Checked(std::cos(a[0] / 57.29577952)); }},
    {2, [](FormulaContext&, const double* a) { return Compare(a[0], a[1], a[2]); }},
    {7, [](FormulaContext&, const double* a) { return DatePartOf(a[0], a[1]); }},
    {8,
     [](FormulaContext& ctx, const double*) {
         ctx.IsDateResult = true;
         return vb::Now();
     }},
    {9,
     [](FormulaContext& ctx, const double* a) {
         ctx.IsDateResult = true;
         return MakeDateValue(a[0], a[1], a[2]);
     }},
    {10, [](FormulaContext&, const double* a) { return DateDifference(a[0], a[1], a[2]); }},
    {11, [](FormulaContext& ctx, const double* a) { return DatePlus(ctx, a[0], a[1], a[2]); }},
    {13, [](FormulaContext&, const double* a) { return std::floor(a[0]); }},
    {14, [](FormulaContext& ctx, const double* a) { return OwnFieldValue(ctx, a[0]); }},
    {15, [](FormulaContext& ctx, const double* a) { return Prompt(ctx, a[0], a[1]); }},
    {16,
     [](FormulaContext&, const double* a) {
         std::vector<int32_t> ids;
         if (!Host().FolderRecordIds(AsId(a[0]), ids))
             return 0.0;
         // This is the length of the list as the host gives it; the tests AggregateField makes on
         // each record are not applied.
         return static_cast<double>(ids.size());
     }},
    {17,
     [](FormulaContext&, const double* a) {
         const int32_t record = AsId(a[0]);
         // Asked before the record is loaded, so a record the user may not see reads as 0.
         if (!Host().RecordAvailable(record))
             return 0.0;
         int32_t form = 0;
         double value = 0;
         return ReadOther(record, AsId(a[1]), form, value) ? value : 0.0;
     }},
    {18,
     [](FormulaContext& ctx, const double*) { return static_cast<double>(Host().RecordFolderId(ctx.Rec)); }},
    {19,
     [](FormulaContext& ctx, const double* a) {
         std::vector<int32_t> ids;
         if (!Host().QueryRecordIds(ToLong(a[0]), a[1], a[2], ctx.Context, ids))
             return 0.0;
         return static_cast<double>(ids.size());
     }},
    {20, [](FormulaContext&, const double*) { return static_cast<double>(RunningReport().ids.size()); }},
    {21,
     [](FormulaContext& ctx, const double* a) {
         std::vector<int32_t> ids;
         if (!Host().FolderRecordIds(AsId(a[0]), ids))
             return 0.0;
         // The folder can hold the record being calculated. With skipSelf that record is left out
         // when the field to read is the very one under calculation, which would otherwise depend
         // on itself.
         return Aggregate(ctx, ids, AsId(a[1]), AsId(a[2]), a[3], true);
     }},
    {22,
     [](FormulaContext& ctx, const double* a) {
         std::vector<int32_t> ids;
         if (!Host().QueryRecordIds(AsId(a[0]), a[4], a[5], ctx.Context, ids))
             return 0.0;
         return Aggregate(ctx, ids, AsId(a[1]), AsId(a[2]), a[3], false);
     }},
    {23,
     [](FormulaContext& ctx, const double* a) {
         const ReportList r = RunningReport();
         return Aggregate(ctx, r.ids, r.form, AsId(a[0]), a[1], false);
     }},
    {24, [](FormulaContext& ctx, const double* a) { return Linked(ctx, a[0], a[1], a[2]); }},
    {25, [](FormulaContext& ctx, const double* a) { return Linked(ctx, a[0], a[1], 3); }},
    {28, [](FormulaContext&, const double* a) { return RoundHalfUp(a[0], a[1]); }},
    {29, [](FormulaContext&, const double* a) { return a[0] > 0 ? std::sqrt(a[0]) : 0.0; }},
    {30, [](FormulaContext&, const double* a) { return std::fabs(a[0]); }},
    {31, [](FormulaContext&, const double* a) { return a[0] > 0 ? std::log(a[0]) : 0.0; }},
    {32, [](FormulaContext&, const double* a) { return Checked(std::exp(a[0])); }},
    {33, [](FormulaContext&, const double* a) { return Checked(std::pow(a[0], a[1])); }},
    {34,
     [](FormulaContext& ctx, const double* a) {
         const int32_t id = AsId(a[0]);
         NoteDependency(ctx, id);
         // The length is in UTF-16 units, so a character outside the basic plane counts as 2.
         return static_cast<double>(Host().FieldText(ctx.Rec, id, false).size());
     }},
    {35, [](FormulaContext&, const double* a) { return a[0] > 0 ? 1.0 : (a[0] < 0 ? -1.0 : 0.0); }},
    {36, [](FormulaContext&, const double*) { return static_cast<double>(RunningOutput().ids.size()); }},
    {37,
     [](FormulaContext& ctx, const double* a) {
         const OutputList o = RunningOutput();
         return Aggregate(ctx, o.ids, o.form, AsId(a[0]), a[1], false);
     }},
    {38,
     [](FormulaContext& ctx, const double* a) {
         return ValueOfText(FormulaCalls().SystemValue(ctx.Context, DigestText(a[0]), true, true));
     }},
    {39,
     [](FormulaContext&, const double*) {
         const ReportList r = RunningReport();
         // Taken from the run's range without cutting it to the list, unlike function 40. A range
         // from 2 to 4 gives 3, the empty one from 0 to -1 gives 0.
         return static_cast<double>(r.last - r.first + 1);
     }},
    {40, [](FormulaContext& ctx, const double* a) { return GroupAggregate(ctx, a[0], a[1]); }},
    {101,
     [](FormulaContext& ctx, const double* a) { return static_cast<double>(VariableIds(ctx, a[0]).size()); }},
    {102,
     [](FormulaContext& ctx, const double* a) {
         return Aggregate(ctx, VariableIds(ctx, a[0]), AsId(a[1]), AsId(a[2]), a[3], false);
     }},
    {103, [](FormulaContext&, const double* a) { return a[0] * FormulaSeams().Random(); }},
};

// The table indexed by function number for the evaluator's calls.
const std::array<Compute, FunctionTableSize>& ComputeByNumber()
{
    static const std::array<Compute, FunctionTableSize> byNumber = [] {
        std::array<Compute, FunctionTableSize> t{};
        // Slots are shifted by one because numbers start at -1, so function 0 is in slot 1. A
        // number in the table has to stay below FunctionTableSize - 1. Slots without a row stay
        // null, which CallFunction answers with 0.
        for (const BuiltinDef& d : kBuiltins)
            t[static_cast<size_t>(d.Number + 1)] = d.Function;
        return t;
    }();
    return byNumber;
}

}  // namespace

BuiltinState& Builtins()
{
    return g_builtins;
}

void ResetBuiltinState()
{
    g_builtins = BuiltinState{};
}

void SetRuntimeError(FormulaContext& context, int number, const QString& description)
{
    // The number 1 marks a run-time error of whatever sort; the error's own number goes into the
    // text, as in 6: Overflow. A wrong argument count found by a check sets 0 instead.
    context.Error.Number = 1;
    context.Error.Text =
        ReplaceStar(GetText(1157, 0), QString::number(number) + QStringLiteral(": ") + description);
}

namespace {
// A built-in's value; its error is the formula's error, and the value then 0.
template <typename Body>
double Guarded(FormulaContext& context, Body body)
{
    // Just these two exception types become formula errors; others pass on to the caller.
    try {
        return body();
    } catch (const FunctionError& e) {
        SetRuntimeError(context, e.Number, QString::fromLatin1(e.Description));
        return 0;
    } catch (const vb::VbError& e) {
        SetRuntimeError(context, e.Number(), e.Description());
        return 0;
    }
}
}  // namespace

double CallFunction(FormulaContext& context, int16_t code, double* args, int16_t count)
{
    const FunctionDef& def = FunctionEntry(code);
    // A check tests the number of arguments and computes nothing, so no prompt opens and no record
    // is read. The result is 1 for whatever function is checked.
    if (context.CheckOnly) {
        if (count < def.MinArgs || count > def.MaxArgs) {
            context.Error.Number = 0;
            context.Error.Text = GetText(1155, 4) + def.Name;
        }
        return 1;
    }
    // Missing arguments become 0, so args needs room for the function's MaxArgs, or for
    // MaxFunctionArgs where that is smaller, even when count is less.
    for (int k = std::max<int>(count, 0); k < std::min<int>(def.MaxArgs, MaxFunctionArgs); ++k)
        args[k] = 0;
    // Cleared for each call, because the date functions only ever set it.
    context.IsDateResult = false;
    // Codes are numbers shifted down by 32700: code -32700 is function 0 and -32693 is function 7.
    const int number = code + 32700;
    if (number < -1 || number >= FunctionTableSize - 1)
        return 0;
    const Compute compute = ComputeByNumber()[static_cast<size_t>(number + 1)];
    if (!compute)
        return 0;
    return Guarded(context, [&] { return compute(context, args); });
}

// Reads a field of the formula's own record under the same guard as CallFunction, but without
// looking at CheckOnly.
double CallFieldFunction(FormulaContext& context, double field)
{
    context.IsDateResult = false;
    return Guarded(context, [&] { return OwnFieldValue(context, field); });
}

// Reduces n entries of ids from index s to one number. The kinds are 0 sum, 1 sum of squares, 2
// average, 3 count, 4 smallest, 5 largest, 6 first and 7 last; others give 0. For the values 2, 4
// and 6, all counted, the kinds 0 to 7 give 12, 56, 4, 3, 2, 6, 2 and 6.
double AggregateField(FormulaContext& ctx, int32_t n, const std::vector<int32_t>& ids, int32_t s,
                      int32_t formId, int32_t fieldId, int16_t kind, bool skipSelf)
{
    if (n <= 0 || s < 0 || s + n > static_cast<int32_t>(ids.size()))
        return 0;
    FormulaHost& sv = Host();
    // These two kinds stop at the first record that can be loaded and do not look at formId or
    // skipSelf.
    if (kind == 6 || kind == 7) {
        // The first (last) record of the list that the user may see.
        for (int32_t k = 0; k < n; ++k) {
            // Kind 7 walks backwards: with s = 2 and n = 3 it tries the indexes 4, 3 and 2.
            const int32_t id = ids[kind == 6 ? s + k : s + n - 1 - k];
            if (!sv.RecordAvailable(id))
                continue;
            int32_t form = 0;
            double value = 0;
            if (ReadOther(id, fieldId, form, value))
                return value;
        }
        return 0;
    }
    if (kind < 0 || kind > 5)
        return 0;
    const int32_t own = OwnRecordId(ctx);
    const double started = FormulaSeams().Seconds();
    bool progress = false;
    double sum = 0, kept = 0;
    int32_t counted = 0;
    for (int32_t k = s; k < s + n; ++k) {
        const int32_t id = ids[k];
        std::shared_ptr<RecordData> record;
        // Records the current user may not see never count: a formula must not reveal them. The
        // field is read only from records that count, since reading it may calculate.
        if (sv.RecordAvailable(id) && (record = sv.LoadRecord(id)) &&
            sv.RecordFormId(record.get()) == formId && !(skipSelf && id == own && fieldId == ctx.FieldID)) {
            ++counted;
            if (kind == 3) {
                // No field is read for a count, so the dependency is noted here by hand.
                sv.NoteDataDependency(id, kFormulaFieldTitle);  // counting reads the record as a whole
            } else {
                const double value = ValueOfText(sv.FieldText(record.get(), fieldId, true));
                // The first value seeds the extreme. Starting from 0 instead would make the
                // smallest of 5 and 8 come out as 0.
                if (counted == 1)
                    kept = value;
                switch (kind) {
                case 0:
                case 2:
                    sum = AddClamped(sum, value);
                    break;
                case 1:
                    // The square of a finite value can be infinite, as with 1e200, so it passes
                    // ClampResult before it joins the sum.
                    sum = AddClamped(sum, ClampResult(value * value));
                    break;
                case 4:
                    kept = std::min(kept, value);
                    break;
                default:
                    kept = std::max(kept, value);
                    break;
                }
            }
        }
        // Short runs show nothing; after two seconds the progress call is repeated for each
        // further record, counted or not.
        if (FormulaSeams().Seconds() - started > 2) {
            FormulaSeams().ShowProgress(QStringLiteral("?"), QStringLiteral("12Calculating Array..."));
            progress = true;
        }
    }
    // The closing call is made only if the loop has shown progress.
    if (progress)
        FormulaSeams().ShowProgress(QStringLiteral("200"), QString());
    switch (kind) {
    case 2:
        // The test avoids dividing by zero when no record counted. The smallest and largest are 0
        // in that case, the value kept starts with.
        return counted > 0 ? sum / counted : 0;
    case 3:
        return counted;
    case 4:
    case 5:
        return kept;
    default:
        return sum;
    }
}

ZYM_REGISTER_RESET(kResetFormula, ResetBuiltinState)
