#pragma once
// The formula language's host: what it asks of the rest of the program (records, folders,
// queries, the running report and text output, script variables, the user and the clock).
// Records are the host's own: the language only hands their pointers back. Until the host
// is installed (data/formula_host.h), the entries that need it report that they are not
// available and answer empty. Tests replace entries with small fixtures and call
// ResetFormulaServices afterwards, which brings back the installed host.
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

struct FormulaServices {
    // The formula's own record.
    std::function<int32_t(const RecordData*)> RecordId;
    std::function<int32_t(const RecordData*)> RecordFormId;
    std::function<int32_t(const RecordData*)> RecordFolderId;
    // Display text of a field (or negative system field) of the record.
    std::function<QString(const RecordData*, int32_t fieldId, bool forCalc)> FieldText;

    // Other records by ID: visible to the current user; loaded (null when it cannot be).
    std::function<bool(int32_t recordId)> RecordAvailable;
    std::function<std::shared_ptr<RecordData>(int32_t recordId)> LoadRecord;

    // The record IDs of a folder (false when the ID is no folder), of a query run with two
    // parameter values (false when there is no such query), and of the records linked to the
    // record through a relation field (false when the field is none; relatedForm is set).
    std::function<bool(int32_t folderId, std::vector<int32_t>& ids)> FolderRecordIds;
    std::function<bool(int32_t queryId, double p1, double p2, const ActionContext*,
                       std::vector<int32_t>& ids)>
        QueryRecordIds;
    std::function<bool(const RecordData*, int32_t linkFieldId, std::vector<int32_t>& ids,
                       int32_t& relatedForm)>
        LinkedRecordIds;

    // The running report: its record IDs, its "formid" form, the current group's first and
    // last list index. The running text output: its record IDs and form.
    std::function<void(std::vector<int32_t>& ids, int32_t& formId, int32_t& groupFirst, int32_t& groupLast)>
        ReportRun;
    std::function<void(std::vector<int32_t>& ids, int32_t& formId)> OutputRun;

    // A script variable or system value; the name is a digest when byDigest is set.
    std::function<QString(const ActionContext*, const QString& name, bool byDigest, bool option2)>
        SystemValue;
    // Asks the user for a number; cancelled is set when the user cancelled.
    std::function<QString(const QString& prompt, const QString& proposed, bool& cancelled)> InputNumber;

    // Dependency notes while the views track them.
    std::function<void(const RecordData*, int32_t readFieldId, int32_t calcFieldId)> NoteCalcDependency;
    std::function<void(int32_t recordId, int32_t fieldId)> NoteDataDependency;

    // For calculated fields: the form index of a form ID, the names in the message about a
    // field that depends on itself, and the main window's calculation-error indicator.
    std::function<int16_t(int32_t formId)> FormIndex;
    std::function<QString(const RecordData*)> FolderName;
    std::function<int32_t(const RecordData*)> RecordPosition;  // 0-based in its folder
    std::function<QString(int32_t formId)> FormName;
    std::function<QString(int32_t formId, int32_t fieldId)> FieldName;
    std::function<void(bool visible, const QString& message)> ErrorIndicator;

    // Value formats: a text as "YYYY-MM-DD" / "hh:mm:ss" (empty when it is none), the field
    // ID of a field or system field name of a form, and the product settings.
    std::function<QString(const QString&)> NormalizeDate;
    std::function<QString(const QString&)> NormalizeTime;
    std::function<int32_t(int16_t formIndex, const QString& name)> FieldIdOfName;
    std::function<QString(const QString& name)> EngineSetting;
    // A number layout's "[$" placeholders filled for the current record.
    std::function<QString(const QString& templ)> FillTemplate;

    std::function<void(const QString& text, int style)> ShowMessage;
    std::function<void(const QString& text, const QString& kind)> ReportEvent;
    std::function<void(const QString& percentage, const QString& text)> ShowProgress;
    std::function<double()> Random;   // the program's generator, 0 <= r < 1
    std::function<double()> Seconds;  // a running clock for the progress line
};

FormulaServices& Services();
// The host's entries become the ones a reset returns to.
void InstallFormulaServices(const FormulaServices& host);
void ResetFormulaServices();
