#pragma once
// The shared rich-text box and its toolbars: one formatting box per window (the main window,
// the record window, the query-results window), found by its controls' names there, and one
// state for the whole program: the rich-text control it acts on and the window that hosts it.
// The commands apply the buttons, lists and colour control to the target's selection.
#include <QHash>
#include <QPointer>
#include <QString>

#include <cstdint>

class FormHost;
namespace ui {
class RichTextBox;
class Window;
}  // namespace ui

struct RTFModuleState {
    // The window whose box serves the target (none until the first activation); its form
    // area when it has one (not the query-results window).
    ui::Window* RTFHostWindow = nullptr;
    FormHost* RTFHostForm = nullptr;
    long RTFTargetHwnd = 0;
    // True while the box is filled from the selection: the handlers ignore their events then.
    bool RTFRefreshing = false;
    QPointer<ui::RichTextBox> RTFTarget;
    // The button set each window's box was laid out for: a window that was given the box
    // before a database was open is laid out again for the database's set.
    QHash<const ui::Window*, int32_t> RTFLaidButtons;
};
RTFModuleState& RTFModule();
void ResetRTFModule();

void FillRTFFontList(ui::Window& window);
void LayoutRTFBox(ui::Window& window);
void ActivateRTFBox(ui::RichTextBox& box, FormHost& host);
// A window without a form area (the query-results window).
void ActivateRTFBox(ui::RichTextBox& box, ui::Window& window);
void PlaceRTFBox(ui::Window& window);
void EnableRTFToolbar(bool enable);
void RefreshRTFToolbar();
void ResetRichTextBox(ui::RichTextBox& box);
bool IsRTFBoxAlive();
// The window activated takes the box back from another window, to its first rich-text box.
void TakeRTFBoxBack(FormHost& host);

void RTFToolbarClick(const QString& key, int value);
void RTFFontNameChange();
void RTFFontSizeChange();
void RTFColourButton(int button, double x);
// Ctrl+B and Ctrl+U in a rich-text element of the host: the button toggled and applied.
void RTFShortcutKey(int keyCode, int shift);

// The format functions of the commands, on a rich-text control.
void SetRTFParaAlignment(ui::RichTextBox& box, int16_t alignment);
int16_t GetRTFParaAlignment(ui::RichTextBox& box);
int32_t GetRTFLineSpacing(ui::RichTextBox& box);
void SetRTFLineSpacing(ui::RichTextBox& box, int32_t value);
int32_t GetRTFSelColor(ui::RichTextBox& box);
void SetRTFSelBackColor(ui::RichTextBox& box, int32_t colour);
int32_t GetRTFSelBackColor(ui::RichTextBox& box);
QString GetRTFSelFontName(ui::RichTextBox& box);
int32_t GetRTFSelIndent(ui::RichTextBox& box);

// The records' installer puts these under the rendering hooks and the results window's.
void InstallRTFToolbarHooks();
