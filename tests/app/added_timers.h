#pragma once
// A timer added to the open database as the timer window adds one: enabled, running the script
// at the period's moment (per 0: as the database opens, 4: as it closes).
#include "common/param_string.h"
#include "engine/model/model_types.h"

#include <QString>

inline void AddTimer(const QString& title, int per, const QString& script)
{
    ModelState& m = Model();
    TimerDef t;
    t.ID = m.TimerLastID++;
    t.Title = title;
    t.Enabled = true;
    SetPar(t.Params, QStringLiteral("per"), QString::number(per));
    t.Script = script;
    m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
    m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
}
