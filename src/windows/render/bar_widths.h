#pragma once
// The widths the main window's bars were last drawn at. A bar's frame is drawn once into its
// buffer; a window grown past that width shows the bar cut short until the bar is drawn again.
namespace ui {
class Control;
}

void NoteBarDrawn(const ui::Control& bar, double width);
// True when the bar was drawn, and narrower than width; a bar never drawn waits for its first drawing.
bool BarDrawnNarrowerThan(const ui::Control& bar, double width);
void ResetBarWidths();
