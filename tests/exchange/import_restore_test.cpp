/*
 * Imported content still carries the IDs of the database it came from, and these tests check that
 * the restore calls replace them with the paired IDs of the receiving one. The fixture pairs form
 * 12 with 40, record 500 with 900 and root 60 with 70, so those numbers mark a successful rewrite
 * below. Probe sends one value through building, restoring and parsing an action; other tests
 * restore whole scripts, rule sets, formulas and sort strings. Maps, catalogue and hooks are
 * global state, hence the reset on both sides of each test.
 */
#include "exchange/import_restore.h"

#include "exchange/import_state.h"
#include "exchange/import_windows.h"
#include "exchange/script_scan.h"

#include "actions/action_catalogue.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "engine/model/rule_sets.h"
#include "platform/vb/module_reset.h"
#include "startup/char_codes.h"
#include "startup/text_services.h"

#include <gtest/gtest.h>

namespace {

// An imported formula as the math field stores it.
QString Math(const QString& body)
{
    // The leading character and the two markers are what make a text a formula: bare "F12" and
    // "plain" come back unchanged further down.
    return QChar(8) + QStringLiteral("*math:") + body + QStringLiteral("*opt:");
}

class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAllModuleState();
        StartImport();
        ImportStateData& s = ImportNow();
        SortedIdSetAdd(s.ImportFormMap, 12, 40);
        SortedIdSetAdd(s.ImportRecordMap, 500, 900);
        SortedIdSetAdd(s.ImportRootMap, 60, 70);
        ActionCatalogueState& cat = ActionCatalogue();
        ActionDef& def = cat.ActionDefs[1];
        def.Code = QStringLiteral("probe");
        def.ParamCount = 1;
        // The probe sits at index 1, so the count is 2 and takes in the blank entry at index 0.
        cat.ActionDefCount = 2;
        ImportWindowHooks h = ImportWindowCalls();
        // A plain text replacement plays the converter. Counting its calls lets the cache test
        // tell a fresh conversion from a remembered one.
        h.ConvertImportFormula = [this](const QString& f) {
            ++conversions_;
            QString out = f;
            return out.replace(QStringLiteral("F12"), QStringLiteral("F40"));
        };
        InstallImportWindowHooks(h);
    }
    void TearDown() override { ResetAllModuleState(); }

    static QString Probe(int16_t type, const QString& value)
    {
        // The type in the catalogue, not the value, decides how a parameter is read: "12" becomes
        // "40" under type 103 but stays "12" under 116 and 999.
        ActionCatalogue().ActionDefs[1].ParamType[0] = type;
        ActionCall call;
        call.Code = QStringLiteral("probe");
        call.Params[0] = value;
        return ParseActionStr(zymImportRestoreAction(BuildActionStr(call))).Params[0];
    }

    int conversions_ = 0;
};

struct ParamCase {
    int16_t type;
    QString value;
    QString want;
};

TEST_F(RestoreTest, EachParameterTypeIsRePointed)
{
    // An ID without a pair comes back as it was. Type 116 needs the ID in a padded field, so "12
    // tail" changes and a bare "12" does not. Type 123 takes the number after the last blank,
    // which leaves "name12" alone. Type 108 rewrites the ID and drops what follows it: "a 12 rest"
    // gives "a 40".
    const std::vector<ParamCase> cases = {
        {101, QStringLiteral("0"), QStringLiteral("0")},
        {101, QStringLiteral("60"), QStringLiteral("70")},
        {101, QStringLiteral("61"), QStringLiteral("61")},
        {102, QStringLiteral("500"), QStringLiteral("900")},
        {102, QStringLiteral("501"), QStringLiteral("501")},
        {103, QStringLiteral("12"), QStringLiteral("40")},
        {103, QStringLiteral("13"), QStringLiteral("13")},
        {116, QStringLiteral("12    tail"), QStringLiteral("40    tail")},
        {116, QStringLiteral("12"), QStringLiteral("12")},
        {123, QStringLiteral("name 12"), QStringLiteral("name 40")},
        {123, QStringLiteral("name12"), QStringLiteral("name12")},
        {108, QStringLiteral("a 12 rest"), QStringLiteral("a 40")},
        {120, QStringLiteral("9 F 60"), QStringLiteral("9 F 70")},
        {125, QStringLiteral("10 Q 4"), QStringLiteral("10 Q 4")},
        {126, QStringLiteral("9 R F 60"), QStringLiteral("9 R F 60")},
        {109, EncodeCharCodes(Math(QStringLiteral("F12"))), EncodeCharCodes(Math(QStringLiteral("F40")))},
        {109, EncodeCharCodes(QStringLiteral("F12")), EncodeCharCodes(QStringLiteral("F12"))},
        {999, QStringLiteral("12"), QStringLiteral("12")},
        // A source ID beyond 32 bits names nothing there and stays as it is.
        {101, QString(300, QLatin1Char('9')), QString(300, QLatin1Char('9'))},
        {102, QStringLiteral("-99999999999999999999"), QStringLiteral("-99999999999999999999")},
        {103, QStringLiteral("4294967308"), QStringLiteral("4294967308")},
        {123, QStringLiteral("name 4294967308"), QStringLiteral("name 4294967308")},
    };
    // 4294967308 is 2 to the power of 32 plus 12. A conversion that wrapped would find form 12 and
    // give 40, so the unchanged value proves that the range is checked.
    for (const ParamCase& c : cases)
        EXPECT_EQ(Probe(c.type, c.value), c.want) << c.type << " " << c.value.toStdString();
}

TEST_F(RestoreTest, AFormIdOfSixCharactersKeepsItsLengthRewriteAfterRewrite)
{
    QString value = QStringLiteral("12    tail");
    // Pairing 40 with itself makes the second and third pass find the ID again. The field must
    // stay six characters wide, two digits and four blanks, or the tail would shift on each pass.
    SortedIdSetAdd(ImportNow().ImportFormMap, 40, 40);
    for (int i = 0; i < 3; ++i)
        value = Probe(116, value);
    EXPECT_EQ(value, QStringLiteral("40    tail"));
}

TEST_F(RestoreTest, WithoutPairedFormsFormTypesStay)
{
    // Emptying the form map leaves the root pair in place, so 60 still becomes 70.
    SortedIdSetClear(ImportNow().ImportFormMap);
    EXPECT_EQ(Probe(103, QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(Probe(101, QStringLiteral("60")), QStringLiteral("70"));
}

TEST_F(RestoreTest, AStoredScriptHasItsActionAndRuleLinesRePointed)
{
    ActionCatalogue().ActionDefs[1].ParamType[0] = 101;
    ActionCall inner;
    inner.Code = QStringLiteral("probe");
    inner.Params[0] = QStringLiteral("60");
    RuleSet rules;
    rules.FormID = 12;
    rules.Count = 1;
    // Conditions are used from index 1, so the vector holds one entry more than Count.
    rules.Conditions.resize(2);
    ScriptLines lines(2);
    lines[0].Kind = 1;
    lines[0].ActionText = BuildActionStr(inner);
    lines[1].Kind = 2;
    lines[1].ActionText = ConditionsToString(rules);
    ActionCall script;
    script.Code = QStringLiteral("script");
    script.Params[0] = BuildScriptText(2, lines);
    script.Params[1] = QStringLiteral("names");
    const ActionCall out = ParseActionStr(zymImportRestoreAction(BuildActionStr(script)));
    ScriptLines back;
    ASSERT_TRUE(ParseScriptText(out.Params[0], back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(ParseActionStr(back[0].ActionText).Params[0], QStringLiteral("70"));
    const RuleSet restored = ConditionsFromString(back[1].ActionText, false);
    EXPECT_EQ(restored.FormID, 40);
    ASSERT_GE(restored.Conditions.size(), 2u);
    // The second parameter went in as "names" and has to come out empty.
    EXPECT_TRUE(out.Params[1].isEmpty());
}

TEST_F(RestoreTest, ARuleSetHasItsFormAndFormulasRePointed)
{
    RuleSet rules;
    rules.FormID = 12;
    rules.Count = 2;
    rules.Conditions.resize(3);
    // FieldText is converted when FieldID marks a formula. Condition 2 holds the same text under
    // field 5 and keeps F12.
    rules.Conditions[1].FieldID = kCondFormulaField;
    rules.Conditions[1].FieldText = EncodeText(Math(QStringLiteral("F12")));
    rules.Conditions[2].FieldID = 5;
    rules.Conditions[2].FieldText = EncodeText(Math(QStringLiteral("F12")));
    // The value has one character in front of its encoded formula; the check below skips it with
    // mid(1) before decoding.
    rules.Conditions[2].Value = QStringLiteral("6") + EncodeText(Math(QStringLiteral("F12")));
    zymImportRestoreRuleset(rules);
    EXPECT_EQ(rules.FormID, 40);
    EXPECT_EQ(DecodeText(rules.Conditions[1].FieldText), Math(QStringLiteral("F40")));
    EXPECT_EQ(DecodeText(rules.Conditions[2].FieldText), Math(QStringLiteral("F12")));
    EXPECT_EQ(DecodeText(rules.Conditions[2].Value.mid(1)), Math(QStringLiteral("F40")));
}

TEST_F(RestoreTest, TheCacheConvertsEachFormulaOnce)
{
    const QString changed = Math(QStringLiteral("F12"));
    const QString same = Math(QStringLiteral("F99"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zymImportRestoreMath(changed, true), Math(QStringLiteral("F40")));
        EXPECT_EQ(zymImportRestoreMath(same, true), same);
    }
    // Six calls cost two conversions, one per formula, so a formula that converts to itself is
    // remembered too, although ImportMathCount stands at 1.
    EXPECT_EQ(conversions_, 2);
    EXPECT_EQ(ImportNow().ImportMathCount, 1);
    // Passing false goes past the cache, so a known formula is converted again and the count rises
    // to 3.
    zymImportRestoreMath(changed, false);
    EXPECT_EQ(conversions_, 3);
    EXPECT_EQ(zymImportRestoreMath(QStringLiteral("plain"), true), QStringLiteral("plain"));
    EXPECT_EQ(conversions_, 3);
}

TEST_F(RestoreTest, TheSortStringTakesThePairedForm)
{
    EXPECT_TRUE(RestoreSortString(QStringLiteral("12")).startsWith(QStringLiteral("40")));
    EXPECT_EQ(RestoreSortString(QString()), QStringLiteral("0"));
}

}  // namespace
