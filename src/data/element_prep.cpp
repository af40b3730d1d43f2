/*
 * Derives per-element data for every form of the open database, so that readers need not parse
 * Params again. PrepareAllElements takes each form in two passes: the first clears the rule links,
 * the second fills in settings, control indexes and relation keys and hands edit and visibility
 * rules to WatchRuleFields, which marks the elements a rule reads. The results live in Model() and
 * go stale when a form changes, until the function runs again.
 */
#include "data/element_prep.h"

#include "engine/model/element_kinds.h"
#include "data/condition_eval.h"
#include "engine/model/rule_sets.h"
#include "engine/model/element_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/model/form_lookups.h"
#include "common/param_string.h"
#include "startup/text_services.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace {

int32_t g_ruleCacheFormID = 0;

// Marks every element of the form whose value the rule tests as watched by element i.
void WatchRuleFields(FormDef& form, int16_t i, const QString& ruleText)
{
    // The rule is evaluated against the current record just to learn which fields it refers to;
    // whether it holds is ignored.
    const RuleSet rule = ConditionsFromString(ruleText, false);
    bool ofThisRecord = true;
    const RuleEvalState state =
        EvalQueryConditions(rule, Model().RecordNow, QStringList(), false, nullptr, ofThisRecord);
    for (int k = 0; k < state.ReferencedFieldCount && k < static_cast<int>(state.ReferencedFields.size());
         ++k) {
        const int16_t j = GetElementIndex(state.ReferencedFields[static_cast<size_t>(k)], form);
        if (j < 0)
            continue;
        ElementDef& watched = form.Elements[static_cast<size_t>(j)];
        watched.RuleWatched = true;
        LongListAdd(watched.RuleDependents, i);
    }
}

int32_t RelationKey(const QString& params)
{
    // Computed in 64 bits so that the range test sees the true value. link_id 3 with rel_rectype
    // 12 gives -200000 - 300000 - 12 = -500012; link_id 21473 falls below the 32-bit minimum and
    // throws.
    const int64_t key = -200000LL -
                        static_cast<int64_t>(GetParLong(params, QStringLiteral("link_id"))) * 100000LL -
                        GetParLong(params, QStringLiteral("rel_rectype"));
    if (key < std::numeric_limits<int32_t>::min() || key > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("relation key out of range");
    return static_cast<int32_t>(key);
}

}  // namespace

int32_t& RuleCacheFormID()
{
    return g_ruleCacheFormID;
}

void PrepareAllElements()
{
    // Cleared first, so the rule caches count as stale even when a bad kind or key below throws.
    g_ruleCacheFormID = 0;
    ModelState& m = Model();
    for (int32_t f = 0; f < m.DatabaseNow.FormCount; ++f) {
        if (f >= kFormSlots - 1)
            throw std::out_of_range("form index out of range");
        FormDef& form = m.Forms[f];
        const int n = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
        form.RelationCount = 0;
        form.RelationElements.assign(static_cast<size_t>(n), 0);
        form.RelationKeys.assign(static_cast<size_t>(n), 0);
        std::array<int16_t, kElementKindSlots> counter{};
        for (int i = 0; i < n; ++i) {
            ElementDef& el = form.Elements[static_cast<size_t>(i)];
            el.RuleWatched = false;
            el.RuleDependents.Count = 0;
        }
        // Needs the whole form cleared beforehand: a rule of element 5 may mark element 9, and
        // clearing in this same pass would wipe that mark.
        for (int i = 0; i < n; ++i) {
            ElementDef& el = form.Elements[static_cast<size_t>(i)];
            const int k = el.Kind;
            if (k < 0 || k >= kElementKindSlots)
                throw std::out_of_range("element kind out of range");
            // Numbered within the kind: elements of kinds A, B, A get 0, 0, 1.
            el.ControlIndex = counter[static_cast<size_t>(k)];
            el.ValueType = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("ttype")));
            el.ActionKind = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("doing")));
            if (k == kElementMultiRecord || el.ActionKind == kDoingRelation) {
                form.RelationElements[static_cast<size_t>(form.RelationCount)] = i;
                form.RelationKeys[static_cast<size_t>(form.RelationCount)] = RelationKey(el.Params);
                ++form.RelationCount;
            }
            el.ValueFormat = GetPar(el.Params, QStringLiteral("tformat"));
            el.StaticFormula = static_cast<int16_t>(GetParLong(el.Params, QStringLiteral("mathstatic")));
            // Compiled is left untouched for other elements, so StaticFormula has to be tested
            // before it is used, as TextBoxText does.
            if (el.StaticFormula == 1)
                el.Compiled = GetFieldMath(DecodeText(GetPar(el.Params, QStringLiteral("mathformula"))));
            el.IsSystem =
                FieldKeepsValue(el, false) ? GetParLong(el.Params, QStringLiteral("is_system")) == 1 : true;
            if (GetParLong(el.Params, QStringLiteral("edit_i")) == 2)
                WatchRuleFields(form, static_cast<int16_t>(i),
                                GetPar(el.Params, QStringLiteral("edit_rule")));
            if (GetParLong(el.Params, QStringLiteral("visible_i")) == 2)
                WatchRuleFields(form, static_cast<int16_t>(i),
                                GetPar(el.Params, QStringLiteral("visible_rule")));
            ++counter[static_cast<size_t>(k)];
        }
    }
}
