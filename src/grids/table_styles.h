#pragma once
// Table styles: the look and the columns of record grids, each a parameter string of "ts_"
// keys (the look) and "cr_" keys (colour rules), kept in the database's list of styles or
// embedded in another object's settings.
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/database/table_style_defaults.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ui {
class GridSurface;
}

// The stored list is its count and the slots 0..count: of the 257 slots one stays empty.
inline constexpr int kMaxTableStyles = kFixedTableSlots - 1;
// Gives a column whose width reads below 1 its defaults.
void EnsureTableColumnWidth(QString& params, int32_t columnID);
// Appends a style of type 1 to the database's list. A full list refuses with a message
// and gives false; the id counter then stays.
bool AddTableStyle(int32_t formID, QString name);
// Builds (slot -1: adds) the style of the form at formIndex from its value fields; slot
// receives the slot used. False when a new style did not fit.
bool EnsureFormTableStyle(int32_t formIndex, int32_t& slot);
// A column count read from the style ("ts_col_n") as far as the string can hold columns: a
// count beyond its pairs names positions without a column.
int32_t StyleColumnCount(const QString& params, int32_t count);
// Removes the field columns whose fields the style's form no longer has.
void CleanTableStyleColumns(QString& params);
QString GetTableColumnTitle(const QString& params, int32_t formID, int32_t columnID, bool useTitle);
// The slot of the style with that id, -1 when none.
int32_t FindTableStyleById(const std::vector<QString>& styles, int32_t id);
// The open database's style with the ID. Only converted databases hold the built-in styles
// (1001, 1002); for the others this gives the built-in one as conversion makes it, so that
// the lists that rely on them never go without columns. Empty for another missing ID.
QString TableStyleOrBuiltIn(int32_t id);
// The slot of the first style of the form, kNoTableStyle when none.
inline constexpr int32_t kNoTableStyle = -1;
int32_t FindTableStyleByFormId(const std::vector<QString>& styles, int32_t formID);
// Copies the "ts_" and "cr_" keys of source into target; keepIds leaves the target's
// ts_id and ts_form_id.
void CopyTableStyleProps(QString& target, const QString& source, bool keepIds);
// Writes the grid's column order and widths (the style's columns after the three hidden
// ones) back into the style.
void SaveTableColumnWidths(const ui::GridSurface& grid, QString& params);
// After a grouping choice changed (its new field stored under groupKey): keeps the sort
// order under sortKey in step, the grouping field first, and answers the text that
// describes the sort order now stored.
QString SyncSortWithGrouping(QString& params, int32_t previousFirstGroupField, const QString& groupKey,
                             const QString& sortKey, int32_t formID);
// The caption of a colour-rule button for a column: "<=>" and the number of rules.
QString ColourRuleMark(const QString& params, const QString& columnID);

// The special columns: ids by index 0..12 and their captions.
inline constexpr int kSpecialColumnCount = 13;
// False (with a message) for an index above 12.
bool GetSpecialElByI(int32_t index, int32_t& id, QString& caption);
QString GetSpecialElCaption(int32_t id);
