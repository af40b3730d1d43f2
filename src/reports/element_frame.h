#pragma once
// The frame every report element is drawn through: cut to the page body, the colour-rule
// colours of its value, its background, the drawing of its kind, its text, its borders, and
// the size its content needs.
#include "engine/report_model/report_model.h"
#include "reports/report_surface.h"
#include "reports/text_drawing.h"

#include <QString>

#include <cstdint>

using ElementSize = TextSize;

// One element being drawn, as the kind drawings see it.
struct ElementDrawing {
    ElementDrawing(ReportSurface& target, ReportArea& area, int index)
        : Target(target), Area(area), Index(index)
    {}
    ReportSurface& Target;
    ReportArea& Area;
    int Index = 0;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    // The element's top and height as drawn (unclipped from the kind step on).
    double Y = 0, H = 0;
    QString ValueText;
    bool Design = false;
    bool Skip = false;  // measure only: nothing is drawn
    draw::ColorRef Foreground = 0;
    // The text the frame formats and draws for text-like values; the size found.
    QString Text;
    ElementSize Result;
    const ReportElement& Element() const { return Area.Elements[std::size_t(Index)]; }
};

// Draws element index of the area at left, top in width × height (twips on the target), or
// only measures it; answers the size its content needs. valueText is the element's value for
// the record drawn ("" in the designer); it may end with the colour-rule suffix
// chr(7) "col" chr(7) background " " text colour.
ElementSize DrawElement(ReportSurface& target, ReportArea& area, int index, int32_t left, int32_t top,
                        int32_t width, int32_t height, const QString& valueText, bool design,
                        bool measureOnly);
