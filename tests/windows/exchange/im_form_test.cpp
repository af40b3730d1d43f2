// The import and export dialog on a database made here and outside files written by the
// test: what it opens, accepts and refuses, how the mapping follows the table and the record
// type, and what a preset brings back.
#include "windows/exchange/im_form.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/database/serializer.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "exchange/outside_databases.h"
#include "platform/storage/storage_library.h"
#include "platform/uitest/ui_driver.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Each test starts from a fresh database in a temporary folder, with two record types whose five
// fields are written straight into the model in memory. A test writes an outside SQLite file with
// Sqlite and hands it to Open, which sets the direction and runs the dialog's Init. It then
// changes controls or the field map and reads back what the dialog shows. Message boxes are
// answered with OK and their texts gathered in messages_. The outside database is closed before
// the program's own, and module state is reset on both sides of a test because the dialog and the
// model outlive it.
class ImFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(dir_.isValid());
        // The closing slash belongs to the value: the icon paths are made by plain concatenation,
        // and AppPath takes the same string.
        const QString prog = dir_.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        for (const char* name : {"root", "record", "noico", "recycle"})
            image.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"),
                       "BMP");
        Globals().AppPath = prog;
        LoadEnglishTexts();
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages_ << text;
            return static_cast<int32_t>(kMsgOk);
        };
        // The present hooks are copied, one is replaced and the whole set goes back, so the other
        // calls keep what they had.
        MainWindowHooks main = MainWindowCalls();
        main.LoadIconToList = [](const QString&) { return 0; };
        InstallMainWindowHooks(main);
        QString path = dir_.filePath(QStringLiteral("people.zym"));
        // A failed ASSERT in SetUp makes the test body be skipped, so no test runs on a database
        // that was not made or not opened.
        ASSERT_TRUE(MakeNewDatabaseFile(path));
        Globals().NoDatabase = false;
        QString user;
        QString password;
        ASSERT_TRUE(DoLogin(path, user, password));
        ModelState& m = Model();
        int32_t second = 1;
        CreateDefaultForms(second);
        // The two types kept here are renamed and given IDs 1 and 2. Field e of type f is named
        // after both, so ID 3 of the first type reads "People 3", the text the mapping test looks
        // for.
        m.DatabaseNow.FormCount = 2;
        for (int f = 0; f < 2; ++f) {
            FormDef& form = m.Forms[f];
            form.ID = f + 1;
            form.Name = f == 0 ? QStringLiteral("People") : QStringLiteral("Places");
            form.Elements.clear();
            for (int32_t e = 1; e <= 5; ++e) {
                ElementDef el;
                el.ID = e;
                el.Kind = 2;
                el.Name = QStringLiteral("%1 %2").arg(form.Name).arg(e);
                form.Elements.push_back(el);
            }
            form.ElementCount = 5;
        }
        m.RootNow.ID = kSingleRootID;
        LoadRootEl(kSingleRootID, m.RootNow, 0, true);
    }

    void TearDown() override
    {
        ImportExportForm().CloseExtDB();
        ImportExportForm().Hide();
        CloseDBFile();
        ffClose();
        ResetAllModuleState();
    }

    QString Sqlite(const QString& name, const char* sql)
    {
        const QString path = dir_.filePath(name);
        // Removing an old file first lets CREATE TABLE succeed when a name is used again. The
        // helper returns a value, so it can only use EXPECT: gtest's ASSERT needs a void function.
        QFile::remove(path);
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return path;
    }

    ImForm& Open(bool import, const QString& file)
    {
        ImForm& f = ImportExportForm();
        // The direction is set before Init, which judges the table by it. The dialog is one shared
        // object, so a reference from an earlier Open still shows the state after a later one.
        f.IsImport = import;
        f.Init(file, 0);
        return f;
    }

    QTemporaryDir dir_;
    QStringList messages_;
};

TEST_F(ImFormTest, InitWithoutAFileReopensTheLastOneWhileItIsThere)
{
    const QString file = Sqlite(QStringLiteral("a.sqlite"), "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
    Open(true, file).CloseExtDB();
    ImForm& f = Open(true, QString());
    EXPECT_EQ(f.DBText.Text(), QStringLiteral("a.sqlite"));
    EXPECT_TRUE(f.Ready());
    // The outside file is let go before it is deleted, since an open file may refuse deletion. The
    // next Init then finds the remembered file gone and leaves the name box empty.
    f.CloseExtDB();
    QFile::remove(file);
    Open(true, QString());
    EXPECT_EQ(f.DBText.Text(), QString());
    EXPECT_FALSE(f.Ready());
    EXPECT_EQ(f.ErrLab.Caption(), GetText(341, 4)) << "a file was named, no table is chosen";
}

TEST_F(ImFormTest, AnEmptyTableIsRefusedForImportAndTakenForExport)
{
    const QString file = Sqlite(QStringLiteral("e.sqlite"), "CREATE TABLE empty (a, b);");
    ImForm& f = Open(true, file);
    EXPECT_FALSE(f.Ready());
    EXPECT_TRUE(f.ErrLab.Visible());
    EXPECT_EQ(f.ErrLab.Caption(), GetText(341, 1));
    f.CloseExtDB();
    // Only the direction changes between the two openings: the table still has columns a and b and
    // no rows, which is enough to receive an export but gives an import nothing to read.
    Open(false, file);
    EXPECT_TRUE(f.Ready()) << f.ErrLab.Caption().toStdString();
    EXPECT_FALSE(f.InfoLab.Visible());
}

// The second row of the view cannot be read: the first opens the table, the count fails, and
// the label no longer says the rows are being counted.
TEST_F(ImFormTest, ACountThatFailsLeavesTheLabelSayingOnlyThatTheTableIsReady)
{
    // The subtraction gives the smallest 64-bit integer, whose absolute value does not fit, so
    // SQLite's abs raises an overflow error. Row 1 takes the ELSE branch and reads as 1; row 2
    // fails as soon as it is evaluated.
    const QString file = Sqlite(QStringLiteral("v.sqlite"),
                                "CREATE TABLE t (x); INSERT INTO t VALUES (1), (2);"
                                "CREATE VIEW v AS SELECT CASE WHEN x = 2 THEN abs(-9223372036854775807 - 1) "
                                "ELSE x END AS y FROM t;");
    ImForm& f = Open(true, file);
    // The view is looked up by name because its place among the tables is not assumed; -1 stops
    // the test at the ASSERT below.
    const int view = [&f] {
        for (int i = 0; i < f.TablesCombo.ListCount(); ++i) {
            if (f.TablesCombo.List(i) == QLatin1String("v"))
                return i;
        }
        return -1;
    }();
    ASSERT_GE(view, 0);
    uitest::ChooseItem(f.TablesCombo, view);
    ASSERT_TRUE(f.Ready()) << f.ErrLab.Caption().toStdString();
    ASSERT_TRUE(f.InfoLab.Visible());
    // Counting runs from a timer. The test calls the handler itself until the timer is switched
    // off, so it does not depend on elapsed time.
    while (f.CountTimer.Enabled() && f.CountTimer.Timer)
        f.CountTimer.Timer();
    // A row count of -1 means the count is unknown, while the table stays open and usable.
    EXPECT_EQ(f.RowCount(), -1);
    EXPECT_EQ(f.InfoLab.Caption(), GetText(339, 0));
}

TEST_F(ImFormTest, TheMappingFollowsTheTableAndTheRecordType)
{
    const QString file = Sqlite(QStringLiteral("m.sqlite"),
                                "CREATE TABLE one (a, b, c, d, e, f); INSERT INTO one VALUES (1,2,3,4,5,6);"
                                "CREATE TABLE two (x); INSERT INTO two VALUES (1);");
    ImForm& f = Open(true, file);
    ASSERT_EQ(f.ImList.NodeCount(), 6);
    // FieldMap is indexed by the outside column from 0 and holds the number of the record field,
    // with 0 for none. Entry 5 is therefore column f, and 3 is "People 3".
    f.FieldMap[5] = 3;
    f.RefreshMapList();
    // Giving field 3 to column 2 takes it from column 5.
    std::replace(f.FieldMap.begin(), f.FieldMap.end(), 3, 0);
    f.FieldMap[2] = 3;
    f.RefreshMapList();
    // The list's node keys are "ffff" and the column index, so ffff5 is the row of column f, now
    // showing the text for no field.
    EXPECT_EQ(f.ImList.Node(QStringLiteral("ffff5"))->Text(), QStringLiteral("f  <->  ") + GetText(357, 4));
    EXPECT_EQ(f.ImList.Node(QStringLiteral("ffff2"))->Text(), QStringLiteral("c  <->  People 3"));
    // The same record type again keeps the map; another clears it.
    f.FormsCombo.SetListIndex(0);
    EXPECT_EQ(f.FieldMap[2], 3);
    f.FormsCombo.SetListIndex(1);
    EXPECT_EQ(f.FieldMap[2], 0);
    // Another table keeps the record type but not the map.
    f.FieldMap[0] = 2;
    // Table two has a single column, and entry 0 was set to 2 just before, so the 0 read
    // afterwards shows that the map was cleared and not merely shortened.
    f.TablesCombo.SetListIndex(1);
    EXPECT_EQ(f.FormsCombo.ListIndex(), 1);
    EXPECT_EQ(f.FieldMap[0], 0);
}

TEST_F(ImFormTest, ARunWithNothingMappedSaysSoAndTransfersNothing)
{
    const QString file =
        Sqlite(QStringLiteral("n.sqlite"), "CREATE TABLE t (a); INSERT INTO t VALUES ('x');");
    ImForm& f = Open(true, file);
    ASSERT_TRUE(f.Ready());
    // Messages from opening are dropped so that the comparison below covers the run alone: exactly
    // one text, with no closing summary after it.
    messages_.clear();
    f.ImEx();
    EXPECT_EQ(messages_, QStringList{GetText(337, 1)});
    EXPECT_EQ(f.ImportedCount, 0);
}

TEST_F(ImFormTest, RunsAddUpUntilTheNextInit)
{
    const QString file = Sqlite(QStringLiteral("r.sqlite"), "CREATE TABLE t (a); INSERT INTO t VALUES ('x');"
                                                            "INSERT INTO t VALUES ('y');");
    ImForm& f = Open(true, file);
    f.FieldMap[0] = 1;
    f.NoMsgCheck.SetValue(ui::vbChecked);
    f.ImEx();
    f.ImEx();
    // The table's two rows are transferred twice, giving 4, while RowCount still describes the
    // table and stays 2.
    EXPECT_EQ(f.ImportedCount, 4);
    EXPECT_EQ(f.RowCount(), 2);
    Open(true, file);
    EXPECT_EQ(f.ImportedCount, 0);
}

TEST_F(ImFormTest, APresetForMoreColumnsSetsItsEntriesAndAGoneFolderKeepsTheTarget)
{
    const QString file =
        Sqlite(QStringLiteral("p.sqlite"), "CREATE TABLE t (a, b, c); INSERT INTO t VALUES (1,2,3);");
    QString preset;
    // The preset is one parameter string. Its id 7 is what Init is given below, root 99999 names a
    // folder that does not exist, and from_to_idn announces five entries, from_to_id0 to
    // from_to_id4.
    SetPar(preset, QStringLiteral("isimport"), QStringLiteral("True"));
    SetPar(preset, QStringLiteral("id"), QStringLiteral("7"));
    SetPar(preset, QStringLiteral("file"), file);
    SetPar(preset, QStringLiteral("table"), QStringLiteral("t"));
    SetPar(preset, QStringLiteral("root"), QStringLiteral("99999"));
    SetPar(preset, QStringLiteral("form"), QStringLiteral("2"));
    SetPar(preset, QStringLiteral("clear"), QStringLiteral("1"));
    SetPar(preset, QStringLiteral("from_to_idn"), QStringLiteral("5"));
    for (int i = 0; i < 5; ++i)
        SetPar(preset, QStringLiteral("from_to_id%1").arg(i), QString::number(i + 1));
    DatabaseDef& db = Model().DatabaseNow;
    db.ImExDefs[0] = preset;
    db.ImExCount = 1;
    ImForm& f = ImportExportForm();
    f.IsImport = true;
    // With no file name passed, the file and table come from preset 7.
    f.Init(QString(), 7);
    EXPECT_EQ(f.FormsCombo.ItemData(f.FormsCombo.ListIndex()), 2);
    // The missing folder does not become the target; the button's tag keeps the root's ID.
    EXPECT_EQ(f.WhereButt.Tag(), QString::number(kSingleRootID));
    EXPECT_EQ(f.ClearCheck.Value(), ui::vbChecked);
    // Five entries, two of them without a column.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.FieldMap[static_cast<size_t>(i)], i + 1) << i;
    // The dialog holds all five entries, but the setup it hands out is cut to the table's three
    // columns, so entries 3 and 4 never point past the last column.
    EXPECT_EQ(f.CurrentSetup().FieldMap.size(), 3u);
}

TEST_F(ImFormTest, AnExportIntoAReadOnlyWorkbookIsRefusedWithItsReason)
{
    // An old-style workbook, as a spreadsheet program writes it.
    const QString file = dir_.filePath(QStringLiteral("old.xls"));
    // The workbook is copied so that the dialog works on a file of the test's own, under the name
    // the refusal is expected to quote.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/exchange/files/shop.xls"), file));
    OutsideError error;
    // Only the error for a reader that is not built skips the test; after another failure to open,
    // it goes on and the expectations below decide.
    if (!OpenOutsideDatabase(file, &error) && error.Number == kOutsideNotBuilt)
        GTEST_SKIP() << "the xls reader is not available yet: " << error.Description.toStdString();
    ImForm& f = Open(false, file);
    f.Show();
    uitest::Pump();
    EXPECT_FALSE(f.Ready());
    EXPECT_EQ(f.ErrLab.Caption(), ReplaceStar(GetText(357, 0), QStringLiteral("old.xls")));
    uitest::Capture(f, QStringLiteral("im_form_export_xls_refused"));
}

}  // namespace
