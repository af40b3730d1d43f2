#include "engine/database/database_close.h"
#include "session/database_session.h"
#include "session/database_fixture.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "common/param_string.h"
#include "engine/model/root_element.h"
#include "engine/model/toolbar_def.h"
#include "engine/users/script_consent.h"
#include "startup/options_file.h"

#include "support/qt_printers.h"

#include <QFile>

namespace {

class ScriptConsent : public DatabaseTest {
protected:
    // A database with a timer run at open, copied to where it looks like a file from elsewhere.
    QString ForeignDatabase(const QString& name)
    {
        const QString made = NewDatabase(name + QStringLiteral(".made.zym"));
        ModelState& m = Model();
        m.Timers.resize(1);
        m.TimerCount = 1;
        m.Timers[0].Enabled = true;
        m.Timers[0].Script = QStringLiteral("at open");
        EXPECT_TRUE(CloseDB());
        const QString copy = Path(name);
        EXPECT_TRUE(QFile::copy(made, copy));
        return copy;
    }
    int Asked() const
    {
        int n = 0;
        for (const ShownMessage& s : shown_)
            n += s.Text.contains(QStringLiteral("carries scripts")) ? 1 : 0;
        return n;
    }
};

TEST_F(ScriptConsent, AskedOncePerDatabaseAndRemembered)
{
    QStringList ran;
    SessionCalls().RunScript = [&](const QString& s) { ran << s; };
    const QString refused = ForeignDatabase(QStringLiteral("refused.zym"));
    const QString allowed = ForeignDatabase(QStringLiteral("allowed.zym"));
    struct Step {
        QString path;
        int32_t answer;
        int asked;  // questions so far
        bool runs;
    };
    const std::vector<Step> steps = {
        {refused, kMsgNo, 1, false},
        {refused, kMsgYes, 1, false},  // not asked again: the No stands
        {allowed, kMsgYes, 2, true},
        {allowed, kMsgNo, 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.path.toStdString());
        ran.clear();
        answers_ = {s.answer};
        ASSERT_TRUE(OpenDatabase(s.path, false, QString(), QString()));
        EXPECT_EQ(Asked(), s.asked);
        EXPECT_EQ(DatabaseLoad().ScriptsDisabled, !s.runs);
        EXPECT_EQ(!ran.isEmpty(), s.runs);
        EXPECT_EQ(AutomaticScriptsAllowed(), s.runs);
        // The answer lives with the user, never in the file.
        EXPECT_FALSE(Model().DatabaseNow.Params.contains(QStringLiteral("scripts_allow")));
        ASSERT_TRUE(CloseDB());
    }
    EXPECT_TRUE(OptionsModule().OptionsParams.contains(QStringLiteral("scripts_allow_")));
}

TEST_F(ScriptConsent, DatabasesWithoutScriptsOrMadeHereAreNotAsked)
{
    const QString made = NewDatabase(QStringLiteral("mine.zym"));
    EXPECT_FALSE(DatabaseCarriesScripts());  // the empty message scripts of every database do not count
    Model().Timers.resize(1);
    Model().TimerCount = 1;
    Model().Timers[0].Script = QStringLiteral("x");
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(made, false, QString(), QString()));
    EXPECT_EQ(Asked(), 0);
    EXPECT_FALSE(DatabaseLoad().ScriptsDisabled);
    ASSERT_TRUE(CloseDB());
}

// Nothing of these runs by itself: a timer that is off and a folder's button bar run only
// when the user switches the timer on or clicks a button. A timer that is on does.
TEST_F(ScriptConsent, ATimerThatIsOffAndAFoldersButtonsAreNoScriptsThatRunByThemselves)
{
    NewDatabase(QStringLiteral("quiet.zym"));
    ModelState& m = Model();
    m.Timers.resize(1);
    m.TimerCount = 1;
    m.Timers[0].Script = QStringLiteral("\bACTshow\bHello\b\b\b\b");
    m.Timers[0].Enabled = false;
    RootData folder;
    ASSERT_TRUE(LoadRootData(kSingleRootID, folder));
    SetPar(folder.Params, QStringLiteral("root_toolbar_show"), QStringLiteral("1"));
    ToolbarDef bar;
    bar.ButtonCount = 1;
    bar.Buttons[0].Caption = QStringLiteral("Hello");
    bar.Buttons[0].ActionText = m.Timers[0].Script;
    SetPar(folder.Params, QStringLiteral("root_toolbar"), ToolbarToText(bar));
    SaveRootEl(kSingleRootID, folder, true);
    EXPECT_FALSE(DatabaseCarriesScripts());
    m.Timers[0].Enabled = true;
    EXPECT_TRUE(DatabaseCarriesScripts());
    m.Timers[0].Enabled = false;
    SetPar(folder.Params, QStringLiteral("root_script"), QChar(8) + QStringLiteral("ACTshow"));
    SaveRootEl(kSingleRootID, folder, true);
    EXPECT_TRUE(DatabaseCarriesScripts()) << "the folder's own script runs when it is shown";
    ASSERT_TRUE(CloseDB());
}

}  // namespace
