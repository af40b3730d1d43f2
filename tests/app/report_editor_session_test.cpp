// A user edits the saved queries from the Reports menu: renames one, gives it another folder
// and sort order, copies it, moves conditions between the two, test-runs the copy and
// closes; the menu and, after a restart, the file hold every change. In a record list the
// user edits a rich-text cell in the rich-text editor.
#include "user_session.h"

#include "common/list_keys.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/sort_form.h"
#include "engine/database/database_defaults.h"
#include "engine/records/record_fields.h"
#include "platform/draw/rtf_document.h"
#include "engine/records/record_store.h"
#include "grids/rule_lists.h"
#include "windows/reports/report_form.h"
#include "windows/reports/slide_form.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "support/saved_query.h"

#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The editor and its choosers run while the click that opens them is still being handled, so each
// test first registers with WhenShown or LookFor what the user will do there and only then clicks.
// The callbacks set flags that are checked after the click: a window that never came up would
// otherwise leave the checks inside it silently unrun.
class ReportEditorSession : public UserSession {
protected:
    void TearDown() override
    {
        // The buffer for cut conditions is not part of the fixture. A condition left in it by one
        // test would have the paste button enabled at the start of another, where the first test
        // expects it disabled until its own cut.
        ResetRuleBuffer();
        UserSession::TearDown();
    }

    // "Members" (Ann of Oslo, Bob, Cy and Finn of Rome) and "Former" (Dan of Rome); the query
    // "Romans" over Former: town is Rome and name contains "n".
    QString MakeTowns()
    {
        // Call this before Start: it builds the database, closes it and hands back only the path.
        // The ids go into the fixture's members, which the tests compare with what they find in
        // the reopened file.
        const QString path = CreateDatabase();
        townField = AddTextField(QStringLiteral("Town"), 0);
        const FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        nameElement = form.Elements[0].Name;
        formID = form.ID;
        members = AddFolder(kTopRootID, QStringLiteral("Members"));
        former = AddFolder(kTopRootID, QStringLiteral("Former"));
        // Gives one record as pairs of field id and value. It reads nameField and townField when
        // called, so both must be set by then.
        const auto person = [&](const char* name, const char* town) {
            return std::vector<std::pair<int32_t, QString>>{{nameField, QString::fromLatin1(name)},
                                                            {townField, QString::fromLatin1(town)}};
        };
        AddRecords(
            members, formID,
            {person("Ann", "Oslo"), person("Bob", "Rome"), person("Cy", "Rome"), person("Finn", "Rome")});
        AddRecords(former, formID, {person("Dan", "Rome")});
        RuleCondition rome;
        rome.FieldID = townField;
        rome.Operator = 3;
        rome.Value = QStringLiteral("1Rome");
        QueryDef& q =
            AddSavedQuery(501, QStringLiteral("Romans"), formID, former, rome, {nameField, townField});
        // AddSavedQuery leaves room for the head at item 0 and puts the town condition at item 1.
        // The name condition is added by hand as item 2.
        RuleSet& set = RuleSetTable().RuleSets[size_t(FindRuleSetIndex(q.RuleSetID))];
        // Room for three items is made before any reference into the conditions is taken and
        // before item 2 is written.
        EnsureConditionCapacity(set, 3);
        // The head item of a list the editor made carries the state line.
        SetPar(ConditionAt(set, 0).Params, QStringLiteral("comment"), QStringLiteral("1"));
        RuleCondition& withN = ConditionAt(set, 2);
        withN.FieldID = nameField;
        withN.Operator = 4;
        withN.Value = QStringLiteral("1n");
        // The count includes the head: 1 head + 2 conditions = 3. Conditions() stops at this
        // count, so with 2 the name condition would not be seen.
        set.Count = 3;
        CloseMadeDatabase();
        return path;
    }

    // Finds a query by its whole name, so "Rome people" does not match "Rome people (copy)". The
    // result points into the open model and is null for an unknown name; look it up again after a
    // restart instead of keeping it.
    static const QueryDef* QueryNamed(const QString& name)
    {
        const DatabaseDef& db = Model().DatabaseNow;
        for (int i = 0; i < db.QueryCount; ++i)
            if (db.Queries[size_t(i)].Name == name)
                return &db.Queries[size_t(i)];
        return nullptr;
    }
    // Gives the conditions as "field id, space, value" in their stored order, leaving out the head
    // at item 0. A condition on field 7 with the value "1n" reads "7 1n". The operator is not part
    // of the text.
    static QStringList Conditions(const QueryDef& q)
    {
        QStringList out;
        // A negative index means that the query's rule set does not exist. The text returned then
        // matches no expected list, so the comparison fails with a readable reason.
        const int16_t s = FindRuleSetIndex(q.RuleSetID);
        if (s < 0)
            return {QStringLiteral("no rule set")};
        const RuleSet& set = RuleSetTable().RuleSets[size_t(s)];
        for (int i = 1; i < set.Count; ++i)
            out << QString::number(set.Conditions[size_t(i)].FieldID) + QLatin1Char(' ') +
                       set.Conditions[size_t(i)].Value;
        return out;
    }
    // Looks for the row with this key below the header rows. Positions on the screen and row
    // indexes are different numbers: the key belongs to the index, which IndexAt finds for a
    // position, while ClickCell is given the position. Returns -1 if no row has the key.
    static int PositionOf(const ui::Grid& g, const QString& key)
    {
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p)
            if (g.RowKey(g.IndexAt(p)) == key)
                return p;
        return -1;
    }
    // A click on the rule row of the item, as the user picks a condition.
    static void ClickRule(ReportForm& f, int item)
    {
        // Rule rows are keyed by item number, so item 1 is "rule1", the first condition after the
        // head. A missing row ends only this helper, not the test that called it.
        const int p = PositionOf(f.Rules.RulesGrid, QStringLiteral("rule") + QString::number(item));
        ASSERT_GE(p, 0) << item;
        uitest::ClickCell(f.Rules.RulesGrid, p, 1);
        uitest::Pump();
    }
    static void Retype(ui::TextBox& box, const QString& text)
    {
        uitest::Focus(box);
        // Ctrl+A selects the old text, so that the typing replaces it instead of adding to it.
        uitest::PressKey(box, 'A', kCtrl);
        uitest::Type(box, text);
    }

    // Set by MakeTowns and left at 0 in a test that makes its own database.
    int32_t nameField = 0, townField = 0, formID = 0, members = 0, former = 0;
    QString nameElement;
};

TEST_F(ReportEditorSession, QueriesEditedInTheReportEditorReachTheMenuAndTheFile)
{
    const QString path = MakeTowns();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ReportsMenuItem(QStringLiteral("Romans")));
    bool editorSeen = false;
    // The user looks until the editor is there; a step failed in it closes it.
    LookFor<ReportForm> editor([&](ReportForm& shown) {
        ReportForm* f = &shown;
        editorSeen = true;
        // The editor offers no OK: its edits take effect as they are made. That is why the test
        // can leave it through CancelButt and still expect each change in the menu and the file.
        EXPECT_TRUE(f->TestButt.Visible());
        EXPECT_FALSE(f->OkButt.Visible());
        ASSERT_TRUE(f->RepList.Node(QStringLiteral("repr1")));
        // The key is not the query's id, which is 501: the first query is "repr1" and the copy
        // made further down is "repr2".
        uitest::ClickNode(f->RepList, QStringLiteral("repr1"));
        EXPECT_EQ(f->NameText.Text(), QStringLiteral("Romans"));
        uitest::Capture(*f, QStringLiteral("report_editor"));
        Retype(f->NameText, QStringLiteral("Rome people"));
        EXPECT_EQ(f->RepList.Node(QStringLiteral("repr1"))->Text(), QStringLiteral("Rome people"));

        // The folder chooser: Members.
        WhenShown(QStringLiteral("SelectRootForm"), [this](ui::Window& w) {
            auto& chooser = static_cast<SelectRootForm&>(w);
            ui::TreeNode* node = nullptr;
            // Collected only for the failure message, which then shows what the chooser offered.
            QStringList seen;
            for (ui::TreeNode* n : chooser.RootList.Nodes()) {
                seen << n->Key() + QLatin1Char('=') + n->Text();
                if (n->Text().startsWith(QLatin1String("Members")))
                    node = n;
            }
            // Without the node the chooser is cancelled before returning, so that it does not stay
            // open over the editor.
            if (!node) {
                ADD_FAILURE() << seen.join(QLatin1Char('|')).toStdString();
                uitest::Click(chooser.CancelButt);
                return;
            }
            uitest::ClickNode(chooser.RootList, node->Key());
            uitest::Click(chooser.OkButt);
        });
        uitest::Click(f->FolderButt);
        // The lookup by the new name already shows that the renaming reached the model. The
        // folder, at first the id of "Former", must now be that of "Members".
        EXPECT_EQ(GetPar(QueryNamed(QStringLiteral("Rome people"))->Params, QStringLiteral("folder")),
                  QString::number(members));
        EXPECT_TRUE(f->FolderButt.Caption().contains(QStringLiteral("Members")))
            << f->FolderButt.Caption().toStdString();

        // The sort chooser: by name, Z to A.
        WhenShown(QStringLiteral("SortForm"), [this](ui::Window& w) {
            auto& sort = static_cast<SortForm&>(w);
            ui::ComboBox& first = sort.SortFieldCombo(0);
            // The entry is picked by the field id it carries, not by its caption or place in the
            // list.
            for (int i = 0; i < first.ListCount(); ++i)
                if (first.ItemData(i) == nameField)
                    uitest::ChooseItem(first, i);
            uitest::Click(sort.SortOrderCheck(0));
            uitest::Click(sort.SortButt);
        });
        uitest::Click(f->SortButt);

        // A copy under the proposed name.
        WhenShown(QStringLiteral("InputForm"), [](ui::Window& w) {
            auto* box = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("Text1")));
            ASSERT_TRUE(box);
            EXPECT_EQ(box->Text(), QStringLiteral("Rome people (copy)"));
            uitest::Click(*dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt"))));
        });
        f->qButt1.ChooseItem(1);
        uitest::Pump();
        // The copy must now be the query shown in the editor, because the next clicks on rules act
        // on whichever query is selected.
        ASSERT_EQ(f->NameText.Text(), QStringLiteral("Rome people (copy)"));

        // The copy loses its town condition (Delete Rule) ...
        ClickRule(*f, 1);
        // The copy held town as item 1 and name as item 2. With town deleted, name moves up to
        // item 1.
        uitest::Click(f->Rules.ruleButt3);
        // ... and gets the one cut from the first query.
        uitest::ClickNode(f->RepList, QStringLiteral("repr1"));
        // Item 1 is still the town condition here: deleting it from the copy must not have touched
        // the first query.
        ClickRule(*f, 1);
        // Nothing can be pasted yet, so the deletion above did not fill the buffer. Only the cut
        // does.
        EXPECT_FALSE(f->Rules.ruleBuffButt2.Enabled());
        uitest::Click(f->Rules.ruleBuffButt0);
        EXPECT_TRUE(f->Rules.ruleBuffButt2.Enabled());
        uitest::ClickNode(f->RepList, QStringLiteral("repr2"));
        // The copy's one remaining condition, the name, is selected, and the cut town condition
        // goes in after it. The order name, town is checked again after the restart.
        ClickRule(*f, 1);
        uitest::Click(f->Rules.ruleBuffButt2);
        uitest::Capture(*f, QStringLiteral("report_editor_conditions"));
        for (auto [menu, name] : {std::pair{f->qButt1.Menu(), "report_editor_new_menu"},
                                  std::pair{f->Rules.ruleButt1.Menu(), "report_editor_rule_menu"}}) {
            // The menus are captured without being popped up, so they have to be given their size
            // first.
            menu->adjustSize();
            uitest::CaptureTo(menu, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + QLatin1String(name) +
                                        QStringLiteral(".png"));
        }

        // A test run lists what the copy finds.
        uitest::Click(f->TestButt);
        uitest::Pump();
        // The results of the test run are in the main window's report list, which is read once the
        // editor is closed.
        uitest::Click(f->CancelButt);
    });
    uitest::Click(MainWindow().mnuRepM(4));
    ASSERT_TRUE(editorSeen);
    MainForm& w = MainWindow();
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() > 0; }));
    // The copy now looks in Members for town Rome and a name with "n". Bob, Cy and Finn are of
    // Rome, and of these only Finn has an "n"; Ann has one but is of Oslo. Searching the old
    // folder would have found Dan.
    EXPECT_EQ(ListRows(w.ReportList).filter(QStringLiteral("Finn")).size(), 1)
        << Shown(ListRows(w.ReportList));
    EXPECT_EQ(w.ReportList.RowCount(), 1) << Shown(ListRows(w.ReportList));

    // The menu shows the new names at once.
    EXPECT_TRUE(ReportsMenuItem(QStringLiteral("Rome people")));
    EXPECT_TRUE(ReportsMenuItem(QStringLiteral("Rome people (copy)")));
    EXPECT_FALSE(ReportsMenuItem(QStringLiteral("Romans")));
    QMenu* reports = w.mnuREp.SubMenu();
    reports->adjustSize();
    uitest::CaptureTo(reports, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report_editor_reports_menu.png"));
    uitest::Capture(MainWindow(), QStringLiteral("report_editor_menu"));

    // The ids as text, the form in which Conditions() and the query's parameters hold them.
    const QString town = QString::number(townField), name = QString::number(nameField);
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QueryDef* first = QueryNamed(QStringLiteral("Rome people"));
    const QueryDef* copy = QueryNamed(QStringLiteral("Rome people (copy)"));
    ASSERT_TRUE(first && copy);
    EXPECT_EQ(GetPar(first->Params, QStringLiteral("folder")), QString::number(members));
    EXPECT_EQ(GetPar(copy->Params, QStringLiteral("folder")), QString::number(members));
    EXPECT_TRUE(GetPar(first->Params, QStringLiteral("sort")).contains(name))
        << GetPar(first->Params, QStringLiteral("sort")).toStdString();
    // The town condition was cut from the first query, which keeps only the name condition.
    EXPECT_EQ(Conditions(*first), QStringList{name + QStringLiteral(" 1n")});
    EXPECT_EQ(Conditions(*copy),
              (QStringList{name + QStringLiteral(" 1n"), town + QStringLiteral(" 1Rome")}));
    // The two must not share a rule set, or an edit of one query's conditions would change the
    // other's as well.
    EXPECT_NE(first->RuleSetID, copy->RuleSetID);
    EXPECT_NE(first->ID, copy->ID);
    EXPECT_TRUE(ReportsMenuItem(QStringLiteral("Rome people (copy)")));
}

// Cancel in the sort chooser of a query that has no sort order leaves it without one: the
// button, the query and, after a restart, the file.
TEST_F(ReportEditorSession, ACancelledSortChooserLeavesTheQueryUnsorted)
{
    const QString path = MakeTowns();
    ASSERT_TRUE(Start(path));
    const QueryDef* romans = QueryNamed(QStringLiteral("Romans"));
    ASSERT_TRUE(romans);
    // The query must start without a sort order, or the checks after the cancel would prove
    // nothing.
    ASSERT_TRUE(GetPar(romans->Params, QStringLiteral("sort")).isEmpty());
    bool chooserSeen = false;
    QString captionBefore, captionAfter;
    // The user looks until the editor is there; a step failed in it closes it.
    LookFor<ReportForm> editor([&](ReportForm& shown) {
        ReportForm* f = &shown;
        uitest::ClickNode(f->RepList, QStringLiteral("repr1"));
        // The button's caption is compared before and after, because it could show a sort order
        // even where the query itself stayed unchanged.
        captionBefore = f->SortButt.Caption();
        WhenShown(QStringLiteral("SortForm"), [&](ui::Window& w) {
            auto& sort = static_cast<SortForm&>(w);
            chooserSeen = true;
            uitest::Capture(sort, QStringLiteral("sort_chooser_cancel"));
            uitest::Click(sort.CancelButt);
        });
        uitest::Click(f->SortButt);
        captionAfter = f->SortButt.Caption();
        uitest::Click(f->CancelButt);
    });
    uitest::Click(MainWindow().mnuRepM(4));
    ASSERT_TRUE(chooserSeen);
    EXPECT_EQ(captionAfter, captionBefore);
    EXPECT_EQ(GetPar(QueryNamed(QStringLiteral("Romans"))->Params, QStringLiteral("sort")).toStdString(), "");
    ASSERT_TRUE(QuitAndStartAgain(path));
    // Looked up again, since the earlier pointer belongs to the model as it was before the
    // restart.
    romans = QueryNamed(QStringLiteral("Romans"));
    ASSERT_TRUE(romans);
    EXPECT_EQ(GetPar(romans->Params, QStringLiteral("sort")).toStdString(), "");
}

TEST_F(ReportEditorSession, ARichTextCellIsEditedInTheEditor)
{
    const QString path = CreateDatabase();
    int32_t first = 0;
    FormDef& form = Model().Forms[0];
    // The count is also the index of the next free slot. The new field is filled in there, and the
    // count is raised only afterwards.
    const int16_t e = form.ElementCount;
    InitFormFields(first, e, 13);
    ElementDef& notes = form.Elements[size_t(e)];
    notes.Name = QStringLiteral("Notes");
    // Each slot lies 500 lower than the one before, so the new field comes below the existing
    // ones: slot 1 would be at 1100, slot 2 at 1600.
    notes.Top = 600 + 500 * e;
    ++form.ElementCount;
    // Copied out as plain numbers, because they are needed after the database has been closed and
    // opened again.
    const int32_t notesField = notes.ID, nameField = form.Elements[0].ID;
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Members"));
    const int32_t ann =
        AddRecords(folder, form.ID,
                   {{{nameField, QStringLiteral("Ann")}, {notesField, QStringLiteral("one two")}}})
            .at(0);
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    ui::Grid& grid = MainWindow().MainGrid;
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann")); })) << Shown(ListRows());
    // The list's columns are keyed by field id.
    const int column = grid.ColumnNumber(QString::number(notesField));
    ASSERT_GT(column, 0) << "the list shows the notes";
    const int row = RowWith(grid, QStringLiteral("Ann"));
    // The click makes this the current cell, the one that Enter opens further down.
    uitest::ClickCell(grid, row, column);
    uitest::Pump();
    bool edited = false;
    WhenShown(QStringLiteral("SlideForm"), [&](ui::Window& w) {
        auto& f = static_cast<SlideForm&>(w);
        edited = true;
        EXPECT_EQ(f.Caption(), QStringLiteral("Notes"));
        EXPECT_FALSE(f.SomeRTF.Locked());
        // In "one two" the characters 4 to 6 are "two", so only the second word becomes bold.
        f.SomeRTF.SetSelStart(4);
        f.SomeRTF.SetSelLength(3);
        ASSERT_NE(f.RTBoxBar.Button(QStringLiteral("b")), nullptr);
        uitest::Click(*f.RTBoxBar.Button(QStringLiteral("b")));
        uitest::Capture(f, QStringLiteral("rich_text_editor"));
        uitest::Click(f.OkButt);
    });
    uitest::PressGridKey(grid, 13);
    uitest::Pump();
    ASSERT_TRUE(edited) << "Enter on the cell opens the editor";

    // Reads the record from the database that is open at the time of the call, so calling it after
    // the restart shows what the file kept.
    const auto stored = [&] {
        RecordData r;
        neLoadZqRec(ann, r, true, false);
        return zqGetData(r, notesField);
    };
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QString value = stored();
    // The stored value is the plain text, then character 8, then the same text as RTF.
    ASSERT_TRUE(value.contains(QChar(8))) << value.toStdString();
    EXPECT_EQ(value.section(QChar(8), 0, 0), QStringLiteral("one two"));
    QTextDocument doc;
    // Everything after the first separator is taken, even if the character should occur again in
    // the RTF.
    ASSERT_TRUE(draw::ReadRTF(QStringView(value.section(QChar(8), 1)), doc)) << "kept as RTF";
    QTextCursor cursor(&doc);
    // A cursor reports the format of the character before it. Position 6 therefore tests the "w"
    // of "two", and position 1 the first "o" of "one", which must have stayed as it was.
    cursor.setPosition(6);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(1);
    EXPECT_LT(cursor.charFormat().fontWeight(), QFont::Bold);
}

}  // namespace

// New and New Rule of the report editor say that what they open is not built yet, and change
// nothing.
TEST_F(ReportEditorSession, NewMakesAQueryThroughTheWizardThatTheReportsMenuRuns)
{
    const QString path = MakeTowns();
    ASSERT_TRUE(Start(path));
    bool editorSeen = false, listWizard = false, hiddenWizard = false;
    // Counted before the editor opens, as the base for the two queries added there.
    const int16_t queries = Model().DatabaseNow.QueryCount;
    // The wizard as the user fills it in: a name, the record type, the way of showing results.
    const auto fillWizard = [this](bool& seen, const QString& name, int way) {
        // The callback runs only at the later click, after fillWizard has returned. The name and
        // the way are therefore captured by value, while the flag is a reference to a variable of
        // the test, which lives long enough.
        WhenShown(QStringLiteral("WizardForm"), [&seen, name, way, this](ui::Window& shown) {
            auto& w = static_cast<WizardForm&>(shown);
            seen = true;
            EXPECT_TRUE(w.QueryFrame.Visible());
            EXPECT_TRUE(w.qText0.Text().startsWith(GetText(12, 3))) << w.qText0.Text().toStdString();
            // An entry must already be chosen, since the next line uses its index. The wizard is
            // expected to propose the one record type by itself.
            ASSERT_GE(w.qCombo0.ListIndex(), 0);
            EXPECT_EQ(w.qCombo0.ItemData(w.qCombo0.ListIndex()), formID);
            Retype(w.qText0, name);
            uitest::ChooseItem(w.qCombo1, way);
            if (way == 0)
                uitest::Capture(w, QStringLiteral("query_wizard_session"));
            uitest::Click(w.FinButt);
        });
    };
    // The user looks until the editor is there; a step failed in it closes it.
    LookFor<ReportForm> editor([&](ReportForm& shown) {
        ReportForm* f = &shown;
        editorSeen = true;
        // The wizard's answers have to be in place before the click that opens it.
        fillWizard(listWizard, QStringLiteral("Town list"), 0);
        uitest::Click(f->qButt0);
        uitest::Pump();
        ASSERT_TRUE(listWizard);
        ASSERT_EQ(Model().DatabaseNow.QueryCount, queries + 1);
        // The editor shows the new query at once.
        EXPECT_EQ(f->NameText.Text(), QStringLiteral("Town list"));
        // Way 2 makes a query for scripts, where way 0 above made one that lists its results.
        fillWizard(hiddenWizard, QStringLiteral("For scripts"), 2);
        uitest::Click(f->qButt0);
        uitest::Pump();
        ASSERT_TRUE(hiddenWizard);
        EXPECT_EQ(Model().DatabaseNow.QueryCount, queries + 2);
        // A new rule opens the condition page; cancelled there, the list gains nothing.
        bool pageSeen = false;
        WhenShown(QStringLiteral("WizardForm"), [&pageSeen](ui::Window& page) {
            pageSeen = true;
            uitest::Click(static_cast<WizardForm&>(page).CancelButt);
        });
        // The count includes the header rows both before and after, so equal numbers mean that no
        // condition was added.
        const int rows = f->Rules.RulesGrid.PositionCount();
        uitest::Click(f->Rules.ruleButt0);
        uitest::Pump();
        EXPECT_TRUE(pageSeen);
        EXPECT_EQ(f->Rules.RulesGrid.PositionCount(), rows);
        uitest::Click(f->CancelButt);
    });
    uitest::Click(MainWindow().mnuRepM(4));
    ASSERT_TRUE(editorSeen);
    EXPECT_FALSE(Troubles().contains(QStringLiteral("The query wizard is not available yet")));

    // The list query is in the Reports menu and shows its records in a list; the one for
    // scripts stays out of the menu.
    ui::Menu* entry = ReportsMenuItem(QStringLiteral("Town list"));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(ReportsMenuItem(QStringLiteral("For scripts")));
    uitest::Click(*entry);
    MainForm& w = MainWindow();
    // The results of this query come in MReportList, not in the ReportList that the editor's test
    // run fills.
    ASSERT_TRUE(WaitFor([&] { return w.MReportList.Visible() && w.MReportList.RowCount() > 0; }));
    uitest::Capture(MainWindow(), QStringLiteral("query_wizard_results"));

    ASSERT_TRUE(QuitAndStartAgain(path));
    const QueryDef* list = QueryNamed(QStringLiteral("Town list"));
    const QueryDef* hidden = QueryNamed(QStringLiteral("For scripts"));
    ASSERT_TRUE(list && hidden);
    EXPECT_EQ(list->FormID, formID);
    EXPECT_EQ(GetPar(list->Params, QStringLiteral("wndtype")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(list->Params, QStringLiteral("refresh_show")), QStringLiteral("1"));
    // "refresh_show" is set for the list query too; the other three are checked for the hidden one
    // only, and "nomenu" goes with its absence from the Reports menu.
    for (const char* key : {"nownd", "nomenu", "norecwarn", "refresh_show"})
        EXPECT_EQ(GetPar(hidden->Params, QLatin1String(key)), QStringLiteral("1")) << key;
}
