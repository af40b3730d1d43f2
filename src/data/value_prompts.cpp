/*
 * Replaces the prompts in a condition value with answers, then fills the value's field
 * placeholders, and holds small helpers for comparing values. ExpandValuePrompts loops over
 * FindPrompt, looks each title up in the caller's answerMemory, and only for a new title calls
 * g_asker or takes a given answer. Passing the same memory string to several calls is what lets
 * them share answers. g_state.QueryPromptAsked records that the asker's branch was entered and
 * stays set until the reset. The form helpers go through FormAt, which turns a bad index into
 * null.
 */
#include "data/value_prompts.h"

#include "data/data_hooks.h"
#include "startup/startup_hooks.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "common/number_text.h"
#include "data/template_fill.h"
#include "platform/vb/vb_text.h"
#include "common/param_string.h"

#include <algorithm>
#include "platform/vb/module_reset.h"
#include "platform/vb/zym_assert.h"

namespace {

ValuePromptsState g_state;

std::function<QString(const QString&, bool&)> DefaultAsker()
{
    return
        [](const QString& title, bool& ok) { return StartupCalls().InputText(title, QString(), false, ok); };
}

std::function<QString(const QString&, bool&)> g_asker = DefaultAsker();

// The first prompt of value: where it starts, how long it is with its delimiters, and its
// title. False when the value holds none.
bool FindPrompt(const QString& value, int& start, int& length, QString& title)
{
    // For "<#Year#>" the closing mark is at 6, so the length is 8 and the title is "Year". This
    // form is looked for first over the whole value, so it is taken even when a "[?" stands before
    // it; a "<#" that is never closed falls through to the square form.
    const int open = value.indexOf(QStringLiteral("<#"));
    if (open >= 0) {
        const int close = value.indexOf(QStringLiteral("#>"), open + 2);
        if (close >= 0) {
            start = open;
            length = close + 2 - open;
            title = value.mid(open + 2, close - open - 2);
            return true;
        }
    }
    const int openSquare = value.indexOf(QStringLiteral("[?"));
    if (openSquare >= 0) {
        const int close = value.indexOf(QLatin1Char(']'), openSquare + 2);
        if (close >= 0) {
            start = openSquare;
            length = close + 1 - openSquare;
            title = value.mid(openSquare + 2, close - openSquare - 2);
            return true;
        }
    }
    return false;
}

// The remembered answer of title (latest first, blanks and case ignored); false when none.
bool FindRememberedAnswer(const QString& memory, const QString& title, QString& answer)
{
    const QString wanted = vb::Trim(title);
    for (int32_t i = GetParLong(memory, QStringLiteral("vari")) - 1; i >= 0; --i) {
        const QString known = GetPar(memory, QStringLiteral("titless") + QString::number(i));
        if (vb::Trim(known).compare(wanted, Qt::CaseInsensitive) == 0) {
            answer = GetPar(memory, QStringLiteral("val") + QString::number(i));
            return true;
        }
    }
    return false;
}

// The index starts at -1, so the valid range is -1 to kFormSlots - 2, which is kFormSlots forms in
// all.
const FormDef* FormAt(int16_t formIndex)
{
    if (formIndex < -1 || formIndex >= kFormSlots - 1)
        return nullptr;
    return &Model().Forms[formIndex];
}

}  // namespace

ValuePromptsState& ValuePromptsModule()
{
    return g_state;
}
void ResetValuePromptsState()
{
    g_state = ValuePromptsState{};
}

std::function<QString(const QString&, bool&)>& PromptAsker()
{
    return g_asker;
}
void ResetPromptAsker()
{
    g_asker = DefaultAsker();
}

bool ExpandValuePrompts(QString& value, const QStringList& givenAnswers, QString& answerMemory, bool& filled,
                        bool ask, int32_t templateOption)
{
    int start = 0;
    int length = 0;
    QString title;
    // Answers go in as typed: a marker holds each one's place while the value's own
    // placeholders are filled, so a typed "[field]", "[$var]" or "<#...#>" stays text.
    QStringList answers;
    // The end character keeps numbers apart: without it, marker 1 would also match the beginning
    // of marker 12.
    const auto marker = [](qsizetype k) { return QChar(0xE000) + QString::number(k) + QChar(0xE001); };
    const auto putBack = [&] {
        for (qsizetype k = answers.size() - 1; k >= 0; --k)
            value.replace(marker(k), answers[k]);
    };
    // Replaced prompts are already behind markers, so FindPrompt sees only those the value itself
    // still holds. "<#From#> to <#From#>" takes two rounds but asks once, as the second round
    // finds the title in memory.
    for (int round = 0; round < kMaxPromptExpansions && FindPrompt(value, start, length, title); ++round) {
        QString answer;
        if (!FindRememberedAnswer(answerMemory, title, answer)) {
            const int32_t i = std::max<int32_t>(GetParLong(answerMemory, QStringLiteral("vari")), 0);
            const QString index = QString::number(i);
            if (ask) {
                g_state.QueryPromptAsked = true;
                bool ok = false;
                const QString reply = g_asker ? g_asker(title, ok) : QString();
                // The reply is stored before the cancel test, but the title and the raised "vari"
                // are not, so a cancelled entry is not counted and the next new title writes over
                // it. On a cancel value stays half expanded, with markers for earlier answers, and
                // filled is not set.
                SetPar(answerMemory, QStringLiteral("val") + index, reply);
                if (!ok)
                    return false;
            } else {
                // i counts the titles remembered so far, not the prompts of this value, so with a
                // shared memory the given answers continue across calls. Past the end of the list
                // the answer is empty.
                const QString given =
                    i < givenAnswers.size() && i < kMaxGivenAnswers ? givenAnswers[i] : QString();
                SetPar(answerMemory, QStringLiteral("val") + index, given);
            }
            SetPar(answerMemory, QStringLiteral("titless") + index, title);
            answer = GetPar(answerMemory, QStringLiteral("val") + index);
            SetPar(answerMemory, QStringLiteral("vari"), QString::number(i + 1));
        }
        value = value.left(start) + marker(answers.size()) + value.mid(start + length);
        answers << answer;
    }

    // The bracket tests below must run while the answers are still behind markers; after putBack a
    // typed "[$x]" would count as a variable of the value. filled stays true even when there was
    // no placeholder to fill.
    filled = true;
    // A script variable is filled by whoever runs the script, not from the record.
    if (value.contains(QStringLiteral("[$"))) {
        filled = false;
        putBack();
        return true;
    }
    // Without a bracket there is no placeholder to fill.
    if (value.contains(QLatin1Char('[')))
        value = FillTemplateText(value, Model().RecordNow, nullptr, templateOption != 0);
    // This has to follow the fill, or brackets in the answers would be filled as placeholders.
    putBack();
    return true;
}

bool IsDerivedType(int16_t formIndex, int32_t fieldID)
{
    const FormDef* form = FormAt(formIndex);
    if (!form)
        return false;
    switch (GetFieldDataType(*form, fieldID, false)) {
    case kTypeFile:
    case kTypeLink:
    case kTypeRelationList:
    case kTypeFormula:
        return true;
    default:
        return false;
    }
}

// A formula field compares as a number, like a number field. An index without a form falls back to
// text.
int16_t GetSortMode(int16_t formIndex, int32_t fieldID)
{
    const FormDef* form = FormAt(formIndex);
    if (!form)
        return kCompareText;
    const int16_t type = GetFieldDataType(*form, fieldID, false);
    return type == kTypeNumber || type == kTypeFormula ? kCompareNumeric : kCompareText;
}

// The mode follows the value's own text: "12" compares as a number, while an empty value compares
// as text.
int16_t GetValueCompareMode(const QString& value)
{
    return !value.isEmpty() && IsNumberText(value, false) ? kCompareNumeric : kCompareText;
}

void AddUsedField(RuleEvalState& state, int32_t fieldID)
{
    int count = state.ReferencedFieldCount;
    // The count is kept beside the list by this function alone; past the list it is a bug.
    if (NEVER(count < 0 || count > static_cast<int>(state.ReferencedFields.size())))
        count = std::clamp<int>(count, 0, static_cast<int>(state.ReferencedFields.size()));
    // Only the first count entries are in use. Later ones may be left over, and a match there must
    // not pass for a field already recorded.
    const auto end = state.ReferencedFields.begin() + count;
    if (std::find(state.ReferencedFields.begin(), end, fieldID) != end)
        return;
    const FormDef* form = FormAt(state.FormIndex);
    if (!form || !FormHasField(form->ID, fieldID))
        return;
    // A list that is full keeps its fields; the evaluator reads only the first ones anyway.
    if (count >= kMaxReferencedFields)
        return;
    // With 5 entries and a count of 2, the field goes into slot 2 and the count becomes 3.
    // push_back is used only when the list ends at the count, so the used entries stay together at
    // the front.
    if (state.ReferencedFields.size() > static_cast<size_t>(count))
        state.ReferencedFields[static_cast<size_t>(count)] = fieldID;
    else
        state.ReferencedFields.push_back(fieldID);
    state.ReferencedFieldCount = static_cast<int16_t>(count + 1);
}

// The kResetData reset also puts the default asker back, so one set through PromptAsker has to be
// set again afterwards.
ZYM_REGISTER_RESET(kResetData, ResetValuePromptsState)
ZYM_REGISTER_RESET(kResetData, ResetPromptAsker)
