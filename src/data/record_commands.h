#pragma once
// Commands on the records selected in the main record list, or on the current record alone
// while the record menu was opened for it ("onlyone"): deletion into the recycle bin or for
// good, clone, change of form, one field copied to all, access options, the way back out of
// the recycle bin, and the menu's captions and states. The main window says which records
// are selected and keeps its lists in step through RecordCommandCalls().
#include "engine/model/model_types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class RecordCacheHost;

struct RecordCommandHooks {
    // The record IDs of the selected rows of the main record list, in row order.
    std::function<std::vector<int32_t>()> SelectedRecordIds;
    // True while the record menu was opened for the current record alone.
    std::function<bool()> OnlyOneMarked;
    // The records selected in the main list go into the folder (the record move's checks).
    std::function<bool(int32_t targetRootID)> DropSelectedRecordsOnRoot;
    // The row position of the record in the main list; 0 when it has no row.
    std::function<int32_t(int32_t recordID)> MainGridPosition;
    // A deleted record's rows leave every record list and every multi-record list.
    std::function<void(int32_t recordID)> RemoveRecordRows;
    // After a large deletion the report lists are filled again at once.
    std::function<void()> RefreshReportLists;
    // The main view shows the accessible record nearest to a row position.
    std::function<void(int32_t position)> ShowNearestRecord;
    // The record window holding a deleted record closes (remote: without saving).
    std::function<void(RecordCacheHost* window, bool remote)> CloseRecordWindow;
    // The holder that stands for the main window's record pane.
    std::function<RecordCacheHost*()> MainHost;
    // The access page of the options dialog on options; true when confirmed.
    std::function<bool(QString& options, const QString& folderParams, const QString& title)>
        ShowOptionsAccess;
    // The field chooser over the editable fields of the form; -1 when cancelled.
    std::function<int32_t(int32_t formIndex, const QString& prompt)> ChooseEditableField;
    // The record type to change to (formIndex preselected); -1 when cancelled.
    std::function<int32_t(int32_t formIndex, const QString& prompt)> ChooseForm;
    // Field map from the source form's elements to the target's field IDs; false on cancel.
    std::function<bool(int32_t sourceFormIndex, int32_t targetFormIndex, std::vector<int32_t>& map)>
        ShowFormToFormMapping;
    // The folder's status texts after its records changed.
    std::function<void()> RefreshRootStatus;
};
RecordCommandHooks& RecordCommandCalls();
void InstallRecordCommandHooks(const RecordCommandHooks& calls);
void ResetRecordCommandHooks();

// The separator of network record requests.
inline constexpr QChar kNetFieldSep = QChar(8);

// Deletes the records for good: checks first (records held open, existence, full access of
// userIndex, -1 the current user), then removes them from the folder, their files and the
// file, updates the lists, saves the folder and tells the clients. A client asks the server.
bool DeleteRecords(RecordData& current, RootData& root, int32_t count, const std::vector<int32_t>& ids,
                   bool skipRights, bool remote, bool skipOpenCheck, int32_t userIndex = -1);
// The server's side of a client's "del_recs": the access test is made again for the
// requesting client's user, never taken on the client's word.
bool DeleteRecordsForClient(const QString& body, int32_t clientUserIndex);
// The body of a "del_recs" request.
QString DeleteRequestBody(int32_t rootID, const std::vector<int32_t>& ids);

// Inside the recycle bin: deletes for good (asked unless noConfirm); elsewhere: moves the
// selection into the recycle bin.
bool DeleteSelectedRecords(bool noConfirm);
// The records an editing command acts on; empty when one may not be edited or the forms mix.
std::vector<int32_t> GetRecordsForEdit();
void CopyFieldToSelectedRecords();
void ChangeFormOfSelectedRecords();
bool CloneSelectedRecords();
bool MoveSelectedRecordsBack();
bool SetAccessOfSelectedRecords();
// The current record's values become its form's defaults (attached files and system fields
// left out).
void MakeRecordDefaults();

// The captions of the record operations for one record or the selection.
struct RecordMenuCaptions {
    QString Delete, Clone, ChangeForm, Defaults, Restore;
    bool CopyFieldEnabled = false;
    bool Single = true;
};
RecordMenuCaptions DecideRecordMenuCaptions(bool force, int32_t selectedCount, const QString& title,
                                            bool engineMode);

// Which items of the record menu show, for the rights, the folder and the selection.
struct RecordMenuInput {
    std::function<bool(int32_t)> HasRight;
    bool EngineMode = false;
    QString RootParams;
    int32_t RootID = 0;
    int32_t RecycleRootID = kRecycleRootID;
    bool PrepareOnly = false;
    bool FromRecordPane = false;
    int32_t SelectedCount = 0;
    bool ActiveGridIsMain = true;
};
struct RecordMenuState {
    bool Multi = false;
    bool Stop = false;   // engine mode without rights 2 and 3: the rest stays as it was
    bool PopUp = false;  // the menu pops up (right 9)
    // Items left empty keep the state the menu had.
    std::array<std::optional<bool>, 8> RecOp{};
    std::optional<bool> Atts, RecLinks, MainField, AddFiles, AddLink, Line6302, Line0285, Line54123;
    std::optional<bool> CopyFieldCaptionIsMulti;  // item 5 takes the several-records caption
};
// At the pop-up, and the menu bar's state afterwards.
struct RecordMenuDecision {
    RecordMenuState AtPopUp;
    RecordMenuState Afterwards;
};
RecordMenuDecision DecideRecordMenu(const RecordMenuInput& in);
