// The delivered example database with two buttons on its first record type, as a designer
// places them: the user shows a record and clicks them. The first one's script writes, reads,
// copies, lists, renames and deletes files in a folder of the session (the file actions asked
// once and allowed); the second one's fills an SQLite outside table row by row, reads it back
// by SQL and through an SQL loop, and runs a saved import and export definition. After the
// program starts again the outside file and the files hold what the scripts left.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_open.h"
#include "engine/model/root_element.h"
#include "engine/records/record_store.h"
#include "platform/ui/dialogs.h"
#include "exchange/outside_databases.h"
#include "startup/text_table.h"
#include "support/action_text.h"
#include "windows/mainwin/main_form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <sqlite3.h>

namespace {

QString Script(const std::vector<ScriptLine>& lines)
{
    return ScriptAct(ScriptLines(lines.begin(), lines.end()));
}

class FileActionsSession : public UserSession {
protected:
    QString Folder(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The example database with the two buttons on its first form, and the folder and record
    // text to show one of its records by.
    QString PrepareExample()
    {
        const QString path = CopyDelivered(QStringLiteral("example.zym"));
        UseProgramFolder();
        EXPECT_TRUE(OpenDatabase(path, true, QString(), QString()));
        ModelState& m = Model();
        FormDef& form = m.Forms[0];
        // A folder, breadth first, that lists a record of the form, and that record's name.
        RootData top;
        LoadRootEl(kTopRootID, top, 0, true);
        std::vector<int32_t> queue(top.SubRootID.begin(), top.SubRootID.begin() + top.SubRootCount);
        for (size_t q = 0; q < queue.size() && folder_.isEmpty(); ++q) {
            RootData folder;
            LoadRootEl(queue[q], folder, 0, true);
            queue.insert(queue.end(), folder.SubRootID.begin(),
                         folder.SubRootID.begin() + folder.SubRootCount);
            for (int32_t i = 0; i < folder.RecordCount && folder_.isEmpty(); ++i) {
                RecordData r;
                neLoadZqRec(folder.RecordIDs[static_cast<size_t>(i)], r, true, true);
                if (r.FormID == form.ID) {
                    folder_ = folder.Name;
                    record_ = r.ID;
                }
            }
        }
        EXPECT_FALSE(folder_.isEmpty());
        const QString in = Folder("work");
        const QString copy = Folder("work_copy");
        const QString db = Folder("outside.db");
        const QString files = Script({
            Line(Act("dircreate", {in})),
            Line(Act("writefile", {in + "/note.txt", "  Hello from the form  "}), "written"),
            Line(Act("writefile", {in + "/other.TXT", "second"})),
            Line(Act("readfile", {in + "/note.txt", ""}), "read"),
            Line(Act("readfilea", {in + "/note.txt", "size"}), "size"),
            Line(Act("copyfiles", {in, copy, "*.txt", "no"})),
            Line(Act("listfiles", {copy, "*.*", "no"}), "listed"),
            Line(Act("namefile", {copy + "/note.txt", copy + "/renamed.txt"}), "renamed"),
            Line(Act("namefile", {copy + "/other.TXT", copy + "/renamed.txt"}), "replaced"),
            Line(Act("deletefiles", {in, "*.txt", "no"})),
            Line(Act("dirdelete", {in}), "removed"),
            Line(Act("writefile",
                     {copy + "/report.txt", "[$written] [$read] [$size] [$renamed]/[$replaced] [$removed]"})),
            Line(Act("writefile", {copy + "/listed.txt", "[$listed]"})),
        });
        const QString outside = Script({
            Line(Act("export_start", {db, "people"}), "opened"),
            Line(Act("export_op", {"add"})),
            Line(Act("export_op", {"set", "0", "", "Bea"})),
            Line(Act("export_op", {"set", "1", "", "Oslo"})),
            Line(Act("export_op", {"add"})),
            Line(Act("export_op", {"set", "0", "", "Al"})),
            Line(Act("export_op", {"set", "1", "", "Rome"})),
            Line(Act("export_op", {"fst"})),
            Line(Act("export_op", {"get", "0"}), "first"),
            Line(Act("export_sql", {"SELECT name, city FROM people ORDER BY name", "|", ";"}), "rows"),
            {kLineLoop, Act("for_sql", {"r_", "SELECT name FROM people ORDER BY name"}), QString()},
            Line(Act("var_strn", {"names", "[V#names]+[V#r_name]"})),
            {kLineEndLoop, QString(), QString()},
            Line(Act("export_end")),
            Line(Act("export", {db, "99", "nop"}), "exported"),
            Line(Act("import", {db, "99", "nop"}), "imported"),
            Line(Act("writefile", {copy + "/outside.txt",
                                   "[$opened] [$first] [$rows] [V#names] [$exported] [$imported]"})),
        });
        int32_t formIndex = 0;
        int16_t e = form.ElementCount;
        for (const auto& [name, script] :
             {std::pair{"FilesButton", files}, std::pair{"OutsideButton", outside}}) {
            InitFormFields(formIndex, e, 8);
            ElementDef& el = form.Elements[static_cast<size_t>(e)];
            el.Name = QString::fromLatin1(name);
            el.Top = 200 + 500 * (e - form.ElementCount);
            el.Left = 6000;
            SetPar(el.Params, QStringLiteral("caption"), el.Name);
            SetPar(el.Params, QStringLiteral("action"), script);
            ++e;
        }
        form.ElementCount = e;
        {
            sqlite3* s = nullptr;
            EXPECT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &s), SQLITE_OK);
            EXPECT_EQ(
                sqlite3_exec(s, "CREATE TABLE people (name TEXT, city TEXT)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(s);
        }
        CloseMadeDatabase();
        return path;
    }

    static void ClickButton(const QString& name)
    {
        auto* button = dynamic_cast<ui::IconButton*>(FieldControl(name));
        ASSERT_NE(button, nullptr) << name.toStdString();
        uitest::Click(*button);
        uitest::Pump();
    }

    // The outside rows as another program reads them.
    QStringList OutsideRows() const
    {
        QStringList rows;
        sqlite3* s = nullptr;
        sqlite3_open(QFile::encodeName(Folder("outside.db")).constData(), &s);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, "SELECT name || ' of ' || city FROM people ORDER BY rowid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(s);
        return rows;
    }

    // The question as the message box shows it, captured and answered Yes.
    static void LookAtQuestion(const QString& question)
    {
        QTimer::singleShot(100, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            uitest::CaptureTo(box, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/file_actions_consent.png"));
            box->button(QMessageBox::Yes)->click();
        });
        EXPECT_EQ(ui::detail::ShowQtMessageBox({question, kMsgYesNoCancel | kMsgQuestion, QString()}),
                  kMsgYes);
    }

    QString folder_;
    int32_t record_ = 0;
};

TEST_F(FileActionsSession, ButtonsOfTheExampleWorkWithFilesAndAnOutsideDatabase)
{
    const QString path = PrepareExample();
    answers = {kMsgYes};  // the database's scripts may run, if it asks
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(folder_));
    RecordData shown;
    neLoadZqRec(record_, shown, true, true);
    // The first row of the folder whose record shows the buttons.
    ui::Grid& grid = MainWindow().MainGrid;
    for (int p = grid.HeaderRows(); p < grid.PositionCount() && !FieldControl(QStringLiteral("FilesButton"));
         ++p) {
        uitest::ClickCell(grid, p, 1);
        uitest::Pump();
    }
    ASSERT_NE(FieldControl(QStringLiteral("FilesButton")), nullptr);

    // The file actions ask once: Yes, and the rest of the script runs without a question.
    messages.clear();
    answers = {kMsgYes};
    ClickButton(QStringLiteral("FilesButton"));
    ASSERT_EQ(messages.size(), 1u) << messages.back().Text.toStdString();
    EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(514, 0), QStringLiteral("dircreate")));
    LookAtQuestion(messages[0].Text);
    const QString copy = Folder("work_copy");
    EXPECT_EQ(Read(copy + "/report.txt"), "1 Hello from the form 21 0/ 1\r\n");
    EXPECT_EQ(Read(copy + "/renamed.txt"), "Hello from the form\r\n");
    EXPECT_EQ(Read(copy + "/other.TXT"), "second\r\n");  // never replaced by the rename
    const QByteArray listed = Read(copy + "/listed.txt");
    EXPECT_TRUE(listed.contains((copy + "/note.txt").toUtf8()) &&
                listed.contains((copy + "/other.TXT").toUtf8()))
        << listed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder("work")));
    // The rename onto an existing file was refused and said so.
    const QString refused = Troubles();
    EXPECT_EQ(refused.count(QStringLiteral("error: ")), 1) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("Error renaming file : 58 File already exists")))
        << refused.toStdString();
    events.clear();

    // The outside table: two rows written, read back by SQL and by the loop.
    messages.clear();
    ClickButton(QStringLiteral("OutsideButton"));
    EXPECT_EQ(Read(copy + "/outside.txt"), "1 Bea name;city|Al;Rome|Bea;Oslo +Al+Bea 0 0\r\n");
    EXPECT_EQ(OutsideRows(), (QStringList{"Bea of Oslo", "Al of Rome"}));
    EXPECT_FALSE(ExternalDbConnection().Connected);
    Look(QStringLiteral("file_actions_session"));
    const QString troubles = Troubles();
    EXPECT_TRUE(troubles.isEmpty()) << troubles.toStdString();

    // After a new start the outside file and the files are as the scripts left them.
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(OutsideRows(), (QStringList{"Bea of Oslo", "Al of Rome"}));
    EXPECT_EQ(Read(copy + "/renamed.txt"), "Hello from the form\r\n");
}

}  // namespace
