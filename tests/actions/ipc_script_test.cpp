/*
 * Sends messages through DispatchIpcMessage and checks which variables the database's message
 * script sees. SetUp names t_hook as that script and opens the route to RunIpcMessageScript; each
 * run ends in hook_, which adds one line to runs_. The route outlives the fixture, so it has to be
 * closed again after each test.
 */
#include "actions/action_fixture.h"
#include "actions/ipc_script.h"
#include "startup/ipc_channel.h"

#include "support/qt_printers.h"

namespace {

class IpcScriptTest : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        SetPar(Model().DatabaseNow.Params, QStringLiteral("ipcmsg_script"), ActStr("t_hook"));
        hook_ = [this](ArmCall& c) {
            QStringList seen;
            // The order of the names fixes the format of a line: wparam, lparam, dwdata, lpdata.
            for (const char* name : {"wparam", "lparam", "dwdata", "lpdata"}) {
                const QString* v = FindContextValue(c.Ctx, QString::fromLatin1(name));
                seen << (v ? *v : QStringLiteral("<none>"));
            }
            runs_ << seen.join(u'|');
        };
        SetIpcScriptRoute(RunIpcMessageScript);
    }
    void TearDown() override
    {
        // The route is closed before the base fixture is torn down, so no message can start a
        // script in a context that is going away.
        SetIpcScriptRoute(nullptr);
        ActionTest::TearDown();
    }
    static IpcMessage Message(uint8_t kind, int32_t w, int32_t l, int32_t dw, const QByteArray& data)
    {
        IpcMessage m;
        m.Kind = kind;
        m.WParam = w;
        m.LParam = l;
        m.DwData = dw;
        m.Data = data;
        return m;
    }
    QStringList runs_;
};

TEST_F(IpcScriptTest, WhatAMessageCarriesReachesTheScriptAsItsFourVariables)
{
    // Copied data brings all four values. The other two kinds drop DwData and Data: 5, -1, 3 and
    // "ignored" arrive as "5|-1||". The explicit length of 7 keeps the zero byte and "def" inside
    // the array, so the cut to "abc" happens on the way to the script.
    struct Case {
        const char* what;
        IpcMessage message;
        QString seen;
    } cases[] = {
        {"copied data up to its first zero byte",
         Message(IpcMessage::CopyData, 1, 2, 7, QByteArray("abc\0def", 7)), "1|2|7|abc"},
        {"copied data of no bytes", Message(IpcMessage::CopyData, 0, 0, 9, QByteArray()), "0|0|9|"},
        {"a user message", Message(IpcMessage::User, 5, -1, 3, "ignored"), "5|-1||"},
        {"message 0xB0", Message(IpcMessage::Notify, 6, 7, 0, QByteArray()), "6|7||"},
    };
    for (const Case& c : cases) {
        runs_.clear();
        DispatchIpcMessage(c.message);
        EXPECT_EQ(runs_, QStringList{c.seen}) << c.what;
    }
}

TEST_F(IpcScriptTest, ADataTextThatLooksLikeAnActionIsNeverRun)
{
    // Had the text been run, t_mark would have left an entry in marks_. It must instead arrive
    // whole in lpdata, the last field of the line.
    const QString action = ActStr("t_mark", {"ran"});
    DispatchIpcMessage(Message(IpcMessage::CopyData, 0, 0, 0, action.toLatin1()));
    EXPECT_TRUE(marks_.isEmpty());
    ASSERT_EQ(runs_.size(), 1);
    EXPECT_TRUE(runs_[0].endsWith(action));
}

TEST_F(IpcScriptTest, NothingRunsWithoutADatabaseOrOnceTheRouteIsClosed)
{
    Globals().NoDatabase = true;
    DispatchIpcMessage(Message(IpcMessage::User, 1, 1, 0, {}));
    // The database is back before the route is closed, so each of the two conditions is tested
    // alone.
    Globals().NoDatabase = false;
    SetIpcScriptRoute(nullptr);
    DispatchIpcMessage(Message(IpcMessage::User, 1, 1, 0, {}));
    EXPECT_TRUE(runs_.isEmpty());
    // A file handed over is never the script's.
    SetIpcScriptRoute(RunIpcMessageScript);
    // The route is open again here, so it's the kind of message that keeps the script from
    // running.
    DispatchIpcMessage(Message(IpcMessage::OpenFile, 0, 0, 0, "/tmp/x.zym"));
    EXPECT_TRUE(runs_.isEmpty());
}

}  // namespace
