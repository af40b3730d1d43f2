/*
 * Runs the "exportto" action on a folder of three records and checks what it would write, without
 * writing a file. The action resolves a template reference, gathers the source records, keeps
 * those of the template's form and hands them to a hook with the output path and the form and
 * template indexes. When no template is found, a second hook asks for an output kind and the
 * wizard opens instead. The fixture records these calls, and the export lists are shared state
 * that outlives an action, so they are reset after each test.
 */
#include "actions/template_export.h"

#include "actions/arm_fixture.h"
#include "engine/element_lookups.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"

#include <gtest/gtest.h>

namespace {

// One call of the output hook. The indexes start at -1, which is no valid position, so a value
// that was not filled in cannot pass for the first form or template.
struct Written {
    QString path;
    std::vector<int32_t> ids;
    int16_t formIndex = -1;
    int16_t templateIndex = -1;
};

class TemplateExport : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"exportto"});
        // File actions are allowed.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgYes);
        };
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = 7;
        m.Forms[1].ID = 8;
        // Makes template 20 of kind 0 and template 25 of kind 5, at indexes 0 and 1 of the second
        // form. Both ask for the extension "html".
        for (int16_t kind : {0, 5}) {
            TextOutTemplate t;
            t.ID = 20 + kind;
            t.Kind = kind;
            SetPar(t.Settings, "ext", "html");
            m.Forms[1].Templates.push_back(t);
        }
        m.Forms[1].TemplateCount = 2;
        folder_ = NewFolder();
        // The middle record has the other form, so a filter by form must skip it and keep the
        // order of the rest.
        a_ = NewRecord(folder_, {}, 8);
        b_ = NewRecord(folder_, {}, 7);
        c_ = NewRecord(folder_, {}, 8);
        ListRecords(folder_, {a_, b_, c_});
        LogInGroupUser(1, 1, 3);
        Model().Groups[0].Name = "all";
        Model().Users[0].LoggedIn = true;
        TemplateExportHooks h = TemplateExportCalls();
        // Only the record IDs are kept, since the vector is handed over by reference and belongs
        // to the caller.
        h.WriteOutputFiles = [this](const QString& path, std::vector<RecordData>& records, int16_t formIndex,
                                    int16_t templateIndex, ActionContext&) {
            Written w{path, {}, formIndex, templateIndex};
            for (const RecordData& r : records)
                w.ids.push_back(r.ID);
            written_.push_back(w);
        };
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
        ResetTemplateExportHooks();
        ResetTemplateExportState();
        ResetStartupHooks();
        ArmTest::TearDown();
    }
    QString Source() const { return QStringLiteral("9 F %1").arg(folder_); }

    int32_t folder_ = 0, a_ = 0, b_ = 0, c_ = 0;
    std::vector<Written> written_;
    int chooser_ = 0;
    // The chooser's answer; -1 stands for a user who chose nothing.
    int16_t chosen_ = -1;
    QStringList wizards_;
};

TEST_F(TemplateExport, ATemplateIsWrittenForTheRecordsOfItsForm)
{
    EXPECT_EQ(RunCode("exportto", {MakeFormItemRef(8, 20), Source(), "/out/list.html"}), "0");
    ASSERT_EQ(written_.size(), 1u);
    EXPECT_EQ(written_[0].path, "/out/list.html");
    // Of the three source records only those of form 8 remain. That form is the second one, hence
    // index 1 below.
    EXPECT_EQ(written_[0].ids, (std::vector<int32_t>{a_, c_}));
    EXPECT_EQ(written_[0].formIndex, 1);
    EXPECT_EQ(written_[0].templateIndex, 0);
    // The lists stay after the action.
    EXPECT_EQ(TemplateExportLists().SourceRecords.size(), 3u);
    EXPECT_EQ(TemplateExportLists().FormRecords.size(), 2u);
    EXPECT_EQ(chooser_, 0);
}

TEST_F(TemplateExport, WithoutAPathTheOutputGoesToTheTempFolder)
{
    RunCode("exportto", {MakeFormItemRef(8, 20), Source(), ""});
    RunCode("exportto", {MakeFormItemRef(8, 25), Source(), ""});
    ASSERT_EQ(written_.size(), 2u);
    EXPECT_EQ(written_[0].path, GetTempFolder() + "out.html");
    EXPECT_EQ(written_[1].path, GetTempFolder() + "out.doc");  // kind 5 always ".doc"
    EXPECT_EQ(written_[1].templateIndex, 1);
}

// A reference of "0" or one without a number goes to the chooser silently, while "5" and "8*99"
// name something that does not exist and are reported first. The chosen kind becomes the wizard's
// last text, so 3 gives "7 [] [3]"; with -1 no wizard opens.
TEST_F(TemplateExport, NoTemplateLetsTheUserChooseAKindForTheWizard)
{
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
        wizards_.clear();
        events_.clear();
        chooser_ = 0;
        chosen_ = c.chosen;
        RunCode("exportto", {c.ref, Source(), "/out/x.html"});
        EXPECT_EQ(chooser_, 1);
        // Not cleared between rows, so this also covers the rows before.
        EXPECT_TRUE(written_.empty());
        EXPECT_EQ(wizards_, c.wizard ? QStringList{c.wizard} : QStringList{});
        EXPECT_EQ(
            events_.filter("Custom Export Template with ID=" + QString::fromLatin1(c.ref) + " was not found")
                .size(),
            c.scriptError ? 1 : 0)
            << events_.join('\n').toStdString();
    }
}

}  // namespace
