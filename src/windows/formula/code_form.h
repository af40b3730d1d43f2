#pragma once
// The formula editor: one formula box, menus that insert field references and functions, a
// panel that names the call under the caret and what each argument stands for, choosers for
// form, field, folder, record, name, query and variable arguments, and the buttons that hand
// the formula back, save it into a calculated field and its records, or cancel.
#include "data/formula_text.h"
#include "windows/formula/formula_editor.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class CodeForm : public ui::Window {
public:
    CodeForm();

    ui::TextBox CodeText{this, "CodeText"};
    ui::Label Label1{this, "Label1"};
    ui::CommandButton EButt{this, "EButt"};
    ui::CommandButton F0Butt{this, "F0Butt"};
    ui::CommandButton F1Butt{this, "F1Butt"};
    ui::CommandButton F2Butt{this, "F2Butt"};
    ui::CommandButton VButt{this, "VButt"};
    ui::CommandButton SpecButt{this, "SpecButt"};
    ui::CommandButton InsMisc{this, "InsMisc"};
    ui::Frame FuncFrame{this, "FuncFrame"};
    ui::Label Label2{&FuncFrame, "Label2"};
    ui::Label TipText{&FuncFrame, "TipText"};
    ui::Label Label3{&FuncFrame, "Label3"};
    ui::ListBox ArgList{&FuncFrame, "ArgList"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton RealOkButt{this, "RealOkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::PictureBox UpdatingPic{this, "UpdatingPic"};
    ui::Label UpdatingLab0{&UpdatingPic, "UpdatingLab", 0};
    ui::Label UpdatingLab1{&UpdatingPic, "UpdatingLab", 1};

    ui::Menu mnuE{this, "mnuE"};
    ui::MenuArray mnuE2{&mnuE, "mnuE2", "-"};
    ui::Menu mnuTip{this, "mnuTip"};
    ui::Menu mnuTip0{&mnuTip, "mnuTip", "-", 0};
    ui::Menu mnuTip1{&mnuTip, "mnuTip", "-", 1};
    ui::Menu mnuTip2{&mnuTip, "mnuTip", "-", 2};
    ui::MenuArray mnuFunc0{&mnuTip0, "mnuFunc0", "-"};
    ui::MenuArray mnuFunc1{&mnuTip1, "mnuFunc1", "-"};
    ui::MenuArray mnuFunc2{&mnuTip2, "mnuFunc2", "-"};
    ui::Menu mnuPrn{this, "mnuPrn"};
    ui::MenuArray mnuPrn2{&mnuPrn, "mnuPrn2", "-"};
    ui::Menu mnuSave{this, "mnuSave"};
    ui::MenuArray mnuSave2{&mnuSave, "mnuSave2", "-"};

    // What the opener reads afterwards.
    int32_t EditElementID = -1;
    int32_t EditElementIndex = -1;
    QString InternalText;
    QString ConvertError;
    QString CheckError;

    // Prepares the window for one formula: the field-formula string (or plain value) to edit,
    // the edited form (-1 none), the mode (0..5) and the field (-1 none).
    void Init(const QString& value, int32_t formIndex, int16_t mode, int32_t fieldID);
    // Converts and checks the box's formula without showing the window.
    void ConvertCode(const QString& mode);

    int16_t EditMode() const { return m_mode; }
    int16_t FormIndex() const { return m_formIndex; }
    // The call state of the caret, as the panel shows it.
    const FormulaText& Call() const { return m_call; }
    int ArgKind() const { return m_argKind; }

    void InsertAtCaret(const QString& text);
    void InsertFunction(int16_t code);
    bool InsertForArgument(bool quiet);
    // The help for the caret, refreshed.
    void RefreshHelp();

    void RealOkButt_Click();
    void OkButt_Click();
    void CancelButt_Click();
    void mnuSave2_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void BuildFunctionMenus();
    void ShowCallHelp();
    QString SelectCurrentArg();
    void ReplaceCurrentArg(const QString& text);
    bool PickFormArg();
    bool PickFieldArg();
    bool PickFolderArg();
    bool PickRecordArg();
    bool PickConstantArg();
    bool PickQueryArg();
    bool PickVariableArg();
    void Popup(ui::Menu& menu, const ui::Control& under);
    void ChooseFunctionLater(const QString& code);
    // The conversion with its message, the box's focus and the bad argument shown; "@" on error.
    QString ConvertShown();
    bool CheckShown(const QString& internal, QString& fieldValue);
    void SaveIntoRecords(int index, const QString& value);

    FormulaText m_call;
    int16_t m_formIndex = -1;
    int16_t m_mode = 0;
    QString m_pendingFunction;
    QString m_convertedText;
    int m_argKind = 0;
    bool m_helpBusy = false;
    QString m_selectedArg;
};

CodeForm& TheCodeForm();
