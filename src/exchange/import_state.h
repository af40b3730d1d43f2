#pragma once
// What one import of another database of the program collects while the import wizard runs
// its steps: the pairs of source and own IDs, the folder paths of both sides, the formulas
// converted so far and which own objects the import added or replaced. Kept in memory only,
// until the next import starts.
#include "common/sort_tables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

struct ImportStateData {
    SortedIdSet ImportFormMap;    // source form ID -> own form ID
    SortedIdSet ImportRecordMap;  // source record ID -> own record ID
    SortedIdSet ImportRootMap;    // source folder ID -> own folder ID
    int16_t ImportFormsAdded = 0;
    QString ImportSourcePaths;  // source folder ID -> its path in the source
    QString ImportTargetPaths;  // own folder path -> its ID
    QString ImportMathUnchanged;
    std::vector<QString> ImportMathFrom = std::vector<QString>(1);
    std::vector<QString> ImportMathTo = std::vector<QString>(1);
    int32_t ImportMathCount = 0;
    // The own objects this import added or replaced, by ID. Only these are re-pointed at the
    // end, so that an object that was here before keeps its IDs even when it stands behind
    // an imported one in its table.
    std::set<int32_t> Queries, Forms, Parsers, ImExDefs, Timers, UserFunctions, ReportStyles, ReportAreas,
        RuleSets, Roots;
    bool ImportToolbarDone = false;
};

// The state of the running (or last) import.
ImportStateData& ImportNow();
// A new import starts: everything of the last one is forgotten.
void StartImport();
// The own folder that stands for a folder ID met in imported data: its pair, the ID itself
// when it names an own folder, the own folder of the same path, else the ID unchanged.
int32_t MapImportedId(int32_t id);

struct RootData;
// Every folder below the top folder once, in the tree's order. A folder met a second time
// (a damaged tree whose folders list each other) ends the walk, which would never end else.
void ForEachFolderBelowTop(const std::function<void(const RootData& root)>& visit);
