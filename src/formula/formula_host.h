#pragma once
// The formula language's host: what it asks of the records of the open database (records,
// folders, queries, forms, value formats). Records are the host's own: the language only hands
// their pointers back. data/ installs the host at start; until then every call reports that it
// is not available and answers empty.
//
// Apart from the host: what the language asks of higher folders (a script variable, the
// running report and text output, the main window's calculation-error indicator) goes through
// the FormulaHooks table, which those folders install; the program's messages, events,
// progress line, generator and clock are FormulaSeamHooks, which default to the real calls
// and which tests replace.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct RecordData;
struct ActionContext;

// The system fields that formulas name themselves, numbered as the host's table of system
// fields numbers them (engine/record_fields.h holds that the two agree).
inline constexpr int32_t kFormulaFieldTitle = -2;  // a dependency on it is one on the whole record
inline constexpr int32_t kFormulaFieldRecordId = -7;

class FormulaHost {
public:
    virtual ~FormulaHost() = default;
    // The formula's own record.
    virtual int32_t RecordId(const RecordData* record) = 0;
    virtual int32_t RecordFormId(const RecordData* record) = 0;
    virtual int32_t RecordFolderId(const RecordData* record) = 0;
    // Display text of a field (or negative system field) of the record.
    virtual QString FieldText(const RecordData* record, int32_t fieldId, bool forCalc) = 0;
    // The field's text for a calculation read as a number. A host that holds the text reads
    // it in place; by default it is asked for with FieldText and read.
    virtual double FieldValue(const RecordData* record, int32_t fieldId);
    // Other records by ID: visible to the current user; loaded (null when it cannot be).
    virtual bool RecordAvailable(int32_t recordId) = 0;
    virtual std::shared_ptr<RecordData> LoadRecord(int32_t recordId) = 0;
    // The record IDs of a folder (false when the ID is no folder), of a query run with two
    // parameter values (false when there is no such query), and of the records linked to the
    // record through a relation field (false when the field is none; relatedForm is set).
    virtual bool FolderRecordIds(int32_t folderId, std::vector<int32_t>& ids) = 0;
    virtual bool QueryRecordIds(int32_t queryId, double p1, double p2, const ActionContext* context,
                                std::vector<int32_t>& ids) = 0;
    virtual bool LinkedRecordIds(const RecordData* record, int32_t linkFieldId, std::vector<int32_t>& ids,
                                 int32_t& relatedForm) = 0;
    // Asks the user for a number; cancelled is set when the user cancelled.
    virtual QString InputNumber(const QString& prompt, const QString& proposed, bool& cancelled) = 0;
    // Dependency notes while the views track them.
    virtual void NoteCalcDependency(const RecordData* record, int32_t readFieldId, int32_t calcFieldId) = 0;
    virtual void NoteDataDependency(int32_t recordId, int32_t fieldId) = 0;
    // For calculated fields: the form index of a form ID, and the names in the message about a
    // field that depends on itself.
    virtual int16_t FormIndex(int32_t formId) = 0;
    virtual QString FolderName(const RecordData* record) = 0;
    // 0-based in its folder.
    virtual int32_t RecordPosition(const RecordData* record) = 0;
    virtual QString FormName(int32_t formId) = 0;
    virtual QString FieldName(int32_t formId, int32_t fieldId) = 0;
    // Value formats: a text as "YYYY-MM-DD" / "hh:mm:ss" (empty when it is none), the field
    // ID of a field or system field name of a form, and the product settings.
    virtual QString NormalizeDate(const QString& text) = 0;
    virtual QString NormalizeTime(const QString& text) = 0;
    virtual int32_t FieldIdOfName(int16_t formIndex, const QString& name) = 0;
    virtual QString EngineSetting(const QString& name) = 0;
    // A number layout's "[$" placeholders filled for the current record.
    virtual QString FillTemplate(const QString& templ) = 0;
};

// The installed host.
FormulaHost& Host();
// data/ installs its host at start; null goes back to the host that answers nothing.
void SetFormulaHost(FormulaHost* host);
// Where the host is kept: a hook table, so that the check sees that the program installs it
// and a test that puts a host of its own in place for a while is undone as its other
// replacements are.
struct FormulaHostHooks {
    std::function<FormulaHost*()> Installed;
};
FormulaHostHooks& FormulaHostCalls();

// What the language asks of the folders above the records.
struct FormulaHooks {
    // A script variable or system value; the name is a digest when byDigest is set (actions/).
    std::function<QString(const ActionContext*, const QString& name, bool byDigest, bool option2)>
        SystemValue;
    // The running report: its record IDs, its "formid" form, the current group's first and
    // last list index (reports/). The running text output: its record IDs and form.
    std::function<void(std::vector<int32_t>& ids, int32_t& formId, int32_t& groupFirst, int32_t& groupLast)>
        ReportRun;
    std::function<void(std::vector<int32_t>& ids, int32_t& formId)> OutputRun;
    // The main window's calculation-error indicator.
    std::function<void(bool visible, const QString& message)> ErrorIndicator;
};
FormulaHooks& FormulaCalls();
void InstallFormulaHooks(const FormulaHooks& calls);

// The program's own services, real by default; tests replace them.
struct FormulaSeamHooks {
    std::function<void(const QString& text, int style)> ShowMessage;
    std::function<void(const QString& text, const QString& kind)> ReportEvent;
    std::function<void(const QString& percentage, const QString& text)> ShowProgress;
    std::function<double()> Random;   // the program's generator, 0 <= r < 1
    std::function<double()> Seconds;  // a running clock for the progress line
};
FormulaSeamHooks& FormulaSeams();

// The tables back to what was installed, the host too.
void ResetFormulaHooks();
