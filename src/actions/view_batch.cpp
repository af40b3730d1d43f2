/*
 * Sends batch steps to one shared listener list, created on first use; no nesting depth is counted
 * here, so pairing Start with End is left to callers and listeners.
 */
#include "actions/view_batch.h"

#include "platform/vb/module_reset.h"

ListenerList<ViewBatchStep>& ViewBatchListeners()
{
    static ListenerList<ViewBatchStep> list;
    return list;
}

void StartViewBatch()
{
    ViewBatchListeners().Notify(ViewBatchStep::Start);
}

void EndViewBatch()
{
    ViewBatchListeners().Notify(ViewBatchStep::End);
}

void FlushViewBatch()
{
    ViewBatchListeners().Notify(ViewBatchStep::Flush);
}

namespace {

void ResetViewBatchListeners()
{
    ViewBatchListeners().Reset();
}

}  // namespace

ZYM_REGISTER_RESET(kResetActions, ResetViewBatchListeners)
