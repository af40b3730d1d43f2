#pragma once
// The chart painter's inner steps, for the tests and the benchmark: the settings as it reads
// them, the layout (margins, 3D depth, legend, plot area, value axis) and the painting on any
// canvas. Callers draw through chart_draw.h.
#include "grids/chart_canvas.h"
#include "grids/chart_draw.h"

#include <QPointF>
#include <QRectF>
#include <QString>

// The settings of one drawing; fonts grown for charts over 700 pixels.
struct ChartLook {
    ChartLook(const QString& pars, double width, double height);
    long Long(const QString& key) const;
    ChartColor Colour(const QString& key) const;
    draw::Font FontOf(const QString& key) const;
    QString Pars;
    double W = 0, H = 0;
    double FontScale = 1;
};

struct ValueAxis {
    double Low = 0, High = 1, Step = 1;
};
// The value axis over low..high: always holding 0, its ends on nice steps (1, 2, 2.5 or
// 5 x 10^n), as many ticks as fit `length` with a label's length between them.
ValueAxis ChooseValueAxis(double low, double high, double length, double labelLength);

struct ChartLayout {
    int Type = 0;
    bool Swapped = false;  // horizontal bars
    double MaxValue = 0;
    QString ValueSample;
    double Depth = 0;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    QRectF Plot;
    QRectF Legend;  // empty: none
    ValueAxis Axis;
    double PieRadius = 0;
    QPointF PieCentre;
    bool Drawable = false;
};

ChartLayout LayOutChart(ChartCanvas& canvas, const QString& pars, const ChartData& data, double width,
                        double height, int dateBand);
// False (and the picture blank) when the plot has no room.
bool PaintChart(ChartCanvas& canvas, const QString& pars, const ChartData& data, double width, double height,
                int dateBand);

// "[br]" in any letter case as a line break.
QString ExpandLineBreaks(const QString& text);
// Transparency level 0..10 of a data set: 10 invisible, else alpha 255 - 25 x level.
ChartColor ColorWithAlpha(draw::ColorRef colour, long level);
// A label template: "{value}", "{value|n}", "{label}", "{percent}", "{percent|n}", "[br]".
QString ChartLabelText(const QString& format, double value, const QString& label, double percent);
