/*
 * Passes records to and from the engine's wire form, turning the text form back into bytes, one
 * per character, before it is decoded.
 */
#include "net/record_serial.h"

#include "engine/records/record_wire.h"

QByteArray recordToNetData(const RecordData& record)
{
    return RecordToWire(record);
}

QString recordToNetText(const RecordData& record)
{
    return RecordToWireText(record);
}

bool netTextToRecord(RecordData& record, const QString& text)
{
    // Left unfilled because the loop writes every byte before the array is read.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0xFF)
            return netDataToRecord(record, QByteArray());  // empties the record as a damaged buffer does
        bytes[i] = static_cast<char>(c);
    }
    return netDataToRecord(record, bytes);
}
