#pragma once
// Paper sizes by the original's numbers (9 is A4), read by the printer and by PDF files, so a
// style's paper is the same sheet on both.
#include <QPageLayout>
#include <QPageSize>

#include <optional>

namespace draw {

// The code of a paper size the table has no number for.
inline constexpr int kUserPaper = 256;

// The sheet of a paper code; nothing for a code without one.
std::optional<QPageSize::PageSizeId> PaperSizeOfCode(int code);
// The code of a sheet; kUserPaper for a sheet without one.
int PaperCodeOfSize(QPageSize::PageSizeId id);
// The whole sheet of a paper code (A4 for a code without one), turned for orientation 2.
QPageLayout PaperLayout(int code, int orientation);

}  // namespace draw
