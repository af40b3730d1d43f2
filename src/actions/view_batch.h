#pragma once
// A burst of changes made by a script or a relation change is shown once: the batch starts
// with the burst, the views queue what changed, and the outermost end applies the queue.
// Before a message that waits for the user the queue is applied at once, so that the user
// sees the changes made so far. The view refresh of the windows watches this list; with
// nobody watching, the changes reach the views as they come.
#include "common/listener_list.h"

enum class ViewBatchStep { Start, End, Flush };
ListenerList<ViewBatchStep>& ViewBatchListeners();

// Tell the list.
void StartViewBatch();
void EndViewBatch();
void FlushViewBatch();
