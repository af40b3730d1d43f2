/*
 * Checks the window that maps the fields of one form onto those of another. SetUp puts three forms
 * in the model; Run opens the window for two of them, lets the test's function act in it and
 * returns whether it was confirmed. Within that function, Map assigns a target through the context
 * menu, and Rows and MenuItems read back what the user sees. The message hook records each
 * question and answers it from a queue, so a test fills answers before it clicks OK.
 */
#include "dialog_fixture.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/form_mapping.h"

#include <deque>

namespace {

ElementDef Field(int32_t id, int16_t kind, const char* name, const char* params = "")
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = QString::fromLatin1(name);
    e.Params = QString::fromLatin1(params);
    return e;
}

QString TextType(int type)
{
    // The parameter string is built by SetPar, so its separators are those the code under test
    // reads.
    QString p;
    SetPar(p, QStringLiteral("ttype"), QString::number(type));
    return p;
}

class FormMappingTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        ResetFormMapping();
        MessageBoxes().Show = [this](const QString& text, int32_t style, const QString&) {
            shown.push_back({text, style});
            // Answers are used up from the front. With none left the hook says No, so an
            // unexpected question does not confirm anything.
            const int32_t a = answers.empty() ? kMsgNo : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return a;
        };
        // Source: name (text), a label, born (date), photo (picture).
        AddForm(10, "People",
                {Field(1, kElementText, "Name"), Field(2, kElementLabel, "Caption"),
                 Field(3, kElementText, "Born", ""), Field(4, kElementImage, "Photo")});
        // Index 2 is the third element, Born. AddForm stored a copy of the form, so the type has
        // to be set on the one in the model.
        Model().Forms[0].Elements[2].Params = TextType(3);
        // Target: title (text), a picture, when (date), a button.
        AddForm(20, "Cards",
                {Field(5, kElementText, "Title"), Field(6, kElementImage, "Picture"),
                 Field(7, kElementText, "When"), Field(8, kElementActionButton, "Go")});
        Model().Forms[1].Elements[2].Params = TextType(3);
        // Tests name forms by index, not by ID: 0 is People, 1 is Cards and 2 is this one, which
        // has nothing to map to.
        AddForm(30, "Empty", {Field(9, kElementLabel, "Only a label")});
    }
    void TearDown() override
    {
        ResetFormMapping();
        ResetModelState();
        DialogTest::TearDown();
    }
    static void AddForm(int32_t id, const char* name, std::vector<ElementDef> elements)
    {
        FormDef f;
        f.ID = id;
        f.Name = QString::fromLatin1(name);
        f.Elements = std::move(elements);
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        // The old count is the index of the new form, so it is read before the count goes up;
        // forms get their indexes in the order they are added.
        const int32_t index = Model().DatabaseNow.FormCount;
        Model().Forms[index] = f;
        Model().DatabaseNow.FormCount = index + 1;
    }
    static QStringList Rows(const SelectFieldForm& f)
    {
        QStringList rows;
        // Rows are read by position, as displayed, and RowAt turns each position into the row
        // index CellValue needs. Column 2 holds the whole "source -> target" text.
        for (int p = 0; p < f.lv2.PositionCount(); ++p)
            rows << f.lv2.CellValue(f.lv2.RowAt(p).index, 2).toString();
        return rows;
    }
    static QStringList MenuItems(const SelectFieldForm& f)
    {
        QStringList items;
        // Item 0 is "no field"; the items after it are the target's data fields in order. For
        // Cards, 1 is Title, 2 is Picture and 3 is When.
        for (const int i : f.mnuF2.Indexes())
            items << f.mnuF2(i).Caption();
        return items;
    }
    // Picks target item for the row at position, as the user does: the row, then the menu.
    static void Map(SelectFieldForm& f, int position, int item)
    {
        f.lv2.SelectRow(f.lv2.RowAt(position).index);
        // The chooser answers in place of the user when the menu pops up, so it has to be in place
        // before the mouse events. It is removed afterwards, so that it cannot answer for a later
        // menu.
        ui::SetPopupChooser([item](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            EXPECT_EQ(menu.Name(), "mnuF");
            return &static_cast<SelectFieldForm*>(menu.ParentWindow())->mnuF2(item);
        });
        const QPointF at = uitest::CellPoint(f.lv2, position, 3);
        uitest::MouseDown(f.lv2, ui::vbRightButton, 0, at.x(), at.y());
        uitest::MouseUp(f.lv2, ui::vbRightButton, 0, at.x(), at.y());
        ui::SetPopupChooser(nullptr);
    }
    bool Run(int source, int target, std::function<void(SelectFieldForm&)> body)
    {
        // The function is registered before the window opens, because the next call returns only
        // once the window is closed. The function must therefore close it, by OK for true or by
        // Cancel for false.
        While<SelectFieldForm>(QStringLiteral("SelectFieldForm"), body);
        return ShowFormToFormMapping(source, target, map);
    }
    QString NoField() const { return GetText(8700, 2); }
    std::deque<int32_t> answers;
    // Filled by the window with one number for each source element, labels included; 0 means that
    // the element has no target.
    std::vector<int32_t> map;
};

TEST_F(FormMappingTest, TheSameFormStartsMappedToItselfAndClosesWithoutQuestions)
{
    QStringList rows;
    EXPECT_TRUE(Run(0, 0, [&](SelectFieldForm& f) {
        rows = Rows(f);
        EXPECT_EQ(f.Caption(), GetText(8701, 0));
        EXPECT_TRUE(f.Label1.Visible());
        uitest::Click(f.OkButt);
    }));
    // The label Caption has no row, but it still has its place in the map below, which keeps the
    // map in step with the source form's elements.
    EXPECT_EQ(rows, QStringList({"Name -> Name", "Born -> Born", "Photo -> Photo"}));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(map, std::vector<int32_t>({1, 2, 3, 4}));
}

TEST_F(FormMappingTest, AnotherFormStartsUnmappedAndOffersItsDataFields)
{
    QStringList rows, items;
    EXPECT_TRUE(Run(0, 1, [&](SelectFieldForm& f) {
        rows = Rows(f);
        items = MenuItems(f);
        uitest::Click(f.OkButt);
    }));
    EXPECT_EQ(rows, QStringList({"Name -> " + NoField(), "Born -> " + NoField(), "Photo -> " + NoField()}));
    // The button "Go" is not offered, as it holds no data.
    EXPECT_EQ(items, QStringList({NoField(), "Title", "Picture", "When"}));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(map, std::vector<int32_t>({0, 0, 0, 0}));
}

TEST_F(FormMappingTest, ATargetServesOneRowAndItemZeroClearsOnlyTheCurrentRow)
{
    // The steps build on each other in one window. Giving Title to Born in the second takes it
    // away from Name, since a target serves one row. In the last, item 0 clears Born, and Name
    // keeps When.
    struct Step {
        int position, item;
        QStringList rows;
    } steps[] = {
        {0, 1, {"Name -> Title", "Born -> " + NoField(), "Photo -> " + NoField()}},
        {1, 1, {"Name -> " + NoField(), "Born -> Title", "Photo -> " + NoField()}},
        {0, 3, {"Name -> When", "Born -> Title", "Photo -> " + NoField()}},
        {1, 0, {"Name -> When", "Born -> " + NoField(), "Photo -> " + NoField()}},
    };
    EXPECT_FALSE(Run(0, 1, [&](SelectFieldForm& f) {
        for (const Step& s : steps) {
            Map(f, s.position, s.item);
            EXPECT_EQ(Rows(f), s.rows) << s.position << " " << s.item;
            EXPECT_EQ(f.lv2.PositionOfIndex(f.lv2.CurrentRow()), s.position) << "the row stays current";
        }
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("form_mapping")).isEmpty());
        uitest::Click(f.CancelButt);
    }));
}

TEST_F(FormMappingTest, ATargetWithoutDataFieldsOffersNoFieldOnly)
{
    QStringList items;
    // OK is accepted with no row mapped at all.
    EXPECT_TRUE(Run(0, 2, [&](SelectFieldForm& f) {
        items = MenuItems(f);
        uitest::Click(f.OkButt);
    }));
    EXPECT_EQ(items, QStringList({NoField()}));
}

// A picture field and a field of another type cannot carry values: the first such row in
// element order is named and the window stays. Other differing types are asked about.
TEST_F(FormMappingTest, TypeChecksOfOkRefuseOrAsk)
{
    // Name onto Picture and Photo onto Title are both refused, but only the first is reported.
    // Name onto When is text onto date, which may go ahead after a Yes. Born onto When and Photo
    // onto Picture agree in type and raise no question.
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> maps;  // row position, menu item
        std::deque<int32_t> answers;
        int messages;
        const char* named;  // in the first message
        bool closes;
    } cases[] = {
        {"two refused rows: the first is named", {{0, 2}, {2, 1}}, {}, 1, "Name -> Picture", false},
        {"differing types, answered No", {{0, 3}}, {kMsgNo}, 1, "Name -> When", false},
        {"differing types, answered Yes", {{0, 3}}, {kMsgYes}, 1, "Name -> When", true},
        {"same types", {{1, 3}, {2, 2}}, {}, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        answers = c.answers;
        bool closed = false;
        Run(0, 1, [&](SelectFieldForm& f) {
            for (const auto& [position, item] : c.maps)
                Map(f, position, item);
            uitest::Click(f.OkButt);
            // Whether OK closed the window is noted here, inside the function, because after Run
            // it is closed in every case. When OK was refused, Cancel has to end it, or Run would
            // not return.
            closed = !f.Visible();
            if (!closed)
                uitest::Click(f.CancelButt);
        });
        EXPECT_EQ(closed, c.closes);
        ASSERT_EQ(static_cast<int>(shown.size()), c.messages);
        if (c.messages > 0)
            EXPECT_TRUE(shown[0].first.contains(QString::fromLatin1(c.named)))
                << shown[0].first.toStdString();
    }
}

TEST_F(FormMappingTest, EnterConfirmsWithTheSameChecks)
{
    bool open = false;
    EXPECT_FALSE(Run(0, 1, [&](SelectFieldForm& f) {
        Map(f, 0, 2);
        uitest::PressGridKey(f.lv2, 13);
        // The window is looked at only after a delay, so that Enter has had time to take effect.
        // The references stay valid because Run is still waiting for the window, which the Cancel
        // here closes.
        uitest::Later(
            [&f, &open] {
                open = f.Visible();
                uitest::Click(f.CancelButt);
            },
            400);
    }));
    EXPECT_TRUE(open);
    // Name onto Picture is refused just as it is by the OK button, with one exclamation message
    // and no question.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, kMsgExclamation);
}

}  // namespace
