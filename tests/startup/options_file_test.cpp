/*
 * Exercises reading and writing of the options file, whose one quoted, encoded parameter string
 * fills the shared option records. Tests write a user file, call ReadOptionsIni and compare the
 * records; some go on to SaveOptionsIni and look at what is on disk. A missing user file is
 * replaced by the program's default, and when both are unreadable built-in values are used. A file
 * without firstrun counts as a first start, which sets the window placement and language itself,
 * so tests that read stored values back include that key. The records outlive a read, hence the
 * calls to ResetOptions.
 */
#include "startup_fixture.h"

#include "common/param_string.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "startup/date_time_text.h"
#include "startup/text_services.h"
#include "support/full_disk.h"

namespace {
class OptionsIni : public StartupFixture {
protected:
    QString userFile() { return GetOptionsIniPath(); }
    static QByteArray Quoted(const QString& pars) { return "\"" + EncodeText(pars).toLatin1() + "\"\r\n"; }
    void WriteUser(const QString& pars) { WriteFile(userFile(), Quoted(pars)); }
    static QString Pars(const std::vector<std::pair<const char*, const char*>>& pairs)
    {
        QString pars;
        for (const auto& [k, v] : pairs)
            SetPar(pars, QString::fromLatin1(k), QString::fromUtf8(v));
        return pars;
    }
    // Takes section 1, the piece between the first and the second quote, and decodes it. This
    // works only as long as the encoded text holds no quote of its own.
    QString StoredPars()
    {
        return DecodeText(QString::fromLatin1(ReadFile(userFile())).section(QLatin1Char('"'), 1, 1));
    }
};

TEST_F(OptionsIni, MissingUserFileIsRestoredFromTheDefault)
{
    WriteFile(prog + QStringLiteral("data/options.ini"),
              Quoted(Pars({{"lang", "deu"}, {"firstrun", "2024-03-05 14:07:09"}, {"gridx", "90"}})));
    GetUserDataFolder();
    // GetUserDataFolder may already have put a file there, so it is removed afterwards;
    // ReadOptionsIni then has to meet the gap itself.
    QFile::remove(userFile());
    ReadOptionsIni();
    // The user data folder puts the default back before it is read: nothing to tell.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Options().GridX, 90);
    EXPECT_EQ(Options().LangCode, QStringLiteral("deu"));
    EXPECT_TRUE(QFileInfo::exists(userFile()));
}

TEST_F(OptionsIni, UnreadableDefaultToo_BuiltInDefaultsOnceNeverLoop)
{
    // Neither text has a pair of quotes: the first has none, the second only the opening one, so
    // no parameter string can be cut out.
    const QByteArray broken[] = {QByteArray("no quotes here"), QByteArray("\"unclosed")};
    for (const QByteArray& bytes : broken) {
        boxes.clear();
        ResetOptions();
        WriteFile(prog + QStringLiteral("data/options.ini"), bytes);
        GetUserDataFolder();
        WriteFile(userFile(), bytes);
        ReadOptionsIni();
        ASSERT_EQ(boxes.size(), 1u) << bytes.constData();
        EXPECT_EQ(boxes[0].text, QStringLiteral("INI file is damaged. It will be restored automatically."));
        EXPECT_EQ(boxes[0].style, kMsgInformation);
        // Built-in defaults: a first start.
        EXPECT_EQ(Options().WindowState, 2);
        EXPECT_EQ(Options().LangCode, QStringLiteral("eng"));
    }
    QFile::remove(prog + QStringLiteral("data/options.ini"));
    QFile::remove(userFile());
    boxes.clear();
    ReadOptionsIni();
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OptionsIni, KeysFillTheRecord)
{
    // Values are stored as text in several forms: argrid may use a comma as its decimal separator,
    // and a font is the bold flag, a second flag, the name and the size joined by carriage
    // returns. The keys file32 and net_ip10 lie one past the last slots that are read, 31 and 9.
    WriteUser(Pars({{"lang", "eng"},
                    {"firstrun", "2024-03-05 14:07:09"},
                    {"file0", "/a/One.zym"},
                    {"file1", "-"},
                    {"file32", "never"},
                    {"status", "True"},
                    {"grid", "true"},
                    {"gridx", "120"},
                    {"w", "9000"},
                    {"winstate", "1"},
                    {"dim", "1"},
                    {"charset", "204"},
                    {"argrid", "2,5"},
                    {"isgrid", "True"},
                    {"standfont", "True\rFalse\rTimes\r10"},
                    {"font5", "False\rTrue\rMono\r9"},
                    {"net_user", "ann"},
                    {"net_ipn", "2"},
                    {"net_ip9", "host::1"},
                    {"net_ip10", "never"}}));
    ReadOptionsIni();
    const ProgramOptions& o = Options();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(o.RecentFiles[0], QStringLiteral("/a/One.zym"));
    EXPECT_EQ(o.RecentFiles[1], QStringLiteral("-"));
    EXPECT_EQ(o.RecentFiles[2], QString());
    EXPECT_EQ(o.RecentFiles[32], QString());
    EXPECT_TRUE(o.ShowStatusBar);
    EXPECT_FALSE(o.GridSnap);  // only "True" is true
    EXPECT_EQ(o.GridX, 120);
    EXPECT_EQ(o.Width, 9000);
    EXPECT_EQ(o.WindowState, 0);  // minimised starts normal
    EXPECT_EQ(o.MeasureUnit, 1);
    EXPECT_EQ(o.CharSet, 204);
    EXPECT_DOUBLE_EQ(o.ReportGrid, 2.5);
    EXPECT_TRUE(o.ReportGridShown);
    EXPECT_EQ(o.DefaultFont.Name, QStringLiteral("Times"));
    EXPECT_TRUE(o.DefaultFont.Bold);
    EXPECT_EQ(o.Fonts[3].Name, QStringLiteral("Mono"));
    EXPECT_EQ(o.Fonts[0].Name, QStringLiteral("Arial"));  // a missing font is Arial 12
    EXPECT_EQ(o.Fonts[0].Size, 12);
    EXPECT_EQ(OptionsModule().Net.NetUser, QStringLiteral("ann"));
    EXPECT_EQ(OptionsModule().Net.NetAddresses[9], QStringLiteral("host::1"));
    EXPECT_EQ(OptionsModule().Net.NetAddresses[10], QString());
}

TEST_F(OptionsIni, TheStoredAddressCountStaysWithinTheStoredAddresses)
{
    // The bound has to be applied before the value is narrowed to 16 bits: 40000 does not fit
    // int16_t and would wrap to -25536, which would then read as 0 like -2 instead of 10.
    const struct {
        const char* stored;
        int16_t read;
    } cases[] = {{"3", 3}, {"10", 10}, {"11", 10}, {"17", 10}, {"40000", 10}, {"-2", 0}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteUser(Pars({{"firstrun", "2024-03-05 14:07:09"}, {"lang", "eng"}, {"net_ipn", c.stored}}));
        ReadOptionsIni();
        EXPECT_EQ(OptionsModule().Net.NetAddressCount, c.read);
    }
    // A count past the list is stored as the list's bound.
    OptionsModule().Net.NetAddressCount = 16;
    SaveOptionsIni();
    EXPECT_EQ(GetPar(StoredPars(), QStringLiteral("net_ipn")), QStringLiteral("10"));
}

TEST_F(OptionsIni, FirstStartPlacesTheWindowAndChoosesTheLanguage)
{
    // The language comes from the first source that has one: the product's lang, then the second
    // line of setup_lang.ini, then eng. With fra and default=rus both present, fra wins; a line
    // without default= is taken whole, as ab is.
    struct Case {
        const char* productLang;
        const char* setupLang;  // second line of Texts/setup_lang.ini, nullptr for no file
        const char* chosen;
    } cases[] = {
        {"", nullptr, "eng"},
        {"", "default=rus", "rus"},
        {"", "ab", "ab"},
        {"fra", "default=rus", "fra"},
    };
    for (const Case& c : cases) {
        ResetOptions();
        ResetProductDefinition();
        WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"),
                  WriteEngineSettingsStream(Pars({{"lang", c.productLang}})));
        LoadEngineSettings();
        QFile::remove(prog + QStringLiteral("Texts/setup_lang.ini"));
        if (c.setupLang)
            WriteFile(prog + QStringLiteral("Texts/setup_lang.ini"),
                      QByteArray("[setup]\r\n") + c.setupLang + "\r\n");
        WriteUser(QString());
        ReadOptionsIni();
        EXPECT_EQ(Options().LangCode, QString::fromLatin1(c.chosen)) << c.chosen;
    }
    const ScreenTwips s = ScreenSizeTwips();
    EXPECT_EQ(Options().WindowState, 2);
    // The window takes 80 percent of the screen's width, with a tenth left free at the left edge:
    // on a screen 20000 twips wide, Width is 16000 and Left is 2000.
    EXPECT_EQ(Options().Width, qRound(s.Width * 0.8));
    EXPECT_EQ(Options().Left, qRound(s.Width * 0.1));
    EXPECT_FALSE(Options().FirstStart.isEmpty());
}

TEST_F(OptionsIni, RoundTripKeepsUnknownKeysAndDropsSpareSlots)
{
    WriteUser(Pars({{"firstrun", "2024-03-05 14:07:09"}, {"lang", "eng"}, {"older_key", "kept"}}));
    ReadOptionsIni();
    Options().RecentFiles[0] = QStringLiteral("/Data/Shop.zym");
    // Index 32 here and index 12 below exist in memory but lie past the stored ranges, so they
    // must not reach the file.
    Options().RecentFiles[32] = QStringLiteral("slot 32");
    OptionsModule().Net.NetAddresses[12] = QStringLiteral("slot 12");
    Options().ReportGrid = 2.5;
    Options().GridSnap = true;
    Options().DefaultFont = FontDef{QStringLiteral("Times"), 10, true, false};
    SaveOptionsIni();
    const QByteArray raw = ReadFile(userFile());
    EXPECT_TRUE(raw.startsWith('"'));
    EXPECT_TRUE(raw.endsWith("\"\r\n"));
    // StoredPars cuts at the first two quotes, so a third one would mean that the text it returns
    // is cut short.
    EXPECT_EQ(raw.count('"'), 2);
    const QString stored = StoredPars();
    EXPECT_EQ(GetPar(stored, QStringLiteral("older_key")), QStringLiteral("kept"));
    EXPECT_EQ(GetPar(stored, QStringLiteral("file0")), QStringLiteral("/Data/Shop.zym"));
    EXPECT_EQ(GetPar(stored, QStringLiteral("argrid")), QStringLiteral("2.5"));
    EXPECT_EQ(GetPar(stored, QStringLiteral("grid")), QStringLiteral("True"));
    EXPECT_EQ(GetPar(stored, QStringLiteral("standfont")), QStringLiteral("True\rFalse\rTimes\r10"));
    EXPECT_FALSE(stored.contains(QStringLiteral("slot 32")));
    EXPECT_FALSE(stored.contains(QStringLiteral("slot 12")));

    // Emptied first, so that the values below can only come from the file just written.
    ResetOptions();
    ReadOptionsIni();
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("/Data/Shop.zym"));
    EXPECT_DOUBLE_EQ(Options().ReportGrid, 2.5);
    EXPECT_EQ(Options().DefaultFont.Name, QStringLiteral("Times"));
}

TEST_F(OptionsIni, TheShortDateFormIsASettingElseTheLocales)
{
    const double day = vb::DateSerial(2024, 3, 5);
    WriteUser(Pars({{"firstrun", "2024-03-05 14:07:09"}, {"short_date", "dd.mm.yyyy"}}));
    ReadOptionsIni();
    EXPECT_EQ(Options().ShortDate, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(vb::FormatDate(day, QStringLiteral("Short Date")), QStringLiteral("05.03.2024"));
    SaveOptionsIni();
    EXPECT_EQ(GetPar(StoredPars(), QStringLiteral("short_date")), QStringLiteral("dd.mm.yyyy"));

    WriteUser(Pars({{"firstrun", "2024-03-05 14:07:09"}}));
    ResetOptions();
    ReadOptionsIni();
    EXPECT_EQ(ShortDateForm(), LocaleShortDateForm());
    // The form also steers vb::FormatDate, whose settings are shared by the whole program, so they
    // are put back for later tests.
    vb::ResetFormatSettings();
}

TEST_F(OptionsIni, ProductOptionsAreImposedAtEveryStart)
{
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"),
              WriteEngineSettingsStream(Pars({{"ini_data", ""}})));
    // ini_data is a parameter string encoded inside another one. The pointer from constData is
    // valid only until the end of this statement, so Pars has to use it up within it.
    QString pars = Pars({{"ini_data", EncodeText(Pars({{"dim", "1"}})).toUtf8().constData()}});
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
    LoadEngineSettings();
    // ini_data names dim, so the user's 0 gives way to 1; gridx is not named there, so the 77
    // saved below survives the next start.
    WriteUser(Pars({{"firstrun", "2024-03-05 14:07:09"}, {"dim", "0"}, {"gridx", "5"}}));
    ReadOptionsIni();
    EXPECT_EQ(Options().MeasureUnit, 1);
    Options().GridX = 77;
    SaveOptionsIni();
    ResetOptions();
    ReadOptionsIni();
    EXPECT_EQ(Options().MeasureUnit, 1);
    EXPECT_EQ(Options().GridX, 77);
}

TEST_F(OptionsIni, BuiltDefaultFileStartsWithAnEmptyRecentList)
{
    // Reads the options file of the built program folder instead of one written by the test, so
    // the path is set before InitGlobals and the user folder is looked up after it.
    Globals().AppPathOverride = QStringLiteral(ZYM_PROGRAM_DIR) + QLatin1Char('/');
    InitGlobals();
    GetUserDataFolder();
    ReadOptionsIni();
    EXPECT_TRUE(boxes.empty());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(Options().RecentFiles[static_cast<size_t>(i)], QStringLiteral("-")) << i;
    EXPECT_EQ(Options().WindowState, 2);  // no firstrun yet: a first start
}
}  // namespace

namespace {
TEST_F(OptionsIni, WriteFailureIsReportedAndNothingHalfWritten)
{
    const QString path = GetOptionsIniPath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file should be
    SaveOptionsIni();
    bool reported = false;
    for (const auto& e : events)
        reported |= e.first == QLatin1String("error") && e.second.contains(QStringLiteral("options"));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // No file with options in its name may be left in the folder, which also rules out a leftover
    // partial file.
    EXPECT_EQ(QDir(GetUserDataFolder()).entryList(QDir::Files).filter(QStringLiteral("options")).size(), 0);
}

// The options written at the end on a disk that is full: reported, and the options of the
// last end stay as they were.
TEST_F(OptionsIni, AFullDiskIsReportedAndTheOptionsBeforeStay)
{
    WriteUser(Pars({{"lang", "deu"}}));
    const QByteArray before = ReadFile(userFile());
    {
        // The disk counts as full only while this object lives; the block ends it before the file
        // is read back.
        testfiles::FullDisk full;
        SaveOptionsIni();
    }
    bool reported = false;
    for (const auto& e : events)
        reported |= e.first == QLatin1String("error") && e.second.contains(QStringLiteral("options"));
    EXPECT_TRUE(reported);
    EXPECT_EQ(ReadFile(userFile()), before);
}
}  // namespace
