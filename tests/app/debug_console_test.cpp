/*
 * Runs console commands through RunDebugCommand on a started program and checks what they change.
 * The font test puts elements into the global report tables and reads them back from there. The
 * release test plants settings in the delivered databases, then answers the command's question
 * first with No and then with Yes. Its helpers open a database for every look, which replaces the
 * one that was open.
 */
#include "app/program_fixture.h"

#include "session/database_session.h"
#include "engine/database/database_open.h"
#include "engine/report_model/report_model.h"
#include "support/qt_printers.h"

namespace {

class DebugConsoleTest : public ProgramTest {
protected:
    void StartWith(const QString& path)
    {
        ASSERT_TRUE(RunProgramStart(path, prog));
        SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), QStringLiteral("1"));
    }
    static QString TopFolderSettings(const QString& path)
    {
        EXPECT_TRUE(OpenDatabase(path, false, QString(), QString()));
        RootData top;
        LoadRootEl(3, top, 0, false);
        return top.Params;
    }
    // The folder is loaded before it is saved, so that everything but Params goes back unchanged;
    // without SaveDB the change would not reach the file.
    static void SetTopFolderSettings(const QString& path, const QString& params)
    {
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
        RootData top;
        LoadRootEl(3, top, 0, false);
        top.Params = params;
        SaveRootEl(3, top, false);
        ASSERT_TRUE(SaveDB());
    }
};

TEST_F(DebugConsoleTest, OldReportFontsTakeTheReportFontOneStepLarger)
{
    StartWith(MakeDatabase({QStringLiteral("Customers")}));
    Options().ReportFont.Name = QStringLiteral("Times New Roman");
    struct Case {
        const char* face;
        int16_t size;
        const char* expectedFace;
        // MS Sans Serif gets the report font and two points more, 8 to 10 and 10 to 12; Arial
        // keeps its face and size.
        int16_t expectedSize;
    } cases[] = {
        {"MS Sans Serif", 8, "Times New Roman", 10},
        {"MS Sans Serif", 10, "Times New Roman", 12},
        {"Arial", 8, "Arial", 8},
    };
    ReportArea area;
    for (const Case& c : cases) {
        FontDef f;
        f.Name = QString::fromLatin1(c.face);
        f.Size = c.size;
        ReportElement e;
        SetPar(e.Pars, QStringLiteral("font"), FontToText(f));
        area.Elements.push_back(e);
    }
    ReportTables().Areas = {area};
    ReportTables().AreaCount = 1;
    // The spaces and capitals are deliberate: the command has to be recognised in spite of them.
    RunDebugCommand(QStringLiteral("  FONT "));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FontDef f =
            TextToFont(GetPar(ReportTables().Areas[0].Elements[i].Pars, QStringLiteral("font")));
        EXPECT_EQ(f.Name, cases[i].expectedFace) << i;
        EXPECT_EQ(f.Size, cases[i].expectedSize) << i;
    }
}

TEST_F(DebugConsoleTest, ReleasePreparesTheDeliveredDatabasesAndEnds)
{
    const QString own = MakeDatabase({QStringLiteral("Customers")});
    StartWith(own);
    const QString engine = prog + QStringLiteral("KRX_QV_ENGINE/");
    const QStringList delivered = {engine + "example" + Product().DbExt, engine + "empty" + Product().DbExt,
                                   engine + "templates.dat"};
    for (const QString& path : delivered) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        SetTopFolderSettings(path, QStringLiteral("left by a developer"));
    }
    Options().RecentFiles[0] = QStringLiteral("somewhere.zym");
    answers = {kMsgNo};
    RunDebugCommand(QStringLiteral("release"));
    EXPECT_EQ(TopFolderSettings(delivered[0]), QStringLiteral("left by a developer")) << "No leaves them";

    // The check above left a delivered database open, so the program's own is opened again before
    // the second run.
    ASSERT_TRUE(OpenDatabase(own, false, QString(), QString()));
    answers = {kMsgYes};
    RunDebugCommand(QStringLiteral("release"));
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("-"));
    // Has to come before the loop, because TopFolderSettings opens databases again.
    EXPECT_TRUE(Globals().NoDatabase);
    for (const QString& path : delivered)
        EXPECT_EQ(TopFolderSettings(path), QString()) << path.toStdString();
}

}  // namespace
