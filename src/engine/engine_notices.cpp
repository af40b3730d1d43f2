#include "engine/engine_notices.h"

#include "engine/model/model_types.h"
#include "platform/vb/module_reset.h"

ListenerList<const ElementSaved&>& ElementSavedListeners()
{
    static ListenerList<const ElementSaved&> list;
    return list;
}

ListenerList<int32_t, const QString&, const QString&>& ClientNoticeListeners()
{
    static ListenerList<int32_t, const QString&, const QString&> list;
    return list;
}

ListenerList<const QString&, const QString&>& ServerNoticeListeners()
{
    static ListenerList<const QString&, const QString&> list;
    return list;
}

ListenerList<RecordData&, int32_t, bool>& FieldViewListeners()
{
    static ListenerList<RecordData&, int32_t, bool> list;
    return list;
}

ListenerList<RecordData&, bool>& RecordViewListeners()
{
    static ListenerList<RecordData&, bool> list;
    return list;
}

ListenerList<>& CurrentRecordAccessListeners()
{
    static ListenerList<> list;
    return list;
}

ListenerList<>& FolderLayoutListeners()
{
    static ListenerList<> list;
    return list;
}

ListenerList<>& MainCaptionListeners()
{
    static ListenerList<> list;
    return list;
}

ListenerList<bool>& ClientListListeners()
{
    static ListenerList<bool> list;
    return list;
}

ListenerList<>& ActivityLogListeners()
{
    static ListenerList<> list;
    return list;
}

ListenerList<>& DatabaseStateResetListeners()
{
    static ListenerList<> list;
    return list;
}

void ResetEngineNotices()
{
    DatabaseStateResetListeners().Reset();
    FieldViewListeners().Reset();
    MainCaptionListeners().Reset();
    ClientListListeners().Reset();
    ActivityLogListeners().Reset();
    ElementSavedListeners().Reset();
    ClientNoticeListeners().Reset();
    ServerNoticeListeners().Reset();
    RecordViewListeners().Reset();
    CurrentRecordAccessListeners().Reset();
    FolderLayoutListeners().Reset();
}

ZYM_REGISTER_RESET(kResetEngine, ResetEngineNotices)
