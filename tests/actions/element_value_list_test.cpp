#include "actions/element_value_list.h"

#include "actions/orders_form_fixture.h"
#include "common/param_string.h"
#include "data/folder_commands.h"
#include "engine/records/record_fields.h"

namespace {

constexpr int32_t kSize = 10;  // the combo
constexpr int32_t kKind = 11;  // the field its list depends on

class ElementValueList : public OrdersFormTest {
protected:
    void SetUp() override
    {
        SetUpOrders({{kSize, 4, "Size"}, {kKind, 2, "Kind"}});
        FolderCommandCalls().InputText = [this](const QString& prompt, const QString& text, bool multiLine,
                                                bool& ok) {
            asked_ << prompt;
            EXPECT_TRUE(multiLine);
            ok = !cancel_;
            return cancel_ ? text : text + QStringLiteral("\r\nXL");
        };
        record_.FormID = kOrders;
        PutFieldData(record_, kKind, QStringLiteral("shirt"), -1);
    }
    void TearDown() override
    {
        ResetFolderCommandHooks();
        OrdersFormTest::TearDown();
    }
    ElementDef& Combo() { return Model().Forms[0].Elements[0]; }

    RecordData record_;
    QStringList asked_;
    bool cancel_ = false;
};

TEST_F(ElementValueList, EachComboTypeEditsItsOwnList)
{
    struct Case {
        const char* type;
        const char* key;  // the list edited; none for a list from elsewhere
        bool refill;
    };
    const Case cases[] = {
        {"0", "liststr", true},
        {"1", "liststr_shirt", true},
        {"2", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Combo().Params.clear();
        SetPar(Combo().Params, "combo_type", c.type);
        SetPar(Combo().Params, "base_on", QString::number(kKind));
        if (c.key)
            SetPar(Combo().Params, c.key, "S\r\nM");
        asked_.clear();
        EXPECT_EQ(EditElementValueList(0, kSize, record_), c.refill);
        if (c.key) {
            EXPECT_EQ(GetPar(Combo().Params, c.key), "S\r\nM\r\nXL");
            ASSERT_EQ(asked_.size(), 1);
        } else {
            EXPECT_TRUE(asked_.isEmpty());
        }
    }
    SetPar(Combo().Params, "combo_type", "1");
    EditElementValueList(0, kSize, record_);
    EXPECT_EQ(asked_, QStringList{GetText(5490, 0) + " shirt"});
}

TEST_F(ElementValueList, CancelKeepsTheList)
{
    SetPar(Combo().Params, "combo_type", "0");
    SetPar(Combo().Params, "liststr", "S\r\nM");
    cancel_ = true;
    EXPECT_FALSE(EditElementValueList(0, kSize, record_));
    EXPECT_EQ(GetPar(Combo().Params, "liststr"), "S\r\nM");
    EXPECT_FALSE(EditElementValueList(0, 999, record_)) << "no such element";
}

}  // namespace
