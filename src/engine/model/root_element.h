#pragma once
// Folder ("root") elements: the body, the run-long folder cache that saves compare with,
// the change notice sent to peers, and the creation of new elements.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

struct RootElementState {
    // Every folder read or saved in this run. A deque: a folder is a few kilobytes, and
    // growing never moves the folders already cached.
    std::deque<RootData> RootCache;
};

RootElementState& RootElementModule();
void ResetRootCache();

// The folder body both ways (reading true); storedTag is the body's tag when reading.
void SerializeRoot(bool reading, RootData& root, int32_t storedTag = kRootTag);
// The folder as the current user may see it.
void LoadRootEl(int32_t id, RootData& root, int32_t ignored, bool reload);
// The folder as stored (cached copy or file), without the current user's access check;
// false when the element is missing.
bool LoadRootData(int32_t id, RootData& root);
// Writes the folder under id when it differs from the cached copy, and tells peers; false
// when the file refused it (the cached copy then still says what the file holds).
bool SaveRootEl(int32_t id, RootData& root, bool noNotice);
bool UpdateRootCache(const RootData& root, bool compare);
bool RootsEqual(const RootData& a, const RootData& b);
// The values of a new folder, owned by the user at userIndex (text); takes a creation number.
void InitRootRec(RootData& root, const QString& userIndex);
// Creates an element holding only its tag and a placeholder until its first save.
void CreateEl(int32_t& newID, int32_t tag);
// The text of a folder's access options (`!o`, `!c` and every `!g` pair), to tell changes.
QString RootAccessOptions(const QString& params);
// A folder's name for display: the current folder's, the cached copy's, or the head of its
// stored body. Reads no record list, checks no access and says nothing when it is missing or
// damaged (empty name).
QString RootName(int32_t id);
// The cached copy of a folder, or nullptr.
const RootData* CachedRoot(int32_t id);
