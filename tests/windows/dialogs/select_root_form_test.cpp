/*
 * Drives the folder and record picker through its entry functions and checks the answer, the
 * cancel mark and the messages. Those functions block while the window is modal, so a test first
 * queues its clicks with Steps and then makes the call; the queued lambda finds the visible picker
 * and works on it. What a lambda sees is kept in locals of the test and checked after the call
 * returns. Picker state, the answer log and the model are shared, so SetUp and TearDown put the
 * pickers back and TearDown also clears the log.
 */
#include "windows/dialogs/record_db_window_fixture.h"

#include "actions/action_context.h"
#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "data/script_variables.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "grids/record_grid_rows.h"
#include "grids/table_styles.h"
#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_answers.h"
#include "startup/dialog_results.h"
#include "startup/text_table.h"

#include <functional>

namespace {

// Folders A (two records) and B (one) under the top folder, C inside A; every window is
// driven from inside its modal show.
class SelectRootTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        LogInUser(20, 2, 3);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = 7;
        m.Forms[0].Name = QStringLiteral("Person");
        m.Forms[1].ID = 8;
        m.Forms[1].Name = QStringLiteral("Book");
        QString style;
        InitTableStyle(style, 7, 1001, 0, QStringLiteral("List"));
        m.DatabaseNow.TableStyles[0] = style;
        m.DatabaseNow.TableStyleCount = 1;
        a = NewFolder();
        b = NewFolder();
        c = NewFolder(QString(), a);
        Rename(a, "A");
        Rename(b, "B");
        Rename(c, "C");
        // Folder A holds records of form 7 only and B one of form 8; C stays empty. The record
        // tests depend on this: asking for form 8 in A must be refused, and C offers nothing to
        // choose.
        r1 = AddListedRecord(a, {{1, "x"}}, 7);
        r2 = AddListedRecord(a, {{1, "x"}}, 7);
        r3 = AddListedRecord(b, {{1, "x"}}, 8);
        SetSubFolders(kTopRootID, {4, 5, a, b});
        SetSubFolders(a, {c});
        // B becomes the current folder, which is the expected fallback when a start ID is not a
        // folder.
        LoadRootData(b, m.RootNow);
        // Leaves CancelMark empty, which the replay test relies on to show that a replayed answer
        // does not set it.
        ResetPickers();
    }
    void TearDown() override
    {
        ResetPickers();
        ResetDialogAnswers();
        RecordDbWindowTest::TearDown();
    }
    void Rename(int32_t id, const char* name)
    {
        RootData r;
        LoadRootData(id, r);
        r.Name = QString::fromLatin1(name);
        SaveRootEl(id, r, true);
    }
    // Gives the visible picker, or null when none is shown. A picker that exists but is hidden
    // does not count, and the name comparison is what justifies the cast.
    static SelectRootForm* Open()
    {
        SelectRootForm* found = nullptr;
        for (ui::Window* w : ui::Forms())
            if (w->Name() == QLatin1String("SelectRootForm") && w->Visible())
                found = static_cast<SelectRootForm*>(w);
        return found;
    }
    // Runs each step on the picker's next modal show.
    static void Steps(std::vector<std::function<void(SelectRootForm&)>> steps)
    {
        if (steps.empty())
            return;
        auto first = steps.front();
        steps.erase(steps.begin());
        // The step and the rest of the list are captured by copy, because Steps has returned by
        // the time the lambda runs. The steps themselves may capture test locals by reference,
        // since the test is still inside its modal call then.
        uitest::Later([first, steps] {
            uitest::Pump();
            SelectRootForm* f = Open();
            ASSERT_NE(f, nullptr);
            first(*f);
            // The next step is queued only after this one has done its clicks, so it meets the
            // window as it is shown again. If the window was not found, the ASSERT leaves the
            // lambda and the remaining steps are not queued.
            Steps(steps);
        });
    }
    // Calls the click handler directly with the node whose key is "root" plus the folder ID, so ID
    // 12 is looked up as "root12". A missing node ends only this helper, not the step that called
    // it.
    static void Pick(SelectRootForm& f, int32_t id)
    {
        ui::TreeNode* node = f.RootList.Node(QStringLiteral("root%1").arg(id));
        ASSERT_NE(node, nullptr);
        f.NodeClick(node);
    }
    int32_t a = 0, b = 0, c = 0, r1 = 0, r2 = 0, r3 = 0;
};

TEST_F(SelectRootTest, TreeTextsAndTheChosenFolder)
{
    QStringList texts;
    Steps({[&](SelectRootForm& f) {
        for (ui::TreeNode* n : f.RootList.Nodes())
            texts << n->Text();
        Pick(f, c);
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("select_root_folders")).isEmpty());
        uitest::Click(f.OkButt);
    }});
    EXPECT_EQ(SelectRoot(b, QString(), true, false, QString()), c);
    EXPECT_EQ(Pickers().CancelMark, QStringLiteral("0"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Fixed 3")));
    // The number in brackets counts the records directly in the folder: A has r1 and r2, and C has
    // none.
    EXPECT_TRUE(texts.contains(QStringLiteral("A (2)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("C (0)")));
}

TEST_F(SelectRootTest, CancelReturnsTheStartAtOnceAndIsLogged)
{
    DialogAnswers().Recording = true;
    for (int32_t start : {-1, kTopRootID}) {
        SCOPED_TRACE(start);
        Steps({[](SelectRootForm& f) { uitest::Click(f.CancelButt); }});
        // The top folder is not allowed, yet a cancel is not asked again.
        EXPECT_EQ(SelectRoot(start, QString(), false, false, QString()), start);
        EXPECT_EQ(Pickers().CancelMark, QStringLiteral("1"));
        EXPECT_TRUE(messages_.isEmpty());
    }
    ASSERT_EQ(DialogAnswers().Count, 2);
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QStringLiteral("root"));
    // A logged cancel is "canc" followed by the returned start, here -1 from the first round.
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("canc-1"));
}

TEST_F(SelectRootTest, ReplayedAnswerShowsNoWindow)
{
    DialogAnswerLog& log = DialogAnswers();
    // Put at the front so that it is entry 0, the one covered by a Count of 1. "sele12" stands for
    // a chosen folder 12, which wins over the start folder 3.
    log.Entries.insert(log.Entries.begin(), DialogAnswerEntry{QStringLiteral("root"), QString(), "sele12"});
    log.Count = 1;
    log.Replaying = true;
    // No step is queued here, so nothing would close a window if one were opened.
    EXPECT_EQ(SelectRoot(3, QString(), true, false, QString()), 12);
    EXPECT_EQ(Pickers().CancelMark, QString());
    EXPECT_EQ(Open(), nullptr);
}

TEST_F(SelectRootTest, TopFolderRefusedWhenNotAllowed)
{
    // Two steps are needed because refusing the top folder ends the first modal show and starts
    // another. The second step then picks A, which is accepted.
    Steps({[&](SelectRootForm& f) {
               Pick(f, kTopRootID);
               uitest::Click(f.OkButt);
           },
           [&](SelectRootForm& f) {
               Pick(f, a);
               uitest::Click(f.OkButt);
           }});
    EXPECT_EQ(SelectRoot(b, QString(), false, false, QString()), a);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(552, 0));
}

TEST_F(SelectRootTest, StartAndTopFromTheSettings)
{
    // In roottop and firstNode, "A" and "R1" are placeholders for IDs known only at run time. With
    // a = 12, "rootA" becomes "root12"; the lower-case letters of "root" are not touched because
    // the replacement is case-sensitive.
    struct Case {
        const char* name;
        int32_t start;
        QString roottop;
        QString firstNode;
        int32_t selected;
    };
    const Case cases[] = {
        {"no settings", b, QString(), QStringLiteral("root3"), b},
        {"a top folder inside", c, QStringLiteral("A"), QStringLiteral("rootA"), c},
        {"a record as top folder gives folder 3", b, QStringLiteral("R1"), QStringLiteral("root3"), b},
        {"a start that is no folder: the current folder", r1, QString(), QStringLiteral("root3"), b},
    };
    // Named c0 because c is the fixture's folder C, which the table above uses.
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.name);
        QString settings;
        QString top = c0.roottop;
        top.replace(QLatin1String("A"), QString::number(a)).replace(QLatin1String("R1"), QString::number(r1));
        if (!top.isEmpty())
            SetPar(settings, QStringLiteral("inputrec_roottop"), top);
        QString first = c0.firstNode;
        first.replace(QLatin1String("A"), QString::number(a));
        QString firstKey, selectedKey;
        Steps({[&](SelectRootForm& f) {
            firstKey = f.RootList.Nodes().front()->Key();
            selectedKey = f.RootList.SelectedItem()->Key();
            uitest::Click(f.CancelButt);
        }});
        // The answer is not of interest; the keys read while the window was open are compared
        // after the call.
        SelectRoot(c0.start, QString(), true, false, settings);
        EXPECT_EQ(firstKey, first);
        EXPECT_EQ(selectedKey, QStringLiteral("root%1").arg(c0.selected));
    }
}

TEST_F(SelectRootTest, RecordFolderRequired)
{
    RootData r;
    LoadRootData(c, r);
    // Marks C as a folder that fails the record folder check, while A keeps its parameters and
    // passes.
    SetPar(r.Params, QStringLiteral("root_content_type"), QStringLiteral("1"));
    SaveRootEl(c, r, true);
    Steps({[&](SelectRootForm& f) {
        Pick(f, c);
        uitest::Click(f.OkButt);
        // Unlike the refused top folder, this refusal keeps the same window open, so a single step
        // can go on to pick A.
        EXPECT_TRUE(f.Visible());
        Pick(f, a);
        uitest::Click(f.OkButt);
    }});
    EXPECT_EQ(SelectRoot(b, QString(), true, true, QString()), a);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(3993, 0));
}

TEST_F(SelectRootTest, VariableEntry)
{
    // A start of "vari" plus a variable name gives a tree node with the key "vari", already
    // selected. OK on it returns "variwhere" as it came in, a picked folder returns its number as
    // text, and a cancel returns the start unchanged.
    Steps({[&](SelectRootForm& f) {
        ui::TreeNode* v = f.RootList.Node(QStringLiteral("vari"));
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->Selected());
        EXPECT_EQ(v->Text(), QStringLiteral("By Variable: [$where]"));
        uitest::Click(f.OkButt);
    }});
    EXPECT_EQ(SelectRootAllowVar(QStringLiteral("variwhere")), QStringLiteral("variwhere"));
    Steps({[&](SelectRootForm& f) {
        Pick(f, a);
        uitest::Click(f.OkButt);
    }});
    EXPECT_EQ(SelectRootAllowVar(QStringLiteral("variwhere")), QString::number(a));
    Steps({[&](SelectRootForm& f) { uitest::Click(f.CancelButt); }});
    EXPECT_EQ(SelectRootAllowVar(QStringLiteral("variwhere")), QStringLiteral("variwhere"));
}

TEST_F(SelectRootTest, RecordsChosenAndChecked)
{
    struct Case {
        const char* name;
        bool many;
        int32_t form;
        std::vector<int32_t> rows;  // rows selected in folder A's list
        int messages;
        bool accepted;
    };
    const Case cases[] = {
        {"one record", false, 7, {2}, 0, true},
        {"two records joined by CR LF", true, 7, {1, 2}, 0, true},
        {"a record of another form is refused", true, 8, {1, 2}, 1, false},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.name);
        // Messages pile up over the cases, and the count below is meant for one case.
        messages_.clear();
        QStringList chosen;
        Steps({[&](SelectRootForm& f) {
            Pick(f, a);
            ASSERT_EQ(f.RecordList.RowCount(), 2);
            f.RecordList.ClearSelection();
            for (int32_t row : c0.rows) {
                // The row has to be current before its record ID is read below; adding it to the
                // selection is a separate step. The IDs come from the grid, so the test does not
                // depend on which record stands in which row.
                f.RecordList.SetCurrentRow(row);
                f.RecordList.AddSelectedRange(row, row);
                chosen << QString::number(GetGridCurrentRecordId(f.RecordList));
            }
            if (c0.many && c0.accepted)
                EXPECT_FALSE(uitest::Capture(f, QStringLiteral("select_root_records")).isEmpty());
            uitest::Click(f.OkButt);
            // A refused choice leaves the window open, and the modal call would not return without
            // this cancel. It is also why the refused case expects the cancel mark "1".
            if (f.Visible())
                uitest::Click(f.CancelButt);
        }});
        RecordData pending;
        const QString result =
            InputRecordIntoRoot(0, pending, c0.form, b, c0.many, false, QString(), QString());
        if (c0.accepted) {
            QStringList got = result.split(QStringLiteral("\r\n"));
            // Both lists are sorted because only the set of records matters here, not the order in
            // which they are joined.
            got.sort();
            chosen.sort();
            EXPECT_EQ(got, c0.many ? chosen : QStringList{chosen.back()});
            EXPECT_TRUE(chosen.contains(QString::number(r1)) || chosen.contains(QString::number(r2)));
        }
        EXPECT_EQ(Pickers().CancelMark, c0.accepted ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(messages_.size(), c0.messages);
        // Checked after accepted and refused cases alike: the depth has to return to zero
        // whichever way the window was left.
        EXPECT_EQ(Pickers().PendingRecordDepth, 0);
    }
}

TEST_F(SelectRootTest, EmptyListRefusesOkAndOneOnlyCancelGivesNothing)
{
    Steps({[&](SelectRootForm& f) {
        Pick(f, c);
        uitest::Click(f.OkButt);
        EXPECT_TRUE(f.Visible());
        // Closing the window by its box must count as a cancel, so the answer is empty and the
        // mark is "1".
        uitest::CloseBox(f);
    }});
    QString settings;
    SetPar(settings, QStringLiteral("inputrec_one_only"), QStringLiteral("1"));
    RecordData pending;
    EXPECT_EQ(InputRecordOneOnly(pending, 7, b, false, settings, QString()), QString());
    EXPECT_EQ(Pickers().CancelMark, QStringLiteral("1"));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], GetText(507, 1));
}

TEST_F(SelectRootTest, RememberedFolderAlsoAfterCancel)
{
    QString settings;
    SetPar(settings, QStringLiteral("inputrec_remember_root"), QStringLiteral("1"));
    RecordData pending;
    Steps({[&](SelectRootForm& f) {
        Pick(f, a);
        uitest::Click(f.CancelButt);
    }});
    // Starts in B, moves to A and cancels. The next call passes B again, yet must open in A.
    InputRecordIntoRoot(0, pending, 7, b, false, false, settings, QString());
    int32_t shownAtStart = 0;
    Steps({[&](SelectRootForm& f) {
        shownAtStart = f.ShownRootID;
        uitest::Click(f.CancelButt);
    }});
    InputRecordIntoRoot(0, pending, 7, b, false, false, settings, QString());
    EXPECT_EQ(shownAtStart, a);
    // Another record type remembers its own.
    Steps({[&](SelectRootForm& f) {
        shownAtStart = f.ShownRootID;
        uitest::Click(f.CancelButt);
    }});
    InputRecordIntoRoot(0, pending, 8, b, false, false, settings, QString());
    EXPECT_EQ(shownAtStart, b);
}

}  // namespace

namespace {

// The comment of the record input window reads the variables that the last record-set input
// of a script handed over, and only those.
TEST_F(SelectRootTest, TheCommentReadsTheVariablesTheScriptHandedOver)
{
    QString settings;
    SetPar(settings, QStringLiteral("inputrec_comment_show"), QStringLiteral("1"));
    SetPar(settings, QStringLiteral("inputrec_comment"), QStringLiteral("For [$who]"));
    // With "Ann" handed over, "For [$who]" is shown as "For Ann"; an unknown variable becomes
    // empty text, so "For " keeps its trailing space.
    const struct {
        const char* name;
        const char* value;
        const char* shown;
    } cases[] = {{"handed over", "Ann", "For Ann"}, {"none handed over", nullptr, "For "}};
    for (const auto& c0 : cases) {
        SCOPED_TRACE(c0.name);
        // Without this the second case would still find "Ann" from the first.
        ClearContext(RecordInputContext());
        if (c0.value)
            SetVariable(RecordInputContext(), QStringLiteral("who"), QString::fromLatin1(c0.value));
        QString shown;
        Steps({[&](SelectRootForm& f) {
            shown = f.CommentLab.Caption();
            uitest::Click(f.CancelButt);
        }});
        RecordData pending;
        InputRecordIntoRoot(0, pending, 7, b, false, false, settings, QString());
        EXPECT_EQ(shown, QString::fromLatin1(c0.shown));
    }
    // The context outlives the test, so it is emptied for whatever runs next.
    ClearContext(RecordInputContext());
}

}  // namespace
