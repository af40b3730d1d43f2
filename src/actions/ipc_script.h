#pragma once
// A message from another program runs the open database's message script ("ipcmsg_script")
// in a fresh context of its own; what the message carries reaches the script only as the
// variables wparam, lparam, dwdata and lpdata.
#include "startup/ipc_channel.h"

void RunIpcMessageScript(const IpcMessage& message);
