/*
 * Handles drops on the main window's folder tree and supplies file-type icons for attachments.
 * WireRecordDrops sends both kinds of drop event, files and text, to FolderTreeDrop, which either
 * moves records through DropRecordsOnRoot or hands the data to RecordsListDrop. The drag text
 * carries only a mark, so the list it came from travels in the shared drop state.
 * InstallRecordDropWindows wraps the grids' StartRecordDrag hook to set that state, and has to run
 * before a drag for the source to be known.
 */
#include "windows/mainwin/record_drops.h"

#include "common/param_string.h"
#include "data/attachments.h"
#include "data/new_records.h"
#include "data/record_drops.h"
#include "data/record_operations.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "engine/model/element_lookups.h"
#include "engine/model/root_element.h"
#include "exchange/parse_templates.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_grid_events.h"
#include "platform/vb/module_reset.h"
#include "windows/render/form_host.h"
#include "windows/render/record_menus.h"
#include "windows/render/record_show.h"
#include "windows/render/root_paint.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

namespace {

RecordDropState g_state;

constexpr int32_t kTopFolder = 3;
constexpr int kIconSize = 16;

bool IsReportList(const MainForm& w, const ui::Grid& grid)
{
    return &grid == &w.ReportList || &grid == &w.MReportList;
}

// The records a drop moves: the list's selection, or only the current record when the
// record menu was opened for the record pane.
std::vector<int32_t> DroppedRecords(const MainForm& w, const ui::Grid& source)
{
    if (w.mnuRecord.Tag() == QLatin1String("onlyone"))
        return {Model().RecordNow.ID};
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetSelectedRecordIds(source, count, ids, false);
    // The count decides, not the vector's length: with a count of 2 only the first two IDs stay,
    // and a negative count gives an empty list.
    ids.resize(static_cast<size_t>(std::max(count, 0)));
    return ids;
}

QImage FileTypePicture(const QString& dummyPath)
{
    QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(dummyPath));
    if (icon.isNull())
        icon = provider.icon(QFileIconProvider::File);
    QImage picture(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before an icon with transparent parts
    // is painted on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    icon.paint(&painter, 0, 0, kIconSize, kIconSize);
    return picture;
}

}  // namespace

RecordDropState& RecordDrops()
{
    return g_state;
}
void ResetRecordDrops()
{
    g_state = RecordDropState{};
}
ZYM_REGISTER_RESET(kResetWindows, ResetRecordDrops)

bool DropRecordsOnRoot(ui::Grid& source, int32_t targetID)
{
    ModelState& m = Model();
    MainForm& w = MainWindow();
    // Only an unusable target opens the picker. A drop straight onto the current folder skips it
    // and ends at the next check, just as a cancelled picker does.
    if (!IsRootEl(targetID) || targetID == kTopFolder)
        targetID = SelectRoot(m.RootNow.ID, QString(), false, true, QString());
    // A cancelled picker answers the current folder: nothing moves.
    if (targetID == m.RootNow.ID || !IsRootEl(targetID))
        return false;
    std::vector<int32_t> ids = DroppedRecords(w, source);
    const auto count = static_cast<int32_t>(ids.size());
    if (count == 0)
        return false;
    RootData target;
    LoadRootEl(targetID, target, 0, false);
    // Asked once for the whole count before anything moves, so a refusal leaves all the records
    // where they are.
    if (!CanAddRecords(target, count, false, true))
        return false;
    const bool fromReport = IsReportList(w, source);
    // A report list shows a query's result, not the current folder's records, so -1 is passed in
    // place of a source folder.
    int32_t sourceID = fromReport ? -1 : m.RootNow.ID;
    const bool moved = MoveRecords(ids, count, targetID, m.UserIndexNow, sourceID);
    // The moved records' rows are taken out of a report list here, and the row that is then
    // current gets its record shown.
    if (moved && fromReport) {
        for (int32_t id : ids)
            RemoveGridRowByRecordId(source, id);
        if (source.RowCount() > 0)
            frSetRecord(GetGridCurrentRecordId(source));
    }
    SelectRootNode();
    // Focus is set last, so the list has it whatever selecting the folder's node did; this also
    // happens after a failed move.
    SafeSetFocus(source);
    return moved;
}

void FolderTreeDrop(MainForm& w, const QStringList& files, const QString& text, double x, double y)
{
    if (files.isEmpty() && text.isEmpty())
        return;
    // Only the first line has to equal the mark; further lines are ignored, and a drop with files
    // never counts as records.
    const bool records =
        files.isEmpty() &&
        text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))).value(0) == kRecordDragText;
    ui::TreeNode* node = records ? w.MainList.HitTest(x, y) : nullptr;
    if (node && node->Key().startsWith(QLatin1String("root"))) {
        // The node's key is "root" followed by the folder's ID: "root25" gives 25.
        const int32_t id = node->Key().mid(4).toInt();
        RootData root;
        LoadRootEl(id, root, 0, false);
        // MainGridDrag reads the same parameter of the current folder to stop dragging out; here
        // it stops dropping into the target.
        if (GetParLong(root.Params, QStringLiteral("root_block_drag")) == 1) {
            ShowMessage(GetText(3960, 0), kMsgExclamation);
            return;
        }
        DropRecordsOnRoot(g_state.DragSource ? *g_state.DragSource : w.MainGrid, id);
        return;
    }
    DroppedData data{text, files};
    RecordsListDrop(data, false, QString());
}

void GetFileTypeIcon(const QString& name)
{
    if (!MainWindowLoaded())
        return;
    ui::ImageList& images = MainWindow().MenuIm;
    const QString key = FileTypeIconKey(name);
    if (images.IndexOf(key) > 0)
        return;
    // The desktop tells a file's type by its name: a small file of that name stands for it.
    const QString dummy = GetTempFolder() + QStringLiteral("abcico.") + GetFileExt(name);
    if (!QFileInfo::exists(dummy)) {
        QFile file(dummy);
        if (file.open(QIODevice::WriteOnly))
            file.write("0");
    }
    images.Add(key, FileTypePicture(dummy));
}

void WireRecordDrops(MainForm& w)
{
    ui::TreeView& tree = w.MainList;
    tree.SetOLEDropMode(1);
    // The handlers hold the form by reference, which works because the tree is the form's own
    // member.
    tree.OLEDragDrop = [&w](const QStringList& files, int, int, double x, double y) {
        FolderTreeDrop(w, files, QString(), x, y);
    };
    tree.OLEDragDropText = [&w](const QString& text, int, int, double x, double y) {
        FolderTreeDrop(w, QStringList(), text, x, y);
    };
}

void InstallRecordDropWindows()
{
    // Starts from the hooks in force, so installing the copy changes ParseTextAuto alone.
    RecordDropHooks drops = RecordDropCalls();
    drops.ParseTextAuto = ParseTextAuto;
    InstallRecordDropCalls(drops);
    AttachmentHooks& files = AttachmentCalls();
    files.GetFileTypeIcon = GetFileTypeIcon;
    files.CurrentRecordFilesChanged = [] {
        if (FormHost* host = MainFormHost())
            BuildAttachmentMenus(*host, Model().RecordNow);
        UpdateRecordBar(Model().RecordNow);
    };
    // The drop on a folder needs to know which list the records came from.
    RecordGridHooks& grids = RecordGridCalls();
    // The earlier handler is copied out first; calling the hook by its table entry inside the
    // lambda would call the lambda itself without end.
    const auto start = grids.StartRecordDrag;
    grids.StartRecordDrag = [start](ui::Grid& grid) {
        g_state.DragSource = &grid;
        if (start)
            start(grid);
        else
            grid.OLEDrag();
        // Cleared as soon as the drag call returns, so the drop must be handled within that call;
        // a later one would take MainGrid as its source.
        g_state.DragSource = nullptr;
    };
}
