#pragma once
// The text parser editor: the import parse templates of one source type, one shown at a time
// in a working copy (CurParser) on up to five pages beside a sample text to try it on.
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>

class ParserForm : public ui::Window {
public:
    ParserForm();

    QString CurParser;
    int16_t SrcType = 0;
    bool NewParser = false;

    void Init();
    // Runs the parser over the sample text in test mode; the results land in ParseTestResults.
    void TestParserFields(const QString& parserBag);
    void SetListOfParsers();
    void SetParser(int16_t index);
    void SaveChanges();
    int16_t CurIndex() const { return m_curIndex; }
    // Takes the parser with this id out of the list; the editor then shows none.
    void DropParser(int32_t id);
    // True when a close (OK or the close box) wrote the working copy back.
    bool Saved = false;

    ui::Label genLab2{this, "genLab2"};
    ui::ComboBox PsCombo{this, "PsCombo"};
    ui::CommandButton psButt0{this, "psButt0"};
    ui::CommandButton psButt1{this, "psButt1"};
    ui::TabStrip MainTab{this, "MainTab"};
    ui::Frame MainPage{this, "MainPage"};
    ui::Frame FieldsPage{this, "FieldsPage"};
    ui::Frame KeywPage{this, "KeywPage"};
    ui::Frame SrcPage{this, "SrcPage"};
    ui::Frame ActPage{this, "ActPage"};
    ui::Frame OutPage{this, "OutPage"};
    // Main page.
    ui::Label genLab0{&MainPage, "genLab0"};
    ui::TextBox NameText{&MainPage, "NameText"};
    ui::Label genLab3{&MainPage, "genLab3"};
    ui::ComboBox FormCombo{&MainPage, "FormCombo"};
    ui::Label genLab1{&MainPage, "genLab1"};
    ui::ComboBox BehCombo{&MainPage, "BehCombo"};
    ui::CheckBox RootCheck{&MainPage, "RootCheck"};
    ui::CommandButton RootButt{&MainPage, "RootButt"};
    ui::CheckBox SepCheck{&MainPage, "SepCheck"};
    ui::TextBox SepText{&MainPage, "SepText"};
    ui::CheckBox SkipFirstCheck{&MainPage, "SkipFirstCheck"};
    // Fields page.
    ui::Label FLab{&FieldsPage, "FLab"};
    ui::ListBox fieldsList{&FieldsPage, "fieldsList"};
    ui::CommandButton fieldAdd{&FieldsPage, "fieldAdd"};
    ui::CommandButton fieldEdit{&FieldsPage, "fieldEdit"};
    ui::CommandButton fieldDel{&FieldsPage, "fieldDel"};
    ui::CheckBox IndependentCheck{&FieldsPage, "IndependentCheck"};
    // Keywords page.
    ui::ControlArray<ui::Label> kwLab{&KeywPage, "kwLab", 0};
    ui::ControlArray<ui::TextBox> kwText{&KeywPage, "kwText", 0};
    // Source page.
    ui::Label NewPSLab{&SrcPage, "NewPSLab"};
    ui::ControlArray<ui::OptionButton> NewPSOpt2{&SrcPage, "NewPSOpt2", 0};
    ui::TextBox NewPSText{&SrcPage, "NewPSText"};
    ui::CommandButton NewPsButt1{&SrcPage, "NewPsButt1"};
    // Mail folder page: which mails, where they go afterwards, their attachments.
    ui::ControlArray<ui::CheckBox> outCheck{&OutPage, "outCheck", 0};
    ui::TextBox outText{&OutPage, "outText"};
    ui::CommandButton outButt{&OutPage, "outButt"};
    // Actions page.
    ui::CheckBox actCheck{&ActPage, "actCheck"};
    ui::CommandButton ActButt{&ActPage, "ActButt"};
    // Sample text and the bottom row.
    ui::Label SampleLab{this, "SampleLab"};
    ui::TextBox IncomeText{this, "IncomeText"};
    ui::CommandButton psButt2{this, "psButt2"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::CommandButton CancelButt{this, "CancelButt"};
    // The menus of the list buttons and the sample text.
    ui::Menu mnuNew{this, "mnuNew"};
    ui::MenuArray mnuNewItem{&mnuNew, "mnuNewItem"};
    ui::Menu mnuRun{this, "mnuRun"};
    ui::MenuArray mnuRunItem{&mnuRun, "mnuRunItem"};
    ui::Menu mnuPopup{this, "mnuPopup"};
    ui::MenuArray mnuFieldB{&mnuPopup, "mnuFieldB"};
    ui::Menu mnuPopupLine{&mnuPopup, "mnuPopupLine", "-"};
    ui::MenuArray mnuKw{&mnuPopup, "mnuKw"};

    void UpdateFieldList();
    // The text of field i's row in the field list.
    QString FieldRowText(int i) const;
    void BoundaryFromSample(int k);
    void KeywordFromSample(int k);
    void OkButt_Click();
    void CancelButt_Click();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void PutKey(const char* key, const QString& value);
    void PutCheck(const char* key, const ui::CheckBox& box);
    void ShowPage();
    void BringPage(const QString& key);
    void FormCombo_Click();
    void BehCombo_Click();
    void SepCheck_Click();
    void FieldRowChanged();
    void AddField(bool fromButton);
    void EditField();
    void DeleteField();
    void DeleteParser();
    void RemoveSlot(int16_t index);
    void NewParserItem(int index);
    void RunItem(int index);
    void FetchSource();
    QString SampleText() const;

    int16_t m_curIndex = -1;
    int32_t m_curFormID = 0;
    int16_t m_curFormIndex = -1;
};

ParserForm& ParserEditor();
// The opening sequence: the parsers of the source type, a bare new one made first when there
// is none; shown modally.
void OpenParserEditor(int32_t sourceType);
