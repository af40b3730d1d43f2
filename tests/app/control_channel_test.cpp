// The control channel's answers: questions answered at once, actions carried out from the
// event loop afterwards, and a control the user could not reach refused.
#include "app/control_channel.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class ChannelForm : public ui::Window {
public:
    ChannelForm() : ui::Window(QStringLiteral("ChannelForm"))
    {
        Go.Click = [this] { ++clicks; };
        Hidden.SetVisible(false);
        Name.SetText(QStringLiteral("Ann"));
        Move(0, 0, 9000, 6000);
        List.Move(0, 600, 8000, 4500);
        // Its first column holds the keys, hidden as a record list's are.
        List.AddColumn(QStringLiteral("id"));
        List.EditColumn(1, [](ui::GridColumn& c) { c.Hidden = true; });
        List.AddColumn(QStringLiteral("name"), QStringLiteral("Name"));
        List.SetRowCount(3);
        for (int i = 0; i < 3; ++i)
            List.SetStoreValue(i, 1, QStringLiteral("row %1").arg(i + 1));
    }
    ui::CommandButton Go{this, "Go"};
    ui::CommandButton Hidden{this, "Hidden"};
    ui::TextBox Name{this, "Name"};
    ui::Grid List{this, "List"};
    int clicks = 0;
};

TEST(ControlChannel, AnswersQuestionsAndRefusesWhatTheUserCannotReach)
{
    ChannelForm form;
    form.Load();
    form.Show();
    uitest::Pump();
    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"visible\tNoSuchForm", "ok\t0"},
        {"visible\tChannelForm", "ok\t1"},
        {"caption\tNoSuchForm", "err\tno window NoSuchForm"},
        {"text\tChannelForm\tName", "ok\tAnn"},
        {"text\tChannelForm\tNobody", "err\tno control Nobody "},
        {"click\tChannelForm\tHidden", "err\tthe user cannot reach Hidden"},
        {"menu\tChannelForm\tmnuNone", "err\tno menu mnuNone"},
        {"frobnicate\tChannelForm\tGo", "err\tunknown command frobnicate"},
        {"file-answer\t/tmp/a.zym", "ok\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnswerControlCommand(QLatin1String(c.command)), QLatin1String(c.answer)) << c.command;
    form.Unload();
}

TEST(ControlChannel, ActionsRunFromTheEventLoopAfterTheAnswer)
{
    ChannelForm form;
    form.Load();
    form.Show();
    uitest::Pump();
    EXPECT_EQ(AnswerControlCommand(QStringLiteral("click\tChannelForm\tGo")), QStringLiteral("ok\t"));
    EXPECT_EQ(form.clicks, 0) << "not yet: the answer goes first";
    uitest::Pump();
    EXPECT_EQ(form.clicks, 1);
    AnswerControlCommand(QStringLiteral("type\tChannelForm\tName\t\t Baker"));
    uitest::Pump();
    EXPECT_EQ(form.Name.Text(), QStringLiteral("Ann Baker"));
    // Ctrl+A, then typing replaces what the box held.
    EXPECT_EQ(AnswerControlCommand(QStringLiteral("key\tChannelForm\tName\t\t65\t2")),
              QStringLiteral("ok\t"));
    EXPECT_EQ(AnswerControlCommand(QStringLiteral("key\tChannelForm\tName\t\tA")),
              QStringLiteral("err\tno key code A"));
    uitest::Pump();
    uitest::Type(form.Name, QStringLiteral("Bea"));
    EXPECT_EQ(form.Name.Text(), QStringLiteral("Bea"));
    // A row is clicked where the user sees it, whatever the list's hidden columns.
    for (int position : {3, 2}) {
        AnswerControlCommand(QStringLiteral("row\tChannelForm\tList\t%1").arg(position));
        uitest::Pump();
        EXPECT_EQ(form.List.CurrentRow(), form.List.IndexAt(position));
    }
    form.Unload();
}

// Only the test build answers to the channel's variable: the product binary carries none of it.
TEST(ControlChannel, IsBuiltIntoTheTestBuildAndNotIntoTheProduct)
{
    const auto holdsChannel = [](const char* program) {
        QFile file(QStringLiteral(ZYM_PROGRAM_DIR "/") + QLatin1String(program));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << program;
        return file.readAll().contains("ZYM_CONTROL");
    };
    EXPECT_FALSE(holdsChannel("zym"));
    EXPECT_TRUE(holdsChannel("zym_controlled"));
}

}  // namespace
