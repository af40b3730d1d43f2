// Logging in to a database whose users are all switched off: the program says why at once
// and the database stays closed, instead of asking for a login that can never succeed.
#include "user_session.h"

#include "engine/users/users_login.h"
#include "startup/text_table.h"

namespace {

class LoginSession : public UserSession {
protected:
    void TearDown() override
    {
        ResetLoginWindow();
        UserSession::TearDown();
    }
};

TEST_F(LoginSession, ADatabaseWithoutAnActiveUserSaysSoAndStaysClosed)
{
    const QString locked = CreateDatabase(QStringLiteral("locked.zym"));
    ModelState& m = Model();
    ASSERT_GE(m.UserCount, 1);
    SetUserPassword(m.Users[0], QStringLiteral("secret"));
    for (UserDef& user : m.Users)
        user.Active = 0;
    CloseMadeDatabase();
    const QString path = MakeDatabase({QStringLiteral("Members")});
    ASSERT_TRUE(Start(path));

    // The person at the login window tries the administrator's name a few times.
    int asked = 0;
    LoginWindow() = [&asked](LoginWindowRequest& request) {
        ++asked;
        request.User = QStringLiteral("admin");
        request.Password = QStringLiteral("secret");
        return asked < 3;
    };
    uitest::FileDialogAnswers files({locked});
    uitest::Click(MainWindow().mnuFile2(1));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_EQ(asked, 0) << "a login window that no name can pass";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(2479, 1));
}

}  // namespace
