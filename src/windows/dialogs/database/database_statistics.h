#pragma once
// The statistics of the database file and its structure report: the verdict on optimising,
// the file size as the page shows it, and the HTML page of the forms and the folder tree.
#include <QString>

#include <cstdint>
#include <functional>

// The counts of one scan of the element catalogue.
struct StatCounts {
    int32_t Slots = 0;  // N: IDs 1 .. N - 1 were looked at
    int64_t InUse = 0, FreeFirst = 0, FreeSecond = 0;
    int64_t Records = 0, Folders = 0, StoredFiles = 0;
};
// Counts one slot in use by its kind tag.
void CountElementTag(StatCounts& counts, int32_t tag);

// The class of a slot on the map: in use, free of the first or of the second kind.
enum class SlotClass { InUse, FreeFirst, FreeSecond };
// Walks the element IDs 1 .. N - 1 once and counts them; each slot that is there is handed
// to onSlot (which may be empty), and a false answer stops the walk: the counts are then
// not whole. SQLite keeps its free space in free pages: after the walk they are the free
// slots of the second kind, and the used pages the slots in use.
bool ScanCatalogue(StatCounts& counts, const std::function<bool(int32_t id, SlotClass slot)>& onSlot);

// The verdict's text: optimising pays off with 100 slots or more and at least as much free
// space as space in use; never with no slot in use.
QString StatVerdict(const StatCounts& counts);
// Bytes as kilobytes with one decimal cut off, not rounded ("1.4" for 1,500 bytes).
QString KilobyteText(double bytes);
// The report's lines.
QString StatReport(const StatCounts& counts, double fileBytes, const QString& quickCheck);

// The text with & < > " ' as character entities.
QString HtmlEscaped(const QString& text);
// The structure report of the open database.
QString StructureReport();
// The folder's tree (its name, then its subfolders in a list) appended to html.
void StructAddSubFolders(int32_t folderID, QString& html);
// The path with ".html" appended unless it ends in ".html" or ".htm".
QString ReportFilePath(const QString& path);
// Writes the report to the path; false when the file could not be written.
bool WriteStructureReport(const QString& path);
