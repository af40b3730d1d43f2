#pragma once
// Dialogs over a database made through the engine: the program's English texts loaded, and
// every window gone again after each test.
#include "engine/record_db_fixture.h"

#include "dialogs/unload_windows.h"
#include "startup/text_table.h"

class RecordDbWindowTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(txtLoad(QString(ZYM_PROGRAM_DIR) + "/Texts/main_eng.txt", 0));
    }
    void TearDown() override
    {
        UnloadAllWindows();
        ResetTextTable();
        RecordDbTest::TearDown();
    }
};
