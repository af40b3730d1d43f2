// The chart wizard: the type page of a new chart and the data page of any chart, each rule
// writing its key into the wizard's own copy of the chart's parameter string at once.
#include "windows/dialogs/wizard/wizard_chart.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "startup/globals.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/chart_wizard.h"
#include "windows/dialogs/wizard/wizard_form.h"

// Each control gets its page as parent here, and the indexed ones are made in loops so that a
// control's index equals its place in its array. The handlers rely on that, for they are given
// only the index.
ChartControls::ChartControls(ui::Container* dataPage, ui::Container* typePage)
    : ChartPic(typePage, QStringLiteral("ChartPic")),
      chartFormCombo(dataPage, QStringLiteral("chartFormCombo"), -1, ui::vbComboDropdownList),
      chartArgCombo(dataPage, QStringLiteral("chartArgCombo"), -1, ui::vbComboDropdownList)
{
    for (int i = 0; i < 4; ++i)
        m_type[static_cast<size_t>(i)] =
            std::make_unique<ui::OptionButton>(typePage, QStringLiteral("ChartTypeOpt"), i);
    for (int i = 0; i < kChartValueLists; ++i)
        m_val[static_cast<size_t>(i)] = std::make_unique<ui::ComboBox>(
            dataPage, QStringLiteral("ChartValCombo"), i, ui::vbComboDropdownList);
    for (int i = 0; i < kChartSortOptions; ++i)
        m_sort[static_cast<size_t>(i)] =
            std::make_unique<ui::OptionButton>(dataPage, QStringLiteral("ChartSortOpt"), i);
    // The headings of the two pages stand on them; the others on the data page.
    for (int i = 0; i < 5; ++i)
        m_lab[static_cast<size_t>(i)] =
            std::make_unique<ui::Label>(i == 0 ? typePage : dataPage, QStringLiteral("chartLab"), i);
}

namespace {

const QString kAscending = QStringLiteral("A-Z");
const QString kDescending = QStringLiteral("Z-A");

// The key of one value series, counted from 0: the third list writes "chart_val2".
QString ValueKey(int i)
{
    return QStringLiteral("chart_val") + QString::number(i);
}

// The page, in twips: the lists in a column, each sort option right of its list.
constexpr double kListLeft = 1560, kListWidth = 2640, kSortLeft = 4320, kSortWidth = 840;

}  // namespace

// Places the controls of both pages and connects their handlers. It chooses no values; SetUpChart
// does that, and it counts on the handlers being connected already.
void WizardForm::LoadChartPages()
{
    for (ui::PictureBox* page : {&ChartFrame0, &ChartFrame1})
        PlacePage(*page);
    // A changed copy of the label's font, given only to the two headings, so the other labels keep
    // their normal weight.
    QFont heading = Chart.chartLab(0).Font();
    heading.setBold(true);
    // The type page: the four types in a column, the picture of the chosen one beside them.
    Chart.chartLab(0).Move(120, 120, PageWidth() - 240, 255);
    Chart.chartLab(0).SetFont(heading);
    Chart.chartLab(0).SetCaption(GetText(1875, 0));
    for (int i = 0; i < 4; ++i) {
        ui::OptionButton& o = Chart.ChartTypeOpt(i);
        o.Move(240, 600 + i * 420, 2400, 285);
        o.SetCaption(GetText(1873, i));
        o.Click = [this, i] { ChartTypeOpt_Click(i); };
    }
    Chart.ChartPic.Move(2880, 480, 2400, 2400);
    Chart.ChartPic.SetBorderStyle(0);
    Chart.ChartPic.SetBackColor(ui::RGB(255, 255, 255));

    // The data page: the form, the argument, the four value series.
    Chart.chartLab(1).Move(120, 120, PageWidth() - 240, 255);
    Chart.chartLab(1).SetFont(heading);
    Chart.chartLab(1).SetCaption(GetText(1875, 1));
    Chart.chartLab(2).Move(120, 585, kListLeft - 180, 255);
    Chart.chartLab(2).SetCaption(GetText(1872, 2));
    Chart.chartLab(4).Move(120, 1005, kListLeft - 180, 255);
    Chart.chartLab(4).SetCaption(GetText(1872, 0));
    Chart.chartLab(3).Move(120, 1425, kListLeft - 180, 255);
    Chart.chartLab(3).SetCaption(GetText(1872, 1));
    Chart.chartFormCombo.Move(kListLeft, 540, kListWidth, 315);
    Chart.chartArgCombo.Move(kListLeft, 960, kListWidth, 315);
    Chart.chartFormCombo.SetStyle(ui::vbComboDropdownList);
    Chart.chartArgCombo.SetStyle(ui::vbComboDropdownList);
    Chart.chartFormCombo.Click = [this] { chartFormCombo_Click(); };
    Chart.chartArgCombo.Click = [this] { chartArgCombo_Click(); };
    for (int i = 0; i < kChartValueLists; ++i) {
        ui::ComboBox& list = Chart.ChartValCombo(i);
        // The rows are 400 twips apart: list 0 stands at 1380, list 1 at 1780, list 2 at 2180.
        list.Move(kListLeft, 1380 + i * 400, kListWidth, 315);
        list.SetStyle(ui::vbComboDropdownList);
        list.Click = [this, i] { ChartValCombo_Click(i); };
    }
    for (int k = 0; k < kChartSortOptions; ++k) {
        ui::OptionButton& o = Chart.ChartSortOpt(k);
        // Option 0 belongs to the argument list, and option k to value list k - 1. Each sits 30
        // twips below the top of its list: 990 beside 960, 1410 beside 1380.
        o.Move(kSortLeft, k == 0 ? 990 : 1410 + (k - 1) * 400, kSortWidth, 255);
        o.SetCaption(kAscending);
        // The sort listens to key and mouse releases instead of Click. Setting the option's value
        // from code therefore does not turn the order round, while pressing the option already
        // chosen does.
        o.KeyUp = [this, k](int&, int) { SelectChartSort(k); };
        o.MouseUp = [this, k](int, int, double, double) { SelectChartSort(k); };
    }
}

void WizardForm::ShowChartStep()
{
    // A chart being edited has just the data page, ChartFrame0. A new chart takes two steps, first
    // the type page in ChartFrame1 and then the data page.
    if (Steps.WizKind == kWizardChartEdit) {
        ChartFrame0.SetVisible(true);
        GetHelpButt.SetVisible(true);
        return;
    }
    Steps.StepCount = 2;
    (Steps.StepNow == 0 ? ChartFrame1 : ChartFrame0).SetVisible(true);
}

void WizardForm::ShowChartValueLists(bool all)
{
    // Starts at 1 because the first value list is shown for every chart type, a pie included.
    for (int i = 1; i < kChartValueLists; ++i)
        Chart.ChartValCombo(i).SetVisible(all);
}

// Kind 11 keeps the chart's stored type (its page is not part of the wizard): a pie shows one
// value list. A new chart starts as vertical bars.
void WizardForm::SetUpChart()
{
    const bool edit = Steps.WizKind == kWizardChartEdit;
    // Has to be set before the form list is filled, since chartFormCombo_Click reads the stored
    // argument and value series from this copy. A new chart starts from an empty string.
    m_chartParSS = edit ? ChartWizard().Pars : QString();
    if (edit)
        ShowChartValueLists(GetPar(m_chartParSS, QStringLiteral("chart_type")) != QLatin1String("pie"));
    FillFormList(Chart.chartFormCombo, ClampedInt32(ValD(ChartWizard().FormId)), false);
    // A stored sort that is no option sorts as an absent one does, by the first value series.
    int option = ClampedInt32(ValD(GetPar(m_chartParSS, QStringLiteral("chart_sort")))) + 1;
    // The stored number is one less than the option's index: -1 is the argument (option 0) and 0
    // the first value series (option 1). An absent key reads as 0 and gives option 1; a stored -5
    // gives -4 and falls back to 1.
    if (option < 0 || option >= kChartSortOptions)
        option = 1;
    ui::OptionButton& sort = Chart.ChartSortOpt(option);
    sort.SetValue(true);
    // The caption is also the state: SelectChartSort reads the present direction from it, so it
    // must match the stored key.
    sort.SetCaption(GetPar(m_chartParSS, QStringLiteral("chart_sort_za")) == QLatin1String("1") ? kDescending
                                                                                                : kAscending);
    if (edit)
        return;
    // The handler has to run once to write the chart type and load the picture. If the option is
    // already on, setting it again would be no change, so the handler is called directly.
    ui::OptionButton& bars = Chart.ChartTypeOpt(0);
    if (bars.Value())
        ChartTypeOpt_Click(0);
    else
        bars.SetValue(true);
}

void WizardForm::ChartTypeOpt_Click(int index)
{
    Chart.ChartPic.SetPicture(
        WizardWindowHooks().LoadPicture(Globals().AppPath + QStringLiteral("icons/charts/") +
                                        QString::number(index) + QStringLiteral(".gif")));
    ShowChartValueLists(index != 3);
    // Written for every type first, so that going from horizontal bars to another type leaves no
    // "1" behind.
    SetPar(m_chartParSS, QStringLiteral("chart_bar_orient"), QStringLiteral("0"));
    // The first two options are both "bar" and differ only in orientation: index 0 stores "bar"
    // with "0", index 1 stores "bar" with "1". The index must be 0 to 3.
    static const char* const types[] = {"bar", "bar", "line", "pie"};
    SetPar(m_chartParSS, QStringLiteral("chart_type"), QLatin1String(types[index]));
    if (index == 1)
        SetPar(m_chartParSS, QStringLiteral("chart_bar_orient"), QStringLiteral("1"));
}

// Fills the argument list and all value lists from the elements of the chosen form, keeping the
// stored choices that this form still offers.
void WizardForm::chartFormCombo_Click()
{
    const int at = Chart.chartFormCombo.ListIndex();
    if (at < 0)
        return;
    const int32_t form = Chart.chartFormCombo.ItemData(at);
    ui::ComboBox& arg = Chart.chartArgCombo;
    FillElementList(arg, form, true, false,
                    ClampedInt32(ValD(GetPar(m_chartParSS, QStringLiteral("chart_arg")))), false, false);
    // The stored argument is not among this form's elements, so the first one is taken. A form
    // that offers none leaves the list without a selection.
    if (arg.ListIndex() < 0 && arg.ListCount() > 0)
        arg.SetListIndex(0);
    for (int i = 0; i < kChartValueLists; ++i) {
        ui::ComboBox& list = Chart.ChartValCombo(i);
        list.Clear();
        list.AddItem(GetText(1875, 2));
        list.SetItemData(list.NewIndex(), kChartCountEntry);
        // Read before the list is filled, because a selection made in the list is handled by
        // ChartValCombo_Click, which overwrites this key.
        const int32_t stored = ClampedInt32(ValD(GetPar(m_chartParSS, ValueKey(i))));
        FillElementList(list, form, true, true, stored, true, false);
        // The blank entry with data 0 means no series. The first list does not get one, so a chart
        // has at least one value series to choose.
        if (i > 0) {
            list.AddItem(QString());
            list.SetItemData(list.NewIndex(), 0);
        }
        // A stored element was found and selected. Otherwise the last entry is taken: the blank
        // one for the later series, and for the first series the last element, or the count entry
        // if the form offers no elements.
        if (list.ListIndex() >= 0)
            continue;
        // A series that counts the records keeps doing so.
        if (stored == kChartCountEntry)
            SelectByItemData(list, kChartCountEntry);
        else
            list.SetListIndex(list.ListCount() - 1);
    }
}

void WizardForm::chartArgCombo_Click()
{
    const int at = Chart.chartArgCombo.ListIndex();
    if (at >= 0)
        SetPar(m_chartParSS, QStringLiteral("chart_arg"), QString::number(Chart.chartArgCombo.ItemData(at)));
}

// Stores the chosen element's ID, or the data of the count or blank entry, and keeps the sort
// option beside the list in step with it.
void WizardForm::ChartValCombo_Click(int index)
{
    ui::ComboBox& list = Chart.ChartValCombo(index);
    if (list.ListIndex() < 0)
        return;
    const int v = list.ItemData(list.ListIndex());
    SetPar(m_chartParSS, ValueKey(index), QString::number(v));
    ui::OptionButton& sort = Chart.ChartSortOpt(index + 1);
    sort.SetVisible(v > 0);
    // A series that was just blanked cannot stay the sort key; its caption shows that it was in
    // use. Sorting goes back to the argument: option 0 had an empty caption, so it becomes "A-Z"
    // and "chart_sort" becomes -1.
    if (v == 0 && !sort.Caption().isEmpty())
        SelectChartSort(0);
}

// Makes one option the sort key and turns its direction round if it already showed "A-Z".
// Afterwards only that option has a caption, which is how ChartValCombo_Click recognizes the sort
// in use.
void WizardForm::SelectChartSort(int index)
{
    for (int j = 0; j < kChartSortOptions; ++j) {
        ui::OptionButton& o = Chart.ChartSortOpt(j);
        if (j != index) {
            o.SetCaption(QString());
            continue;
        }
        // An option that was not in use has an empty caption, which counts as not ascending, so it
        // starts at "A-Z"; the next press gives "Z-A", and one more "A-Z" again.
        const bool descending = o.Caption() == kAscending;
        o.SetCaption(descending ? kDescending : kAscending);
        SetPar(m_chartParSS, QStringLiteral("chart_sort_za"),
               descending ? QStringLiteral("1") : QStringLiteral("0"));
        // The reverse of the shift in SetUpChart: option 3 is stored as 2, the third value series,
        // and option 0 as -1.
        SetPar(m_chartParSS, QStringLiteral("chart_sort"), QString::number(index - 1));
    }
}
