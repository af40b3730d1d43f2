#pragma once
// The windows' part of opening, loading and closing a database, installed into the session's
// hooks: work mode, the folder tree page, the copied-data window, the record grid, the title.
void InstallSessionWindowCalls();
