#pragma once
// A parameter string made of name and value pairs, as the tests write the settings they need.
#include "common/param_string.h"

#include <QString>

#include <initializer_list>
#include <utility>

inline QString Pars(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QString p;
    for (const auto& [name, value] : pairs)
        SetPar(p, name, value);
    return p;
}
