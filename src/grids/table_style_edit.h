#pragma once
// The rules of the table-style editor that need no window: preparing a style for editing,
// copying a column's look and colour rules to other columns, the row height that a column
// font asks for, and passing a database-wide setting into every stored table style.
#include <QString>

#include <cstdint>
#include <vector>

// Print mode: the last column is never fitted and the background goes.
void PrepareStyleForPrinting(QString& style);
// A style without group fonts gets the group rows' default fonts and colours.
void EnsureGroupDefaults(QString& style);
// The back and fore colour, font and alignment of column from go to every column of ids.
void ApplyColumnLookToAll(QString& style, int32_t from, const std::vector<int32_t>& ids);
// The colour rules of column from go to every column of ids; their rules past the copied
// count stay as they were.
void CopyColumnRules(QString& style, int32_t from, const std::vector<int32_t>& ids);
// The entry of the row-height list (entries long) that a column whose sample text is
// textPixels high needs in rows rowPixels high; -1 when the rows are high enough.
int RowHeightEntryForText(double textPixels, double rowPixels, int entries);
// The entry whose number is the stored transparency; -1 when no entry has it.
int TransparencyEntry(const QString& style);
// Whether a styled grid takes the style's on/off key as on, read as the grid reads it: the
// editor's check box shows that, also for a stored value other than 0 and 1.
bool StyleFlagOn(const QString& style, const QString& key);

// Sets the setting in a string that holds a table style (one with "ts_header").
void ApplySettingToTableStyle(QString& params, const QString& name, const QString& value);
// Passes the setting to every table style of the open database: its list of styles, the
// styles of its queries and of its forms' elements. In memory; the next save writes them.
void ApplySettingToTableStyles(const QString& name, const QString& value);
