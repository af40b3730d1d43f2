/*
 * Checks that FieldSortKind takes a field's sort kind from the "ttype" of its element in form 0,
 * and that three negative IDs with no element there still get a kind.
 */
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "engine/records/record_sort.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldSortKind, ByTheFieldsDataType)
{
    ResetModelState();
    FormDef& form = Model().Forms[0];
    const struct {
        int32_t id;
        const char* ttype;
        int16_t kind;
    } fields[] = {{21, "0", kSortText}, {22, "3", kSortDate}, {23, "4", kSortTime}, {24, "5", kSortNumber}};
    for (const auto& f : fields) {
        ElementDef el;
        el.ID = f.id;
        el.Kind = kElementText;  // a text box, typed by its "ttype"
        SetPar(el.Params, "ttype", f.ttype);
        form.Elements.push_back(el);
    }
    // The count is held apart from the vector, so it is set once all elements are in.
    form.ElementCount = int16_t(form.Elements.size());
    for (const auto& f : fields) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(FieldSortKind(0, f.id), f.kind);
    }
    EXPECT_EQ(FieldSortKind(0, -101), kSortNumber);
    EXPECT_EQ(FieldSortKind(0, -102), kSortText);
    EXPECT_EQ(FieldSortKind(0, -7), kSortText);
    // The model is shared state, so the added elements would otherwise outlive this test.
    ResetModelState();
}

}  // namespace
