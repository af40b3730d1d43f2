/*
 * Prepares the texts and counts for the record bar and for the attachment and linked-record menus.
 * The menus are first computed as plain data from the record's fields, then handed to the host and
 * to a hook, and ShowAttachmentItems turns such data into menu items. GetRecordTitleByID leaves
 * word in shared state whether the record was available, so LastTitleFound has to be read before
 * the next title is fetched. Computing the menus can also change the record, because links to
 * deleted records are taken out.
 */
#include "windows/render/record_titles.h"
#include "common/hook_table.h"

#include "platform/vb/module_reset.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "data/field_text.h"
#include "data/template_fill.h"
#include "windows/dialogs/main_window_links.h"
#include "engine/users/abilities.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/database/storage_doors.h"
#include "platform/ui/components.h"
#include "platform/ui/menu.h"
#include "windows/render/form_menus.h"
#include "windows/render/record_menus.h"
#include "windows/render/record_views.h"

#include <cmath>

namespace {
struct TitleState {
    bool LastTitleFound = false;
};
TitleState& Titles()
{
    static TitleState state;
    return state;
}
void ResetTitles()
{
    Titles() = TitleState();
}

// Asks what is stored under the ID, whoever the user is, which separates a deleted record from one
// merely hidden.
bool RecordStillExists(int32_t id)
{
    return StoredElType(id) == kRecordTag;
}
}  // namespace

ZYM_REGISTER_RESET(kResetWindows, ResetTitles)

RecordBarHooks& RecordBarCalls()
{
    static HookTable<RecordBarHooks> table(
        "RecordBarHooks", RecordBarHooks{},
        {ZYM_HOOK(RecordBarHooks, ShowAttachmentMenus), ZYM_HOOK(RecordBarHooks, DrawRecordBar)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(RecordBarCalls)

void ResetRecordBarHooks()
{
    RecordBarCalls() = RecordBarHooks();
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordBarHooks)

bool LastTitleFound()
{
    return Titles().LastTitleFound;
}

// An empty result is ambiguous: LastTitleFound is false when the record was unavailable, and true
// when it was loaded but has an empty title.
QString GetRecordTitleByID(int32_t recordID)
{
    Titles().LastTitleFound = false;
    if (recordID < 1 || !IsRecAvailable(recordID))
        return QString();
    RecordData r;
    neLoadZqRec(recordID, r, false, true);
    Titles().LastTitleFound = true;
    return GetRecordTitle(r);
}

QString RecordBarTitle(const QString& title)
{
    // Only the first line is kept, and only a CR LF pair ends it: a title with a lone line feed
    // comes back whole.
    const qsizetype br = title.indexOf(QStringLiteral("\r\n"));
    return br < 0 ? title : title.left(br);
}

int RecordLinkIndicatorWidth(int32_t fileCount, int32_t linkCount)
{
    return (fileCount > 0 ? kRecLinkItemWidth : 0) + (linkCount > 0 ? kRecLinkItemWidth : 0);
}

QString AttachmentCaption(const QString& path, double size)
{
    // Takes what follows the later of the two separators. With neither, both searches give -1 and
    // the whole path is the name.
    const QString name =
        path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (size < 103)
        return name + QStringLiteral(" (") + QString::number(size, 'f', 0) + QStringLiteral(" Bytes)");
    // 102.4 bytes are a tenth of a Kb, and the rest is cut off: 2000 bytes give 19 tenths, shown
    // as 1.9 Kb. The limit of 103 above keeps a size from showing as 0 Kb.
    const double kb = std::floor(size / 102.4) / 10.0;
    return name + QStringLiteral(" (") + QString::number(kb) + QStringLiteral(" Kb)");
}

AttachmentMenus ComputeAttachmentMenus(RecordData& record)
{
    AttachmentMenus m;
    // A count above the entries the list holds is cut down, so a crafted list cannot stall here.
    const std::vector<AttachmentEntry> files = ReadAttachmentList(zqGetData(record, kFieldAttachments));
    m.FileCount = static_cast<int32_t>(files.size());
    for (const AttachmentEntry& file : files) {
        m.FileCaptions << AttachmentCaption(file.AddedFrom, file.Size);
        // The image list holds only the types met in this run.
        AttachmentCalls().GetFileTypeIcon(file.AddedFrom);
        m.FileIconKeys << FileTypeIconKey(file.AddedFrom);
    }
    const QString links = zqGetData(record, kFieldLinks);
    bool dead = false;
    for (const int32_t id : SplitIdList(links)) {
        if (id < 1)
            continue;
        const QString title = GetRecordTitleByID(id);
        // A link is dropped only if no title could be fetched and nothing is stored as a record
        // under its ID either.
        if (!LastTitleFound() && !RecordStillExists(id)) {
            dead = true;
            continue;
        }
        m.LinkIDs.push_back(id);
        // A record hidden from this user is named by its number only.
        m.LinkCaptions << (LastTitleFound() ? title : QString::number(id));
    }
    // The field is written back only when a dead link was met. IDs below 1, skipped above,
    // disappear from it on that occasion too.
    if (dead)
        SetFieldData(record, kFieldLinks, JoinIdList(m.LinkIDs, static_cast<int>(m.LinkIDs.size())), true,
                     false);
    return m;
}

void ShowAttachmentItems(ui::MenuArray& fileItems, ui::MenuArray& linkItems, const AttachmentMenus& menus)
{
    const ui::ImageList* images = DialogMainWindowCalls().MenuImages();
    ShowMenuItems(fileItems, menus.FileCount, [&](ui::Menu& item, int i) {
        item.SetCaption(menus.FileCaptions.value(i));
        const QString key = menus.FileIconKeys.value(i);
        // An item without a known icon gets an empty one, so that a reused menu item does not keep
        // the icon of an earlier file.
        item.SetIcon(images && images->IndexOf(key) > 0 ? images->Icon(key) : QIcon());
    });
    ShowMenuItems(linkItems, static_cast<int>(menus.LinkIDs.size()), [&](ui::Menu& item, int i) {
        item.SetCaption(menus.LinkCaptions.value(i));
        // The tag carries the record's ID, since the caption may be just a title and titles need
        // not be unique.
        item.SetTag(QString::number(menus.LinkIDs[static_cast<size_t>(i)]));
    });
}

void BuildAttachmentMenus(FormHost& host, RecordData& record)
{
    const AttachmentMenus menus = ComputeAttachmentMenus(record);
    host.ShowAttachmentMenus(menus);
    if (RecordBarCalls().ShowAttachmentMenus)
        RecordBarCalls().ShowAttachmentMenus(host, menus);
}

void RecordLinkCounts(RecordData& record, int32_t& files, int32_t& links)
{
    // The file count is the number stored in the field, not a count of its entries. Without right
    // 2 it is 0, so RecordLinkIndicatorWidth reserves no room for files.
    files = HasRight(2)
                ? ClampedInt32(ValD(GetPar(zqGetData(record, kFieldAttachments), QStringLiteral("filen"))))
                : 0;
    links = CountListItems(zqGetData(record, kFieldLinks));
}

void UpdateRecordBar(RecordData& record)
{
    RecordData& now = Model().RecordNow;
    int32_t files = 0;
    int32_t links = 0;
    RecordLinkCounts(now, files, links);
    // A record whose form is not found gets an empty icon name instead of an index into the form
    // list.
    const int32_t f = GetFormIndex(now.FormID);
    const QString icon = f >= 0 ? Model().Forms[f].Icon : QString();
    if (RecordBarCalls().DrawRecordBar)
        RecordBarCalls().DrawRecordBar(RecordBarTitle(GetRecordTitle(record)), icon,
                                       RecordLinkIndicatorWidth(files, links), files, links);
}
