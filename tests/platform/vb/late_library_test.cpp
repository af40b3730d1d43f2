#include <gtest/gtest.h>

#include "platform/vb/late_library.h"

// The libraries opened on first use are found from the test's own folder, as the program
// finds them beside itself; a missing library or entry gives null, never a crash.
TEST(LateLibrary, FindsTheEntriesOfTheProgramsLibraries)
{
    struct Case {
        const char* library;
        const char* entry;
        bool found;
    };
    const Case cases[] = {
        {"zym_spell", "ZymMakeSpellEngine", true},
        {"zym_sound", "ZymMakeSoundPlayer", true},
        {"zym_mail", "ZymMakeMailTransport", true},
        {"zym_spell", "ZymNoSuchEntry", false},
        {"zym_no_such_library", "ZymMakeSpellEngine", false},
        // A second look at a missing library answers the same.
        {"zym_no_such_library", "ZymMakeSpellEngine", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::LateLibraryEntry(c.library, c.entry) != nullptr, c.found)
            << c.library << " " << c.entry;
}
