#include "engine/element_kinds.h"

#include "common/param_string.h"
#include "engine/model_types.h"
#include "common/number_text.h"

#include <array>

namespace {

constexpr std::array<ElementKindRow, 15> kKinds{{
    {kElementImage, "image field", "2i", "2Image"},
    {kElementLabel, "label", "2l", "0Label"},
    {kElementText, "text field", "", ""},
    {kElementButtonField, "button field", "", ""},
    {kElementCombo, "combo box", "2c", "1Combo"},
    {kElementFlag, "flag", "2f", "1Flag"},
    {kElementMultiText, "multi-line text", "2m", "1Multitext"},
    {kElementList, "list", "2p", "1List"},
    {kElementActionButton, "action button", "rb", "0Button"},
    {kElementMultiRecord, "multi-record list", "rel2", "3Multi-Relational"},
    {kElementActionText, "action text", "addat", "0Action-Text"},
    {kElementShape, "shape", "addgr", "0Image"},
    {kElementStaticImage, "static image", "stim", "0Static Image"},
    {kElementRichText, "rich text", "rtf", "2RTF"},
    {kElementHtml, "HTML view", "html", "0HTML"},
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
