#pragma once
// The splitter handles of the folder view: dragging one changes the pane sizes kept with
// the open database and lets the view arrange itself while the mouse moves.
#include <cstdint>
#include <functional>

class MainForm;

struct SplitterState {
    bool SplitDragging = false;
    int32_t SplitDownX = 0;
    int32_t SplitDownY = 0;
    int32_t SplitStartSize = 0;
    bool TreeGripDragging = false;
    int32_t TreeGripDownX = 0;
    int32_t TreeGripStartWidth = 0;
    double LastSplitUpdate = 0;
    bool SplitUpdateBusy = false;
};
SplitterState& Splitters();
void ResetSplitters();

// Seconds since midnight; tests replace it to step the clock.
std::function<double()>& SplitterClock();

void DragPic_MouseDown(MainForm& w, int index, int button, int shift, double x, double y);
void DragPic_MouseMove(MainForm& w, int index, int button, int shift, double x, double y);
void DragPic_MouseUp(MainForm& w, int index, int button, int shift, double x, double y);
void FormTreePic_MouseDown(MainForm& w, int button, int shift, double x, double y);
void FormTreePic_MouseMove(MainForm& w, int button, int shift, double x, double y);
void FormTreePic_MouseUp(MainForm& w, int button, int shift, double x, double y);
// Wires the handles' mouse events.
void WireSplitters(MainForm& w);
