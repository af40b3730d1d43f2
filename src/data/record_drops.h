#pragma once
// Drops on the views of the current folder's records (the record list, the record pane, the
// record bar, the sheet bar): dropped files become attachments of the current record, the
// mark "zym_records" stands for the records selected in the folder's list, and other text
// goes to the text parsers.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The first line of the text a drag of records carries; the records themselves are the
// source list's selection.
inline const QString kRecordDragText = QStringLiteral("zym_records");

// What a drop carries; the handler may hand back something else in its place.
struct RecordData;

struct DroppedData {
    QString Text;
    QStringList Files;
};

// force: act even without a current record. source: "mainlist" for the folder's record
// list, empty for the record pane and the tree.
void RecordsListDrop(DroppedData& data, bool force, const QString& source);

// What the drop asks of the import above this layer: a text taken into the record through
// the text parsers.
struct RecordDropHooks {
    // True when a template took the text.
    std::function<bool(const QString& text, RecordData& record)> ParseTextAuto;
};
RecordDropHooks& RecordDropCalls();
void InstallRecordDropCalls(const RecordDropHooks& calls);
void ResetRecordDropHooks();
