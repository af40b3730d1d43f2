#include "engine/model/form_lookups.h"

#include "engine/records/math_value.h"
#include "common/param_string.h"
#include "startup/text_services.h"

#include "support/qt_printers.h"
#include "support/param_pairs.h"

#include "forms_fixture.h"

#include <gtest/gtest.h>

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
    // A miss is -1 in a signed 16-bit value, which reads as 65535 when unsigned.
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
    // Three calls but two entries: setting ID 3 again replaces its text.
    EXPECT_EQ(f.ListCount, 2);
    EXPECT_EQ(GetFormListName(f, 3), "c");
    EXPECT_EQ(GetFormListName(f, 4), "b");
}

TEST_F(FormsTest, LayoutSignature)
{
    FormDef& a = AddForm(1, {El(5, 2, "Name"), El(7, 1, "Title")});
    FormDef& b = AddForm(2, {El(7, 1, "Title"), El(5, 2, "Name")});
    // An element adds a star, its ID, kind and name, then its position: ID 5 of kind 2 called Name
    // in slot 0 gives *52Name0. Reordering the same elements therefore changes the signature.
    EXPECT_EQ(FormLayoutSignature(a), "*52Name0*71Title1");
    EXPECT_NE(FormLayoutSignature(a), FormLayoutSignature(b));
    EXPECT_EQ(FormLayoutSignature(AddForm(3, {})), "");
}
