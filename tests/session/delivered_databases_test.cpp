#include "session/database_fixture.h"

#include "session/database_session.h"
#include "common/param_string.h"
#include "engine/report_model/report_model.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace {

using DeliveredDatabasesTest = DatabaseTest;

// A copy, since opening writes to the file.
QString CopyOf(DatabaseTest& t, const QString& source)
{
    const QString path = t.Path(QFileInfo(source).fileName());
    EXPECT_TRUE(QFile::copy(source, path)) << source.toStdString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

TEST_F(DeliveredDatabasesTest, EngineFolderDatabasesOpenWithoutALogin)
{
    struct Case {
        const char* file;
        int forms;
        int minRecords;  // in the folders under the single folder
    };
    const std::vector<Case> cases = {
        {"empty.zym", 1, 0}, {"example.zym", 1, 10},  {"ex.krx", 1, 10},
        {"demo.zym", 2, 50}, {"templates.dat", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoginWindow() = [](LoginWindowRequest&) {
            ADD_FAILURE() << "asked for a login";
            return false;
        };
        const QString path =
            CopyOf(*this, QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/") + QLatin1String(c.file));
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString()));
        const ModelState& m = Model();
        EXPECT_EQ(m.DatabaseNow.FormCount, c.forms);
        RootData single;
        ASSERT_TRUE(LoadRootData(kSingleRootID, single));
        int records = 0;
        for (int s = 0; s < single.SubRootCount; ++s) {
            RootData sub;
            ASSERT_TRUE(LoadRootData(single.SubRootID[static_cast<size_t>(s)], sub));
            records += sub.RecordCount;
        }
        EXPECT_GE(records, c.minRecords);
        EXPECT_GE(m.DatabaseNow.IconCount, 4);
        ASSERT_TRUE(CloseDB());
    }
}

TEST_F(DeliveredDatabasesTest, TemplatesHoldFormsWithIconsSheetsAndTableStyles)
{
    ASSERT_TRUE(OpenDatabase(CopyOf(*this, QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/templates.dat")),
                             false, QString(), QString()));
    const ModelState& m = Model();
    // The plain list and the search results, then one style of each record type.
    EXPECT_EQ(m.DatabaseNow.TableStyleCount, 2 + m.DatabaseNow.FormCount);
    EXPECT_EQ(GetPar(m.DatabaseNow.TableStyles[0], QStringLiteral("ts_id")), QStringLiteral("1001"));
    EXPECT_EQ(GetPar(m.DatabaseNow.TableStyles[1], QStringLiteral("ts_id")), QStringLiteral("1002"));
    for (int f = 0; f < m.DatabaseNow.FormCount; ++f) {
        const FormDef& form = m.Forms[f];
        EXPECT_EQ(form.SheetCount, 2) << f;
        bool iconStored = false;
        for (int i = 0; i < m.DatabaseNow.IconCount; ++i)
            iconStored |= m.DatabaseNow.IconNames[static_cast<size_t>(i)] == form.Icon;
        EXPECT_TRUE(iconStored) << form.Icon.toStdString();
        int onSecond = 0;
        for (int e = 0; e < form.ElementCount; ++e)
            onSecond += form.Elements[static_cast<size_t>(e)].SheetID == form.Sheets[1].ID;
        EXPECT_GT(onSecond, 0) << f;
    }
    // The example's button bar is the one new databases take.
    ASSERT_TRUE(CloseDB());
    ASSERT_TRUE(OpenDatabase(CopyOf(*this, QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/ex.krx")), false,
                             QString(), QString()));
    EXPECT_EQ(Model().DatabaseNow.Toolbar.ButtonCount, 1);
    EXPECT_EQ(Model().DatabaseNow.Toolbar.Buttons[0].Caption, QStringLiteral("Show Message"));
}

// The report-style wizard lists the templates by their layout tag and needs the style's width
// and the prototypes of its layout, each in the area it is copied into.
TEST_F(DeliveredDatabasesTest, TemplatesHoldATableAndAFormsReportTemplateWithTheirPrototypes)
{
    ASSERT_TRUE(OpenDatabase(CopyOf(*this, QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/templates.dat")),
                             false, QString(), QString()));
    struct Case {
        const char* tag;
        std::vector<std::pair<int, const char*>> prototypes;  // area role, specname
    };
    const std::vector<Case> cases = {
        {"TABL",
         {{kRecordArea, "column_data"},
          {kPageSubHeader, "column_title"},
          {kSummaryArea, "column_total"},
          {kRecordArea, "group_header"},
          {kRecordArea, "group_sum"},
          {kRecordArea, "group_label"}}},
        {"FORM", {{kRecordArea, "field_title"}, {kRecordArea, "field_data"}, {kRecordArea, "box"}}},
    };
    const ReportTablesState& rt = ReportTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        int found = 0;
        for (const ReportStyle& style : rt.Styles) {
            if (!style.Name.startsWith(QLatin1String(c.tag) + QLatin1Char(' ')))
                continue;
            ++found;
            EXPECT_EQ(GetPar(style.Pars, QStringLiteral("width")), QStringLiteral("10040"));
            for (int role = 0; role < kAreaRoles; ++role)
                EXPECT_TRUE(FindAreaIndex(style.AreaIDs[static_cast<size_t>(role)]).has_value()) << role;
            for (const auto& [role, name] : c.prototypes) {
                const int32_t area = FindAreaIndex(style.AreaIDs[static_cast<size_t>(role)]).value_or(-1);
                ASSERT_GE(area, 0) << name;
                const ReportArea& a = rt.Areas[static_cast<size_t>(area)];
                int marked = 0;
                for (int16_t e = 0; e < a.ElementCount; ++e)
                    marked += GetPar(a.Elements[static_cast<size_t>(e)].Pars, QStringLiteral("specname")) ==
                              QLatin1String(name);
                EXPECT_EQ(marked, 1) << name;
            }
        }
        EXPECT_EQ(found, 1);
    }
    ASSERT_TRUE(CloseDB());
}

TEST_F(DeliveredDatabasesTest, FixturesAskForTheLoginAndUpgrade)
{
    const QString fixtures = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/fixtures/");
    int windows = 0;
    LoginWindow() = [&](LoginWindowRequest& r) {
        ++windows;
        r.User = r.Users.value(0);
        r.Password = QStringLiteral("admin");
        return true;
    };
    ASSERT_TRUE(
        OpenDatabase(CopyOf(*this, fixtures + QStringLiteral("login.zym")), false, QString(), QString()));
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(Model().UserIndexNow, 0);
    ASSERT_TRUE(CloseDB());
    // Both are upgraded after their copy was taken. The version 110 fixture holds records of
    // the current layout, which its conversion leaves as they are.
    for (const char* name : {"v110.zym", "v120.zym"}) {
        answers_ = {kMsgYes};
        const QString path = CopyOf(*this, fixtures + QLatin1String(name));
        ASSERT_TRUE(OpenDatabase(path, false, QString(), QString())) << name;
        EXPECT_TRUE(QFileInfo::exists(PrevVersionBackupName(path))) << name;
        EXPECT_EQ(HeadBytes()[3], kFormatVersion);
        ASSERT_TRUE(CloseDB());
    }
}

}  // namespace

namespace {

// What a folder holds, with each file's size and time of change.
std::string Snapshot(const QString& folder)
{
    QStringList entries;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        entries << file.fileName() + QLatin1Char(' ') + QString::number(file.size()) + QLatin1Char(' ') +
                       QString::number(file.lastModified().toMSecsSinceEpoch());
    return entries.join(QLatin1Char('\n')).toStdString();
}

// A new database takes the example's button bar, and the program's folder, which may be
// read-only or copied by an install at that moment, is left as it was: no log beside the
// delivered file, no change to it.
TEST_F(DeliveredDatabasesTest, ANewDatabaseTakesTheExamplesBarWithoutWritingInTheProgramsFolder)
{
    const QString engine = Globals().AppPath + Globals().EngineDir;
    ASSERT_TRUE(QDir().mkpath(engine));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZYM_PROGRAM_DIR "/KRX_QV_ENGINE/ex.krx"),
                            engine + QStringLiteral("ex.krx")));
    QFile::setPermissions(engine + QStringLiteral("ex.krx"), QFile::ReadOwner | QFile::WriteOwner);
    // Older times, so that a write within the same millisecond still shows.
    {
        QFile delivered(engine + QStringLiteral("ex.krx"));
        ASSERT_TRUE(delivered.open(QIODevice::ReadWrite));
        delivered.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    const std::string before = Snapshot(engine);

    QString path = Path(QStringLiteral("new.zym"));
    CreateNewDB(path);
    ASSERT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.Toolbar.ButtonCount, 1);
    EXPECT_EQ(Model().DatabaseNow.Toolbar.Buttons[0].Caption, QStringLiteral("Show Message"));
    EXPECT_EQ(Snapshot(engine), before);
    EXPECT_TRUE(CloseDB());
    EXPECT_EQ(Snapshot(engine), before);
}

}  // namespace
