#include "formula/formula_services.h"

#include "data/field_text.h"
#include "data/query_run.h"
#include "data/rule_sets.h"
#include "data/record_fields.h"
#include "dialogs/pickers.h"
#include "dialogs/progress_line.h"
#include "engine/element_lookups.h"
#include "engine/model_types.h"
#include "formula/builtin_functions.h"
#include "engine/record_store.h"
#include "engine/root_element.h"
#include "startup/date_time_text.h"
#include "render/form_lookups.h"
#include "startup/product_definition.h"
#include "startup/event_report.h"
#include "startup/system_fields.h"
#include "startup/message_hook.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_random.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

void NotAvailable(const char* what)
{
    ReportEvent(QStringLiteral("Formula engine: ") + QLatin1String(what) +
                    QStringLiteral(" is not available yet"),
                QStringLiteral("warning"));
}

FormulaServices MakeDefaults()
{
    FormulaServices s;
    s.RecordId = [](const RecordData* r) -> int32_t { return r ? r->ID : -1; };
    s.RecordFolderId = [](const RecordData* r) -> int32_t {
        return r ? GetRecordRootID(const_cast<RecordData&>(*r)) : 0;
    };
    s.FieldText = [](const RecordData* r, int32_t field, bool forCalc) {
        return r ? GetFieldText(const_cast<RecordData&>(*r), field, forCalc, false, QString()) : QString();
    };
    s.RecordAvailable = [](int32_t id) { return IsRecAvailable(id); };
    s.LoadRecord = [](int32_t id, RecordData& record) {
        record = RecordData{};
        neLoadZqRec(id, record, false, false);
        return record.ID == id && !RecordStoreModule().LastReadFailed;
    };
    s.FolderRecordIds = [](int32_t id, std::vector<int32_t>& ids) {
        if (!IsRootEl(id))
            return false;
        RootData root;
        LoadRootEl(id, root, 0, false);
        const auto n =
            std::min<size_t>(static_cast<size_t>(std::max(root.RecordCount, 0)), root.RecordIDs.size());
        ids.assign(root.RecordIDs.begin(), root.RecordIDs.begin() + static_cast<std::ptrdiff_t>(n));
        return true;
    };
    s.QueryRecordIds = [](int32_t queryId, double p1, double p2, const ActionContext* context,
                          std::vector<int32_t>& ids) {
        const int16_t slot = FindQueryIndex(queryId, true);
        if (slot < 0)
            return false;
        int32_t count = 0;
        std::vector<int32_t> order;
        RecordData record = Model().RecordNow;
        GetQueryRecords(slot, count, ids, order, context, record, vb::CStr(p1), vb::CStr(p2));
        ids.resize(static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()))));
        return true;
    };
    s.LinkedRecordIds = [](const RecordData*, int32_t, std::vector<int32_t>&, int32_t&) {
        NotAvailable("GetLinkedRecIds");
        return false;
    };
    s.ReportRun = [](std::vector<int32_t>& ids, int32_t& form, int32_t& first, int32_t& last) {
        ids.clear();
        form = 0;
        first = 0;
        last = -1;
    };
    s.OutputRun = [](std::vector<int32_t>& ids, int32_t& form) {
        ids.clear();
        form = 0;
    };
    s.SystemValue = [](const ActionContext*, const QString&, bool, bool) {
        NotAvailable("GetSystemValue");
        return QString();
    };
    s.InputNumber = [](const QString& prompt, const QString& proposed, bool& cancelled) {
        bool ok = false;
        const QString entry = InputText(prompt, proposed, false, ok);
        cancelled = !ok;
        return entry;
    };
    s.NoteCalcDependency = [](const RecordData* r, int32_t read, int32_t calc) {
        if (r)
            NoteCalcDependency(*r, read, calc);
    };
    s.NoteDataDependency = [](int32_t recordId, int32_t fieldId) {
        RecordData record;
        record.ID = recordId;
        NoteDataDependency(record, fieldId);
    };
    s.FormIndex = [](int32_t formId) -> int16_t { return static_cast<int16_t>(GetFormIndex(formId)); };
    s.FolderName = [](const RecordData* r) {
        RootData root;
        LoadRootEl(GetRecordRootID(const_cast<RecordData&>(*r)), root, 0, false);
        return root.Name;
    };
    s.RecordPosition = [](const RecordData*) -> int32_t {
        NotAvailable("FindRecordInRoot");
        return 0;
    };
    s.FormName = [](int32_t formId) {
        const int32_t index = GetFormIndex(formId);
        return index >= 0 ? Model().Forms[index].Name : QStringLiteral("???");
    };
    s.FieldName = [](int32_t formId, int32_t fieldId) { return GetElementName(fieldId, formId); };
    s.NormalizeDate = [](const QString& text) {
        QString out;
        NormalizeDateText(text, out);
        return out;
    };
    s.NormalizeTime = [](const QString& text) {
        QString out;
        NormalizeTimeText(text, out);
        return out;
    };
    s.FieldIdOfName = [](int16_t formIndex, const QString& name) {
        return ParseSystemFieldName(formIndex, name);
    };
    s.EngineSetting = [](const QString& name) { return GetEngineSetting(name); };
    s.FillTemplate = [](const QString& templ) {
        NotAvailable("FillOutputTemplate");
        return templ;
    };
    s.ErrorIndicator = [](bool, const QString&) {};
    s.ShowMessage = [](const QString& text, int style) { ShowHookedMessage(text, style); };
    s.ReportEvent = [](const QString& text, const QString& kind) { ReportEvent(text, kind); };
    s.ShowProgress = [](const QString& percentage, const QString& text) {
        ShowProgress(percentage, text, false);
    };
    s.Random = [] { return static_cast<double>(vb::Rnd()); };
    s.Seconds = [] {
        static QElapsedTimer clock = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return clock.elapsed() / 1000.0;
    };
    return s;
}

FormulaServices g_services = MakeDefaults();

}  // namespace

FormulaServices& Services()
{
    return g_services;
}
void ResetFormulaServices()
{
    g_services = MakeDefaults();
}
