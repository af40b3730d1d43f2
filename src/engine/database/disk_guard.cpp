/*
 * Lets more data be added when free space reaches kDiskGuardBytes, and otherwise asks the user,
 * where only Yes lets the caller go on.
 */
#include "engine/database/disk_guard.h"

#include "common/number_text_helpers.h"
#include "common/system_helpers.h"
#include "engine/model/model_types.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <optional>

bool CheckDiskSpace(bool /*quiet*/)
{
    if (Model().NetMode == kNetClient)
        return true;
    const std::optional<int64_t> free = FreeSpaceQuery()(Model().DatabaseNow.FilePath);
    // Free space that cannot be told does not block the user.
    if (!free)
        return true;
    if (*free >= kDiskGuardBytes)
        return true;
    const QString text = ReplaceStar(GetText(525, 1), QString::number(kDiskGuardBytes / 1000000));
    return ShowMessage(text, kMsgYesNoCancel + kMsgExclamation, QString()) == kMsgYes;
}
