// Text outputs from the running program: the record pane's buttons write the members of the
// folder as a page per member with an index page, as one word-processor document, and onto the
// clipboard; the written files are opened with the desktop's program.
#include "user_session.h"

#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_lookups.h"
#include "exchange/text_output_write.h"
#include "support/action_text.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

class TextOutputsSession : public UserSession {
protected:
    // The club's members in one folder, three buttons on the form, each writing the folder's
    // records by a template of its own kind.
    QString MakeClub()
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        int32_t formIndex = 0;
        FormDef& f = Model().Forms[0];
        name_ = f.Elements[0].Name;
        const int32_t nameID = f.Elements[0].ID;
        const QString name = QStringLiteral("[%1#%2]").arg(nameID).arg(name_);
        const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Members"));
        const struct {
            int16_t kind;
            QStringList areas;
            QString path;
        } outputs[] = {
            {1, {"<p>Member " + name + "</p>"}, out_ + QStringLiteral("pages/list.html")},
            {4, {"<b>Members</b><br>", name + "<br>", "The end"}, out_ + QStringLiteral("members.odt")},
            {6, {"Members:", " " + name, "."}, QString()},
            {0, {"<ul>", "<li>" + name + "</li>", "</ul>"}, QStringLiteral("/dev/full")},
            {6, {"Of [%OutputCount()]:", " " + name, "."}, QString()},
        };
        int16_t e = f.ElementCount;
        for (const auto& o : outputs) {
            TextOutTemplate t;
            t.ID = static_cast<int32_t>(f.Templates.size()) + 1;
            t.Name = QStringLiteral("Output %1").arg(o.kind);
            t.Kind = o.kind;
            for (qsizetype a = 0; a < o.areas.size(); ++a)
                t.Areas[static_cast<size_t>(a)] = o.areas[a];
            SetPar(t.Settings, "ext", "html");
            f.Templates.push_back(t);
            InitFormFields(formIndex, e, 8);
            ElementDef& button = f.Elements[static_cast<size_t>(e)];
            button.Top = 1500 + 500 * (e - 1);
            SetPar(
                button.Params, "action",
                Act("exportto", {MakeFormItemRef(f.ID, t.ID), QStringLiteral("9 F %1").arg(folder), o.path}));
            ++e;
        }
        f.ElementCount = e;
        f.TemplateCount = static_cast<int16_t>(f.Templates.size());
        AddRecords(folder, f.ID,
                   {{{nameID, QStringLiteral("Ann")}},
                    {{nameID, QStringLiteral("Bob")}},
                    {{nameID, QStringLiteral("Cy")}}});
        CloseMadeDatabase();
        return path;
    }

    // The desktop's program is not started: the files it would open are noted.
    void NoteOpenedFiles()
    {
        TextOutputHooks h = TextOutputCalls();
        h.OpenDocument = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        InstallTextOutputHooks(h);
    }

    // The club started on Bob, and the pane's button clicked; the database's first file action
    // allowed.
    bool ClickOnBob(int button)
    {
        if (!Start(MakeClub()))
            return false;
        NoteOpenedFiles();
        if (!ClickFolder(QStringLiteral("Members")) || !ShowRecordOf(QStringLiteral("Bob"), name_) ||
            !MainWindow().Pane.SomeRB.Exists(button))
            return false;
        answers = {kMsgYes};
        uitest::Click(MainWindow().Pane.SomeRB(button));
        uitest::Pump();
        return true;
    }

    static QString Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QString out_ = dir.filePath(QStringLiteral("out")) + u'/';
    QString name_;
    QStringList opened_;
};

TEST_F(TextOutputsSession, ThePanesButtonsWritePagesADocumentAndTheClipboard)
{
    const QString path = MakeClub();
    ASSERT_TRUE(QDir().mkpath(out_ + QStringLiteral("pages")));
    ASSERT_TRUE(Start(path));
    NoteOpenedFiles();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Bob"), name_));
    MainForm& w = MainWindow();
    for (int b = 0; b < 3; ++b)
        ASSERT_TRUE(w.Pane.SomeRB.Exists(b)) << b;

    // A page per member beside the index page, which links them and is opened. The database's
    // first file action asks once.
    answers = {kMsgYes};
    uitest::Click(w.Pane.SomeRB(0));
    uitest::Pump();
    ASSERT_EQ(messages.size(), 1u);
    messages.clear();
    const QString pages = out_ + QStringLiteral("pages/");
    const QString index = Read(pages + QStringLiteral("list.html"));
    EXPECT_TRUE(index.startsWith(QStringLiteral("<H2>3 File(s) Created:</H2>\r\n"))) << index.toStdString();
    QStringList members;
    for (int i = 1; i <= 3; ++i) {
        const QString page = QStringLiteral("rec%1.html").arg(i);
        EXPECT_TRUE(
            index.contains("<a href=\"" + page + "\" target=_blank>rec" + QString::number(i) + "</a><br>"))
            << index.toStdString();
        members << Read(pages + page).trimmed();
    }
    members.sort();
    EXPECT_EQ(members, QStringList({"<p>Member Ann</p>", "<p>Member Bob</p>", "<p>Member Cy</p>"}));
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0], pages + QStringLiteral("list.html"));

    // One document for all members, written as an OpenDocument text and opened.
    uitest::Click(w.Pane.SomeRB(1));
    uitest::Pump();
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[1].endsWith(QStringLiteral("members.odt"))) << opened_[1].toStdString();
    const QString odt = Read(opened_[1]);
    EXPECT_TRUE(odt.startsWith(QStringLiteral("PK")));
    EXPECT_TRUE(odt.contains(QStringLiteral("mimetypeapplication/vnd.oasis.opendocument.text")));

    // The clipboard holds head, members and tail, joined.
    uitest::Click(w.Pane.SomeRB(2));
    uitest::Pump();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Members: "))) << copied.toStdString();
    for (const char* member : {"Ann", "Bob", "Cy"})
        EXPECT_TRUE(copied.contains(QStringLiteral(" ") + QLatin1String(member))) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith(u'.'));
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("text_outputs_pane")).isEmpty());
    ExpectQuietSession();
}

// The fourth button writes one page to a disk that is full: the page is not opened as if it
// were whole, and the user reads that the file could not be written.
TEST_F(TextOutputsSession, AnOutputToAFullDiskSaysSoAndOpensNothing)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    ASSERT_TRUE(ClickOnBob(3));
    EXPECT_TRUE(opened_.isEmpty()) << opened_.join(u' ').toStdString();
    EXPECT_TRUE(Troubles().contains(QStringLiteral("The file /dev/full cannot be written")))
        << Troubles().toStdString();
    Look(QStringLiteral("text_output_full_disk"));
}

// A template's formula counts the records of the output it is written in.
TEST_F(TextOutputsSession, ATemplatesFormulaCountsTheRecordsOfItsOutput)
{
    ASSERT_TRUE(ClickOnBob(4));
    messages.clear();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("Of 3:"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral(" Bob"))) << copied.toStdString();
    ExpectQuietSession();
}

}  // namespace
