/*
 * Looks after stored files in use outside the database: it replaces their temporary copies on disk
 * and closes gaps in the table of opened files. The two are independent, so dropping a table entry
 * leaves the temporary copy where it is.
 */
#include "engine/records/opened_files.h"

#include "startup/program_folders.h"

#include <QDir>
#include <QFile>
#include "platform/vb/module_reset.h"

OpenedFilesState& OpenedFiles()
{
    static OpenedFilesState state;
    return state;
}

void ResetOpenedFiles()
{
    OpenedFiles() = OpenedFilesState{};
}

void RefreshTempCopy(int32_t id, const QString& sourcePath)
{
    QDir temp(GetTempFolder());
    const QString stem = QStringLiteral("f%1").arg(id);
    // The old copy may have another extension than the new source, so all go. The dot in the
    // pattern keeps "f12.*" from matching f123.txt.
    for (const QString& name : temp.entryList({stem + QStringLiteral(".*")}, QDir::Files))
        temp.remove(name);
    if (sourcePath.isEmpty())
        return;
    const QString name = sourcePath.mid(
        std::max(sourcePath.lastIndexOf(QLatin1Char('/')), sourcePath.lastIndexOf(QLatin1Char('\\'))) + 1);
    // Searched in the bare name, so that a dot in a folder name is not taken for an extension.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? name.mid(dot + 1) : QString();
    QFile::copy(sourcePath, temp.filePath(stem + QLatin1Char('.') + ext));
}

void RemoveOpenedFile(int32_t id)
{
    OpenedFilesState& s = OpenedFiles();
    for (int32_t i = 0; i < s.OpenedFileCount; ++i) {
        if (s.OpenedFileTable[static_cast<size_t>(i)].ElementID != id)
            continue;
        for (int32_t j = i; j + 1 < s.OpenedFileCount; ++j)
            s.OpenedFileTable[static_cast<size_t>(j)] = s.OpenedFileTable[static_cast<size_t>(j + 1)];
        if (s.OpenedFileNext == s.OpenedFileCount)
            --s.OpenedFileNext;
        --s.OpenedFileCount;
        return;
    }
}

ZYM_REGISTER_RESET(kResetEngine, ResetOpenedFiles)
