// The preferences of the properties dialog: the form designer's grid rules, the area editor's
// grid step in each mode and unit with its Cancel, and the program fonts with the database
// settings carried by the preferences, damaged values included.
#include "record_db_window_fixture.h"
#include "prepared_options.h"

#include "common/param_string.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/options/preference_pages.h"
#include "engine/database/work_mode_state.h"
#include "platform/uitest/ui_driver.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"

namespace {

class PreferencePagesTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        saved_ = DialogMainWindowCalls();
        DialogMainWindowCalls().ShowPreferencesOnMainWindow = [this] { ++mainShown; };
        DialogMainWindowCalls().LayOutFormDesigner = [this] { ++designerLaidOut; };
        Options().MeasureUnit = 0;
        Options().ReportGrid = 100;
        Options().GridX = 120;
        Options().GridY = 120;
    }
    void TearDown() override
    {
        InstallDialogMainWindowHooks(saved_);
        FontSettings().FontDialog = nullptr;
        RecordDbWindowTest::TearDown();
    }
    // The font chooser answers with this font (or a cancel when empty).
    static void AnswerFont(const QString& name, int16_t size)
    {
        FontSettings().FontDialog = [name, size](FontDef& font) {
            if (name.isEmpty())
                return false;
            font.Name = name;
            font.Size = size;
            return true;
        };
    }

    DialogMainWindowHooks saved_;
    int mainShown = 0;
    int designerLaidOut = 0;
};

TEST_F(PreferencePagesTest, AGridStepBelowTwentyTwipsIsStoredAs120)
{
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"0", 120}, {"19", 120}, {"", 120}, {"-40", 120}, {"abc", 120}, {"20", 20}, {"300", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OptionsForm* f = PreparedOptions(1);
        f->Prefs().GridXT.SetText(QString::fromLatin1(c.typed));
        f->Prefs().GridYT.SetText(QStringLiteral("200"));
        uitest::Click(f->OkButt);
        EXPECT_EQ(Options().GridX, c.stored);
        EXPECT_EQ(Options().GridY, 200);
        ReleaseOptionsForm(f);
    }
    EXPECT_EQ(designerLaidOut, 7);
}

TEST_F(PreferencePagesTest, AGridSwitchedOffKeepsItsStepsAndTheDefaultFontWaitsForOk)
{
    Options().GridSnap = true;
    Options().DefaultFont = FontDef{QStringLiteral("Old Face"), 10, false, false};
    AnswerFont(QStringLiteral("New Face"), 14);
    OptionsForm* f = PreparedOptions(1);
    PreferencePages& p = f->Prefs();
    EXPECT_EQ(p.GridXT.Text(), QStringLiteral("120"));
    EXPECT_TRUE(p.GridXT.Enabled());
    uitest::Click(p.ShowGrid);
    EXPECT_FALSE(p.GridXT.Enabled());
    EXPECT_FALSE(p.GridYT.Enabled());
    p.GridXT.SetText(QStringLiteral("240"));
    uitest::Click(p.FontButt);
    EXPECT_TRUE(p.FontLab.Caption().startsWith(QStringLiteral("New Face, 14")));
    uitest::Capture(*f, QStringLiteral("options_editor"));
    EXPECT_EQ(Options().DefaultFont.Name, QStringLiteral("Old Face"));
    uitest::Click(f->OkButt);
    EXPECT_FALSE(Options().GridSnap);
    EXPECT_EQ(Options().GridX, 240);
    EXPECT_EQ(Options().DefaultFont.Name, QStringLiteral("New Face"));
    ReleaseOptionsForm(f);
}

// 100 twips: 3 twentieths of a centimetre (85.05 twips), 1 twentieth of an inch (72 twips); the
// step is rounded only where its slider is used.
TEST_F(PreferencePagesTest, TheAreaGridStepIsRoundedOnlyInTheAreaEditorsMode)
{
    const struct {
        int16_t mode;
        int16_t unit;
        int position;
        double stored;
        const char* shown;
    } cases[] = {{2, 0, 3, 85.05, "0.15 cm"},
                 {2, 1, 1, 72, "0.05 in"},
                 {1, 0, 3, 100, "0.15 cm"},
                 {14, 0, 3, 100, "0.15 cm"},
                 {14, 1, 1, 100, "0.05 in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " unit " << c.unit);
        Options().ReportGrid = 100;
        Options().MeasureUnit = c.unit;
        OptionsForm* f = PreparedOptions(c.mode);
        EXPECT_EQ(f->Prefs().GridSlider.Value(), c.position);
        EXPECT_NEAR(Options().ReportGrid, c.stored, 1e-9);
        EXPECT_EQ(f->Prefs().GridLab.Caption(), QString::fromLatin1(c.shown));
        uitest::Click(f->OkButt);
        EXPECT_NEAR(Options().ReportGrid, c.stored, 1e-9);
        ReleaseOptionsForm(f);
    }
    EXPECT_EQ(AreaGridPosition(0, 0), 1);
    EXPECT_EQ(AreaGridPosition(1e12, 1), 20);
    EXPECT_EQ(AreaGridPosition(-5, 0), 1);
}

TEST_F(PreferencePagesTest, CancelOfTheAreaEditorGivesBackUnitAndStepButNotTheFont)
{
    Options().ReportFont = FontDef{QStringLiteral("Area Face"), 9, false, false};
    Options().ReportGridShown = true;
    AnswerFont(QStringLiteral("Chosen Face"), 11);
    OptionsForm* f = PreparedOptions(2);
    PreferencePages& p = f->Prefs();
    EXPECT_TRUE(p.GridSlider.Enabled());
    uitest::Click(p.aeGridCheck);
    EXPECT_FALSE(p.GridSlider.Enabled());
    p.arCombo.SetListIndex(1);
    EXPECT_EQ(Options().MeasureUnit, 1);
    EXPECT_EQ(p.GridSlider.Value(), 1);
    EXPECT_NEAR(Options().ReportGrid, 72, 1e-9);
    p.GridSlider.StepUp();
    EXPECT_NEAR(Options().ReportGrid, 144, 1e-9);
    EXPECT_EQ(p.GridLab.Caption(), QStringLiteral("0.1 in"));
    uitest::Click(p.ArFontButt);
    EXPECT_EQ(Options().ReportFont.Name, QStringLiteral("Chosen Face"));
    uitest::Capture(*f, QStringLiteral("options_area_editor"));
    uitest::Click(f->CancelButt);
    EXPECT_EQ(Options().MeasureUnit, 0);
    EXPECT_NEAR(Options().ReportGrid, 100, 1e-9);
    EXPECT_TRUE(Options().ReportGridShown);
    EXPECT_EQ(Options().ReportFont.Name, QStringLiteral("Chosen Face"));
    ReleaseOptionsForm(f);

    f = PreparedOptions(2);
    uitest::Click(f->Prefs().aeGridCheck);
    uitest::Click(f->OkButt);
    EXPECT_FALSE(Options().ReportGridShown);
    ReleaseOptionsForm(f);
}

TEST_F(PreferencePagesTest, ThePreferencesStoreTheFontsAndCarryTheDatabaseSettings)
{
    ModelState& m = Model();
    m.DatabaseNow.Font1 = FontDef{QStringLiteral("Tree Face"), 10, false, false};
    for (size_t i = 0; i < 4; ++i)
        Options().Fonts[i] = FontDef{QStringLiteral("Face %1").arg(i), 10, false, false};
    const struct {
        const char* params;
        const char* html;
        const char* wb;
        const char* action;
        const char* lock;
        int16_t lockStyle;
    } cases[] = {
        {"", "", "0", "0", "0", 0},
        {"treeview_wb=1;treeview_html=<b>Hi</b>;find_records_action=1;text_lock_style=1", "<b>Hi</b>", "1",
         "1", "1", 1},
        // Values outside the lists: no entry selected, written back as they were.
        {"find_records_action=7;text_lock_style=5;treeview_wb=3", "", "0", "7", "5", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        m.DatabaseNow.Params.clear();
        for (const QString& pair : QString::fromLatin1(c.params).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            SetPar(m.DatabaseNow.Params, pair.section(QLatin1Char('='), 0, 0),
                   pair.section(QLatin1Char('='), 1));
        OptionsForm* f = PreparedOptions(14);
        uitest::Click(f->OkButt);
        const QString& params = m.DatabaseNow.Params;
        EXPECT_EQ(GetPar(params, QStringLiteral("treeview_html")), QString::fromLatin1(c.html));
        EXPECT_EQ(GetPar(params, QStringLiteral("treeview_wb")), QString::fromLatin1(c.wb));
        EXPECT_EQ(GetPar(params, QStringLiteral("find_records_action")), QString::fromLatin1(c.action));
        EXPECT_EQ(GetPar(params, QStringLiteral("text_lock_style")), QString::fromLatin1(c.lock));
        EXPECT_EQ(WorkMode().TextLockStyle, c.lockStyle);
        ReleaseOptionsForm(f);
    }
    EXPECT_EQ(mainShown, 3);

    // Font k of the buttons: 1, 2, 4 and 5 are the program's, 3 the database's.
    const char* const expected[] = {"", "Face 0", "Face 1", "Tree Face", "Face 2", "Face 3"};
    OptionsForm* f = PreparedOptions(14);
    for (int k = 1; k <= 5; ++k)
        EXPECT_TRUE(f->Prefs().ProgramFontButton(k).Caption().startsWith(QString::fromLatin1(expected[k])))
            << k;
    AnswerFont(QStringLiteral("Big Tree"), 16);
    uitest::Click(f->Prefs().FontButt3);
    AnswerFont(QStringLiteral("Bars"), 8);
    uitest::Click(f->Prefs().FontButt2);
    AnswerFont(QString(), 0);
    uitest::Click(f->Prefs().FontButt5);
    EXPECT_EQ(m.DatabaseNow.Font1.Name, QStringLiteral("Tree Face"));
    uitest::Click(f->OkButt);
    EXPECT_EQ(m.DatabaseNow.Font1.Name, QStringLiteral("Big Tree"));
    EXPECT_EQ(m.DatabaseNow.Font1.Size, 16);
    EXPECT_EQ(Options().Fonts[1].Name, QStringLiteral("Bars"));
    EXPECT_EQ(Options().Fonts[3].Name, QStringLiteral("Face 3"));
    EXPECT_EQ(Options().Fonts[0].Name, QStringLiteral("Face 0"));
    ReleaseOptionsForm(f);
}

TEST_F(PreferencePagesTest, FontsOfOddSizesShowClampedAndAreStoredOnlyWhenChosen)
{
    Options().Fonts[0] = FontDef{QStringLiteral("Tiny"), 0, false, false};
    Options().Fonts[1] = FontDef{QStringLiteral("Huge"), 30000, false, false};
    Options().Fonts[2] = FontDef{QStringLiteral("Minus"), -4, false, false};
    OptionsForm* f = PreparedOptions(14);
    EXPECT_TRUE(f->Prefs().FontButt1.Caption().startsWith(QStringLiteral("Tiny, 1")));
    EXPECT_FALSE(f->Prefs().FontButt1.Caption().startsWith(QStringLiteral("Tiny, 10")));
    EXPECT_TRUE(f->Prefs().FontButt2.Caption().startsWith(QStringLiteral("Huge, 500")));
    EXPECT_TRUE(f->Prefs().FontButt4.Caption().startsWith(QStringLiteral("Minus, 1")));
    AnswerFont(QStringLiteral("Tiny"), 12);
    uitest::Click(f->Prefs().FontButt1);
    uitest::Click(f->OkButt);
    EXPECT_EQ(Options().Fonts[0].Size, 12);
    EXPECT_EQ(Options().Fonts[1].Size, 30000);
    EXPECT_EQ(Options().Fonts[2].Size, -4);
    ReleaseOptionsForm(f);
}

}  // namespace
