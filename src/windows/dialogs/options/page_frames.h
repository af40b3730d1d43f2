#pragma once
// What the pages of the properties dialog share: their frames placed in the page area and
// hidden until their tab is chosen, the separator headings, and a frame found by tab key.
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstddef>

void PlacePageFrame(ui::PictureBox& frame, double left, double top, double width, double height);
void PageHeading(ui::PictureBox& separator, const QString& caption);

// The frame whose key equals key; nullptr when none does.
template <size_t N>
ui::PictureBox* FrameWithKey(const std::array<const char*, N>& keys,
                             const std::array<ui::PictureBox*, N>& frames, const QString& key)
{
    for (size_t i = 0; i < N; ++i)
        if (key == QLatin1String(keys[i]))
            return frames[i];
    return nullptr;
}
