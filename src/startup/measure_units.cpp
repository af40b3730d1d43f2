#include "startup/measure_units.h"

#include "common/number_text_helpers.h"
#include "common/sort_keys.h"
#include "platform/vb/vb_number.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

QString TwipsToUnitText(double twips, bool withUnitName)
{
    const double per = TwipsPerUnit(Options().MeasureUnit != 0);
    // The cut drops further digits, not the last bit of the division: 0.229 cm is stored as
    // 129.843 twips, which divides back to 228.99999999999997 thousandths.
    const double thousandths = twips * 1000 / per;
    const double nearest = std::nearbyint(thousandths);
    const double cut = std::abs(thousandths - nearest) <= 1e-9 * std::max(1.0, std::abs(nearest))
                           ? nearest
                           : std::floor(thousandths);
    QString s = vb::CStr(cut / 1000);
    ExtractNumberInPlace(s);
    if (withUnitName)
        s += QLatin1Char(' ') + GetUnitName();
    return s;
}

double UnitsToTwips(double length)
{
    return length * TwipsPerUnit(Options().MeasureUnit != 0);
}

QString GetUnitName()
{
    return GetText(1661, Options().MeasureUnit);
}
