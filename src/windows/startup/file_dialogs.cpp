/*
 * Puts the program's open and save dialogs behind a table of two replaceable calls, so that a
 * caller gets one string back whoever chose the file. AskOpenFile and AskSaveFile settle the
 * title, call through the table and turn an empty choice into "cancel". The cancelled flag is
 * written by the save path alone and holds its value until the next save dialog ends or
 * ResetFileDialogs clears it.
 */
#include "windows/startup/file_dialogs.h"

#include "common/hook_table.h"
#include "common/number_text_helpers.h"
#include "platform/ui/dialogs.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QFileInfo>
#include "platform/vb/module_reset.h"

namespace {
QStringList SystemOpen(const QString& filter, const QString& title, bool multi, const QString& start)
{
    ui::FileDialogRequest request;
    request.kind = ui::OpenFileDialog;
    request.filter = filter;
    request.title = title;
    // A folder is where the dialog starts; a file is chosen in its own folder.
    if (QFileInfo(start).isDir())
        request.initDir = start;
    else
        request.fileName = start;
    request.multiSelect = multi;
    const ui::FileDialogResult result = ui::ShowFileDialog(request);
    return result.cancelled ? QStringList() : result.files;
}

QString SystemSave(const QString& filter, const QString& title, const QString& start)
{
    ui::FileDialogRequest request;
    request.kind = ui::SaveFileDialog;
    request.filter = filter;
    request.title = title;
    request.fileName = start;
    // The replace question is ours, asked after the dialog.
    request.overwritePrompt = false;
    const ui::FileDialogResult result = ui::ShowFileDialog(request);
    // A result without files counts as a cancel too, so front() is never called on an empty list.
    return result.cancelled || result.files.isEmpty() ? QString() : result.files.front();
}

struct FileDialogState {
    bool SaveDialogCancelled = false;
};

HookTable<FileDialogHooks>& Table()
{
    static HookTable<FileDialogHooks> table(
        "FileDialogHooks", FileDialogHooks{SystemOpen, SystemSave},
        {ZYM_HOOK_SEAM(FileDialogHooks, Open), ZYM_HOOK_SEAM(FileDialogHooks, Save)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

FileDialogState& Instance()
{
    static FileDialogState state;
    return state;
}

QString TitleOr(const QString& title)
{
    // A title of no or one character gives way to the stock text: "A" is replaced, "Ab" stays.
    return title.size() >= 2 ? title : GetText(1066, 2);
}
}  // namespace

FileDialogHooks& FileDialogs()
{
    return Table().Calls();
}

void ResetFileDialogs()
{
    Instance() = FileDialogState{};
    Table().Reset();
}

bool SaveDialogCancelled()
{
    return Instance().SaveDialogCancelled;
}

QString AskOpenFile(const QString& filter, const QString& title, bool multiSelect, const QString& startFile)
{
    const QStringList chosen = Table().Calls().Open(filter, TitleOr(title), multiSelect, startFile);
    if (chosen.isEmpty())
        return QStringLiteral("cancel");
    if (chosen.size() == 1)
        return chosen.front();
    // Choosing /d/a.txt and /d/b.txt gives "/d", "a.txt" and "b.txt". The folder is read from the
    // first path only, so all chosen files are taken to lie in it.
    QStringList pieces{QFileInfo(chosen.front()).absolutePath()};
    for (const QString& path : chosen)
        pieces << QFileInfo(path).fileName();
    return pieces.join(QChar(0));
}

QString AskSaveFile(const QString& filter, const QString& title, const QString& startFile, bool noConfirm)
{
    FileDialogState& s = Instance();
    QString start = startFile;
    // Only a No to the replace question goes round again; the other ways through the loop return.
    for (;;) {
        const QString chosen = Table().Calls().Save(filter, TitleOr(title), start);
        if (chosen.isEmpty()) {
            s.SaveDialogCancelled = true;
            return QStringLiteral("cancel");
        }
        if (!noConfirm && QFileInfo(chosen).isFile()) {
            const int32_t answer =
                ShowMessage(ReplaceStar(GetText(515, 0), chosen), kMsgYesNoCancel + kMsgQuestion);
            if (answer == kMsgNo) {
                // The dialog opens again on the refused file, so that the user can change its
                // name.
                start = chosen;
                continue;
            }
            // Neither Yes nor No is left here, such as Cancel, and it ends the whole request.
            if (answer != kMsgYes) {
                s.SaveDialogCancelled = true;
                return QStringLiteral("cancel");
            }
        }
        s.SaveDialogCancelled = false;
        return chosen;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetFileDialogs)
