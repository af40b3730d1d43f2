#pragma once
// Drawing a picture kept in a stored-file element of the open database onto a device
// context. A missing element, or one whose content is no picture, draws nothing.
#include "platform/draw/dc.h"

#include <cstdint>

// At (0, 0) in its own size.
void ffLoadEltoHDC(int32_t id, draw::DC& dc);
// At (0, 0), scaled to width by height.
void ffLoadEltoHDC2(int32_t id, draw::DC& dc, int32_t width, int32_t height);
// Stretched into the rectangle; x, y, width and height come back as the rectangle covered.
void ffLoadEltoHDCStretch(int32_t id, draw::DC& dc, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// The rectangle filled with copies of the picture drawn at scaleX and scaleY percent.
void ffLoadEltoHDCFill(int32_t id, draw::DC& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t scaleX, int32_t scaleY);
