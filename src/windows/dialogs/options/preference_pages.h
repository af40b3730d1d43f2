#pragma once
// The program's own settings in the properties dialog: the form designer's grid and default
// font ("editor"), the report area editor's unit, grid and font ("areaeditor") and the five
// program fonts ("fonts"). The preferences also carry four settings of the open database in
// controls that no page shows. Every opening fills all three pages, whatever its mode.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "startup/font_def.h"

#include <QString>

#include <array>
#include <cstdint>

class OptionsForm;

struct PreferencePages {
    explicit PreferencePages(OptionsForm& form);

    // "editor"
    ui::PictureBox feFrame;
    ui::PictureBox feSep0, feSep1;
    ui::Label GridX, GridY;
    ui::TextBox GridXT, GridYT;
    ui::CheckBox ShowGrid;
    ui::Label FontLab;
    ui::CommandButton FontButt;

    // "areaeditor"
    ui::PictureBox arFrame;
    ui::PictureBox aeSep0, aeSep1;
    ui::CheckBox aeGridCheck;
    ui::UpDown GridSlider;
    ui::Label GridLab;
    ui::Label ArLab0, ArLab1, ArLab2;
    ui::CommandButton ArFontButt;
    ui::ComboBox arCombo;

    // "fonts"
    ui::PictureBox FontsFrame;
    ui::Label FontLab1, FontLab2, FontLab3, FontLab4, FontLab5;
    ui::CommandButton FontButt1, FontButt2, FontButt3, FontButt4, FontButt5;

    // The database settings of the preferences, shown on no page.
    ui::CheckBox VACheck;
    ui::TextBox VAText;
    ui::ComboBox avCombo0, avCombo1;

    // The default font being edited, and the program fonts 1..5 (0 unused).
    FontDef WorkingFont;
    std::array<FontDef, 6> ProgramFonts;
    // Which program fonts the user chose anew: only those are stored.
    std::array<bool, 6> FontChosen{};

    ui::Label& ProgramFontLabel(int k);
    ui::CommandButton& ProgramFontButton(int k);
};

// Lays the pages out once per loaded dialog.
void LayOutPreferencePages(OptionsForm& f, double left, double top, double width, double height);
// The frame of a tab key of these pages; nullptr for another key.
ui::PictureBox* PreferencePageOfKey(OptionsForm& f, const QString& key);
// Every frame of these pages that a tab shows.
std::array<ui::PictureBox*, 3> PreferenceFrames(OptionsForm& f);
// Cancel of the area editor's mode gives back the unit and grid step it had when it opened.
void CancelAreaEditorPage(OptionsForm& f);

// The grid step stored for a typed one: below 20 twips (no number, 0, negative) is 120.
int32_t GridStepOfText(const QString& text);
// The slider position (1..20 twentieths of the unit) of a stored area grid step.
int AreaGridPosition(double gridTwips, int16_t unit);
// Twips of one unit: 567 for centimetres (0), 1440 for inches.
double TwipsPerMeasureUnit(int16_t unit);
// A font as its button shows it: the size limited to 1..500 points.
QString PreferenceFontText(const FontDef& font);
