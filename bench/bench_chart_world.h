/*
 * The records are built once, on the first call of Data(), and shared by later callers in the
 * process. UseRecords picks how many of them the model's root holds, and DayChart writes the
 * parameters for ChartPrepareData. FullChartRuns joins these steps and times only the chart runs.
 */
#pragma once
// The records of the chart benchmarks: 100,000 sales (a day of 2024 and an amount each) in a
// database of one form, the folder's records chosen, and a chart of them by day buckets.
#include "bench_file.h"
#include "bench_login.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "grids/chart_data.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace chart_world {

constexpr int32_t kForm = 7, kWhen = 1, kAmount = 2;

struct Fixture {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    Fixture()
    {
        CreateBenchFile(dir);
        // Filled after CreateBenchFile, which empties the model.
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        for (int32_t id : {kWhen, kAmount}) {
            ElementDef e;
            e.ID = id;
            e.Kind = kElementText;
            form.Elements.push_back(e);
        }
        form.ElementCount = 2;
        PrepareAllElements();
        LogInFullAccessUser(1);
        // One batch spans the whole loop, with a single commit after the last record.
        StorageBatch batch;
        const double first = vb::DateSerial(2024, 1, 1);
        // 7919 and 365 share no factor, so 365 records in a row fall on 365 different days, out of
        // date order: record 0 on 2024-01-01, record 1 on 2024-09-11 (offset 254). 31 December,
        // offset 365, is not reached. The product stays below 792 million, within int.
        for (int i = 0; i < 100000; ++i)
            ids.push_back(NewRecordElement(
                4, kForm,
                {{kWhen, vb::FormatDate(first + (i * 7919) % 365, QStringLiteral("yyyy-mm-dd"))},
                 {kAmount, QString::number(i % 97)}}));
        batch.Commit();
    }
};

inline Fixture& Data()
{
    static Fixture f;
    return f;
}

// Takes the first count records in order of creation; count must lie between 0 and 100,000, as the
// copy has no check.
inline void UseRecords(int count)
{
    RootData& root = Model().RootNow;
    const std::vector<int32_t>& ids = Data().ids;
    root.RecordIDs.assign(ids.begin(), ids.begin() + count);
    root.RecordCount = count;
}

inline QString DayChart()
{
    QString p;
    for (const auto& [k, v] : {std::pair<const char*, QString>{"cd_ds_n", "1"},
                               {"cd_ds_form0", QString::number(kForm)},
                               {"cd_ds_src0", "02"},
                               {"cd_ds_arg0", QString::number(kWhen)},
                               {"cd_ds_val0", QString::number(kAmount)},
                               {"cd_date", "1"},
                               {"cd_date_intervaln", "365"},
                               {"cd_type", "2"},
                               {"cd_axis_valx", "1"},
                               {"cd_axis_valy", "1"},
                               {"cd_axis_tickx", "1"},
                               {"cd_axis_ticky", "1"}})
        SetPar(p, QString::fromLatin1(k), v);
    return p;
}

// Full runs of the day chart from its first stage, each on a fresh state.
inline void FullChartRuns(benchmark::State& state)
{
    // Called first, so that the model's reset and the insertions are over before the root is
    // written and timing starts.
    Data();
    UseRecords(100000);
    const QString pars = DayChart();
    for (auto _ : state) {
        ChartState s;
        ChartPrepareData(pars, s, nullptr, 0);
        benchmark::DoNotOptimize(s.OutCount);
    }
}

}  // namespace chart_world
