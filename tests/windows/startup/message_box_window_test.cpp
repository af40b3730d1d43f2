/*
 * Checks that, with the program's own hooks reset, messages and choosers reach the dialogs of the
 * window layer. Answerers set on that layer reply in place of a user, and the tests compare both
 * the request that arrives and the result that comes back. Each answerer is removed after use, as
 * it would otherwise stay for later tests.
 */
#include "startup/startup_fixture.h"

#include "common/param_string.h"
#include "platform/ui/dialogs.h"
#include "windows/startup/file_dialogs.h"

namespace {
using MessageBoxes_ = StartupFixture;

// The real box of the window layer, answered as a user would.
TEST_F(MessageBoxes_, DefaultBoxIsTheWindowLayersBox)
{
    ResetMessageBoxHooks();
    std::vector<ui::MessageBoxRequest> asked;
    ui::SetMessageBoxAnswerer([&](const ui::MessageBoxRequest& r) {
        asked.push_back(r);
        return static_cast<int>(ui::vbNo);
    });
    QString pars;
    // The box takes its title from softname, so the settings must be written and loaded before the
    // message is shown.
    SetPar(pars, QStringLiteral("softname"), QStringLiteral("Sample"));
    WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
    LoadEngineSettings();
    EXPECT_EQ(ShowMessage(QStringLiteral("Go on?"), kMsgYesNo + kMsgQuestion), kMsgNo);
    ui::SetMessageBoxAnswerer(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("Go on?"));
    EXPECT_EQ(asked[0].style, kMsgYesNo + kMsgQuestion);
    EXPECT_EQ(asked[0].title, QStringLiteral("Sample"));
}

TEST_F(MessageBoxes_, DefaultFileAndFontDialogsAreTheWindowLayers)
{
    ResetFileDialogs();
    ResetFontSettings();
    ui::SetFileDialogAnswerer([](const ui::FileDialogRequest& r) {
        ui::FileDialogResult result;
        // Files are filled in for both kinds, so the open call below shows that the cancel flag
        // outweighs them.
        result.cancelled = r.kind != ui::SaveFileDialog;
        if (r.kind == ui::SaveFileDialog)
            EXPECT_FALSE(r.overwritePrompt);  // the program asks its own question
        result.files = {QStringLiteral("/tmp/chosen.zym")};
        return result;
    });
    EXPECT_EQ(AskSaveFile(QStringLiteral("Zym|*.zym"), QStringLiteral("Save as"), QString(), true),
              QStringLiteral("/tmp/chosen.zym"));
    EXPECT_EQ(AskOpenFile(QStringLiteral("Zym|*.zym"), QStringLiteral("Open"), false, QString()),
              QStringLiteral("cancel"));
    ui::SetFileDialogAnswerer(nullptr);

    ui::SetFontDialogAnswerer([](QFont& f) {
        f.setFamily(QStringLiteral("Mono"));
        f.setPointSizeF(10.5);
        return true;
    });
    const FontDef chosen = ChooseFont(FontDef{QStringLiteral("Arial"), 12, false, false});
    EXPECT_EQ(chosen.Name, QStringLiteral("Mono"));
    EXPECT_EQ(chosen.Size, 10);  // half to even
    ui::SetFontDialogAnswerer(nullptr);
    ui::SetColorDialogAnswerer([](ui::Color&) { return false; });
    // The answerer leaves the colour alone and returns false, so the preset comes back.
    EXPECT_EQ(ChooseColor(0x00FF00u), 0x00FF00u);
    EXPECT_NE(FontSettings().DialogValue, 0);
    ui::SetColorDialogAnswerer(nullptr);
}
}  // namespace
