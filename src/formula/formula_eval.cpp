#include "formula/formula_eval.h"

#include "formula/builtin_functions.h"
#include "formula/formula_host.h"
#include "formula/function_table.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_error.h"

namespace {

constexpr int kMaxPasses = 50;
constexpr int kMaxArgs = 9;

double OperandValueOr0(const CompiledFormula& f, int t)
{
    return IsOperandToken(t) && t + 1 < FormulaSlots ? f.Numbers[t + 1] : 0;
}

// Round to a 32-bit integer, ties to even; false when it does not fit.
bool ToLong(double x, int64_t& out)
{
    const double r = std::nearbyint(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    out = static_cast<int64_t>(r);
    return true;
}

// The remainder of two values rounded to 32-bit integers, with the sign of the dividend.
// A divisor of 0 gives 0; one that only rounds to 0, or a value beyond the 32-bit range, is
// the formula's error.
[[gnu::noinline]] double Remainder(FormulaContext& ctx, double a, double b)
{
    if (b == 0)
        return 0;
    int64_t x = 0, y = 0;
    if (!ToLong(a, x) || !ToLong(b, y)) {
        SetRuntimeError(ctx, vb::kErrOverflow, vb::ErrorDescription(vb::kErrOverflow));
        return 0;
    }
    if (y == 0) {
        SetRuntimeError(ctx, vb::kErrDivisionByZero, vb::ErrorDescription(vb::kErrDivisionByZero));
        return 0;
    }
    return static_cast<double>(x % y);
}

// Multiplicative operators fold into their right operand, as the segment reduction does.
// Inlined: it is the inner step of every evaluation.
[[gnu::always_inline]] inline double ApplyMultiplicative(FormulaContext& ctx, int op, double l, double r)
{
    switch (op) {
    case MulToken:
        return MulClamped(l, r);
    case DivToken:
        return r == 0 ? 0 : DivClamped(l, r);
    default:
        return Remainder(ctx, l, r);
    }
}

bool IsMultiplicative(int t)
{
    return t == MulToken || t == DivToken || t == ModToken;
}

// ---- The step-by-step reduction -------------------------------------------------------

struct Reducer {
    FormulaContext& ctx;
    CompiledFormula& f;
    bool ccDoShown = false;

    double& Slot(int t) { return f.Numbers[t + 1]; }
    bool ValidOperand(int pos) const
    {
        if (pos < 1 || pos > f.TokenCount)
            return false;
        const int t = f.Tokens[pos];
        return IsOperandToken(t) && t + 1 < FormulaSlots;
    }
    double Value(int pos) const
    {
        return pos >= 1 && pos <= f.TokenCount ? OperandValueOr0(f, f.Tokens[pos]) : 0;
    }
    void Store(int pos, double v)
    {
        if (ValidOperand(pos))
            Slot(f.Tokens[pos]) = v;
    }
    void Remove(int from, int to)
    {
        from = std::max(from, 1);
        to = std::min<int>(to, f.TokenCount);
        if (to < from)
            return;
        const int n = to - from + 1;
        std::memmove(&f.Tokens[from], &f.Tokens[to + 1],
                     sizeof(int16_t) * static_cast<size_t>(f.TokenCount - to));
        for (int k = f.TokenCount - n + 1; k <= f.TokenCount; ++k)
            f.Tokens[k] = 0;
        f.TokenCount = static_cast<int16_t>(f.TokenCount - n);
    }
    void CopyToken(int from, int to)
    {
        if (from >= 1 && from <= f.TokenCount && to >= 1 && to <= f.TokenCount)
            f.Tokens[to] = f.Tokens[from];
    }

    // Evaluates first..last and collapses it; returns the segment's value.
    double ReduceSegment(int first, int last, int mode)
    {
        double value = 0;
        if (ctx.CheckOnly) {
            if (first != last) {
                for (int k = std::max(first, 1); k <= std::min<int>(last, f.TokenCount); ++k) {
                    const int t = f.Tokens[k];
                    if (!IsOperandToken(t) && !IsOperatorToken(t)) {
                        ctx.Error.Number = 0;
                        ctx.Error.Text = GetText(1155, 3) + QString::number(t);
                    }
                }
            }
        } else if (first == last) {
            value = Value(first);
        } else {
            for (int k = first + 1; k <= last - 1; k += 2) {
                const int op = f.Tokens[k];
                if (!IsMultiplicative(op))
                    continue;
                const double r = ApplyMultiplicative(ctx, op, Value(k - 1), Value(k + 1));
                Store(k + 1, r);
                Store(k - 1, 0);
                f.Tokens[k] = k == first + 1 ? PlusToken : f.Tokens[k - 2];
            }
            if (!ValidOperand(first)) {
                // The segment stays as it is; later passes meet it again, but the user hears of it
                // once per evaluation.
                if (!ccDoShown) {
                    ccDoShown = true;
                    FormulaSeams().ShowMessage(QStringLiteral("Error: ccDo"), 0);
                }
                return 0;
            }
            value = Value(first);
            for (int k = first + 1; k <= last - 1; k += 2) {
                const int op = f.Tokens[k];
                if (op == PlusToken)
                    value = AddClamped(value, Value(k + 1));
                else if (op == MinusToken)
                    value = AddClamped(value, -Value(k + 1));
            }
        }
        switch (mode) {
        case 0:
            Store(first, value);
            CopyToken(first, first - 1);
            Remove(first, last + 1);
            break;
        case 1:
            Store(first, value);
            CopyToken(first, first - 2);
            Remove(first - 1, last + 1);
            break;
        default:
            Remove(first + 1, last + 2);
            break;
        }
        return value;
    }

    // The call whose code stands before the "(" at j; commas from right to left.
    void ReduceCall(int j, int last, const std::vector<int>& commas)
    {
        const int p = j - 1;
        const int code = f.Tokens[p];
        const int first = j + 1;
        std::array<double, kMaxArgs> args{};
        int count = 0;
        const int m = static_cast<int>(commas.size());
        if (first > last) {
            if (f.NumberCount + 1 >= FormulaSlots) {
                // No value slot left for the result.
                if (ctx.CheckOnly) {
                    ctx.Error.Number = 0;
                    ctx.Error.Text = GetText(1156, 2);
                } else {
                    SetRuntimeError(ctx, vb::kErrSubscript, vb::ErrorDescription(vb::kErrSubscript));
                }
                return;
            }
            f.Tokens[p] = f.NumberCount;
            ++f.NumberCount;
            f.Numbers[f.NumberCount] = 0;
            ReduceSegment(p, p, -1);
        } else if (m == 0) {
            args[0] = ReduceSegment(first, last, 1);
            count = 1;
        } else {
            // commas[0] is the rightmost.
            double v = ReduceSegment(commas[0] + 1, last, 0);
            if (m < kMaxArgs)
                args[m] = v;
            for (int k = 1; k < m; ++k) {
                v = ReduceSegment(commas[k] + 1, commas[k - 1] - 1, 0);
                if (m - k < kMaxArgs)
                    args[m - k] = v;
            }
            args[0] = ReduceSegment(first, commas[m - 1] - 1, 1);
            count = m + 1;
        }
        if (count > kMaxArgs) {
            // The argument list holds nine values.
            if (ctx.CheckOnly) {
                ctx.Error.Number = 0;
                ctx.Error.Text = GetText(1155, 4) + FunctionEntry(code).Name;
            } else {
                SetRuntimeError(ctx, vb::kErrSubscript, vb::ErrorDescription(vb::kErrSubscript));
            }
            return;
        }
        const double result =
            CallFunction(ctx, static_cast<int16_t>(code), args.data(), static_cast<int16_t>(count));
        Store(p, result);
    }

    double Run()
    {
        if (f.TokenCount <= 0)
            return 0;
        if (f.TokenCount > MaxFormulaTokens || f.NumberCount < 0 || f.NumberCount > MaxFormulaNumbers) {
            SetRuntimeError(ctx, vb::kErrSubscript, vb::ErrorDescription(vb::kErrSubscript));
            return 0;
        }
        for (int k = 1; k <= f.TokenCount; ++k) {
            const int t = f.Tokens[k];
            if (IsOperandToken(t) && t + 1 >= FormulaSlots) {
                SetRuntimeError(ctx, vb::kErrSubscript, vb::ErrorDescription(vb::kErrSubscript));
                return 0;
            }
        }
        int passes = 0;
        std::vector<int> commas;
        commas.reserve(16);
        while (f.TokenCount != 1) {
            ++passes;
            bool inside = false;
            int last = 0;
            const int start = f.TokenCount;
            for (int j = start; j >= 1; --j) {
                const int t = j <= f.TokenCount ? f.Tokens[j] : 0;
                if (t == CloseToken) {
                    inside = true;
                    commas.clear();
                    last = j - 1;
                } else if (inside && t == CommaToken) {
                    commas.push_back(j);
                } else if (inside && t == OpenToken) {
                    if (j > 1 && IsFunctionToken(f.Tokens[j - 1]))
                        ReduceCall(j, last, commas);
                    else
                        ReduceSegment(j + 1, last, 0);
                    inside = false;
                }
                if (ctx.Error.Number > 0)
                    return 0;
            }
            if (passes > kMaxPasses) {
                FormulaSeams().ReportEvent(
                    QStringLiteral("Claculation Error. ccCalculate2 - too many iterations. Rec ID: ") +
                        QString::number(Host().RecordId(ctx.Rec)),
                    QStringLiteral("error"));
                return 0;
            }
        }
        return Value(1);
    }
};

// ---- The faster road --------------------------------------------------------------------
// A well-formed formula is turned once into a plan: its bracket groups in the order the
// passes reduce them (innermost first, right to left within a pass) and each group's
// segments as operand/operator lists. Running the plan computes the same values, calls the
// functions in the same order and stops at the same errors, without moving tokens.

// A plan runs on one table of values: the formula's value slots, then from kGroupValues on
// the groups' results in evaluation order.
constexpr int kGroupValues = FormulaSlots;

struct PlanOperand {
    bool IsGroup;
    int16_t Index;  // value slot, or group number (kGroupValues + rank once the plan is built)
};

struct PlanSegment {
    int16_t First;  // into Operands / Operators
    int16_t Count;  // operands
};

struct PlanGroup {
    int16_t Function = 0;  // 0 for a plain bracket group
    int16_t FirstSegment = 0;
    int16_t SegmentCount = 0;
    int16_t Height = 0;
    int16_t OpenPos = 0;
    int16_t FieldSlot = 0;  // for Field(number): the number's value slot
};

struct Plan {
    int16_t TokenCount = 0;
    int16_t NumberCount = 0;
    std::array<int16_t, FormulaSlots> Tokens{};
    bool Usable = false;
    std::vector<PlanOperand> Operands;
    std::vector<int16_t> Operators;  // Operators[First + k] between operand k and k + 1
    std::vector<PlanSegment> Segments;
    std::vector<PlanGroup> Groups;  // in evaluation order
    int16_t Outer = 0;              // the outermost group, as index into Groups
};

class PlanBuilder {
public:
    PlanBuilder(const CompiledFormula& f, Plan& plan) : f_(f), plan_(plan) {}

    bool Build()
    {
        const int n = f_.TokenCount;
        if (n < 2 || f_.Tokens[1] != OpenToken)
            return false;
        int pos = 1;
        int outer = -1;
        if (!Group(pos, 0, outer) || pos != n + 1)
            return false;
        if (f_.NumberCount + zeroArgCalls_ > MaxFormulaNumbers)
            return false;
        // Evaluation order: by height, then right to left.
        std::vector<int> order(groups_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (groups_[a].Height != groups_[b].Height)
                return groups_[a].Height < groups_[b].Height;
            return groups_[a].OpenPos > groups_[b].OpenPos;
        });
        if (groups_[outer].Height > kMaxPasses)
            return false;
        std::vector<int16_t> rank(groups_.size());
        for (size_t i = 0; i < order.size(); ++i)
            rank[order[i]] = static_cast<int16_t>(i);
        for (auto& op : operands_)
            if (op.IsGroup)
                op.Index = static_cast<int16_t>(kGroupValues + rank[op.Index]);
        plan_.Groups.clear();
        for (int g : order)
            plan_.Groups.push_back(groups_[g]);
        plan_.Operands = std::move(operands_);
        plan_.Operators = std::move(operators_);
        plan_.Segments = std::move(segments_);
        plan_.Outer = rank[outer];
        return true;
    }

private:
    // A bracket group starting at pos (the "("); code is the function before it or 0.
    bool Group(int& pos, int16_t code, int& id)
    {
        const int n = f_.TokenCount;
        PlanGroup g;
        g.Function = code;
        g.OpenPos = static_cast<int16_t>(pos);
        ++pos;  // "("
        int height = 1;
        std::vector<PlanSegment> segs;
        if (pos <= n && f_.Tokens[pos] == CloseToken) {
            if (code == 0)
                return false;  // "()" only follows a function
            ++zeroArgCalls_;
        } else {
            for (;;) {
                PlanSegment seg;
                int h = 0;
                if (!Segment(pos, seg, h))
                    return false;
                segs.push_back(seg);
                height = std::max(height, h + 1);
                if (pos > n)
                    return false;
                if (f_.Tokens[pos] == CloseToken)
                    break;
                if (f_.Tokens[pos] != CommaToken || code == 0)
                    return false;
                ++pos;
            }
            if (static_cast<int>(segs.size()) > kMaxArgs)
                return false;
        }
        ++pos;  // ")"
        if (code == FieldFunctionCode && segs.size() == 1 && segs[0].Count == 1 &&
            !operands_[segs[0].First].IsGroup)
            g.FieldSlot = operands_[segs[0].First].Index;
        g.Height = static_cast<int16_t>(height);
        g.FirstSegment = static_cast<int16_t>(segments_.size());
        g.SegmentCount = static_cast<int16_t>(segs.size());
        segments_.insert(segments_.end(), segs.begin(), segs.end());
        id = static_cast<int>(groups_.size());
        groups_.push_back(g);
        return true;
    }

    // operand (operator operand)*; height is the tallest group inside.
    bool Segment(int& pos, PlanSegment& seg, int& height)
    {
        std::vector<PlanOperand> ops;
        std::vector<int16_t> opers;
        for (;;) {
            PlanOperand o{};
            if (!Operand(pos, o, height))
                return false;
            ops.push_back(o);
            if (pos > f_.TokenCount)
                return false;
            const int t = f_.Tokens[pos];
            if (!IsOperatorToken(t))
                break;
            opers.push_back(static_cast<int16_t>(t));
            ++pos;
        }
        seg.First = static_cast<int16_t>(operands_.size());
        seg.Count = static_cast<int16_t>(ops.size());
        // Operands and operators of one segment sit side by side; nested groups were appended
        // while reading, so copy this segment's lists now.
        operands_.insert(operands_.end(), ops.begin(), ops.end());
        operators_.resize(operands_.size());
        std::copy(opers.begin(), opers.end(), operators_.begin() + seg.First);
        return true;
    }

    bool Operand(int& pos, PlanOperand& o, int& height)
    {
        if (pos > f_.TokenCount)
            return false;
        const int t = f_.Tokens[pos];
        if (IsOperandToken(t)) {
            // Each value slot read once, and only those the compiler filled.
            if (t >= f_.NumberCount || used_.test(static_cast<size_t>(t)))
                return false;
            used_.set(static_cast<size_t>(t));
            o = {false, static_cast<int16_t>(t + 1)};
            ++pos;
            return true;
        }
        int16_t code = 0;
        if (IsFunctionToken(t)) {
            code = static_cast<int16_t>(t);
            ++pos;
            if (pos > f_.TokenCount || f_.Tokens[pos] != OpenToken)
                return false;
        } else if (t != OpenToken) {
            return false;
        }
        int id = -1;
        if (!Group(pos, code, id))
            return false;
        height = std::max<int>(height, groups_[id].Height);
        o = {true, static_cast<int16_t>(id)};
        return true;
    }

    const CompiledFormula& f_;
    Plan& plan_;
    std::vector<PlanOperand> operands_;
    std::vector<int16_t> operators_;
    std::vector<PlanSegment> segments_;
    std::vector<PlanGroup> groups_;
    std::bitset<FormulaSlots> used_;
    int zeroArgCalls_ = 0;
};

// The two passes of a segment (products and remainders folded into their right operand,
// then the sum from the left) in one walk: each operand's value is final once the operator
// after it is applied, so it is noted then, in the same order as the passes add. The sum is
// limited to ±1e100 at each step; while no partial sum passes the limit the terms add
// plainly (the same values, without the limit in the chain of additions), and the rare
// segment whose sum passes it is added again step by step with the limit.
double RunSegment(FormulaContext& ctx, const Plan& plan, const PlanSegment& seg, const double* values)
{
    const PlanOperand* operands = plan.Operands.data() + seg.First;
    const int16_t* operators = plan.Operators.data() + seg.First;
    auto operand = [&](int k) { return values[operands[k].Index]; };
    const int n = seg.Count;
    double current = operand(0);
    if (n == 1)
        return current;
    std::array<double, MaxFormulaTokens + 1> terms;
    int count = 0;
    int sign = PlusToken;  // the sign current is added with
    for (int k = 0; k + 1 < n; ++k) {
        const int op = operators[k];
        double next = operand(k + 1);
        int nextSign = op;
        if (IsMultiplicative(op)) {
            next = ApplyMultiplicative(ctx, op, current, next);
            current = 0;
            nextSign = k == 0 ? PlusToken : sign;
        }
        terms[count++] = sign == PlusToken ? current : -current;
        current = next;
        sign = nextSign;
    }
    terms[count++] = sign == PlusToken ? current : -current;
    double sum = terms[0];
    bool beyond = false;
    for (int i = 1; i < count; ++i) {
        sum += terms[i];
        beyond |= std::fabs(sum) > kResultLimit;
    }
    if (!beyond)
        return sum;
    sum = terms[0];
    for (int i = 1; i < count; ++i)
        sum = AddClamped(sum, terms[i]);
    return sum;
}

double RunPlan(FormulaContext& ctx, const Plan& plan, const CompiledFormula& f)
{
    std::array<double, kGroupValues + MaxFormulaTokens> values;
    std::copy_n(f.Numbers.begin(), f.NumberCount + 1, values.begin());
    double* results = values.data() + kGroupValues;
    for (size_t g = 0; g < plan.Groups.size(); ++g) {
        const PlanGroup& group = plan.Groups[g];
        double value = 0;
        if (group.FieldSlot > 0 && ctx.Reads) {
            // A field this evaluation has read: its value as the call would give it.
            if (const double* known = ctx.Reads->Find(f.Numbers[group.FieldSlot])) {
                ctx.IsDateResult = false;
                results[g] = *known;
                continue;
            }
        }
        if (group.Function == 0) {
            value = RunSegment(ctx, plan, plan.Segments[group.FirstSegment], values.data());
        } else if (group.FieldSlot > 0) {
            // Field(number): the built-in itself, without looking it up in the table.
            value = CallFieldFunction(ctx, values[group.FieldSlot]);
        } else {
            // Arguments are reduced from the last to the first, as the passes do.
            std::array<double, kMaxArgs> args{};
            for (int k = group.SegmentCount - 1; k >= 0; --k)
                args[k] = RunSegment(ctx, plan, plan.Segments[group.FirstSegment + k], values.data());
            value = CallFunction(ctx, group.Function, args.data(), group.SegmentCount);
        }
        if (ctx.Error.Number > 0)
            return 0;
        results[g] = value;
    }
    return results[plan.Outer];
}

struct EvalState {
    static constexpr size_t kCacheSize = 64;
    std::array<std::unique_ptr<Plan>, kCacheSize> Cache;
    const Plan* Last = nullptr;
    // A nested evaluation (a calculated field that a running formula reads) may take the slot
    // of a plan still running further out; that plan lives on until the outermost one ends.
    int Running = 0;
    std::vector<std::unique_ptr<Plan>> Retired;
};
EvalState g_eval;

uint64_t TokenHash(const CompiledFormula& f)
{
    uint64_t h = 1469598103934665603ull ^ static_cast<uint16_t>(f.TokenCount);
    for (int i = 1; i <= f.TokenCount; ++i) {
        h ^= static_cast<uint16_t>(f.Tokens[i]);
        h *= 1099511628211ull;
    }
    return h ^ (static_cast<uint64_t>(static_cast<uint16_t>(f.NumberCount)) << 40);
}

bool SameTokens(const Plan& p, const CompiledFormula& f)
{
    return p.TokenCount == f.TokenCount && p.NumberCount == f.NumberCount &&
           std::memcmp(&p.Tokens[1], &f.Tokens[1], sizeof(int16_t) * f.TokenCount) == 0;
}

const Plan& PlanFor(const CompiledFormula& f)
{
    // A grid evaluates one field's formula row after row: try the last plan first.
    if (g_eval.Last && SameTokens(*g_eval.Last, f))
        return *g_eval.Last;
    auto& slot = g_eval.Cache[TokenHash(f) % EvalState::kCacheSize];
    if (slot && SameTokens(*slot, f)) {
        g_eval.Last = slot.get();
        return *slot;
    }
    auto plan = std::make_unique<Plan>();
    plan->TokenCount = f.TokenCount;
    plan->NumberCount = f.NumberCount;
    std::memcpy(&plan->Tokens[1], &f.Tokens[1], sizeof(int16_t) * f.TokenCount);
    plan->Usable = PlanBuilder(f, *plan).Build();
    if (slot && g_eval.Running > 0)
        g_eval.Retired.push_back(std::move(slot));
    slot = std::move(plan);
    g_eval.Last = slot.get();
    return *slot;
}

}  // namespace

double ReduceFormula(FormulaContext& context, CompiledFormula& formula)
{
    return Reducer{context, formula}.Run();
}

double EvaluateFormula(FormulaContext& context, const CompiledFormula& formula)
{
    // Each evaluation reads its fields afresh, a nested one (a calculated field read by this
    // formula) included.
    FieldReadCache reads;
    struct Restore {
        FormulaContext& ctx;
        FieldReadCache* outer;
        ~Restore() { ctx.Reads = outer; }
    } restore{context, context.Reads};
    context.Reads = &reads;
    if (!context.CheckOnly && formula.TokenCount > 0 && formula.TokenCount <= MaxFormulaTokens &&
        formula.NumberCount >= 0 && formula.NumberCount <= MaxFormulaNumbers) {
        const Plan& plan = PlanFor(formula);
        if (plan.Usable) {
            struct Running {
                Running() { ++g_eval.Running; }
                ~Running()
                {
                    if (--g_eval.Running == 0)
                        g_eval.Retired.clear();
                }
            } running;
            return RunPlan(context, plan, formula);
        }
    }
    CompiledFormula copy = formula;
    return ReduceFormula(context, copy);
}

void ResetFormulaEvalState()
{
    g_eval = EvalState{};
}

ZYM_REGISTER_RESET(kResetFormula, ResetFormulaEvalState)
