/*
 * Feeds product definitions to LoadEngineSettings and checks what it derives from them: ability
 * flags, locks, texts, addresses and settings asked for by name. Define writes the pairs to
 * main.dat and loads them at once, leaving the result in Product() and Globals(). That state is
 * shared, so loops over several definitions call ResetProductDefinition first, or one case would
 * leak into the next. Two tests go round Define: one writes damaged bytes itself, the other loads
 * the definition the build made.
 */
#include "product_fixture.h"

#include "common/param_string.h"
#include "startup/help.h"
#include "startup/startup_hooks.h"

namespace {

TEST_F(ProductDef, AbilityFlagsAndTheirDerivedValues)
{
    // abilityx7 overrides ability7, so flag 7 ends at 0 although both are given as 1. Ability 8
    // has no such counterpart and ends at 1.
    Define({{"ability7", "1"},
            {"abilityx7", "1"},
            {"ability8", "1"},
            {"ability14", "1"},
            {"ability15", "1"},
            {"ability25", "1"},
            {"ability21", "0"}});
    const ProductDefinition& p = Product();
    struct Case {
        int ability;
        uint8_t on;
    } cases[] = {{7, 0}, {8, 1}, {9, 0}, {14, 1}, {15, 1}, {21, 0}, {25, 1}, {100, 0}};
    // Abilities 9 and 100 are not in the definition and must read as 0; index 100 also means the
    // table needs at least 101 entries.
    for (const Case& c : cases)
        EXPECT_EQ(p.EngineAbilities[static_cast<size_t>(c.ability)], c.on) << c.ability;
    EXPECT_TRUE(p.ProductMode);
    EXPECT_TRUE(p.EngineMode);
    EXPECT_TRUE(p.ShareAllowed);
    // The AbilityOff values are the reverse of their flags: 15 is on, so this is false, and 21 is
    // given as 0, so the next is true.
    EXPECT_FALSE(p.AbilityOff15);
    EXPECT_TRUE(p.AbilityOff21);
    EXPECT_FALSE(p.ProductLockSaving);
}

TEST_F(ProductDef, NamesExtensionFilterAndLocks)
{
    struct Case {
        const char* softtype;
        bool locked;
    } cases[] = {{"3", true}, {"2", false}, {"abc", false}, {"", false}};
    // Only softtype 3 sets the four locks; another number, a text that is no number and an empty
    // value all leave them off.
    for (const Case& c : cases) {
        ResetProductDefinition();
        Define({{"softname", "Sample"},
                {"db_ext", "abc"},
                {"softtype", c.softtype},
                {"softurl", "https://example.org/a"}});
        EXPECT_EQ(Product().ProductLockSaving, c.locked) << c.softtype;
        EXPECT_EQ(Product().ProductLockRecords, c.locked);
        EXPECT_EQ(Product().ProductLockFolders, c.locked);
        EXPECT_EQ(Product().ProductLockFonts, c.locked);
    }
    // The extension is given without a dot and kept with one. These checks can follow the loop
    // because each case uses the same name and extension.
    EXPECT_EQ(Product().DbExt, QStringLiteral(".abc"));
    EXPECT_EQ(Globals().OpenFileFilter, QStringLiteral("Sample Files (*.abc)|*.abc|All Files|*.*"));
    // Kept scrambled, read back in clear with the key they were kept with.
    EXPECT_NE(Product().SoftName, QStringLiteral("Sample"));
    EXPECT_EQ(SoftNamePlain(), QStringLiteral("Sample"));
    EXPECT_EQ(ProductUrlPlain(), QStringLiteral("https://example.org/a"));
}

TEST_F(ProductDef, PoweredByText)
{
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {{"0", "Vantrel Database"},
                 {"", "Vantrel Database"},
                 {"1", "Zym Engine"},
                 {"2", ""},
                 {"7", "unchanged"}};
    for (const Case& c : cases) {
        ResetProductDefinition();
        // The marker goes in after the reset and before the load, so a value the loader does not
        // know, such as 7, shows by leaving it in place. Value 2 is different: it blanks the text.
        Product().PoweredByText = QStringLiteral("unchanged");
        Define({{"powered_by", c.value}});
        EXPECT_EQ(Product().PoweredByText, QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(ProductDef, MissingOrDamagedFileTurnsEverythingOff)
{
    // The lengths are given because a plain C string would end at its first zero byte. The second
    // literal is split because a, b and c are hex digits and would otherwise be read as part of
    // the last \x escape.
    const QByteArray damaged[] = {QByteArray(),
                                  QByteArray("\x10\x00\x00\x00"
                                             "abc",
                                             7),
                                  QByteArray("\xff\xff\xff\xff", 4)};
    for (const QByteArray& bytes : damaged) {
        ResetProductDefinition();
        WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), bytes);
        LoadEngineSettings();
        EXPECT_TRUE(Product().EngineSettings.isEmpty());
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Product().EngineAbilities[static_cast<size_t>(i)], 0) << i;
        EXPECT_EQ(Product().PoweredByText, QStringLiteral("Vantrel Database"));
    }
    QFile::remove(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"));
    // A missing file must end like a damaged one, with empty settings, and none of the cases may
    // have brought up a message box.
    LoadEngineSettings();
    EXPECT_TRUE(Product().EngineSettings.isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProductDef, SettingsByName)
{
    Define({{"soft_uid", "U1"},
            {"softuid", "U2"},
            {"softinfo", "info"},
            {"lang", "deu"},
            {"dbsize", "9"},
            {"project_path", "/x"}});
    // soft_uid and softuid are separate keys: the first is returned as it is, the second goes into
    // the options file name. project_path comes back empty here although it is stored;
    // GetEngineRaw below still returns it.
    struct Case {
        const char* name;
        QString value;
    } cases[] = {
        {"soft_uid", "U1"},   {"options_file", prog + "krx_qv_engine10_optionsU2.txt"},
        {"softinfo", "info"}, {"lang", "deu"},
        {"dbsize", "9"},      {"project_path", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetEngineSetting(QString::fromLatin1(c.name)), c.value) << c.name;
    EXPECT_EQ(GetEngineRaw(QStringLiteral("project_path")), QStringLiteral("/x"));
    EXPECT_TRUE(IsKnownHeadCode(50) && IsKnownHeadCode(100) && IsKnownHeadCode(300));
    EXPECT_FALSE(IsKnownHeadCode(200));
}

TEST_F(ProductDef, TheWebCommandOpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char* softurl;
        const char* opened;  // "" when nothing is opened
    };
    const Case cases[] = {
        {"https://example.org/a", "https://example.org/a"},
        {"www.example.org", "http://www.example.org"},
        {"mailto:info@example.org", "mailto:info@example.org"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.softurl);
        ResetProductDefinition();
        Define({{"softurl", c.softurl}});
        QStringList opened;
        // Stands in for the real opener and records the address. It holds a reference to this
        // round's list, so each round has to install its own.
        OpenUrlCall() = [&](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        // The command returns an empty string whether or not something was opened, so only the
        // recorded list tells the cases apart.
        EXPECT_EQ(EngineCommand(QStringLiteral("web")), QString());
        EXPECT_EQ(opened, *c.opened ? QStringList{QString::fromLatin1(c.opened)} : QStringList());
    }
}

TEST_F(ProductDef, BuiltFileOfTheProgramFolder)
{
    // The definition the build writes: the full product, not the packaged mode, no locks.
    Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR) + QLatin1Char('/');
    // The override is set before this call and the load, so that the build's definition is read
    // and not one of the test's own.
    InitGlobals();
    LoadEngineSettings();
    // A failed load leaves the settings empty and the flags at 0, so stopping here avoids a long
    // run of misleading failures below.
    ASSERT_FALSE(Product().EngineSettings.isEmpty());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Product().EngineAbilities[static_cast<size_t>(i)], i == 25 ? 0 : 1) << i;
    EXPECT_FALSE(Product().EngineMode);
    EXPECT_TRUE(Product().ShareAllowed);
    EXPECT_FALSE(Product().ProductLockSaving);
    EXPECT_FALSE(SoftNamePlain().isEmpty());
    // A usable extension is the dot and at least one more character.
    EXPECT_FALSE(Product().DbExt.size() < 2);
}
}  // namespace
