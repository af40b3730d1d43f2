#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "startup/char_codes.h"
#include "startup/text_table.h"

#include "actions/orders_form_fixture.h"

namespace {

constexpr int32_t kTitle = 12;
constexpr int32_t kLines = 14;  // a multi-record list

// Choosers that answer what the test sets and note what they were given.
class ParameterPrompts : public OrdersFormTest {
protected:
    void SetUp() override
    {
        SetUpOrders({{kTitle, 2, "Title"}, {kLines, 9, "Lines"}});
        folder_ = NewFolder();
        ParamPromptHooks& h = ParamPrompts();
        h.InputText = [this](const QString&, const QString& value, const QString& filter, bool& ok) {
            asked_ << "text " + value + " " + filter;
            ok = true;
            return text_;
        };
        h.AskSaveFile = [this](const QString& filter, const QString& start) {
            asked_ << "save " + filter + " " + start;
            return text_;
        };
        h.ChooseForm = [this](int32_t preselect, const QString&) {
            asked_ << QStringLiteral("form %1").arg(preselect);
            return form_;
        };
        h.ChooseField = [this](int32_t form, int32_t preselect, const QString& filter) {
            asked_ << QStringLiteral("field %1 %2 %3").arg(form).arg(preselect).arg(filter);
            return field_;
        };
        h.EditFormula = [this](const QString& option, int32_t formIndex) {
            asked_ << QStringLiteral("formula %1 %2").arg(option).arg(formIndex);
            return text_;
        };
        h.EditTextFormula = [this](const QString& text, int32_t formID) {
            asked_ << QStringLiteral("text formula %1 %2").arg(text).arg(formID);
            return text_;
        };
        h.ChooseListEntry = [this](const QStringList& keys, const QStringList&, const QString& preselect,
                                   const QString&) {
            asked_ << "list " + keys.join(",") + " at " + preselect;
            return entry_;
        };
        h.SelectRoot = [this](int32_t preselect) {
            asked_ << QStringLiteral("root %1").arg(preselect);
            return root_;
        };
        h.ChooseQuery = [this](int32_t preselect) {
            asked_ << QStringLiteral("query %1").arg(preselect);
            return query_;
        };
        h.InputFormulaText = [this](const QString& text) {
            asked_ << "name " + text;
            return text_;
        };
        h.InputChoice = [this](const QStringList&) {
            asked_ << "choice";
            return choice_;
        };
        h.ChooseDataFormat = [this](int16_t group, int16_t current, QString& text) {
            asked_ << QStringLiteral("format %1 %2").arg(group).arg(current);
            text = QStringLiteral("CSV file");
            return format_ < 0 ? current : format_;
        };
        h.ChooseReportStyle = [this](int32_t current) {
            asked_ << QStringLiteral("style %1").arg(current);
            return style_ < 0 ? current : style_;
        };
        h.SelectScript = [this](int32_t current) {
            asked_ << QStringLiteral("script %1").arg(current);
            return script_;
        };
    }
    void TearDown() override
    {
        ResetParamPromptHooks();
        RecordDbTest::TearDown();
    }
    QString Enter(int16_t type, const QString& value, QString previous = QString())
    {
        asked_.clear();
        return EnterParamValue(type, value, QString(), previous, QString());
    }

    int32_t folder_ = 0;
    QStringList asked_;
    QString text_ = QStringLiteral("typed");
    QString entry_;
    int32_t form_ = kOrders;
    int32_t field_ = kTitle;
    int32_t root_ = -1;
    int32_t query_ = 0;
    int32_t choice_ = -1;
    int16_t format_ = -1;
    int32_t style_ = -1;
    int32_t script_ = -1;
};

TEST_F(ParameterPrompts, TextFilesAndForms)
{
    EXPECT_EQ(Enter(DT_TEXT, "old"), "typed");
    EXPECT_EQ(asked_, QStringList{"text old "});
    Enter(DT_FILE, "a.txt");
    EXPECT_EQ(asked_, QStringList{"text a.txt All Files|*"});
    text_.clear();
    EXPECT_EQ(Enter(DT_SAVE_FILE, "out.txt"), "out.txt");  // kept on a cancel
    text_ = "/tmp/new.txt";
    EXPECT_EQ(Enter(DT_SAVE_FILE, "out.txt"), "/tmp/new.txt");
    EXPECT_EQ(Enter(DT_FORM_ID, "9"), "3");
    form_ = -1;
    EXPECT_EQ(Enter(DT_FORM_ID, "9"), "9");
    EXPECT_EQ(Enter(127, "any"), "");  // no prompt
    EXPECT_TRUE(asked_.isEmpty());
}

TEST_F(ParameterPrompts, FieldReferencesKeepTheValueOnACancel)
{
    struct Case {
        int16_t type;
        int32_t form;
        int32_t field;
        QString result;
        QString filter;
    };
    const std::vector<Case> cases = {
        {DT_FIELD, kOrders, kTitle, "12 3", "simple"},
        {DT_FIELD_IMAGE, kOrders, kTitle, "12 3", "image"},
        {DT_FIELD_REL, kOrders, -1, "5 7", "onlyrel"},
        {DT_FIELD_SPELL, -1, kTitle, "5 7", ""},
    };
    for (const Case& c : cases) {
        form_ = c.form;
        field_ = c.field;
        EXPECT_EQ(Enter(c.type, "5 7"), c.result) << c.type;
        EXPECT_EQ(asked_.value(0), "form 7");
        if (!c.filter.isEmpty())
            EXPECT_EQ(asked_.value(1), "field 3 5 " + c.filter);
    }
}

// Six characters of form ID are written and read: the formula comes back as it was.
TEST_F(ParameterPrompts, FormAndTextFormula)
{
    text_ = "[Title]";
    EXPECT_EQ(Enter(DT_FORM_TEXT_FORMULA, "3     abc"), "3     [Title]");
    EXPECT_EQ(asked_, (QStringList{"form 3", "text formula abc 3"}));
    EXPECT_EQ(Enter(DT_FORM_TEXT_FORMULA, "123456xyz"), "3     [Title]");
    EXPECT_EQ(asked_, (QStringList{"form 123456", "text formula xyz 3"}));
    form_ = -1;
    EXPECT_EQ(Enter(DT_FORM_TEXT_FORMULA, "3     abc"), "3     abc");
}

TEST_F(ParameterPrompts, FormulasAreForTheFormOfThePreviousParameter)
{
    struct Case {
        int16_t type;
        QString previous;
        QString asked;
    };
    const std::vector<Case> cases = {
        {DT_FORMULA, "3", "formula 1+2 0"},          {DT_FORMULA, "12 3", "formula 1+2 0"},
        {DT_FORMULA, "3.5", "formula 1+2 -1"},       {DT_FORMULA, "77", "formula 1+2 -1"},
        {DT_FORMULA_NO_FORM, "3", "formula 1+2 -1"},
    };
    for (const Case& c : cases) {
        const QString stored = Enter(c.type, EncodeCharCodes("1+2"), c.previous);
        EXPECT_EQ(asked_, QStringList{c.asked}) << c.previous.toStdString();
        EXPECT_EQ(DecodeCharCodes(stored), "typed");
    }
    Enter(DT_TEXT_FORMULA_FORM, "t", "12 3");
    EXPECT_EQ(asked_, QStringList{"text formula t 3"});
    Enter(DT_TEXT_FORMULA_FORM, "t", "99");
    EXPECT_EQ(asked_, QStringList{"text formula t 0"});
    Enter(DT_TEXT_FORMULA, "t", "3");
    EXPECT_EQ(asked_, QStringList{"text formula t 0"});
}

TEST_F(ParameterPrompts, RecordSourcesOfEachKind)
{
    entry_ = "ffff3";
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "1"), "3");
    EXPECT_EQ(
        asked_,
        QStringList{"list ffff0,ffff1,ffff2,ffff3,ffff4,ffff6,ffff7,ffff5,ffff8,ffff9,ffff10 at ffff1"});
    Enter(DT_RECORD_SOURCE_VAR, "9 F 4");
    EXPECT_EQ(asked_.value(0), "list ffff5,ffff9,ffff10 at ffff9");
    Enter(DT_RECORD_SOURCE_SET, "10 Q 2");
    EXPECT_EQ(asked_.value(0), "list ffff9,ffff10 at ffff10");

    entry_.clear();
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "9 F 4"), "9 F 4");  // kept on a cancel

    entry_ = "ffff9";
    root_ = folder_;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "9 F 4"), QStringLiteral("9 F %1").arg(folder_));
    EXPECT_EQ(asked_.value(1), "root 4");
    root_ = 99999;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "9 F 4"), "");

    entry_ = "ffff10";
    query_ = 40;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "10 Q 2"), "10 Q 40");
    query_ = 0;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, "10 Q 2"), "");

    entry_ = "ffff5";
    text_ = "picked";
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "5 - picked");
    text_.clear();
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "");
}

TEST_F(ParameterPrompts, DataFormatsStylesAndScriptsOpenTheirChoosers)
{
    const struct {
        int16_t type;
        const char* value;
        int format, style, script;
        const char* asked;
        const char* result;
    } cases[] = {
        {DT_DATA_FORMAT, "3:Old text", 5, -1, -1, "format 0 3", "5:CSV file"},
        {DT_DATA_FORMAT, "no colon", -1, -1, -1, "format 0 0", "0:CSV file"},
        {DT_DATA_FORMAT, "junk:x", -1, -1, -1, "format 0 0", "0:CSV file"},
        {DT_REPORT_STYLE, "21", -1, 22, -1, "style 21", "22"},
        {DT_REPORT_STYLE, "21", -1, -1, -1, "style 21", "21"},
        {DT_SCRIPT_ID, "7", -1, -1, 9, "script 7", "9"},
        // No script stored: the chooser answers -1 and the value must not become "-1".
        {DT_SCRIPT_ID, "7", -1, -1, -1, "script 7", "7"},
    };
    for (const auto& c : cases) {
        format_ = static_cast<int16_t>(c.format);
        style_ = c.style;
        script_ = c.script;
        EXPECT_EQ(Enter(c.type, QString::fromLatin1(c.value)), QString::fromLatin1(c.result)) << c.value;
        EXPECT_EQ(asked_, QStringList{QString::fromLatin1(c.asked)}) << c.value;
    }
}

TEST_F(ParameterPrompts, RelatedRecordsAskWhichOfAMultiRecordList)
{
    entry_ = "ffff8";
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "8 - REL_FORM3 REL_FIELD12 REL_RECSall");
    field_ = kLines;
    choice_ = 1;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "8 - REL_FORM3 REL_FIELD14 REL_RECSsel");
    EXPECT_EQ(asked_.back(), "choice");
    choice_ = 0;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "8 - REL_FORM3 REL_FIELD14 REL_RECSall");
    choice_ = -1;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "");
    form_ = -1;
    EXPECT_EQ(Enter(DT_RECORD_SOURCE, ""), "");
}

}  // namespace
