#pragma once
// What the message, navigation and form-part actions ask of the windows: the main window's
// panes, menus and pending open, the host window's record moves and form parts, and the
// record history of the main window. Each entry reports that it is not available and does
// nothing (or answers false) until the program installs it; a test replaces what it uses.
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
struct ActionContext;
struct RecordData;

// The main window's history of shown records: slots 0 .. Size-1 (0 is an empty slot) and
// the current position.
struct RecordHistoryRef {
    int32_t* Slots = nullptr;
    int16_t Size = 0;
    int16_t* Position = nullptr;
};

struct ViewArmHooks {
    // Unloads the main window as the user closing it would; its closing steps may refuse.
    std::function<void()> CloseMainWindow;
    // The main window opens the database at its next timer tick.
    std::function<void(const QString& path, const QString& user, const QString& password)> QueueDatabaseOpen;
    // Record windows are made anew for their forms the next time one is asked for.
    std::function<void()> MarkRecordWindowsRebuild;
    // The host's own record move: 0 first, 1 previous, 2 next, 3 last; false when the host
    // has no records to move through.
    std::function<bool(QWidget* host, int16_t direction)> NavRecords;
    // A network client keeps its own table style for the folder for the connection's time.
    std::function<void(int32_t rootID, int32_t styleID)> KeepClientFolderStyle;
    std::function<void(bool shown, bool noRedraw)> SetReportView;
    std::function<void()> ClearQueryResults;
    std::function<void()> UpdateViewMenu;
    std::function<void(bool full)> RefreshRootView;
    // Toggles the main window's always-on-top state, then applies the two forcing flags.
    std::function<void(bool forceOff, bool forceOn)> SetTopMost;
    // The form index and part that the host shows; false when the host shows no form.
    std::function<bool(QWidget* host, int16_t& formIndex, int16_t& part)> HostFormPart;
    std::function<void(QWidget* host, RecordData& record, int16_t part)> SetFormPart;
    std::function<bool(QWidget* host)> IsMainWindow;
    std::function<RecordHistoryRef()> RecordHistory;
    // Shows the record in the main window without keeping the grid row or the folder.
    std::function<void(int32_t recordID)> ShowMainRecord;
    // The user picks an import parse template of the source type (-1 any) with the hint; its
    // ID, the current ID when nothing was chosen, 0 when there is none.
    std::function<int32_t(int32_t sourceType, int32_t currentID, const QString& hint)> ChooseParseTemplate;
    // Runs the import parse template (its parameter string) on its source into the record.
    std::function<bool(ActionContext& context, RecordData& record, QString& parser)> RunImportSource;
    // The report dialog, opened for a new report.
    std::function<void()> ShowNewReportDialog;
    // The report style designer with no style named; it refuses itself where it may not open.
    std::function<void()> OpenReportStyleDesigner;
    // The editor of the database's button bar.
    std::function<void()> OpenButtonBarEditor;
    // The text-output template editor on the templates it lists first.
    std::function<void()> OpenTextOutputEditor;
    // Shows the main window's review-pause panel with the text and waits, while the program
    // runs on, for the user's answer: "0" OK, "1" not OK, empty when it ended unanswered.
    std::function<QString(const QString& text)> ReviewPause;
    // Runs a command of the product ("newdb", "opendb") once the outermost action has ended:
    // it replaces the database under the running chain.
    std::function<void(const QString& command)> QueueEngineCommand;
};
ViewArmHooks& ViewArmCalls();
void InstallViewArmHooks(const ViewArmHooks& calls);
void ResetViewArmHooks();
