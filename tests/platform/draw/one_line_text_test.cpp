// A cell text drawn from the shaping that measured it must give the pixels of the usual way,
// the text cut to its room by QFontMetrics and drawn by QPainter::drawText; a text that needs
// anything else is left to the usual way untouched.
#include "platform/draw/one_line_text.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using draw::DrawTextIfItFits;

QImage Blank()
{
    QImage img(260, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Both ways under a clip a little wider than the box, as a grid cell's padding leaves it.
struct Drawn {
    QImage usual = Blank();
    QImage fitted = Blank();
    bool took = false;
};

Drawn DrawBoth(const QFont& font, const QString& text, int flags, const QRect& r, QColor pen = Qt::black)
{
    Drawn d;
    for (QImage* img : {&d.usual, &d.fitted}) {
        QPainter p(img);
        p.setFont(font);
        p.setPen(pen);
        p.setClipRect(r.adjusted(-3, 0, 3, 0));
        if (img == &d.fitted && (d.took = DrawTextIfItFits(p, r, flags, text)))
            continue;
        p.drawText(r, flags, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    }
    return d;
}

std::vector<QFont> Fonts()
{
    std::vector<QFont> fonts;
    QFont plain;
    fonts.push_back(plain);
    QFont small = plain;
    small.setPointSizeF(7.5);
    fonts.push_back(small);
    QFont big = plain;
    big.setBold(true);
    big.setItalic(true);
    big.setPointSize(14);
    fonts.push_back(big);
    QFont spaced;
    spaced.setPixelSize(13);
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    spaced.setWordSpacing(4);
    fonts.push_back(spaced);
    QFont caps;
    caps.setCapitalization(QFont::SmallCaps);
    caps.setKerning(false);
    fonts.push_back(caps);
    fonts.push_back(QFont(QStringLiteral("Serif"), 11));
    fonts.push_back(QFont(QStringLiteral("Monospace"), 9));
    return fonts;
}

TEST(OneLineText, FittingTextsGiveTheUsualPixels)
{
    const QStringList texts = {QStringLiteral("value 12 of field 3"),
                               QStringLiteral("x"),
                               QStringLiteral("WWWWWWWWWWWWWW"),
                               QStringLiteral("caf\u00e9 na\u00efve \u00e5ngstr\u00f6m"),
                               QStringLiteral("\u4e2d\u6587\u5b57"),
                               QStringLiteral("a\u0301b combining"),
                               QStringLiteral("fi ffl office"),
                               QStringLiteral("  leading and  inner spaces"),
                               QStringLiteral("emoji \U0001F600 and more"),
                               QStringLiteral("amp & co"),
                               QStringLiteral("Tj.AV kerned")};
    const int aligns[] = {Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignRight | Qt::AlignVCenter,
                          Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                          Qt::AlignRight | Qt::AlignBottom,    Qt::AlignHCenter | Qt::AlignBottom};
    // Narrow cells, wide ones, and one lower than a line (the text reaches out of it).
    const QSize sizes[] = {QSize(43, 20), QSize(200, 20), QSize(200, 9), QSize(121, 33)};
    int taken = 0;
    for (const QFont& font : Fonts())
        for (const QString& text : texts)
            for (int flags : aligns)
                for (QSize size : sizes)
                    for (int left : {5, 6}) {
                        const QRect r(QPoint(left, 7), size);
                        const Drawn d = DrawBoth(font, text, flags, r);
                        taken += d.took;
                        ASSERT_TRUE(d.usual == d.fitted)
                            << text.toStdString() << " in " << font.toString().toStdString() << ", flags "
                            << flags << ", " << size.width() << "x" << size.height();
                    }
    // Most of these fit somewhere; none may have been drawn twice or not at all.
    EXPECT_GT(taken, 100);
}

// A text exactly as wide as its box is kept whole by QFontMetrics, so it is drawn here too;
// a pixel less and it is cut, which is left to the usual way.
TEST(OneLineText, TheWidthOfTheBoxIsTheLimit)
{
    const QString text = QStringLiteral("Quarterly total");
    QImage probe = Blank();
    QPainter measure(&probe);
    const qreal exact = QFontMetricsF(measure.font()).horizontalAdvance(text);
    measure.end();
    const int fits = int(std::ceil(exact));
    for (int w : {fits - 1, fits, fits + 1}) {
        const Drawn d = DrawBoth(QFont(), text, Qt::AlignLeft | Qt::AlignVCenter, QRect(4, 4, w, 20));
        EXPECT_EQ(d.took, w >= exact) << w;
        EXPECT_TRUE(d.usual == d.fitted) << w;
    }
}

// What needs more than one plain line is left alone, with nothing drawn.
TEST(OneLineText, OtherTextsAreLeftToTheUsualWay)
{
    QFont underlined;
    underlined.setUnderline(true);
    QFont struck;
    struck.setStrikeOut(true);
    struct Case {
        const char* what;
        QString text;
        QFont font;
        int flags;
        Qt::LayoutDirection direction;
        Qt::PenStyle pen;
    };
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const std::vector<Case> cases = {
        {"empty", QString(), QFont(), left, Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"too wide", QStringLiteral("a text far too wide for a box of forty pixels"), QFont(), left,
         Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"trailing space", QStringLiteral("ends in a space "), QFont(), left, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"tab", QStringLiteral("a\tb"), QFont(), left, Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"line break", QStringLiteral("a\nb"), QFont(), left, Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"length variants", QStringLiteral("long\u009cshort"), QFont(), left, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"right to left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QFont(), left, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"arabic digits", QStringLiteral("\u0661\u0662"), QFont(), left, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"underlined", QStringLiteral("abc"), underlined, left, Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"struck out", QStringLiteral("abc"), struck, left, Qt::LayoutDirectionAuto, Qt::SolidLine},
        {"wrapped", QStringLiteral("abc"), QFont(), left | Qt::TextWordWrap, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"mnemonic", QStringLiteral("&File"), QFont(), left | Qt::TextShowMnemonic, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"justified", QStringLiteral("a b"), QFont(), Qt::AlignJustify, Qt::LayoutDirectionAuto,
         Qt::SolidLine},
        {"painter right to left", QStringLiteral("abc"), QFont(), left, Qt::RightToLeft, Qt::SolidLine},
        {"no pen", QStringLiteral("abc"), QFont(), left, Qt::LayoutDirectionAuto, Qt::NoPen},
    };
    for (const Case& c : cases) {
        QImage img = Blank();
        QPainter p(&img);
        p.setFont(c.font);
        p.setPen(QPen(Qt::black, 1, c.pen));
        p.setLayoutDirection(c.direction);
        EXPECT_FALSE(DrawTextIfItFits(p, QRect(2, 2, c.what == std::string("too wide") ? 40 : 250, 30),
                                      c.flags, c.text))
            << c.what;
        p.end();
        EXPECT_TRUE(img == Blank()) << c.what;
    }
}

// The pen and a translated painter are the painter's own, as for drawText.
TEST(OneLineText, PenAndTranslationAreTheUsualOnes)
{
    for (const QColor& colour : {QColor(Qt::red), QColor(0, 0, 255, 120)}) {
        Drawn d;
        for (QImage* img : {&d.usual, &d.fitted}) {
            QPainter p(img);
            p.setPen(colour);
            p.translate(10.5, 3.25);
            const QRect r(0, 0, 150, 22);
            if (img == &d.fitted && (d.took = DrawTextIfItFits(p, r, Qt::AlignHCenter | Qt::AlignVCenter,
                                                               QStringLiteral("Colour 42"))))
                continue;
            p.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Colour 42"));
        }
        EXPECT_TRUE(d.took);
        EXPECT_TRUE(d.usual == d.fitted) << colour.name().toStdString();
    }
}

}  // namespace
