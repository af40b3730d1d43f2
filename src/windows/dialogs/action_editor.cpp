/*
 * Shows one action's parameters as rows and edits a private copy of the action, so that ActionNow
 * takes the edits only on OK. Init copies ActionNow into EditedAction, FillParameterPanel chooses
 * the controls and the window height from the catalogue entry, and RefreshParameterRows redraws
 * the rows from the stored values. Clicks and typing change EditedAction.Params through Value, and
 * the prompts then refresh the rows. The Filling flag tells the code's own writes to the text
 * boxes from the user's typing. OK and Cancel both just hide the window, so a caller must read the
 * cancel mark to tell them apart.
 */
#include "windows/dialogs/action_editor.h"

#include "actions/action_catalogue.h"
#include "actions/editor_results.h"
#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/string_list.h"
#include "data/record_module.h"
#include "engine/model/element_kind_icons.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "formula/text_formula_editor.h"
#include "platform/draw/color.h"
#include "platform/ui/components.h"
#include "platform/ui/ui_core.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/safe_focus.h"

#include <algorithm>

namespace {

// Row 0; the other rows lie kActionRowStep lower each.
constexpr double kPicTop = 60;
constexpr double kLabelTop = 345;
constexpr double kBoxTop = 330;
constexpr double kTallBoxTop = 300;
constexpr double kLabelLeft = 320;
constexpr double kLabelWidth = 5150;
constexpr double kRowHeight = 300;
constexpr double kButtonLeft = 5560;
constexpr double kButtonSize = 345;
constexpr double kWindowWidth = 6540;
// Three rows fit the window as it loads; each further row makes it taller.
constexpr int kRowsAtLoad = 3;
// With a row step of 750 this is 60 + 2250 + 150 = 2460, so the window starts 2460 + 615 = 3075
// high.
constexpr double kBottomTop = kPicTop + kActionRowStep * kRowsAtLoad + 150;
constexpr double kBottomHeight = 615;
constexpr double kResultPanelHeight = 500;
const QString kSixBlanks = QStringLiteral("      ");
const QString kCrLf = QStringLiteral("\r\n");

// A negative index, as for a code that was not found, falls back to entry 0, so the catalogue must
// hold at least one entry. The reference is to the shared catalogue entry itself, and writes
// through it last beyond this window.
ActionDef& Def(int16_t index)
{
    return ActionCatalogue().ActionDefs[static_cast<size_t>(std::max<int16_t>(index, 0))];
}

// The result panel depends on this: FillParameterPanel offers a variable for the result only while
// the script window exists and is visible.
bool ScriptEditorShown()
{
    const ui::Window* w = ui::FindForm(QStringLiteral("ScriptForm"));
    return w && w->Visible();
}

QString RemoveNoCase(QString text, const QString& what)
{
    return text.replace(what, QString(), Qt::CaseInsensitive);
}

// A user function's parameters fill the slots after its own; never past the fifth.
void ShapeUserFunctionEntry(ActionDef& def, const ActionCall& action)
{
    // x is the number of the action's own slots, and the last of them, Params[x - 1], names the
    // function: slot 0 for ufunction, slot 1 for op_on_recs. Every other action keeps its
    // catalogue entry as it is.
    const int x = def.Code == QLatin1String("ufunction")    ? 1
                  : def.Code == QLatin1String("op_on_recs") ? 2
                                                            : 0;
    if (x == 0)
        return;
    const int32_t index =
        FindScriptIndex(static_cast<int32_t>(ClampToLong(ValD(action.Params[static_cast<size_t>(x - 1)]))));
    // Without a known function only the action's own slots are shown, which drops the rows a
    // previously chosen function had added to the shared entry.
    if (index < 0) {
        def.ParamCount = static_cast<int16_t>(x);
        return;
    }
    const QString p = Model().UserFunctions[static_cast<size_t>(index)].Params;
    // The count comes from text, so it is held to the slots that are left. With five slots,
    // op_on_recs and a parn of 4 give n = 3 and a ParamCount of 5; a negative parn gives no extra
    // rows.
    const int n = std::clamp(ClampedInt32(ValD(GetPar(p, QStringLiteral("parn")))), 0, kActionParamSlots - x);
    def.ParamCount = static_cast<int16_t>(x + n);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(x + i);
        const QString number = QString::number(i);
        // The numbers in the parameter text start at 0 whatever x is: for ufunction parname0 goes
        // to slot 1, for op_on_recs to slot 2. Hints and choices are cleared as well, because the
        // entry may still hold those of another function.
        def.ParamCaption[k] = GetPar(p, QStringLiteral("parname") + number) + QStringLiteral(": ") +
                              GetPar(p, QStringLiteral("pardesc") + number);
        def.ParamHint[k].clear();
        def.ParamType[k] = DT_TEXT_FORMULA;
        def.ParamRequired[k] = 0;
        def.ParamChoices[k].clear();
    }
    // Clamping before the cast keeps the sign. A retval of 40000 becomes 32767, whereas a plain
    // cast would wrap to -25536 and fail the ReturnsResult >= 1 test that shows the result panel.
    def.ReturnsResult = static_cast<int16_t>(
        std::clamp(ClampedInt32(ValD(GetPar(p, QStringLiteral("retval")))), -32768, 32767));
    def.ResultCaption = GetPar(p, QStringLiteral("retdesc"));
}

}  // namespace

SelectActForm& ActionEditorWindow()
{
    return ui::Default<SelectActForm>();
}

QString ActionEditorCancelMark()
{
    return ActionEditorWindow().CancelButt.Tag();
}

void SetActionEditorCancelMark(const QString& mark)
{
    ActionEditorWindow().CancelButt.SetTag(mark);
}

SelectActForm::SelectActForm() : ui::Window(QStringLiteral("SelectActForm"))
{
    // A click on a row's label does the same as a click on its button, so the value itself can be
    // clicked to edit it.
    ParLab.On(&ui::Control::Click, [this](int k) { parButt_Click(k); });
    ParLab2.On(&ui::Control::Click, [this](int k) { ParLab2_Click(k); });
    parButt.On(&ui::Control::Click, [this](int k) { parButt_Click(k); });
    parButtX.On(&ui::Control::Click, [this](int k) { parButtX_Click(k); });
    ParCombo.On(&ui::Control::Click, [this](int k) { ParCombo_Click(k); });
    // The handlers copy boxes, a pointer to a member array, so it stays valid after the loop ends.
    // The three arrays share their handlers because a row shows at most one of these boxes,
    // depending on its parameter type.
    for (ui::ControlArray<ui::TextBox>* boxes : {&ParTextM, &ParText, &VarPText}) {
        boxes->On(&ui::TextBox::Change, [this, boxes](int k) { ParBox_Change((*boxes)(k), k); });
        boxes->On(&ui::Control::GotFocus, [this, boxes](int k) { ClearHintOnFocus((*boxes)(k), k); });
        boxes->On(&ui::Control::LostFocus, [this, boxes](int k) { ShowHintWhenEmpty((*boxes)(k), k); });
    }
    VarButt.Click = [this] { VarButt_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [this] { HelpButt_Click(); };
}

// Places row 0 first, since the other rows are derived from its positions. Row 2, for example, has
// its label at 345 + 2 * 750 = 1845. All five rows are made here; FillParameterPanel later only
// shows or hides them.
void SelectActForm::Form_Load()
{
    SetBorderStyle(ui::vbFixedDialog);
    SetBackColor(draw::RGB(255, 255, 255));
    SetAutoRedraw(true);
    Move(Left(), Top(), kWindowWidth, kBottomTop + kBottomHeight);
    ParPic(0).Move(120, kPicTop, kWindowWidth - 240, 255);
    ParPic(0).SetBackColor(draw::RGB(255, 255, 255));
    ParLab(0).Move(kLabelLeft, kLabelTop, kLabelWidth, kRowHeight);
    ParLab(0).SetBackStyle(0);
    ParLab2(0).Move(kLabelLeft, kLabelTop, 2000, kRowHeight);
    ParLab2(0).SetBackStyle(0);
    parButt(0).Move(kButtonLeft, kBoxTop, kButtonSize, kButtonSize);
    parButt(0).SetCaption(GetText(8000, 0));
    parButtX(0).Move(kButtonLeft + kButtonSize + 60, kBoxTop, kButtonSize, kButtonSize);
    parButtX(0).SetCaption(GetText(8000, 1));
    ParTextM(0).SetMultiLine(true);
    ParTextM(0).SetScrollBars(2);
    ParTextM(0).Move(kLabelLeft, kTallBoxTop, kLabelWidth, 495);
    ParText(0).Move(kLabelLeft, kBoxTop, kLabelWidth, 320);
    VarPText(0).Move(kLabelLeft, kBoxTop, kLabelWidth, 320);
    ParCombo(0).SetStyle(ui::vbComboDropdownList);
    ParCombo(0).Move(kLabelLeft, kBoxTop, kLabelWidth, 315);
    NoParLab.Move(kLabelLeft, kLabelTop, kLabelWidth, kRowHeight);
    NoParLab.SetBackStyle(0);
    ActParLab.Move(kLabelLeft, kPicTop, kLabelWidth, kRowHeight);
    ActParLab.SetBackStyle(0);

    DownFramePic.Move(0, kBottomTop, kWindowWidth, kBottomHeight);
    DownFramePic.SetBorderStyle(0);
    DownPic.Move(0, 0, kWindowWidth, kBottomHeight);
    HelpButt.Move(120, 120, 1215, 375);
    CancelButt.Move(kWindowWidth - 1335, 120, 1215, 375);
    OkButt.Move(CancelButt.Left() - 1335, 120, 1215, 375);
    OkButt.SetDefault(true);
    CancelButt.SetCancel(true);
    // The result panel shares its place with the bottom bar for now. It stays hidden until
    // FillParameterPanel moves it and pushes the bar down below it.
    VarPic.Move(120, kBottomTop - 100, kWindowWidth - 240, kResultPanelHeight - 20);
    VarPic.SetBorderStyle(0);
    VarPic2.Move(0, 0, kWindowWidth - 240, kResultPanelHeight - 20);
    VarLab.Move(200, 60, 2200, kRowHeight);
    VarLab.SetBackStyle(0);
    VarText.Move(2400, 30, kButtonLeft - 2400 - 120, 320);
    VarButt.Move(kButtonLeft - 120, 20, kButtonSize, kButtonSize);
    VarButt.SetCaption(GetText(8000, 0));
    VarPic.SetVisible(false);

    // 1. and 2.
    StartHeight = Height();
    // The height and the bar position for three rows are kept as a fixed base. FillParameterPanel
    // adds to them instead of to the current values, so the window does not grow further each time
    // it is filled.
    StartBottomTop = DownFramePic.Top();
    parButtX(0).SetToolTipText(GetText(1356, 1));
    VarLab.SetCaption(GetText(2276, 0));
    ParLab2(0).SetTop(ParLab(0).Top());
    // 4. The other rows, each one row lower.
    for (int i = 1; i < kActionEditorRows; ++i) {
        const double down = kActionRowStep * i;
        ParPic.Load(i).SetTop(ParPic(0).Top() + down);
        ParLab.Load(i).SetTop(ParLab(0).Top() + down);
        ParLab2.Load(i).SetTop(ParLab2(0).Top() + down);
        parButt.Load(i).SetTop(parButt(0).Top() + down);
        parButtX.Load(i).SetTop(parButtX(0).Top() + down);
        ParTextM.Load(i).SetTop(ParTextM(0).Top() + down);
        ParText.Load(i).SetTop(ParText(0).Top() + down);
        VarPText.Load(i).SetTop(VarPText(0).Top() + down);
        ParCombo.Load(i).SetTop(ParCombo(0).Top() + down);
    }
    // 5.
    ApplyControlBackground(DownPic, QString(), true, true, false, QStringLiteral("arsel"), -1);
    ApplyControlBackground(VarPic2, QString(), true, true, false, QStringLiteral("arsel"), -1);
    ActParLab.SetCaption(GetText(1355, 0));
    NoParLab.SetCaption(GetText(1356, 0));
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
}

// The clamp keeps row loops within the controls and the ComboItems rows, whatever count the
// catalogue entry holds.
int SelectActForm::RowCount() const
{
    return std::clamp<int>(Def(ActionIndex).ParamCount, 0, kActionEditorRows);
}

// Must run before each showing: it clears the cancel mark left by the last one and takes a new
// copy of ActionNow.
void SelectActForm::Init(const QString& text)
{
    InitText = text;
    CancelButt.SetTag(QString());
    Filling = true;
    ActionCall& now = ActionNow();
    // The older form of these two carries a form in parameter 2.
    if (now.Code == QLatin1String("var_mathn") || now.Code == QLatin1String("var_strn")) {
        // Cutting the last letter turns var_mathn into var_math, and the second parameter moves to
        // the third slot. This changes ActionNow itself, before the copy is taken, so the new
        // layout remains there even after Cancel.
        now.Code.chop(1);
        now.Params[2] = now.Params[1];
        now.Params[1].clear();
    }
    EditedAction = now;
    // An action without a code is edited as show. Only the copy is changed, so ActionNow stays
    // empty unless OK is chosen.
    if (EditedAction.Code.isEmpty())
        EditedAction.Code = QStringLiteral("show");
    FillParameterPanel();
    Filling = false;
}

void SelectActForm::FillParameterPanel()
{
    // The old state is restored at the end rather than set to false, because Init calls this with
    // Filling already true and needs it to stay so.
    const bool wasFilling = Filling;
    Filling = true;
    ActionIndex = FindActionDef(EditedAction.Code);
    ActionDef& def = Def(ActionIndex);
    // Has to come before RowCount, since it may rewrite the ParamCount that decides how many rows
    // appear.
    ShapeUserFunctionEntry(def, EditedAction);
    SetCaption(def.Title.mid(5));
    Cls();
    const int c = RowCount();
    // Goes through all five rows, not just those in use, so that rows left over from an action
    // with more parameters are hidden.
    for (int i = 0; i < kActionEditorRows; ++i) {
        const auto k = static_cast<size_t>(i);
        const bool shown = i < c;
        const int16_t t = def.ParamType[k];
        ParLab(i).SetVisible(shown);
        ParLab2(i).SetVisible(shown);
        parButt(i).SetVisible(shown);
        parButtX(i).SetVisible(shown);
        ParPic(i).SetVisible(shown);
        ParText(i).SetVisible(shown && (t == DT_TEXT_FORMULA_LINE || t == DT_TEXT_FORMULA_FORM_LINE));
        ParTextM(i).SetVisible(shown && (t == DT_TEXT || t == DT_TEXT_FORMULA || t == DT_TEXT_FORMULA_FORM));
        VarPText(i).SetVisible(shown && t == DT_VARIABLE);
        // Clearing a value brings back the hint, so the button is enabled only for rows that have
        // one.
        parButtX(i).SetEnabled(!def.ParamHint[k].isEmpty());
        ui::ComboBox& combo = ParCombo(i);
        if (shown && t == DT_LIST_ITEM) {
            combo.Clear();
            // Empties the whole row first, so no items of an earlier, longer list stay behind the
            // new ones.
            ComboItems[k].fill(QString());
            // Choices are separated by stars. The first three characters of an item identify it
            // and the text from the sixth on is shown: "abc: Red" is listed as Red and matches a
            // stored value that starts with abc. An empty value looks for the item whose shown
            // text equals the hint; without a match the first item is chosen.
            const QStringList items = def.ParamChoices[k].split(QLatin1Char('*'));
            const int count = std::min<int>(static_cast<int>(items.size()), kActionListItems);
            const QString& value = Value(i);
            int chosen = -1;
            for (int j = 0; j < count; ++j) {
                const QString& item = items[j];
                ComboItems[k][static_cast<size_t>(j)] = item;
                combo.AddItem(item.mid(5));
                const bool match =
                    value.isEmpty() ? item.mid(5) == def.ParamHint[k] : item.left(3) == value.left(3);
                if (chosen < 0 && match)
                    chosen = j;
            }
            combo.SetVisible(true);
            if (count > 0)
                combo.SetListIndex(std::max(chosen, 0));
        } else {
            combo.SetVisible(false);
        }
        if (shown) {
            ParPic(i).SetFontBold(def.ParamRequired[k] != 0);
            ApplyControlBackground(ParPic(i), def.ParamCaption[k], false, false, false,
                                   QStringLiteral("arsel"), -1);
        }
        ParLab(i).Move(kLabelLeft, ParLab(i).Top(), kLabelWidth, ParLab(i).Height());
    }
    // Five rows add (5 - 3) * 750 = 1500, which moves the bottom bar from 2460 to 3960. A result
    // panel then sits at 3860 and pushes the bar on to 4460, with the window 2000 higher than at
    // load. Fewer than three rows do not shrink it.
    const double extra = c > kRowsAtLoad ? (c - kRowsAtLoad) * kActionRowStep : 0;
    double height = StartHeight + extra;
    DownFramePic.SetTop(StartBottomTop + extra);
    const bool result = def.ReturnsResult >= 1 && ScriptEditorShown();
    VarPic.SetVisible(result);
    if (result) {
        VarPic.SetTop(DownFramePic.Top() - 100);
        VarText.SetToolTipText(def.ResultCaption);
        VarLab.SetToolTipText(def.ResultCaption);
        VarLab.SetFontBold(def.ResultRequired != 0);
        DownFramePic.SetTop(DownFramePic.Top() + kResultPanelHeight);
        height += kResultPanelHeight;
    } else {
        VarText.SetText(QString());
    }
    SetHeight(height);
    NoParLab.SetVisible(c == 0);
    ActParLab.SetVisible(false);
    Filling = wasFilling;
    RefreshParameterRows();
}

// Paints straight onto the window behind the row's label, which has a transparent background. The
// white fill must come first, as it would cover the outlines. The levels run 235, 239, 243, 247,
// 251, each outline one pixel further in, and the last two lines put a darker edge below and to
// the right.
void SelectActForm::DrawRowFrame(int k)
{
    const ui::Label& lab = ParLab(k);
    const double px = Surface::ScaleX(1, ui::vbPixels, ui::vbTwips);
    const double py = Surface::ScaleY(1, ui::vbPixels, ui::vbTwips);
    const double x1 = lab.Left() - 6 * px, y1 = lab.Top() - 3 * py;
    const double x2 = kButtonLeft - 3 * px, y2 = lab.Top() + lab.Height() + 3 * py;
    Line(x1, y1, x2, y2, draw::RGB(255, 255, 255), ui::LineBoxFilled);
    // Five outlines from a light blue to white, inside the border.
    for (int s = 0; s < 5; ++s) {
        const int level = 235 + s * 4;
        Line(x1 + (s + 1) * px, y1 + (s + 1) * py, x2 - (s + 1) * px, y2 - (s + 1) * py,
             draw::RGB(level, level, 255), ui::LineBox);
    }
    Line(x1, y1, x2, y2, draw::RGB(180, 180, 255), ui::LineBox);
    Line(x1 + px, y2 + py, x2 + px, y2 + py, draw::RGB(140, 140, 255));
    Line(x2 + px, y1 + py, x2 + px, y2 + 2 * py, draw::RGB(140, 140, 255));
}

// Shows a field value as form icon, form name, field icon and field name. The form index is used
// unchecked, so the caller must first make sure with FormHasField that the form exists; a missing
// field only leaves its icon and name out.
void SelectActForm::DrawFieldReference(int k, int32_t formID, int32_t fieldID)
{
    const ModelState& m = Model();
    const int32_t formIndex = GetFormIndex(formID);
    const FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
    const int16_t e = GetElementIndex(fieldID, form);
    ui::Label& lab = ParLab(k);
    ui::Label& lab2 = ParLab2(k);
    const double px = Surface::ScaleX(1, ui::vbPixels, ui::vbTwips);
    const double py = Surface::ScaleY(1, ui::vbPixels, ui::vbTwips);
    if (ui::ImageList* images = LookImages(); images && images->IndexOf(form.Icon) > 0)
        PaintPicture(images->Picture(form.Icon), lab.Left() + px, lab.Top() + py);
    // The leading blanks keep the name clear of the icon painted at the label's left edge. The
    // same blanks have to be measured below, or the field part would start inside the form name.
    lab.SetCaption(kSixBlanks + form.Name);
    const double nameEnd = lab.Left() + TextWidth(kSixBlanks + form.Name + QStringLiteral(":")) + 4 * px;
    if (e >= 0)
        PaintPicture(ElementKindIcon(ElementKindCode(form.Elements[static_cast<size_t>(e)])), nameEnd,
                     lab.Top() + py);
    const QString fieldName = e >= 0 ? form.Elements[static_cast<size_t>(e)].Name : QString();
    // A long form name can leave no room before the button; the width then stops at 0 instead of
    // turning negative.
    lab2.Move(nameEnd, lab.Top(), std::max(0.0, kButtonLeft - nameEnd - 6 * px), lab.Height());
    lab2.SetCaption(kSixBlanks + fieldName);
    lab2.SetVisible(true);
    const ui::Color rule = draw::RGB(180, 180, 255);
    Line(nameEnd - 2 * px, lab.Top(), nameEnd - 2 * px, lab.Top() + lab.Height(), rule);
    Line(lab.Left() + 20 * px, lab.Top(), lab.Left() + 20 * px, lab.Top() + lab.Height(), rule);
    Line(nameEnd + 20 * px, lab.Top(), nameEnd + 20 * px, lab.Top() + lab.Height(), rule);
}

// Rebuilds what the visible rows show from EditedAction, so it has to run after any change to a
// stored value. It does not choose which controls are visible, apart from ParLab2; a change of
// action needs FillParameterPanel.
void SelectActForm::RefreshParameterRows()
{
    const bool wasFilling = Filling;
    const ActionDef& def = Def(ActionIndex);
    const int c = RowCount();
    Cls();
    for (int i = 0; i < c; ++i) {
        const auto k = static_cast<size_t>(i);
        const int16_t t = def.ParamType[k];
        if (t == DT_LIST_ITEM) {
            ui::ComboBox& combo = ParCombo(i);
            int chosen = 0;
            for (int j = 0; j < combo.ListCount() && j < kActionListItems; ++j)
                if (ComboItems[k][static_cast<size_t>(j)].left(3) == Value(i).left(3)) {
                    chosen = j;
                    break;
                }
            if (combo.ListCount() > 0)
                combo.SetListIndex(chosen);
        }
        DrawRowFrame(i);
        // Hidden by default, because the second label is only right for a field that is found;
        // DrawFieldReference shows it again.
        ParLab2(i).SetVisible(false);
        const QString value = Value(i);
        const bool fieldRef = IsFieldRefParamType(t);
        const int32_t formID = FieldRefFormId(value);
        const int32_t fieldID = FieldRefElementId(value);
        const bool known = fieldRef && FormHasField(formID, fieldID);
        if (known)
            DrawFieldReference(i, formID, fieldID);
        // A blank value shows the hint, a reference to a field that does not exist shows a
        // question mark, and other types show their description. A known field gets no caption
        // here, as DrawFieldReference has already set it.
        if (value.trimmed().isEmpty())
            ParLab(i).SetCaption(def.ParamHint[k]);
        else if (fieldRef && !known)
            ParLab(i).SetCaption(QStringLiteral("?"));
        else if (!fieldRef)
            ParLab(i).SetCaption(DescribeParamValue(t, value));
        // Without the flag, ParBox_Change would take the hint put into an empty visible box for
        // typed text and store it as the parameter's value, and the check for mandatory values
        // would then pass.
        Filling = true;
        for (ui::ControlArray<ui::TextBox>* boxes : {&ParText, &ParTextM, &VarPText}) {
            ui::TextBox& box = (*boxes)(i);
            box.SetText(value);
            if (box.Text().isEmpty())
                box.SetText(def.ParamHint[k]);
        }
        Filling = wasFilling;
    }
    Refresh();
}

// Takes the hint out when the user enters the box, so typing starts from an empty field. Filling
// is set around the write, so the stored value does not change.
void SelectActForm::ClearHintOnFocus(ui::TextBox& box, int k)
{
    if (k < RowCount() && box.Text() == Def(ActionIndex).ParamHint[static_cast<size_t>(k)]) {
        const bool wasFilling = Filling;
        Filling = true;
        box.SetText(QString());
        Filling = wasFilling;
    }
}

// Counterpart of ClearHintOnFocus: a box left empty shows its hint again, while the stored value
// stays empty.
void SelectActForm::ShowHintWhenEmpty(ui::TextBox& box, int k)
{
    if (k < RowCount() && box.Text().isEmpty()) {
        const bool wasFilling = Filling;
        Filling = true;
        box.SetText(Def(ActionIndex).ParamHint[static_cast<size_t>(k)]);
        Filling = wasFilling;
    }
}

void SelectActForm::parButt_Click(int k)
{
    if (k >= RowCount())
        return;
    const ActionDef& def = Def(ActionIndex);
    const auto slot = static_cast<size_t>(k);
    const int16_t t = def.ParamType[slot];
    // Some prompts depend on the row above, so its value is passed along. For the third row of
    // exportto the prompt gets the ID of the form that the second parameter refers to, or an empty
    // string if there is none.
    QString previous = k > 0 ? Value(k - 1) : QString();
    if (EditedAction.Code == QLatin1String("exportto") && k == 2) {
        const int16_t formIndex = GetFormItemRefFormIndex(Value(1));
        previous =
            formIndex >= 0 ? QString::number(Model().Forms[static_cast<size_t>(formIndex)].ID) : QString();
    }
    if (t == DT_VARIABLE) {
        TextFormulaEditorHooks& tf = TextFormulaEditorCalls();
        // The variable is put into the box, not returned. It reaches EditedAction through
        // ParBox_Change, which is why Filling must be false here.
        tf.SetTarget(&VarPText(k), 0, -1);
        tf.PopupVariables();
    } else {
        // For DT_INPUT_REC the row above is written back from previous after the prompt, so this
        // one click can set two parameters.
        Value(k) = EnterParamValue(t, Value(k), def.ParamChoices[slot], previous, QString());
        if (t == DT_INPUT_REC && k > 0)
            Value(k - 1) = previous;
    }
    // A new text-output template invalidates the data format that follows it.
    if (t == DT_TEXTOUT && k < kActionEditorRows - 1 && k + 1 < RowCount() &&
        def.ParamType[slot + 1] == DT_DATA_FORMAT)
        Value(k + 1).clear();
    RefreshParameterRows();
}

// Changes the field but keeps the form. The value is stored as field, blank, form: field 12 of
// form 3 becomes "12 3". A cancelled chooser leaves the old value, and the rows are redrawn either
// way.
void SelectActForm::ParLab2_Click(int k)
{
    if (k >= RowCount())
        return;
    ActionIndex = FindActionDef(EditedAction.Code);
    const int16_t t = Def(ActionIndex).ParamType[static_cast<size_t>(k)];
    const int32_t formID = FieldRefFormId(Value(k));
    const int32_t field =
        BuildFieldList(formID, FieldRefElementId(Value(k)), QString(), QString(), QString(), t);
    if (ChooserCancelMark() != QLatin1String("1"))
        Value(k) = QStringLiteral("%1 %2").arg(field).arg(formID);
    RefreshParameterRows();
}

void SelectActForm::parButtX_Click(int k)
{
    Value(k).clear();
    RefreshParameterRows();
}

void SelectActForm::ParCombo_Click(int k)
{
    const int index = ParCombo(k).ListIndex();
    // The whole item is stored, including the part the list does not show, because later matching
    // needs its first three characters. An index of -1, meaning no selection, changes nothing.
    if (index >= 0 && index < kActionListItems)
        Value(k) = ComboItems[static_cast<size_t>(k)][static_cast<size_t>(index)];
}

void SelectActForm::ParBox_Change(ui::TextBox& box, int k)
{
    // RefreshParameterRows writes the value into all three boxes of a row. The visibility test
    // lets only the box in use for the parameter type report a change.
    if (Filling || !box.Visible())
        return;
    Value(k) = box.Text();
}

void SelectActForm::VarButt_Click()
{
    // The box names the variable itself, so the chosen one goes in by its bare name.
    TextFormulaEditorHooks& tf = TextFormulaEditorCalls();
    tf.SetTarget(&VarText, 1, -1);
    tf.PopupVariables();
}

// Tidies variable names, then asks about each empty mandatory value. Any answer but Yes returns
// with the window still open and ActionNow untouched.
void SelectActForm::OkButt_Click()
{
    const ActionDef& def = Def(ActionIndex);
    const int c = RowCount();
    // Variables are stored by bare name, so [$total] becomes total. The two-character mark has to
    // go first: with the single bracket removed before it, $total would be left.
    for (int i = 0; i < c; ++i)
        if (def.ParamType[static_cast<size_t>(i)] == DT_VARIABLE)
            Value(i) =
                RemoveNoCase(RemoveNoCase(RemoveNoCase(Value(i), QStringLiteral("[$")), QStringLiteral("]")),
                             QStringLiteral("["));
    RefreshParameterRows();
    const int32_t style = kMsgYesNoCancel | kMsgExclamation;
    for (int i = 0; i < c; ++i) {
        const auto k = static_cast<size_t>(i);
        if (def.ParamRequired[k] == 0 || !Value(i).isEmpty())
            continue;
        const QString text =
            ReplaceStar(GetText(4800, 0), def.ParamCaption[k]) + kCrLf + kCrLf + GetText(4810, 0);
        if (ShowMessage(text, style) != kMsgYes)
            return;
    }
    if (def.ResultRequired != 0 && VarText.Text().isEmpty()) {
        const QString text =
            ReplaceStar(GetText(4800, 1), def.ResultCaption) + kCrLf + kCrLf + GetText(4810, 0);
        if (ShowMessage(text, style) != kMsgYes) {
            SafeSetFocus(VarText);
            return;
        }
    }
    // The only place where edits reach ActionNow. It comes before Hide, since the caller reads
    // ActionNow as soon as the modal window closes.
    ActionNow() = EditedAction;
    Hide();
}

void SelectActForm::CancelButt_Click()
{
    // The mark is set before hiding, because hiding ends the modal call and the caller then looks
    // at it at once.
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void SelectActForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the close box is turned into a Cancel, which keeps the window loaded for its next use.
    // Any other reason for unloading goes ahead.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

void SelectActForm::HelpButt_Click()
{
    ShowHelp(Def(ActionIndex).HelpTopic + QStringLiteral(".htm"));
}
