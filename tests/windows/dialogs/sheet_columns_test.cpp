// The column chooser of a table sheet and the form chooser, on a database made by the engine:
// which entries the check list offers and in what state, what the ticks write back, what a
// cancel keeps; and which form the form chooser answers.
#include "session/database_fixture.h"

#include "common/param_string.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/sheet_columns.h"
#include "windows/dialogs/unload_windows.h"
#include "platform/uitest/ui_driver.h"

namespace {

// Stands in front of the state digit in a list name: 0 is unticked, 1 ticked and 2 a locked
// column. An unticked field Secret is thus this character followed by "0Secret".
const QChar kMark(8);

// Gives each test a new database whose first form has exactly four elements, the last marked as a
// system element, plus helpers that write a sheet's column settings and read them back.
class SheetColumns : public DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        NewDatabase();
        FormDef& form = Form();
        form.ElementCount = 0;
        form.Elements.clear();
        int32_t f = 0;
        for (const char* name : {"Name", "Born", "Secret", "Hidden"}) {
            // The elements were cleared above, so this call has to create the entry before the
            // next line names it. The count goes up last because it is the index for both.
            InitFormFields(f, form.ElementCount, 2);
            form.Elements[static_cast<size_t>(form.ElementCount)].Name = QString::fromLatin1(name);
            ++form.ElementCount;
        }
        Element("Hidden").IsSystem = true;
    }
    void TearDown() override
    {
        // The chooser is a default instance that still exists after its call returns, so it is
        // unloaded before the next test.
        UnloadAllWindows();
        DatabaseTest::TearDown();
    }
    static FormDef& Form() { return Model().Forms[0]; }
    // Throws when no element has the name, so a misspelt name fails the test instead of yielding a
    // reference to nothing.
    static ElementDef& Element(const char* name)
    {
        for (ElementDef& e : Form().Elements)
            if (e.Name == QLatin1String(name))
                return e;
        throw std::runtime_error(name);
    }
    // A sheet of the form with the columns in order.
    static QString Sheet(std::initializer_list<int32_t> columns)
    {
        QString s;
        SetPar(s, QStringLiteral("ts_form_id"), QString::number(Form().ID));
        // Columns are numbered from 0 and the total is written last: {5, -25} gives ts_col_id0 =
        // 5, ts_col_id1 = -25 and ts_col_n = 2.
        int k = 0;
        for (int32_t id : columns)
            SetPar(s, QStringLiteral("ts_col_id") + QString::number(k++), QString::number(id));
        SetPar(s, QStringLiteral("ts_col_n"), QString::number(k));
        return s;
    }
    // Only the first count entries are the offered ones, which is why the tests cut keys with
    // mid(0, count) before searching them.
    struct Lists {
        QStringList keys, names, icons;
        int count = 0;
    };
    static Lists Build(const QString& sheet, bool showLocked)
    {
        Lists l;
        BuildSheetColumnLists(sheet, l.keys, l.names, l.icons, l.count, showLocked);
        return l;
    }
    static QString Key(int32_t id) { return QStringLiteral("ffff") + QString::number(id); }
    static QStringList Columns(const QString& sheet)
    {
        QStringList ids;
        for (int k = 0; k < GetParLong(sheet, QStringLiteral("ts_col_n")); ++k)
            ids << GetPar(sheet, QStringLiteral("ts_col_id") + QString::number(k));
        return ids;
    }
};

TEST_F(SheetColumns, TheSheetsColumnsComeFirstInTheirOrder)
{
    const int32_t name = Element("Name").ID;
    const int32_t born = Element("Born").ID;
    // Born before Name is the reverse of the form's own order, so the check can tell the sheet's
    // order from the form's.
    const Lists l = Build(Sheet({born, -25, name}), false);
    // The loop below indexes the first three entries, so a shorter list has to stop the test here.
    ASSERT_GE(l.count, 3);
    EXPECT_EQ(l.keys.mid(0, 3), QStringList({Key(born), Key(-25), Key(name)}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l.names[i].left(2), QString(kMark) + QLatin1Char('1')) << i;
        EXPECT_EQ(l.icons[i], "dbnext");
    }
    // -2 is offered although "*-25*" holds its digits; -25 only once.
    EXPECT_TRUE(l.keys.mid(0, l.count).contains(Key(-2)));
    EXPECT_EQ(l.keys.mid(0, l.count).count(Key(-25)), 1);
    EXPECT_EQ(l.names[l.keys.indexOf(Key(-2))].left(2), QString(kMark) + QLatin1Char('0'));
    // The other field follows, unticked; the system element never shows.
    EXPECT_EQ(l.names[l.keys.indexOf(Key(Element("Secret").ID))], QString(kMark) + QStringLiteral("0Secret"));
    EXPECT_FALSE(l.keys.mid(0, l.count).contains(Key(Element("Hidden").ID)));
    // Not even when the sheet lists it.
    const Lists withSystem = Build(Sheet({Element("Hidden").ID, name}), false);
    EXPECT_EQ(withSystem.keys.front(), Key(name));
    EXPECT_FALSE(withSystem.keys.mid(0, withSystem.count).contains(Key(Element("Hidden").ID)));
}

TEST_F(SheetColumns, LockedColumnsStayAndLockedFieldsAreOfferedOnlyWhenAsked)
{
    const int32_t name = Element("Name").ID;
    const int32_t secret = Element("Secret").ID;
    QString sheet = Sheet({name});
    // Locks are stored under the field's ID, not its column position. Name is locked and in the
    // sheet, so it stays with state 2; Secret is locked but not a column, so it appears only when
    // locked fields are asked for.
    SetPar(sheet, QStringLiteral("ts_col_lock") + QString::number(name), QStringLiteral("1"));
    SetPar(sheet, QStringLiteral("ts_col_lock") + QString::number(secret), QStringLiteral("1"));
    const Lists l = Build(sheet, false);
    EXPECT_EQ(l.names.front().left(2), QString(kMark) + QLatin1Char('2'));
    EXPECT_FALSE(l.keys.mid(0, l.count).contains(Key(secret)));
    const Lists all = Build(sheet, true);
    EXPECT_TRUE(all.keys.mid(0, all.count).contains(Key(secret)));
}

TEST_F(SheetColumns, TheTicksInTheirOrderBecomeTheColumns)
{
    const int32_t name = Element("Name").ID;
    const int32_t born = Element("Born").ID;
    const int32_t secret = Element("Secret").ID;
    // The user ticks Secret as well and sorts the list: the chooser answers another order.
    uitest::Later([] {
        SelectFieldForm& f = ui::Default<SelectFieldForm>();
        uitest::Pump();
        // Looks for the field by the text in cell 2 and clicks cell 1 of the same position to tick
        // it.
        for (int p = 0; p < f.ListGrid.PositionCount(); ++p)
            if (uitest::CellText(f.ListGrid, p, 2) == QLatin1String("Secret"))
                uitest::ClickCell(f.ListGrid, p, 1);
        uitest::Click(f.SortCheck);
        uitest::Click(f.OkButt);
    });
    // Starts with the opposite of the expected value, so the check proves that the call wrote it.
    // The cancel test does the same with false.
    bool cancelled = true;
    const QString chosen = ChooseSheetColumns(Sheet({name, born}), cancelled);
    EXPECT_FALSE(cancelled);
    // The sheet came in as Name, Born; after the sort the ticked fields are read from top to
    // bottom as Born, Name, Secret.
    EXPECT_EQ(Columns(chosen),
              QStringList({QString::number(born), QString::number(name), QString::number(secret)}));
    // Each column got a width.
    EXPECT_GT(GetParLong(chosen, QStringLiteral("ts_col_width") + QString::number(secret)), 0);
    EXPECT_EQ(ui::Default<SelectFieldForm>().Caption(), GetText(850, 1));
}

TEST_F(SheetColumns, ACancelKeepsTheColumnsButDropsThoseOfMissingFields)
{
    const int32_t name = Element("Name").ID;
    uitest::Later([] { uitest::Click(ui::Default<SelectFieldForm>().CancelButt); });
    bool cancelled = false;
    // No field has the ID 999, so that column goes even on a cancel. -25 is not an element of the
    // form either, but it is a column of its own kind and stays.
    const QString chosen = ChooseSheetColumns(Sheet({name, 999, -25}), cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Columns(chosen), QStringList({QString::number(name), "-25"}));
}

TEST_F(SheetColumns, TheFormChooserAnswersAFormOrTheCurrentOne)
{
    // One form: no window, no cancel mark.
    SetChooserCancelMark(QStringLiteral("1"));
    // The mark was set to "1" just before, so finding it empty afterwards shows that the call
    // clears it even when no window opens.
    EXPECT_EQ(ChooseForm(0, QString(), QString()), Form().ID);
    EXPECT_EQ(ChooserCancelMark(), QString());
    // Hidden forms are not counted.
    int32_t second = 1;
    CreateDefaultForms(second);
    ++Model().DatabaseNow.FormCount;
    Model().Forms[1].Hidden = 1;
    // No click is queued: with the second form hidden only one is left to choose, and the answer
    // must come without a window.
    EXPECT_EQ(ChooseForm(0, QString(), QString()), Form().ID);
    Model().Forms[1].Hidden = 0;
    Model().Forms[1].Name = QStringLiteral("Orders");
    const int32_t orders = Model().Forms[1].ID;
    uitest::Later([] {
        SelectFieldForm& f = ui::Default<SelectFieldForm>();
        uitest::Pump();
        // Takes the last position shown, where Orders is expected; IndexAt turns that position
        // into the row index that SelectRow needs.
        f.lv2.SelectRow(f.lv2.IndexAt(f.lv2.PositionCount() - 1));
        uitest::Click(f.OkButt);
    });
    EXPECT_EQ(ChooseFormOrCancel(Form().ID, QString(), QStringLiteral("Which?")), orders);
    EXPECT_EQ(ui::Default<SelectFieldForm>().Caption(), GetText(1090, 1));
    // The two functions differ only in what a cancel gives here: ChooseForm falls back to the form
    // passed in, while ChooseFormOrCancel answers -1.
    uitest::Later([] { uitest::Click(ui::Default<SelectFieldForm>().CancelButt); });
    EXPECT_EQ(ChooseForm(Form().ID, QString(), QString()), Form().ID);
    uitest::Later([] { uitest::Click(ui::Default<SelectFieldForm>().CancelButt); });
    EXPECT_EQ(ChooseFormOrCancel(Form().ID, QString(), QString()), -1);
}

}  // namespace
