#pragma once
// The field reference of a field action ("element form") and the checks every field action
// makes before its own work.
#include <QString>

#include <cstdint>

struct ArmCall;

struct FieldRef {
    int32_t ElementID = 0;
    int32_t FormID = 0;
};

// "element form"; without a blank both are 0.
FieldRef ParseFieldRef(const QString& text);
// False (reported) when the action must not go on: no field of the record's form, or, when
// recordBound, no record or no right to edit it.
bool CheckField(ArmCall& call, const FieldRef& ref, bool recordBound);
