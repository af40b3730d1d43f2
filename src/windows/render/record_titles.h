#pragma once
// Record titles (the form's title field, or its title template filled for the record) and
// what the main window's record bar and a host's attachment and link menus show.
#include "data/record_title.h"
#include "windows/render/form_host.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordData;
namespace ui {
class MenuArray;
}

// Sets LastTitleFound: true when the record exists and may be seen.
bool LastTitleFound();

// The title as the record bar shows it: its first line only.
QString RecordBarTitle(const QString& title);
// The record's attached files (none for a user without the right to see them) and links.
void RecordLinkCounts(RecordData& record, int32_t& files, int32_t& links);
// The width (pixels) of the bar's indicator of attached files and linked records.
int RecordLinkIndicatorWidth(int32_t fileCount, int32_t linkCount);
inline constexpr int kRecLinkItemWidth = 40;

// What the menus of a host list for a record.
struct AttachmentMenus {
    int32_t FileCount = 0;
    QStringList FileCaptions;
    QStringList FileIconKeys;  // each file's type icon in the main window's image list
    std::vector<int32_t> LinkIDs;
    QStringList LinkCaptions;
};
// Reads the record's files and links; a link to a record that no longer exists is removed
// from the record. A link to a record the user may not see stays: it still exists, and its
// other side still points here.
AttachmentMenus ComputeAttachmentMenus(RecordData& record);
// The items of a host's menus, one per attached file (with its type icon) and one per
// linked record (its ID in the tag); items past the counts are hidden.
void ShowAttachmentItems(ui::MenuArray& fileItems, ui::MenuArray& linkItems, const AttachmentMenus& menus);
// "name (n Bytes)" below 103 bytes, else "name (k Kb)" with one decimal cut off.
QString AttachmentCaption(const QString& path, double size);

// The windows draw what these computed.
struct RecordBarHooks {
    std::function<void(FormHost& host, const AttachmentMenus& menus)> ShowAttachmentMenus;
    std::function<void(const QString& title, const QString& icon, int indicatorWidth, int32_t files,
                       int32_t links)>
        DrawRecordBar;
};
RecordBarHooks& RecordBarCalls();
void ResetRecordBarHooks();
