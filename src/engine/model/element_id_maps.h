#pragma once
// The ID caches of the open database: where a folder or record is cached, the type tag of an
// element and a record's visibility. Creating or deleting an element resets its entries; the
// maps are emptied when the database closes. Nothing is cached while an import source is
// switched in, since its IDs belong to another file.
#include "common/sort_tables.h"

struct ElementIdMaps {
    DenseIdMap ElementSlotMap;   // element ID -> slot in the folder or record cache; -1 none
    SortedIdSet ElementTypeMap;  // element ID -> type tag; -1 not looked up yet
    SortedIdSet RecordInfoMap;   // record ID -> cached visibility; 0 not looked up yet
};

ElementIdMaps& IdMaps();
void ResetElementIdMaps();
