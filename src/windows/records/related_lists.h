#pragma once
// Multi-record lists (the records of another form linked to the shown record through one
// relation set) and their link operations, and the record links any record may carry
// (its link list, independent of its form).
#include "windows/render/form_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct RecordData;

struct RelatedListsState {
    // While set a row change of a list shows its preview but runs no event action.
    bool MultiRecordListRefilling = false;
};
RelatedListsState& RelatedLists();
void ResetRelatedLists();

// The choices these operations ask of the user; a test may replace them.
struct RelatedListHooks {
    // Records of the form in the folder to link, their IDs joined by CR LF; empty when none.
    std::function<QString(RecordData& record, int32_t formID, int32_t rootID, const QString& settings)>
        ChooseRecordsToLink;
    // Any record of the database; 0 when cancelled.
    std::function<int32_t()> ChooseAnyRecord;
    // The keys left ticked among the entries, joined by CR LF; cancelled tells a cancel.
    std::function<QString(const QStringList& names, QStringList& keys, const QStringList& icons,
                          bool& cancelled)>
        ChooseLinksToKeep;
};
RelatedListHooks& RelatedListCalls();
void ResetRelatedListHooks();

// Fills the list at controlIndex (element elementIndex of the form) with the records linked
// to the record, its first row current; with none, its preview shows nothing.
void RefillMultiRecordList(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                           int16_t elementIndex);

// The list operations; a non-zero force skips the element's edit rule.
void AddNewRelatedRecord(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void LinkChosenRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
void UnlinkSelectedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
// Asks first; each record is deleted from the folder that holds it.
void DeleteSelectedRelatedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force);
// Moves the selected rows' links to the list element targetElementID of the same form: they
// are linked there first and unlinked here only when that succeeded.
void MoveSelectedRecordLinks(int16_t controlIndex, FormHost& host, RecordData& record,
                             int32_t targetElementID);

// Record links (the record's field -20).
void OpenRecordLink(const QString& linkText);
void AddRecordLink(FormHost& host, RecordData& record);
void DeleteRecordLink(FormHost& host, RecordData& record);

// The host's attachment and link menus for the record, and the record bar on the main window.
void RefreshRecordMenus(FormHost& host, RecordData& record);
