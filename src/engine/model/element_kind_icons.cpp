#include "engine/model/element_kind_icons.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>

#include <array>

namespace {

// How a picture is drawn: a figure in a colour, with up to three letters on it.
enum Figure { kField, kButton, kList, kPicture, kCommand, kLink, kBlank };

struct IconRow {
    const char* Key;
    Figure Shape;
    QRgb Colour;
    const char* Letters;
};

constexpr QRgb kValue = 0xff3a6ea5;    // value fields
constexpr QRgb kAdd = 0xff4c9a4c;      // the "add" variants
constexpr QRgb kStatic = 0xff8a6d3b;   // static elements
constexpr QRgb kRelated = 0xff9b4f96;  // relations
constexpr QRgb kForm = 0xff5a5a5a;     // form and edit commands

const std::array<IconRow, 48> kIcons{{
    {"adddate", kField, kAdd, "D"},
    {"addformula", kField, kAdd, "FX"},
    {"addnumb", kField, kAdd, "12"},
    {"addpass", kField, kAdd, "**"},
    {"addtext", kField, kAdd, "AB"},
    {"addtime", kField, kAdd, "T"},
    {"", kBlank, 0, ""},
    {"2formula", kField, kValue, "FX"},
    {"2number", kField, kValue, "12"},
    {"2pass", kField, kValue, "**"},
    {"2text", kField, kValue, "AB"},
    {"2time", kField, kValue, "T"},
    {"2date", kField, kValue, "D"},
    {"2mail", kButton, kValue, "@"},
    {"2url", kButton, kValue, "W"},
    {"2rel2", kList, kRelated, ""},
    {"2rel", kLink, kRelated, ""},
    {"2id", kButton, kValue, "ID"},
    {"2p", kList, kValue, ""},
    {"2c", kField, kValue, "v"},
    {"2f", kField, kValue, "X"},
    {"2i", kPicture, kValue, ""},
    {"2l", kField, kStatic, "A"},
    {"2m", kList, kValue, "="},
    {"fdel", kCommand, kForm, "-"},
    {"fdown", kCommand, kForm, "v"},
    {"fup", kCommand, kForm, "^"},
    {"fnew", kCommand, kForm, "+"},
    {"fclone", kCommand, kForm, "++"},
    {"fprop", kCommand, kForm, "P"},
    {"back", kCommand, kForm, "B"},
    {"front", kCommand, kForm, "F"},
    {"copy", kCommand, kForm, "C"},
    {"cut", kCommand, kForm, "X"},
    {"del", kCommand, kForm, "-"},
    {"paste", kCommand, kForm, "V"},
    {"relb", kLink, kRelated, "B"},
    {"rb", kButton, kStatic, "OK"},
    {"addat", kField, kStatic, "A!"},
    {"addgr", kPicture, kStatic, "O"},
    {"rootid", kButton, kValue, "F"},
    {"rel0", kLink, kRelated, "?"},
    {"rel2", kList, kRelated, ""},
    {"rel1", kLink, kRelated, ""},
    {"stim", kPicture, kStatic, ""},
    {"rtf", kList, kValue, "R"},
    {"file", kButton, kValue, "F"},
    {"html", kButton, kValue, "<>"},
}};

// Letters of 3 x 5 pixels, drawn without a font so that the pictures are the same everywhere:
// five rows of three bits each, the top row first.
struct Glyph {
    char Letter;
    std::array<uint8_t, 5> Rows;
};
constexpr std::array<Glyph, 27> kGlyphs{{
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'F', {7, 4, 6, 4, 4}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}}, {'O', {2, 5, 5, 5, 2}},
    {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'T', {7, 2, 2, 2, 2}}, {'V', {5, 5, 5, 5, 2}},
    {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}},
    {'*', {0, 5, 2, 5, 0}}, {'@', {2, 5, 7, 4, 3}}, {'=', {0, 7, 0, 7, 0}}, {'-', {0, 0, 7, 0, 0}},
    {'^', {2, 5, 0, 0, 0}}, {'+', {0, 2, 7, 2, 0}}, {'?', {6, 1, 2, 0, 2}}, {'<', {1, 2, 4, 2, 1}},
    {'>', {4, 2, 1, 2, 4}}, {'!', {2, 2, 2, 0, 2}}, {'v', {0, 0, 5, 5, 2}},
}};

void DrawLetters(QPainter& p, const char* letters, const QColor& ink)
{
    const int count = static_cast<int>(qstrlen(letters));
    if (count == 0)
        return;
    int x = (16 - (4 * count - 1)) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const char* c = letters; *c; ++c, x += 4)
        for (const Glyph& g : kGlyphs)
            if (g.Letter == *c)
                for (int row = 0; row < 5; ++row)
                    for (int bit = 0; bit < 3; ++bit)
                        if (g.Rows[static_cast<size_t>(row)] & (4 >> bit))
                            p.fillRect(x + bit, 6 + row, 1, 1, ink);
    p.restore();
}

void DrawFigure(QPainter& p, const IconRow& row)
{
    const QColor colour = QColor::fromRgba(row.Colour);
    p.setPen(colour.darker(140));
    switch (row.Shape) {
    case kField:
        p.setBrush(Qt::white);
        p.drawRect(0, 3, 15, 10);
        break;
    case kButton:
        p.setBrush(colour.lighter(170));
        p.drawRoundedRect(0, 3, 15, 10, 2, 2);
        break;
    case kList:
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 13, 14);
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(3, y, 12, y);
        break;
    case kPicture:
        p.setBrush(colour.lighter(180));
        p.drawRect(1, 2, 13, 12);
        p.setBrush(colour);
        p.drawPolygon(QPolygon({QPoint(2, 13), QPoint(7, 7), QPoint(13, 13)}));
        break;
    case kCommand:
        p.setBrush(colour.lighter(190));
        p.drawRect(1, 1, 13, 13);
        break;
    case kLink:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 1.6));
        p.drawEllipse(1, 5, 8, 6);
        p.drawEllipse(6, 5, 8, 6);
        break;
    case kBlank:
        break;
    }
    DrawLetters(p, row.Letters, colour.darker(130));
}

}  // namespace

const QStringList& ElementKindIconKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const IconRow& row : kIcons)
            k << QString::fromLatin1(row.Key);
        return k;
    }();
    return keys;
}

QImage ElementKindIcon(const QString& key, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (key.isEmpty())
        return image;
    for (const IconRow& row : kIcons) {
        if (key != QLatin1String(row.Key))
            continue;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn on the 16-pixel grid, scaled: a whole multiple keeps the letters sharp.
        p.scale(size / 16.0, size / 16.0);
        DrawFigure(p, row);
        break;
    }
    return image;
}
