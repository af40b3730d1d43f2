/*
 * Moves a page frame into place and leaves it hidden, so pages sharing one area don't cover each
 * other, and turns picture boxes into borderless headings.
 */
#include "windows/dialogs/options/page_frames.h"

#include "windows/common/control_look.h"

void PlacePageFrame(ui::PictureBox& frame, double left, double top, double width, double height)
{
    frame.Move(left, top, width, height);
    frame.SetBorderStyle(0);
    PrepareControlBackground(frame);
    frame.SetVisible(false);
}

void PageHeading(ui::PictureBox& separator, const QString& caption)
{
    separator.SetBorderStyle(0);
    ApplyControlBackground(separator, caption, false, true, true, QStringLiteral("arsel"), 0);
}
