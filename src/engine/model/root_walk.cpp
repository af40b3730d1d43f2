/*
 * Walks a folder tree depth-first without a stack: the current folder is loaded over the previous
 * one, and the way back up is found by loading the parent and looking up the position of the
 * folder just left. RootWalkNext keeps its place in the caller's RootDataEx and hands out records,
 * calling AdvanceFolder when a folder's records are used up. RootWalkNextGlobal takes the same
 * steps over folders with one shared place, g_walk, which RootAlt exposes. A walk starts with a
 * call whose start ID is not 0; the caller must pass 0 afterwards, since another non-zero ID
 * starts again.
 */
#include "engine/model/root_walk.h"

#include "engine/users/access_levels.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "platform/vb/module_reset.h"

namespace {

struct GlobalWalkState {
    RootData RootAlt;
    int16_t ChildIndex = 0;
    int32_t StartRoot = 0;
};
GlobalWalkState g_walk;

int32_t ChildAt(const RootData& r, int i)
{
    return (i >= 0 && i <= kMaxSubRoots) ? r.SubRootID[static_cast<size_t>(i)] : 0;
}

// Position of child in the parent's list, -1 when the parent no longer lists it.
int FindChild(const RootData& parent, int32_t child)
{
    for (int i = 0; i < parent.SubRootCount && i <= kMaxSubRoots; ++i)
        if (ChildAt(parent, i) == child)
            return i;
    return -1;
}

void Load(int32_t id, RootData& root)
{
    LoadRootEl(id, root, 0, false);
}

// Moves the record walk to the next visible folder that holds records; false when the
// tree below the start folder is done.
bool AdvanceFolder(RootDataEx& w)
{
    w.WalkChildIndex = 0;
    for (;;) {
        if (w.WalkChildIndex < w.Root.SubRootCount && w.WalkChildIndex <= kMaxSubRoots) {
            Load(ChildAt(w.Root, w.WalkChildIndex), w.Root);
            w.WalkChildIndex = 0;
            // A hidden or empty folder is not handed out, but the loop still goes on into its
            // sub-folders, because the child index is back at 0.
            if (IsRootVisible(w.Root) && w.Root.RecordCount > 0) {
                w.WalkRecordIndex = w.Root.RecordCount - 1;
                return true;
            }
            continue;
        }
        // Tested before climbing: a walk that is back at its start folder ends here instead of
        // going on to the parent's other folders.
        if (w.Root.ID == w.WalkStartRoot)
            return false;
        const int32_t left = w.Root.ID;
        Load(w.Root.ParentID, w.Root);
        const int pos = FindChild(w.Root, left);
        // A parent that no longer lists the folder: its walk below this parent is over.
        if (pos < 0) {
            if (w.Root.ID == w.WalkStartRoot || w.Root.ID <= 0)
                return false;
            // Puts the index past the last child, so the next pass climbs one level further.
            w.WalkChildIndex = static_cast<int16_t>(w.Root.SubRootCount);
            continue;
        }
        // With children 4, 7 and 9 and folder 7 just left, pos is 1 and the walk goes on at index
        // 2, folder 9.
        w.WalkChildIndex = static_cast<int16_t>(pos + 1);
    }
}

}  // namespace

// The reference is the global walk's own position, so loading another folder into it between two
// steps would move the walk.
RootData& RootAlt()
{
    return g_walk.RootAlt;
}
void ResetRootWalkState()
{
    g_walk = GlobalWalkState{};
}

RecordData RootWalkNext(RootDataEx& w, int32_t& startRoot, bool& recursive)
{
    if (startRoot != 0) {
        w.WalkRecursive = recursive;
        w.WalkStartRoot = startRoot;
        Load(startRoot, w.Root);
        w.WalkRecordIndex = w.Root.RecordCount - 1;
        w.WalkChildIndex = 0;
        return RecordData();  // ID 0 in the top folder
    }
    for (;;) {
        // Three records give the indexes 2, 1 and 0; then -1 asks for another folder, and -3 makes
        // later calls with 0 return the end record again.
        if (w.WalkRecordIndex == -1) {
            if (!w.WalkRecursive || !AdvanceFolder(w))
                w.WalkRecordIndex = -3;
        }
        if (w.WalkRecordIndex < 0) {
            RecordData end;
            end.ID = -1;
            return end;
        }
        const int idx = w.WalkRecordIndex;
        const int32_t id =
            idx < static_cast<int>(w.Root.RecordIDs.size()) ? w.Root.RecordIDs[static_cast<size_t>(idx)] : 0;
        --w.WalkRecordIndex;
        if (GetRecordAccessLevelByID(id, false, -1) >= 1) {
            RecordData rec;
            neLoadZqRec(id, rec, false, false);
            return rec;
        }
        startRoot = 0;
    }
}

void RootWalkNextGlobal(int32_t& startRoot)
{
    GlobalWalkState& g = g_walk;
    if (startRoot != 0) {
        g.StartRoot = startRoot;
        Load(startRoot, g.RootAlt);
        g.ChildIndex = 0;
        return;
    }
    for (;;) {
        if (g.ChildIndex < g.RootAlt.SubRootCount && g.ChildIndex <= kMaxSubRoots) {
            Load(ChildAt(g.RootAlt, g.ChildIndex), g.RootAlt);
            g.ChildIndex = 0;
            if (IsRootVisible(g.RootAlt))
                return;
            continue;
        }
        if (g.RootAlt.ID != g.StartRoot && g.RootAlt.ID > 0) {
            const int32_t left = g.RootAlt.ID;
            Load(g.RootAlt.ParentID, g.RootAlt);
            const int pos = FindChild(g.RootAlt, left);
            g.ChildIndex = static_cast<int16_t>(pos < 0 ? g.RootAlt.SubRootCount : pos + 1);
            continue;
        }
        g.RootAlt.ID = -1;
        return;
    }
}

ZYM_REGISTER_RESET(kResetEngine, ResetRootWalkState)
