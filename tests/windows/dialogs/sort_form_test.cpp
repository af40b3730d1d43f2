/*
 * Drives the sort chooser through its window and compares the sort text it returns. Such a text is
 * a form ID followed by field IDs, with z marking Z-A, as in 12;5z;7. The fixture fills the global
 * model with two forms, and the window tests queue their gestures with While before calling
 * ShowSortChooser, because that call returns only once the window is closed. Accepting leaves
 * DialogResult at 0; cancelling or using the close box leaves it at 1 and gives back the starting
 * text. The last test works on the levels alone and needs neither window nor model.
 */
#include "dialog_fixture.h"

#include "windows/dialogs/sort_form.h"
#include "engine/model/model_types.h"

namespace {

// Forms 12 (fields 5, 7, 9 and a system field 8) and 20 (fields 5 and 6).
class SortFormTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ResetModelState();
        ModelState& m = Model();
        AddForm(0, 12, {{5, "Name", false}, {7, "Town", false}, {8, "Made", true}, {9, "Age", false}});
        AddForm(1, 20, {{5, "Title", false}, {6, "Pages", false}});
        m.DatabaseNow.FormCount = 2;
        m.FormIndexNow = 0;
        m.Forms[0].TitleFieldID = 7;
    }
    void TearDown() override
    {
        ResetModelState();
        DialogTest::TearDown();
    }
    static void AddForm(int index, int32_t id, const std::vector<std::tuple<int32_t, QString, bool>>& fields)
    {
        FormDef& f = Model().Forms[index];
        f.ID = id;
        for (const auto& [fid, name, system] : fields) {
            ElementDef e;
            e.ID = fid;
            e.Kind = 2;
            e.Name = name;
            e.IsSystem = system;
            f.Elements.push_back(e);
        }
        // The count is taken from the list itself, so the two agree however many fields were
        // passed.
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
    }
    // The field ID selected in each row (0 none) and the Z-A boxes.
    static QString Rows(SortForm& f)
    {
        QStringList out;
        for (int i = 0; i < 4; ++i) {
            ui::ComboBox& c = f.SortFieldCombo(i);
            // ListIndex is -1 when nothing is selected, so ItemData is asked only for a real row.
            // A row on field 5 with its box ticked reads 5z.
            const int at = c.ListIndex();
            out << QStringLiteral("%1%2")
                       .arg(at >= 0 ? c.ItemData(at) : 0)
                       .arg(f.SortOrderCheck(i).Value() ? "z" : "");
        }
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(SortFormTest, RowsShowTheOrderAndAcceptGivesItBack)
{
    struct Case {
        const char* name;
        // A form of -1 keeps the form named in the start text; another value replaces it. Field 5
        // exists in both forms, so 12;5 shown for form 20 becomes 20;5, while field 9 is unknown
        // there and leaves just 20.
        QString start;
        int32_t form;
        QString rows;
        QString accepted;
    };
    const Case cases[] = {
        {"two levels", "12;5z;7", -1, "5z 7 0 0", "12;5z;7"},
        {"another form wins", "12;5", 20, "5 0 0 0", "20;5"},
        {"a field the form lacks shows nothing", "12;9", 20, "0 0 0 0", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString rows;
        While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
            rows = Rows(f);
            uitest::Click(f.SortButt);
        });
        EXPECT_EQ(ShowSortChooser(c.start, c.form, false), c.accepted);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(DialogResults().DialogResult, QStringLiteral("0"));
    }
}

TEST_F(SortFormTest, EmptyTextOffersTheCurrentFormsTitleField)
{
    QString rows;
    While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
        rows = Rows(f);
        uitest::Click(f.CancelButt);
    });
    // Cancelled: the text it was given, not the form's number it started from.
    EXPECT_EQ(ShowSortChooser(QString(), -1, false), QString());
    EXPECT_EQ(rows, QStringLiteral("7 0 0 0"));
    EXPECT_EQ(DialogResults().DialogResult, QStringLiteral("1"));
}

TEST_F(SortFormTest, AnEmptyRowInBetweenIsSkipped)
{
    While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
        uitest::ChooseItem(f.SortFieldCombo(0), 1);  // Town
        // Entry 3 is Age only because the system field Made is listed at 2, so this relies on the
        // false passed below.
        uitest::ChooseItem(f.SortFieldCombo(2), 3);  // Age
        uitest::Click(f.SortOrderCheck(2));
        // Row 1's last entry is the empty one.
        uitest::ChooseItem(f.SortFieldCombo(1), f.SortFieldCombo(1).ListCount() - 1);
        EXPECT_FALSE(uitest::Capture(f, QStringLiteral("sort_form")).isEmpty());
        uitest::Click(f.SortButt);
    });
    // The blank second row leaves no gap: 7 from the first row is followed directly by 9z from the
    // third.
    EXPECT_EQ(ShowSortChooser(QStringLiteral("12;5"), -1, false), QStringLiteral("12;7;9z"));
}

TEST_F(SortFormTest, SystemFieldsHiddenWhenAsked)
{
    int shownWith = 0, shownWithout = 0;
    While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
        shownWith = f.SortFieldCombo(0).ListCount();
        uitest::Click(f.CancelButt);
    });
    ShowSortChooser(QStringLiteral("12;5"), -1, false);
    While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
        shownWithout = f.SortFieldCombo(0).ListCount();
        uitest::CloseBox(f);
    });
    EXPECT_EQ(ShowSortChooser(QStringLiteral("12;5"), -1, true), QStringLiteral("12;5"));
    EXPECT_EQ(shownWith, 4);
    // Only Made is dropped, leaving Name, Town and Age; the first row has no blank entry to count.
    EXPECT_EQ(shownWithout, 3);
    EXPECT_EQ(DialogResults().DialogResult, QStringLiteral("1"));
}

TEST_F(SortFormTest, CancelAfterChangesGivesTheStart)
{
    While<SortForm>(QStringLiteral("SortForm"), [&](SortForm& f) {
        uitest::ChooseItem(f.SortFieldCombo(0), 2);
        uitest::Click(f.CancelButt);
    });
    EXPECT_EQ(ShowSortChooser(QStringLiteral("12;5z;7"), -1, false), QStringLiteral("12;5z;7"));
}

TEST(SortLevelsRows, FifthAndSixthLevelsStayBehind)
{
    SortLevels start = ParseSortString(QStringLiteral("12;1;2;3;4;5z;6"));
    ASSERT_EQ(start.Count, 6);
    // The rows cover the first four levels. The third row holds 0 and is dropped, so 9z, 2 and 4
    // are followed by the untouched 5z and 6, five levels in all.
    const SortLevels edited = SortLevelsFromRows(start, {{9, true}, {2, false}, {0, false}, {4, false}});
    EXPECT_EQ(SortLevelsToString(edited), QStringLiteral("12;9z;2;4;5z;6"));
}

}  // namespace
