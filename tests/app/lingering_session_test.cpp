// What must not stay on the main window: after File > Close nothing of the closed database
// is left on it, and without a database it shows only its menu bar over the workspace.
#include "user_session.h"

#include <QWidget>

namespace {

class LingeringSession : public UserSession {
protected:
    QString Example()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The controls standing on the main window's client area, by name.
    static QStringList ShownControls()
    {
        QStringList names;
        MainForm& w = MainWindow();
        for (const ui::Control* c : w.Controls()) {
            const QWidget* widget = c->Widget();
            if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
                continue;
            if (!widget->rect()
                     .translated(widget->mapTo(w.Widget(), QPoint(0, 0)))
                     .intersects(w.Widget()->rect()))
                continue;
            names << c->Name();
        }
        return names;
    }
};

TEST_F(LingeringSession, AfterFileCloseNothingOfTheClosedDatabaseStaysOnTheWindow)
{
    ASSERT_TRUE(Start(Example()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(w.ubPic(0).Visible()) << "the database's button bar shows while it is open";
    uitest::Click(w.mnuQuit(1));
    uitest::Pump();
    ASSERT_TRUE(Globals().NoDatabase);
    Look(QStringLiteral("closed_database"));
    EXPECT_EQ(ShownControls(), QStringList()) << ShownControls().join(' ').toStdString();
}

TEST_F(LingeringSession, AStartWithoutADatabaseShowsNoBlankBoxUnderTheMenu)
{
    WhenShown(QStringLiteral("WizardForm"), [](ui::Window& w) {
        auto* cancel = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("CancelButt")));
        ASSERT_TRUE(cancel);
        uitest::Click(*cancel);
    });
    Start(QString());
    ASSERT_TRUE(Globals().NoDatabase);
    uitest::Pump();
    Look(QStringLiteral("no_database"));
    EXPECT_EQ(ShownControls(), QStringList()) << ShownControls().join(' ').toStdString();
}

}  // namespace
