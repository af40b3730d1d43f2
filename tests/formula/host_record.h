#pragma once
// The formula library never looks inside a record: it hands records to its host's services
// and gets texts back. These tests are the host, and this is their record. A test program
// with it links no record layer, so this is the only definition in it.
#include "formula/formula_test_host.h"
#include "startup/date_time_text.h"

#include <cstdint>

struct RecordData {
    int32_t ID = 0;
    int32_t RootID = 0;
    int32_t FormID = 0;
};

// The host of these tests: the record's own numbers, and the program's readers of typed
// dates and times. A reset of the formula tables returns to it; a test replaces what it needs.
inline void InstallTestFormulaHost()
{
    TestFormulaHostCalls s = TestHost();
    s.RecordId = [](const RecordData* r) -> int32_t { return r ? r->ID : -1; };
    s.RecordFormId = [](const RecordData* r) -> int32_t { return r ? r->FormID : 0; };
    s.RecordFolderId = [](const RecordData* r) -> int32_t { return r ? r->RootID : 0; };
    s.NormalizeDate = [](const QString& text) {
        QString out;
        NormalizeDateText(text, out);
        return out;
    };
    s.NormalizeTime = [](const QString& text) {
        QString out;
        NormalizeTimeText(text, out);
        return out;
    };
    InstallTestHost(s);
}
