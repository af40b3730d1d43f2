/*
 * Fills list boxes and combos with forms, fields, record sources and numbers, and cleans up what
 * is typed into number boxes. Entries other than plain numbers carry an ID or source code as item
 * data, which SelectByItemData searches. The templates do the work once for both control classes,
 * and the public overloads only pass their arguments on. The choice of record sources also depends
 * on facts about the main window, fetched through a callback that has to be installed first.
 */
#include "windows/common/list_fillers.h"

#include "actions/param_values.h"
#include "actions/record_sources.h"
#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/sort_keys.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "formula/value_format.h"
#include "platform/ui/controls.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "startup/text_table.h"

namespace {

std::function<RecordListFacts()>& Facts()
{
    static std::function<RecordListFacts()> facts;
    return facts;
}
void ResetListFillers()
{
    // Until a callback is installed again, FillRecordSources works with default facts.
    Facts() = nullptr;
}

bool IsDigit(QChar c)
{
    // Compared by range because QChar::isDigit also accepts the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An empty text becomes 0, and "0-" the negative zero typed so far; true when applied.
bool ApplyEmptyTextRule(ui::TextBox& box)
{
    if (box.Text().isEmpty()) {
        box.SetText(QStringLiteral("0"));
        // The caret goes behind the new text, so that typing continues at its end.
        box.SetSelStart(1);
        return true;
    }
    // This arises when a minus is typed behind the 0 that an emptied box was given.
    if (box.Text() == QLatin1String("0-")) {
        box.SetText(QStringLiteral("-0"));
        box.SetSelStart(2);
        return true;
    }
    return false;
}

QString NumberText(double v)
{
    return vb::CStr(v);
}

// The entries put in at once, instead of what the list holds or beside the entries it keeps
// (in front of them or after them), the one at `selected` chosen.
template <class List>
void PutEntries(List& list, const QStringList& names, const QList<int>& ids, int selected, bool keepEntries,
                bool inFront)
{
    // A selection of -1 means that no new entry is to be chosen; on the path that keeps entries
    // the list's selection is then not set here.
    if (!keepEntries) {
        list.SetItems(names, ids, selected);
        return;
    }
    // Read before the entries go in, as the count grows with them. With 3 entries kept in front,
    // new entry 1 is chosen at index 4.
    const int first = inFront ? 0 : list.ListCount();
    list.AddItems(names, ids, inFront ? 0 : -1);
    if (selected >= 0)
        list.SetListIndex(first + selected);
}

template <class List>
void FillForms(List& list, int32_t selectedFormID, bool keepEntries)
{
    const ModelState& m = Model();
    QStringList names;
    QList<int> ids;
    int selected = -1;
    for (int i = 0; i < m.DatabaseNow.FormCount; ++i) {
        const FormDef& f = m.Forms[i];
        if (f.Hidden != 0)
            continue;
        // The position counts the names taken so far and not i, because hidden forms are skipped:
        // with a hidden form, A and B, form B is at 1.
        if (f.ID == selectedFormID)
            selected = int(names.size());
        names << f.Name;
        ids << f.ID;
    }
    PutEntries(list, names, ids, selected, keepEntries, false);
}

template <class List>
void FillElements(List& list, int32_t formID, bool dataFieldsOnly, bool keepEntries,
                  int32_t selectedElementID, bool numericOnly, bool skipSystemFields)
{
    const int32_t formIndex = GetFormIndex(formID);
    // An unknown form leaves kept entries alone but empties a list that was to be filled anew.
    if (formIndex < 0) {
        if (!keepEntries)
            list.Clear();
        return;
    }
    const FormDef& form = Model().Forms[formIndex];
    // Put in at once, and what the list holds already kept: a form of hundreds of fields
    // fills several lists of a dialog each time it opens.
    QStringList names;
    QList<int> ids;
    names.reserve(qsizetype(form.Elements.size()));
    ids.reserve(qsizetype(form.Elements.size()));
    int selected = -1;
    for (const ElementDef& e : form.Elements) {
        if (skipSystemFields && e.IsSystem)
            continue;
        if (dataFieldsOnly && !FieldKeepsValue(e, false))
            continue;
        // Formula fields pass as numeric beside number fields.
        if (numericOnly) {
            const int16_t type = GetFieldDataType(form, e.ID, false);
            if (type != kTypeNumber && type != kTypeFormula)
                continue;
        }
        // Reached only by elements that passed the filters, so a chosen element that was filtered
        // out leaves nothing selected.
        if (e.ID == selectedElementID)
            selected = int(names.size());
        names << e.Name;
        ids << e.ID;
    }
    // Fields go in front of the kept entries, whereas FillForms puts its forms behind them.
    PutEntries(list, names, ids, selected, keepEntries, true);
}

}  // namespace

void FillFormCombo(ui::ComboBox& combo, const std::vector<RecordData>& records, int32_t count)
{
    QStringList names;
    QList<int> ids;
    // This two-argument call is another overload, which supplies the pairs of name and ID; it is
    // no recursion.
    for (const auto& [name, id] : FillFormCombo(records, count)) {
        names << name;
        ids << id;
    }
    combo.SetItems(names, ids);
}

namespace {

template <class List>
void AddSource(List& list, int16_t code, const QString& text)
{
    list.AddItem(text);
    // NewIndex tells where the entry landed, which in a sorted list need not be the end.
    list.SetItemData(list.NewIndex(), code);
}

QString SourceText(int16_t code)
{
    return GetText(3990, code);
}

// The one entry a stored source of the caller's own gives; false for the standard list.
template <class List>
bool AddPayloadSource(List& list, const QString& payload)
{
    if (payload.startsWith(QLatin1String("F "))) {
        // The code is put back in front of the payload, as DescribeParamValue is given the whole
        // stored value and not the payload alone.
        AddSource(list, kSourceFolder,
                  DescribeParamValue(DT_RECORD_SOURCE, QString::number(kSourceFolder) + u' ' + payload));
        return true;
    }
    if (payload.startsWith(QLatin1String("Q "))) {
        AddSource(list, kSourceQuery,
                  DescribeParamValue(DT_RECORD_SOURCE, QString::number(kSourceQuery) + u' ' + payload));
        return true;
    }
    if (payload.contains(QLatin1String("REL_FIELD"))) {
        // A number that CheckedInt32 refuses becomes 0, here and for the field, and the check
        // below then decides.
        const int32_t formID =
            CheckedInt32(ValD(FormatByFormatString(payload, QStringLiteral("text FROMREL_FORM;UPTO ;"))))
                .value_or(0);
        const int32_t fieldID =
            CheckedInt32(ValD(FormatByFormatString(payload, QStringLiteral("text FROMREL_FIELD;UPTO ;"))))
                .value_or(0);
        // Must stay ahead of the entry, which indexes Forms with the result of GetFormIndex
        // directly. On false the caller goes on to the standard list.
        if (!FormHasField(formID, fieldID))
            return false;
        AddSource(list, kSourceRelated,
                  Model().Forms[GetFormIndex(formID)].Name + QStringLiteral(": ") +
                      GetElementName(fieldID, formID));
        return true;
    }
    if (payload.startsWith(QLatin1String("- "))) {
        // The first two characters are the mark: "- total" is shown with [$total] at its end.
        AddSource(list, kSourceVariable,
                  SourceText(kSourceVariable) + QStringLiteral(": [$") + payload.mid(2) + u']');
        return true;
    }
    return false;
}

template <class List>
void FillRecordSources(List& list, int32_t currentRecordID, const QString& payload,
                       const QString& currentChoice)
{
    // Only the first character of the choice is read as its code. With it the current record, the
    // selected rows, the folder and the last results stay on offer even when their own condition
    // fails, so a stored choice can still be shown.
    const int16_t code = static_cast<int16_t>(ClampedInt32(ValD(SafeLeft(currentChoice, 1))));
    list.Clear();
    // A recognised payload makes a list of exactly one entry; any other payload falls through to
    // the standard sources.
    if (!payload.isEmpty() && AddPayloadSource(list, payload))
        return;
    // The second pair of parentheses calls the stored callback, so the facts are fetched anew at
    // each filling.
    const RecordListFacts facts = Facts() ? Facts()() : RecordListFacts{};
    const RootData& root = Model().RootNow;
    if (currentRecordID > 0 || code == kSourceCurrentRecord)
        AddSource(list, kSourceCurrentRecord, SourceText(kSourceCurrentRecord));
    if ((facts.MainGridKnown || code == kSourceSelectedRows) &&
        (facts.SelectedGridRows > 0 || code == kSourceSelectedRows))
        AddSource(list, kSourceSelectedRows, SourceText(kSourceSelectedRows));
    if (root.RecordCount > 0 || code == kSourceFolderNow)
        AddSource(list, kSourceFolderNow, SourceText(kSourceFolderNow) + u' ' + root.Name);
    // The list that took the last results must both hold rows and be visible; any other value of
    // LastResultsList means no results are shown.
    const bool resultsShown =
        (facts.LastResultsList == kSourceReportList && facts.ReportListRows > 0 && facts.ReportListVisible) ||
        (facts.LastResultsList == kSourceSecondList && facts.MReportListRows > 0 && facts.MReportListVisible);
    if (resultsShown || code == kSourceLastResults) {
        AddSource(list, kSourceLastResults, SourceText(kSourceLastResults));
        // Beside the results, the other list is offered when it holds records.
        if ((facts.LastResultsList != kSourceReportList && facts.ReportListRows > 0) ||
            code == kSourceReportList)
            AddSource(list, kSourceReportList, SourceText(kSourceReportList));
        if ((facts.LastResultsList != kSourceSecondList && facts.MReportListRows > 0) ||
            code == kSourceSecondList)
            AddSource(list, kSourceSecondList, SourceText(kSourceSecondList));
    } else {
        // With no results shown, a list must be visible as well as filled to be offered, which the
        // branch above does not ask of the other list.
        if (facts.MReportListRows > 0 && facts.MReportListVisible)
            AddSource(list, kSourceSecondList, SourceText(kSourceSecondList));
        if (facts.ReportListRows > 0 && facts.ReportListVisible)
            AddSource(list, kSourceReportList, SourceText(kSourceReportList));
    }
    // The list is never left empty, so a caller has an entry to choose.
    if (list.ListCount() == 0)
        AddSource(list, kSourceCurrentRecord, SourceText(kSourceCurrentRecord));
}

template <class List>
bool SelectByData(List& list, int32_t value)
{
    // The first match wins; without one the selection stays as it was.
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.ItemData(i) == value) {
            list.SetListIndex(i);
            return true;
        }
    return false;
}

}  // namespace

void FilterNumberKey(ui::TextBox& box, bool integerOnly, double minimum, double maximum)
{
    {
        // Covers the rewriting of the box up to the closing brace, but not the last call of the
        // empty-text rule.
        InternalChangeScope quiet;
        if (ApplyEmptyTextRule(box))
            return;
        const QString t = box.Text();
        int caret = box.SelStart();
        bool negative = false;
        int minusCount = 0;
        QString kept;
        for (QChar c : t) {
            if (c == QLatin1Char('-')) {
                // A minus counts wherever it stands and each further one turns the sign again:
                // "5-" becomes "-5", and "-5-" becomes "5".
                negative = !negative;
                ++minusCount;
            } else {
                // Whatever is neither digit nor minus turns into a point, so "1,5" reads as "1.5";
                // surplus points are dropped further down.
                kept += IsDigit(c) ? c : QLatin1Char('.');
            }
        }
        const QString s = (negative ? QStringLiteral("-") : QString()) + kept;
        bool changed = false;
        if (minusCount > 1) {
            changed = true;
            // Both minus signs have gone. For "-5-" with the caret at 3 this gives 2, and the step
            // back at the end gives 1, right behind the 5.
            if (!negative)
                --caret;
        }
        QString r;
        bool pointSeen = false;
        for (int i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            const bool point = c == QLatin1Char('.');
            // Drops each point after the first, or every point in an integer box: "1.2.3" becomes
            // "1.23".
            if (!IsDigit(c) && !(c == QLatin1Char('-') && i == 0) && point && (pointSeen || integerOnly)) {
                changed = true;
            } else if (c == QLatin1Char('0') && r.isEmpty() && s.size() > 1 &&
                       (i + 1 >= s.size() || s[i + 1] != QLatin1Char('.'))) {
                // Leading zeros go; "0.5" keeps its zero.
                changed = true;
            } else {
                // A zero behind a minus also comes here, since r is no longer empty; "-0"
                // therefore stays while a negative number is being typed.
                r += c;
            }
            if (point)
                pointSeen = true;
        }
        const double value = ValD(r);
        // Caps the size before the caller's range is applied; the range checks below read r again
        // and so see the capped text.
        if (value > 1E50) {
            r = QString(50, QLatin1Char('9'));
            changed = true;
        } else if (value < -1E50) {
            r = NumberText(-1E50);
            changed = true;
        }
        // The range applies to unfinished input too: with a minimum of 10, a box holding "5" turns
        // to "10" at once.
        if (ValD(r) > maximum) {
            r = NumberText(maximum);
            changed = true;
        } else if (ValD(r) < minimum) {
            r = NumberText(minimum);
            changed = true;
        }
        // Text that needs no change is not written back, which leaves the caret and the selection
        // alone.
        if (box.Text() != r) {
            box.SetText(r);
            // One step back makes up for a dropped character: "12.3." with the caret at 5 becomes
            // "12.3" with the caret at 4.
            box.SetSelStart(static_cast<int>(LimitValue(changed ? caret - 1 : caret, 0, 32767)));
            box.SetSelLength(0);
        }
    }
    // Needed again because the filter can empty the box: "00" loses both zeros as leading ones,
    // and where the range allows 0 this puts a single "0" back.
    ApplyEmptyTextRule(box);
}

void FillFormList(ui::ListBox& list, int32_t selectedFormID, bool keepEntries)
{
    FillForms(list, selectedFormID, keepEntries);
}
void FillFormList(ui::ComboBox& list, int32_t selectedFormID, bool keepEntries)
{
    FillForms(list, selectedFormID, keepEntries);
}

void FillElementList(ui::ListBox& list, int32_t formID, bool dataFieldsOnly, bool keepEntries,
                     int32_t selectedElementID, bool numericOnly, bool skipSystemFields)
{
    FillElements(list, formID, dataFieldsOnly, keepEntries, selectedElementID, numericOnly, skipSystemFields);
}
void FillElementList(ui::ComboBox& list, int32_t formID, bool dataFieldsOnly, bool keepEntries,
                     int32_t selectedElementID, bool numericOnly, bool skipSystemFields)
{
    FillElements(list, formID, dataFieldsOnly, keepEntries, selectedElementID, numericOnly, skipSystemFields);
}

void SetRecordListFacts(std::function<RecordListFacts()> facts)
{
    // Replaces an earlier callback; it runs during later fillings, so whatever it captures must
    // live until it is replaced or reset.
    Facts() = std::move(facts);
}

void FillRecordSourceList(ui::ListBox& list, int32_t currentRecordID, const QString& payload,
                          const QString& currentChoice)
{
    FillRecordSources(list, currentRecordID, payload, currentChoice);
}
void FillRecordSourceList(ui::ComboBox& list, int32_t currentRecordID, const QString& payload,
                          const QString& currentChoice)
{
    FillRecordSources(list, currentRecordID, payload, currentChoice);
}

bool SelectByItemData(ui::ListBox& list, int32_t value)
{
    return SelectByData(list, value);
}
bool SelectByItemData(ui::ComboBox& list, int32_t value)
{
    return SelectByData(list, value);
}

void FillNumberCombo(ui::ComboBox& combo, int32_t first, int32_t last, int32_t step, const QString& suffix)
{
    combo.Clear();
    // A step of 0 would never reach the end, so the combo just stays empty.
    if (step == 0)
        return;
    // The sign of the step chooses the end test: from 10 to 4 by -3 gives 10, 7 and 4.
    for (int32_t i = first; step > 0 ? i <= last : i >= last; i += step)
        combo.AddItem(QString::number(i) + suffix);
}

void SelectComboNumber(ui::ComboBox& combo, int32_t value)
{
    // Compares the number read from the text, since FillNumberCombo stores no item data; without a
    // match the selection stays.
    for (int i = 0; i < combo.ListCount(); ++i)
        if (ValD(combo.List(i)) == value) {
            combo.SetListIndex(i);
            return;
        }
}

ZYM_REGISTER_RESET(kResetWindows, ResetListFillers)
