#pragma once
// Leaving a record: a changed record commits its pending text edits, passes its form's
// confirm script and the unique and mandatory checks of its fields, and only then lets go of
// the record cache, which writes it when no other window holds it. The form's add script,
// which may take the place of the ordinary creation of a record, is here too.
#include "engine/model/model_types.h"

#include <QString>

#include <functional>

class FormHost;

// True when the current record may be left (an open grid row edit is ended first).
bool ConfirmCurrentRecord(bool reapplyAccess);
// keep: the record cache keeps the entry with one holder.
bool CommitCurrentRecord(bool reapplyAccess, bool keep);
// True when every unique and mandatory field passes. host: the window showing the record,
// or null when none does.
bool CheckRecordBeforeSave(FormHost* host, RecordData& record);
// isOk: "1" or "0", handed to the script; false when the script refused.
bool RunOnConfirm(RecordData& record, FormHost* host, const QString& isOk);
// Commits the pending text edits of the record's form on the host.
void SpellCheckRecordTexts(FormHost& host, RecordData& record);
// True when the form has no add script (the caller creates the record itself).
bool RunOnAdd(int32_t formIndex, const QString& type);

struct RecordConfirmState {
    // The field that failed the last check, -1 none.
    int32_t FailedElementID = -1;
};
RecordConfirmState& RecordConfirm();
void ResetRecordConfirm();

// What leaving a record asks of the layers above: the pending edits of text and multi-line
// text elements, and the script run (tests replace it; an entry left empty is skipped).
struct RecordConfirmHooks {
    std::function<void(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex)>
        CommitPendingText;
    std::function<void(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex)>
        MultiTextSpellCheck;
    // Runs a script for the record with the variables of context (a parameter string),
    // which the script may change.
    std::function<void(const QString& script, RecordData& record, FormHost* host, QString& context)>
        RunScript;
};
RecordConfirmHooks& RecordConfirmCalls();
void ResetRecordConfirmHooks();
