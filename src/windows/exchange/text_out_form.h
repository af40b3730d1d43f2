#pragma once
// The text-output template editor: the templates of every record type whose kind an output
// mode lists, one shown at a time area by area. Edits go into the template at once; there is
// no Cancel. Buttons insert references through the text-formula service, preview, make,
// clone, delete and sort templates, open their properties and replace a text across them.
#include "exchange/template_editing.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QTemporaryDir;

class TextOutForm : public ui::Window {
public:
    TextOutForm();
    ~TextOutForm() override;

    void Init(int16_t mode, int16_t formIndex, int16_t templateIndex);

    int16_t OutputMode = 0;
    int16_t CurFormIdx = -1;
    int16_t CurTemplateIdx = -1;
    int16_t CurKind = 0;
    int16_t CurArea = 0;

    ui::Label tmpLab{this, "tmpLab"};
    ui::ComboBox TmpCombo{this, "TmpCombo"};
    ui::DropDownButton toButt0{this, "toButt", 0};
    ui::CommandButton toButt1{this, "toButt", 1};
    ui::CommandButton toButt2{this, "toButt", 2};
    ui::CommandButton toButt3{this, "toButt", 3};
    ui::TreeView ArList{this, "ArList"};
    ui::TextBox ArEditText{this, "ArEditText"};
    ui::CommandButton InsFieldButt{this, "InsFieldButt"};
    ui::CommandButton InsVarButt{this, "InsVarButt"};
    ui::CommandButton InsMathButt{this, "InsMathButt"};
    ui::CommandButton FormatButt{this, "FormatButt"};
    ui::CommandButton ReplaceButt{this, "ReplaceButt"};
    ui::CommandButton PreviewButt{this, "PreviewButt"};
    ui::CommandButton HelpButt{this, "HelpButt"};
    ui::CommandButton OkButt{this, "OkButt"};
    ui::PictureBox SepPic0{this, "SepPic", 0};
    ui::PictureBox SepPic1{this, "SepPic", 1};
    ui::PictureBox SepPic2{this, "SepPic", 2};

    // The listed templates in list order; the list's item data is a position here.
    const std::vector<TemplatePlace>& Places() const { return m_places; }
    TextOutTemplate* CurrentTemplate() const;
    void FillTemplateList();
    void ShowTemplate();
    void ShowArea();

    void NewTemplate();
    void EditProperties();
    void DeleteTemplate();
    void SortList();
    void CloneCurrent();
    void Preview();
    void MassReplace();
    void InsertField();
    // Where the last preview was written; empty before one.
    QString LastPreviewPath;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void SelectPlace(const TemplatePlace& place);
    void EnableCommands();

    std::vector<TemplatePlace> m_places;
    bool m_filling = false;
    std::unique_ptr<QTemporaryDir> m_previewDir;
};

TextOutForm& TextOutEditor();
// The opening sequence: Init, a modal show, and the unload after it hid.
void OpenTextOutputEditor(int16_t mode, int16_t formIndex, int16_t templateIndex);
