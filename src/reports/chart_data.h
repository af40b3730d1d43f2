#pragma once
// The data step of a report run, after the records and the style are loaded: in one pass
// over the run's records it feeds the charts of areas 1 to 5, computes each record's group
// position, and prepares the value texts of the value elements (field, formula, special).
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "formula/compiled_formula.h"
#include "reports/report_chart.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

// What a value element needs for its text, read once from its settings.
struct ValueElementPlan {
    int32_t ElementID = 0;
    int16_t Kind = 0;
    double RecSource = 0;     // 0 the given record, 1 a fixed record, 2 one named by a variable
    int32_t RecSourceID = 0;  // for 1
    QString RecSourceVar;     // for 2
    int32_t FieldID = 0;
    bool OwnFormat = false;  // the element formats the value itself (txtformat)
    QString Pars;
    CompiledFormula Formula;
    int32_t Special = 0;
    QString SpecVar;
    bool HasColourRules = false;
    // The field's kind in the form last read, so that a plain field goes straight to its text.
    int32_t FieldFormID = -1;
    int16_t FieldKind = -1;  // -1: not on that form
    bool FieldHoldsFile = false;
};

struct ChartDataState {
    // Per chart element ("ocx_index" + area ID + "_" + element index): its chart number, ""
    // for none; "ocx_sort" + the same: the series slot that orders it, "-1" for none.
    QString ReportChartPars;
    // The run's charts: chart number k is Charts[k - 1]. The pool keeps its charts for later
    // runs; ChartsInRun are in use.
    std::vector<ReportChart> Charts;
    int32_t ChartsInRun = 0;
    bool SkipRecordTexts = false;
    std::vector<ValueElementPlan> RecordAreaPlans;  // of the record area's value elements
};
ChartDataState& ChartData();
void ResetChartData();

// Feeds the charts, computes the group flags and prepares the value texts of the run that
// LoadCurrentRS loaded. skipRecordTexts leaves every record text empty.
void FillReportCharts(bool skipRecordTexts);
// The value texts of run record r, one per value element of the record area and one empty
// slot more; computed when first asked for and kept for the run.
std::span<const QString> RecordTextsOf(int32_t r);
// Lets go of the value texts of run records first to end - 1: a long run written to a file
// does not keep every record's texts to its end. Asked again, they are computed again.
void ForgetRecordTexts(int64_t first, int64_t end);
// The value text of a value element for a record; areaSlot is the role of its area (for its
// colour rules).
QString GetRecordSourceValue(RecordData& record, const ReportElement& element, int areaSlot);
// Elements of kind field, formula or special among the area's elements in use.
int CountValueElements(const ReportArea& area);
// The first value element at or after start; -1 when there is none.
int FindNextDataElement(const ReportArea& area, int start);
