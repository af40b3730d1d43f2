/*
 * Lays out, fills and stores the preference pages for the form designer, the area editor and the
 * program fonts, plus a few database settings. Layout attaches the click handlers, loading copies
 * the stored options into the controls, and saving or cancelling ends the edit. DialogMode decides
 * what is saved: 1 the designer's options, 2 the area editor's, 14 the database settings and
 * program fonts. The designer and program fonts wait in PreferencePages until saving, while the
 * area editor's unit, step and font go to Options as they change; cancelling puts back unit and
 * step from control Tags.
 */
#include "windows/dialogs/options/preference_pages.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/page_frames.h"
#include "engine/model/model_types.h"
#include "engine/database/work_mode_state.h"
#include "platform/vb/vb_number.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "windows/startup/font_windows.h"

#include <algorithm>
#include <cmath>

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

int CheckOf(const ui::CheckBox& c)
{
    return c.Value() == ui::vbChecked ? 1 : 0;
}

// True while the area-editor refresh sets the unit list: its click then stores nothing.
bool& Refreshing()
{
    static bool refreshing = false;
    return refreshing;
}

void ShowGridClick(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const bool on = p.ShowGrid.Value() == ui::vbChecked;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&p.GridXT, &p.GridYT, &p.GridX, &p.GridY})
        c->SetEnabled(on);
}

void AeGridCheckClick(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const bool on = p.aeGridCheck.Value() >= 1;
    p.GridSlider.SetEnabled(on);
    p.ArLab0.SetEnabled(on);
    p.GridLab.SetEnabled(on);
}

// The slider's step: shown always, stored as the grid step only where the slider is used.
void GridSliderClick(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const int16_t unit = Options().MeasureUnit;
    const int position = p.GridSlider.Value();
    // AreaEditorRefresh also ends up here, so outside mode 2 the stored step must stay untouched.
    // With unit 0 and position 10 the step becomes 10 * 567 / 20 = 283.5 twips, and the label
    // shows 10 / 20, a half.
    if (f.DialogMode == 2)
        Options().ReportGrid = position * TwipsPerMeasureUnit(unit) / 20.0;
    p.GridLab.SetCaption(vb::CStr(position / 20.0) + QLatin1Char(' ') + GetText(1661, unit == 0 ? 0 : 1));
}

// Shows the stored area options again after loading or a change of unit. In mode 2 it also
// rewrites the grid step through GridSliderClick, cut to whole twentieths of the unit: 567 twips
// under unit 1 give 567 / 1440 * 20 = 7.875, so position 7, and 504 twips are stored.
void AreaEditorRefresh(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const ProgramOptions& o = Options();
    p.aeGridCheck.SetValue(o.ReportGridShown ? ui::vbChecked : ui::vbUnchecked);
    AeGridCheckClick(f);
    // Without the flag, the list's click would store the unit again and start another refresh from
    // inside this one.
    Refreshing() = true;
    p.arCombo.SetListIndex(o.MeasureUnit == 0 ? 0 : 1);
    Refreshing() = false;
    p.GridSlider.SetValue(AreaGridPosition(o.ReportGrid, o.MeasureUnit));
    GridSliderClick(f);
    p.ArLab2.SetCaption(FontDisplayText(o.ReportFont, true));
}

void ArComboClick(OptionsForm& f)
{
    if (Refreshing() || f.Prefs().arCombo.ListIndex() < 0)
        return;
    Options().MeasureUnit = static_cast<int16_t>(f.Prefs().arCombo.ListIndex());
    AreaEditorRefresh(f);
}

// The choice stays in WorkingFont and reaches DefaultFont when mode 1 saves. A non-empty
// FontDialogCancelled means the font dialog was cancelled, and the page stays as it was.
void FontButtClick(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const FontDef chosen = ChooseFont(p.WorkingFont);
    if (!FontSettings().FontDialogCancelled.isEmpty())
        return;
    p.WorkingFont = chosen;
    p.FontLab.SetCaption(PreferenceFontText(p.WorkingFont));
}

void ArFontButtClick(OptionsForm& f)
{
    const FontDef chosen = ChooseFont(Options().ReportFont);
    if (!FontSettings().FontDialogCancelled.isEmpty())
        return;
    Options().ReportFont = chosen;
    f.Prefs().ArLab2.SetCaption(PreferenceFontText(chosen));
}

void ProgramFontClick(OptionsForm& f, int k)
{
    PreferencePages& p = f.Prefs();
    const FontDef chosen = ChooseFont(p.ProgramFonts[static_cast<size_t>(k)]);
    if (!FontSettings().FontDialogCancelled.isEmpty())
        return;
    p.ProgramFonts[static_cast<size_t>(k)] = chosen;
    // Marks the slot for saving; SaveEditorOptionsPage skips slots left unmarked.
    p.FontChosen[static_cast<size_t>(k)] = true;
    p.ProgramFontButton(k).SetCaption(PreferenceFontText(chosen));
}

// Returns a reference, so assigning to the result changes the stored font. Font 3 belongs to the
// current database, the others lie in Options: k = 1, 2, 4, 5 give slots 0, 1, 2, 3. A k below 1
// counts as 1 and one above 5 as 5.
FontDef& StoredProgramFont(int k)
{
    if (k == 3)
        return Model().DatabaseNow.Font1;
    // Fonts 1, 2, 4 and 5 are the program's, in that order.
    const size_t slot =
        k <= 2 ? static_cast<size_t>(std::max(k, 1) - 1) : static_cast<size_t>(std::min(k, 5) - 2);
    return Options().Fonts[slot];
}

// A stored list position: the entry when it is one of the list's, else no selection.
void SelectStored(ui::ComboBox& list, const QString& stored)
{
    // The Tag keeps the original text so that ListValue can give it back. With two entries, "1"
    // selects index 1, while "7" or "0.5" selects nothing and is saved again as it was.
    const double v = ValD(stored);
    list.SetTag(stored);
    list.SetListIndex(v >= 0 && v < list.ListCount() && v == std::floor(v) ? static_cast<int>(v) : -1);
}
QString ListValue(const ui::ComboBox& list)
{
    // A selection wins over the Tag; with no selection and a blank Tag the value is "0".
    if (list.ListIndex() >= 0)
        return QString::number(list.ListIndex());
    return list.Tag().trimmed().isEmpty() ? QStringLiteral("0") : list.Tag();
}

void LoadDatabaseSettings(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const QString& params = Model().DatabaseNow.Params;
    p.VAText.SetText(GetPar(params, QStringLiteral("treeview_html")));
    p.VACheck.SetValue(GetParLong(params, QStringLiteral("treeview_wb")) == 1 ? ui::vbChecked
                                                                              : ui::vbUnchecked);
    SelectStored(p.avCombo0, GetPar(params, QStringLiteral("find_records_action")));
    SelectStored(p.avCombo1, GetPar(params, QStringLiteral("text_lock_style")));
}

void SaveDatabaseSettings(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    QString& params = Model().DatabaseNow.Params;
    SetPar(params, QStringLiteral("treeview_html"), p.VAText.Text());
    SetPar(params, QStringLiteral("treeview_wb"), QString::number(CheckOf(p.VACheck)));
    SetPar(params, QStringLiteral("find_records_action"), ListValue(p.avCombo0));
    const QString lock = ListValue(p.avCombo1);
    SetPar(params, QStringLiteral("text_lock_style"), lock);
    // The running value is set along with the parameter. Clamping first keeps a huge stored number
    // within int16_t, where the cast would otherwise be undefined.
    WorkMode().TextLockStyle = static_cast<int16_t>(std::clamp(ValD(lock), -32768.0, 32767.0));
}

}  // namespace

// VACheck, VAText and both avCombo lists are children of the form itself, not of a page frame, so
// hiding the frames does not hide them.
PreferencePages::PreferencePages(OptionsForm& form)
    : feFrame(&form, L("feFrame")), feSep0(&feFrame, L("feSep"), 0), feSep1(&feFrame, L("feSep"), 1),
      GridX(&feFrame, L("GridX")), GridY(&feFrame, L("GridY")), GridXT(&feFrame, L("GridXT")),
      GridYT(&feFrame, L("GridYT")), ShowGrid(&feFrame, L("ShowGrid")), FontLab(&feFrame, L("FontLab")),
      FontButt(&feFrame, L("FontButt")), arFrame(&form, L("arFrame")), aeSep0(&arFrame, L("aeSep"), 0),
      aeSep1(&arFrame, L("aeSep"), 1), aeGridCheck(&arFrame, L("aeGridCheck")),
      GridSlider(&arFrame, L("GridSlider")), GridLab(&arFrame, L("GridLab")), ArLab0(&arFrame, L("ArLab"), 0),
      ArLab1(&arFrame, L("ArLab"), 1), ArLab2(&arFrame, L("ArLab"), 2), ArFontButt(&arFrame, L("ArFontButt")),
      arCombo(&arFrame, L("arCombo")), FontsFrame(&form, L("FontsFrame")),
      FontLab1(&FontsFrame, L("FontLab1")), FontLab2(&FontsFrame, L("FontLab2")),
      FontLab3(&FontsFrame, L("FontLab3")), FontLab4(&FontsFrame, L("FontLab4")),
      FontLab5(&FontsFrame, L("FontLab5")), FontButt1(&FontsFrame, L("FontButt1")),
      FontButt2(&FontsFrame, L("FontButt2")), FontButt3(&FontsFrame, L("FontButt3")),
      FontButt4(&FontsFrame, L("FontButt4")), FontButt5(&FontsFrame, L("FontButt5")),
      VACheck(&form, L("VACheck")), VAText(&form, L("VAText")), avCombo0(&form, L("avCombo"), 0),
      avCombo1(&form, L("avCombo"), 1)
{}

ui::Label& PreferencePages::ProgramFontLabel(int k)
{
    ui::Label* labels[] = {&FontLab1, &FontLab1, &FontLab2, &FontLab3, &FontLab4, &FontLab5};
    return *labels[std::clamp(k, 1, 5)];
}

ui::CommandButton& PreferencePages::ProgramFontButton(int k)
{
    ui::CommandButton* buttons[] = {&FontButt1, &FontButt1, &FontButt2, &FontButt3, &FontButt4, &FontButt5};
    return *buttons[std::clamp(k, 1, 5)];
}

// Turns the typed step into a whole number of at least 20; smaller input becomes 120, not 20.
// "25.9" gives 25, "19" gives 120. The clamp comes first because casting a double beyond the range
// of int32_t is undefined.
int32_t GridStepOfText(const QString& text)
{
    const double v = std::clamp(ValD(text), -2147483648.0, 2147483647.0);
    const int32_t step = static_cast<int32_t>(std::trunc(v));
    return step < 20 ? 120 : step;
}

double TwipsPerMeasureUnit(int16_t unit)
{
    return unit == 0 ? 567.0 : 1440.0;
}

// Converts a step in twips to a slider position in twentieths of the unit: 283.5 twips with unit 0
// give 283.5 / 567 * 20 = 10. Fractions are dropped, and the result stays within the slider's
// range of 1 to 20.
int AreaGridPosition(double gridTwips, int16_t unit)
{
    const double twentieths = std::trunc(gridTwips / TwipsPerMeasureUnit(unit) * 20.0);
    // Infinity and NaN have no usable position; NaN would pass through the clamp and make the cast
    // undefined.
    if (!std::isfinite(twentieths))
        return 1;
    return static_cast<int>(std::clamp(twentieths, 1.0, 20.0));
}

// Works on a copy: a size of 0 is shown as 1 and 900 as 500, but the font passed in keeps its
// size.
QString PreferenceFontText(const FontDef& font)
{
    FontDef shown = font;
    shown.Size = std::clamp<int16_t>(font.Size, 1, 500);
    return FontDisplayText(shown, true);
}

// Run this once per dialog and before LoadEditorOptionsPage: a second run would add the list
// entries again, and SelectStored checks stored values against the number of entries.
void LayOutPreferencePages(OptionsForm& f, double left, double top, double width, double height)
{
    PreferencePages& p = f.Prefs();
    for (ui::PictureBox* frame : PreferenceFrames(f))
        PlacePageFrame(*frame, left, top, width, height);
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&p.VACheck, &p.VAText, &p.avCombo0, &p.avCombo1})
        c->SetVisible(false);
    for (ui::ComboBox* list : {&p.avCombo0, &p.avCombo1}) {
        list->SetStyle(2);
        list->AddItem(QStringLiteral("0"));
        list->AddItem(QStringLiteral("1"));
    }

    // The form designer.
    p.feSep0.Move(120, 60, 6300, 315);
    PageHeading(p.feSep0, GetText(310, 0));
    p.ShowGrid.Move(240, 480, 6000, 255);
    ApplyControlColors(p.ShowGrid, GetText(310, 3));
    p.GridX.Move(240, 870, 2600, 255);
    p.GridX.SetCaption(GetText(310, 1));
    p.GridXT.Move(2900, 825, 1200, 315);
    p.GridY.Move(240, 1290, 2600, 255);
    p.GridY.SetCaption(GetText(310, 2));
    p.GridYT.Move(2900, 1245, 1200, 315);
    p.feSep1.Move(120, 1800, 6300, 315);
    PageHeading(p.feSep1, GetText(320, 0));
    p.FontLab.Move(240, 2265, 4300, 255);
    p.FontButt.Move(4800, 2205, 1620, 375);
    p.FontButt.SetCaption(GetText(320, 1));
    p.ShowGrid.Click = [&f] { ShowGridClick(f); };
    p.FontButt.Click = [&f] { FontButtClick(f); };

    // The report area editor.
    p.aeSep0.Move(120, 60, 6300, 315);
    PageHeading(p.aeSep0, GetText(320, 0));
    p.ArLab1.Move(240, 480, 1800, 255);
    p.ArLab1.SetCaption(GetText(1660, 1));
    p.arCombo.Move(2100, 435, 2400, 315);
    p.arCombo.SetStyle(2);
    p.arCombo.AddItem(GetText(1661, 2));
    p.arCombo.AddItem(GetText(1661, 3));
    p.ArLab2.Move(240, 930, 4300, 255);
    p.ArFontButt.Move(4800, 870, 1620, 375);
    p.ArFontButt.SetCaption(GetText(210, 3));
    p.aeSep1.Move(120, 1500, 6300, 315);
    PageHeading(p.aeSep1, GetText(310, 0));
    p.aeGridCheck.Move(240, 1920, 6000, 255);
    ApplyControlColors(p.aeGridCheck, GetText(310, 3));
    p.ArLab0.Move(240, 2370, 1800, 255);
    p.ArLab0.SetCaption(GetText(1660, 0));
    p.GridSlider.Move(2100, 2310, 600, 375);
    p.GridSlider.SetMin(1);
    p.GridSlider.SetMax(20);
    p.GridLab.Move(2820, 2370, 2400, 255);
    p.aeGridCheck.Click = [&f] { AeGridCheckClick(f); };
    p.GridSlider.UpClick = [&f] { GridSliderClick(f); };
    p.GridSlider.DownClick = [&f] { GridSliderClick(f); };
    p.arCombo.Click = [&f] { ArComboClick(f); };
    p.ArFontButt.Click = [&f] { ArFontButtClick(f); };

    // The program fonts.
    for (int k = 1; k <= 5; ++k) {
        const double y = 150 + (k - 1) * 540;
        ui::Label& label = p.ProgramFontLabel(k);
        label.Move(240, y + 60, 2700, 255);
        label.SetCaption(GetText(326, static_cast<int16_t>(k - 1)));
        ui::CommandButton& button = p.ProgramFontButton(k);
        button.Move(3000, y, 3420, 375);
        // k is captured by value since the loop variable is gone when the button is clicked; f is
        // captured by reference, so the dialog must outlive the handler.
        button.Click = [&f, k] { ProgramFontClick(f, k); };
    }
}

// Each key stands at the same place as its frame in PreferenceFrames; reorder one and the other
// has to follow.
ui::PictureBox* PreferencePageOfKey(OptionsForm& f, const QString& key)
{
    return FrameWithKey(std::array<const char*, 3>{"editor", "areaeditor", "fonts"}, PreferenceFrames(f),
                        key);
}

std::array<ui::PictureBox*, 3> PreferenceFrames(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    return {&p.feFrame, &p.arFrame, &p.FontsFrame};
}

bool LoadEditorOptionsPage(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    const ProgramOptions& o = Options();
    if (f.DialogMode == 2) {
        // The Tags keep unit and step for CancelAreaEditorPage. They must be taken before the
        // AreaEditorRefresh below, which may round the stored step.
        p.arCombo.SetTag(QString::number(o.MeasureUnit));
        p.GridSlider.SetTag(vb::CStr(o.ReportGrid));
        AeGridCheckClick(f);
    }
    if (f.DialogMode == 14)
        LoadDatabaseSettings(f);

    p.GridXT.SetText(QString::number(o.GridX));
    p.GridYT.SetText(QString::number(o.GridY));
    p.ShowGrid.SetValue(o.GridSnap ? ui::vbChecked : ui::vbUnchecked);
    ShowGridClick(f);
    p.WorkingFont = o.DefaultFont;
    p.FontLab.SetCaption(PreferenceFontText(p.WorkingFont));
    p.FontChosen.fill(false);
    for (int k = 1; k <= 5; ++k) {
        p.ProgramFonts[static_cast<size_t>(k)] = StoredProgramFont(k);
        p.ProgramFontButton(k).SetCaption(PreferenceFontText(StoredProgramFont(k)));
    }
    AreaEditorRefresh(f);
    return true;
}

void SaveEditorOptionsPage(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    ProgramOptions& o = Options();
    switch (f.DialogMode) {
    case 1:
        o.GridX = GridStepOfText(p.GridXT.Text());
        o.GridY = GridStepOfText(p.GridYT.Text());
        o.GridSnap = p.ShowGrid.Value() != ui::vbUnchecked;
        o.DefaultFont = p.WorkingFont;
        DialogMainWindowCalls().LayOutFormDesigner();
        ApplyFontSettings(false);
        SaveOptionsIni();
        break;
    // Unit, step and font are already in Options through the click handlers; the grid switch is
    // the one value left to copy.
    case 2:
        o.ReportGridShown = p.aeGridCheck.Value() == ui::vbChecked;
        ApplyFontSettings(false);
        SaveOptionsIni();
        break;
    case 14:
        SaveDatabaseSettings(f);
        // A font read with an odd size is kept as it was unless the user chose it anew.
        for (int k = 1; k <= 5; ++k)
            if (p.FontChosen[static_cast<size_t>(k)])
                StoredProgramFont(k) = p.ProgramFonts[static_cast<size_t>(k)];
        SaveOptionsIni();
        ApplyFontSettings(true);
        DialogMainWindowCalls().ShowPreferencesOnMainWindow();
        break;
    default:
        break;
    }
}

// Undoes the unit and step that the handlers stored during editing. It reads the Tags that loading
// fills in mode 2, so call it only after such a load.
void CancelAreaEditorPage(OptionsForm& f)
{
    PreferencePages& p = f.Prefs();
    Options().MeasureUnit = static_cast<int16_t>(std::clamp(ValD(p.arCombo.Tag()), -32768.0, 32767.0));
    Options().ReportGrid = ValD(p.GridSlider.Tag());
}
