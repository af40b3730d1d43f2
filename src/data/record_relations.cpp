/*
 * Reads and writes the lists of record IDs by which records point at each other, each list packed
 * into the text of one field. A change to a list reads it whole, edits it in memory and writes it
 * whole again. Only the record passed in is touched, so a caller that wants the link on both sides
 * makes a second call for the other record. For display and search the lists are also read without
 * the records that are not available, and can be sorted. The names of relations are kept apart
 * from the links, in the parameters of one of the two forms.
 */
#include "data/record_relations.h"
#include "engine/model/element_kinds.h"

#include "common/param_string.h"
#include "data/record_links.h"
#include "data/record_sorting.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cstring>

// The link field's value holds the IDs as 4 little-endian bytes each, one character a byte.
std::vector<int32_t> DecodeLinks(const QString& value)
{
    // The division drops an incomplete ID at the end: 10 characters give 2 IDs.
    const int32_t count = static_cast<int32_t>(value.size() / 4);
    std::vector<int32_t> ids(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        // Starts from the last character, which holds the highest byte: the codes 2C 01 00 00
        // (hex) become 0x0000012C, which is 300.
        for (int b = 3; b >= 0; --b)
            v = (v << 8) | (value[i * 4 + b].unicode() & 0xFFu);
        ids[static_cast<size_t>(i)] = static_cast<int32_t>(v);
    }
    return ids;
}

// Here count must not exceed ids.size(), as the entries are read without a check; SetLinkIds
// limits it first.
QString EncodeLinks(const std::vector<int32_t>& ids, int32_t count)
{
    QString value;
    if (count < 1)
        return value;
    value.reserve(count * 4);
    for (int32_t i = 0; i < count; ++i) {
        // Unsigned, so that the shifts bring down plain bits for a negative ID too.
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

}  // namespace

int32_t GetLinkIds(RecordData& record, int32_t number, int32_t otherForm, int32_t& count,
                   std::vector<int32_t>& ids, int32_t wanted)
{
    ids = DecodeLinks(zqGetData(record, LinkFieldID(number, otherForm)));
    count = static_cast<int32_t>(ids.size());
    // Three links give five entries and no links give one, the extra ones 0. Callers must go by
    // count, not by ids.size().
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
    // The search doubles as the test for duplicates, so an ID is stored once at most by this path.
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
    // The last ID fills the gap, so the order is not kept: removing 5 from 5, 8, 9 leaves 9, 8. If
    // the ID is itself the last one, it is copied onto itself and then cut off by the smaller
    // count.
    ids[static_cast<size_t>(at)] = ids[static_cast<size_t>(count - 1)];
    SetLinkIds(record, number, otherForm, ids, count - 1);
    return true;
}

int32_t GetElRelRecType(int32_t formIndex, int32_t elementIndex)
{
    // formIndex must be valid, as only elementIndex is checked; one out of range gives 0.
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

void GetLinkedRecIds(RecordData& record, int32_t otherForm, int32_t& count, std::vector<int32_t>& ids,
                     int32_t number, bool includeUnavailable)
{
    QString joined;
    if (otherForm >= 1) {
        joined = zqGetData(record, LinkFieldID(number, otherForm));
    } else {
        // Joining the packed texts equals joining the lists as long as each text is a multiple of
        // four characters long, which is how EncodeLinks writes them.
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
            // i stays where it is, because the ID just moved in has not been tested yet. With 4,
            // 7, 9 and 4 unavailable, the list becomes 9, 7 and 9 is tested next.
            ids[static_cast<size_t>(i)] = ids[static_cast<size_t>(count - 1)];
            --count;
        }
    }
    // Cuts off what was left out and keeps one spare 0 behind the last ID.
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
    // The smaller form ID picks the form and the larger goes into the key, so both orders of the
    // arguments meet the same entry: forms 12 and 5 with relation 2 use "relset_name12-2" of form
    // 5.
    const int32_t index = GetFormIndex(std::min(formA, formB));
    QString name;
    if (index >= 0)
        name = GetPar(Model().Forms[index].Params, QStringLiteral("relset_name") +
                                                       QString::number(std::max(formA, formB)) +
                                                       QLatin1Char('-') + QString::number(number))
                   .trimmed();
    // A name of blanks only counts as not set.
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
    // Cleared before the tests, so a false result comes with an empty list and form 0.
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
    // The other overload takes a record it may change, hence the copy of this const one.
    RecordData copy = record;
    int32_t count = 0;
    GetLinkedRecIds(copy, relatedForm, count, ids, GetElLinkId(formIndex, element), false);
    // Drops the spare entry: unlike in the other overload, ids.size() is the number of links here.
    ids.resize(static_cast<size_t>(count));
    return true;
}
