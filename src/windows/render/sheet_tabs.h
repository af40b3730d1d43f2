#pragma once
// The sheet tabs of a form in the host's sheet bar (FormsSwitch, in pixels): laid out to
// the sheets' names, shrunk together when they do not fit, hidden for a record that a
// sheet's rule rejects, highlighted under the pointer, and switching sheets on a press.
#include "windows/render/form_host.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct RecordData;

inline constexpr int kSheetBarHeight = 25;

// ---- Arithmetic.

struct SheetTabLayout {
    std::vector<int> Left;   // one more entry than sheets: where the next tab would start
    std::vector<int> Width;  // 0 for a hidden sheet
    std::vector<bool> Visible;
    double Scale = 1;
    int32_t BaseColor = 0;
};
// From each sheet's name width in pixels and whether it is shown, and the room (pixels).
SheetTabLayout ComputeSheetTabs(const std::vector<double>& nameWidths, const std::vector<bool>& visible,
                                double available);
// The tab under (x, y) pixels, -1 for none (edges and gaps hit nothing, nor the strip's top
// rows above y = 4).
int SheetTabAt(const SheetTabLayout& layout, int x, int y);
// The caption shortened to the tab: characters dropped while the text is not narrower than
// the tab less 15 pixels, then "..." appended; xShift is -4 when it was shortened.
QString FitSheetCaption(const QString& name, int tabWidth,
                        const std::function<double(const QString&)>& widthOf, int& xShift);

// ---- On a host.

void LayoutSheetTabs(FormHost& host, RecordData& record);
void DrawSheetTabs(FormHost& host, RecordData& record);
// The pointer at (x, y) pixels of the sheet bar; with click the sheet under it is shown.
// (-10, -10) drops the highlight.
void UpdateFormsSwitch(FormHost& host, RecordData& record, int x, int y, bool click);
void DrawSheetTab(FormHost& host, int16_t sheet, int32_t colour);
void DrawSheetTabCaption(FormHost& host, int16_t sheet, bool highlighted);
int32_t GetSheetTabColor(int32_t formIndex, int16_t sheet, int32_t defaultColour);

// The layout of the last LayoutSheetTabs of a form slot.
const SheetTabLayout& SheetTabsOf(int32_t formIndex);
void ResetSheetTabs();
