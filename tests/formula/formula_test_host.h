/*
 * Lets a test answer single calls of the formula host while the others go on to the host that was
 * in place before. A call arrives through the FormulaHost interface, and the override looks up its
 * entry in one shared hook table, then runs it or forwards to the host below. TestHost puts this
 * host in place for a test, InstallTestHost makes a set of entries the state a reset returns to,
 * and ResetFormulaServices goes back to it. One of the first two must run before the host is used,
 * because they link it to the host below.
 */
#pragma once
// The formula host that tests talk to: each entry a call a test may set, and an entry left
// empty goes to the host installed below it (data's on a database, or the one that answers
// nothing). Its table is a hook table, so a test's entries end with the test as the others do.
#include "common/hook_table.h"
#include "formula/formula_host.h"

#include <functional>

// A set entry replaces the host's answer completely: a false or an empty text it returns is final,
// and the host below is not asked. A new call needs three matching changes: an entry here, its
// seam in TestHostTable and an override in ReplaceableFormulaHost.
struct TestFormulaHostCalls {
    std::function<int32_t(const RecordData* record)> RecordId;
    std::function<int32_t(const RecordData* record)> RecordFormId;
    std::function<int32_t(const RecordData* record)> RecordFolderId;
    // System fields arrive here with their negative IDs, as in Field(-7). An entry that counts
    // reads sees one read per evaluation for a stored field, even when the formula names it twice.
    std::function<QString(const RecordData* record, int32_t fieldId, bool forCalc)> FieldText;
    std::function<bool(int32_t recordId)> RecordAvailable;
    std::function<std::shared_ptr<RecordData>(int32_t recordId)> LoadRecord;
    // The entry has to fill ids itself; the forwarding code neither clears nor changes the vector.
    std::function<bool(int32_t folderId, std::vector<int32_t>& ids)> FolderRecordIds;
    std::function<bool(int32_t queryId, double p1, double p2, const ActionContext* context,
                       std::vector<int32_t>& ids)>
        QueryRecordIds;
    std::function<bool(const RecordData* record, int32_t linkFieldId, std::vector<int32_t>& ids,
                       int32_t& relatedForm)>
        LinkedRecordIds;
    // An entry that leaves cancelled alone leaves the caller's value in it, since the flag is
    // passed on by reference.
    std::function<QString(const QString& prompt, const QString& proposed, bool& cancelled)> InputNumber;
    // Setting this entry to record the notices also keeps them from the host below, unless the
    // entry passes them on.
    std::function<void(const RecordData* record, int32_t readFieldId, int32_t calcFieldId)>
        NoteCalcDependency;
    std::function<void(int32_t recordId, int32_t fieldId)> NoteDataDependency;
    std::function<int16_t(int32_t formId)> FormIndex;
    std::function<QString(const RecordData* record)> FolderName;
    std::function<int32_t(const RecordData* record)> RecordPosition;
    std::function<QString(int32_t formId)> FormName;
    std::function<QString(int32_t formId, int32_t fieldId)> FieldName;
    std::function<QString(const QString& text)> NormalizeDate;
    std::function<QString(const QString& text)> NormalizeTime;
    std::function<int32_t(int16_t formIndex, const QString& name)> FieldIdOfName;
    std::function<QString(const QString& name)> EngineSetting;
    std::function<QString(const QString& templ)> FillTemplate;
};

// A static inside an inline function gives one table for the whole program, however many test
// files include this header. It starts with an empty set of calls, so every call falls through
// until an entry is set.
inline HookTable<TestFormulaHostCalls>& TestHostTable()
{
    static HookTable<TestFormulaHostCalls> table("TestFormulaHostCalls", TestFormulaHostCalls{},
                                                 {ZYM_HOOK_SEAM(TestFormulaHostCalls, RecordId),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, RecordFormId),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, RecordFolderId),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FieldText),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, RecordAvailable),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, LoadRecord),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FolderRecordIds),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, QueryRecordIds),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, LinkedRecordIds),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, InputNumber),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, NoteCalcDependency),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, NoteDataDependency),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FormIndex),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FolderName),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, RecordPosition),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FormName),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FieldName),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, NormalizeDate),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, NormalizeTime),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FieldIdOfName),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, EngineSetting),
                                                  ZYM_HOOK_SEAM(TestFormulaHostCalls, FillTemplate)});
    return table;
}

// Keeps no entries of its own. The table is looked up at each call, so an entry set or reset while
// the host is in place takes effect from the next call.
class ReplaceableFormulaHost : public FormulaHost {
public:
    // Not owned, so the host it points to must outlive its use here. It is null until
    // TestHostOverCurrent sets it, and an override with an empty entry follows it directly.
    FormulaHost* below = nullptr;
    int32_t RecordId(const RecordData* record) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        // An empty std::function tests as false, so exactly one side runs. With only FieldText
        // set, for example, RecordId is still answered by the host below.
        return c.RecordId ? c.RecordId(record) : below->RecordId(record);
    }
    int32_t RecordFormId(const RecordData* record) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.RecordFormId ? c.RecordFormId(record) : below->RecordFormId(record);
    }
    int32_t RecordFolderId(const RecordData* record) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.RecordFolderId ? c.RecordFolderId(record) : below->RecordFolderId(record);
    }
    QString FieldText(const RecordData* record, int32_t fieldId, bool forCalc) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FieldText ? c.FieldText(record, fieldId, forCalc)
                           : below->FieldText(record, fieldId, forCalc);
    }
    bool RecordAvailable(int32_t recordId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.RecordAvailable ? c.RecordAvailable(recordId) : below->RecordAvailable(recordId);
    }
    std::shared_ptr<RecordData> LoadRecord(int32_t recordId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.LoadRecord ? c.LoadRecord(recordId) : below->LoadRecord(recordId);
    }
    bool FolderRecordIds(int32_t folderId, std::vector<int32_t>& ids) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FolderRecordIds ? c.FolderRecordIds(folderId, ids) : below->FolderRecordIds(folderId, ids);
    }
    bool QueryRecordIds(int32_t queryId, double p1, double p2, const ActionContext* context,
                        std::vector<int32_t>& ids) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.QueryRecordIds ? c.QueryRecordIds(queryId, p1, p2, context, ids)
                                : below->QueryRecordIds(queryId, p1, p2, context, ids);
    }
    bool LinkedRecordIds(const RecordData* record, int32_t linkFieldId, std::vector<int32_t>& ids,
                         int32_t& relatedForm) override
    {
        // Both outputs are the caller's own objects, so whatever the chosen side writes, or leaves
        // alone, is what the caller sees.
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.LinkedRecordIds ? c.LinkedRecordIds(record, linkFieldId, ids, relatedForm)
                                 : below->LinkedRecordIds(record, linkFieldId, ids, relatedForm);
    }
    QString InputNumber(const QString& prompt, const QString& proposed, bool& cancelled) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.InputNumber ? c.InputNumber(prompt, proposed, cancelled)
                             : below->InputNumber(prompt, proposed, cancelled);
    }
    void NoteCalcDependency(const RecordData* record, int32_t readFieldId, int32_t calcFieldId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        // Both sides return void, which is what allows the conditional operator to stand as a
        // statement.
        c.NoteCalcDependency ? c.NoteCalcDependency(record, readFieldId, calcFieldId)
                             : below->NoteCalcDependency(record, readFieldId, calcFieldId);
    }
    void NoteDataDependency(int32_t recordId, int32_t fieldId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        c.NoteDataDependency ? c.NoteDataDependency(recordId, fieldId)
                             : below->NoteDataDependency(recordId, fieldId);
    }
    int16_t FormIndex(int32_t formId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FormIndex ? c.FormIndex(formId) : below->FormIndex(formId);
    }
    QString FolderName(const RecordData* record) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FolderName ? c.FolderName(record) : below->FolderName(record);
    }
    int32_t RecordPosition(const RecordData* record) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.RecordPosition ? c.RecordPosition(record) : below->RecordPosition(record);
    }
    QString FormName(int32_t formId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FormName ? c.FormName(formId) : below->FormName(formId);
    }
    QString FieldName(int32_t formId, int32_t fieldId) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FieldName ? c.FieldName(formId, fieldId) : below->FieldName(formId, fieldId);
    }
    QString NormalizeDate(const QString& text) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.NormalizeDate ? c.NormalizeDate(text) : below->NormalizeDate(text);
    }
    QString NormalizeTime(const QString& text) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.NormalizeTime ? c.NormalizeTime(text) : below->NormalizeTime(text);
    }
    // Takes a 16-bit form index, as FormIndex returns, while FormName and FieldName take a 32-bit
    // form ID. A large ID passed here would be cut: 70000 would arrive as 4464.
    int32_t FieldIdOfName(int16_t formIndex, const QString& name) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FieldIdOfName ? c.FieldIdOfName(formIndex, name) : below->FieldIdOfName(formIndex, name);
    }
    QString EngineSetting(const QString& name) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.EngineSetting ? c.EngineSetting(name) : below->EngineSetting(name);
    }
    QString FillTemplate(const QString& templ) override
    {
        const TestFormulaHostCalls& c = TestHostTable().Calls();
        return c.FillTemplate ? c.FillTemplate(templ) : below->FillTemplate(templ);
    }
};

// There is one host object, so its address can tell whether it is already in place, and pointers
// to it stay valid until the program ends.
inline ReplaceableFormulaHost& TheTestHost()
{
    static ReplaceableFormulaHost host;
    return host;
}

// The replaceable host put over the host that is in place now, unless it is that host.
inline bool TestHostOverCurrent()
{
    // Only the link to the lower host is made here; the result tells the caller whether the test
    // host must still be put in place.
    FormulaHost& current = Host();
    // Without this check a second call would make the host its own lower host, and a call with an
    // empty entry would recurse without end.
    if (&current == &TheTestHost())
        return false;
    TheTestHost().below = &current;
    return true;
}

// The test host's calls, with the host put in place until the test ends (or a reset).
inline TestFormulaHostCalls& TestHost()
{
    // The link is made before Installed changes, because afterwards Host() would return the test
    // host and the real one could no longer be found. On later calls in the same test nothing is
    // replaced, so entries set one after another add up.
    if (TestHostOverCurrent())
        FormulaHostCalls().Installed = [] { return static_cast<FormulaHost*>(&TheTestHost()); };
    return TestHostTable().Calls();
}

// The test host and these calls become what a reset returns to.
inline void InstallTestHost(const TestFormulaHostCalls& calls)
{
    // Runs first for the same reason as in TestHost. The result is not needed, since the next line
    // sets the host in either case.
    TestHostOverCurrent();
    SetFormulaHost(&TheTestHost());
    // The whole set is taken over: an entry left empty in calls goes to the host below, even if
    // the table had one before.
    TestHostTable().Install(calls);
}

// The formula tables and the test host's calls back to what was installed.
inline void ResetFormulaServices()
{
    ResetFormulaHooks();
    // The table is separate from the formula hooks and needs its own reset. The link to the lower
    // host stays as it was; the next TestHost call renews it if another host is in place by then.
    TestHostTable().Reset();
}
