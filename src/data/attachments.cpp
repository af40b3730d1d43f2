/*
 * Keeps a record's attachments as one text of named pairs: "filen" holds the count, and "file0id",
 * "file0addedfrom", "file0size" and "file0modified" describe the first entry. Adding stores the
 * file first and only then writes a list that names the new stored ID. attDelete and
 * attRemoveEntries change just the caller's list text; the first also deletes the stored file at
 * once, the second hands the IDs back. Opening works on a copy on disk, asks before a runnable
 * file is started and enters the copy in the opened-files table. What the desktop and the main
 * window must do goes through replaceable hooks.
 */
#include "data/attachments.h"
#include "common/hook_table.h"

#include "common/param_string.h"
#include "common/url_helpers.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "engine/users/abilities.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_change.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/program_folders.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Each hook gets a body, because calling an empty std::function throws. OpenWithDesktop answers
// false, so OpenAttachment then tells the user that nothing opened and does not watch the file.
AttachmentHooks DefaultAttachmentHooks()
{
    AttachmentHooks h;
    h.OpenWithDesktop = [](const QString&) {
        ReportEvent(QStringLiteral("OpenWithDesktop is not available yet"), QStringLiteral("log"));
        return false;
    };
    h.GetFileTypeIcon = [](const QString&) { ReportMissingHook("GetFileTypeIcon"); };
    h.CurrentRecordFilesChanged = [] { ReportMissingHook("CurrentRecordFilesChanged"); };
    return h;
}

// Built on first use, so that g_hooks can be bound to it during static initialisation.
HookTable<AttachmentHooks>& AttachmentHooksTable()
{
    static HookTable<AttachmentHooks> table("AttachmentHooks", DefaultAttachmentHooks(),
                                            {ZYM_HOOK(AttachmentHooks, OpenWithDesktop),
                                             ZYM_HOOK(AttachmentHooks, GetFileTypeIcon),
                                             ZYM_HOOK(AttachmentHooks, CurrentRecordFilesChanged)});
    return table;
}
// Bound once for the whole run: a hook assigned through AttachmentCalls is the one the functions
// here call next.
AttachmentHooks& g_hooks = AttachmentHooksTable().Calls();

// Entries count from 0, so Key(2, "size") is "file2size" and names the third entry.
QString Key(int32_t i, const char* suffix)
{
    return QStringLiteral("file") + QString::number(i) + QLatin1String(suffix);
}

// Programs, scripts and installers: what the desktop would run instead of showing.
const QStringList& RunnableExtensions()
{
    // Entries are in lower case and without the dot, since IsRunnableFile looks up the lowered
    // extension; one with a capital or a dot would not be found.
    static const QStringList list = {
        "exe", "com", "bat", "cmd", "scr",     "pif", "msi", "msp", "vbs", "vbe",      "js",
        "jse", "wsf", "wsh", "ps1", "psm1",    "hta", "cpl", "jar", "sh",  "bash",     "zsh",
        "csh", "ksh", "py",  "pyw", "pl",      "rb",  "php", "run", "bin", "appimage", "desktop",
        "deb", "rpm", "apk", "app", "command", "lnk", "reg", "elf", "out"};
    return list;
}

}  // namespace

AttachmentHooks& AttachmentCalls()
{
    return g_hooks;
}
void ResetAttachmentHooks()
{
    AttachmentHooksTable().RestoreDefaults();
}
ZYM_REGISTER_RESET(kResetData, ResetAttachmentHooks)

QString GetFileExt(const QString& name)
{
    // Searching from the end makes the last dot count: "a.tar.gz" gives "gz". A slash met first
    // ends the search, so the dot in "notes.d/readme" is not taken for an extension, and "name."
    // gives an empty one.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name[i];
        if (c == QLatin1Char('.'))
            return name.mid(i + 1);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QString();
    }
    return QString();
}

QString FileTypeIconKey(const QString& name)
{
    // Case is kept, so "a.PDF" and "a.pdf" have different keys; a name without an extension gives
    // just "ext:".
    return QStringLiteral("ext:") + GetFileExt(name);
}

QString TrimAtNull(const QString& text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

bool IsRunnableFile(const QString& path)
{
    // The name is enough here, so a listed extension answers true without the file being read or
    // even existing.
    if (RunnableExtensions().contains(GetFileExt(path).toLower()))
        return true;
    // The content is looked at only for names not in the list; a file that cannot be opened gives
    // false.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The marks sought stand at the start, so 512 bytes do, and trimming lets blank lines precede
    // "[Desktop Entry]". The ELF mark is written as two literals because E is a hex digit and
    // would otherwise be read as part of the \x7f escape.
    const QByteArray head = file.read(512);
    // ELF and Windows programs, scripts run by their interpreter line, and launchers that
    // name a command whatever the file is called.
    return head.startsWith("\x7f"
                           "ELF") ||
           head.startsWith("MZ") || head.startsWith("#!") || head.trimmed().startsWith("[Desktop Entry]");
}

bool zqAddFileToRecord(RecordData& record, const QString& path)
{
    // The checks come before anything is stored, so a refused file leaves both the store and the
    // record's list as they were.
    if (!CheckFileAccess(path, false, true, false))
        return false;
    // A file of exactly kMaxAttachedFileBytes is still accepted; only a larger one is refused.
    const int64_t size = FileSizeOf(path);
    if (size > kMaxAttachedFileBytes) {
        ShowMessage(GetText(1111, 3) + path + GetText(1111, 5), kMsgCritical);
        return false;
    }
    ReportEvent(QStringLiteral("zqAddFileToRecord Begin. Size=") + QString::number(size) +
                    QStringLiteral(", RecID=") + QString::number(record.ID),
                QStringLiteral("debug"));
    if (!BeginRecordsChange(QString::number(record.ID)))
        return false;
    int32_t id = 0;
    // The list needs the ID that the store assigns, so storing comes first. Without a positive ID
    // the function ends before the list is touched, and no entry can name a file that was not
    // stored.
    if (!StoreFileEl(kStoreFileAdd, path, id, false) || id <= 0)
        return false;
    int16_t year = 0, day = 0, month = 0, hour = 0, minute = 0, second = 0;
    GetFileDateTime(path, year, day, month, hour, minute, second);
    QString list = zqGetData(record, kFieldAttachments);
    // The old count is also the index of the new entry: with "filen" 2 the pairs written are
    // "file2id" to "file2size", and "filen" becomes 3.
    const auto n = ClampedInt32(ValD(GetPar(list, QStringLiteral("filen"))));
    SetPar(list, Key(n, "id"), QString::number(id));
    SetPar(list, Key(n, "addedfrom"), path);
    SetPar(list, Key(n, "modified"), FormatFileTime(year, day, month, hour, minute, second));
    SetPar(list, Key(n, "size"), QString::number(size));
    SetPar(list, QStringLiteral("filen"), QString::number(n + 1));
    SetFieldData(record, kFieldAttachments, list, false, false);
    g_hooks.GetFileTypeIcon(path);
    // The record may be the current one itself or another copy of it with the same ID; in both
    // cases the menus showing its files are out of date.
    if (&record == &Model().RecordNow || record.ID == Model().RecordNow.ID)
        g_hooks.CurrentRecordFilesChanged();
    ReportEvent(QStringLiteral("zqAddFileToRecord End."), QStringLiteral("debug"));
    return true;
}

std::vector<AttachmentEntry> ReadAttachmentList(const QString& list)
{
    QStringList names, values;
    int count = 0;
    SplitPars(list, names, values, count);
    // A hash spares searching the whole text again for each of the four values of each entry.
    QHash<QString, QString> pairs;
    pairs.reserve(count);
    // The first of a name counts, as GetPar finds it.
    for (int k = 0; k < count; ++k)
        pairs.insert(names[k], values[k]);
    const double announced = ValD(pairs.value(QStringLiteral("filen")));
    // A count above what the list could hold names entries that are not there: each needs
    // at least its "id" pair.
    const double room = static_cast<double>(count);
    // With "filen" 5000 but only 9 pairs in the text, at most 9 entries are made, so a wrong count
    // cannot cause a huge allocation. A negative count gives none.
    const auto n = static_cast<int32_t>(std::clamp(std::floor(announced), 0.0, room));
    std::vector<AttachmentEntry> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        AttachmentEntry& e = entries[static_cast<size_t>(i)];
        const QString base = QStringLiteral("file") + QString::number(i);
        e.ID = DoubleToLong(ValD(pairs.value(base + QLatin1String("id"))));
        e.AddedFrom = pairs.value(base + QLatin1String("addedfrom"));
        e.SizeText = pairs.value(base + QLatin1String("size"));
        e.Size = ValD(e.SizeText);
        e.Modified = pairs.value(base + QLatin1String("modified"));
    }
    return entries;
}

std::vector<int32_t> attRemoveEntries(QString& list, std::vector<int32_t> indexes)
{
    // The walk below moves next on only at a match, so the indexes must be in rising order,
    // without duplicates and not below 0.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    const std::vector<AttachmentEntry> entries = ReadAttachmentList(list);
    std::vector<int32_t> removed;
    std::vector<const AttachmentEntry*> kept;
    size_t next = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (next < indexes.size() && indexes[next] == static_cast<int32_t>(i)) {
            ++next;
            // An entry without a positive ID still leaves the list, but there is no stored file to
            // report to the caller.
            if (entries[i].ID > 0)
                removed.push_back(entries[i].ID);
        } else {
            kept.push_back(&entries[i]);
        }
    }
    // Nothing was taken out, so the text stays exactly as it was. Comparing the sizes matters
    // because a removed entry without an ID leaves removed empty.
    if (removed.empty() && kept.size() == entries.size())
        return removed;
    // The list is written anew in one pass: one SetPar per value would rescan it each time.
    static const QRegularExpression entryName(QStringLiteral("^file(n|\\d+(id|addedfrom|size|modified))$"));
    QStringList names, values;
    int count = 0;
    SplitPars(list, names, values, count);
    // Pairs that do not belong to the entries are carried over, so other values kept in the same
    // text survive the rewrite.
    QString rest;
    for (int k = 0; k < count; ++k)
        if (!entryName.match(names[k]).hasMatch())
            SetPar(rest, names[k], values[k]);
    const QChar sep(7), pair(6);
    // put begins each pair with a separator, so the one that closes rest is dropped here and a
    // single one is added at the very end.
    QString out = rest.isEmpty() ? QString() : rest.left(rest.size() - 1);
    const auto put = [&](const QString& name, const QString& value) {
        out += sep;
        out += pair;
        out += name;
        out += sep;
        out += value;
    };
    // The new index is the position in kept: with entry 1 of three removed, old entry 2 is written
    // as "file1..." and "filen" becomes 2.
    for (size_t i = 0; i < kept.size(); ++i) {
        const QString base = QStringLiteral("file") + QString::number(i);
        put(base + QLatin1String("id"), QString::number(kept[i]->ID));
        put(base + QLatin1String("addedfrom"), kept[i]->AddedFrom);
        put(base + QLatin1String("size"), kept[i]->SizeText);
        put(base + QLatin1String("modified"), kept[i]->Modified);
    }
    // Written even when no entry is left, so the list then says 0 instead of lacking a count.
    put(QStringLiteral("filen"), QString::number(kept.size()));
    out += sep;
    list = out;
    return removed;
}

void attDelete(QString& list, int32_t index)
{
    const int32_t n = GetParLong(list, QStringLiteral("filen"));
    if (n <= 0) {
        ShowMessage(QStringLiteral("Error! 12attDelete, FileN=0"), kMsgExclamation);
        return;
    }
    // The ID has to be read before the loop below, which overwrites this entry with the next one.
    int32_t id = GetParLong(list, Key(index, "id"));
    StoreFileEl(kStoreFileDelete, QString(), id, false);
    // Each later entry is copied one place down. With "filen" 4 and index 1, entry 2 goes to 1 and
    // entry 3 to 2; the old pairs of entry 3 stay in the text, but the lowered count puts them out
    // of use until an added file overwrites them.
    for (int32_t j = index; j <= n - 2; ++j)
        for (const char* suffix : {"id", "addedfrom", "size", "modified"})
            SetPar(list, Key(j, suffix), GetPar(list, Key(j + 1, suffix)));
    SetPar(list, QStringLiteral("filen"), QString::number(n - 1));
}

bool CanAttachFiles(RecordData& record, int32_t n)
{
    const RecordData& target = RecordTarget(record);
    int32_t lists = 0;
    // Both bounds are tested, so a FieldCount larger than the ID array does not lead past its end.
    for (int32_t i = 0; i < target.FieldCount && i < static_cast<int32_t>(target.FieldIDs.size()); ++i)
        lists += target.FieldIDs[static_cast<size_t>(i)] == kFieldAttachments;
    // With no attachment field in the record 256 files pass; with one such field 255 do.
    if (kMaxDroppedFiles - lists >= n)
        return true;
    ShowMessage(ReplaceStar(GetText(800, 2), static_cast<double>(kMaxDroppedFiles)), kMsgExclamation);
    return false;
}

bool AddDroppedFiles(const QStringList& paths)
{
    if (!HasRight(2) || !HasRight(48))
        return false;
    RecordData& current = Model().RecordNow;
    const auto n = static_cast<int32_t>(paths.size());
    if (!CanAttachFiles(current, n))
        return false;
    // Set before a file is checked, so the result says that the drop was taken up, not that a file
    // was added; an empty drop gives false. A refused file does not stop those after it.
    bool handed = false;
    for (const QString& path : paths) {
        handed = true;
        if (CheckFileAccess(path, true, true, false))
            zqAddFileToRecord(current, path);
    }
    return handed;
}

void OpenAttachedFile(const QString& list, int32_t index, int32_t recordID)
{
    // A negative index means that the text describes one stored file by itself, whose names start
    // with "file_", as in "file_id".
    const QString prefix = index < 0 ? QStringLiteral("file_") : QStringLiteral("file%1").arg(index);
    const int32_t id = ClampedInt32(ValD(GetPar(list, prefix + QStringLiteral("id"))));
    const QString path = GetAttachedFile(list, index, QString(), QStringLiteral("try_save_old_name"));
    if (path.isEmpty()) {
        // No path came back, so the message builds the one the copy would have had from the name
        // the file was added under.
        const QString from = GetPar(list, prefix + QStringLiteral("addedfrom"));
        SayCannotWrite(QDir(GetTempFolder()).filePath(SafeAttachmentName(GetFileName(from))));
        return;
    }
    OpenAttachment(id, path, recordID);
}

void OpenAttachment(int32_t elementID, const QString& path, int32_t recordID)
{
    // Any older entry for this element goes first, so it is gone even if the user declines or the
    // file does not open.
    RemoveOpenedFile(elementID);
    const QString name = QFileInfo(path).fileName();
    // A program or script in an attachment runs only when the user says so.
    if (IsRunnableFile(path) &&
        ShowMessage(ReplaceStar(GetText(1120, 3), name), kMsgYesNo + kMsgExclamation) != kMsgYes)
        return;
    if (!g_hooks.OpenWithDesktop(path)) {
        ShowMessage(ReplaceStar(GetText(1120, 0), name) + GetText(1120, 1), kMsgExclamation);
        return;
    }
    // Below level 2 the file has been opened already, but it is not entered in the table.
    if (GetRecordAccessLevelByID(recordID, false, -1) < 2)
        return;
    OpenedFilesState& table = OpenedFiles();
    // The table is used as a ring: the entry goes to OpenedFileNext, which wraps to 0 after the
    // last slot, and the count stops at the table's size. In a full table a new entry therefore
    // replaces the one standing in that slot.
    OpenedFileEntry& entry = table.OpenedFileTable[static_cast<size_t>(table.OpenedFileNext)];
    // Clearing the slot keeps values of its former entry from staying in members that are not set
    // below.
    entry = OpenedFileEntry{};
    entry.ElementID = elementID;
    entry.FilePath = path;
    GetFileDateTime(path, entry.LastYear, entry.LastDay, entry.LastMonth, entry.LastHour, entry.LastMinute,
                    entry.LastSecond);
    if (table.OpenedFileCount < static_cast<int32_t>(table.OpenedFileTable.size()))
        ++table.OpenedFileCount;
    table.OpenedFileNext = (table.OpenedFileNext + 1) % static_cast<int32_t>(table.OpenedFileTable.size());
}
