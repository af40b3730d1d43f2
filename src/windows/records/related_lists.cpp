/*
 * Fills multi-record lists, carries out their create, link, unlink, delete and move operations,
 * and edits the link list kept in a record's own field. A list operation finds its element by
 * control index, checks the edit rule, and takes record IDs from the grid, a chooser or a new
 * record. Link changes go through ChangeLinks, which runs the element's change handling only after
 * a success. Record links bypass that path and are stored as an ID list in kFieldLinks. g_state
 * marks a running refill, and g_hooks holds the choosers.
 */
#include "windows/records/related_lists.h"
#include "common/hook_table.h"
#include "engine/model/element_kinds.h"

#include "common/id_list.h"
#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "platform/vb/module_reset.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_fill.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "windows/render/record_menus.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <map>

namespace {

RelatedListsState g_state;

RelatedListHooks DefaultRelatedListHooks()
{
    RelatedListHooks h;
    h.ChooseRecordsToLink = [](RecordData& record, int32_t formID, int32_t rootID, const QString& settings) {
        return InputRecordOneOnly(record, formID, rootID, false, settings, QString());
    };
    h.ChooseAnyRecord = [] {
        const QString chosen =
            InputRecordIntoRoot(0, RecordData(), -1, 0, false, false, QString(), QString());
        // A cancel is told by the mark, not by the returned text, so the mark is read after the
        // chooser has returned.
        return Pickers().CancelMark == QLatin1String("1") ? 0 : ClampedInt32(ValD(chosen));
    };
    h.ChooseLinksToKeep = [](const QStringList& names, QStringList& keys, const QStringList& icons,
                             bool& cancelled) {
        const QString chosen = ShowFieldChooser(names, keys, icons, static_cast<int>(names.size()), QString(),
                                                GetText(1181, 0), GetText(1181, 1));
        cancelled = ChooserCancelMark() == QLatin1String("1");
        return chosen;
    };
    return h;
}
HookTable<RelatedListHooks>& RelatedListHooksTable()
{
    static HookTable<RelatedListHooks> table("RelatedListHooks", DefaultRelatedListHooks(),
                                             {ZYM_HOOK_SEAM(RelatedListHooks, ChooseRecordsToLink),
                                              ZYM_HOOK_SEAM(RelatedListHooks, ChooseAnyRecord),
                                              ZYM_HOOK_SEAM(RelatedListHooks, ChooseLinksToKeep)});
    return table;
}
// Bound once to the object inside the table. ResetRelatedListHooks assigns new functions into that
// same object, so the reference stays valid. The table is a function-local static, built by this
// first call if nothing needed it earlier.
RelatedListHooks& g_hooks = RelatedListHooksTable().Calls();

// The list element at controlIndex of the form; null when the form has none there.
const ElementDef* ListElement(int32_t formIndex, int16_t controlIndex, int16_t* elementIndex = nullptr)
{
    if (formIndex < 0)
        return nullptr;
    const int16_t e = FindElementOfType(formIndex, 9, controlIndex);
    const auto& elements = Model().Forms[formIndex].Elements;
    // The index found is checked against the form's elements before use, so a control without an
    // element gives null rather than a read outside the vector.
    if (e < 0 || static_cast<size_t>(e) >= elements.size())
        return nullptr;
    if (elementIndex)
        *elementIndex = e;
    return &elements[static_cast<size_t>(e)];
}

// The list's element when the operation may go on: the element's edit rule allows it, or
// force is set.
const ElementDef* EditableList(int32_t formIndex, int16_t controlIndex, RecordData& record, int16_t force)
{
    int16_t e = -1;
    const ElementDef* el = ListElement(formIndex, controlIndex, &e);
    // Force lifts only the edit rule; a control index without a list element is refused either
    // way. A null result makes the calling operation end without a message.
    if (!el || (force == 0 && !IsElementEditable(record, static_cast<int16_t>(formIndex), e, true)))
        return nullptr;
    return el;
}

// What a list of the record's own form relates to: the records' form and their folder.
struct ListRelation {
    int32_t ElementID = 0;
    int32_t FormID = 0;
    int32_t RootID = 0;
    QString Params;
};
// Finds the form through the record's FormID, while the unlink, delete and move operations use the
// host's FormFormI. rel is filled only when the result is true.
bool EditableRelation(int16_t controlIndex, RecordData& record, int16_t force, ListRelation& rel)
{
    const ElementDef* el = EditableList(GetFormIndex(record.FormID), controlIndex, record, force);
    if (!el)
        return false;
    rel.ElementID = el->ID;
    rel.FormID = ClampedInt32(ValD(GetPar(el->Params, QStringLiteral("rel_rectype"))));
    rel.RootID = ClampedInt32(ValD(GetPar(el->Params, QStringLiteral("rel_root"))));
    rel.Params = el->Params;
    return true;
}

std::vector<int32_t> SelectedIds(FormHost& host, int16_t controlIndex)
{
    std::vector<int32_t> ids;
    if (!host.SomeMR2.Exists(controlIndex))
        return ids;
    int32_t count = 0;
    GetSelectedRecordIds(host.SomeMR2(controlIndex), count, ids, false);
    // The count is reported apart from the vector, so the vector is brought to that length. A
    // negative count is raised to 0 first, since cast to size_t it would become a huge size.
    ids.resize(static_cast<size_t>(std::max<int32_t>(0, count)));
    return ids;
}

// Links or unlinks the records through the element; the element's change handling follows
// a change.
bool ChangeLinks(bool add, FormHost& host, RecordData& record, const std::vector<int32_t>& ids,
                 int32_t elementID)
{
    // No IDs counts as no change, so neither the relation nor the change handling is touched.
    // Callers can therefore pass an empty selection.
    if (ids.empty() || !SetRecRelation(add, record, static_cast<int32_t>(ids.size()), ids, elementID))
        return false;
    FieldOnChange(host, record, elementID, QString());
    return true;
}

}  // namespace

RelatedListsState& RelatedLists()
{
    return g_state;
}
void ResetRelatedLists()
{
    g_state = RelatedListsState{};
}
RelatedListHooks& RelatedListCalls()
{
    return g_hooks;
}
void ResetRelatedListHooks()
{
    g_hooks = DefaultRelatedListHooks();
}

void RefillMultiRecordList(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                           int16_t elementIndex)
{
    if (formIndex < 0 || !host.SomeMR2.Exists(controlIndex))
        return;
    const auto& elements = Model().Forms[formIndex].Elements;
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= elements.size())
        return;
    const ElementDef& el = elements[static_cast<size_t>(elementIndex)];
    const auto relType = ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("rel_rectype"))));
    const QString sort = GetPar(el.Params, QStringLiteral("ts_sort"));
    const int32_t linkID = GetParLong(el.Params, QStringLiteral("link_id"));
    int32_t count = 0;
    std::vector<int32_t> ids;
    std::vector<int32_t> order;
    // The linked records come back as IDs with a separate order, both of which the grid fill
    // takes. The element's parameters supply the record type, the sort and the link set.
    GetLinkedRecIdsSorted(record, relType, count, ids, sort, order, linkID);
    ui::Grid& grid = host.SomeMR2(controlIndex);
    // A list laid out without its table style still needs the record columns to be filled.
    if (grid.ColumnCount() == 0)
        SetSystemColumns(grid);
    // Stays set through the fill and the choice of the current row, as both can change the row. A
    // return added before the flag is cleared would leave event actions switched off for later row
    // changes.
    g_state.MultiRecordListRefilling = true;
    FillGridWithGroups(grid, ids, count, order, true);
    // With no records there is no row to make current, so the preview is asked for directly.
    if (count <= 0) {
        ShowMultiRelPreview(host, el.ID, controlIndex);
    } else {
        // A position without a positive record ID is no record and is passed over. With IDs 0, 0,
        // 41, 17 by position, the third becomes current. The grid wants a row index, so the
        // position is translated through RowAt.
        for (int p = 0; p < grid.PositionCount(); ++p)
            if (GetRecordIdAtPosition(grid, p) > 0) {
                grid.SetCurrentRow(grid.RowAt(p).index);
                break;
            }
    }
    g_state.MultiRecordListRefilling = false;
}

void AddNewRelatedRecord(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force)
{
    ListRelation rel;
    if (!EditableRelation(controlIndex, record, force, rel))
        return;
    // A new record needs a real folder to go into, so the top root and an ID that is no folder are
    // refused before any window opens.
    if (rel.RootID == kTopRootID || !IsRootEl(rel.RootID)) {
        ShowMessage(GetText(1456, 0), kMsgExclamation);
        return;
    }
    // Entered in a record window of its own; a cancelled window leaves no record. The shown
    // record stays current, so nothing asks to leave it.
    RecordData created =
        NewRecord(rel.RootID, rel.FormID, Model().UserIndexNow, true, false, QString(), true);
    // No positive ID means that no record was created, as after a cancel, so there is nothing to
    // link.
    if (created.ID <= 0)
        return;
    ChangeLinks(true, host, record, {created.ID}, rel.ElementID);
}

void LinkChosenRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force)
{
    ListRelation rel;
    if (!EditableRelation(controlIndex, record, force, rel))
        return;
    const QString chosen = g_hooks.ChooseRecordsToLink(record, rel.FormID, rel.RootID, rel.Params);
    if (chosen.isEmpty())
        return;
    // One ID per line: "12\r\n40" links records 12 and 40. Empty parts are not skipped, so the
    // chooser must return its text without a trailing CR LF.
    std::vector<int32_t> ids;
    for (const QString& line : chosen.split(QStringLiteral("\r\n")))
        ids.push_back(static_cast<int32_t>(ClampToLong(ValD(line))));
    ChangeLinks(true, host, record, ids, rel.ElementID);
}

// Takes away only the relation; the records themselves stay in the database.
void UnlinkSelectedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force)
{
    const ElementDef* el = EditableList(host.FormFormI, controlIndex, record, force);
    if (!el)
        return;
    // el points into the model, so the ID is copied out and the calls below do not depend on that
    // pointer.
    const int32_t elementID = el->ID;
    ChangeLinks(false, host, record, SelectedIds(host, controlIndex), elementID);
}

void DeleteSelectedRelatedRecords(int16_t controlIndex, FormHost& host, RecordData& record, int16_t& force)
{
    const ElementDef* el = EditableList(host.FormFormI, controlIndex, record, force);
    if (!el)
        return;
    const int32_t elementID = el->ID;
    const std::vector<int32_t> ids = SelectedIds(host, controlIndex);
    // Checked before the question, so the user is not asked to confirm the deletion of 0 records.
    if (ids.empty())
        return;
    // The deletion service asks nothing, and the records are gone for good.
    if (ShowMessage(ReplaceStar(GetText(1456, 1), static_cast<double>(ids.size())),
                    kMsgYesNo + kMsgQuestion) != kMsgYes)
        return;
    // Related records may lie in several folders; each is deleted from its own.
    std::map<int32_t, std::vector<int32_t>> byFolder;
    // Records no longer available are left out. IDs 5, 8 and 9 lying in folders 2, 3 and 2 become
    // 2: 5, 9 and 3: 8, which makes two deletion calls.
    for (const int32_t id : ids) {
        if (!IsRecAvailable(id))
            continue;
        RecordData r;
        neLoadZqRec(id, r, false, false);
        byFolder[r.RootID].push_back(id);
    }
    bool deleted = false;
    for (auto& [rootID, folderIds] : byFolder) {
        RootData root;
        // A folder that cannot be loaded is passed over with its records, and the other folders
        // are still handled.
        if (!LoadRootData(rootID, root))
            continue;
        // The compound assignment does not short-circuit, so DeleteRecords runs for each loaded
        // folder even after an earlier one succeeded.
        deleted |= DeleteRecords(record, root, static_cast<int32_t>(folderIds.size()), folderIds, false,
                                 false, false);
    }
    // Runs once after all folders, and also when only some of them had records deleted.
    if (deleted)
        FieldOnChange(host, record, elementID, QString());
}

// There is no force here: the source list's edit rule always applies.
void MoveSelectedRecordLinks(int16_t controlIndex, FormHost& host, RecordData& record,
                             int32_t targetElementID)
{
    const ElementDef* el = EditableList(host.FormFormI, controlIndex, record, 0);
    if (!el)
        return;
    // A full copy, because the ID and parameters of the source are still read after the target has
    // been searched and linked.
    const ElementDef source = *el;
    const std::vector<int32_t> ids = SelectedIds(host, controlIndex);
    const ElementDef* target = nullptr;
    // The target must be a multi-record list of the host's form; an ID belonging to another kind
    // of element is treated as not found.
    for (const ElementDef& e : Model().Forms[host.FormFormI].Elements)
        if (e.ID == targetElementID && e.Kind == kElementMultiRecord)
            target = &e;
    if (!target || ids.empty())
        return;
    const int32_t targetID = target->ID;
    // Lists with the same link_id share one relation set. Moving between them would add links to
    // that set and then remove them from it again, so the move is refused.
    if (ValD(GetPar(source.Params, QStringLiteral("link_id"))) ==
        ValD(GetPar(target->Params, QStringLiteral("link_id")))) {
        ShowMessage(GetText(1457, 0), kMsgExclamation);
        return;
    }
    // Linked there first: a refused link leaves the records where they were.
    if (ChangeLinks(true, host, record, ids, targetID))
        ChangeLinks(false, host, record, ids, source.ID);
}

void OpenRecordLink(const QString& linkText)
{
    const auto id = static_cast<int32_t>(ClampToLong(ValD(linkText)));
    if (!IsRecAvailable(id)) {
        ShowMessage(GetText(1180, 2), kMsgExclamation);
        return;
    }
    FormHost* main = MainFormHost();
    // The single record is both the list and the start record. The main window's host becomes the
    // active one again after closing, or null when there is no main host.
    OpenRecordsEditor(main ? main->HostWindow() : nullptr, {id}, id, QString());
}

void AddRecordLink(FormHost& host, RecordData& record)
{
    if (!CanEditRecord(record, false))
        return;
    const int32_t chosen = g_hooks.ChooseAnyRecord();
    // The chooser answers 0 for a cancel, which leaves the link field unwritten.
    if (chosen <= 0)
        return;
    // The field is written as a whole, so the present list is read first and the chosen ID added
    // to it.
    QString links = zqGetData(record, kFieldLinks);
    IdListAdd(links, chosen);
    SetFieldData(record, kFieldLinks, links, false, false);
    RefreshRecordMenus(host, record);
}

void DeleteRecordLink(FormHost& host, RecordData& record)
{
    if (!CanEditRecord(record, false))
        return;
    QStringList names, keys, icons;
    // The user is shown the present links and returns those to keep, so deletion means writing
    // back a shorter list.
    for (const int32_t id : SplitIdList(zqGetData(record, kFieldLinks))) {
        names << QString(QChar(8)) + QStringLiteral("1") + GetRecordTitleByID(id);
        // The key carries the record ID, "rrrr57" for record 57, and KeyToId recovers it below.
        keys << QStringLiteral("rrrr") + QString::number(id);
        icons << QStringLiteral("dbnext");
    }
    bool cancelled = false;
    const QString kept = g_hooks.ChooseLinksToKeep(names, keys, icons, cancelled);
    // The cancel flag has to be checked apart from the text: an empty answer without a cancel
    // means that no link is kept, and the field is then cleared.
    if (cancelled)
        return;
    // Built anew from the kept keys: of links 5, 8 and 9, the answer "rrrr5\r\nrrrr9" stores 5 and
    // 9. Empty parts are skipped because splitting an empty answer would otherwise yield one empty
    // key.
    QString links;
    for (const QString& key : kept.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        IdListAdd(links, KeyToId(key));
    SetFieldData(record, kFieldLinks, links, false, false);
    BuildAttachmentMenus(host, record);
    if (host.IsMainWindow())
        UpdateRecordBar(record);
}

void RefreshRecordMenus(FormHost& host, RecordData& record)
{
    BuildAttachmentMenus(host, record);
    if (host.IsMainWindow())
        UpdateRecordBar(record);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRelatedLists)
ZYM_REGISTER_RESET(kResetWindows, ResetRelatedListHooks)
