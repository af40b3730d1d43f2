/*
 * Finds forms, elements and list texts by scanning the in-memory tables from slot 0 and taking the
 * first match. GetFormIndex turns a form ID into a slot, GetElementIndex turns an element ID into
 * a position within a form, and the other element look-ups build on these two. The loops over
 * elements and list texts stop at the smaller of the stored count and the vector size, so a count
 * that runs ahead of its table cannot read past the end.
 */
#include "engine/model/form_lookups.h"

#include <stdexcept>

namespace {
const FormDef& FormAt(int32_t index)
{
    // The table holds forms -1..256; a count past that is a damaged model, not a miss.
    if (index < -1 || index >= kFormSlots - 1)
        throw std::out_of_range("form index out of range");
    return Model().Forms[index];
}
}  // namespace

int32_t GetFormIndex(int32_t formID)
{
    const int32_t count = Model().DatabaseNow.FormCount;
    for (int32_t i = 0; i < count; ++i)
        if (FormAt(i).ID == formID)
            return i;
    return -1;
}

int16_t GetElementIndex(int32_t elementID, const FormDef& form)
{
    const int n = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < n; ++i)
        if (form.Elements[static_cast<size_t>(i)].ID == elementID)
            return static_cast<int16_t>(i);
    return -1;
}

QString GetElementName(int32_t elementID, int32_t formID)
{
    // An unknown form ID gives index -1, which FormAt lets through, so the search then runs in
    // slot -1 instead of throwing.
    const FormDef& form = FormAt(GetFormIndex(formID));
    const int16_t i = GetElementIndex(elementID, form);
    return i < 0 ? QStringLiteral("???") : form.Elements[static_cast<size_t>(i)].Name;
}

void FindElementIndexes(int32_t elementID, const FormDef& form, int16_t& kind, int16_t& controlIndex)
{
    const int16_t i = GetElementIndex(elementID, form);
    if (i < 0) {
        kind = -1;
        controlIndex = -1;
        return;
    }
    kind = form.Elements[static_cast<size_t>(i)].Kind;
    // The control index comes from the model's own slot with this form's ID, not from the form
    // passed in. If no slot has that ID, kind is set but controlIndex is -1.
    controlIndex = GetElementControlIndex(GetFormIndex(form.ID), kind, i);
}

ElementDef GetElementDef(int32_t elementID, const FormDef& form)
{
    const int16_t i = GetElementIndex(elementID, form);
    if (i >= 0)
        return form.Elements[static_cast<size_t>(i)];
    ElementDef empty;
    empty.Kind = 1;
    empty.Font = FontDef{QString(), 0, false, false};
    return empty;
}

QString GetFormListName(const FormDef& form, int32_t id)
{
    const int n =
        std::min<int>(form.ListCount, static_cast<int>(std::min(form.ListIDs.size(), form.ListTexts.size())));
    for (int k = 0; k < n; ++k)
        if (form.ListIDs[static_cast<size_t>(k)] == id)
            return form.ListTexts[static_cast<size_t>(k)];
    return QString();
}

void SetFormListName(FormDef& form, int32_t id, const QString& text)
{
    const int n =
        std::min<int>(form.ListCount, static_cast<int>(std::min(form.ListIDs.size(), form.ListTexts.size())));
    for (int k = 0; k < n; ++k) {
        if (form.ListIDs[static_cast<size_t>(k)] == id) {
            form.ListTexts[static_cast<size_t>(k)] = text;
            return;
        }
    }
    // Both tables are cut or grown to n + 1 together, so the new pair lands at the same index:
    // with n = 2 the text goes to slot 2 and ListCount becomes 3.
    form.ListIDs.resize(static_cast<size_t>(n) + 1);
    form.ListTexts.resize(static_cast<size_t>(n) + 1);
    form.ListIDs[static_cast<size_t>(n)] = id;
    form.ListTexts[static_cast<size_t>(n)] = text;
    form.ListCount = static_cast<int16_t>(n + 1);
}

QString FormLayoutSignature(const FormDef& form)
{
    QString sig;
    const int n = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < n; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        // The position is part of the text, so reordering changes the signature: element 12 of
        // kind 3 named City in first place adds *123City0.
        sig += QLatin1Char('*') + QString::number(el.ID) + QString::number(el.Kind) + el.Name +
               QString::number(i);
    }
    return sig;
}

int16_t GetElementControlIndex(int32_t formIndex, int16_t /*kind*/, int16_t elementIndex)
{
    if (formIndex < 0 || formIndex >= kFormSlots - 1)
        return -1;
    const FormDef& form = Model().Forms[formIndex];
    if (elementIndex < 0 || elementIndex >= static_cast<int>(form.Elements.size()))
        return -1;
    return form.Elements[static_cast<size_t>(elementIndex)].ControlIndex;
}
