#include "windows/dialogs/choosers/input_dialog.h"

#include "windows/startup/file_dialogs.h"
#include "common/number_text.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/model_types.h"
#include "formula/calc_fields.h"
#include "formula/formula_check.h"
#include "formula/text_formula_editor.h"
#include "platform/ui/ui_core.h"
#include "platform/vb/module_reset.h"
#include "startup/dialog_answers.h"
#include "startup/dialog_results.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

namespace {

constexpr double kClientWidth = 5865;
constexpr double kClientHeight = 1680;
constexpr double kCascade = 400;
constexpr int kEnter = 13;

InputAnswerer g_answerer;

bool IsGlobalVarName(const QString& name)
{
    const QStringList names = Model().DatabaseNow.GlobalVarNames.split(QStringLiteral("\r\n"));
    return names.contains(name, Qt::CaseInsensitive);
}

// Shows the prepared window modally, then takes its answer and unloads it.
QString AskAndUnload(InputForm* form)
{
    form->Show(ui::vbModal);
    const QString answer = form->Tag();
    form->Unload();
    return answer;
}

}  // namespace

InputForm::InputForm() : ui::Window(QStringLiteral("InputForm"))
{
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    BrowseButt.Click = [this] { BrowseButt_Click(); };
    VarButt.Click = [this] { VarButt_Click(); };
    Text1.Change = [this] {
        if (MathMode)
            CheckMath();
    };
    Text1.KeyPress = [this](int& key) {
        if (key != kEnter)
            return;
        key = 0;
        OkButt_Click();
    };
    for (int i = 0; i < 3; ++i)
        TValOpt(i).DblClick = [this] { OkButt_Click(); };
}

void InputForm::Form_Load()
{
    DialogResultsState& r = DialogResults();
    ++r.InputDialogDepth;
    SetBorderStyle(ui::vbFixedDialog);
    Label1.Move(120, 100, 5745, 435);
    Label1.SetWordWrap(true);
    Text1.Move(120, 720, 5655, 285);
    MText.SetMultiLine(true);
    MText.SetScrollBars(2);
    MText.Move(120, 360, 5655, 735);
    MathResLab.Move(0, 720, 5865, 315);
    MathResLab.SetAlignment(ui::vbCenter);
    MathResLab.SetVisible(false);
    TValFrame.Move(120, 590, 5175, 1095);
    TValFrame.SetBorderStyle(0);
    for (int i = 0; i < 3; ++i)
        TValOpt(i).Move(240, i * 360.0, 4935, 255);
    GlobVarCheck.Move(2520, 480, 3255, 255);
    OkButt.Move(3240, 1200, 1215, 375);
    CancelButt.Move(4560, 1200, 1215, 375);
    BrowseButt.Move(120, 1200, 1335, 375);
    VarButt.Move(120, 1200, 2295, 375);
    GlobVarCheck.SetCaption(GetText(2272, 1));
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    BrowseButt.SetCaption(GetText(597, 0));
    VarButt.SetCaption(GetText(2151, 3));
    VarButt.SetVisible(false);
    SetCaption(SoftNamePlain());
    const double depth = r.InputDialogDepth;
    Move((ui::ScreenWidth() - kClientWidth) / 2 + kCascade * depth,
         (ui::ScreenHeight() - kClientHeight) / 2 + kCascade * depth, kClientWidth, kClientHeight);
}

void InputForm::Form_Activate()
{
    DialogResults().DialogResult.clear();
    ui::TextBox* entry = Text1.Visible() ? &Text1 : MText.Visible() ? &MText : nullptr;
    if (entry) {
        SafeSetFocus(*entry);
        entry->SetSelStart(0);
        entry->SetSelLength(static_cast<int>(entry->Text().size()));
    }
    Form_Resize();
}

void InputForm::Form_Resize()
{
    const double top = ScaleHeight() - OkButt.Height() - 100;
    OkButt.SetTop(top);
    BrowseButt.SetTop(top);
    CancelButt.SetTop(top);
}

void InputForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode != ui::vbFormControlMenu)
        return;
    cancel = 1;
    CancelButt_Click();
}

void InputForm::Form_Unload(int&)
{
    --DialogResults().InputDialogDepth;
}

void InputForm::CheckMath()
{
    DialogResultsState& r = DialogResults();
    CompiledFormula compiled;
    const NamedLong check = CheckFormula(Text1.Text(), compiled);
    MathResLab.SetVisible(true);
    if (check.Number != -1) {
        r.FormulaValid = false;
        MathResLab.SetForeColor(ui::RGB(255, 0, 0));
        MathResLab.SetFontSize(8);
        MathResLab.SetCaption(QStringLiteral("Error: ") + check.Text);
        return;
    }
    MathResLab.SetForeColor(ui::RGB(0, 200, 0));
    MathResLab.SetFontSize(16);
    const QString value = CalcFieldText(Model().RecordNow, -1, compiled);
    MathResLab.SetCaption(value);
    r.FormulaValue = ValD(value);
    r.FormulaValid = true;
}

void InputForm::OkButt_Click()
{
    DialogResultsState& r = DialogResults();
    if (MathMode && !r.FormulaValid) {
        ShowMessage(GetText(144, 2), kMsgExclamation, QString());
        return;
    }
    if (GlobVarCheck.Visible() && GlobVarCheck.Value() == ui::vbChecked) {
        const QString name = Text1.Text().trimmed().toLower();
        if (!name.isEmpty() && name != QLatin1String("cancel") && !IsGlobalVarName(name)) {
            QString& names = Model().DatabaseNow.GlobalVarNames;
            if (!names.isEmpty())
                names += QStringLiteral("\r\n");
            names += name;
        }
    }
    r.DialogResult.clear();
    SetTag(MText.Visible() ? MText.Text() : Text1.Text());
    Hide();
}

void InputForm::CancelButt_Click()
{
    DialogResults().DialogResult = QStringLiteral("1");
    Hide();
}

void InputForm::BrowseButt_Click()
{
    const QString path = AskOpenFile(BrowseButt.Tag(), QString(), false, QString());
    if (path != QLatin1String("cancel"))
        Text1.SetText(path);
}

void InputForm::VarButt_Click()
{
    TextFormulaEditorCalls().PopupVariables();
}

void SetInputAnswerer(InputAnswerer answerer)
{
    g_answerer = std::move(answerer);
}

void ResetInputAnswerer()
{
    g_answerer = nullptr;
}
ZYM_REGISTER_RESET(kResetWindows, ResetInputAnswerer)

void SetInputFormMode(InputForm& form, const QString& mode)
{
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &form.TValFrame, &form.MText, &form.BrowseButt, &form.Text1, &form.TValOpt2, &form.GlobVarCheck})
        c->SetVisible(false);
    form.Text1.SetPasswordChar(QString());
    if (mode == QLatin1String("tval")) {
        form.TValFrame.SetVisible(true);
        form.TValFrame.ZOrder(0);
        form.TValOpt0.SetValue(true);
    } else if (mode == QLatin1String("3val")) {
        form.TValFrame.SetVisible(true);
        form.TValOpt2.SetVisible(true);
        form.TValOpt0.SetValue(true);
    }
    // The option frame overlaps the button row.
    form.OkButt.ZOrder(0);
    form.CancelButt.ZOrder(0);
}

QString InputText(const QString& prompt, const QString& defaultText, bool password,
                  const QString& browseFilter, bool multiLine, const QString& mode)
{
    DialogResultsState& r = DialogResults();
    if (r.PresetAnswerCount >= 1) {
        r.DialogResult.clear();
        --r.PresetAnswerCount;
        return r.PresetAnswerText;
    }
    if (g_answerer) {
        QString answer = defaultText;
        const bool ok = g_answerer(prompt, answer);
        r.DialogResult = ok ? QString() : QStringLiteral("1");
        return ok ? answer : defaultText;
    }
    InputForm* form = ui::New<InputForm>();
    form->Label1.SetCaption(prompt);
    form->Text1.SetTop(720);
    form->MathMode = false;
    form->MathResLab.SetVisible(false);
    SetInputFormMode(*form, QStringLiteral("text"));
    form->BrowseButt.SetVisible(false);
    if (browseFilter.size() > 1) {
        form->BrowseButt.SetTag(browseFilter);
        form->BrowseButt.SetVisible(true);
    }
    form->MText.SetVisible(multiLine);
    form->Text1.SetVisible(!multiLine);
    if (multiLine) {
        form->MText.SetText(defaultText);
    } else {
        form->Text1.SetText(defaultText);
        if (password)
            form->Text1.SetPasswordChar(QStringLiteral("*"));
    }
    if (mode == QLatin1String("math")) {
        form->Text1.SetTop(360);
        form->MathMode = true;
        form->MathResLab.SetVisible(true);
        form->CheckMath();
    }
    form->SetTag(defaultText);
    return AskAndUnload(form);
}

QString InputText(const QString& prompt, const QString& defaultText, bool password, bool& ok)
{
    const QString answer = InputText(prompt, defaultText, password, QString(), false, QStringLiteral("text"));
    ok = DialogResults().DialogResult != QLatin1String("1");
    return answer;
}

QString InputVariableName(const QString& defaultName, const QString& prompt)
{
    InputForm* form = ui::New<InputForm>();
    form->Label1.SetCaption(prompt.isEmpty() ? GetText(2150, 1) : prompt);
    SetInputFormMode(*form, QStringLiteral("text"));
    form->GlobVarCheck.SetValue(ui::vbUnchecked);
    form->GlobVarCheck.SetVisible(true);
    form->VarButt.SetVisible(true);
    // A variable chosen from the editor's menu becomes the box's whole text, its bare name.
    TextFormulaEditorCalls().SetTarget(&form->Text1, 1, -1);
    form->SetTag(defaultName);
    form->Text1.SetText(defaultName);
    form->Text1.SetVisible(true);
    form->MText.SetVisible(false);
    form->BrowseButt.SetVisible(false);
    return AskAndUnload(form);
}

QString InputFormulaText(const QString& text, const QString& title)
{
    const QString prompt = title.isEmpty() ? GetText(2150, 1) : title;
    if (g_answerer) {
        QString answer = text;
        const bool ok = g_answerer(prompt, answer);
        DialogResults().DialogResult = ok ? QString() : QStringLiteral("1");
        return ok ? answer : text;
    }
    InputForm* form = ui::New<InputForm>();
    form->Label1.SetCaption(prompt);
    SetInputFormMode(*form, QStringLiteral("textformula"));
    form->MathMode = false;
    form->MathResLab.SetVisible(false);
    form->SetTag(text);
    form->Text1.SetText(text);
    form->Text1.SetVisible(true);
    return AskAndUnload(form);
}

double InputValue(const QString& prompt, const QString& choice1, const QString& choice2)
{
    if (ReplayDialogAnswer(QStringLiteral("tval")))
        return ValD(DialogAnswers().CurrentAnswer);
    InputForm* form = ui::New<InputForm>();
    form->Label1.SetCaption(prompt);
    SetInputFormMode(*form, QStringLiteral("tval"));
    form->TValOpt0.SetCaption(choice1);
    form->TValOpt1.SetCaption(choice2);
    form->Show(ui::vbModal);
    int result = -1;
    if (DialogResults().DialogResult != QLatin1String("1"))
        result = form->TValOpt0.Value() ? 0 : 1;
    form->Unload();
    RecordDialogAnswer(QStringLiteral("tval"), prompt, QString::number(result));
    return result;
}

int InputThreeValues(const QString& prompt, const QString& choice1, const QString& choice2,
                     const QString& choice3)
{
    InputForm* form = ui::New<InputForm>();
    SetInputFormMode(*form, QStringLiteral("3val"));
    form->Label1.SetCaption(prompt);
    form->TValOpt0.SetCaption(choice1);
    form->TValOpt1.SetCaption(choice2);
    form->TValOpt2.SetCaption(choice3);
    form->SetHeight(form->Height() + 360);
    form->Show(ui::vbModal);
    int result = -1;
    if (DialogResults().DialogResult != QLatin1String("1")) {
        for (int i = 0; i < 3 && result < 0; ++i) {
            if (form->TValOpt(i).Value())
                result = i;
        }
    }
    form->Unload();
    return result;
}
