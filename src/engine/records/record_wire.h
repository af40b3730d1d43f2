#pragma once
// The wire form of a record: what peers send each other and what the packed-record cache
// keeps. A 14-byte head (ID, folder ID, form ID as Longs, field count as Integer), the field
// IDs as Longs, then per value a Long byte count and its UTF-8 bytes; little-endian.
#include "engine/model/model_types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

QByteArray RecordToWire(const RecordData& record);
// The same bytes, one character per byte (Latin-1), for a text message.
QString RecordToWireText(const RecordData& record);
// Unpacks a wire form into record; false (record emptied) for a damaged buffer.
bool netDataToRecord(RecordData& record, const QByteArray& data);
// The same checks, but only the fields in wanted (ascending) get their values; the others
// are left empty.
bool WireToRecordFields(RecordData& record, const QByteArray& data, const std::vector<int32_t>* wanted);
// The same as netDataToRecord, but the values stay the image's bytes (the image is shared, not
// copied) until each is first read: for an image that owns its bytes, such as a packed one.
bool WireToRecordKeepingBytes(RecordData& record, const QByteArray& image);
// The record ID at the head of a wire form, 0 when the buffer is too short.
int32_t WireRecordID(const QByteArray& data);
