#include "common/file_dialogs.h"

#include "common/number_text_helpers.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {
QStringList SystemOpen(const QString& filter, const QString& title, bool multi, const QString& start)
{
    const QString qtFilter = DialogFilterOf(filter);
    if (multi) return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title, start, qtFilter);
    const QString one = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, start, qtFilter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString SystemSave(const QString& filter, const QString& title, const QString& start)
{
    // The replace question is ours, asked after the dialog.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start, DialogFilterOf(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

struct FileDialogState {
    bool SaveDialogCancelled = false;
    FileDialogHooks Hooks{SystemOpen, SystemSave};
};

FileDialogState& Instance()
{
    static FileDialogState state;
    return state;
}

QString TitleOr(const QString& title)
{
    return title.size() >= 2 ? title : GetText(1066, 2);
}
}  // namespace

FileDialogHooks& FileDialogs()
{
    return Instance().Hooks;
}

void ResetFileDialogs()
{
    Instance() = FileDialogState{};
}

bool SaveDialogCancelled()
{
    return Instance().SaveDialogCancelled;
}

QString DialogFilterOf(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

QString AskOpenFile(const QString& filter, const QString& title, bool multiSelect, const QString& startFile)
{
    const QStringList chosen = Instance().Hooks.Open(filter, TitleOr(title), multiSelect, startFile);
    if (chosen.isEmpty()) return QStringLiteral("cancel");
    if (chosen.size() == 1) return chosen.front();
    QStringList pieces{QFileInfo(chosen.front()).absolutePath()};
    for (const QString& path : chosen) pieces << QFileInfo(path).fileName();
    return pieces.join(QChar(0));
}

QString AskSaveFile(const QString& filter, const QString& title, const QString& startFile, bool noConfirm)
{
    FileDialogState& s = Instance();
    QString start = startFile;
    for (;;) {
        const QString chosen = s.Hooks.Save(filter, TitleOr(title), start);
        if (chosen.isEmpty()) {
            s.SaveDialogCancelled = true;
            return QStringLiteral("cancel");
        }
        if (!noConfirm && QFileInfo(chosen).isFile()) {
            const int32_t answer = ShowMessage(ReplaceStar(GetText(515, 0), chosen), kMsgYesNoCancel + kMsgQuestion);
            if (answer == kMsgNo) {
                start = chosen;
                continue;
            }
            if (answer != kMsgYes) {
                s.SaveDialogCancelled = true;
                return QStringLiteral("cancel");
            }
        }
        s.SaveDialogCancelled = false;
        return chosen;
    }
}
