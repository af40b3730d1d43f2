// The product's "newdb" command asks for the new file through the file dialogs and opens a
// copy of the engine's empty database; "opendb" opens the user's own copy of it.
#include "session/database_fixture.h"

#include "common/param_string.h"
#include "session/product_commands.h"
#include "startup/product_definition.h"
#include "windows/startup/file_dialogs.h"

namespace {

class ProductCommandsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        prog_ = Globals().AppPath;
        Globals().AppPathOverride = prog_;
        QString pars;
        SetPar(pars, QStringLiteral("db_ext"), QStringLiteral("zym"));
        QDir().mkpath(prog_ + QStringLiteral("KRX_QV_ENGINE"));
        WriteFile(prog_ + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
        LoadEngineSettings();
        // The engine's empty database: a new one made here, closed again.
        QDir().mkpath(Path(QStringLiteral("seed")));
        QString seed = Path(QStringLiteral("seed/empty.zym"));
        CreateNewDB(seed);
        ASSERT_TRUE(CloseDB());
        empty_ = ReadAll(seed);
        ASSERT_FALSE(empty_.isEmpty());
        WriteFile(EmptyPath(), empty_);
    }

    void TearDown() override
    {
        ResetFileDialogs();
        DatabaseTest::TearDown();
    }

    QString EmptyPath() const { return prog_ + QStringLiteral("KRX_QV_ENGINE/empty.zym"); }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    bool IsOpen(const QString& path) const
    {
        return !Globals().NoDatabase && Model().DatabaseNow.FilePath == path;
    }

    QString prog_;
    QByteArray empty_;
};

TEST_F(ProductCommandsTest, NewDatabaseCancelledCopiesNothing)
{
    FileDialogs().Save = [](const QString&, const QString&, const QString&) { return QString(); };
    EXPECT_EQ(RunEngineCommand(QStringLiteral("newdb")), QStringLiteral("False"));
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.zym")}).size(), 0);
    const QString target = Path(QStringLiteral("new.zym"));
    FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
    EXPECT_EQ(RunEngineCommand(QStringLiteral("newdb")), QStringLiteral("True"));
    EXPECT_TRUE(IsOpen(target));
    EXPECT_EQ(RunEngineCommand(QStringLiteral("start")), QString());
    ASSERT_TRUE(CloseDB());

    // Without the engine's empty database the chosen file stays as it was.
    QFile::remove(EmptyPath());
    WriteFile(target, "the user's data");
    answers_ = {kMsgYes};
    EXPECT_EQ(RunEngineCommand(QStringLiteral("newdb")), QStringLiteral("False"));
    EXPECT_EQ(ReadAll(target), QByteArray("the user's data"));
    EXPECT_TRUE(Globals().NoDatabase);
}

TEST_F(ProductCommandsTest, NewDatabaseAnswersWhetherItsOpenWorked)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        // An empty database the engine cannot read copies, but does not open.
        const QByteArray source = opens ? empty_ : QByteArray("no database");
        WriteFile(EmptyPath(), source);
        const QString target = Path(opens ? QStringLiteral("opens.zym") : QStringLiteral("fails.zym"));
        FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
        EXPECT_EQ(RunEngineCommand(QStringLiteral("newdb")),
                  opens ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(IsOpen(target), opens);
        if (opens)
            ASSERT_TRUE(CloseDB());
        else
            EXPECT_EQ(ReadAll(target), source);
    }
}

TEST_F(ProductCommandsTest, OpenDbCopiesThePackagedDatabaseOnce)
{
    RunEngineCommand(QStringLiteral("opendb"));
    const QString db = GetUserDataFolder() + QStringLiteral("db.zym");
    EXPECT_TRUE(IsOpen(db));
    ASSERT_TRUE(CloseDB());
    WriteFile(db, "changed");
    RunEngineCommand(QStringLiteral("opendb"));
    EXPECT_EQ(ReadAll(db), QByteArray("changed"));
}

}  // namespace
