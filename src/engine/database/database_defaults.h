#pragma once
// Defaults the engine gives new databases and their parts, and the creation of a new
// database file from nothing.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>

// Colours of new forms and elements (red in the low byte).
inline constexpr int32_t kColorWhite = 0xFFFFFF;
inline constexpr int32_t kColorWindowBack = static_cast<int32_t>(0x80000005u);
inline constexpr int32_t kColorWindowText = static_cast<int32_t>(0x80000008u);

// Writes a new database file at path, in one batch, and leaves the file open; false when it
// could not be made (the file is closed again).
bool MakeNewDatabaseFile(QString& path);
// The values of a new database, with one default query.
void InitDatabaseDefaults(DatabaseDef& db);
// Form i (in slot i + 1) becomes a new form with one text element.
void CreateDefaultForms(int32_t& formIndex);
// Element e of form f becomes a new element of kind k; the table grows when needed.
void InitFormFields(int32_t& formIndex, int16_t elementIndex, int16_t kind);
// Sheet s of the form becomes a new sheet.
void InitSheetEntry(FormDef& form, int16_t sheetIndex);
// The form's default folder: its "root_default_id" when "root_default_use" is 1 and that is a
// folder, else fallback.
int32_t GetRootDefault(int32_t formID, int32_t fallback);
// The two table styles of every database, when it has none yet: the plain list of folders
// that name no style (1001) and the find window's results (1002); later styles get IDs from
// 2001 on.
void AddBuiltInTableStyles(DatabaseDef& db);
// Query slot q of db becomes the default query of the form.
void CreateDefaultQuery(DatabaseDef& db, int16_t& querySlot, int32_t formID);
// Fills the button with the default user button ("Show Message" showing a short message).
void MakeDefaultButtonScript(ToolbarButton& button);
// True when the text is at least 6 characters and starts with character 8 and "ACT".
bool IsActionRef(const QString& text);
// Adds the picture in the file to the picture library, drawn on white and stored as a file
// element: an empty name gets a generated key, an empty title "Pic " and the picture's
// number. Nothing is added to a full library (256, with a message), without disk space, or
// from a file that holds no image.
void AddPictureToLibrary(const QString& path, const QString& name = QString(),
                         const QString& title = QString());
