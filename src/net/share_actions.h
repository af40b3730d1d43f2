#pragma once
// The actions "share" and "deshare": sharing the open database on the action's port and ending
// this copy's network role. The network installer puts them in the action dispatch.
#include <QString>

#include <cstdint>

struct ArmCall;

// The port an action's text names; the default port when it names none.
int32_t ActionSharePort(const QString& text);
// Shares a stand-alone copy's database; the result is "1" when this copy is now the server.
void RunShareAction(ArmCall& call);
void RunDeshareAction(ArmCall& call);
