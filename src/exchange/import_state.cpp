#include "exchange/import_state.h"

#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_walk.h"
#include "platform/vb/module_reset.h"

ImportStateData& ImportNow()
{
    static ImportStateData state;
    return state;
}

void StartImport()
{
    ImportStateData& s = ImportNow();
    s = ImportStateData();
    SortedIdSetClear(s.ImportFormMap);
    SortedIdSetClear(s.ImportRecordMap);
    SortedIdSetClear(s.ImportRootMap);
}
ZYM_REGISTER_RESET(kResetData, StartImport)

int32_t MapImportedId(int32_t id)
{
    const ImportStateData& s = ImportNow();
    const int32_t paired = SortedIdSetFind(s.ImportRootMap, id, false);
    if (paired != -1)
        return paired;
    if (IsRootEl(id))
        return id;
    const QString path = GetPar(s.ImportSourcePaths, QString::number(id));
    if (!path.isEmpty()) {
        const int32_t own = GetParLong(s.ImportTargetPaths, path);
        if (own != 0)
            return own;
    }
    return id;
}

void ForEachFolderBelowTop(const std::function<void(const RootData& root)>& visit)
{
    std::set<int32_t> seen;
    int32_t start = kTopRootID;
    RootWalkNextGlobal(start);
    for (;;) {
        int32_t next = 0;
        RootWalkNextGlobal(next);
        const RootData root = RootAlt();
        if (root.ID <= 0 || !seen.insert(root.ID).second)
            break;
        visit(root);
    }
}
