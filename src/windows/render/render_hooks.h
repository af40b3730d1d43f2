#pragma once
// What showing forms needs of the windows above it and of subsystems built later, and the
// state of the form display that outlives one call. Each hook reports that it is not
// available and does nothing until its owner installs it (app/ installs them all; a test
// installs what it uses).
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class FormHost;
struct RecordData;
namespace ui {
class RichTextBox;
class Control;
}  // namespace ui

struct RenderHooks {
    // The record windows' rich-text code: clears a new box and makes it the remembered one.
    std::function<void(ui::RichTextBox& box)> ResetRichTextBox;
    // The record windows' rich-text code: puts the shared toolbar box over the active element.
    std::function<void(FormHost& host)> PlaceRTFBox;
    // The main window's icon list: the picture of a record or folder icon, loaded when
    // missing; a null image when there is none.
    std::function<QImage(const QString& iconName)> IconPicture;
    // Table styles: gives a multi-record list its columns from the element's settings.
    std::function<void(FormHost& host, ui::Control& grid, const QString& elementParams)> ApplyTableStyle;
};

RenderHooks& RenderCalls();
void ResetRenderHooks();

struct RenderState {
    // Parked multi-record lists: host handle + control handle + "v" (1 shown, -1 parked)
    // and + "t" (the true top while parked).
    QString ElementViewState;
    // The scale factors of the last fitting to the window.
    float FitScaleX = 1.0f;
    float FitScaleY = 1.0f;
    // The host of the most recent layout.
    FormHost* FormHostNow = nullptr;
};

RenderState& Render();
void ResetRenderState();
