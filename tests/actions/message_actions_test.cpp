/*
 * Runs the codes that reach outside the program, from message boxes and sound to launching,
 * opening and backup, with recorders in place of the outer world. The hooks set in SetUp add a
 * line to boxes_, sound_ or launched_ for each call, and a test compares the whole list, so an
 * extra call fails as surely as a missing one. answer_ and openWorks_ decide what the hooks reply.
 * The backup tests share the fixture, but write real files into the test's folder.
 */
#include "common/number_text_helpers.h"
#include "actions/arm_fixture.h"
#include "actions/message_actions.h"
#include "actions/view_batch.h"
#include "data/record_commands.h"
#include "engine/database/database_close.h"
#include "startup/product_definition.h"
#include "startup/message_setting.h"
#include "startup/startup_hooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

class MessageActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"show", "sound", "exit", "execute", "opendb", "editor", "backup"});
        // A box is logged as style, title and text. The two texts go into one arg call, which
        // fills both places in a single pass, so a percent mark in the title can't be taken for
        // the next place.
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString& title) {
            // The program's own title (an empty one given) shows as empty.
            boxes_ << QStringLiteral("%1|%2|%3")
                          .arg(style)
                          .arg(title == SoftNamePlain() ? QString() : title, text);
            return answer_;
        };
        SoundDeviceHooks& s = SoundDevice();
        s.Open = [this](const QString& path) {
            // Only the file name is logged, as the test's folder differs from run to run.
            sound_ << "open " + QFileInfo(path).fileName();
            return openWorks_;
        };
        s.Play = [this] { sound_ << "play"; };
        s.Stop = [this] { sound_ << "stop"; };
        s.Pause = [this] { sound_ << "pause"; };
        s.Resume = [this] { sound_ << "resume"; };
        s.Close = [this] { sound_ << "close"; };
        s.SetVolume = [this](int v) { sound_ << QStringLiteral("volume %1").arg(v); };
        DesktopLaunch().OpenUrl = [this](const QUrl& url) {
            launched_ << "url " + url.toString();
            return true;
        };
        DesktopLaunch().StartProgram = [this](const QString& program, const QStringList& args) {
            // The brackets show where each argument begins and ends: [two words] is one argument,
            // [two][words] would be two. A start without arguments shows as [].
            launched_ << "run " + QFileInfo(program).fileName() + " [" + args.join("][") + "]";
            return true;
        };
        // Makes path_ the open database, which a backup must not take as its target.
        Model().DatabaseNow.FilePath = path_;
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they have to go before it does.
        ResetSoundDevice();
        ResetDesktopLaunch();
        ArmTest::TearDown();
    }

    // Creates the file, or empties and rewrites one of that name. The bytes are on disk when the
    // path is returned, since the local QFile closes as the function ends.
    QString File(const QString& name, const QByteArray& bytes = "x")
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // What "execute" handed to the desktop for the target and parameters.
    QStringList Launched(const QString& target, const QString& parameters)
    {
        // Emptied first, so the list returned holds this call alone.
        launched_.clear();
        EXPECT_EQ(RunCode("execute", {target, parameters}), "0");
        return launched_;
    }
    // A program of the test's folder that the user may run.
    QString Tool()
    {
        const QString tool = File("tool.sh", "#!/bin/sh\n");
        // A newly written file has no execute right. The right decides how "execute" treats a
        // file: letter.txt, written without it, is opened as a document.
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        return tool;
    }

    QStringList boxes_;
    QStringList sound_;
    QStringList launched_;
    int32_t answer_ = kMsgOk;
    // Set to false, it makes the device refuse each file it is asked to open.
    bool openWorks_ = true;
};

TEST_F(MessageActions, ShowPicksTheBoxByItsKindAndAnswersInWords)
{
    struct Case {
        QString kind;
        int32_t answer;
        int32_t style;
        QString result;
    };
    // The style is a button set plus an icon: okc 33 is 1 + 32 and occ 17 is 1 + 16, the same
    // buttons under another icon; ync 35 and ycc 19 are 3 + 32 and 3 + 16. An empty kind counts as
    // "ok " with its blank, 64. The answer 99 has no word and comes back as "0".
    const std::vector<Case> cases = {
        {"", kMsgOk, 64, "ok"},
        {"ok ", kMsgOk, 64, "ok"},
        {"ok", kMsgOk, 0, "ok"},  // two characters match no kind: no icon
        {"okc", kMsgCancel, 33, "cancel"},
        {"occ", kMsgOk, 17, "ok"},
        {"ync", kMsgCancel, 35, "cancel"},
        {"ycc", kMsgYes, 19, "yes"},
        {"cri", kMsgOk, 16, "ok"},
        {"exc", kMsgOk, 48, "ok"},
        {"ari", kMsgAbort, 34, "abort"},
        {"arc", kMsgRetry, 18, "retry"},
        {"arc", kMsgIgnore, 18, "ignore"},
        {"ync", kMsgNo, 35, "no"},
        {"YNC", kMsgOk, 0, "ok"},  // kinds are compared exactly
        {"ok ", 99, 64, "0"},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        answer_ = c.answer;
        EXPECT_EQ(RunCode("show", {"Total [$x]", "Title [$x]", c.kind}), c.result) << c.kind.toStdString();
        // The text is expanded, the title read as stored.
        EXPECT_EQ(boxes_, QStringList{QStringLiteral("%1|Title [$x]|Total filled").arg(c.style)});
    }
}

// The views show what the script changed so far before the box waits for the user: the batch
// is applied first.
TEST_F(MessageActions, ShowAppliesTheViewBatchBeforeTheBoxWaits)
{
    QStringList seen;
    ViewBatchListeners().Mute();
    ViewBatchListeners().Add([&seen](ViewBatchStep step) {
        // Other steps are logged too, so the expected list also proves that flush was the only
        // step of the batch.
        seen << (step == ViewBatchStep::Flush ? QStringLiteral("flush") : QStringLiteral("other"));
    });
    // This replaces the fixture's recorder: box and batch must write to the same list, or their
    // order couldn't be compared.
    MessageBoxes().Show = [&seen](const QString&, int32_t, const QString&) {
        seen << QStringLiteral("box");
        return static_cast<int32_t>(kMsgOk);
    };
    RunCode("show", {"Done", "", ""});
    EXPECT_EQ(seen, (QStringList{"flush", "box"}));
    ViewBatchListeners().Reset();
}

// "nomessages" 2 silences unforced boxes only; the message action's box always shows.
TEST_F(MessageActions, ShowIsForcedThroughTheUnforcedSilence)
{
    SetPar(Model().DatabaseNow.Params, "nomessages", "2");
    UseDatabaseParams(&Model().DatabaseNow.Params);
    // An answer other than the usual ok shows that "yes" comes from the box and isn't a default
    // given when a box is silenced.
    answer_ = kMsgYes;
    EXPECT_EQ(RunCode("show", {"Go on?", "", "ync"}), "yes");
    EXPECT_EQ(boxes_.size(), 1);
    ResetStartupHooks();
}

TEST_F(MessageActions, SoundPlaysStopsAndSendsCommands)
{
    const QString tune = File("tune.wav");
    struct Step {
        QStringList pars;
        QStringList device;
        // The mark in DatabaseClose after the step, by which closing the database knows whether a
        // sound is still open.
        bool openAfter;
    };
    // The steps share one device, so each depends on those before it. "Sto" stops and closes what
    // the first plays left open; the next "sto" finds nothing open and sends nothing. The mode is
    // read in any case, and so are the command words. An unknown mode such as "xyz" neither plays
    // nor stops.
    const std::vector<Step> steps = {
        {{tune, "ASY"}, {"open tune.wav", "play"}, true},
        // A second play closes the first device first.
        {{tune, ""}, {"stop", "close", "open tune.wav", "play"}, true},
        // A command string goes to the device; the mark stays, so a later stop still closes.
        {{tune, "set", "STOP snd751"}, {"stop"}, true},
        {{tune, "set", "setaudio snd751 volume to 500"}, {"volume 500"}, true},
        {{tune, "set", "pause snd751"}, {"pause"}, true},
        {{tune, "set", "resume snd751"}, {"resume"}, true},
        {{tune, "set", "seek snd751 to start"}, {}, true},
        {{tune, "Sto"}, {"stop", "close"}, false},
        {{tune, "sto"}, {}, false},
        {{tune, "xyz"}, {}, false},
    };
    for (const Step& s : steps) {
        sound_.clear();
        EXPECT_EQ(RunCode("sound", s.pars), "0");
        EXPECT_EQ(sound_, s.device) << s.pars.join(",").toStdString();
        EXPECT_EQ(DatabaseClose().SoundOpen, s.openAfter) << s.pars.join(",").toStdString();
    }
    // A command the device has no match for leaves a trace entry, but isn't an error.
    EXPECT_TRUE(events_.filter("Sound command ignored: seek snd751 to start").size() == 1);
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(MessageActions, SoundReportsMissingAndUnplayableFiles)
{
    const QString missing = dir_.filePath("none.wav");
    // A missing file is reported before the device is touched, and the code still answers "0".
    EXPECT_EQ(RunCode("sound", {missing}), "0");
    EXPECT_TRUE(sound_.isEmpty());
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("'" + missing + "' - file not found."));
    // The file exists now but can't be opened. The device is closed all the same and the open mark
    // stays off, so nothing is left to close later.
    openWorks_ = false;
    const QString broken = File("broken.wav");
    RunCode("sound", {broken});
    EXPECT_EQ(sound_, (QStringList{"open broken.wav", "close"}));
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains("'" + broken + "' file can not be played."));
    EXPECT_FALSE(DatabaseClose().SoundOpen);
}

TEST_F(MessageActions, ExecuteOpensDocumentsAndStartsProgramsWithoutAShell)
{
    const QString doc = File("letter.txt");
    const QString tool = Tool();
    struct Case {
        QString target;
        QString parameters;
        QString launched;
    };
    // Addresses, documents and folders go to the desktop, and parameters given with a document are
    // dropped. An executable file, or a bare program name such as sh, is started directly with its
    // arguments as a list, so ";" is passed on as plain text.
    const std::vector<Case> cases = {
        {"https://example.org/a?b=[$x]", "", "url https://example.org/a?b=filled"},
        {"mailto:someone@example.org", "", "url mailto:someone@example.org"},
        {doc, "ignored", "url " + QUrl::fromLocalFile(doc).toString()},
        {dir_.path(), "", "url " + QUrl::fromLocalFile(dir_.path()).toString()},
        // Parameters become arguments: quotes group, shell syntax means nothing.
        {tool, "-a \"two words\" ; rm -rf [$x]", "run tool.sh [-a][two words][;][rm][-rf][filled]"},
        {"sh", "-c true", "run sh [-c][true]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Launched(c.target, c.parameters), QStringList{c.launched}) << c.target.toStdString();
    launched_.clear();
    // The test never sets this variable, so no target is left and nothing is launched, parameter
    // or not.
    RunCode("execute", {"[$e]", "x"});
    EXPECT_TRUE(launched_.isEmpty());
}

TEST_F(MessageActions, ExecuteKeepsEachFilledValueInsideItsOwnArgument)
{
    // The parameters are split before the values go in. "-a [$v]" is two arguments, and the value
    // "x --output=/tmp/y" fills the second whole; filling first would have made three. Quotes
    // inside a value are therefore plain characters too.
    const QString tool = Tool();
    // A value, the parameters that take it, what is started.
    const std::vector<std::array<QString, 3>> cases = {
        {"two words", "[$v]", "run tool.sh [two words]"},
        {"x --output=/tmp/y", "-a [$v]", "run tool.sh [-a][x --output=/tmp/y]"},
        {"\" --force \"", "\"[$v]\" end", "run tool.sh [\" --force \"][end]"},
        {"a\"\"\"b c", "--name=[$v]", "run tool.sh [--name=a\"\"\"b c]"},
        {"; rm -rf ~", "[$v][$v]", "run tool.sh [; rm -rf ~; rm -rf ~]"},
        // An argument left empty goes, as an empty pair of quotes does.
        {"", "-a [$v] -b", "run tool.sh [-a][-b]"},
        // The author's own quotes and blanks still group and part.
        {"v", "\"with [$v] in\" [ not closed", "run tool.sh [with v in][[][not][closed]"},
    };
    // A "[" that begins no variable is ordinary text, which is why the last case shows it as an
    // argument of its own, [[].
    for (const auto& [value, parameters, launched] : cases) {
        SetVariable(ctx_, "v", value);
        EXPECT_EQ(Launched(tool, parameters), QStringList{launched}) << parameters.toStdString();
    }
}

TEST_F(MessageActions, OpenDbQueuesTheOpenAndExitClosesTheMainWindow)
{
    // The four hooks write to one list, so it also fixes their order: "editor" marks the record
    // windows for a rebuild before the designer shows.
    QStringList calls;
    ViewArmCalls().QueueDatabaseOpen = [&](const QString& path, const QString& user,
                                           const QString& password) {
        calls << path + "|" + user + "|" + password;
    };
    ViewArmCalls().CloseMainWindow = [&] { calls << "close"; };
    ViewArmCalls().MarkRecordWindowsRebuild = [&] { calls << "rebuild"; };
    StartupCalls().ShowDesigner = [&](const QString& argument) { calls << "designer " + argument; };
    EXPECT_EQ(RunCode("opendb", {"/db/[$x].zym", "user [$x]", "pass [$x]"}), "0");
    EXPECT_EQ(RunCode("exit"), "0");
    EXPECT_EQ(RunCode("editor"), "0");
    // The designer hook refers to the local list, so it must be gone before the test ends.
    ResetStartupHooks();
    EXPECT_EQ(calls, (QStringList{"/db/filled.zym|user filled|pass filled", "close", "rebuild",
                                  "designer designerPrepareEditMode"}));
    // The trace never shows the password.
    EXPECT_FALSE(BuildActionStr(ScriptRun().ActStack[0]).contains("pass"));
}

// Adds file helpers only; the hooks and the open database come from the base fixture.
class Backups : public MessageActions {
protected:
    QString Target(const QString& name) const { return dir_.filePath(name); }
    static bool IsDatabaseCopy(const QString& path)
    {
        // A file that opens and isn't empty passes as a copy; its content isn't compared.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.size() > 0;
    }
};

TEST_F(Backups, NamesTheCopyBySuffixAndTellsWhenDone)
{
    struct Case {
        QString naming;
        QString expected;
    };
    const QString date = BackupDateSuffix();
    // "nxx" keeps the name as given, while "ndx" puts the date between name and extension. An
    // empty naming, used below, adds date and time.
    const std::vector<Case> cases = {
        {"nxx", "copy.zym"},
        {"ndx", "copy" + date + ".zym"},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        EXPECT_EQ(RunCode("backup", {Target("copy.zym"), c.naming, "alw"}), "0");
        EXPECT_TRUE(IsDatabaseCopy(Target(c.expected))) << c.expected.toStdString();
        ASSERT_EQ(boxes_.size(), 1);
        // The message names the file really written, with its suffix, not the target asked for.
        // The empty middle field means the program's own title.
        EXPECT_EQ(boxes_[0], "64||" + ReplaceStar(GetText(511, 0), Target(c.expected)));
    }
    // Date and time: the time part follows an underscore.
    RunCode("backup", {Target("full.zym"), "", "alw", "nop"});
    // The time of the copy isn't known beforehand, so a pattern stands in for it and exactly one
    // file must match.
    const QStringList made = QDir(dir_.path()).entryList({"full" + date + "_*.zym"});
    EXPECT_EQ(made.size(), 1);
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(Backups, AsksBeforeReplacingUnlessAlways)
{
    // The content is four bytes long, so a size above 4 at the end shows that the file was
    // replaced.
    const QString target = File("old.zym", "keep");
    answer_ = kMsgNo;
    RunCode("backup", {target, "nxx", "", "nop"});
    ASSERT_EQ(boxes_.size(), 1);
    // Style 35 is the one that kind "ync" gives, a question with yes, no and cancel.
    EXPECT_TRUE(boxes_[0].startsWith("35||"));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
    // Closed here so that the test holds no handle on the file the next backup replaces.
    kept.close();
    answer_ = kMsgYes;
    RunCode("backup", {target, "nxx", "", "nop"});
    EXPECT_GT(QFileInfo(target).size(), 4);
}

// Copying onto the open file would destroy it; the copy's failure is an error, never "done".
TEST_F(Backups, RefusesTheOpenFileAndReportsAFailedCopy)
{
    const qint64 size = QFileInfo(path_).size();
    // With "alw" no question is asked, so it's the refusal itself that keeps the file whole.
    RunCode("backup", {path_, "nxx", "alw"});
    EXPECT_EQ(QFileInfo(path_).size(), size);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(ReplaceStar(GetText(511, 1), path_)));
    EXPECT_TRUE(boxes_.isEmpty());

    // A folder that bears the target's name makes the copy fail. The error text differs from that
    // of the refusal above, and no box claims success.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("blocked.zym"));
    RunCode("backup", {Target("blocked.zym"), "nxx", "alw"});
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors()[1].contains(ReplaceStar(GetText(511, 3), Target("blocked.zym"))));
    EXPECT_TRUE(boxes_.isEmpty());
}

TEST_F(Backups, AsksForAPlaceWhenTheFolderIsMissing)
{
    QStringList asked;
    const QString chosen = Target("chosen.zym");
    StartupCalls().AskSaveFile = [&](const QString& filter, const QString&, const QString& start, bool) {
        asked << filter + "|" + QFileInfo(start).fileName();
        // The request is logged before the size is read, so the first one gets an empty answer, as
        // if cancelled, and the second gets the chosen path.
        return asked.size() == 1 ? QString() : chosen;
    };
    RunCode("backup", {dir_.filePath("missing/copy.zym"), "nxx", "alw", "nop"});
    // The cancelled first request leaves nothing behind: the same call asks again with the same
    // proposal. That proposal is "backup" with the database extension, not the name typed, and
    // "alw" doesn't skip the question.
    RunCode("backup", {dir_.filePath("missing/copy.zym"), "nxx", "alw", "nop"});
    // The hook refers to locals of this test and must not outlive them.
    ResetStartupHooks();
    EXPECT_EQ(asked, (QStringList{"*|backup" + Product().DbExt, "*|backup" + Product().DbExt}));
    EXPECT_TRUE(IsDatabaseCopy(chosen));
}

TEST_F(Backups, NothingWhileShared)
{
    Model().NetMode = kNetServer;
    RunCode("backup", {Target("copy.zym"), "nxx", "alw"});
    // Put back before the check, so the teardown runs in the usual mode even if the check fails.
    Model().NetMode = kNetStandAlone;
    EXPECT_FALSE(QFileInfo::exists(Target("copy.zym")));
}

}  // namespace
