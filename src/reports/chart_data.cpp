/*
 * Works out the texts of a report's value elements and feeds its charts. FillReportCharts comes
 * first: it binds the charts, passes once over the records to find the groups and add chart
 * points, and fills the texts of the areas from the first record. The record area's texts are left
 * to RecordTextsOf, which computes a record's row when it is first asked for and keeps it until
 * ForgetRecordTexts drops it. Parsed element plans and charts live in the shared chart state, the
 * texts and group ranges in the state of the report run.
 */
#include "reports/chart_data.h"

#include "actions/action_context.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "data/field_text.h"
#include "data/template_fill.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_sort.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "formula/calc_fields.h"
#include "grids/grid_cells.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "reports/report_run.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

ChartDataState g_data;

void ResetState()
{
    g_data = ChartDataState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetState)

ValueElementPlan MakePlan(const ReportElement& e, int areaSlot)
{
    // Reads the parameter string once, so that evaluating the element for many records need not
    // parse these keys again.
    ValueElementPlan p;
    p.ElementID = e.ID;
    p.Kind = e.Kind;
    p.Pars = e.Pars;
    p.RecSource = ValD(GetPar(e.Pars, QStringLiteral("rec_source")));
    p.RecSourceID = GetParLong(e.Pars, QStringLiteral("rec_source_id"));
    p.RecSourceVar = GetPar(e.Pars, QStringLiteral("rec_source_var"));
    p.FieldID = GetParLong(e.Pars, QStringLiteral("field"));
    p.OwnFormat = !GetPar(e.Pars, QStringLiteral("txtformat")).isEmpty();
    if (e.Kind == kReportFormula)
        p.Formula = GetFieldMath(e.Formula);
    p.Special = GetParLong(e.Pars, QStringLiteral("spec"));
    p.SpecVar = GetPar(e.Pars, QStringLiteral("specvar"));
    // An area slot outside the known roles has no rule set to search, and the plan keeps its
    // default.
    if (areaSlot >= 0 && areaSlot < kAreaRoles)
        p.HasColourRules =
            SortedIdSetFind(ReportRun().Run.AreaRuleSets[static_cast<size_t>(areaSlot)], e.ID, false) != -1;
    return p;
}

std::vector<ValueElementPlan> PlansOf(const ReportArea& area, int areaSlot)
{
    std::vector<ValueElementPlan> plans;
    // Plans follow the order in which DrawArea numbers its slots: plan k supplies the text of slot
    // k + 1.
    for (int j = FindNextDataElement(area, 0); j >= 0; j = FindNextDataElement(area, j + 1))
        plans.push_back(MakePlan(area.Elements[static_cast<size_t>(j)], areaSlot));
    return plans;
}

// The field's kind in the form of the source record, looked up when that form changes.
void LearnField(ValueElementPlan& p, int32_t formID)
{
    if (p.FieldFormID == formID)
        return;
    // Noted before the lookup, so a form without the field is remembered with kind -1 and not
    // searched again for the next record.
    p.FieldFormID = formID;
    p.FieldKind = -1;
    p.FieldHoldsFile = false;
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0)
        return;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t index = GetElementIndex(p.FieldID, form);
    if (index < 0)
        return;
    const ElementDef& field = form.Elements[static_cast<size_t>(index)];
    p.FieldKind = field.Kind;
    p.FieldHoldsFile = FieldHoldsStoredFile(field);
}

QString FieldValue(ValueElementPlan& p, RecordData& source)
{
    LearnField(p, source.FormID);
    if (p.FieldHoldsFile) {
        const QString stored = zqGetData(source, p.FieldID);
        // A stored file is passed on as its raw record text. Anything else in such a field falls
        // through to the normal field text.
        if (IsFileRecord(stored))
            return stored;
    } else if (p.FieldKind == kElementRichText) {
        // The plain text, character 8, the rich-text code.
        const QString stored = zqGetData(source, p.FieldID);
        // Only the part after the mark is returned: "Hi", character 8 and the rich-text code give
        // the code alone. Without a mark the result is empty.
        const int mark = stored.indexOf(QChar(8));
        return mark >= 0 ? stored.mid(mark + 1) : QString();
    }
    return GetFieldText(source, p.FieldID, false, p.OwnFormat, p.Pars);
}

// The record a value element reads: the given one, or one it names; nullptr when that one is
// missing or not visible.
RecordData* SourceRecord(const ValueElementPlan& p, RecordData& record, RecordData& other)
{
    ReportRunState& run = ReportRun().Run;
    int32_t id = 0;
    // Source 0 is the given record, 1 a fixed record ID and 2 an ID read from a system value. The
    // result points to one of the two records passed in, so both must outlive its use.
    if (p.RecSource == 0)
        return &record;
    if (p.RecSource == 1)
        id = p.RecSourceID;
    else if (p.RecSource == 2)
        id = DoubleToLong(ValD(GetSystemValue(&run.ReportContext, p.RecSourceVar, false, false, true)));
    else
        return &other;  // an empty record: every value comes out empty
    // Tested before loading, so that an unavailable record ends as nullptr and not as an empty
    // record.
    if (!IsRecAvailable(id))
        return nullptr;
    neLoadZqRec(id, other, false, false);
    return &other;
}

QString Evaluate(ValueElementPlan& p, RecordData& record)
{
    RecordData other;
    RecordData* source = SourceRecord(p, record, other);
    // A record that cannot be read shows this fixed text in place of the value.
    if (!source)
        return GetText(1506, 2);
    QString text;
    switch (p.Kind) {
    case kReportField:
        text = FieldValue(p, *source);
        break;
    case kReportFormula:
        // The result passes through a number, so the text has the form CStr gives to numbers.
        text = vb::CStr(ValD(CalcFieldValue(*source, -1, p.Formula, &ReportRun().Run.ReportContext)));
        break;
    case kReportSpecial:
        // The template is filled for the record being printed, whatever the element's source.
        if (p.Special == 14)
            text = FillTemplateText(p.SpecVar, record, &ReportRun().Run.ReportContext, true);
        break;
    default:
        break;
    }
    // The rules are matched against the source record, which may differ from the printed one. The
    // colours travel inside the text: "Paid" with back 255 and fore 0 becomes "Paid", character 7,
    // "col", character 7, "255 0". If just one colour is set, the other is written as -1.
    if (p.HasColourRules) {
        int32_t back = -1, fore = -1;
        int16_t count = 0;
        MatchColourRule(*source, p.Pars, 1, back, fore, count);
        if (back != -1 || fore != -1)
            text += QChar(7) + QStringLiteral("col") + QChar(7) + QString::number(back) + QLatin1Char(' ') +
                    QString::number(fore);
    }
    return text;
}

// What feeds one chart of the run.
struct ChartFeed {
    int32_t ArgField = 0;
    int16_t ArgSortKind = 0;
    // The series are packed without gaps; entries of the two arrays from this index on are unused.
    int SeriesCount = 0;
    std::array<int32_t, kChartSeries> ValueFields{};
    std::array<bool, kChartSeries> NumericSeries{};
    // Records left out of a pie; subtracted from the chart's data size after the pass.
    int32_t SkippedPoints = 0;
    bool IsPie = false;
};

QString ChartKey(const char* name, const ReportArea& area, int index)
{
    // Area 7 and element 2 with the name "ocx_index" give the key "ocx_index7_2".
    return QLatin1String(name) + QString::number(area.ID) + QLatin1Char('_') + QString::number(index);
}

std::vector<ChartFeed> BindCharts(int32_t recordCount)
{
    ChartDataState& cd = g_data;
    ReportRunModule& m = ReportRun();
    std::vector<ChartFeed> feeds;
    bool toldFull = false;
    for (int a = 1; a < kAreaRoles; ++a) {
        if (!HasRunArea(a))
            continue;
        const ReportArea& area = m.CurrentAreas[static_cast<size_t>(a)];
        const int32_t formIndex = GetFormIndex(area.FormID);
        const FormDef* form = formIndex >= 0 ? &Model().Forms[formIndex] : nullptr;
        const int used = UsedElements(area);
        for (int i = 0; i < used; ++i) {
            const ReportElement& e = area.Elements[static_cast<size_t>(i)];
            if (e.Kind != kReportChart)
                continue;
            const int32_t argField = GetParLong(e.Pars, QStringLiteral("chart_arg"));
            // Without the form or the argument field the chart gets an empty index and no feed, so
            // it takes none of the limited places.
            if (!form || !FormHasField(area.FormID, argField)) {
                SetPar(cd.ReportChartPars, ChartKey("ocx_index", area, i), QString());
                continue;
            }
            // Charts beyond the limit are marked as unbound too. The flag keeps the log to one
            // message per run, however many charts are left over.
            if (static_cast<int>(feeds.size()) >= kMaxRunCharts) {
                SetPar(cd.ReportChartPars, ChartKey("ocx_index", area, i), QString());
                if (!toldFull) {
                    toldFull = true;
                    ReportEvent(QStringLiteral("A report draws at most %1 charts; further charts stay empty.")
                                    .arg(kMaxRunCharts),
                                QStringLiteral("log"));
                }
                continue;
            }
            ChartFeed feed;
            feed.ArgField = argField;
            feed.ArgSortKind = FieldSortKind(static_cast<int16_t>(formIndex), argField);
            // -1 stands for no sorting by a series, until the loop finds the one that chart_sort
            // names.
            SetPar(cd.ReportChartPars, ChartKey("ocx_sort", area, i), QStringLiteral("-1"));
            const double sortBy = ValD(GetPar(e.Pars, QStringLiteral("chart_sort")));
            for (int n = 0; n < kChartSeries; ++n) {
                const int32_t v = GetParLong(e.Pars, QStringLiteral("chart_val") + QString::number(n));
                if (v <= 0)
                    continue;
                // Empty value settings are skipped, so setting number and series number can
                // differ. With chart_val0 and chart_val2 set and chart_val1 empty, chart_val2
                // becomes series 1, and a chart_sort of 2 is stored as "1".
                const int s = feed.SeriesCount;
                feed.ValueFields[static_cast<size_t>(s)] = v;
                const int16_t type = GetFieldDataType(*form, v, true);
                // A series that is not numeric counts records: FeedPoint adds 1 for each of them.
                feed.NumericSeries[static_cast<size_t>(s)] = type == 109 || type == 8;
                if (sortBy == n)
                    SetPar(cd.ReportChartPars, ChartKey("ocx_sort", area, i), QString::number(s));
                ++feed.SeriesCount;
            }
            const auto c = feeds.size();
            // Stored counting from 1: feeds[0], which goes with Charts[0], is written as "1".
            SetPar(cd.ReportChartPars, ChartKey("ocx_index", area, i), QString::number(c + 1));
            // Charts of an earlier run are used again with new settings; the list grows only when
            // this run needs more.
            if (cd.Charts.size() <= c)
                cd.Charts.emplace_back();
            ReportChart& chart = cd.Charts[c];
            chart.LoadSettings(e.Formula);
            // Sized for all records at first, and reduced after the pass when pie points were
            // skipped.
            chart.SetDataSize(feed.SeriesCount, recordCount);
            // What the painter draws: the settings dialog changes cd_type, not the wizard's "type".
            feed.IsPie = GetParLong(chart.Settings(), QStringLiteral("cd_type")) == 4;
            feeds.push_back(feed);
        }
    }
    return feeds;
}

void FeedPoint(ChartFeed& feed, ReportChart& chart, RecordData& record)
{
    // Slots beyond the chart's series stay 0.
    std::array<double, kChartValueSlots> values{};
    for (int s = 0; s < feed.SeriesCount; ++s)
        values[static_cast<size_t>(s)] =
            feed.NumericSeries[static_cast<size_t>(s)]
                ? ValD(GetFieldText(record, feed.ValueFields[static_cast<size_t>(s)], true, true, QString()))
                : 1;
    const QString argument = GetFieldText(record, feed.ArgField, false, false, QString());
    // A pie has no slice for zero or a negative amount. The record is counted, so that the final
    // data size matches the points added.
    if (feed.IsPie && values[0] <= 0) {
        ++feed.SkippedPoints;
        return;
    }
    chart.AddDataPoint(argument, MakeSortKey(argument, feed.ArgSortKind), values);
}

const std::vector<QString>& EmptyTexts()
{
    // A static, because RecordTextsOf returns a span over it that must stay valid after the call.
    static const std::vector<QString> none(1);
    return none;
}

}  // namespace

ChartDataState& ChartData()
{
    return g_data;
}
void ResetChartData()
{
    ResetState();
}

int CountValueElements(const ReportArea& area)
{
    int n = 0;
    const int used = UsedElements(area);
    for (int i = 0; i < used; ++i)
        if (IsValueElementKind(area.Elements[static_cast<size_t>(i)].Kind))
            ++n;
    return n;
}

int FindNextDataElement(const ReportArea& area, int start)
{
    const int used = UsedElements(area);
    // A negative start is treated as 0. Callers go on with the last result plus 1 until they get
    // -1.
    for (int i = std::max(start, 0); i < used; ++i)
        if (IsValueElementKind(area.Elements[static_cast<size_t>(i)].Kind))
            return i;
    return -1;
}

QString GetRecordSourceValue(RecordData& record, const ReportElement& element, int areaSlot)
{
    // Builds a plan for this single value; the passes over many records keep their plans instead.
    ValueElementPlan plan = MakePlan(element, areaSlot);
    return Evaluate(plan, record);
}

void FillReportCharts(bool skipRecordTexts)
{
    ChartDataState& cd = g_data;
    ReportRunModule& m = ReportRun();
    ReportRunState& run = m.Run;
    // The count never exceeds the ID list, so the record indexes used below stay in range.
    const int32_t count = std::clamp<int32_t>(run.RecordCount, 0, static_cast<int32_t>(run.RecordIDs.size()));
    // Keys of an earlier run would otherwise still bind elements to charts.
    cd.ReportChartPars.clear();
    std::vector<ChartFeed> feeds = BindCharts(count);
    cd.ChartsInRun = static_cast<int32_t>(feeds.size());

    const int32_t groupField = GetParLong(m.CurrentStyle.Pars, QStringLiteral("group_by"));
    if (HasRunArea(kRecordArea)) {
        cd.SkipRecordTexts = skipRecordTexts;
        cd.RecordAreaPlans = PlansOf(m.CurrentAreas[kRecordArea], kRecordArea);
        // One slot more than there are plans, so a row is never empty. Three value elements and 10
        // records give rows of 4 and 40 texts, with record 2 starting at text 8.
        run.RecordTextSlots = static_cast<int32_t>(cd.RecordAreaPlans.size()) + 1;
        run.RecordTexts.assign(static_cast<size_t>(count) * static_cast<size_t>(run.RecordTextSlots),
                               QString());
        // Zero marks a row as not computed; RecordTextsOf fills it on demand.
        run.RecordTextsReady.assign(static_cast<size_t>(count), 0);
        run.GroupFlags.assign(static_cast<size_t>(count), 0);
        run.LastGroupStart = count - 1;
        run.LastGroupEnd = 0;
        run.GroupStarts.assign(static_cast<size_t>(count), 0);
        run.GroupEnds.assign(static_cast<size_t>(count), 0);
        // Each record is loaded once: the one loaded ahead for the group test becomes the
        // current one of the next pass.
        const bool needRecords = groupField > 0 || !feeds.empty();
        RecordData current, ahead;
        if (needRecords && count > 0)
            neLoadZqRec(run.RecordIDs[0], current, false, false);
        QString prev, cur, next;
        for (int32_t r = 0; r < count; ++r) {
            const bool last = r + 1 >= count;
            int32_t flag = 0;
            if (groupField > 0) {
                // "zero" and "end" make the first record start a group and the last end one.
                if (r == 0) {
                    next = GetFieldText(current, groupField, false, false, QString());
                    // The shift below moves this into prev, where it differs from the first value
                    // and so opens a group.
                    cur = next + QStringLiteral("zero");
                }
                prev = cur;
                cur = next;
                if (!last) {
                    // Starts from an empty record, so that nothing of the one loaded before
                    // remains.
                    ahead = RecordData{};
                    neLoadZqRec(run.RecordIDs[static_cast<size_t>(r) + 1], ahead, false, false);
                    next = GetFieldText(ahead, groupField, false, false, QString());
                } else {
                    next = cur + QStringLiteral("end");
                }
                // Group values A, A, B give the flags 2, 4 and 6: the first record starts a group,
                // the second ends it, and the third does both. A record inside a group gets 1, and
                // 0 is left for reports without grouping.
                if (prev != cur) {
                    flag += 2;
                    run.LastGroupStart = r;
                }
                if (cur != next) {
                    flag += 4;
                    run.LastGroupEnd = r;
                }
                if (flag == 0)
                    flag = 1;
            }
            run.GroupFlags[static_cast<size_t>(r)] = flag;
            run.GroupStarts[static_cast<size_t>(r)] = run.LastGroupStart;
            run.GroupEnds[static_cast<size_t>(r)] = run.LastGroupEnd;
            // Runs before the records are exchanged, while current is still record r.
            for (size_t c = 0; c < feeds.size(); ++c)
                FeedPoint(feeds[c], cd.Charts[c], current);
            if (needRecords && !last) {
                if (groupField > 0) {
                    // The record loaded ahead is the next one, so exchanging the two saves a
                    // second load.
                    std::swap(current, ahead);
                } else {
                    current = RecordData{};
                    neLoadZqRec(run.RecordIDs[static_cast<size_t>(r) + 1], current, false, false);
                }
            }
        }
        // Sets the number of points really added: 10 records with 2 skipped leave 8.
        for (size_t c = 0; c < feeds.size(); ++c)
            cd.Charts[c].SetDataSize(feeds[c].SeriesCount, count - feeds[c].SkippedPoints, true);
    }

    RecordData first;
    if (count > 0)
        neLoadZqRec(run.RecordIDs[0], first, false, false);
    // The other areas see the last group.
    run.GroupFirst = run.LastGroupStart;
    run.GroupLast = run.LastGroupEnd;
    for (int a = 1; a < kAreaRoles; ++a) {
        std::vector<QString>& texts = run.AreaTexts[static_cast<size_t>(a)];
        if (!HasRunArea(a))
            continue;
        std::vector<ValueElementPlan> plans = PlansOf(m.CurrentAreas[static_cast<size_t>(a)], a);
        // Filled with empty texts first, so a report without records still has a text for each
        // value element, and one spare.
        texts.assign(plans.size() + 1, QString());
        if (count > 0)
            for (size_t k = 0; k < plans.size(); ++k)
                texts[k] = Evaluate(plans[k], first);
    }
}

std::span<const QString> RecordTextsOf(int32_t r)
{
    ReportRunState& run = ReportRun().Run;
    const auto width = static_cast<size_t>(std::max(run.RecordTextSlots, 1));
    // The row must lie inside the flags, the IDs and the text table. Otherwise the caller gets a
    // single empty text.
    if (r < 0 || r >= static_cast<int32_t>(run.RecordTextsReady.size()) ||
        r >= static_cast<int32_t>(run.RecordIDs.size()) ||
        (static_cast<size_t>(r) + 1) * width > run.RecordTexts.size())
        return EmptyTexts();
    // A view into the run's table, not a copy: it ends with the next FillReportCharts, and
    // ForgetRecordTexts empties the texts it shows.
    const std::span<QString> texts(run.RecordTexts.data() + static_cast<size_t>(r) * width, width);
    if (run.RecordTextsReady[static_cast<size_t>(r)])
        return texts;
    ChartDataState& cd = g_data;
    // When texts are to be skipped, no record is loaded, and the row is marked ready with its
    // empty texts.
    if (!cd.SkipRecordTexts) {
        RecordData record;
        neLoadZqRec(run.RecordIDs[static_cast<size_t>(r)], record, false, false);
        // Texts are computed when first asked for: the group range is the one the record
        // had in the pass over the records.
        const bool grouped =
            static_cast<size_t>(r) < run.GroupStarts.size() && static_cast<size_t>(r) < run.GroupEnds.size();
        // The group range is exchanged for the evaluation alone and put back afterwards, so asking
        // for one record's texts does not change the range that the rest of the run sees.
        const int32_t groupFirst = run.GroupFirst, groupLast = run.GroupLast;
        if (grouped) {
            run.GroupFirst = run.GroupStarts[static_cast<size_t>(r)];
            run.GroupLast = run.GroupEnds[static_cast<size_t>(r)];
        }
        for (size_t k = 0; k < cd.RecordAreaPlans.size() && k < width; ++k)
            texts[k] = Evaluate(cd.RecordAreaPlans[k], record);
        run.GroupFirst = groupFirst;
        run.GroupLast = groupLast;
    }
    run.RecordTextsReady[static_cast<size_t>(r)] = 1;
    return texts;
}

void ForgetRecordTexts(int64_t first, int64_t end)
{
    ReportRunState& run = ReportRun().Run;
    // At least 1, which also keeps the division below from dividing by zero.
    const auto width = static_cast<size_t>(std::max(run.RecordTextSlots, 1));
    // The range runs from first up to but not including end, and is cut to the rows that exist in
    // both the flags and the table.
    end = std::min({end, static_cast<int64_t>(run.RecordTextsReady.size()),
                    static_cast<int64_t>(run.RecordTexts.size() / width)});
    for (int64_t r = std::max<int64_t>(first, 0); r < end; ++r) {
        // A row that is not ready holds only empty texts, so there is nothing to drop.
        if (!run.RecordTextsReady[static_cast<size_t>(r)])
            continue;
        std::fill_n(run.RecordTexts.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * width),
                    width, QString());
        // The next RecordTextsOf for this record computes the row again.
        run.RecordTextsReady[static_cast<size_t>(r)] = 0;
    }
}
