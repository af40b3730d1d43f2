/*
 * Checks the engine's small questions about elements, forms, queries, records and files. The first
 * two tests are plain tables of inputs and answers; the others run on RecordDbTest, which supplies
 * the model, the element store, dir_ and messages_. Several write IDs and counts straight into
 * Model(), so the expected answers follow from the slots filled just above. The caching tests ask
 * again after a change, so the order of their lines matters.
 */
#include "engine/record_db_fixture.h"

#include "common/url_helpers.h"
#include "engine/model/element_lookups.h"
#include "common/number_text_helpers.h"
#include "startup/text_table.h"

#include <QFile>

namespace {

class ElementLookupsTest : public RecordDbTest {};

TEST(ElementLookups, StrToBoolEx)
{
    struct Case {
        const char* text;
        bool value;
    };
    // Nothing is trimmed before the comparison: " 0" and "false " come out true. Text of spaces
    // alone is false, yet a tab is true, and "false" is matched in any letter case.
    const Case cases[] = {{"0", false},     {"", false},      {"   ", false},   {"-", false},
                          {"false", false}, {"FALSE", false}, {"FaLsE", false}, {" 0", true},
                          {"false ", true}, {"no", true},     {"1", true},      {"\t", true},
                          {"x", true}};
    for (const Case& c : cases)
        EXPECT_EQ(StrToBoolEx(c.text), c.value) << "'" << c.text << "'";
}

TEST(ElementLookups, FieldKeepsValueByKind)
{
    QString doing4;
    SetPar(doing4, "doing", "4");
    struct Case {
        int16_t kind;
        QString params;
        bool plain, ownOnly;
    };
    // Kind 3 depends on its parameters: with doing 4 it still keeps a value in the plain question,
    // but not when the second argument is true. Kind 9 gives that same split with no parameters.
    const Case cases[] = {
        {0, {}, true, true},      {1, {}, false, false},  {2, {}, true, true},  {3, {}, true, true},
        {3, doing4, true, false}, {8, {}, false, false},  {9, {}, true, false}, {10, {}, false, false},
        {11, {}, false, false},   {12, {}, false, false}, {13, {}, true, true},
    };
    for (const Case& c : cases) {
        ElementDef e;
        e.Kind = c.kind;
        e.Params = c.params;
        EXPECT_EQ(FieldKeepsValue(e, false), c.plain) << c.kind;
        EXPECT_EQ(FieldKeepsValue(e, true), c.ownOnly) << c.kind;
    }
}

TEST_F(ElementLookupsTest, FormItemReferences)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 12;
    m.Forms[0].TemplateCount = 2;
    m.Forms[0].Templates.resize(2);
    m.Forms[0].Templates[0].ID = 3;
    m.Forms[0].Templates[1].ID = 5;
    EXPECT_EQ(MakeFormItemRef(12, 5), "12*5");
    struct Case {
        const char* ref;
        int32_t form;
        int16_t index;
    };
    // 12*5 names form ID 12 and template ID 5, which sits at index 1. The form part is passed on
    // even when no such form exists, so 40*5 gives 40 with index -1, and that index alone makes
    // the reference invalid.
    const Case cases[] = {{"12*5", 12, 1}, {"12*3", 12, 0}, {"12*", 12, -1}, {"12*9", 12, -1},
                          {"*5", -1, -1},  {"abc", -1, -1}, {"40*5", 40, -1}};
    for (const Case& c : cases) {
        int32_t form = 0;
        int16_t index = 0;
        ParseFormItemRef(c.ref, form, index);
        EXPECT_EQ(form, c.form) << c.ref;
        EXPECT_EQ(index, c.index) << c.ref;
        EXPECT_EQ(IsValidFormItemRef(c.ref), c.index >= 0) << c.ref;
        EXPECT_EQ(GetFormItemRefIndex(c.ref), c.index) << c.ref;
    }
    EXPECT_EQ(GetFormItemRefFormIndex("12*5"), 0);
    EXPECT_EQ(GetFormItemRefFormIndex("40*5"), -1);
}

TEST_F(ElementLookupsTest, ElementTypesAreCachedAndForgotten)
{
    int32_t rec = 0;
    CreateEl(rec, kRecordTag);
    EXPECT_TRUE(ElTypeIs(rec, kRecordTag));
    EXPECT_FALSE(IsRootEl(rec));
    EXPECT_TRUE(IsRootEl(kTopRootID));
    EXPECT_EQ(GetElType(rec + 1), 0);  // not in use yet: 0, and 0 is kept
    EXPECT_EQ(ElementTypeOf(rec + 1), 0);
    int32_t next = 0;
    CreateEl(next, kRootTagOld);  // creating it forgets the kept 0
    // The new element must take the ID asked about above, or the kept 0 would go untested.
    ASSERT_EQ(next, rec + 1);
    EXPECT_TRUE(IsRootEl(next));  // the older folder tag counts as a folder
    DeleteEl(next);
    EXPECT_EQ(GetElType(next), 0);
    // NoDatabase makes the lookup answer 0 even for a live element; PreparingWorkMode lifts that
    // again.
    Globals().NoDatabase = true;
    EXPECT_EQ(GetElType(rec), 0);
    Model().PreparingWorkMode = true;
    EXPECT_EQ(GetElType(rec), kRecordTag);
}

TEST_F(ElementLookupsTest, RecordVisibilityIsCachedUntilForgotten)
{
    LogInUser(20, 2, 2);
    // The literal is split before the 1 because a hex escape takes in every hex digit after it, so
    // \x071 would be read as one escape.
    const int32_t closed = NewFolder(QStringLiteral("\x07\x06!c\x07"
                                                    "1\x07"));
    const int32_t rec = NewRecord(closed, {{1, "x"}});
    EXPECT_FALSE(IsRecAvailable(rec));
    EXPECT_FALSE(IsRecAvailable(0));
    EXPECT_FALSE(IsRecAvailable(9999));
    // The cached answer stands until forgotten.
    Model().UserIndexNow = -1;
    EXPECT_FALSE(IsRecAvailable(rec));
    // With UserIndexNow at -1 a fresh answer is true, which shows that the false just above came
    // from the cache.
    ForgetRecordVisibility(rec);
    EXPECT_TRUE(IsRecAvailable(rec));
    // Changing a record's access fields forgets its cached visibility.
    LogInUser(20, 2, 2);
    const int32_t open = NewRecord(4, {{1, "y"}});
    // This call puts a true answer in the cache; no explicit forget follows, so the false at the
    // end needs SaveRecEl to have dropped it.
    EXPECT_TRUE(IsRecAvailable(open));
    RecordData r;
    neLoadZqRec(open, r, false, false);
    PutFieldData(r, kFieldOwnLevels, "1", -1);
    SaveRecEl(r, -1);
    EXPECT_FALSE(IsRecAvailable(open));
}

TEST_F(ElementLookupsTest, FilesAndTextFiles)
{
    const QString three = dir_.filePath("three.txt");
    QFile f(three);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\n\none\r\ntwo\nthree\n");
    f.close();
    // Blank lines at the start are dropped, bare line feeds become CR LF and the last line end
    // goes, so three words come back with two line ends between them.
    EXPECT_EQ(ReadTextFile(three), "one\r\ntwo\r\nthree");
    EXPECT_TRUE(FileExists(three));
    EXPECT_FALSE(FileExists(dir_.path()));
    EXPECT_TRUE(FolderExists(dir_.path()));
    EXPECT_TRUE(FileExists(dir_.filePath("th*.txt")));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_EQ(ReadTextFile(dir_.filePath("none.txt")), "");
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_FALSE(CheckFileAccess(dir_.filePath("none.txt"), false, true, false));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(509, 0), dir_.filePath("none.txt")));
    EXPECT_TRUE(CheckFileAccess(three, true, true, true));
}

TEST_F(ElementLookupsTest, FormsQueriesAndFields)
{
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    m.Forms[0].ID = 8;
    m.Forms[0].Elements.resize(1);
    m.Forms[0].Elements[0].ID = 33;
    m.Forms[0].ElementCount = 1;
    m.Forms[1].ID = 9;  // beyond the form count: not a form
    m.DatabaseNow.QueryCount = 1;
    m.DatabaseNow.Queries[0].ID = 1001;
    m.DatabaseNow.Queries[1].ID = 1002;
    EXPECT_TRUE(FormExists(8));
    EXPECT_FALSE(FormExists(9));
    EXPECT_TRUE(FormHasField(8, 33));
    EXPECT_FALSE(FormHasField(8, 34));
    EXPECT_FALSE(FormHasField(9, 33));
    EXPECT_TRUE(QueryExists(1001));
    EXPECT_FALSE(QueryExists(1002));
}

}  // namespace
