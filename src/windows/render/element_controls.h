#pragma once
// Element controls on a host window: the control of each element found or loaded from its
// kind's array, the item lists of combo elements, and whether an element's control shows.
#include "common/string_list.h"
#include "windows/render/form_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct RecordData;

// The member with that index of the kind's array, loaded first when it does not exist; on
// the designer a combo is shown by its ComboPic. A kind outside 0..14 gives nullptr after
// telling the user.
ui::Control* frGetObj(FormHost& host, int16_t kind, int16_t index);
// The number of loaded members of the kind's array (the template not counted).
int16_t frGetObjN(FormHost& host, int16_t kind);
// The control of element elementIndex of the form laid out on the host.
ui::Control* GetElementControl(FormHost& host, int16_t elementIndex);
// Forgets the form and unloads every member but member 0 and the template.
void UnloadFormControls(FormHost& host);

// Items of a combo element for the record (from its list text, a list chosen by another
// field, or the values of a field in a set of records).
QStringList GetComboItems(int16_t formIndex, int32_t elementIndex, RecordData& record);
// Splits a list text at CR LF; sort mode 0 ascending, 1 descending, 2 as stored.
QStringList SplitComboLines(const QString& text, int16_t sortMode);
void FillComboElement(FormHost& host, int16_t formIndex, int32_t elementIndex, RecordData& record);
// Shows or hides the element's control by the sheet shown and the element's visibility
// rule; multi-record lists are parked above the canvas instead of hidden. True when shown.
bool ApplyElementVisibility(FormHost& host, RecordData& record, ui::Control& control, int16_t elementIndex);
// Keeps the text in the Tag of SomeButt(controlIndex) and redraws the face.
void SetButtonElementText(FormHost& host, int16_t controlIndex, const QString& text);

// Element look-ups by kind.
int16_t CountElementsOfType(int32_t formIndex, int16_t kind);
// The element that is the n-th (from 0) of the kind; 0 when there is none.
int16_t FindElementOfType(int32_t formIndex, int16_t kind, int16_t n);
// Loads the stored file named by an image value as the control's picture; an empty value,
// an unreadable file or one that is no picture leaves the picture as it was.
void SetElementPicture(ui::Control& control, const QString& imageValue);
