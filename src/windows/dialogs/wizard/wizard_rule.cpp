/*
 * Edits one condition on a wizard page and passes it through the shared ConditionEdit() state.
 * EditRule puts the condition there and opens the wizard; SetUp copies it into CurRule and spreads
 * it over the controls. Changes on the page end in ShowRuleText, which rebuilds CurRule from the
 * controls and shows it in words, and Finish hands CurRule back. The right-hand side is one text
 * led by the digit of its kind, and the kind decides which controls are shown and read. A
 * condition that holds a nested list goes to the options window instead of the page.
 */
#include "windows/dialogs/wizard/wizard_rule.h"

#include "actions/param_prompts.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/conditions.h"
#include "data/record_title.h"
#include "data/rule_right_text.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/math_value.h"
#include "engine/records/record_store.h"
#include "formula/formula_editing.h"
#include "platform/vb/module_reset.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/text_formula_launch.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <cmath>
#include <cstdlib>

namespace {

// The page's rows sit higher than on a page of their own: the window's step header is above.
constexpr double kTopShift = 240;

const QString kSkipIfEmpty = QStringLiteral("skip_if_empty");

// The number of the selected entry; nothing when none is selected.
std::optional<int32_t> SelectedData(const ui::ComboBox& list)
{
    const int i = list.ListIndex();
    if (i < 0 || i >= list.ListCount())
        return std::nullopt;
    return list.ItemData(i);
}

void SelectFirst(ui::ComboBox& list)
{
    if (list.ListCount() > 0)
        list.SetListIndex(0);
}

void FillValueFields(ui::ComboBox& list, int32_t formID, int32_t selectedID)
{
    FillElementList(list, formID, true, false, selectedID, false, false);
}

// Leaves a gap in the stored text where nothing is selected: kind 4 with form 5 and no field is
// stored as "45&".
QString OrEmpty(const std::optional<int32_t>& v)
{
    return v ? QString::number(*v) : QString();
}

// Some controls keep the ID they stand for in their Tag. A Tag without a readable ID gives -1,
// which ShowRuleRecord takes as no record.
int32_t KeptNumber(const ui::Control& c)
{
    return RightTextId(c.Tag()).value_or(-1);
}

}  // namespace

// The one place through which the caller and the page exchange the condition, so it holds one edit
// at a time.
ConditionHandOver& ConditionEdit()
{
    static ConditionHandOver state;
    return state;
}
// Puts the hand-over back to its defaults when the windows are reset, so no condition is carried
// over.
void ResetConditionEdit()
{
    ConditionEdit() = ConditionHandOver();
}
ZYM_REGISTER_RESET(kResetWindows, ResetConditionEdit)

RulePage::RulePage(WizardForm& form)
    : RuleFrame(&form, QStringLiteral("RuleFrame")), RuleLab0(&RuleFrame, QStringLiteral("RuleLab"), 0),
      RuleLab1(&RuleFrame, QStringLiteral("RuleLab"), 1), RuleLab2(&RuleFrame, QStringLiteral("RuleLab"), 2),
      RuleLab3(&RuleFrame, QStringLiteral("RuleLab"), 3), RuleLab4(&RuleFrame, QStringLiteral("RuleLab"), 4),
      RuleLab5(&RuleFrame, QStringLiteral("RuleLab"), 5),
      RuleField0(&RuleFrame, QStringLiteral("RuleField"), 0, ui::vbComboDropdownList),
      RuleField1(&RuleFrame, QStringLiteral("RuleField"), 1, ui::vbComboDropdownList),
      RuleField2(&RuleFrame, QStringLiteral("RuleField"), 2, ui::vbComboDropdownList),
      Rule1FormulaButt(&RuleFrame, QStringLiteral("Rule1FormulaButt")),
      RuleNotCheck(&RuleFrame, QStringLiteral("RuleNotCheck")),
      Rule2Text(&RuleFrame, QStringLiteral("Rule2Text")),
      Rule2FieldCombo0(&RuleFrame, QStringLiteral("Rule2FieldCombo"), 0, ui::vbComboDropdownList),
      Rule2FieldCombo1(&RuleFrame, QStringLiteral("Rule2FieldCombo"), 1, ui::vbComboDropdownList),
      Rule2FieldCombo2(&RuleFrame, QStringLiteral("Rule2FieldCombo"), 2, ui::vbComboDropdownList),
      Rule2FieldCombo3(&RuleFrame, QStringLiteral("Rule2FieldCombo"), 3, ui::vbComboDropdownList),
      Rule2RecordButt(&RuleFrame, QStringLiteral("Rule2RecordButt")),
      Rule2FormulaButt(&RuleFrame, QStringLiteral("Rule2FormulaButt")),
      Rule2CustomStringButt(&RuleFrame, QStringLiteral("Rule2CustomStringButt")),
      RuleEmptyFlag(&RuleFrame, QStringLiteral("RuleEmptyFlag")), m_labs{&RuleLab0, &RuleLab1, &RuleLab2,
                                                                         &RuleLab3, &RuleLab4, &RuleLab5},
      m_fields{&RuleField0, &RuleField1, &RuleField2}, m_combos{&Rule2FieldCombo0, &Rule2FieldCombo1,
                                                                &Rule2FieldCombo2, &Rule2FieldCombo3},
      w(form)
{
    // Each combo box passes its own index, by which the shared handler tells the left side, the
    // operator and the kind apart.
    for (int i = 0; i < 3; ++i)
        RuleField(i).Click = [this, i] { RuleField_Click(i); };
    for (int i = 0; i < 4; ++i)
        Rule2FieldCombo(i).Click = [this, i] { Rule2FieldCombo_Click(i); };
    // These three controls change nothing else on the page, so they go straight to rebuilding the
    // condition.
    RuleNotCheck.Click = [this] { ShowRuleText(); };
    RuleEmptyFlag.Click = [this] { ShowRuleText(); };
    Rule2Text.Change = [this] { ShowRuleText(); };
    Rule1FormulaButt.Click = [this] { Rule1FormulaButt_Click(); };
    Rule2CustomStringButt.Click = [this] { Rule2CustomStringButt_Click(); };
    Rule2FormulaButt.Click = [this] { Rule2FormulaButt_Click(); };
    Rule2RecordButt.Click = [this] { Rule2RecordButt_Click(); };
}

void RulePage::Load()
{
    // The first number is the row's place on a page of its own, the shift moves it up: 360 becomes
    // 120.
    RuleLab0.Move(120, 360 - kTopShift, 2175, 255);
    RuleField0.Move(2280, 360 - kTopShift, 2175, 315);
    Rule1FormulaButt.Move(4560, 360 - kTopShift, 615, 315);
    RuleLab1.Move(120, 840 - kTopShift, 2175, 255);
    RuleField1.Move(2280, 840 - kTopShift, 2175, 315);
    RuleNotCheck.Move(4560, 840 - kTopShift, 680, 255);
    RuleLab2.Move(120, 1440 - kTopShift, 2175, 255);
    RuleField2.Move(2280, 1440 - kTopShift, 2895, 315);
    RuleLab3.Move(120, 1920 - kTopShift, 2055, 255);
    // From here to Rule2FormulaButt the controls lie on the same spot, and KindChosen shows the
    // one that belongs to the kind. The row at 2400 works the same way for the second control of
    // kinds 0, 4 and 5.
    Rule2Text.Move(2280, 1920 - kTopShift, 2895, 285);
    Rule2FieldCombo0.Move(2280, 1920 - kTopShift, 2895, 315);
    Rule2FieldCombo1.Move(2280, 1920 - kTopShift, 2895, 315);
    Rule2RecordButt.Move(2280, 1920 - kTopShift, 2895, 320);
    Rule2FormulaButt.Move(2280, 1920 - kTopShift, 2895, 855);
    RuleLab4.Move(120, 2400 - kTopShift, 2175, 255);
    Rule2FieldCombo2.Move(2280, 2400 - kTopShift, 2895, 315);
    Rule2FieldCombo3.Move(2280, 2400 - kTopShift, 2895, 315);
    Rule2CustomStringButt.Move(2880, 2400 - kTopShift, 2295, 300);
    RuleEmptyFlag.Move(120, 2760 - kTopShift, 4935, 255);
    RuleLab5.Move(120, 3120 - kTopShift, 5055, 420);
    RuleLab5.SetWordWrap(true);
    for (ui::ComboBox* c : {&RuleField0, &RuleField1, &RuleField2, &Rule2FieldCombo0, &Rule2FieldCombo1,
                            &Rule2FieldCombo2, &Rule2FieldCombo3})
        c->SetStyle(ui::vbComboDropdownList);
    RuleLab0.SetCaption(GetText(1252, 0));
    RuleLab1.SetCaption(GetText(1252, 1));
    RuleLab2.SetCaption(GetText(1252, 2));
    RuleNotCheck.SetCaption(GetText(1250, 1));
    Rule1FormulaButt.SetCaption(QStringLiteral("..."));
    Rule2CustomStringButt.SetCaption(GetText(1252, 3));
    RuleEmptyFlag.SetCaption(GetText(1252, 4));
}

int32_t RulePage::RuleFormID() const
{
    const ModelState& m = Model();
    // Gives -1 when the condition has no form or its index lies outside the open database.
    return RuleFormIndex >= 0 && RuleFormIndex < m.DatabaseNow.FormCount ? m.Forms[RuleFormIndex].ID : -1;
}

void RulePage::SetUp()
{
    const ConditionHandOver& hand = ConditionEdit();
    // While this is set, ShowRuleText and LeftChosen return at once; otherwise half-filled
    // controls would be written into CurRule. KindChosen does run, because it shows the controls
    // of the kind and sets the defaults that the stored values then replace.
    RuleLoading = true;
    CurRule = hand.ConditionNow;
    RuleFormIndex = hand.ConditionFormIndex;
    const RuleCondition& now = hand.ConditionNow;
    FillValueFields(RuleField0, RuleFormID(), now.FieldID);
    // The formula and variable entries are added behind the fields in this order, which the
    // selection by ListCount() - 2 and ListCount() - 1 counts on.
    RuleField0.AddItem(GetText(1251, 0));
    RuleField0.SetItemData(RuleField0.NewIndex(), kCondFormulaField);
    RuleField0.AddItem(GetText(1251, 1));
    RuleField0.SetItemData(RuleField0.NewIndex(), kCondVariableField);
    if (now.FieldID == kCondFormulaField)
        RuleField0.SetListIndex(RuleField0.ListCount() - 2);
    else if (now.FieldID == kCondVariableField)
        RuleField0.SetListIndex(RuleField0.ListCount() - 1);
    // The button's Tag holds the formula or variable text of the left side, and BuildRuleFromPage
    // reads it back from there.
    Rule1FormulaButt.SetTag(CurRule.FieldText);
    if (RuleField0.ListIndex() < 0)
        SelectFirst(RuleField0);
    // Has to follow the choice in RuleField0, since it also shows or hides the formula button by
    // that choice.
    SetRuleOperList(now.Operator);

    const RightTextParts stored = ReadRightText(now.Value);
    RuleField2.Clear();
    for (int i = 0; i < kRightKinds; ++i) {
        // A field of another form's current record needs the condition's form.
        if (i == 4 && RuleFormIndex < 0)
            continue;
        // The text is the digit of the kind followed by the caption: "3abc" is listed as "abc"
        // with item data 3. The kind is read from the item data and not from the position, which
        // shifts when an entry is left out.
        const QString t = GetText(1260, i);
        const int code = static_cast<int>(ValD(t.left(1)));
        RuleField2.AddItem(t.mid(1));
        RuleField2.SetItemData(RuleField2.NewIndex(), code);
        if (code == stored.Kind)
            RuleField2.SetListIndex(RuleField2.NewIndex());
    }
    if (RuleField2.ListIndex() < 0)
        SelectFirst(RuleField2);

    // The stored value only where its kind could be shown; otherwise the kind's defaults stay,
    // and the text box loses what an earlier condition left in it, so nothing of that one is
    // written into this one.
    if (SelectedData(RuleField2) != stored.Kind) {
        Rule2Text.SetText(QString());
    } else {
        switch (stored.Kind) {
        case 0:
        case 1:
            Rule2Text.SetText(stored.Value);
            break;
        case 2:
            Rule2Text.SetText(stored.Value);
            RuleEmptyFlag.SetValue(GetParLong(now.Params, kSkipIfEmpty) != 0 ? ui::vbChecked
                                                                             : ui::vbUnchecked);
            break;
        case 3:
            if (stored.FieldID)
                SelectByItemData(Rule2FieldCombo0, *stored.FieldID);
            break;
        case 4:
            if (stored.FormID || stored.FieldID) {
                // The form is chosen before the field, because Rule2FieldCombo_Click fills the
                // field list anew for a chosen form and selects its first field. The other way
                // round the stored field would be lost.
                if (stored.FormID)
                    SelectByItemData(Rule2FieldCombo1, *stored.FormID);
                if (stored.FieldID)
                    SelectByItemData(Rule2FieldCombo2, *stored.FieldID);
            }
            break;
        case 5:
            // If the record or the form is gone, the Tag keeps the -1 from KindChosen and the page
            // shows no record as chosen.
            if (stored.RecordID && stored.FormID && stored.FieldID && GetFormIndex(*stored.FormID) >= 0 &&
                *stored.FieldID > 0 && IsRecAvailable(*stored.RecordID)) {
                Rule2RecordButt.SetTag(QString::number(*stored.RecordID));
                // Fills the field list from the form of the loaded record, so the stored field can
                // be selected only after it.
                ShowRuleRecord();
                SelectByItemData(Rule2FieldCombo3, *stored.FieldID);
            }
            break;
        case 6:
            // The Tag keeps the encoded formula as it is stored, the caption a readable form of
            // it.
            Rule2FormulaButt.SetTag(stored.Value);
            Rule2FormulaButt.SetCaption(GetMathSourceText(DecodeText(stored.Value)));
            break;
        default:
            break;
        }
    }
    // Cleared before the call, which would otherwise return without building CurRule or showing
    // its text.
    RuleLoading = false;
    ShowRuleText();
}

void RulePage::SetRuleOperList(int16_t op)
{
    RuleField1.Clear();
    for (int i = 0; i < 6; ++i) {
        RuleField1.AddItem(GetText(1210, i));
        RuleField1.SetItemData(RuleField1.NewIndex(), i + 1);
    }
    // The sign carries the negation and the size the operator: -3 selects the third entry and
    // checks the box. 0 or a size above 6 falls back to the first operator without negation.
    const int code = std::abs(static_cast<int>(op));
    if (code >= 1 && code <= 6) {
        RuleField1.SetListIndex(code - 1);
        RuleNotCheck.SetValue(op <= 0 ? ui::vbChecked : ui::vbUnchecked);
    } else {
        RuleField1.SetListIndex(0);
        RuleNotCheck.SetValue(ui::vbUnchecked);
    }
    const std::optional<int32_t> left = SelectedData(RuleField0);
    // An empty selection equals neither number, so the button is then hidden.
    Rule1FormulaButt.SetVisible(left == kCondFormulaField || left == kCondVariableField);
}

void RulePage::RuleField_Click(int index)
{
    if (index == 0)
        LeftChosen();
    else if (index == 2)
        KindChosen();
    else
        ShowRuleText();
}

void RulePage::LeftChosen()
{
    // During SetUp the Tag and the operator come from the stored condition and must not be reset
    // here.
    if (RuleLoading)
        return;
    const std::optional<int32_t> left = SelectedData(RuleField0);
    // Formula and variable share this Tag but have different editors, so a new choice of either
    // starts with an empty text.
    if (left == kCondFormulaField || left == kCondVariableField)
        Rule1FormulaButt.SetTag(QString());
    // The operator stays, its negation cleared.
    if (const std::optional<int32_t> op = SelectedData(RuleField1))
        SetRuleOperList(static_cast<int16_t>(*op));
    ShowRuleText();
}

void RulePage::KindChosen()
{
    const int kind = SelectedData(RuleField2).value_or(0);
    RuleLab3.SetCaption(GetText(1261, kind));
    const QString second = GetText(1263, kind);
    RuleLab4.SetCaption(second);
    // A text of two characters or fewer counts as no second row for this kind.
    RuleLab4.SetVisible(second.size() > 2);
    Rule2Text.SetVisible(kind >= 0 && kind <= 2);
    Rule2CustomStringButt.SetVisible(kind == 0);
    RuleEmptyFlag.SetVisible(kind == 2);
    Rule2FieldCombo0.SetVisible(kind == 3);
    Rule2FieldCombo1.SetVisible(kind == 4);
    Rule2FieldCombo2.SetVisible(kind == 4);
    Rule2RecordButt.SetVisible(kind == 5);
    Rule2FieldCombo3.SetVisible(kind == 5);
    Rule2FormulaButt.SetVisible(kind == 6);
    if (kind == 3) {
        FillValueFields(Rule2FieldCombo0, RuleFormID(), -1);
        SelectFirst(Rule2FieldCombo0);
    } else if (kind == 4) {
        FillFormList(Rule2FieldCombo1, -1, false);
        // An empty form list fills no fields: the field list must not keep another form's.
        Rule2FieldCombo2.Clear();
        SelectFirst(Rule2FieldCombo1);
    } else if (kind == 5) {
        // Both tags go back to -1 first, so ShowRuleRecord shows the state without a record and
        // not the record of an earlier choice.
        Rule2RecordButt.SetTag(QStringLiteral("-1"));
        Rule2FieldCombo3.SetTag(QStringLiteral("-1"));
        ShowRuleRecord();
    } else if (kind == 6) {
        // The default formula is stored encoded like an edited one, because the Tag is decoded
        // whenever the formula is opened.
        Rule2FormulaButt.SetTag(EncodeText(QStringLiteral("0")));
        Rule2FormulaButt.SetCaption(GetText(1262, 1));
    }
    // Only the digit for now. ShowRuleText puts the full value in its place; during SetUp that
    // happens in its last call.
    CurRule.Value = QString::number(kind);
    ShowRuleText();
}

void RulePage::ShowRuleRecord()
{
    const int32_t id = KeptNumber(Rule2RecordButt);
    // An ID of 0 or below and a record that is not available end alike: the button gets its
    // default caption and the field list is disabled.
    if (id > 0 && IsRecAvailable(id)) {
        RecordData record;
        neLoadZqRec(id, record, false, false);
        FillValueFields(Rule2FieldCombo3, record.FormID, -1);
        SelectFirst(Rule2FieldCombo3);
        Rule2FieldCombo3.SetEnabled(true);
        Rule2RecordButt.SetCaption(GetRecordTitle(record));
        // The list's Tag holds the record's form ID, which becomes the second number in the stored
        // value of kind 5.
        Rule2FieldCombo3.SetTag(QString::number(record.FormID));
    } else {
        Rule2RecordButt.SetCaption(GetText(1262, 0));
        Rule2FieldCombo3.SetEnabled(false);
        Rule2FieldCombo3.SetTag(QStringLiteral("-1"));
    }
    // Comes last, so that CurRule takes in the tags and the field selection as they now stand.
    ShowRuleText();
}

void RulePage::BuildRuleFromPage()
{
    const std::optional<int32_t> left = SelectedData(RuleField0);
    const std::optional<int32_t> op = SelectedData(RuleField1);
    // Without a left side or an operator CurRule keeps what it held before.
    if (!left || !op) {
        RuleLab5.SetCaption(QString());
        return;
    }
    CurRule.FieldID = *left;
    // The negation goes into the sign: operator 3 with the box checked is stored as -3, which
    // SetRuleOperList takes apart again.
    CurRule.Operator = static_cast<int16_t>(RuleNotCheck.Value() == ui::vbChecked ? -*op : *op);
    const int kind = SelectedData(RuleField2).value_or(0);
    QString value;
    switch (kind) {
    case 0:
    case 1:
    case 2:
        value = Rule2Text.Text();
        // Set along with the three text kinds; kinds 3 to 6 leave the parameter as it was.
        SetPar(CurRule.Params, kSkipIfEmpty,
               RuleEmptyFlag.Value() == ui::vbChecked ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    case 3:
        value = OrEmpty(SelectedData(Rule2FieldCombo0));
        break;
    case 4:
        // Form 5 and field 12 give "5&12" here, stored as "45&12" once the digit of the kind is in
        // front.
        value = OrEmpty(SelectedData(Rule2FieldCombo1)) + QLatin1Char('&') +
                OrEmpty(SelectedData(Rule2FieldCombo2));
        break;
    case 5:
        // Record, form and field in this order: record 731 of form 5 with field 12 is stored as
        // "5731&5&12". With no record and nothing selected in the field list the result is
        // "5-1&-1&0".
        value = QString::number(KeptNumber(Rule2RecordButt)) + QLatin1Char('&') +
                QString::number(KeptNumber(Rule2FieldCombo3)) + QLatin1Char('&') +
                QString::number(SelectedData(Rule2FieldCombo3).value_or(0));
        break;
    case 6:
        value = Rule2FormulaButt.Tag();
        break;
    default:
        break;
    }
    // The kind is a single digit, so the value can follow without a separator: kind 3 with field
    // 12 gives "312".
    CurRule.Value = QString::number(kind) + value;
    CurRule.FieldText = Rule1FormulaButt.Tag();
}

void RulePage::ShowRuleText()
{
    if (RuleLoading)
        return;
    // The condition is rebuilt before it is put into words, so the sentence on the page describes
    // what Finish would hand back.
    BuildRuleFromPage();
    RuleLab5.SetCaption(ConditionText(RuleFormID(), CurRule) + QLatin1Char('.'));
}

QString RulePage::EditRuleFormula(const QString& encoded) const
{
    // The context comes from the hand-over, which EditRule fills before the page opens. The
    // formula is decoded for the editor and encoded again on return, so callers can put the result
    // straight into a Tag.
    const QString edited =
        FormulaEditingCalls().EditFormula(DecodeText(encoded), ConditionEdit().ConditionContext,
                                          RuleFormIndex, QStringLiteral("-1"), QString());
    return EncodeText(edited);
}

void RulePage::Rule1FormulaButt_Click()
{
    const std::optional<int32_t> left = SelectedData(RuleField0);
    // A formula goes through the encoded form, while a variable's text is kept just as the prompt
    // returns it.
    if (left == kCondFormulaField)
        Rule1FormulaButt.SetTag(EditRuleFormula(Rule1FormulaButt.Tag()));
    else if (left == kCondVariableField)
        Rule1FormulaButt.SetTag(ParamPrompts().InputFormulaText(Rule1FormulaButt.Tag()));
    ShowRuleText();
}

void RulePage::Rule2CustomStringButt_Click()
{
    // ShowRuleText is not called here, because the Change handler of Rule2Text does it.
    Rule2Text.SetText(ShowTFDialog(Rule2Text.Text(), RuleFormIndex, 0, QString()));
}

void RulePage::Rule2FormulaButt_Click()
{
    Rule2FormulaButt.SetTag(EditRuleFormula(Rule2FormulaButt.Tag()));
    Rule2FormulaButt.SetCaption(GetMathSourceText(DecodeText(Rule2FormulaButt.Tag())));
    ShowRuleText();
}

void RulePage::Rule2RecordButt_Click()
{
    // The answer goes into the Tag as it is; ShowRuleRecord then decides whether it names an
    // available record.
    Rule2RecordButt.SetTag(InputRecordIntoRoot(KeptNumber(Rule2RecordButt), Model().RecordNow, -1, 0, false,
                                               false, QString(), QString()));
    ShowRuleRecord();
}

void RulePage::Rule2FieldCombo_Click(int index)
{
    if (index == 1) {
        // Another form needs another field list, with its first field selected. With no form
        // selected the field list is left alone.
        if (const std::optional<int32_t> form = SelectedData(Rule2FieldCombo1)) {
            FillValueFields(Rule2FieldCombo2, *form, -1);
            SelectFirst(Rule2FieldCombo2);
        }
    }
    ShowRuleText();
}

void RulePage::Finish()
{
    ConditionHandOver& hand = ConditionEdit();
    // Until here the page works on its own copy, so after a cancel the hand-over still holds the
    // condition as EditRule put it there.
    hand.ConditionNow = CurRule;
    hand.ConditionFormIndex = RuleFormIndex;
    w.Hide();
}

RuleCondition EditRule(const RuleCondition& condition, int32_t formIndex, int16_t& editorMode, bool& ok)
{
    ConditionHandOver& hand = ConditionEdit();
    // An ordinary condition goes to the wizard page. The context and form index are set before
    // ShowWizard, since SetUp and the formula editor read them from the hand-over.
    if (condition.FieldID != kCondNestedList) {
        hand.ConditionFormIndex = static_cast<int16_t>(formIndex);
        hand.ConditionContext = editorMode;
        hand.ConditionNow = condition;
        hand.ConditionEditOK = ShowWizard(kWizardRule, QString(), QString());
        ok = hand.ConditionEditOK;
        return hand.ConditionNow;
    }
    // The nested conditions are kept as text in FieldText, so they are unpacked into a list for
    // the options window and packed again below.
    RuleSet list = ConditionsFromString(condition.FieldText, true);
    hand.ConditionEditOK = EditConditionsInOptions(list);
    // The caller tells a confirmed edit from a cancelled one by this flag, since a condition is
    // returned in both cases.
    ok = hand.ConditionEditOK;
    // Written back also after a cancel, so an older list comes back in the current form.
    RuleCondition back = condition;
    back.FieldText = ConditionsToString(list);
    return back;
}
