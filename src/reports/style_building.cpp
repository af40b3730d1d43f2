/*
 * Writes ready-made parts into report styles, mostly by setting keys in the Pars text of elements
 * and of the style itself. BuildGroupElements works on the shared ReportTables state: it moves the
 * area's content down, places a header, measures the result by drawing it into a recording, and
 * uses that height to place a label and a sum underneath. InitTableElement looks its field up in
 * the model and copies that field's table style into the element. The choice of the sum field goes
 * out through a hook table, so this code needs no window of its own.
 */
#include "reports/style_building.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "formula/formula_check.h"
#include "grids/table_styles.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "reports/area_layout.h"
#include "reports/report_surface.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

HookTable<StyleBuildingHooks>& Hooks()
{
    // Built at the first call. Until a chooser is installed, the default reports the missing hook
    // and answers -1, which BuildGroupElements takes as "header only".
    static HookTable<StyleBuildingHooks> table("StyleBuildingHooks",
                                               [] {
                                                   StyleBuildingHooks h;
                                                   h.ChooseSumField = [](int32_t, const QString&,
                                                                         const QString&) {
                                                       ReportMissingHook("ChooseSumField");
                                                       return int32_t(-1);
                                                   };
                                                   return h;
                                               }(),
                                               {ZYM_HOOK(StyleBuildingHooks, ChooseSumField)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

const QString kSpecName = QStringLiteral("specname");

// The element marked as the placeholder, else a new one at the end; its index.
int32_t PlaceholderOrNew(ReportArea& area, const QString& mark)
{
    const int32_t i = FindElementByPar(area, kSpecName, mark);
    if (i >= 0)
        return i;
    // The used count is also the index of the new element. Callers take their reference into
    // Elements after this function returns, so none of them is held while an element is added.
    const int32_t n = UsedElements(area);
    AddElement(area, n);
    area.ElementCount = static_cast<int16_t>(n + 1);
    return n;
}

// Table elements hold at most this many columns' fonts: a damaged count cannot
// loop on.
constexpr int32_t kMaxTableColumns = 1000;

}  // namespace

StyleBuildingHooks& StyleBuildingCalls()
{
    return Hooks().Calls();
}
void InstallStyleBuildingHooks(const StyleBuildingHooks& calls)
{
    Hooks().Install(calls);
}
void ResetStyleBuildingHooks()
{
    Hooks().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetStyleBuildingHooks)

int32_t FindElementByPar(const ReportArea& area, const QString& key, const QString& value)
{
    const int n = UsedElements(area);
    for (int i = 0; i < n; ++i)
        if (GetPar(area.Elements[static_cast<size_t>(i)].Pars, key) == value)
            return i;
    return -1;
}

void BuildGroupElements(int32_t styleIndex, int32_t& sumFieldID, int32_t& rightEdge)
{
    ReportTablesState& tables = ReportTables();
    // The index must lie below both the count in use and the vector's size, so a count that runs
    // ahead of the vector cannot index past its end.
    if (styleIndex < 0 || styleIndex >= tables.StyleCount || styleIndex >= int32_t(tables.Styles.size()))
        return;
    ReportStyle& style = tables.Styles[static_cast<size_t>(styleIndex)];
    const std::optional<int32_t> areaIndex = FindAreaIndex(style.AreaIDs[kRecordArea]);
    if (!areaIndex)
        return;
    ReportArea& area = tables.Areas[static_cast<size_t>(*areaIndex)];
    // Clamped before rounding, so that the result fits an int32_t whatever number the key holds.
    const int32_t groupField =
        int32_t(std::lround(std::clamp(ValD(GetPar(style.Pars, QStringLiteral("group_by"))), -2e9, 2e9)));
    SetPar(style.Pars, QStringLiteral("group_line0"), QStringLiteral("450"));
    // Moved before the header is looked up, so a new header is not shifted. An element at 0 lands
    // at 550, below the header's top of 200 and the group_line0 value of 450.
    for (int i = 0; i < UsedElements(area); ++i)
        area.Elements[static_cast<size_t>(i)].Top += 550;

    const int32_t header = PlaceholderOrNew(area, QStringLiteral("group_header"));
    {
        ReportElement& e = area.Elements[static_cast<size_t>(header)];
        e.Kind = kReportField;
        SetPar(e.Pars, QStringLiteral("field"), QString::number(groupField));
        // Clearing the mark turns the placeholder into an ordinary element: a later call no longer
        // finds it and adds a new header instead.
        SetPar(e.Pars, kSpecName, QString());
        e.Left = 0;
        e.Top = 200;
    }

    // Measured on a page of its own: no designer window is needed.
    draw::Recording scratch;
    PageCanvas page(&scratch, 12000, 16000, false);
    // Measured with the header and the moved content in place but before the label and the sum
    // exist, so these two don't count towards the height. A Bottom of 2000 gives a group_line1 of
    // 2050 and puts both at 2100.
    const AreaExtent extent = DrawArea(page, area, 0, 0, {}, true, true, kBandAll);
    const int32_t h = extent.Bottom;
    SetPar(style.Pars, QStringLiteral("group_line1"), QString::number(h + 50));

    // Asked only after the header and both group lines are written, so a cancelled choice keeps
    // them. The answer goes back to the caller through the reference.
    if (sumFieldID == 0)
        sumFieldID = StyleBuildingCalls().ChooseSumField(area.FormID, GetText(1558, 0), GetText(1558, 1));
    if (sumFieldID <= 0)
        return;
    if (rightEdge == -1)
        rightEdge = int32_t(
            std::nearbyint(std::clamp(ValD(GetPar(style.Pars, QStringLiteral("width"))) - 40, -2e9, 2e9)));
    const QString fieldName = GetElementName(sumFieldID, area.FormID);

    const int32_t label = PlaceholderOrNew(area, QStringLiteral("group_label"));
    {
        ReportElement& e = area.Elements[static_cast<size_t>(label)];
        e.Kind = kReportText;
        e.Width = 2000;
        // The label is 2000 wide and ends where the sum begins. With a rightEdge of 8960 it runs
        // from 5960 to 7960, and the sum from 7960 to 8960.
        e.Left = rightEdge - 3000;
        e.Top = h + 100;
        SetPar(e.Pars, QStringLiteral("text"),
               GetText(1572, 0) + QLatin1Char(' ') + fieldName + QLatin1Char(':'));
        SetPar(e.Pars, kSpecName, QString());
    }

    const int32_t sum = PlaceholderOrNew(area, QStringLiteral("group_sum"));
    {
        ReportElement& e = area.Elements[static_cast<size_t>(sum)];
        e.Kind = kReportFormula;
        e.Left = rightEdge - 1000;
        e.Top = h + 100;
        e.Width = 1000;
        // Two forms of one formula: the compiled one is built from the field's ID, the text beside
        // it from the field's name. Field 17 named Amount compiles "GroupCalc(17, 0)" and carries
        // the text "GroupCalc(|Amount|, |sum|)".
        CompiledFormula compiled;
        // The sum over the group (operation 0) of the function table's group calculation.
        CheckFormula(QStringLiteral("GroupCalc(") + QString::number(sumFieldID) + QStringLiteral(", 0)"),
                     compiled);
        e.Formula =
            MakeMathValue(QStringLiteral("GroupCalc(|") + fieldName + QStringLiteral("|, |sum|)"), compiled);
        QString format;
        if (const int32_t f = GetFormIndex(area.FormID); f >= 0) {
            const FormDef& form = Model().Forms[static_cast<size_t>(f)];
            if (const int16_t k = GetElementIndex(sumFieldID, form); k >= 0)
                format = GetPar(form.Elements[static_cast<size_t>(k)].Params, QStringLiteral("tformat"));
        }
        // Written even when the form or field was not found and the format is empty, so a reused
        // placeholder doesn't keep an earlier format.
        SetPar(e.Pars, QStringLiteral("txtformat"), format);
        SetPar(e.Pars, kSpecName, QString());
    }
}

void InitTableElement(ReportElement& element, int32_t formID)
{
    const double fieldValue = ValD(GetPar(element.Pars, QStringLiteral("field")));
    const int32_t formIndex = GetFormIndex(formID);
    // Written as a negated comparison so that a NaN is turned away too; the cast below needs a
    // value within the range of int32_t.
    if (formIndex < 0 || !(std::abs(fieldValue) < 2e9))
        return;
    const FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
    const int16_t k = GetElementIndex(int32_t(fieldValue), form);
    if (k < 0 || k >= int32_t(form.Elements.size()) ||
        form.Elements[static_cast<size_t>(k)].Kind != kElementMultiRecord)
        return;
    // The copy comes first because the column count and the column IDs below are read back from
    // the element's own Pars.
    CopyTableStyleProps(element.Pars, form.Elements[static_cast<size_t>(k)].Params, false);
    // A copy, so setting the size to 8 leaves the report font in the options as it is.
    FontDef font = Options().ReportFont;
    font.Size = 8;
    const QString fontText = FontToText(font);
    const double columns =
        std::min<double>(ValD(GetPar(element.Pars, QStringLiteral("ts_col_n"))), kMaxTableColumns);
    for (int32_t c = 0; c < columns; ++c) {
        // Columns are listed by position but keep their properties by ID: when ts_col_id0 holds
        // 17, the font goes to ts_col_font17. DrawTableElement builds its keys in the same way.
        const double id = ValD(GetPar(element.Pars, QStringLiteral("ts_col_id") + QString::number(c)));
        SetPar(element.Pars, QStringLiteral("ts_col_font") + vb::CStr(id), fontText);
    }
    SetPar(element.Pars, QStringLiteral("ts_header_font"), fontText);
    SetPar(element.Pars, QStringLiteral("ts_grid3d"), QStringLiteral("0"));
}
