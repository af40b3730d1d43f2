// A database opened again and again keeps one table style per record type; one that earlier
// starts filled with copies of its style opens with the copies gone, except one a folder shows.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/root_element.h"
#include "grids/table_styles.h"

namespace {

using TableStyleOpens = UserSession;

int32_t StylesOfForm(int32_t formID)
{
    const DatabaseDef& db = Model().DatabaseNow;
    int32_t n = 0;
    for (int i = 0; i < db.TableStyleCount; ++i)
        n += GetParLong(db.TableStyles[static_cast<size_t>(i)], QStringLiteral("ts_form_id")) == formID;
    return n;
}

TEST_F(TableStyleOpens, ANewDatabaseOpenedThreeHundredTimesOpensWithOneStyle)
{
    const QString other = CreateDatabase(QStringLiteral("other.zym"));
    CloseMadeDatabase();
    const QString path = MakeDatabase({QStringLiteral("Members")});
    // Both in the recent files, the new one first.
    ASSERT_TRUE(Start(other));
    ASSERT_TRUE(QuitAndStartAgain(path));
    const int32_t form = Model().Forms[0].ID;
    const int16_t styles = Model().DatabaseNow.TableStyleCount;
    EXPECT_EQ(StylesOfForm(form), 1);
    // The second file of the recent list, back and forth: the new database opens each time.
    for (int open = 2; open < 300; ++open) {
        for (const QString& next : {other, path}) {
            uitest::Click(MainWindow().mnuRecent(1));
            ASSERT_EQ(Model().DatabaseNow.FilePath, next) << "open " << open;
            ASSERT_FALSE(Globals().NoDatabase) << "open " << open;
        }
        ASSERT_EQ(Model().DatabaseNow.TableStyleCount, styles) << "open " << open;
    }
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Model().DatabaseNow.TableStyleCount, styles);
    EXPECT_EQ(StylesOfForm(form), 1);
    ExpectQuietSession();
}

TEST_F(TableStyleOpens, CopiesThatNoFolderShowsGoWhenTheDatabaseOpens)
{
    const QString path = CreateDatabase();
    const int32_t shows = AddFolder(kTopRootID, QStringLiteral("Shows a copy"));
    AddFolder(kTopRootID, QStringLiteral("Plain"));
    DatabaseDef& db = Model().DatabaseNow;
    // The form's own style, as its first work mode gives it.
    int32_t own = -1;
    ASSERT_TRUE(EnsureFormTableStyle(0, own));
    const int16_t before = db.TableStyleCount;
    const int32_t form = Model().Forms[0].ID;
    // What an earlier start added at every open: copies of the form's style, named anew.
    for (int copy = 0; copy < 40; ++copy) {
        QString style = db.TableStyles[static_cast<size_t>(own)];
        SetPar(style, QStringLiteral("ts_id"), QString::number(++db.NextTableStyleID));
        SetPar(style, QStringLiteral("ts_name"), QStringLiteral("Table %1").arg(db.TableStyleCount));
        SetPar(style, QStringLiteral("ts_new"), QStringLiteral("1"));
        db.TableStyles[static_cast<size_t>(db.TableStyleCount++)] = style;
    }
    const int32_t kept = GetParLong(db.TableStyles[static_cast<size_t>(before + 7)], QStringLiteral("ts_id"));
    RootData folder;
    LoadRootEl(shows, folder, 0, true);
    folder.TableStyleID = kept;
    SaveRootEl(shows, folder, true);
    // One style the user changed is no copy any more.
    SetPar(db.TableStyles[static_cast<size_t>(before + 9)], QStringLiteral("ts_header"), QStringLiteral("0"));
    const int32_t edited =
        GetParLong(db.TableStyles[static_cast<size_t>(before + 9)], QStringLiteral("ts_id"));
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path));
    EXPECT_EQ(Model().DatabaseNow.TableStyleCount, before + 2);
    EXPECT_EQ(StylesOfForm(form), 3);
    EXPECT_GE(FindTableStyleById(Model().DatabaseNow.TableStyles, kept), 0);
    EXPECT_GE(FindTableStyleById(Model().DatabaseNow.TableStyles, edited), 0);
    ASSERT_TRUE(ClickFolder(QStringLiteral("Shows a copy")));
    EXPECT_EQ(Model().RootNow.TableStyleID, kept);
    // The file holds the list without them.
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Model().DatabaseNow.TableStyleCount, before + 2);
}

}  // namespace
