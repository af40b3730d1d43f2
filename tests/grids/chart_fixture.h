#pragma once
// A database with one form, Sales (ID 7): a name, a date and an amount field; records put in
// folders; the chart settings written as a folder would keep them.
#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/model/element_kinds.h"
#include "engine/record_db_fixture.h"
#include "grids/chart_data.h"
#include "platform/vb/vb_date.h"
#include "support/english_texts.h"
#include "support/log_in.h"

#include <QDateTime>

#include <utility>
#include <vector>

inline constexpr int32_t kSalesForm = 7;
inline constexpr int32_t kWho = 1, kWhen = 2, kAmount = 3;

class ChartDbTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        LogInGroupUser(1, 1, 2);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kSalesForm;
        form.Name = QStringLiteral("Sales");
        const std::pair<int32_t, const char*> fields[] = {
            {kWho, "Who"}, {kWhen, "When"}, {kAmount, "Amount"}};
        for (const auto& [id, name] : fields) {
            ElementDef e;
            e.ID = id;
            e.Kind = kElementText;
            e.Name = QString::fromLatin1(name);
            if (id == kAmount)
                SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
            form.Elements.push_back(e);
        }
        form.ElementCount = int16_t(form.Elements.size());
        PrepareAllElements();
        // Today is fixed: 10 March 2025.
        vb::SetClock([] { return QDateTime(QDate(2025, 3, 10), QTime(12, 0)); });
    }
    void TearDown() override
    {
        vb::SetClock(nullptr);
        RecordDbTest::TearDown();
    }

    struct Sale {
        const char* who;
        const char* when;
        const char* amount;
    };
    // A folder holding the sales; its ID.
    int32_t SalesFolder(const std::vector<Sale>& sales)
    {
        const int32_t folder = NewFolder();
        std::vector<int32_t> ids;
        for (const Sale& s : sales)
            ids.push_back(NewRecord(folder,
                                    {{kWho, QString::fromUtf8(s.who)},
                                     {kWhen, QString::fromLatin1(s.when)},
                                     {kAmount, QString::fromLatin1(s.amount)}},
                                    kSalesForm));
        ListRecords(folder, ids);
        return folder;
    }

    // Chart keys: data set i counts the folder's Sales by `arg`, summing `val`.
    static QString Pars(std::initializer_list<std::pair<const char*, QString>> keys)
    {
        QString pars;
        for (const auto& [k, v] : keys)
            SetPar(pars, QString::fromLatin1(k), v);
        return pars;
    }
    static QString Source(int32_t folder) { return QStringLiteral("09 F %1").arg(folder); }
};
