#pragma once
// Databases made through the engine for the welcome page: a closed database on disk, the
// engine folder's empty database, and the product's extension.
#include "session/database_fixture.h"

#include "session/database_session.h"
#include "windows/startup/file_dialogs.h"
#include "common/number_text_helpers.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/wizard/welcome_page.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "startup/product_definition.h"

#include <QFile>

class WelcomeTest : public DatabaseTest {
public:
    void SetUp() override
    {
        // The base resets every module before it makes its program folder.
        DatabaseTest::SetUp();
        Product().DbExt = QStringLiteral(".zym");
        Product().EngineAbilities.fill(1);
        Product().ShareAllowed = true;
        Options().RecentFiles.fill(QStringLiteral("-"));
    }
    void TearDown() override { DatabaseTest::TearDown(); }

    // A database on disk that is not open.
    QString ClosedDatabase(const QString& name)
    {
        const QString path = NewDatabase(name);
        EXPECT_TRUE(CloseDB());
        Globals().NoDatabase = true;
        return path;
    }
    // The empty database that new databases are copied from.
    void MakeEngineEmptyDatabase()
    {
        const QString engine = Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/");
        QDir().mkpath(engine);
        const QString made = ClosedDatabase(QStringLiteral("empty-source.zym"));
        ASSERT_TRUE(QFile::copy(made, engine + QStringLiteral("empty.zym")));
    }
};
