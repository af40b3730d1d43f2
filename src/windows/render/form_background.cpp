#include "windows/render/form_background.h"

#include "common/colours.h"
#include "common/number_text_helpers.h"
#include "engine/records/stored_files.h"
#include "engine/database/storage_doors.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

bool CanDrawOnPicture(ui::PictureBox& pic)
{
    const ui::Color c = pic.Point(0, 0);
    if (c == 0xFFFFFFFFu)
        return false;
    pic.PSet(0, 0, static_cast<long long>(c));
    return pic.Point(0, 0) == c;
}

std::function<bool(ui::PictureBox& pic)>& CanDrawOnPictureHook()
{
    static std::function<bool(ui::PictureBox&)> hook;
    return hook;
}

void DrawFormBackground(FormHost& host)
{
    if (host.FormFormI < 0)
        return;
    const FormDef& form = Model().Forms[host.FormFormI];
    ui::PictureBox& pic = host.MainPic;
    const int16_t sheet = host.FormFormPart;
    pic.SetBackColor(FormUsesSystemColor(form) ? ui::vbButtonFace
                                               : static_cast<ui::Color>(form.FormBackColor));
    const QString sheetKey = QString::number(sheet);
    if (GetParLong(form.Params, QStringLiteral("sheet_col_use") + sheetKey) == 1)
        pic.SetBackColor(
            static_cast<ui::Color>(GetParLong(form.Params, QStringLiteral("sheet_col") + sheetKey)));
    pic.Cls();

    bool reduced = false;
    // Ends at the smallest size as well, drawable or not.
    auto drawable = [&] {
        return CanDrawOnPictureHook() ? CanDrawOnPictureHook()(pic) : CanDrawOnPicture(pic);
    };
    while (!drawable()) {
        const double w = std::max(pic.Width() - 1000, 0.0) + 10;
        const double h = std::max(pic.Height() - 1000, 0.0) + 10;
        const bool atMinimum = w == pic.Width() && h == pic.Height();
        pic.Move(pic.Left(), pic.Top(), w, h);
        reduced = true;
        if (atMinimum)
            break;
    }
    if (reduced)
        ShowMessage(ReplaceStar(GetText(611, 1), form.Name), kMsgExclamation);

    const double px = Globals().TwipsX, py = Globals().TwipsY;
    if (!form.BackPicture.isEmpty() && !FormUsesSystemColor(form)) {
        const int32_t id = GetLibraryPictureID(form.BackPicture, false);
        DrawPictureEl(id, pic.hDC(), static_cast<int32_t>(std::lround(pic.Width() / px)),
                      static_cast<int32_t>(std::lround(pic.Height() / py)));
        pic.UpdateCanvas();
    }
    if (FormPlacement(form) == 2)
        return;
    double W = pic.Width() - px, H = pic.Height() - py;
    if (FormShadow(form) == 1) {
        W -= 4 * px;
        H -= 4 * py;
    }
    if (FormFrame(form) > 0)
        pic.Line(0, 0, W, H, ui::RGB(0, 0, 0), ui::LineBox);
    if (FormFrame(form) > 1)
        pic.Line(15, 15, W - px, H - py, ui::RGB(128, 128, 128), ui::LineBox);
    if (FormShadow(form) == 0)
        return;
    // The shades come from the colour around the form on the main window.
    FormHost* mainHost = MainFormHost() ? MainFormHost() : &host;
    const int32_t c = static_cast<int32_t>(mainHost->BackPic.Point(20, 20));
    const long long s1 = ShiftColor(c, -50), s2 = ShiftColor(c, -90);
    const long long bk = static_cast<long long>(mainHost->BackPic.BackColor());
    auto box = [&](double x1, double y1, double x2, double y2, long long colour) {
        pic.Line(x1, y1, x2, y2, colour, ui::LineBoxFilled);
    };
    box(W + 1 * px, 0, W + 5 * px, 4 * py, bk);
    box(0, H + 1 * py, W + 5 * px, H + 5 * py, bk);
    box(W + 1 * px, 4 * py, W + 4 * px, H + 4 * py, s1);
    box(W + 1 * px, 5 * py, W + 3 * px, H + 3 * py, s2);
    pic.PSet(W + 4 * px, 4 * py, bk);
    pic.PSet(W + 3 * px, 5 * py, s1);
    box(4 * px, H + 1 * py, W + 4 * px, H + 4 * py, s1);
    box(5 * px, H + 1 * py, W + 3 * px, H + 3 * py, s2);
    pic.PSet(4 * px, H + 4 * py, bk);
    pic.PSet(5 * px, H + 3 * py, s1);
    pic.PSet(W + 4 * px, H + 4 * py, bk);
    pic.PSet(W + 3 * px, H + 3 * py, s1);
}
