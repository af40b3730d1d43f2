// A user opens the Reports menu of the delivered databases: no two queries read the same, and
// the queries of several forms that share a name carry their form's name.
#include "user_session.h"

#include "platform/ui/menu.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

class ReportsMenuSession : public UserSession {
protected:
    QString Copy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/") + name, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
};

TEST_F(ReportsMenuSession, EveryQueryShowsOnce)
{
    for (const char* file : {"demo.zym", "example.zym"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(Start(Copy(QLatin1String(file))));
        MainForm& w = MainWindow();
        QStringList shown;
        for (int i : w.mnuRepM.Indexes())
            if (w.mnuRepM(i).Visible())
                shown << "M:" + w.mnuRepM(i).Caption();
        for (int i : w.mnuRep2.Indexes())
            if (w.mnuRep2(i).Visible())
                shown << w.mnuRep2(i).Caption();
        // No two items read the same; each form's "All records" says whose it is.
        QStringList queries = shown.filter(QRegularExpression(QStringLiteral("^(?!M:)")));
        EXPECT_EQ(queries.size(), QSet<QString>(queries.begin(), queries.end()).size())
            << shown.join(" | ").toStdString();
        const QStringList all = queries.filter(GetText(12, 3));
        ASSERT_FALSE(all.isEmpty());
        if (all.size() > 1)
            for (const QString& item : all)
                EXPECT_TRUE(item.startsWith(GetText(12, 3) + QStringLiteral(" ("))) << item.toStdString();
        if (QString::fromLatin1(file) == QLatin1String("demo.zym"))
            Look(QStringLiteral("reports_menu_demo"));
        ResetAll();
    }
}

}  // namespace
