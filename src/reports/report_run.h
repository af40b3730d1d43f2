#pragma once
// The records and the style of a report run: the records collected from a record source,
// those of the style's form kept for the run, and the style with its six areas copied into
// the run. One run state for the whole program: the last run owns it.
#include "actions/action_context.h"
#include "common/sort_tables.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// A collection keeps at most this many records.
inline constexpr int32_t kMaxReportRecords = 200000;

// What the run leaves for the page layout and the drawing.
struct ReportRunState {
    int32_t RecordCount = 0;  // the run's records, those of the style's form
    // Slots 0..RecordCount-1 in use, RecordCount + 1 slots.
    std::vector<int32_t> RecordIDs;      // in print order
    std::vector<int32_t> RecordHeights;  // of each record's record area, twips (page layout)
    std::vector<int32_t> RecordTops;     // of each record within its column's body (page layout)
    // Group position of each record: 0 no grouping, 1 inside, 2 first, 4 last, 6 alone.
    std::vector<int32_t> GroupFlags;
    int32_t LastGroupStart = 0;  // first record of the last group
    int32_t LastGroupEnd = 0;    // last record that ends a group
    // Per record: LastGroupStart and LastGroupEnd as they stood when the record's group flag
    // was found. Its values see that group (GroupFirst..GroupLast) when they are computed.
    std::vector<int32_t> GroupStarts, GroupEnds;
    int32_t GroupFirst = 0, GroupLast = -1;
    // Value texts of the record area's value elements, RecordTextSlots per record one after
    // another (computed when first asked for, through RecordTextsOf), and of areas 1..5 for
    // the first record.
    std::vector<QString> RecordTexts;
    int32_t RecordTextSlots = 1;
    std::vector<uint8_t> RecordTextsReady;
    std::array<std::vector<QString>, kAreaRoles> AreaTexts;
    std::array<int32_t, 4> BandHeights{};  // 1 page header, 2 page footer, 3 page sub-header
    // The page layout of the run.
    int32_t ColumnCount = 0;
    int32_t PageCount = 0;
    std::vector<int32_t> ColumnFirstRecord;
    std::vector<int32_t> ColumnRecordCount;
    // Per column: how many columns right before it begin with the same record (the pieces of a
    // split record already shown), worked out once after the layout so that drawing a page
    // need not count back over every earlier piece.
    std::vector<int32_t> ColumnPieceIndex;
    int32_t SummaryTop = 0;
    bool EqualHeights = false;
    QString RichTextPositions;    // continuation positions of rich-text values
    double StartTime = 0;         // when the run began (an automation date): every page shows it
    ActionContext ReportContext;  // in which record sources and colour rules are evaluated
    RecordData ContextRecord;     // the record printing was asked for
    // Per area role: element ID -> -1 without colour rules, else its number among the area's
    // elements with colour rules.
    std::array<SortedIdSet, kAreaRoles> AreaRuleSets;
};

struct ReportRunModule {
    // The collected records, in the order they came; arrays with spare slots.
    std::vector<int32_t> ReportRecordIDs = std::vector<int32_t>(11);
    std::vector<int32_t> ReportRecordForms = std::vector<int32_t>(11);
    int32_t ReportRecordCount = 0;
    bool LimitShown = false;  // the record limit was told for this collection
    ReportRunState Run;
    ReportStyle CurrentStyle;                         // a copy of the style being run
    std::array<ReportArea, kAreaRoles> CurrentAreas;  // copies of its areas, by role
};
ReportRunModule& ReportRun();
void ResetReportRun();

// What the run asks of the printer setup: the style's printer settings applied to the
// system printer before a run.
struct ReportRunHooks {
    std::function<void(const QString& pars)> ApplyPrinterSettings;
};
ReportRunHooks& ReportRunCalls();
void InstallReportRunHooks(const ReportRunHooks& calls);
void ResetReportRunHooks();

void ClearReportRecords();
// Adds the record when the current user may see it and the collection is not full.
void AddReportRecord(int32_t recordID);
// The collected records become those of the record source, for the context record.
void CollectReportRecords(const QString& source, RecordData& contextRecord);
// The run's records become the collected records of the form, in collected order.
void FilterReportRecords(int32_t formID);
// The style at index (into the style table) and its areas copied into the run, its printer
// settings applied and the run's records sorted when it asks. False, with a run of no areas,
// for an index not in use.
bool LoadCurrentRS(int32_t styleIndex);
// Whether the current style has an area in that role.
bool HasRunArea(int role);
// What formulas see of the running report: its records in print order, the style's form
// ("formid") and the group of the record whose values are being computed.
void RunningReportList(std::vector<int32_t>& ids, int32_t& formId, int32_t& groupFirst, int32_t& groupLast);
