// What is derived from the forms once they are loaded: control indexes, relations, the
// system flag and the static formulas.
#include "data/element_prep.h"

#include "engine/forms_fixture.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "common/param_string.h"
#include "startup/text_services.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
    // Control indexes count separately for each kind: the three elements of kind 4 get 0, 1 and 2,
    // and the second element of kind 2, at the very end, gets 1.
    EXPECT_EQ(idx, (std::vector<int16_t>{0, 1, 0, 2, 0, 0, 0, 1}));
    ASSERT_EQ(f.RelationCount, 2);
    // Relation elements are kept as zero-based positions, so 4 means the element with ID 5.
    EXPECT_EQ(f.RelationElements[0], 4);
    // The key joins link 1 and record type 25 into one negative number, here -300025.
    EXPECT_EQ(f.RelationKeys[0], -200000 - 1 * 100000 - 25);
    EXPECT_EQ(f.RelationElements[1], 5);
    EXPECT_TRUE(f.Elements[6].IsSystem);  // a label never holds a value
    EXPECT_FALSE(f.Elements[2].IsSystem);
    EXPECT_TRUE(f.Elements[7].IsSystem);
    EXPECT_EQ(f.Elements[7].ValueType, 8);
    EXPECT_EQ(f.Elements[7].ValueFormat, "x");
    int16_t kind = 0, ci = 0;
    // The lookup goes by element ID, not by position: position 4 would be the list of kind 9.
    FindElementIndexes(4, f, kind, ci);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(ci, 2);

    // Preparing again gives the same.
    PrepareAllElements();
    // The count has to start afresh on a second run; adding to the old one would give 4.
    EXPECT_EQ(f.RelationCount, 2);
    EXPECT_EQ(f.Elements[3].ControlIndex, 2);
}

TEST_F(FormsTest, PreparationRefusesBadKindsAndOverflowingKeys)
{
    AddForm(1, {El(1, 21, "bad")});
    EXPECT_THROW(PrepareAllElements(), std::out_of_range);
    // Without this the form with kind 21 could make the second call throw first.
    ResetModelState();
    // Link 100000 times 100000 is ten thousand million, far beyond a 32-bit key.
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
    // A mark to recognise: if the preparation compiled this element too, the 99 would be
    // overwritten by 1.
    f.Elements[1].Compiled.TokenCount = 99;
    PrepareAllElements();
    EXPECT_EQ(f.Elements[0].Compiled.TokenCount, 1);
    EXPECT_EQ(f.Elements[0].Compiled.Numbers[1], 7);
    EXPECT_EQ(f.Elements[1].Compiled.TokenCount, 99);
}
