/*
 * Edits text that carries placeholders, "[field]", "[$variable]" and "[%formula]", with an
 * optional format after "^", and script links of the form "<!script!>caption</a>". The insert
 * commands build such a piece and pass it to InsText, which writes to the current target box: the
 * window's own or one in another window. Init has to come first, since it picks the variable lists
 * and the form, fills the menus and makes the own box the target; SetTextOutObj may then point
 * elsewhere. InstallTextFormulaEditor offers both uses: a modal dialog in a fresh window that
 * answers through tags, and the shared default window as an insertion service for other boxes.
 */
#include "windows/formula/tf_form.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/users/help_access.h"
#include "formula/formula_editing.h"
#include "formula/text_formula_editor.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/text_at_cursor.h"
#include "windows/formula/formula_launchers.h"
#include "windows/scripts/script_launchers.h"

#include <QCursor>

namespace {

constexpr int kInsertKey = 45;

TFFormHooks DefaultCalls()
{
    TFFormHooks h;
    h.SelectScript = [](int32_t currentID, const QString& caption) {
        return SelectScript(currentID, caption);
    };
    h.EditValueFormat = [](const QString& format, int16_t kind) { return ::EditValueFormat(format, kind); };
    h.ShowHelp = [](const QString& page) { ::ShowHelp(page); };
    return h;
}
HookTable<TFFormHooks>& CallsTable()
{
    static HookTable<TFFormHooks> table("TFFormHooks", DefaultCalls(),
                                        {ZYM_HOOK_SEAM(TFFormHooks, SelectScript),
                                         ZYM_HOOK_SEAM(TFFormHooks, EditValueFormat),
                                         ZYM_HOOK_SEAM(TFFormHooks, ShowHelp)});
    return table;
}
TFFormHooks& g_calls = CallsTable().Calls();

// The user function's slot; -1 when the database has none of that ID.
int32_t ScriptSlot(int32_t id)
{
    const ModelState& m = Model();
    // Bounded by the stored count and by the list's real size, so a count larger than the list
    // cannot lead past its end.
    for (int32_t i = 0; i < m.UserFunctionCount && i < static_cast<int32_t>(m.UserFunctions.size()); ++i)
        if (m.UserFunctions[static_cast<size_t>(i)].ID == id)
            return i;
    return -1;
}

// Saved names are left out of the test: a set that holds only those counts as empty, and
// ChooseVariableLists moves on.
bool AnyNames(const ScriptArrays& a)
{
    return a.GlobalNames.Count > 0 || a.ScriptVars.Count > 0 || a.FunctionParams.Count > 0;
}

}  // namespace

TFFormHooks& TFFormCalls()
{
    return g_calls;
}
void ResetTFFormHooks()
{
    g_calls = DefaultCalls();
}
ZYM_REGISTER_RESET(kResetWindows, ResetTFFormHooks)

QString BareNameOf(const QString& placeholder)
{
    // Only a leading "[$" or "[%" marks a variable or formula: a field named "Cost%" keeps
    // all of its name.
    const bool marked =
        placeholder.startsWith(QLatin1String("[$")) || placeholder.startsWith(QLatin1String("[%"));
    // Drops the head and one closing character: "[$Rate]" has 7 characters, so mid(2, 4) gives
    // "Rate", while "[Cost%]" gives mid(1, 5), "Cost%". Text too short to hold both ends gives an
    // empty name.
    const int head = marked ? 2 : 1;
    if (placeholder.size() < head + 1)
        return QString();
    return placeholder.mid(head, placeholder.size() - head - 1);
}

// Finds the placeholder the caret is in or directly behind; Open and Close are the positions of
// its brackets, and Caret is that of the "^" before the format, not of the text caret. In
// "a[Price^0.00]b" a caret at 5 gives Open 1, Close 12 and Caret 7. A caret at 13, just behind the
// "]", gives the same, and a caret at 1, before the "[", gives nothing.
std::optional<PlaceholderSpan> PlaceholderAtCaret(const QString& text, int caret)
{
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    int open = -1;
    for (int i = caret - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == u'[') {
            open = i;
            break;
        }
        // A "]" between the caret and the "[" closes another placeholder; only the one right
        // before the caret belongs to the placeholder the caret stands after.
        if (c == u']' && i != caret - 1)
            return std::nullopt;
    }
    if (open < 0)
        return std::nullopt;
    const int close = static_cast<int>(text.indexOf(u']', open + 1));
    if (close < 0)
        return std::nullopt;
    PlaceholderSpan span;
    span.Open = open;
    span.Close = close;
    // The search runs on to the end of the text, so a "^" found behind the closing bracket belongs
    // to something else and counts as no format.
    const int caretMark = static_cast<int>(text.indexOf(u'^', open + 1));
    span.Caret = caretMark >= 0 && caretMark < close ? caretMark : -1;
    return span;
}

// Links one script or two, the second after a "/". A script Mail with two parameters answered x
// and y gives "<!Mail {x},{y}!>caption</a>"; one without parameters gets no braces. Giving up the
// first pick, or a value of either script, drops the whole link, so no half-filled one is
// inserted.
std::optional<QString> BuildActionLink(const ActionLinkAsks& asks, const QString& caption)
{
    QString link = QStringLiteral("<!");
    const ModelState& m = Model();
    for (int choice = 0; choice < 2; ++choice) {
        const int32_t id = asks.PickScript(choice == 0);
        if (id <= 0) {
            if (choice == 0)
                return std::nullopt;
            break;
        }
        const int32_t slot = ScriptSlot(id);
        // Stands in for an ID that has no slot, so the reference below always has an object to
        // bind to; it must live as long as that reference does.
        const UserFunction none;
        const UserFunction& f = slot >= 0 ? m.UserFunctions[static_cast<size_t>(slot)] : none;
        link += f.Name;
        // The parameters are packed in one string: "parn" holds their number, and "parname0",
        // "pardesc0" and so on hold each name and description, counted from zero.
        const int count = ClampedInt32(ValD(GetPar(f.Params, QStringLiteral("parn")), false));
        if (count > 0)
            link += QStringLiteral(" {");
        for (int k = 0; k < count; ++k) {
            const QString name = GetPar(f.Params, QStringLiteral("parname") + QString::number(k));
            const QString desc = GetPar(f.Params, QStringLiteral("pardesc") + QString::number(k));
            QString value;
            if (!asks.AskValue(name + QLatin1Char('(') + desc + QStringLiteral("):"), value))
                return std::nullopt;
            if (k > 0)
                link += QStringLiteral("},{");
            link += value;
        }
        if (count > 0)
            link += QLatin1Char('}');
        if (choice == 0) {
            if (!asks.AskSecond())
                break;
            link += QLatin1Char('/');
        }
    }
    return link + QStringLiteral("!>") + caption + QStringLiteral("</a>");
}

// The order decides. An open action editor wins even when its lists are empty, whereas the script
// editor's set is taken only if it has names, which lets the folder properties or the database's
// own names come next.
ScriptArrays ChooseVariableLists(bool actionEditorShown, bool folderPropertiesShown,
                                 const EditorVariableSets& sets)
{
    if (actionEditorShown)
        return sets.ActionEditor;
    if (AnyNames(sets.ScriptEditor))
        return sets.ScriptEditor;
    if (folderPropertiesShown)
        return sets.FolderProperties;
    ScriptArrays lists;
    GetGlobalVarNames(lists.GlobalNames);
    GetSavedVarNames(lists.SavedNames);
    return lists;
}

TFForm::TFForm() : ui::Window(QStringLiteral("TFForm"))
{
    InsFieldButt.Click = [this] { InsFieldButt_Click(); };
    InsVarButt.Click = [this] { InsVarButt_Click(); };
    InsMathButt.Click = [this] { InsMath(); };
    FormatButt.Click = [this] { SetFormat(); };
    InsHTMLAct.Click = [this] { InsHTMLAct_Click(); };
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    HelpButt.Click = [this] { HelpButt_Click(); };
    CodeText.KeyDown = [this](int& keyCode, int shift) { CodeText_KeyDown(keyCode, shift); };
    // The caption is the data here: what the menu shows is what goes between the brackets, so an
    // entry Price inserts "[Price]". Captions must therefore stay the exact names.
    mnuInsField2.Click = [this](int i) {
        InsText(QLatin1Char('[') + mnuInsField2(i).Caption() + QLatin1Char(']'));
    };
    // Each handler captures the address of its own menu array, a member of this window, so one
    // loop serves all four lists. An entry Rate inserts "[$Rate]".
    for (ui::MenuArray* items : {&mnuInsVarD2, &mnuInsVarL2, &mnuInsVarG2, &mnuInsVarT2})
        items->Click = [this, items](int i) { InsVar((*items)(i).Caption()); };
    // A system variable is written with an underscore before its name.
    mnuInsVarS2.Click = [this](int i) { InsVar(QLatin1Char('_') + mnuInsVarS2(i).Caption()); };
}

void TFForm::Form_Load()
{
    SetBorderStyle(ui::vbSizable);
    Move(Left(), Top(), 8400, 5400);
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    Label1.SetCaption(GetText(1130, 3) + QLatin1Char('\n') + GetText(1130, 4));
    InsHTMLAct.SetCaption(GetText(2305, 0));
    mnuInsVar.SetCaption(GetText(2295, 0));
    mnuInsField.SetCaption(GetText(2295, 1));
    InsVarButt.SetCaption(GetText(2300, 0));
    InsFieldButt.SetCaption(GetText(2300, 1));
    InsMathButt.SetCaption(GetText(2300, 2));
    FormatButt.SetCaption(GetText(2300, 3));
    mnuInsVarD.SetCaption(GetText(2270, 0));
    mnuInsVarL.SetCaption(GetText(2270, 1));
    mnuInsVarG.SetCaption(GetText(2270, 2));
    mnuInsVarS.SetCaption(GetText(2270, 3));
    mnuInsVarT.SetCaption(GetText(2270, 4));
    // Both menus exist only to be opened with PopupMenu, so they are kept off the menu bar.
    mnuInsVar.SetVisible(false);
    mnuInsField.SetVisible(false);

    PanelPic.Move(0, 0, 8400, 1200);
    PanelPic.SetBorderStyle(0);
    ApplyFormLook(PanelPic);
    PanelPic.ZOrder(1);
    Label1.Move(120, 90, 7800, 480);
    InsFieldButt.Move(120, 660, 1335, 375);
    InsVarButt.Move(1515, 660, 1335, 375);
    InsMathButt.Move(2910, 660, 1335, 375);
    FormatButt.Move(4305, 660, 1335, 375);
    InsHTMLAct.Move(5700, 660, 1695, 375);
    // The comment and the text box start at the same top; Init moves the box below the comment
    // only when there is one to show.
    CommentLab.Move(120, 1320, 7800, 255);
    CodeText.SetMultiLine(true);
    CodeText.SetScrollBars(2);
    CodeText.Move(120, 1320, 7800, 3000);
    OkButt.SetDefault(true);
    CancelButt.SetCancel(true);

    const QStringList& system = Globals().BuiltinVarNames;
    for (int i = 0; i < system.size(); ++i) {
        if (!mnuInsVarS2.Exists(i))
            mnuInsVarS2.Load(i);
        mnuInsVarS2(i).SetCaption(system.at(i));
        mnuInsVarS2(i).SetVisible(true);
    }
}

void TFForm::Form_Resize()
{
    const double px = Globals().TwipsX, py = Globals().TwipsY;
    const double w = ScaleWidth(), h = ScaleHeight();
    const double buttonH = OkButt.Height() > 0 ? OkButt.Height() : 375;
    // The gaps are given in pixels and turned into twips. At 15 twips a pixel, a 5400 high area
    // with the box at 1320 and buttons of 375 leaves 5400 - 1320 - 375 - 240 = 3465 for the box;
    // the 16 pixels are split into 8 above the buttons and 8 below. The lower limit of zero keeps
    // a very small window from asking for a negative size.
    CodeText.Move(CodeText.Left(), CodeText.Top(), std::max(0.0, w - CodeText.Left() - 7 * px),
                  std::max(0.0, h - CodeText.Top() - buttonH - 16 * py));
    const double top = CodeText.Top() + CodeText.Height() + 8 * py;
    CancelButt.Move(w - 7 * px - 1095, top, 1095, buttonH);
    OkButt.Move(CancelButt.Left() - 7 * px - 1095, top, 1095, buttonH);
    HelpButt.Move(CodeText.Left(), top, 1095, buttonH);
    PanelPic.SetWidth(w);
}

void TFForm::Form_Activate()
{
    SafeSetFocus(CodeText);
}

void TFForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Only the window's close box is turned into a cancel. The unload is stopped and the window
    // hidden instead, so the code that showed it can still read the tags; an Unload from code goes
    // through.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

void TFForm::SetTextOutObj(ui::TextBox& target, int16_t mode)
{
    m_target = &target;
    ui::Window* owner = target.ParentWindow();
    // The mode is kept per window, not per box: binding another box of the same window replaces
    // the earlier mode.
    QWidget* key = owner ? owner->Widget() : nullptr;
    // Windows that are gone drop out, so the list only holds live targets.
    std::erase_if(m_modes, [key](const auto& entry) { return entry.first.isNull() || entry.first == key; });
    m_modes.emplace_back(key, mode);
}

int16_t TFForm::ModeOf(const ui::TextBox& target) const
{
    const ui::Window* owner = target.ParentWindow();
    const QWidget* key = owner ? owner->Widget() : nullptr;
    for (const auto& [window, mode] : m_modes)
        if (!window.isNull() && window == key)
            return mode;
    // A window that was never bound, or a box without a window, counts as mode 0, plain insertion
    // at the caret.
    return 0;
}

void TFForm::Init(const QString& text, int32_t formID, const QString& comment)
{
    const ui::Window* actionEditor = ui::FindForm(QStringLiteral("SelectActForm"));
    VarLists = ChooseVariableLists(actionEditor && actionEditor->Visible(), ShownOptionsMode() == 4,
                                   EditorVariables());
    SetCaption(GetText(2290, 0));
    if (!comment.isEmpty()) {
        CommentLab.SetCaption(comment);
        CommentLab.SetVisible(true);
        // With the label at 1320 and 255 high, the box starts at 1320 + 255 + 120 = 1695.
        CodeText.SetTop(CommentLab.Top() + CommentLab.Height() + 120);
    } else {
        CommentLab.SetVisible(false);
        CodeText.SetTop(CommentLab.Top());
    }
    // Must follow the change of the box's top, because the box's height and the button row are
    // worked out from it.
    Form_Resize();
    FieldFormIndex = static_cast<int16_t>(GetFormIndex(formID));
    CodeText.SetText(text);
    // The window's tag is the dialog's answer. It starts as the given text, so a cancel leaves
    // that in place and only OkButt_Click overwrites it.
    SetTag(text);
    // Clears the mark of an earlier cancel, which would otherwise make the next accepted edit look
    // cancelled when the window is used again.
    CancelButt.SetTag(QString());
    // Takes the target back to this window's own box, so whoever serves another box has to call
    // SetTextOutObj after Init, not before.
    SetTextOutObj(CodeText, 0);
    FillVarMenu(mnuInsVarD, mnuInsVarD2, VarLists.FunctionParams);
    FillVarMenu(mnuInsVarG, mnuInsVarG2, VarLists.GlobalNames);
    FillVarMenu(mnuInsVarT, mnuInsVarT2, VarLists.SavedNames);
    FillVarMenu(mnuInsVarL, mnuInsVarL2, VarLists.ScriptVars);
    InsFieldButt.SetEnabled(true);
    SetInsFieldButt();
}

void TFForm::FillVarMenu(ui::Menu& menu, ui::MenuArray& items, const StringList& names)
{
    // Limited by the items really present as well as by the stated count. Entries are reused
    // between calls: after five names, a list of three gets new captions on 0 to 2, and 3 and 4
    // are hidden.
    const int count = std::min<int>(names.Count, static_cast<int>(names.Items.size()));
    for (int i = 0; i < count; ++i) {
        if (!items.Exists(i))
            items.Load(i);
        items(i).SetCaption(names.Items.at(i));
        items(i).SetVisible(true);
    }
    menu.SetEnabled(count > 0);
    // With no names the old entries stay as they are; the disabled parent menu keeps them out of
    // reach.
    if (count == 0)
        return;
    for (int i : items.Indexes())
        if (i >= count)
            items(i).SetVisible(false);
}

void TFForm::SetInsFieldButt()
{
    int k = 0;
    const ModelState& m = Model();
    if (FieldFormIndex >= 0 && FieldFormIndex < m.DatabaseNow.FormCount) {
        const FormDef& form = m.Forms[FieldFormIndex];
        const int count = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
        for (int i = 0; i < count; ++i) {
            const ElementDef& e = form.Elements[static_cast<size_t>(i)];
            // Elements that keep no value are skipped, so k numbers the menu entries without gaps:
            // if the second of three elements is skipped, the third becomes entry 1.
            if (!FieldKeepsValue(e, false))
                continue;
            if (!mnuInsField2.Exists(k))
                mnuInsField2.Load(k);
            mnuInsField2(k).SetCaption(e.Name);
            mnuInsField2(k).SetVisible(true);
            ++k;
        }
    }
    // Item 0 always stays, so the menu keeps one entry.
    for (int i : mnuInsField2.Indexes())
        if (i >= k && i != 0)
            mnuInsField2(i).SetVisible(false);
}

void TFForm::InsText(const QString& text)
{
    // The target may belong to another window and be gone by now; the insertion is then dropped.
    ui::TextBox* target = m_target.data();
    if (!target)
        return;
    // A mode 1 box holds one bare name and nothing else, so the whole text is replaced: "[$Rate]"
    // leaves just "Rate".
    if (ModeOf(*target) == 1) {
        target->SetText(BareNameOf(text));
        return;
    }
    InsertTextAtCursor(*target, text);
}

void TFForm::InsVar(const QString& name)
{
    InsText(QStringLiteral("[$") + name + QLatin1Char(']'));
}

void TFForm::PopupVars()
{
    PopupMenu(mnuInsVar);
}

void TFForm::PopupFields()
{
    if (FieldFormIndex < 0)
        return;
    PopupMenu(mnuInsField);
}

void TFForm::InsMath()
{
    // Remembered before the editor runs, because the run can call SetTarget on this same window.
    // The guarded pointer turns null if the box is destroyed meanwhile, and InsText then does
    // nothing.
    QPointer<ui::TextBox> target = m_target;
    const int16_t fieldForm = FieldFormIndex;
    const QString edited =
        FormulaEditingCalls().EditFormula(QString(), 5, fieldForm, QStringLiteral("-1"), QString());
    // The formula editor may have pointed the service at its own box, and at no form, meanwhile.
    m_target = target;
    if (FieldFormIndex != fieldForm) {
        FieldFormIndex = fieldForm;
        SetInsFieldButt();
    }
    // An empty answer is the cancel: the editor gives back the empty formula it was handed.
    if (edited.isEmpty())
        return;
    // The edited text only tells whether a formula was accepted. The placeholder needs the
    // editor's internal text, since EditFormula may have reduced its answer to a plain number.
    const QString internal = FormulaEditorWindowCalls().InternalText();
    if (internal.isEmpty())
        return;
    InsText(QStringLiteral("[%") + internal + QLatin1Char(']'));
}

void TFForm::SetFormat()
{
    ui::TextBox* target = m_target.data();
    if (!target)
        return;
    const QString text = target->Text();
    const std::optional<PlaceholderSpan> span = PlaceholderAtCaret(text, target->SelStart());
    if (!span) {
        ShowMessage(GetText(2303, 0), kMsgInformation, QString());
        return;
    }
    target->SetSelStart(span->Open);
    // Close is the position of the "]" itself, hence the 1 added to take both brackets into the
    // selection.
    target->SetSelLength(span->Close - span->Open + 1);
    const QString format =
        span->Caret >= 0 ? text.mid(span->Caret + 1, span->Close - span->Caret - 1) : QString();
    const QString edited = g_calls.EditValueFormat(format, 1);
    // An existing format is replaced between "^" and "]": in "[Price^0.00]", with Caret 6 and
    // Close 11, the selection starts at 7 and is 4 long. Without one, "^" and the new format go in
    // just before the "]", so "[Price]" becomes "[Price^0.00]".
    if (span->Caret >= 0) {
        target->SetSelStart(span->Caret + 1);
        target->SetSelLength(span->Close - span->Caret - 1);
        target->SetSelText(edited);
    } else {
        target->SetSelStart(span->Close);
        target->SetSelLength(0);
        target->SetSelText(QLatin1Char('^') + edited);
    }
    SafeSetFocus(*target);
}

void TFForm::InsFieldButt_Click()
{
    // Without a form there are no fields to offer, so the user picks one first. The choice stays
    // in FieldFormIndex and later clicks do not ask again, until Init sets another form.
    if (FieldFormIndex == -1) {
        const int32_t id = ChooseForm(-1, QString(), GetText(2302, 0));
        if (id <= 0)
            return;
        FieldFormIndex = static_cast<int16_t>(GetFormIndex(id));
        SetInsFieldButt();
    }
    PopupMenu(mnuInsField, InsFieldButt.Left(), InsFieldButt.Top() + InsFieldButt.Height());
}

void TFForm::InsVarButt_Click()
{
    PopupMenu(mnuInsVar, InsVarButt.Left(), InsVarButt.Top() + InsVarButt.Height());
}

void TFForm::InsHTMLAct_Click()
{
    ActionLinkAsks asks;
    // The flag for first or second script is ignored: both picks use the same chooser with nothing
    // preselected.
    asks.PickScript = [](bool) { return g_calls.SelectScript(-1, QString()); };
    asks.AskValue = [](const QString& prompt, QString& value) {
        bool ok = false;
        value = InputText(prompt, QString(), false, ok);
        return ok;
    };
    asks.AskSecond = [] {
        // Only Yes asks for a second script; No and Cancel both finish the link with the first
        // one.
        return ShowMessage(GetText(2305, 1), kMsgYesNoCancel + kMsgQuestion, QString()) == kMsgYes;
    };
    if (const std::optional<QString> link = BuildActionLink(asks, GetText(2305, 2)))
        InsText(*link);
}

void TFForm::CodeText_KeyDown(int& keyCode, int shift)
{
    if (keyCode != kInsertKey || shift != 0)
        return;
    // The plain Insert key opens the field menu, or the variable menu when fields are switched
    // off.
    if (InsFieldButt.Enabled())
        InsFieldButt_Click();
    else
        InsVarButt_Click();
}

void TFForm::OkButt_Click()
{
    SetTag(CodeText.Text());
    // Hidden, not unloaded: the caller still has to read the tag after the modal Show returns.
    Hide();
}

void TFForm::CancelButt_Click()
{
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void TFForm::HelpButt_Click()
{
    g_calls.ShowHelp(QStringLiteral("text_formulas.htm"));
}

void InstallTextFormulaEditor()
{
    TextFormulaEditorHooks h;
    h.ShowDialog = [](const QString& text, int32_t formID, const QString& comment, bool& cancelled) {
        // A window of its own for the call: the shared one may serve another window's box.
        TFForm* w = ui::New<TFForm>();
        w->Init(text, formID, comment);
        w->Show(ui::vbModal);
        // Both tags are read before Unload. After a cancel the result is the text passed in, as
        // Init stored it, and the flag tells the caller that nothing was accepted.
        const QString result = w->Tag();
        cancelled = w->CancelButt.Tag() == QLatin1String("1");
        w->Unload();
        return result;
    };
    h.SetTarget = [](QObject* box, int16_t mode, int32_t formID) {
        // An object that is not a text box is ignored, and the earlier target stays bound.
        auto* target = dynamic_cast<ui::TextBox*>(box);
        if (!target)
            return;
        TFForm& w = ui::Default<TFForm>();
        // Init fills the menus for the form but also binds the window's own box, so the real
        // target is set after it.
        w.Init(QString(), formID, QString());
        w.SetTextOutObj(*target, mode);
    };
    h.PopupVariables = [] {
        ui::Default<TFForm>().PopupVars();
        return true;
    };
    h.PopupFields = [] {
        TFForm& w = ui::Default<TFForm>();
        // Answers false when no form is set, so the caller learns that no menu was opened;
        // PopupFields alone would return silently.
        if (w.FieldFormIndex < 0)
            return false;
        w.PopupFields();
        return true;
    };
    h.InsertFormula = [] { ui::Default<TFForm>().InsMath(); };
    h.EditFormat = [] { ui::Default<TFForm>().SetFormat(); };
    InstallTextFormulaEditorHooks(h);
}
