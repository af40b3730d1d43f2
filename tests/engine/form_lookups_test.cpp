#include "data/element_prep.h"
#include "engine/form_lookups.h"

#include "engine/math_value.h"
#include "common/param_string.h"
#include "startup/text_services.h"

#include "support/qt_printers.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

namespace {

ElementDef El(int32_t id, int16_t kind, const QString& name, const QString& params = QString())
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
        FormDef& f = m.Forms[m.DatabaseNow.FormCount++];
        f.ID = id;
        f.Name = QString("Form%1").arg(id);
        f.Elements = std::move(els);
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        return f;
    }
};

}  // namespace

TEST_F(FormsTest, MissesWithoutADatabase)
{
    EXPECT_EQ(GetFormIndex(1), -1);
    EXPECT_EQ(GetElementName(5, 1), "???");
}

TEST_F(FormsTest, FirstMatchWins)
{
    AddForm(7, {El(5, 2, "Name"), El(5, 1, "Dup")});
    AddForm(7, {});
    EXPECT_EQ(GetFormIndex(7), 0);
    EXPECT_EQ(GetElementIndex(5, Model().Forms[0]), 0);
    EXPECT_EQ(GetElementName(5, 7), "Name");
    EXPECT_EQ(GetElementName(6, 7), "???");
    EXPECT_EQ(GetElementDef(5, Model().Forms[0]).Name, "Name");
}

TEST_F(FormsTest, MissingElementDefinitionIsAnEmptyLabel)
{
    FormDef& f = AddForm(7, {El(5, 2, "Name")});
    const ElementDef e = GetElementDef(99, f);
    EXPECT_EQ(e.Kind, 1);
    EXPECT_TRUE(e.Name.isEmpty());
    EXPECT_TRUE(e.Params.isEmpty());
    EXPECT_EQ(e.ID, 0);
    int16_t kind = 0, index = 0;
    FindElementIndexes(99, f, kind, index);
    EXPECT_EQ(static_cast<uint16_t>(kind), 65535);
    EXPECT_EQ(static_cast<uint16_t>(index), 65535);
}

TEST_F(FormsTest, FormListNames)
{
    FormDef& f = AddForm(7, {});
    EXPECT_EQ(GetFormListName(f, 3), "");
    SetFormListName(f, 3, "a");
    SetFormListName(f, 4, "b");
    SetFormListName(f, 3, "c");
    EXPECT_EQ(f.ListCount, 2);
    EXPECT_EQ(GetFormListName(f, 3), "c");
    EXPECT_EQ(GetFormListName(f, 4), "b");
}

TEST_F(FormsTest, LayoutSignature)
{
    FormDef& a = AddForm(1, {El(5, 2, "Name"), El(7, 1, "Title")});
    FormDef& b = AddForm(2, {El(7, 1, "Title"), El(5, 2, "Name")});
    EXPECT_EQ(FormLayoutSignature(a), "*52Name0*71Title1");
    EXPECT_NE(FormLayoutSignature(a), FormLayoutSignature(b));
    EXPECT_EQ(FormLayoutSignature(AddForm(3, {})), "");
}

TEST_F(FormsTest, PreparationCountsControlsAndRelations)
{
    FormDef& f =
        AddForm(1, {El(1, 4, "c1"), El(2, 4, "c2"), El(3, 2, "t"), El(4, 4, "c3"),
                    El(5, 9, "list", Pars({{"link_id", "1"}, {"rel_rectype", "25"}})),
                    El(6, 3, "button", Pars({{"doing", "3"}})), El(7, 1, "label", Pars({{"is_system", "0"}})),
                    El(8, 2, "sys", Pars({{"is_system", "1"}, {"ttype", "8"}, {"tformat", "x"}}))});
    PrepareAllElements();
    std::vector<int16_t> idx;
    for (const ElementDef& e : f.Elements)
        idx.push_back(e.ControlIndex);
    EXPECT_EQ(idx, (std::vector<int16_t>{0, 1, 0, 2, 0, 0, 0, 1}));
    ASSERT_EQ(f.RelationCount, 2);
    EXPECT_EQ(f.RelationElements[0], 4);
    EXPECT_EQ(f.RelationKeys[0], -200000 - 1 * 100000 - 25);
    EXPECT_EQ(f.RelationElements[1], 5);
    EXPECT_TRUE(f.Elements[6].IsSystem);  // a label never holds a value
    EXPECT_FALSE(f.Elements[2].IsSystem);
    EXPECT_TRUE(f.Elements[7].IsSystem);
    EXPECT_EQ(f.Elements[7].ValueType, 8);
    EXPECT_EQ(f.Elements[7].ValueFormat, "x");
    int16_t kind = 0, ci = 0;
    FindElementIndexes(4, f, kind, ci);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(ci, 2);

    // Preparing again gives the same.
    PrepareAllElements();
    EXPECT_EQ(f.RelationCount, 2);
    EXPECT_EQ(f.Elements[3].ControlIndex, 2);
}

TEST_F(FormsTest, PreparationRefusesBadKindsAndOverflowingKeys)
{
    AddForm(1, {El(1, 21, "bad")});
    EXPECT_THROW(PrepareAllElements(), std::out_of_range);
    ResetModelState();
    AddForm(1, {El(1, 9, "list", Pars({{"link_id", "100000"}}))});
    EXPECT_THROW(PrepareAllElements(), std::overflow_error);
}

TEST_F(FormsTest, OnlyAStaticFormulaIsCompiled)
{
    CompiledFormula seven;
    seven.TokenCount = 1;
    seven.NumberCount = 1;
    seven.Numbers[1] = 7;
    const QString stored = EncodeText(MakeMathValue("7", seven));
    FormDef& f = AddForm(
        1, {El(1, 2, "static", Pars({{"mathstatic", "1"}})), El(2, 2, "live", Pars({{"mathstatic", "2"}}))});
    SetPar(f.Elements[0].Params, "mathformula", stored);
    SetPar(f.Elements[1].Params, "mathformula", stored);
    f.Elements[1].Compiled.TokenCount = 99;
    PrepareAllElements();
    EXPECT_EQ(f.Elements[0].Compiled.TokenCount, 1);
    EXPECT_EQ(f.Elements[0].Compiled.Numbers[1], 7);
    EXPECT_EQ(f.Elements[1].Compiled.TokenCount, 99);
}
