#include "data/record_relations.h"
#include "engine/engine_notices.h"
#include "engine/element_kinds.h"

#include "common/action_string.h"
#include "common/param_string.h"
#include "data/record_links.h"
#include "data/record_op_hooks.h"
#include "data/record_sorting.h"
#include "data/refresh_batch.h"
#include "engine/edit_locks.h"
#include "engine/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/form_lookups.h"
#include "engine/record_fields.h"
#include "engine/record_store.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cstring>

// The link field's value holds the IDs as 4 little-endian bytes each, one character a byte.
std::vector<int32_t> DecodeLinks(const QString& value)
{
    const int32_t count = static_cast<int32_t>(value.size() / 4);
    std::vector<int32_t> ids(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | (value[i * 4 + b].unicode() & 0xFFu);
        ids[static_cast<size_t>(i)] = static_cast<int32_t>(v);
    }
    return ids;
}

QString EncodeLinks(const std::vector<int32_t>& ids, int32_t count)
{
    QString value;
    if (count < 1)
        return value;
    value.reserve(count * 4);
    for (int32_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint32_t>(ids[static_cast<size_t>(i)]);
        for (int b = 0; b < 4; ++b)
            value += QChar(static_cast<char16_t>((v >> (8 * b)) & 0xFFu));
    }
    return value;
}

namespace {

int32_t FormIndexOfRecord(const RecordData& record)
{
    return GetFormIndex(record.FormID);
}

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
    const int32_t formIndex = FormIndexOfRecord(linked);
    if (formIndex < 0)
        return false;
    const QString action = GetPar(Model().Forms[formIndex].Params,
                                  QStringLiteral("mmr_relset_onchange") + QString::number(number));
    if (ParseActionStr(action).Code.isEmpty())
        return false;
    QString context;
    SetPar(context, QStringLiteral("SYS:rel_is_add"), add ? QStringLiteral("1") : QStringLiteral("0"));
    SetPar(context, QStringLiteral("SYS:rel_op_cancel"), QStringLiteral("0"));
    RecordOpCalls().RunAction(action, &linked, context);
    return GetPar(context, QStringLiteral("SYS:rel_op_cancel")) == QLatin1String("1");
}

}  // namespace

int32_t GetLinkIds(RecordData& record, int32_t number, int32_t otherForm, int32_t& count,
                   std::vector<int32_t>& ids, int32_t wanted)
{
    ids = DecodeLinks(zqGetData(record, LinkFieldID(number, otherForm)));
    count = static_cast<int32_t>(ids.size());
    ids.resize(static_cast<size_t>(count > 0 ? count + 2 : 1), 0);
    if (wanted <= 0)
        return -1;
    for (int32_t i = 0; i < count; ++i)
        if (ids[static_cast<size_t>(i)] == wanted)
            return i;
    return -1;
}

void SetLinkIds(RecordData& record, int32_t number, int32_t otherForm, const std::vector<int32_t>& ids,
                int32_t count)
{
    count = std::min<int32_t>(count, static_cast<int32_t>(ids.size()));
    SetFieldData(record, LinkFieldID(number, otherForm), EncodeLinks(ids, count), true, false);
}

bool AddLinkId(RecordData& record, int32_t id, int32_t number, int32_t otherForm)
{
    int32_t count = 0;
    std::vector<int32_t> ids;
    if (GetLinkIds(record, number, otherForm, count, ids, id) >= 0)
        return false;
    ids.resize(static_cast<size_t>(count) + 1);
    ids[static_cast<size_t>(count)] = id;
    SetLinkIds(record, number, otherForm, ids, count + 1);
    return true;
}

bool RemoveLinkId(RecordData& record, int32_t id, int32_t number, int32_t otherForm)
{
    int32_t count = 0;
    std::vector<int32_t> ids;
    const int32_t at = GetLinkIds(record, number, otherForm, count, ids, id);
    if (at < 0)
        return false;
    ids[static_cast<size_t>(at)] = ids[static_cast<size_t>(count - 1)];
    SetLinkIds(record, number, otherForm, ids, count - 1);
    return true;
}

int32_t GetElRelRecType(int32_t formIndex, int32_t elementIndex)
{
    const FormDef& form = Model().Forms[formIndex];
    if (elementIndex < 0 || elementIndex >= static_cast<int32_t>(form.Elements.size()))
        return 0;
    return GetParLong(form.Elements[static_cast<size_t>(elementIndex)].Params, QStringLiteral("rel_rectype"));
}

int32_t GetElLinkId(int32_t formIndex, int32_t elementIndex)
{
    const FormDef& form = Model().Forms[formIndex];
    if (elementIndex < 0 || elementIndex >= static_cast<int32_t>(form.Elements.size()))
        return 0;
    return GetParLong(form.Elements[static_cast<size_t>(elementIndex)].Params, QStringLiteral("link_id"));
}

bool SetRecRelation(bool add, RecordData& record, int32_t count, const std::vector<int32_t>& ids,
                    int32_t relationElementID)
{
    const int32_t formIndex = FormIndexOfRecord(record);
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
    if (!EngineCalls().BeginRecordsChange(request))
        return false;

    BeginRefreshBatch();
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
    EndRefreshBatch();
    return changed > 0;
}

void GetLinkedRecIds(RecordData& record, int32_t otherForm, int32_t& count, std::vector<int32_t>& ids,
                     int32_t number, bool includeUnavailable)
{
    QString joined;
    if (otherForm >= 1) {
        joined = zqGetData(record, LinkFieldID(number, otherForm));
    } else {
        for (int32_t f = 0; f < Model().DatabaseNow.FormCount; ++f)
            joined += zqGetData(record, LinkFieldID(number, Model().Forms[f].ID));
    }
    ids = DecodeLinks(joined);
    count = static_cast<int32_t>(ids.size());
    if (!includeUnavailable) {
        for (int32_t i = 0; i < count;) {
            if (IsRecAvailable(ids[static_cast<size_t>(i)])) {
                ++i;
                continue;
            }
            ids[static_cast<size_t>(i)] = ids[static_cast<size_t>(count - 1)];
            --count;
        }
    }
    ids.resize(static_cast<size_t>(count) + 1, 0);
}

void GetLinkedRecIdsSorted(RecordData& record, int32_t otherForm, int32_t& count, std::vector<int32_t>& ids,
                           const QString& sort, std::vector<int32_t>& order, int32_t number)
{
    GetLinkedRecIds(record, otherForm, count, ids, number, false);
    bool progress = false;
    SortRecs(ids, count, sort, order, progress);
}

QString GetRelSetName(int32_t formA, int32_t formB, int32_t number)
{
    const int32_t index = GetFormIndex(std::min(formA, formB));
    QString name;
    if (index >= 0)
        name = GetPar(Model().Forms[index].Params, QStringLiteral("relset_name") +
                                                       QString::number(std::max(formA, formB)) +
                                                       QLatin1Char('-') + QString::number(number))
                   .trimmed();
    return name.isEmpty() ? GetText(1453, number) : name;
}

void SetRelSetName(int32_t formA, int32_t formB, int16_t number, const QString& name)
{
    const int32_t index = GetFormIndex(std::min(formA, formB));
    if (index < 0)
        return;
    SetPar(Model().Forms[index].Params,
           QStringLiteral("relset_name") + QString::number(std::max(formA, formB)) + QLatin1Char('-') +
               QString::number(number),
           name);
}

bool GetLinkedRecIds(const RecordData& record, int32_t linkFieldId, std::vector<int32_t>& ids,
                     int32_t& relatedForm)
{
    ids.clear();
    relatedForm = 0;
    const int32_t formIndex = FormIndexOfRecord(record);
    if (formIndex < 0)
        return false;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t element = GetElementIndex(linkFieldId, form);
    if (element < 0 || form.Elements[static_cast<size_t>(element)].Kind != kElementMultiRecord)
        return false;
    relatedForm = GetElRelRecType(formIndex, element);
    RecordData copy = record;
    int32_t count = 0;
    GetLinkedRecIds(copy, relatedForm, count, ids, GetElLinkId(formIndex, element), false);
    ids.resize(static_cast<size_t>(count));
    return true;
}
