// The first form of a new database laid out from the wizard's field list on a screen of
// 1024 x 768 pixels (15360 x 11520 twips), the ten field types, related-record lists and
// plural names.
#include "data/form_templates.h"

#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "startup/options_file.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

constexpr ScreenTwips kScreen{15360, 11520};

class FormTemplatesTest : public ::testing::Test {
protected:
    // Form 0 exists in each test of this fixture because the builder is called with index 0 and
    // fills that form. The language is set to "eng" since plural names depend on it. Forms added
    // later start at index 1.
    void SetUp() override
    {
        ResetModelState();
        ASSERT_TRUE(LoadEnglishTexts());
        Options().LangCode = QStringLiteral("eng");
        AddForm(QStringLiteral("First"));
    }
    void TearDown() override { ResetModelState(); }

    // Returns the index of the new form, which is the old FormCount. The default form already
    // brings an element in slot 0, so a test that adds fields by hand begins at slot 1.
    static int32_t AddForm(const QString& name)
    {
        ModelState& m = Model();
        int32_t f = m.DatabaseNow.FormCount++;
        CreateDefaultForms(f);
        m.Forms[f].Name = name;
        return f;
    }
    // Names follow the position in the list, not the type: Made({9, 7}) gives F1 with code 9 and
    // F2 with code 7.
    static std::vector<WizardField> Made(std::initializer_list<int16_t> codes)
    {
        std::vector<WizardField> fields;
        for (int16_t code : codes) {
            WizardField f;
            f.Name = QStringLiteral("F") + QString::number(fields.size() + 1);
            f.TypeCode = code;
            fields.push_back(f);
        }
        return fields;
    }
    // Each field comes from a one-field list of its own, so all of them are called F1. A test that
    // looks a field up by name has to rename it first.
    static std::vector<WizardField> Texts(int count)
    {
        std::vector<WizardField> fields;
        for (int i = 0; i < count; ++i)
            fields.push_back(Made({0})[0]);
        return fields;
    }
    // Gives the first element with that name, or nullptr. The pointer leads into the form's own
    // elements, so it is good only until they are rebuilt.
    static const ElementDef* Named(const FormDef& form, const QString& name)
    {
        for (int16_t e = 0; e < form.ElementCount; ++e)
            if (form.Elements[static_cast<size_t>(e)].Name == name)
                return &form.Elements[static_cast<size_t>(e)];
        return nullptr;
    }
    static int CountOfKind(const FormDef& form, int16_t kind)
    {
        int n = 0;
        for (int16_t e = 0; e < form.ElementCount; ++e)
            n += form.Elements[static_cast<size_t>(e)].Kind == kind ? 1 : 0;
        return n;
    }
    // An empty form for the builder's template argument, used where the fields carry only a type
    // code.
    FormDef noTemplate;
};

TEST(FormTemplateColumns, TheNumbersOfTheScreen)
{
    // In each row the column height is Total / Columns, and the form width is Columns x (1500
    // label + FieldWidth + 400 gap). For the first row that is 8000 / 2 = 4000 and 2 x (1500 +
    // 2900 + 400) = 9600. A new row must keep to both sums.
    struct Case {
        double Total, Width, Height;
        int16_t Columns;
        double ColumnHeight;
        int32_t FieldWidth, FormWidth;
    } cases[] = {
        // 20 text fields of row step 400: two columns of 4000, fields 2900 wide.
        {8000, 15360, 11520, 2, 4000, 2900, 9600},
        // One column: half the computed 7700.
        {2000, 15360, 11520, 1, 2000, 3850, 5750},
        // Nothing on the form still gives one column.
        {0, 15360, 11520, 1, 0, 3850, 5750},
        // Too narrow for one column of 1000: one column at the width computed
        // (4000 x 0.6 - 1500 = 900, halved).
        {8000, 4000, 11520, 1, 8000, 450, 2350},
        // Three columns counted but only two fit: the column height follows the two.
        {12000, 12000, 11520, 2, 6000, 1900, 7600},
    };
    for (const Case& c : cases) {
        const TypeFormColumns got = LayOutTypeColumns(c.Total, c.Width, c.Height);
        EXPECT_EQ(got.Columns, c.Columns) << c.Total << " on " << c.Width;
        EXPECT_DOUBLE_EQ(got.ColumnHeight, c.ColumnHeight) << c.Total << " on " << c.Width;
        EXPECT_EQ(got.FieldWidth, c.FieldWidth) << c.Total << " on " << c.Width;
        EXPECT_EQ(got.FormWidth, c.FormWidth) << c.Total << " on " << c.Width;
    }
}

TEST_F(FormTemplatesTest, TwentyTextFieldsFillTwoColumns)
{
    std::vector<WizardField> fields = Texts(20);
    BuildTypeFormFrom(0, fields, noTemplate, QStringLiteral("People"), kScreen);
    const FormDef& form = Model().Forms[0];
    EXPECT_EQ(form.Name, "People");
    EXPECT_EQ(form.Width, 9600);
    // Fields hold places 0 to 19 and their labels 20 to 39 in the same order, so the label of
    // field i is at 20 + i; two more elements follow them.
    ASSERT_EQ(form.ElementCount, 40 + 2);
    // Fields 1 to 10 in the first column, 11 to 20 in the second.
    for (int i = 0; i < 20; ++i) {
        const ElementDef& el = form.Elements[static_cast<size_t>(i)];
        const ElementDef& label = form.Elements[static_cast<size_t>(20 + i)];
        // Ten rows of 400 fill the column height of 4000. Field 11 (i = 10) therefore starts
        // column 1: Left = 200 + 4800 + 1500 = 6500, Top = 200 again.
        const int column = i / 10;
        EXPECT_EQ(el.Left, 200 + column * (1500 + 2900 + 400) + 1500) << i;
        EXPECT_EQ(el.Top, 200 + (i % 10) * 400) << i;
        EXPECT_EQ(el.Width, 2900) << i;
        EXPECT_EQ(label.Left, el.Left - 1500) << i;
        EXPECT_EQ(label.Top, el.Top) << i;
        EXPECT_EQ(label.Width, 1400) << i;
        EXPECT_EQ(label.Name, el.Name + ":") << i;
    }
    // The first field becomes the title of the form and is set in bold.
    EXPECT_EQ(form.TitleFieldID, form.Elements[0].ID);
    EXPECT_TRUE(form.Elements[0].Font.Bold);
    EXPECT_EQ(GetPar(form.Params, "just_created"), "1");
}

TEST_F(FormTemplatesTest, AnImageIsNarrowedInOneColumnOnly)
{
    // With one text field there is a single column, where a text field would be 3850 wide, and the
    // image is cut to 2800. With 19 there are two columns and the image takes their normal width
    // of 2900.
    for (const auto& [count, width] : {std::pair{1, 2800}, std::pair{19, 2900}}) {
        std::vector<WizardField> fields = Texts(count);
        fields.push_back(Made({8})[0]);
        fields.back().Name = QStringLiteral("Picture");
        BuildTypeFormFrom(0, fields, noTemplate, QStringLiteral("P"), kScreen);
        const ElementDef* image = Named(Model().Forms[0], QStringLiteral("Picture"));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Kind, kElementImage);
        EXPECT_EQ(image->Height, 2000);
        EXPECT_EQ(image->Width, width) << count << " text fields";
    }
}

TEST_F(FormTemplatesTest, TheTenFieldTypesGiveTheirKinds)
{
    const char* codes[] = {"2text", "2pass", "2formula", "2date", "2time", "2number", "2c", "2m", "2i", "2f"};
    for (int code = 0; code < kFieldTypeCodes; ++code) {
        ElementDef el = MakeTypeElement(code);
        el.ID = 1;
        EXPECT_EQ(ElementKindCode(el), QLatin1String(codes[code])) << code;
    }
    // Code 10 is one past the last type: the result is an empty element of kind 0, not an error.
    const ElementDef other = MakeTypeElement(10);
    EXPECT_EQ(other.Kind, 0);
    EXPECT_TRUE(other.Params.isEmpty());
}

TEST_F(FormTemplatesTest, AListWithoutTextGetsACommentWithItsLabel)
{
    // Neither code 9 nor code 7 makes a text field, so the builder adds one. It appends to the
    // caller's list, which is why the vector has three entries after the call.
    std::vector<WizardField> fields = Made({9, 7});
    BuildTypeFormFrom(0, fields, noTemplate, QStringLiteral("Flags"), kScreen);
    ASSERT_EQ(fields.size(), 3U);
    EXPECT_EQ(fields[2].Name, "Comment");
    const FormDef& form = Model().Forms[0];
    const ElementDef* comment = Named(form, QStringLiteral("Comment"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Kind, kElementText);
    EXPECT_NE(Named(form, QStringLiteral("Comment:")), nullptr);
    // The flag's label is gone, its field takes the form's colour; the others keep theirs.
    EXPECT_EQ(Named(form, QStringLiteral("F1:")), nullptr);
    EXPECT_EQ(Named(form, QStringLiteral("F1"))->BackColor, form.FormBackColor);
    EXPECT_NE(Named(form, QStringLiteral("F2:")), nullptr);
    // The labels left are those of F2 and Comment; the flag has none.
    EXPECT_EQ(CountOfKind(form, kElementLabel), 2);
}

TEST_F(FormTemplatesTest, TemplateFieldsTakeTheirElementsSettings)
{
    int32_t t = AddForm(QStringLiteral("Book"));
    FormDef& book = Model().Forms[t];
    InitFormFields(t, 1, kElementCombo);
    book.Elements[1].Name = QStringLiteral("Genre");
    SetPar(book.Elements[1].Params, QStringLiteral("list_items"), QStringLiteral("Novel*Poem"));
    // Two elements: the one the default form came with, called Name, and Genre in slot 1.
    book.ElementCount = 2;
    const std::vector<FormTemplate> templates = ReadFormTemplates();
    ASSERT_EQ(templates.size(), 2U);
    EXPECT_EQ(templates[1].FieldNames, QStringList({"Name", "Genre"}));
    // The tag lists name and element ID in turn, each closed by a CR LF pair. The ID is what links
    // a wizard field back to its element, so it must be the element's ID and not its place.
    EXPECT_EQ(templates[1].FieldTag(), "Name\r\n1\r\nGenre\r\n2\r\n");
    std::vector<WizardField> fields = TemplateFieldList(templates[1]);
    // One whose element is gone by Finish becomes a text field.
    fields.push_back(fields[1]);
    fields.back().Name = QStringLiteral("Lost");
    // No element of the book form has the ID 99, so the lookup fails and the field falls back to
    // kElementText instead of being dropped.
    fields.back().TemplateElementID = 99;
    // The builder gets a copy of the template, separate from the forms in the model that it is
    // writing to.
    const FormDef copy = book;
    BuildTypeFormFrom(0, fields, copy, QStringLiteral("Book"), kScreen);
    const ElementDef* genre = Named(Model().Forms[0], QStringLiteral("Genre"));
    ASSERT_NE(genre, nullptr);
    EXPECT_EQ(genre->Kind, kElementCombo);
    EXPECT_EQ(GetPar(genre->Params, "list_items"), "Novel*Poem");
    EXPECT_EQ(Named(Model().Forms[0], QStringLiteral("Lost"))->Kind, kElementText);
}

TEST_F(FormTemplatesTest, FieldListsStopAtTwoHundredAndFlagLabelsAt129)
{
    FormTemplate big;
    big.ID = 5;
    for (int i = 0; i < 250; ++i) {
        big.FieldNames << QString::number(i);
        big.FieldIDs.push_back(i + 1);
    }
    // 250 names go in and the list is cut to 200 without an error.
    EXPECT_EQ(TemplateFieldList(big).size(), 200U);

    std::vector<WizardField> flags;
    for (int i = 0; i < 200; ++i)
        flags.push_back(Made({9})[0]);
    BuildTypeFormFrom(0, flags, noTemplate, QStringLiteral("Flags"), kScreen);
    // Comment takes the last place; 129 flags lose their labels, 71 keep them.
    ASSERT_EQ(flags.size(), 201U);
    const FormDef& form = Model().Forms[0];
    // The 200 flags all stay, though most have lost their labels. The label count below is 200 -
    // 129 = 71 for the flags plus one for Comment, 72 in all.
    EXPECT_EQ(CountOfKind(form, kElementFlag), 200);
    EXPECT_EQ(CountOfKind(form, kElementLabel), 71 + 1);
    // Every field lies within the form's width.
    for (int16_t e = 0; e < form.ElementCount; ++e)
        EXPECT_LE(form.Elements[static_cast<size_t>(e)].Left + form.Elements[static_cast<size_t>(e)].Width,
                  form.Width)
            << e;
}

TEST_F(FormTemplatesTest, ANoteGoesOnTheSecondSheetAndTwoButtonsBelow)
{
    FormDef& form = Model().Forms[0];
    // The second sheet must be there before the build, because the note is placed on
    // form.Sheets[1].
    InitSheetEntry(form, 1);
    form.SheetCount = 2;
    std::vector<WizardField> fields = Texts(1);
    BuildTypeFormFrom(0, fields, noTemplate, QStringLiteral("One"), kScreen);
    // One row of 400 from 200: bottom 450, height 1000 at least, then 700 for the buttons.
    EXPECT_EQ(form.Height, 1700);
    const ElementDef* note = Named(form, GetText(1975, 1));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->SheetID, form.Sheets[1].ID);
    // The note is 600 high and centred in the 1000 above the buttons, so its top is 200. Its width
    // is that of the one-column form, 5750, less 450, which gives 5300.
    EXPECT_EQ(note->Top, (1000 - 600) / 2);
    EXPECT_EQ(note->Width, 5750 - 450);
    EXPECT_EQ(note->Alignment, 2);
    for (int k = 0; k < 2; ++k) {
        const ElementDef* b = Named(form, GetText(1987, k));
        ASSERT_NE(b, nullptr) << k;
        EXPECT_EQ(b->Kind, kElementActionButton);
        // The buttons are 1500 wide with 75 between them, at 300 and 1875. They end at 1400, which
        // leaves 300 to the form's lower edge at 1700.
        EXPECT_EQ(b->Left, 300 + k * (75 + 1500));
        EXPECT_EQ(b->Top + b->Height, 1000 + 400);
        EXPECT_TRUE(GetPar(b->Params, "action").contains(k == 0 ? "prevrec" : "nextrec"));
    }
}

TEST_F(FormTemplatesTest, BookAndAuthorRelateSeveralToOne)
{
    const int32_t author = 0;
    Model().Forms[author].Name = QStringLiteral("Author");
    const int32_t book = AddForm(QStringLiteral("Book"));
    // The heights are read before the relations are added, since AddRelation makes the form taller
    // and puts the new field at the old lower edge.
    const int32_t bookHeight = Model().Forms[book].Height, authorHeight = Model().Forms[author].Height;
    // Relation type 2: Book lists several authors, an author one book.
    AddRelation(book, author, true);
    AddRelation(author, book, false);
    const FormDef& b = Model().Forms[book];
    const FormDef& a = Model().Forms[author];
    // Each form grows by the height of its new field and 200 more: 2000 + 200 for the list, 350 +
    // 200 for the single record.
    EXPECT_EQ(b.Height, bookHeight + 2200);
    EXPECT_EQ(a.Height, authorHeight + 550);
    // A field for several records takes the plural of the other form's name, a field for one
    // record the plain name, as "Book" below.
    const ElementDef* authors = Named(b, QStringLiteral("Authors"));
    ASSERT_NE(authors, nullptr);
    EXPECT_EQ(authors->Kind, kElementMultiRecord);
    EXPECT_EQ(authors->Height, 2000);
    EXPECT_EQ(authors->Top, bookHeight);
    EXPECT_EQ(authors->Width, 6000 - 1700);
    // The link is kept as the ID of the other form, not its index, in both the relation and the
    // header setting.
    EXPECT_EQ(GetParLong(authors->Params, "rel_rectype"), a.ID);
    EXPECT_EQ(GetParLong(authors->Params, "rel_root"), kTopRootID);
    EXPECT_EQ(GetPar(authors->Params, "ts_header"), "1");
    EXPECT_EQ(GetParLong(authors->Params, "ts_form_id"), a.ID);
    EXPECT_NE(Named(b, QStringLiteral("Authors:")), nullptr);
    const ElementDef* one = Named(a, QStringLiteral("Book"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Height, 350);
    EXPECT_EQ(GetPar(one->Params, "ts_header"), "0");
    const ElementDef* label = Named(a, QStringLiteral("Book:"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Top, one->Top);
    EXPECT_EQ(label->Width, 2000);
}

TEST_F(FormTemplatesTest, PluralNamesInEnglishOnly)
{
    // A final y becomes ies and a final s stays as it is. That test for s minds case, so BOOKS
    // still gets an s. An empty name gives the fallback.
    struct Case {
        const char *Name, *Plural;
    } cases[] = {{"Category", "Categories"}, {"Address", "Address"}, {"Book", "Books"},
                 {"city", "cities"},         {"BOOKS", "BOOKSs"},    {"", "fallback"}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPluralName(QLatin1String(c.Name), QStringLiteral("fallback")), QLatin1String(c.Plural));
    // In another language names come back unchanged, but an empty one still takes the fallback.
    Options().LangCode = QStringLiteral("ger");
    for (const char* name : {"Category", "Address", "Book"})
        EXPECT_EQ(GetPluralName(QLatin1String(name), QString()), QLatin1String(name));
    EXPECT_EQ(GetPluralName(QString(), QStringLiteral("x")), "x");
}

}  // namespace
