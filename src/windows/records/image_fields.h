#pragma once
// Image fields on a host: the image menu and its commands (a new file, a pasted or dropped
// picture, conversion to JPEG, a copy saved to disk or put on the clipboard, the stored file
// shown with its program, the file deleted), and the stored files a record window's edit
// takes out of or puts into its fields.
#include "windows/render/form_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

struct RecordData;

// How the image menu is offered for one field.
struct ImageMenuState {
    // The field may not be changed: change, paste, scan, convert and delete are hidden.
    bool Locked = false;
    bool PasteEnabled = false;
    bool ScanEnabled = false;
    // The field holds a file: save a copy, copy, show and delete are enabled.
    bool HasValue = false;
    bool JpgEnabled = false;
};
ImageMenuState ImageMenuFor(int16_t controlIndex, FormHost& host, RecordData& record);

// What the image commands ask of the user and the desktop; a test may replace them.
struct ImageFieldHooks {
    // Pops the menu up as where says and answers the chosen command word ("" dismissed).
    std::function<QString(FormHost& host, int16_t controlIndex, const ImageMenuState& state,
                          const QString& where)>
        PopupImageMenu;
    std::function<bool()> ScannerAvailable;
    // A path, or "cancel".
    std::function<QString(const QString& filter)> AskOpenFile;
    std::function<QString(const QString& proposedName)> AskSaveFile;
};
ImageFieldHooks& ImageFieldCalls();
void ResetImageFieldHooks();

// Shows the image menu of the host's image control and runs the chosen command. where is
// "mouse", "image" (under the control) or "x y" in the host's coordinates.
void ImageFieldMenu(int16_t controlIndex, FormHost& host, RecordData& record, const QString& where);
// One command of the menu ("change", "clip", "scan", "jpg", "edit", "clip_to", "show", "del").
void RunImageFieldCommand(const QString& word, int16_t controlIndex, FormHost& host, RecordData& record);

// Empties the field and then deletes its stored file; a field that refuses the change keeps
// its file.
void DeleteFieldFile(int16_t elementIndex, FormHost& host, RecordData& record);
// Asks for a picture file and stores it into the field through the picture rules.
void ChooseFieldFile(int16_t controlIndex, FormHost& host, RecordData& record);
// Files dropped on an image control: the first one is taken as if it had been chosen.
void DropFileOnImageField(int16_t controlIndex, FormHost& host, RecordData& record, const QStringList& files);

// Scanning into the field (not built yet).
void StartScan(int16_t controlIndex, FormHost& host, int32_t recordID);

// A record window's edit: a stored file taken out of a field is deleted only when the record
// is saved, and one put in is deleted again when the edit is discarded. Elsewhere a file
// taken out goes at once.
void NoteStoredFileAdded(FormHost& host, int32_t fileID);
void DeleteStoredFileOfField(FormHost& host, int32_t fileID);
// Puts the file at path in place of the stored file heldID; fileID is the file the field
// refers to afterwards. A record window's edit writes a new file and keeps the one it replaces
// until the record is saved, so that discarding the edit gives the old content back.
bool ReplaceStoredFileOfField(FormHost& host, int32_t heldID, const QString& path, int32_t& fileID);
void CommitStoredFileEdits(FormHost& host);
// Files the record still refers to stay (another holder may keep its changes).
void DiscardStoredFileEdits(FormHost& host, RecordData& record);

// Files dropped on the host's image controls go into their fields.
void RouteImageFieldDrops(FormHost& host, std::function<RecordData&()> record);
