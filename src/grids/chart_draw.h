#pragma once
// The chart painter: a chart's settings (the "cd_" keys of a parameter string) and its data
// laid out and drawn into a rectangle of a device context: bars, horizontal bars, lines,
// areas, pies, stacked and 100 % types, 3D depth, legend, axis titles and data labels. The
// folder view, printing and report chart elements all draw through it, so a chart is the
// same primitives on the screen, on paper and in PDF (and in a recording for tests).
//
// The rectangle is in the context's device pixels; the chart is laid out in screen pixels
// (96 per inch) and scaled to the context's resolution, so a chart on a 720-dpi page looks
// as it does on the screen. Fonts grow with charts larger than 700 screen pixels.
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace draw {
class DC;
}
struct ChartState;

// What a chart is drawn from.
struct ChartData {
    QStringList Labels;                       // the categories, in chart order
    std::vector<std::vector<double>> Values;  // per data set: one value per label
    double MaxValue = 0;                      // the largest value met (sizes the label room)
    QString LongestLabel;                     // empty: the longest of Labels
};

// Draws the chart into `area` of dc. dateBand (screen pixels) keeps room at the top for the
// folder view's date controls. False when nothing could be drawn: the area is then left
// blank (filled white), so a pane never keeps another chart.
bool DrawChart(draw::DC& dc, const QRect& area, const QString& pars, const ChartData& data, int dateBand = 0);

// The prepared data of a chart state drawn (after ChartPrepareData): false and nothing drawn
// while the state holds an error; a state not prepared sets "Data not inited". Leaves the
// state's ValueSample, and MaxValue 100 for the 100 % types.
// `size`, when given, is the chart's own size in screen pixels, scaled to fill the area
// (printing lays a chart out at 1600 x 1200 and puts it on the page at the page's width).
bool ChartDraw(draw::DC& dc, const QRect& area, const QString& pars, ChartState& state, int dateBand = 0,
               QSizeF size = QSizeF());

// Sample data of seriesCount data sets and `points` labels ("Tom", "Bill", ...; more points
// are numbered), for a chart that has no data of its own yet (a design view).
ChartData ChartSampleData(int seriesCount, int points);

// The width (vertical false) or height of a text in a font text ("True"/"False" bold, CR,
// italic, CR, face, CR, points), in screen pixels.
double MeasureChartText(const QString& fontText, const QString& text, bool vertical);
