/*
 * Turns a sort string into an order over a list of record IDs, and writes linked records out as
 * text. The parsed levels first have the title field put in for -2; then each value becomes a key
 * through RecordSortKey, which serves both the program's own sort and, by way of the key maker
 * installed on first use, the storage library. The result is a list of positions into ids that
 * starts as the identity, so an early return still leaves a usable order. GetRelatedRecordsText
 * reads its linked records through such an order.
 */
#include "data/record_sorting.h"
#include "engine/model/element_kinds.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "common/sort_keys.h"
#include "common/sort_tables.h"
#include "data/field_text.h"
#include "data/record_relations.h"
#include "data/template_fill.h"
#include "data/value_prompts.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_sort.h"
#include "engine/records/record_store.h"
#include "engine/database/storage_doors.h"
#include "startup/date_time_text.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. A
// number outside 32 bits gives 0, because casting it would be undefined.
int32_t RoundedLong(const QString& text)
{
    const double v = std::nearbyint(ValD(text));
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : static_cast<int32_t>(v);
}

// One slot more than count is allocated and stays 0, so order is not empty even for an empty list;
// for count 3 it holds 0, 1, 2, 0.
void IdentityOrder(std::vector<int32_t>& order, int32_t count)
{
    order.assign(static_cast<size_t>(std::max(count, 0)) + 1, 0);
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
}

// The record title (-2) sorts as the form's title field, whoever sorts: so the library can
// sort by it, and both give one order.
SortLevels TitleFieldsNamed(SortLevels levels)
{
    const int32_t formIndex = GetFormIndex(levels.FormID);
    for (int k = 0; k < levels.Count && formIndex >= 0; ++k)
        if (levels.Fields[static_cast<size_t>(k)] == -2)
            levels.Fields[static_cast<size_t>(k)] = Model().Forms[formIndex].TitleFieldID;
    return levels;
}

// The library reads the stored values; the keys are what the program's sort makes of them.
// One record holds each value in turn, as a record holding only that field.
void InstallLibraryKeyMaker()
{
    // The key maker is set once and stays, so it may capture nothing of a particular sort: form
    // and field come with each batch.
    if (SortKeyMakerSet())
        return;
    SetSortKeyMaker([](StorageSortKeyBatch& batch) {
        RecordData holder, empty;
        holder.ID = empty.ID = 0;
        holder.FormID = empty.FormID = batch.RecordForm;
        // The field is put into holder before the loop, so that each value afterwards only
        // overwrites entry 0 instead of adding another field.
        PutFieldData(holder, batch.FieldID, QStringLiteral("-"), -1);
        const int16_t kind = RecordSortKind(batch.SortForm, batch.FieldID);
        batch.KeyEnds.reserve(batch.Values.size());
        for (const QByteArrayView value : batch.Values) {
            // An empty stored value is keyed from a record without the field, just as the
            // program's sort meets a record that has no value there.
            RecordData* record = &empty;
            if (!value.isEmpty()) {
                PutFieldData(holder, batch.FieldID, QString::fromUtf8(value), 0);
                record = &holder;
            }
            batch.Keys += RecordSortKey(batch.SortForm, batch.FieldID, kind, *record);
            // Keys are joined without separators, and KeyEnds tells where each one stops: starting
            // from empty Keys, keys of lengths 3 and 5 give the ends 3 and 8.
            batch.KeyEnds.push_back(batch.Keys.size());
        }
    });
}

// The library sorts on stored values; fields it cannot compare leave it to the program.
bool LibrarySort(const SortLevels& levels, int16_t formIndex, std::vector<int32_t>& ids, int32_t count,
                 std::vector<int32_t>& order)
{
    // The description is the form, the number of levels, then field, sort mode and descending flag
    // for each level. Form 12 by field 5, then by field 7 descending, with sort modes m and n,
    // gives "12;2;5;m;0;7;n;1;".
    QString description =
        QString::number(levels.FormID) + QLatin1Char(';') + QString::number(levels.Count) + QLatin1Char(';');
    for (int k = 0; k < levels.Count; ++k) {
        const int32_t field = levels.Fields[static_cast<size_t>(k)];
        // A negative ID is no stored field and a derived type has no stored value to compare, so a
        // single such level hands the whole sort back to the caller.
        if (field < 0 || IsDerivedType(formIndex, field))
            return false;
        description += QString::number(field) + QLatin1Char(';') +
                       QString::number(GetSortMode(formIndex, field)) + QLatin1Char(';') +
                       (levels.Descending[static_cast<size_t>(k)] ? QLatin1Char('1') : QLatin1Char('0')) +
                       QLatin1Char(';');
    }
    InstallLibraryKeyMaker();
    return SortStoredRecords(description, ids, count, order);
}

// Builds one column of keys per level and one row per record, then lets SortRowsMultiKey fill
// order. Each record is loaded once, however many levels there are, and only its keys are kept.
void ProgramSort(const SortLevels& levels, std::vector<int32_t>& ids, int32_t count,
                 std::vector<int32_t>& order, bool showProgress)
{
    // The extra last column holds the record ID. It settles ties between records whose keys are
    // equal on all levels, and its descending flag stays false whatever the other levels ask.
    std::vector<QStringList> keys(static_cast<size_t>(levels.Count) + 1);
    for (auto& column : keys)
        column.reserve(count);
    std::vector<int16_t> kinds(static_cast<size_t>(levels.Count));
    for (int k = 0; k < levels.Count; ++k)
        kinds[static_cast<size_t>(k)] = RecordSortKind(levels.FormID, levels.Fields[static_cast<size_t>(k)]);
    for (int32_t r = 0; r < count; ++r) {
        const int32_t id = ids[static_cast<size_t>(r)];
        RecordData record;
        neLoadZqRec(id, record, false, false);
        for (int k = 0; k < levels.Count; ++k)
            keys[static_cast<size_t>(k)] << RecordSortKey(
                levels.FormID, levels.Fields[static_cast<size_t>(k)], kinds[static_cast<size_t>(k)], record);
        keys[static_cast<size_t>(levels.Count)] << QString::number(id);
        // Loading moves the progress from 0 to 69 at most; record 50 of 100 shows 35. With the
        // 200000 records SortRecs lets through, 70 * r stays near 14 million, well inside 32 bits.
        if (showProgress)
            StartupCalls().ShowProgress(QString::number(70 * r / count), QString(), false);
    }
    std::vector<bool> descending(static_cast<size_t>(levels.Count) + 1, false);
    for (int k = 0; k < levels.Count; ++k)
        descending[static_cast<size_t>(k)] = levels.Descending[static_cast<size_t>(k)];
    SortRowsMultiKey(keys, count, order, levels.Count + 1, descending);
}

}  // namespace

// Unlike SortRecs this has no upper limit on count, never asks the library and shows no progress.
// An unknown form, an empty sort or fewer than two records leave the identity order.
void SortRecsInProgram(std::vector<int32_t>& ids, int32_t count, const QString& sort,
                       std::vector<int32_t>& order)
{
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    IdentityOrder(order, count);
    const SortLevels levels = TitleFieldsNamed(ParseSortString(sort));
    if (FormExists(levels.FormID) && levels.Count > 0 && count >= 2)
        ProgramSort(levels, ids, count, order, false);
}

// The kind depends only on form and field, so ProgramSort and the key maker look it up once and
// pass it to RecordSortKey for each record.
int16_t RecordSortKind(int32_t formID, int32_t fieldID)
{
    const int32_t formIndex = GetFormIndex(formID);
    return formIndex >= 0 ? FieldSortKind(static_cast<int16_t>(formIndex), fieldID) : int16_t(kSortText);
}

QString RecordSortKey(int32_t formID, int32_t fieldID, int16_t kind, RecordData& record)
{
    // A record of another form cannot hold the field, so such records share the key "-". Negative
    // IDs do not belong to one form and are read from the record whatever its form.
    if (record.FormID != formID && fieldID >= 0)
        return QStringLiteral("-");
    // The value form keeps only the numeric part of a text, and gives dates and times as
    // serial numbers the date and time keys cannot read: only numbers sort by it. Texts,
    // dates and times sort by their unformatted text.
    const bool number = kind == kSortNumber;
    const QString text = GetFieldText(record, fieldID, number, !number, QString());
    // A date typed in another form than the stored one sorts by the date it names, read as
    // the program reads typed dates (in the order of the date format in use).
    const bool storedForm =
        text.size() >= 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-');
    // "2024-03-05" has its hyphens at positions 4 and 7 and goes straight to MakeSortKey, while
    // "5.3.2024" is first rewritten by NormalizeDateText. A plain number is not taken for a typed
    // date, and a text that cannot be read as a date is keyed as it stands.
    if (kind == kSortDate && !storedForm && !text.isEmpty()) {
        QString stored;
        if (!IsNumberText(text, false) && NormalizeDateText(text, stored))
            return MakeSortKey(stored, kind);
    }
    return MakeSortKey(text, kind);
}

void SortRecs(std::vector<int32_t>& ids, int32_t count, const QString& sort, std::vector<int32_t>& order,
              bool& showProgress)
{
    // A count beyond the vector is cut to its size, since the sorts index ids by it without
    // further checks.
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    IdentityOrder(order, count);
    const SortLevels levels = TitleFieldsNamed(ParseSortString(sort));
    if (!FormExists(levels.FormID) || levels.Count == 0 || count > kMaxSortedRecords || count < 2)
        return;
    const auto formIndex = static_cast<int16_t>(GetFormIndex(levels.FormID));
    // Ten records are sorted by the program; eleven go to the library first. When the library
    // declines, the program's sort still runs, so callers need not know which of the two did the
    // work.
    if (count > kProgramSortLimit && LibrarySort(levels, formIndex, ids, count, order))
        return;
    ProgramSort(levels, ids, count, order, showProgress);
}

QString GetRelatedRecordsText(RecordData& record, int32_t relatedFormID, const QString& tableOptions,
                              bool plainList, int32_t fieldID, int32_t relationNumber, bool valueForm)
{
    const int32_t formIndex = GetFormIndex(relatedFormID);
    // Title field -1 is resolved before anything is loaded; an unknown form gives field 0.
    if (fieldID == -1)
        fieldID = formIndex >= 0 ? Model().Forms[formIndex].TitleFieldID : 0;
    int32_t count = 0;
    std::vector<int32_t> ids;
    std::vector<int32_t> order;
    GetLinkedRecIdsSorted(record, relatedFormID, count, ids, GetPar(tableOptions, QStringLiteral("ts_sort")),
                          order, relationNumber);
    // The rest relies on at least one record: the row limits are clamped to 0 .. count - 1, which
    // is not a valid range for count 0.
    if (count < 1)
        return QString();

    // The loaded records are kept in sorted order, because the table below reads them again by
    // row.
    std::vector<RecordData> linked(static_cast<size_t>(count));
    QString text;
    QSet<QString> items;
    // Values A, B, A give "A, B". Only the joined text drops repeated and empty items; the table
    // still has a row for each linked record.
    for (int32_t i = 0; i < count; ++i) {
        RecordData& r = linked[static_cast<size_t>(i)];
        neLoadZqRec(ids[static_cast<size_t>(order[static_cast<size_t>(i)])], r, false, false);
        const QString item = GetFieldText(r, fieldID, valueForm, false, QString());
        // A text is left out only when it is already a whole item of the list.
        if (item.isEmpty() || items.contains(item))
            continue;
        items.insert(item);
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += item;
    }
    const int32_t columns = GetParLong(tableOptions, QStringLiteral("ts_col_n"));
    if (plainList || columns <= 0)
        return text;

    int32_t first = 0;
    int32_t last = count - 1;
    // The row limits count from 0 and may be templates filled from the parent record. With 5
    // linked records, limits 3 and 9 become 3 and 4, which gives two rows; a last row before the
    // first is raised to it.
    if (GetParLong(tableOptions, QStringLiteral("ts_recint")) == 1) {
        first = RoundedLong(
            FillTemplateText(GetPar(tableOptions, QStringLiteral("ts_recint0")), record, nullptr, false));
        last = RoundedLong(
            FillTemplateText(GetPar(tableOptions, QStringLiteral("ts_recint1")), record, nullptr, false));
        first = std::clamp(first, 0, count - 1);
        last = std::clamp(last, first, count - 1);
    }
    const QChar sep(8);
    // The table follows the joined text, with character 8 before each part: the mark, the row
    // count, the column count, then column by column its width and its cells. Two columns of three
    // rows add 2 * (1 + 3) = 8 parts after the counts.
    text += sep + QStringLiteral("table_data") + sep + QString::number(last - first + 1) + sep +
            QString::number(columns);
    for (int32_t c = 0; c < columns; ++c) {
        const int32_t field = GetParLong(tableOptions, QStringLiteral("ts_col_id") + QString::number(c));
        // The width is stored under the field ID, not the column number, so two columns of the
        // same field share one width.
        const QString width = GetPar(tableOptions, QStringLiteral("ts_col_width") + QString::number(field));
        text += sep + QString::number(ValD(width, false));
        const bool image = formIndex >= 0 && field > 0 &&
                           GetElementDef(field, Model().Forms[formIndex]).Kind == kElementImage &&
                           GetElementIndex(field, Model().Forms[formIndex]) >= 0;
        for (int32_t row = first; row <= last; ++row) {
            RecordData& r = linked[static_cast<size_t>(row)];
            text += sep;
            // Column -1 is the row number counted from 1 over all linked records, so a table
            // starting at row 3 begins with 4.
            if (field == -1)
                text += QString::number(row + 1);
            else if (image)
                text += QStringLiteral("{IMAGE}") + EncodeText(zqGetData(r, field));
            else
                text += GetFieldText(r, field, valueForm, false, QString());
        }
    }
    return text;
}
