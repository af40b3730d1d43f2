#pragma once
// Figure elements: an ellipse, a rectangle, a line, a regular polygon or a star in the
// element's box, filled and framed as outlines (not pixel regions), and the arrow head put at
// the end of a line.
#include "reports/report_surface.h"

#include <QString>

#include <cstdint>

// Corners a polygon may have, and points a star.
inline constexpr int kFigureMinVertices = 3;
inline constexpr int kPolygonMaxVertices = 33;
inline constexpr int kStarMaxPoints = 16;

// Draws the figure of the parameter string (fig_i, fig_line_pos, fig_vertex, fig_star,
// fig_rot, bkcol, bordercol, linew) in the box, twips on the surface.
void DrawFigure(ReportSurface& surface, int32_t left, int32_t top, int32_t width, int32_t height,
                const QString& pars);
// Two strokes from (x, y), 25 degrees either side of the angle (degrees), in twips.
void DrawArrowHead(ReportSurface& surface, double x, double y, double length, double angle, long long colour);
