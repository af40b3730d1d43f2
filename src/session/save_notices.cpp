/*
 * Only the network mode decides: a client sends its request for changed and unchanged saves alike,
 * while modes other than client and server send nothing.
 */
#include "session/save_notices.h"

#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "session/database_session.h"

void SendSaveNotices(const ElementSaved& saved)
{
    const int16_t mode = Model().NetMode;
    if (mode == kNetClient)
        SessionCalls().RequestRecordLock(saved.Notice, false, false);
    else if (mode == kNetServer && saved.Changed && !saved.NoNotice)
        SessionCalls().NetToOther(0, QStringLiteral("DBCH"), saved.Notice);
}
