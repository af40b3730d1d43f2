/*
 * Checks lengths converted between twips and the unit chosen in the options, 567 twips for unit 0
 * and 1440 for inches. The chosen unit and the loaded texts are shared state, so the teardown
 * resets both.
 */
#include "common/sort_keys.h"
#include "startup/measure_units.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class MeasuringUnits : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishTexts(); }
    void TearDown() override
    {
        ResetOptions();
        ResetTextTable();
    }
};

TEST_F(MeasuringUnits, TwipsInTheChosenUnitAreCutToThreeDecimals)
{
    Options().MeasureUnit = 0;
    EXPECT_EQ(TwipsToUnitText(1000, false), "1.763");  // 1.7636... cut, not rounded
    EXPECT_EQ(TwipsToUnitText(1000, true), "1.763 " + GetUnitName());
    EXPECT_FALSE(GetUnitName().isEmpty());
    EXPECT_EQ(TwipsToUnitText(567, false), "1");
    // -1000 / 567 is -1.7636..., and rounding down at the third decimal moves away from zero, to
    // -1.764.
    EXPECT_EQ(TwipsToUnitText(-1000, false), "-1.764");  // Int rounds down
    EXPECT_EQ(UnitsToTwips(2), 1134);
    Options().MeasureUnit = 1;
    EXPECT_EQ(TwipsToUnitText(720, false), "0.5");
    EXPECT_EQ(UnitsToTwips(2), 2880);
    EXPECT_NE(GetUnitName(), GetText(1661, 0));
    Options().MeasureUnit = 5;  // any value but 0 is inches
    EXPECT_EQ(UnitsToTwips(1), 1440);
    EXPECT_EQ(TwipsPerUnit(false), 567);
}

}  // namespace
