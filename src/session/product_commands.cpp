#include "session/product_commands.h"

#include "common/number_text_helpers.h"
#include "common/url_helpers.h"
#include "session/database_session.h"
#include "startup/file_paths.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Copies the empty database of the engine folder to path (keeping a file already there).
bool CopyEmptyDatabase(const QString& path)
{
    const QString source =
        Globals().AppPath + Globals().EngineDir + QStringLiteral("empty") + Product().DbExt;
    // Without the empty database the user's file stays untouched.
    if (!QFileInfo::exists(source))
        return false;
    if (QFileInfo::exists(path))
        QFile::remove(path);
    return QFile::copy(source, path);
}

QString NewDatabaseCommand()
{
    const QString ext = Product().DbExt;
    QString path = StartupCalls().AskSaveFile(Globals().OpenFileFilter, QString(), QString(), false);
    if (path == QLatin1String("cancel"))
        return QStringLiteral("False");
    // Named without the extension, the file would not show in the open dialog's filter.
    if (!path.endsWith(ext, Qt::CaseInsensitive)) {
        path += ext;
        // The save dialog asked about the name as typed, not about this one.
        if (QFileInfo::exists(path) &&
            ShowMessage(ReplaceStar(GetText(515, 0), path), kMsgYesNo + kMsgQuestion, QString()) != kMsgYes)
            return QStringLiteral("False");
    }
    if (!CopyEmptyDatabase(path))
        return QStringLiteral("False");
    return BoolToStr(OpenDatabase(path, false, QString(), QString()));
}

void OpenUserDatabaseCommand()
{
    const QString path = GetUserDataFolder() + QStringLiteral("db") + Product().DbExt;
    if (!QFileInfo::exists(path))
        CopyEmptyDatabase(path);
    OpenDatabase(path, false, QString(), QString());
}

}  // namespace

QString RunEngineCommand(const QString& command, const QString& argument)
{
    if (command == QLatin1String("newdb"))
        return NewDatabaseCommand();
    if (command == QLatin1String("opendb")) {
        OpenUserDatabaseCommand();
        return QString();
    }
    return EngineCommand(command, argument);
}
