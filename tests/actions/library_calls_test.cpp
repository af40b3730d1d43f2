/*
 * Calls functions of a real shared library through the dll code and checks consent, lookup,
 * loading and release. SetUp puts one copy of the library in the user's plug-in folder and another
 * outside it, and collects the message boxes in boxes_. The library counts its own "Calls", so the
 * number returned shows whether a loaded copy was kept or a fresh one started. Loaded libraries
 * outlive a test, which is why they are freed on both ends.
 */
#include "actions/arm_fixture.h"
#include "actions/call_actions.h"
#include "actions/library_calls.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The tests' echo library copied into a user plug-in folder of the test's own.
class EchoLibrary : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"dll"});
        Globals().AppPath = dir_.filePath("program/");
        ProgramFolders().UserDataFolder = dir_.filePath("user/");
        QDir(dir_.path()).mkpath("user/plugins");
        const QString built = QCoreApplication::applicationDirPath() + "/plugins/libzym_test_echo.so";
        ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
        ASSERT_TRUE(QFile::copy(built, dir_.filePath("user/plugins/libecho.so")));
        // A real library outside the plug-in folder, so a path that leads there is refused for its
        // place and not because the file is absent.
        ASSERT_TRUE(QFile::copy(built, dir_.filePath("outside.so")));
        Model().DatabaseNow.FilePath = path_;
        // answer_ is read when the box shows, so a test can change its mind between two calls.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            boxes_ << text;
            return answer_;
        };
        FreeLoadedLibraries();
    }
    void TearDown() override
    {
        FreeLoadedLibraries();
        ArmTest::TearDown();
    }
    QStringList boxes_;
    int32_t answer_ = kMsgYes;
};

TEST_F(EchoLibrary, AnswersAfterTheConsentAndLoadsOnce)
{
    struct Case {
        QStringList pars;
        QString result;
    };
    // The order matters, as the cases share the loaded library. "echo.dll" is found as libecho.so,
    // and a name in other case reuses the handle already there. Variables in the arguments are
    // expanded, so "one [$x]" arrives as "one filled".
    const std::vector<Case> cases = {
        {{"libecho.so", "Echo", "one [$x]", "two"}, "one filled|two"},
        {{"echo.dll", "Echo", QString::fromUtf8("caf\u00e9"), ""}, QString::fromUtf8("caf\u00e9|")},
        {{"LIBECHO.SO", "Echo", "a", "b"}, "a|b"},  // the first load's handle
        {{"libecho.so", "Nothing", "a", "b"}, ""},
        {{"libecho.so", "NoEnd", "a", "b"}, ""},  // no zero byte: no answer
        {{"libecho.so", "Calls"}, "1"},
        {{"libecho.so", "Calls"}, "2"},  // the library keeps its state
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunCode("dll", c.pars), c.result) << c.pars.join(' ').toStdString();
    EXPECT_EQ(boxes_.size(), 1);         // the consent, once
    // The count goes by the name asked for: two names for one file on disk make two entries.
    EXPECT_EQ(LoadedLibraryCount(), 2);  // "libecho.so" and "echo.dll"

    // A function the library lacks answers with empty text, but unlike the empty answers above it
    // also shows a box.
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Missing"}), "");
    ASSERT_EQ(boxes_.size(), 2);
    EXPECT_EQ(boxes_[1], "Function not found in libecho.so");
}

TEST_F(EchoLibrary, ReloadedAfterTheDatabaseLetItsLibrariesGo)
{
    // Notify runs the subscribed function, which empties the list of loaded libraries; the
    // library's own counter goes with it.
    DatabaseStateResetListeners().Subscribe(FreeLoadedLibraries);
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Calls"}), "1");
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Calls"}), "2");
    DatabaseStateResetListeners().Notify();
    EXPECT_EQ(LoadedLibraryCount(), 0);
    // A fresh load starts its count again.
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Calls"}), "1");
}

TEST_F(EchoLibrary, RefusedConsentOrANameOutsideTheFoldersCallsNothing)
{
    // A refusal isn't remembered for good: the last call of this test, with the answer back at
    // yes, goes through.
    answer_ = kMsgNo;
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Calls"}), "");
    EXPECT_EQ(LoadedLibraryCount(), 0);
    answer_ = kMsgYes;
    // Taken from user/, "../outside.so" and "plugins/../../outside.so" both lead to the copy
    // beside that folder, and the absolute path names it outright.
    const QStringList outside = {"../outside.so", dir_.filePath("outside.so"), "x/../../outside.so",
                                 "/usr/lib/x.so", "plugins/../../outside.so"};
    for (const QString& name : outside) {
        // Clearing the events makes the count of errors below belong to this name alone.
        events_.clear();
        EXPECT_EQ(RunCode("dll", {name, "Calls"}), "") << name.toStdString();
        EXPECT_EQ(Errors().size(), 1) << name.toStdString();
    }
    EXPECT_EQ(LoadedLibraryCount(), 0);
    EXPECT_EQ(boxes_.size(), 1);  // only the refused consent was asked
    // Nothing was counted meanwhile: the first real call is the first.
    EXPECT_EQ(RunCode("dll", {"libecho.so", "Calls"}), "1");
}

}  // namespace
