/*
 * Loads output kinds and presets from text built in memory or from files, and checks the tables
 * that TextOutputs() then returns, as well as the templates that AddOutputTemplate puts on a form.
 * Tables, model, globals and options are shared by the whole program, so the fixture resets them
 * around the tests. Reported problems are gathered in events_, which lets a test demand one report
 * or none.
 */
#include "exchange/text_outputs.h"

#include "engine/model/model_types.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two kinds and the presets after them; "|" stands for a line end.
QByteArray File(const char* presets,
                const char* kinds = "2|\"HTML, one file\",3,1,Head,\"Every, record\",Tail|"
                                    "Mail,4,-1,To,Names,Subject,Body|")
{
    // Puts together a header line, the kinds, a line of dashes and the presets. The kinds open
    // with their number, then come name, area count, field area and area names:
    // "Mail,4,-1,To,Names,Subject,Body" has four areas and no field area. As each bar becomes a
    // line end, no text handed in can contain a bar of its own.
    QByteArray file = QByteArray("a free header line|") + kinds + "----|" + presets;
    return file.replace('|', '\n');
}

class TextOutputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before as well as after, so tables left by some other test in the same program
        // cannot be mistaken for this load's result.
        ResetTextOutTables();
        ResetModelState();
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events_ << kind + ": " + text;
        };
    }
    void TearDown() override
    {
        // The hook's lambda holds this and must not outlive the fixture.
        ResetEventReport();
        ResetTextOutTables();
        ResetModelState();
        ResetGlobals();
        ResetOptions();
    }
    QStringList events_;
};

TEST_F(TextOutputsTest, KindsAndPresetsOfTheFile)
{
    // A preset opens with a line of number, name and kind, then one line that is skipped, then its
    // areas, each ended by a line of stars. The kind's area count tells where the preset stops:
    // after three star lines for kind 0 the next line opens the Mail preset, which then takes
    // four.
    ASSERT_TRUE(
        LoadOutputTemplatesFrom(File("2|"
                                     "1,\"Table, simple\",0|"
                                     "this line is skipped although it holds text|"
                                     "<table>|<tr>|*****|"
                                     "<td>[Name]</td>|******* more stars|"
                                     "*****|"
                                     "7,Mail,1|skipped|to@x|*****|*****|Hi|*****|Body|line 2|*****|")));
    const TextOutTables& t = TextOutputs();
    ASSERT_EQ(t.Kinds.size(), 2u);
    // Quotes let a name hold a comma without being split into two fields.
    EXPECT_EQ(t.Kinds[0].Name, QStringLiteral("HTML, one file"));
    EXPECT_EQ(t.Kinds[0].AreaCount, 3);
    EXPECT_EQ(t.Kinds[0].FieldArea, 1);
    EXPECT_EQ(t.Kinds[0].AreaNames[1], QStringLiteral("Every, record"));
    EXPECT_EQ(t.Kinds[1].FieldArea, -1);
    EXPECT_EQ(t.Kinds[1].AreaNames[3], QStringLiteral("Body"));
    ASSERT_EQ(t.Formats.size(), 2u);
    EXPECT_EQ(t.Formats[0].Name, QStringLiteral("Table, simple"));
    // The lines of an area are joined with CR LF and the last one gets none, whatever line ends
    // the file uses.
    EXPECT_EQ(t.Formats[0].Areas[0], QStringLiteral("<table>\r\n<tr>"));
    EXPECT_EQ(t.Formats[0].Areas[1], QStringLiteral("<td>[Name]</td>"));  // "******" ends an area too
    EXPECT_EQ(t.Formats[0].Areas[2], QString());                          // no line before its stars
    EXPECT_EQ(t.Formats[1].Kind, 1);
    EXPECT_EQ(t.Formats[1].Areas[0], QStringLiteral("to@x"));
    EXPECT_EQ(t.Formats[1].Areas[1], QString());
    EXPECT_EQ(t.Formats[1].Areas[3], QStringLiteral("Body\r\nline 2"));
    EXPECT_TRUE(events_.isEmpty()) << events_.join(u'\n').toStdString();
}

TEST_F(TextOutputsTest, AFileWithoutItsLastStarsKeepsWhatWasRead)
{
    // The second preset breaks off within its first area. "head only" is kept although no stars
    // follow, the areas never reached stay empty, and the load still counts as successful.
    EXPECT_TRUE(LoadOutputTemplatesFrom(File("3|1,First,0|x|head|*****|body|*****|tail|*****|"
                                             "2,Cut,0|x|head only|")));
    const TextOutTables& t = TextOutputs();
    ASSERT_EQ(t.Formats.size(), 2u);
    EXPECT_EQ(t.Formats[0].Areas[2], QStringLiteral("tail"));
    EXPECT_EQ(t.Formats[1].Name, QStringLiteral("Cut"));
    EXPECT_EQ(t.Formats[1].Areas[0], QStringLiteral("head only"));
    EXPECT_EQ(t.Formats[1].Areas[1], QString());
}

TEST_F(TextOutputsTest, LimitsStopTheLoad)
{
    // Each row gives the kinds and presets that remain after the stop. What was read before the
    // fault is kept: in the second row the preset "Fine" stays, and "Bad" with kind 5 is dropped,
    // as the table ends at kind 1. In the third row the kind with ten areas is itself loaded, but
    // a preset using it ends the load.
    const struct {
        const char* name;
        QByteArray file;
        size_t kinds;
        size_t presets;
    } cases[] = {
        {"twelve areas", File("0|", "2|A,1,0,a|B,12,0,a,b,c,d,e,f,g,h,i,j,k,l|"), 1, 0},
        {"a kind outside the table", File("2|1,Fine,1|x|*****|*****|*****|*****|2,Bad,5|x|*****|"), 2, 1},
        {"a preset of a kind with ten areas", File("1|1,P,1|x|", "2|A,1,0,a|B,10,0,a,b,c,d,e,f,g,h,i,j|"), 2,
         0},
        {"an empty file", QByteArray(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        EXPECT_FALSE(LoadOutputTemplatesFrom(c.file));
        // Exact sizes without a reset between the rows mean that each load must begin by emptying
        // the tables; the empty file would otherwise show the two kinds of the row before.
        EXPECT_EQ(TextOutputs().Kinds.size(), c.kinds);
        EXPECT_EQ(TextOutputs().Formats.size(), c.presets);
        EXPECT_EQ(events_.size(), 1);
    }
}

TEST_F(TextOutputsTest, TheLanguageVariantComesFirst)
{
    QTemporaryDir dir;
    Globals().AppPath = dir.path() + u'/';
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    // An ASSERT in here leaves just the lambda, so the test itself would run on.
    auto write = [&](const char* name, const char* kindName) {
        QFile f(dir.filePath(QStringLiteral("data/") + QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(File("0|", (QByteArray("1|") + kindName + ",1,0,a|").constData()));
    };
    write("textout.dat", "Neutral");
    write("textout_deu.dat", "Deutsch");
    Options().LangCode = QStringLiteral("deu");
    // With LangCode "deu" the name textout_deu.dat is tried before textout.dat. For "fra" below
    // there is no such file, so the neutral one is read.
    LoadOutputTemplates();
    ASSERT_EQ(TextOutputs().Kinds.size(), 1u);
    EXPECT_EQ(TextOutputs().Kinds[0].Name, QStringLiteral("Deutsch"));
    Options().LangCode = QStringLiteral("fra");
    LoadOutputTemplates();
    ASSERT_EQ(TextOutputs().Kinds.size(), 1u);
    EXPECT_EQ(TextOutputs().Kinds[0].Name, QStringLiteral("Neutral"));
    // Without any file the tables are empty and the start goes on.
    QFile::remove(dir.filePath(QStringLiteral("data/textout.dat")));
    // The German file is still in the folder, but LangCode is "fra", so it does not count.
    LoadOutputTemplates();
    EXPECT_TRUE(TextOutputs().Kinds.empty());
    EXPECT_FALSE(events_.isEmpty());
}

TEST_F(TextOutputsTest, TheShippedFileHoldsEveryKind)
{
    QFile f(QStringLiteral(ZYM_TESTS_SOURCE_DIR) + QStringLiteral("/../resources/data/textout.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(LoadOutputTemplatesFrom(f.readAll()));
    const TextOutTables& t = TextOutputs();
    // The area count by position. A preset refers to its kind by index, so changing the order of
    // the kinds in the data file would change what presets mean.
    const int16_t areas[] = {3, 1, 3, 1, 3, 2, 3, 4, 6};
    // Must hold before the loop, which indexes Kinds by the length of this list.
    ASSERT_EQ(t.Kinds.size(), std::size(areas));
    for (size_t k = 0; k < std::size(areas); ++k)
        EXPECT_EQ(t.Kinds[k].AreaCount, areas[k]) << k;
    ASSERT_FALSE(t.Formats.empty());
    for (const TextOutFormat& p : t.Formats)
        EXPECT_LT(static_cast<size_t>(p.Kind), t.Kinds.size());
}

TEST_F(TextOutputsTest, NewTemplatesCountOnAndTakeTheirKindsDefaults)
{
    Model().DatabaseNow.FormCount = 1;
    FormDef& form = Model().Forms[0];
    form.NextTemplateID = 0;  // a form that never had a template
    AddOutputTemplate(0, 1);
    AddOutputTemplate(0, 3);
    AddOutputTemplate(0, 7);
    ASSERT_EQ(form.TemplateCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form.Templates[i].ID, i + 1);
        EXPECT_EQ(form.Templates[i].Name, QStringLiteral("mTextOut Template %1").arg(i + 1));
        EXPECT_EQ(GetPar(form.Templates[i].Settings, QStringLiteral("wordcreate")), QStringLiteral("1"));
    }
    // A reference into the Templates vector: it may be used up to the erase below, which moves the
    // later entries, and not after.
    const QString& html = form.Templates[0].Settings;
    EXPECT_EQ(form.Templates[0].Kind, 1);
    EXPECT_EQ(GetPar(html, QStringLiteral("ext")), QStringLiteral("html"));
    EXPECT_EQ(GetPar(html, QStringLiteral("htmlrep")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(html, QStringLiteral("brreturn")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(html, QStringLiteral("brtext")), QStringLiteral("<BR>"));
    const QString& text = form.Templates[1].Settings;
    EXPECT_EQ(GetPar(text, QStringLiteral("ext")), QStringLiteral("txt"));
    // ParFound() speaks of the latest GetPar, so each read must be followed directly by its check.
    // This tells a missing setting from one that is there but empty.
    GetPar(text, QStringLiteral("htmlrep"));
    EXPECT_FALSE(ParFound());
    GetPar(text, QStringLiteral("brtext"));
    EXPECT_FALSE(ParFound());
    // A deleted template's ID is never given again.
    form.Templates.erase(form.Templates.begin() + 1);
    // The count does not follow erase and is lowered by hand; a wrong count would mislead the next
    // AddOutputTemplate.
    --form.TemplateCount;
    AddOutputTemplate(0, 0);
    // IDs 1 and 3 remain after the erase, yet the new one is 4, since numbering goes by
    // NextTemplateID and not by the entries present.
    EXPECT_EQ(form.Templates.back().ID, 4);
    EXPECT_EQ(form.Templates[0].ID, 1);  // earlier entries keep their places
}

}  // namespace
