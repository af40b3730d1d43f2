/*
 * Edits one formula in a modal window and hands it back as a field value. RunFormulaEditor calls
 * Init to load the text, then shows the form; accepting it runs ConvertShown and CheckShown and
 * leaves the value in the form's Tag, while a "1" in CancelButt's Tag means cancelled. During
 * typing RefreshHelp lets m_call analyse the call at the caret, and ShowCallHelp derives from it
 * the help panel and m_argKind, which decides the chooser that InsertForArgument opens. A request
 * that carries a Code is converted and checked by ConvertCode without the window being shown.
 */
#include "windows/formula/code_form.h"

#include "actions/param_prompts.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_commands.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_walk.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/help_access.h"
#include "formula/compiled_formula.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "formula/text_formula_editor.h"
#include "platform/ui/ui_core.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/object_choosers.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/safe_focus.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int kKeyInsert = 45;
// The function menus are filled by running through this range, both ends included, and IsKnown
// tests a call's code against it.
constexpr int kFirstCode = -32701, kLastCode = -32500;
// The folder where SaveIntoRecords starts its walk over all records.
constexpr int32_t kTopFolder = 3;

bool IsKnown(int16_t code)
{
    return code >= kFirstCode && code <= kLastCode;
}

}  // namespace

CodeForm& TheCodeForm()
{
    return ui::Default<CodeForm>();
}

CodeForm::CodeForm() : ui::Window(QStringLiteral("CodeForm"))
{
    CodeText.SetMultiLine(true);
    // The caret can move without the text changing, so keys and mouse refresh the help as well as
    // Change.
    CodeText.Change = [this] { RefreshHelp(); };
    CodeText.KeyDown = [this](int& key, int shift) {
        RefreshHelp();
        // Help was refreshed just before, so m_argKind fits the present caret. Setting key to 0
        // keeps the box from handling Insert itself.
        if (key == kKeyInsert && shift == 0) {
            key = 0;
            InsertForArgument(false);
        }
    };
    CodeText.KeyUp = [this](int&, int) { RefreshHelp(); };
    CodeText.MouseUp = [this](int, int, double, double) { RefreshHelp(); };
    EButt.Click = [this] {
        if (m_formIndex >= 0)
            Popup(mnuE, EButt);
    };
    F0Butt.Click = [this] { Popup(mnuTip0, F0Butt); };
    F1Butt.Click = [this] { Popup(mnuTip1, F1Butt); };
    F2Butt.Click = [this] { Popup(mnuTip2, F2Butt); };
    SpecButt.Click = [this] { PopupMenu(mnuPrn); };
    VButt.Click = [this] {
        // The text-formula editor's variable menu inserts its choice at the formula box's caret.
        TextFormulaEditorCalls().SetTarget(&CodeText, 0, -1);
        TextFormulaEditorCalls().PopupVariables();
    };
    InsMisc.Click = [this] { InsertForArgument(false); };
    mnuE2.Click = [this](int index) {
        // The menu's Tag holds the field's ID, set in Init. The form index needs no test here
        // because EButt does not open this menu without a record type.
        const ElementDef el =
            GetElementDef(CheckedInt32(ValD(mnuE2(index).Tag())).value_or(0), Model().Forms[m_formIndex]);
        InsertAtCaret(QStringLiteral("[") + el.Name + QStringLiteral("]"));
    };
    mnuFunc0.Click = [this](int index) { ChooseFunctionLater(mnuFunc0(index).Tag()); };
    mnuFunc1.Click = [this](int index) { ChooseFunctionLater(mnuFunc1(index).Tag()); };
    mnuFunc2.Click = [this](int index) { ChooseFunctionLater(mnuFunc2(index).Tag()); };
    mnuPrn2.Click = [this](int index) { ChooseFunctionLater(mnuPrn2(index).Tag()); };
    mnuSave2.Click = [this](int index) { mnuSave2_Click(index); };
    ArgList.Click = [this] {
        // ShowCallHelp sets m_helpBusy while it fills the list; its own choice of a row must not
        // move the user's selection in the formula.
        if (m_helpBusy || ArgList.ListIndex() < 0)
            return;
        // Rows count from 0 but the argument arrays from 1, and ArgStart holds text positions
        // counted from 1. Row 0 reads ArgStart[1], and a start of 5 becomes caret position 4.
        const int k = ArgList.ListIndex() + 1;
        if (k > kMaxCallArgs)
            return;
        CodeText.SetSelStart(std::max(m_call.ArgStart[static_cast<size_t>(k)] - 1, 0));
        CodeText.SetSelLength(m_call.ArgLen[static_cast<size_t>(k)]);
    };
    ArgList.DblClick = [this] {
        if (ArgList.ListIndex() < 0)
            return;
        // Brings m_argKind in line with the selected argument before a chooser is picked by it.
        RefreshHelp();
        InsertForArgument(false);
    };
    RealOkButt.Click = [this] { RealOkButt_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [] { ShowHelp(QStringLiteral("fe.htm")); };
    // Entry 0 is there already; this adds 1 to 3, which Form_Load and OkButt_Click address by
    // number.
    for (int i = 1; i <= 3; ++i)
        mnuSave2.Load(i);
}

void CodeForm::Form_Load()
{
    // A function chosen before an earlier unload must not be inserted now.
    m_pendingFunction.clear();
    SetCaption(GetText(1130, 1));
    OkButt.SetCaption(GetText(1130, 2));
    Label1.SetCaption(GetText(1130, 3) + QLatin1Char('\n') + GetText(1130, 4));
    RealOkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    F0Butt.SetCaption(GetText(1135, 1));
    F1Butt.SetCaption(GetText(1135, 2));
    F2Butt.SetCaption(GetText(1135, 3));
    EButt.SetCaption(GetText(1135, 4));
    VButt.SetCaption(GetText(1135, 5));
    Label2.SetCaption(GetText(1147, 0));
    Label3.SetCaption(GetText(1147, 1));
    UpdatingLab0.SetCaption(GetText(1132, 0));
    for (int i = 0; i <= 3; ++i)
        mnuSave2(i).SetCaption(GetText(1140, i));
    mnuTip0.SetCaption(GetText(1135, 1));
    mnuTip1.SetCaption(GetText(1135, 2));
    mnuTip2.SetCaption(GetText(1135, 3));
    for (ui::Menu* top : {&mnuE, &mnuTip, &mnuPrn, &mnuSave})
        top->SetVisible(false);
    UpdatingPic.SetVisible(false);
    InsMisc.SetVisible(false);
    // The function menus are built once per load. Init afterwards only enables or disables their
    // entries.
    BuildFunctionMenus();
    // The window's own layout: box, insert buttons on the left, the panel on the right.
    Label1.Move(120, 120, 2160, 720);
    const double buttons[] = {900, 1320, 1740, 2160, 2580, 3000};
    ui::CommandButton* column[] = {&EButt, &F0Butt, &F1Butt, &F2Butt, &VButt, &SpecButt};
    for (size_t i = 0; i < 6; ++i)
        column[i]->Move(120, buttons[i], 2160, 375);
    InsMisc.Move(120, 3420, 2160, 375);
    CodeText.Move(2400, 120, 5040, 3675);
    FuncFrame.Move(7560, 60, 3360, 3555);
    Label2.Move(120, 240, 3120, 255);
    TipText.Move(120, 495, 3120, 915);
    TipText.SetWordWrap(true);
    Label3.Move(120, 1440, 3120, 255);
    ArgList.Move(120, 1695, 3120, 1740);
    // Comes last because Form_Resize takes the box's corner and the frame's width from the moves
    // above.
    Move((ui::ScreenWidth() - 11160) / 2, (ui::ScreenHeight() - 4980) / 2, 11160, 4980);
}

// Sorts the functions of groups 1 to 3 into three menus, storing each code as text in the entry's
// Tag. Groups 4 to 6 belong to the menu that Init fills by mode.
void CodeForm::BuildFunctionMenus()
{
    // Indexed by group less one, so group 3 lands in mnuFunc0.
    ui::MenuArray* menus[] = {&mnuFunc1, &mnuFunc2, &mnuFunc0};  // groups 1, 2, 3
    int next[] = {1, 1, 1};
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const FunctionDef& e = FunctionEntry(code);
        if (e.Name.isEmpty() || e.Group < 1 || e.Group > 3)
            continue;
        const int g = e.Group - 1;
        ui::MenuArray& menu = *menus[g];
        // Numbering starts at 1, since entry 0 exists from the start and is only hidden at the
        // end.
        const int i = next[g]++;
        menu.Load(i);
        menu(i).SetCaption(e.Caption);
        menu(i).SetTag(QString::number(code));
        menu(i).SetVisible(true);
    }
    for (ui::MenuArray* menu : menus)
        (*menu)(0).SetVisible(false);
}

// Must run before the form is shown or ConvertCode is called. It resets what an earlier use left
// behind, as the same form serves every request.
void CodeForm::Init(const QString& value, int32_t formIndex, int16_t mode, int32_t fieldID)
{
    // The incoming value stays in Tag until a new one is accepted, so a conversion that fails
    // returns what came in.
    SetTag(value);
    EditElementID = fieldID;
    QString text = GetMathSourceText(value);
    // A formula that is just 0 is shown as an empty box.
    if (text.trimmed() == QLatin1String("0"))
        text.clear();
    // An index outside the database's record types becomes -1. The field menu and the functions
    // flagged Marked are then disabled, and SaveIntoRecords writes nothing.
    m_formIndex =
        static_cast<int16_t>(formIndex >= 0 && formIndex < Model().DatabaseNow.FormCount ? formIndex : -1);
    m_mode = mode;
    // Replaced before the box gets its text, because the Change handler runs RefreshHelp on
    // m_call.
    m_call = FormulaText(text, m_formIndex);
    EditElementIndex = m_formIndex >= 0 ? GetElementIndex(EditElementID, Model().Forms[m_formIndex]) : -1;
    CodeText.SetText(text);
    InternalText.clear();
    ConvertError.clear();
    CheckError.clear();

    // The last record type's entries have to go first, or loading from 1 again would meet indexes
    // already in use.
    for (int i : mnuE2.Indexes())
        if (i != 0)
            mnuE2.Unload(i);
    mnuE2(0).SetVisible(true);
    if (m_formIndex >= 0) {
        const FormDef& form = Model().Forms[m_formIndex];
        int next = 1;
        for (int i = 0; i < form.ElementCount && i < static_cast<int>(form.Elements.size()); ++i) {
            const ElementDef& el = form.Elements[static_cast<size_t>(i)];
            // next moves on only for fields that are taken, so the menu's numbers have no gaps and
            // do not match element positions; the Tag carries the ID for that reason.
            if (!FieldKeepsValue(el, false))
                continue;
            mnuE2.Load(next);
            mnuE2(next).SetCaption(el.Name);
            mnuE2(next).SetTag(QString::number(el.ID));
            mnuE2(next).SetVisible(true);
            ++next;
        }
    }
    mnuE2(0).SetVisible(false);
    EButt.SetEnabled(m_formIndex >= 0);

    for (ui::MenuArray* menu : {&mnuFunc0, &mnuFunc1, &mnuFunc2})
        for (int i : menu->Indexes())
            if (i != 0)
                (*menu)(i).SetEnabled(
                    !FunctionEntry(CheckedInt32(ValD((*menu)(i).Tag())).value_or(INT32_MIN)).Marked ||
                    m_formIndex >= 0);

    // Modes 1, 3 and 5 add the functions of group 4, 5 or 6 under SpecButt. In the other modes the
    // button is hidden.
    int specGroup = 0;
    QString specCaption;
    if (mode == 1) {
        specGroup = 4;
        specCaption = GetText(1632, 0);
    } else if (mode == 3) {
        specGroup = 5;
        specCaption = GetText(1358, 1);
    } else if (mode == 5) {
        specGroup = 6;
        specCaption = GetText(1773, 1);
    }
    SpecButt.SetVisible(specGroup != 0);
    if (specGroup != 0) {
        SpecButt.SetCaption(specCaption);
        int next = 1;
        for (int code = kFirstCode; code <= kLastCode; ++code) {
            const FunctionDef& e = FunctionEntry(code);
            if (e.Name.isEmpty() || e.Group != specGroup)
                continue;
            // Entries stay loaded between uses and are filled again. If an earlier mode needed
            // nine and this one four, next ends at 5, and the loop below hides 5 to 9 as well as
            // 0.
            if (!mnuPrn2.Exists(next))
                mnuPrn2.Load(next);
            mnuPrn2(next).SetCaption(e.Caption);
            mnuPrn2(next).SetTag(QString::number(code));
            mnuPrn2(next).SetVisible(true);
            ++next;
        }
        for (int i : mnuPrn2.Indexes())
            if (i == 0 || i >= next)
                mnuPrn2(i).SetVisible(false);
    }

    // Saving into records is offered in modes 0 and 2 only, and not for a field whose "mathstatic"
    // parameter is other than 0. If the field is not found, the mode alone decides.
    bool saveShown = mode == 0 || mode == 2;
    if (saveShown && EditElementIndex >= 0) {
        const ElementDef& el = Model().Forms[m_formIndex].Elements[static_cast<size_t>(EditElementIndex)];
        saveShown = GetParLong(el.Params, QStringLiteral("mathstatic")) == 0;
    }
    OkButt.SetVisible(saveShown);
    // A mark left by an earlier cancel would make RunFormulaEditor discard this edit too.
    CancelButt.SetTag(QString());
    CodeText.SetSelStart(0);
    RefreshHelp();
}

void CodeForm::Form_Activate()
{
    SafeSetFocus(CodeText);
}

void CodeForm::Form_Resize()
{
    const double w = ScaleWidth(), h = ScaleHeight();
    UpdatingPic.Move(0, 0, w, h);
    UpdatingLab0.Move(0, h / 2 - 300, w, 300);
    UpdatingLab1.Move(0, h / 2, w, 300);
    // The box takes what the fixed parts leave, but at least 100. With a width of 11000, a box at
    // 2400 and a frame 3360 wide, it gets 11000 - 2400 - 3360 - 240 = 5000.
    const double boxWidth = std::clamp(w - CodeText.Left() - FuncFrame.Width() - 240, 100.0, 100000.0);
    const double boxHeight = std::clamp(h - CodeText.Top() - 375 - 240, 100.0, 100000.0);
    CodeText.Move(CodeText.Left(), CodeText.Top(), boxWidth, boxHeight);
    FuncFrame.Move(CodeText.Left() + boxWidth + 120, FuncFrame.Top(), FuncFrame.Width(), boxHeight + 60);
    const double row = CodeText.Top() + boxHeight + 120;
    // Placed from the right edge leftwards: RealOkButt needs CancelButt's new position, and OkButt
    // needs RealOkButt's.
    CancelButt.Move(w - 1335 - 120, row, 1335, 375);
    RealOkButt.Move(CancelButt.Left() - 1335 - 120, row, 1335, 375);
    OkButt.Move(RealOkButt.Left() - 1335 - 120, row, 1335, 375);
    HelpButt.Move(CodeText.Left(), row, 1335, 375);
    ShowCallHelp();
}

// The close box counts as Cancel. The unload is refused and the form merely hidden, which leaves
// the Tags there for RunFormulaEditor to read.
void CodeForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

void CodeForm::Popup(ui::Menu& menu, const ui::Control& under)
{
    PopupMenu(menu, under.Left(), under.Top() + under.Height());
}

void CodeForm::ChooseFunctionLater(const QString& code)
{
    // Inserting may open a chooser; that waits until the menu has closed.
    m_pendingFunction = code;
    // The pointer turns null when the widget is deleted, so a form gone before the timer fires is
    // not touched. If two choices come before the first timer, the later one is inserted and the
    // second timer finds nothing pending.
    QPointer<QObject> alive(Widget());
    QTimer::singleShot(0, Widget(), [this, alive] {
        if (!alive || m_pendingFunction.isEmpty())
            return;
        const std::optional<int32_t> code = CheckedInt32(ValD(m_pendingFunction));
        m_pendingFunction.clear();
        // InsertFunction takes 16 bits; a number outside that range is dropped rather than cut
        // down to another code.
        if (code && *code >= INT16_MIN && *code <= INT16_MAX)
            InsertFunction(static_cast<int16_t>(*code));
    });
}

// Brings m_call up to date with the box. Text and caret must be set before the analysis, which
// counts positions from 1 while SelStart counts from 0, hence the + 1. Argument positions in
// m_call are valid only until the next edit.
void CodeForm::RefreshHelp()
{
    m_call.SetText(CodeText.Text());
    m_call.SetCaret(CodeText.SelStart());
    m_call.AnalyseCallAt(CodeText.SelStart() + 1);
    ShowCallHelp();
}

void CodeForm::ShowCallHelp()
{
    m_helpBusy = true;
    if (m_call.CallCode == kCallUnknown) {
        FuncFrame.SetCaption(GetText(1148, 0) + m_call.CallName);
        TipText.SetCaption(QString());
    } else if (m_call.CallCode == kCallNone) {
        FuncFrame.SetCaption(QString());
        TipText.SetCaption(GetText(1148, 1));
    } else {
        FuncFrame.SetCaption(m_call.CallName.toUpper());
        ArgList.Clear();
        TipText.SetCaption(FunctionEntry(m_call.CallCode).Description);
        for (int i = 0; i < m_call.ArgCount; ++i) {
            QString d;
            m_call.DescribeArgument(i, d);
            // Argument i of the loop is at i + 1 in ArgText. Where there is no description, the
            // argument's own text is shown behind "[A1]=".
            ArgList.AddItem(QStringLiteral("[A%1]=").arg(i + 1) +
                            (d.isEmpty() ? m_call.ArgText[static_cast<size_t>(i + 1)] : d));
        }
        // The row of the argument at the caret is marked; with no arguments, or an index beyond
        // the list, none is.
        ArgList.SetListIndex(m_call.ArgCount >= 1 && m_call.ArgIndex < ArgList.ListCount() ? m_call.ArgIndex
                                                                                           : -1);
    }
    m_helpBusy = false;
    m_argKind = 0;
    bool free = true;
    const int kind = m_call.ArgKindOf(m_call.ArgIndex);
    // Kinds 5 to 11 are the ones with a chooser in InsertForArgument, and their captions start at
    // 0, so kind 7 takes caption 2. While the caret is in such an argument, the field and function
    // buttons are off; VButt stays on.
    if (IsKnown(m_call.CallCode) && kind >= 5 && kind <= 11) {
        InsMisc.SetCaption(GetText(1136, kind - 5) + QStringLiteral(" (Ins)"));
        free = false;
        m_argKind = kind;
    }
    InsMisc.SetVisible(!free);
    EButt.SetEnabled(m_formIndex >= 0 && free);
    for (ui::CommandButton* b : {&F0Butt, &F1Butt, &F2Butt, &SpecButt})
        b->SetEnabled(free);
}

// Replaces the selection, if there is one, and leaves the caret behind the new text. With "1+2",
// the caret at 2 and one character selected, inserting "[A]" gives "1+[A]" and caret 5.
void CodeForm::InsertAtCaret(const QString& text)
{
    const QString t = CodeText.Text();
    const int at = std::clamp(CodeText.SelStart(), 0, static_cast<int>(t.size()));
    const int len = std::clamp(CodeText.SelLength(), 0, static_cast<int>(t.size()) - at);
    CodeText.SetText(t.left(at) + text + t.mid(at + len));
    SafeSetFocus(CodeText);
    CodeText.SetSelStart(at + static_cast<int>(text.size()));
    RefreshHelp();
}

// Selects the argument at the caret and keeps its text in m_selectedArg, which the pick methods
// write back when their chooser is cancelled. Outside the argument arrays it returns an empty text
// and leaves m_selectedArg alone.
QString CodeForm::SelectCurrentArg()
{
    const int k = m_call.ArgIndex + 1;
    if (k < 1 || k > kMaxCallArgs)
        return QString();
    CodeText.SetSelStart(std::max(m_call.ArgStart[static_cast<size_t>(k)] - 1, 0));
    CodeText.SetSelLength(m_call.ArgLen[static_cast<size_t>(k)]);
    ui::DoEvents();
    m_selectedArg = CodeText.SelText();
    return m_selectedArg;
}

// Relies on the positions of the last analysis, so the text must not have changed since. In
// "F(a,b)" the second argument has start 5 and length 1; replacing it by "|x|" gives "F(a,|x|)"
// with the caret at 7, before the closing bracket.
void CodeForm::ReplaceCurrentArg(const QString& text)
{
    const int k = m_call.ArgIndex + 1;
    if (k < 1 || k > kMaxCallArgs)
        return;
    const int start = m_call.ArgStart[static_cast<size_t>(k)], len = m_call.ArgLen[static_cast<size_t>(k)];
    QString t = CodeText.Text();
    // An empty argument has no characters to replace: the text goes in at its start, or at the end
    // of the formula when that start lies outside it.
    if (len > 0)
        t = t.left(start - 1) + text + t.mid(start - 1 + len);
    else if (start >= 1 && start <= t.size())
        t.insert(start - 1, text);
    else
        t += text;
    CodeText.SetText(t);
    SafeSetFocus(CodeText);
    CodeText.SetSelStart(std::max(start + static_cast<int>(text.size()) - 1, 0));
    RefreshHelp();
}

namespace {
// Picked names are written in this form, while folders and records go in without bars.
QString BetweenBars(const QString& name)
{
    return QStringLiteral("|") + name + QStringLiteral("|");
}
}  // namespace

// The pick methods keep one contract: they offer the argument's present value, write the choice
// over it and return true. On cancel they put the old text back and return false, which stops
// InsertFunction from opening more choosers.
bool CodeForm::PickFormArg()
{
    SelectCurrentArg();
    const int k = m_call.ArgIndex + 1;
    const int32_t current =
        CheckedInt32(ValD(m_call.ArgValueAt(m_call.ArgStart[static_cast<size_t>(k)], true))).value_or(0);
    const int32_t chosen = ChooseForm(current, QString(), QString());
    if (ChooserCancelMark() == QLatin1String("1") || chosen < 0) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(BetweenBars(Model().Forms[GetFormIndex(chosen)].Name));
    return true;
}

bool CodeForm::PickFieldArg()
{
    const int i = m_call.ArgIndex;
    const int16_t code = m_call.CallCode;
    // From the second argument on, the record type can depend on the argument before it: for i = 1
    // that is ArgText[1], as that array counts from 1. If no record type results, no chooser opens
    // and the argument stays as it is.
    const int32_t form =
        m_call.FieldArgForm(code, i, i >= 1 ? m_call.ArgText[static_cast<size_t>(i)] : QString(), false);
    if (form <= 0)
        return false;
    SelectCurrentArg();
    const int32_t current =
        CheckedInt32(ValD(m_call.ArgValueAt(m_call.ArgStart[static_cast<size_t>(i + 1)], true))).value_or(0);
    const bool related = code == kFieldArgCodeRelated1 || (code == kFieldArgCodeRelated2 && i == 0);
    const int32_t chosen =
        BuildFieldList(form, current, QString(), QString(), related ? QStringLiteral("mr") : QString(), -1);
    // Here an empty mark or "0" means a choice was made and anything else a cancel, whereas the
    // form, constant and query choosers test for "1".
    if (ChooserCancelMark() != QLatin1String("0") && !ChooserCancelMark().isEmpty()) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    const int32_t index = GetFormIndex(form);
    ReplaceCurrentArg(BetweenBars(index >= 0 ? GetElementDef(chosen, Model().Forms[index]).Name : QString()));
    return true;
}

bool CodeForm::PickFolderArg()
{
    // The argument is a plain number, so its text is read directly; text that is no valid number
    // starts the chooser at 0.
    const int32_t current = CheckedInt32(ValD(SelectCurrentArg())).value_or(0);
    const int32_t chosen = SelectRoot(current, QString(), false, false, QString());
    // Folder and record choosers report a cancel through Pickers(), not through
    // ChooserCancelMark().
    if (Pickers().CancelMark == QLatin1String("1")) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(QString::number(chosen));
    return true;
}

bool CodeForm::PickRecordArg()
{
    const int32_t current = CheckedInt32(ValD(SelectCurrentArg())).value_or(0);
    const QString chosen =
        InputRecordIntoRoot(current, RecordData(), -1, 0, false, false, QString(), QString());
    if (Pickers().CancelMark == QLatin1String("1")) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(chosen);
    return true;
}

bool CodeForm::PickConstantArg()
{
    // The bars are taken off so that the bare value is offered as the present choice; they are put
    // back when the result is written.
    const QString current = StripPipes(SelectCurrentArg()).trimmed();
    const QString chosen = ChooseFromList(FunctionEntry(m_call.CallCode).ArgHelp, current);
    if (ChooserCancelMark() == QLatin1String("1")) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(BetweenBars(chosen));
    return true;
}

bool CodeForm::PickQueryArg()
{
    SelectCurrentArg();
    const int k = m_call.ArgIndex + 1;
    const int32_t current =
        CheckedInt32(ValD(m_call.ArgValueAt(m_call.ArgStart[static_cast<size_t>(k)], true))).value_or(0);
    const int32_t chosen = ChooseQuery(current);
    const int16_t slot = FindQueryIndex(chosen, true);
    // A choice that leads to no query slot is handled like a cancel, so Queries is not indexed
    // with a negative number.
    if (ChooserCancelMark() == QLatin1String("1") || slot < 0) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(BetweenBars(Model().DatabaseNow.Queries[static_cast<size_t>(slot)].Name));
    return true;
}

bool CodeForm::PickVariableArg()
{
    const QString current = SelectCurrentArg();
    QString previous;
    const QString entered =
        EnterParamValue(150, StripPipes(current).trimmed(), QString(), previous, QString());
    if (DialogResults().DialogResult == QLatin1String("1")) {
        ReplaceCurrentArg(m_selectedArg);
        return false;
    }
    ReplaceCurrentArg(BetweenBars(entered));
    // An accepted name lets the insertion go on to the next argument, as the other choosers do.
    return true;
}

// Chooses by m_argKind, so ShowCallHelp must have run for the present caret. An argument without a
// chooser counts as done when quiet, letting InsertFunction go on; otherwise the field menu opens
// and the result is false.
bool CodeForm::InsertForArgument(bool quiet)
{
    switch (m_argKind) {
    case 5:
        return PickFormArg();
    case 6:
        return PickFieldArg();
    case 7:
        return PickFolderArg();
    case 8:
        return PickRecordArg();
    case 9:
        return PickConstantArg();
    case 10:
        return PickQueryArg();
    case 11:
        return PickVariableArg();
    default:
        if (quiet)
            return true;
        EButt.Click();
        return false;
    }
}

// Writes the name with brackets, then goes through the required arguments, opening a chooser where
// one fits. For a function F with two of them the text can grow from "F()" to "F(|A|)", "F(|A|,)"
// and "F(|A|,|B|)". After a cancel no further chooser opens, but the commas are still written, so
// "F(,)" is possible.
void CodeForm::InsertFunction(int16_t code)
{
    const FunctionDef& e = FunctionEntry(code);
    if (e.Name.isEmpty())
        return;
    InsertAtCaret(e.Name + QStringLiteral("()"));
    // InsertAtCaret leaves the caret behind the closing bracket; one step back puts it where the
    // first argument goes.
    CodeText.SetSelStart(CodeText.SelStart() - 1);
    RefreshHelp();
    const int first = CodeText.SelStart();
    bool going = true;
    for (int i = 0; i < e.MinArgs; ++i) {
        if (going)
            going = InsertForArgument(true);
        // The chooser has changed the text, so the argument's start and length must be read again
        // before the caret is placed by them.
        RefreshHelp();
        if (i < e.MinArgs - 1) {
            // Behind the argument just written.
            const int k = m_call.ArgIndex + 1;
            // Start 3 and length 3 in "F(|A|)" give caret 5, just before the bracket, where the
            // comma belongs.
            if (k >= 1 && k <= kMaxCallArgs)
                CodeText.SetSelStart(m_call.ArgStart[static_cast<size_t>(k)] - 1 +
                                     m_call.ArgLen[static_cast<size_t>(k)]);
            CodeText.SetSelLength(0);
            InsertAtCaret(QStringLiteral(","));
        }
    }
    // Ends with the caret at the first argument, whatever was filled in.
    CodeText.SetSelStart(first);
    CodeText.SetSelLength(0);
    RefreshHelp();
}

// Returns the internal formula, or "@" once the error has been shown and the faulty argument
// selected. Callers compare with "@" before they use the result.
QString CodeForm::ConvertShown()
{
    m_call.SetText(CodeText.Text());
    m_call.SetCaret(CodeText.SelStart());
    const FormulaConversion c = m_call.DisplayToInternal(QString());
    ConvertError = c.Error;
    if (!c.Failed())
        return c.Internal;
    // BadArgStart counts from 1; 0 or less means there is no single argument to mark.
    if (c.BadArgStart > 0) {
        CodeText.SetSelStart(c.BadArgStart - 1);
        CodeText.SetSelLength(c.BadArgLen);
    }
    ShowMessage(c.Error, kMsgInformation);
    SafeSetFocus(CodeText);
    return QStringLiteral("@");
}

// A Number of -1 is the passing result; any other comes with a text to show. fieldValue is set
// only on success and joins the text as displayed with its compiled form.
bool CodeForm::CheckShown(const QString& internal, QString& fieldValue)
{
    CompiledFormula compiled;
    const NamedLong check = CheckFormula(internal, compiled);
    if (check.Number != -1) {
        ShowMessage(check.Text, kMsgExclamation);
        SafeSetFocus(CodeText);
        return false;
    }
    fieldValue = MakeMathValue(CodeText.Text(), compiled);
    return true;
}

// Does without message boxes: errors are left in ConvertError and CheckError for the caller. Tag
// changes only if conversion and check both succeed.
void CodeForm::ConvertCode(const QString& mode)
{
    CheckError.clear();
    m_call.SetText(CodeText.Text());
    const FormulaConversion c = m_call.DisplayToInternal(mode);
    // An import's remapped IDs are the formula from now on.
    CodeText.SetText(m_call.Text());
    m_convertedText = c.Internal;
    ConvertError = c.Error;
    if (c.Failed()) {
        CheckError = ConvertError;
        return;
    }
    CompiledFormula compiled;
    const NamedLong check = CheckFormula(c.Internal, compiled);
    // Set even when the check then fails, but not after a failed conversion, which returned above.
    InternalText = c.Internal;
    if (check.Number == -1)
        SetTag(MakeMathValue(CodeText.Text(), compiled));
    else
        CheckError = check.Text;
}

// Tag is replaced only at the very end. A failed conversion or check, or Cancel in the question,
// leaves the window open with the earlier value still in Tag.
void CodeForm::RealOkButt_Click()
{
    m_convertedText = ConvertShown();
    if (m_convertedText == QLatin1String("@"))
        return;
    InternalText = m_convertedText;
    QString value;
    if (!CheckShown(m_convertedText, value))
        return;
    if (m_mode == 2 && OkButt.Visible()) {
        const int answer = ShowMessage(GetText(1141, 0), kMsgYesNoCancel + kMsgQuestion);
        if (answer == kMsgCancel)
            return;
        // Yes writes the formula into the records as save entry 3 does; No accepts it without
        // touching them.
        if (answer == kMsgYes)
            SaveIntoRecords(3, value);
    }
    SetTag(value);
    Hide();
}

// Checks the formula before offering the save menu and leaves it in m_convertedText for
// mnuSave2_Click. The editor stays open afterwards.
void CodeForm::OkButt_Click()
{
    m_convertedText = ConvertShown();
    if (m_convertedText == QLatin1String("@"))
        return;
    QString value;
    if (!CheckShown(m_convertedText, value))
        return;
    // In mode 2 only entry 3 is offered.
    for (int i = 0; i <= 2; ++i)
        mnuSave2(i).SetVisible(m_mode != 2);
    mnuSave2(3).SetVisible(true);
    Popup(mnuSave, OkButt);
}

void CodeForm::mnuSave2_Click(int index)
{
    CompiledFormula compiled;
    // OkButt_Click does not keep the compiled form, so it is made again. The result needs no test,
    // since the same text has just passed CheckShown.
    CheckFormula(m_convertedText, compiled);
    SaveIntoRecords(index, MakeMathValue(CodeText.Text(), compiled));
}

// Index 0 stores the value in the record type's definition, 1 and 2 write it to the selected
// records, and 3 to the records found below the top folder. Without a field or a record type
// nothing happens.
void CodeForm::SaveIntoRecords(int index, const QString& value)
{
    if (EditElementID == -1 || m_formIndex < 0)
        return;
    UpdatingLab1.SetCaption(QStringLiteral("0"));
    UpdatingPic.SetVisible(true);
    UpdatingPic.ZOrder(0);
    // DoEvents below lets clicks through while records are being saved, so the form is disabled
    // until the end. An early return added in between would leave it disabled and covered.
    SetEnabled(false);
    const int32_t formID = Model().Forms[m_formIndex].ID;
    int count = 0;
    const auto write = [&](int32_t id) {
        if (id <= 0 || !IsRecAvailable(id))
            return;
        RecordData record;
        neLoadZqRec(id, record, false, false);
        // Selection and walk can both contain other record types, for which this field ID is not
        // meant.
        if (record.FormID != formID)
            return;
        SetFieldData(record, EditElementID, value, true, false);
        SaveRecord(record, false, false);
        ++count;
        // Redraws at the 1st, 51st and 101st record and so on, so the first one shows at once and
        // the rest cost little time.
        if (count % 50 == 1) {
            UpdatingLab1.SetCaption(QString::number(count));
            ui::DoEvents();
        }
    };
    if (index == 0) {
        SetFormListName(Model().Forms[m_formIndex], EditElementID, value);
    } else if (index == 1 || index == 2) {
        for (int32_t id : RecordCommandCalls().SelectedRecordIds())
            write(id);
    } else if (index == 3) {
        RootDataEx walk;
        int32_t start = kTopFolder;
        bool recursive = true;
        // This first call hands over the starting folder and its result is not used. The loop then
        // passes 0 to move on, until a record with ID -1 ends the walk.
        RootWalkNext(walk, start, recursive);
        for (;;) {
            int32_t next = 0;
            const RecordData r = RootWalkNext(walk, next, recursive);
            if (r.ID == -1)
                break;
            write(r.ID);
        }
    }
    UpdatingPic.SetVisible(false);
    SetEnabled(true);
}

// The mark is what tells a cancel from an accepted formula, as both end by hiding the form.
void CodeForm::CancelButt_Click()
{
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

bool FormulaEditorVisible()
{
    // Searches the open windows by name, so asking does not go through TheCodeForm. Without such a
    // window the answer is false.
    for (ui::Window* w : ui::Forms())
        if (w->Name() == QLatin1String("CodeForm"))
            return w->Visible();
    return false;
}

QString FormulaEditorInternalText()
{
    // Filled by the last conversion and emptied by Init, so it must be read before the next
    // request.
    return TheCodeForm().InternalText;
}

QString FormulaEditorCaption()
{
    return GetText(1130, 1);
}

std::optional<QString> RunFormulaEditor(const FormulaEditorRequest& request)
{
    CodeForm& form = TheCodeForm();
    // A blank or unreadable ID becomes -1, for which SaveIntoRecords does nothing.
    const int32_t field =
        request.FieldID.trimmed().isEmpty() ? -1 : CheckedInt32(ValD(request.FieldID)).value_or(-1);
    form.Init(request.Text, request.FormIndex, request.Mode, field);
    // This path never shows the form. If conversion or check fails, the value returned is the one
    // the request brought, and CheckError holds the reason.
    if (!request.Code.isEmpty()) {
        form.ConvertCode(request.Code);
        return form.Tag();
    }
    form.Show(ui::vbModal);
    // Read after the modal Show has returned. An empty optional means cancelled and so differs
    // from an accepted value, even an empty one.
    if (form.CancelButt.Tag() == QLatin1String("1"))
        return std::nullopt;
    return form.Tag();
}
