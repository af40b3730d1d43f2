#pragma once
// Painting the folder view: the bars, the folder head, the folder page, the record-count
// text; the folder script and the redraw of the whole view.
#include <QString>

#include <cstdint>

struct ActionContext;
struct ToolbarDef;
namespace ui {
class PictureBox;
}

// One horizontal bar: background, a frame one shade darker, the icon, the text with its
// shadow. kind "recbar" and "statusbar" leave the left frame line outside the picture.
// top is set to 11 px on return.
void DrawRecordBar(ui::PictureBox& pic, int32_t height, int32_t width, int32_t backColor, const QString& text,
                   const QString& icon, int32_t xOffset, const QString& kind, int32_t textColor,
                   int32_t& top);
// The etched mark that joins the head's title to the folder's button bar.
void DrawBranchMark(ui::PictureBox& pic, int32_t color);

// The folder head of the current folder.
void DrawRootInfoPane();
// The folder page: the no-records text, the no-access panel, and which content shows.
void PaintRootPage();
// The record-count text of the folder head.
void UpdateRecordCountText();
// The text UpdateRecordCountText shows, for the current folder and a grid of gridRows rows.
QString RecordCountText(int32_t gridRows, bool& noAccess);

// The current folder's script, when it asks to run on showing.
void RunRootScript(ActionContext& context);
// Lays the whole folder view out again; nothing when noRedraw.
void RefreshRootView(bool noRedraw);

// The tree node of the current folder selected.
void SelectRootNode();

// The user button bars: 0 the database's, 1 the folder's, 2 the query result's.
ToolbarDef& ToolbarSlot(int bar);
// True unless the user's group blocks changes of folders ("block_root" 1).
bool RootChangesAllowed();

// Screen measures in twips.
double TwipsXValue();
double TwipsYValue();
double ScreenWidthTwips();
double ScreenHeightTwips();
