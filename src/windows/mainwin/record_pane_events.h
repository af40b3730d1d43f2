#pragma once
// The main window's record pane and report lists on the user's clicks: a click on the empty
// pane ends the editing of the current record, a right press opens the record menu, the
// refresh label shows the record again, Ctrl+B and Ctrl+U in a rich-text box press the
// toolbar's bold and underline buttons; the report lists' refresh button and menus run
// their queries.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>

class MainForm;

// A click on the empty pane, the form canvas or the record bar.
void RecordPaneClick();
// A right press on the pane (the sheet bar: on the release) opens the record menu.
void RecordPaneMouseDown(int button);
void FormsSwitchMouseUp(int button);
void RecordRefreshClick();
// The toolbar button a key of a rich-text box presses ("b", "u"), or empty.
QString RichTextShortcutButton(int keyCode, int shift);
// A button's value after a press: 1 becomes 0, anything else 1.
int ToggledButtonValue(int value);
// Ctrl+B / Ctrl+U: toggles the button and applies it.
void RichTextKeyDown(int keyCode, int shift);

// The report lists: the refresh button, the report-list menu and the saved-query menu.
void RefreshReportButtonClick(const QString& buttonTag);
void ReportListMenuClick(int index);
void SavedQueryMenuClick(const QString& itemTag);

void WireRecordPane(MainForm& w);

struct RecordPaneHooks {
    std::function<void()> PopUpRecordMenu;
    // The rich-text toolbar's button by key: its value, and its press applied.
    std::function<int(const QString& key)> ToolbarButtonValue;
    std::function<void(const QString& key, int value)> RTFToolbarClick;
    std::function<void(int32_t queryID, RecordData& record)> RunQueryByID;
    std::function<void()> PrintCurrentRecord;
    std::function<void()> ShowReportDialog;
};
RecordPaneHooks& RecordPaneCalls();
void ResetRecordPaneHooks();
