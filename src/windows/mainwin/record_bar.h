#pragma once
// The record bar above the main window's record pane: the current record's title with its
// form's icon, the access text, and at the bar's left two small buttons that open the menus
// of the record's attached files and linked records.
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>

class FormHost;
class MainForm;
struct AttachmentMenus;

struct RecordBarState {
    // Twips: the links button stands in the first position when the record has no files.
    double LinkOffset = 0;
    // The button position under the mouse (-1 none) and the pressed state last drawn.
    int16_t RecBarHover = -1;
    int16_t RecBarPressed = 0;
};
RecordBarState& RecordBar();
void ResetRecordBar();

// Twips.
double RecBarHeight();
double RecBarButtonWidth();

// The raised (mode 1) or pressed (mode 2) look of a rectangle; mode 0 draws nothing.
void DrawBevel(ui::PictureBox& pic, int32_t colour, double x, double y, double width, double height,
               int mode);

// A raised frame around the picture, light above and left, dark below and right; what the
// picture shows inside stays.
void DrawBevelFrame(ui::PictureBox& pic, int32_t colour);

// Prepares the three looks of the two buttons in the hidden buffer.
void DrawRecordBarButtons();
// x and y in twips within RecLinkPic; pressed 1 while the left button is down, 0 when it
// is up, -1 to keep the last state. Releasing a press over a button opens its menu.
void UpdateRecordBarButtons(double x, double y, int16_t pressed);

// What showing a record asks of the main window: the bar with the title and the buttons,
// the attachment and link menus, the access text.
void DrawMainRecordBar(const QString& title, const QString& icon, int indicatorWidth, int32_t files,
                       int32_t links);
void ShowMainAttachmentMenus(FormHost& host, const AttachmentMenus& menus);
void ShowRecordAccessText(const QString& text, int32_t colour);
void ShowRecordCommands(int32_t formID);

// The mouse of the bar's buttons.
void WireRecordBar(MainForm& w);
// Installs the main window's side of showing a record.
void InstallMainRecordShowHooks();
