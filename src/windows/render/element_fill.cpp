/*
 * Puts a record's field values into the controls of the form laid out on a host.
 * SetElementControlFromRecord handles one element: it checks that the host shows this record,
 * keeps the old value for the change action, and then hands over to a filler for the element's
 * kind. Buttons can show a field of a related record instead, and a button tied to a multi-record
 * list is left to ShowMultiRelPreview, which follows the list's current row. Filling is not purely
 * reading: buttons and images may also write to the record when it may be edited. The caller gets
 * text back only for combos.
 */
#include "windows/render/element_fill.h"
#include "engine/model/element_kinds.h"

#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/template_fill.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "grids/record_grid_rows.h"
#include "platform/draw/picture.h"
#include "windows/render/element_controls.h"
#include "windows/render/record_show.h"
#include "windows/render/root_html.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QFile>
#include <QUrl>

namespace {

// An image value names a stored file when either of its marks is there; the stricter test
// would empty values that still open.
bool IsStoredImageValue(const QString& value)
{
    if (GetParLong(value, QStringLiteral("file_id")) > 0)
        return true;
    // Called only for its side effect: ParFound reports on the last look-up, so no other look-up
    // may come between the two lines.
    GetPar(value, QStringLiteral("file_addedfrom"));
    return ParFound();
}

QString NoValueText(const ElementDef& el)
{
    const QString own = GetPar(el.Params, QStringLiteral("noval_text"));
    return own.isEmpty() ? GetText(1062, 0) : own;
}

QString FieldText(RecordData& record, int32_t fieldID)
{
    return GetFieldText(record, fieldID, false, false, QString());
}

void FillButton(FormHost& host, RecordData& record, int16_t formIndex, const ElementDef& el, int16_t c)
{
    const QString value = zqGetData(record, el.ID);
    const int doing = ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("doing"))));
    switch (doing) {
    case 0:
    case 1:
    case 2:
    case 5:
        // This branch also writes to the field, but only when the record may be edited; showing
        // the setting does not depend on that right.
        if (ShowsEngineSetting(el, doing)) {
            SetButtonElementText(host, c, GetEngineSetting(el.Name));
            if (CanEditRecord(record, true))
                SetFieldData(record, el.ID, el.Name, true, false);
        } else {
            SetButtonElementText(host, c, value);
            if (host.SomeButt(c).Tag().isEmpty())
                SetButtonElementText(host, c, NoValueText(el));
        }
        return;
    case 3: {
        const int32_t relatedID = ClampedInt32(ValD(value));
        // The field holds the ID of another record, whose rel_recfield is shown. Without such a
        // record the old picture must be cleared here, as ShowRelatedFieldOnButton, which
        // otherwise does it, is not reached.
        if (IsRecAvailable(relatedID)) {
            RecordData related;
            neLoadZqRec(relatedID, related, false, true);
            ShowRelatedFieldOnButton(host, related, GetParLong(el.Params, QStringLiteral("rel_recfield")), c);
        } else {
            host.SomeButt(c).SetPicture(QImage());
            SetButtonElementText(host, c, NoValueText(el));
        }
        return;
    }
    case 4: {
        const int32_t r = GetParLong(el.Params, QStringLiteral("rel2_rel"));
        const FormDef& form = Model().Forms[formIndex];
        if (!FormHasField(form.ID, r))
            return;
        const int16_t ri = GetElementIndex(r, form);
        if (ri >= 0 && form.Elements[static_cast<size_t>(ri)].Kind == kElementMultiRecord)
            return;  // the list's current row fills the button
        RecordData related;
        related.ID = -1;
        const int32_t relatedID = ClampedInt32(ValD(zqGetData(record, r)));
        if (IsRecAvailable(relatedID))
            neLoadZqRec(relatedID, related, false, true);
        ShowRelatedFieldOnButton(host, related, GetParLong(el.Params, QStringLiteral("rel2_field")), c);
        return;
    }
    case 6:
        // The number only decides whether there is a value: 0 or less gives the no-value text,
        // while 5 gives the field's display text, not the number itself.
        SetButtonElementText(host, c, ValD(value) > 0 ? FieldText(record, el.ID) : NoValueText(el));
        return;
    case 7: {
        const QString text = FieldText(record, el.ID);
        SetButtonElementText(host, c, text.isEmpty() ? NoValueText(el) : text);
        return;
    }
    default:
        return;
    }
}

// The item data of a combo entry added for the shown record's own value.
constexpr int kRecordValueEntry = 2;

void FillCombo(FormHost& host, RecordData& record, int16_t formIndex, int16_t e, const ElementDef& el,
               int16_t c, QString& result)
{
    // The items of this type depend on another field of the record, so they are built again before
    // the value is looked up. The refill clears the list and with it any entry added earlier.
    if (GetParLong(el.Params, QStringLiteral("combo_type")) == 1)
        FillComboElement(host, formIndex, e, record);
    ui::ComboBox& combo = host.SomeCombo(c);
    const QString value = zqGetData(record, el.ID);
    const QString wanted = value.trimmed();
    // The entry added for the record shown before is none of this record's choices. Where
    // this record needs one of its own too, that entry takes its value, so that a folder of
    // values outside the list does not rebuild the list at every record.
    int own = -1, owners = 0;
    bool choice = false;
    // Finds entries added earlier and whether an ordinary entry matches, spaces at the ends
    // ignored. An added entry never counts as a choice, even when its text equals the value.
    for (int i = 0; i < combo.ListCount(); ++i) {
        if (combo.ItemData(i) == kRecordValueEntry) {
            own = i;
            ++owners;
        } else if (!choice && combo.List(i).trimmed() == wanted) {
            choice = true;
        }
    }
    const bool ownNeeded = !choice && GetParLong(el.Params, QStringLiteral("base_on")) == 0;
    // With Red and Blue in the list, the value Green is added as a third entry; for the next
    // record's Pink that entry is rewritten in place, and for Red it is removed and index 0
    // selected. A sorted combo takes the other branch, where AddItem can place the new text in
    // order.
    if (ownNeeded && owners == 1 && !combo.Sorted()) {
        combo.SetList(own, value);
        combo.SetListIndex(own);
    } else {
        for (int i = combo.ListCount() - 1; i >= 0; --i)
            if (combo.ItemData(i) == kRecordValueEntry)
                combo.RemoveItem(i);
        bool found = false;
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i).trimmed() == wanted) {
                combo.SetListIndex(i);
                found = true;
                break;
            }
        if (!found) {
            if (!ownNeeded) {
                // With base_on set, a value outside the list is not added: the first entry is
                // selected, which FillComboElement provides even for an empty list.
                combo.SetListIndex(0);
            } else {
                combo.AddItem(value);
                combo.SetItemData(combo.NewIndex(), kRecordValueEntry);
                combo.SetListIndex(combo.NewIndex());
            }
        }
    }
    result = combo.ListIndex() >= 0 ? combo.List(combo.ListIndex()) : QString();
}

void FillList(FormHost& host, RecordData& record, const ElementDef& el, int16_t c)
{
    ui::ListBox& list = host.SomeP(c);
    const QStringList lines = zqGetData(record, el.ID).split(QStringLiteral("\r\n"));
    // Each row is cleared and then selected if it equals a line of the value exactly, without the
    // trimming that combos get. The value A, CR LF, C selects rows A and C; an empty value splits
    // into one empty line and so can select only an empty row.
    for (int i = 0; i < list.ListCount(); ++i) {
        list.SetSelected(i, false);
        if (lines.contains(list.List(i)))
            list.SetSelected(i, true);
    }
}

void FillRichText(FormHost& host, RecordData& record, const ElementDef& el, int16_t c)
{
    ui::RichTextBox& box = host.SomeRTF(c);
    const QString value = zqGetData(record, el.ID);
    box.SetText(QString());
    box.SetTextRTF(QString());
    // The value is plain text, a character 8 and the rich text; without that character the whole
    // value is plain. For Hi followed by the mark and the rich part, p is 2, so left(2) is Hi and
    // mid(3) is the rich part.
    const qsizetype p = value.indexOf(QChar(8));
    // A rich part that cannot be read shows the plain part.
    if (p >= 0 && !box.SetTextRTF(value.mid(p + 1)))
        box.SetText(value.left(p));
    else if (p < 0 && !value.isEmpty())
        box.SetText(value);
}

void FillImage(FormHost& host, RecordData& record, const ElementDef& el, int16_t c)
{
    QString value = zqGetData(record, el.ID);
    // A value that names no stored file is dropped from the display, and from the record too if
    // that may be edited.
    if (!value.isEmpty() && !IsStoredImageValue(value)) {
        value.clear();
        if (CanEditRecord(record, true))
            SetFieldData(record, el.ID, QString(), true, false);
    }
    ui::ImageBox& box = host.SomeImage(c);
    // SetElementPicture ignores an empty value, so the picture of the record shown before has to
    // be cleared here.
    if (value.isEmpty())
        box.SetPicture(QImage());
    else
        SetElementPicture(box, value);
}

void FillHtml(FormHost& host, RecordData& record, const ElementDef& el, int16_t c)
{
    ui::WebView& view = host.SomeHTML(c);
    if (GetParLong(el.Params, QStringLiteral("html_type")) != 0) {
        const QString address = BuildElementAddress(GetPar(el.Params, QStringLiteral("html_url")), record);
        if (!address.isEmpty())
            view.Navigate(address);
        return;
    }
    // The page is filled once, for this record; its markers are taken before the values
    // go in, so no value is read as template text or as a marker.
    BuildRootHtmlForRecord(view, GetPar(el.Params, QStringLiteral("html_text")), record);
}

}  // namespace

QString BuildElementAddress(const QString& urlTemplate, RecordData& record)
{
    // Each value goes in as one encoded component, so that no value can change the address's
    // scheme, host or path.
    RecordData encoded = ResolveRecord(record);
    // Encoding has to come before the template is filled, as encoding the finished address would
    // also change its own slashes. A value a/b c becomes a%2Fb%20c.
    for (size_t i = 0; i < encoded.ValueRoom(); ++i) {
        QString& v = encoded.ValueRef(i);
        v = QString::fromLatin1(QUrl::toPercentEncoding(v));
    }
    const QString address = FillTemplateText(urlTemplate, encoded, nullptr, false).trimmed();
    // Tested on the filled address, because the template itself may hold another scheme. An
    // address with no scheme is refused as well, and the case of the scheme does not matter.
    const QUrl url(address, QUrl::StrictMode);
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("mailto")};
    if (!url.isValid() || !allowed.contains(url.scheme().toLower()))
        return QString();
    return address;
}

namespace {

// Text is kept too: its change action is told the value before the change like any other.
bool KeepsOldValue(const FormDef& form, const ElementDef& el)
{
    const int16_t t = GetElementDataType(form, el, false);
    return t == kTypeText || t == 2 || t == 3 || t == 6 || t == 7 || t == 8;
}

}  // namespace

void KeepOldFieldValue(FormHost& host, RecordData& record, int16_t formIndex, int32_t elementID)
{
    const FormDef& form = Model().Forms[formIndex];
    const int16_t e = GetElementIndex(elementID, form);
    if (e >= 0 && KeepsOldValue(form, form.Elements[static_cast<size_t>(e)]))
        host.FormOldValues.Set(elementID, FieldText(record, elementID));
}

QString SetControlsFromRecord(FormHost& host, RecordData& record, int16_t formIndex, int32_t elementID)
{
    const int16_t e = GetElementIndex(elementID, Model().Forms[formIndex]);
    return e < 0 ? QString() : SetElementControlFromRecord(host, record, formIndex, e);
}

QString SetElementControlFromRecord(FormHost& host, RecordData& record, int16_t formIndex, int16_t e)
{
    // A host showing another record, or the main window with its root form hidden, is left
    // untouched and gives an empty text.
    if (host.FormRecordID != record.ID)
        return QString();
    if (host.IsMainWindow() && host.RootFormHidden())
        return QString();
    const FormDef& form = Model().Forms[formIndex];
    const ElementDef& el = form.Elements.at(static_cast<size_t>(e));
    const int32_t elementID = el.ID;
    const int16_t c = GetElementControlIndex(formIndex, el.Kind, e);
    InternalChangeScope quiet;
    // A text box shows the field's text: it is taken once for the box and the old value.
    const bool shownAsText = el.Kind == kElementText || el.Kind == kElementMultiText;
    // A typed change not yet handed to the change handling refreshes its own box first: the
    // value kept is still the one before it, which the change action is to be told.
    const bool typedPending =
        !RecordShow().FillingControls &&
        ((el.Kind == kElementText && host.SomeText(c).Tag() == QLatin1String("1")) ||
         (el.Kind == kElementMultiText && host.SomeTextM(c).Tag() == QLatin1String("1")));
    // If 10 was typed over with 12, the old value stays 10 here; storing now would replace it with
    // the field's present text.
    const bool keepsOld = KeepsOldValue(form, el) && !typedPending;
    QString text;
    if (shownAsText)
        text = FieldText(record, elementID);
    if (keepsOld)
        host.FormOldValues.Set(elementID, shownAsText ? text : FieldText(record, elementID));
    QString result;
    switch (el.Kind) {
    case kElementImage:
        FillImage(host, record, el, c);
        break;
    case kElementText:
        host.SomeText(c).SetText(text);
        if (RecordShowCalls().CheckTextMask)
            RecordShowCalls().CheckTextMask(host.SomeText(c), formIndex, e);
        break;
    case kElementMultiText:
        host.SomeTextM(c).SetText(text);
        break;
    case kElementButtonField:
        FillButton(host, record, formIndex, el, c);
        break;
    case kElementCombo:
        FillCombo(host, record, formIndex, e, el, c, result);
        break;
    case kElementFlag:
        host.SomeFlag(c).SetValue(zqGetData(record, elementID) == QLatin1String("1") ? 1 : 0);
        break;
    case kElementList:
        FillList(host, record, el, c);
        break;
    case kElementMultiRecord:
        if (RecordShowCalls().FillMultiRecordList)
            RecordShowCalls().FillMultiRecordList(host, record, formIndex, c, e);
        break;
    case kElementRichText:
        FillRichText(host, record, el, c);
        break;
    case kElementHtml:
        FillHtml(host, record, el, c);
        break;
    default:
        break;
    }
    return result;
}

void ShowRelatedFieldOnButton(FormHost& host, RecordData& relatedRecord, int32_t fieldID, int16_t buttonIndex)
{
    // Cleared ahead of every exit, so no picture of an earlier related record stays behind.
    host.SomeButt(buttonIndex).SetPicture(QImage());
    if (relatedRecord.ID < 1) {
        SetButtonElementText(host, buttonIndex, QString());
        return;
    }
    const int32_t f = GetFormIndex(relatedRecord.FormID);
    if (f < 0)
        return;
    const int16_t i = GetElementIndex(fieldID, Model().Forms[f]);
    if (i < 0)
        return;
    const QString value = zqGetData(relatedRecord, fieldID);
    if (Model().Forms[f].Elements[static_cast<size_t>(i)].Kind == kElementImage && IsFileRecord(value)) {
        const QString path = GetAttachedFile(value, -1, QString(), QString());
        if (!path.isEmpty() && QFile::exists(path))
            host.SomeButt(buttonIndex).SetPicture(draw::LoadPicture(path));
    }
    // Set after the picture, since this call is what redraws the face.
    SetButtonElementText(host, buttonIndex, FieldText(relatedRecord, fieldID));
}

void ShowMultiRelPreview(FormHost& host, int32_t listElementID, int16_t listIndex)
{
    const int16_t f = host.FormFormI;
    if (f < 0)
        return;
    const FormDef& form = Model().Forms[f];
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        // Several buttons can follow one list, so the loop goes through all elements; it takes the
        // field buttons with doing 4 whose rel2_rel is this list, the ones FillButton leaves
        // alone.
        if (el.Kind != kElementButtonField ||
            ClampedInt32(ValD(GetPar(el.Params, QStringLiteral("doing")))) != 4 ||
            GetParLong(el.Params, QStringLiteral("rel2_rel")) != listElementID)
            continue;
        const int16_t b = GetElementControlIndex(f, kElementButtonField, i);
        RecordData related;
        related.ID = -1;
        const int32_t id =
            host.SomeMR2.Exists(listIndex) ? GetGridCurrentRecordId(host.SomeMR2(listIndex)) : 0;
        // When no record is available, related.ID stays -1, and ShowRelatedFieldOnButton empties
        // the button for an ID below 1.
        if (IsRecAvailable(id))
            neLoadZqRec(id, related, false, true);
        ShowRelatedFieldOnButton(host, related, GetParLong(el.Params, QStringLiteral("rel2_field")), b);
    }
}

bool ShowsEngineSetting(const ElementDef& el, int doing)
{
    // These doing values are those of FillButton's first group of cases and have to change
    // together with it. The prefix test is case-sensitive.
    return (doing == 0 || doing == 1 || doing == 2 || doing == 5) &&
           el.Name.startsWith(QLatin1String("SPEC"));
}
