// The call analysis and the conversion of formula texts over a small database: the form Orders
// with the fields Price (17) and Quantity, the form Clients, a folder with one record and a
// query.
#include "engine/record_db_fixture.h"
#include "support/english_texts.h"
#include "support/fuzz_run.h"

#include "data/data_hooks.h"
#include "data/formula_text.h"

#include "common/name_digest.h"
#include "common/number_text_helpers.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "engine/model/model_types.h"
#include "engine/model/rule_sets.h"
#include "startup/text_table.h"

#include <QFile>

namespace {

constexpr int32_t kOrders = 7, kClients = 9, kPrice = 17, kQuantity = 18, kClientName = 30;

// Sets up names and IDs that differ in a known way, so a test can tell whether a name was turned
// into its ID: form index 0 is Orders with ID 7, index 1 is Clients with ID 9. Tests pass the
// index as the edited form, while formulas hold the ID.
class FormulaTextTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        AddForm(0, kOrders, "Orders", {{kPrice, "Price"}, {kQuantity, "Quantity"}});
        AddForm(1, kClients, "Clients", {{kClientName, "Name"}});
        folder = NewFolder();
        record = NewRecord(folder, {{kPrice, "3"}}, kOrders);
        ListRecords(folder, {record});
        m.DatabaseNow.Queries[0].Name = QStringLiteral("Big orders");
        m.DatabaseNow.Queries[0].ID = 4;
        m.DatabaseNow.QueryCount = 1;
        // The hooks in force are copied and one of them is replaced, so the others stay. The
        // replacement knows a single pair, kind 5 with ID 12, which becomes 40; -1 means that
        // there is no mapping.
        DataHooks h = DataCalls();
        h.MapImportedFormulaId = [](int16_t kind, int32_t id) { return kind == 5 && id == 12 ? 40 : -1; };
        InstallDataHooks(h);
    }
    void TearDown() override
    {
        ResetDataHooks();
        RecordDbTest::TearDown();
    }

    // ElementCount must be kept equal to the number of elements, since the model stores it beside
    // the list.
    static void AddForm(int index, int32_t id, const char* name,
                        const std::vector<std::pair<int32_t, const char*>>& fields)
    {
        FormDef& form = Model().Forms[index];
        form.ID = id;
        form.Name = QString::fromLatin1(name);
        for (const auto& [fid, fname] : fields) {
            ElementDef el;
            el.ID = fid;
            el.Kind = 2;
            el.Name = QString::fromLatin1(fname);
            form.Elements.push_back(el);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }

    // The call state at the caret, where "^" stands in the text.
    static FormulaText At(const QString& marked, int16_t formIndex = 0)
    {
        // The mark's index is the caret once the mark is removed, and caret + 1 is the position of
        // the next character counted from 1. In "Pow(1,^2)" the caret is 6 and position 7 is the
        // "2". Without a mark indexOf gives -1, so the position is 0, as for the empty text in a
        // later test.
        const int caret = static_cast<int>(marked.indexOf(QLatin1Char('^')));
        QString text = marked;
        text.remove(QLatin1Char('^'));
        FormulaText f(text, formIndex);
        f.SetCaret(caret);
        f.AnalyseCallAt(caret + 1);
        return f;
    }

    // Puts result and failure into one string so that a table can hold both: a failure is "@" and
    // its message. It also checks that the text itself is unchanged, so it does not suit the
    // import mode, which rewrites the text.
    static QString Convert(const QString& text, const QString& mode = QString(), int16_t formIndex = 0)
    {
        FormulaText f(text, formIndex);
        const FormulaConversion c = f.DisplayToInternal(mode);
        EXPECT_EQ(f.Text(), text) << "the text after converting " << text.toStdString();
        return c.Failed() ? QStringLiteral("@") + c.Error : c.Internal;
    }

    int32_t folder = 0, record = 0;
};

// argIndex counts from 0 and says which argument the caret is in. It can be larger than argCount,
// which is limited by the function: with the caret in the fourth argument of Pow the count is 2
// and the index 3.
struct CallCase {
    const char* text;  // "^" marks the caret
    const char* callName;
    int argCount;
    int argIndex;
};

TEST_F(FormulaTextTest, TheEnclosingCallAndItsArguments)
{
    const CallCase cases[] = {
        // The innermost open call around the caret.
        {"Round(1, Pow(2^, 3))", "Pow", 2, 0},
        // A blank between name and bracket is skipped; the name matches without case. Round
        // records the one argument it needs.
        {"round (x^, 2)", "round", 1, 0},
        // A position on a "," belongs to the argument after it.
        {"Pow(1^,2)", "Pow", 2, 0},
        {"Pow(1,^2)", "Pow", 2, 1},
        // More written than the function takes: its own count.
        {"Pow(1,2,3,4^)", "Pow", 2, 3},
        // An unknown function keeps six.
        {"Zork(1,2,3,4,5,6,7,8^)", "Zork", 6, 7},
        // "f()" has one empty argument.
        {"Sin(^)", "Sin", 1, 0},
        // A call that is not closed runs to the end of the text.
        {"Pow(1, 2^", "Pow", 2, 1},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.text);
        const FormulaText f = At(QString::fromLatin1(c.text));
        EXPECT_EQ(f.CallName, QString::fromLatin1(c.callName));
        EXPECT_EQ(f.ArgCount, c.argCount);
        EXPECT_EQ(f.ArgIndex, c.argIndex);
    }
    const FormulaText known = At(QStringLiteral("round (x^, 2)"));
    EXPECT_EQ(known.CallCode, FindFunctionCode(QStringLiteral("Round")));
    // The argument tables count from 1, unlike ArgIndex, so the first argument is in entry 1.
    // ArgStart counts characters from 1 as well: in "round (x, 2)" the x is the eighth.
    EXPECT_EQ(known.ArgText[1], QStringLiteral("x"));
    EXPECT_EQ(known.ArgStart[1], 8);
    EXPECT_EQ(known.ArgLen[1], 1);
    EXPECT_EQ(At(QStringLiteral("Zork(^1)")).CallCode, kCallUnknown);
}

TEST_F(FormulaTextTest, NoCallLeavesTheArgumentTablesAsTheyWere)
{
    FormulaText f(QStringLiteral("Pow(2,3)+"), 0);
    f.AnalyseCallAt(6);
    ASSERT_EQ(f.ArgCount, 2);
    // Position 10 lies behind the end of the nine characters, outside the call. The tables still
    // hold the arguments of Pow from the analysis before, so a caller has to look at CallCode
    // before using them.
    f.AnalyseCallAt(10);
    EXPECT_EQ(f.CallCode, kCallNone);
    EXPECT_EQ(f.ArgCount, 2);
    EXPECT_EQ(f.ArgText[2], QStringLiteral("3"));
    // A plain bracket is no call, and the scan goes outward past it.
    EXPECT_EQ(At(QStringLiteral("2*(3^+4)")).CallCode, kCallNone);
    EXPECT_EQ(At(QStringLiteral("Sqrt(2*(3^+4))")).CallName, QStringLiteral("Sqrt"));
    EXPECT_EQ(At(QString()).CallCode, kCallNone);
}

TEST_F(FormulaTextTest, ArgumentsPastTheTablesAreNeverRead)
{
    // Forty arguments: at most 33 recorded, kinds past the eleventh are 0.
    QString text = QStringLiteral("FolderCalc(");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("|x|,");
    text += QStringLiteral("1^)");
    FormulaText f = At(text);
    // Forty "|x|" come before the 1, so its index from 0 is 40. The index goes on counting where
    // the tables have stopped, which is why the functions below must check it before they read.
    EXPECT_EQ(f.ArgIndex, 40);
    EXPECT_EQ(f.ArgKindOf(f.ArgIndex), 0);
    EXPECT_EQ(f.ArgKindOf(11), 0);
    QString d;
    // An argument past the tables counts as valid with an empty description, not as a wrong value.
    EXPECT_TRUE(f.DescribeArgument(f.ArgIndex, d));
    EXPECT_EQ(d, QString());
    EXPECT_EQ(f.ArgValueAt(static_cast<int>(text.size()) - 1, true), QString());
}

// arg counts from 0. valid is what DescribeArgument returns, and an empty description on an
// invalid case means that the text is not compared.
struct ArgCase {
    const char* text;
    int arg;
    const char* description;
    bool valid;
};

TEST_F(FormulaTextTest, ArgumentsAreDescribedByTheirKind)
{
    const QString folderText = QString::number(folder), recordText = QString::number(record);
    // {F} and {R} stand for the IDs of the folder and record made in SetUp, which are known only
    // at run time. Forms and fields match by name without case or by ID. A field is looked up in
    // the form given by the argument before it, so |Price| fails for Clients; for RecordField the
    // form is that of the record.
    const ArgCase cases[] = {
        {"FolderCalc(^{F}, |orders|, |price|, |sum|)", 1, "Orders", true},
        {"FolderCalc(^{F}, 7, 17, |sum|)", 1, "Orders", true},
        {"FolderCalc(^{F}, |Nothing|, 17, |sum|)", 1, "? |Nothing|", false},
        {"FolderCalc(^{F}, |Clients|, |Price|, |sum|)", 2, "", false},
        {"FolderCalc(^{F}, |Clients|, |name|, |average|)", 2, "Name", true},
        {"FolderCalc(^{F}, |Clients|, |name|, |average|)", 3, "average", true},
        {"FolderCalc(^{F}, |Clients|, |name|, |mean|)", 3, "? |mean|", false},
        {"Field(^|Quantity|)", 0, "Quantity", true},
        {"Date(2020, ^2, 1)", 1, "Feb", true},
        {"Date(2020, ^13, 1)", 1, "? 13", false},
        {"QueryCount(^|big ORDERS|)", 0, "Big orders", true},
        {"QueryCount(^4)", 0, "? 4", false},
        {"Pow(^[x], 2)", 0, "? [x]", true},
        {"RecordField(^{R}, 17)", 1, "Price", true},
    };
    for (const ArgCase& c : cases) {
        QString text = QString::fromLatin1(c.text);
        text.replace(QStringLiteral("{F}"), folderText).replace(QStringLiteral("{R}"), recordText);
        SCOPED_TRACE(text.toStdString());
        FormulaText f = At(text);
        QString d;
        EXPECT_EQ(f.DescribeArgument(c.arg, d), c.valid);
        // A case with valid false and no description checks only the return value.
        if (c.valid || *c.description)
            EXPECT_EQ(d, QString::fromLatin1(c.description));
    }
    FormulaText f = At(QStringLiteral("FolderCount(^") + folderText + QLatin1Char(')'));
    QString d;
    EXPECT_TRUE(f.DescribeArgument(0, d));
    EXPECT_EQ(d, QStringLiteral("Folder %1").arg(folder));
}

TEST_F(FormulaTextTest, ResolversAndInternalValues)
{
    FormulaText f(QString(), 0);
    EXPECT_EQ(f.ResolveFormArg(QStringLiteral(" |orders| ")), kOrders);
    EXPECT_EQ(f.ResolveFormArg(QStringLiteral("9")), kClients);
    // A number is accepted only if a form has that ID; 9 is Clients, 12 is nobody's and gives -1.
    EXPECT_EQ(f.ResolveFormArg(QStringLiteral("12")), -1);
    EXPECT_EQ(f.ResolveQueryArg(QStringLiteral("|Big orders|")), 4);
    // Queries are found by name alone: 4 is the ID of Big orders, and it is still refused.
    EXPECT_EQ(f.ResolveQueryArg(QStringLiteral("4")), -1);
    EXPECT_EQ(StripPipes(QStringLiteral(" |a b| ")), QStringLiteral("a b"));
    // A single bar cannot be both the opening and the closing one, and the result is empty.
    EXPECT_EQ(StripPipes(QStringLiteral("|")), QString());

    FormulaText v(QStringLiteral("FolderCalc(1, |Orders|, |quantity|, |count|)"), 0);
    // The positions 14, 24 and 36 fall in the second, third and fourth argument. Each name gives
    // the number used inside formulas: the form's ID, the ID of a field of that form, and 3 for
    // count.
    EXPECT_EQ(v.ArgValueAt(14, false), QString::number(kOrders));
    EXPECT_EQ(v.ArgValueAt(24, false), QString::number(kQuantity));
    EXPECT_EQ(v.ArgValueAt(36, false), QStringLiteral("3"));
    FormulaText var(QStringLiteral("Var(|Total|)"), 0);
    // A variable has no ID; its internal value is the digest of its name.
    EXPECT_EQ(var.ArgValueAt(5, false), HashNameBytes(QStringLiteral("Total")));
}

// Each code of the field-argument table names a function whose argument there is a field.
TEST_F(FormulaTextTest, FieldArgumentCodesMatchTheFunctionTable)
{
    std::vector<int16_t> codes = FieldArgCodesOfEditedForm();
    for (int16_t c : FieldArgCodesOfPreviousForm())
        codes.push_back(c);
    codes.push_back(kFieldArgCodeOfRecord);
    codes.push_back(kFieldArgCodeRelated1);
    codes.push_back(kFieldArgCodeRelated2);
    for (int16_t code : codes) {
        const FunctionDef& e = FunctionEntry(code);
        SCOPED_TRACE(code);
        ASSERT_FALSE(e.Name.isEmpty());
        // Kind 6 marks a field argument in the function table. A code that was moved in one table
        // and not in the other fails here.
        EXPECT_NE(std::find(e.ArgKinds.begin(), e.ArgKinds.end(), 6), e.ArgKinds.end());
    }
    // The edited form's fields, the previous argument's form, the record's form.
    FormulaText f(QString(), 1);
    EXPECT_EQ(f.FieldArgForm(-32686, 0, QString(), true), kClients);
    EXPECT_EQ(f.FieldArgForm(-32679, 2, QStringLiteral("|Orders|"), true), kOrders);
    EXPECT_EQ(f.FieldArgForm(-32683, 1, QString::number(record), true), kOrders);
    // A record that is not found gives 0. The last argument decides whether the user hears of it:
    // true is silent, false shows one message that starts with the number.
    EXPECT_EQ(f.FieldArgForm(-32683, 1, QStringLiteral("99999"), true), 0);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_EQ(f.FieldArgForm(-32683, 1, QStringLiteral("99999"), false), 0);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("99999")));
}

struct ConvertCase {
    const char* display;
    const char* internal;  // "@" and the message on failure
};

TEST_F(FormulaTextTest, DisplayTextConvertsToInternalText)
{
    const QString total = HashNameBytes(QStringLiteral("total"));
    // Names in square brackets become Field calls and bar names become IDs. With |average| as the
    // last argument the number is 2. Zork is not known, so its bar name has nothing to become and
    // the argument ends up empty.
    const ConvertCase cases[] = {
        {"[Price]*2", "Field(17)*2"},
        {"[price]+[Quantity]", "Field(17)+Field(18)"},
        {"1+2*(3-4)", "1+2*(3-4)"},
        {"FolderCalc(3, |orders|, |price|, |average|)", "FolderCalc(3, 7, 17, 2)"},
        {"QueryCount(|Big orders|)", "QueryCount(4)"},
        {"Zork(|a|)", "Zork()"},
    };
    for (const ConvertCase& c : cases)
        EXPECT_EQ(Convert(QString::fromLatin1(c.display)), QString::fromLatin1(c.internal)) << c.display;
    // A "$" in the brackets marks a variable, which becomes a Var call with the digest of the
    // name.
    EXPECT_EQ(Convert(QStringLiteral("[$total]+1")), QStringLiteral("Var(") + total + QStringLiteral(")+1"));
    // A text that is itself the error mark is no failure: a failure always says why.
    FormulaText at(QStringLiteral("@"), 0);
    // Failure is told by Failed() and the message together, not by the converted text, because "@"
    // is also a text a user can type.
    const FormulaConversion c = at.DisplayToInternal(QStringLiteral("quiet"));
    EXPECT_EQ(c.Failed(), !c.Error.isEmpty());
}

TEST_F(FormulaTextTest, ConversionErrorsNameTheProblemAndKeepTheText)
{
    const QString at = QStringLiteral("@");
    // Blanks inside the brackets are not trimmed, so "[ price ]" is not the field Price. An open
    // bracket and an open bar each have their own message. Query 4 exists, but display text must
    // give its name, so the plain number is an error.
    const std::pair<const char*, QString> cases[] = {
        {"[ price ]", at + GetText(1150, 0) + QStringLiteral(" [ price ]")},
        {"[_id]+1", at + GetText(1150, 0) + QStringLiteral(" [_id]")},
        {"[Price", at + GetText(1158, 0)},
        {"Pow(2, |x)", at + GetText(1158, 1)},
        {"FolderCalc(1, 7, 17, 1)", at + ReplaceStar(GetText(1150, 1), QStringLiteral("FolderCalc N1"))},
        {"QueryCount(4)", at + ReplaceStar(GetText(1150, 1), QStringLiteral("QueryCount N1"))},
        {"Pow(2, Field(|Nothing|))", at + ReplaceStar(GetText(1150, 1), QStringLiteral("Field N1"))},
    };
    for (const auto& [display, expected] : cases)
        EXPECT_EQ(Convert(QString::fromLatin1(display)), expected) << display;
    // Without an edited form: no field references, no marked functions; a silent mode lets the
    // marked function pass to the checker.
    EXPECT_EQ(Convert(QStringLiteral("[Price]"), QString(), -1), at + GetText(1150, 2));
    EXPECT_EQ(Convert(QStringLiteral("Length(1)"), QString(), -1),
              at + ReplaceStar(GetText(1150, 3), QStringLiteral("Length")));
    FormulaText bad(QStringLiteral("QueryCount(4)"), 0);
    const FormulaConversion c = bad.DisplayToInternal(QString());
    // The place of the bad argument counts from 1: "QueryCount(" has 11 characters, so the 4 is
    // the twelfth and one character long. Text and index stay usable for marking it.
    EXPECT_EQ(c.BadArgStart, 12);
    EXPECT_EQ(c.BadArgLen, 1);
}

// A value that still holds a bar used to be put back in place for ever.
TEST_F(FormulaTextTest, ABarThatStaysInTheValueFailsTheConversion)
{
    // Neither argument is a name that can be resolved, so the bar would still be there after each
    // replacement. The conversion has to end with an error that names the function and the
    // argument.
    EXPECT_EQ(Convert(QStringLiteral("Round(|x|)")),
              QStringLiteral("@") + ReplaceStar(GetText(1150, 1), QStringLiteral("Round N1")));
    EXPECT_EQ(Convert(QStringLiteral("Sqrt(|a| + 1)")),
              QStringLiteral("@") + ReplaceStar(GetText(1150, 1), QStringLiteral("Sqrt N1")));
}

TEST_F(FormulaTextTest, AnImportRemapsTheIdsOfEveryCall)
{
    // Form 12 of the source became 40 here, though no own form has the ID 12.
    FormulaText f(QStringLiteral("FolderCount(3)+FolderCalc(1, 12, 5, 0)+FolderCalc(1, 12, 5, 0)"), 0);
    // Import mode writes the new IDs into the text itself. Both FolderCalc calls are alike and
    // both must change, so the search has to go on behind the first one. The folder IDs 3 and 1
    // stay, since the hook maps no other kind.
    f.DisplayToInternal(QStringLiteral("zym_import"));
    // The number takes the place of the argument as written, its blank included.
    EXPECT_EQ(f.Text().toStdString(), "FolderCount(3)+FolderCalc(1,40, 5, 0)+FolderCalc(1,40, 5, 0)");
    // The hook gives -1 for 13, which leaves the argument as it was, with its blank; -1 must not
    // be written into the text.
    FormulaText unmapped(QStringLiteral("FolderCalc(1, 13, 5, 0)"), 0);
    unmapped.DisplayToInternal(QStringLiteral("zym_import"));
    EXPECT_EQ(unmapped.Text(), QStringLiteral("FolderCalc(1, 13, 5, 0)"));
    // Another silent mode converts without remapping.
    FormulaText silent(QStringLiteral("FolderCalc(1, 12, 5, 0)"), 0);
    silent.DisplayToInternal(QStringLiteral("quiet"));
    EXPECT_EQ(silent.Text(), QStringLiteral("FolderCalc(1, 12, 5, 0)"));
}

// Texts from files: deep nesting, unbalanced brackets and bars, long texts end with a message
// or an unchanged result.
TEST_F(FormulaTextTest, BadTextsEndWithAMessageOrTheirOwnText)
{
    // A thousand calls are opened and none is closed, so the scan for the innermost call has to
    // cope with both the depth and the missing ends.
    QString deep;
    for (int i = 0; i < 1000; ++i)
        deep += QStringLiteral("Sqrt(");
    deep += QStringLiteral("|a|");
    QString longText;
    // The piece has 8 characters, so 12500 of them make 100000, and the last "1" completes the sum
    // after the trailing minus.
    while (longText.size() < 100000)
        longText += QStringLiteral("1+(2*3)-");
    longText += QStringLiteral("1");
    const QString texts[] = {deep,
                             QStringLiteral("))))((((|||"),
                             QStringLiteral("Pow(1,2))))"),
                             QStringLiteral("[$[$[$]]]"),
                             QStringLiteral("|||||"),
                             longText};
    for (const QString& text : texts) {
        for (const QString& mode : {QString(), QStringLiteral("zym_import")}) {
            FormulaText f(text, 0);
            const FormulaConversion c = f.DisplayToInternal(mode);
            // This holds in import mode too, because no text here has a form argument with the ID
            // 12.
            EXPECT_EQ(f.Text(), text);
            // Either there is a message, or the result is free of bars; a bar left in a result
            // that counts as converted would be a name nobody resolved.
            EXPECT_TRUE(c.Failed() ? !c.Error.isEmpty() : !c.Internal.contains(QLatin1Char('|')));
        }
    }
    FormulaText f(longText, 0);
    // The long text has no names or brackets to replace, so a correct conversion gives it back
    // character for character.
    EXPECT_EQ(f.DisplayToInternal(QString()).Internal, longText);
}

TEST(FormulaTextFuzzing, AnyTextEndsInAResultOrAMessage)
{
#ifndef ZYM_FORMULA_TEXT_FUZZER
    // Without the fuzz target the test is reported as skipped, not as passed, so a build that
    // lacks it can be seen in the results.
    GTEST_SKIP() << "the fuzz target is not built (no clang with libFuzzer, or ZYM_BUILD_FUZZ is off)";
#else
    ExpectFuzzerRunsClean(QStringLiteral(ZYM_FORMULA_TEXT_FUZZER), QStringLiteral("formula-text-fuzz"), 4,
                          QStringLiteral(ZYM_FORMULA_TEXT_SEEDS));
#endif
}

}  // namespace
