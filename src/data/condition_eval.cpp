/*
 * Turns a list of conditions into groups of items and tests records against them.
 * EvalQueryConditions compiles each condition into an item of group 0, with brackets as items of
 * their own; BuildRuleGroups then turns brackets and AND runs into groups, and SimplifyRuleGroups
 * removes what is already decided. RecordMatchesFilter walks the result from group 0 through
 * EvalRuleGroup and EvalRuleItem, which call each other for nested groups. Testing can change an
 * item, because what is learnt about dates is kept in it, so the state is not constant while in
 * use. FieldsReadByConditions and GetRuleStateText examine a compiled state without testing
 * records.
 */
#include "data/condition_eval.h"

#include "data/script_variables.h"
#include "common/colours.h"
#include "common/number_text_helpers.h"
#include "data/field_text.h"
#include "data/record_title.h"
#include "engine/records/record_fields.h"
#include "data/template_fill.h"
#include "data/value_prompts.h"
#include "engine/model/element_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "startup/date_time_text.h"
#include "formula/calc_fields.h"
#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "common/param_string.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The link of an item to the one after it: "1" is OR, anything else, a missing value included, is
// AND.
const QString kIsOr = QStringLiteral("isor");

bool IsOr(const QString& options)
{
    return GetPar(options, kIsOr) == QLatin1String("1");
}

void SetIsOr(QString& options, bool isOr)
{
    SetPar(options, kIsOr, isOr ? QStringLiteral("1") : QStringLiteral("0"));
}

// A template is not a constant, although its source is fixed, because its text is filled from each
// record.
bool IsConstant(int16_t kind)
{
    return kind == kOperandNumber || kind == kOperandText;
}

// A negative operator is the negation of the positive one, so -3, "not equal", belongs here just
// as 3 does.
bool IsOrderOrEqual(int16_t op)
{
    const int a = std::abs(op);
    return a == 1 || a == 2 || a == 3;
}

int16_t KindByContent(const QString& text)
{
    return GetValueCompareMode(text) == kCompareNumeric ? kOperandNumber : kOperandText;
}

// Gives null for an index outside 0 to kFormSlots - 2, so the last slot is refused too; callers
// have to test the result.
const FormDef* FormAt(int16_t formIndex)
{
    if (formIndex < 0 || formIndex >= kFormSlots - 1)
        return nullptr;
    return &Model().Forms[formIndex];
}

bool IsDateField(int16_t formIndex, int32_t fieldID)
{
    const FormDef* form = FormAt(formIndex);
    return form && GetFieldDataType(*form, fieldID, true) == kTypeDate;
}

// A constant brought into the stored date form; kept as typed when it cannot be read as one.
QString AsStoredDate(const QString& text)
{
    QString result;
    NormalizeDateText(text, result);
    return result.isEmpty() && !text.isEmpty() ? text : result;
}

// The title and the record ID are computed, never stored: a condition on them compares
// what the record shows.
constexpr int32_t kTitleOperand = kFieldTitle;
constexpr int32_t kRecordIDOperand = kFieldRecordId;

bool IsComputedOperand(int32_t fieldID)
{
    return fieldID == kTitleOperand || fieldID == kRecordIDOperand;
}

// The two computed values have fixed modes: the ID compares as a number and the title as text.
int16_t OperandSortMode(int16_t formIndex, int32_t fieldID)
{
    if (fieldID == kRecordIDOperand)
        return kCompareNumeric;
    if (fieldID == kTitleOperand)
        return kCompareText;
    return GetSortMode(formIndex, fieldID);
}

// Records the field in the state's used fields as well, so an operand set by hand elsewhere would
// be missing there. The title counts as derived, which makes EvalRuleItem and
// FieldsReadByConditions treat it as more than a stored value.
void SetFieldOperand(RuleEvalState& state, RuleItem& item, int side, int32_t fieldID)
{
    item.Kind[side] = kOperandField;
    item.FieldID[side] = fieldID;
    item.Derived[side] = fieldID == kTitleOperand || IsDerivedType(state.FormIndex, fieldID);
    AddUsedField(state, fieldID);
}

void SetFormulaOperand(RuleItem& item, int side, const QString& encoded)
{
    item.Kind[side] = kOperandFormula;
    item.Text[side] = DecodeText(encoded);
    // The formula is parsed once here; testing a record only calculates it.
    item.Formula[side] = GetFieldMath(item.Text[side]);
}

// The unformatted text of a field of a record outside the tested ones, as a constant.
void SetRecordFieldConstant(RuleItem& item, RecordData& record, int32_t fieldID)
{
    item.Text[1] = GetFieldText(record, fieldID, false, true, QString());
    // The kind comes from the field's sort mode in the record's own form, not from the content:
    // "12" in a text field stays a text.
    item.Kind[1] = GetSortMode(static_cast<int16_t>(GetFormIndex(record.FormID)), fieldID) == kCompareNumeric
                       ? kOperandNumber
                       : kOperandText;
    // Callers set AlwaysFalse before they try to read the record; getting here means that the
    // value was found.
    item.AlwaysFalse = false;
}

int32_t ToID(const QString& text)
{
    return DoubleToLong(ValD(text));
}

// The right operand from its kind digit. False when the user cancelled a prompt.
bool CompileRightOperand(RuleEvalState& state, RuleItem& item, const RuleCondition& cond, RecordData& current,
                         const QStringList& answers, QString& answerMemory, bool ask, bool fieldsOfThisRecord)
{
    // The first character tells what the rest is: 0 a text that may hold prompts, 1 a literal
    // text, 2 the inside of one prompt, 3 a field, 4 a form and field, 5 a record, form and field,
    // 6 a formula. "3120" is thus field 120. Any other character leaves the right operand as the
    // new item had it.
    const QString digit = cond.Value.left(1);
    const QString rest = cond.Value.mid(1);
    if (digit == QLatin1String("0") || digit == QLatin1String("2")) {
        // For kind 2 the prompt marks are added here, so "2Name" is expanded as "<#Name#>".
        QString text =
            digit == QLatin1String("2") ? QStringLiteral("<#") + rest + QStringLiteral("#>") : rest;
        bool filled = false;
        if (!ExpandValuePrompts(text, answers, answerMemory, filled, ask, 0))
            return false;
        item.Text[1] = text;
        // A text with "[$" in it depends on the record, so it is kept unfilled until a record is
        // tested. Everything else is final after the prompts.
        if (digit == QLatin1String("0") && text.contains(QLatin1String("[$")))
            item.Kind[1] = kOperandTemplate;
        else
            item.Kind[1] = KindByContent(text);
        // An empty answer can switch the condition off. Being always true, it drops out of an AND
        // group but decides an OR group.
        if (digit == QLatin1String("2") && text.isEmpty() &&
            GetPar(cond.Params, QStringLiteral("skip_if_empty")) == QLatin1String("1"))
            item.AlwaysTrue = true;
    } else if (digit == QLatin1String("1")) {
        item.Text[1] = rest;
        item.Kind[1] = KindByContent(rest);
    } else if (digit == QLatin1String("3")) {
        SetFieldOperand(state, item, 1, ToID(rest));
    } else if (digit == QLatin1String("4")) {
        // The condition fails unless a value is found: too few parts, another form or a current
        // record with ID -1 all leave it false.
        item.AlwaysFalse = true;
        const QStringList parts = rest.split(u'&');
        if (parts.size() >= 2) {
            const int32_t fieldID = ToID(parts[1]);
            // With this flag the form part is ignored and the field is read from each tested
            // record; otherwise the current record supplies one value for all of them.
            if (fieldsOfThisRecord) {
                SetFieldOperand(state, item, 1, fieldID);
                item.AlwaysFalse = false;
            } else if (ToID(parts[0]) == current.FormID && current.ID != -1) {
                SetRecordFieldConstant(item, current, fieldID);
            }
        }
    } else if (digit == QLatin1String("5")) {
        // As for kind 4, false is the starting point. "5812&4&120" means field 120 of record 812,
        // which must be available, load without failure and be of form 4.
        item.AlwaysFalse = true;
        const QStringList parts = rest.split(u'&');
        if (parts.size() >= 3) {
            const int32_t recordID = ToID(parts[0]);
            if (IsRecAvailable(recordID)) {
                RecordData record;
                neLoadZqRec(recordID, record, false, false);
                if (!RecordStoreModule().LastReadFailed && record.FormID == ToID(parts[1]))
                    SetRecordFieldConstant(item, record, ToID(parts[2]));
            }
        }
    } else if (digit == QLatin1String("6")) {
        SetFormulaOperand(item, 1, rest);
    }
    return true;
}

// The brackets that follow a condition, closing ones first: br_c 1 and br_o 2 give ")", "(", "(".
// Each carries the condition's link, because BuildRuleGroups later takes the link after a bracket
// pair from its closing item.
void AppendBracketItems(RuleGroup& root, const QString& options, bool isOr)
{
    const int closing = GetParLong(options, QStringLiteral("br_c"));
    const int opening = GetParLong(options, QStringLiteral("br_o"));
    for (int k = 0; k < closing + opening; ++k) {
        RuleItem bracket;
        bracket.BracketMark = static_cast<int16_t>(k < closing ? -1 : 1);
        SetIsOr(bracket.Options, isOr);
        root.Items.push_back(bracket);
    }
}

// Reads the brackets in the order in which AppendBracketItems places them. An equal number of both
// is not enough: ") (" fails because the depth falls to -1 on the way.
bool BracketsBalance(const RuleSet& list)
{
    int depth = 0;
    for (int i = 0; i < list.Count && i < static_cast<int>(list.Conditions.size()); ++i) {
        const QString& options = list.Conditions[static_cast<size_t>(i)].Params;
        depth -= GetParLong(options, QStringLiteral("br_c"));
        if (depth < 0)
            return false;
        depth += GetParLong(options, QStringLiteral("br_o"));
    }
    return depth == 0;
}

bool CompileItem(RuleEvalState& state, RuleItem& item, const RuleCondition& cond, RecordData& current,
                 const QStringList& answers, QString& answerMemory, bool ask, const ActionContext* context,
                 bool fieldsOfThisRecord)
{
    item.Options = cond.Params;
    item.Operator = cond.Operator;
    // The title and the record ID are let in by name, beside the positive IDs, so that they are
    // not mistaken for the formula and variable marks tested below.
    if (cond.FieldID > 0 || IsComputedOperand(cond.FieldID)) {
        SetFieldOperand(state, item, 0, cond.FieldID);
        if (IsDateField(state.FormIndex, cond.FieldID))
            item.DateFlag = true;
    } else if (cond.FieldID == kCondFormulaField) {
        SetFormulaOperand(item, 0, cond.FieldText);
    } else if (cond.FieldID == kCondVariableField) {
        // The variable is read once while compiling, so all records are tested against the same
        // value.
        item.Text[0] = GetSystemValue(context, cond.FieldText);
        item.Kind[0] = KindByContent(item.Text[0]);
    }
    if (!CompileRightOperand(state, item, cond, current, answers, answerMemory, ask, fieldsOfThisRecord))
        return false;

    // A field gives its sort mode and any other operand its kind, and both are tested against the
    // same codes 1 and 3 below. Renumbering either set of constants would change which comparisons
    // are numeric.
    std::array<int16_t, 2> typeCode{};
    for (int side = 0; side < 2; ++side)
        typeCode[side] = item.Kind[side] == kOperandField
                             ? OperandSortMode(state.FormIndex, item.FieldID[side])
                             : item.Kind[side];
    item.CompareMode = kCompareText;
    // One numeric side is enough to compare as numbers. Contains, starts with and ends with stay
    // text tests whatever the operands are.
    if (IsOrderOrEqual(item.Operator) &&
        (typeCode[0] == 1 || typeCode[1] == 1 || typeCode[0] == 3 || typeCode[1] == 3))
        item.CompareMode = kCompareNumeric;

    if (item.Kind[1] == kOperandField && IsDateField(state.FormIndex, item.FieldID[1]))
        item.DateFlag = true;
    // Only constants can be converted now; formulas and templates get their text per record, so
    // EvalRuleItem looks after their dates. Between two fields nothing is converted and the mode
    // stays as chosen above.
    if (item.DateFlag && IsOrderOrEqual(item.Operator)) {
        bool normalised = false;
        for (int side = 0; side < 2; ++side) {
            if (!IsConstant(item.Kind[side]))
                continue;
            item.Text[side] = AsStoredDate(item.Text[side]);
            normalised = true;
        }
        // Dates in the stored form compare as texts; read as numbers they would only be years.
        if (normalised)
            item.CompareMode = kCompareText;
    }

    if (!item.AlwaysTrue && !item.AlwaysFalse) {
        if (IsConstant(item.Kind[0]) && IsConstant(item.Kind[1])) {
            // Two constants give the same answer for every record, so it is worked out once and
            // SimplifyRuleGroups can fold the item away. With no field or formula involved,
            // current serves only as an argument.
            const bool result = EvalRuleItem(current, state, item, context);
            item.AlwaysTrue = result;
            item.AlwaysFalse = !result;
        }
        // Plain means that each side is a constant, a stored field, the title or the record ID. A
        // formula, a template or another derived field leaves EngineFlag unset, which
        // GetRuleStateText reports.
        bool plain = true;
        // The library's query runs this evaluator on the whole record, so the computed
        // title is within its reach as well.
        for (int side = 0; side < 2; ++side)
            plain = plain && (IsConstant(item.Kind[side]) ||
                              (item.Kind[side] == kOperandField &&
                               (!item.Derived[side] || IsComputedOperand(item.FieldID[side]))));
        if (plain) {
            item.EngineFlag = true;
            // Only a numeric comparison may see the cleaned number: "contains 1,5" must
            // still look for "1,5".
            if (item.CompareMode == kCompareNumeric)
                for (int side = 0; side < 2; ++side)
                    if (item.Kind[side] == kOperandNumber)
                        ExtractNumberInPlace(item.Text[side]);
        }
    }
    return true;
}

// The reference points into a vector that NewGroup may enlarge, so it must be fetched again after
// a group is added.
RuleGroup& GroupAt(RuleEvalState& state, int32_t group)
{
    return state.Groups[static_cast<size_t>(group)];
}

int32_t NewGroup(RuleEvalState& state)
{
    const int32_t index = state.GroupCount++;
    if (static_cast<int32_t>(state.Groups.size()) < state.GroupCount)
        state.Groups.resize(static_cast<size_t>(state.GroupCount));
    // The slot may have existed before, as the vector grows only when it is too short, so it is
    // reset.
    state.Groups[static_cast<size_t>(index)] = RuleGroup{};
    return index;
}

// Moves items first..last of a group into a new group; the item at first stays in their
// place as its reference. The caller sets up the reference.
int32_t MoveIntoNewGroup(RuleEvalState& state, int32_t group, int first, int last)
{
    // The new group is made before the two references are taken, since making it can move all
    // groups in memory.
    const int32_t inner = NewGroup(state);
    RuleGroup& parent = GroupAt(state, group);
    RuleGroup& child = GroupAt(state, inner);
    // With items A B C D E, first 1 and last 3, the child gets B C D and the parent keeps A B E,
    // where B is now the place for the reference.
    child.Items.assign(parent.Items.begin() + first, parent.Items.begin() + last + 1);
    child.ItemCount = static_cast<int16_t>(child.Items.size());
    parent.Items.erase(parent.Items.begin() + first + 1, parent.Items.begin() + last + 1);
    parent.ItemCount = static_cast<int16_t>(parent.Items.size());
    return inner;
}

void Collapse(RuleGroup& group, bool toTrue)
{
    group.Items.resize(1);
    group.ItemCount = 1;
    RuleItem& first = group.Items[0];
    // EvalRuleItem looks at GroupRef before the two flags, so a reference left here would hide the
    // decided value.
    first.GroupRef = 0;
    first.AlwaysTrue = toTrue;
    first.AlwaysFalse = !toTrue;
}

// In an OR group an always true item decides the whole and an always false one has no effect; in
// an AND group it is the other way round. The last item is not removed even if neutral, because it
// then carries the group's value: true AND true ends as one always true item.
bool FoldGroup(RuleGroup& group)
{
    bool changed = false;
    const bool isOr = group.Mode == 1;
    // Going backwards keeps the indexes of the items still to be looked at valid when one is
    // removed.
    for (int i = group.ItemCount - 1; i >= 0 && group.ItemCount > 1; --i) {
        const RuleItem& item = group.Items[static_cast<size_t>(i)];
        const bool decisive = isOr ? item.AlwaysTrue : item.AlwaysFalse;
        const bool neutral = isOr ? item.AlwaysFalse : item.AlwaysTrue;
        if (decisive) {
            Collapse(group, isOr);
            return true;
        }
        if (neutral) {
            RemoveRuleItem(group, i);
            changed = true;
        }
    }
    return changed;
}

// The group with the highest index (not the root) that holds one item is put in the place
// of every reference to it.
bool InlineOneGroup(RuleEvalState& state)
{
    // Group 0 is left out because testing starts there, so it must keep its place.
    int32_t single = -1;
    for (int32_t g = state.GroupCount - 1; g >= 1; --g) {
        if (GroupAt(state, g).ItemCount == 1) {
            single = g;
            break;
        }
    }
    if (single < 0)
        return false;
    // The item replaces the reference together with its options. The link lost with them no longer
    // matters, since each group's Mode was set when the groups were built.
    const RuleItem only = GroupAt(state, single).Items[0];
    for (int32_t g = 0; g < state.GroupCount; ++g) {
        if (g == single)
            continue;
        for (RuleItem& item : GroupAt(state, g).Items) {
            if (item.GroupRef == single)
                item = only;
        }
    }
    // The groups behind the removed one move down, so references to them must follow: with group 3
    // removed, a reference to 4 becomes 3. This comes after the replacement because the item put
    // in place may itself refer to a later group.
    for (int32_t g = 0; g < state.GroupCount; ++g) {
        if (g == single)
            continue;
        for (RuleItem& item : GroupAt(state, g).Items)
            if (item.GroupRef > single)
                --item.GroupRef;
    }
    state.Groups.erase(state.Groups.begin() + single);
    --state.GroupCount;
    return true;
}

}  // namespace

// The earlier value is kept and put back, not simply cleared, because these objects nest:
// EvalRuleItem makes one while EvalQueryConditions still holds its own.
ConditionEvalFlag::ConditionEvalFlag() : before_(FieldTextModule().ConditionEvaluation)
{
    FieldTextModule().ConditionEvaluation = true;
}
ConditionEvalFlag::~ConditionEvalFlag()
{
    FieldTextModule().ConditionEvaluation = before_;
}

RuleEvalState EvalQueryConditions(const RuleSet& conditions, RecordData& current, const QStringList& answers,
                                  bool ask, const ActionContext* context, bool& fieldsOfThisRecord)
{
    RuleEvalState state;
    state.FormIndex = static_cast<int16_t>(GetFormIndex(conditions.FormID));
    const int count = std::min<int>(conditions.Count, static_cast<int>(conditions.Conditions.size()));
    // Checked before compiling, so that a list with wrong brackets does not first ask the user for
    // values.
    if (conditions.Count > 1 && !BracketsBalance(conditions)) {
        state.Failed = true;
        state.ErrorText = GetText(1290, 2);
        return state;
    }
    ValuePromptsModule().QueryPromptAsked = false;
    // Lives until the function returns, so field texts read while compiling are read in the same
    // mode as during a test.
    ConditionEvalFlag evaluating;
    RuleGroup& root = state.Groups[0];
    root.Items.reserve(static_cast<size_t>(3 * std::max(count, 0) + 10));
    // Shared by all conditions of the list, so the prompts of each are expanded with the same
    // memory.
    QString answerMemory;
    for (int i = 0; i < count; ++i) {
        const RuleCondition& cond = conditions.Conditions[static_cast<size_t>(i)];
        if (i == 0) {
            // The first entry holds no test, only the brackets opened before the first real
            // condition. A list with just this entry and no brackets leaves group 0 empty, which
            // matches every record of the form.
            AppendBracketItems(state.Groups[0], cond.Params, IsOr(cond.Params));
            continue;
        }
        RuleItem item;
        if (!CompileItem(state, item, cond, current, answers, answerMemory, ask, context,
                         fieldsOfThisRecord)) {
            // Reached when a prompt was cancelled: ErrorText is not set, unlike with wrong
            // brackets.
            state.Failed = true;
            return state;
        }
        const bool isOr = IsOr(item.Options);
        state.Groups[0].Items.push_back(std::move(item));
        AppendBracketItems(state.Groups[0], cond.Params, isOr);
    }
    state.Groups[0].ItemCount = static_cast<int16_t>(state.Groups[0].Items.size());
    // The order is fixed: folding needs the Mode that building sets, and Ready comes last because
    // RecordMatchesFilter rejects a state without it.
    BuildRuleGroups(state, 0);
    SimplifyRuleGroups(state);
    state.Ready = true;
    return state;
}

void BuildRuleGroups(RuleEvalState& state, int32_t group)
{
    // Brackets first: each outermost pair becomes a group of its own.
    for (;;) {
        // Fetched anew on each turn, because moving items into a new group can relocate the
        // groups.
        const std::vector<RuleItem>& items = GroupAt(state, group).Items;
        int open = -1;
        int close = -1;
        int depth = 0;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const int16_t mark = items[static_cast<size_t>(i)].BracketMark;
            if (mark == 1) {
                // Only a bracket at depth 0 starts a pair. In "( A ( B ) )" the inner pair moves
                // along with the outer one and is handled by the recursive call.
                if (depth == 0 && open < 0)
                    open = i;
                ++depth;
            } else if (mark == -1) {
                --depth;
                if (depth == 0 && open >= 0) {
                    close = i;
                    break;
                }
            }
        }
        if (open < 0 || close < 0)
            break;
        // Must be read before the move, which takes the closing item out of this group.
        const bool closingIsOr = IsOr(items[static_cast<size_t>(close)].Options);
        // The closing item goes with the moved ones and is dropped from the new group.
        const int32_t inner = MoveIntoNewGroup(state, group, open, close);
        // From "A ( B C ) D" the child now holds "( B C )" and the parent "A ( D". Dropping both
        // ends of the child leaves B C, and the opening bracket in the parent becomes the
        // reference.
        RuleGroup& child = GroupAt(state, inner);
        child.Items.erase(child.Items.begin());  // the opening item stays in the parent
        child.Items.pop_back();                  // the closing item
        child.ItemCount = static_cast<int16_t>(child.Items.size());
        RuleItem& ref = GroupAt(state, group).Items[static_cast<size_t>(open)];
        ref.BracketMark = 0;
        ref.AlwaysTrue = false;
        ref.AlwaysFalse = false;
        ref.GroupRef = static_cast<int16_t>(inner);
        // The link to what follows the pair is that of its closing bracket; the opening one
        // carries the link of the condition before it.
        SetIsOr(ref.Options, closingIsOr);
        // Done last, since the recursion may add groups and make child and ref invalid.
        BuildRuleGroups(state, inner);
    }

    // AND binds before OR: a run of AND-linked items ending at an OR link becomes a group.
    for (;;) {
        // For A AND B OR C the run is A B: it becomes a group, and its reference takes over B's OR
        // link, leaving "ref OR C". For A OR B AND C the run is B C, leaving "A OR ref".
        const std::vector<RuleItem>& items = GroupAt(state, group).Items;
        const int n = static_cast<int>(items.size());
        int start = -1;
        int end = -1;
        for (int i = 0; i < n; ++i) {
            if (!IsOr(items[static_cast<size_t>(i)].Options)) {
                start = i;
                break;
            }
        }
        if (start >= 0) {
            // A run that reaches the end of the group ends there: the last condition of a
            // list or a bracket links to nothing, so its missing OR must not make the whole
            // group an OR.
            end = n - 1;
            for (int i = start + 1; i < n; ++i) {
                if (IsOr(items[static_cast<size_t>(i)].Options)) {
                    end = i;
                    break;
                }
            }
        }
        // Stops when no run of at least two items is left, or when the run is the whole group,
        // which then simply is an AND group; moving that would repeat without end.
        if (start < 0 || end <= start || (start == 0 && end == n - 1))
            break;
        const int32_t inner = MoveIntoNewGroup(state, group, start, end);
        // Set directly, as the run's last item may carry an OR link that concerns only what
        // follows the run.
        GroupAt(state, inner).Mode = 0;
        RuleItem& ref = GroupAt(state, group).Items[static_cast<size_t>(start)];
        ref.GroupRef = static_cast<int16_t>(inner);
        // The reference stands for the whole run: what was known of its first item is not
        // known of the run.
        ref.AlwaysTrue = false;
        ref.AlwaysFalse = false;
        ref.BracketMark = 0;
        // The link after the run is that of its last item, which has moved into the new group.
        SetIsOr(ref.Options, IsOr(GroupAt(state, inner).Items.back().Options));
    }

    RuleGroup& g = GroupAt(state, group);
    g.ItemCount = static_cast<int16_t>(g.Items.size());
    // By now the items are linked either all by AND or all by OR, so the first link speaks for the
    // group. An empty group becomes an AND, and with a single item both modes give the same
    // result.
    g.Mode = static_cast<int16_t>(!g.Items.empty() && IsOr(g.Items[0].Options) ? 1 : 0);
}

void RemoveRuleItem(RuleGroup& group, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(group.Items.size()))
        return;
    group.Items.erase(group.Items.begin() + index);
    group.ItemCount = static_cast<int16_t>(group.Items.size());
}

// Repeats because each step can enable the other: folding leaves groups with one item, and putting
// that item into its parent can decide the parent. It ends because each change removes an item or
// a group.
bool SimplifyRuleGroups(RuleEvalState& state)
{
    bool any = false;
    for (;;) {
        bool changed = false;
        for (int32_t g = 0; g < state.GroupCount; ++g)
            changed = FoldGroup(GroupAt(state, g)) || changed;
        changed = InlineOneGroup(state) || changed;
        if (!changed)
            break;
        any = true;
    }
    return any;
}

bool RecordMatchesFilter(RecordData& record, RuleEvalState& state, const ActionContext* context)
{
    // A list that did not compile selects nothing.
    if (state.Failed || !state.Ready)
        return false;
    // With no valid form index the form test is left out and the conditions alone decide.
    const FormDef* form = FormAt(state.FormIndex);
    if (form && record.FormID != form->ID)
        return false;
    return EvalRuleGroup(record, state, 0, context);
}

bool EvalRuleGroup(RecordData& record, RuleEvalState& state, int32_t group, const ActionContext* context)
{
    if (group < 0 || group >= state.GroupCount)
        return false;
    const bool isOr = GroupAt(state, group).Mode == 1;
    const int n = GroupAt(state, group).ItemCount;
    for (int i = 0; i < n; ++i) {
        // The item is passed on as a reference into the state, so that what EvalRuleItem learns
        // about dates stays for the next record.
        RuleItem& item = GroupAt(state, group).Items[static_cast<size_t>(i)];
        const bool result = EvalRuleItem(record, state, item, context);
        if (isOr && result)
            return true;
        if (!isOr && !result)
            return false;
    }
    // No item decided the result: an AND group without a false item is true, an OR group without a
    // true one is false. An empty AND group is therefore true.
    return !isOr;
}

bool EvalRuleItem(RecordData& record, RuleEvalState& state, RuleItem& item, const ActionContext* context)
{
    // Group 0 is the root and is not referred to, so 0 can stand for "no reference".
    if (item.GroupRef > 0)
        return EvalRuleGroup(record, state, item.GroupRef, context);
    if (item.AlwaysFalse)
        return false;
    if (item.AlwaysTrue)
        return true;

    ConditionEvalFlag evaluating;
    // A copy, so that a formula giving a date switches only this test to text; for another record
    // the same formula may give a number.
    int16_t mode = item.CompareMode;
    std::array<QString, 2> text;
    for (int side = 0; side < 2; ++side) {
        switch (item.Kind[side]) {
        case kOperandFormula:
            text[side] = CalcFieldValue(record, item.FieldID[side], item.Formula[side], context);
            // Whether a formula gives a date is known only after calculating it, and must be read
            // before another calculation. Side 0 is done first, so when the right side turns out
            // to be a date, the left text is already there to be converted.
            if (CalcFields().DateResultOfLastCalc) {
                mode = kCompareText;
                if (!item.DateFlag) {
                    // Seen once per item: a constant on the left keeps its stored date form
                    // from now on, a left that changes with the record is put in it each time.
                    item.DateFlag = true;
                    if (side == 1) {
                        text[0] = AsStoredDate(text[0]);
                        if (IsConstant(item.Kind[0]))
                            item.Text[0] = text[0];
                        else
                            item.LeftDateEachTime = true;
                    }
                } else if (side == 1 && item.LeftDateEachTime) {
                    text[0] = AsStoredDate(text[0]);
                }
            }
            break;
        case kOperandField:
            // The record ID and the title are made on the spot, derived fields go through
            // GetFieldText, and other fields are compared in their stored form.
            if (item.FieldID[side] == kRecordIDOperand)
                text[side] = QString::number(record.ID);
            else if (item.FieldID[side] == kTitleOperand)
                text[side] = GetRecordTitle(record);
            else
                text[side] = item.Derived[side]
                                 ? GetFieldText(record, item.FieldID[side], true, false, QString())
                                 : zqGetData(record, item.FieldID[side]);
            break;
        case kOperandTemplate:
            text[side] = FillTemplateText(item.Text[side], record, context, false);
            // The flag may have been set a moment ago by a date formula on the left, not only
            // while compiling.
            if (item.DateFlag)
                text[side] = AsStoredDate(text[side]);
            break;
        default:
            text[side] = item.Text[side];
            break;
        }
    }
    // Only the order and equality tests of a numeric comparison read the texts as numbers.
    const bool numeric = mode == kCompareNumeric;
    const auto number = [&](int side) { return ValD(text[static_cast<size_t>(side)]); };
    bool result = false;
    // 1 is greater, 2 less, 3 equal, 4 contains, 5 starts with and 6 ends with. Order respects
    // case but equality does not: "abc" and "ABC" are equal by 3, and yet "abc" is greater by 1.
    switch (std::abs(item.Operator)) {
    case 1:
        result = numeric ? number(0) > number(1) : QString::compare(text[0], text[1], Qt::CaseSensitive) > 0;
        break;
    case 2:
        result = numeric ? number(0) < number(1) : QString::compare(text[0], text[1], Qt::CaseSensitive) < 0;
        break;
    case 3:
        result =
            numeric ? number(0) == number(1) : QString::compare(text[0], text[1], Qt::CaseInsensitive) == 0;
        break;
    case 4:
        result = text[0].contains(text[1], Qt::CaseInsensitive);
        break;
    case 5:
        result = text[0].startsWith(text[1], Qt::CaseInsensitive);
        break;
    case 6:
        result = text[0].endsWith(text[1], Qt::CaseInsensitive);
        break;
    default:
        result = false;
        break;
    }
    // The sign only turns the answer round, so -1 is "not greater" and holds for equal values. An
    // unknown operator above 6 gives false and its negative true.
    return item.Operator < 0 ? !result : result;
}

// False means that the fields cannot be listed, as a formula, template or derived field may read
// others; the vector is then incomplete and not to be used. On true it holds each field once, in
// rising order. It must follow EvalRuleItem: a new operand kind there that reads a record has to
// be handled here too.
bool FieldsReadByConditions(const RuleEvalState& state, std::vector<int32_t>& fields)
{
    fields.clear();
    // What EvalRuleItem reads of a record, item by item.
    for (const RuleGroup& group : state.Groups) {
        for (const RuleItem& item : group.Items) {
            if (item.GroupRef > 0 || item.AlwaysFalse || item.AlwaysTrue)
                continue;
            for (int side = 0; side < 2; ++side) {
                const int16_t kind = item.Kind[static_cast<size_t>(side)];
                if (kind == kOperandFormula || kind == kOperandTemplate ||
                    (kind == kOperandField && item.Derived[static_cast<size_t>(side)]))
                    return false;
                // The record ID is known without any of its fields.
                if (kind == kOperandField && item.FieldID[static_cast<size_t>(side)] != kRecordIDOperand)
                    fields.push_back(item.FieldID[static_cast<size_t>(side)]);
            }
        }
    }
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    return true;
}

QString GetRuleStateText(const RuleSet& conditions, int32_t& colour)
{
    // The first entry holds only brackets, so a list of one has no condition to judge.
    if (conditions.Count <= 1) {
        colour = RGBColor(200, 200, 200);
        return GetText(1290, 0);
    }
    bool ofThisRecord = false;
    // Compiled with asking turned off and without a context, since this only shows a state; the
    // current record supplies values taken from its form.
    RuleEvalState state =
        EvalQueryConditions(conditions, Model().RecordNow, QStringList(), false, nullptr, ofThisRecord);
    if (state.Failed) {
        colour = RGBColor(255, 120, 120);
        return state.ErrorText;
    }
    // After simplifying, a list that is always true or always false has shrunk to this one item,
    // and the text tells which.
    if (state.GroupCount == 1 && state.Groups[0].ItemCount == 1) {
        const RuleItem& only = state.Groups[0].Items[0];
        if (only.AlwaysTrue || only.AlwaysFalse) {
            colour = RGBColor(120, 255, 120);
            return GetText(1295, only.AlwaysTrue ? 3 : 2);
        }
    }
    // Group references stand for their groups, whose own items are looked at; the selection
    // decides in the same way what the storage library could test.
    for (int32_t g = 0; g < state.GroupCount; ++g) {
        for (const RuleItem& item : state.Groups[static_cast<size_t>(g)].Items) {
            if (item.GroupRef > 0)
                continue;
            // One item that is not plain is enough for the yellow state, whatever the others are.
            if (!item.EngineFlag) {
                colour = RGBColor(255, 255, 100);
                return GetText(1295, 1);
            }
        }
    }
    colour = RGBColor(120, 255, 120);
    return GetText(1295, 0);
}
