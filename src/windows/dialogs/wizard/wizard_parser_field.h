#pragma once
// The parser field page (wizard kind 13): one field of a parse template, the text between two
// boundaries going into a form field and/or a variable with a value format, tried at once on
// the parser editor's sample text. It works on the wizard's copy of the template; Finish hands
// the copy back to the editor.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstdint>

class WizardForm;

inline constexpr int16_t kWizardParserField = 13;

class ParserFieldPage {
public:
    explicit ParserFieldPage(WizardForm& form);

    ui::PictureBox psFrame;
    ui::Label psLab0, psLab1, psLab2, psLab3, psLab4, psLab5, psLab6;
    ui::TextBox psText0, psText1, psText2, psText3;
    ui::ComboBox psFieldsCombo;
    ui::CommandButton psButt0, psButt1;
    ui::Label& psLab(int i) { return *m_labs[static_cast<size_t>(i)]; }
    ui::TextBox& psText(int i) { return *m_texts[static_cast<size_t>(i)]; }

    void Load();
    void SetUp();
    void Finish();
    void psButt_Click(int index);
    // Tries the field as the boxes hold it on the editor's sample and shows what it found.
    void psText_Change();

private:
    QString FieldKey(const char* key) const;

    std::array<ui::Label*, 7> m_labs;
    std::array<ui::TextBox*, 4> m_texts;
    WizardForm& w;
};
