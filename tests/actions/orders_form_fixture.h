#pragma once
// The fixture database with the program's English texts and one form, Orders (ID 3), whose
// fields a test names: element ID, kind and name.
#include "engine/record_db_fixture.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <tuple>
#include <vector>

inline constexpr int32_t kOrders = 3;

class OrdersFormTest : public RecordDbTest {
protected:
    void SetUpOrders(const std::vector<std::tuple<int32_t, int16_t, const char*>>& fields)
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& f = m.Forms[0];
        f.ID = kOrders;
        f.Name = QStringLiteral("Orders");
        for (const auto& [id, kind, name] : fields) {
            ElementDef e;
            e.ID = id;
            e.Kind = kind;
            e.Name = QString::fromLatin1(name);
            f.Elements.push_back(e);
        }
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
    }
};
