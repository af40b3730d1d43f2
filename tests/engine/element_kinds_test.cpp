/*
 * Checks how an element's kind and sub-kind lead to its code, its caption, its format class and
 * its icon. The sub-kind comes from the parameter `ttype` for text fields and `doing` for button
 * fields, so most cases are elements built with one such parameter. Codes and captions need the
 * element alone, whereas the format class is looked up by form and field ID in the model, because
 * a relation takes the class of the field it points at. The last test ties the icons to the codes
 * of the kind table.
 */
#include "engine/model/element_kinds.h"

#include "engine/model/element_kind_icons.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"

#include <gtest/gtest.h>

namespace {

// Builds an element with at most one parameter. Without a key `Params` stays empty, which is how
// the tests reach the default sub-kind.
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
    // An unknown kind such as 15 and a sub-kind outside its table, such as `ttype` 6 or `doing` 8
    // and -1, both give "b0" as code and as caption. The negative value matters because it must
    // not be used as an index.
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

struct FormatClassTest : ::testing::Test {
    void SetUp() override { ResetModelState(); }
    void TearDown() override { ResetModelState(); }
    // Form `id` with the elements, each given its ID.
    static FormDef& AddForm(int32_t id, std::vector<ElementDef> elements)
    {
        // Takes the next entry of `Forms` and counts it in `FormCount`. The list is not enlarged
        // here, so the entries must already exist after `ResetModelState`. `ElementCount` has to
        // follow the vector's size, as the two are kept separately.
        ModelState& m = Model();
        FormDef& f = m.Forms[m.DatabaseNow.FormCount++];
        f.ID = id;
        f.Elements = std::move(elements);
        f.ElementCount = static_cast<int16_t>(f.Elements.size());
        return f;
    }
    static ElementDef Field(int32_t id, ElementDef e)
    {
        e.ID = id;
        return e;
    }
    // A button field with `doing` 3 that shows field `field` of form `form`. The target is stored
    // by ID and not checked, so it may be added later or not exist at all.
    static ElementDef Relation(int32_t id, int32_t form, int32_t field)
    {
        ElementDef e = Field(id, Element(kElementButtonField, "doing", "3"));
        SetPar(e.Params, QStringLiteral("rel_rectype"), QString::number(form));
        SetPar(e.Params, QStringLiteral("rel_recfield"), QString::number(field));
        return e;
    }
};

// The class does not simply follow the code: `ttype` 2 and 5 are both numbers, and plain text and
// password share the text class. Images, labels, buttons and other elements without a comparable
// value have none.
TEST_F(FormatClassTest, EachKindAndSubKindHasItsClass)
{
    struct Case {
        ElementDef element;
        int16_t format;
    } cases[] = {
        {Element(kElementText), kFormatText},
        {Element(kElementText, "ttype", "1"), kFormatText},
        {Element(kElementText, "ttype", "2"), kFormatNumber},
        {Element(kElementText, "ttype", "3"), kFormatDate},
        {Element(kElementText, "ttype", "4"), kFormatTime},
        {Element(kElementText, "ttype", "5"), kFormatNumber},
        {Element(kElementText, "ttype", "6"), kFormatNone},
        {Element(kElementButtonField, "doing", "0"), kFormatText},
        {Element(kElementButtonField, "doing", "5"), kFormatNumber},
        {Element(kElementButtonField, "doing", "7"), kFormatNone},
        {Element(kElementButtonField, "doing", "9"), kFormatText},  // no code, but text
        {Element(kElementCombo), kFormatText},
        {Element(kElementFlag), kFormatFlag},
        {Element(kElementMultiText), kFormatText},
        {Element(kElementList), kFormatText},
        {Element(kElementRichText), kFormatText},
        {Element(kElementImage), kFormatNone},
        {Element(kElementLabel), kFormatNone},
        {Element(kElementActionButton), kFormatNone},
        {Element(kElementMultiRecord), kFormatNone},
        {Element(kElementShape), kFormatNone},
        {Element(kElementHtml), kFormatNone},
        {Element(15), kFormatNone},
    };
    // Puts all cases into one form and numbers them from 1 in table order. The second loop starts
    // at 1 again and so finds each case by its ID.
    int32_t id = 1;
    std::vector<ElementDef> elements;
    for (const Case& c : cases)
        elements.push_back(Field(id++, c.element));
    AddForm(10, elements);
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element.Kind << " " << c.element.Params.toStdString());
        EXPECT_EQ(GetFieldFormatClass(10, id++), c.format);
    }
    EXPECT_EQ(GetFieldFormatClass(10, 999), kFormatNone);  // a field not in the form
    EXPECT_EQ(GetFieldFormatClass(11, 1), kFormatNone);    // a form that does not exist
}

TEST_F(FormatClassTest, RelationsTakeTheClassOfTheFieldTheyShow)
{
    // Form 20 points at form 30 before that form is added, which works because the targets are
    // looked up only when the class is asked for. Field 4 of form 10 takes two steps: to field 2
    // of form 20, then to field 5 of form 30, a flag.
    AddForm(20, {Field(1, Element(kElementText, "ttype", "3")), Relation(2, 30, 5)});
    ElementDef lookup = Field(3, Element(kElementButtonField, "doing", "4"));
    SetPar(lookup.Params, QStringLiteral("rel2_rel"), QStringLiteral("2"));
    SetPar(lookup.Params, QStringLiteral("rel2_field"), QStringLiteral("6"));
    AddForm(10, {Relation(1, 20, 1), Relation(2, 99, 1), Relation(4, 20, 2), lookup,
                 Field(5, Element(kElementButtonField, "doing", "4"))});
    AddForm(30, {Field(5, Element(kElementFlag)), Field(6, Element(kElementText, "ttype", "4"))});
    EXPECT_EQ(GetFieldFormatClass(10, 1), kFormatDate);  // the date field it points at
    EXPECT_EQ(GetFieldFormatClass(10, 2), kFormatNone);  // its form was deleted
    EXPECT_EQ(GetFieldFormatClass(10, 4), kFormatFlag);  // a relation to a relation
    EXPECT_EQ(GetFieldFormatClass(20, 2), kFormatFlag);
    EXPECT_EQ(GetFieldFormatClass(10, 3), kFormatNone);  // rel2_rel names no field of its own form
    EXPECT_EQ(GetFieldFormatClass(10, 5), kFormatNone);  // a look-up without a relation
}

// Field 1 of form 10 shows field 1 of form 20, which shows the first one again. The search must
// give up and answer with no class instead of following the circle for ever.
TEST_F(FormatClassTest, ACircleOfRelationsEndsWithoutAClass)
{
    AddForm(10, {Relation(1, 20, 1)});
    AddForm(20, {Relation(1, 10, 1)});
    EXPECT_EQ(GetFieldFormatClass(10, 1), kFormatNone);
}

TEST(ElementKindIconsTest, EveryKeyDrawsAndOthersAreBlank)
{
    const QStringList& keys = ElementKindIconKeys();
    ASSERT_EQ(keys.size(), 48);
    // The empty key is one of the 48 and the only one whose picture is blank, as the loop below
    // checks.
    EXPECT_EQ(keys.indexOf(QString()), 6);
    // Tells whether an image has at least one pixel that is not fully transparent.
    auto inked = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    for (const QString& key : keys) {
        const QImage image = ElementKindIcon(key);
        // The size is checked for the blank picture too: a key without a drawing still gives a
        // full 16 by 16 image.
        EXPECT_EQ(image.size(), QSize(16, 16)) << key.toStdString();
        EXPECT_EQ(inked(image), !key.isEmpty()) << key.toStdString();
    }
    // Every code the kind table gives has its picture; the one outside the tables is blank.
    for (int16_t kind = 0; kind <= kLastElementKind; ++kind)
        if (*FindElementKind(kind)->Code)
            EXPECT_TRUE(keys.contains(QString::fromLatin1(FindElementKind(kind)->Code))) << kind;
    // An unlisted code is answered with a transparent image of the usual size and not with an
    // empty one, so a caller can lay it out like the others.
    EXPECT_FALSE(inked(ElementKindIcon(QStringLiteral("b0"))));
    EXPECT_EQ(ElementKindIcon(QStringLiteral("b0")).size(), QSize(16, 16));
}

}  // namespace
