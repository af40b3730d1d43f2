// A user edits the properties of a calendar folder whose record type is not chosen: the
// folder's own settings are saved, the user is told that its calendar settings were not, and
// the next start shows the folder as it was left.
#include "user_session.h"

#include "common/list_keys.h"
#include "windows/dialogs/options/options_form.h"
#include "engine/database/database_builder.h"
#include "engine/model/root_element.h"

namespace {

class CalendarSession : public UserSession {
protected:
    static RootData Stored(int32_t id)
    {
        RootData r;
        LoadRootEl(id, r, 0, true);
        return r;
    }
    // A database with a calendar folder "Diary" whose record type no longer exists.
    QString MakeDiary(int32_t& diary)
    {
        const QString path = CreateDatabase();
        diary = AddFolder(kTopRootID, QStringLiteral("Diary"));
        RootData r;
        LoadRootEl(diary, r, 0, true);
        SetPar(r.Params, QStringLiteral("root_content_type"), QStringLiteral("3"));
        SetPar(r.Params, QStringLiteral("xcal_form"), QStringLiteral("4242"));
        SetPar(r.Params, QStringLiteral("xcal_body"), QStringLiteral("|x|"));
        SaveRootEl(diary, r, false);
        CloseMadeDatabase();
        return path;
    }
};

TEST_F(CalendarSession, ANameChangedWithoutACalendarTypeIsKeptAndTheUserTold)
{
    int32_t diary = 0;
    const QString path = MakeDiary(diary);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Diary")));
    ASSERT_EQ(Model().RootNow.ID, diary);
    bool shown = false;
    size_t messagesAtShow = 99;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        shown = true;
        // The automatic apply at opening asks nothing.
        messagesAtShow = messages.size();
        EXPECT_EQ(f.DialogMode, 4);
        EXPECT_EQ(f.MainTab.Count(), 1);
        uitest::Focus(f.RootNamText);
        uitest::PressKey(f.RootNamText, 'A', kCtrl);
        uitest::Type(f.RootNamText, QStringLiteral("Appointments"));
        uitest::Capture(f, QStringLiteral("options_calendar_folder"));
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuRootAct(4));
    ASSERT_TRUE(WaitFor([&] { return shown && ShownOptionsForms().empty(); }));
    uitest::Pump();
    EXPECT_EQ(messagesAtShow, 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(3121, 0));
    messages.clear();
    EXPECT_NE(FolderNode(QStringLiteral("Appointments")), nullptr);
    const RootData stored = Stored(diary);
    EXPECT_EQ(stored.Name, QStringLiteral("Appointments"));
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("xcal_form")), QStringLiteral("4242"));
    EXPECT_EQ(GetPar(stored.Params, QStringLiteral("xcal_body")), QStringLiteral("|x|"));
    Look(QStringLiteral("options_calendar_folder_after"));
    // A calendar of a record type that is gone is empty, and nothing goes wrong.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Troubles().isEmpty()) << Troubles().toStdString();
    EXPECT_TRUE(MainWindow().xCal.Visible());
    EXPECT_EQ(MainWindow().xCal.EventCount(), 0);

    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_NE(FolderNode(QStringLiteral("Appointments")), nullptr);
    EXPECT_EQ(FolderNode(QStringLiteral("Diary")), nullptr);
    EXPECT_EQ(GetPar(Stored(diary).Params, QStringLiteral("root_content_type")), QStringLiteral("3"));
}

}  // namespace
