/*
 * Translates between paper numbers and Qt page sizes through one fixed table, scanned from the top
 * in both directions. Number to sheet is exact, while sheet to number takes the first match, so
 * the order of rows matters. PaperLayout builds on the first lookup and supplies a default sheet.
 */
#include "platform/draw/paper.h"

namespace draw {

namespace {

struct PaperEntry {
    int code;  // the original's paper size number
    QPageSize::PageSizeId id;
};
// Several numbers share one sheet; the first of them is the sheet's code.
const PaperEntry kPapers[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Comm10E},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {27, QPageSize::DLE},
    {28, QPageSize::C5E},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {34, QPageSize::EnvelopeB5},
    {37, QPageSize::EnvelopeMonarch},
    {70, QPageSize::A6},
};

}  // namespace

std::optional<QPageSize::PageSizeId> PaperSizeOfCode(int code)
{
    for (const auto& e : kPapers)
        if (e.code == code)
            return e.id;
    return std::nullopt;
}

// Any orientation other than 2, 0 included, gives portrait, and the margins are zero.
QPageLayout PaperLayout(int code, int orientation)
{
    return QPageLayout(QPageSize(PaperSizeOfCode(code).value_or(QPageSize::A4)),
                       orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// A number may not survive the round trip: 10 gives A4, and A4 gives 9, the earlier row.
int PaperCodeOfSize(QPageSize::PageSizeId id)
{
    for (const auto& e : kPapers)
        if (e.id == id)
            return e.code;
    return kUserPaper;
}

}  // namespace draw
