/*
 * Checks how a form's elements become the rows of the field chooser and what the chooser hands
 * back. The tests of BuildFieldEntries and ApplyTableColumns work straight on the model, while
 * those of BuildFieldList run the SelectFieldForm window. BuildFieldList returns only when that
 * window has closed, so the uitest::Later callback that clicks OK or Cancel has to be queued
 * before the call. SetUp rebuilds the form for each test, so tests change flags, kinds and IDs
 * without putting them back.
 */
#include "session/database_fixture.h"

#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/unload_windows.h"
#include "platform/uitest/ui_driver.h"
#include "common/param_string.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A form of one element of each kind, made by the engine, with names that say what they are.
class FieldListTest : public DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        NewDatabase();
        FormDef& form = Form();
        form.ElementCount = 0;
        form.Elements.clear();
        struct Made {
            int16_t kind;
            const char* name;
            const char* pars;
        } made[] = {
            {0, "Photo", ""},
            {1, "Caption", ""},
            {2, "Name",
             "ttype\x07"
             "0"},
            {2, "Born", ""},
            {3, "Mail", ""},
            {3, "Customer", ""},
            {3, "Folder", ""},
            {3, "File", ""},
            {4, "Kind", ""},
            {5, "Paid", ""},
            {6, "Notes", ""},
            {8, "Button", ""},
            {9, "Orders", ""},
            {10, "Action", ""},
            {11, "Group", ""},
            {12, "Logo", ""},
            {13, "Letter", ""},
        };
        int32_t f = 0;
        for (const Made& m : made) {
            InitFormFields(f, form.ElementCount, m.kind);
            // ElementCount is both the slot InitFormFields sets up and the index read here, so it
            // goes up only after the name is stored.
            ElementDef& e = form.Elements[static_cast<size_t>(form.ElementCount)];
            e.Name = QString::fromLatin1(m.name);
            ++form.ElementCount;
        }
        // The doing parameter tells the four kind 3 elements apart: with 0 Mail counts as a simple
        // value, with 3 Customer is listed by onlyrel, with 6 Folder by root_field, and with 7
        // File by image, next to Photo.
        SetDoing("Mail", 0);
        SetDoing("Customer", 3);
        SetDoing("Folder", 6);
        SetDoing("File", 7);
        // Type 3 keeps Born out of the spelltext list although it is kind 2 like Name; the simple
        // list still admits it.
        SetPar(Element("Born").Params, QStringLiteral("ttype"), QStringLiteral("3"));
        form.TitleFieldID = Element("Name").ID;
    }
    void TearDown() override
    {
        UnloadAllWindows();
        DatabaseTest::TearDown();
    }
    static FormDef& Form() { return Model().Forms[0]; }
    static ElementDef& Element(const char* name)
    {
        // The first element with the name wins. The reference points into Elements, so it holds
        // only until that list is resized. An unknown name throws, which fails the test at once.
        for (ElementDef& e : Form().Elements)
            if (e.Name == QLatin1String(name))
                return e;
        throw std::runtime_error(name);
    }
    static void SetDoing(const char* name, int doing)
    {
        SetPar(Element(name).Params, QStringLiteral("doing"), QString::number(doing));
    }
    static QStringList Names(const FieldEntries& entries) { return entries.Names; }
};

TEST_F(FieldListTest, FiltersAdmitTheirFields)
{
    struct Case {
        const char* kindText;
        // With -1 the text decides. Any other code decides alone: 114 with an empty text gives the
        // same list as "mr".
        int16_t code;
        QStringList names;
    } cases[] = {
        {"mr", -1, {"Orders"}},
        {"", 114, {"Orders"}},
        {"onlyrel", -1, {"Customer", "Orders"}},
        {"root_field", -1, {"Folder"}},
        {"combo", -1, {"Kind"}},
        {"image", -1, {"Photo", "File"}},
        {"spelltext", -1, {"Name", "Notes", "Letter"}},
        {"simple", -1, {"Name", "Born", "Mail", "Folder", "Kind", "Paid", "Notes", "Letter"}},
        // The code wins over the text.
        {"mr",
         112,
         {"Photo", "Name", "Born", "Mail", "Customer", "Folder", "File", "Kind", "Paid", "Notes", "Letter"}},
        // An unknown code filters nothing: every element that holds a value.
        {"mr",
         999,
         {"Photo", "Name", "Born", "Mail", "Customer", "Folder", "File", "Kind", "Paid", "Notes", "Orders",
          "Letter"}},
        // Buttons and action texts hold no value but may be chosen here; labels, frames and
        // static images never.
        {"selctable_field",
         -1,
         {"Photo", "Name", "Born", "Mail", "Customer", "Folder", "File", "Kind", "Paid", "Notes", "Button",
          "Orders", "Action", "Letter"}},
    };
    for (const Case& c : cases) {
        const FieldEntries e =
            BuildFieldEntries(Form(), ResolveFieldFilter(QString::fromLatin1(c.kindText), c.code));
        // The comparison covers order too: entries must come in element order, whatever the
        // filter.
        EXPECT_EQ(Names(e), c.names) << c.kindText << " " << c.code;
        EXPECT_EQ(e.Count, e.Names.size());
        for (const QString& icon : e.Icons)
            EXPECT_EQ(icon, QStringLiteral("dbnext"));
    }
}

TEST_F(FieldListTest, ImportEndsWithNone)
{
    Element("Name").ElementFlag2 = true;
    Element("Photo").ElementFlag2 = false;
    Element("Notes").ElementFlag2 = true;
    const FieldEntries e = BuildFieldEntries(Form(), FieldFilter::Import);
    ASSERT_GE(e.Count, 2);
    // A key is "ffff" followed by an element ID. The closing row has ID 0, the same 0 that
    // BuildFieldList answers when "None" is chosen.
    EXPECT_EQ(e.Keys.last(), QStringLiteral("ffff0"));
    EXPECT_EQ(e.Names.last(), QStringLiteral("None"));
    EXPECT_FALSE(e.Names.contains(QStringLiteral("Photo")));
    EXPECT_TRUE(e.Names.contains(QStringLiteral("Notes")));
}

TEST_F(FieldListTest, TheTableListLeavesOutTheTitleAndAddsTwoColumns)
{
    Element("Born").ElementFlag1 = true;
    Element("Mail").ElementFlag1 = false;
    Form().FormFlag6 = true;
    Form().FormFlag7 = false;
    const FieldEntries e = BuildFieldEntries(Form(), FieldFilter::Table);
    EXPECT_FALSE(e.Keys.contains(QStringLiteral("ffff") + QString::number(Element("Name").ID)));
    // In the table list a name starts with character 8 and a tick digit taken from ElementFlag1,
    // so ticked Born reads as that character followed by "1Born" and unticked Mail by "0Mail".
    const QChar mark(8);
    const int born = e.Keys.indexOf(QStringLiteral("ffff") + QString::number(Element("Born").ID));
    ASSERT_GE(born, 0);
    EXPECT_EQ(e.Names[born], mark + QStringLiteral("1Born"));
    EXPECT_EQ(e.Names[e.Keys.indexOf(QStringLiteral("ffff") + QString::number(Element("Mail").ID))],
              mark + QStringLiteral("0Mail"));
    // The two extra rows have no element behind them, hence the negative IDs. Their ticks come
    // from the form: -1 shows FormFlag6 and -2 shows FormFlag7.
    EXPECT_EQ(e.Keys.mid(e.Count - 2), (QStringList{QStringLiteral("ffff-1"), QStringLiteral("ffff-2")}));
    EXPECT_EQ(e.Names[e.Count - 2], mark + QStringLiteral("1") + GetText(1180, 1));
    EXPECT_EQ(e.Names[e.Count - 1], mark + QStringLiteral("0") + GetText(1104, 0));
}

TEST_F(FieldListTest, TableTicksDoNotMatchInsideLongerIds)
{
    FormDef& form = Form();
    // Element IDs 1 and 12 side by side.
    ElementDef& one = Element("Born");
    ElementDef& twelve = Element("Mail");
    one.ID = 1;
    twelve.ID = 12;
    // Both start ticked, so the call below has to clear one and keep the other.
    one.ElementFlag1 = twelve.ElementFlag1 = true;
    // The argument holds the ticked keys, one to a line. "ffff1" is also the start of "ffff12", so
    // a plain substring search would leave element 1 ticked; keys have to match as whole lines.
    ApplyTableColumns(form, QStringLiteral("ffff12") + kCrLf + QStringLiteral("ffff-2"));
    EXPECT_FALSE(one.ElementFlag1);
    EXPECT_TRUE(twelve.ElementFlag1);
    EXPECT_FALSE(form.FormFlag6);
    EXPECT_TRUE(form.FormFlag7);
    // An empty list means nothing is ticked. The call before left element 12 and FormFlag7 on, so
    // there is something to clear.
    ApplyTableColumns(form, QString());
    for (const ElementDef& e : form.Elements)
        EXPECT_FALSE(e.ElementFlag1) << e.Name.toStdString();
    EXPECT_FALSE(form.FormFlag6);
    EXPECT_FALSE(form.FormFlag7);
}

TEST_F(FieldListTest, ChoosingAFieldAnswersItsId)
{
    const int32_t id = Element("Notes").ID;
    // OK is clicked without touching the list, so the answer shows that the row of the ID passed
    // in is already selected when the window opens.
    uitest::Later([] {
        SelectFieldForm& f = ui::Default<SelectFieldForm>();
        uitest::Pump();
        EXPECT_EQ(f.Caption(), GetText(1090, 0));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(BuildFieldList(Form().ID, id, QString(), QString(), QStringLiteral("simple"), -1), id);
    uitest::Later([] {
        SelectFieldForm& f = ui::Default<SelectFieldForm>();
        uitest::Pump();
        // SelectRow takes a row index, not a place on screen, so the last position is translated
        // by IndexAt first.
        f.lv2.SelectRow(f.lv2.IndexAt(f.lv2.PositionCount() - 1));
        uitest::Click(f.OkButt);
    });
    // The last entry of the import kind is "None".
    Element("Notes").ElementFlag2 = true;
    EXPECT_EQ(BuildFieldList(Form().ID, id, QString(), QString(), QStringLiteral("import"), -1), 0);
    // Cancel answers the ID that was passed in, so a caller can store the result without asking
    // how the window was closed.
    uitest::Later([] { uitest::Click(ui::Default<SelectFieldForm>().CancelButt); });
    EXPECT_EQ(BuildFieldList(Form().ID, id, QStringLiteral("Fields"), QString(), QString(), -1), id);
}

TEST_F(FieldListTest, NothingToOfferIsSaidAndMarked)
{
    struct Case {
        const char* kind;
        int item;
    } cases[] = {{"mr", 1}, {"onlyrel", 2}, {"combo", 0}};
    // Turning these kinds into labels leaves "mr", "onlyrel" and "combo" without a single row to
    // offer.
    for (int16_t kind : {int16_t(9), int16_t(3), int16_t(4)}) {
        for (ElementDef& e : Form().Elements)
            if (e.Kind == kind)
                e.Kind = 1;
    }
    for (const Case& c : cases) {
        shown_.clear();
        // No callback is queued here, because the call has to answer without opening the window:
        // it returns the 77 it was given, shows one message and leaves "2" as the cancel mark.
        EXPECT_EQ(BuildFieldList(Form().ID, 77, QString(), QString(), QString::fromLatin1(c.kind), -1), 77);
        ASSERT_EQ(shown_.size(), 1u) << c.kind;
        EXPECT_EQ(shown_[0].Text, GetText(508, c.item)) << c.kind;
        EXPECT_EQ(ChooserCancelMark(), QStringLiteral("2"));
    }
}

TEST_F(FieldListTest, TheTableKindWritesTheTicksBackUnlessCancelled)
{
    const int32_t born = Element("Born").ID;
    Element("Born").ElementFlag1 = true;
    uitest::Later([] { uitest::Click(ui::Default<SelectFieldForm>().CancelButt); });
    EXPECT_EQ(BuildFieldList(Form().ID, 0, QString(), QString(), QStringLiteral("table"), -1), 0);
    EXPECT_TRUE(Element("Born").ElementFlag1);
    uitest::Later([] {
        SelectFieldForm& f = ui::Default<SelectFieldForm>();
        uitest::Pump();
        // Untick everything that is ticked.
        for (int p = 0; p < f.ListGrid.PositionCount(); ++p) {
            // Column 0 holds the tick as a number, while the click that changes it goes to column
            // 1 of the same row.
            if (f.ListGrid.CellValue(f.ListGrid.IndexAt(p), 0).toInt() == 1)
                uitest::ClickCell(f.ListGrid, p, 1);
        }
        uitest::Click(f.OkButt);
    });
    // The table kind has no single field to answer, so it gives 0 even though Born's ID was passed
    // in. Its result is in the flags, which are written on OK.
    EXPECT_EQ(BuildFieldList(Form().ID, born, QString(), QString(), QStringLiteral("table"), -1), 0);
    for (const ElementDef& e : Form().Elements)
        EXPECT_FALSE(e.ElementFlag1) << e.Name.toStdString();
    EXPECT_FALSE(Form().FormFlag6);
    EXPECT_FALSE(Form().FormFlag7);
}

}  // namespace
