#include "actions/relation_change.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "data/record_relations.h"
#include "actions/view_batch.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_change.h"
#include "engine/engine_notices.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_store.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// A linked record that is not saved after all lets go of what the change request took.
void ReleaseUnsaved(int32_t id)
{
    ReleaseHeldForEdit(id);
    RemoveEditLock(id);
    // Nothing reaches the server while the work mode is being prepared.
    if (Model().NetMode == kNetClient && !Model().PreparingWorkMode) {
        const QChar sep(8);
        ServerNoticeListeners().Notify(QStringLiteral("DBCH"), QStringLiteral("rec_free") + sep +
                                                                   QString::number(id) + sep +
                                                                   QStringLiteral("False"));
    }
}

// Runs the relation change action of the linked record's form; true when it cancels.
bool RelationChangeCancelled(RecordData& linked, int32_t number, bool add)
{
    const int32_t formIndex = GetFormIndex(linked.FormID);
    if (formIndex < 0)
        return false;
    const QString action = GetPar(Model().Forms[formIndex].Params,
                                  QStringLiteral("mmr_relset_onchange") + QString::number(number));
    if (ParseActionStr(action).Code.isEmpty())
        return false;
    // The script reads and sets these as variables; its answer is read the same way, whatever
    // letter case the script wrote the name in.
    ActionContext context;
    SetVariable(context, QStringLiteral("SYS:rel_is_add"), add ? QStringLiteral("1") : QStringLiteral("0"),
                true);
    SetVariable(context, QStringLiteral("SYS:rel_op_cancel"), QStringLiteral("0"), true);
    RunAction(action, linked, ActionCalls().MainFormHost(), context, false, false);
    return GetSystemValue(&context, QStringLiteral("SYS:rel_op_cancel"), false, false, true) ==
           QLatin1String("1");
}

}  // namespace

bool SetRecRelation(bool add, RecordData& record, int32_t count, const std::vector<int32_t>& ids,
                    int32_t relationElementID)
{
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return false;
    const int16_t element = GetElementIndex(relationElementID, Model().Forms[formIndex]);
    if (element < 0)
        return false;
    const QString& params = Model().Forms[formIndex].Elements[static_cast<size_t>(element)].Params;
    return ApplyRecRelation(add, record, count, ids, GetElLinkId(formIndex, element),
                            GetParLong(params, QStringLiteral("rel_oneway")) == 1);
}

bool ApplyRecRelation(bool add, RecordData& record, int32_t count, const std::vector<int32_t>& ids,
                      int32_t number, bool oneWay)
{
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    const auto first = ids.begin();
    const bool linksInput = std::find(first, first + count, kInputRecordID) != first + count;
    if (linksInput || (record.ID == kInputRecordID && !oneWay)) {
        ShowMessage(GetText(2595, 0), kMsgInformation);
        return false;
    }
    QString request = QString::number(record.ID);
    if (!oneWay)
        for (int32_t i = 0; i < count; ++i)
            request += QLatin1Char(' ') + QString::number(ids[static_cast<size_t>(i)]);
    if (!BeginRecordsChange(request))
        return false;

    StartViewBatch();
    int32_t changed = 0;
    int32_t lastForm = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        if (!IsRecAvailable(id)) {
            if (!oneWay)
                ReleaseUnsaved(id);
            continue;
        }
        RecordData linked;
        neLoadZqRec(id, linked, false, false);
        lastForm = linked.FormID;
        const bool done = add ? AddLinkId(record, id, number, linked.FormID)
                              : RemoveLinkId(record, id, number, linked.FormID);
        if (!done) {
            // The link was there already (or was not): this record is not changed.
            if (!oneWay)
                ReleaseUnsaved(id);
            continue;
        }
        if (oneWay) {
            ++changed;
            continue;
        }
        if (add)
            AddLinkId(linked, record.ID, number, record.FormID);
        else
            RemoveLinkId(linked, record.ID, number, record.FormID);
        if (RelationChangeCancelled(linked, number, add)) {
            // Undone on this side too, so that no link is left one-sided.
            if (add)
                RemoveLinkId(record, id, number, linked.FormID);
            else
                AddLinkId(record, id, number, linked.FormID);
            ReleaseUnsaved(id);
            continue;
        }
        FieldViewListeners().Notify(linked, LinkFieldID(number, record.FormID), true);
        SaveRecord(linked, false, false);
        ++changed;
    }
    if (changed > 0) {
        FieldViewListeners().Notify(record, LinkFieldID(number, lastForm), true);
        SaveRecord(record, false, false);
    }
    EndViewBatch();
    return changed > 0;
}
