#pragma once
// Relations between records: record A of one form linked to record B of another through a
// relation number. Each side keeps the IDs of the other side's records in a hidden field
// whose ID encodes the number and the other form; a one-way relation keeps only A's side.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

// The field that holds the links of relation number to records of form otherForm.
constexpr int32_t LinkFieldID(int32_t number, int32_t otherForm)
{
    return -200000 - number * 100000 - otherForm;
}

// A link field's value: the IDs as 4 little-endian bytes each, one character a byte (its
// code the byte's value, never a code page's character for it).
std::vector<int32_t> DecodeLinks(const QString& value);
QString EncodeLinks(const std::vector<int32_t>& ids, int32_t count);

// The IDs kept in the link field (count of them in ids, with room for one more); the index
// of wanted among them, -1 when it is absent or not above 0.
int32_t GetLinkIds(RecordData& record, int32_t number, int32_t otherForm, int32_t& count,
                   std::vector<int32_t>& ids, int32_t wanted);
void SetLinkIds(RecordData& record, int32_t number, int32_t otherForm, const std::vector<int32_t>& ids,
                int32_t count);
// True when the ID was added (it was not there) or removed (it was there).
bool AddLinkId(RecordData& record, int32_t id, int32_t number, int32_t otherForm);
bool RemoveLinkId(RecordData& record, int32_t id, int32_t number, int32_t otherForm);

// The related form and the relation number of element elementIndex of form formIndex.
int32_t GetElRelRecType(int32_t formIndex, int32_t elementIndex);
int32_t GetElLinkId(int32_t formIndex, int32_t elementIndex);

// The records linked through relation number to form otherForm (below 1: to every form, in
// the order of the forms table). Records the user cannot reach are left out unless
// includeUnavailable; leaving one out moves the last ID into its place.
void GetLinkedRecIds(RecordData& record, int32_t otherForm, int32_t& count, std::vector<int32_t>& ids,
                     int32_t number, bool includeUnavailable);
// The same, reachable records only, with order the positions into ids in the sort's order.
void GetLinkedRecIdsSorted(RecordData& record, int32_t otherForm, int32_t& count, std::vector<int32_t>& ids,
                           const QString& sort, std::vector<int32_t>& order, int32_t number);

// The display name of relation number between two forms; a default name when none is set.
QString GetRelSetName(int32_t formA, int32_t formB, int32_t number);
void SetRelSetName(int32_t formA, int32_t formB, int16_t number, const QString& name);
