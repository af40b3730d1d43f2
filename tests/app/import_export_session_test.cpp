// A user moves rows between outside files and the delivered demo database through File >
// Import and export: an SQLite file and a workbook into a folder (browse, table, record type,
// two columns tied by double-click, target folder, run), a folder into a CSV file, and a
// setup saved as a preset, loaded again and run without the window by its ID.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/im_ex.h"
#include "exchange/outside_db.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/exchange/im_form.h"
#include "windows/mainwin/main_form.h"

#include <QFile>

#include <algorithm>

#include <sqlite3.h>

#ifdef ZYM_TEST_HAS_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace {

class ImportExportSession : public UserSession {
protected:
    // The folder picker: the folder whose caption starts with the text, then OK.
    static void PickFolder(const QString& caption)
    {
        WhenShown(QStringLiteral("SelectRootForm"), [caption](ui::Window& w) {
            auto& picker = static_cast<SelectRootForm&>(w);
            bool found = false;
            for (ui::TreeNode* n : picker.RootList.Nodes())
                if (!found && n->Text().startsWith(caption)) {
                    uitest::ClickNode(picker.RootList, n->Key());
                    found = true;
                }
            EXPECT_TRUE(found) << caption.toStdString();
            uitest::Pump();
            uitest::Click(picker.OkButt);
        });
    }
    // The list chooser: the row that shows the text, then OK.
    static void PickRow(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, text)) << text.toStdString();
            uitest::Click(chooser.OkButt);
        });
    }

    QString MakeSqlite(const QString& name, const char* sql)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return path;
    }

    // The first record type of the demo, its first two text fields, and the first folder
    // under the top folder.
    void ReadDemo()
    {
        const FormDef& form = Model().Forms[0];
        formName = form.Name;
        for (const ElementDef& e : form.Elements)
            if (e.Kind == 2 && e.ID > 0 && fields.size() < 2)
                fields.push_back({e.ID, e.Name});
        ASSERT_EQ(fields.size(), 2u);
        RootData top;
        LoadRootEl(kTopRootID, top, 0, true);
        // The first folder, breadth first, that lists records of that type.
        std::vector<int32_t> queue(top.SubRootID.begin(), top.SubRootID.begin() + top.SubRootCount);
        for (size_t q = 0; q < queue.size() && folderID == 0; ++q) {
            RootData folder;
            LoadRootEl(queue[q], folder, 0, true);
            queue.insert(queue.end(), folder.SubRootID.begin(),
                         folder.SubRootID.begin() + folder.SubRootCount);
            if (folder.RecordCount == 0)
                continue;
            RecordData r;
            neLoadZqRec(folder.RecordIDs[0], r, true, true);
            if (r.FormID == form.ID) {
                folderID = folder.ID;
                folderName = folder.Name;
            }
        }
        ASSERT_GT(folderID, 0);
    }

    std::vector<QString> FieldTexts(int32_t folder, int32_t field) const
    {
        RootData root;
        LoadRootEl(folder, root, 0, true);
        std::vector<QString> texts;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            texts.push_back(GetFieldData(r, field));
        }
        return texts;
    }

    static QString GetFieldData(RecordData& r, int32_t field)
    {
        for (int32_t i = 0; i < r.FieldCount; ++i)
            if (r.FieldIDs[static_cast<size_t>(i)] == field)
                return r.Value(i);
        return QString();
    }

    // The first two columns tied to the two fields by double-click.
    void TieFirstTwoColumns(ImForm& f)
    {
        for (int column = 0; column < 2; ++column) {
            PickRow(fields[static_cast<size_t>(column)].second);
            const QString key = QStringLiteral("ffff") + QString::number(column);
            uitest::ClickNode(f.ImList, key);
            const QPointF at = uitest::NodePoint(f.ImList, key);
            uitest::DblClickAt(f.ImList, at.x(), at.y());
            uitest::Pump();
        }
    }

    // In the dialog: browse to the file, keep its first table and the demo's first record
    // type, tie the first two columns to the two fields by double-click, choose the folder.
    void SetUpImport(ImForm& f, const QString& file, const QString& look = QString())
    {
        {
            uitest::FileDialogAnswers files({file});
            uitest::Click(f.DBButt);
        }
        ASSERT_TRUE(f.Ready()) << f.ErrLab.Caption().toStdString();
        ASSERT_EQ(f.ImList.NodeCount(), 3);
        EXPECT_EQ(f.FormsCombo.Text(), formName);
        TieFirstTwoColumns(f);
        EXPECT_EQ(f.ImList.Node(QStringLiteral("ffff2"))->Text(),
                  QStringLiteral("extra  <->  ") + GetText(357, 4));
        PickFolder(folderName);
        uitest::Click(f.WhereButt);
        EXPECT_EQ(f.WhereButt.Tag(), QString::number(folderID));
        if (!look.isEmpty())
            uitest::Capture(f, look);
    }

    // File > Import and export: the file set up as above and run once, as many records made.
    void ImportFile(const QString& file, int32_t expected)
    {
        WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
            auto& f = static_cast<ImForm&>(w);
            SetUpImport(f, file);
            messages.clear();
            uitest::Click(f.ImExButt);
            EXPECT_EQ(f.ImportedCount, expected);
            messages.clear();
            uitest::Click(f.CancelButt);
        });
        uitest::Click((*MainWindow().mnuIm2)(1));
    }

    // The program started on a copy of the demo, which ReadDemo has read; the copy's path.
    QString StartOnDemo()
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        if (!Globals().NoDatabase)
            ReadDemo();
        return path;
    }

    // File > Export on every row of the folder's list, the file chosen by browsing; body sees
    // the dialog, which is then cancelled.
    void OnExportOf(const QString& file, const std::function<void(ImForm&)>& body)
    {
        ASSERT_TRUE(ClickFolder(folderName));
        uitest::Focus(MainWindow().MainGrid);
        uitest::PressGridKey(MainWindow().MainGrid, 'A', kCtrl);
        uitest::Pump();
        WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
            auto& f = static_cast<ImForm&>(w);
            {
                uitest::FileDialogAnswers chosen({file});
                uitest::Click(f.DBButt);
            }
            body(f);
            uitest::Click(f.CancelButt);
        });
        uitest::Click((*MainWindow().mnuEx2)(0));
    }

    // The first records of the folder take the texts into their first field.
    void PutFirstTexts(const QStringList& texts)
    {
        RootData root;
        LoadRootEl(folderID, root, 0, true);
        ASSERT_GE(root.RecordCount, texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            RecordData r;
            neLoadZqRec(root.RecordIDs[static_cast<size_t>(i)], r, true, true);
            PutFieldData(r, fields[0].first, texts[i], -2);
            r.Changed = true;
            ASSERT_TRUE(SaveRecEl(r, -1));
        }
    }

    // The first cell of every row of the outside table, as an import reads them.
    static std::vector<QString> FirstCells(const QString& file, const QString& name)
    {
        OutsideError error;
        auto db = OpenOutsideDatabase(file, &error);
        auto table = db ? db->OpenTable(name) : nullptr;
        EXPECT_TRUE(table) << error.Description.toStdString();
        std::vector<QString> cells;
        for (bool at = table && table->MoveFirst(); at && !table->Eof(); at = table->MoveNext())
            cells.push_back(table->Cell(0).value_or(QString()));
        return cells;
    }

    // File > Import and export on every row of the folder's list: into the file, its first
    // column tied to the first field, the dialog's picture taken as look, run; during looks at
    // the file while the dialog is open.
    void ExportInto(const QString& file, int32_t expected, const QString& look = QString(),
                    const std::function<void()>& during = {}, bool clear = false)
    {
        answers = {kMsgYes};  // a workbook is written anew
        OnExportOf(file, [&](ImForm& f) {
            EXPECT_FALSE(f.IsImport);
            ASSERT_TRUE(f.Ready()) << f.ErrLab.Caption().toStdString();
            PickRow(fields[0].second);
            uitest::ClickNode(f.ImList, QStringLiteral("ffff0"));
            const QPointF at = uitest::NodePoint(f.ImList, QStringLiteral("ffff0"));
            uitest::DblClickAt(f.ImList, at.x(), at.y());
            uitest::Pump();
            if (clear)
                uitest::Click(f.ClearCheck);
            if (!look.isEmpty())
                uitest::Capture(f, look);
            messages.clear();
            uitest::Click(f.ImExButt);
            EXPECT_EQ(f.ExportedCount, expected)
                << (messages.empty() ? std::string() : messages[0].Text.toStdString());
            if (during)
                during();
        });
    }

    QString formName;
    std::vector<std::pair<int32_t, QString>> fields;
    int32_t folderID = 0;
    QString folderName;
};

TEST_F(ImportExportSession, AnSqliteTableBecomesRecordsThatAreInTheFileAfterARestart)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    const QString file = MakeSqlite(QStringLiteral("guests.sqlite"),
                                    "CREATE TABLE guests (name TEXT, town TEXT, extra TEXT);"
                                    "INSERT INTO guests VALUES ('Imported Ann', 'Leeds', 'x');"
                                    "INSERT INTO guests VALUES ('Imported Bob', 'York', 'y');");
    bool shown = false;
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        shown = true;
        EXPECT_TRUE(f.IsImport);
        uitest::Capture(f, QStringLiteral("im_form_import_empty"));
        SetUpImport(f, file, QStringLiteral("im_form_import_mapped"));
        // The advanced page.
        f.MainTab.SetSelectedItem(2);
        uitest::Pump();
        EXPECT_TRUE(f.AdvFrame.Visible());
        EXPECT_FALSE(f.ScriptCheck.Visible());
        uitest::Capture(f, QStringLiteral("im_form_advanced"));
        f.MainTab.SetSelectedItem(1);
        messages.clear();
        uitest::Click(f.ImExButt);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Text, GetText(342, 1));
        EXPECT_EQ(f.ImportedCount, 2);
        messages.clear();
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(messages.empty());
    // The folder picker reports each node it meets twice while it expands the path to the
    // current folder; that is its own trouble, not the import's.
    for (const QString& line : Troubles().split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QLatin1String("select root form"))) << line.toStdString();

    ASSERT_TRUE(QuitAndStartAgain(path));
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    const std::vector<QString> towns = FieldTexts(folderID, fields[1].first);
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], QStringLiteral("Imported Ann"));
    EXPECT_EQ(towns[before + 1], QStringLiteral("York"));
}

TEST_F(ImportExportSession, APresetIsSavedLoadedDeletedAndRunWithoutTheWindow)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const QString file = MakeSqlite(QStringLiteral("guests.sqlite"),
                                    "CREATE TABLE guests (name TEXT, town TEXT, extra TEXT);"
                                    "INSERT INTO guests VALUES ('Preset Ann', 'Leeds', 'x');");
    // The same file under a name that differs in letter case only.
    const QString other = dir.filePath(QStringLiteral("GUESTS.sqlite"));
    ASSERT_TRUE(QFile::copy(file, other));
    const QString third = dir.filePath(QStringLiteral("third.sqlite"));
    ASSERT_TRUE(QFile::copy(file, third));
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        SetUpImport(f, file);
        // Save: its name asked with the file and record type offered.
        AnswerInput(QStringLiteral("Guests in"));
        {
            uitest::PopupAnswers popups({{QStringLiteral("mnupSave"), -1}});
            uitest::Click(f.psetButt);
        }
        ASSERT_EQ(Model().DatabaseNow.ImExCount, 1);
        EXPECT_EQ(messages.back().Text, GetText(353, 2));
        messages.clear();
        // The presets menu as the user sees it.
        ui::SetPopupChooser([](ui::Menu& menu, const QPoint& at) -> ui::Menu* {
            menu.SubMenu()->popup(at);
            uitest::Pump();
            uitest::CaptureTo(menu.SubMenu(),
                              QStringLiteral(ZYM_TEST_OUTPUT_DIR "/im_form_presets_menu.png"));
            menu.SubMenu()->hide();
            return nullptr;
        });
        uitest::Click(f.psetButt);
        ui::SetPopupChooser({});
        // Another file is open; loading asks whether to keep it: Cancel loads nothing, Yes keeps
        // it, No opens the preset's file.
        {
            uitest::FileDialogAnswers files({third});
            uitest::Click(f.DBButt);
        }
        const std::pair<int32_t, QString> answersAndFile[] = {{kMsgCancel, QStringLiteral("third.sqlite")},
                                                              {kMsgYes, QStringLiteral("third.sqlite")},
                                                              {kMsgNo, QStringLiteral("guests.sqlite")}};
        for (const auto& [answer, shownFile] : answersAndFile) {
            PickRow(QStringLiteral("Guests in"));
            answers = {answer};
            uitest::PopupAnswers popups({{QStringLiteral("mnupLoad"), -1}});
            uitest::Click(f.psetButt);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back().Text, ReplaceStar(GetText(356, 0), third)) << answer;
            EXPECT_EQ(f.DBText.Text(), shownFile) << answer;
            messages.clear();
        }
        // The map came back with the preset.
        EXPECT_EQ(f.FieldMap[0], fields[0].first);
        EXPECT_EQ(f.FieldMap[1], fields[1].first);
        // The same file in other letters opens without the question.
        {
            uitest::FileDialogAnswers files({other});
            uitest::Click(f.DBButt);
        }
        PickRow(QStringLiteral("Guests in"));
        {
            uitest::PopupAnswers popups({{QStringLiteral("mnupLoad"), -1}});
            uitest::Click(f.psetButt);
        }
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(f.DBText.Text(), QStringLiteral("guests.sqlite"));
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));

    // A script's run by the preset's ID repeats the import without the window.
    const int32_t id = Model().DatabaseNow.NextImExID;
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    messages.clear();
    EXPECT_EQ(RunImportExportDialog(true, QString(), id, false), 1);
    EXPECT_EQ(FieldTexts(folderID, fields[0].first).size(), before + 1);

    // Delete: the preset ticked in the chooser goes.
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            ASSERT_EQ(chooser.ListGrid.PositionCount() - chooser.ListGrid.HeaderRows(), 1);
            uitest::ClickCell(chooser.ListGrid, chooser.ListGrid.HeaderRows(), 1);
            uitest::Pump();
            uitest::Click(chooser.OkButt);
        });
        {
            uitest::PopupAnswers popups({{QStringLiteral("mnuPDel"), -1}});
            uitest::Click(f.psetButt);
        }
        EXPECT_EQ(Model().DatabaseNow.ImExCount, 0);
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));
}

TEST_F(ImportExportSession, AFolderGoesIntoACsvFileThatTheTestReads)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,town,extra\n");
    }
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ASSERT_FALSE(names.empty());
    // The records to export: the rows the user selected in the folder's list.
    ExportInto(csv, static_cast<int32_t>(names.size()), QStringLiteral("im_form_export"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<int>(names.size()) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("name,town,extra"));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(lines.contains(names[i] + QStringLiteral(",,"))) << names[i].toStdString();
}

// A column name that holds a line break is quoted over two lines; told to clear the file, the
// export keeps that line of names whole and writes only the folder's rows after it.
TEST_F(ImportExportSession, ACsvFileClearedKeepsAColumnNameOfTwoLines)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const QString csv = dir.filePath(QStringLiteral("guests.csv"));
    const QByteArray header("\"first\r\nname\",town,extra\r\n");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header + "From last year,Leeds,x\r\n");
    }
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ASSERT_FALSE(names.empty());
    ExportInto(csv, static_cast<int32_t>(names.size()), QString(), {}, true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(342, 1));
    messages.clear();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith(header));
    f.close();
    OutsideError error;
    auto db = OpenOutsideDatabase(csv, &error);
    auto table = db ? db->OpenTable(QStringLiteral("guests")) : nullptr;
    ASSERT_TRUE(table) << error.Description.toStdString();
    ASSERT_EQ(table->Columns().size(), 3u);
    EXPECT_EQ(table->Columns()[0].Name, QStringLiteral("first\r\nname"));
    EXPECT_EQ(table->Columns()[2].Name, QStringLiteral("extra"));
    table.reset();
    db.reset();
    std::vector<QString> cells = FirstCells(csv, QStringLiteral("guests"));
    std::vector<QString> expected = names;
    std::sort(cells.begin(), cells.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cells, expected);
}

TEST_F(ImportExportSession, ANameACsvFileInTheAnsiCodePageCannotHoldIsSaidAfterTheExport)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    // The file was saved by a program that writes the ANSI code page.
    const QString csv = dir.filePath(QStringLiteral("ansi.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name\nM\xFCller\n");
    }
    // A Greek name, which that code page has no letters for.
    PutFirstTexts({QStringLiteral("\u0395\u03bb\u03ad\u03bd\u03b7")});
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ExportInto(csv, static_cast<int32_t>(names.size()));
    EXPECT_EQ(FirstCells(csv, QStringLiteral("ansi")).size(), names.size() + 1);
    EXPECT_EQ(Troubles(), QStringLiteral("warning: ") + ReplaceStar(GetText(7600, 0), csv));
}

TEST_F(ImportExportSession, AWorkbookSheetBecomesRecordsThatAreInTheFileAfterARestart)
{
#ifndef ZYM_TEST_HAS_XLSXWRITER
    GTEST_SKIP() << "libxlsxwriter is not installed";
#else
    const QString file = dir.filePath(QStringLiteral("guests.xlsx"));
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "guests");
    const char* cells[3][3] = {
        {"name", "town", "extra"}, {"Sheet Ann", "Leeds", "x"}, {"Sheet Bob", "York", "y"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), cells[r][c],
                                   nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    OutsideError error;
    if (!OpenOutsideDatabase(file, &error) && error.Number == kOutsideNotBuilt)
        GTEST_SKIP() << "the workbook reader is not available yet: " << error.Description.toStdString();
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    ImportFile(file, 2);
    ASSERT_TRUE(QuitAndStartAgain(path));
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], QStringLiteral("Sheet Ann"));
#endif
}

}  // namespace

namespace {

TEST_F(ImportExportSession, AFolderExportedIntoAWorkbookIsInTheFileWhileTheDialogIsOpen)
{
#ifndef ZYM_TEST_HAS_XLSXWRITER
    GTEST_SKIP() << "libxlsxwriter is not installed";
#else
    const QString file = dir.filePath(QStringLiteral("out.xlsx"));
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "guests");
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
    worksheet_write_string(sheet, 0, 1, "town", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ASSERT_FALSE(names.empty());
    int rowsInFile = -1;
    ExportInto(file, static_cast<int32_t>(names.size()), QString(), [&] {
        // The rows are in the workbook when the export says it is done, not only once the
        // dialog lets the file go.
        rowsInFile = static_cast<int>(FirstCells(file, QStringLiteral("guests")).size());
    });
    EXPECT_EQ(rowsInFile, static_cast<int>(names.size()));
#endif
}

TEST_F(ImportExportSession, AWorkbookThatKeepsItsRowsWhenToldToClearSaysSo)
{
#ifndef ZYM_TEST_HAS_XLSXWRITER
    GTEST_SKIP() << "libxlsxwriter is not installed";
#else
    const QString file = dir.filePath(QStringLiteral("kept.xlsx"));
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "guests");
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
    worksheet_write_string(sheet, 1, 0, "From last year", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ExportInto(file, static_cast<int32_t>(names.size()), QStringLiteral("im_form_export_clear"), {}, true);
    // A workbook's rows cannot be deleted: the rows go out after the old one, and the user
    // learns that the table was not emptied.
    EXPECT_EQ(FirstCells(file, QStringLiteral("guests")).size(), names.size() + 1);
    // After the question whether to write the workbook anew: the error, then the end.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[1].Text.startsWith(GetText(351, 0))) << messages[1].Text.toStdString();
    EXPECT_TRUE(messages[1].Text.contains(QString::number(kOutsideReadOnly)))
        << messages[1].Text.toStdString();
    EXPECT_EQ(messages[2].Text, GetText(342, 1));
#endif
}

TEST_F(ImportExportSession, TextsOfSeveralLinesGoIntoAWorkbookAndReadBackAsTheyWere)
{
#ifndef ZYM_TEST_HAS_XLSXWRITER
    GTEST_SKIP() << "libxlsxwriter is not installed";
#else
    const QString file = dir.filePath(QStringLiteral("lines.xlsx"));
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "guests");
    worksheet_write_string(sheet, 0, 0, "name", nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    // The first record holds a text of two lines, as a text box keeps it, the second one that
    // looks like a workbook's own escape.
    PutFirstTexts({QStringLiteral("Line one & <two>\r\nline two"), QStringLiteral("Code _x0041_")});
    std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    ExportInto(file, static_cast<int32_t>(names.size()));
    std::vector<QString> read = FirstCells(file, QStringLiteral("guests"));
    std::sort(names.begin(), names.end());
    std::sort(read.begin(), read.end());
    EXPECT_EQ(read, names);
#endif
}

}  // namespace

namespace {

// A file that breaks off in its last row stops the import with its reason; the user is not
// told next that the transfer finished, and the folder is as it was.
TEST_F(ImportExportSession, AStoppedImportSaysWhyAndNotThatItFinished)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    const QString csv = dir.filePath(QStringLiteral("broken.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,town,extra\nBroken Ann,Leeds,x\n\"Broken Bob,York,y\n");
    }
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        SetUpImport(f, csv);
        messages.clear();
        uitest::Click(f.ImExButt);
        uitest::Capture(f, QStringLiteral("im_form_import_stopped"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].Text.startsWith(
            ReplaceStar(GetText(357, 5), QStringLiteral("broken.csv")).section(QStringLiteral("[*2]"), 0, 0)))
            << messages[0].Text.toStdString();
        EXPECT_EQ(f.ImportedCount, 0);
        messages.clear();
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(FieldTexts(folderID, fields[0].first).size(), before);
}

}  // namespace

namespace {

// A column tied to a number field, from a spreadsheet of a comma country: "1,5" comes in as
// 1.5; a text that is no number is left out, and the end of the run names it before it says
// the transfer finished.
TEST_F(ImportExportSession, ADecimalCommaComesInAndATextThatIsNoNumberIsNamed)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ReadDemo();
    const int32_t amount = AddTextField(QStringLiteral("Amount"), 5);
    fields[1] = {amount, QStringLiteral("Amount")};
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    const QString csv = dir.filePath(QStringLiteral("amounts.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("name,amount,extra\nComma Ann,\"1,5\",x\nWord Bob,many,y\n");
    }
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        SetUpImport(f, csv, QStringLiteral("im_form_import_amounts"));
        messages.clear();
        uitest::Click(f.ImExButt);
        EXPECT_EQ(f.ImportedCount, 2);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].Text, GetText(351, 1) + QStringLiteral(" \r\n13, ") +
                                        GetText(357, 11)
                                            .replace(QStringLiteral("[*3]"), QStringLiteral("many"))
                                            .replace(QStringLiteral("[*2]"), QStringLiteral("amount"))
                                            .replace(QStringLiteral("[*]"), QStringLiteral("2")));
        EXPECT_EQ(messages[1].Text, GetText(342, 1));
        messages.clear();
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    const std::vector<QString> amounts = FieldTexts(folderID, amount);
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], QStringLiteral("Comma Ann"));
    EXPECT_EQ(amounts[before], QStringLiteral("1.5"));
    EXPECT_EQ(amounts[before + 1], QString());
}

}  // namespace

namespace {

// A text saved as "Unicode text" by a spreadsheet program is UTF-16: its rows come in with
// their letters, in either byte order; the dialog does not offer to add rows to it.
TEST_F(ImportExportSession, AUnicodeTextFileComesInWithItsLettersAndIsNotWrittenInto)
{
    const QString path = StartOnDemo();
    ASSERT_FALSE(HasFatalFailure());
    const size_t before = FieldTexts(folderID, fields[0].first).size();
    const struct {
        const char* file;
        bool bigEndian;
        QString text;
    } files[] = {
        {"unicode.tsv", false,
         QStringLiteral("name\ttown\textra\r\n\u00dclla \u0395\u03bb\u03ad\tLeeds\tx\r\n")},
        {"unicode.csv", true, QStringLiteral("name,town,extra\n\"Bo, \u4e2d\u6587\",York,y\n")},
    };
    for (const auto& one : files) {
        SCOPED_TRACE(one.file);
        const QString file = dir.filePath(QString::fromLatin1(one.file));
        QByteArray bytes = one.bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        for (const QChar c : one.text) {
            const char hi = static_cast<char>(c.unicode() >> 8);
            const char lo = static_cast<char>(c.unicode() & 0xff);
            bytes.append(one.bigEndian ? hi : lo);
            bytes.append(one.bigEndian ? lo : hi);
        }
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        ImportFile(file, 1);
        OnExportOf(file, [&](ImForm& f) {
            EXPECT_FALSE(f.ImExButt.Enabled());
            EXPECT_EQ(f.ErrLab.Caption(), ReplaceStar(GetText(357, 0), QString::fromLatin1(one.file)));
        });
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
    }
    ASSERT_TRUE(QuitAndStartAgain(path));
    const std::vector<QString> names = FieldTexts(folderID, fields[0].first);
    const std::vector<QString> towns = FieldTexts(folderID, fields[1].first);
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], QStringLiteral("\u00dclla \u0395\u03bb\u03ad"));
    EXPECT_EQ(towns[before], QStringLiteral("Leeds"));
    EXPECT_EQ(names[before + 1], QStringLiteral("Bo, \u4e2d\u6587"));
    EXPECT_EQ(towns[before + 1], QStringLiteral("York"));
}

}  // namespace

namespace {

// Another database of the program is an SQLite file too; chosen in the dialog it is refused as
// no outside database, so that an export cannot write its rows into that file's own tables, and
// the file still opens with its folder afterwards.
TEST_F(ImportExportSession, AnotherDatabaseOfTheProgramIsRefusedAndStaysWhole)
{
    QString nameElement;
    const QString other = MakeClub(nameElement, QStringLiteral("club.zym"));
    StartOnDemo();
    ASSERT_FALSE(HasFatalFailure());
    OnExportOf(other, [&](ImForm& f) {
        EXPECT_EQ(messages.size(), 1u);
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].Text, GetText(510, 0) + QStringLiteral("\r\n") + other +
                                            QStringLiteral(": ") + GetText(3610, 24));
        }
        messages.clear();
        EXPECT_EQ(f.DBText.Text(), QString());
        EXPECT_FALSE(f.ImExButt.Enabled());
        if (f.Ready()) {
            // What an export would do to the file's own table of elements, emptied first.
            for (int i = 0; i < f.TablesCombo.ListCount(); ++i)
                if (f.TablesCombo.List(i) == QLatin1String("zym_elements"))
                    f.TablesCombo.SetListIndex(i);
            TieFirstTwoColumns(f);
            uitest::Click(f.ClearCheck);
            uitest::Click(f.ImExButt);
            messages.clear();
        }
    });
    ASSERT_TRUE(QuitAndStartAgain(other));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    EXPECT_EQ(Model().RootNow.RecordCount, 3);
}

}  // namespace

namespace {

// The import's target folder is picked in the folder picker, which opens on the path down to
// the current folder: the nodes it meets again on the way are passed over without an error.
TEST_F(ImportExportSession, PickingTheTargetFolderReportsNoError)
{
    const QString path = StartOnDemo();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ClickFolder(folderName));
    WhenShown(QStringLiteral("ImForm"), [&](ui::Window& w) {
        auto& f = static_cast<ImForm&>(w);
        PickFolder(folderName);
        uitest::Click(f.WhereButt);
        EXPECT_EQ(f.WhereButt.Tag(), QString::number(folderID));
        uitest::Click(f.CancelButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(1));
    ExpectQuietSession();
}

}  // namespace
