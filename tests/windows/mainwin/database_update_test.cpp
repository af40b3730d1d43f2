// The update command's rules: which update files are admitted on which version, and which
// recorded entries the replay takes as presses of the import page.
#include "common/param_string.h"
#include "startup/dialog_answers.h"
#include "startup/text_services.h"
#include "windows/mainwin/database_update.h"

#include <gtest/gtest.h>

namespace {

// A version condition counts only when update_from_ver is 1, and then the asked version must equal
// the present one: 3 against 4 is refused, and so is 3 against an empty version. With no version
// asked and none present, the two match.
TEST(UpdateAdmission, TheHeadDecidesOnThePresentVersion)
{
    const struct {
        const char* name;
        const char* params;
        const char* present;
        UpdateAdmission admission;
    } cases[] = {
        {"no update", "", "", UpdateAdmission::NotAnUpdate},
        {"marked 0", "update_is=0;", "", UpdateAdmission::NotAnUpdate},
        {"any version", "update_is=1;", "3", UpdateAdmission::Admitted},
        {"the version asked", "update_is=1;update_from_ver=1;update_from_ver_val=3;", "3",
         UpdateAdmission::Admitted},
        {"another version", "update_is=1;update_from_ver=1;update_from_ver_val=3;", "4",
         UpdateAdmission::WrongVersion},
        {"never updated, a version asked", "update_is=1;update_from_ver=1;update_from_ver_val=3;", "",
         UpdateAdmission::WrongVersion},
        {"never updated, none asked", "update_is=1;update_from_ver=1;", "", UpdateAdmission::Admitted},
        {"the condition off", "update_is=1;update_from_ver=0;update_from_ver_val=3;", "4",
         UpdateAdmission::Admitted},
    };
    for (const auto& c : cases) {
        QString params;
        // The semicolon form is only shorthand for the table; SetPar builds the real parameter
        // text. Empty parts are skipped because each text ends in a semicolon, which would
        // otherwise give a pair without a key.
        for (const QString& pair : QString::fromLatin1(c.params).split(u';', Qt::SkipEmptyParts))
            SetPar(params, pair.section(u'=', 0, 0), pair.section(u'=', 1));
        EXPECT_EQ(AdmitUpdate(params, QString::fromLatin1(c.present)), c.admission) << c.name;
    }
}

TEST(UpdateReplay, OnlyPressesOfTheEightButtonsAreSteps)
{
    const struct {
        const char* key;
        const char* answer;
        // The number of the button, 1 to 8, or -1 when the entry is no press. The key must match
        // in case too, and the answer must be a whole number, so "2.5" gives -1.
        int button;
    } cases[] = {
        {"import_butt", "1", 1},    {"import_butt", "8", 8},
        {"import_butt", "0", -1},   {"import_butt", "9", -1},
        {"import_butt", "2.5", -1}, {"import_butt", "", -1},
        {"import_butt", "x", -1},   {"import_butt", "-3", -1},
        {"msgbox", "6", -1},        {"", "2", -1},
        {"IMPORT_BUTT", "2", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplayButton({QLatin1String(c.key), QStringLiteral("item"), QLatin1String(c.answer)}),
                  c.button)
            << c.key << " " << c.answer;
}

// Makes the encoded text through the recorder itself. The recorded answers are shared state, so
// they are cleared before and after, and the text must be taken before the second reset.
QString Saved(const std::vector<DialogAnswerEntry>& entries)
{
    ResetDialogAnswers();
    DialogAnswers().Recording = true;
    for (const DialogAnswerEntry& e : entries)
        RecordDialogAnswer(e.Key, e.Context, e.Answer);
    const QString text = SaveDialogAnswers();
    ResetDialogAnswers();
    return text;
}

TEST(UpdateReplay, OnlyALogThatStartsWithAPressIsReplayed)
{
    const DialogAnswerEntry press{QStringLiteral("import_butt"), QStringLiteral("Forms..."),
                                  QStringLiteral("1")};
    const DialogAnswerEntry box{QStringLiteral("msgbox"), QStringLiteral("Sure?"), QStringLiteral("6")};
    const struct {
        const char* name;
        // These texts are all built before the loop starts, so the resets inside Saved cannot
        // clear a log that a case has loaded.
        QString encoded;
        bool replayable;
    } cases[] = {
        {"a press and its answer", Saved({press, box}), true},
        {"an answer first", Saved({box, press}), false},
        {"nothing recorded", Saved({}), false},
        {"empty", QString(), false},
        {"no encoding", QStringLiteral("%%%"), false},
        {"another text encoded", EncodeText(QStringLiteral("hello")), false},
        {"a press of no button", Saved({{press.Key, press.Context, QStringLiteral("12")}}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadReplayableAnswers(c.encoded), c.replayable) << c.name;
        // An accepted log stays loaded, with the message box answer as well as the press: only the
        // first entry has to be a press.
        if (c.replayable)
            EXPECT_EQ(DialogAnswers().Count, 2) << c.name;
    }
    // Leaves no loaded log behind for the tests that follow.
    ResetDialogAnswers();
}

}  // namespace
