#include "dialogs/pickers.h"

#include "actions/action_string.h"

QString ActionStrFromCode(const QString& code)
{
    ActionCall call;
    call.Code = code;
    return BuildActionStr(call);
}
