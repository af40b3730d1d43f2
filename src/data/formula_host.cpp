#include "data/formula_host.h"

#include "data/record_links.h"

#include "formula/formula_host.h"

#include "data/field_text.h"
#include "data/output_template.h"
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

namespace {

// The records, folders, queries and forms of the open database, as the formula language reads
// them.
class DataFormulaHost : public FormulaHost {
public:
    int32_t RecordId(const RecordData* record) override;
    int32_t RecordFormId(const RecordData* record) override;
    int32_t RecordFolderId(const RecordData* record) override;
    QString FieldText(const RecordData* record, int32_t fieldId, bool forCalc) override;
    bool RecordAvailable(int32_t recordId) override;
    std::shared_ptr<RecordData> LoadRecord(int32_t recordId) override;
    bool FolderRecordIds(int32_t folderId, std::vector<int32_t>& ids) override;
    bool QueryRecordIds(int32_t queryId, double p1, double p2, const ActionContext* context,
                        std::vector<int32_t>& ids) override;
    bool LinkedRecordIds(const RecordData* record, int32_t linkFieldId, std::vector<int32_t>& ids,
                         int32_t& relatedForm) override;
    QString InputNumber(const QString& prompt, const QString& proposed, bool& cancelled) override;
    void NoteCalcDependency(const RecordData* record, int32_t readFieldId, int32_t calcFieldId) override;
    void NoteDataDependency(int32_t recordId, int32_t fieldId) override;
    int16_t FormIndex(int32_t formId) override;
    QString FolderName(const RecordData* record) override;
    int32_t RecordPosition(const RecordData* record) override;
    QString FormName(int32_t formId) override;
    QString FieldName(int32_t formId, int32_t fieldId) override;
    QString NormalizeDate(const QString& text) override;
    QString NormalizeTime(const QString& text) override;
    int32_t FieldIdOfName(int16_t formIndex, const QString& name) override;
    QString EngineSetting(const QString& name) override;
    QString FillTemplate(const QString& templ) override;
};

// A null record gives -1 here but 0 from the form and folder getters below, so a test for "no
// record" has to use the value that belongs to the getter.
int32_t DataFormulaHost::RecordId(const RecordData* r)
{
    return r ? r->ID : -1;
}

int32_t DataFormulaHost::RecordFormId(const RecordData* r)
{
    return r ? r->FormID : 0;
}

int32_t DataFormulaHost::RecordFolderId(const RecordData* r)
{
    return r ? GetRecordRootID(const_cast<RecordData&>(*r)) : 0;
}

QString DataFormulaHost::FieldText(const RecordData* r, int32_t field, bool forCalc)
{
    return r ? GetFieldText(const_cast<RecordData&>(*r), field, forCalc, false, QString()) : QString();
}

bool DataFormulaHost::RecordAvailable(int32_t id)
{
    return IsRecAvailable(id);
}

std::shared_ptr<RecordData> DataFormulaHost::LoadRecord(int32_t id)
{
    // A fresh object for each call, kept alive by whoever holds the pointer; it is not the model's
    // current record.
    auto record = std::make_shared<RecordData>();
    neLoadZqRec(id, *record, false, false);
    // The load call's own result is not used, so success is judged afterwards: the ID must be the
    // one asked for and the store's last read must not have failed. Otherwise a record left blank
    // by a failed read would pass for a real one.
    if (record->ID != id || RecordStoreModule().LastReadFailed)
        return nullptr;
    return record;
}

bool DataFormulaHost::FolderRecordIds(int32_t id, std::vector<int32_t>& ids)
{
    // On false, ids keeps what the caller had in it.
    if (!IsRootEl(id))
        return false;
    RootData root;
    LoadRootEl(id, root, 0, false);
    // The stored count is held to what the list really has: a count of 5 with 3 IDs copies 3, a
    // count of -1 copies none. The negative case is cut off before the cast, which would turn it
    // into a huge size_t.
    const auto n =
        std::min<size_t>(static_cast<size_t>(std::max(root.RecordCount, 0)), root.RecordIDs.size());
    ids.assign(root.RecordIDs.begin(), root.RecordIDs.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

bool DataFormulaHost::QueryRecordIds(int32_t queryId, double p1, double p2, const ActionContext* context,
                                     std::vector<int32_t>& ids)
{
    const int16_t slot = FindQueryIndex(queryId, true);
    if (slot < 0)
        return false;
    int32_t count = 0;
    std::vector<int32_t> order;
    // The run gets a copy, so nothing it does to this record reaches the model's current one.
    RecordData record = Model().RecordNow;
    GetQueryRecords(slot, count, ids, order, context, record, vb::CStr(p1), vb::CStr(p2));
    // The query run counts what it put into ids; a count past them is a bug in the run.
    if (NEVER(count < 0 || count > static_cast<int32_t>(ids.size())))
        count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    // The list may be longer than the number of hits; places past count are cut off so that the
    // caller can trust ids.size().
    ids.resize(static_cast<size_t>(count));
    return true;
}

bool DataFormulaHost::LinkedRecordIds(const RecordData* r, int32_t link, std::vector<int32_t>& ids,
                                      int32_t& relatedForm)
{
    // Both outputs are reset before the null test, so a missing record returns false with an empty
    // list and form 0, not with values from an earlier call.
    ids.clear();
    relatedForm = 0;
    return r && GetLinkedRecIds(*r, link, ids, relatedForm);
}

QString DataFormulaHost::InputNumber(const QString& prompt, const QString& proposed, bool& cancelled)
{
    bool ok = false;
    const QString entry = StartupCalls().InputText(prompt, proposed, false, ok);
    // An empty entry the user confirmed is not a cancel; only this flag tells the two apart.
    cancelled = !ok;
    return entry;
}

void DataFormulaHost::NoteCalcDependency(const RecordData* r, int32_t read, int32_t calc)
{
    // The "::" is needed because the member of the same name hides the free function inside this
    // class.
    if (r)
        ::NoteCalcDependency(*r, read, calc);
}

void DataFormulaHost::NoteDataDependency(int32_t recordId, int32_t fieldId)
{
    // The free function takes a record but only an ID is at hand, so a temporary record with
    // nothing but its ID filled in stands for it.
    RecordData record;
    record.ID = recordId;
    ::NoteDataDependency(record, fieldId);
}

int16_t DataFormulaHost::FormIndex(int32_t formId)
{
    return static_cast<int16_t>(GetFormIndex(formId));
}

QString DataFormulaHost::FolderName(const RecordData* r)
{
    RootData root;
    LoadRootEl(GetRecordRootID(const_cast<RecordData&>(*r)), root, 0, false);
    return root.Name;
}

int32_t DataFormulaHost::RecordPosition(const RecordData* r)
{
    return r ? FindRecordInRoot(*r) : 0;
}

QString DataFormulaHost::FormName(int32_t formId)
{
    const int32_t index = GetFormIndex(formId);
    return index >= 0 ? Model().Forms[index].Name : QStringLiteral("???");
}

QString DataFormulaHost::FieldName(int32_t formId, int32_t fieldId)
{
    return GetElementName(fieldId, formId);
}

QString DataFormulaHost::NormalizeDate(const QString& text)
{
    QString out;
    NormalizeDateText(text, out);
    return out;
}

QString DataFormulaHost::NormalizeTime(const QString& text)
{
    QString out;
    NormalizeTimeText(text, out);
    return out;
}

int32_t DataFormulaHost::FieldIdOfName(int16_t formIndex, const QString& name)
{
    return ParseSystemFieldName(formIndex, name);
}

QString DataFormulaHost::EngineSetting(const QString& name)
{
    return GetEngineSetting(name);
}

QString DataFormulaHost::FillTemplate(const QString& templ)
{
    return FillTemplateForCurrentRecord(templ);
}

}  // namespace

void InstallFormulaHost()
{
    // SetFormulaHost receives a bare pointer, so the object must outlive every evaluation; being
    // static it also stays the same one when this runs again.
    static DataFormulaHost host;
    SetFormulaHost(&host);
}
