#pragma once
// The surface under a form's element controls: the form's or the sheet's colour, a picture
// of the database's picture library, and an optional frame and drop shadow.
#include "engine/model/model_types.h"
#include "windows/render/form_host.h"

#include <cstdint>
#include <functional>

void DrawFormBackground(FormHost& host);
// True when a pixel of the surface can be read and written (a surface too large for an
// image cannot).
bool CanDrawOnPicture(ui::PictureBox& pic);
// The test seam for surfaces that cannot be drawn; unset, CanDrawOnPicture answers.
std::function<bool(ui::PictureBox& pic)>& CanDrawOnPictureHook();

// The form settings the background reads, kept in the form's generic members: the system
// colour flag, the frame (0 none, 1 a black outline, 2 also a grey one), the shadow (0 none,
// 1 with 4 pixels kept free for it) and the placement (2: neither frame nor shadow).
inline bool FormUsesSystemColor(const FormDef& f)
{
    return f.FormFlag1;
}
inline int16_t FormFrame(const FormDef& f)
{
    return f.FormInt1;
}
inline int16_t FormShadow(const FormDef& f)
{
    return f.FormInt2;
}
inline int16_t FormPlacement(const FormDef& f)
{
    return f.FormInt3;
}
