#pragma once
// What the engine and the record layer ask of the layers above them and need done or
// answered: showing a folder, a record's title and the main window's open folders. Each entry
// reports that it is not available and answers its failure value until its owner installs it
// at start (the program installs them all; a test installs what it uses). What the views
// only follow is told through engine/engine_notices.h.
#include <QString>

#include <cstdint>
#include <functional>

struct DatabaseDef;
struct RecordData;

struct EngineHooks {
    // The windows: show a folder (and a record of it), a record's title.
    std::function<void(int32_t rootID, int32_t recordID, bool flag)> frSetRoot;
    std::function<QString(int32_t recordID)> GetRecordTitleByID;
    // The main window.
    std::function<void(DatabaseDef& db)> CollectExpandedRoots;
};
EngineHooks& EngineCalls();
void InstallEngineHooks(const EngineHooks& calls);
void ResetEngineHooks();
