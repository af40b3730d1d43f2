// The database's own buttons doing real work: the user presses the buttons of a form on the
// main window, their scripts make a record, fill it, move to it, say so and keep a saved
// variable, and the file holds all of it afterwards.
#include "program_fixture.h"

#include "session/database_session.h"
#include "app/install_hooks.h"
#include "support/action_text.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/database/database_load.h"
#include "platform/uitest/ui_driver.h"
#include "windows/mainwin/folder_tree.h"
#include "grids/record_grid_rows.h"
#include "windows/scripts/script_form.h"

namespace {

// A stored script of action lines; a line's result goes to the variable named beside it.
QString Script(const std::vector<std::pair<QString, QString>>& lines)
{
    ScriptLines script;
    for (const auto& [action, variable] : lines)
        script.push_back(Line(action, variable));
    return ScriptAct(script);
}

class ButtonScripts : public ProgramTest {
protected:
    // A form with its name field, a note field and two buttons; one folder with one record.
    // With breakAtRecord the "New order" script stops before it makes the record.
    QString MakeShop(bool breakAtRecord = false)
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        int32_t formIndex = 0;
        FormDef& f = m.Forms[0];
        formID_ = f.ID;
        nameID_ = f.Elements[0].ID;
        InitFormFields(formIndex, 1, 2);
        noteID_ = f.Elements[1].ID;
        f.Elements[1].Name = QStringLiteral("Note");
        f.Elements[1].Top = 1000;
        InitFormFields(formIndex, 2, 8);
        InitFormFields(formIndex, 3, 8);
        f.Elements[2].Top = 1500;
        f.Elements[3].Top = 2000;
        f.ElementCount = 4;
        folder_ = AddFolder(3, QStringLiteral("Orders"));
        const QString ref = QStringLiteral("%1 %2").arg(nameID_).arg(formID_);
        const QString noteRef = QStringLiteral("%1 %2").arg(noteID_).arg(formID_);
        // "New order": a variable, a quiet new record in the folder, a move to it, its fields
        // filled from the variables, and a message naming it.
        SetPar(f.Elements[2].Params, QStringLiteral("action"), NewOrderScript(ref, noteRef, breakAtRecord));
        if (breakAtRecord)
            SetPar(m.DatabaseNow.Params, QStringLiteral("script_debug_mode"), QStringLiteral("1"));
        // "Back": the record before, through the history.
        SetPar(f.Elements[3].Params, QStringLiteral("action"), Script({{Act("navrec", {"na5"}), ""}}));
        m.DatabaseNow.SavedVars = QStringLiteral("last_order");
        first_ = AddRecords(folder_, formID_, {FieldValues{{nameID_, QStringLiteral("First order")}}})[0];
        CloseMadeDatabase();
        // Every hook as the program installs it at start (a reset leaves some at their
        // not-available defaults), then the test's own answers.
        InstallAllHooks();
        Hooks();
        return path;
    }

    QString NewOrderScript(const QString& ref, const QString& noteRef, bool breakAtRecord) const
    {
        ScriptLines lines;
        for (const auto& [action, variable] : std::vector<std::pair<QString, QString>>{
                 {Act("var_strn", {"customer", "Smith"}), ""},
                 {Act("addrec", {QString::number(formID_), QString::number(folder_), "", "nop"}), "newid"},
                 {Act("lastrec", {}), ""},
                 {Act("textformula", {ref, "Order for [V#customer]"}), ""},
                 {Act("textformula", {noteRef, "Number [V#newid]"}), ""},
                 {Act("show", {"Order [V#newid] made", "", "ok "}), "answer"},
                 {Act("var_strn", {"last_order", "[V#newid] [V#answer]"}), ""}})
            lines.push_back(Line(action, variable));
        if (breakAtRecord)
            SetPar(lines[1].Options, QStringLiteral("break"), QStringLiteral("1"));
        return ScriptAct(lines);
    }

    int32_t formID_ = 0;
    int32_t nameID_ = 0;
    int32_t noteID_ = 0;
    int32_t folder_ = 0;
    int32_t first_ = 0;
};

TEST_F(ButtonScripts, PressedButtonsMakeFillAndShowARecordThatTheFileKeeps)
{
    const QString path = MakeShop();
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    uitest::ClickNode(w.MainList, RootNodeKey(folder_));
    uitest::Pump();
    ASSERT_EQ(Model().RootNow.ID, folder_);
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
    uitest::Pump();
    ASSERT_EQ(Model().RecordNow.ID, first_);
    ASSERT_TRUE(w.Pane.SomeRB.Exists(0));
    ASSERT_TRUE(w.Pane.SomeRB.Exists(1));

    answers = {kMsgOk};
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    const int32_t made = Model().RecordNow.ID;
    EXPECT_NE(made, first_);
    // The quiet new record has its own row in the folder's list, and the move went to it.
    EXPECT_GE(FindGridRowByRecordId(w.MainGrid, made), w.MainGrid.HeaderRows());
    EXPECT_EQ(GetGridCurrentRecordId(w.MainGrid), made);
    EXPECT_EQ(zqGetData(Model().RecordNow, nameID_), "Order for Smith");
    EXPECT_EQ(zqGetData(Model().RecordNow, noteID_), "Number " + QString::number(made));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, "Order " + QString::number(made) + " made");
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("button_scripts_made")).isEmpty());

    uitest::Click(w.Pane.SomeRB(1));
    uitest::Pump();
    EXPECT_EQ(Model().RecordNow.ID, first_);

    // The file holds the new record with its fields and the saved variable.
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));
    RecordData record;
    neLoadZqRec(made, record, true, false);
    EXPECT_EQ(record.RootID, folder_);
    EXPECT_EQ(zqGetData(record, nameID_), "Order for Smith");
    EXPECT_EQ(zqGetData(record, noteID_), "Number " + QString::number(made));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, "svar_last_order"), QString::number(made) + " ok");
}

// A breakpoint in a button's script stops the run in the script editor's debug mode: the
// script's lines with the stopped one marked, its variables listed; Continue runs it to its end.
TEST_F(ButtonScripts, ABreakpointInAButtonsScriptStopsInTheEditorUntilContinue)
{
    const QString path = MakeShop(true);
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    uitest::ClickNode(w.MainList, RootNodeKey(folder_));
    uitest::Pump();
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
    uitest::Pump();
    ASSERT_TRUE(w.Pane.SomeRB.Exists(0));

    int rows = 0, stoppedAt = -1;
    QColor stoppedBack;
    QStringList vars;
    bool stopped = false;
    std::function<void()> atStop = [&] {
        ScriptForm& f = ui::Default<ScriptForm>();
        if (!f.Visible() || !f.DebugMode) {
            uitest::Later(atStop, 10);
            return;
        }
        stopped = true;
        rows = f.sLineList.Rows();
        stoppedAt = f.sLineNow();
        stoppedBack = f.sLineList.Row(stoppedAt).Back;
        for (int i = 0; i < f.DebugVarsList.ListCount(); ++i)
            vars << f.DebugVarsList.List(i);
        uitest::Capture(f, QStringLiteral("button_script_debug_stop"));
        uitest::Click(f.Debug1);
    };
    uitest::Later(atStop, 10);
    answers = {kMsgOk};
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(rows, 7);
    EXPECT_EQ(stoppedAt, 1);
    EXPECT_EQ(stoppedBack, QColor(255, 150, 150));
    EXPECT_TRUE(vars.contains("[$customer] = Smith")) << vars.join('|').toStdString();
    EXPECT_FALSE(ui::Default<ScriptForm>().Visible());
    // Continue ran the rest: the record is made and named.
    EXPECT_NE(Model().RecordNow.ID, first_);
    EXPECT_EQ(zqGetData(Model().RecordNow, nameID_), "Order for Smith");
}

}  // namespace
