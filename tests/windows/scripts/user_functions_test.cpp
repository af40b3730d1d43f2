// User functions from the script editor: chosen and looked up, created and edited in windows
// of their own stacked over the editor, deleted from their own window or from a tree, and
// refused where another window has them open.
#include "windows/scripts/script_form.h"
#include "windows/dialogs/action_editor.h"
#include "windows/scripts/script_launchers.h"

#include "actions/editor_results.h"
#include "common/action_string.h"
#include "common/number_text_helpers.h"
#include "data/record_module.h"
#include "engine/model/model_types.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"

#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "support/kept_messages.h"
#include "support/qt_printers.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kCtrl = 2;

QString ScriptOf(const ScriptLines& lines)
{
    ActionCall c;
    c.Code = "script";
    c.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
    return BuildActionStr(c);
}

// The visible editor window of a user function, or nullptr.
ScriptForm* FunctionWindow(int32_t id)
{
    for (ui::Window* w : ui::Forms())
        if (auto* f = dynamic_cast<ScriptForm*>(w); f && f->Visible() && f->FunctionId() == id)
            return f;
    return nullptr;
}

// Runs body in the function's window once it is up.
void InWindowOf(int32_t id, std::function<void(ScriptForm&)> body)
{
    uitest::Later(
        [id, body] {
            ScriptForm* f = FunctionWindow(id);
            if (!f) {
                InWindowOf(id, body);
                return;
            }
            uitest::Pump();
            body(*f);
        },
        10);
}

// The user function's menu command, run as the editor's timer runs it after the menu.
void RunPending(ScriptForm& f)
{
    for (int i = 0; i < 200 && !f.PendingCommand.isEmpty(); ++i) {
        QThread::msleep(5);
        uitest::Pump();
    }
}

class UserFunctionsTest : public KeptMessagesTest {
protected:
    void SetUp() override
    {
        KeptMessagesTest::SetUp();
        ModelState& m = Model();
        m.UserFunctionNextID = 1;
        for (const char* name : {"First", "Second", "Third"}) {
            AddUserFunction();
            m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)].Name = name;
            m.UserFunctions[static_cast<size_t>(m.UserFunctionCount - 1)].Script = ScriptOf({});
        }
        Shared().Show();
    }
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        ResetInputAnswerer();
        Shared().Hide();
        KeptMessagesTest::TearDown();
    }
    static void Answer(const QString& text)
    {
        SetInputAnswerer([text](const QString&, QString& answer) {
            answer = text;
            return true;
        });
    }
    static void ShowFunctions(ScriptForm& f)
    {
        f.TreeStrip.SetSelectedItem(f.TreeStrip.IndexOf("ufs"));
        f.ScriptUFTree.Node("ufncs")->SetExpanded(true);
        uitest::Pump();
    }
    // Chooses Delete in the function tree's menu on the node.
    static void DeleteFromTree(ScriptForm& f, const QString& key)
    {
        ui::SetPopupChooser([&f](ui::Menu&, const QPoint&) { return &f.mnuPDel; });
        ShowFunctions(f);
        f.ScriptUFTree.SetSelectedItem(f.ScriptUFTree.Node(key));
        const QPointF at = uitest::NodePoint(f.ScriptUFTree, key);
        uitest::ClickAt(f.ScriptUFTree, at.x(), at.y(), ui::vbRightButton);
        RunPending(f);
        ui::SetPopupChooser(nullptr);
    }
    static QStringList Table()
    {
        QStringList names;
        for (int i = 0; i < Model().UserFunctionCount; ++i)
            names << Model().UserFunctions[static_cast<size_t>(i)].Name;
        return names;
    }
    // The shared editor, made anew after each reset.
    static ScriptForm& Shared() { return ui::Default<ScriptForm>(); }
};

TEST_F(UserFunctionsTest, FindScriptIndexLooksAmongTheCountedEntriesOnly)
{
    EXPECT_EQ(FindScriptIndex(1), 0);
    EXPECT_EQ(FindScriptIndex(3), 2);
    EXPECT_EQ(FindScriptIndex(99), -1);
    Model().UserFunctionCount = 2;  // the third stays in the array, no more in the table
    EXPECT_EQ(FindScriptIndex(3), -1);
}

TEST_F(UserFunctionsTest, SelectScriptGivesTheChosenTheCurrentOrNone)
{
    const auto answerWith = [](const char* button) {
        uitest::Later(
            [button] {
                SelectFieldForm& chooser = ui::Default<SelectFieldForm>();
                uitest::Click(QString(button) == "ok" ? chooser.OkButt : chooser.CancelButt);
            },
            30);
    };
    answerWith("cancel");
    EXPECT_EQ(SelectScript(2, QString()), 2);
    answerWith("ok");
    EXPECT_EQ(SelectScript(3, "Pick"), 3);
    Model().UserFunctionCount = 0;
    EXPECT_EQ(SelectScript(2, QString()), -1);
    EXPECT_EQ(messages_, QStringList{GetText(2202, 2)});
}

TEST_F(UserFunctionsTest, ANewFunctionIsNamedEditedInItsOwnWindowAndStored)
{
    Shared().Init(ScriptOf({}), 0, QString());
    QString proposed;
    SetInputAnswerer([&proposed](const QString&, QString& answer) {
        proposed = answer;
        answer = "Totals";
        return true;
    });
    bool stacked = false;
    QString caption;
    InWindowOf(4, [&](ScriptForm& f) {
        stacked = f.Left() == Shared().Left() + 400 && f.Top() == Shared().Top() + 400;
        caption = f.Caption();
        uitest::Capture(f, "user_function_window");
        Answer("inside the function");
        uitest::PressKey(f.sLineList, 'T', kCtrl);
        uitest::PressKey(f.sLineList, 'S', kCtrl);
    });
    uitest::Click(Shared().mnuUFNew);
    EXPECT_EQ(proposed, "My Function 4");
    ASSERT_EQ(Table(), (QStringList{"First", "Second", "Third", "Totals"}));
    EXPECT_TRUE(stacked);
    EXPECT_EQ(caption, "Totals ()");
    ScriptLines stored;
    ASSERT_TRUE(ParseScriptText(ParseActionStr(Model().UserFunctions[3].Script).Params[0], stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ActionText, "inside the function");
    // The tree names the new function.
    EXPECT_EQ(Shared().ScriptUFTree.Node("ufun3")->Text(), "Totals");
    // A cancelled name makes none.
    SetInputAnswerer([](const QString&, QString&) { return false; });
    uitest::Click(Shared().mnuUFNew);
    EXPECT_EQ(Model().UserFunctionCount, 4);
}

TEST_F(UserFunctionsTest, DeletingAboveTheEditedFunctionKeepsItsWindowOnIt)
{
    Shared().Init(ScriptOf({}), 0, QString());
    answer_ = kMsgYes;
    bool deletedOwn = false;
    InWindowOf(2, [&](ScriptForm& f) {
        DeleteFromTree(f, "ufun0");  // First, above Second
        EXPECT_EQ(Table(), (QStringList{"Second", "Third"}));
        EXPECT_EQ(f.EditedUFIndex, 0);
        // Deleting its own entry from its tree closes the window as Delete does.
        DeleteFromTree(f, "ufun0");
        deletedOwn = !f.Visible();
    });
    ShowFunctions(Shared());
    Shared().ScriptUFTree.SetSelectedItem(Shared().ScriptUFTree.Node("ufun1"));
    ui::SetPopupChooser([](ui::Menu&, const QPoint&) { return &Shared().mnuPEdit; });
    const QPointF at = uitest::NodePoint(Shared().ScriptUFTree, "ufun1");
    uitest::ClickAt(Shared().ScriptUFTree, at.x(), at.y(), ui::vbRightButton);
    RunPending(Shared());
    EXPECT_TRUE(deletedOwn);
    EXPECT_EQ(Table(), QStringList{"Third"});
    EXPECT_EQ(Shared().ScriptUFTree.Node("ufun0")->Text(), "Third");
    EXPECT_EQ(Shared().ScriptUFTree.Node("ufun1"), nullptr);
}

TEST_F(UserFunctionsTest, AFunctionOpenInAnotherWindowIsNeitherOpenedAgainNorDeleted)
{
    Shared().Init(ScriptOf({}), 0, QString());
    answer_ = kMsgYes;
    QStringList seenInner;
    size_t outerLines = 0;
    QString inserted, editorAsked;
    InWindowOf(1, [&](ScriptForm& outer) {
        // From First's window, Second's window over it.
        InWindowOf(2, [&](ScriptForm& inner) {
            DeleteFromTree(inner, "ufun0");  // First is open below
            seenInner = messages_;
            EditUserFunction(1);  // so is it here
            uitest::Capture(inner, "user_function_stacked");
            uitest::Click(inner.CancelButt);
        });
        outer.OpenUserFunction(1);
        // A double-click on a function inserts its call, and the action editor asks for the
        // call's arguments; its Cancel keeps the call as inserted.
        ShowFunctions(outer);
        outer.ScriptUFTree.SetSelectedItem(outer.ScriptUFTree.Node("ufun1"));
        QTimer canceller;
        QObject::connect(&canceller, &QTimer::timeout, [&editorAsked] {
            ui::Window* editor = ui::FindForm(QStringLiteral("SelectActForm"));
            if (!editor || !editor->Visible())
                return;
            editorAsked = static_cast<SelectActForm*>(editor)->EditedAction.Code;
            if (auto* cancel =
                    dynamic_cast<ui::CommandButton*>(editor->FindControl(QStringLiteral("CancelButt"))))
                uitest::Click(*cancel);
        });
        canceller.start(20);
        uitest::DblClick(outer.ScriptUFTree);
        RunPending(outer);
        for (int i = 0; i < 100 && editorAsked.isEmpty(); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        canceller.stop();
        outerLines = outer.Lines().size();
        if (outerLines == 1)
            inserted = outer.Lines()[0].ActionText;
        uitest::Click(outer.CancelButt);
    });
    EditUserFunction(1);
    EXPECT_EQ(Table(), (QStringList{"First", "Second", "Third"}));
    ASSERT_GE(seenInner.size(), 1);
    EXPECT_EQ(seenInner[0], ReplaceStar(GetText(2206, 2), "First"));
    EXPECT_EQ(messages_.mid(1, 1), QStringList{GetText(2202, 4)});
    EXPECT_EQ(outerLines, 1u);
    EXPECT_EQ(ParseActionStr(inserted).Code, "ufunction");
    EXPECT_EQ(ParseActionStr(inserted).Params[0], "2");
    EXPECT_EQ(editorAsked, QStringLiteral("ufunction"));
    // Cancelled windows stored nothing; once closed, a function opens again.
    EXPECT_EQ(Model().UserFunctions[0].Script, ScriptOf({}));
    EXPECT_FALSE(UserFunctionOpen(1));
    EXPECT_FALSE(UserFunctionOpen(2));
}

}  // namespace
