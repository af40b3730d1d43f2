#pragma once
// The formula library never looks inside a record: it hands records to its host's services
// and gets texts back. These tests are the host, and this is their record. A test program
// with it links no record layer, so this is the only definition in it.
#include <cstdint>

struct RecordData {
    int32_t ID = 0;
    int32_t RootID = 0;
    int32_t FormID = 0;
};
