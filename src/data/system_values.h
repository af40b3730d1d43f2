#pragma once
// System values: the read-only names ("_date", "_user name", "_cur folder path" ...) that
// scripts, templates and formulas read like variables, and the two HTML lists of the folder
// view. A system value always answers before a variable of the same name.
#include <QString>

// True when name (trimmed, lower-case; a formula's name key when byKey) is a system value;
// value then holds it. asNumber affects only "_date" and "_server date".
bool SystemValue(const QString& name, bool byKey, bool asNumber, QString& value);

struct SystemValueState {
    // Set by the query evaluator while it compares one condition group: dates are then
    // exchanged as year-month-day.
    bool QueryDateMode = false;
};
SystemValueState& SystemValues();
void ResetSystemValues();
