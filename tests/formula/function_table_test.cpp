/*
 * Checks how the function table is read from text and from disk, and that the table shipped with
 * the program fits what the rest of the code expects of it. Each test loads one program-wide table
 * and then looks into it by code through FunctionEntry or by name through FindFunctionCode. Short
 * texts written in the tests pin the record format, the shipped table is checked entry by entry,
 * and random input tries the limits. The table outlives a test, so the fixture resets it after
 * each one.
 */
#include "formula/function_table.h"

#include "formula/compiled_formula.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FunctionTableTest : public ::testing::Test {
protected:
    void TearDown() override { ResetFunctionTable(); }
};

TEST_F(FunctionTableTest, ReadsHeaderQuotesMarkerAndSpreadRecords)
{
    // A record is fourteen values, and a line end separates values just as a comma does. Beta's
    // first line holds twelve, so the next line completes it with the description and an empty
    // help text. Reading starts after a line of exactly three asterisks; the line with more text
    // behind them is passed over.
    const QByteArray text = "free header line\n"
                            "*** not the marker\n"
                            "***\n"
                            "Alpha,-32700,1,2,3,0,9,0,0,0,0,\"Alpha, the first\",\"Tip\",\"a;b\"\n"
                            "*Beta,-32699,0,0,2,6,0,0,0,0,0,\"Beta\"\n"
                            "\"Spread over two lines\",\n"
                            ",-32698,0,0,0,0,0,0,0,0,0,\"ignored\",\"\",\n"
                            "  Gamma  ,-32697,0,1,1,0,0,0,0,0,0,C,D,\n"
                            "Late,-32700,0,1,3,0,0,0,0,0,0,\"L\",\"\",\n";
    ASSERT_TRUE(LoadFunctionTableText(text));
    // The later record with the same code wins.
    EXPECT_EQ(FunctionEntry(-32700).Name, "Late");
    // The leading asterisk sets Marked and is cut from the name, so a look-up finds "beta" but not
    // "*beta".
    const FunctionDef& beta = FunctionEntry(-32699);
    EXPECT_EQ(beta.Name, "Beta");
    EXPECT_TRUE(beta.Marked);
    EXPECT_EQ(beta.Description, "Spread over two lines");
    EXPECT_EQ(beta.ArgKinds[0], 6);
    // A record without a name leaves its entry unnamed, but its values are still consumed, so
    // Gamma after it is read in step.
    EXPECT_TRUE(FunctionEntry(-32698).Name.isEmpty());
    EXPECT_EQ(FunctionEntry(-32697).Name, "Gamma");
    EXPECT_EQ(FunctionEntry(-32697).Caption, "C");
    EXPECT_EQ(FindFunctionCode("gAmMa"), -32697);
    EXPECT_EQ(FindFunctionCode("beta"), -32699);
    EXPECT_EQ(FindFunctionCode("*beta"), 0);
}

TEST_F(FunctionTableTest, QuotedFieldKeepsCommas)
{
    // If the comma inside the quotes split the caption, the values after it would move one place
    // and ArgHelp would get "Tip" instead of "a;b".
    ASSERT_TRUE(LoadFunctionTableText(
        "***\r\nAlpha,-32700,1,2,3,0,9,0,0,0,0,\"Alpha, the first\",\"Tip\",\"a;b\"\r\n"));
    EXPECT_EQ(FunctionEntry(-32700).Caption, "Alpha, the first");
    EXPECT_EQ(FunctionEntry(-32700).ArgHelp, "a;b");
    EXPECT_EQ(FunctionEntry(-32700).ArgKinds[1], 9);
}

TEST_F(FunctionTableTest, RefusesRecordsThatDoNotFitAndFilesWithoutMarker)
{
    EXPECT_FALSE(LoadFunctionTableText("Alpha,-32700,1,2,3,0,0,0,0,0,0,a,b,c\n"));
    // A bad record does not fail the load; it is left out and the result is still true. Low has a
    // code below the table's range, and Kind has an argument kind of 256, one more than a byte
    // holds. Many is kept, with its maximum of 12 cut to 9.
    ASSERT_TRUE(LoadFunctionTableText("***\n"
                                      "Low,-32702,0,0,3,0,0,0,0,0,0,a,b,\n"
                                      "Kind,-32700,0,0,3,256,0,0,0,0,0,a,b,\n"
                                      "Many,-32699,0,12,3,0,0,0,0,0,0,a,b,\n"));
    EXPECT_EQ(FindFunctionCode("Low"), 0);
    EXPECT_EQ(FindFunctionCode("Kind"), 0);
    // The argument list holds nine values.
    EXPECT_EQ(FunctionEntry(-32699).MaxArgs, 9);
}

TEST_F(FunctionTableTest, LanguageFileIsPreferredOverTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir("data");
    // The file closes when the lambda returns, so its text is on disk before a load reads it. A
    // failed assertion in here leaves only the lambda, not the test.
    auto write = [&](const QString& name, const QByteArray& body) {
        QFile f(dir.path() + "/data/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    write("math.dat", "***\nPlain,-32700,0,0,3,0,0,0,0,0,0,a,b,\n");
    write("math_deu.dat", "***\nSinus,-32700,0,0,3,0,0,0,0,0,0,a,b,\n");
    ASSERT_TRUE(LoadFunctionTableFrom(dir.path(), "deu"));
    EXPECT_EQ(FunctionEntry(-32700).Name, "Sinus");
    // There is no math_fra.dat, so the load falls back to math.dat and replaces the German name
    // under the same code.
    ASSERT_TRUE(LoadFunctionTableFrom(dir.path(), "fra"));
    EXPECT_EQ(FunctionEntry(-32700).Name, "Plain");
}

// The formula editor hard-codes the codes of the functions whose field argument refers to a
// form; the shipped table must give those functions these codes.
TEST_F(FunctionTableTest, ShippedTableMatchesTheEditorsFieldArgumentCodes)
{
    ASSERT_TRUE(LoadFunctionTableFrom(ZYM_PROGRAM_DIR, "eng"));
    struct Case {
        int16_t code;
        int number;
        int fieldArg;  // index of the field argument (kind 6)
        int formArg;   // index of the form argument before it (kind 5), -1 for none
    };
    const std::vector<Case> cases = {
        {-32686, 14, 0, -1}, {-32677, 23, 0, -1}, {-32666, 34, 0, -1}, {-32660, 40, 0, -1},
        {-32663, 37, 0, -1}, {-32679, 21, 2, 1},  {-32678, 22, 2, 1},  {-32598, 102, 2, 1},
        {-32683, 17, 1, -1}, {-32675, 25, 0, -1}, {-32676, 24, 1, -1},
    };
    for (const Case& c : cases) {
        const FunctionDef& def = FunctionEntry(c.code);
        EXPECT_FALSE(def.Name.isEmpty()) << c.number;
        // Checks the case list itself, not the table: numbers count up from -32700, so -32686 is
        // number 14.
        EXPECT_EQ(c.code + 32700, c.number);
        EXPECT_EQ(def.ArgKinds[c.fieldArg], 6) << def.Name.toStdString();
        if (c.formArg >= 0) {
            EXPECT_EQ(def.ArgKinds[c.formArg], 5) << def.Name.toStdString();
        }
    }
    // Record-field reads its form from the record argument before the field.
    EXPECT_EQ(FunctionEntry(-32683).ArgKinds[0], 8);
}

TEST_F(FunctionTableTest, ShippedTableNamesOnlyFunctionsThatCompute)
{
    ASSERT_TRUE(LoadFunctionTableFrom(ZYM_PROGRAM_DIR, "eng"));
    const std::vector<int> computing = {0,  1,  2,  7,  8,  9,  10, 11, 13,  14,  15, 16, 17,
                                        18, 19, 20, 21, 22, 23, 24, 25, 28,  29,  30, 31, 32,
                                        33, 34, 35, 36, 37, 38, 39, 40, 101, 102, 103};
    // Runs over codes -32701 to -32500. The comparison works both ways: it catches a name that is
    // not in the list of computing functions and a listed function left without a name.
    for (int number = -1; number <= 201 - 1; ++number) {
        const FunctionDef& def = FunctionEntry(number - 32700);
        const bool named = !def.Name.isEmpty();
        const bool computes = std::find(computing.begin(), computing.end(), number) != computing.end();
        EXPECT_EQ(named, computes) << number;
        if (!named)
            continue;
        EXPECT_LE(def.MinArgs, def.MaxArgs) << number;
        EXPECT_LE(def.MaxArgs, 9) << number;
        EXPECT_FALSE(def.Caption.isEmpty()) << number;
        for (QChar c : def.Name)
            EXPECT_TRUE(c.isLetter()) << def.Name.toStdString();
        // Help text must be present exactly when at least one of the six argument kinds is 9.
        int listArgs = 0;
        for (int k = 0; k < 6; ++k)
            listArgs += def.ArgKinds[k] == 9;
        EXPECT_EQ(listArgs > 0, !def.ArgHelp.isEmpty()) << def.Name.toStdString();
    }
}

}  // namespace

#include "startup/globals.h"
#include "startup/options_file.h"

namespace {

TEST_F(FunctionTableTest, StartUpLoadReadsTheProgramFolderInTheInterfaceLanguage)
{
    Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
    Options().LangCode = QStringLiteral("eng");
    LoadFunctionTable();
    EXPECT_EQ(FindFunctionCode("sin"), -32700);
    EXPECT_TRUE(FunctionTable().LoadedPath.endsWith("data/math.dat"));
    // The fixture resets only the function table, so the folder and language set above have to be
    // undone here or later tests would see them.
    ResetGlobals();
    ResetOptions();
}

}  // namespace

#include <QRandomGenerator>

namespace {

// The table file is outside input: any bytes load without harm and leave sane entries.
TEST_F(FunctionTableTest, RandomFilesNeverBreakTheTable)
{
    QRandomGenerator rng(5);
    const QByteArray pieces[] = {"***\n", ",", "\n", "\"", "-32700", "-32650", "99999", "9",
                                 "12",    "x", "*",  " ",  "\r\n",   "300",    "-1",    "Name"};
    for (int round = 0; round < 2000; ++round) {
        QByteArray text;
        const int n = rng.bounded(0, 80);
        for (int i = 0; i < n; ++i)
            text += pieces[rng.bounded(static_cast<int>(std::size(pieces)))];
        // Either result is fine here, as the limits must hold after a refused text too. Nothing
        // resets the table between rounds.
        LoadFunctionTableText(text);
        for (int code = FirstFunctionCode; code <= LastFunctionCode; ++code) {
            const FunctionDef& def = FunctionEntry(code);
            ASSERT_LE(def.MaxArgs, 9);
            ASSERT_GE(def.MinArgs, 0);
        }
    }
}

}  // namespace
