/*
 * Builds forms in the global model without a database file, resetting that model before and after
 * each test so nothing carries over.
 */
#pragma once
// Forms put straight into the model, element by element.
#include "engine/model/model_types.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline ElementDef El(int32_t id, int16_t kind, const QString& name, const QString& params = QString())
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = name;
    e.Params = params;
    return e;
}

struct FormsTest : ::testing::Test {
    void SetUp() override { ResetModelState(); }
    void TearDown() override { ResetModelState(); }
    FormDef& AddForm(int32_t id, std::vector<ElementDef> els)
    {
        ModelState& m = Model();
        // Takes the next free slot and raises FormCount, without looking for a form that already
        // has the ID; tests of duplicates need that.
        FormDef& f = m.Forms[m.DatabaseNow.FormCount++];
        f.ID = id;
        f.Name = QString("Form%1").arg(id);
        f.Elements = std::move(els);
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        return f;
    }
};
