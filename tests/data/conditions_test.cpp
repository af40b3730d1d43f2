/*
 * Exercises the text form of condition sets, the conversion of an older layout into the current
 * one, inserting and deleting conditions, and the wording of a condition for display. Sets come
 * from SetOf or, as old-style strings, from OldText, and pass through ConditionsToString and
 * ConditionsFromString, so several reading tests depend on the writer too. MessageCounter swaps
 * the global message box hooks while it is in scope, and tests that care about a box read its
 * count. The display tests need a form and the English texts, which DisplayTest puts into global
 * state and clears again.
 */
#include "data/conditions.h"

#include "condition_builders.h"

#include "engine/model/rule_sets.h"

#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include "support/qt_printers.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

// Separates the fields in both layouts. Text that may contain this character has to be encoded
// before joining, or the later fields shift.
const QChar kSep(5);

// Counts message boxes and answers them, so no test waits on a window.
struct MessageCounter {
    int count = 0;
    QStringList texts;
    MessageCounter()
    {
        // The hook captures this, so it must not outlive the counter; the destructor takes it out
        // again.
        MessageBoxes().Show = [this](const QString& t, int32_t, const QString&) {
            ++count;
            texts << t;
            return int32_t{1};
        };
        MessageBoxes().Beep = [] {};
    }
    ~MessageCounter() { ResetMessageBoxHooks(); }
};

RuleSet SetOf(std::vector<RuleCondition> conds)
{
    RuleSet s;
    s.ID = 12;
    s.FormID = 3;
    s.Name = "Test";
    s.Count = static_cast<int16_t>(conds.size());
    s.Conditions = conds;
    // Leaves two spare elements past Count, so the vector size is not the number of conditions:
    // three conditions give Count 3 and size 5.
    s.Conditions.resize(conds.size() + 2);
    return s;
}

// The old form: FormID, ID, Flag, Name, OR flag, Params, Count, then four fields each.
QString OldText(bool orFlag, const std::vector<std::array<QString, 4>>& conds)
{
    // There is no leading marker: the text starts with the form ID 3, where the current layout
    // starts with -10.
    QStringList f{"3", "12", "False", "T", orFlag ? "True" : "False", "", QString::number(conds.size())};
    // Text and value are encoded, so a whole nested list with its own separators can travel in one
    // field, as the -103 conditions further down need.
    for (const auto& c : conds)
        f << c[0] << c[1] << EncodeText(c[2]) << EncodeText(c[3]);
    return f.join(kSep);
}

}  // namespace

TEST(ConditionText, WritesTheDocumentedThirteenFields)
{
    RuleSet s = SetOf({Cond(7, 1, "0abc")});
    const QStringList f = ConditionsToString(s).split(kSep);
    ASSERT_EQ(f.size(), 13);
    EXPECT_EQ(f.mid(0, 8), (QStringList{"-10", "3", "12", "False", "Test", "0", "", "1"}));
    EXPECT_EQ(f[8], "7");
    EXPECT_EQ(f[9], "1");
    EXPECT_EQ(f[10], "");
    EXPECT_EQ(f[11], EncodeText("0abc"));
    EXPECT_EQ(f[12], "");
}

TEST(ConditionText, RoundTripsEveryMember)
{
    // The literal is split after \x05 because b is a hex digit: unsplit, the escape would read as
    // 0x5b, a bracket, and the case of a separator inside a value would be lost.
    RuleSet s = SetOf({Cond(0, 0, "", "x"),
                       Cond(7, -4,
                            "1a\x05"
                            "b",
                            "y"),
                       Cond(-101, 3, "2Title")});
    s.Flag = true;
    s.Params = "p\x07q";
    s.Conditions[2].FieldText = "a formula\twith tab";
    const RuleSet back = ConditionsFromString(ConditionsToString(s), false);
    EXPECT_EQ(back.ID, 12);
    EXPECT_EQ(back.FormID, 3);
    EXPECT_TRUE(back.Flag);
    EXPECT_EQ(back.Name, "Test");
    EXPECT_EQ(back.Params, s.Params);
    ASSERT_EQ(back.Count, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(back.Conditions[static_cast<size_t>(k)], s.Conditions[static_cast<size_t>(k)]) << k;
    EXPECT_GE(back.Conditions.size(), 4u);
}

TEST(ConditionText, ShortOrEmptyTextsReadAsEmptySets)
{
    // The third text does carry a form ID of 3, yet FormID must come back as 0: a head cut short
    // gives an empty set, not a half-filled one.
    for (const QString& t : {QString(), QString("-10"), QString("-10") + kSep + "3"}) {
        const RuleSet s = ConditionsFromString(t, false);
        EXPECT_EQ(s.Count, 0) << t.toStdString();
        EXPECT_EQ(s.ID, 0);
        EXPECT_EQ(s.FormID, 0);
        EXPECT_TRUE(s.Name.isEmpty());
    }
}

TEST(ConditionText, MinusElevenIsReadAsTheCurrentForm)
{
    MessageCounter boxes;
    // Operator 50 is one the old-layout conversion turns into 4, so finding it unchanged, with no
    // box shown, proves that this path was not taken.
    QString t = ConditionsToString(SetOf({Cond(7, 50, "05")}));
    t.replace(0, 3, "-11");
    const RuleSet s = ConditionsFromString(t, false);
    ASSERT_EQ(s.Count, 1);
    EXPECT_EQ(s.Conditions[0].Operator, 50);  // not converted
    EXPECT_EQ(boxes.count, 0);
}

// The first field beyond 32 bits was once converted to the smallest int, so the text was
// read as a list of the current format.
TEST(ConditionText, AFirstFieldBeyond32BitsIsNoList)
{
    MessageCounter boxes;
    const QString current = ConditionsToString(SetOf({Cond(7, 50, "05")}));
    // The last two values lie one past each end of the 32-bit range, so an off-by-one in the range
    // check would show here.
    for (const char* first : {"-99999999999", "99999999999", "-2147483649", "2147483648"}) {
        SCOPED_TRACE(first);
        QString t = current;
        t.replace(0, 3, QString::fromLatin1(first));
        const RuleSet s = ConditionsFromString(t, false);
        EXPECT_EQ(s.Count, 0);
        EXPECT_EQ(s.FormID, 0);
        EXPECT_TRUE(s.Name.isEmpty());
    }
    EXPECT_EQ(boxes.count, 0);
}

TEST(ConditionText, DamagedTextReadsTheWholeConditionsOnly)
{
    QString t = ConditionsToString(SetOf({Cond(7, 1, "0a"), Cond(8, 2, "0b")}));
    t.chop(t.size() - t.lastIndexOf(kSep));  // cut the last field of the second condition away
    // After both cuts the second condition has three of its five fields left while the count in
    // the head still says 2, so the reader has to go by the fields that are there.
    t.chop(t.size() - t.lastIndexOf(kSep));
    const RuleSet s = ConditionsFromString(t, false);
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Conditions[0].FieldID, 7);
}

TEST(OldConditions, ConvertsOperatorAndAddsHead)
{
    MessageCounter boxes;
    // With false as the second argument a head condition is put in front, so one old condition
    // gives Count 2. The tests that pass true get no head and a Count of 1.
    const RuleSet s = ConditionsFromString(OldText(true, {{"7", "50", "", "05"}}), false);
    ASSERT_EQ(s.Count, 2);
    const RuleCondition& head = s.Conditions[0];
    EXPECT_EQ(head.FieldID, 0);
    EXPECT_EQ(head.Operator, 4);
    EXPECT_EQ(head.Value, "05-");
    EXPECT_EQ(GetPar(head.Params, "comment"), "1");
    EXPECT_EQ(GetPar(head.Params, "isor"), "1");
    const RuleCondition& c = s.Conditions[1];
    EXPECT_EQ(c.FieldID, 7);
    EXPECT_EQ(c.Operator, 4);
    EXPECT_EQ(c.Value, "05-");
    EXPECT_EQ(GetPar(c.Params, "isor"), "1");
    EXPECT_EQ(boxes.count, 1);
}

TEST(OldConditions, OperatorRenumbering)
{
    struct Case {
        QString op, value;
        int16_t wantOp;
        QString wantValue;
        int boxes;
    };
    // Operators 50, 51 and 52 become 4, 5 and 6 and show one box; 3 stays as it is and shows none.
    // With 50, the value 1x also gains a trailing minus, while 3x does not, and 51 and 52 leave
    // their values alone.
    const std::vector<Case> cases = {
        {"50", "1x", 4, "1x-", 1}, {"50", "3x", 4, "3x", 1}, {"51", "0x", 5, "0x", 1},
        {"52", "0x", 6, "0x", 1},  {"3", "0x", 3, "0x", 0},
    };
    for (const Case& c : cases) {
        MessageCounter boxes;
        const RuleSet s = ConditionsFromString(OldText(false, {{"7", c.op, "", c.value}}), true);
        ASSERT_EQ(s.Count, 1);
        EXPECT_EQ(s.Conditions[0].Operator, c.wantOp) << c.op.toStdString();
        EXPECT_EQ(s.Conditions[0].Value, c.wantValue);
        EXPECT_EQ(boxes.count, c.boxes);
    }
}

TEST(OldConditions, SkipMarkBecomesAnOption)
{
    const RuleSet s =
        ConditionsFromString(OldText(false, {{"7", "3", "", QString("2Title") + QChar(8)}}), true);
    ASSERT_EQ(s.Count, 1);
    EXPECT_EQ(s.Conditions[0].Value, "2Title");
    EXPECT_EQ(GetPar(s.Conditions[0].Params, "skip_if_empty"), "1");
    EXPECT_FALSE(ParFound() && GetPar(s.Conditions[0].Params, "isor") == "1");
}

TEST(OldConditions, NestedListsAreExpandedWithBrackets)
{
    const QString nested =
        OldText(false, {{"21", "3", "", "1a"}, {"22", "3", "", "1b"}, {"23", "3", "", "1c"}});
    const QString nested2 = OldText(false, {{"31", "1", "", "1d"}});
    const RuleSet s = ConditionsFromString(OldText(false, {{"7", "3", "", "1x"},
                                                           {"-103", "0", nested, ""},
                                                           {"8", "3", "", "1y"},
                                                           {"-103", "0", nested2, ""}}),
                                           false);
    std::vector<int32_t> fields;
    for (int k = 0; k < s.Count; ++k)
        fields.push_back(s.Conditions[static_cast<size_t>(k)].FieldID);
    EXPECT_EQ(fields, (std::vector<int32_t>{0, 7, 21, 22, 23, 8, 31}));
    // The bracket opens on the condition before the nested list, not on its first member: field 7
    // opens and field 23 closes, then field 8 opens and field 31 closes. The -103 entries
    // themselves disappear.
    EXPECT_EQ(GetPar(s.Conditions[1].Params, "br_o"), "1");
    EXPECT_EQ(GetPar(s.Conditions[4].Params, "br_c"), "1");
    EXPECT_EQ(GetPar(s.Conditions[4].Params, "isor"), "0");
    EXPECT_EQ(GetPar(s.Conditions[5].Params, "br_o"), "1");
    EXPECT_EQ(GetPar(s.Conditions[6].Params, "br_c"), "1");
}

TEST(EditConditions, InsertRespectsTheLimitAndClampsThePosition)
{
    MessageCounter boxes;
    int16_t mode = 0;
    int32_t templ = -1;
    RuleSet full = SetOf(std::vector<RuleCondition>(32, Cond(7, 3, "1a")));
    int32_t pos = 0;
    // A set of 32 is full: the insertion is refused with one box and Count stays the same.
    EXPECT_FALSE(InsertCondition(full, mode, templ, pos, true));
    EXPECT_EQ(full.Count, 32);
    EXPECT_EQ(boxes.count, 1);

    RuleSet three = SetOf({Cond(0, 0, ""), Cond(7, 3, "1a"), Cond(8, 3, "1b")});
    pos = 99;
    ASSERT_TRUE(InsertCondition(three, mode, templ, pos, true));
    // The position is passed by reference and comes back clamped: 99 becomes 2, the last index,
    // and the new condition goes behind it at 3. Without a template its field ID is -1.
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(three.Count, 4);
    EXPECT_EQ(three.Conditions[3].FieldID, -1);

    // Template 1 is the index before anything shifts, so the copy is of field 7. Position -1 puts
    // it in front, and the former first condition moves to index 1.
    templ = 1;
    pos = -1;
    ASSERT_TRUE(InsertCondition(three, mode, templ, pos, true));
    EXPECT_EQ(three.Conditions[0].FieldID, 7);
    EXPECT_EQ(three.Conditions[1].FieldID, 0);
}

TEST(EditConditions, CancelledEditorInsertsNothing)
{
    int16_t mode = 0;
    int32_t templ = -1, pos = 0;
    RuleSet s = SetOf({Cond(0, 0, "")});
    // The condition editor is not there yet and answers as cancelled.
    EXPECT_FALSE(InsertCondition(s, mode, templ, pos, false));
    EXPECT_EQ(s.Count, 1);
}

TEST(EditConditions, Delete)
{
    RuleSet empty = SetOf({});
    EXPECT_FALSE(DeleteCondition(empty, 0));
    EXPECT_EQ(empty.Count, 0);
    RuleSet s = SetOf({Cond(1, 3, ""), Cond(2, 3, ""), Cond(3, 3, "")});
    // Position -1 deletes the last condition, so fields 1 and 2 remain.
    EXPECT_TRUE(DeleteCondition(s, -1));
    EXPECT_EQ(s.Count, 2);
    EXPECT_EQ(s.Conditions[1].FieldID, 2);
    EXPECT_TRUE(DeleteCondition(s, 0));
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Conditions[0].FieldID, 2);
}

TEST(ConditionDisplay, Indent)
{
    EXPECT_EQ(GetIndent(2, 0, ""), "      ");
    EXPECT_EQ(GetIndent(0, 0, ""), "");
    // An indent level is three characters wide: one plain level gives three spaces, then two
    // marked levels give the mark and two spaces apiece.
    EXPECT_EQ(GetIndent(1, 2, "|"), "   |  |  ");
}

namespace {
struct DisplayTest : ::testing::Test {
    void SetUp() override
    {
        ResetModelState();
        ASSERT_TRUE(LoadEnglishTexts());
        FormDef& f = Model().Forms[0];
        f.ID = 3;
        f.Name = "Person";
        ElementDef e;
        e.ID = 7;
        e.Name = "City";
        f.Elements = {e};
        f.ElementCount = 1;
        Model().DatabaseNow.FormCount = 1;
    }
    void TearDown() override
    {
        ResetModelState();
        ResetTextTable();
    }
};
}  // namespace

TEST_F(DisplayTest, OperatorWords)
{
    EXPECT_EQ(OperatorText(-51), GetText(1250, 1) + " " + GetText(1225, 1));
    EXPECT_EQ(OperatorText(3), GetText(1210, 2));
    // The comparison above would also hold if both texts were empty, as with an unloaded text
    // table.
    EXPECT_FALSE(OperatorText(3).isEmpty());
}

TEST_F(DisplayTest, ConditionInWords)
{
    // The first character of the value selects its kind: 1Paris is the literal text Paris, 37 is
    // field 7 of the same record, and 43&7 is field 7 of the current record of form 3.
    RuleCondition c = Cond(7, -4, "1Paris");
    EXPECT_EQ(ConditionText(3, c), "[City] not contains \"Paris\"");
    c.Value = "37";
    EXPECT_EQ(ConditionText(3, c), "[City] not contains the field City of the same record");
    c.Value = "43&7";
    EXPECT_EQ(ValueRefText(3, c.Value), "the field City of the current record of type \"Person\"");
    c.FieldID = -102;
    c.FieldText = "user";
    c.Value = "1[*2]";  // a value holding a placeholder is shown as it is
    EXPECT_EQ(ConditionText(3, c), "[$user] not contains \"[*2]\"");
}
