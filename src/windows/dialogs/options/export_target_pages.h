#pragma once
// A text-output template's settings in the properties dialog (mode 10): its name, the file
// and replacement options of file outputs, the word-processor option and, for the mail kinds,
// how and through which SMTP account the mails go, their recipients, blind copies and
// attachments. Every control writes into TextOutTemplateNow at once; the opener takes it back
// unless the dialog was cancelled.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>

class OptionsForm;
struct TextOutTemplate;

// The template the dialog edits, a copy of the opener's.
TextOutTemplate& TextOutTemplateNow();

struct ExportPages {
    explicit ExportPages(OptionsForm& form);

    // "to_props"
    ui::PictureBox toPropFrame;
    ui::Label toLab0;
    ui::TextBox toNamText;
    ui::Label FileExtLab;
    ui::ComboBox ExtText;
    ui::CheckBox ReturnCheck;
    ui::TextBox BRText;
    ui::CheckBox HTMLRepCheck, NoOpenCheck, WordCreateCheck;
    ui::PictureBox toSepPic;
    ui::PictureBox toMailPic;
    ui::Label toLab1, toLab2;
    ui::CommandButton toMailAttButt;

    // "to_mail"
    ui::PictureBox toMailFrame;
    ui::OptionButton toMailTypeOpt0, toMailTypeOpt1, toMailTypeOpt2;
    ui::PictureBox toMailSepPic1;  // the SMTP section
    ui::Label toMailLab1, toMailLab2, toMailLab3, toMailLab4;
    ui::TextBox toSMTP_Text0, toSMTP_Text1, toSMTP_Text2, toSMTP_Text3;
    ui::CheckBox toSMTPACheck;
    ui::CommandButton toSMTPTest;
    ui::PictureBox PleaseWaitFrame;
    ui::Label PleaseWaitLab;
    ui::CommandButton PleaseWaitCancel;

    // "to_maila"
    ui::PictureBox toMailAdvFrame;
    ui::PictureBox toMailSepPic0, toMailSepPic2;
    ui::CheckBox toMailCheck0, toMailCheck2;
    ui::OptionButton BCCOption0, BCCOption1, BCCOption2;
    ui::TextBox toMailBCCText;

    ui::OptionButton& toMailTypeOpt(int i);
    ui::OptionButton& BCCOption(int i);
    ui::TextBox& toSMTP_Text(int i);
    ui::Label& toMailLab(int i);

    // True from the user's choice of a BCC option on; false while the page loads.
    bool UserChoice = false;
    // Set while the SMTP test runs.
    bool Testing = false;
};

void LayOutExportPages(OptionsForm& f, double left, double top, double width, double height);
ui::PictureBox* ExportPageOfKey(OptionsForm& f, const QString& key);
std::array<ui::PictureBox*, 3> ExportFrames(OptionsForm& f);
// The SMTP test of the page: the template's settings as they stand, waited for with the
// dialog alive; its Cancel gives it up.
void RunSmtpTest(OptionsForm& f);
// Gives up a running SMTP test (the dialog's Cancel and close box).
void StopSmtpTest(OptionsForm& f);

// The properties dialog on a template: true and the template replaced when confirmed, false
// and the template as it was after a cancel.
bool EditTextOutTemplateProps(TextOutTemplate& tpl);
