#pragma once
// Form and element look-ups over the in-memory forms table: linear, first match wins, a miss
// is -1, "???", "" or an empty definition as each function says.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

int32_t GetFormIndex(int32_t formID);
int16_t GetElementIndex(int32_t elementID, const FormDef& form);
QString GetElementName(int32_t elementID, int32_t formID);
// Kind and control-array index of the element; both 65535 (-1 as 16 bits) when absent.
void FindElementIndexes(int32_t elementID, const FormDef& form, int16_t& kind, int16_t& controlIndex);
ElementDef GetElementDef(int32_t elementID, const FormDef& form);
QString GetFormListName(const FormDef& form, int32_t id);
void SetFormListName(FormDef& form, int32_t id, const QString& text);
QString FormLayoutSignature(const FormDef& form);

// The member of the host's control array that shows element elementIndex of form formIndex.
int16_t GetElementControlIndex(int32_t formIndex, int16_t kind, int16_t elementIndex);
