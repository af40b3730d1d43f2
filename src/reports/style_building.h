#pragma once
// Content built into report styles for the style designer and the style wizard:
// the group bands of a style's record area, the table style of a table element,
// and the search of an element by one of its keys. (A form's whole layout
// copied into an area is the engine's CopyFormLayoutToArea.)
#include "engine/report_model/report_model.h"

#include <QString>

#include <cstdint>
#include <functional>

// The index of the first element of the area whose key equals value exactly
// (case counts); -1 when none.
int32_t FindElementByPar(const ReportArea& area, const QString& key, const QString& value);

// The group bands of style styleIndex's record area: the group header (the
// grouping field at the top left, every element below it moved down by 550),
// and, for a sum field, a label and the group's sum of that field side by side,
// right-aligned at rightEdge, below the measured content. sumFieldID 0 asks the
// user for the field, -1 builds the header only. rightEdge -1 takes the style's
// width - 40 and is written back. Elements marked "group_header", "group_label"
// or "group_sum" (specname) are reused for their parts. Nothing without a
// record area.
void BuildGroupElements(int32_t styleIndex, int32_t& sumFieldID, int32_t& rightEdge);

// A table element (a field element of a multi-record list of form formID) given
// its field's table style and colour rules, and the report font at 8 points for
// its columns and header. Nothing for a field that is missing or not such a
// list.
void InitTableElement(ReportElement& element, int32_t formID);

// What the style building asks of the windows: the field chooser for the group
// sum.
struct StyleBuildingHooks {
    // The chosen field's ID; the preselected one (-1) on cancel.
    std::function<int32_t(int32_t formID, const QString& title, const QString& prompt)> ChooseSumField;
};
StyleBuildingHooks& StyleBuildingCalls();
void InstallStyleBuildingHooks(const StyleBuildingHooks& calls);
void ResetStyleBuildingHooks();
