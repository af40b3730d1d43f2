// What the lower layers ask of the main window, as a user meets it: scripts acting on the
// records selected in the lists, the views following a script once it ends, the lists' icons,
// combo cells and header font, the folder head's icon, the sheet bar following a field,
// password columns that stay masked, and the result list staying on a refused record.
#include "user_session.h"

#include "actions/action_context.h"
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "grids/table_styles.h"
#include "windows/mainwin/button_bar_layout.h"
#include "windows/mainwin/user_button_bars.h"
#include "windows/render/root_view.h"
#include "windows/render/sheet_tabs.h"
#include "startup/date_time_text.h"
#include "startup/font_settings.h"
#include "startup/text_table.h"
#include "support/action_text.h"
#include "support/saved_query.h"

namespace {

class MainWindowViews : public UserSession {
protected:
    // "Members": five records under the folder "Members", a second folder "Others", and the
    // saved query "Everyone" that lists all of them.
    QString MakeMembers(const std::function<void()>& moreFields = {})
    {
        const QString path = CreateDatabase();
        joinedField = AddTextField(QStringLiteral("Joined"), 3);
        if (moreFields)
            moreFields();
        const FormDef& form = Model().Forms[0];
        nameField = form.Elements[0].ID;
        name = form.Elements[0].Name;
        const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
        AddFolder(kTopRootID, QStringLiteral("Others"));
        std::vector<FieldValues> rows;
        for (const char* n : {"Ann", "Bob", "Cy", "Dora", "Eve"})
            rows.push_back(
                {{nameField, QString::fromLatin1(n)}, {joinedField, QStringLiteral("2010-02-20")}});
        AddRecords(members, form.ID, rows);
        AddEveryoneQuery(501, form.ID, members, joinedField, {nameField, joinedField});
        CloseMadeDatabase();
        return path;
    }

    static void RunButtonScript(const ScriptLines& lines)
    {
        ClickOwnButton(QStringLiteral("Run"), ScriptAct(lines));
        uitest::Pump();
    }

    // The Reports menu runs the saved query into the report list.
    static bool RunEveryone()
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Caption() == QLatin1String("Everyone") && w.mnuRep2(i).Visible()) {
                uitest::Click(w.mnuRep2(i));
                return WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 5; });
            }
        return false;
    }

    // The table style of the folder shown, changed and shown again through the other folder.
    static void ChangeFolderStyle(const std::function<void(QString& style)>& change, const QString& folder)
    {
        std::vector<QString>& styles = Model().DatabaseNow.TableStyles;
        GetRootTableStyle(Model().RootNow);
        int32_t slot = FindTableStyleById(styles, Model().RootNow.TableStyleID);
        // Without a style of its own the folder shows the list's first.
        if (slot < 0 && !styles.empty())
            slot = 0;
        ASSERT_GE(slot, 0);
        change(styles[static_cast<size_t>(slot)]);
        ASSERT_TRUE(ClickFolder(QStringLiteral("Others")));
        ASSERT_TRUE(ClickFolder(folder));
    }
    static void AddStyleColumn(QString& style, int32_t field)
    {
        const int32_t n = GetParLong(style, QStringLiteral("ts_col_n"));
        SetPar(style, QStringLiteral("ts_col_id") + QString::number(n), QString::number(field));
        SetPar(style, QStringLiteral("ts_col_width") + QString::number(field), QStringLiteral("1500"));
        SetPar(style, QStringLiteral("ts_col_n"), QString::number(n + 1));
    }

    int32_t nameField = 0;
    int32_t joinedField = 0;
    QString name;
};

// A script's record source "the selected records" names the rows the user chose, in the list
// that last had the focus: the record list, or the report list that a query filled.
TEST_F(MainWindowViews, AScriptOnTheSelectedRecordsActsOnThoseTheUserChose)
{
    struct Case {
        const char* source;
        bool inReportList;
    };
    const Case cases[] = {{"0", false}, {"3", false}, {"4", true}, {"6", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ResetAll();
        messages.clear();
        ASSERT_TRUE(Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")));
        MainForm& w = MainWindow();
        ui::Grid* list = &w.MainGrid;
        if (c.inReportList) {
            ASSERT_TRUE(RunEveryone());
            list = &w.ReportList;
        }
        ASSERT_TRUE(ClickRowWith(*list, QStringLiteral("Bob")));
        const auto [position, column] = CellWith(*list, QStringLiteral("Dora"));
        ASSERT_GE(position, 0);
        uitest::ClickCell(*list, position, column, ui::vbLeftButton, kCtrl);
        uitest::Pump();
        RunButtonScript({Line(Act("delrec", {"del", c.source}))});
        EXPECT_FALSE(Listed(QStringLiteral("Bob"))) << Shown(ListRows());
        EXPECT_FALSE(Listed(QStringLiteral("Dora")));
        for (const char* kept : {"Ann", "Cy", "Eve"})
            EXPECT_TRUE(Listed(QString::fromLatin1(kept))) << kept;
        EXPECT_EQ(Model().RootNow.RecordCount, 3);
    }
}

// The list follows a script's change once, when the script ends: while the script waits for
// the user's answer the list still shows the record as it was.
TEST_F(MainWindowViews, TheListFollowsAScriptsChangesWhenTheScriptEnds)
{
    ASSERT_TRUE(Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")) &&
                ShowRecordOf(QStringLiteral("Ann"), name));
    QStringList duringScript;
    WhenShown(QStringLiteral("InputForm"), [&](ui::Window& w) {
        duringScript = ListRows();
        auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
        ASSERT_TRUE(ok);
        uitest::Click(*ok);
    });
    const QString ref = QStringLiteral("%1 %2").arg(nameField).arg(Model().Forms[0].ID);
    RunButtonScript(
        {Line(Act("textformula", {ref, "Annie"})), Line(Act("var_user", {"answer", "Go on?", "yes", ""}))});
    ASSERT_FALSE(duringScript.isEmpty()) << "the script asked";
    EXPECT_EQ(duringScript.filter(QStringLiteral("Annie")).size(), 0) << Shown(duringScript);
    EXPECT_EQ(duringScript.filter(QStringLiteral("Ann")).size(), 1) << Shown(duringScript);
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Annie")); })) << Shown(ListRows());
}

// Scripts read where the last form was laid out and the main window's handle as system values.
TEST_F(MainWindowViews, ScriptsReadTheMainWindowsSystemValues)
{
    ASSERT_TRUE(Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")) &&
                ShowRecordOf(QStringLiteral("Ann"), name));
    ActionContext context;
    EXPECT_EQ(GetSystemValue(&context, QStringLiteral("_main window")), QStringLiteral("1"));
    const QString handle = GetSystemValue(&context, QStringLiteral("_hwnd"));
    EXPECT_NE(handle.toLongLong(), 0);
    EXPECT_EQ(handle.toLongLong(), static_cast<long long>(MainWindow().Widget()->winId()));
}

// The record list's pointer column shows its arrow; the folder head shows the folder's icon.
TEST_F(MainWindowViews, TheListAndTheFolderHeadShowTheirIcons)
{
    ASSERT_TRUE(Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")) &&
                ShowRecordOf(QStringLiteral("Ann"), name));
    MainForm& w = MainWindow();
    const int pointer = w.MainGrid.ColumnNumber(QString::number(kPointerColumn));
    ASSERT_GT(pointer, 0);
    EXPECT_FALSE(w.MainGrid.Column(pointer).Picture.isNull());
    // The icon stands at the head's left, before the folder's name.
    const QImage head = w.RootInfPic.Image();
    ASSERT_FALSE(head.isNull());
    const QRgb back = head.pixel(2, head.height() / 2);
    int marked = 0;
    for (int x = 6; x < 22; ++x)
        for (int y = 3; y < 19 && y < head.height(); ++y)
            marked += head.pixel(x, y) != back ? 1 : 0;
    EXPECT_GT(marked, 10) << "no icon on the folder head";
    Look(QStringLiteral("session_main_icons"));
}

// A combo field's cell offers the field's items in the list and takes the one chosen; a styled
// header's font becomes the main window's measuring font, and its controls keep theirs.
TEST_F(MainWindowViews, ACombosCellOffersItsItemsAndTheHeaderFontIsTheMainFont)
{
    int32_t levelField = 0;
    const QString path = MakeMembers([&] {
        int32_t first = 0;
        FormDef& form = Model().Forms[first];
        const int16_t e = form.ElementCount;
        InitFormFields(first, e, 4);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = QStringLiteral("Level");
        el.Top = 600 + 500 * e;
        SetPar(el.Params, QStringLiteral("combo_type"), QStringLiteral("0"));
        SetPar(el.Params, QStringLiteral("liststr"), QStringLiteral("Gold\r\nSilver\r\nBronze"));
        ++form.ElementCount;
        levelField = el.ID;
    });
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    MainForm& w = MainWindow();
    const QFont windowFont = w.Widget()->font();
    FontDef header;
    header.Name = QStringLiteral("Header Face");
    header.Size = 14;
    ChangeFolderStyle(
        [&](QString& style) {
            SetPar(style, QStringLiteral("ts_edit_allow"), QStringLiteral("1"));
            SetPar(style, QStringLiteral("ts_header"), QStringLiteral("1"));
            SetPar(style, QStringLiteral("ts_header_font"), FontToText(header));
            if (!style.contains(QStringLiteral("ts_col_id")) ||
                w.MainGrid.ColumnNumber(QString::number(levelField)) <= 0)
                AddStyleColumn(style, levelField);
        },
        QStringLiteral("Members"));
    const int column = w.MainGrid.ColumnNumber(QString::number(levelField));
    ASSERT_GT(column, 0);
    EXPECT_EQ(w.MainGrid.Column(column).ListTexts, QStringList({"Bronze", "Gold", "Silver"}));
    const int row = RowWith(w.MainGrid, QStringLiteral("Cy"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(uitest::ChooseInCell(w.MainGrid, row, column, 1));
    EXPECT_TRUE(WaitFor([&] { return uitest::CellText(w.MainGrid, row, column) == QLatin1String("Gold"); }));
    EXPECT_EQ(w.Font().family(), QStringLiteral("Header Face"));
    EXPECT_EQ(w.Widget()->font(), windowFont) << "the window's controls keep their font";
}

// A password field's column shows marks, also while its cell is being edited.
TEST_F(MainWindowViews, APasswordColumnStaysMasked)
{
    int32_t secretField = 0;
    const QString path = MakeMembers([&] { secretField = AddTextField(QStringLiteral("Secret"), 1); });
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    MainForm& w = MainWindow();
    ChangeFolderStyle(
        [&](QString& style) {
            SetPar(style, QStringLiteral("ts_edit_allow"), QStringLiteral("1"));
            if (w.MainGrid.ColumnNumber(QString::number(secretField)) <= 0)
                AddStyleColumn(style, secretField);
        },
        QStringLiteral("Members"));
    const int column = w.MainGrid.ColumnNumber(QString::number(secretField));
    ASSERT_GT(column, 0);
    const int row = RowWith(w.MainGrid, QStringLiteral("Bob"));
    ASSERT_GE(row, 0);
    ASSERT_TRUE(uitest::TypeIntoCell(w.MainGrid, row, column, QStringLiteral("hunter2")));
    uitest::Pump();
    EXPECT_EQ(uitest::CellText(w.MainGrid, row, column), QStringLiteral("*******"));
    // The record keeps what was typed, not the marks, once the user moves on to another row.
    const int32_t bobID = GetRecordIdAtPosition(w.MainGrid, row);
    ASSERT_TRUE(ClickRowWith(w.MainGrid, QStringLiteral("Ann")));
    RecordData bob;
    neLoadZqRec(bobID, bob, true, false);
    EXPECT_EQ(zqGetData(bob, secretField), QStringLiteral("hunter2"));
    // The editor holds the password itself while it is open; the cell behind it stays masked.
    uitest::DblClickCell(w.MainGrid, row, column);
    EXPECT_FALSE(uitest::CellText(w.MainGrid, row, column).contains(QLatin1String("hunter")));
    EXPECT_FALSE(ListRows().join(QString()).contains(QLatin1String("hunter")));
}

// A date typed into a list cell is read as the same text typed into the record's date box:
// in the order the dates are shown in, 03/04/2011 being 3 April where the day comes first and
// 4 March where the month does.
TEST_F(MainWindowViews, ADateTypedIntoACellIsReadInTheOrderDatesAreShownIn)
{
    const QString path = MakeMembers();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")));
    MainForm& w = MainWindow();
    ChangeFolderStyle(
        [](QString& style) { SetPar(style, QStringLiteral("ts_edit_allow"), QStringLiteral("1")); },
        QStringLiteral("Members"));
    const int column = w.MainGrid.ColumnNumber(QString::number(joinedField));
    ASSERT_GT(column, 0);
    struct Case {
        const char* form;  // how the user's dates are written
        const char* inCell;
        const char* inBox;
        const char* stored;
        int32_t cellID = 0;
        int32_t boxID = 0;
    };
    Case cases[] = {
        {"dd/mm/yyyy", "Bob", "Cy", "2011-04-03"},
        {"m/d/yyyy", "Dora", "Eve", "2011-03-04"},
    };
    const QString typed = QStringLiteral("03/04/2011");
    for (Case& c : cases) {
        SCOPED_TRACE(c.form);
        SetShortDateForm(QString::fromLatin1(c.form));
        ASSERT_TRUE(ShowRecordOf(QString::fromLatin1(c.inBox), name));
        c.boxID = Model().RecordNow.ID;
        ASSERT_TRUE(TypeOver(QStringLiteral("Joined"), typed));
    }
    // The cells last: the edit of one row ends as the next begins, the last one with Quit.
    for (Case& c : cases) {
        SCOPED_TRACE(c.form);
        SetShortDateForm(QString::fromLatin1(c.form));
        const int row = RowWith(w.MainGrid, QString::fromLatin1(c.inCell));
        ASSERT_GE(row, 0);
        c.cellID = GetRecordIdAtPosition(w.MainGrid, row);
        ASSERT_TRUE(uitest::TypeIntoCell(w.MainGrid, row, column, typed));
        uitest::Pump();
    }

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        RecordData cell, box;
        neLoadZqRec(c.cellID, cell, true, false);
        neLoadZqRec(c.boxID, box, true, false);
        EXPECT_EQ(zqGetData(cell, joinedField).toStdString(), c.stored) << "typed into the cell";
        EXPECT_EQ(zqGetData(box, joinedField).toStdString(), c.stored) << "typed into the date box";
    }
}

// A sheet whose rule reads a field comes and goes on the sheet bar as the user edits the field.
TEST_F(MainWindowViews, TheSheetBarFollowsTheFieldASheetsRuleReads)
{
    const QString path = MakeMembers([] {
        FormDef& form = Model().Forms[0];
        form.Sheets = {SheetDef{901, QStringLiteral("Main"), QString()},
                       SheetDef{902, QStringLiteral("VIP"), QString()}};
        form.SheetCount = 2;
        ShowSheetOnlyWhen(form, 1, form.Elements[0].ID, QStringLiteral("VIP"));
    });
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Members")) &&
                ShowRecordOf(QStringLiteral("Ann"), name));
    auto vipShown = [] {
        const SheetTabLayout& tabs = SheetTabsOf(0);
        return tabs.Visible.size() == 2 && tabs.Visible[1];
    };
    ASSERT_EQ(SheetTabsOf(0).Visible.size(), 2u);
    EXPECT_FALSE(vipShown());
    ASSERT_TRUE(TypeOver(name, QStringLiteral("VIP")));
    EXPECT_TRUE(vipShown());
    ASSERT_TRUE(TypeOver(name, QStringLiteral("Ann")));
    EXPECT_FALSE(vipShown());
}

// A record whose unique field refuses it keeps the query's result list on its row for the keys
// that move that list, as for a click: the list's selection, which the record commands act on,
// stays on the record shown.
TEST_F(MainWindowViews, TheResultListStaysOnARefusedRecordForItsKeys)
{
    struct Case {
        const char* what;
        int key;  // 0: a click on Dora's row
    };
    const Case cases[] = {{"click", 0}, {"up", 38}, {"down", 40}, {"home", 36}, {"end", 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        messages.clear();
        ASSERT_TRUE(Start(MakeMembers()) && ClickFolder(QStringLiteral("Members")));
        MainForm& w = MainWindow();
        SetPar(Model().Forms[0].Elements[0].Params, QStringLiteral("sys_unique"), QStringLiteral("1"));
        ASSERT_TRUE(RunEveryone());
        ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Bob")));
        ASSERT_TRUE(WaitFor([&] { return FieldText(name) == QStringLiteral("Bob"); }));
        const int32_t bob = Model().RecordNow.ID;
        // Ann's name typed over Bob's, not left.
        ASSERT_TRUE(TypeOverStaying(name, QStringLiteral("Ann")));
        messages.clear();
        if (c.key == 0) {
            ASSERT_TRUE(ClickRowWith(w.ReportList, QStringLiteral("Dora")));
        } else {
            uitest::Focus(w.ReportList);
            uitest::PressKey(w.ReportList, c.key);
        }
        uitest::Pump();
        const QString refusal = GetText(5320, 0);
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const ShownMessage& m) { return m.Text.startsWith(refusal); }),
                  1);
        EXPECT_EQ(Model().RecordNow.ID, bob);
        EXPECT_EQ(GetGridCurrentRecordId(w.ReportList), bob);
        int32_t n = 0;
        std::vector<int32_t> selected;
        GetSelectedRecordIds(w.ReportList, n, selected, false);
        selected.resize(static_cast<size_t>(std::max(n, 0)));
        EXPECT_EQ(selected, std::vector<int32_t>{bob});
        EXPECT_EQ(FieldText(name), QStringLiteral("Ann"));
        Look(QStringLiteral("views_result_list_refused_") + QString::fromLatin1(c.what));
    }
}

}  // namespace
