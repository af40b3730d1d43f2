#include "app/program_fixture.h"

#include "session/database_session.h"
#include "app/install_hooks.h"
#include "actions/action_context.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "windows/mainwin/user_button_bars.h"
#include "support/action_text.h"
#include "support/qt_printers.h"

namespace {

class ScriptButtons : public ProgramTest {
protected:
    // The program as it starts: every hook in place, as the resets between tests leave some
    // tables at their defaults.
    void Start(const QString& path)
    {
        InstallAllHooks();
        Hooks();
        ASSERT_TRUE(RunProgramStart(path, prog));
        ASSERT_FALSE(Globals().NoDatabase);
    }

    // The first text field of the first form.
    static int32_t TextField()
    {
        const FormDef& form = Model().Forms[0];
        for (const ElementDef& e : form.Elements)
            if (e.Kind == 2)
                return e.ID;
        return 0;
    }
};

// The database's button runs a script through the real arms: it creates a record in the folder
// shown, sets its field, shows it and keeps a saved variable; the reopened file holds both.
TEST_F(ScriptButtons, AButtonsScriptCreatesSetsShowsAndKeeps)
{
    const QString path = MakeDatabase({QStringLiteral("Customers")});
    Start(path);
    ModelState& m = Model();
    const int32_t field = TextField();
    ASSERT_NE(field, 0);
    const int32_t folder = m.RootNow.ID;
    ASSERT_TRUE(AddSavedVarName(QStringLiteral("greeting")));
    const QString ref = QStringLiteral("%1 %2").arg(field).arg(m.Forms[0].ID);
    const ScriptLines lines = {
        Line(Act("addrec", {QString::number(m.Forms[0].ID), "0"}), "made"),
        Line(Act("textformula", {ref, "Customer [$made]"})),
        Line(Act("var_str", {"greeting", QString::number(m.Forms[0].ID), "Hello [$made]"})),
        Line(Act("selrec", {"0", "made"})),
    };
    ClickOwnButton(QStringLiteral("New customer"), ScriptAct(lines));

    const int32_t made = m.RecordNow.ID;
    ASSERT_GT(made, 0);
    EXPECT_EQ(GetRecordRootID(m.RecordNow), folder);
    const QString name = QStringLiteral("Customer %1").arg(made);
    EXPECT_EQ(zqGetData(m.RecordNow, field), name);
    ASSERT_TRUE(CloseDB());

    ResetAll();
    Start(path);
    RecordData stored;
    neLoadZqRec(made, stored, true, false);
    EXPECT_EQ(zqGetData(stored, field), name);
    EXPECT_EQ(GetSystemValue(nullptr, QStringLiteral("greeting"), false, false, true),
              QStringLiteral("Hello %1").arg(made));
    EXPECT_EQ(Model().DatabaseNow.Toolbar.Buttons[0].Caption, QStringLiteral("New customer"));
}

}  // namespace
