/*
 * Cuts the find text into words and joins, tests them against one text at a time, and reports the
 * passages found or replaces the word in a record's fields. CutFindText has to fill the FindState
 * first, because MatchConditions reads its words and joins and looks up each word through
 * FindWordFrom. SearchRecord calls MatchConditions again and again on a field's text, and the
 * start position passed by reference carries the progress from one call to the next.
 * ReplaceInRecord runs SearchRecord in replace mode, then the checks, the save and the update of
 * the cached copy. The checks are called through a hook table, so they can be swapped and reset.
 */
#include "data/find_search.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_checks.h"
#include "data/field_text.h"
#include "data/record_operations.h"
#include "engine/model/element_kinds.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "platform/draw/rtf_document.h"
#include "platform/vb/module_reset.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

ReplaceChecks RealChecks()
{
    ReplaceChecks c;
    c.FieldOnChange = [](RecordData& record, int32_t fieldID) { FieldOnChange(record, fieldID); };
    c.CheckRecordBeforeSave = [](RecordData& record) { return CheckRecordBeforeSave(record); };
    return c;
}

// The static inside the function is built at the first call, so start-up code can use the table
// whatever order the files are initialised in.
HookTable<ReplaceChecks>& Table()
{
    static HookTable<ReplaceChecks> table(
        "ReplaceChecks", RealChecks(),
        {ZYM_HOOK_SEAM(ReplaceChecks, FieldOnChange), ZYM_HOOK_SEAM(ReplaceChecks, CheckRecordBeforeSave)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

ReplaceChecks& Checks()
{
    return Table().Calls();
}

// 1-based cut that never runs past either end.
QString MidFrom(const QString& text, int32_t start, int32_t length)
{
    if (start < 1 || length <= 0 || start > text.size())
        return QString();
    // mid counts from 0 and stops at the end of the text by itself: "abc" with start 2 and length
    // 20 gives "bc".
    return text.mid(start - 1, length);
}

bool IsLetter(QChar c)
{
    // A character counts as a letter when its two cases differ. Digits, the underscore and letters
    // of scripts without case are therefore word borders: with WholeWord set, "cat" is found in
    // "cat2" but not in "cats".
    return c.toLower() != c.toUpper();
}

// A replaced text is stored only when it still is a value of the field's type.
bool IsValidValueOfType(int16_t type, const QString& typed, const QString& converted)
{
    const QString trimmed = typed.trimmed();
    switch (type) {
    case kTypeText:
        return true;
    case kTypeDate:
    case kTypeTime:
        // Emptying a date or time is allowed. When text was typed, an empty converted value is
        // taken to mean that the conversion could not read it.
        return trimmed.isEmpty() || !converted.isEmpty();
    case kTypeNumber:
        return trimmed.isEmpty() || (IsNumberText(trimmed, false) && IsValidNumberText(trimmed));
    default:
        return false;
    }
}

// A rich-text value holds its shown text, character 8 and the rich text. The replacement is
// made in the rich text too, so that its formatting stays; true when anything was replaced.
// A rich part that cannot be read is kept as it is beside the replaced shown text.
bool ReplaceInRichValue(const FindState& state, QString& value)
{
    const qsizetype mark = value.indexOf(QChar(8));
    // A value without character 8, or with no shown text before it, is left alone.
    if (mark < 1)
        return false;
    // This is a view into value, not a copy, so it must not be read any more once value has been
    // assigned below.
    const QStringView rich = QStringView(value).mid(mark + 1);
    QTextDocument doc;
    if (!draw::ReadRichPart(rich, doc)) {
        QString text = value.left(mark);
        int32_t start = 1;
        bool replaced = false;
        // Each call changes text and moves start past the insertion, so the empty loop ends when
        // the conditions no longer hold in the rest.
        while (!MatchConditions(state, text, start, true).isEmpty())
            replaced = true;
        // mid(mark) begins with character 8 itself, so the separator stays between the new shown
        // text and the old rich part.
        if (replaced)
            value = text + value.mid(mark);
        return replaced;
    }
    QString text = doc.toPlainText();
    int32_t start = 1;
    bool replaced = false;
    for (;;) {
        const qsizetype before = text.size();
        if (MatchConditions(state, text, start, true).isEmpty())
            break;
        // The same cut in the document: it keeps the format of the text it replaces.
        const qsizetype inserted = state.ReplacementText.size();
        // MatchConditions does not return the place it cut, so it is worked out from what changed.
        // Replacing "red" by "blue" in "red car" takes the length from 7 to 8 and sets start to 5:
        // at is 5 - 1 - 4 = 0 and removed is 7 - 8 + 4 = 3. Text and document must get the same
        // cut in each round, or the next position would miss its place in the document.
        const qsizetype at = start - 1 - inserted;
        const qsizetype removed = before - text.size() + inserted;
        QTextCursor cursor(&doc);
        cursor.setPosition(static_cast<int>(at));
        cursor.setPosition(static_cast<int>(at + removed), QTextCursor::KeepAnchor);
        cursor.insertText(state.ReplacementText);
        replaced = true;
    }
    if (!replaced)
        return false;
    // The shown part is taken from the changed document, so both halves of the value agree;
    // toPlainText ends lines with a line feed alone, while the stored text uses CR LF.
    QString shown = doc.toPlainText();
    shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    value = shown + QChar(8) + draw::WriteRTF(doc);
    return true;
}

}  // namespace

ReplaceChecks& ReplaceRecordChecks()
{
    return Checks();
}
void ResetReplaceChecks()
{
    Table().Reset();
}
ZYM_REGISTER_RESET(kResetData, ResetReplaceChecks)

void CutFindText(FindState& state, const QString& findText)
{
    state.ConditionWords.clear();
    state.ConditionJoins.clear();
    QString pending = findText;
    bool cut = false;
    while (static_cast<int>(state.ConditionWords.size()) < kMaxFindConditions - 1) {
        // The joins are looked for in an upper-case copy, but the words are cut from pending, so
        // they keep the case that MatchCase compares.
        const QString upper = pending.toUpper();
        const qsizetype pAnd = upper.indexOf(QLatin1String(" AND "));
        const qsizetype pOr = upper.indexOf(QLatin1String(" OR "));
        if (pAnd < 0 && pOr < 0)
            break;
        // The join that stands first is cut first: "red OR blue AND green" gives the words red,
        // blue, green and the joins false, true, false. The 5 and 4 below are the lengths of " AND
        // " and " OR " with their blanks.
        const bool isAnd = pAnd >= 0 && (pOr < 0 || pAnd < pOr);
        const qsizetype p = isAnd ? pAnd : pOr;
        state.ConditionWords.push_back(pending.left(p).trimmed());
        state.ConditionJoins.push_back(isAnd);
        pending = pending.mid(p + (isAnd ? 5 : 4)).trimmed();
        cut = true;
    }
    // A text without any join is kept with its outer blanks, so a search for a word with a blank
    // before it works; cut words are trimmed.
    state.ConditionWords.push_back(cut ? pending.trimmed() : pending);
    // The last entry joins nothing and is not read; it keeps both lists equally long.
    state.ConditionJoins.push_back(false);
}

void FindWordFrom(const FindState& state, const QString& text, int32_t start, const QString& word,
                  int32_t& position, bool& found)
{
    position = 0;
    found = false;
    // An empty word is never found, so that no search stands still on one place.
    if (word.isEmpty())
        return;
    const Qt::CaseSensitivity cs = state.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int32_t from = std::max(start, 1);
    for (;;) {
        const qsizetype at = from - 1 <= text.size() ? text.indexOf(word, from - 1, cs) : -1;
        if (at < 0)
            return;
        position = static_cast<int32_t>(at) + 1;
        if (!state.WholeWord)
            break;
        // For the whole word "cat" in "concat cat", the match at index 3 is refused for the n
        // before it. The search start goes from 1 to 4, meets the same match again, goes to 7 and
        // then finds index 7, which is position 8. The start grows each round, so the loop ends.
        const qsizetype after = at + word.size();
        const bool letterBefore = at > 0 && IsLetter(text[at - 1]);
        const bool letterAfter = after < text.size() && IsLetter(text[after]);
        if (!letterBefore && !letterAfter)
            break;
        // Searching again from the old start plus the word's length, as the finder always did.
        from += static_cast<int32_t>(word.size());
        position = 0;
    }
    found = position >= 1;
}

QString MatchConditions(const FindState& state, QString& text, int32_t& start, bool replace)
{
    if (text.isEmpty())
        return QString();
    int32_t firstPos = 0;
    QString firstWord;
    bool value = false;
    for (size_t i = 0; i < state.ConditionWords.size(); ++i) {
        int32_t position = 0;
        bool found = false;
        FindWordFrom(state, text, start, state.ConditionWords[i], position, found);
        // Remembers the first condition in the order typed that was found, not the leftmost match
        // in the text. This is the word that gets shown or replaced, and the other conditions only
        // decide whether the text qualifies.
        if (found && firstPos == 0) {
            firstPos = position;
            firstWord = state.ConditionWords[i];
        }
        // The joins have no precedence: "a OR b AND c" is judged as (a OR b) AND c.
        if (i == 0)
            value = found;
        else if (state.ConditionJoins[i - 1])
            value = value && found;
        else
            value = value || found;
    }
    if (!value || firstPos == 0)
        return QString();
    const auto wordLength = static_cast<int32_t>(firstWord.size());
    if (replace) {
        text = text.left(firstPos - 1) + state.ReplacementText + text.mid(firstPos - 1 + wordLength);
        // Searching goes on after the inserted text. Otherwise replacing "a" by "aa" would find
        // its own result again and never end.
        start = firstPos + static_cast<int32_t>(state.ReplacementText.size());
        return QStringLiteral("replaced");
    }
    // With the word at position 30 the passage starts at 10 and takes 20 characters before it; at
    // position 5 it starts at 1 and takes 4. The underscores around the word also keep a found
    // passage from being empty, which callers read as no match.
    const auto from = static_cast<int32_t>(LimitValue(firstPos - 20, 1, 100000));
    QString passage = MidFrom(text, from, firstPos - from) + QLatin1Char('_') +
                      MidFrom(text, firstPos, wordLength) + QLatin1Char('_') +
                      MidFrom(text, firstPos + wordLength, 20);
    passage.replace(QLatin1String("\r\n"), QLatin1String(" "));
    start = firstPos + wordLength;
    return passage;
}

RecordSearchResult SearchRecord(FindState& state, RecordData& record, bool replace)
{
    RecordSearchResult result;
    const int32_t formIndex = GetFormIndex(record.FormID);
    // FormFilter is compared with the index in the forms table, whereas FieldFilter below is
    // compared with the element's ID.
    if (formIndex < 0 || (state.FormFilter != -1 && state.FormFilter != formIndex))
        return result;
    const FormDef& form = Model().Forms[formIndex];
    for (int e = 0; e < form.ElementCount && e < static_cast<int>(form.Elements.size()); ++e) {
        const ElementDef& element = form.Elements[static_cast<size_t>(e)];
        if (state.FieldFilter != -1 && state.FieldFilter != element.ID)
            continue;
        if (element.IsSystem || !FieldKeepsValue(element, true))
            continue;
        // Only a replacement needs the rich part; a plain search reads these fields through
        // GetFieldText like the others.
        if (replace && element.Kind == kElementRichText) {
            QString value = zqGetData(record, element.ID);
            if (ReplaceInRichValue(state, value)) {
                SetFieldData(record, element.ID, value, true, false);
                result.Changed = true;
                result.ChangedFields.push_back(element.ID);
            }
            continue;
        }
        // A replacement works on the field's own text: what a value format shows (cut, upper
        // case) would be stored in its place.
        const bool unformatted = replace && !element.ValueFormat.isEmpty();
        QString text = GetFieldText(record, element.ID, false, unformatted, QString());
        int32_t start = 1;
        bool replaced = false;
        for (;;) {
            const QString found = MatchConditions(state, text, start, replace);
            if (found.isEmpty())
                break;
            if (replace) {
                replaced = true;
                continue;
            }
            if (!result.Line.isEmpty())
                result.Line += QLatin1String("\r\n");
            result.Line += state.FieldFilter == -1 ? element.Name + QLatin1String(": ") + found : found;
            // Counts passages, so one field can add several.
            ++state.MatchCount;
        }
        if (!replaced)
            continue;
        const int16_t type = GetFieldDataType(form, element.ID, false);
        // Other types are left unchanged here, and they do not count as skipped replacements.
        if (type != kTypeText && type != kTypeDate && type != kTypeTime && type != kTypeNumber)
            continue;
        QString value = text;
        ConvertToFieldType(form, element.ID, value);
        // Turning the 2 of a number field's "12" into "x" gives "1x", which is no number: the
        // field keeps its old value and counts once, however many places were replaced in it.
        if (!IsValidValueOfType(type, text, value)) {
            ++state.SkippedReplacements;
            continue;
        }
        SetFieldData(record, element.ID, value, true, false);
        result.Changed = true;
        result.ChangedFields.push_back(element.ID);
    }
    return result;
}

RecordSearchResult ReplaceInRecord(FindState& state, RecordData& record)
{
    // Has to be read before SearchRecord, because storing replaced values can take the hold
    // itself.
    const bool heldBefore = IsHeldForEdit(record.ID);
    RecordSearchResult result = SearchRecord(state, record, true);
    if (!result.Changed)
        return result;
    // The marks are noted before FieldOnChange runs, since that can set new ones. Entry i belongs
    // to ChangedFields[i], and the refusal below relies on that order.
    std::vector<bool> markedBefore;
    for (int32_t fieldID : result.ChangedFields)
        markedBefore.push_back(HasUniqueViolation(record.ID, fieldID));
    for (int32_t fieldID : result.ChangedFields)
        Checks().FieldOnChange(record, fieldID);
    if (!Checks().CheckRecordBeforeSave(record)) {
        result.Refused = true;
        result.Changed = false;
        // The replaced values are dropped: their duplicate marks would keep refusing the
        // record as stored, and the hold taken for them would keep it locked.
        for (size_t i = 0; i < result.ChangedFields.size(); ++i)
            SetPar(FieldCheckModule().UniqueViolations, UniqueMarkKey(record.ID, result.ChangedFields[i]),
                   markedBefore[i] ? QStringLiteral("1") : QString());
        // A hold that existed before the replacement is not this function's to give up, so only
        // one taken here is ended.
        if (!heldBefore) {
            record.Changed = false;
            SaveRecord(record, false, true);
        }
        return result;
    }
    SaveRecord(record, false, false);
    // The pane and the record windows show the record cache's copy, which was read before the
    // replacement: it takes what was stored, or it would show the old text and write it back.
    if (!record.Changed && FindCachedRecord(record.ID) >= 0) {
        RecordData stored = record;
        RefreshCachedRecord(stored);
    }
    return result;
}
