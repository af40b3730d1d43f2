#pragma once
// What is dropped on the main window's folder tree: records dragged from a record list onto
// a folder, anything else for the current record; and the file-type icons that lists of
// attachments show.
#include <QString>
#include <QStringList>

#include <cstdint>

class MainForm;
namespace ui {
class Grid;
}

struct RecordDropState {
    // The record list whose records are being dragged, while the drag lasts.
    ui::Grid* DragSource = nullptr;
};
RecordDropState& RecordDrops();
void ResetRecordDrops();

// Moves the records chosen in the source list into the folder; a target that is no folder
// (or the top folder) is asked for. The result is the move's, false when nothing moved.
bool DropRecordsOnRoot(ui::Grid& source, int32_t targetID);
// A drop on the folder tree at (x, y) twips: records onto the folder under the pointer,
// anything else to the current record.
void FolderTreeDrop(MainForm& w, const QStringList& files, const QString& text, double x, double y);

// Makes sure the main window's image list holds the icon of the name's file type.
void GetFileTypeIcon(const QString& name);

void WireRecordDrops(MainForm& w);
// The attachments' window steps, the drops' text import and the record drag of the list.
void InstallRecordDropWindows();
