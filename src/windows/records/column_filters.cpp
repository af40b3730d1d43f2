#include "windows/records/column_filters.h"

#include "common/sort_tables.h"
#include "windows/render/root_view.h"

RuleSet* FolderColumnFilter(int32_t rootID)
{
    RootViewState& v = RootView();
    const int32_t p = SortedIdSetFind(v.RootFilterIDs, rootID, false);
    if (p < 0 || static_cast<size_t>(p) >= v.RootFilters.size())
        return nullptr;
    return &v.RootFilters[static_cast<size_t>(p)];
}

int ColumnConditionIndex(const RuleSet& filter, int32_t fieldID)
{
    for (int i = 1; i < filter.Count && static_cast<size_t>(i) < filter.Conditions.size(); ++i)
        if (filter.Conditions[static_cast<size_t>(i)].FieldID == fieldID)
            return i;
    return -1;
}

RuleSet& AddFolderColumnFilter(int32_t rootID, const RuleSet& filter)
{
    RootViewState& v = RootView();
    v.RootFilters.push_back(filter);
    SortedIdSetAdd(v.RootFilterIDs, rootID, static_cast<int32_t>(v.RootFilters.size() - 1));
    return v.RootFilters.back();
}

void RemoveFolderColumnFilter(int32_t rootID)
{
    RootViewState& v = RootView();
    const int32_t p = SortedIdSetFind(v.RootFilterIDs, rootID, false);
    if (p < 0 || static_cast<size_t>(p) >= v.RootFilters.size())
        return;
    SortedIdSetAdd(v.RootFilterIDs, rootID, -1);
    v.RootFilters.erase(v.RootFilters.begin() + p);
    // The table closed up, so every filter behind the removed one moved down by one place.
    for (auto& block : v.RootFilterIDs.blocks)
        for (SortedIdEntry& e : block)
            if (e.value > p)
                --e.value;
}
