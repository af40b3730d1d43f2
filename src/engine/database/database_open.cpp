/*
 * Judges a database file that the storage library has already opened and brings older files up to
 * the current format. OpenAndConvertDB first acts on the open status, where an old storage format
 * is converted into a new file under the same path, and then on the head bytes, where an older
 * version is either stamped at once or marked for conversion by the loader. Its findings stay in
 * g_open for the code that goes on with the load. Copying the file and showing the caption go
 * through replaceable hooks, so other code can install its own.
 */
#include "engine/database/database_open.h"

#include "startup/startup_hooks.h"
#include "startup/file_paths.h"
#include "common/number_text_helpers.h"
#include "startup/startup_hooks.h"
#include "engine/report_model/save_report.h"
#include "engine/database/database_close.h"
#include "engine/engine_hooks.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/database/serializer.h"
#include "common/number_text.h"
#include "common/hook_table.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/vb/vb_date.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/small_launchers.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

DatabaseOpenState g_open;

OpenHooks DefaultOpenHooks()
{
    OpenHooks h;
    // The result starts as a failure and only 0 from the library counts as success, so a call that
    // leaves it untouched reports no copy.
    h.BackupCopy = [](const QString& path) {
        int32_t result = 1;
        ffProMakeCopy(
            path, [](int32_t, int32_t) {}, result);
        return result == 0;
    };
    h.SetCaption = [](const QString& caption) { ReportEvent(caption, QStringLiteral("log")); };
    return h;
}

// The table is built at the first call, so it is ready whenever a caller first needs a hook.
HookTable<OpenHooks>& Hooks()
{
    static HookTable<OpenHooks> table(
        "OpenHooks", DefaultOpenHooks(),
        {ZYM_HOOK_SEAM(OpenHooks, BackupCopy), ZYM_HOOK(OpenHooks, SetCaption)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void ReadHead(int32_t (&b)[4])
{
    ffReadHeadBytes(b[0], b[1], b[2], b[3]);
}

// The older storage format: the file moves to its backup name and is converted back under
// its own. False when the user said No or the file could not be moved or converted.
bool ConvertOldStorage(const QString& path)
{
    if (ShowMessage(GetText(501, 0), kMsgYesNo + kMsgQuestion, QString()) != kMsgYes)
        return false;
    // The file stays the loader's open file: only the storage library lets go of it.
    ffClose();
    // The name has to be free, because QFile::rename does not replace an existing file.
    const QString backup = OldFormatBackupName(path);
    if (!QFile::rename(path, backup)) {
        ShowMessage(QStringLiteral("Cant open the file"), 0, QString());
        return false;
    }
    HideWelcomePage();
    // The converter reads the file that is open in the library, now the backup, and writes its
    // result to the path that the rename has just freed.
    DllOpenFile(backup);
    int32_t result = 1;
    // Below zero means no report yet, so the first progress call of this conversion is shown at
    // once, whatever time an earlier one left here.
    g_open.LastProgressTime = -1;
    ffConvertToV9(path, ConversionProgress, result);
    ffClose();
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    if (result != 0) {
        // Nothing was written under the old name: put the file back where it was.
        QFile::remove(path);
        QFile::rename(backup, path);
        ShowMessage(QStringLiteral("Cant open the file"), 0, QString());
        return false;
    }
    DllOpenFile(path);
    OpenCalls().SetCaption(QStringLiteral("Conversion complete"));
    MessageBoxes().Show(GetText(6050, 0) + backup, kMsgInformation, QString());
    return true;
}

}  // namespace

DatabaseOpenState& DatabaseOpen()
{
    return g_open;
}
// This also turns BackupBeforeOpen off, which OpenAndConvertDB leaves alone from one file to the
// next.
void ResetDatabaseOpenState()
{
    g_open = DatabaseOpenState{};
}
OpenHooks& OpenCalls()
{
    return Hooks().Calls();
}
void InstallOpenHooks(const OpenHooks& calls)
{
    Hooks().Install(calls);
}
void ResetOpenHooks()
{
    Hooks().Reset();
}

// For "base.abc" the first choice is "base.abo"; if that exists, "base.abo_1", then "base.abo_2"
// and so on. A path that already ends in "o", such as "base.foo", would give its own name and so
// gets "base.foo_1". The comparison ignores case, so a final "O" counts as the same name.
QString OldFormatBackupName(const QString& path)
{
    const QString base = path.left(path.size() - 1) + QLatin1Char('o');
    auto usable = [&path](const QString& name) {
        return QFileInfo(name).absoluteFilePath().compare(QFileInfo(path).absoluteFilePath(),
                                                          Qt::CaseInsensitive) != 0 &&
               !QFileInfo::exists(name);
    };
    if (usable(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (usable(candidate))
            return candidate;
    }
}

QString PrevVersionBackupName(const QString& path)
{
    // The dot must be in the file name, not in a folder above it.
    const QString folder = GetFolder(path);
    // Only the part after the folder is changed: "/a.b/base.abc" becomes "/a.b/base-prev_ver.abc".
    // This relies on GetFolder returning the start of the path unchanged, as its length is used
    // for the cut.
    return folder + InsertBeforeExtension(path.mid(folder.size()), QStringLiteral("-prev_ver"));
}

// Reports closer together than 0.3 seconds are dropped. The timer counts from midnight, so after a
// report at 86399.9 the next time may be 0.1; without the last condition the negative difference
// would silence all reports until the clock had caught up.
void ConversionProgress(int32_t, int32_t percent)
{
    const double now = vb::Timer();
    if (g_open.LastProgressTime >= 0 && now - g_open.LastProgressTime <= 0.3 &&
        now >= g_open.LastProgressTime)
        return;
    StartupCalls().ShowProgress(QString::number(percent), QStringLiteral("Conversion"), false);
    OpenCalls().SetCaption(QStringLiteral("Conversion: ") + QString::number(percent) +
                           QStringLiteral("% Complete. Please wait."));
    g_open.LastProgressTime = now;
}

// The head is read first because the type is kept unless it is kFileTypeNew: 200, 101, 100, 118
// becomes 200, 101, 300, 123.
void StampHeadBytes()
{
    int32_t b[4] = {};
    ReadHead(b);
    CheckSaved(ffWriteHeadBytes(kHeadSignature1, kHeadSignature2,
                                b[2] == kFileTypeNew ? kFileTypeStamped : b[2], kFormatVersion));
}

// The file must be open and the serializer's OpenStatus set before the call; path serves the
// messages, the backup names and the conversion. The three results of the previous file are
// cleared first, so that none of them carries over to this one.
int16_t OpenAndConvertDB(bool quiet, const QString& path)
{
    g_open.ImportSourceOld = 0;
    g_open.ConvertAfterLoad = false;
    g_open.BackupTaken = false;
    int32_t b[4] = {};
    ReadHead(b);
    int16_t result = -1;
    bool convertedNow = false;
    switch (Serializer().OpenStatus) {
    case kOpenStatusCantOpen:
        ShowMessage(QStringLiteral("Cant open the file"), 0, QString());
        break;
    case kOpenStatusUnknownFormat:
        ShowMessage(ReplaceStar(GetText(6640, 0), path) + QStringLiteral("\r\n\r\n") +
                        ReplaceStar(GetText(6640, 1), Product().DbExt),
                    kMsgExclamation, QString());
        ffClose();
        break;
    case kOpenStatusOldFormat:
        // The conversion renames the file and writes a new one in its place, so a read-only
        // database is refused before the user is asked.
        if (DatabaseReadOnly()) {
            ShowMessage(ReplaceStar(GetText(6650, 1), path), kMsgExclamation, QString());
            ffClose();
            return -1;
        }
        if (ConvertOldStorage(path)) {
            result = 1;
            convertedNow = true;
        }
        break;
    // This is only a warning: the head bytes below still decide whether the file is loaded.
    case kOpenStatusNotClosed:
        MessageBoxes().Show(QStringLiteral("Warning! File was not closed successfully."), 0, QString());
        break;
    default:
        break;
    }
    // Read again because after a storage conversion another file is open under this path than the
    // one read above.
    ReadHead(b);
    if (b[0] != kHeadSignature1 || b[1] != kHeadSignature2)
        return result;
    if (!IsKnownHeadCode(b[2]))
        return 0;
    const int32_t version = b[3];
    // From here on a quiet call asks nothing and changes nothing: version 123 gives 1, while
    // version 110 gives 0 and sets ImportSourceOld.
    if (quiet) {
        if (version == kFormatVersion)
            return 1;
        g_open.ImportSourceOld = 1;
        return 0;
    }
    if (version == kFormatVersion)
        return 1;
    if (version < kOldestFormatVersion || version > kFormatVersion) {
        ShowMessage(GetText(1068, 2), kMsgExclamation, QString());
        return result;
    }
    if (DatabaseReadOnly()) {
        ShowMessage(ReplaceStar(GetText(6650, 1), path), kMsgExclamation, QString());
        CloseDBFile();
        return -1;
    }
    const bool convertSwitch = Globals().CommandLine.contains(QLatin1String("-convert "));
    // A storage conversion has already put this same question, so a Yes given there is not asked
    // for twice.
    const bool yes = convertSwitch || convertedNow ||
                     ShowMessage(GetText(501, 0), kMsgYesNo + kMsgQuestion, QString()) == kMsgYes;
    if (!yes) {
        CloseDBFile();
        return -1;
    }
    if (!convertSwitch && !convertedNow && !OpenCalls().BackupCopy(PrevVersionBackupName(path))) {
        // Never upgrade in place without the copy to go back to.
        ShowMessage(ReplaceStar(GetText(523, 0), PrevVersionBackupName(path)), kMsgExclamation, QString());
        CloseDBFile();
        return -1;
    }
    // True when the old storage file was kept under its backup name or the copy above was made.
    // With "-convert" on a file that needed no storage conversion there is no copy, and it stays
    // false.
    g_open.BackupTaken = convertedNow || !convertSwitch;
    // Version 110 is left unstamped and marked for the loader; version 118 needs only the new
    // number. Stamping 110 here would make the next open take it for current and return before any
    // conversion.
    if (version < kFirstStampedVersion)
        g_open.ConvertAfterLoad = true;
    else
        StampHeadBytes();
    return 1;
}

ZYM_REGISTER_RESET(kResetEngine, ResetDatabaseOpenState)
ZYM_REGISTER_RESET(kResetEngine, ResetOpenHooks)
