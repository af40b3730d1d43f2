// The action editor reached as a user reaches it: Design > Script editor... on the delivered
// example, Add action, the action picked in the palette, its rows filled through a prompt,
// typed text and a list, OK refused while a mandatory value is missing; the line stored with the
// script, and after a restart the stored action does what its rows say.
#include "user_session.h"

#include "actions/action_executor.h"
#include "actions/param_values.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "exchange/script_scan.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/dialogs/action_editor.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/sort_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/scripts/script_form.h"

#include <QThread>

namespace {

class ActionEditorSession : public UserSession {
protected:
    static ScriptLines StoredLines(const QString& key)
    {
        ScriptWalk().ScriptBuffer.clear();
        ForEachScript(QStringLiteral("get_script"), key);
        ScriptLines lines;
        ParseScriptText(ParseActionStr(ScriptWalk().ScriptBuffer).Params[0], lines);
        return lines;
    }

    // The palette item of the action code, -1 when it is not offered.
    static int PaletteItemOf(SelectFieldForm& f, const QString& code)
    {
        for (int p = f.lv2.HeaderRows(); p < f.lv2.PositionCount(); ++p)
            if (f.lv2.CellValue(f.lv2.IndexAt(p), 0).toString() == code)
                return p - f.lv2.HeaderRows();
        return -1;
    }
    // A click on the action's box in the palette; its item.
    static int ClickPaletteItem(SelectFieldForm& f, const QString& code)
    {
        const int item = PaletteItemOf(f, code);
        if (item < 0)
            return item;
        const std::array<double, 4>& b = f.PaletteBoxes.at(static_cast<size_t>(item));
        uitest::MouseMove(f.ActPic, 0, 0, (b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
        uitest::Click(f.ActPic);
        return item;
    }
    // The first script with lines opened at its last line; its key, and its line count.
    static QString OpenAtLastLine(ScriptForm& f, size_t& lines)
    {
        const QString key = OpenScriptWithLines(f);
        lines = f.Lines().size();
        if (!key.isEmpty())
            f.sLineList.SetCurrentRow(static_cast<int>(lines) - 1);
        return key;
    }
};

TEST_F(ActionEditorSession, AnActionAddedInTheScriptEditorIsStoredAndDoesWhatItsRowsSay)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    QString key;
    size_t before = 0;
    QStringList asked;
    WhenShown(QStringLiteral("ScriptForm"), [&](ui::Window&) {
        key = OpenAtLastLine(f, before);
        ASSERT_FALSE(key.isEmpty());

        // The whole group of actions is too long for a list: the palette, where a click on the
        // message action and OK choose it.
        WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            EXPECT_TRUE(chooser.ActPic.Visible());
            EXPECT_GT(chooser.PaletteBoxes.size(), 20u);
            const int item = ClickPaletteItem(chooser, QStringLiteral("show"));
            ASSERT_GE(item, 0);
            EXPECT_EQ(chooser.PaletteSelected, item);
            uitest::Capture(chooser, QStringLiteral("session_action_palette"));
            uitest::Click(chooser.OkButt);
        });
        WhenShown(QStringLiteral("SelectActForm"), [&](ui::Window& w) {
            auto& editor = static_cast<SelectActForm&>(w);
            EXPECT_EQ(editor.EditedAction.Code, QStringLiteral("show"));
            // The script editor is open: the result goes into a variable of the script.
            EXPECT_TRUE(editor.VarPic.Visible());
            uitest::Focus(editor.ParTextM(1));
            uitest::Type(editor.ParTextM(1), QStringLiteral("From the editor"));
            uitest::ChooseItem(editor.ParCombo(2), 3);
            uitest::Focus(editor.VarText);
            uitest::Type(editor.VarText, QStringLiteral("answer"));
            // The message is mandatory: No keeps the editor open.
            const auto boxes = MessageBoxes().Show;
            MessageBoxes().Show = [&asked](const QString& text, int32_t, const QString&) {
                asked << text;
                return int32_t(kMsgNo);
            };
            uitest::Click(editor.OkButt);
            MessageBoxes().Show = boxes;
            EXPECT_TRUE(editor.Visible());
            // The message through its prompt.
            AnswerInput(QStringLiteral("Hello from the session"));
            uitest::Click(editor.parButt(0));
            EXPECT_EQ(editor.ParTextM(0).Text(), QStringLiteral("Hello from the session"));
            uitest::Capture(editor, QStringLiteral("session_action_editor"));
            uitest::Click(editor.OkButt);
            EXPECT_FALSE(editor.Visible());
        });
        uitest::Click(f.AddActionButt);
        ASSERT_EQ(f.Lines().size(), before + 1);
        // The designer stores its script as it closes.
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(2));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Message"))) << asked[0].toStdString();

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), before + 1);
    const ScriptLine& line = stored[before];
    EXPECT_EQ(line.Kind, kLineAction);
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("varname")), QStringLiteral("answer"));
    const ActionCall action = ParseActionStr(line.ActionText);
    EXPECT_EQ(action.Code, QStringLiteral("show"));

    // The stored action asks its question under its title, as a question with three answers.
    QString shownText, shownTitle;
    int32_t shownStyle = 0;
    const auto boxes = MessageBoxes().Show;
    MessageBoxes().Show = [&](const QString& text, int32_t style, const QString& title) {
        shownText = text;
        shownStyle = style;
        shownTitle = title;
        return int32_t(kMsgYes);
    };
    const QString result = RunActionStr(line.ActionText, &Model().RecordNow, nullptr);
    MessageBoxes().Show = boxes;
    EXPECT_EQ(shownText, QStringLiteral("Hello from the session"));
    EXPECT_EQ(shownTitle, QStringLiteral("From the editor"));
    EXPECT_EQ(shownStyle, kMsgYesNoCancel | kMsgQuestion);
    EXPECT_EQ(result, QStringLiteral("yes"));
}

// Add > Variable > User input: the chooser offers the actions that ask the user for a value;
// the one chosen asks for its variable, its rows take a prompt with quotes and separators, and
// after a restart the stored line holds them exactly as typed.
TEST_F(ActionEditorSession, AVariableAddedFromTheVariableMenuIsChosenFilledAndStored)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    const QString prompt = QStringLiteral("Your \"name\", please; a=b [x] {y},{z} 'q'");
    QString key;
    size_t before = 0;
    QStringList offered;
    WhenShown(QStringLiteral("ScriptForm"), [&](ui::Window&) {
        key = OpenAtLastLine(f, before);
        ASSERT_FALSE(key.isEmpty());
        WhenShown(QStringLiteral("SelectFieldForm"), [&offered](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            int row = -1;
            for (int p = chooser.lv2.HeaderRows(); p < chooser.lv2.PositionCount(); ++p) {
                const QString code = chooser.lv2.CellValue(chooser.lv2.IndexAt(p), 0).toString();
                offered << code;
                if (code == QLatin1String("var_user"))
                    row = p;
            }
            ASSERT_GE(row, 0);
            uitest::ClickCell(chooser.lv2, row, 3);
            uitest::Click(chooser.OkButt);
        });
        AnswerInput(QStringLiteral("greeting"));
        WhenShown(QStringLiteral("SelectActForm"), [&](ui::Window& w) {
            auto& editor = static_cast<SelectActForm&>(w);
            EXPECT_EQ(editor.EditedAction.Code, QStringLiteral("var_user"));
            EXPECT_EQ(editor.EditedAction.Params[0], QStringLiteral("greeting"));
            uitest::Focus(editor.ParTextM(1));
            uitest::Type(editor.ParTextM(1), prompt);
            uitest::Focus(editor.VarText);
            uitest::Type(editor.VarText, QStringLiteral("answer"));
            uitest::Click(editor.OkButt);
            EXPECT_FALSE(editor.Visible());
        });
        uitest::Click(f.mnuAddVar2(2));
        for (int i = 0; i < 100 && !f.mnuAddVar.Tag().isEmpty(); ++i) {
            QThread::msleep(5);
            uitest::Pump();
        }
        ASSERT_EQ(f.Lines().size(), before + 1);
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(2));
    EXPECT_TRUE(offered.contains(QStringLiteral("var_date"))) << offered.join(' ').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("var_query"))) << offered.join(' ').toStdString();

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines stored = StoredLines(key);
    ASSERT_EQ(stored.size(), before + 1);
    const ScriptLine& line = stored[before];
    EXPECT_EQ(GetPar(line.Options, QStringLiteral("varname")), QStringLiteral("answer"));
    const ActionCall action = ParseActionStr(line.ActionText);
    EXPECT_EQ(action.Code, QStringLiteral("var_user"));
    EXPECT_EQ(action.Params[0], QStringLiteral("greeting"));
    EXPECT_EQ(action.Params[1], prompt);
}

// A parameter whose value is a sort: the form is asked first, then the sort chooser for it, and
// the row shows the order chosen; the stored action sorts by it.
TEST_F(ActionEditorSession, ASortParameterIsChosenThroughTheFormAndTheSortChooser)
{
    // The demo database has two record types: the form is asked for.
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ScriptForm& f = ui::Default<ScriptForm>();
    ASSERT_GE(Model().DatabaseNow.FormCount, 2);
    const FormDef& form = Model().Forms[1];
    const int32_t formID = form.ID;
    const QString formName = form.Name;
    int32_t field = 0;
    QString fieldName;
    for (const ElementDef& e : form.Elements)
        if (e.ID > 0 && e.Kind == kElementText && !e.Name.isEmpty()) {
            field = e.ID;
            fieldName = e.Name;
            break;
        }
    ASSERT_GT(field, 0);
    QString key, shown;
    size_t before = 0;
    WhenShown(QStringLiteral("ScriptForm"), [&](ui::Window&) {
        key = OpenAtLastLine(f, before);
        ASSERT_FALSE(key.isEmpty());
        WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            ASSERT_GE(ClickPaletteItem(chooser, QStringLiteral("sort")), 0);
            uitest::Click(chooser.OkButt);
        });
        WhenShown(QStringLiteral("SelectActForm"), [&](ui::Window& w) {
            auto& editor = static_cast<SelectActForm&>(w);
            ASSERT_EQ(editor.EditedAction.Code, QStringLiteral("sort"));
            bool sortShown = false;
            bool formAsked = false;
            WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& cw) {
                auto& chooser = static_cast<SelectFieldForm&>(cw);
                formAsked = true;
                int row = -1;
                for (int p = 0; p < chooser.lv2.PositionCount() && row < 0; ++p)
                    if (uitest::CellText(chooser.lv2, p, 3).endsWith(formName))
                        row = p;
                ASSERT_GE(row, 0);
                uitest::ClickCell(chooser.lv2, row, 3);
                uitest::Click(chooser.OkButt);
            });
            WhenShown(QStringLiteral("SortForm"), [&](ui::Window& sw) {
                auto& sort = static_cast<SortForm&>(sw);
                sortShown = true;
                ChooseItemOf(sort.SortFieldCombo(0), field);
                uitest::Click(sort.SortOrderCheck(0));
                uitest::Capture(sort, QStringLiteral("session_action_sort_chooser"));
                uitest::Click(sort.SortButt);
            });
            uitest::Click(editor.parButt(0));
            EXPECT_TRUE(formAsked);
            EXPECT_TRUE(sortShown);
            shown = editor.ParLab(0).Caption();
            uitest::Capture(editor, QStringLiteral("session_action_sort_row"));
            uitest::Click(editor.OkButt);
        });
        uitest::Click(f.AddActionButt);
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(2));
    EXPECT_EQ(shown, fieldName + QStringLiteral(" desc"));

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ScriptLines lines = StoredLines(key);
    ASSERT_EQ(lines.size(), before + 1);
    const ActionCall action = ParseActionStr(lines[before].ActionText);
    EXPECT_EQ(action.Code, QStringLiteral("sort"));
    EXPECT_EQ(DescribeParamValue(DT_SORT, action.Params[0]), fieldName + QStringLiteral(" desc"));
    EXPECT_EQ(static_cast<int32_t>(ValD(action.Params[0])), formID);
}

}  // namespace
