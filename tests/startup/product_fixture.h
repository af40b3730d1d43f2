#pragma once
// A start-up fixture whose program folder holds a product definition of the test's own.
#include "startup_fixture.h"

#include "common/param_string.h"
#include "startup/product_definition.h"

#include <utility>
#include <vector>

class ProductDef : public StartupFixture {
protected:
    void Define(const std::vector<std::pair<const char*, const char*>>& pairs)
    {
        QString pars;
        for (const auto& [k, v] : pairs)
            SetPar(pars, QString::fromLatin1(k), QString::fromUtf8(v));
        WriteFile(prog + QStringLiteral("KRX_QV_ENGINE/main.dat"), WriteEngineSettingsStream(pars));
        LoadEngineSettings();
    }
};
