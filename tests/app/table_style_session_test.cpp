// A user sets a folder's table style through the Folder menu: a column hidden, another moved
// to the front, a back colour, row height and header font, OK; the main window's grid shows
// it and so does the file after a restart. Cancel after changes, a new style cancelled and
// deleting the folder's own style leave what the user expects.
#include "user_session.h"

#include "common/param_string.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "common/list_keys.h"
#include "engine/model/model_types.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "windows/grids/ts_form.h"
#include "windows/mainwin/main_form.h"
#include "startup/font_settings.h"
#include "startup/message_box.h"

namespace {

class TableStyleSession : public UserSession {
protected:
    QString FolderStyle()
    {
        const ModelState& m = Model();
        const int32_t slot = FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
        return slot >= 0 ? m.DatabaseNow.TableStyles[static_cast<size_t>(slot)] : QString();
    }
    static int RowOf(TsForm& f, int32_t id)
    {
        for (int index = 1; index <= f.ts_Cols.RowCount(); ++index)
            if (KeyToId(f.ts_Cols.CellValue(index, 2).toString()) == id)
                return index;
        return 0;
    }
};

TEST_F(TableStyleSession, TheFolderAppearanceIsEditedAndKept)
{
    // A club whose members have a phone number.
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    const int32_t nameField = Model().Forms[0].Elements[0].ID;
    const int32_t phone = AddTextField(QStringLiteral("Phone"), 0);
    AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), Model().Forms[0].ID,
               {{{nameField, QStringLiteral("Ann")}, {phone, QStringLiteral("555")}},
                {{nameField, QStringLiteral("Bob")}, {phone, QStringLiteral("556")}}});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    QString before = FolderStyle();
    ASSERT_FALSE(before.isEmpty());
    const QStringList columnsBefore = GridColumns();
    ASSERT_GE(columnsBefore.size(), 2) << columnsBefore.join(',').toStdString();
    FontSettings().ColourDialog = [](uint32_t& colour) {
        colour = 0x00FFFF;
        return true;
    };
    FontSettings().FontDialog = [](FontDef& font) {
        font.Name = QStringLiteral("Serif");
        font.Bold = true;
        return true;
    };
    ASSERT_TRUE(columnsBefore.contains(QString::number(phone)));
    const int32_t hidden = columnsBefore.first().toInt();

    // Cancel after changes changes nothing.
    bool cancelShown = false;
    WhenShown(QStringLiteral("tsForm"), [&](ui::Window& w) {
        cancelShown = true;
        auto& f = static_cast<TsForm&>(w);
        uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, hidden)), 1);
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuTS_Conf(4));
    ASSERT_TRUE(WaitFor([&] { return cancelShown && !TableStyleForm().Visible(); }));
    uitest::Pump();
    // A cancel hands the style back; only its mark of a style never edited goes.
    SetPar(before, QStringLiteral("ts_new"), QString());
    EXPECT_EQ(FolderStyle(), before);
    EXPECT_EQ(GridColumns(), columnsBefore);

    bool shown = false;
    WhenShown(QStringLiteral("tsForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<TsForm&>(w);
        uitest::Capture(f, QStringLiteral("ts_editor_columns"));
        uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, hidden)), 1);
        uitest::ClickCell(f.ts_Cols, f.ts_Cols.PositionOfIndex(RowOf(f, phone)), 2);
        while (f.TS_Grid.ColumnPosition(f.TS_Grid.ColumnNumber(QString::number(phone))) >
               kFirstStyleColumn - 1)
            uitest::Click(f.tsMoveButt0);
        uitest::Click(f.TS_ColCol0);
        f.MainTab.SetSelectedItem(f.MainTab.IndexOf(QStringLiteral("ts_rows")));
        uitest::ChooseItem(f.TS_RowHeightCombo, 2);
        uitest::Capture(f, QStringLiteral("ts_editor_rows"));
        f.MainTab.SetSelectedItem(f.MainTab.IndexOf(QStringLiteral("ts_header")));
        uitest::Click(f.TS_Butt2);
        uitest::Capture(f, QStringLiteral("ts_editor_header"));
        f.MainTab.SetSelectedItem(f.MainTab.IndexOf(QStringLiteral("ts_back")));
        uitest::Capture(f, QStringLiteral("ts_editor_back"));
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuTS_Conf(4));
    ASSERT_TRUE(WaitFor([&] { return shown && !TableStyleForm().Visible(); }));
    uitest::Pump();
    QStringList expected = columnsBefore;
    expected.removeAll(QString::number(hidden));
    expected.removeAll(QString::number(phone));
    expected.prepend(QString::number(phone));
    EXPECT_EQ(GridColumns(), expected);
    const QString after = FolderStyle();
    EXPECT_EQ(GetPar(after, ColumnKey("ts_col_colb", phone)), QString::number(0x00FFFF));
    EXPECT_EQ(GetPar(after, "ts_row_height"), "2");
    EXPECT_TRUE(GetPar(after, "ts_header_font").contains(QLatin1String("Serif")));
    Look(QStringLiteral("ts_editor_main_after"));

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    EXPECT_EQ(GridColumns(), expected);
    EXPECT_EQ(GetPar(FolderStyle(), ColumnKey("ts_col_colb", phone)), QString::number(0x00FFFF));

    // A new style from the menu, cancelled, leaves the count as it was.
    const int16_t count = Model().DatabaseNow.TableStyleCount;
    ASSERT_TRUE(NewTableStyleFromMenu(QStringLiteral("Short list"), QStringLiteral("CancelButt")));
    EXPECT_EQ(Model().DatabaseNow.TableStyleCount, count);

    // Deleting the folder's own style: the folder goes back to the standard style.
    const int32_t own = Model().RootNow.TableStyleID;
    ASSERT_NE(own, 1001);
    answers = {kMsgYes};
    bool deleteShown = false;
    WhenShown(QStringLiteral("tsForm"), [&](ui::Window& w) {
        deleteShown = true;
        auto& f = static_cast<TsForm&>(w);
        EXPECT_TRUE(f.tsBuffButt3.Enabled());
        uitest::Click(f.tsBuffButt3);
        if (f.Visible())
            uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuTS_Conf(4));
    ASSERT_TRUE(WaitFor([&] { return deleteShown && !TableStyleForm().Visible(); }));
    uitest::Pump();
    EXPECT_EQ(Model().RootNow.TableStyleID, 1001);
    EXPECT_EQ(FindTableStyleById(Model().DatabaseNow.TableStyles, own), -1);
}

}  // namespace
