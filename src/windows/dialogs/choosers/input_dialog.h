#pragma once
// The input dialog: one small window that asks for a single value. Each launcher makes a new
// window, asks, reads the answer and unloads it. A cancel leaves "1" in DialogResult.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <functional>

class InputForm : public ui::Window {
public:
    InputForm();

    ui::Label Label1{this, "Label1"};
    ui::TextBox Text1{this, "Text1"};
    ui::TextBox MText{this, "MText"};
    ui::Label MathResLab{this, "MathResLab"};
    ui::PictureBox TValFrame{this, "TValFrame"};
    ui::OptionButton TValOpt0{&TValFrame, "TValOpt", 0};
    ui::OptionButton TValOpt1{&TValFrame, "TValOpt", 1};
    ui::OptionButton TValOpt2{&TValFrame, "TValOpt", 2};
    ui::CheckBox GlobVarCheck{this, "GlobVarCheck"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    ui::CommandButton BrowseButt{this, "BrowseButt"};
    ui::CommandButton VarButt{this, "VarButt"};
    ui::OptionButton& TValOpt(int i) { return i == 0 ? TValOpt0 : i == 1 ? TValOpt1 : TValOpt2; }

    // Formula mode: every change of the entry checks and evaluates it.
    bool MathMode = false;
    void CheckMath();

    void OkButt_Click();
    void CancelButt_Click();
    void BrowseButt_Click();
    void VarButt_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
};

// Resets the optional controls for a mode: "tval" two options, "3val" three, "text" and
// "textformula" an entry.
void SetInputFormMode(InputForm& form, const QString& mode);

// A text, password, file path (browseFilter longer than one character adds Browse), a block
// of text (multiLine) or a formula (mode "math"). The entry after OK, else defaultText.
QString InputText(const QString& prompt, const QString& defaultText, bool password,
                  const QString& browseFilter, bool multiLine, const QString& mode);
// The name of a script variable, optionally made global; the default after a cancel.
QString InputVariableName(const QString& defaultName, const QString& prompt);
// A formula text for a parameter, under the title (text 2150/1 when empty); the given text
// after a cancel.
QString InputFormulaText(const QString& text, const QString& title);
// A choice between two options: 0 or 1, -1 when cancelled; replayed from the dialog-answer log
// under "tval" without a window.
double InputValue(const QString& prompt, const QString& choice1, const QString& choice2);
// A choice between three options: 0, 1 or 2, -1 when cancelled.
int InputThreeValues(const QString& prompt, const QString& choice1, const QString& choice2,
                     const QString& choice3);

// Who answers text questions in place of a person: unset, the window asks. A world without
// anyone at the keyboard (a test of the layers below) installs one; false is a cancel.
using InputAnswerer = std::function<bool(const QString& prompt, QString& answer)>;
void SetInputAnswerer(InputAnswerer answerer);
void ResetInputAnswerer();
