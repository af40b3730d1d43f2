// File > Update database: an update file's recorded import replayed on the open database
// through an import page of its own that nobody sees.
#include "windows/mainwin/database_update.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/database/database_close.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/network_state.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/mainwin/main_menus.h"
#include "windows/render/main_caption.h"
#include "windows/startup/file_dialogs.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr QChar kItemBreak(5);

// What the update brings, read while the update file is switched in.
struct UpdateFile {
    QString Title;
    bool SetsVersion = false;
    QString NewVersion;
    QString Answers;
};

bool SameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Stops the replay: what the steps before did stays, so the message names the copy of the
// database as it was before them.
void StopReplay(const QString& text, const QString& backup)
{
    DialogAnswers().Replaying = false;
    QString message = text;
    if (!backup.isEmpty())
        message += QStringLiteral("\r\n\r\n") + ReplaceStar(GetText(2858, 5), backup);
    ShowMessage(message, kMsgExclamation);
}

// Asks whether to apply the update, its steps shown under its title.
bool Consented(const UpdateFile& update)
{
    QString question = ReplaceStar(GetText(2858, 2), update.Title);
    const QString steps = UpdateStepList(DialogAnswers());
    if (!steps.isEmpty())
        question += QStringLiteral("\r\n\r\n") + steps;
    return ShowMessage(question, kMsgYesNoCancel + kMsgQuestion) == kMsgYes;
}

// Runs the recorded presses; the number of presses done, or -1 when the replay stopped.
int32_t ReplayPresses(WizardForm& wizard)
{
    DialogAnswerLog& log = DialogAnswers();
    int32_t steps = 0;
    while (log.ReplayPosition < log.Count) {
        const size_t at = static_cast<size_t>(log.ReplayPosition);
        const DialogAnswerEntry entry = at < log.Entries.size() ? log.Entries[at] : DialogAnswerEntry();
        const int button = ReplayButton(entry);
        if (button < 0) {
            StopReplay(ReplaceStar(GetText(2858, 3), entry.Context), wizard.Import.BackupTaken());
            return -1;
        }
        ++log.ReplayPosition;
        wizard.EmulateImportButtClick(button);
        ++steps;
        // A step's own dialog met an answer of another dialog: the log no longer fits.
        if (!log.Replaying) {
            const size_t stuck = static_cast<size_t>(std::max(log.ReplayPosition, 0));
            StopReplay(ReplaceStar(GetText(2858, 3),
                                   stuck < log.Entries.size() ? log.Entries[stuck].Context : QString()),
                       wizard.Import.BackupTaken());
            return -1;
        }
    }
    return steps;
}

}  // namespace

UpdateAdmission AdmitUpdate(const QString& params, const QString& presentVersion)
{
    if (GetParLong(params, QStringLiteral("update_is")) != 1)
        return UpdateAdmission::NotAnUpdate;
    if (GetParLong(params, QStringLiteral("update_from_ver")) == 1 &&
        GetPar(params, QStringLiteral("update_from_ver_val")) != presentVersion)
        return UpdateAdmission::WrongVersion;
    return UpdateAdmission::Admitted;
}

int ReplayButton(const DialogAnswerEntry& entry)
{
    if (entry.Key != QLatin1String("import_butt"))
        return -1;
    const double n = ValD(entry.Answer);
    if (!std::isfinite(n) || n != std::round(n) || n < 1 || n > 8)
        return -1;
    return static_cast<int>(n);
}

bool LoadReplayableAnswers(const QString& encoded)
{
    const QString text = DecodeText(encoded);
    const bool saved = text.startsWith(QStringLiteral("1") + kItemBreak);
    LoadDialogAnswers(saved ? encoded : QString());
    const DialogAnswerLog& log = DialogAnswers();
    return saved && log.Count >= 1 && ReplayButton(log.Entries[0]) >= 1;
}

void RunDatabaseUpdate()
{
    if (!CheckFullAccess(true) || !IsNotNetworked(false))
        return;
    const QString file = AskOpenFile(Globals().OpenFileFilter, GetText(2855, 2), false, QString());
    if (file.isEmpty() || file == QLatin1String("cancel"))
        return;
    ModelState& m = Model();
    // Switching to the open database as the source would close it under the update.
    if (SameFile(file, OpenDatabasePath())) {
        ShowMessage(GetText(2858, 6), kMsgExclamation);
        return;
    }
    const QString present = GetPar(m.DatabaseNow.Params, QStringLiteral("update_ver"));
    if (!OpenImportSource(file)) {
        SetMainCaption();
        return;
    }
    const QString params = m.DatabaseNow.Params;
    const UpdateAdmission admission = AdmitUpdate(params, present);
    if (admission != UpdateAdmission::Admitted) {
        CloseImportSource();
        if (admission == UpdateAdmission::NotAnUpdate)
            ShowMessage(GetText(2858, 0), kMsgExclamation);
        else
            ShowMessage(ReplaceStar(GetText(2858, 1), GetPar(params, QStringLiteral("update_from_ver_val"))) +
                            QLatin1Char(' ') + present,
                        kMsgExclamation);
        return;
    }
    UpdateFile update;
    update.Title = GetPar(params, QStringLiteral("update_title"));
    update.SetsVersion = GetParLong(params, QStringLiteral("update_to_ver")) == 1;
    update.NewVersion = GetPar(params, QStringLiteral("update_to_ver_val"));
    update.Answers = GetPar(params, QStringLiteral("update_content"));
    CloseImportSource();

    // The page is prepared before the answers are loaded: its set-up empties the log.
    auto* wizard = ui::New<WizardForm>();
    wizard->Load();
    wizard->actText.SetTag(QString::number(kWizardImport));
    wizard->actText.SetText(FreshDialogToken());
    const auto done = [wizard] {
        DialogAnswers().Replaying = false;
        wizard->Unload();
    };
    if (!LoadReplayableAnswers(update.Answers)) {
        const DialogAnswerLog& log = DialogAnswers();
        ShowMessage(ReplaceStar(GetText(2858, 3), log.Count >= 1 ? log.Entries[0].Context : QString()),
                    kMsgExclamation);
        return done();
    }
    if (!Consented(update))
        return done();

    DialogAnswerLog& log = DialogAnswers();
    wizard->Import.ImportDBText.SetText(file);
    log.Replaying = true;
    log.ReplayPosition = 0;
    wizard->EmulateImportButtClick(0);
    if (!wizard->Import.ImportStarted() || !log.Replaying) {
        StopReplay(GetText(2858, 4), QString());
        return done();
    }
    const int32_t steps = ReplayPresses(*wizard);
    // What the steps done brought is re-pointed and shown even when the replay stopped.
    wizard->zymImportOnClose();
    log.Replaying = false;
    if (steps < 0)
        return done();
    ShowMessage(ReplaceStar(GetText(2859, 0), QString::number(steps)), kMsgInformation);
    if (update.SetsVersion) {
        SetPar(m.DatabaseNow.Params, QStringLiteral("update_ver"), update.NewVersion);
        SaveHeadEl(m.DatabaseNow);
        ShowMessage(ReplaceStar(GetText(2859, 1), update.NewVersion), kMsgInformation);
    }
    SetMainCaption();
    done();
}
