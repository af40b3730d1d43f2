#pragma once
// The text-formula editor: a text with placeholders for fields ("[" name "]"), variables
// ("[$" name "]"), formulas ("[%" formula "]"), value formats after "^" inside the brackets
// and links that run scripts. As a dialog it hands back the edited text; as a service it
// writes into the text box another window registered last.
#include "actions/action_context.h"
#include "actions/editor_results.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// What a placeholder gives in a box that takes bare names: "[$x]" and "[%a+b]" lose their
// first two characters and the last, anything else its first and last.
QString BareNameOf(const QString& placeholder);

// The placeholder around the caret (0-based, between characters): the nearest "[" before the
// caret with no "]" between them, a "]" right before the caret counting as the one that
// closes it, and the first "]" after that "[". Positions are 0-based.
struct PlaceholderSpan {
    int Open = -1;
    int Close = -1;
    int Caret = -1;  // the "^" inside, -1 when none
};
std::optional<PlaceholderSpan> PlaceholderAtCaret(const QString& text, int caret);

// What building an action link asks the user.
struct ActionLinkAsks {
    // A script of the database; 0 or less for none. first: the first of the two choices.
    std::function<int32_t(bool first)> PickScript;
    // A parameter's value; false when cancelled.
    std::function<bool(const QString& prompt, QString& value)> AskValue;
    // Whether a second script follows the first.
    std::function<bool()> AskSecond;
};
// The link text: "<!" scripts with their parameters "!>" caption "</a>"; nothing when the
// first choice or any value was cancelled.
std::optional<QString> BuildActionLink(const ActionLinkAsks& asks, const QString& caption);

// The variable lists the editor offers: the action editor's while it is shown, else the
// script editor's when it holds global, local or predefined names, else the folder
// properties' while they are shown, else the database's global and saved names.
ScriptArrays ChooseVariableLists(bool actionEditorShown, bool folderPropertiesShown,
                                 const EditorVariableSets& sets);

class TFForm : public ui::Window {
public:
    TFForm();

    ui::Label CommentLab{this, "CommentLab"};
    ui::Label Label1{this, "Label1"};
    ui::PictureBox PanelPic{this, "PanelPic"};
    ui::CommandButton InsFieldButt{this, "InsFieldButt"};
    ui::CommandButton InsVarButt{this, "InsVarButt"};
    ui::CommandButton InsMathButt{this, "InsMathButt"};
    ui::CommandButton FormatButt{this, "FormatButt"};
    ui::CommandButton InsHTMLAct{this, "InsHTMLAct"};
    ui::TextBox CodeText{this, "CodeText"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};

    ui::Menu mnuInsField{this, "mnuInsField"};
    ui::MenuArray mnuInsField2{&mnuInsField, "mnuInsField2", "-"};
    ui::Menu mnuInsVar{this, "mnuInsVar"};
    ui::Menu mnuInsVarD{&mnuInsVar, "mnuInsVarD"};
    ui::MenuArray mnuInsVarD2{&mnuInsVarD, "mnuInsVarD2", "-"};
    ui::Menu mnuInsVarL{&mnuInsVar, "mnuInsVarL"};
    ui::MenuArray mnuInsVarL2{&mnuInsVarL, "mnuInsVarL2", "-"};
    ui::Menu mnuInsVarG{&mnuInsVar, "mnuInsVarG"};
    ui::MenuArray mnuInsVarG2{&mnuInsVarG, "mnuInsVarG2", "-"};
    ui::Menu mnuInsVarT{&mnuInsVar, "mnuInsVarT"};
    ui::MenuArray mnuInsVarT2{&mnuInsVarT, "mnuInsVarT2", "-"};
    ui::Menu mnuInsVarS{&mnuInsVar, "mnuInsVarS"};
    ui::MenuArray mnuInsVarS2{&mnuInsVarS, "mnuInsVarS2", "-"};

    // The service.
    void SetTextOutObj(ui::TextBox& target, int16_t mode);
    void Init(const QString& text, int32_t formID, const QString& comment);
    void SetInsFieldButt();
    void SetFormat();
    void InsMath();
    void PopupVars();
    void PopupFields();
    void InsVar(const QString& name);
    void InsText(const QString& text);

    // The state kept between uses.
    int16_t FieldFormIndex = -1;
    ScriptArrays VarLists;
    // The target of the insertions; null when it is gone.
    ui::TextBox* TextOutObj() const { return m_target.data(); }
    // The mode recorded for the target's window; 0 when none.
    int16_t ModeOf(const ui::TextBox& target) const;

    void InsFieldButt_Click();
    void InsVarButt_Click();
    void InsHTMLAct_Click();
    void OkButt_Click();
    void CancelButt_Click();
    void HelpButt_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void FillVarMenu(ui::Menu& menu, ui::MenuArray& items, const StringList& names);
    void CodeText_KeyDown(int& keyCode, int shift);

    QPointer<ui::TextBox> m_target;
    // The insertion mode per target window; windows that are gone drop out.
    std::vector<std::pair<QPointer<QWidget>, int16_t>> m_modes;
};

// What the editor asks outside itself; each defaults to the real operation.
struct TFFormHooks {
    // A script of the database chosen by the user; -1 when none.
    std::function<int32_t(int32_t currentID, const QString& caption)> SelectScript;
    // The value format edited in the properties dialog; what it held when it closed.
    std::function<QString(const QString& format, int16_t kind)> EditValueFormat;
    std::function<void(const QString& page)> ShowHelp;
};
TFFormHooks& TFFormCalls();
void ResetTFFormHooks();

// Installs the editor's operations for the layers below.
void InstallTextFormulaEditor();
