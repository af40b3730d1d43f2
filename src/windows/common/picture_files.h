#pragma once
// Pictures the user picks from disk: loaded into a picture box by their file type, and any
// of them turned into a plain bitmap file through the main window's scratch picture box.
#include <QString>

#include <functional>

namespace ui {
class PictureBox;
}

// True when the picture became the box's picture; every failure gives false, unseen.
bool LoadPictureFile(ui::PictureBox& box, const QString& path);
// LoadPictureFile into the scratch box.
bool LoadPictureToBuffer(const QString& path);
// A bitmap file in the private temp folder made from the picture on white; empty when the
// picture cannot be loaded.
QString ConvertPictureToTempBmp(const QString& path);

// The scratch picture box (the main window's RealBufferPic), installed by the program.
void SetPictureBufferBox(std::function<ui::PictureBox*()> box);
