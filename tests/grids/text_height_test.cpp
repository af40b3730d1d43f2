// The height of a text in a font, which lists lay out their heading by: each font and text
// measures as the font metrics do, however the measures are interleaved.
#include "grids/grid_host.h"
#include "startup/globals.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {

double Measured(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).boundingRect(text).height() * Globals().TwipsY;
}

TEST(TextHeight, EachFontAndTextMeasuresAsTheMetricsDoInAnyOrder)
{
    QFont small;
    small.setPointSize(8);
    QFont large = small;
    large.setPointSize(40);
    QFont bold = large;
    bold.setBold(true);
    const QString texts[] = {QStringLiteral("Ww12346789gkqry"), QStringLiteral("Hello World!"),
                             QStringLiteral("x")};
    const QFont fonts[] = {small, large, bold};
    // More pairs than are kept, and each asked again after others.
    for (int round = 0; round < 3; ++round)
        for (const QFont& font : fonts)
            for (const QString& text : texts)
                EXPECT_DOUBLE_EQ(TextHeightTwips(font, text), Measured(font, text))
                    << font.pointSize() << ' ' << text.toStdString();
    EXPECT_GT(TextHeightTwips(large, texts[0]), TextHeightTwips(small, texts[0]));
    // A copy of a font changed afterwards is a font of its own.
    QFont changing = small;
    const double before = TextHeightTwips(changing, texts[0]);
    changing.setPointSize(30);
    EXPECT_DOUBLE_EQ(TextHeightTwips(changing, texts[0]), Measured(changing, texts[0]));
    EXPECT_NE(TextHeightTwips(changing, texts[0]), before);
}

}  // namespace
