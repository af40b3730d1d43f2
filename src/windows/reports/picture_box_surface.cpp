/*
 * Turns a renderer font into the picture box's Qt font, with 8 points for a size of zero or less,
 * and draws pictures with halftone stretching.
 */
#include "windows/reports/picture_box_surface.h"

void PictureBoxSurface::SetFont(const draw::Font& font)
{
    QFont q(font.name);
    q.setPointSizeF(font.size > 0 ? font.size : 8);
    q.setBold(font.Bold());
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikethrough);
    m_box.SetFont(q);
}

void PictureBoxSurface::PaintPicture(const QImage& picture, double x, double y, double width, double height)
{
    m_box.hDC().SetStretchBltMode(draw::HALFTONE);
    m_box.PaintPicture(picture, x, y, width, height);
}
