/*
 * Works on tables shared by the whole program: it empties the rule sets at start, appends timers
 * and user functions, and finds both again by ID. In the timer and user-function tables the count,
 * not the vector's size, says how many entries are in use, since the vectors are grown ahead of
 * need.
 */
#include "data/record_module.h"

#include "common/number_text_helpers.h"
#include "common/system_helpers.h"
#include "data/field_text.h"
#include "engine/model/rule_sets.h"
#include "engine/model/model_types.h"
#include "engine/database/storage_doors.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include "platform/vb/module_reset.h"

void InitRecordModule()
{
    // Only the entries: count and ID counter belong to the database head.
    RuleSetTable().RuleSets.assign(3, RuleSet{});
    ClearDisplayGuard();
}

// A size of -1 gives 4294967295 and -2147483648 gives 2147483648; a double holds each of these
// values exactly.
double UnsignedFileSize(int32_t size)
{
    // The library's count is 32 bits; files past 2 GiB come back negative.
    return size < 0 ? static_cast<double>(size) + 4294967296.0 : static_cast<double>(size);
}

double GetDBFileSize()
{
    return UnsignedFileSize(DatabaseFileSizeCount());
}

int16_t FindTimerIndex(int32_t timerID)
{
    // The search stops at the smaller of count and vector size, so spare entries are never
    // matched.
    const ModelState& m = Model();
    const int n = std::min<int>(m.TimerCount, static_cast<int>(m.Timers.size()));
    for (int i = 0; i < n; ++i)
        if (m.Timers[static_cast<size_t>(i)].ID == timerID)
            return static_cast<int16_t>(i);
    return -1;
}

int32_t AddTimer()
{
    ModelState& m = Model();
    if (m.Timers.size() < static_cast<size_t>(m.TimerCount) + 2)
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 2);
    // Raised before use: this counter holds the last ID given, while the one for user functions
    // holds the next.
    ++m.TimerLastID;
    TimerDef& t = m.Timers[static_cast<size_t>(m.TimerCount)];
    t.ID = m.TimerLastID;
    t.Params.clear();
    SetPar(t.Params, QStringLiteral("per"), QStringLiteral("1"));
    SetPar(t.Params, QStringLiteral("per_sec"), QStringLiteral("10"));
    SetPar(t.Params, QStringLiteral("per_day"), QStringLiteral("1"));
    SetPar(t.Params, QStringLiteral("per_week"), QStringLiteral("1111100"));
    SetPar(t.Params, QStringLiteral("per_time"), QStringLiteral("12:00:00"));
    ++m.TimerCount;
    return t.ID;
}

void AddUserFunction()
{
    // With 5 functions in a vector of 8, 7 < 8 holds, so it grows to 12 and the new function takes
    // index 5.
    ModelState& m = Model();
    // Grow in steps, keeping spare entries.
    if (static_cast<int>(m.UserFunctions.size()) - 1 < m.UserFunctionCount + 3)
        m.UserFunctions.resize(static_cast<size_t>(m.UserFunctionCount) + 7);
    UserFunction& f = m.UserFunctions[static_cast<size_t>(m.UserFunctionCount)];
    f.ID = m.UserFunctionNextID;
    f.Script.clear();
    f.Params.clear();
    ++m.UserFunctionNextID;
    ++m.UserFunctionCount;
}

int32_t FindScriptIndex(int32_t id)
{
    const ModelState& m = Model();
    for (int32_t i = 0; i < m.UserFunctionCount && i < static_cast<int32_t>(m.UserFunctions.size()); ++i)
        if (m.UserFunctions[static_cast<size_t>(i)].ID == id)
            return i;
    return -1;
}

ZYM_REGISTER_RESET(kResetData, ResetFreeSpaceQuery)
