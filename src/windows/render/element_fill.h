#pragma once
// Filling one element control from the field of a record that it shows, by element kind.
#include "windows/render/form_host.h"

#include <QString>

#include <cstdint>

struct RecordData;

// The combo's selected text for a combo element, else an empty text.
QString SetControlsFromRecord(FormHost& host, RecordData& record, int16_t formIndex, int32_t elementID);
// The same for the element at elementIndex in the form's list.
QString SetElementControlFromRecord(FormHost& host, RecordData& record, int16_t formIndex,
                                    int16_t elementIndex);
// Keeps the field's display text as its old value for the change script.
void KeepOldFieldValue(FormHost& host, RecordData& record, int16_t formIndex, int32_t elementID);
// A field of a related record on button buttonIndex; a related ID below 1 empties the button.
void ShowRelatedFieldOnButton(FormHost& host, RecordData& relatedRecord, int32_t fieldID,
                              int16_t buttonIndex);
// The buttons that preview the current row of a multi-record list.
void ShowMultiRelPreview(FormHost& host, int32_t listElementID, int16_t listIndex);

// Whether a button with this "doing" shows an engine setting named by the element (a name
// with the engine-setting prefix that stored files use); filling it stores that setting in
// the record.
bool ShowsEngineSetting(const ElementDef& el, int doing);

// The address of an HTML element: the template filled with each value encoded as an address
// component; empty unless the result uses http, https, ftp or mailto.
QString BuildElementAddress(const QString& urlTemplate, RecordData& record);
