/*
 * Plays a user's answers to the password change prompts and checks what reaches the account. The
 * input hook takes its replies from typed and logs the prompts; the message box hook logs its text
 * in shown and answers OK. ChangeUserPassword is judged by the hash left in the user,
 * AskChangePassword by its prompts and the password it returns. The hooks hold a pointer to the
 * fixture, so TearDown has to take them out before it goes.
 */
#include "windows/dialogs/database/password_change.h"

#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// The prompts are answered from a queue: text, or nullptr for a cancel.
class PasswordChangeTest : public ::testing::Test {
protected:
    std::deque<const char*> typed;
    QStringList prompts, shown;
    void SetUp() override
    {
        LoadEnglishTexts();
        PasswordHashRounds() = 10;
        StartupCalls().InputText = [this](const QString& prompt, const QString&, bool password, bool& ok) {
            EXPECT_TRUE(password);
            prompts << prompt;
            // An empty queue counts as a cancel too, so a prompt the test did not expect ends the
            // dialog instead of waiting for input.
            const char* t = typed.empty() ? nullptr : typed.front();
            if (!typed.empty())
                typed.pop_front();
            ok = t != nullptr;
            return QString::fromUtf8(t ? t : "");
        };
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            shown << text;
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        ResetStartupHooks();
        ResetMessageBoxHooks();
        ResetPasswordHashRounds();
        ResetTextTable();
    }
};

// The stored password is a hash: the typed current password is checked through the
// verifier; a cancel or a mismatch changes nothing; only the newly typed password is stored.
TEST_F(PasswordChangeTest, TheCurrentPasswordIsVerifiedAndOnlyANewOneIsStored)
{
    struct Case {
        const char* name;
        std::deque<const char*> typed;
        bool changed;
        const char* stored;  // the password that then opens the account
        int message;         // text group shown, 0 none
    };
    const Case cases[] = {
        {"right current, new twice in other case", {"Secret", "NewOne", "NEWONE"}, true, "newone", 0},
        {"wrong current", {"guess"}, false, "secret", 730},
        {"the hash itself typed as the current password", {"<hash>"}, false, "secret", 730},
        {"cancel at the current password", {nullptr}, false, "secret", 0},
        {"cancel at the new password", {"secret", nullptr}, false, "secret", 0},
        {"two new passwords differ", {"secret", "one", "two"}, false, "secret", 720},
        {"empty new password removes it without a second prompt", {"secret", ""}, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserDef user;
        SetUserPassword(user, QStringLiteral("secret"));
        typed = c.typed;
        // The hash exists only after SetUserPassword, so the table holds a placeholder that is
        // swapped here. The queue keeps bare pointers, so this buffer must outlive the call below.
        const QByteArray hash = user.Password.toUtf8();
        for (auto& t : typed)
            if (t && QLatin1String(t) == QLatin1String("<hash>"))
                t = hash.constData();
        shown.clear();
        EXPECT_EQ(ChangeUserPassword(user, false), c.changed);
        // Case does not count: NewOne confirmed by NEWONE is accepted, and newone then opens the
        // account.
        EXPECT_TRUE(PasswordMatches(user.Password, QString::fromLatin1(c.stored)));
        if (c.message)
            EXPECT_TRUE(shown.size() == 1 &&
                        shown[0].startsWith(GetText(c.message, c.message == 730 ? 1 : 0)));
        else
            EXPECT_TRUE(shown.isEmpty());
    }
}

// The first call has no current password, the second has one but is told to skip it; both ask just
// twice. Xyz and xyz agree, and the answer is in lower case.
TEST_F(PasswordChangeTest, WithoutACurrentPasswordOrWhenSkippedOnlyTheNewOneIsAsked)
{
    typed = {"abc", "abc"};
    const PasswordChange none = AskChangePassword(QString(), false);
    EXPECT_TRUE(none.Changed);
    EXPECT_EQ(none.NewPassword, QStringLiteral("abc"));
    EXPECT_EQ(prompts, QStringList({GetText(690, 0), GetText(700, 0)}));
    prompts.clear();
    typed = {"Xyz", "xyz"};
    const PasswordChange skipped = AskChangePassword(HashPassword(QStringLiteral("old")), true);
    EXPECT_EQ(skipped.NewPassword, QStringLiteral("xyz"));
    EXPECT_EQ(prompts.size(), 2);
}

}  // namespace
