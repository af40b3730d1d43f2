#include "exchange/template_export.h"

#include "actions/arm_fixture.h"
#include "engine/model/element_lookups.h"
#include "exchange/exchange_install.h"
#include "data/output_template.h"
#include "exchange/text_output_write.h"
#include "exchange/word_document.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "support/param_pairs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class TemplateExport : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"exportto"});
        // The arm and the output templates, as the program installs them at start.
        InstallExchangeServices();
        // File actions are allowed.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgYes);
        };
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = 7;
        m.Forms[1].ID = 8;
        ElementDef name;
        name.ID = 1;
        name.Name = QStringLiteral("Name");
        name.Kind = 2;
        name.Params = Pars({{"ttype", "0"}});
        m.Forms[1].Elements.push_back(name);
        m.Forms[1].ElementCount = 1;
        // Kinds 0 and 5 give the templates the IDs 20 and 25, by which the tests refer to them.
        for (int16_t kind : {0, 5}) {
            TextOutTemplate t;
            t.ID = 20 + kind;
            t.Kind = kind;
            // The first area is written once, the second for each record and the third once at the
            // end. For template 20 and the records a and c that makes "t20", two list items and
            // "end".
            t.Areas = {QStringLiteral("t%1").arg(t.ID), QStringLiteral("<li>[Name]</li>"),
                       QStringLiteral("end")};
            SetPar(t.Settings, "ext", "html");
            SetPar(t.Settings, "noopen", "1");
            m.Forms[1].Templates.push_back(t);
        }
        // The count is held apart from the vector and has to agree with the two templates pushed
        // above.
        m.Forms[1].TemplateCount = 2;
        folder_ = NewFolder();
        a_ = NewRecord(folder_, {{1, "a"}}, 8);
        // Of another form than a and c, so a template of form 8 has to leave it out: the source
        // yields three records and two of them are written.
        b_ = NewRecord(folder_, {{1, "b"}}, 7);
        c_ = NewRecord(folder_, {{1, "c"}}, 8);
        ListRecords(folder_, {a_, b_, c_});
        LogInGroupUser(1, 1, 3);
        Model().Groups[0].Name = "all";
        Model().Users[0].LoggedIn = true;
        TextOutputCalls().OpenDocument = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        // Starts from a copy of the hooks in force, so that replacing one leaves the others as
        // InstallExchangeServices set them.
        TemplateExportHooks h = TemplateExportCalls();
        h.ChooseTextOutputMode = [this] {
            ++chooser_;
            return chosen_;
        };
        InstallTemplateExportHooks(h);
        StartupHooks s = StartupCalls();
        s.ShowWizard = [this](int kind, const QString& t1, const QString& t2) {
            wizards_ << QStringLiteral("%1 [%2] [%3]").arg(kind).arg(t1, t2);
            return true;
        };
        InstallStartupHooks(s);
    }
    void TearDown() override
    {
        // The installed lambdas capture this fixture, so they have to be gone before it is
        // destroyed.
        ResetTemplateExportHooks();
        ResetTemplateExportState();
        ResetTextOutputHooks();
        ResetStartupHooks();
        ArmTest::TearDown();
    }
    QString Source() const { return QStringLiteral("9 F %1").arg(folder_); }
    QString Out(const QString& name) const { return dir_.filePath(name); }
    static QByteArray Read(const QString& path)
    {
        // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty
        // file in a failed comparison.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    int32_t folder_ = 0, a_ = 0, b_ = 0, c_ = 0;
    int chooser_ = 0;
    int16_t chosen_ = -1;
    QStringList wizards_, opened_;
};

TEST_F(TemplateExport, ATemplateIsWrittenForTheRecordsOfItsForm)
{
    EXPECT_EQ(RunCode("exportto", {MakeFormItemRef(8, 20), Source(), Out("list.html")}), "0");
    EXPECT_EQ(Read(Out("list.html")), "t20\r\n<li>a</li>\r\n<li>c</li>\r\nend\r\n");
    EXPECT_TRUE(opened_.isEmpty());
    // The lists stay after the action.
    EXPECT_EQ(TemplateExportLists().SourceRecords.size(), 3u);
    EXPECT_EQ(TemplateExportLists().FormRecords.size(), 2u);
    EXPECT_EQ(chooser_, 0);
}

TEST_F(TemplateExport, WithoutAPathTheOutputGoesToTheTempFolder)
{
    // The word processor converts a document by writing the ".doc" into the folder it is given.
    OfficeCalls().FindOffice = [] { return QStringLiteral("office"); };
    // Stands in for the converter: the last argument is the document and the one before it the
    // target folder, so "out1" with any suffix becomes "out1.doc" there. It reports success only
    // if all three bytes were written.
    OfficeCalls().Run = [](const QString&, const QStringList& args, int) {
        const QString made = args[args.size() - 2] + "/" + QFileInfo(args.back()).completeBaseName() + ".doc";
        QFile f(made);
        return f.open(QIODevice::WriteOnly) && f.write("doc") == 3;
    };
    // File names are appended directly below, so this path has to end with a separator.
    const QString folder = GetTempFolder();
    const QStringList outputs = {"out.html", "out1.doc", "out2.doc"};
    // The temp folder outlives the test, and a file left by an earlier run could otherwise pass
    // for fresh output.
    for (const QString& name : outputs)
        QFile::remove(folder + name);
    RunCode("exportto", {MakeFormItemRef(8, 20), Source(), ""});
    EXPECT_EQ(Read(folder + "out.html"), "t20\r\n<li>a</li>\r\n<li>c</li>\r\nend\r\n");
    // Kind 5 always ".doc", one document for each record.
    RunCode("exportto", {MakeFormItemRef(8, 25), Source(), ""});
    EXPECT_EQ(Read(folder + "out1.doc"), "doc");
    EXPECT_EQ(Read(folder + "out2.doc"), "doc");
    for (const QString& name : outputs)
        QFile::remove(folder + name);
    ResetOfficeHooks();
}

TEST_F(TemplateExport, NoTemplateLetsTheUserChooseAKindForTheWizard)
{
    // A null wizard text means that none may open. Otherwise it holds the wizard kind and its two
    // texts, so a chosen kind 3 reads "7 [] [3]". "0" and "no ref" pass without a script error,
    // while "5" and "8*99" report a template that was not found.
    struct Case {
        const char* ref;
        int16_t chosen;
        bool scriptError;
        const char* wizard;
    } cases[] = {
        {"0", 3, false, "7 [] [3]"},
        {"no ref", -1, false, nullptr},
        {"5", 6, true, "7 [] [6]"},
        {"8*99", 1, true, "7 [] [1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // The cases share one fixture, so the notes of the previous case are dropped before the
        // next is counted.
        wizards_.clear();
        events_.clear();
        chooser_ = 0;
        chosen_ = c.chosen;
        RunCode("exportto", {c.ref, Source(), Out("x.html")});
        EXPECT_EQ(chooser_, 1);
        EXPECT_FALSE(QFile::exists(Out("x.html")));
        EXPECT_EQ(wizards_, c.wizard ? QStringList{c.wizard} : QStringList{});
        EXPECT_EQ(
            events_.filter("Custom Export Template with ID=" + QString::fromLatin1(c.ref) + " was not found")
                .size(),
            c.scriptError ? 1 : 0)
            << events_.join('\n').toStdString();
    }
}

}  // namespace
