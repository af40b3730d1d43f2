#pragma once
// The main window's icon list: the program's own pictures (drawn here), and the database's
// icons loaded by name on demand, with the fallback "<ico>noico" for a name it lacks.
#include "platform/ui/components.h"

#include <QImage>
#include <QString>

#include <cstdint>

// A picture of the program by its key: "down", "arsel", "open", "net", "filekrx", "doc_db",
// "doc_pdf", "doc_video", "help", "attach", "link", "dbnext" (the pointer at a record) and
// "noico" (a blank tile).
QImage ProgramIcon(const QString& key);
void AddProgramIcons(ui::ImageList& list);

struct IconListState {
    QString LastIconName;
    QString IconsOfDatabase;  // the file the database icons in the list came from
};
IconListState& IconList();
void ResetIconList();

// Makes sure MenuIm holds an image keyed by the name; its 1-based index.
int32_t LoadMenuIcon(const QString& name);
// Loads a picture file into the target; false (and a message) when it cannot be read.
bool LoadPictureToControl(ui::Control& target, const QString& path);
