#pragma once
// Lengths in the user's measuring unit (the option "dim": 0 centimetres, else inches).
#include <QString>

// The length cut (not rounded) to three decimals, with "." as the decimal point; with the
// unit, followed by a blank and the unit's name.
QString TwipsToUnitText(double twips, bool withUnitName);
double UnitsToTwips(double length);
QString GetUnitName();
