#pragma once
// Editing the value list of a combo element while a record is shown.
#include <cstdint>

struct RecordData;

// Lets the user edit the element's own list (combo type 0) or the list for the record's value
// of the field it depends on (type 1), and keeps the edit in the form definition and the
// database. True when the combo's entries are to be filled anew: the list changed, or it
// comes from elsewhere (type 2). Cancel keeps the list as it was.
bool EditElementValueList(int16_t formIndex, int32_t elementID, RecordData& record);
