#pragma once
// The defaults of table styles: a new style's keys and a column's options. The engine makes
// the built-in styles with them while it reads the forms; grids/table_styles.h builds the rest.
#include "common/param_string.h"
#include "engine/records/record_fields.h"

#include <QString>

#include <cstdint>

// The style types.
inline constexpr int16_t kTableStyleOfForm = 1;
inline constexpr int16_t kTableStylePlainList = 2;
inline constexpr int16_t kTableStyleSearchResults = 3;
// The built-in styles of a converted database.
inline constexpr int32_t kSimpleListStyleID = 1001;
inline constexpr int32_t kSearchResultsStyleID = 1002;
// The name that asks for the default name of a new style.
inline constexpr const char* kNewStyleName = "N-N-M";
// Column width given to a column that has none, and to the pointer column -3.
inline constexpr int32_t kDefaultColumnWidth = 1500;
inline constexpr int32_t kPointerColumnWidth = 500;
// The pointer column ("dbnext") and the title column.
inline constexpr int32_t kPointerColumn = kFieldIcon;
inline constexpr int32_t kTitleColumn = kFieldTitle;

// The key of a column's option: the name followed by the column's ID.
inline ParName ColumnKey(const char* name, int32_t columnID)
{
    return ParName(name, columnID);
}
// Fills params with the keys of a new table style (other keys stay) and answers the name
// written: "N-N-M" stands for the default name.
QString InitTableStyle(QString& params, int32_t formID, int32_t styleID, int16_t type, const QString& name);
// Writes the five default column options of a column id.
void SetTableColumnPars(QString& params, int32_t columnID);
