#pragma once
// A part of a recorded page painted alone: what a preview shows of a page larger than its
// area, the rest painted when it comes into view.
#include "platform/draw/recording.h"

#include <QRect>

class QPainter;

namespace draw {

// PaintRecording limited to what can reach `within` (pixels of the painter as it comes):
// inside it the pixels are those of the whole page; outside it the page is left unfinished.
void PaintRecordingPart(QPainter& painter, const Recording& rec, int page, double scale, const QRect& within);

}  // namespace draw
