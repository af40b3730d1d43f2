#pragma once
// A record flattened for a message to another copy of the program: the byte form (what the
// packed record store keeps) and the text form, one character per byte, for the end of a
// text message. Both are the engine's wire form.
#include "engine/model/model_types.h"

#include <QByteArray>
#include <QString>

QByteArray recordToNetData(const RecordData& record);
QString recordToNetText(const RecordData& record);
// Reads the text form back; false (record emptied) for a damaged text, and for a character
// above U+00FF, which no byte gives.
bool netTextToRecord(RecordData& record, const QString& text);
