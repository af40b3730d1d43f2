/*
 * Checks how fonts and character sets are read from text, described, applied and chosen, partly on
 * real widgets. A font travels as a FontDef or as one line of text, and the tests convert it both
 * ways before handing it to widgets and choosers. Options, FontSettings and MainWindowFonts are
 * shared state: a test fills them before a call and afterwards reads counters, menu entries or
 * cancel marks back.
 */
#include "startup/startup_fixture.h"

#include "startup/text_table.h"
#include "windows/startup/font_windows.h"
#include "support/english_texts.h"

#include <QFont>
#include <QWidget>

namespace {
class Fonts : public StartupFixture {};

// The fields are bold, italic, name and size, parted by carriage returns. Only the exact word True
// switches a style on, so the lower-case true of the third case gives no bold. An entirely empty
// text means Arial 12, and 99999 does not fit the 16-bit size and becomes 0.
TEST_F(Fonts, TextFormBothWays)
{
    const QChar cr(13);
    struct Case {
        QString text;
        QString name;
        int16_t size;
        bool bold, italic;
    } cases[] = {
        {QStringLiteral("True") + cr + "False" + cr + "Arial" + cr + "10", "Arial", 10, true, false},
        {"", "Arial", 12, false, false},
        {QStringLiteral("true") + cr + "True" + cr + "Mono" + cr + "9", "Mono", 9, false, true},
        {QStringLiteral("True") + cr + "False", "", 0, true, false},  // missing fields stay empty
        {QStringLiteral("False") + cr + "False" + cr + "X" + cr + "99999", "X", 0, false, false},
    };
    for (const Case& c : cases) {
        const FontDef f = TextToFont(c.text);
        EXPECT_EQ(f.Name, c.name) << c.text.toStdString();
        EXPECT_EQ(f.Size, c.size);
        EXPECT_EQ(f.Bold, c.bold);
        EXPECT_EQ(f.Italic, c.italic);
    }
    const FontDef arial{QStringLiteral("Arial"), 10, true, false};
    EXPECT_EQ(FontToText(arial), cases[0].text);
    const FontDef back = TextToFont(FontToText(arial));
    EXPECT_EQ(back.Name, arial.Name);
    EXPECT_EQ(back.Size, arial.Size);
}

TEST_F(Fonts, CaptionBesideAFontButton)
{
    ASSERT_TRUE(LoadEnglishTexts());
    // The expected captions are built from the same table, so its words must really be there.
    ASSERT_FALSE(GetText(210, 1).isEmpty());
    struct Case {
        FontDef font;
        bool plain;
        QString text;
    } cases[] = {
        {{"Arial", 12, false, false}, false, GetText(210, 0) + " Arial, 12"},
        {{"Arial", 12, true, true}, true, "Arial, 12 " + GetText(210, 1) + " " + GetText(210, 2)},
        {{"ABCDEFGHIJKLMNOPQR", 9, false, false}, true, "ABCDEFGHIJKLMNOPQR, 9"},
        {{"ABCDEFGHIJKLMNOPQRS", 9, false, true}, true, "ABCDEFGHIJKLMNOP... , 9 " + GetText(210, 2)},
    };
    // A name of 18 letters is shown whole; one of 19 is cut to its first 16, with dots and a blank
    // before the comma. Without plain, a leading text comes first.
    for (const Case& c : cases)
        EXPECT_EQ(FontDisplayText(c.font, c.plain), c.text);
    ResetTextTable();
}

TEST_F(Fonts, CharacterSetOncePerTargetFaceAndSet)
{
    QWidget a;
    QWidget b;
    const FontDef f{QStringLiteral("Arial"), 10, false, false};
    // The second call with the same widget, font and set adds nothing to the count. Another
    // widget, or a new set for the first one, adds one each.
    ApplyFontDescription(f, &a);
    ApplyFontDescription(f, &a);
    EXPECT_EQ(FontSettings().CharSetApplications, 1);
    EXPECT_EQ(a.font().pointSize(), 10);
    ApplyFontDescription(f, &b);
    EXPECT_EQ(FontSettings().CharSetApplications, 2);
    Options().CharSet = 204;
    ApplyFontDescription(f, &a);
    EXPECT_EQ(FontSettings().CharSetApplications, 3);
}

TEST_F(Fonts, CachedApplyByKey)
{
    QFont target;
    // Only the address of marker is passed, the same in each step, so the key alone makes the
    // difference.
    int marker = 0;
    const QString text = FontToText(FontDef{QStringLiteral("Arial"), 11, false, false});
    struct Step {
        int32_t key;
        bool applies;
    } steps[] = {{7, true}, {7, false}, {8, true}, {-1, true}, {-1, true}};
    for (const Step& s : steps) {
        // Size 30 is put back before each call, so 11 afterwards proves that the font was applied.
        // The repeated 7 is skipped, but -1 applies both times.
        target.setPointSize(30);
        ApplyFontTextCached(text, target, &marker, s.key);
        EXPECT_EQ(target.pointSize() == 11, s.applies) << s.key;
    }
}

TEST_F(Fonts, PlacementOfANormalWindowOnly)
{
    QWidget w;
    MainWindowFonts().MainWindow = &w;
    int fontsApplied = 0;
    MainWindowFonts().ApplyMainWindowFonts = [&] { ++fontsApplied; };
    const ScreenTwips screen = ScreenSizeTwips();
    // The options are in twips, 15 to a pixel, so this left edge lies 1000 pixels beyond the
    // screen width.
    Options().Left = screen.Width + 15000;
    Options().Top = 300;
    Options().Width = 6000;
    Options().Height = 4500;
    Options().WindowState = 0;
    ApplyFontSettings(true);
    EXPECT_EQ(fontsApplied, 1);
    EXPECT_EQ(Options().Left, screen.Width + 15000);  // fonts only: nothing moves
    ApplyFontSettings(false);
    // The left edge beyond the screen moves to its middle, and the option is rewritten as well.
    // The others are only converted: 300 / 15 = 20, 6000 / 15 = 400 and 4500 / 15 = 300.
    EXPECT_EQ(Options().Left, screen.Width / 2);
    EXPECT_EQ(w.geometry(), QRect(screen.Width / 2 / 15, 20, 400, 300));
    w.setWindowState(Qt::WindowMaximized);
    // Had the maximized window been placed, it would now sit at 0, 20.
    Options().Left = 0;
    ApplyFontSettings(false);
    EXPECT_NE(w.geometry().topLeft(), QPoint(0, 20));
    // The window is local to this test, so the shared pointer must not outlast it.
    MainWindowFonts().MainWindow = nullptr;
}

TEST_F(Fonts, CharSetMenuFromTheFile)
{
    WriteFile(prog + QStringLiteral("data/charsets.ini"), "Western\r\n0\r\nCyrillic\r\n204\r\n");
    Options().CharSet = 204;
    LoadCharSetMenu();
    // Being a reference, it also shows the marks that CheckCharSetMenu changes below without a
    // reload.
    const auto& menu = FontSettings().CharSetMenu;
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[1].Caption, QStringLiteral("Cyrillic"));
    EXPECT_FALSE(menu[0].Checked);
    EXPECT_TRUE(menu[1].Checked);
    Options().CharSet = 0;
    CheckCharSetMenu();
    EXPECT_TRUE(menu[0].Checked);
    EXPECT_FALSE(menu[1].Checked);
}

// A missing, empty or odd list never breaks the start: bad pairs are skipped, the rest
// keep their order; a name keeps its first letter and the others go to lower case.
TEST_F(Fonts, CharSetListThatIsDamagedSkipsItsBadPairs)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file at all
        std::vector<std::pair<QString, QString>> expected;
    };
    // In the fourth case the first pair has no name and the second no number, so only the third
    // stays, trimmed and recased.
    const Case cases[] = {
        {"missing", nullptr, {}},
        {"empty", "", {}},
        {"odd number of lines", "Western\r\n0\r\nGreek\r\n", {{"Western", "0"}}},
        {"empty name and a word for a number",
         "\r\n1\r\nBaltic\r\nmany\r\n  CYRILLIC  \r\n204\r\n",
         {{"Cyrillic", "204"}}},
        {"one letter", "X\r\n2\r\n", {{"X", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(prog + QStringLiteral("data/charsets.ini"));
        if (c.file)
            WriteFile(prog + QStringLiteral("data/charsets.ini"), c.file);
        // Each load replaces the menu; if it added to it, Western would still be there in the
        // fourth case.
        LoadCharSetMenu();
        const auto& menu = FontSettings().CharSetMenu;
        ASSERT_EQ(menu.size(), c.expected.size());
        for (size_t i = 0; i < menu.size(); ++i) {
            EXPECT_EQ(menu[i].Caption, c.expected[i].first);
            EXPECT_EQ(menu[i].Tag, c.expected[i].second);
        }
    }
}

TEST_F(Fonts, ShippedCharSetFileReadsInPairs)
{
    Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR) + QLatin1Char('/');
    InitGlobals();
    LoadCharSetMenu();
    ASSERT_FALSE(FontSettings().CharSetMenu.empty());
    for (const CharSetMenuItem& item : FontSettings().CharSetMenu) {
        // The flag is needed because 0 is a valid set, and toInt also returns 0 for text that is
        // no number.
        bool ok = false;
        item.Tag.toInt(&ok);
        EXPECT_TRUE(ok) << item.Caption.toStdString();
        EXPECT_FALSE(item.Caption.isEmpty());
    }
}

TEST_F(Fonts, ChoosersKeepTheOldValueOnCancel)
{
    const FontDef preset{QStringLiteral("Arial"), 10, false, false};
    // A dialog that returns false leaves the preset in force and the cancel mark at 1; an accepted
    // one clears the mark.
    FontSettings().FontDialog = [](FontDef&) { return false; };
    EXPECT_EQ(ChooseFont(preset).Name, QStringLiteral("Arial"));
    EXPECT_EQ(FontSettings().FontDialogCancelled, QStringLiteral("1"));
    FontSettings().FontDialog = [](FontDef& f) {
        f.Name = QStringLiteral("Mono");
        return true;
    };
    EXPECT_EQ(ChooseFont(preset).Name, QStringLiteral("Mono"));
    EXPECT_EQ(FontSettings().FontDialogCancelled, QString());

    // Colours report through DialogValue instead: nonzero after a cancel, 0 after a choice.
    FontSettings().ColourDialog = [](uint32_t&) { return false; };
    EXPECT_EQ(ChooseColor(0x123456u), 0x123456u);
    EXPECT_NE(FontSettings().DialogValue, 0);
    FontSettings().ColourDialog = [](uint32_t& c) {
        c = 0xFF;
        return true;
    };
    EXPECT_EQ(ChooseColor(0x123456u), 0xFFu);
    EXPECT_EQ(FontSettings().DialogValue, 0);
}
}  // namespace
