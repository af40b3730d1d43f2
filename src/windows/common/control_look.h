#pragma once
// The shared look of the dialogs, drawn on picture boxes: background panels behind groups of
// controls (their colour recorded under the panel's handle, so that controls on it match),
// heading strips with an icon, a caption and an etched rule, 3-D edges, colour buttons and
// icon previews.
#include <QString>

#include <cstdint>
#include <functional>

namespace ui {
class Control;
class ImageList;
class PictureBox;
}  // namespace ui

// The panels prepared so far: "<handle>pic" = the panel's background colour.
QString& LookParams();

void DrawColorButton(ui::PictureBox& picture, int32_t color, bool noArrow);
void ShowIconPreview(ui::Control& control, const QString& iconName);
// A 3-D edge along the strip's right side, and along its bottom.
void ApplyFormLook(ui::PictureBox& strip);
void ApplyControlsLook(ui::PictureBox& strip);
// The picture box becomes the background panel inside the host frame, or where it stands.
void PrepareFormBackground(ui::PictureBox& picture, ui::Control& host);
void PrepareControlBackground(ui::PictureBox& picture);
// Sets the caption and gives the control its panel's colour.
void ApplyControlColors(ui::Control& control, const QString& caption);
// A heading strip (or a framed group) with an icon of the main window's image list; a text
// colour of -1 keeps the picture's own.
void ApplyControlBackground(ui::PictureBox& picture, const QString& caption, bool flat, bool noIcon,
                            bool framed, const QString& iconName, int32_t textColor);

// The main window's image list (MenuIm), installed by the program.
void SetLookImages(std::function<ui::ImageList*()> images);
// That list; nullptr before the program has installed it.
ui::ImageList* LookImages();
