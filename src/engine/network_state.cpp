/*
 * Answers from the model's network mode alone; a message can appear only with the answer false.
 */
#include "engine/network_state.h"

#include "engine/model/model_types.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

bool IsNotNetworked(bool quiet)
{
    if (Model().NetMode == kNetStandAlone)
        return true;
    if (!quiet)
        ShowMessage(GetText(1850, 2), kMsgInformation, QString());
    return false;
}
