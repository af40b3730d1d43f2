/*
 * Turns the attachment lines of a mail into a list of file paths. CollectMailAttachments splits
 * the set into lines and sends each to AddRecordFiles, which writes a record's attachments into
 * the given folder, or to AddDiskFiles, which lists files where they lie. A query line is expanded
 * into further record lines. The paths go through AppendFilePath, which keeps the list free of
 * duplicates and within the limit.
 */
#include "data/file_sets.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "common/wildcard.h"
#include "data/query_run.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "engine/records/stored_files.h"
#include "startup/event_report.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Separator()
{
    // FileSetLine joins with this text and CollectMailAttachments splits by it, so a change here
    // makes lines built earlier unreadable.
    return QString(90, u' ') + u'>';
}

// A mask holds alternatives separated by "|".
bool MaskMatches(const QString& name, const QString& mask)
{
    // With "*.pdf|*.doc" the name "a.doc" fails the first alternative and matches the second.
    for (const QString& one : mask.split(u'|'))
        if (MatchWildcard(name, one))
            return true;
    return false;
}

// The attached files of a record whose names match the mask, written into the folder.
void AddRecordFiles(RecordData& record, const QString& mask, const QString& folder, QStringList& list,
                    int limit)
{
    const QString files = zqGetData(record, kFieldAttachments);
    const int32_t n = static_cast<int32_t>(GetParLong(files, QStringLiteral("filen")));
    for (int32_t j = 0; j < n && list.size() < limit; ++j) {
        const QString from = GetPar(files, QStringLiteral("file%1addedfrom").arg(j));
        if (!MaskMatches(GetFileName(from), mask))
            continue;
        // Made only once a file matches, so a record with no matching file leaves no empty folder
        // behind.
        QDir().mkpath(folder);
        const QString path = GetAttachedFile(files, j, folder, QStringLiteral("try_save_old_name"));
        // The mail goes without it: the user learns which file is missing.
        if (path.isEmpty())
            ReportEvent(GetText(523, 0).replace(QStringLiteral("[*]"),
                                                QDir(folder).filePath(SafeAttachmentName(GetFileName(from)))),
                        QStringLiteral("warning"));
        // An empty path, already reported above, is ignored here and the loop goes on with the
        // next file.
        AppendFilePath(list, path, limit);
    }
}

void AddDiskFiles(const QString& pattern, const QString& mask, QStringList& list, int limit)
{
    if (pattern.isEmpty())
        return;
    const QString folder = GetFolder(pattern);
    // A pattern without a folder searches the current directory, and the paths added below are
    // then bare file names.
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QString namePattern = GetFileName(pattern);
    // A file named without wildcards was meant to go: the mail goes without it, and the user
    // learns which file was not there.
    if (!namePattern.contains(u'*') && !namePattern.contains(u'?') && !QFileInfo(pattern).isFile()) {
        ReportEvent(QStringLiteral("The attachment ") + pattern + QStringLiteral(" cannot be read"),
                    QStringLiteral("warning"));
        return;
    }
    // Sorted by name, so the same files are taken each time the limit cuts the list short.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (list.size() >= limit)
            return;
        // The folder and the name are joined as they are, so GetFolder has to keep the trailing
        // separator.
        if (MatchWildcard(name, namePattern) && MaskMatches(name, mask))
            AppendFilePath(list, folder + name, limit);
    }
}

}  // namespace

QString FileSetLine(const QString& kind, const QString& value, const QString& mask)
{
    const QString sep = Separator();
    return QStringLiteral("-") + sep + kind + sep + value + sep + mask;
}

void AppendFilePath(QStringList& list, const QString& path, int limit)
{
    // Tested before the limit, so repeating a listed file on a full list gives no warning.
    if (path.isEmpty() || list.contains(path))
        return;
    if (list.size() >= limit) {
        ReportEvent(GetText(7602, 0).replace(QStringLiteral("[*]"), QString::number(limit)),
                    QStringLiteral("warning"));
        return;
    }
    list << path;
}

QString MailFolder()
{
    // Counts up for the life of the process, giving "mail1/", "mail2/" and so on, so equal file
    // names in two mails don't collide. Only the path is built here; AddRecordFiles creates the
    // folder it is given.
    static int next = 0;
    return GetTempFolder() + QStringLiteral("mail%1/").arg(++next);
}

void CollectMailAttachments(const QString& fileset, RecordData& record, QStringList& list,
                            const ActionContext* context, const QString& folder, int limit)
{
    const QString sep = Separator();
    QStringList lines = fileset.split(QStringLiteral("\r\n"));
    // The size is read again on each pass because query lines append to the list while it is
    // walked.
    for (qsizetype i = 0; i < lines.size() && list.size() < limit; ++i) {
        const QStringList f = lines[i].split(sep);
        // Blank or incomplete lines are skipped; the leading "-" counts as the first of the four
        // parts.
        if (f.size() < 4)
            continue;
        // These refer to parts held by f, not to the line itself, so they stay valid when lines
        // grows below.
        const QString& kind = f[1];
        const QString& value = f[2];
        const QString& mask = f[3];
        if (kind == QLatin1String("current_rec")) {
            AddRecordFiles(record, mask, folder, list, limit);
        } else if (kind == QLatin1String("rec_by_id")) {
            RecordData other;
            neLoadZqRec(ClampedInt32(ValD(value)), other, false, true);
            if (other.ID > 0)
                AddRecordFiles(other, mask, folder, list, limit);
        } else if (kind == QLatin1String("file")) {
            AddDiskFiles(value, mask, list, limit);
        } else if (kind == QLatin1String("recs_by_query")) {
            const int16_t slot = FindQueryIndex(ClampedInt32(ValD(value)), true);
            if (slot < 0) {
                ShowMessage(QStringLiteral("Error: Query for record attachments was not found"),
                            kMsgExclamation);
                continue;
            }
            int32_t count = 0;
            std::vector<int32_t> ids, order;
            const QString manual = QStringLiteral("#751manual_enter#");
            GetQueryRecords(slot, count, ids, order, context, record, manual, manual);
            // The records found go to the end of the set and keep the query line's mask. A query
            // finding 4 and 9, followed by a file line, is handled as query, file, 4, 9, so the
            // file takes its place under the limit first. The added lines add none themselves, so
            // the walk ends.
            for (int32_t k = 0; k < count && k < static_cast<int32_t>(ids.size()); ++k)
                lines << FileSetLine(QStringLiteral("rec_by_id"),
                                     QString::number(ids[static_cast<size_t>(k)]), mask);
        }
    }
}
