#pragma once
// A test action whose arm notes the text it was given, for the change and event actions of
// elements.
#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/action_string.h"

#include <QStringList>

namespace recordtest {

// The action string of the noting action with its text.
inline QString MarkAction(const QString& text)
{
    ActionCall call;
    call.Code = QStringLiteral("t_mark");
    call.Params[0] = text;
    return BuildActionStr(call);
}

// Installs the noting action; marks receives each text it runs with.
inline void InstallMarkAction(QStringList& marks)
{
    ASSERT_TRUE(LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_t_mark,t_mark,\"SCR: Mark\",1\r\n"
                                        "1,\"Text\",\"(none)\""));
    ActionArms() = {{QStringLiteral("t_mark"), [&marks](ArmCall& c) { marks << c.Pars[0]; }}};
}

}  // namespace recordtest
