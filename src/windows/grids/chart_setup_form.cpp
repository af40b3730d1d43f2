/*
 * Edits the settings of a chart in a modal dialog, working on a copy of one text of named
 * parameters, ChartPars. Init takes the text, adds defaults when it belongs to a new chart and
 * loads the values into the controls while Filling is set. After that the controls' handlers write
 * their keys back into ChartPars and call Redraw with the stage from which the preview data must
 * be computed again. Data-set keys end in the number CurDS and axis keys in AxisSuffix, so one
 * group of controls serves several data sets and another serves both axes. EditChartSettings shows
 * the shared form and copies ChartPars back unless the Cancel button's tag is "1".
 */
#include "windows/grids/chart_setup_form.h"

#include "actions/action_context.h"
#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "actions/record_sources.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "grids/chart_draw.h"
#include "platform/draw/dc.h"
#include "platform/vb/module_reset.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The fixed layout, in twips.
constexpr double kClientWidth = 10920, kClientHeight = 5745;
constexpr double kTabLeft = 120, kTabTop = 120, kTabWidth = 10695, kTabHeight = 5055;
// The preview stands on the form, above the pages. Page contents must therefore end before 5610 in
// page coordinates (5760 less the page's own left of 150) or the preview covers them; the widest
// now is the type page, ending at 3240 + 2200 = 5440.
constexpr double kPanelLeft = 5760, kPanelTop = 600, kPanelWidth = 4890, kPanelHeight = 780;
constexpr double kButtonTop = 5280, kButtonWidth = 1215, kButtonHeight = 375;
// Rows of the pages: a label on the left, its control beside it.
constexpr double kRowTop = 120, kRowStep = 390, kLabelWidth = 1560, kFieldLeft = 1740, kFieldWidth = 3300;
constexpr double kRowHeight = 315;
// A page fills the tab strip's client area.
constexpr double kPageLeft = kTabLeft + 30, kPageTop = kTabTop + 330;
// Gives 10695 - 90 = 10605 by 5055 - 395 = 4660. The max keeps the height from going negative if
// the strip is ever made lower than 395.
constexpr double kPageWidth = kTabWidth - 90, kPageHeight = std::max(0.0, kTabHeight - 395);

void PlaceField(ui::Control& c, double top)
{
    c.Move(kFieldLeft, top, kFieldWidth, kRowHeight);
}

// The top of row i, counted from 0 inside a page: row 0 is at 120 and row 9 at 120 + 9 * 390 =
// 3630. A field of 315 there ends at 3945, still within the page height of 4660.
double Row(int i)
{
    return kRowTop + i * kRowStep;
}

// Red is the lowest byte, so Rgb(240, 240, 0) is 240 + 256 * 240 = 61680. The parts are not
// checked; one above 255 would spill into the next colour.
int32_t Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

// Goes through FontToText so that the default has the text form ShowFont later reads with
// TextToFont.
QString DefaultFont(int points)
{
    FontDef f;
    f.Name = QStringLiteral("arial");
    f.Size = int16_t(points);
    return FontToText(f);
}

// Selects a list position; one the list does not hold leaves the selection (and so the key).
void SelectPosition(ui::ComboBox& combo, int32_t position)
{
    // The bound is the present entry count, so the list must be filled before a stored position is
    // selected; in a list of four, position 4 is ignored.
    if (position >= 0 && position < combo.ListCount())
        combo.SetListIndex(position);
}

// Takes just 0 and 1. With another stored number the box stays as it was.
void SetCheck(ui::CheckBox& box, int32_t value)
{
    if (value == 0 || value == 1)
        box.SetValue(value);
}

// Reads the number out of the entry's text instead of using its position, so a list running in
// steps of 5 stores 45 and not 9. No selection gives 0.
int32_t NumberOfEntry(const ui::ComboBox& combo)
{
    const int i = combo.ListIndex();
    return i < 0 ? 0 : int32_t(std::lround(ValD(combo.List(i))));
}

// The sixteen colours new data sets take in turn.
int32_t PaletteColor(int entry)
{
    static const int32_t kPalette[16] = {
        Rgb(0, 0, 0),       Rgb(0, 0, 128),   Rgb(0, 128, 0),   Rgb(0, 128, 128),
        Rgb(128, 0, 0),     Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(192, 192, 192),
        Rgb(128, 128, 128), Rgb(0, 0, 255),   Rgb(0, 255, 0),   Rgb(0, 255, 255),
        Rgb(255, 0, 0),     Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255)};
    // The second modulo brings negative entries into range: -1 gives (-1 + 16) % 16 = 15. Entry 18
    // wraps round to 2.
    return kPalette[((entry % 16) + 16) % 16];
}

// The keys of the colour boxes and font buttons; "+" marks an axis key, "#" a data-set key.
const char* const kColorKeys[14] = {"#cd_ds_col",    "cd_legend_back", "cd_legend_fore", "+cd_axis_col2",
                                    "+cd_axis_col",  "+cd_axis_tcol",  "cd_plot_backc",  "cd_plot_backgc",
                                    "cd_plot_edgec", "cd_plot_hgridc", "cd_plot_vgridc", "cd_label_col",
                                    "cd_pie_labcol", "cd_pie_col"};
// The position is the index of the font button, here and in kFontPage. Entries 1 and 2 belong to
// an axis and are shown by MainTab_Click, the others by LoadSettings.
const char* const kFontKeys[5] = {"cd_legend_font", "+cd_axis_font", "+cd_axis_tfont", "cd_label_font",
                                  "cd_pie_font"};
// The flag of each check box and the stage its change recomputes from.
struct FlagDef {
    const char* Key;
    // The lower the stage, the earlier the preview data is taken up again; 6 is used where just
    // the look changes.
    int16_t Stage;
};
// The position is the index of the check box. cdCheck_Click, kCheckPage, the texts of group 3375
// and the fixed indices in LoadSettings and the layout methods rely on it, so an entry put in the
// middle shifts them all.
const FlagDef kFlags[19] = {
    {"cd_3d", 6},        {"cd_date", 3},         {"cd_legend", 6},     {"+cd_axis_tick", 6},
    {"+cd_axis_val", 6}, {"+cd_axis_draw", 6},   {"+cd_axis_bold", 6}, {"cd_plot_backg", 6},
    {"cd_plot_edge", 6}, {"cd_plot_hgrid", 6},   {"cd_plot_back", 6},  {"cd_plot_vgrid", 6},
    {"cd_label", 6},     {"cd_label_rotate", 6}, {"cd_pie_transp", 6}, {"cd_pie_in", 6},
    {"cd_pie_line", 6},  {"cd_pie_labsolid", 6}, {"cd_orderza", 4}};

// Holds the one form of this kind. It stays empty until ChartSetup asks for the form and is
// emptied again by DiscardChartSetup.
std::unique_ptr<ChartSetupForm>& Slot()
{
    static std::unique_ptr<ChartSetupForm> form;
    return form;
}

}  // namespace

// The keys that make up one data set, without the number. NewDataSet and DeleteDataSet copy data
// sets by this list, so a new per-data-set key has to be added here or it stays behind under the
// old number.
const std::vector<const char*>& DataSetKeyStems()
{
    static const std::vector<const char*> stems = {
        "cd_ds_name", "cd_ds_src",    "cd_ds_form",  "cd_ds_filter", "cd_ds_arg",   "cd_ds_val",  "cd_ds_op",
        "cd_ds_col",  "cd_ds_transp", "cd_ds_shape", "cd_ds_line",   "cd_ds_linew", "cd_ds_lines"};
    return stems;
}

// A single key starting with "cd_" is enough to make the chart an existing one. Other parameters
// in the text do not count, so a text holding just those still gets the defaults.
bool IsNewChart(const QString& settings)
{
    QStringList names, values;
    int count = 0;
    SplitPars(settings, names, values, count);
    for (int i = 0; i < count; ++i)
        if (names[i].startsWith(QLatin1String("cd_")))
            return false;
    return true;
}

void WriteNewChartDefaults(QString& p)
{
    const auto set = [&p](const char* key, const QString& value) {
        SetPar(p, QString::fromLatin1(key), value);
    };
    const auto num = [&set](const char* key, int32_t value) { set(key, QString::number(value)); };
    num("cd_3d", 1);
    // The defaults for number lists have to be among the entries FillLists makes: 10 is in 0 to 20
    // by 2, the pie angle 45 in 0 to 85 by 5, the pie size 50 in 20 to 80 by 5.
    num("cd_3dval", 10);
    // One data set counts at first. The name and colour written below for number 1 lie beyond the
    // count until NewDataSet raises it, and that method writes the same two values itself.
    num("cd_ds_n", 1);
    set("cd_ds_name0", QStringLiteral("Dataset 1"));
    set("cd_ds_name1", QStringLiteral("Dataset 2"));
    num("cd_ds_op0", 0);
    num("cd_ds_col0", Rgb(50, 50, 255));
    num("cd_ds_col1", Rgb(240, 240, 0));
    set("cd_legend_font", DefaultFont(10));
    set("cd_axis_tfontx", DefaultFont(10));
    set("cd_axis_tfonty", DefaultFont(10));
    set("cd_axis_formaty", QStringLiteral("{value}"));
    set("cd_label_format", QStringLiteral("{value}"));
    set("cd_pie_format", QStringLiteral("{label}, {value}"));
    for (const char* key : {"cd_axis_fontx", "cd_axis_fonty", "cd_label_font", "cd_pie_font"})
        set(key, DefaultFont(8));
    for (const char* key :
         {"cd_axis_valx", "cd_axis_valy", "cd_axis_tickx", "cd_axis_ticky", "cd_axis_drawx", "cd_axis_drawy",
          "cd_plot_edge", "cd_plot_hgrid", "cd_plot_vgrid", "cd_plot_back", "cd_plot_backg"})
        num(key, 1);
    num("cd_plot_edgec", Rgb(100, 100, 100));
    num("cd_plot_hgridc", Rgb(150, 150, 150));
    num("cd_plot_vgridc", Rgb(150, 150, 150));
    num("cd_plot_backgc", Rgb(255, 255, 255));
    num("cd_plot_backc", Rgb(220, 220, 220));
    num("cd_legend_back", Rgb(255, 255, 100));
    num("cd_legend_border", 1);
    num("cd_pie_angle", 45);
    num("cd_pie_size", 50);
    num("cd_pie_labcol", Rgb(255, 255, 100));
    num("cd_pie_line", 1);
    // Orders are stored as the list position less 2, so -1 is the second entry of the order list.
    num("cd_order", -1);
    num("cd_orderza", 0);
    num("cd_maxval", 20);
    set("cd_other", GetText(3385, 1));
    num("cd_arglen", 15);
    num("cd_date_interval", 0);
    num("cd_date_intervaln", 10);
}

// Creates and wires the controls and nothing more. Places, texts and list entries come with
// Form_Load, which runs when Init loads the window for the first time.
ChartSetupForm::ChartSetupForm()
    : ui::Window(QStringLiteral("cdForm")), m_preview(std::make_unique<draw::Recording>())
{
    BuildControls();
    WireControls();
}

ChartSetupForm::~ChartSetupForm() = default;

// Containers have to be created before what stands on them, because each control takes its parent
// as a plain pointer: the pages first, then cdSpecPic, NoDSPic and PiePic, and last the boxes and
// labels spread over them.
void ChartSetupForm::BuildControls()
{
    const auto page = [this](int i) { return cdFrame[std::size_t(i)].get(); };
    // The pages are 0 type, 1 data sets, 2 legend, 3 axes, 5 plot and pie, 6 order, 7 dates. Page
    // 4 gets no controls: its number stands for the y axis, which MainTab_Click shows on page 3.
    for (int i = 0; i < 8; ++i)
        cdFrame[std::size_t(i)] = std::make_unique<ui::PictureBox>(this, QStringLiteral("cdFrame"), i);
    // The message panel and the preview are children of the form and not of a page, so they stay
    // visible whichever tab is chosen.
    cdPic1 = std::make_unique<ui::PictureBox>(this, QStringLiteral("cdPic"), 1);
    cdPicLab = std::make_unique<ui::Label>(cdPic1.get(), QStringLiteral("cdPicLab"));
    cdPic0 = std::make_unique<ui::PictureBox>(this, QStringLiteral("cdPic"), 0);

    // Which page each label, check box, colour box and font button stands on.
    static const int kLabelPage[kChartLabels] = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0,
                                                 3, 2, 2, 2, 2, 2, 3, 3, 3, 3, 1, 3, 3, 3, 5, 5,
                                                 5, 5, 3, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 7, 7, 7};
    static const int kCheckPage[19] = {0, 0, 2, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6};
    static const int kColorPage[14] = {1, 2, 2, 3, 3, 3, 5, 5, 5, 5, 5, 5, 5, 5};
    static const int kFontPage[5] = {2, 3, 3, 5, 5};

    cdTypeList = std::make_unique<ui::ListBox>(page(0), QStringLiteral("cdTypeList"));
    cd3DSlider = std::make_unique<ui::ComboBox>(page(0), QStringLiteral("cd3DSlider"));

    for (int i = 0; i < 6; ++i)
        cdButt[std::size_t(i)] = std::make_unique<ui::CommandButton>(page(1), QStringLiteral("cdButt"), i);
    cdNameText = std::make_unique<ui::TextBox>(page(1), QStringLiteral("cdNameText"));
    cdArgCombo = std::make_unique<ui::ComboBox>(page(1), QStringLiteral("cdArgCombo"));
    cdValCombo = std::make_unique<ui::ComboBox>(page(1), QStringLiteral("cdValCombo"));
    cdOpCombo = std::make_unique<ui::ComboBox>(page(1), QStringLiteral("cdOpCombo"));
    cdColTranspCombo = std::make_unique<ui::ComboBox>(page(1), QStringLiteral("cdColTranspCombo"));
    for (int i = 0; i < 2; ++i)
        cdSpecPic[std::size_t(i)] = std::make_unique<ui::PictureBox>(page(1), QStringLiteral("cdSpecPic"), i);
    // Shape stands alone on panel 0, the three line settings share panel 1. Both panels take the
    // same place on the page and ShowTypePanels shows the one that fits the chart type.
    cdSpecCombo[0] = std::make_unique<ui::ComboBox>(cdSpecPic[0].get(), QStringLiteral("cdSpecCombo"), 0);
    for (int i = 1; i < 4; ++i)
        cdSpecCombo[std::size_t(i)] =
            std::make_unique<ui::ComboBox>(cdSpecPic[1].get(), QStringLiteral("cdSpecCombo"), i);
    NoDSPic = std::make_unique<ui::PictureBox>(page(1), QStringLiteral("NoDSPic"));

    cdLegPosCombo = std::make_unique<ui::ComboBox>(page(2), QStringLiteral("cdLegPosCombo"));
    cdBorderCombo0 = std::make_unique<ui::ComboBox>(page(2), QStringLiteral("cdBorderCombo"), 0);

    AxisTitleText = std::make_unique<ui::TextBox>(page(3), QStringLiteral("AxisTitleText"));
    axisFormatText = std::make_unique<ui::ComboBox>(page(3), QStringLiteral("axisFormatText"));
    axisAngleCombo = std::make_unique<ui::ComboBox>(page(3), QStringLiteral("axisAngleCombo"));
    cdMaxLenCombo = std::make_unique<ui::ComboBox>(page(3), QStringLiteral("cdMaxLenCombo"));

    LabelFormatCombo = std::make_unique<ui::ComboBox>(page(5), QStringLiteral("LabelFormatCombo"));
    PiePic = std::make_unique<ui::PictureBox>(page(5), QStringLiteral("PiePic"));
    pieLocationCombo = std::make_unique<ui::ComboBox>(PiePic.get(), QStringLiteral("pieLocationCombo"));
    PieBackCombo = std::make_unique<ui::ComboBox>(PiePic.get(), QStringLiteral("PieBackCombo"));
    PieFormatCombo = std::make_unique<ui::ComboBox>(PiePic.get(), QStringLiteral("PieFormatCombo"));
    for (int i = 0; i < 2; ++i)
        pieSlider[std::size_t(i)] =
            std::make_unique<ui::ComboBox>(PiePic.get(), QStringLiteral("pieSlider"), i);

    cdOrderCombo = std::make_unique<ui::ComboBox>(page(6), QStringLiteral("cdOrderCombo"));
    cdMaxValCombo = std::make_unique<ui::ComboBox>(page(6), QStringLiteral("cdMaxValCombo"));
    cdOtherText = std::make_unique<ui::TextBox>(page(6), QStringLiteral("cdOtherText"));

    for (int i = 0; i < 2; ++i) {
        cdDateCombo[std::size_t(i)] =
            std::make_unique<ui::ComboBox>(page(7), QStringLiteral("cdDateCombo"), i);
        cdDateOpt[std::size_t(i)] =
            std::make_unique<ui::OptionButton>(page(7), QStringLiteral("cdDateOpt"), i);
    }
    cdDateText0 = std::make_unique<ui::TextBox>(page(7), QStringLiteral("cdDateText"), 0);

    // The pie panel lies over the plot page: its controls stand on it.
    const auto onPie = [&](int p, bool pie) -> ui::Container* { return pie ? PiePic.get() : page(p); };
    // Boxes 14 to 17 are the pie's. As children of PiePic they appear and vanish with it, and
    // their places are counted from its corner.
    for (int i = 0; i < 19; ++i)
        cdCheck[std::size_t(i)] = std::make_unique<ui::CheckBox>(onPie(kCheckPage[i], i >= 14 && i <= 17),
                                                                 QStringLiteral("cdCheck"), i);
    for (int i = 0; i < 14; ++i)
        cdColPic[std::size_t(i)] =
            std::make_unique<ui::PictureBox>(onPie(kColorPage[i], i >= 12), QStringLiteral("cdColPic"), i);
    for (int i = 0; i < 5; ++i)
        cdFontButt[std::size_t(i)] =
            std::make_unique<ui::CommandButton>(onPie(kFontPage[i], i == 4), QStringLiteral("cdFontButt"), i);
    for (int i = 0; i < kChartLabels; ++i) {
        // Label 26 is the text shown for a data set without a source, 11 to 14 go with the shape
        // and line panels, and 33 and 35 to 41 with the pie. Label 34 is left out of the pie's
        // range because it names cdMaxLenCombo on the axis page.
        ui::Container* on = i == 26 ? static_cast<ui::Container*>(NoDSPic.get())
                            : i >= 11 && i <= 14
                                ? static_cast<ui::Container*>(cdSpecPic[i == 11 ? 0 : 1].get())
                                : onPie(kLabelPage[i], i >= 33 && i <= 41 && i != 34);
        cdLab[std::size_t(i)] = std::make_unique<ui::Label>(on, QStringLiteral("cdLab"), i);
    }
}

// The handlers hold references to the controls themselves, so a control must not be replaced by a
// new object once this has run.
void ChartSetupForm::WireControls()
{
    OkButt.Click = [this] { OkButt_Click(); };
    CancelButt.Click = [this] { CancelButt_Click(); };
    MainTab.Click = [this] { MainTab_Click(); };
    cdTypeList->Click = [this] { cdTypeList_Click(); };
    for (int i = 0; i < 6; ++i)
        cdButt[std::size_t(i)]->Click = [this, i] { cdButt_Click(i); };
    for (int i = 0; i < 19; ++i)
        cdCheck[std::size_t(i)]->Click = [this, i] { cdCheck_Click(i); };
    for (int i = 0; i < 14; ++i)
        cdColPic[std::size_t(i)]->Click = [this, i] { cdColPic_Click(i); };
    for (int i = 0; i < 5; ++i)
        cdFontButt[std::size_t(i)]->Click = [this, i] { cdFontButt_Click(i); };

    // For lists whose position is the stored value. The key is built at the click and not at the
    // wiring, so it follows CurDS. The bare key pointer stays valid because the callers pass
    // string literals.
    const auto position = [this](ui::ComboBox& combo, const char* key, int16_t stage, bool dataSet) {
        combo.Click = [this, &combo, key, stage, dataSet] {
            StoreNumber(dataSet ? DsKey(key) : QString::fromLatin1(key), combo.ListIndex());
            Redraw(stage);
        };
    };
    position(*cdOpCombo, "cd_ds_op", 3, true);
    position(*cdColTranspCombo, "cd_ds_transp", 6, true);
    position(*cdSpecCombo[0], "cd_ds_shape", 6, true);
    position(*cdSpecCombo[1], "cd_ds_line", 6, true);
    position(*cdSpecCombo[2], "cd_ds_linew", 6, true);
    position(*cdSpecCombo[3], "cd_ds_lines", 6, true);
    position(*cdLegPosCombo, "cd_legend_pos", 6, false);
    position(*PieBackCombo, "cd_pie_backstyle", 6, false);
    cdBorderCombo0->Click = [this] {
        StoreNumber(QStringLiteral("cd_legend_border"), cdBorderCombo0->ListIndex());
        Redraw(6);
    };
    pieLocationCombo->Click = [this] {
        StoreNumber(QStringLiteral("cd_pie_location"), pieLocationCombo->ListIndex());
        Redraw(6);
        // The box for "cd_pie_line" is enabled for the first two locations and not for the third.
        // LoadSettings applies the same rule after it has selected the stored location.
        cdCheck[16]->SetEnabled(pieLocationCombo->ListIndex() < 2);
    };
    // For lists whose entries are numbers, with or without a unit: the number itself is stored, so
    // the range or step of a list can change without giving stored charts another meaning.
    const auto number = [this](ui::ComboBox& combo, const char* key, int16_t stage, bool axis) {
        combo.Click = [this, &combo, key, stage, axis] {
            StoreNumber(axis ? AxisKey(key) : QString::fromLatin1(key), NumberOfEntry(combo));
            Redraw(stage);
        };
    };
    number(*cd3DSlider, "cd_3dval", 6, false);
    number(*pieSlider[0], "cd_pie_angle", 6, false);
    number(*pieSlider[1], "cd_pie_size", 6, false);
    number(*axisAngleCombo, "cd_axis_angle", 6, true);
    number(*cdMaxValCombo, "cd_maxval", 5, false);
    number(*cdMaxLenCombo, "cd_arglen", 5, false);
    number(*cdDateCombo[1], "cd_date_intervaln", 5, false);
    // Boxes that also take typed text store it at every keystroke.
    const auto typed = [this](ui::ComboBox& combo, const char* key, bool axis) {
        // Picking an entry and typing both end here and store the whole text. The axis key is
        // built at that moment, so it follows the axis page on view.
        const auto store = [this, &combo, key, axis] {
            Store(axis ? AxisKey(key) : QString::fromLatin1(key), combo.Text());
            Redraw(6);
        };
        combo.Click = store;
        combo.Change = store;
    };
    typed(*axisFormatText, "cd_axis_format", true);
    typed(*LabelFormatCombo, "cd_label_format", false);
    typed(*PieFormatCombo, "cd_pie_format", false);
    AxisTitleText->Change = [this] {
        Store(AxisKey("cd_axis_title"), AxisTitleText->Text());
        Redraw(6);
    };
    cdNameText->Change = [this] {
        Store(DsKey("cd_ds_name"), cdNameText->Text());
        Redraw(6);
        // The order list starts with two fixed entries, so data set 0 is entry 2. The count is
        // checked because the list can still be empty: Init calls SetCurDS, which sets this name,
        // before FillOrderCombo.
        const int entry = 2 + CurDS;
        if (entry < cdOrderCombo->ListCount())
            cdOrderCombo->SetList(entry, GetText(3410, 2) + QLatin1Char(' ') + cdNameText->Text());
    };
    cdArgCombo->Click = [this] {
        const int i = cdArgCombo->ListIndex();
        // Without a selection the stored field is kept.
        if (i < 0)
            return;
        // The entry's item data is stored and not its position, since the list depends on the form
        // the data set uses.
        StoreNumber(DsKey("cd_ds_arg"), cdArgCombo->ItemData(i));
        // Selecting an entry while a chart is being loaded comes here too; the check keeps Init
        // from putting the question to the user.
        if (!Filling)
            AskDateQuestion();
        Redraw(3);
    };
    cdValCombo->Click = [this] {
        const int i = cdValCombo->ListIndex();
        if (i < 0)
            return;
        StoreNumber(DsKey("cd_ds_val"), cdValCombo->ItemData(i));
        Redraw(3);
    };
    cdOrderCombo->Click = [this] {
        // The two fixed entries become -2 and -1, and the data sets count from 0: picking the
        // third entry stores 0, the first data set. FillOrderCombo adds the 2 again.
        StoreNumber(QStringLiteral("cd_order"), cdOrderCombo->ListIndex() - 2);
        Redraw(4);
    };
    cdOtherText->Change = [this] {
        Store(QStringLiteral("cd_other"), cdOtherText->Text());
        Redraw(5);
    };
    cdDateCombo[0]->Click = [this] {
        const int k = cdDateCombo[0]->ListIndex();
        StoreNumber(QStringLiteral("cd_date_interval"), k);
        // The first three intervals bring a date format with them. The fourth leaves the format as
        // the user has it, and so does loading a chart, where the stored format must not be
        // replaced by the preset.
        if (!Filling && k >= 0 && k <= 2) {
            static const char* const kPresets[3] = {"yyyy-mm-dd", "mmm, yyyy", " yyyy"};
            // The text box's own handler still stores the new format, but its Redraw returns at
            // once, so the preview is drawn a single time below. Resetting to false is right
            // because this branch is entered only with Filling off.
            Filling = true;
            cdDateText0->SetText(QString::fromLatin1(kPresets[k]));
            Filling = false;
        }
        Redraw(3);
    };
    for (int i = 0; i < 2; ++i)
        cdDateOpt[std::size_t(i)]->Click = [this, i] {
            // A button that has been switched off must not write its number over that of the
            // chosen one.
            if (!cdDateOpt[std::size_t(i)]->Value())
                return;
            StoreNumber(QStringLiteral("cd_date_user"), i);
            // The list of interval counts belongs to the first option and is disabled under the
            // second.
            cdDateCombo[1]->SetEnabled(i == 0);
        };
    cdDateText0->Change = [this] {
        Store(QStringLiteral("cd_date_format"), cdDateText0->Text());
        Redraw(3);
    };
}

void ChartSetupForm::PlaceLabel(int i, double left, double top, double width)
{
    // With 45 above and a height of 255 the label ends 15 above the bottom of a 315 high field,
    // which brings its text level with the field's. PlaceCheck uses 30 and so stands exactly in
    // the middle.
    cdLab[std::size_t(i)]->Move(left, top + 45, width, 255);
}

void ChartSetupForm::PlaceCheck(int i, double left, double top, double width)
{
    cdCheck[std::size_t(i)]->Move(left, top + 30, width, 255);
}

void ChartSetupForm::PlaceColor(int i, double left, double top)
{
    cdColPic[std::size_t(i)]->Move(left, top, 735, kRowHeight);
}

// The window, its buttons and the data-set buttons.
void ChartSetupForm::SetCaptions()
{
    SetCaption(GetText(3385, 0));
    OkButt.SetCaption(GetText(3, 0));
    CancelButt.SetCaption(GetText(4, 0));
    HelpButt.SetCaption(GetText(5, 0));
    cdButt[2]->SetCaption(GetText(3387, 0));
    cdButt[3]->SetCaption(GetText(3387, 1));
    cdButt[0]->SetCaption(QStringLiteral("<"));
    cdButt[1]->SetCaption(QStringLiteral(">"));
}

// The window, its buttons, the tab strip and the pages in its client area.
void ChartSetupForm::PlacePages()
{
    // Comes before the measuring below, as the thickness of the window frame depends on the border
    // style.
    SetBorderStyle(ui::vbFixedDialog);
    // Move sets the outer size while the layout is given for the inside. The difference between
    // the two is the frame, which is added so that the inside comes out at 10920 by 5745.
    const double frameWidth = Width() - ScaleWidth(), frameHeight = Height() - ScaleHeight();
    Move(0, 0, kClientWidth + std::max(0.0, frameWidth), kClientHeight + std::max(0.0, frameHeight));
    OkButt.SetDefault(true);
    CancelButt.SetCancel(true);
    HelpButt.Move(120, kButtonTop, kButtonWidth, kButtonHeight);
    OkButt.Move(8280, kButtonTop, kButtonWidth, kButtonHeight);
    CancelButt.Move(9600, kButtonTop, kButtonWidth, kButtonHeight);
    MainTab.Move(kTabLeft, kTabTop, kTabWidth, kTabHeight);
    for (auto& frame : cdFrame) {
        frame->Move(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        frame->SetBorderStyle(0);
        PrepareControlBackground(*frame);
        // All pages start hidden; MainTab_Click shows the one that belongs to the selected tab.
        frame->SetVisible(false);
    }
}

// Three lists are left out on purpose of this style: axisFormatText, LabelFormatCombo and
// PieFormatCombo take typed text as well, which a plain drop-down list would not allow.
void ChartSetupForm::SetListStyles()
{
    for (auto* c :
         {cd3DSlider.get(), cdArgCombo.get(), cdValCombo.get(), cdOpCombo.get(), cdColTranspCombo.get(),
          cdLegPosCombo.get(), cdBorderCombo0.get(), axisAngleCombo.get(), cdMaxLenCombo.get(),
          pieLocationCombo.get(), PieBackCombo.get(), cdOrderCombo.get(), cdMaxValCombo.get(),
          pieSlider[0].get(), pieSlider[1].get(), cdDateCombo[0].get(), cdDateCombo[1].get()})
        c->SetStyle(ui::vbComboDropdownList);
    for (auto& c : cdSpecCombo)
        c->SetStyle(ui::vbComboDropdownList);
}

void ChartSetupForm::LayOutTypePage()
{
    cdTypeList->Move(120, 120, 2940, 3600);
    PlaceCheck(0, 3240, Row(0), 2200);
    cd3DSlider->Move(3240, Row(1), 1400, kRowHeight);
    PlaceCheck(1, 3240, Row(3), 2200);
}

void ChartSetupForm::LayOutDataSetPage()
{
    cdButt[0]->Move(120, Row(0), 420, kRowHeight);
    cdLab[2]->SetAlignment(2);
    PlaceLabel(2, 570, Row(0), 780);
    cdButt[1]->Move(1380, Row(0), 420, kRowHeight);
    cdButt[2]->Move(1920, Row(0), 1500, kRowHeight);
    cdButt[3]->Move(3540, Row(0), 1500, kRowHeight);
    PlaceLabel(3, 120, Row(1), kLabelWidth);
    PlaceField(*cdNameText, Row(1));
    PlaceLabel(4, 120, Row(2), kLabelWidth);
    PlaceField(*cdButt[4], Row(2));
    PlaceLabel(5, 120, Row(3), kLabelWidth);
    PlaceField(*cdButt[5], Row(3));
    PlaceLabel(6, 120, Row(4), kLabelWidth);
    PlaceField(*cdArgCombo, Row(4));
    PlaceLabel(7, 120, Row(5), kLabelWidth);
    PlaceField(*cdValCombo, Row(5));
    PlaceLabel(8, 120, Row(6), kLabelWidth);
    PlaceField(*cdOpCombo, Row(6));
    PlaceLabel(9, 120, Row(7), kLabelWidth);
    PlaceColor(0, kFieldLeft, Row(7));
    PlaceLabel(10, 2520, Row(7), 1300);
    cdColTranspCombo->Move(3840, Row(7), 1200, kRowHeight);
    // Both panels lie on rows 8 to 10, one over the other; at most one is visible at a time.
    for (int i = 0; i < 2; ++i) {
        ui::PictureBox& pic = *cdSpecPic[std::size_t(i)];
        pic.Move(0, Row(8), 5100, 3 * kRowStep);
        pic.SetBorderStyle(0);
        PrepareControlBackground(pic);
    }
    // Tops on the panels count from the panel's own corner, so its first row is 0 and not Row(0).
    PlaceLabel(11, 120, 0, kLabelWidth);
    cdSpecCombo[0]->Move(kFieldLeft, 0, kFieldWidth, kRowHeight);
    for (int i = 1; i < 4; ++i) {
        PlaceLabel(11 + i, 120, (i - 1) * kRowStep, kLabelWidth);
        cdSpecCombo[std::size_t(i)]->Move(kFieldLeft, (i - 1) * kRowStep, kFieldWidth, kRowHeight);
    }
    // Covers the page from the argument field down and leaves the source and filter buttons free.
    // Its top is 1680 - 60 = 1620, just below the filter button, which ends at 1290 + 315 = 1605.
    NoDSPic->Move(0, Row(4) - 60, 5100, kPageHeight - Row(4));
    NoDSPic->SetBorderStyle(0);
    NoDSPic->SetBackColor(cdFrame[0]->BackColor());
    cdLab[26]->SetWordWrap(true);
    cdLab[26]->Move(120, 300, 4800, 900);
    NoDSPic->SetVisible(false);
}

void ChartSetupForm::LayOutLegendPage()
{
    PlaceCheck(2, 120, Row(0), 4000);
    PlaceLabel(17, 120, Row(1), kLabelWidth);
    PlaceField(*cdLegPosCombo, Row(1));
    PlaceLabel(18, 120, Row(2), kLabelWidth);
    PlaceField(*cdFontButt[0], Row(2));
    PlaceLabel(19, 120, Row(3), kLabelWidth);
    PlaceColor(1, kFieldLeft, Row(3));
    PlaceLabel(20, 120, Row(4), kLabelWidth);
    PlaceColor(2, kFieldLeft, Row(4));
    PlaceLabel(21, 120, Row(5), kLabelWidth);
    PlaceField(*cdBorderCombo0, Row(5));
}

// The axis page serves both axes.
void ChartSetupForm::LayOutAxisPage()
{
    PlaceCheck(4, 120, Row(0), 2400);
    PlaceCheck(3, 2640, Row(0), 2400);
    PlaceCheck(5, 120, Row(1), 2400);
    PlaceCheck(6, 2640, Row(1), 2400);
    PlaceLabel(22, 120, Row(2), kLabelWidth);
    PlaceField(*cdFontButt[1], Row(2));
    PlaceLabel(29, 120, Row(3), kLabelWidth);
    PlaceField(*axisAngleCombo, Row(3));
    PlaceLabel(27, 120, Row(4), kLabelWidth);
    PlaceColor(4, kFieldLeft, Row(4));
    PlaceLabel(25, 120, Row(5), kLabelWidth);
    PlaceColor(3, kFieldLeft, Row(5));
    PlaceLabel(24, 120, Row(6), kLabelWidth);
    PlaceField(*AxisTitleText, Row(6));
    PlaceLabel(23, 120, Row(7), kLabelWidth);
    PlaceField(*cdFontButt[2], Row(7));
    PlaceLabel(28, 120, Row(8), kLabelWidth);
    PlaceColor(5, kFieldLeft, Row(8));
    // Row 9 is used twice: the value format is for the y axis, the greatest text length placed
    // below for the x axis. MainTab_Click shows one pair and hides the other.
    PlaceLabel(16, 120, Row(9), kLabelWidth);
    PlaceField(*axisFormatText, Row(9));
    PlaceLabel(34, 120, Row(9), kLabelWidth);
    PlaceField(*cdMaxLenCombo, Row(9));
}

// The plot area and data labels, and the pie.
void ChartSetupForm::LayOutPlotAndPiePages()
{
    // The boxes in the order of the rows, chosen so that each stands beside its own colour: box 10
    // ("cd_plot_back") beside colour 6 ("cd_plot_backc"), and box 11 ("cd_plot_vgrid") beside
    // colour 10 ("cd_plot_vgridc").
    static const int kPlotChecks[5] = {10, 7, 8, 9, 11};
    for (int r = 0; r < 5; ++r) {
        PlaceCheck(kPlotChecks[r], 120, Row(r), 2400);
        PlaceColor(6 + r, 2640, Row(r));
    }
    PlaceCheck(12, 120, Row(5), 2400);
    PlaceCheck(13, 2640, Row(5), 2400);
    PlaceLabel(30, 120, Row(6), kLabelWidth);
    PlaceField(*LabelFormatCombo, Row(6));
    PlaceLabel(31, 120, Row(7), kLabelWidth);
    PlaceField(*cdFontButt[3], Row(7));
    PlaceLabel(32, 120, Row(8), kLabelWidth);
    PlaceColor(11, kFieldLeft, Row(8));
    // The pie panel uses the same rows as the plot settings and covers them when it is shown. Its
    // width of 5300 reaches past the rightmost of them, which ends at 5040.
    PiePic->Move(0, 0, 5300, kPageHeight);
    PiePic->SetBorderStyle(0);
    PrepareControlBackground(*PiePic);
    PlaceCheck(14, 120, Row(0), 2400);
    PlaceCheck(15, 2640, Row(0), 2400);
    PlaceCheck(16, 120, Row(1), 2400);
    PlaceCheck(17, 2640, Row(1), 2400);
    PlaceLabel(33, 120, Row(2), kLabelWidth);
    PlaceField(*pieLocationCombo, Row(2));
    PlaceLabel(35, 120, Row(3), kLabelWidth);
    PlaceField(*PieBackCombo, Row(3));
    PlaceLabel(36, 120, Row(4), kLabelWidth);
    PlaceField(*pieSlider[0], Row(4));
    PlaceLabel(37, 120, Row(5), kLabelWidth);
    PlaceField(*pieSlider[1], Row(5));
    PlaceLabel(38, 120, Row(6), kLabelWidth);
    PlaceField(*PieFormatCombo, Row(6));
    PlaceLabel(39, 120, Row(7), kLabelWidth);
    PlaceField(*cdFontButt[4], Row(7));
    PlaceLabel(40, 120, Row(8), kLabelWidth);
    PlaceColor(12, kFieldLeft, Row(8));
    PlaceLabel(41, 120, Row(9), kLabelWidth);
    PlaceColor(13, kFieldLeft, Row(9));
    PiePic->SetVisible(false);
}

// Order and value count.
void ChartSetupForm::LayOutOrderPage()
{
    PlaceLabel(42, 120, Row(0), kLabelWidth);
    PlaceField(*cdOrderCombo, Row(0));
    PlaceCheck(18, kFieldLeft, Row(1), kFieldWidth);
    PlaceLabel(43, 120, Row(2), kLabelWidth);
    PlaceField(*cdMaxValCombo, Row(2));
    PlaceLabel(44, 120, Row(3), kLabelWidth);
    PlaceField(*cdOtherText, Row(3));
}

void ChartSetupForm::LayOutDatesPage()
{
    PlaceLabel(45, 120, Row(0), kLabelWidth);
    PlaceField(*cdDateCombo[0], Row(0));
    cdDateOpt[0]->Move(120, Row(1) + 30, 4900, 255);
    // Indented by 300 under its option button and narrower by as much, so it ends at 420 + 1260 =
    // 1680 like the other labels.
    PlaceLabel(46, 420, Row(2), kLabelWidth - 300);
    PlaceField(*cdDateCombo[1], Row(2));
    cdDateOpt[1]->Move(120, Row(3) + 30, 4900, 255);
    PlaceLabel(47, 120, Row(4), kLabelWidth);
    PlaceField(*cdDateText0, Row(4));
}

// The preview and its message panel, over the right part of every page.
void ChartSetupForm::LayOutPreview()
{
    cdPic1->Move(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    cdPic1->SetBorderStyle(0);
    cdPic1->SetBackColor(draw::RGB(255, 255, 225));
    cdPicLab->SetWordWrap(true);
    cdPicLab->Move(60, 30, kPanelWidth - 120, kPanelHeight - 60);
    cdPic1->SetVisible(false);
    // A starting place. Redraw moves the picture up when there is no message and below the panel
    // when there is one.
    cdPic0->Move(kPanelLeft, 1200, kPanelWidth, 3705);
    cdPic0->SetBorderStyle(0);
}

void ChartSetupForm::FillLists()
{
    // Adds the texts first to last, both included. Where a list is stored by position, the order
    // of the text group is also the meaning of the stored numbers: exchanging two texts would
    // change existing charts.
    const auto texts = [](ui::ComboBox& combo, int group, int first, int last, bool breaks) {
        combo.Clear();
        for (int i = first; i <= last; ++i) {
            QString t = GetText(group, i);
            if (breaks)
                t.replace(QLatin1String("[*]"), QLatin1String("[br]"));
            combo.AddItem(t);
        }
    };
    texts(*cdOpCombo, 3330, 0, 3, false);
    texts(*cdLegPosCombo, 3425, 0, 3, false);
    texts(*cdBorderCombo0, 3427, 0, 3, false);
    texts(*cdSpecCombo[0], 3340, 0, 9, false);
    texts(*cdSpecCombo[3], 3345, 0, 4, false);
    texts(*cdColTranspCombo, 3350, 0, 10, false);
    texts(*LabelFormatCombo, 3360, 0, 10, false);
    texts(*PieFormatCombo, 3360, 11, 14, true);
    texts(*axisFormatText, 3360, 0, 3, true);
    const QString degrees = QLatin1Char(' ') + GetText(3370, 0);
    FillNumberCombo(*cd3DSlider, 0, 20, 2, QStringLiteral("%"));
    FillNumberCombo(*pieSlider[0], 0, 85, 5, degrees);
    FillNumberCombo(*pieSlider[1], 20, 80, 5, QStringLiteral("%"));
    FillNumberCombo(*axisAngleCombo, 0, 90, 15, degrees);
    FillNumberCombo(*cdMaxValCombo, 1, 40, 1, QString());
    FillNumberCombo(*cdMaxLenCombo, 3, 30, 1, QLatin1Char(' ') + GetText(3385, 2));
    FillNumberCombo(*cdDateCombo[1], 1, 40, 1, QString());
    texts(*pieLocationCombo, 3390, 0, 2, false);
    texts(*PieBackCombo, 3395, 0, 4, false);
    texts(*cdSpecCombo[1], 3405, 0, 3, false);
    texts(*cdDateCombo[0], 3415, 0, 3, false);
    // The line width is stored by position, so the entry "1" stands for the stored value 0 and "5"
    // for 4.
    for (int i = 1; i <= 5; ++i)
        cdSpecCombo[2]->AddItem(QString::number(i));
}

// The option buttons and check boxes take their container's colours with their texts.
void ChartSetupForm::SetControlTexts()
{
    for (int i = 0; i < 2; ++i)
        ApplyControlColors(*cdDateOpt[std::size_t(i)], GetText(3325, i));
    for (int i = 0; i < 19; ++i)
        ApplyControlColors(*cdCheck[std::size_t(i)], GetText(3375, i));
    for (int i = 0; i < kChartLabels; ++i)
        cdLab[std::size_t(i)]->SetCaption(GetText(3380, i));
}

// PlacePages has to run before the pages are laid out, because LayOutDataSetPage copies the back
// colour of a page it has prepared. Init has set Filling by the time it loads the window, so no
// handler draws a preview of a half-filled form.
void ChartSetupForm::Form_Load()
{
    SetCaptions();
    PlacePages();
    SetListStyles();
    LayOutTypePage();
    LayOutDataSetPage();
    LayOutLegendPage();
    LayOutAxisPage();
    LayOutPlotAndPiePages();
    LayOutOrderPage();
    LayOutDatesPage();
    LayOutPreview();
    FillLists();
    SetControlTexts();
    // The preview and its message panel lie over the pages.
    cdPic1->ZOrder(0);
    cdPic0->ZOrder(0);
}

void ChartSetupForm::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Just the window's own close box is turned into a cancel. Other ways of unloading go through.
    if (unloadMode != ui::vbFormControlMenu)
        return;
    // The unload is refused and the form hidden instead, because EditChartSettings reads the tag
    // and ChartPars after the modal Show returns.
    cancel = 1;
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

// Uses the data set selected at this moment: "cd_ds_col" with CurDS 2 becomes "cd_ds_col2". CurDS
// has to be changed before the controls are filled, or their handlers store under the former data
// set.
QString ChartSetupForm::DsKey(const char* stem) const
{
    return QLatin1String(stem) + QString::number(CurDS);
}

// "cd_axis_font" becomes "cd_axis_fontx" or "cd_axis_fonty". It makes sense only while an axis
// page is on view; on the others AxisSuffix is empty.
QString ChartSetupForm::AxisKey(const char* stem) const
{
    return QLatin1String(stem) + AxisSuffix;
}

// Changes the form's own copy. The caller's text stays as it was until EditChartSettings copies
// the result back.
void ChartSetupForm::Store(const QString& key, const QString& value)
{
    SetPar(ChartPars, key, value);
}

void ChartSetupForm::StoreNumber(const QString& key, int32_t value)
{
    Store(key, QString::number(value));
}

// Shows the colour and keeps it as the starting colour for the next choice. It does not store it;
// that is up to the caller.
void ChartSetupForm::ShowColor(int index, int32_t color)
{
    m_boxColor[std::size_t(index)] = color;
    DrawColorButton(*cdColPic[std::size_t(index)], color, true);
}

// Reads the font from ChartPars, so a newly chosen one has to be stored before this is called.
void ChartSetupForm::ShowFont(int index, const QString& key)
{
    cdFontButt[std::size_t(index)]->SetCaption(FontDisplayText(TextToFont(GetPar(ChartPars, key)), true));
}

namespace {

// Turns a table entry into the key it stands for: "+cd_axis_tick" with axis "x" gives
// "cd_axis_tickx", "#cd_ds_col" with data set 2 gives "cd_ds_col2", and "cd_3d" stays as it is.
QString KeyOf(const char* stem, const QString& axis, int16_t dataSet)
{
    if (stem[0] == '+')
        return QLatin1String(stem + 1) + axis;
    if (stem[0] == '#')
        return QLatin1String(stem + 1) + QString::number(dataSet);
    return QLatin1String(stem);
}

}  // namespace

void ChartSetupForm::FillTypeList()
{
    const int32_t type = GetParLong(ChartPars, QStringLiteral("cd_type"));
    cdTypeList->Clear();
    for (int i = 0; i <= 8; ++i) {
        const QString t = GetText(3310, i);
        // The first two characters of each text are the type number, the rest is the name shown. A
        // text starting with "04" is entered as type 4, so the list may show the types in another
        // order than their numbers.
        cdTypeList->AddItem(SafeRight(t, t.size() - 2));
        const int32_t number = int32_t(std::lround(ValD(SafeLeft(t, 2))));
        cdTypeList->SetItemData(cdTypeList->NewIndex(), number);
        if (number == type)
            cdTypeList->SetListIndex(i);
    }
}

void ChartSetupForm::LoadSettings()
{
    const auto num = [this](const char* key) { return GetParLong(ChartPars, QString::fromLatin1(key)); };
    const auto text = [this](const char* key) { return GetPar(ChartPars, QString::fromLatin1(key)); };
    // Uses the table key as it stands, so it works just for entries without a mark. The axis boxes
    // 3 to 6 are therefore missing below, and so are the colours and fonts of the axes and data
    // sets; MainTab_Click and SetCurDS load those.
    const auto flag = [&](int i) { SetCheck(*cdCheck[std::size_t(i)], num(kFlags[i].Key)); };
    const auto colour = [&](int i) { ShowColor(i, num(kColorKeys[i])); };
    const auto font = [&](int i) { ShowFont(i, QString::fromLatin1(kFontKeys[i])); };
    SelectComboNumber(*cdMaxValCombo, num("cd_maxval"));
    SelectComboNumber(*cdMaxLenCombo, num("cd_arglen"));
    SelectComboNumber(*cdDateCombo[1], num("cd_date_intervaln"));
    SelectPosition(*cdDateCombo[0], num("cd_date_interval"));
    cdDateText0->SetText(text("cd_date_format"));
    const int32_t user = num("cd_date_user");
    if (user == 0 || user == 1)
        cdDateOpt[std::size_t(user)]->SetValue(true);
    FillTypeList();
    // Called here as well because the click handler does it only when the list held the stored
    // type.
    ShowTypePanels(num("cd_type"));
    flag(0);
    cd3DSlider->SetEnabled(cdCheck[0]->Value() == 1);
    flag(1);
    flag(18);
    flag(2);
    SelectPosition(*cdLegPosCombo, num("cd_legend_pos"));
    font(0);
    colour(1);
    colour(2);
    SelectPosition(*cdBorderCombo0, num("cd_legend_border"));
    for (int i : {10, 8, 9, 11, 7, 14})
        flag(i);
    for (int i : {6, 8, 9, 10, 7, 12, 13})
        colour(i);
    font(4);
    LabelFormatCombo->SetText(text("cd_label_format"));
    colour(11);
    font(3);
    flag(12);
    flag(13);
    SelectComboNumber(*pieSlider[0], num("cd_pie_angle"));
    SelectComboNumber(*pieSlider[1], num("cd_pie_size"));
    flag(15);
    flag(16);
    // The solid-labels box stands for the key stored files hold.
    flag(17);
    PieFormatCombo->SetText(text("cd_pie_format"));
    SelectComboNumber(*cd3DSlider, num("cd_3dval"));
    SelectPosition(*pieLocationCombo, num("cd_pie_location"));
    cdCheck[16]->SetEnabled(pieLocationCombo->ListIndex() < 2);
    SelectPosition(*PieBackCombo, num("cd_pie_backstyle"));
    cdOtherText->SetText(text("cd_other"));
}

// Prepares the form for one use: it takes the settings, adds defaults, loads the controls and
// draws once. It has to be called before Show. dataFromRun makes the preview use sample data in
// place of the chart's records.
void ChartSetupForm::Init(const QString& settings, bool dataFromRun)
{
    ChartPars = settings;
    DataFromRun = dataFromRun;
    // The form is kept between uses, so the preview data of the previous chart has to be dropped
    // here.
    PreviewState = ChartState{};
    PreviewState.Stage = -1;
    // While this is set the handlers still store what the controls receive, but Redraw draws
    // nothing. Without it each control filled below would compute and draw the chart anew.
    Filling = true;
    // Asked before the defaults are written, since afterwards the text holds "cd_" keys and no
    // longer reads as new. The answer is needed again at the end.
    const bool isNew = IsNewChart(ChartPars);
    if (isNew)
        WriteNewChartDefaults(ChartPars);
    // The controls are laid out and the lists filled the first time only; later uses find them
    // ready.
    if (!IsLoaded())
        Load();
    LoadSettings();
    CurDS = 0;
    SetCurDS();
    FillOrderCombo();
    // The tabs may still be those of another chart when no type entry matched.
    if (MainTab.Count() == 0)
        UpdateMainTab();
    // Sends the tab strip to the back; it fills the same area as the pages and would otherwise lie
    // over them.
    MainTab.ZOrder(1);
    Filling = false;
    Redraw(6);
    if (isNew)
        ChooseSource();
}

// Shape belongs to types 0, 1, 7 and 8, the line settings to type 2, and the pie panel to type 4;
// types 3, 5 and 6 get no extra panel. The date box is hidden for types 1 and 4, which
// UpdateMainTab takes into account, so this has to run first.
void ChartSetupForm::ShowTypePanels(int32_t type)
{
    cdSpecPic[0]->SetVisible(type == 0 || type == 1 || type == 7 || type == 8);
    cdSpecPic[1]->SetVisible(type == 2);
    cdCheck[1]->SetVisible(type != 1 && type != 4);
    PiePic->SetVisible(type == 4);
    if (type == 4)
        PiePic->ZOrder(0);
}

void ChartSetupForm::UpdateMainTab()
{
    const int32_t type = GetParLong(ChartPars, QStringLiteral("cd_type"));
    const QString signature = QString::number(type) + QLatin1Char('-') +
                              QString::number(GetParLong(ChartPars, QStringLiteral("cd_date"))) +
                              (cdCheck[1]->Visible() ? QStringLiteral("True") : QStringLiteral("False"));
    // The tag holds what the tabs were built for, such as "4-0False" for type 4 without dates.
    // When nothing of it has changed, the strip is left alone and the user stays on the selected
    // tab.
    if (signature == MainTab.Tag())
        return;
    MainTab.Clear();
    // The page number goes into the tab's key, as in "cdop6", and MainTab_Click gets it back with
    // KeyToId. Captions are counted separately because a page can carry different ones: page 5 is
    // item 6 for a pie and item 5 otherwise.
    std::vector<std::pair<int, int>> tabs;  // page and caption item
    // A pie has no legend or axis tabs. A chart by dates gets page 7 in the place where the others
    // have the order page 6.
    if (type == 4)
        tabs = {{0, 0}, {1, 7}, {6, 8}, {5, 6}};
    else if (IsDateChart(ChartPars))
        tabs = {{0, 0}, {1, 1}, {7, 9}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    else
        tabs = {{0, 0}, {1, 1}, {6, 8}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    for (const auto& [page, item] : tabs)
        MainTab.Add(0, QStringLiteral("cdop") + QString::number(page), GetText(3300, item));
    MainTab.SetTag(signature);
    MainTab.SetSelectedItem(1);
    // Selecting the tab that already was the first shows no page of itself.
    MainTab_Click();
}

void ChartSetupForm::MainTab_Click()
{
    const int selected = MainTab.SelectedItem();
    // Nothing is selected while the strip is empty or being rebuilt, and there is no key to read
    // then.
    if (selected < 1)
        return;
    const int p = KeyToId(MainTab.Key(selected));
    for (int i = 0; i < 8; ++i)
        cdFrame[std::size_t(i)]->SetVisible(i == p || (p == 4 && i == 3));
    // The loop has just shown the empty frame 4 for the y axis; it is hidden again so that frame 3
    // can be seen.
    cdFrame[4]->SetVisible(false);
    // Has to be set before the axis controls are filled. Their handlers store under AxisKey, so
    // with the former suffix the values of one axis would be written over those of the other.
    AxisSuffix = p == 3 ? QStringLiteral("x") : p == 4 ? QStringLiteral("y") : QString();
    if (AxisSuffix.isEmpty())
        return;
    const auto num = [this](const char* stem) { return GetParLong(ChartPars, AxisKey(stem)); };
    ShowFont(1, AxisKey("cd_axis_font"));
    ShowFont(2, AxisKey("cd_axis_tfont"));
    AxisTitleText->SetText(GetPar(ChartPars, AxisKey("cd_axis_title")));
    axisFormatText->SetText(GetPar(ChartPars, AxisKey("cd_axis_format")));
    ShowColor(3, num("cd_axis_col2"));
    ShowColor(4, num("cd_axis_col"));
    ShowColor(5, num("cd_axis_tcol"));
    SetCheck(*cdCheck[4], num("cd_axis_val"));
    SetCheck(*cdCheck[3], num("cd_axis_tick"));
    SetCheck(*cdCheck[5], num("cd_axis_draw"));
    SetCheck(*cdCheck[6], num("cd_axis_bold"));
    const bool y = p == 4;
    // The two pairs share one row: the y axis shows the value format, the x axis the greatest text
    // length.
    cdLab[16]->SetVisible(y);
    axisFormatText->SetVisible(y);
    cdMaxLenCombo->SetVisible(!y);
    cdLab[34]->SetVisible(!y);
    SelectComboNumber(*axisAngleCombo, num("cd_axis_angle"));
}

// Shows the data set CurDS; callers set CurDS first and make sure that it is below "cd_ds_n".
// Besides the values it sets the counter text, which counts from 1, and the two step buttons.
void ChartSetupForm::SetCurDS()
{
    const int32_t n = GetParLong(ChartPars, QStringLiteral("cd_ds_n"));
    const auto num = [this](const char* stem) { return GetParLong(ChartPars, DsKey(stem)); };
    cdLab[2]->SetCaption(QString::number(CurDS + 1) + QLatin1Char('/') + QString::number(n));
    cdButt[0]->SetEnabled(CurDS >= 1);
    cdButt[1]->SetEnabled(CurDS < n - 1);
    cdNameText->SetText(GetPar(ChartPars, DsKey("cd_ds_name")));
    ShowColor(0, num("cd_ds_col"));
    SelectPosition(*cdOpCombo, num("cd_ds_op"));
    const QString source = GetPar(ChartPars, DsKey("cd_ds_src"));
    cdButt[4]->SetCaption(DescribeParamValue(DT_RECORD_SOURCE_VAR, source));
    SelectPosition(*cdSpecCombo[0], num("cd_ds_shape"));
    SelectPosition(*cdSpecCombo[1], num("cd_ds_line"));
    SelectPosition(*cdSpecCombo[2], num("cd_ds_linew"));
    SelectPosition(*cdSpecCombo[3], num("cd_ds_lines"));
    SelectPosition(*cdColTranspCombo, num("cd_ds_transp"));
    const int32_t form = num("cd_ds_form");
    if (GetParLong(ChartPars, DsKey("cd_ds_src")) == 0 || GetFormIndex(form) < 0) {
        NoDSPic->SetVisible(true);
        NoDSPic->ZOrder(0);
        cdButt[4]->SetCaption(QStringLiteral("???"));
    } else {
        NoDSPic->SetVisible(false);
        cdArgCombo->Clear();
        FillElementList(*cdArgCombo, form, true, false, num("cd_ds_arg"), false, false);
        // When the stored field is not among the form's entries, the first is taken, and its click
        // handler stores it as the new argument.
        if (cdArgCombo->ListIndex() < 0 && cdArgCombo->ListCount() > 0)
            cdArgCombo->SetListIndex(0);
        cdValCombo->Clear();
        FillElementList(*cdValCombo, form, true, false, num("cd_ds_val"), true, false);
        // The count entry comes first; the fields were inserted before kept entries.
        cdValCombo->AddItem(GetText(3320, 0), 0);
        // Item data 0 marks the count entry. It is also what gets selected when the stored value
        // field is not in the list.
        cdValCombo->SetItemData(0, 0);
        if (cdValCombo->ListIndex() < 0)
            cdValCombo->SetListIndex(0);
    }
    SetFilterCaption();
}

// Has to run again whenever the number of data sets changes. The third entry on are the data sets
// by name, and cdNameText's handler keeps the current one up to date between calls.
void ChartSetupForm::FillOrderCombo()
{
    const int32_t n = GetParLong(ChartPars, QStringLiteral("cd_ds_n"));
    const int32_t order = GetParLong(ChartPars, QStringLiteral("cd_order"));
    cdOrderCombo->Clear();
    cdOrderCombo->AddItem(GetText(3410, 0));
    cdOrderCombo->AddItem(GetText(3410, 1));
    for (int32_t k = 0; k < n && k < kMaxChartSeries; ++k)
        cdOrderCombo->AddItem(GetText(3410, 2) + QLatin1Char(' ') +
                              GetPar(ChartPars, QStringLiteral("cd_ds_name") + QString::number(k)));
    // An order by no present data set reads as the order of appearance.
    const int position = order >= -2 && order + 2 < cdOrderCombo->ListCount() ? order + 2 : 0;
    // With three data sets the list has five entries: order 1 selects position 3, while order 3
    // would need position 5 and falls back to 0, which the click handler then stores as -2.
    cdOrderCombo->SetListIndex(position);
}

void ChartSetupForm::SetFilterCaption()
{
    const QString filter = GetPar(ChartPars, DsKey("cd_ds_filter"));
    const RuleSet rules = ConditionsFromString(filter, false);
    // The filter is described from a rule count of 2 up; below that the button shows the general
    // text.
    cdButt[5]->SetCaption(rules.Count >= 2 ? DescribeParamValue(DT_CONDITIONS_PLAIN, filter)
                                           : GetText(3400, 0));
}

// Brings the preview up to date from the given stage. Callers pass 0 for another type, source or
// set of data sets, 2 for the filter, 3 for fields and dates, 4 for the order, 5 for the limits
// and 6 for the look. Too high a number would leave the preview on data from before the change.
void ChartSetupForm::Redraw(int16_t fromStage)
{
    // Called ahead of the check below, so it also learns of the calls that draw nothing.
    if (RedrawSpy)
        RedrawSpy(fromStage);
    if (Filling || !IsLoaded())
        return;
    QString message;
    if (DataFromRun) {
        MakeSampleData(ChartPars, PreviewState);
        message = GetText(3430, 4);
    } else {
        ActionContext context;
        ChartPrepareData(ChartPars, PreviewState, &context, fromStage);
        // A failure is shown in the panel above the preview; the drawing still goes ahead with
        // what the state holds.
        if (!PreviewState.SavedError.isEmpty())
            message = GetText(3430, 0) + QStringLiteral("\r\n") + PreviewState.SavedError;
    }
    // Twips per pixel are used as divisors below, so they are kept at 1 or more.
    const int tx = std::max<int>(1, Globals().TwipsX), ty = std::max<int>(1, Globals().TwipsY);
    const double frameHeight = cdFrame[1]->Height();
    if (!message.isEmpty()) {
        cdPic1->SetVisible(true);
        cdPicLab->Move(cdPicLab->Left(), cdPicLab->Top(), cdPicLab->Width(), cdPic1->Height() - 60);
        cdPicLab->SetCaption(message);
        // The picture ends at the same height either way. With a page height of 4660 and the
        // message shown it starts at 600 + 780 = 1380 and is 3680 high; without it, it starts at
        // 600 and is 4460 high. Both end at 5060.
        cdPic0->Move(cdPic0->Left(), cdPic1->Top() + cdPic1->Height(), cdPic0->Width(),
                     frameHeight - cdPic1->Height() - 200);
    } else {
        cdPic1->SetVisible(false);
        cdPic0->Move(cdPic0->Left(), cdPic1->Top(), cdPic0->Width(), frameHeight - 200);
    }
    const int width = int(std::lround(cdPic0->Width() / tx)),
              height = int(std::lround(cdPic0->Height() / ty));
    m_preview = std::make_unique<draw::Recording>();
    // A QImage without width or height cannot be painted on, so the drawing is left out.
    if (width <= 0 || height <= 0)
        return;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    m_preview->SetPageGeometry(QSize(width, height), draw::kScreenDpi);
    draw::DC dc(&picture);
    dc.SetRecording(m_preview.get());
    ChartDraw(dc, QRect(0, 0, width, height), ChartPars, PreviewState, 0);
    // The grey frame is drawn after the chart so that the chart's background does not cover it;
    // the null brush keeps its inside unfilled.
    dc.SelectPen(draw::CreatePen(draw::PS_SOLID, 1, draw::RGB(150, 150, 150)));
    dc.SelectBrush(draw::NullBrush());
    dc.Rectangle(0, 0, width, height);
    cdPic0->SetPicture(picture);
}

void ChartSetupForm::OkButt_Click()
{
    // The form is used again after a cancel, so the tag from that time has to be cleared or this
    // OK would count as a cancel too.
    CancelButt.SetTag(QString());
    Hide();
}

void ChartSetupForm::CancelButt_Click()
{
    CancelButt.SetTag(QStringLiteral("1"));
    Hide();
}

void ChartSetupForm::cdTypeList_Click()
{
    const int i = cdTypeList->ListIndex();
    if (i < 0)
        return;
    const int32_t type = cdTypeList->ItemData(i);
    // The order matters: UpdateMainTab reads the type from ChartPars and the visibility of the
    // date box that ShowTypePanels sets.
    StoreNumber(QStringLiteral("cd_type"), type);
    ShowTypePanels(type);
    UpdateMainTab();
    Redraw(0);
}

void ChartSetupForm::cdCheck_Click(int index)
{
    const FlagDef& f = kFlags[index];
    const int value = cdCheck[std::size_t(index)]->Value() == 1 ? 1 : 0;
    StoreNumber(KeyOf(f.Key, AxisSuffix, CurDS), value);
    if (index == 0)
        cd3DSlider->SetEnabled(value == 1);
    // The date flag decides whether the order or the dates tab is offered, so the tabs may have to
    // be rebuilt.
    if (index == 1)
        UpdateMainTab();
    Redraw(f.Stage);
}

void ChartSetupForm::cdColPic_Click(int index)
{
    // Starts from the colour the box shows, which ShowColor keeps in m_boxColor.
    const uint32_t chosen = ChooseColor(uint32_t(m_boxColor[std::size_t(index)]));
    ShowColor(index, int32_t(chosen));
    StoreNumber(KeyOf(kColorKeys[index], AxisSuffix, CurDS), int32_t(chosen));
    Redraw(6);
}

void ChartSetupForm::cdFontButt_Click(int index)
{
    const QString key = KeyOf(kFontKeys[index], AxisSuffix, CurDS);
    const FontDef chosen = ChooseFont(TextToFont(GetPar(ChartPars, key)));
    Store(key, FontToText(chosen));
    ShowFont(index, key);
    Redraw(6);
}

// Buttons 0 and 1 step through the data sets, 2 adds one, 3 deletes the current one, 4 chooses its
// source and 5 edits its filter. The limits are checked again here, though SetCurDS also disables
// the step buttons at the ends.
void ChartSetupForm::cdButt_Click(int index)
{
    const int32_t n = GetParLong(ChartPars, QStringLiteral("cd_ds_n"));
    switch (index) {
    case 0:
        if (CurDS >= 1) {
            --CurDS;
            SetCurDS();
        }
        break;
    case 1:
        if (CurDS < n - 1) {
            ++CurDS;
            SetCurDS();
        }
        break;
    case 2:
        NewDataSet();
        break;
    case 3:
        DeleteDataSet();
        break;
    case 4:
        ChooseSource();
        break;
    case 5:
        EditFilter();
        break;
    default:
        break;
    }
}

void ChartSetupForm::NewDataSet()
{
    const int32_t n = GetParLong(ChartPars, QStringLiteral("cd_ds_n"));
    if (n >= kMaxChartSeries) {
        ShowMessage(ReplaceStar(GetText(3420, 4), double(kMaxChartSeries)), kMsgInformation);
        return;
    }
    // The new data set is a copy of the current one, so source, fields and style carry over.
    // Numbers start at 0, which makes the old count n the first free number.
    const QString from = QString::number(CurDS), to = QString::number(n);
    for (const char* stem : DataSetKeyStems())
        Store(QLatin1String(stem) + to, GetPar(ChartPars, QLatin1String(stem) + from));
    Store(QStringLiteral("cd_ds_name") + to, QStringLiteral("Dataset ") + QString::number(n + 1));
    // The second data set gets 61680, the Rgb(240, 240, 0) a new chart also gives it. Later ones
    // go through the palette from entry 12: the third (n = 2) is Rgb(255, 0, 0), and the seventh
    // (n = 6) wraps round to entry 0.
    StoreNumber(QStringLiteral("cd_ds_col") + to, n == 1 ? 61680 : PaletteColor(n + 10));
    // Raised before the calls below, because the order list and the counter read the number from
    // ChartPars.
    StoreNumber(QStringLiteral("cd_ds_n"), n + 1);
    CurDS = int16_t(n);
    FillOrderCombo();
    SetCurDS();
    Redraw(0);
}

void ChartSetupForm::DeleteDataSet()
{
    const int32_t n = GetParLong(ChartPars, QStringLiteral("cd_ds_n"));
    // A chart keeps at least one data set; the rest of the form relies on CurDS 0 being there.
    if (n <= 1) {
        ShowMessage(GetText(3315, 1), kMsgInformation);
        return;
    }
    // Moves the later data sets down by one, going upwards so that each is read before it is
    // overwritten: of four with CurDS 1, number 2 goes to 1 and then 3 to 2. The old last keys
    // remain beyond the new count until NewDataSet writes over them. If the last one is deleted,
    // nothing moves.
    for (int32_t j = CurDS; j <= n - 2; ++j)
        for (const char* stem : DataSetKeyStems())
            Store(QLatin1String(stem) + QString::number(j),
                  GetPar(ChartPars, QLatin1String(stem) + QString::number(j + 1)));
    StoreNumber(QStringLiteral("cd_ds_n"), n - 1);
    // An order by a data set follows it to its new number; by the deleted one it ends.
    const int32_t order = GetParLong(ChartPars, QStringLiteral("cd_order"));
    // Deleting data set 1 turns order 3 into 2 and order 1 into -2; order 0 and the two negative
    // orders stay.
    if (order > CurDS)
        StoreNumber(QStringLiteral("cd_order"), order - 1);
    else if (order == CurDS)
        StoreNumber(QStringLiteral("cd_order"), -2);
    FillOrderCombo();
    CurDS = 0;
    SetCurDS();
    Redraw(0);
}

void ChartSetupForm::ChooseSource()
{
    const QString key = DsKey("cd_ds_src");
    const QString before = GetPar(ChartPars, key);
    // "9" is what the choice starts from when there is no source. The true old text is kept apart
    // so that a cancel puts back the empty text and not "9".
    const QString old = before.isEmpty() ? QStringLiteral("9") : before;
    QString previous;
    const QString chosen =
        EnterParamValue(DT_RECORD_SOURCE_VAR, old, QString(), previous, GetText(3315, CurDS == 0 ? 2 : 0));
    // A cancelled choice (the old text back, or none) keeps what the data set had.
    if (chosen.isEmpty() || chosen == old) {
        Store(key, before);
        return;
    }
    Store(key, chosen);
    RecordData& current = Model().RecordNow;
    const std::vector<int32_t> ids = GetRecordsOfSource(chosen, current);
    // Read straight after the source was evaluated, before anything else can evaluate another one.
    const int32_t query = RecordSources().LastSourceQueryIndex;
    // The form comes from the source's query if it has one, otherwise from the first record found.
    // Without records there is nothing to tell it by and the user is asked, with the first form of
    // the database suggested, or 0 if there is none.
    int32_t form = 0;
    if (query >= 0 && query < int32_t(Model().DatabaseNow.Queries.size())) {
        form = Model().DatabaseNow.Queries[std::size_t(query)].FormID;
    } else if (ids.empty()) {
        const int32_t first = Model().DatabaseNow.FormCount > 0 ? Model().Forms[0].ID : 0;
        form = ChooseForm(first, QString(), QString());
    } else {
        RecordData record;
        neLoadZqRec(ids[0], record, false, false);
        form = record.FormID;
    }
    // Stored before SetCurDS, which decides by it whether fields can be offered and fills both
    // field lists from it.
    StoreNumber(DsKey("cd_ds_form"), form);
    SetCurDS();
    Redraw(0);
}

void ChartSetupForm::EditFilter()
{
    const QString key = DsKey("cd_ds_filter");
    RuleSet rules = ConditionsFromString(GetPar(ChartPars, key), false);
    // A filter not yet tied to a form is started for the form of the data set, so that the editor
    // offers its fields.
    if (rules.FormID == 0)
        InitRuleSet(rules, GetParLong(ChartPars, DsKey("cd_ds_form")), -1);
    // Only a confirmed editor changes the filter.
    if (EditConditionsInOptions(rules))
        Store(key, ConditionsToString(rules));
    SetFilterCaption();
    Redraw(2);
}

void ChartSetupForm::AskDateQuestion()
{
    const int32_t formIndex = GetFormIndex(GetParLong(ChartPars, DsKey("cd_ds_form")));
    // Without an existing form the type of the field cannot be found out, so nothing is asked.
    if (formIndex < 0)
        return;
    // The question depends on the argument field being of data type 3, which counts as a date
    // here.
    const bool isDate =
        GetFieldDataType(Model().Forms[formIndex], GetParLong(ChartPars, DsKey("cd_ds_arg")), false) == 3;
    const int32_t dated = GetParLong(ChartPars, QStringLiteral("cd_date"));
    // Item 0 offers to switch dates on for a date field, item 1 to switch them off for another
    // field. When flag and field already agree, item stays -1 and no message is shown. No and
    // Cancel both leave things as they are.
    int item = -1;
    if (dated == 0 && isDate)
        item = 0;
    else if (dated == 1 && !isDate)
        item = 1;
    if (item < 0 || ShowMessage(GetText(3440, item), kMsgYesNoCancel | kMsgQuestion) != kMsgYes)
        return;
    // Setting the box runs its click handler, which stores "cd_date" and rebuilds the tabs.
    cdCheck[1]->SetValue(item == 0 ? 1 : 0);
    // The rebuilt strip stands on its first tab; this returns the user to the data sets, where the
    // field was chosen.
    if (MainTab.Count() >= 2)
        MainTab.SetSelectedItem(2);
}

// Creates the form on first use and returns the same one afterwards, so its controls and lists are
// kept. The reference is valid until DiscardChartSetup runs.
ChartSetupForm& ChartSetup()
{
    if (!Slot())
        Slot() = std::make_unique<ChartSetupForm>();
    return *Slot();
}

void DiscardChartSetup()
{
    Slot().reset();
}

// Ties DiscardChartSetup to the reset of the windows, so the form is dropped there and built
// afresh at the next use.
ZYM_REGISTER_RESET(kResetWindows, DiscardChartSetup)

bool EditChartSettings(QString& settings, bool dataFromRun)
{
    ChartSetupForm& dialog = ChartSetup();
    dialog.Init(settings, dataFromRun);
    dialog.Show(ui::vbModal);
    // The tag is the sole sign of how the dialog was left: OK clears it, while the Cancel button
    // and the close box set it to "1". On a cancel the caller's settings are not touched, not even
    // by the defaults for a new chart.
    if (dialog.CancelButt.Tag() == QLatin1String("1"))
        return false;
    settings = dialog.ChartPars;
    return true;
}
