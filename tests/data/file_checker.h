/*
 * Reads the database element by element into maps of folders and records and a list of stored-file
 * ids, then compares those copies with each other. The folder pass notes where it saw each listed
 * record and the record pass relies on those notes, so the folders have to come first. Findings
 * gather as one line of text apiece, and an empty result means that no check found a disagreement.
 */
#pragma once
// Walks the open database file and lists every way its folders and records disagree: a
// folder list naming a record that is not there or lives elsewhere, a record no folder lists
// or two folders list, a sub-folder whose parent does not list it, a stored file a record
// names that is gone.
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "platform/storage/storage_library.h"

#include <QMap>
#include <QStringList>

inline QString CheckFileConsistency()
{
    QStringList problems;
    int32_t n = 0;
    ffProGetElN(n);
    QMap<int32_t, RootData> folders;
    QMap<int32_t, RecordData> records;
    QList<int32_t> files;
    for (int32_t id = 1; id < n; ++id) {
        int32_t tag = 0;
        ffProGetElType(id, tag);
        int32_t found = 0;
        if (tag == kRootTag) {
            ffReadElBegin(id, found);
            // The leading number has to be taken off before the serializer runs, since reading
            // goes on from where the last read stopped.
            int32_t t = 0;
            ffIn4(t);
            RootData root;
            SerializeRoot(true, root, t);
            ffReadElEnd();
            // The id the element was found under replaces whatever the serializer left here, so
            // the map key and root.ID agree below.
            root.ID = id;
            folders.insert(id, root);
        } else if (tag == kRecordTag) {
            ffReadElBegin(id, found);
            int32_t t = 0;
            ffIn4(t);
            RecordData r;
            SerializeRecord(true, r, id);
            ffReadElEnd();
            records.insert(id, r);
        } else if (tag == kStoredFileTag || tag == kStoredFileTag2) {
            files << id;
        }
    }
    QMap<int32_t, int32_t> listedIn;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        const RootData& root = it.value();
        // A count below the list's size passes. With a count of 5 and 3 ids held, this adds a line
        // and the loop below stops after 3.
        if (root.RecordCount < 0 || root.RecordCount > static_cast<int32_t>(root.RecordIDs.size()))
            problems << QStringLiteral("folder %1 counts %2 records but holds %3")
                            .arg(root.ID)
                            .arg(root.RecordCount)
                            .arg(root.RecordIDs.size());
        for (int32_t k = 0; k < root.RecordCount && k < static_cast<int32_t>(root.RecordIDs.size()); ++k) {
            const int32_t rec = root.RecordIDs[static_cast<size_t>(k)];
            // contains comes first because operator[] on a non-const QMap adds a default entry for
            // an absent key, and the record pass would then meet a record that was never in the
            // file.
            if (!records.contains(rec))
                problems << QStringLiteral("folder %1 lists missing record %2").arg(root.ID).arg(rec);
            else if (records[rec].RootID != root.ID)
                problems << QStringLiteral("record %1 listed in %2 says folder %3")
                                .arg(rec)
                                .arg(root.ID)
                                .arg(records[rec].RootID);
            // Catches repeats within one folder as well as across two. A record listed three times
            // gives two lines, since the first listing only fills the map.
            if (listedIn.contains(rec))
                problems << QStringLiteral("record %1 listed twice").arg(rec);
            listedIn.insert(rec, root.ID);
        }
        for (int32_t s = 0; s < root.SubRootCount; ++s) {
            const int32_t sub = root.SubRootID[static_cast<size_t>(s)];
            if (!folders.contains(sub))
                problems << QStringLiteral("folder %1 lists missing folder %2").arg(root.ID).arg(sub);
            else if (folders[sub].ParentID != root.ID)
                problems << QStringLiteral("folder %1 under %2 says parent %3")
                                .arg(sub)
                                .arg(root.ID)
                                .arg(folders[sub].ParentID);
        }
        // Folders with ids up to kTopRootID are not looked for in a parent's list.
        if (root.ID > kTopRootID && folders.contains(root.ParentID)) {
            const RootData& parent = folders[root.ParentID];
            bool listed = false;
            for (int32_t s = 0; s < parent.SubRootCount; ++s)
                listed = listed || parent.SubRootID[static_cast<size_t>(s)] == root.ID;
            if (!listed)
                problems << QStringLiteral("folder %1 not listed by its parent %2")
                                .arg(root.ID)
                                .arg(root.ParentID);
        }
    }
    for (auto it = records.begin(); it != records.end(); ++it) {
        RecordData& r = it.value();
        // A RootID of -888 excuses a record from being listed, but its file references are still
        // checked below.
        if (!listedIn.contains(r.ID) && r.RootID != -888)
            problems << QStringLiteral("record %1 is in no folder").arg(r.ID);
        for (int32_t f = 0; f < r.FieldCount; ++f) {
            const QString& value = r.Value(static_cast<size_t>(f));
            QList<int32_t> named;
            // This field can name several files: filen holds how many, and the ids are numbered
            // from 0, so a filen of 2 reads file0id and file1id.
            if (r.FieldIDs[static_cast<size_t>(f)] == kFieldAttachments) {
                for (int32_t k = 0; k < GetParLong(value, QStringLiteral("filen")); ++k)
                    named << GetParLong(value, QStringLiteral("file%1id").arg(k));
            } else if (IsFileRecord(value)) {
                named << GetParLong(value, QStringLiteral("file_id"));
            }
            for (int32_t file : named)
                if (!files.contains(file))
                    problems << QStringLiteral("record %1 names missing file %2").arg(r.ID).arg(file);
        }
    }
    return problems.join(QLatin1Char('\n'));
}
