#pragma once
// The elements of a form put into their tab order, as the designer does for every form
// when it closes: each element's "tabo" (0 when missing) as the key, padded with "0" to six
// characters on the left (longer ones as they are), sorted ascending.
#include "engine/model/model_types.h"

#include <QString>

QString TabOrderKey(const ElementDef& element);
void ReorderByTabOrder(FormDef& form);
void ReorderAllFormsByTabOrder();
