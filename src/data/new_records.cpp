/*
 * Creates records and checks that a folder may take them. NewRecord settles form and folder,
 * checks the user's level and the room left, then makes an element, fills its fields, saves it,
 * enters it in the folder's list and shows it; a client asks its server instead once the checks
 * pass. g_state holds the outcome flags and, while a NewRecordBatch stands, one folder in memory
 * whose list Flush writes. The record is saved before its folder names it.
 */
#include "data/new_records.h"
#include "engine/model/element_kinds.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_commands.h"
#include "data/record_links.h"
#include "data/record_module.h"
#include "data/record_op_hooks.h"
#include "engine/users/access_levels.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_change.h"
#include "engine/engine_notices.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/server_link.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "engine/database/disk_guard.h"

#include <QDateTime>

#include <algorithm>

namespace {

NewRecordState g_state;

const UserDef* UserAt(int32_t userIndex)
{
    const ModelState& m = Model();
    if (userIndex < 0 || userIndex >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(userIndex)];
}

// The first table style of the form, by the order of the list; 0 when none names it.
int32_t FirstStyleOfForm(int32_t formID)
{
    const DatabaseDef& db = Model().DatabaseNow;
    for (int16_t i = 0; i < db.TableStyleCount && i < static_cast<int16_t>(db.TableStyles.size()); ++i)
        if (GetParLong(db.TableStyles[static_cast<size_t>(i)], QStringLiteral("ts_form_id")) == formID)
            return GetParLong(db.TableStyles[static_cast<size_t>(i)], QStringLiteral("ts_id"));
    return 0;
}

// Answers -1 for a style ID that no entry carries, so a folder with an unknown style fails the
// comparison in ChooseStyleForFirstRecord and is offered a style of the form.
int32_t FormOfStyle(int32_t styleID)
{
    const DatabaseDef& db = Model().DatabaseNow;
    for (int16_t i = 0; i < db.TableStyleCount && i < static_cast<int16_t>(db.TableStyles.size()); ++i)
        if (GetParLong(db.TableStyles[static_cast<size_t>(i)], QStringLiteral("ts_id")) == styleID)
            return GetParLong(db.TableStyles[static_cast<size_t>(i)], QStringLiteral("ts_form_id"));
    return -1;
}

// A folder's first record chooses the folder's table style when its own is for another form.
void ChooseStyleForFirstRecord(RootData& root, int32_t formID)
{
    if (FormOfStyle(root.TableStyleID) == formID)
        return;
    const int32_t style = FirstStyleOfForm(formID);
    if (style != 0)
        root.TableStyleID = style;
}

RecordData EmptyResult(int32_t id)
{
    RecordData r;
    r.ID = id;
    return r;
}

}  // namespace

NewRecordState& NewRecordModule()
{
    return g_state;
}
void ResetNewRecordState()
{
    // Assigning in place keeps references from NewRecordModule valid. It must not happen while a
    // batch stands: BatchDepth would become 0 here and -1 in the batch's destructor.
    g_state = NewRecordState{};
}
ZYM_REGISTER_RESET(kResetData, ResetNewRecordState)

bool CanAddRecords(RootData& root, int32_t n, bool quiet, bool skipDiskCheck)
{
    if (!skipDiskCheck && !CheckDiskSpace(quiet))
        return false;
    const QString& product = Product().EngineSettings;
    // The limit is compared with this folder's own count. With max_rec_limit_n at 100 and 98
    // records, adding 2 gives 100 and passes, while adding 3 gives 101 and is refused.
    if (GetParLong(product, QStringLiteral("max_rec_limit")) == 1 &&
        static_cast<int64_t>(root.RecordCount) + n > GetParLong(product, QStringLiteral("max_rec_limit_n"))) {
        QString text = GetPar(product, QStringLiteral("max_rec_limit_text"));
        ReplaceNoCase(text, QStringLiteral("{rec_limit}"),
                      GetPar(product, QStringLiteral("max_rec_limit_n")));
        ShowMessage(text, kMsgInformation);
        return false;
    }
    if (root.ID == kTopRootID) {
        ShowMessage(GetText(557, 0), kMsgExclamation);
        return false;
    }
    if (ValD(GetPar(root.Params, QStringLiteral("root_content_type"))) != 0) {
        if (!quiet)
            ShowMessage(GetText(2397, 0), kMsgExclamation);
        return false;
    }
    // Compares the room left with n, in 64 bits; a folder that the n records fill exactly still
    // passes.
    if (static_cast<int64_t>(kMaxRootRecords) - root.RecordCount >= n)
        return true;
    if (!quiet)
        ShowMessage(ReplaceStar(GetText(800, 0), static_cast<double>(kMaxRootRecords)), kMsgExclamation);
    return false;
}

bool CanAddRoots(RootData& root, int32_t n, bool skipDiskCheck)
{
    if (!skipDiskCheck && !CheckDiskSpace(false))
        return false;
    if (kMaxSubRoots - root.SubRootCount >= n)
        return true;
    ShowMessage(ReplaceStar(GetText(800, 1), static_cast<double>(kMaxSubRoots)), kMsgExclamation);
    return false;
}

RecordData CreateRecordEl(int32_t formID)
{
    RecordData record;
    int32_t id = 0;
    // CreateEl hands the number back through id. It starts at 0, so a number that was not set
    // fails NewRecord's test for an ID above 0.
    CreateEl(id, kRecordTag);
    record.ID = id;
    record.FormID = formID;
    record.Changed = true;
    return record;
}

// Values are laid down in layers, a later one replacing an earlier one of the same field: form
// defaults, owner and stamps, combo line or clock value, then preset. Reordering them changes
// which value wins. An unknown form leaves the record without fields.
void InitNewRecordFields(RecordData& record, int32_t formID, const QString& presets, int32_t userIndex)
{
    record.FormID = formID;
    record.FieldCount = 0;
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0)
        return;
    const FormDef& form = Model().Forms[formIndex];
    // IDs and texts are read in pairs, so the shortest of the three lengths counts: a ListCount of
    // 5 with 5 IDs and 4 texts gives 4 defaults.
    const int16_t defaults = std::min<int16_t>(
        form.ListCount, static_cast<int16_t>(std::min(form.ListIDs.size(), form.ListTexts.size())));
    for (int16_t i = 0; i < defaults; ++i)
        PutFieldData(record, form.ListIDs[static_cast<size_t>(i)], form.ListTexts[static_cast<size_t>(i)],
                     -2);

    const ModelState& m = Model();
    const UserDef* user = UserAt(userIndex);
    const int32_t userID = user ? user->ID : 0;
    const bool ownsRecords =
        user && user->GroupIndex >= 0 && user->GroupIndex < static_cast<int>(m.Groups.size()) &&
        GetParLong(m.Groups[static_cast<size_t>(user->GroupIndex)].Params, QStringLiteral("owner")) == 1;
    // A user whose group has owner=1 owns what he creates, otherwise the first user in the list
    // does. If user 7 lacks that setting and the first user's ID is 1, the owner is 1 while
    // created-by is 7.
    const int32_t owner = ownsRecords ? userID : (m.Users.empty() ? 0 : m.Users[0].ID);
    // One reading of the clock: the local time costs a look at the time zone each time.
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    PutFieldData(record, kFieldOwner, QString::number(owner), -2);
    PutFieldData(record, kFieldCreated, stamp, -2);
    PutFieldData(record, kFieldCreatedBy, QString::number(userID), -2);
    PutFieldData(record, kFieldUpdated, stamp, -2);
    PutFieldData(record, kFieldUpdatedBy, QString::number(userID), -2);

    for (int i = 0; i < form.ElementCount && i < static_cast<int>(form.Elements.size()); ++i) {
        const ElementDef& e = form.Elements[static_cast<size_t>(i)];
        // A combo of type 0 takes its first line only when the form's defaults do not name it;
        // otherwise that line would overwrite the default stored above.
        if (e.Kind == kElementCombo && GetParLong(e.Params, QStringLiteral("combo_type")) == 0 &&
            std::find(form.ListIDs.begin(), form.ListIDs.begin() + defaults, e.ID) ==
                form.ListIDs.begin() + defaults) {
            const QString list = GetPar(e.Params, QStringLiteral("liststr"));
            const qsizetype cut = list.indexOf(QStringLiteral("\r\n"));
            if (cut > 0)
                PutFieldData(record, e.ID, list.left(cut), -2);
        } else if (e.Kind == kElementText && GetParLong(e.Params, QStringLiteral("initdatetime")) == 1) {
            const int32_t type = GetParLong(e.Params, QStringLiteral("ttype"));
            if (type == 3)
                PutFieldData(record, e.ID, now.toString(QStringLiteral("yyyy-MM-dd")), -2);
            else if (type == 4)
                PutFieldData(record, e.ID, now.toString(QStringLiteral("hh:mm:ss")), -2);
        }
        if (!presets.isEmpty()) {
            // Element 12 looks for the key el12. ParFound tells a key with an empty value, which
            // replaces the default, from an absent key, which leaves it. It speaks of the last
            // GetPar, so no other lookup may come in between.
            QString value = DecodeText(GetPar(presets, QStringLiteral("el") + QString::number(e.ID)));
            if (ParFound()) {
                ConvertToFieldType(form, e.ID, value);
                PutFieldData(record, e.ID, value, -2);
            }
        }
    }
    if (presets.isEmpty())
        AssignRecordUids(record, static_cast<int16_t>(formIndex));
}

// The counter is the rec_uid parameter in the model's own form, so the form is taken by reference
// and the step is kept for the next record. A rec_uid of 41 gives 42 to both record and counter.
// NewRecord does not turn it back when a later save fails, so numbers can have gaps.
void AssignRecordUids(RecordData& record, int16_t formIndex)
{
    if (formIndex < 0)
        return;
    FormDef& form = Model().Forms[formIndex];
    for (int i = 0; i < form.ElementCount && i < static_cast<int>(form.Elements.size()); ++i) {
        ElementDef& e = form.Elements[static_cast<size_t>(i)];
        if (e.Kind != kElementButtonField || ValD(GetPar(e.Params, QStringLiteral("doing"))) != 5)
            continue;
        // Held within 64 bits, so that a damaged counter cannot make the conversion undefined.
        const int64_t next = static_cast<int64_t>(std::clamp(
                                 ValD(GetPar(e.Params, QStringLiteral("rec_uid"))), -9.0e18, 9.0e18)) +
                             1;
        SetPar(e.Params, QStringLiteral("rec_uid"), QString::number(next));
        PutFieldData(record, e.ID, QString::number(next), -2);
    }
}

RecordData NewRecord(int32_t folderID, int32_t formID, int32_t userIndex, bool silent, bool hidden,
                     const QString& presets, bool inWindow)
{
    ModelState& m = Model();
    g_state.NewRecordDone = false;
    if (!silent && !RecordOpCalls().ConfirmCurrentRecord())
        return EmptyResult(0);
    if (!FormExists(formID)) {
        const int16_t index = m.FormIndexNow >= 0 ? m.FormIndexNow : 0;
        formID = m.Forms[index].ID;
    }
    RootData ownRoot;
    const bool batched = g_state.BatchDepth > 0 && folderID != kNoFolderID && m.NetMode != kNetClient;
    // The folder is resolved before it is compared with BatchRoot.ID, or an ID without a folder
    // would look like a change of folder and force a write.
    if (batched && !IsRootEl(folderID))
        folderID = m.RootNow.ID;
    // A batch holds one folder at a time. Going from folder 5 to folder 8 writes 5 first, and a
    // refused write stops this record.
    if (batched && g_state.BatchRootRead && g_state.BatchRoot.ID != folderID && !NewRecordBatch::Flush())
        return EmptyResult(0);
    RootData& root = batched ? g_state.BatchRoot : ownRoot;
    if (folderID != kNoFolderID) {
        if (!IsRootEl(folderID))
            folderID = m.RootNow.ID;
        // Within a batch the list in memory can be newer than the stored one, so loading the same
        // folder again would drop the records entered since the last Flush.
        if (!batched || !g_state.BatchRootRead || root.ID != folderID) {
            LoadRootEl(folderID, root, 0, false);
            g_state.BatchRootRead = batched;
            g_state.BatchRootChanged = false;
        }
        // Adding records needs level 2 or more. The flag lets a caller tell this refusal from the
        // others, which also return an empty record.
        if (GetRootAccessLevel(root, userIndex, 0) < 2) {
            g_state.ActionAccessDenied = true;
            return EmptyResult(0);
        }
        // A batch looks at the free space once: a disk that fills later fails its writes.
        if (!CanAddRecords(root, 1, false, batched && g_state.BatchDiskChecked))
            return EmptyResult(0);
        g_state.BatchDiskChecked = batched;
        const int32_t only = GetParLong(root.Params, QStringLiteral("root_rectype"));
        if (only > 0 && only != formID) {
            const int32_t onlyIndex = GetFormIndex(only);
            ShowMessage(ReplaceStar(GetText(3065, 1), onlyIndex >= 0 ? m.Forms[onlyIndex].Name : QString()),
                        kMsgExclamation);
            return EmptyResult(0);
        }
    } else {
        root.ID = kNoFolderID;
    }

    // The record is made by an inner call first and then offered in the window. This stands before
    // the client branch, so on a client the inner call still goes to the server.
    if (inWindow) {
        RecordData made = NewRecord(folderID, formID, m.UserIndexNow, true, hidden, presets, false);
        if (made.ID <= 0)
            return EmptyResult(-1);
        if (RecordOpCalls().ShowNewRecordWindow(made)) {
            RootData from;
            LoadRootEl(folderID, from, 0, false);
            DeleteRecords(m.RecordNow, from, 1, {made.ID}, false, false, true);
            return EmptyResult(-1);
        }
        // The window may have changed the stored values, so the record is read again instead of
        // returning made.
        RecordData back;
        neLoadZqRec(made.ID, back, false, false);
        g_state.NewRecordDone = true;
        return back;
    }

    const QChar sep(8);
    if (m.NetMode == kNetClient) {
        const QString request = QStringLiteral("new_record") + sep + QString::number(folderID) + sep +
                                QString::number(formID) + sep +
                                (silent ? QStringLiteral("True") : QStringLiteral("False")) + sep + presets;
        RecordData answer = RequestServerNewRecord(request);
        g_state.NewRecordDone = answer.ID > 0;
        return answer;
    }

    RecordData record = CreateRecordEl(formID);
    if (record.ID <= 0) {
        // Nothing is entered in the folder for an element that is not there.
        ShowMessage(GetText(2599, 0), kMsgExclamation);
        return EmptyResult(0);
    }
    record.RootID = folderID;
    InitNewRecordFields(record, formID, presets, userIndex);
    const UserDef* user = UserAt(userIndex);
    // Saving comes before the folder's list is touched, so the list does not name a record whose
    // values were refused.
    if (!SaveRecEl(record, user ? user->ID : 0)) {
        // The file refused the record: it is entered nowhere, and its placeholder goes.
        DeleteEl(record.ID);
        return EmptyResult(0);
    }
    if (folderID != kNoFolderID) {
        if (root.RecordCount == 0)
            ChooseStyleForFirstRecord(root, formID);
        // RecordIDs may hold spare entries past RecordCount. Cutting to the count first puts the
        // new ID right behind the last real one: with a count of 3 and 100 entries it lands at
        // index 3.
        root.RecordIDs.resize(static_cast<size_t>(std::max(root.RecordCount, 0)));
        root.RecordIDs.push_back(record.ID);
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        if (batched)
            g_state.BatchRootChanged = true;
        else if (!SaveRootEl(folderID, root, true)) {
            // A record the folder does not list would be lost in the file.
            DeleteEl(record.ID);
            return EmptyResult(0);
        }
    }

    const bool current = folderID == m.RootNow.ID;
    if (!hidden && current) {
        if (!m.RootNow.ListState)
            RecordOpCalls().AddRecordRow(record.ID);
        else if (!silent)
            EngineCalls().frSetRoot(folderID, record.ID, false);
    }
    // Skipped when frSetRoot was just given the record, which would otherwise be shown twice.
    if (!silent && !hidden && !(current && m.RootNow.ListState))
        RecordOpCalls().ShowRecord(record.ID);
    RecordCommandCalls().RefreshRootStatus();
    // These calls work on m.RecordNow and not on record, so they must follow the display steps
    // above.
    if (!silent && !hidden) {
        RecordOpCalls().FocusNewRecord();
        BeginRecordsChange(QString::number(m.RecordNow.ID));
        SetFieldData(m.RecordNow, kFieldCreatorMark, QString::number(user ? user->ID : 0), false, false);
    }
    if (m.NetMode == kNetServer)
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE"),
                                       QStringLiteral("new_record") + sep +
                                           QString::number(GetRecordRootID(record)) + sep +
                                           QString::number(record.ID));
    g_state.NewRecordDone = true;
    return record;
}

// Batches may nest. The outermost alone clears the failure and disk flags, so an inner batch
// cannot hide a write that failed earlier in the outer one.
NewRecordBatch::NewRecordBatch()
{
    if (g_state.BatchDepth++ == 0) {
        g_state.BatchWriteFailed = false;
        g_state.BatchDiskChecked = false;
    }
}

NewRecordBatch::~NewRecordBatch()
{
    // Flush runs while the depth is still 1. A destructor cannot return its result, but
    // BatchWriteFailed stays set after the batch ends and can be read then.
    if (g_state.BatchDepth == 1)
        Flush();
    --g_state.BatchDepth;
    if (g_state.BatchDepth == 0) {
        g_state.BatchRoot = RootData{};
        g_state.BatchRootRead = false;
    }
}

// True also when there was nothing to write. Both flags are cleared before the write, so the next
// NewRecord loads its folder again and a refused list is not tried a second time.
bool NewRecordBatch::Flush()
{
    const bool changed = g_state.BatchRootRead && g_state.BatchRootChanged;
    g_state.BatchRootChanged = false;
    g_state.BatchRootRead = false;
    if (!changed || SaveRootEl(g_state.BatchRoot.ID, g_state.BatchRoot, true))
        return true;
    g_state.BatchWriteFailed = true;
    return false;
}

// Since 0 stands for the first place and for a missing ID, a caller that must know compares the
// entry at that index with the ID.
int32_t FindRecordInRoot(int32_t id, const RootData& root)
{
    const int32_t n = std::clamp<int32_t>(root.RecordCount, 0, static_cast<int32_t>(root.RecordIDs.size()));
    for (int32_t i = 0; i < n; ++i)
        if (root.RecordIDs[static_cast<size_t>(i)] == id)
            return i;
    return 0;
}

int32_t FindRecordInRoot(const RecordData& record)
{
    RecordData copy = record;
    RootData root;
    if (!LoadRootData(GetRecordRootID(copy), root))
        return 0;
    return FindRecordInRoot(record.ID, root);
}
