/*
 * Sets up, in the constructor of one fixture, a database with a folder of n records and a report
 * style that lists them. The IDs of the five new fields tie the parts together: the record values,
 * the columns of the record area and the sum's formula all refer to them. Database and style live
 * in the process-wide Model() and ReportTables(), which the constructor resets, so a second
 * fixture would take away the first one's data. A benchmark reads form and folder from the fixture
 * and keeps it alive while it uses the report.
 */
#pragma once
// The list report the report benchmarks share: n records of 5 text fields in one folder,
// and a style whose record area shows the five fields, with a title, a page header, a page
// footer with "page n of m" (special 1) and a summary with a report sum.
#include "bench_login.h"
#include "bench_program.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/records/math_value.h"
#include "engine/report_model/report_model.h"
#include "formula/formula_check.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"

#include <QTemporaryDir>

#include <vector>

namespace benchlist {

constexpr int kFields = 5;

// Appends an element to the area and returns it for its parameters to be set. Use the reference
// before adding to the same area again, since growing the list may move its elements.
inline ReportElement& NewElement(ReportArea& area, int16_t kind, int32_t left, int32_t top, int32_t width)
{
    AddElement(area, area.ElementCount);
    // The post-increment picks the slot just added: with a count of 0, slot 0 is filled and the
    // count becomes 1.
    ReportElement& e = area.Elements[static_cast<size_t>(area.ElementCount++)];
    e.Kind = kind;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = 300;
    SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rLiberation Sans\r9"));
    return e;
}

struct Fixture {
    QTemporaryDir dir;
    int records = 0;
    int32_t form = 0;
    int32_t folder = 0;

    explicit Fixture(int n) : records(n)
    {
        // The reset comes before the hooks and the quiet program settings, so that what they
        // install is still in place afterwards.
        ResetAllModuleState();
        InstallAllHooks();
        QuietProgramIn(dir, kMsgOk);
        QString path = dir.filePath(QStringLiteral("bench.zym"));
        CreateNewDB(path);
        LogInFullAccessUser(1);
        form = Model().Forms[0].ID;
        std::vector<int32_t> fields;
        for (int f = 0; f < kFields; ++f) {
            int32_t formIndex = 0;
            // The new field goes behind those the form already has. The count is raised only after
            // the field is set up, so the next round takes the next slot.
            const int16_t at = Model().Forms[0].ElementCount;
            InitFormFields(formIndex, at, kElementText);
            ElementDef& e = Model().Forms[0].Elements[static_cast<size_t>(at)];
            e.Name = QStringLiteral("Field %1").arg(f + 1);
            ++Model().Forms[0].ElementCount;
            fields.push_back(e.ID);
        }
        std::vector<FieldValues> rows;
        for (int i = 0; i < n; ++i) {
            FieldValues row;
            for (int f = 0; f < kFields; ++f)
                row.emplace_back(fields[size_t(f)], QStringLiteral("value %1 of field %2").arg(i).arg(f + 1));
            rows.push_back(std::move(row));
        }
        {
            // One transaction, not one a record: 10,000 records set up in seconds.
            StorageBatch batch;
            folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
            AddRecords(folder, form, rows);
            batch.Commit();
        }

        ResetReportTables();
        const int32_t s = CreateRS(form, QStringLiteral("Bench list"));
        ReportTablesState& rt = ReportTables();
        ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        for (const auto& [k, v] : {std::pair{"margin0", "900"},
                                   {"margin2", "900"},
                                   {"margin3", "900"},
                                   {"width", "10000"},
                                   {"prn_size", "9"},
                                   {"prn_orient", "1"}})
            SetPar(style.Pars, QLatin1String(k), QLatin1String(v));
        // Goes from role to area ID to index on every call, so no index is kept while areas
        // change. The result of FindAreaIndex is used unchecked: the style must have an area for
        // the role.
        const auto area = [&](int role) -> ReportArea& {
            return rt.Areas[static_cast<size_t>(*FindAreaIndex(style.AreaIDs[static_cast<size_t>(role)]))];
        };
        // Drops whatever elements CreateRS put into these areas, so that the report shows just
        // those added below.
        for (const int role : {kRecordArea, kTitleArea, kPageHeader, kPageFooter, kSummaryArea})
            area(role).ElementCount = 0;
        // Columns start at 0, 2000, 4000, 6000 and 8000. Each is 1900 wide, so the last ends at
        // 9900, inside the style's width of 10000.
        for (int f = 0; f < kFields; ++f)
            SetPar(NewElement(area(kRecordArea), kReportField, f * 2000, 0, 1900).Pars,
                   QStringLiteral("field"), QString::number(fields[size_t(f)]));
        SetPar(NewElement(area(kTitleArea), kReportText, 0, 0, 8000).Pars, QStringLiteral("text"),
               QStringLiteral("The bench list"));
        SetPar(NewElement(area(kPageHeader), kReportText, 0, 0, 8000).Pars, QStringLiteral("text"),
               QStringLiteral("Five fields of every record"));
        SetPar(NewElement(area(kPageFooter), kReportSpecial, 6000, 0, 4000).Pars, QStringLiteral("spec"),
               QStringLiteral("1"));
        ReportElement& sum = NewElement(area(kSummaryArea), kReportFormula, 8000, 0, 2000);
        CompiledFormula compiled;
        // The formula is checked with the field's ID, while the text stored beside the compiled
        // form names the field. fields[2] is the third field, hence "Field 3".
        CheckFormula(QStringLiteral("ReportCalc(|") + QString::number(fields[2]) + QStringLiteral("|, 0)"),
                     compiled);
        sum.Formula = MakeMathValue(QStringLiteral("ReportCalc(|Field 3|, |sum|)"), compiled);
    }
    // Runs before the members are destroyed, so the database is closed by the time dir removes its
    // files.
    ~Fixture() { CloseDB(); }
};

}  // namespace benchlist
