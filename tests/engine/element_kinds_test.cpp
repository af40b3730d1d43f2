#include "engine/element_kinds.h"

#include "common/param_string.h"
#include "engine/model_types.h"

#include <gtest/gtest.h>

namespace {

ElementDef Element(int16_t kind, const char* key = nullptr, const char* value = nullptr)
{
    ElementDef e;
    e.Kind = kind;
    if (key)
        SetPar(e.Params, QString::fromLatin1(key), QString::fromLatin1(value));
    return e;
}

TEST(ElementKindsTest, CodesAndCaptionsFollowKindAndSubKind)
{
    struct Case {
        ElementDef element;
        const char* code;
        const char* caption;
    } cases[] = {
        {Element(kElementImage), "2i", "2Image"},
        {Element(kElementLabel), "2l", "0Label"},
        {Element(kElementText), "2text", "1Text"},  // no ttype counts as plain text
        {Element(kElementText, "ttype", "1"), "2pass", "1Password"},
        {Element(kElementText, "ttype", "5"), "2number", "1Number"},
        {Element(kElementText, "ttype", "6"), "b0", "b0"},
        {Element(kElementButtonField, "doing", "2"), "2url", "1Url"},
        {Element(kElementButtonField, "doing", "3"), "rel1", "4Relational"},
        {Element(kElementButtonField, "doing", "4"), "rel0", "0Relational Lookup"},
        {Element(kElementButtonField, "doing", "7"), "file", "2File"},
        {Element(kElementButtonField, "doing", "8"), "b0", "b0"},
        {Element(kElementButtonField, "doing", "-1"), "b0", "b0"},
        {Element(kElementMultiRecord), "rel2", "3Multi-Relational"},
        {Element(kElementShape), "addgr", "0Image"},
        {Element(kElementHtml), "html", "0HTML"},
        {Element(15), "b0", "b0"},
        {Element(kElementForm), "b0", "b0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element.Kind << " " << c.element.Params.toStdString());
        EXPECT_EQ(ElementKindCode(c.element), c.code);
        EXPECT_EQ(GetElementKindName(c.element), c.caption);
    }
}

}  // namespace
