// The new database wizard's proposed file, its field list's limit and where its copy is made;
// the folder wizard's refusal on a client and a calendar folder's keys.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "windows/dialogs/wizard/wizard_folder.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_new_database.h"

#include <QDir>

namespace {

// Follows a new database from a proposed free name, through a staged copy of the empty database,
// to the placing that replaces the target; until that last step the old file keeps its content.
// The other tests set up the state that a refusal depends on, a full field list or the network
// mode, and read the message through Texts().
class RecordTypeWizards : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
    }
    void TearDown() override
    {
        // The windows go before the events are pumped, so that work left by their closing still
        // runs while the UI state and the base fixture exist.
        ui::UnloadAll();
        uitest::Pump();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    QString Folder(const QString& name)
    {
        const QString folder = dir_.filePath(name) + QLatin1Char('/');
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(RecordTypeWizards, TheProposedNameNamesNoFileThere)
{
    const QString folder = Folder(QStringLiteral("docs"));
    struct Case {
        QStringList Present;
        const char* Proposed;
    } cases[] = {
        {{}, "MyDB.zym"},
        {{"MyDB.zym"}, "MyDB1.zym"},
        {{"MyDB.zym", "MyDB1.zym"}, "MyDB2.zym"},
        // Another extension does not count.
        {{"MyDB.dat"}, "MyDB.zym"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so it is emptied first. Otherwise MyDB.zym from the third
        // case would still stand in the fourth, which expects that name to be free.
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + name);
        for (const QString& name : c.Present) {
            QFile f(folder + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(DefaultNewDatabasePath(folder, QStringLiteral(".zym")), folder + QLatin1String(c.Proposed))
            << c.Present.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(RecordTypeWizards, ACopyThatCannotBeMadeLeavesTheTargetAndNothingBeside)
{
    MakeEngineEmptyDatabase();
    const QString empty = Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/empty.zym");
    const QString folder = Folder(QStringLiteral("target"));
    const QString path = folder + QStringLiteral("kept.zym");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("before");
    }
    // An empty result means failure, here for a missing source and then for a target folder that
    // does not exist.
    EXPECT_TRUE(StageEmptyDatabase(folder + QStringLiteral("missing.zym"), path).isEmpty());
    EXPECT_TRUE(StageEmptyDatabase(empty, dir_.filePath(QStringLiteral("no/such/folder/x.zym"))).isEmpty());
    // Hidden files are listed too, so that a copy left behind under a hidden name would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.zym"}));
    const QString staged = StageEmptyDatabase(empty, path);
    ASSERT_FALSE(staged.isEmpty());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "before");
    // On Windows an open handle can keep the file from being replaced.
    kept.close();
    ASSERT_TRUE(PlaceStagedDatabase(staged, path));
    EXPECT_EQ(QFileInfo(path).size(), QFileInfo(empty).size());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.zym"}));
}

TEST_F(RecordTypeWizards, TheFieldListTakesTwoHundredFields)
{
    NewDatabase(QStringLiteral("open.zym"));
    WizardForm& w = ui::Default<WizardForm>();
    w.actText.SetTag(QString::number(kWizardNewDatabase));
    w.actText.SetText(QStringLiteral("limit"));
    NewDatabasePage& d = w.NewDatabase;
    // Filled to the limit directly, so that the one click below asks for a field too many.
    d.FieldList.assign(static_cast<size_t>(kMaxListedFields), WizardField{});
    uitest::Click(d.NewDBButt2);
    EXPECT_EQ(Texts(), QStringList({GetText(1978, 1)}));
    EXPECT_EQ(d.FieldList.size(), static_cast<size_t>(kMaxListedFields));
}

TEST_F(RecordTypeWizards, OnAClientTheFolderWizardIsRefusedBeforeItOpens)
{
    NewDatabase(QStringLiteral("client.zym"));
    Model().NetMode = kNetClient;
    EXPECT_TRUE(WizardRequestRefused(kWizardFolder));
    EXPECT_EQ(Texts(), QStringList({GetText(1850, 2)}));
    // The same request passes in the other mode, so the refusal came from the client mode alone.
    Model().NetMode = kNetStandAlone;
    EXPECT_FALSE(WizardRequestRefused(kWizardFolder));
}

TEST(CalendarFolder, GetsExactlyItsSevenKeys)
{
    QStringList names, values;
    int n = 0;
    SplitPars(CalendarFolderKeys(QStringLiteral("9 F 12")), names, values, n);
    // The count fails on an extra key as well as on a missing one.
    EXPECT_EQ(n, 7);
    EXPECT_EQ(GetPar(CalendarFolderKeys(QStringLiteral("9 F 12")), "xcal_recs"), "9 F 12");
}

}  // namespace
