#include "startup/measure_units.h"

#include "common/number_text_helpers.h"
#include "common/sort_keys.h"
#include "platform/vb/vb_number.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <cmath>

QString TwipsToUnitText(double twips, bool withUnitName)
{
    const double per = TwipsPerUnit(Options().MeasureUnit != 0);
    QString s = vb::CStr(std::floor(twips * 1000 / per) / 1000);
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
