#pragma once
// The display text of a parameter value of a numeric parameter type (130: a sort text,
// naming its sort fields and marking the descending ones).
#include <QString>

#include <cstdint>

QString DescribeParamValue(int32_t parameterType, const QString& value);
