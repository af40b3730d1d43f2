// The about box and the dialogs as a user meets them: Help > About shows the product's name,
// version and icon on its logo, and a dialog comes up centred over the window that asked.
#include "user_session.h"

#include "engine/users/users_login.h"
#include "startup/globals.h"
#include "windows/startup/intro_form.h"

#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QRect>
#include <QRegularExpression>

namespace {

class AboutSession : public UserSession {
protected:
    void TearDown() override
    {
        ResetLoginWindow();
        UserSession::TearDown();
    }
    // The main window away from the screen's middle, so that a window centred on the screen
    // does not pass for one centred over it.
    static void MoveMainAside()
    {
        MainForm& w = MainWindow();
        w.Move(1500, 900, 9000, 6000);
        uitest::Pump();
    }
    // The window's middle less the main window's, in pixels.
    static QPoint OffCentre(const ui::Window& w)
    {
        const QRect main = MainWindow().Widget()->geometry();
        const QRect shown = w.Widget()->geometry();
        return shown.center() - main.center();
    }
    static ui::Label& Label(ui::Window& w, const QString& name)
    {
        auto* label = dynamic_cast<ui::Label*>(w.FindControl(name));
        EXPECT_TRUE(label) << name.toStdString();
        return *label;
    }
};

TEST_F(AboutSession, HelpAboutShowsTheNameVersionAndIconCentredOverTheMainWindow)
{
    ASSERT_TRUE(Start(MakeDatabase({QStringLiteral("Members")})));
    MoveMainAside();
    bool shown = false;
    WhenShown(QStringLiteral("IntroForm"), [&](ui::Window& w) {
        shown = true;
        uitest::Capture(w, QStringLiteral("about_box"));
        auto& about = static_cast<IntroForm&>(w);
        EXPECT_EQ(about.Caption(), QStringLiteral("About"));
        EXPECT_TRUE(about.Label3.Visible());
        EXPECT_EQ(about.Label3.Caption(), QStringLiteral("Zym"));
        EXPECT_TRUE(about.sdkAppTitleLab.Visible());
        EXPECT_EQ(about.sdkAppTitleLab.Caption(), QStringLiteral("Zym"));
        EXPECT_TRUE(about.VersionLab.Visible());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+(\\.\\d+)+$"))
                        .match(about.VersionLab.Caption())
                        .hasMatch())
            << about.VersionLab.Caption().toStdString();
        EXPECT_EQ(Label(w, QStringLiteral("Label7")).Caption(), QStringLiteral("Product Information:"));
        // The product definition tells more under the heading's button.
        EXPECT_TRUE(about.EngineInfoButt.Visible());
        uitest::Click(about.EngineInfoButt);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().Text.startsWith(QLatin1String("Zym keeps records of any kind")))
            << messages.back().Text.toStdString();
        messages.clear();
        EXPECT_EQ(about.BuildLab.Caption(), QStringLiteral("#05701"));
        EXPECT_FALSE(about.LoadingLab.Visible());
        // The delivered logo, not the stand-in, and the program's icon on the window.
        const QImage logo(Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/logo.bmp"));
        ASSERT_FALSE(logo.isNull());
        EXPECT_EQ(about.BackPic.Picture().convertToFormat(QImage::Format_RGB32),
                  logo.convertToFormat(QImage::Format_RGB32));
        EXPECT_FALSE(about.Icon().isNull());
        const QPoint off = OffCentre(w);
        EXPECT_LE(std::abs(off.x()), 1) << off.x();
        EXPECT_LE(std::abs(off.y()), 1) << off.y();
        uitest::Click(about.OkButt);
    });
    uitest::Click(MainWindow().mnuHelp2(8));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(IntroWindow().Visible());
}

TEST_F(AboutSession, TheLoginWindowComesUpCentredOverTheMainWindow)
{
    const QString guarded = CreateDatabase(QStringLiteral("guarded.zym"));
    SetUserPassword(Model().Users[0], QStringLiteral("secret"));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(MakeDatabase({QStringLiteral("Members")})));
    MoveMainAside();
    bool shown = false;
    WhenShown(QStringLiteral("LoginForm"), [&](ui::Window& w) {
        shown = true;
        uitest::Capture(w, QStringLiteral("login_centred"));
        const QPoint off = OffCentre(w);
        EXPECT_LE(std::abs(off.x()), 1) << off.x();
        EXPECT_LE(std::abs(off.y()), 1) << off.y();
        auto* cancel = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("CancelButt")));
        ASSERT_TRUE(cancel);
        uitest::Click(*cancel);
    });
    uitest::FileDialogAnswers files({guarded});
    uitest::Click(MainWindow().mnuFile2(1));
    EXPECT_TRUE(shown) << "the login window was asked";
}

// Started on a database with a password, the login comes up in the middle of the screen:
// nothing of the program is shown yet that it could stand over.
TEST_F(AboutSession, TheStartsLoginComesUpInTheMiddleOfTheScreen)
{
    const QString guarded = CreateDatabase(QStringLiteral("guarded.zym"));
    SetUserPassword(Model().Users[0], QStringLiteral("secret"));
    CloseMadeDatabase();
    bool shown = false;
    WhenShown(QStringLiteral("LoginForm"), [&](ui::Window& w) {
        shown = true;
        const QRect screen = w.Widget()->screen()->geometry();
        const QPoint off = w.Widget()->frameGeometry().center() - screen.center();
        EXPECT_LE(std::abs(off.x()), 20) << off.x();
        EXPECT_LE(std::abs(off.y()), 20) << off.y();
        auto* cancel = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("CancelButt")));
        ASSERT_TRUE(cancel);
        uitest::Click(*cancel);
    });
    // Without a login nothing is open: the welcome page follows, and the user closes it.
    CloseWelcomeWhenShown();
    InstallAllHooks();
    Hooks();
    RunProgramStart(guarded, prog);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(welcomeShown);
}

}  // namespace
