// The style designer's element property panel: its controls, filling it from the selected
// element, switching its pages, writing a changed value back into the selected element or
// into every member of a multi-selection, the style handlers and the in-place text editor.
#include "windows/reports/area_panel.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "grids/list_grids.h"
#include "grids/table_styles.h"
#include "reports/design_marks.h"
#include "windows/reports/area_form.h"
#include "startup/font_settings.h"
#include "startup/measure_units.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>

namespace {

// Written to "bkcol" by taBkXButt to take the background away. Readers here go by the sign:
// ShowElementColours enables that button only above 0, and the text editor shows white for a
// negative colour.
constexpr int32_t kNoBackground = -2147483633;

QString T(int group, int item)
{
    return GetText(int16_t(group), int16_t(item));
}

double Num(const QString& pars, const char* key)
{
    return ValD(GetPar(pars, QLatin1String(key)));
}

// Only a stored value of exactly 1 ticks the box; any other number leaves it clear.
ui::CheckValue Flag(const QString& pars, const char* key)
{
    return Num(pars, key) == 1 ? ui::vbChecked : ui::vbUnchecked;
}

int32_t Long(double v)
{
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// A stored index outside the list shows its nearest entry; nothing is written for it.
void ShowListIndex(ui::ComboBox& list, double index)
{
    // An empty list would give std::clamp an upper bound of -1, below its lower bound of 0, which
    // is undefined. With five entries, a stored 9 shows entry 4.
    if (list.ListCount() == 0)
        return;
    list.SetListIndex(std::clamp(Long(index), 0, list.ListCount() - 1));
}

// A stored value outside the slider's range shows at the nearest end.
void ShowSliderValue(ui::Slider& slider, double value)
{
    // The two ends are sorted first because std::clamp needs its lower bound first, whichever way
    // round the slider's Min and Max are set.
    slider.SetValue(
        std::clamp(Long(value), std::min(slider.Min(), slider.Max()), std::max(slider.Min(), slider.Max())));
}

void Layout(ui::Control& c, double left, double top, double width, double height)
{
    c.Move(left, top, width, height);
}

void Frame(ui::PictureBox& frame)
{
    frame.SetBorderStyle(0);
    frame.SetBackColor(ui::RGB(236, 236, 240));
    frame.SetVisible(false);
}

void Slider(ui::Slider& s, int min, int max)
{
    s.SetMin(min);
    s.SetMax(max);
    s.SetSmallChange(1);
    // A page step is a tenth of the range but at least 1: 0 to 360 gives 36, while 1 to 10 would
    // give 9 / 10 = 0 in whole numbers and is raised to 1.
    s.SetLargeChange(std::max(1, (max - min) / 10));
}

}  // namespace

// Builds the look and the fixed layout, in twips; texts come later from LoadPanel and handlers
// from WirePanel. EditText is created on the page and not in the panel, because it is laid over
// the element whose text is edited.
ElementPanel::ElementPanel(ui::Container* parent, ui::Container* page)
    : ElPanelPic(parent, QStringLiteral("ElPanelPic")), EditText(page, QStringLiteral("EditText"))
{
    constexpr double w = kElementPanelWidth - 120;
    ElPanelPic.SetBorderStyle(0);
    ElPanelPic.SetBackColor(ui::RGB(236, 236, 240));
    Layout(ArPropLab, 60, 60, w, 255);
    Layout(ElPropList2, 60, 330, w, 2150);
    // The frames are stacked on the same spot and start hidden. UpdatePanelSections shows the ones
    // that belong to the chosen property row.
    for (ui::PictureBox* f : Frames()) {
        Frame(*f);
        Layout(*f, 60, 2560, w, 5600);
    }
    const double fw = w - 120, bw = 1600;

    // Content.
    Layout(taLabel3, 60, 60, fw, 255);
    taTextText.SetMultiLine(true);
    Layout(taTextText, 60, 360, fw, 1400);
    // The main control of several element kinds shares this place at 360, and the rows below are
    // shared in the same way. This works because ShowContentControls shows the controls of one
    // kind at a time; a control added here needs a visibility rule there.
    Layout(taFieldButt, 60, 360, fw, 375);
    Layout(taRecLab, 60, 840, fw, 255);
    taRecCombo.SetStyle(ui::vbComboDropdownList);
    Layout(taRecCombo, 60, 1110, fw, 345);
    Layout(taMathButt, 60, 360, fw, 375);
    taSpecCombo.SetStyle(ui::vbComboDropdownList);
    Layout(taSpecCombo, 60, 360, fw, 345);
    Layout(taLabel3a, 60, 840, fw, 255);
    Layout(taSpecText, 60, 1110, fw, 345);
    Layout(taLabel3b, 60, 1560, fw, 255);
    Layout(taSpecName, 60, 1830, fw, 345);
    Layout(taVarText, 60, 1830, fw - 480, 345);
    Layout(taVarButt, fw - 360, 1830, 420, 345);
    Layout(taLabel3f, 60, 2400, fw, 255);
    Layout(taFormatText, 60, 2670, fw - 480, 345);
    Layout(taFormatButt, fw - 360, 2670, 420, 345);
    taVarButt.SetCaption(QStringLiteral("..."));
    taFormatButt.SetCaption(QStringLiteral("..."));
    Layout(StatIButt, 60, 360, fw, 375);
    taFigCombo.SetStyle(ui::vbComboDropdownList);
    Layout(taFigCombo, 60, 360, fw, 345);
    for (ui::PictureBox* p : {&LinePic, &taFigPic, &ChartPic}) {
        p->SetBorderStyle(0);
        p->SetBackColor(ui::RGB(236, 236, 240));
    }
    Layout(LinePic, 0, 840, fw + 60, 700);
    Layout(LineLab, 60, 0, fw, 255);
    Layout(LinePosButt, 60, 270, fw, 375);
    Layout(taFigPic, 0, 840, fw + 60, 2300);
    for (int i = 1; i < 6; ++i)
        FigLab.Load(i).SetVisible(true);
    // Each slider has two labels: 2 * i for its name and 2 * i + 1 for its value. VertexSlider (i
    // = 1) has labels 2 and 3. LoadPanel, WirePanel and ShowElementByKind count on this numbering.
    ui::Slider* sliders[] = {&RotSlider, &VertexSlider, &StarSlider};
    for (int i = 0; i < 3; ++i) {
        Layout(FigLab(2 * i), 60, 60 + 720.0 * i, fw - 700, 255);
        Layout(FigLab(2 * i + 1), fw - 600, 60 + 720.0 * i, 660, 255);
        Layout(*sliders[i], 60, 330 + 720.0 * i, fw, 330);
    }
    Slider(RotSlider, 0, 360);
    Slider(VertexSlider, 3, 12);
    Slider(StarSlider, 1, 10);
    Layout(ChartPic, 0, 840, fw + 60, 900);
    ChartButt.Load(1).SetVisible(true);
    Layout(ChartButt(0), 60, 0, fw, 375);
    Layout(ChartButt(1), 60, 450, fw, 375);
    Layout(MRConfig, 60, 1560, fw, 375);

    // Several elements: the alignment buttons, two columns.
    for (int i = 1; i < 8; ++i)
        AlignButt2.Load(i).SetVisible(true);
    // Four rows in two columns: i / 4 gives the column and i % 4 the row. Button 5 goes to the
    // second column, second row, at a top of 60 + 450 = 510.
    for (int i = 0; i < 8; ++i)
        Layout(AlignButt2(i), 60 + (fw / 2 + 30) * (i / 4), 60 + 450.0 * (i % 4), fw / 2 - 30, 375);

    // Text style.
    for (int i = 1; i < 4; ++i)
        StyleLab.Load(i).SetVisible(true);
    Layout(StyleLab(0), 60, 105, bw, 255);
    Layout(taColPic, bw + 120, 60, 700, 345);
    Layout(taFontButt, 60, 540, fw, 375);
    Layout(StyleLab(1), 60, 1065, bw, 255);
    taAlignCombo.SetStyle(ui::vbComboDropdownList);
    Layout(taAlignCombo, bw + 120, 1020, fw - bw - 60, 345);
    Layout(StyleLab(2), 60, 1545, bw, 255);
    Layout(taLineSpace, bw + 120, 1500, 900, 345);
    Layout(StyleLab(3), 60, 2025, bw, 255);
    Layout(taCRButt, bw + 120, 1980, 1200, 375);

    // Background.
    for (int i = 1; i < 2; ++i)
        BackLab.Load(i).SetVisible(true);
    Layout(BackLab(0), 60, 105, bw, 255);
    Layout(taColBkPic, bw + 120, 60, 700, 345);
    Layout(taBkXButt, bw + 900, 60, fw - bw - 840, 345);
    Layout(taPicButt, 60, 540, fw - 1300, 375);
    Layout(taPicXButt, fw - 1180, 540, 1240, 375);
    Layout(taPicCheck, 60, 1020, fw, 300);
    Layout(taLabel9, 60, 1440, fw, 255);
    Layout(taPicXSl, 60, 1710, fw, 330);
    Layout(taPicYSl, 60, 2100, fw, 330);
    Slider(taPicXSl, 30, 300);
    Slider(taPicYSl, 30, 300);

    // Border.
    for (int i = 1; i < 3; ++i)
        taLabel2.Load(i).SetVisible(true);
    Layout(taLabel2(1), 60, 105, bw, 255);
    Layout(taBorderPic, bw + 120, 60, 700, 345);
    Layout(taLabel2(0), 60, 585, fw, 255);
    Layout(taLineWSlider, 60, 855, fw, 330);
    Slider(taLineWSlider, 0, 3);
    Layout(taLabel2(2), 60, 1365, fw, 255);
    for (int i = 1; i < 4; ++i)
        BorderPartPic.Load(i).SetVisible(true);
    // The four sides around a square: top, right, bottom, left.
    const double sq = 1200, x0 = 600, y0 = 1740, t = 240;
    // The index of a side is also the number at the end of its "border_skip_part" key, so this
    // order must not change, or stored reports would show and switch the wrong sides.
    const double places[4][4] = {
        {x0, y0 - t, sq, t}, {x0 + sq, y0, t, sq}, {x0, y0 + sq, sq, t}, {x0 - t, y0, t, sq}};
    for (int i = 0; i < 4; ++i) {
        ui::PictureBox& side = BorderPartPic(i);
        side.SetBorderStyle(1);
        side.SetBackColor(ui::RGB(255, 255, 255));
        Layout(side, places[i][0], places[i][1], places[i][2], places[i][3]);
        // The line is created inside its side's picture box, so its points are relative to that
        // box. With t = 240, mid is 105, and the top line runs from (30, 105) to (1140, 105).
        BorderLine[size_t(i)] = std::make_unique<ui::LineShape>(&side, QStringLiteral("BorderLine"), i);
        const bool across = i == 0 || i == 2;
        const double len = sq, mid = t / 2 - 15;
        BorderLine[size_t(i)]->SetPoints(across ? 30 : mid, across ? mid : 30, across ? len - 60 : mid,
                                         across ? mid : len - 60);
    }

    // Position.
    Layout(arPosUp, 60, 60, fw / 2 - 30, 375);
    Layout(arPosDown, fw / 2 + 90, 60, fw / 2 - 30, 375);
    Layout(ElFixPosCheck, 60, 540, fw, 300);
    Layout(VarXCheck, 60, 960, fw, 300);
    Layout(VarYCheck, 60, 1320, fw, 300);
    Layout(ElAlignXCheck, 60, 1740, fw, 300);
    Layout(ElAlignYCheck, 60, 2100, fw, 300);
    // Takes the place of the two size check boxes. UpdateMultiSelControls shows either this label
    // or the placement controls, never both.
    Layout(NoMultiPosLab, 60, 960, fw, 600);
    NoMultiPosLab.SetWordWrap(true);
    NoMultiPosLab.SetVisible(false);

    // Inner margins.
    for (int i = 1; i < 4; ++i) {
        taMarLab.Load(i).SetVisible(true);
        taMarText.Load(i).SetVisible(true);
    }
    for (int i = 0; i < 4; ++i) {
        Layout(taMarLab(i), 60, 105 + 480.0 * i, fw - 1100, 255);
        Layout(taMarText(i), fw - 980, 60 + 480.0 * i, 1040, 345);
    }

    Layout(NoTextLab, 60, 60, fw, 900);
    NoTextLab.SetWordWrap(true);
    Layout(NoTextButt, 60, 1020, fw, 375);

    EditText.SetMultiLine(true);
    EditText.SetBorderStyle(0);
    EditText.SetVisible(false);
}

// Expects f.Panel to be set. The handlers keep references to the form and this panel, so both must
// live as long as the controls can raise events; replacing the panel means wiring again.
void WirePanel(AreaForm& f)
{
    ElementPanel& p = *f.Panel;
    // A value from a colour box: the dialog opens on the element's colour.
    const auto colour = [&f](const char* key) {
        // Makes one handler for each colour key. The key is kept as a bare pointer, which holds
        // because the callers pass string literals.
        return [&f, key] {
            const ReportElement* e = f.SelectedElement();
            if (!e)
                return;
            // Colours are stored as signed decimal text but the dialog works with unsigned values,
            // so the number is converted on the way in and back again before it is stored.
            const uint32_t start = uint32_t(Long(Num(e->Pars, key)));
            const uint32_t chosen = ChooseColor(start);
            f.StorePanelValue(QLatin1String(key), QString::number(int32_t(chosen)), false);
        };
    };
    p.taColPic.Click = colour("col");
    p.taColBkPic.Click = colour("bkcol");
    p.taBorderPic.Click = colour("bordercol");
    p.taBkXButt.Click = [&f] {
        f.StorePanelValue(QStringLiteral("bkcol"), QString::number(kNoBackground), false);
    };
    p.taLineWSlider.Change = [&f, &p] {
        f.StorePanelValue(QStringLiteral("linew"), QString::number(p.taLineWSlider.Value()), false);
    };
    // Scroll gets a copy of the Change handler, so the value is applied while the thumb is still
    // being dragged. The assignment must follow the one to Change, or it would copy an empty
    // handler.
    p.taLineWSlider.Scroll = p.taLineWSlider.Change;
    p.taLineSpace.Change = [&f, &p] {
        f.StorePanelValue(QStringLiteral("linespace"), p.taLineSpace.Text(), false);
    };
    p.taAlignCombo.Click = [&f, &p] {
        f.StorePanelValue(QStringLiteral("talign"), QString::number(p.taAlignCombo.ListIndex()), false);
    };
    p.taFontButt.Click = [&f] {
        const ReportElement* e = f.SelectedElement();
        if (!e)
            return;
        const FontDef chosen = ChooseFont(TextToFont(GetPar(e->Pars, QStringLiteral("font"))));
        f.StorePanelValue(QStringLiteral("font"), FontToText(chosen), false);
    };
    p.taPicButt.Click = [&f] {
        const ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        const QString current = GetPar(e->Pars, QStringLiteral("pic"));
        const QString chosen = SelectPicture(current);
        // The chooser answers "" or the start name when cancelled; nothing is written then.
        if (chosen.isEmpty() || chosen == current)
            return;
        f.StorePanelValue(QStringLiteral("pic"), chosen, false);
    };
    p.taPicXButt.Click = [&f] { f.StorePanelValue(QStringLiteral("pic"), QString(), false); };
    p.taPicCheck.Click = [&f, &p] {
        // Changing this box also sets both scales back to 100. The first two values are stored
        // without a refresh and the last one with it, so the page is redrawn once, with all three
        // in place.
        f.StorePanelValue(QStringLiteral("picsize"), QString::number(p.taPicCheck.Value()), true);
        f.StorePanelValue(QStringLiteral("picscx"), QStringLiteral("100"), true);
        f.StorePanelValue(QStringLiteral("picscy"), QStringLiteral("100"), false);
    };
    p.taPicXSl.Change = [&f, &p] {
        f.StorePanelValue(QStringLiteral("picscx"), QString::number(p.taPicXSl.Value()), false);
    };
    p.taPicXSl.Scroll = p.taPicXSl.Change;
    p.taPicYSl.Change = [&f, &p] {
        f.StorePanelValue(QStringLiteral("picscy"), QString::number(p.taPicYSl.Value()), false);
    };
    p.taPicYSl.Scroll = p.taPicYSl.Change;
    p.BorderPartPic.On(&ui::Control::MouseUp, [&f](int i, int, int, double, double) {
        const ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        const QString key = QStringLiteral("border_skip_part") + QString::number(i);
        // Each click on a side switches its key between 0 and 1, where 1 means the side is
        // skipped. Any stored value other than 0 goes back to 0.
        const double now = ValD(GetPar(e->Pars, key));
        f.StorePanelValue(key, now == 0 ? QStringLiteral("1") : QStringLiteral("0"), false);
        f.FillElementPanel();
    });
    p.taMarText.On(&ui::TextBox::Change, [&f, &p](int i) {
        if (f.PanelFilling || f.SelEl < 0)
            return;
        // Held to the page margins' bounds: a larger margin grew the element over a thousand
        // empty pages, a negative one moved its text out of the box.
        FilterNumberKey(p.taMarText(i), false, 0, 100);
        const double twips = UnitsToTwips(ValD(p.taMarText(i).Text()));
        // Stored without the refresh, because that would call FillElementPanel and
        // ShowInnerMargins would rewrite the box while the user is typing. The size and the page
        // are brought up to date here instead.
        f.StorePanelValue(QStringLiteral("margin") + QString::number(i), vb::CStr(twips), true);
        f.FitVariableSize(f.SelEl);
        f.RedrawPage();
    });
    p.taTextText.Change = [&f, &p] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        // Written straight to the element, without FillElementPanel. Text from the editor on the
        // page arrives here too, and a refill hides that editor, so it would close at the first
        // letter typed.
        SetPar(e->Pars, QStringLiteral("text"), p.taTextText.Text());
        f.FitVariableSize(f.SelEl);
        f.RedrawPage();
    };
    p.StatIButt.Click = [&f] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        const QString current = GetPar(e->Pars, QStringLiteral("static_image"));
        const QString chosen = SelectPicture(current);
        if (chosen.isEmpty() || chosen == current)
            return;
        // The element is looked up again after the chooser closes. The earlier pointer leads into
        // CurArea.Elements and is not relied on across a dialog.
        if (ReportElement* again = f.SelectedElement())
            SetPar(again->Pars, QStringLiteral("static_image"), chosen);
        f.RedrawPage();
    };
    p.taFigCombo.Click = [&f, &p] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        SetPar(e->Pars, QStringLiteral("fig_i"), QString::number(p.taFigCombo.ListIndex()));
        // The refill is needed because the shape decides which of the line, corner and star
        // controls are shown.
        f.FillElementPanel();
        f.RedrawPage();
    };
    const std::array<std::pair<ui::Slider*, const char*>, 3> figure{
        {{&p.RotSlider, "fig_rot"}, {&p.VertexSlider, "fig_vertex"}, {&p.StarSlider, "fig_star"}}};
    for (size_t i = 0; i < figure.size(); ++i) {
        ui::Slider* slider = figure[i].first;
        const char* key = figure[i].second;
        // The slider, key and index are captured by value, so the handlers do not depend on the
        // local table, which is gone once this method returns.
        slider->Change = [&f, &p, slider, key, i] {
            ReportElement* e = f.SelectedElement();
            if (!e || f.PanelFilling)
                return;
            SetPar(e->Pars, QLatin1String(key), QString::number(slider->Value()));
            f.FillElementPanel();
            f.RedrawPage();
            p.FigLab(int(2 * i + 1)).SetCaption(QString::number(slider->Value()));
        };
        slider->Scroll = slider->Change;
    }
    p.LinePosButt.Click = [&f] {
        ReportElement* e = f.SelectedElement();
        if (!e || f.PanelFilling)
            return;
        // Steps through 0, 1, 2, 3 and back to 0. The same four values choose the button's caption
        // in ShowElementByKind.
        double next = ValD(GetPar(e->Pars, QStringLiteral("fig_line_pos"))) + 1;
        if (next > 3)
            next = 0;
        SetPar(e->Pars, QStringLiteral("fig_line_pos"), QString::number(next));
        f.FillElementPanel();
        f.RedrawPage();
    };
    // The editor on the page does not store anything itself: it hands its text to the panel's box,
    // whose Change handler writes it to the element. PanelFilling holds this back while
    // ShowElementByKind loads the editor.
    p.EditText.Change = [&f, &p] {
        if (!f.PanelFilling)
            p.taTextText.SetText(p.EditText.Text());
    };
    p.EditText.KeyPress = [&f, &p](int& key) {
        // 27 is Escape. It closes the editor without taking the text back, since each change has
        // been stored already, and enables the edit menu that ChangeText had switched off.
        if (key != 27)
            return;
        p.EditText.SetVisible(false);
        f.mnuEdit.SetEnabled(true);
        SafeSetFocus(f.ViewPic);
    };
    p.ElPropList2.RowChange = [&f] { f.UpdatePanelSections(); };
    // A click on the grey around the page lets go of the selection.
    f.BackPic.MouseUp = [&f](int, int, double, double) {
        f.SelEl = -1;
        f.RefreshSelection(false);
    };

    // Placement.
    p.ElAlignXCheck.Click = [&f] { f.ElAlignCheck_Click(false); };
    p.ElAlignYCheck.Click = [&f] { f.ElAlignCheck_Click(true); };
    p.ElFixPosCheck.Click = [&f] { f.ElFixPosCheck_Click(); };
    p.VarXCheck.Click = [&f] { f.VarCheck_Click(false); };
    p.VarYCheck.Click = [&f] { f.VarCheck_Click(true); };
    p.arPosUp.Click = [&f] { f.BringToFront(); };
    p.arPosDown.Click = [&f] { f.SendToBack(); };

    // The table style of a multi-record list, and the colour rules.
    const auto tableStyle = [&f] {
        // The style dialog gets the element's whole parameter string and its answer replaces the
        // whole string. A cancel and the answer "delete" both leave the element as it was.
        ReportElement* e = f.SelectedElement();
        if (!e)
            return;
        bool cancelled = false;
        TableStyleEditOptions options;
        options.ForReport = true;
        const QString edited = SelectTabbedItem(e->Pars, options, cancelled);
        if (cancelled || edited == QLatin1String("delete"))
            return;
        if (ReportElement* again = f.SelectedElement())
            again->Pars = edited;
        f.FitVariableSize(f.SelEl);
        f.RedrawPage();
        f.FillElementPanel();
    };
    p.MRConfig.Click = tableStyle;
    p.NoTextButt.Click = tableStyle;
    p.taCRButt.Click = [&f, &p] {
        ReportElement* e = f.SelectedElement();
        if (!e)
            return;
        // The caption of the button marks the rule stored under "1". It is read from the element
        // looked up afresh, after the rule editor has closed.
        if (EditColorRule(e->Pars, QStringLiteral("1"), f.CurArea.FormID, 0))
            if (const ReportElement* again = f.SelectedElement())
                p.taCRButt.SetCaption(ColourRuleMark(again->Pars, QStringLiteral("1")));
    };
    p.ChartButt.On(&ui::Control::Click, [&f](int i) { f.ChartButt_Click(i); });
    // The button's tag names the alignment. LoadPanel sets the tags, so it has to run before these
    // buttons can be used.
    p.AlignButt2.On(&ui::Control::Click, [&f, &p](int i) { f.AlignMultiSel(p.AlignButt2(i).Tag()); });
    WireContentControls(f);
}

void LoadPanel(AreaForm& f)
{
    ElementPanel& p = *f.Panel;
    p.ArPropLab.SetCaption(T(1616, 0));
    InitListGrid(p.ElPropList2, 1.35f, QString());
    // The keys "prop0" to "prop5" are what UpdatePanelSections compares to choose a frame. The
    // texts can change freely, the keys only together with that method.
    for (int i = 0; i < 6; ++i)
        AddListGridItem(p.ElPropList2, QStringLiteral("prop") + QString::number(i), T(1604, i),
                        QStringLiteral("prop"));
    SetListGridItemState(p.ElPropList2, QStringLiteral("prop0"), QStringLiteral("select"), true);

    // Fills a list with consecutive texts of one group. With dropLetter the first character of
    // each text is left out.
    const auto fill = [](ui::ComboBox& list, int group, int first, int last, bool dropLetter) {
        list.Clear();
        for (int i = first; i <= last; ++i)
            list.AddItem(dropLetter ? T(group, i).mid(1) : T(group, i));
    };
    fill(p.taRecCombo, 1501, 1, 3, false);
    // Starts at 0 and runs without gaps, so the index in the list is the stored "spec" number.
    // ShowContentControls tests 0, 8 and 14 by that number; leaving out an entry would shift the
    // later ones.
    fill(p.taSpecCombo, 1505, 0, 14, true);
    // Here too the list index is the stored value, "fig_i". FillElementPanel shows the line
    // controls for 2 and the corner controls for 3 and 4.
    fill(p.taFigCombo, 1655, 0, 4, false);
    // Left, right and centred, then justified (the renderer's alignment 3).
    fill(p.taAlignCombo, 175, 1, 3, false);
    p.taAlignCombo.AddItem(T(1615, 4));

    p.taRecLab.SetCaption(T(1501, 0));
    p.LineLab.SetCaption(T(1616, 15));
    p.FigLab(0).SetCaption(T(1616, 12));
    p.FigLab(2).SetCaption(T(1616, 13));
    p.FigLab(4).SetCaption(T(1616, 14));
    p.ChartButt(0).SetCaption(T(1875, 0));
    p.ChartButt(1).SetCaption(T(1875, 1));
    p.MRConfig.SetCaption(T(1451, 0));
    p.StatIButt.SetCaption(T(1616, 17));
    const char* tags[] = {"ax1", "ax2", "ax3", "axc", "ay1", "ay2", "ay3", "ayc"};
    for (int i = 0; i < 8; ++i) {
        p.AlignButt2(i).SetCaption(T(1608, i));
        p.AlignButt2(i).SetTag(QLatin1String(tags[i]));
    }
    p.StyleLab(0).SetCaption(T(1616, 1));
    p.taFontButt.SetCaption(T(1616, 2));
    p.StyleLab(1).SetCaption(T(1616, 20));
    p.StyleLab(2).SetCaption(T(1616, 3));
    p.StyleLab(3).SetCaption(T(1616, 21));
    p.BackLab(0).SetCaption(T(1616, 4));
    p.taBkXButt.SetCaption(T(1616, 19));
    p.taPicButt.SetCaption(T(1616, 5));
    p.taPicXButt.SetCaption(T(1616, 18));
    p.taPicCheck.SetCaption(T(1616, 6));
    p.taLabel9.SetCaption(T(1616, 7));
    p.taLabel2(0).SetCaption(T(1616, 8));
    p.taLabel2(1).SetCaption(T(1616, 9));
    p.taLabel2(2).SetCaption(T(1616, 10));
    p.arPosUp.SetCaption(T(1615, 0));
    p.arPosDown.SetCaption(T(1615, 1));
    p.ElFixPosCheck.SetCaption(T(1615, 5));
    p.VarXCheck.SetCaption(T(1615, 6));
    p.VarYCheck.SetCaption(T(1615, 7));
    p.NoMultiPosLab.SetCaption(T(1606, 1));
    p.taLabel3a.SetCaption(T(1613, 1));
    p.taLabel3f.SetCaption(T(1613, 3));
}

// Sets the panel to the right of BackPic and as high, but not under 3000. It reads BackPic's
// bounds, so it has to be called again after BackPic has been moved or sized.
void PlacePanel(AreaForm& f)
{
    ElementPanel& p = *f.Panel;
    const double left = f.BackPic.Left() + f.BackPic.Width() + 60;
    const double height = std::max(f.BackPic.Height(), 3000.0);
    p.ElPanelPic.Move(left, f.BackPic.Top(), kElementPanelWidth - 60, height);
    // A frame gets the height left below its top, at least 600. In a panel 3000 high, a frame at
    // 2560 would have 380 left and gets 600.
    for (ui::PictureBox* frame : p.Frames())
        frame->SetHeight(std::max(height - frame->Top() - 60, 600.0));
}

// Gives the selected element, or null when SelEl is -1 or lies beyond the elements in use. The
// pointer leads into CurArea.Elements, so keep it no longer than the next change to the list of
// elements.
ReportElement* AreaForm::SelectedElement()
{
    if (SelEl < 0 || SelEl >= UsedElements(CurArea))
        return nullptr;
    return &CurArea.Elements[size_t(SelEl)];
}

// Changes the text of the first property row, which reads differently for one element and for
// several. It may be called before the panel exists and then has no effect.
void AreaForm::ShowPanelCaption(const QString& caption)
{
    if (Panel)
        SetListGridItemState(Panel->ElPropList2, QStringLiteral("prop0"), QStringLiteral("text"), caption);
}

// The way in which most panel controls store a value under its key. With noRefresh the caller
// takes over the follow-up, either by a further store with refresh or by resizing and redrawing
// itself.
void AreaForm::StorePanelValue(const QString& key, const QString& value, bool noRefresh)
{
    // Setting a control from code can raise its change event. While FillElementPanel shows an
    // element, PanelFilling stops those events from writing the shown values back.
    if (PanelFilling || SelEl < 0 || SelEl >= UsedElements(CurArea))
        return;
    if (MultiSelLab.Visible()) {
        const std::vector<int16_t>& flags = DesignMarks().SelectedElements;
        // The flags can be fewer than the elements, for example when one was added after they were
        // set, so the loop stops at the shorter of the two.
        const int n = std::min<int>(UsedElements(CurArea), int(flags.size()));
        for (int i = 0; i < n; ++i)
            if (flags[size_t(i)] != 0)
                SetPar(CurArea.Elements[size_t(i)].Pars, key, value);
    } else {
        SetPar(CurArea.Elements[size_t(SelEl)].Pars, key, value);
    }
    if (noRefresh)
        return;
    FitVariableSize(SelEl);
    RedrawPage();
    // Controls that depend on the new value follow through this refill: clearing "pic", for
    // instance, greys the picture controls.
    FillElementPanel();
}

// Does no range check. It may be called only while SelEl points at an element, as in the Show
// methods, which FillElementPanel runs after testing SelEl.
QString& AreaForm::SelPars()
{
    return CurArea.Elements[size_t(SelEl)].Pars;
}

// Colours and border width.
void AreaForm::ShowElementColours(ElementPanel& p)
{
    DrawColorButton(p.taColPic, Long(Num(SelPars(), "col")), false);
    const int32_t back = Long(Num(SelPars(), "bkcol"));
    DrawColorButton(p.taColBkPic, back, false);
    DrawColorButton(p.taBorderPic, Long(Num(SelPars(), "bordercol")), false);
    p.taBkXButt.SetEnabled(back > 0);
    ShowSliderValue(p.taLineWSlider, Num(SelPars(), "linew"));
}

void AreaForm::ShowElementPlacement(ElementPanel& p, int16_t cls)
{
    // "alignx" and "aligny" hold the ID of the element aligned to, not its index. The caption
    // shows that element's name, or "..." when nothing is stored or the ID is no longer in the
    // area.
    const auto alignCaption = [this](const QString& id) {
        if (id.isEmpty())
            return QStringLiteral("...");
        const std::optional<int32_t> target = FindAreaElementIndex(CurArea, Long(ValD(id)));
        return target ? GetElementCaption(*target, CurArea, QString()) : QStringLiteral("...");
    };
    const QString ax = GetPar(SelPars(), QStringLiteral("alignx")),
                  ay = GetPar(SelPars(), QStringLiteral("aligny"));
    p.ElAlignXCheck.SetValue(ax.isEmpty() ? ui::vbUnchecked : ui::vbChecked);
    p.ElAlignYCheck.SetValue(ay.isEmpty() ? ui::vbUnchecked : ui::vbChecked);
    p.ElAlignXCheck.SetCaption(T(1615, 2) + QLatin1Char(' ') + alignCaption(ax));
    p.ElAlignYCheck.SetCaption(T(1615, 3) + QLatin1Char(' ') + alignCaption(ay));
    p.VarXCheck.SetValue(Flag(SelPars(), "varx"));
    p.ElFixPosCheck.SetValue(Flag(SelPars(), "absolutepos"));
    // For class 3 this box is left to EnableForSelection, which ticks it whatever is stored.
    if (cls != 3)
        p.VarYCheck.SetValue(Flag(SelPars(), "vary"));
    // Class 0 may vary in both directions, class 3 only in width and class 4 only in height; for
    // other classes both boxes are disabled. EnableForSelection relies on this state to clear a
    // box that does not apply.
    p.VarXCheck.SetEnabled(cls == 0 || cls == 3);
    p.VarYCheck.SetEnabled(cls == 0 || cls == 4);
    // An element with a fixed position cannot also be aligned to another, so both alignment boxes
    // are disabled for it.
    const bool free = p.ElFixPosCheck.Value() != ui::vbChecked;
    p.ElAlignXCheck.SetEnabled(free);
    p.ElAlignYCheck.SetEnabled(free);
    p.MRConfig.SetVisible(cls == 3);
    // The class is left in the tag for ChangeText, which opens the table style instead of the
    // field chooser when it reads "3".
    p.MRConfig.SetTag(QString::number(cls));
}

void AreaForm::ShowElementTextStyle(ElementPanel& p)
{
    p.taLineSpace.SetText(GetPar(SelPars(), QStringLiteral("linespace")));
    // Must be set before ShowElementByKind, which takes the alignment of the editor on the page
    // from this list.
    ShowListIndex(p.taAlignCombo, Num(SelPars(), "talign"));
    p.taCRButt.SetCaption(ColourRuleMark(SelPars(), QStringLiteral("1")));
}

void AreaForm::ShowElementBackground(ElementPanel& p)
{
    const bool hasPic = !GetPar(SelPars(), QStringLiteral("pic")).isEmpty();
    p.taPicCheck.SetValue(Flag(SelPars(), "picsize"));
    p.taPicCheck.SetEnabled(hasPic);
    p.taPicXButt.SetEnabled(hasPic);
    // Scaling applies only to an element with a picture and with the box ticked. The two sliders
    // copy the label's state, so the condition stands in one place.
    p.taLabel9.SetEnabled(p.taPicCheck.Value() == ui::vbChecked && hasPic);
    p.taPicXSl.SetEnabled(p.taLabel9.Enabled());
    p.taPicYSl.SetEnabled(p.taLabel9.Enabled());
    ShowSliderValue(p.taPicXSl, Num(SelPars(), "picscx"));
    ShowSliderValue(p.taPicYSl, Num(SelPars(), "picscy"));
}

// The controls of the element's content, shown by its kind.
void AreaForm::ShowContentControls(ElementPanel& p, int16_t kind, int16_t cls)
{
    // A kind outside the known range takes the nearest caption, so the text lookup stays within
    // its group.
    p.taLabel3.SetCaption(T(1500, std::clamp<int>(kind, 0, kLastReportElementKind)));
    const int s = Long(Num(SelPars(), "spec"));
    const bool special = kind == kReportSpecial;
    // The template text (0) has a name and a default text; a program setting (8) a name;
    // the text template (14) a variable.
    const bool nameShown = special && (s == 0 || s == 8 || s == 14);
    const bool format = IsValueElementKind(kind);
    p.taTextText.SetVisible(kind == kReportText);
    p.taFieldButt.SetVisible(kind == kReportField);
    p.taRecCombo.SetVisible(kind == kReportField);
    p.taRecLab.SetVisible(kind == kReportField);
    p.taMathButt.SetVisible(kind == kReportFormula);
    p.taSpecCombo.SetVisible(special);
    p.taLabel3a.SetVisible(special && s == 0);
    p.taSpecText.SetVisible(special && s == 0);
    p.taLabel3b.SetVisible(nameShown);
    p.taSpecName.SetVisible(nameShown && s != 14);
    p.taVarText.SetVisible(nameShown && s == 14);
    p.taVarButt.SetVisible(nameShown && s == 14);
    // For value kinds the format label stays visible in any class but is greyed outside class 0,
    // where the box and the button disappear.
    p.taLabel3f.SetVisible(format);
    p.taLabel3f.SetEnabled(cls == 0);
    p.taFormatText.SetVisible(format && cls == 0);
    p.taFormatButt.SetVisible(format && cls == 0);
    p.StatIButt.SetVisible(kind == kReportImage);
    // A figure has no separate border sides, so they are hidden and their heading is greyed.
    for (int i = 0; i < 4; ++i)
        p.BorderPartPic(i).SetVisible(kind != kReportFigure);
    p.taLabel2(2).SetEnabled(kind != kReportFigure);
    p.taFigCombo.SetVisible(kind == kReportFigure);
    ShowListIndex(p.taRecCombo, Num(SelPars(), "rec_source"));
}

// Inner margins in the user's unit.
void AreaForm::ShowInnerMargins(ElementPanel& p)
{
    for (int i = 0; i < 4; ++i) {
        // Margins are stored in twips and shown in the user's unit. This runs under PanelFilling,
        // so the margin handler does not store the rounded text back.
        p.taMarText(i).SetText(
            TwipsToUnitText(ValD(GetPar(SelPars(), QStringLiteral("margin") + QString::number(i))), false));
        p.taMarLab(i).SetCaption(T(1562, i + 1) + QStringLiteral(" (") + GetUnitName() + QLatin1Char(')'));
    }
}

// The name caption of the special values that have a name.
void AreaForm::ShowSpecialCaptions(ElementPanel& p)
{
    // Other values leave the caption as it was, which is not seen, as ShowContentControls hides
    // this label for them.
    const int s = Long(Num(SelPars(), "spec"));
    if (s == 8)
        p.taLabel3b.SetCaption(T(1613, 2));
    else if (s == 0)
        p.taLabel3b.SetCaption(T(1613, 0));
    else if (s == 14)
        p.taLabel3b.SetCaption(T(1613, 4));
}

// Border sides: drawn black, skipped grey and thin.
void AreaForm::ShowBorderSides(ElementPanel& p)
{
    for (int i = 0; i < 4; ++i) {
        const double v = Num(SelPars(), ("border_skip_part" + std::to_string(i)).c_str());
        ui::LineShape& line = *p.BorderLine[size_t(i)];
        line.SetBorderColor(v == 0 ? ui::RGB(0, 0, 0) : ui::RGB(150, 150, 150));
        // A drawn side (0) is 3 wide and a skipped one (1) is 3 - 2 = 1. The clamp keeps other
        // stored numbers usable: 5 would give -7 and becomes 1.
        line.SetBorderWidth(std::clamp(v == 0 ? 3 : int(3 - 2 * v), 1, 3));
    }
    p.taFormatText.SetText(GetPar(SelPars(), QStringLiteral("txtformat")));
}

void AreaForm::ShowElementByKind(ElementPanel& p, int16_t kind)
{
    const int s = Long(Num(SelPars(), "spec"));
    const ReportElement& e = CurArea.Elements[size_t(SelEl)];
    switch (kind) {
    case kReportText: {
        p.taTextText.SetText(GetPar(SelPars(), QStringLiteral("text")));
        // Marks the editor as loaded for a text element. FillElementPanel clears the tag first,
        // and ChangeText opens the editor only when it finds "1".
        p.EditText.SetTag(QStringLiteral("1"));
        QFont font = p.EditText.Font();
        ApplyFontDescription(TextToFont(GetPar(SelPars(), QStringLiteral("font"))), font, &p.EditText);
        p.EditText.SetFont(font);
        // The editor covers the element on the scrolled page, so ViewTop is taken off. Negative
        // stored sizes are raised to 0.
        p.EditText.Move(e.Left, e.Top - ViewTop, std::max(e.Width, 0), std::max(e.Height, 0));
        const int32_t bk = Long(Num(SelPars(), "bkcol"));
        // A negative background means none and is shown as white here. The mask on the next line
        // keeps the three colour bytes of the text colour and drops any higher bits.
        p.EditText.SetBackColor(bk < 0 ? ui::RGB(255, 255, 255) : ui::Color(bk));
        p.EditText.SetForeColor(ui::Color(Long(Num(SelPars(), "col")) & 0xFFFFFF));
        p.EditText.SetText(GetPar(SelPars(), QStringLiteral("text")));
        const int align = p.taAlignCombo.ListIndex();
        // The entries 0 to 2 of the list are also the text box's alignments. Justified (3) has no
        // counterpart there, so it is edited flush left, as is a list without a choice (-1).
        p.EditText.SetAlignment(align == 3 || align < 0 ? 0 : align);
        break;
    }
    case kReportField: {
        const int32_t form = GetFormIndex(GetRecSourceForm(e, CurArea.FormID));
        const ModelState& m = Model();
        QString name;
        // The field is looked up in the form its record source leads to. If that form is not
        // found, the button stays without a name.
        if (form >= 0)
            name = GetElementDef(Long(Num(SelPars(), "field")), m.Forms[form]).Name;
        p.taFieldButt.SetCaption(name);
        break;
    }
    case kReportFormula:
        p.taMathButt.SetCaption(GetMathSourceText(e.Formula));
        break;
    case kReportSpecial:
        ShowListIndex(p.taSpecCombo, s);
        p.taSpecText.SetText(GetPar(SelPars(), QStringLiteral("spectext")));
        p.taSpecName.SetText(GetPar(SelPars(), QStringLiteral("specname")));
        p.taVarText.SetText(GetPar(SelPars(), QStringLiteral("specvar")));
        break;
    case kReportFigure: {
        ShowListIndex(p.taFigCombo, Num(SelPars(), "fig_i"));
        // Shows and also corrects: fewer than 3 corners is stored as 3, the lower end of the
        // slider. It uses SetPar directly because StorePanelValue refuses to write while the panel
        // is being filled.
        if (Num(SelPars(), "fig_vertex") < 3)
            SetPar(SelPars(), QStringLiteral("fig_vertex"), QStringLiteral("3"));
        ShowSliderValue(p.RotSlider, Num(SelPars(), "fig_rot"));
        ShowSliderValue(p.VertexSlider, Num(SelPars(), "fig_vertex"));
        ShowSliderValue(p.StarSlider, Num(SelPars(), "fig_star"));
        p.FigLab(1).SetCaption(QString::number(p.RotSlider.Value()));
        p.FigLab(3).SetCaption(QString::number(p.VertexSlider.Value()));
        p.FigLab(5).SetCaption(QString::number(p.StarSlider.Value()));
        // Entry 4 is the only shape that uses the star value. For others the slider and its number
        // are hidden and the name is greyed.
        const bool star = p.taFigCombo.ListIndex() == 4;
        p.StarSlider.SetVisible(star);
        p.FigLab(5).SetVisible(star);
        p.FigLab(4).SetEnabled(star);
        p.LinePosButt.SetCaption(T(1657, std::clamp(Long(Num(SelPars(), "fig_line_pos")), 0, 3)));
        break;
    }
    default:
        break;
    }
}

// What the panel offers with and without a selected element.
void AreaForm::EnableForSelection(ElementPanel& p, bool multi, int16_t cls)
{
    const bool any = SelEl >= 0;
    p.ElPropList2.SetVisible(any);
    p.ArPropLab.SetVisible(any);
    // Without a selected element the report's own options take the place of the property list, so
    // one of the two is always shown.
    RepOptPic.SetVisible(!any);
    for (const char* key : {"delete", "cut", "copy", "front", "back"})
        if (ui::ToolbarButton* b = ElOpBar.Button(QLatin1String(key)))
            b->SetEnabled(any);
    if (mnuEdit2.Exists(0))
        mnuEdit2(0).SetEnabled(any && !multi);
    for (int i : {2, 3, 5})
        if (mnuEdit2.Exists(i))
            mnuEdit2(i).SetEnabled(any);
    mnuZOrder.SetEnabled(any);

    // What the element's class allows of automatic size is stored now, with the panel filled.
    if (any) {
        // This runs after FillElementPanel has set PanelFilling back to false, so a change made
        // here is not taken for mere filling. Class 3 always has the height box ticked; for the
        // others a disabled box is cleared.
        if (cls == 3) {
            p.VarYCheck.SetValue(ui::vbChecked);
        } else {
            if (!p.VarXCheck.Enabled())
                p.VarXCheck.SetValue(ui::vbUnchecked);
            if (!p.VarYCheck.Enabled())
                p.VarYCheck.SetValue(ui::vbUnchecked);
        }
    }
}

// Shows the selected element in the panel, or the empty state when there is none. It is called
// after selections and after most stored changes, so it must cope with a stale SelEl and must not
// write back what it shows.
void AreaForm::FillElementPanel()
{
    if (!Panel)
        return;
    ElementPanel& p = *Panel;
    // Any refill ends editing on the page: the editor is hidden, the edit menu is enabled again
    // and the tag is cleared until a text element sets it anew.
    p.EditText.SetVisible(false);
    mnuEdit.SetEnabled(true);
    p.EditText.SetTag(QString());
    if (mnuEdit2.Exists(0))
        mnuEdit2(0).SetCaption(T(1612, 0));
    // After elements have been removed, the selection can point beyond the end; it is dropped
    // before anything below uses it as an index.
    if (SelEl >= UsedElements(CurArea))
        SelEl = -1;
    const bool multi = MultiSelLab.Visible();
    int16_t cls = 0;
    if (SelEl >= 0) {
        // From here to the reset below, the handlers ignore the changes made to their controls. A
        // return added in between would leave the flag set, and StorePanelValue would then refuse
        // each later change.
        PanelFilling = true;
        const int16_t kind = CurArea.Elements[size_t(SelEl)].Kind;
        cls = GetElementValueKind(CurArea, SelEl);
        ShowElementColours(p);
        ShowElementPlacement(p, cls);
        ShowElementTextStyle(p);
        ShowElementBackground(p);
        ShowContentControls(p, kind, cls);
        ShowInnerMargins(p);
        ShowSpecialCaptions(p);
        ShowBorderSides(p);
        ShowElementByKind(p, kind);
        // Read only after ShowElementByKind, which sets this list for a figure. For another kind
        // it still holds an earlier shape, hence the test of the kind in each line below.
        const int shape = p.taFigCombo.ListIndex();
        p.LinePic.SetVisible(kind == kReportFigure && shape == 2);
        p.taFigPic.SetVisible(kind == kReportFigure && (shape == 3 || shape == 4));
        p.ChartPic.SetVisible(kind == kReportChart);
        if (mnuEdit2.Exists(0))
            mnuEdit2(0).SetCaption(T(1612, std::clamp<int>(kind, 0, kLastReportElementKind)));
        PanelFilling = false;
    }
    EnableForSelection(p, multi, cls);
    UpdatePanelSections();
}

void AreaForm::UpdatePanelSections()
{
    if (!Panel)
        return;
    ElementPanel& p = *Panel;
    QString k;
    // Without a selection the key stays empty, matches no row, and so all the property frames are
    // hidden. Row 0 does not give a key either.
    if (SelEl >= 0) {
        const int row = p.ElPropList2.CurrentRow();
        if (row > 0)
            k = p.ElPropList2.CellValue(row, 0).toString();
    }
    const bool m = MultiSelLab.Visible();
    const int16_t c = SelEl >= 0 ? GetElementValueKind(CurArea, SelEl) : 0;
    const auto is = [&k](const char* key) { return k == QLatin1String(key); };
    // The first row has two frames, the alignment buttons for several elements and the content
    // controls for one. The other rows use the same frame for both cases.
    p.MultiElFrame.SetVisible(m && is("prop0"));
    p.PubPFrame.SetVisible(!m && is("prop0"));
    p.PubPFrame2.SetVisible(is("prop4"));
    p.PubPFrame3.SetVisible(is("prop2"));
    p.PubPFrame4.SetVisible(is("prop1") && c == 0);
    p.PubPFrame5.SetVisible(is("prop3") && c != 3);
    p.PubPFrame6.SetVisible(is("prop5"));
    // Takes the place of a frame the class does not have. Text style needs class 0, so class 4 in
    // "prop1" shows a notice; "prop3" is refused only to class 3, which is sent to the table style
    // button instead.
    const bool noText = (is("prop1") && c != 0) || (is("prop3") && c == 3);
    if (noText) {
        p.NoTextButt.SetVisible(false);
        if (c == 1 || c == 2)
            p.NoTextLab.SetCaption(T(1654, 0));
        else if (c == 4)
            p.NoTextLab.SetCaption(T(1654, 2));
        else if (c == 3) {
            p.NoTextLab.SetCaption(T(1654, 1));
            p.NoTextButt.SetCaption(T(1451, 0));
            p.NoTextButt.SetVisible(true);
        }
    }
    p.NoTextFrame.SetVisible(noText);
    UpdateMultiSelControls();
}

// Order, alignment and automatic size apply to one element at a time, so their controls give way
// to a notice for several. The menu entry is handled outside the panel test, as it exists without
// a panel.
void AreaForm::UpdateMultiSelControls()
{
    const bool m = MultiSelLab.Visible();
    if (Panel) {
        ElementPanel& p = *Panel;
        for (ui::Control* c : std::initializer_list<ui::Control*>{
                 &p.arPosUp, &p.arPosDown, &p.ElAlignXCheck, &p.ElAlignYCheck, &p.VarXCheck, &p.VarYCheck})
            c->SetVisible(!m);
        p.NoMultiPosLab.SetVisible(m);
    }
    if (mnuEdit2.Exists(0))
        mnuEdit2(0).SetEnabled(SelEl != -1 && !m);
}

// Opens the main editor for the selected element's kind, as a double click on the page does.
// Mostly it calls the Click handler of the matching panel button, so changes made either way take
// the same path, and the panel must have been wired.
void AreaForm::ChangeText()
{
    ReportElement* e = SelectedElement();
    if (!e || !Panel)
        return;
    ElementPanel& p = *Panel;
    switch (e->Kind) {
    case kReportText:
        if (p.EditText.Tag() != QLatin1String("1"))
            return;
        p.EditText.SetVisible(true);
        p.EditText.ZOrder(0);
        SafeSetFocus(p.EditText);
        // The edit menu stays off while text is typed on the page. Escape in the editor or the
        // next FillElementPanel turns it on again.
        mnuEdit.SetEnabled(false);
        break;
    case kReportField:
        if (p.MRConfig.Tag() == QLatin1String("3"))
            p.MRConfig.Click();
        else
            p.taFieldButt.Click();
        break;
    case kReportFormula:
        p.taMathButt.Click();
        break;
    case kReportSpecial: {
        const int chosen = ChooseSpecialValue(p.taSpecCombo.ListIndex(), QString());
        // An answer outside the list changes nothing. A valid one is set in the panel's list, not
        // in the element directly.
        if (chosen >= 0 && chosen < p.taSpecCombo.ListCount())
            p.taSpecCombo.SetListIndex(chosen);
        break;
    }
    case kReportImage:
        p.StatIButt.Click();
        break;
    case kReportFigure:
        p.taColBkPic.Click();
        break;
    case kReportChart:
        ChartButt_Click(0);
        break;
    default:
        break;
    }
}
