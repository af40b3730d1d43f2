/*
 * Turns the events of a host's data-entry controls into stored field values and, when an edit is
 * finished, into refreshed views and change handling. A text box passes through a cycle: focus
 * fills it, selects its text and clears its tag, each change stores the field without a refresh
 * and sets the tag to "1", and leaving it refreshes the views and runs FieldOnChange if that tag
 * is set. Combo, flag and list elements skip the cycle and do all of it at once. InternalChange
 * mutes the change handlers while code writes into a control, and ElementBehaviour holds what must
 * last between events, such as the last key. RouteElementEvents connects the handlers to the
 * controls of one host.
 */
#include "windows/records/element_events.h"

#include "windows/records/combo_lists.h"
#include "windows/records/element_actions.h"
#include "windows/records/image_fields.h"
#include "windows/records/record_form.h"
#include "windows/records/related_lists.h"

#include "actions/action_executor.h"
#include "platform/vb/module_reset.h"
#include "common/internal_change.h"
#include "windows/common/list_fillers.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "engine/users/access_levels.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "actions/action_context.h"
#include "windows/dialogs/choosers/date_input.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/spell_dialog.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "engine/records/math_value.h"
#include "formula/calc_fields.h"
#include "platform/ui/window.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "startup/date_time_text.h"
#include "startup/dialog_results.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/status_lamp.h"
#include "startup/text_table.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// One state serves every host, so the last key, the committing flag and the spell-check flags are
// common to all open windows. The key handler writes LastTextKey just before the change handler of
// the same box reads it.
ElementBehaviourState& ElementBehaviour()
{
    static ElementBehaviourState state;
    return state;
}

// Registered at the end of the file with the window resets. A clipboard timer already started is
// not affected: it carries its own copy of the password and still clears it.
void ResetElementBehaviour()
{
    ElementBehaviour() = ElementBehaviourState();
}

namespace {

// The red part is the lowest byte of a colour value here, so this is pure red.
constexpr draw::ColorRef kRed = 0x0000FF;

// The element shown by control n of a kind's array on the host's form; -1 none.
int16_t ElementOf(FormHost& host, int16_t kind, int16_t controlIndex)
{
    // No form is shown; the index must be tested before it is used on the model's forms.
    if (host.FormFormI < 0)
        return -1;
    const FormDef& form = Model().Forms[host.FormFormI];
    // Controls are matched to elements by counting, so the controls of a kind must stand in the
    // order of their elements. With the kinds 2, 4, 2, control 1 of kind 2 is element 2: element 0
    // raises n to 1, element 1 is passed over without counting, and element 2 meets n == 1.
    int16_t n = 0;
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i)
        if (form.Elements[static_cast<size_t>(i)].Kind == kind && n++ == controlIndex)
            return i;
    return -1;
}

// There is no range check: e must come from ElementOf for the same host and be 0 or more. The
// reference points into the model, so a handler that opens dialogs or starts actions while it
// needs the element takes a copy instead.
const ElementDef& Element(FormHost& host, int16_t e)
{
    return Model().Forms[host.FormFormI].Elements[static_cast<size_t>(e)];
}

QString DisplayText(RecordData& record, int32_t fieldID)
{
    return GetFieldText(record, fieldID, false, false, QString());
}

// noRefresh is true for the stores made while the user is still typing, where the views wait until
// the box is left, and false for a value that is complete at once.
void Store(RecordData& record, int32_t fieldID, const QString& value, bool noRefresh)
{
    SetFieldData(record, fieldID, value, noRefresh, false);
}

// A chosen value is stored with its views refreshed, and the field's change handling runs.
void StoreChoice(FormHost& host, RecordData& record, int16_t e, const QString& value)
{
    const int32_t fieldID = Element(host, e).ID;
    Store(record, fieldID, value, false);
    FieldOnChange(host, record, fieldID, QString());
}

// The views of the field follow once an edit is finished.
void RefreshViewsOfField(RecordData& record, int32_t fieldID)
{
    CalcCacheBegin();
    RefreshFieldViews(record, fieldID, true);
    CalcCacheEnd();
}

// Null for a host without a window; the action calls take the result as it is.
QWidget* HostWidget(FormHost& host)
{
    return host.HostWindow() ? host.HostWindow()->Widget() : nullptr;
}

}  // namespace

int16_t ElementOfControl(FormHost& host, int16_t kind, int16_t controlIndex)
{
    return ElementOf(host, kind, controlIndex);
}

bool TextMatchesMask(const QString& text, const QString& mask)
{
    // A text that is still being typed is shorter than its mask and so does not match yet. An
    // empty mask matches only an empty text.
    if (text.size() != mask.size())
        return false;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar m = mask[i];
        const QChar c = text[i];
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (m == QLatin1Char('?'))
            continue;
        // "#" takes a digit 0 to 9, "X" takes anything but a digit, "?" was passed above, and
        // every other mask character stands for itself. For the mask "X-##", "A-12" matches, while
        // "1-12" fails at the first place and "A-1" fails by its length.
        if (m == QLatin1Char('#') ? !digit : m == QLatin1Char('X') ? digit : c != m)
            return false;
    }
    return true;
}

QString StoredDateText(const QString& text)
{
    return TypedDateText(text);
}

QString StoredTimeText(const QString& text)
{
    // A date alone would also pass IsDate, so the colon is asked for first. A date typed along
    // with the time is dropped, as only hour, minute and second go into the result. An empty
    // result means that the text is no time.
    if (!text.contains(QLatin1Char(':')) || !vb::IsDate(text))
        return QString();
    const double d = vb::CDate(text);
    return FormatTimeParts(QString::number(vb::Hour(d)), QString::number(vb::Minute(d)),
                           QString::number(vb::Second(d)));
}

// True only for a text that fills its mask. False has two meanings: the text does not fit, and the
// box turns red, or the element has no mask to check, and the colour stays as it was. An empty box
// does not fill a mask either and counts as not fitting.
bool CheckTextMask(ui::TextBox& box, int16_t formIndex, int16_t elementIndex)
{
    const ElementDef& el = Model().Forms[formIndex].Elements.at(static_cast<size_t>(elementIndex));
    // The element's type and format as prepared from its settings: a record shown asks
    // every text box.
    const QString mask = el.ValueFormat.trimmed();
    if (el.ValueType != 0 || mask.isEmpty())
        return false;
    const bool ok = TextMatchesMask(box.Text(), mask);
    box.SetForeColor(ok ? static_cast<draw::ColorRef>(el.ForeColor) : kRed);
    return ok;
}

namespace {

bool IsMaskPlaceholder(QChar m)
{
    return m == QLatin1Char('?') || m == QLatin1Char('#') || m == QLatin1Char('X');
}

// The literals that follow the typed text are put in for the user, a character the mask
// does not take at its place is taken out again, and the cursor steps over literals
// already there. The box's own writes raise its change event, which runs this again for
// the new text first.
void ApplyMaskSteps(ui::TextBox& box, RecordData& record, int16_t formIndex, int16_t e, const QString& mask)
{
    // The key is read once at the start, since the box's own writes below run this function again
    // from within.
    const int16_t lastKey = ElementBehaviour().LastTextKey;
    const QString start = box.Text();
    const int l0 = static_cast<int>(start.size());
    // The run of literals right after the typed text, up to the next placeholder. With the mask
    // "##-##" and the text "12" this is "-"; with "1" it is empty, because the next mask character
    // is a placeholder.
    QString literals;
    for (int i = l0; i < mask.size() && !IsMaskPlaceholder(mask[i]); ++i)
        literals += mask[i];
    // Literals are added only when the cursor is at the end of the text. Typing "12" gives "12-"
    // with the cursor after the dash. After Backspace (8) the dash comes back too, but the cursor
    // stays before it, so that the next Backspace takes the "2" instead of meeting the same dash
    // forever.
    if (box.SelStart() == l0 && !literals.isEmpty()) {
        box.SetText(start + literals);
        box.SetSelStart(lastKey == 8 ? l0 : static_cast<int>(box.Text().size()));
    }
    // Read again, as the step above and the change event it raised may have altered the text.
    const QString text = box.Text();
    const int l = static_cast<int>(text.size());
    // Only a character just typed at the end is taken out, which is why it is compared with the
    // last key. For the mask "##", the "a" of "1a" fails against "#", and the "3" of "123" lies
    // beyond the mask, where the empty mask matches no character. Characters changed in the middle
    // are left to the red colour.
    if (l > 0 && box.SelStart() == l && box.SelLength() == 0 && text[l - 1].unicode() == lastKey &&
        !TextMatchesMask(text.right(1), l <= mask.size() ? mask.mid(l - 1, 1) : QString())) {
        box.SetText(text.left(l - 1));
        box.SetSelStart(l - 1);
        if (MessageBoxes().Beep)
            MessageBoxes().Beep();
    }
    // With the mask "##-##", the text "12-34" and the cursor at 2, the cursor moves to 3, where
    // "#" is no literal. Backspace is left out, or the cursor would be pushed forward again after
    // each deletion.
    if (lastKey != 8) {
        const QString now = box.Text();
        int at = box.SelStart();
        while (at < now.size() && at < mask.size() && mask[at] == now[at])
            ++at;
        if (at != box.SelStart())
            box.SetSelStart(at);
    }
    const ElementDef& el = Model().Forms[formIndex].Elements.at(static_cast<size_t>(e));
    // The field gets the text only when the whole mask is filled; until then it is empty, so a
    // half-typed value never reaches the record.
    Store(record, el.ID, CheckTextMask(box, formIndex, e) ? box.Text() : QString(), true);
}

}  // namespace

// Runs for each change of a text box that the user makes, and stores the field by the element's
// type without refreshing its views. It only marks the box as changed; FinishTextElementEdit does
// the rest when the edit ends.
void ApplyTextMask(FormHost& host, RecordData& record, int16_t /*formIndex*/, int16_t controlIndex)
{
    if (host.FormFormI < 0 || InternalChange())
        return;
    ui::TextBox& box = host.SomeText(controlIndex);
    // The test comes before the lookup of the element, so that a box on a record that may not be
    // edited becomes locked at the first attempt and nothing is stored.
    if (!CanEditRecord(record, true)) {
        box.SetLocked(true);
        return;
    }
    const int16_t e = ElementOf(host, 2, controlIndex);
    if (e < 0 || box.Locked())
        return;
    const ElementDef& el = Element(host, e);
    const int type = GetParLong(el.Params, QStringLiteral("ttype"));
    const QString text = box.Text();
    switch (type) {
    case 2:
    case 5: {
        // Blanks alone count as no number. The box is emptied with InternalChange on, or its
        // change event would bring the code straight back here.
        if (text.trimmed().isEmpty()) {
            Store(record, el.ID, QString(), true);
            InternalChangeScope quiet;
            box.SetText(QString());
        } else {
            // The rules of every number box: "," is the decimal point, the sign goes in front,
            // leading zeros go, and the value stays within the bounds of a stored number.
            FilterNumberKey(box, false, -1e100, 1e100);
            Store(record, el.ID, box.Text(), true);
        }
        // A number typed by hand replaces the calculation it came from. While CommitTextElement
        // runs, the new number is the result of a calculation, and its expression must stay.
        if (!ElementBehaviour().ElementCommitting) {
            QString expressions = zqGetData(record, kFieldExpressions);
            if (!expressions.isEmpty()) {
                // Called for what it leaves in ParFound. The expressions are stored again only if
                // this field has an entry, not at each key typed into an ordinary number box.
                GetPar(expressions, QString::number(el.ID));
                if (ParFound()) {
                    SetPar(expressions, QString::number(el.ID), QString());
                    Store(record, kFieldExpressions, expressions, true);
                }
            }
        }
        break;
    }
    case 3:
    case 4: {
        const QString value = type == 3 ? StoredDateText(text) : StoredTimeText(text);
        Store(record, el.ID, value, true);
        // An empty box is a valid way to clear the field; only a text that could not be read
        // counts as refused.
        const bool refused = value.isEmpty() && !text.isEmpty();
        box.SetForeColor(refused ? kRed : static_cast<draw::ColorRef>(el.ForeColor));
        // The red text alone does not say why nothing is stored: the tip does, before the
        // element's own tip.
        const QString tip = GetPar(el.Params, QStringLiteral("tip")).trimmed();
        if (refused)
            box.SetToolTipText(GetText(538, type == 3 ? 0 : 1) +
                               (tip.isEmpty() ? QString() : QStringLiteral("\n") + tip));
        else
            box.SetToolTipText(tip);
        break;
    }
    case 0: {
        // Without a mask the text is stored as typed; with one, ApplyMaskSteps stores it, and only
        // once it is complete.
        const QString mask = GetPar(el.Params, QStringLiteral("tformat")).trimmed();
        if (mask.isEmpty())
            Store(record, el.ID, text, true);
        else
            ApplyMaskSteps(box, record, host.FormFormI, e, mask);
        break;
    }
    // A password (type 1) is handled here as well. The return passes over the blank test below, so
    // a text made of spaces is stored as typed, while for the types above it becomes an empty
    // value.
    default:
        Store(record, el.ID, text, true);
        box.SetTag(QStringLiteral("1"));
        return;
    }
    if (box.Text().trimmed().isEmpty())
        Store(record, el.ID, QString(), true);
    // The mark FinishTextElementEdit looks for. Without it, leaving the box would neither refresh
    // the views nor run the change handling.
    box.SetTag(QStringLiteral("1"));
}

// Prepares a box that receives the focus. All writes to its text are made with InternalChange on,
// so that entering a field does not store it or mark it as changed.
void TextElementBeginEdit(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex)
{
    const int16_t e = ElementOf(host, 2, controlIndex);
    if (e < 0 || InternalChange() || formIndex < 0)
        return;
    ui::TextBox& box = host.SomeText(controlIndex);
    const ElementDef& el = Element(host, e);
    const int type = GetParLong(el.Params, QStringLiteral("ttype"));
    // A field that holds a calculation keeps the text already shown.
    if (!IsMathField(zqGetData(record, el.ID))) {
        const QString t = DisplayText(record, el.ID);
        InternalChangeScope quiet;
        // The date is cut by position: "2024-03-15" gives year 2024 from the first four
        // characters, month 3 from the two at place 5, and day 15 from the last two. The length
        // test keeps an empty or shorter text from being cut that way.
        if (type == 3) {
            // The stored day in the system's own date form, as the user types dates.
            if (box.Text() != t && t.size() >= 10)
                box.SetText(
                    vb::CStrDate(vb::DateSerial(t.left(4).toInt(), t.mid(5, 2).toInt(), t.right(2).toInt())));
        } else if (type == 5 && GetParLong(el.Params, QStringLiteral("mathexp")) == 1) {
            // A number entered as 3*4 is shown as "12 (3*4)" while the box has the focus, so that
            // the user sees where it came from.
            const QString expression = GetPar(zqGetData(record, kFieldExpressions), QString::number(el.ID));
            if (!expression.isEmpty())
                box.SetText(t + QStringLiteral(" (") + expression + QLatin1Char(')'));
        } else {
            box.SetText(t);
        }
    }
    if (type == 3 && !box.Locked()) {
        SetLampStateText(2);
        if (RecordShowCalls().SetStatusLamp)
            RecordShowCalls().SetStatusLamp();
    }
    // Everything is selected, so the first key replaces the old value. Clearing the tag starts a
    // new edit: a box that is left unchanged then causes no refresh and no change handling.
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
    box.SetTag(QString());
}

namespace {

// A date or time that could not be read, or a text that does not fill its mask: the field
// holds nothing, and the box keeps what was typed, so that it can be corrected.
bool RefusedAsTyped(const ElementDef& el, const ui::TextBox& box, RecordData& record)
{
    // This compares the box with the stored field, so it gives the right answer only after
    // ApplyTextMask has stored the empty value and before the box itself is overwritten.
    const int type = GetParLong(el.Params, QStringLiteral("ttype"));
    const bool checked = type == 3 || type == 4 ||
                         (type == 0 && !GetPar(el.Params, QStringLiteral("tformat")).trimmed().isEmpty());
    return checked && !box.Text().isEmpty() && zqGetData(record, el.ID).isEmpty();
}

// The typed text goes back into the box, in the colour it had, once the views of the field
// show its empty value.
void ShowTypedAgain(ui::TextBox& box, const QString& typed, draw::ColorRef colour)
{
    // With the change event muted, putting the text back neither stores it nor marks the box as
    // changed again.
    InternalChangeScope quiet;
    box.SetText(typed);
    box.SetForeColor(colour);
}

}  // namespace

// Ends an edit once: a box whose tag is not "1" has nothing to finish. It is reached when the box
// loses the focus and at the end of CommitTextElement.
void FinishTextElementEdit(FormHost& host, RecordData& record, int16_t /*formIndex*/, int16_t controlIndex)
{
    const int16_t e = ElementOf(host, 2, controlIndex);
    if (e < 0 || record.ID == -1)
        return;
    ui::TextBox& box = host.SomeText(controlIndex);
    if (box.Tag() != QLatin1String("1"))
        return;
    const ElementDef& el = Element(host, e);
    const int32_t fieldID = el.ID;
    // The refusal, the text and the colour are taken before the refresh, which may put the field's
    // empty value into this very box.
    const bool refused = RefusedAsTyped(el, box, record);
    const QString typed = box.Text();
    const draw::ColorRef colour = box.ForeColor();
    RefreshViewsOfField(record, fieldID);
    if (refused)
        ShowTypedAgain(box, typed, colour);
    // Cleared before the change handling, so that a second finish raised while that runs finds
    // nothing to do.
    box.SetTag(QString());
    FieldOnChange(host, record, fieldID, QString());
}

// Runs when the box loses the focus: the typed text gives way to the field's display text, then
// the edit is finished.
void TextElementRefresh(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex)
{
    if (Globals().NoDatabase || InternalChange() || formIndex < 0)
        return;
    const int16_t e = ElementOf(host, 2, controlIndex);
    if (e < 0)
        return;
    const ElementDef& el = Element(host, e);
    ui::TextBox& box = host.SomeText(controlIndex);
    // This has to be noted here, although FinishTextElementEdit makes the same test. By the time
    // it does, the box shows the field's empty value and no longer looks refused, so the typed
    // text is put back at the end of this function.
    const bool refused = RefusedAsTyped(el, box, record);
    const QString typed = box.Text();
    const draw::ColorRef colour = box.ForeColor();
    {
        InternalChangeScope quiet;
        box.SetText(DisplayText(record, el.ID));
    }
    FinishTextElementEdit(host, record, formIndex, controlIndex);
    if (refused)
        ShowTypedAgain(box, typed, colour);
}

void TextElementKeyPress(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode)
{
    // The key press comes before the change it causes, so ApplyMaskSteps can tell from this which
    // character was just typed and whether it was Backspace.
    ElementBehaviour().LastTextKey = keyCode;
    // What follows is the user's own typing, and a flag still on would make the change handler
    // ignore it.
    InternalChange() = false;
    // A key typed into a field that takes none: the edit test tells why, where it has a word
    // for it (a database open for reading only).
    if (host.SomeText(controlIndex).Locked() && (keyCode >= 32 || keyCode == 8)) {
        CanEditRecord(record, true);
        return;
    }
    // Enter does the same as a double click: both commit with the action flag off.
    if (keyCode == 13) {
        bool action = false;
        CommitTextElement(host, record, host.FormFormI, controlIndex, action);
    }
}

namespace {

// Copying a password takes the right to edit (checked by the caller), and it does not stay
// on the clipboard for longer than needed.
void CopyPasswordText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    ElementBehaviourState& s = ElementBehaviour();
    clipboard->clear();
    clipboard->setText(text);
    s.CopiedPassword = text;
    // The timer holds a copy of the text and compares before it clears, so something else copied
    // in the meantime stays on the clipboard. In the same way CopiedPassword is emptied only if it
    // still holds this password and not a later one.
    QTimer::singleShot(s.PasswordClipboardMs, [text] {
        QClipboard* cb = QGuiApplication::clipboard();
        if (cb && cb->text() == text)
            cb->clear();
        if (ElementBehaviour().CopiedPassword == text)
            ElementBehaviour().CopiedPassword.clear();
    });
}

// A calculated field shown on the main window is worked out again, with the calculation
// error that stopped all calculation cleared first.
void RecalculateFormulaElement(FormHost& host, RecordData& record, const ElementDef& el, ui::TextBox& box)
{
    // Anywhere but on the main window, and for an element with mathstatic 1, Enter and double
    // click leave the result as it is.
    if (!host.IsMainWindow() || GetParLong(el.Params, QStringLiteral("mathstatic")) == 1)
        return;
    ClearCalcErrorFlag();
    const QString stored = zqGetData(record, el.ID);
    if (!IsMathField(stored)) {
        // A plain number is its own result.
        if (!stored.isEmpty())
            Store(record, el.ID, vb::CStr(ValD(stored)), false);
    } else {
        RefreshViewsOfField(record, el.ID);
    }
    // If this write were not muted, ApplyTextMask would take the result for typed text and store
    // it over the calculation in the field.
    InternalChangeScope quiet;
    box.SetText(DisplayText(record, el.ID));
}

void PickDateForElement(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                        const ElementDef& el)
{
    ui::TextBox& box = host.SomeText(controlIndex);
    box.SetSelLength(0);
    const QString picked = InputDateText(zqGetData(record, el.ID));
    // Any DialogValue other than 0 leaves the field and the box untouched.
    if (DialogResults().DialogValue != 0)
        return;
    Store(record, el.ID, picked, false);
    {
        InternalChangeScope quiet;
        box.SetText(DisplayText(record, el.ID));
    }
    // The order matters. Beginning the edit selects the text and clears the tag; ApplyTextMask
    // then reads the date back and sets the tag to "1", without which FinishTextElementEdit would
    // run no change handling for the picked date.
    TextElementBeginEdit(host, record, formIndex, controlIndex);
    ApplyTextMask(host, record, formIndex, controlIndex);
}

// A result as the number box takes it. The box's filter reads the letter and the sign of an
// exponent as points, so a result written with one (1E-08) goes in as plain digits.
QString PlainNumberText(const QString& text)
{
    const qsizetype e = text.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e < 0)
        return text;
    QString digits = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    // The sign is taken off first, so that the place of the decimal point is counted in digits
    // only.
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    // Where the point belongs once the exponent is applied. "1E-08" gives 1 - 8 = -7, so seven
    // zeros follow "0." and the result is 0.00000001. "1.5E+20" gives 21, so "15" gets 19 zeros.
    // "1.2345E+02" gives 3, which falls inside the digits: 123.45.
    const qsizetype at = (point < 0 ? digits.size() : point) + exponent;
    digits.remove(QLatin1Char('.'));
    QString plain;
    if (at <= 0)
        plain = QStringLiteral("0.") + QString(-at, QLatin1Char('0')) + digits;
    else if (at >= digits.size())
        plain = digits + QString(at - digits.size(), QLatin1Char('0'));
    else
        plain = digits.left(at) + QLatin1Char('.') + digits.mid(at);
    return negative ? QLatin1Char('-') + plain : plain;
}

// A number may be entered as a calculation; the calculation is kept beside the result
// until the user types over it.
void AskNumberForElement(FormHost& host, RecordData& record, int16_t controlIndex, const ElementDef& el)
{
    // Number boxes without mathexp 1 ask nothing; for them the commit only finishes the edit.
    if (GetParLong(el.Params, QStringLiteral("mathexp")) != 1)
        return;
    const QString key = QString::number(el.ID);
    QString expressions = zqGetData(record, kFieldExpressions);
    // The question starts with the calculation kept from the last time or, if there is none, with
    // the stored number.
    QString start = GetPar(expressions, key);
    if (start.isEmpty())
        start = zqGetData(record, el.ID);
    DialogResultsState& r = DialogResults();
    // Cleared before the dialog opens, so that a result left by an earlier one cannot pass for
    // this answer.
    r.FormulaValid = false;
    const QString entered =
        InputText(GetText(144, 1), start, false, QString(), false, QStringLiteral("math"));
    if (r.DialogResult == QLatin1String("1") || !r.FormulaValid)
        return;
    const double result = r.FormulaValue;
    // This write is not muted on purpose: the change event runs ApplyTextMask, which stores the
    // number and marks the box. ElementCommitting is on, so the kept expression is not dropped
    // there.
    host.SomeText(controlIndex).SetText(PlainNumberText(vb::CStr(result)));
    // Read afresh, since the dialog and the change event have run since the first reading.
    expressions = zqGetData(record, kFieldExpressions);
    // The entry is kept only if it says more than the number itself. For a typed 12 the text and
    // the result are both 12, and a blank entry is written.
    SetPar(expressions, key, ValD(entered) != result ? entered : QString());
    Store(record, kFieldExpressions, expressions, true);
}

}  // namespace

// Carries out what Enter, a double click or an action asks of a text box, by its type. With
// actionFlag set, the element need not be editable, and text, password and time elements ask for
// the value in a dialog. Without it a password is copied, and plain text and times are just
// finished. The flag is read here and not changed.
void CommitTextElement(FormHost& host, RecordData& record, int16_t formIndex, int16_t controlIndex,
                       bool& actionFlag)
{
    ui::TextBox& box = host.SomeText(controlIndex);
    if (!CanEditRecord(record, true)) {
        box.SetLocked(true);
        return;
    }
    const int16_t e = ElementOf(host, 2, controlIndex);
    if (e < 0 || (!IsElementEditable(record, host.FormFormI, e, false) && !actionFlag))
        return;
    ElementBehaviourState& s = ElementBehaviour();
    // Set for the whole commit and cleared after the finish. No path between the two may return
    // early, or numbers typed later would keep outdated expressions.
    s.ElementCommitting = true;
    // A copy, because dialogs and calculations run while the element is still needed.
    const ElementDef el = Element(host, e);
    const int type = GetParLong(el.Params, QStringLiteral("ttype"));
    switch (type) {
    case 2:
        RecalculateFormulaElement(host, record, el, box);
        break;
    case 3:
        PickDateForElement(host, record, formIndex, controlIndex, el);
        break;
    case 5:
        AskNumberForElement(host, record, controlIndex, el);
        break;
    case 0:
    case 1:
    case 4:
        if (type == 1 && !actionFlag) {
            CopyPasswordText(DisplayText(record, el.ID));
        } else if (actionFlag) {
            const QString prompt = GetText(512, 0).replace(QStringLiteral("[*]"), el.Name);
            const QString answer = InputText(prompt, DisplayText(record, el.ID), type == 1, QString(), false,
                                             QStringLiteral("text"));
            // The result "1" leaves the box alone. Otherwise the write raises the change event,
            // and through it the answer is checked and stored like typed text.
            if (DialogResults().DialogResult != QLatin1String("1"))
                box.SetText(answer);
        }
        break;
    default:
        break;
    }
    FinishTextElementEdit(host, record, formIndex, controlIndex);
    s.ElementCommitting = false;
    // Runs after every commit that gets this far, even if the value did not change, and only once
    // ElementCommitting is off, so that number changes made by the event are treated as ordinary
    // ones.
    RunElementOnEvent(host, record, el.ID, 3, QString());
}

void MultiTextElementChange(FormHost& host, RecordData& record, int16_t controlIndex)
{
    if (InternalChange())
        return;
    const int16_t e = ElementOf(host, 6, controlIndex);
    if (e < 0)
        return;
    // Stored at each change but without a refresh; the tag leaves the views and the change
    // handling to MultiTextFinish.
    Store(record, Element(host, e).ID, host.SomeTextM(controlIndex).Text(), true);
    host.SomeTextM(controlIndex).SetTag(QStringLiteral("1"));
}

namespace {
// Leaving a free-text element that was changed refreshes the views of its field once.
template <class Box>
void FinishFreeText(FormHost& host, RecordData& record, int16_t kind, Box& box, int16_t controlIndex,
                    bool& spellChecking)
{
    const int16_t e = ElementOf(host, kind, controlIndex);
    if (e < 0 || record.ID == -1 || InternalChange() || spellChecking || box.Tag() != QLatin1String("1"))
        return;
    // The spelling check can take the focus from the box, which calls this function again. The tag
    // is still "1" at that point, so the flag is what turns the second call away. The check comes
    // before the refresh and the change handling, which run once it is over.
    if (ValD(GetPar(Element(host, e).Params, QStringLiteral("tspellcheck"))) == 1) {
        spellChecking = true;
        CheckSpellOf(box);
        spellChecking = false;
    }
    box.SetSelLength(0);
    const int32_t fieldID = Element(host, e).ID;
    RefreshViewsOfField(record, fieldID);
    box.SetTag(QString());
    FieldOnChange(host, record, fieldID, QString());
}
}  // namespace

// Free text and rich text each have their own flag, so a check running for one kind does not hold
// up the finish of the other.
void MultiTextFinish(FormHost& host, RecordData& record, int16_t controlIndex)
{
    FinishFreeText(host, record, 6, host.SomeTextM(controlIndex), controlIndex,
                   ElementBehaviour().MultiTextSpellChecking);
}

void RTFElementChange(FormHost& host, RecordData& record, int16_t controlIndex)
{
    if (InternalChange())
        return;
    const int16_t e = ElementOf(host, 13, controlIndex);
    if (e < 0)
        return;
    ui::RichTextBox& box = host.SomeRTF(controlIndex);
    // One field value holds both forms: the plain text, a character 8 as the divider, then the
    // same text with its formatting.
    Store(record, Element(host, e).ID, box.Text() + QChar(8) + box.TextRTF(), true);
    box.SetTag(QStringLiteral("1"));
}

void RTFFinish(FormHost& host, RecordData& record, int16_t controlIndex)
{
    FinishFreeText(host, record, 13, host.SomeRTF(controlIndex), controlIndex,
                   ElementBehaviour().RichTextSpellChecking);
}

void ComboElementChange(FormHost& host, RecordData& record, int16_t controlIndex)
{
    if (InternalChange())
        return;
    const int16_t e = ElementOf(host, 4, controlIndex);
    if (e < 0)
        return;
    ui::ComboBox& combo = host.SomeCombo(controlIndex);
    const int i = combo.ListIndex();
    // The entry that stands for editing the value list holds no value.
    if (i >= 0 && combo.ItemData(i) == 1) {
        EditComboValues(host.FormFormI, Element(host, e).ID, record, host);
        return;
    }
    // No selected entry (-1) clears the field.
    StoreChoice(host, record, e, i >= 0 ? combo.List(i) : QString());
}

void FlagElementChange(FormHost& host, RecordData& record, int16_t controlIndex)
{
    if (InternalChange())
        return;
    const int16_t e = ElementOf(host, 5, controlIndex);
    if (e < 0)
        return;
    // A flag that is off is stored as an empty value, not as "0".
    StoreChoice(host, record, e, host.SomeFlag(controlIndex).Value() != 0 ? QStringLiteral("1") : QString());
}

void ListElementChange(FormHost& host, RecordData& record, int16_t controlIndex)
{
    if (InternalChange())
        return;
    const int16_t e = ElementOf(host, 7, controlIndex);
    if (e < 0)
        return;
    ui::ListBox& list = host.SomeP(controlIndex);
    // The field holds all selected entries, one per line, in the order of the list, and is built
    // anew each time. With nothing selected it becomes empty.
    QStringList selected;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i))
            selected << list.List(i);
    StoreChoice(host, record, e, selected.join(QStringLiteral("\r\n")));
}

void ActionButtonElementClick(FormHost& host, RecordData& record, int16_t controlIndex)
{
    const int16_t e = ElementOf(host, 8, controlIndex);
    if (e < 0)
        return;
    RunActionStr(GetPar(Element(host, e).Params, QStringLiteral("action")), &record, HostWidget(host),
                 QString());
}

void ActionTextElementClick(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode)
{
    // Every key typed into the box arrives here; only Enter starts the action.
    if (keyCode != 13)
        return;
    const int16_t e = ElementOf(host, 10, controlIndex);
    if (e < 0)
        return;
    const ElementDef el = Element(host, e);
    ui::TextBox& box = host.SomeAT(controlIndex);
    const QString typed = box.Text();
    ActionContext context;
    // The action can read the typed text as the variable "input", whatever at_type says.
    SetVariable(context, QStringLiteral("input"), typed);
    DialogResultsState& r = DialogResults();
    if (GetParLong(el.Params, QStringLiteral("at_type")) == 0) {
        // The typed text answers the action's first question.
        r.PresetAnswerCount = 1;
        r.PresetAnswerText = typed;
    }
    // The box is emptied before the action runs, ready for the next entry; the action works with
    // the copy taken above.
    box.SetText(QString());
    RunActionFromEntry(GetPar(el.Params, QStringLiteral("action")), record, HostWidget(host), context);
    // A question the action did not ask does not keep the answer.
    r.PresetAnswerCount = 0;
    SafeSetFocus(box);
}

// Runs a form's selection action when a record of it is shown, but not again while the same record
// is shown repeatedly. A form that does not use the action returns before the ID is noted, so a
// visit to one of its records does not make the earlier record count as new.
void RunOnSelectAction(FormHost& host, RecordData& record)
{
    const int32_t f = GetFormIndex(record.FormID);
    if (f < 0)
        return;
    const QString& params = Model().Forms[f].Params;
    if (ValD(GetPar(params, QStringLiteral("onsel_use"))) != 1)
        return;
    ElementBehaviourState& s = ElementBehaviour();
    if (record.ID == s.LastOnSelectRecordID)
        return;
    // Noted before the action starts, so that an action which shows the same record again does not
    // start itself over.
    s.LastOnSelectRecordID = record.ID;
    RunActionStr(GetPar(params, QStringLiteral("onsel")), &record, HostWidget(host), QString());
}

void RouteElementEvents(FormHost& host, std::function<RecordData&()> record)
{
    // The handlers hold a bare pointer, so the host must stay where it is for as long as its
    // controls raise events. The record is asked for at each event, so a host that moves on to
    // another record needs no new wiring.
    FormHost* h = &host;
    auto rec = std::move(record);
    host.SomeText.On(&ui::TextBox::Change,
                     [h, rec](int i) { ApplyTextMask(*h, rec(), h->FormFormI, static_cast<int16_t>(i)); });
    host.SomeText.On(&ui::Control::GotFocus, [h, rec](int i) {
        TextElementBeginEdit(*h, rec(), h->FormFormI, static_cast<int16_t>(i));
    });
    host.SomeText.On(&ui::Control::LostFocus, [h, rec](int i) {
        TextElementRefresh(*h, rec(), h->FormFormI, static_cast<int16_t>(i));
    });
    host.SomeText.On(&ui::Control::KeyPress, [h, rec](int i, int& key) {
        TextElementKeyPress(*h, rec(), static_cast<int16_t>(i), static_cast<int16_t>(key));
    });
    host.SomeText.On(&ui::Control::DblClick, [h, rec](int i) {
        bool action = false;
        CommitTextElement(*h, rec(), h->FormFormI, static_cast<int16_t>(i), action);
    });
    host.SomeTextM.On(&ui::TextBox::Change,
                      [h, rec](int i) { MultiTextElementChange(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeTextM.On(&ui::Control::LostFocus,
                      [h, rec](int i) { MultiTextFinish(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeRTF.On(&ui::RichTextBox::Change,
                    [h, rec](int i) { RTFElementChange(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeRTF.On(&ui::Control::LostFocus,
                    [h, rec](int i) { RTFFinish(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeCombo.On(&ui::Control::Click,
                      [h, rec](int i) { ComboElementChange(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeCombo.On(&ui::Control::KeyPress, [h, rec](int i, int& key) {
        ComboElementKeyPress(*h, rec(), static_cast<int16_t>(i), static_cast<int16_t>(key));
    });
    host.SomeAT.On(&ui::Control::KeyPress, [h, rec](int i, int& key) {
        ActionTextElementClick(*h, rec(), static_cast<int16_t>(i), static_cast<int16_t>(key));
    });
    host.SomeFlag.On(&ui::Control::Click,
                     [h, rec](int i) { FlagElementChange(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeP.On(&ui::Control::MouseUp, [h, rec](int i, int, int, double, double) {
        ListElementChange(*h, rec(), static_cast<int16_t>(i));
    });
    // Keys can change the selection as the mouse does, so each key press stores the list again,
    // whichever key it was.
    host.SomeP.On(&ui::Control::KeyPress,
                  [h, rec](int i, int&) { ListElementChange(*h, rec(), static_cast<int16_t>(i)); });
    host.SomeRB.On(&ui::Control::Click,
                   [h, rec](int i) { ActionButtonElementClick(*h, rec(), static_cast<int16_t>(i)); });
    RouteElementActionEvents(host, rec);
    RouteImageFieldDrops(host, rec);
}

// The code that shows records calls back into the windows through these hooks. Setting them a
// second time changes nothing.
void InstallRecordShowHooks()
{
    RecordShowHooks& h = RecordShowCalls();
    h.CheckTextMask = CheckTextMask;
    h.RunOnSelectAction = RunOnSelectAction;
    h.FillMultiRecordList = RefillMultiRecordList;
    // A record window whose record the user may no longer see closes once the showing that
    // found it out is over.
    h.CloseWindow = [](FormHost& host) {
        // Only a record window is closed this way; for any other host the cast gives null and
        // nothing happens.
        auto* window = dynamic_cast<RecordForm*>(host.HostWindow());
        if (window == nullptr)
            return;
        // Becomes null when the widget is destroyed, so the delayed call tests it before it
        // touches the window.
        QPointer<QWidget> alive = window->Widget();
        // A delay of 0 runs the call from the event loop, after the showing that is still using
        // the window has returned.
        QTimer::singleShot(0, window->Widget(), [window, alive] {
            if (alive && window->Visible())
                window->CloseWindow(true);
        });
    };
}

ZYM_REGISTER_RESET(kResetWindows, ResetElementBehaviour)
