#include "engine/model/element_kinds.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "common/number_text.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"

#include <array>

namespace {

constexpr std::array<ElementKindRow, 15> kKinds{{
    {kElementImage, "image field", "2i", "2Image", "SomeImage"},
    {kElementLabel, "label", "2l", "0Label", "SomeLabel"},
    {kElementText, "text field", "", "", "SomeText"},
    {kElementButtonField, "button field", "", "", "SomeButt"},
    {kElementCombo, "combo box", "2c", "1Combo", "SomeCombo"},
    {kElementFlag, "flag", "2f", "1Flag", "SomeFlag"},
    {kElementMultiText, "multi-line text", "2m", "1Multitext", "SomeTextM"},
    {kElementList, "list", "2p", "1List", "SomeP"},
    {kElementActionButton, "action button", "rb", "0Button", "SomeRB"},
    {kElementMultiRecord, "multi-record list", "rel2", "3Multi-Relational", "SomeMR2"},
    {kElementActionText, "action text", "addat", "0Action-Text", "SomeAT"},
    {kElementShape, "shape", "addgr", "0Image", "SomeGr"},
    {kElementStaticImage, "static image", "stim", "0Static Image", "SomeStIm"},
    {kElementRichText, "rich text", "rtf", "2RTF", "SomeRTF"},
    {kElementHtml, "HTML view", "html", "0HTML", "SomeHTML"},
}};

constexpr bool RowsInKindOrder()
{
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].Kind != static_cast<int16_t>(i))
            return false;
    return true;
}
static_assert(RowsInKindOrder() && kKinds.size() == kLastElementKind + 1);

struct SubKindRow {
    const char* Code;
    const char* Caption;
};
constexpr std::array<SubKindRow, 6> kTextTypes{{
    {"2text", "1Text"},
    {"2pass", "1Password"},
    {"2formula", "1Formula"},
    {"2date", "1Date"},
    {"2time", "1Time"},
    {"2number", "1Number"},
}};
constexpr std::array<SubKindRow, 8> kButtonDoings{{
    {"2mail", "1Mail"},
    {"2url", "1Url"},
    {"2url", "1Url"},
    {"rel1", "4Relational"},
    {"rel0", "0Relational Lookup"},
    {"2id", "1ID"},
    {"rootid", "1folder"},
    {"file", "2File"},
}};

const QString kOutside = QStringLiteral("b0");

// What pick takes from the row of the element's kind or sub-kind.
template <typename Pick>
QString Describe(const ElementDef& element, Pick pick)
{
    const auto sub = [&](const auto& table, const char* key) {
        // An empty value counts as 0.
        const double n = ValD(GetPar(element.Params, QString::fromLatin1(key)));
        if (n < 0 || n >= static_cast<double>(table.size()) || n != static_cast<int>(n))
            return kOutside;
        return QString::fromLatin1(pick(table[static_cast<size_t>(n)]));
    };
    if (element.Kind == kElementText)
        return sub(kTextTypes, "ttype");
    if (element.Kind == kElementButtonField)
        return sub(kButtonDoings, "doing");
    const ElementKindRow* row = FindElementKind(element.Kind);
    return row ? QString::fromLatin1(pick(*row)) : kOutside;
}

}  // namespace

const ElementKindRow* FindElementKind(int16_t kind)
{
    if (kind < 0 || kind > kLastElementKind)
        return nullptr;
    return &kKinds[static_cast<size_t>(kind)];
}

QString ElementKindCode(const ElementDef& element)
{
    return Describe(element, [](const auto& row) { return row.Code; });
}

QString GetElementKindName(const ElementDef& element)
{
    return Describe(element, [](const auto& row) { return row.Caption; });
}

int16_t FormatClassOfDataType(int16_t dataType)
{
    switch (dataType) {
    case kTypeText:
        return kFormatText;
    case kTypeNumber:
    case kTypeFormula:
        return kFormatNumber;
    case kTypeDate:
        return kFormatDate;
    case kTypeTime:
        return kFormatTime;
    case kTypeFlag:
        return kFormatFlag;
    default:
        return kFormatNone;
    }
}

namespace {

const FormDef* FormWithID(int32_t formID)
{
    const int32_t i = GetFormIndex(formID);
    return i < 0 ? nullptr : &Model().Forms[static_cast<size_t>(i)];
}

const ElementDef* FieldOf(const FormDef& form, int32_t fieldID)
{
    const int16_t i = GetElementIndex(fieldID, form);
    return i < 0 ? nullptr : &form.Elements[static_cast<size_t>(i)];
}

int16_t FormatClassAt(const FormDef& form, int32_t fieldID, int depth)
{
    if (depth > 10)
        return kFormatNone;
    const ElementDef* el = FieldOf(form, fieldID);
    if (el == nullptr)
        return kFormatNone;
    if (el->Kind == kElementButtonField) {
        const int32_t doing = GetParLong(el->Params, QStringLiteral("doing"));
        if (doing == kDoingRelation) {
            const FormDef* other = FormWithID(GetParLong(el->Params, QStringLiteral("rel_rectype")));
            return other ? FormatClassAt(*other, GetParLong(el->Params, QStringLiteral("rel_recfield")),
                                         depth + 1)
                         : kFormatNone;
        }
        if (doing == kDoingRelationLookup) {
            const ElementDef* rel = FieldOf(form, GetParLong(el->Params, QStringLiteral("rel2_rel")));
            const FormDef* other =
                rel ? FormWithID(GetParLong(rel->Params, QStringLiteral("rel_rectype"))) : nullptr;
            return other ? FormatClassAt(*other, GetParLong(el->Params, QStringLiteral("rel2_field")),
                                         depth + 1)
                         : kFormatNone;
        }
    }
    return FormatClassOfDataType(GetFieldDataType(form, fieldID, false));
}

}  // namespace

int16_t GetFieldFormatClass(int32_t formID, int32_t fieldID)
{
    const FormDef* form = FormWithID(formID);
    return form ? FormatClassAt(*form, fieldID, 0) : kFormatNone;
}
