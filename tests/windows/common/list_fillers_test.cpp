/*
 * Fills list boxes and combos from a small model made in the test and compares entries, item data,
 * selection and Click events with what is expected. Forms and elements are written straight into
 * Model(), which the fillers read by form ID, while the record source list also asks a callback
 * for its facts. Model, texts and callback are shared state, so the fixture resets them around a
 * test. Item data carries the ID or code behind an entry.
 */
#include "windows/common/list_fillers.h"

#include "common/internal_change.h"
#include "engine/model/model_types.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "startup/text_table.h"
#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class ListFillersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset before as well as after, so AddForm starts counting from a fresh model whatever
        // ran earlier.
        ResetModelState();
        ASSERT_TRUE(LoadEnglishTexts());
    }
    void TearDown() override
    {
        ResetTextTable();
        ResetModelState();
        SetRecordListFacts(nullptr);
    }
    // Takes the slot at the present FormCount and raises the count, so forms lie in the order they
    // were added. Returns the slot index, not the ID: the first form with ID 101 gives 0.
    static int AddForm(int32_t id, const char* name, int32_t hidden = 0)
    {
        ModelState& m = Model();
        const int i = m.DatabaseNow.FormCount++;
        // Clears what an earlier use of the slot may have left, such as its elements.
        m.Forms[i] = FormDef();
        m.Forms[i].ID = id;
        m.Forms[i].Name = QString::fromLatin1(name);
        m.Forms[i].Hidden = hidden;
        return i;
    }
    // One text for an entry, such as "People=101", so that a single comparison covers name, item
    // data and order, for list boxes and combos alike.
    template <class List>
    static QStringList Entries(const List& list)
    {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i)
            out << list.List(i) + QStringLiteral("=") + QString::number(list.ItemData(i));
        return out;
    }
    static QList<int> Codes(const ui::ListBox& list)
    {
        QList<int> out;
        for (int i = 0; i < list.ListCount(); ++i)
            out << list.ItemData(i);
        return out;
    }

    ui::Window window_{QStringLiteral("ListHost")};
    ui::TextBox box_{&window_, QStringLiteral("Box")};
    ui::ListBox list_{&window_, QStringLiteral("List")};
    ui::ComboBox combo_{&window_, QStringLiteral("Combo")};
};

// The filter works on the whole text after the key: a stray letter becomes the decimal point, or
// is dropped for integers; a minus typed last moves to the front, and two cancel out. A second
// point is removed ("1.2.3" gives "1.23"), a comma becomes a point, and the result is held within
// the limits, so 150 with a maximum of 100 gives 100.
TEST_F(ListFillersTest, TheNumberFilterRewritesWhatWasTyped)
{
    struct Case {
        const char* text;
        int caret;
        bool integerOnly;
        double minimum, maximum;
        const char* expected;
        int expectedCaret;  // -1: not looked at
    } cases[] = {
        {"12a", 3, false, -1e9, 1e9, "12.", 3},  {"12a", 3, true, -1e9, 1e9, "12", 2},
        {"--5", 3, false, -1e9, 1e9, "5", -1},   {"5-", 2, false, -1e9, 1e9, "-5", -1},
        {"0-", 2, false, -1e9, 1e9, "-0", 2},    {"", 0, false, -1e9, 1e9, "0", 1},
        {"007", 3, false, -1e9, 1e9, "7", -1},   {"0.5", 3, false, -1e9, 1e9, "0.5", -1},
        {"00", 2, false, -1e9, 1e9, "0", -1},    {"1.2.3", 5, false, -1e9, 1e9, "1.23", -1},
        {"1,5", 3, false, -1e9, 1e9, "1.5", -1}, {"150", 3, false, 0, 100, "100", -1},
        {"0", 1, false, 1, 100, "1", -1},
    };
    for (const Case& c : cases) {
        box_.SetText(QString::fromLatin1(c.text));
        box_.SetSelStart(c.caret);
        // Run with the flag down and up: the filter must leave InternalChange() as it found it,
        // not simply lower it.
        for (bool before : {false, true}) {
            InternalChange() = before;
            box_.SetText(QString::fromLatin1(c.text));
            box_.SetSelStart(c.caret);
            FilterNumberKey(box_, c.integerOnly, c.minimum, c.maximum);
            EXPECT_EQ(box_.Text(), c.expected) << c.text;
            if (c.expectedCaret >= 0)
                EXPECT_EQ(box_.SelStart(), c.expectedCaret) << c.text;
            EXPECT_EQ(InternalChange(), before) << c.text;
        }
    }
    // The last round leaves the shared flag raised, which later tests would inherit.
    InternalChange() = false;
}

TEST_F(ListFillersTest, FormListsLeaveHiddenFormsOutAndSelectOnlyAListedForm)
{
    AddForm(101, "People");
    AddForm(102, "Hidden", 1);
    AddForm(103, "Places");
    FillFormList(list_, 103, false);
    EXPECT_EQ(Entries(list_), (QStringList{"People=101", "Places=103"}));
    EXPECT_EQ(list_.ListIndex(), 1);
    // Asking for the hidden form must also drop the selection of Places made just before.
    FillFormList(list_, 102, false);
    EXPECT_EQ(list_.ListIndex(), -1);
    FillFormList(combo_, 101, false);
    EXPECT_EQ(combo_.ListIndex(), 0);
}

// The label, the field and the system field differ in kind and in IsSystem, so the flags can be
// seen at work: one set of them lists all three, another leaves just the plain field "Name".
TEST_F(ListFillersTest, ElementListsGoBeforeKeptEntries)
{
    const int f = AddForm(101, "People");
    ElementDef label;
    label.ID = 1;
    label.Kind = 1;
    label.Name = "Caption";
    ElementDef name;
    name.ID = 2;
    name.Kind = 2;
    name.Name = "Name";
    ElementDef system;
    system.ID = 3;
    system.Kind = 2;
    system.Name = "Made";
    system.IsSystem = true;
    Model().Forms[f].Elements = {label, name, system};
    // Kept in step with Elements by hand, since the model holds the count apart from the list.
    Model().Forms[f].ElementCount = 3;
    list_.AddItem("(kept)");
    // The kept entry has -1, which no element uses as its ID.
    list_.SetItemData(0, -1);
    FillElementList(list_, 101, false, true, 2, false, false);
    EXPECT_EQ(Entries(list_), (QStringList{"Caption=1", "Name=2", "Made=3", "(kept)=-1"}));
    // Element 2 is selected by its ID; it stands at index 1.
    EXPECT_EQ(list_.ListIndex(), 1);
    FillElementList(list_, 101, true, false, 0, false, true);
    EXPECT_EQ(Entries(list_), QStringList{"Name=2"});

    // A combo, editable or a drop-down list, the same; its kept entry chosen before moves
    // down with it, and the one Click of the chosen field comes with the list whole.
    for (int style : {ui::vbComboDropdown, ui::vbComboDropdownList}) {
        SCOPED_TRACE(style);
        combo_.SetStyle(style);
        combo_.Clear();
        combo_.AddItem("(kept)");
        combo_.SetItemData(0, -1);
        // Chosen before the Click handler is set, so this choice is not recorded.
        combo_.SetListIndex(0);
        QStringList clicks;
        // Notes the entries at the moment of the event. "Name=2@0" therefore proves that the list
        // was already complete when Click came, which a plain count of events would not.
        combo_.Click = [&] {
            clicks << Entries(combo_).join(u',') + u'@' + QString::number(combo_.ListIndex());
        };
        FillElementList(combo_, 101, false, true, 0, false, false);
        EXPECT_EQ(Entries(combo_), (QStringList{"Caption=1", "Name=2", "Made=3", "(kept)=-1"}));
        // The kept entry went from index 0 to 3 behind three elements and is still the chosen one;
        // as the choice is the same entry, no Click follows.
        EXPECT_EQ(combo_.ListIndex(), 3);
        EXPECT_EQ(clicks, QStringList());
        FillElementList(combo_, 101, true, false, 2, false, true);
        EXPECT_EQ(clicks, QStringList{"Name=2@0"});
        combo_.Clear();
        // No element has the ID -5, so nothing is selected, while NewIndex stays at the last entry
        // added, 2.
        FillElementList(combo_, 101, false, false, -5, false, false);
        EXPECT_EQ(combo_.ListIndex(), -1);  // filling never selects by itself
        EXPECT_EQ(combo_.NewIndex(), 2);
        // Filled again with what it holds: chosen anew, with its Click.
        combo_.SetListIndex(1);
        // Drops the Click of the line above, so that the one recorded next belongs to the refill.
        clicks.clear();
        FillElementList(combo_, 101, false, false, 2, false, false);
        EXPECT_EQ(Entries(combo_), (QStringList{"Caption=1", "Name=2", "Made=3"}));
        EXPECT_EQ(clicks, QStringList{"Caption=1,Name=2,Made=3@1"});
        // A form that is not there empties it.
        FillElementList(combo_, 999, false, false, 2, false, false);
        EXPECT_EQ(combo_.ListCount(), 0);
        // The handler refers to clicks, which ends with this round, while combo_ lives on.
        combo_.Click = nullptr;
    }
}

// Codes come in list order. With record 12, two selected rows and a filled folder the list is 1,
// 3, 2. A payload that names its own source leaves that source alone in the list: "Q 5" gives just
// 10, whatever the choice and the selected rows say. The two report cases differ only in the last
// fact: 6 gives 4, 7 and 0 gives 7, 6.
TEST_F(ListFillersTest, RecordSourcesFollowWhatThereIs)
{
    struct Case {
        const char* what;
        int32_t currentRecord;
        const char* payload;
        const char* choice;
        RecordListFacts facts;
        int32_t folderRecords;
        QList<int> codes;
    } cases[] = {
        {"nothing at all", 0, "", "", {}, 0, {1}},
        {"a record and a folder", 12, "", "", {}, 3, {1, 2}},
        {"selected rows", 12, "", "", {true, 2}, 3, {1, 3, 2}},
        {"the chosen code stays offered", 0, "", "4 ", {}, 0, {4}},
        {"results in the report list", 0, "", "", {false, 0, 5, true, 2, true, 6}, 0, {4, 7}},
        {"lists without results", 0, "", "", {false, 0, 5, true, 2, true, 0}, 0, {7, 6}},
        {"a query of its own", 12, "Q 5", "1 ", {true, 2}, 3, {10}},
        {"a folder of its own", 12, "F 9", "", {}, 3, {9}},
        {"a variable", 0, "- ids", "", {}, 0, {5}},
        {"a relation that is not there", 12, "REL_FORM77;REL_FIELD5;", "", {}, 0, {1}},
    };
    for (const Case& c : cases) {
        Model().RootNow.RecordCount = c.folderRecords;
        Model().RootNow.Name = "Inbox";
        // Copied, so that the callback holds its own facts instead of a reference into the table.
        const RecordListFacts facts = c.facts;
        SetRecordListFacts([facts] { return facts; });
        FillRecordSourceList(list_, c.currentRecord, QString::fromLatin1(c.payload),
                             QString::fromLatin1(c.choice));
        EXPECT_EQ(Codes(list_), c.codes) << c.what;
    }
    // The name "Inbox" is still there from the loop; without a current record the folder becomes
    // the first entry.
    Model().RootNow.RecordCount = 1;
    SetRecordListFacts(nullptr);
    FillRecordSourceList(list_, 0, "- ids", "");
    EXPECT_EQ(list_.List(0), GetText(3990, 5) + ": [$ids]");
    FillRecordSourceList(list_, 0, "", "");
    EXPECT_EQ(list_.List(0), GetText(3990, 2) + " Inbox");
}

// The end value is included, so 10 to 20 by 10 makes two entries. A value that is not in the list,
// 30 or item data 8, leaves the earlier selection as it was.
TEST_F(ListFillersTest, NumbersAndItemDataAreSelectedByValue)
{
    FillNumberCombo(combo_, 10, 20, 10, " %");
    ASSERT_EQ(combo_.ListCount(), 2);
    EXPECT_EQ(combo_.List(1), "20 %");
    SelectComboNumber(combo_, 20);
    EXPECT_EQ(combo_.ListIndex(), 1);
    SelectComboNumber(combo_, 30);
    EXPECT_EQ(combo_.ListIndex(), 1);
    combo_.SetItemData(0, 7);
    EXPECT_TRUE(SelectByItemData(combo_, 7));
    EXPECT_EQ(combo_.ListIndex(), 0);
    EXPECT_FALSE(SelectByItemData(combo_, 8));
    EXPECT_EQ(combo_.ListIndex(), 0);
}

}  // namespace
