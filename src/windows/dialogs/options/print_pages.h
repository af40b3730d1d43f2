#pragma once
// A report style's print settings in the properties dialog: name, grouping and sorting, the
// default and system marks ("rs_gen"), title page, one record per page and columns
// ("rs_lay"), margins and printer ("rs_prn"). The opener fills the pages from the style and,
// after a confirmed close, writes them back; meanwhile the handlers keep the dialog's working
// copy of the style's settings (RSPars) up to date.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class OptionsForm;

// What the printer information shows of a printer set up from a style's settings.
struct PrinterFacts {
    bool Present = false;  // false: no printer is installed
    QString DeviceName;
    int Quality = 0;                       // dots per inch
    double PageWidth = 0, PageHeight = 0;  // twips
};

struct PrintPages {
    explicit PrintPages(OptionsForm& form);

    // "rs_gen"
    ui::PictureBox RSFrame1;
    ui::PictureBox RSSep0, RSSep1;
    ui::Label RSLab0;
    ui::TextBox RSText;
    ui::CheckBox RSGroupCheck, RSGroupBreakCheck, RSSortCheck, RSDefCheck, RSSysCheck;
    ui::ComboBox prnGroupCombo;
    ui::CommandButton RSSortButt;

    // "rs_lay"
    ui::PictureBox RSFrame3;
    ui::CheckBox TitleCheck, OneRecPageCheck;
    ui::Label RSLab2;
    ui::ComboBox RSColCombo;
    ui::CommandButton RSColHelp;
    ui::OptionButton ColOpt0, ColOpt1;

    // "rs_prn"
    ui::PictureBox RSFrame2;
    ui::PictureBox prnSep0, prnSep1, prnSep2;
    ui::TextBox marText0, marText1, marText2, marText3;
    ui::Label marLab0, marLab1, marLab2, marLab3;
    ui::CommandButton PrinterButt, prnInfoButt;
    ui::TextBox prnInfoText;

    ui::TextBox& marText(int i);
    ui::Label& marLab(int i);

    // Handed over by the opener: the system's printer set-up on the settings (true when
    // confirmed, the "prn_" keys then replaced), and the printer the settings describe.
    std::function<bool(QString& pars)> ChoosePrinter;
    std::function<PrinterFacts(const QString& pars)> ReadPrinter;
};

void LayOutPrintPages(OptionsForm& f, double left, double top, double width, double height);
ui::PictureBox* PrintPageOfKey(OptionsForm& f, const QString& key);
std::array<ui::PictureBox*, 3> PrintFrames(OptionsForm& f);

// The printer information text of the facts (text 1567/1 when there is no printer).
QString PrinterInfoText(const PrinterFacts& facts);
