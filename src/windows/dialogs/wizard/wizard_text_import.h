#pragma once
// The text import page (wizard kind 19): a new parse template made from a sample text in three
// steps: where the text comes from, with a test read; what to do with it; the template's name
// and form and, for a text of several records, its separators with each column of the first
// record associated with a field. Finish appends the template as the last of the list.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class WizardForm;

inline constexpr int16_t kWizardTextImport = 19;
// The source type of mail messages, whose template takes the mail's tagged lines.
inline constexpr int16_t kMailSource = 4;

// The fifteen fields of the mail source's tagged text, the body last.
const QStringList& MailFieldNames();

class TextImportPage {
public:
    explicit TextImportPage(WizardForm& form);

    ui::PictureBox NewPSFrame0, NewPSFrame1, NewPSFrame2;
    // Page 0: the source and the sample.
    ui::Label NewPSLab1;
    ui::OptionButton NewPSOpt2_0, NewPSOpt2_1;
    ui::TextBox NewPSText0;
    ui::CommandButton NewPsButt0, NewPsButt1;
    ui::Label NewPSLab2;
    ui::TextBox NewPSText1;
    // Page 1: the action.
    ui::Label NewPSLab0;
    ui::PictureBox psPic;
    ui::OptionButton newPSOpt0, newPSOpt1, newPSOpt2, newPSOpt3, newPSOpt4;
    // Page 2: name, form, separators and the association list.
    ui::Label NewPSLab3;
    ui::TextBox NewPSText2;
    ui::Label NewPSLab4;
    ui::ComboBox NewPsCombo0;
    ui::PictureBox NewPSFrame3;
    ui::Label NewPSLab5;
    ui::ComboBox NewPsCombo2, NewPsCombo1;
    ui::Label NewPSLab6;
    ui::ListBox NewPSList0;

    ui::PictureBox& NewPSFrame(int i) { return *m_frames[static_cast<size_t>(i)]; }
    ui::OptionButton& NewPSOpt2(int i) { return i == 0 ? NewPSOpt2_0 : NewPSOpt2_1; }
    ui::TextBox& NewPSText(int i) { return *m_texts[static_cast<size_t>(i)]; }
    ui::OptionButton& newPSOpt(int i) { return *m_actions[static_cast<size_t>(i)]; }
    ui::ComboBox& NewPsCombo(int i) { return *m_combos[static_cast<size_t>(i)]; }

    void Load();
    void SetUp();
    void ShowStep();
    // Next from the source page goes on only with a sample.
    void AfterNext();
    void Finish();

    // Rebuilds the association list from the sample, the separators, the form and NewPSAssoc.
    void SetNewPSList();
    void GuessNewPSSeparators();

    void NewPsButt_Click(int index);
    void NewPSOpt2_Click(int index);
    void NewPSText_Change(int index);
    void newPSOpt_Click(int index);
    void NewPsCombo_Change(int index);
    void NewPsCombo_Click(int index);
    void NewPSList_DblClick();
    void NewPSList_MouseUp(int button);

    // The action last chosen, 0 to 4.
    int ChosenAction() const;
    int32_t TargetFormID() const;

private:
    void SetNewPSSource(QString& pars) const;
    void Choose(int action);

    std::array<ui::PictureBox*, 3> m_frames;
    std::array<ui::TextBox*, 3> m_texts;
    std::array<ui::OptionButton*, 5> m_actions;
    std::array<ui::ComboBox*, 3> m_combos;
    // The sample as the box holds it, so that long samples are read from the box only once.
    QString m_sample;
    WizardForm& w;
};
