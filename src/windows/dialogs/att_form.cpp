/*
 * Fills a list from the attachment text in AttPars and runs open, save, delete and drag out on its
 * selected rows. Each row's key is "file" plus the entry's number in AttPars; SelectedAttachments
 * turns the selected rows back into these numbers, and the operations pass them on together with
 * AttPars. Deleting shortens AttPars, so the list is filled again at once, while the IDs of the
 * stored files gather in DeletedFileIDs. The opener sets AttPars, RecID and CanEdit before showing
 * the window, because activation fills the list from them.
 */
#include "windows/dialogs/att_form.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "data/attachments.h"
#include "engine/records/stored_files.h"
#include "startup/file_paths.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "windows/startup/file_dialogs.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Counted from 1, as EditColumn takes them; the cell calls count from 0 and get the number less 1.
enum AttColumns { kColName = 1, kColFolder, kColSize, kColModified };

// Key(2, "addedfrom") gives "file2addedfrom", the name of one value in AttPars; with an empty
// suffix it gives the row key "file2".
QString Key(int32_t i, const char* suffix)
{
    return QStringLiteral("file") + QString::number(i) + QLatin1String(suffix);
}

// Cuts behind the last slash of either kind and keeps that slash. Without one, lastIndexOf gives
// -1 twice, the length becomes 0 and the folder is empty.
QString FolderPart(const QString& path)
{
    return path.left(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString NameOf(const QString& path)
{
    return path.mid(FolderPart(path).size());
}

}  // namespace

// Dividing by 102.4 gives tenths of a kilobyte, which floor cuts before the point is put back:
// 2000 bytes give 19.53, then 19, then "1.9".
QString AttachmentKilobytes(double bytes)
{
    return QString::number(std::floor(bytes / 102.4) / 10.0);
}

AttForm::AttForm() : ui::Window(QStringLiteral("AttForm"))
{
    Move(0, 0, 7800, 5400);
    AttList2.SetHeaderRows(1);
    AttList2.SetSelectionMode(ui::sgSelectMultiRows);
    AttList2.AddColumn(QStringLiteral("name"));
    AttList2.AddColumn(QStringLiteral("folder"));
    AttList2.AddColumn(QStringLiteral("size"));
    AttList2.AddColumn(QStringLiteral("modified"));
    AttList2.SetFitLastColumn(true);
    AttList2.DblClick = [this] { AttList2_DblClick(); };
    AttList2.MouseMove = [this](int button, int shift, double x, double y) {
        AttList2_MouseMove(button, shift, x, y);
    };
    AttList2.MouseDown = [this](int button, int shift, double x, double y) {
        AttList2_MouseDown(button, shift, x, y);
    };
    // The list only notices the gesture; the drag itself runs from this picture box, which asks
    // for its data here after OLEDrag.
    DragPic.OLEStartDrag = [this](ui::DataObject& data, int& allowed) {
        DragPic_OLEStartDrag(data, allowed);
    };
    TotalLab.SetAlignment(1);
    ViewOpt1.Click = [this] { SetAttForm(); };
    ViewOpt2.Click = [this] { SetAttForm(); };
    // Starts in the view with the folder and modified columns. SetAttForm reads ViewOpt1 alone to
    // tell the two views apart.
    ViewOpt2.SetValue(true);
    DelButt.Click = [this] { DelButt_Click(); };
    OpenButt.Click = [this] { OpenButt_Click(); };
    SaveButt.Click = [this] { SaveButt_Click(); };
    // Closing takes back no deletion: AttPars and DeletedFileIDs keep what DelButt_Click did.
    CancelButt.Click = [this] { Hide(); };
    ButtsPic.SetBorderStyle(0);
    // Held in a replaceable member, so saving can run without the file window.
    AskSaveTarget = [] {
        return AskSaveFile(QStringLiteral("*.*"), GetText(1111, 0), QStringLiteral("Attaches"), false);
    };
}

void AttForm::Form_Load()
{
    CancelButt.SetCaption(GetText(8, 0));
    SetCaption(GetText(1110, 0));
    SaveButt.SetCaption(GetText(1110, 1));
    DelButt.SetCaption(GetText(1110, 2));
    OpenButt.SetCaption(GetText(1110, 3));
    ViewOpt1.SetCaption(GetText(1115, 0));
    ViewOpt2.SetCaption(GetText(1115, 1));
    // The headings of the attachment list kind, column by column.
    const std::pair<int, int> headings[] = {{kColName, 0}, {kColFolder, 1}, {kColSize, 2}, {kColModified, 4}};
    // Item 3 of this text is left out here because SetAttForm uses it in front of the total.
    for (const auto& [column, item] : headings)
        AttList2.EditColumn(column, [item](ui::GridColumn& c) { c.Caption = GetText(1116, item); });
    ViewOpt1.Move(120, 60, 1500, 300);
    ViewOpt2.Move(1700, 60, 1500, 300);
    TotalLab.Move(0, 60, 3000, 300);
    DelButt.Move(120, 0, 1300, 400);
    // The width is the right edge of CancelButt, 2840 + 1300 = 4140, so the box just holds its
    // three buttons.
    ButtsPic.Move(0, 0, 4140, 400);
    DragPic.Move(120, 480, 300, 300);
    OpenButt.Move(0, 0, 1300, 400);
    SaveButt.Move(1420, 0, 1300, 400);
    CancelButt.Move(2840, 0, 1300, 400);
}

void AttForm::Form_Resize()
{
    const double w = ScaleWidth();
    const double h = ScaleHeight();
    TotalLab.SetLeft(w - 120 - TotalLab.Width());
    // DelButt goes first: the button box and the height of the list are both measured from its
    // top.
    DelButt.Move(120, h - DelButt.Height() - 120, DelButt.Width(), DelButt.Height());
    ButtsPic.Move(w - ButtsPic.Width() - 120, DelButt.Top(), ButtsPic.Width(), ButtsPic.Height());
    // The 600 is the list's top of 480 plus a gap of 120 above the buttons. A very small window
    // gives size 0 instead of a negative one.
    AttList2.Move(120, 480, std::max(0.0, w - 240), std::max(0.0, DelButt.Top() - 600));
}

void AttForm::Form_Activate()
{
    SetAttForm();
}

void AttForm::SetAttForm()
{
    Form_Resize();
    const std::vector<AttachmentEntry> entries = ReadAttachmentList(AttPars);
    AttList2.SetRedraw(false);
    AttList2.RemoveAllRows();
    const bool table = !ViewOpt1.Value();
    for (int c : {kColFolder, kColModified})
        AttList2.EditColumn(c, [table](ui::GridColumn& col) { col.Hidden = !table; });
    double total = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AttachmentEntry& e = entries[i];
        // Sizes are cut to whole bytes before adding, but the rows are cut to tenths one by one.
        // Two files of 1000 bytes show 0.9 each, while the total shows 1.9.
        const double size = std::floor(e.Size);
        total += size;
        const int row = AttList2.AddRow(QString(), QStringLiteral("\t"));
        // The key carries the entry number, so a row finds its attachment without relying on its
        // place in the list.
        AttList2.SetRowKey(row, Key(static_cast<int32_t>(i), ""));
        AttList2.SetCellValue(row, kColName - 1, QFileInfo(e.AddedFrom).fileName());
        AttList2.SetCellValue(row, kColFolder - 1, FolderPart(e.AddedFrom));
        AttList2.SetCellValue(row, kColSize - 1, AttachmentKilobytes(size));
        AttList2.SetCellValue(row, kColModified - 1, e.Modified);
    }
    AttList2.SetRedraw(true);
    DelButt.SetVisible(CanEdit);
    TotalLab.SetCaption(GetText(1116, 3) + AttachmentKilobytes(total) + QStringLiteral(" Kb"));
}

// Walks the rows by their shown position, so the numbers come in the order the user sees, and
// passes over whatever is not a record row. mid(4) drops "file": "file12" gives 12.
std::vector<int32_t> AttForm::SelectedAttachments() const
{
    std::vector<int32_t> chosen;
    for (int p = 0; p < AttList2.PositionCount(); ++p) {
        const ui::GridRowInfo row = AttList2.RowAt(p);
        if (row.position >= 0 && row.kind == ui::sgRecordRow && AttList2.RowSelected(row.index))
            chosen.push_back(ClampedInt32(ValD(AttList2.RowKey(row.index).mid(4))));
    }
    return chosen;
}

QString AttForm::ExtractToTemp(int32_t i) const
{
    // Under the name it was attached with, or a free variant when that is taken.
    return GetAttachedFile(AttPars, i, QString(), QStringLiteral("try_save_old_name"));
}

void AttForm::OpenButt_Click()
{
    for (const int32_t i : SelectedAttachments())
        OpenAttachedFile(AttPars, i, RecID);
}

void AttForm::SaveButt_Click()
{
    const std::vector<int32_t> chosen = SelectedAttachments();
    if (chosen.empty())
        return;
    const QString target = AskSaveTarget();
    // Both a cancel and an empty answer end here, before anything is written.
    if (target == QLatin1String("cancel") || target.isEmpty())
        return;
    const QString folder = FolderPart(target);
    // An empty path back means the copy was not written. Each failure gets its own message and the
    // remaining files are still tried.
    for (const int32_t i : chosen)
        if (GetAttachedFile(AttPars, i, folder, QStringLiteral("try_save_old_name")).isEmpty())
            SayCannotWrite(folder + SafeAttachmentName(NameOf(GetPar(AttPars, Key(i, "addedfrom")))));
}

void AttForm::DelButt_Click()
{
    // The button is hidden without edit rights, but the handler can also be called directly, so it
    // checks for itself.
    if (!CanEdit)
        return;
    std::vector<int32_t> chosen = SelectedAttachments();
    if (chosen.empty())
        return;
    // Only a real Yes deletes: a silenced box answers No, and a replayed answer may be anything.
    if (ShowMessage(GetText(1111, 1), kMsgYesNo + kMsgQuestion, QString()) != kMsgYes)
        return;
    // The stored files stay until the record holds the shorter list; the opener deletes them.
    for (const int32_t id : attRemoveEntries(AttPars, std::move(chosen)))
        DeletedFileIDs.push_back(id);
    // The row keys still number the entries of the longer list; filling again brings them in step
    // with AttPars.
    SetAttForm();
}

int AttForm::ListRowAt(double x, double y) const
{
    const ui::GridHit hit = AttList2.HitTest(x, y);
    return hit.area == ui::sgHitCell ? hit.index : 0;
}

// The event brings no position, so the one kept by the last press or move is used. A double click
// beside the rows opens nothing, even while rows are selected.
void AttForm::AttList2_DblClick()
{
    if (ListRowAt(ListMouseX, ListMouseY) > 0)
        OpenButt_Click();
}

// A move with the left button held goes through the press handler again, so a row that became
// selected only after the press can still be dragged.
void AttForm::AttList2_MouseMove(int button, int shift, double x, double y)
{
    ListMouseX = x;
    ListMouseY = y;
    if (button == ui::vbLeftButton)
        AttList2_MouseDown(button, shift, x, y);
}

void AttForm::AttList2_MouseDown(int /*button*/, int /*shift*/, double x, double y)
{
    // A double click looks at where the pointer was pressed.
    ListMouseX = x;
    ListMouseY = y;
    const int row = ListRowAt(x, y);
    // A press on an unselected row starts no drag, which leaves it free to change the selection.
    if (row > 0 && AttList2.RowSelected(row) && !SelectedAttachments().empty())
        DragPic.OLEDrag();
}

void AttForm::DragPic_OLEStartDrag(ui::DataObject& data, int& allowedEffects)
{
    QStringList files;
    for (const int32_t i : SelectedAttachments()) {
        const QString path = ExtractToTemp(i);
        // The receiver is handed paths, so the files have to be on disk by now; an attachment that
        // could not be extracted is left out and the others still go.
        if (QFileInfo::exists(path))
            files << path;
    }
    // Nothing that could be written leaves nothing to drag.
    if (!files.isEmpty())
        data.SetFiles(files);
    // The receiver gets copies; the stored files stay where they are.
    allowedEffects = ui::vbDropEffectCopy;
}
