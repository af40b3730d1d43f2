/*
 * Checks how a field reference is turned into an ID: system names give fixed negative IDs, other
 * names are looked up among the elements of the given form, and -1 means nothing was found. The
 * fixture fills form 0 of the shared model with elements that compete for the same names, and
 * resets the model before and after.
 */
#include "engine/model/model_types.h"
#include "engine/records/system_fields.h"

#include <gtest/gtest.h>

namespace {

class SystemFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        FormDef& form = Model().Forms[0];
        Add(form, 11, 1, "Price");   // a label: holds no value
        Add(form, 12, 0, "Price");   // a text field
        Add(form, 13, 0, "_owner");  // a form field named like a system field
        Add(form, 14, 11, "Frame");
    }
    void TearDown() override { ResetModelState(); }
    static void Add(FormDef& form, int32_t id, int16_t kind, const char* name)
    {
        ElementDef el;
        el.ID = id;
        el.Kind = kind;
        el.Name = name;
        form.Elements.push_back(el);
        // The count is kept beside the list and has to follow each addition.
        form.ElementCount = int16_t(form.Elements.size());
    }
};

TEST_F(SystemFields, NamesGiveIds)
{
    // Brackets, bars and letter case do not matter. The system name wins over the form's own
    // _owner, so the result is -26 and not 13. Frame exists in the form but still gives -1, as its
    // kind is not accepted.
    const struct {
        const char* ref;
        int32_t id;
    } cases[] = {
        {"[_Created_DT]", -250},
        {"_ID", -7},
        {"_root id", -8},
        {"_folder_id", -8},
        {"_root", -5},
        {"|_FOLDER|", -5},
        {"_created_user", -251},
        {"_updated_dt", -252},
        {"_updated_user", -253},
        {"_owner", -26},
        {"_position", -256},
        {"_access", -25},
        {"_file_n", -41},
        {"_link_n", -51},
        {"_find", -6},
        {"[price]", 12},
        {"|Price|", 12},
        {"PRICE", 12},  // the label is passed over
        {"Frame", -1},
        {"nothing", -1},
        {"", -1},
        {"[", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(ParseSystemFieldName(0, c.ref), c.id);
    }
}

TEST_F(SystemFields, FormsOutOfRangeOnlyKnowSystemFields)
{
    EXPECT_EQ(ParseSystemFieldName(1, "price"), -1);
    EXPECT_EQ(ParseSystemFieldName(400, "price"), -1);
    // System names are resolved without the form, so even a negative index does no harm to them.
    EXPECT_EQ(ParseSystemFieldName(-5, "_id"), -7);
}

}  // namespace
