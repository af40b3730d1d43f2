#pragma once
// Bringing data of other and older databases into the open one.
#include <QString>
#include <QStringList>

// Converts the data of a database of format versions 101 to 116 to version 6. False when a
// record could not be written.
bool ConvertToVersion6();
// Converts the records of databases older than the current head version while they open.
// False when a record could not be written.
bool ConvertOldRecords();
// Replaces the database's user button bar by that of the database at sourcePath.
void ImportToolbar(const QString& sourcePath, bool silent);

#include <cstdint>

struct RootData;

// Importing from another database of the program. Each step switches the engine to the
// source file, reads what it needs, switches back and then changes the open database.

// Switches the engine to the source file and logs in to it; false (the open database back)
// when the switch was refused or the source could not be opened.
bool OpenImportSource(const QString& sourcePath);
// Switches back to the database that was open, adding the icons noted meanwhile.
void CloseImportSource();
// Holds a switch to the source for one scope: the open database comes back on every way out
// of it, an exception included.
class ImportSourceSwitch {
public:
    explicit ImportSourceSwitch(const QString& sourcePath);
    ~ImportSourceSwitch();
    ImportSourceSwitch(const ImportSourceSwitch&) = delete;
    ImportSourceSwitch& operator=(const ImportSourceSwitch&) = delete;
    bool Opened() const { return opened_; }
    // Switches back now (once).
    void Close();

private:
    bool opened_ = false;
};
// While the source is switched in: the icon or picture of that name is noted for the open
// database (written to a temporary file); each name once.
void ExportSourceIcon(const QString& name);
void ExportSourcePicture(const QString& name);
// After the switch back: the noted icons and pictures the open database lacks are added.
void ImportPendingIcons();
void ImportPendingPictures();
// A step that ends without changing anything forgets what it noted (the temporary files go).
void DropPendingImports();
// The names noted and not added yet.
QStringList PendingImportIcons();
QStringList PendingImportPictures();
// The names of the icons and pictures noted since the last call that the source could not
// give; the list is emptied.
QStringList TakeImagesNotCopied();

// Pairs each source form with the last own form of the same layout; false when the source
// could not be opened.
bool MatchImportForms(const QString& sourcePath);
// Imports one source form (-1: the user chooses): paired with an own form of the same ID on
// the update road, else added as a new form with its table styles. True when added. Silent
// chooses and confirms the update without asking and names no image the source could not give.
bool ImportForms(const QString& sourcePath, int32_t formID, bool offerUpdate, bool silent, bool keepView,
                 bool keepOutputs);

// Copies the records of one source folder with their stored files and attachments: mode
// "recs" into a chosen folder, "root" into a new folder, "sync" over the records of equal ID.
void ImportRecords(const QString& sourcePath, const QString& mode);
// While the source is in: notes the folder's icon and those of its own button bar.
void CollectRootIcons(const RootData& root);
struct ReportArea;
// While the source is in: notes the pictures the area's elements show.
void CollectAreaPictures(const ReportArea& area);
