#pragma once
// The record pane of the main window hands the events of its button, image, multi-record
// list and rich-text controls to the element operations, with the pane as host and the
// current record; drops on the pane, the record bar and the form's labels go to the
// records-list drop; the scanner is polled.
#include <QString>
#include <QStringList>

class MainForm;
namespace ui {
class Control;
}

void DropOnRecords(const QString& text, const QStringList& files, const QString& source);
// Drops of text or files on a record view reach the records-list drop with the source name.
void AcceptRecordDrops(ui::Control& control, const QString& source);

void WirePaneElementEvents(MainForm& w);
// The record grids' handlers, for the related-record lists of every host.
void InstallRelatedListGridCalls();
