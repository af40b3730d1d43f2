// Adding, cloning and deleting forms from the designer, over a database file: the limit, the
// copy's name and IDs, every refusal of a deletion, and what goes with a deleted form.
#include "windows/designer/form_commands.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/property_panel.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/record_db_window_fixture.h"
#include "common/number_text_helpers.h"
#include "engine/model/element_kinds.h"
#include "engine/report_model/report_model.h"
#include "engine/model/rule_sets.h"
#include "windows/render/form_fixture.h"

using formtest::AddForm;
using formtest::El;

namespace {

// Checks what the designer's add, clone and delete commands do to the form list, to the tables
// tied to a form and to the designer window. The tests put forms straight into the model, bring
// one up with Design, run a command, then read the model, the window and the collected message
// texts. CloneCurrentForm and DeleteCurrentForm act on the form the window shows, so Design has to
// come before them. Message boxes are answered from a field that a test may change between two
// commands.
class FormList : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        ResetDesignerState();
        // Start of the IDs the commands hand out. The forms made by AddForm count from 100 in
        // these tests, so 500 or 501 can only come from AddNewForm or CloneCurrentForm.
        Model().DatabaseNow.NextFormID = 500;
        // The record walk reads what the user may see: everything, for the administrator.
        LogInUser(1, 1, 3);
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return answer;
        };
    }
    void TearDown() override
    {
        ResetDesignerWindow();
        ResetDesignerState();
        RecordDbWindowTest::TearDown();
    }
    // Takes the form's position in Model().Forms, not its ID. The tests fill the model directly,
    // so the node list is rebuilt first; otherwise the node to click might be missing.
    static DesignerForm& Design(int32_t form)
    {
        DesignerForm& w = DesignerWindow();
        w.SetFormsList();
        w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form") + QString::number(form)));
        return w;
    }
    // A record of the form in a folder two levels below the top folder.
    void RecordDeepDown(int32_t formID)
    {
        // Each folder is created under its parent, then entered in the parent's list. With the
        // record in the lower one, a search that stops at the direct sub-folders of folder 4 finds
        // nothing.
        const int32_t middle = NewFolder(QString(), 4);
        ListSubFolder(4, middle);
        const int32_t deep = NewFolder(QString(), middle);
        ListSubFolder(middle, deep);
        ListRecords(deep, {NewRecord(deep, {}, formID)});
    }
    static QStringList FormNames()
    {
        QStringList names;
        // FormCount is the length that counts: a test empties the list by setting it to 0, and
        // entries past it may still hold old forms.
        for (int i = 0; i < Model().DatabaseNow.FormCount; ++i)
            names << Model().Forms[i].Name;
        return names;
    }
    int32_t answer = kMsgYes;
};

TEST_F(FormList, ANewFormTakesTheNextIDAndIsShownUnlessQuiet)
{
    AddForm({El(1, kElementText, "a")});
    ASSERT_TRUE(AddNewForm(true, QStringLiteral("Orders")));
    const ModelState& m = Model();
    ASSERT_EQ(m.DatabaseNow.FormCount, 2);
    EXPECT_EQ(m.Forms[1].Name, "Orders");
    EXPECT_EQ(m.Forms[1].ID, 500);
    // Has to be checked before Design(0), which uses the window itself.
    EXPECT_FALSE(DesignerWindowLoaded());
    Design(0);
    ASSERT_TRUE(AddNewForm(false, QString()));
    ASSERT_EQ(m.DatabaseNow.FormCount, 3);
    EXPECT_EQ(m.Forms[2].Name, GetText(14, 0));
    EXPECT_EQ(m.Forms[2].ID, 501);
    DesignerForm& w = DesignerWindow();
    EXPECT_EQ(w.Host.FormFormI, 2);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    // A selected form is noted as its negated ID, apart from the positive element IDs: form 501
    // gives -501.
    EXPECT_EQ(Designer().EdPropElementID, -501);
    EXPECT_NE(w.FormsList.Node(QStringLiteral("form2")), nullptr);
}

TEST_F(FormList, TheTwoHundredFiftySeventhFormIsRefused)
{
    for (int i = 0; i < 256; ++i)
        AddForm({El(1, kElementText, "a")});
    Design(0);
    EXPECT_FALSE(AddNewForm(false, QString()));
    CloneCurrentForm();
    EXPECT_EQ(Model().DatabaseNow.FormCount, 256);
    ASSERT_EQ(messages_.size(), 2);
    EXPECT_EQ(messages_[0], GetText(810, 0) + "256" + GetText(810, 1));
}

TEST_F(FormList, ACloneKeepsTheElementsAndTheirIDsButNotTheStylesAndQueries)
{
    const int32_t f = AddForm({El(7, kElementText, "Name"), El(9, kElementFlag, "Paid")});
    Model().Forms[f].NextElementID = 12;
    // Gives the source form a style that could be copied. The counts are taken afterwards, so
    // unchanged totals mean the clone added none.
    CreateRS(Model().Forms[f].ID, QStringLiteral("List"));
    const int32_t styles = ReportTables().StyleCount;
    const int16_t queries = Model().DatabaseNow.QueryCount;
    Design(f);
    CloneCurrentForm();
    const ModelState& m = Model();
    ASSERT_EQ(m.DatabaseNow.FormCount, 2);
    const FormDef& copy = m.Forms[1];
    EXPECT_EQ(copy.Name, "Form0 (copy)");
    EXPECT_EQ(copy.ID, 500);
    ASSERT_EQ(copy.ElementCount, 2);
    EXPECT_EQ(copy.Elements[0].ID, 7);
    EXPECT_EQ(copy.Elements[1].Name, "Paid");
    // The counter has to come along with the IDs: started afresh, it could hand out 7 or 9 a
    // second time within the copy.
    EXPECT_EQ(copy.NextElementID, 12);
    EXPECT_EQ(ReportTables().StyleCount, styles);
    EXPECT_EQ(m.DatabaseNow.QueryCount, queries);
    EXPECT_EQ(DesignerWindow().Host.FormFormI, 1);
}

TEST_F(FormList, ADeletionIsRefusedWhileAnythingDependsOnTheForm)
{
    // Each row puts one obstacle on top of a fresh Form0, whose ID is 100. The other rows add a
    // second form to get past the only-form refusal.
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"the only form", [] {}, GetText(552, 1)},
        {"a relation field of another form",
         [] {
             AddForm({El(1, kElementText, "t"), El(2, kElementButtonField, "Customer", 0, 0, 1200, 300,
                                                   Pars({{"rel_rectype", "100"}}))});
         },
         "The record type \"Form1\" relates to this record type through its element \"Customer\". Change "
         "that "
         "element first."},
        {"its own multi-record list",
         [] {
             // The list lies on Form0 and names ID 100, the form's own. ElementCount is kept apart
             // from the vector and has to be raised by hand.
             Model().Forms[0].Elements.push_back(
                 El(5, kElementMultiRecord, "Parts", 0, 0, 1200, 300, Pars({{"ts_form_id", "100"}})));
             ++Model().Forms[0].ElementCount;
             AddForm({El(1, kElementText, "t")});
         },
         ReplaceStar(GetText(554, 1), "Form0").replace("[*2]", "Parts")},
        // Last: the record stays in the file.
        {"a record in a folder below a sub-folder",
         [this] {
             AddForm({El(1, kElementText, "t")});
             RecordDeepDown(100);
         },
         GetText(554, 0)},
    };
    for (const auto& c : cases) {
        // Drops the forms of the previous row, so the next AddForm is again Form0 with the ID 100
        // that the rows refer to.
        Model().DatabaseNow.FormCount = 0;
        AddForm({El(1, kElementText, "t")});
        c.make();
        const int32_t forms = Model().DatabaseNow.FormCount;
        Design(0);
        messages_.clear();
        DeleteCurrentForm();
        // Exactly one message: the answer is Yes, so a refusal that still went on to the question
        // would show a second one.
        ASSERT_EQ(messages_.size(), 1) << c.what << ": " << messages_.join(" / ").toStdString();
        EXPECT_EQ(messages_[0].toStdString(), c.message.toStdString()) << c.what;
        EXPECT_EQ(Model().DatabaseNow.FormCount, forms) << c.what;
    }
}

TEST_F(FormList, DeletingTheMiddleFormTakesItsStylesQueriesAndTableStylesAlong)
{
    for (int i = 0; i < 5; ++i)
        AddForm({El(1, kElementText, "t")});
    DatabaseDef& db = Model().DatabaseNow;
    const int32_t doomed = Model().Forms[2].ID;
    CreateRS(doomed, QStringLiteral("Doomed"));
    CreateRS(Model().Forms[3].ID, QStringLiteral("Kept"));
    db.QueryCount = 2;
    // The doomed entry comes first in each table, so the kept one has to move from slot 1 to slot
    // 0 as the count drops to 1.
    db.Queries[0].FormID = doomed;
    db.Queries[0].Name = "Doomed";
    db.Queries[1].FormID = Model().Forms[4].ID;
    db.Queries[1].Name = "Kept";
    db.TableStyleCount = 2;
    db.TableStyles[0] = Pars({{"ts_form_id", QString::number(doomed)}});
    db.TableStyles[1] = Pars({{"ts_form_id", "101"}});
    // No keeps it.
    Design(2);
    answer = kMsgNo;
    DeleteCurrentForm();
    EXPECT_EQ(db.FormCount, 5);
    answer = kMsgYes;
    DeleteCurrentForm();
    EXPECT_EQ(FormNames(), QStringList({"Form0", "Form1", "Form3", "Form4"}));
    ASSERT_EQ(ReportTables().StyleCount, 1);
    EXPECT_EQ(ReportTables().Styles[0].Name, "Kept");
    ASSERT_EQ(db.QueryCount, 1);
    EXPECT_EQ(db.Queries[0].Name, "Kept");
    ASSERT_EQ(db.TableStyleCount, 1);
    EXPECT_EQ(db.TableStyles[0], Pars({{"ts_form_id", "101"}}));
    DesignerForm& w = DesignerWindow();
    EXPECT_EQ(w.Host.FormFormI, 0);
    EXPECT_EQ(Designer().EdKindNow, kElementForm);
    EXPECT_EQ(w.FormsList.Node(QStringLiteral("form4")), nullptr);
}

TEST_F(FormList, TheLastQueryGoneTheFirstFormGetsADefaultQuery)
{
    AddForm({El(1, kElementText, "t")});
    AddForm({El(1, kElementText, "t")});
    DatabaseDef& db = Model().DatabaseNow;
    db.QueryCount = 1;
    // The only query belongs to the form about to go. The count is 1 before and after, so the
    // FormID alone tells the new query from the old.
    db.Queries[0].FormID = Model().Forms[1].ID;
    Design(1);
    DeleteCurrentForm();
    ASSERT_EQ(db.FormCount, 1);
    ASSERT_EQ(db.QueryCount, 1);
    EXPECT_EQ(db.Queries[0].FormID, Model().Forms[0].ID);
}

// With an element selected, the deleted form's panel once went into the element of the same
// ID on the form that moved into its place.
TEST_F(FormList, TheDeletedFormsPanelIsStoredIntoNoOtherForm)
{
    AddForm({El(1, kElementText, "Alpha")});
    AddForm({El(1, kElementText, "Beta")});
    AddForm({El(1, kElementText, "Gamma")});
    DesignerForm& w = Design(1);
    SelectElementControl(kElementText, 0);
    ASSERT_EQ(Designer().EdPropElementID, 1);
    DeleteCurrentForm();
    ASSERT_EQ(FormNames(), QStringList({"Form0", "Form2"}));
    // The panel was last filled from Beta, and all three elements have ID 1. Gamma's form is now
    // at index 1, so a late write matched by ID would rename Gamma there, or Alpha at index 0.
    StoreElementProperties();
    w.FormsList_NodeClick(w.FormsList.Node(QStringLiteral("form1")));
    EXPECT_EQ(Model().Forms[1].Elements[0].Name, "Gamma");
    EXPECT_EQ(Model().Forms[0].Elements[0].Name, "Alpha");
}

}  // namespace
