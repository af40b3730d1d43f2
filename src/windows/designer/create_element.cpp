#include "windows/designer/create_element.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_editors.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_mouse.h"
#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "actions/record_sources.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/field_list.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/icon_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/script_launchers.h"
#include "windows/dialogs/choosers/sheet_columns.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_store.h"
#include "engine/database/table_style_defaults.h"
#include "formula/formula_editing.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <algorithm>
#include <optional>

namespace {

constexpr PaletteEntry kPalette[] = {
    {"elma0", kElementText, 0, false},          {"elma1", kElementText, 1, false},
    {"elma2", kElementText, 5, false},          {"elma3", kElementText, 2, false},
    {"elma4", kElementText, 3, false},          {"elma5", kElementText, 4, false},
    {"elmb0", kElementLabel, -1, false},        {"elmb1", kElementCombo, -1, false},
    {"elmb2", kElementMultiText, -1, false},    {"elmb3", kElementImage, -1, false},
    {"elmb4", kElementFlag, -1, false},         {"elmb5", kElementList, -1, false},
    {"elmb6", kElementActionButton, -1, false}, {"elmb7", kElementActionText, -1, false},
    {"elmb11", kElementShape, -1, true},        {"elmb12", kElementStaticImage, -1, false},
    {"elmb13", kElementButtonField, 5, false},  {"elmb14", kElementRichText, -1, false},
    {"elmb15", kElementButtonField, 7, false},  {"elmb16", kElementHtml, -1, false},
    {"elmc0", kElementButtonField, 0, false},   {"elmc1", kElementButtonField, 1, false},
    {"elmc2", kElementButtonField, 3, false},   {"elmc3", kElementButtonField, 4, false},
    {"elmc4", kElementButtonField, 6, false},   {"elmc5", kElementMultiRecord, -1, false},
};

}  // namespace

bool PaletteEntryOf(QChar group, int32_t number, PaletteEntry& entry)
{
    const QString key = QStringLiteral("elm") + group + QString::number(number);
    for (const PaletteEntry& e : kPalette)
        if (key == QLatin1String(e.Key)) {
            entry = e;
            return true;
        }
    return false;
}

namespace {

constexpr int16_t kMaxElementsOfKind = 10000;
// Element counts and indexes are 16-bit in the forms element.
constexpr int32_t kMaxElementsOfForm = 32767;

QString Num(int32_t v)
{
    return QString::number(v);
}

// The form of the designer and the scratch entry being filled, by index: a question may
// take long, but nothing else changes the forms meanwhile.
struct Making {
    int32_t FormIndex;
    int16_t Element;
    FormDef& Form() const { return Model().Forms[FormIndex]; }
    ElementDef& El() const { return Form().Elements[static_cast<size_t>(Element)]; }
};

// A form chosen for a relation; -1 on a cancel.
int32_t AskRelatedForm(const Making& m)
{
    return ChooseFormOrCancel(m.Form().ID, QString(), GetText(190, 4));
}

bool AskRelation(const Making& m)
{
    const int32_t formID = AskRelatedForm(m);
    if (formID < 0)
        return false;
    const int32_t related = GetFormIndex(formID);
    if (related < 0)
        return false;
    QString& p = m.El().Params;
    SetPar(p, QStringLiteral("rel_root"), Num(GetRootDefault(formID, kTopRootID)));
    SetPar(p, QStringLiteral("rel_rectype"), Num(formID));
    SetPar(p, QStringLiteral("rel_recfield"), Num(Model().Forms[related].TitleFieldID));
    SetPar(p, QStringLiteral("onevent_use1"), QStringLiteral("2"));
    return true;
}

bool AskLookUp(const Making& m)
{
    const FormDef& form = m.Form();
    // Without a relation field there is nothing to look up through.
    if (BuildFieldEntries(form, FieldFilter::OnlyRelation).Count == 0) {
        ShowMessage(GetText(191, 1), kMsgExclamation, QString());
        return false;
    }
    const int32_t relation =
        BuildFieldList(form.ID, -1, QString(), GetText(192, 1), QStringLiteral("onlyrel"), -1);
    const QString mark = ChooserCancelMark();
    if (mark == QLatin1String("1"))
        return false;
    if (mark == QLatin1String("2")) {
        ShowMessage(GetText(191, 1), kMsgExclamation, QString());
        return false;
    }
    const int16_t at = GetElementIndex(relation, m.Form());
    if (relation <= 0 || at < 0)
        return false;
    const int32_t relatedForm =
        GetParLong(m.Form().Elements[static_cast<size_t>(at)].Params, QStringLiteral("rel_rectype"));
    const int32_t field = BuildFieldList(relatedForm, -1, QString(), GetText(190, 5), QString(), -1);
    if (ChooserCancelMark() == QLatin1String("1") || field <= 0)
        return false;
    SetPar(m.El().Params, QStringLiteral("rel2_rel"), Num(relation));
    SetPar(m.El().Params, QStringLiteral("rel2_field"), Num(field));
    return true;
}

bool AskRelatedList(const Making& m)
{
    const int32_t formID = AskRelatedForm(m);
    if (formID < 0 || GetFormIndex(formID) < 0)
        return false;
    QString p = m.El().Params;
    SetPar(p, QStringLiteral("rel_root"), Num(GetRootDefault(formID, kTopRootID)));
    SetPar(p, QStringLiteral("rel_rectype"), Num(formID));
    SetPar(p, QStringLiteral("onevent_use3"), QStringLiteral("2"));
    InitTableStyle(p, formID, 0, kTableStyleOfForm, QString::fromLatin1(kNewStyleName));
    bool cancelled = false;
    p = ChooseSheetColumns(p, cancelled);
    if (cancelled)
        return false;
    m.El().Params = p;
    return true;
}

// Black text on a light form, white on a dark one.
int32_t LabelColourFor(int32_t formBack)
{
    if (formBack < 0)
        return 0;
    const int r = formBack & 0xFF, g = (formBack >> 8) & 0xFF, b = (formBack >> 16) & 0xFF;
    return (r + g + b) / 3.0 > 150 ? 0 : 0xFFFFFF;
}

// What the kind needs before it exists; false when the user stopped at a question.
bool AskWhatTheKindNeeds(const Making& m, int16_t kind, int16_t setting)
{
    if (setting >= 0) {
        if (kind == kElementText) {
            SetPar(m.El().Params, QStringLiteral("ttype"), Num(setting));
            if (setting == 5 || setting == 2)
                m.El().Alignment = 1;
        } else if (kind == kElementButtonField) {
            if (setting == 3 && !AskRelation(m))
                return false;
            if (setting == 4 && !AskLookUp(m))
                return false;
            if (setting == 7)
                SetPar(m.El().Params, QStringLiteral("limit_file_type"), GetText(3910, 0));
            SetPar(m.El().Params, QStringLiteral("doing"), Num(setting));
        }
    }
    switch (kind) {
    case kElementLabel:
        m.El().ForeColor = LabelColourFor(m.Form().FormBackColor);
        break;
    case kElementMultiRecord:
        if (!AskRelatedList(m))
            return false;
        break;
    case kElementStaticImage: {
        const QString picture = SelectPicture(QString());
        if (picture.isEmpty())
            return false;
        SetPar(m.El().Params, QStringLiteral("stim_pic"), picture);
        break;
    }
    case kElementActionButton:
        SetPar(m.El().Params, QStringLiteral("action"), EditScript(QString()));
        break;
    case kElementActionText:
        SetPar(m.El().Params, QStringLiteral("at_type"), QStringLiteral("1"));
        break;
    case kElementCombo:
        if (!SetComboSource(m.Element))
            return false;
        break;
    default:
        break;
    }
    if (kind != kElementStaticImage) {
        bool ok = false;
        const QString name = InputText(GetText(503, 0), QString(), false, ok);
        if (!ok)
            return false;
        m.El().Name = name;
    }
    if (m.El().Name.isEmpty())
        m.El().Name = QStringLiteral("Field ") + Num(m.El().ID);
    return true;
}

void SelectNewElement(int32_t formIndex, int16_t kind, int16_t element)
{
    SelectElementControl(kind, GetElementControlIndex(formIndex, kind, element));
}

}  // namespace

bool CanAddElementOfKind(int32_t formIndex, int16_t kind, bool quiet, int32_t ofKind)
{
    if (formIndex < 0 || formIndex >= Model().DatabaseNow.FormCount)
        return false;
    if (Model().Forms[formIndex].ElementCount >= kMaxElementsOfForm) {
        if (!quiet)
            ShowMessage(ReplaceStar(GetText(530, 1), QString::number(kMaxElementsOfForm)), kMsgExclamation,
                        QString());
        return false;
    }
    if ((ofKind < 0 ? CountElementsOfType(formIndex, kind) : ofKind) >= kMaxElementsOfKind) {
        if (!quiet)
            ShowMessage(ReplaceStar(GetText(530, 0), QString::number(kMaxElementsOfKind)), kMsgExclamation,
                        QString());
        return false;
    }
    return true;
}

bool AddNewElement(int16_t kind, double x, double y, bool plain, int16_t setting)
{
    DesignerForm& w = DesignerWindow();
    FormHost& host = w.Host;
    int32_t formIndex = host.FormFormI;
    if (kind < 0 || kind > kLastElementKind || !CanAddElementOfKind(formIndex, kind, false))
        return false;
    FormDef& form = Model().Forms[formIndex];
    const auto e = static_cast<int16_t>(form.ElementCount);
    // A stop puts the list back as it was: its size, and the spare entry the new one fills.
    const size_t oldSize = form.Elements.size();
    std::optional<ElementDef> oldEntry;
    if (static_cast<size_t>(e) < oldSize)
        oldEntry = form.Elements[static_cast<size_t>(e)];
    InitFormFields(formIndex, e, kind);
    const Making m{formIndex, e};
    m.El().Left = WholeTwips(x);
    m.El().Top = WholeTwips(y);
    if (!plain && !AskWhatTheKindNeeds(m, kind, setting)) {
        FormDef& f = m.Form();
        f.Elements.resize(oldSize);
        if (oldEntry)
            f.Elements[static_cast<size_t>(e)] = *oldEntry;
        return false;
    }
    FormDef& f = m.Form();
    // Placed near the form's right or bottom edge, the element is moved in to stand whole on
    // the form.
    ElementDef& placed = m.El();
    placed.Left = std::max<int32_t>(0, std::min<int32_t>(placed.Left, f.Width - placed.Width));
    placed.Top = std::max<int32_t>(0, std::min<int32_t>(placed.Top, f.Height - placed.Height));
    if (f.SheetCount > 0 && host.FormFormPart >= 0 &&
        static_cast<size_t>(host.FormFormPart) < f.Sheets.size())
        m.El().SheetID = f.Sheets[static_cast<size_t>(host.FormFormPart)].ID;
    if (setting == 2)
        SetPar(m.El().Params, QStringLiteral("mathstatic"), QStringLiteral("1"));
    ++f.ElementCount;
    // The derived facts of every element follow the list before the layout reads them.
    PrepareAllElements();
    frSet(host, formIndex, true);
    SelectNewElement(formIndex, kind, e);
    if (setting == 2 && kind == kElementText && !plain) {
        const int32_t id = m.El().ID;
        const QString before = GetFormListName(m.Form(), id);
        const QString text = FormulaEditingCalls().EditFormula(before, 2, formIndex, Num(id), QString());
        if (!text.isEmpty() && text != before) {
            SetFormListName(m.Form(), id, text);
            SetPar(m.El().Params, QStringLiteral("mathformula"), EncodeText(text));
            PrepareAllElements();
            SelectNewElement(formIndex, kind, e);
        }
    }
    if (kind == kElementMultiRecord && !plain)
        CheckRelSet();
    if (kind == kElementCombo && !plain)
        EditComboList();
    return true;
}

bool SetComboSource(int16_t elementIndex)
{
    const int32_t formIndex =
        Designer().EdFormIndex >= 0 ? Designer().EdFormIndex : DesignerWindow().Host.FormFormI;
    if (formIndex < 0 || formIndex >= Model().DatabaseNow.FormCount)
        return false;
    auto el = [&]() -> ElementDef& {
        return Model().Forms[formIndex].Elements.at(static_cast<size_t>(elementIndex));
    };
    // Written only once every question is answered.
    QString p = el().Params;
    const int choice =
        InputThreeValues(GetText(5450, 0), GetText(5460, 0), GetText(5460, 1), GetText(5460, 2));
    if (choice < 0)
        return false;
    if (choice == 1) {
        const int32_t formID = Model().Forms[formIndex].ID;
        int32_t field = 0;
        for (;;) {
            field = BuildFieldList(formID, -1, QString(), QString(), QStringLiteral("combo"), -1);
            if (field != el().ID)
                break;
            ShowMessage(GetText(2652, 2), kMsgInformation, QString());
        }
        if (field <= 0 || ChooserCancelMark() == QLatin1String("1"))
            return false;
        SetPar(p, QStringLiteral("base_on"), Num(field));
    } else if (choice == 2) {
        QString previous;
        const QString source =
            EnterParamValue(DT_RECORD_SOURCE_SET, QStringLiteral("9"), QString(), previous, GetText(5500, 0));
        if (source.isEmpty() || source == QLatin1String("9"))
            return false;
        SetPar(p, QStringLiteral("base_recss"), source);
        const std::vector<int32_t> records = GetRecordsOfSource(source, Model().RecordNow);
        int32_t sourceForm = -1;
        if (records.empty()) {
            sourceForm = ChooseFormOrCancel(Model().Forms[formIndex].ID, QString(), QString());
        } else {
            RecordData first;
            neLoadZqRec(records.front(), first, false, true);
            sourceForm = first.FormID;
        }
        if (sourceForm < 0)
            return false;
        SetPar(p, QStringLiteral("base_formid"), Num(sourceForm));
        const int32_t field = BuildFieldList(sourceForm, -1, GetText(5500, 1), QString(), QString(), -1);
        if (field < 0 || ChooserCancelMark() == QLatin1String("1"))
            return false;
        SetPar(p, QStringLiteral("base_fieldid"), Num(field));
    }
    SetPar(p, QStringLiteral("combo_type"), Num(choice));
    el().Params = p;
    return true;
}
