/*
 * Works the login window by typing, keys and clicks. One test goes through DoLogin, which sets the
 * model's current user; the others call ShowLoginForm directly and look at what it shows and hands
 * back. Both calls block while the window is open, so the actions are queued with uitest::Later
 * first. The set-up gives the model three users in one group, passwords included, and answers
 * message boxes itself.
 */
#include "windows/engine/login_form.h"

#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "platform/uitest/ui_driver.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "common/param_string.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

struct LoginFormTest : ::testing::Test {
    void SetUp() override
    {
        ResetModelState();
        ResetLoginState();
        ResetLoginWindow();
        ResetOptions();
        // A low count keeps hashing quick. It must be set before the users below get their
        // passwords.
        PasswordHashRounds() = 10;
        LoadEnglishTexts();
        ModelState& m = Model();
        GroupDef g;
        g.ID = 1;
        g.AccessLevel = 3;
        m.Groups = {g};
        m.GroupCount = 1;
        const char* names[] = {"anna", "bert", "carl"};
        for (int i = 0; i < 3; ++i) {
            UserDef u;
            u.ID = i + 1;
            // Only bert, at index 1, is inactive. The window lists active users, so carl is model
            // index 2 but list row 1.
            u.Active = i == 1 ? 0 : 1;
            u.GroupID = 1;
            u.GroupIndex = 0;
            u.Login = QLatin1String(names[i]);
            SetUserPassword(u, QStringLiteral("pw%1").arg(i));
            m.Users.push_back(u);
        }
        m.UserCount = 3;
        SetPar(m.DatabaseNow.Params, QStringLiteral("login_greeting"),
               QStringLiteral("Welcome to the test database"));
        // Answering at once keeps a message box from blocking the test.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            messages << text;
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        // The window stays loaded after each login, so it is unloaded here before the model it was
        // filled from is reset.
        LoginFormWindow().Unload();
        ResetMessageBoxHooks();
        ResetModelState();
        ResetLoginState();
        ResetPasswordHashRounds();
        ResetTextTable();
    }

    template <class T>
    static T& Control(const char* name, int index = -1)
    {
        // The cast gives null for a missing control and for one of another type; index -1 is for
        // controls outside an array.
        auto* c = dynamic_cast<T*>(LoginFormWindow().FindControl(QLatin1String(name), index));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }

    QStringList messages;
};

TEST_F(LoginFormTest, TypedNameAndPasswordLogInAndEnterConfirms)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        bool loggedIn;
    };
    const std::vector<Case> cases = {
        {"enter in the password box",
         [] {
             // The account is carl with pw2; spaces around the text and capitals must not matter
             // for either box.
             uitest::Type(Control<ui::ComboBox>("UserCombo"), QStringLiteral(" CARL "));
             uitest::Type(Control<ui::TextBox>("PassText"), QStringLiteral("PW2 "));
             uitest::PressKey(Control<ui::TextBox>("PassText"), 13);
         },
         true},
        {"OK button",
         [] {
             uitest::ChooseItem(Control<ui::ComboBox>("UserCombo"), 1);
             uitest::Type(Control<ui::TextBox>("PassText"), QStringLiteral("pw2"));
             uitest::Click(Control<ui::CommandButton>("OkButt"));
         },
         true},
        {"cancel button", [] { uitest::Click(Control<ui::CommandButton>("CancelButt")); }, false},
        {"close box", [] { uitest::CloseBox(LoginFormWindow()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have logged carl in; without this reset a cancelled case would still
        // find index 2.
        Model().Users[2].LoggedIn = false;
        Model().UserIndexNow = -1;
        uitest::Later(c.act);
        QString user, password;
        EXPECT_EQ(DoLogin(QStringLiteral("/db.zym"), user, password), c.loggedIn);
        EXPECT_EQ(Model().UserIndexNow, c.loggedIn ? 2 : -1);
        EXPECT_FALSE(LoginFormWindow().Visible());
        // Hidden but still loaded, so the next case meets the same window and must not be
        // disturbed by what was typed before.
        EXPECT_TRUE(LoginFormWindow().IsLoaded());
    }
    // The name logged in with comes back the next time.
    EXPECT_EQ(GetPar(OptionsModule().OptionsParams, QStringLiteral("*log/db.zym")), QStringLiteral("carl"));
}

TEST_F(LoginFormTest, TheWindowListsActiveUsersAndGreets)
{
    // Plain list first, hidden second: names left from the first round would show up in the
    // second.
    for (const bool hidden : {false, true}) {
        SetPar(Model().DatabaseNow.Params, QStringLiteral("login_hide_list"),
               hidden ? QStringLiteral("1") : QString());
        QStringList listed;
        QString greeting;
        bool userFocused = false;
        uitest::Later([&] {
            uitest::Pump(5);  // the window's activation
            auto& combo = Control<ui::ComboBox>("UserCombo");
            for (int i = 0; i < combo.ListCount(); ++i)
                listed << combo.List(i);
            greeting = Control<ui::Label>("lLab", 2).Caption();
            userFocused = combo.HasFocus();
            if (!hidden)
                uitest::Capture(LoginFormWindow(), QStringLiteral("login_form"));
            uitest::Click(Control<ui::CommandButton>("CancelButt"));
        });
        QString user, password;
        bool skip = false;
        EXPECT_FALSE(ShowLoginForm(user, password, skip));
        EXPECT_EQ(listed,
                  hidden ? QStringList() : QStringList({QStringLiteral("anna"), QStringLiteral("carl")}));
        EXPECT_EQ(greeting, QStringLiteral("Welcome to the test database"));
        if (!hidden)
            EXPECT_TRUE(userFocused);
    }
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/login_form.png")));
}

TEST_F(LoginFormTest, AGivenNameTakesTheFocusToThePassword)
{
    bool passwordFocused = false;
    QString shownName;
    uitest::Later([&] {
        uitest::Pump(5);
        passwordFocused = Control<ui::TextBox>("PassText").HasFocus();
        shownName = Control<ui::ComboBox>("UserCombo").Text();
        uitest::Type(Control<ui::TextBox>("PassText"), QStringLiteral("pw0"));
        // Enter in the name box confirms as well, not just in the password box.
        uitest::PressKey(Control<ui::ComboBox>("UserCombo"), 13);
    });
    // user goes in filled, which moves the focus on; password comes back as typed.
    QString user = QStringLiteral("anna"), password;
    bool skip = false;
    EXPECT_TRUE(ShowLoginForm(user, password, skip));
    EXPECT_TRUE(passwordFocused);
    EXPECT_EQ(shownName, QStringLiteral("anna"));
    EXPECT_EQ(password, QStringLiteral("pw0"));
}

}  // namespace
