/*
 * Gives each form element its control and decides what a combo lists and whether an element shows.
 * A kind number selects one of the host's control arrays through VisitArray; frGetObj loads
 * members on demand and UnloadFormControls takes them away when the form is dropped. Combo items
 * are first gathered as a string list by GetComboItems and only then put into the control by
 * FillComboElement. The parked position of a multi-record list is shared state, kept as text in
 * Render().ElementViewState under keys made of window handles.
 */
#include "windows/render/element_controls.h"
#include "engine/model/element_kinds.h"

#include "actions/record_sources.h"
#include "data/field_text.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "common/number_text.h"
#include "platform/draw/picture.h"
#include "platform/vb/vb_number.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_canvas.h"
#include "engine/model/form_lookups.h"
#include "windows/render/render_hooks.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"
#include "common/sort_tables.h"
#include "startup/text_table.h"

#include <QFile>

namespace {

// Runs f on the kind's control array; false when the kind has none.
template <class F>
bool VisitArray(FormHost& h, int kind, F&& f)
{
    switch (kind) {
    case kElementImage:
        f(h.SomeImage);
        return true;
    case kElementLabel:
        f(h.SomeLabel);
        return true;
    case kElementText:
        f(h.SomeText);
        return true;
    case kElementButtonField:
        f(h.SomeButt);
        return true;
    case kElementCombo:
        f(h.SomeCombo);
        return true;
    case kElementFlag:
        f(h.SomeFlag);
        return true;
    case kElementMultiText:
        f(h.SomeTextM);
        return true;
    case kElementList:
        f(h.SomeP);
        return true;
    case kElementActionButton:
        f(h.SomeRB);
        return true;
    case kElementMultiRecord:
        f(h.SomeMR2);
        return true;
    case kElementActionText:
        f(h.SomeAT);
        return true;
    case kElementShape:
        f(h.SomeGr);
        return true;
    case kElementStaticImage:
        f(h.SomeStIm);
        return true;
    case kElementRichText:
        f(h.SomeRTF);
        return true;
    case kElementHtml:
        f(h.SomeHTML);
        return true;
    default:
        return false;
    }
}

bool KindInRange(int16_t kind)
{
    return kind >= 0 && kind < kElementKindCount;
}

// What a new member of some arrays needs beyond a copy of the template.
void PrepareNewMember(FormHost& host, int16_t kind, int16_t index, ui::Control& c)
{
    // Runs right after Load, and only for a member that did not exist. The order values follow VB:
    // 0 brings a control to the front and 1 sends it to the back, so new labels start above and
    // new shapes below their neighbours.
    switch (kind) {
    case kElementLabel:
        c.ZOrder(0);
        break;
    case kElementCombo:
        // The designer draws the whole face of its picture (DrawDesignerCombo).
        host.ComboPic.Load(index);
        break;
    case kElementShape:
        c.ZOrder(1);
        if (host.IsDesigner())
            host.SomeGrR.Load(index).ZOrder(1);
        break;
    case kElementRichText:
        if (RenderCalls().ResetRichTextBox)
            RenderCalls().ResetRichTextBox(host.SomeRTF(index));
        break;
    default:
        break;
    }
}

// 0 ascending, 1 descending, 2 as stored; any other value keeps the stored order too.
int16_t SortModeOf(const QString& params)
{
    // The range is tested before CInt, because a 16-bit conversion cannot take a number such as
    // 40000; that setting then means stored order. CInt rounds, so 0.7 gives 1, descending.
    const double v = ValD(GetPar(params, QStringLiteral("combo_sort")));
    if (v < -32768.5 || v > 32767.5)
        return 2;
    const int mode = vb::CInt(v);
    return static_cast<int16_t>(mode >= 0 && mode <= 2 ? mode : 2);
}

}  // namespace

int16_t frGetObjN(FormHost& host, int16_t kind)
{
    int count = 0;
    if (!VisitArray(host, kind, [&](auto& a) { count = a.Count() - 1; })) {
        ShowMessage(QStringLiteral("Error: frGetObjN"), kMsgExclamation);
        return 0;
    }
    return static_cast<int16_t>(count);
}

ui::Control* frGetObj(FormHost& host, int16_t kind, int16_t index)
{
    ui::Control* result = nullptr;
    // The count is also the next free index as long as members are loaded without gaps, so a lower
    // index goes straight to the lookup. With members 0 to 2 the count is 3: asking for 3 loads
    // it, asking for 2 does not.
    if (index >= frGetObjN(host, kind) && KindInRange(kind)) {
        VisitArray(host, kind, [&](auto& a) {
            if (!a.Exists(index))
                PrepareNewMember(host, kind, index, a.Load(index));
        });
    }
    // The combo itself was loaded above if it was missing; FillComboElement writes to it even
    // though the picture is what callers get.
    if (kind == kElementCombo && host.IsDesigner())
        return &host.ComboPic(index);
    if (!VisitArray(host, kind, [&](auto& a) { result = &a(index); })) {
        ShowMessage(QStringLiteral("Error: frGetObj"), kMsgExclamation);
        return nullptr;
    }
    return result;
}

ui::Control* GetElementControl(FormHost& host, int16_t elementIndex)
{
    const FormDef& form = Model().Forms[host.FormFormI];
    int16_t kind = form.Elements.at(static_cast<size_t>(elementIndex)).Kind;
    return frGetObj(host, kind, GetElementControlIndex(host.FormFormI, kind, elementIndex));
}

void UnloadFormControls(FormHost& host)
{
    host.FormFormI = -1;
    for (int16_t kind = 0; kind < kElementKindCount; ++kind) {
        // The count is read once, as the loop starts, and the walk goes down from the last member.
        // With members 0, 1 and 2 it is 3, so 2 and then 1 are unloaded; with one member or none
        // the loop does not run.
        for (int16_t j = static_cast<int16_t>(frGetObjN(host, kind) - 1); j >= 1; --j) {
            if (kind == kElementCombo) {
                // PrepareNewMember loads a ComboPic beside each new combo, so both arrays must
                // shrink together to stay paired.
                host.ComboPic.Unload(j);
                host.SomeCombo.Unload(j);
            } else if (kind == kElementShape) {
                host.SomeGr.Unload(j);
                if (host.IsDesigner() && host.SomeGrR.Exists(j))
                    host.SomeGrR.Unload(j);
            } else {
                VisitArray(host, kind, [&](auto& a) { a.Unload(j); });
            }
        }
    }
}

QStringList SplitComboLines(const QString& text, int16_t sortMode)
{
    static const QString crlf = QStringLiteral("\r\n");
    // Limits the splitting, not the text: after 8991 cuts the rest is still added below as one
    // last item, CR LF included, so a list can hold 8992.
    constexpr int kMaxItems = 8991;
    QStringList items;
    int from = 0;
    while (items.size() < kMaxItems) {
        const int at = text.indexOf(crlf, from);
        if (at < 0)
            break;
        items.push_back(text.mid(from, at - from));
        from = at + 2;
    }
    // The part after the last CR LF is an item even when it is empty: a, CR LF, b gives two items,
    // and a, CR LF gives a and an empty one. An empty text gives no items.
    if (!text.isEmpty())
        items.push_back(text.mid(from));
    if (sortMode == 0 || sortMode == 1) {
        std::vector<int32_t> order;
        // The sort fills order with row numbers, which are then used to pick the items: for b, c,
        // a ascending, order is 2, 0, 1 and sorted becomes a, b, c. The flag is true for
        // descending.
        SortRowsMultiKey({items}, static_cast<int32_t>(items.size()), order, 1, {sortMode == 1});
        QStringList sorted;
        sorted.reserve(items.size());
        for (int i = 0; i < items.size(); ++i)
            sorted.push_back(items[order[static_cast<size_t>(i)]]);
        return sorted;
    }
    return items;
}

QStringList GetComboItems(int16_t formIndex, int32_t elementIndex, RecordData& record)
{
    const ElementDef& el = Model().Forms[formIndex].Elements.at(static_cast<size_t>(elementIndex));
    const int16_t sortMode = SortModeOf(el.Params);
    switch (GetParLong(el.Params, QStringLiteral("combo_type"))) {
    case 0:
        return SplitComboLines(GetPar(el.Params, QStringLiteral("liststr")), sortMode);
    case 1: {
        // The value of the base_on field picks the list: a value of 3 reads the setting liststr_3.
        // The items thus depend on the record, so FillCombo builds them again for each record
        // shown.
        const QString v = zqGetData(record, GetParLong(el.Params, QStringLiteral("base_on")));
        return SplitComboLines(GetPar(el.Params, QStringLiteral("liststr_") + v), sortMode);
    }
    case 2: {
        const std::vector<int32_t> ids =
            GetRecordsOfSource(GetPar(el.Params, QStringLiteral("base_recss")), record);
        const int32_t formID = GetParLong(el.Params, QStringLiteral("base_formid"));
        const int32_t fieldID = GetParLong(el.Params, QStringLiteral("base_fieldid"));
        QStringList items;
        items.reserve(static_cast<int>(ids.size()));
        // Each id yields one item, so a record of another form adds an empty one rather than
        // dropping out. For ids 5, 8 and 9 with 8 of another form, there are three items, one of
        // them empty.
        for (int32_t id : ids) {
            RecordData r;
            neLoadZqRec(id, r, false, true);
            items.push_back(r.FormID == formID ? GetFieldText(r, fieldID, false, false, QString())
                                               : QString());
        }
        if (sortMode == 0 || sortMode == 1)
            SortStringArray(items, sortMode == 1);
        return items;
    }
    default:
        return {};
    }
}

void FillComboElement(FormHost& host, int16_t formIndex, int32_t elementIndex, RecordData& record)
{
    const QStringList items = GetComboItems(formIndex, elementIndex, record);
    const ElementDef& el = Model().Forms[formIndex].Elements.at(static_cast<size_t>(elementIndex));
    // The combo itself, also on the designer, where the element is shown by its ComboPic.
    ui::ComboBox& combo =
        host.SomeCombo(GetElementControlIndex(formIndex, kElementCombo, static_cast<int16_t>(elementIndex)));
    combo.Clear();
    for (const QString& item : items)
        combo.AddItem(item);
    // At least one entry must exist, since FillCombo selects index 0 when the value matches
    // nothing and no entry may be added for it.
    if (combo.ListCount() == 0)
        combo.AddItem(QString());
    if (GetParLong(el.Params, QStringLiteral("canedit")) == 1) {
        const int item = GetParLong(el.Params, QStringLiteral("combo_type")) >= 2 ? 1 : 0;
        combo.AddItem(GetText(5465, item));
        combo.SetItemData(combo.NewIndex(), 1);
    }
}

bool ApplyElementVisibility(FormHost& host, RecordData& record, ui::Control& control, int16_t elementIndex)
{
    const bool designer = host.IsDesigner();
    const FormDef& form = Model().Forms[host.FormFormI];
    const ElementDef& el = form.Elements.at(static_cast<size_t>(elementIndex));
    // Sheet 0 marks an element that belongs to every sheet. Otherwise the sheet's ID is compared,
    // not its position: with part 1 and sheets of IDs 4 and 9, elements with SheetID 9 show.
    bool shown = el.SheetID == 0;
    if (!shown && host.FormFormPart >= 0 && static_cast<size_t>(host.FormFormPart) < form.Sheets.size() &&
        host.FormFormPart < form.SheetCount)
        shown = el.SheetID == form.Sheets[static_cast<size_t>(host.FormFormPart)].ID;
    if (shown && !designer)
        shown = EvalElementRule(record, el.Params, elementIndex, QStringLiteral("visible"));
    if (el.Kind != kElementMultiRecord) {
        control.SetVisible(shown);
        if (designer && el.Kind == kElementShape && host.SomeGrR.Exists(control.Index()))
            host.SomeGrR(control.Index()).SetVisible(shown);
        return shown;
    }
    QString& state = Render().ElementViewState;
    const QString key = QString::number(host.hWnd()) + QString::number(control.hWnd());
    const int32_t want = shown ? 1 : -1;
    const int32_t was = GetParLong(state, key + QLatin1Char('v'));
    // Acts only on a change, so hiding a parked list again cannot overwrite the saved top with the
    // parked one. A list at top 120 and 300 high is saved as 120 and moved to -400; when shown it
    // returns to 120. One not parked before is shown where it stands.
    if (was != want) {
        if (!shown) {
            SetPar(state, key + QLatin1Char('t'), QString::number(control.Top(), 'f', 0));
            control.SetTop(-control.Height() - 100);
        } else if (was == -1) {
            control.SetTop(GetParLong(state, key + QLatin1Char('t')));
        }
        SetPar(state, key + QLatin1Char('v'), QString::number(want));
    }
    if (shown)
        control.SetVisible(true);
    return shown;
}

void SetButtonElementText(FormHost& host, int16_t controlIndex, const QString& text)
{
    if (!host.SomeButt.Exists(controlIndex))
        return;
    ui::PictureBox& face = host.SomeButt(controlIndex);
    // DrawButtonElement is given no text, so the tag must be set first. FillButton also reads the
    // tag back to see whether the button is empty.
    face.SetTag(text);
    DrawButtonElement(host, face, controlIndex);
}

int16_t CountElementsOfType(int32_t formIndex, int16_t kind)
{
    const FormDef& form = Model().Forms[formIndex];
    int16_t n = 0;
    for (int i = 0; i < form.ElementCount; ++i)
        if (form.Elements[static_cast<size_t>(i)].Kind == kind)
            ++n;
    return n;
}

int16_t FindElementOfType(int32_t formIndex, int16_t kind, int16_t n)
{
    const FormDef& form = Model().Forms[formIndex];
    int16_t seen = 0;
    for (int i = 0; i < form.ElementCount; ++i) {
        if (form.Elements[static_cast<size_t>(i)].Kind != kind)
            continue;
        if (seen == n)
            return static_cast<int16_t>(i);
        ++seen;
    }
    // Index 0 is also a real element, so a caller tells the two apart by checking n against
    // CountElementsOfType first.
    return 0;
}

void SetElementPicture(ui::Control& control, const QString& imageValue)
{
    if (imageValue.isEmpty())
        return;
    const QString path = GetAttachedFile(imageValue, -1, QString(), QString());
    if (path.isEmpty() || !QFile::exists(path))
        return;
    const QImage picture = draw::LoadPicture(path);
    if (picture.isNull())
        return;
    if (auto* box = dynamic_cast<ui::ImageBox*>(&control))
        box->SetPicture(picture);
    else if (auto* pic = dynamic_cast<ui::PictureBox*>(&control))
        pic->SetPicture(picture);
    else if (auto* button = dynamic_cast<ui::IconButton*>(&control))
        button->SetPicture(picture);
}
