#pragma once
// A database of the engine's own with two forms, Orders (ID 7) and Items (ID 8), a user who
// may see everything, and empty report tables; helpers to put records and report elements
// into it.
#include "common/param_string.h"
#include "data/element_prep.h"
#include "engine/model/element_kinds.h"
#include "engine/record_db_fixture.h"
#include "engine/records/record_fields.h"
#include "engine/report_model/report_model.h"
#include "formula/function_table.h"
#include "record_texts.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "support/english_texts.h"
#include "support/log_in.h"

#include <initializer_list>
#include <utility>
#include <vector>

inline constexpr int32_t kOrdersForm = 7;
inline constexpr int32_t kItemsForm = 8;
// Fields of Orders.
inline constexpr int32_t kName = 1, kGroup = 2, kAmount = 3, kPhoto = 4, kNotes = 5, kFile = 6, kCode = 9;

using Keys = std::vector<std::pair<const char*, QString>>;

class ReportTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        // The formula functions, as the program reads them at start.
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        LogInGroupUser(1, 1, 2);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        AddFields(m.Forms[0], kOrdersForm,
                  {{kName, kElementText, "", "Name"},
                   {kGroup, kElementText, "", "Group"},
                   {kAmount, kElementText, "ttype", "Amount"},
                   {kPhoto, kElementImage, "", "Photo"},
                   {kNotes, kElementRichText, "", "Notes"},
                   {kFile, kElementButtonField, "doing", "File"},
                   {kCode, kElementText, "", "Code"}});
        AddFields(m.Forms[1], kItemsForm, {{kName, kElementText, "", "Item"}});
        PrepareAllElements();
        ResetReportTables();
        ReportPrinterCalls().PrinterToPars = [](QString&) {};
        ReportRunCalls().ApplyPrinterSettings = [this](const QString& pars) { applied_ << pars; };
        style_ = CreateRS(kOrdersForm, QStringLiteral("Orders"));
    }

    struct Field {
        int32_t id;
        int16_t kind;
        const char* subKind;  // "ttype" 5 (a number) or "doing" 7 (a file)
        const char* name;
    };
    static void AddFields(FormDef& form, int32_t id, std::initializer_list<Field> fields)
    {
        form.ID = id;
        form.Name = QStringLiteral("Form %1").arg(id);
        for (const Field& f : fields) {
            ElementDef e;
            e.ID = f.id;
            e.Kind = f.kind;
            e.Name = QString::fromLatin1(f.name);
            if (QLatin1String(f.subKind) == QLatin1String("ttype"))
                SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
            if (QLatin1String(f.subKind) == QLatin1String("doing"))
                SetPar(e.Params, QStringLiteral("doing"), QStringLiteral("7"));
            form.Elements.push_back(e);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }

    // A list of related records of Items on Orders, field id.
    static void AddRelatedList(int32_t id)
    {
        FormDef& orders = Model().Forms[0];
        ElementDef list;
        list.ID = id;
        list.Kind = kElementMultiRecord;
        list.Name = QStringLiteral("Lines");
        SetPar(list.Params, QStringLiteral("rel_rectype"), QString::number(kItemsForm));
        orders.Elements.push_back(list);
        orders.ElementCount = static_cast<int16_t>(orders.Elements.size());
    }

    ReportStyle& Style() { return ReportTables().Styles[static_cast<size_t>(style_)]; }
    // The table's area of the style's role.
    ReportArea& StyleArea(int role)
    {
        return ReportTables()
            .Areas[static_cast<size_t>(*FindAreaIndex(Style().AreaIDs[static_cast<size_t>(role)]))];
    }
    // Appends an element of the kind with the keys to the style's area of the role; its index.
    int AddTo(int role, int16_t kind, const Keys& keys, const QString& formula = QString())
    {
        ReportArea& area = StyleArea(role);
        const int index = area.ElementCount;
        AddElement(area, index);
        ReportElement& e = area.Elements[static_cast<size_t>(index)];
        e.Kind = kind;
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QString::fromLatin1(k), v);
        if (!formula.isNull())
            e.Formula = formula;
        ++area.ElementCount;
        return index;
    }
    void SetStyleKey(const char* key, const QString& value)
    {
        SetPar(Style().Pars, QString::fromLatin1(key), value);
    }

    // Records of Orders in the single folder, one per row.
    std::vector<int32_t> Orders(const std::vector<std::vector<std::pair<int32_t, QString>>>& rows,
                                int32_t formID = kOrdersForm)
    {
        std::vector<int32_t> ids;
        for (const auto& row : rows)
            ids.push_back(NewRecord(kSingleRootID, row, formID));
        return ids;
    }

    // Collected, filtered for Orders, loaded and filled.
    void Run(const std::vector<int32_t>& ids, bool skipTexts = false)
    {
        ClearReportRecords();
        for (const int32_t id : ids)
            AddReportRecord(id);
        FilterReportRecords(kOrdersForm);
        ASSERT_TRUE(LoadCurrentRS(style_));
        FillReportCharts(skipTexts);
    }

    static QString ChartKey(const char* name, int role, int index)
    {
        return GetPar(ChartData().ReportChartPars,
                      QLatin1String(name) +
                          QString::number(ReportRun().CurrentStyle.AreaIDs[static_cast<size_t>(role)]) +
                          QLatin1Char('_') + QString::number(index));
    }

    int32_t style_ = 0;
    QStringList applied_;
};
