#include "data/formula_host.h"

#include "data/record_links.h"

#include "formula/formula_services.h"

#include "data/field_text.h"
#include "data/query_run.h"
#include "engine/model/rule_sets.h"
#include "startup/startup_hooks.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "startup/date_time_text.h"
#include "engine/model/form_lookups.h"
#include "startup/product_definition.h"
#include "engine/records/system_fields.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/zym_assert.h"

#include <algorithm>

void InstallFormulaHost()
{
    FormulaServices s = Services();
    s.RecordId = [](const RecordData* r) -> int32_t { return r ? r->ID : -1; };
    s.RecordFormId = [](const RecordData* r) -> int32_t { return r ? r->FormID : 0; };
    s.RecordFolderId = [](const RecordData* r) -> int32_t {
        return r ? GetRecordRootID(const_cast<RecordData&>(*r)) : 0;
    };
    s.FieldText = [](const RecordData* r, int32_t field, bool forCalc) {
        return r ? GetFieldText(const_cast<RecordData&>(*r), field, forCalc, false, QString()) : QString();
    };
    s.RecordAvailable = [](int32_t id) { return IsRecAvailable(id); };
    s.LoadRecord = [](int32_t id) -> std::shared_ptr<RecordData> {
        auto record = std::make_shared<RecordData>();
        neLoadZqRec(id, *record, false, false);
        if (record->ID != id || RecordStoreModule().LastReadFailed)
            return nullptr;
        return record;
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
        // The query run counts what it put into ids; a count past them is a bug in the run.
        if (NEVER(count < 0 || count > static_cast<int32_t>(ids.size())))
            count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
        ids.resize(static_cast<size_t>(count));
        return true;
    };
    s.InputNumber = [](const QString& prompt, const QString& proposed, bool& cancelled) {
        bool ok = false;
        const QString entry = StartupCalls().InputText(prompt, proposed, false, ok);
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
    s.LinkedRecordIds = [](const RecordData* r, int32_t link, std::vector<int32_t>& ids,
                           int32_t& relatedForm) {
        ids.clear();
        relatedForm = 0;
        return r && GetLinkedRecIds(*r, link, ids, relatedForm);
    };
    s.RecordPosition = [](const RecordData* r) -> int32_t { return r ? FindRecordInRoot(*r) : 0; };
    InstallFormulaServices(s);
}
