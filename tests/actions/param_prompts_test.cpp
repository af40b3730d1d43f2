#include "actions/param_prompts.h"
#include "actions/param_values.h"
#include "common/param_string.h"
#include "startup/char_codes.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include "actions/orders_form_fixture.h"

namespace {

constexpr int32_t kTitle = 12;

// A parameter string of name and value pairs.
QString Pars(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QString params;
    for (const auto& [name, value] : pairs)
        SetPar(params, QLatin1String(name), QLatin1String(value));
    return params;
}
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
                                   const QString&, const QString&) {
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

// Each chooser gets the value's number or the value itself, and a cancel (the chooser's own
// answer for it) leaves the value as it was.
TEST_F(ParameterPrompts, DefinitionsTemplatesRecordsFilesAndMailFoldersOpenTheirChoosers)
{
    QString answer;
    ParamPromptHooks& h = ParamPrompts();
    h.InputRecord = [&](int32_t current) {
        asked_ << QStringLiteral("record %1").arg(current);
        return answer.isEmpty() ? QString::number(current) : answer;
    };
    h.ChooseTextOutput = [&](const QString& current) {
        asked_ << "output " + current;
        return answer.isEmpty() ? current : answer;
    };
    h.ChooseImportDefinition = [&](bool imports, int32_t current) {
        asked_ << QStringLiteral("%1 %2").arg(imports ? "imports" : "exports").arg(current);
        return answer.isEmpty() ? current : answer.toInt();
    };
    h.ChooseParseTemplate = [&](int32_t current) {
        asked_ << QStringLiteral("parser %1").arg(current);
        return answer.isEmpty() ? current : answer.toInt();
    };
    h.EditFileSet = [&](const QString& set) {
        asked_ << "files " + set;
        return answer.isEmpty() ? set : answer;
    };
    h.ChooseMailFolder = [&](const QString& value) {
        asked_ << "mail " + value;
        return answer.isEmpty() ? value : answer;
    };
    const struct {
        int16_t type;
        const char* value;
        const char* answer;
        const char* asked;
        const char* result;
    } cases[] = {
        {DT_REC_ID, "41", "57", "record 41", "57"},
        {DT_REC_ID, "41", "", "record 41", "41"},
        {DT_TEXTOUT, "3*2", "3*4", "output 3*2", "3*4"},
        {DT_TEXTOUT, "3*2", "", "output 3*2", "3*2"},
        {DT_IMPORT_ID, "6", "8", "imports 6", "8"},
        {DT_EXPORT_ID, "6", "9", "exports 6", "9"},
        {DT_EXPORT_ID, "6", "", "exports 6", "6"},
        {DT_PARSER_ID, "12x", "15", "parser 12", "15"},
        {DT_FILE_SET, "a.txt", "b.txt", "files a.txt", "b.txt"},
        {DT_OUTLOOK_FOLDER, "Inbox", "Inbox\r\nid", "mail Inbox", "Inbox\r\nid"},
    };
    for (const auto& c : cases) {
        answer = QString::fromLatin1(c.answer);
        EXPECT_EQ(Enter(c.type, QString::fromLatin1(c.value)), QString::fromLatin1(c.result)) << c.asked;
        EXPECT_EQ(asked_, QStringList{QString::fromLatin1(c.asked)});
    }
}

TEST_F(ParameterPrompts, RecordInputSettingsTakeTheirFolderFromThePreviousParameterAndGiveItBack)
{
    int16_t mode = -1;
    QString seen;
    ParamPrompts().EditInputRecordSettings = [&](const QString& settings, int16_t m) {
        mode = m;
        seen = settings;
        QString edited = settings;
        SetPar(edited, QStringLiteral("inputrec_rootid"), QStringLiteral("9"));
        return edited;
    };
    QString start;
    SetPar(start, QStringLiteral("inputrec_one_only"), QStringLiteral("1"));
    QString previous = QStringLiteral("7");
    const QString stored = EnterParamValue(DT_INPUT_REC, EncodeText(start), QString(), previous, QString());
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(GetPar(seen, QStringLiteral("inputrec_rootid")), "7");
    EXPECT_EQ(GetPar(seen, QStringLiteral("inputrec_one_only")), "1");
    EXPECT_EQ(previous, "9");
    EXPECT_EQ(GetPar(DecodeText(stored), QStringLiteral("inputrec_rootid")), "9");
}

TEST_F(ParameterPrompts, ARecordChoiceForAnotherFormStartsFromThatFormsTableStyle)
{
    int16_t mode = -1;
    QString seen;
    ParamPrompts().EditInputRecordSettings = [&](const QString& settings, int16_t m) {
        mode = m;
        seen = settings;
        return settings;
    };
    QString previous = QString::number(kOrders);
    const QString stored = EnterParamValue(DT_REC_CHOICE, QString(), QString(), previous, QString());
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(DecodeText(stored), seen);
    EXPECT_EQ(GetPar(seen, QStringLiteral("inputrec_formid")), "3");
    EXPECT_EQ(
        GetParLong(DecodeText(GetPar(seen, QStringLiteral("inputrec_ts"))), QStringLiteral("ts_form_id")),
        kOrders);
    for (const char* key :
         {"inputrec_ts_use", "inputrec_no_root", "inputrec_blockfolder", "inputrec_blocknew"})
        EXPECT_EQ(GetPar(seen, QLatin1String(key)), "1") << key;
    EXPECT_EQ(GetPar(seen, QStringLiteral("inputrec_rootid")), "3");

    // The same form keeps the style the user set up.
    QString kept = seen;
    SetPar(kept, QStringLiteral("inputrec_ts"), QStringLiteral("mine"));
    EnterParamValue(DT_REC_CHOICE, EncodeText(kept), QString(), previous, QString());
    EXPECT_EQ(GetPar(seen, QStringLiteral("inputrec_ts")), "mine");
}

TEST_F(ParameterPrompts, SortsAndTableStylesAskForTheFormFirst)
{
    QString sortGiven;
    int32_t sortForm = 0;
    ParamPrompts().ShowSortChooser = [&](const QString& sort, int32_t form) {
        sortGiven = sort;
        sortForm = form;
        return QStringLiteral("3;12;1");
    };
    QString styleGiven;
    ParamPrompts().EditTableStyle = [&](const QString& style) {
        styleGiven = style;
        QString edited = style;
        SetPar(edited, QStringLiteral("ts_name"), QStringLiteral("Edited"));
        return edited;
    };
    EXPECT_EQ(Enter(DT_SORT, "7;1"), "3;12;1");
    EXPECT_EQ(asked_, QStringList{"form 7"});
    EXPECT_EQ(sortGiven, "7;1");
    EXPECT_EQ(sortForm, kOrders);

    DatabaseDef& db = Model().DatabaseNow;
    db.TableStyles.resize(4);
    db.TableStyleCount = 4;
    db.TableStyles[2] = Pars({{"ts_id", "21"}, {"ts_form_id", "8"}});
    db.TableStyles[3] = Pars({{"ts_id", "22"}, {"ts_form_id", "3"}});
    const QString stored = Enter(DT_TABLE_STYLE, "");
    EXPECT_EQ(styleGiven, db.TableStyles[3]);
    EXPECT_EQ(GetPar(DecodeText(stored), QStringLiteral("ts_name")), "Edited");
    Enter(DT_TABLE_STYLE, EncodeText(Pars({{"ts_id", "5"}})));
    EXPECT_EQ(styleGiven, Pars({{"ts_id", "5"}}));

    // No form chosen: no sort and no style.
    form_ = -1;
    sortGiven.clear();
    styleGiven = QStringLiteral("untouched");
    EXPECT_EQ(Enter(DT_SORT, "7;1"), "");
    EXPECT_EQ(Enter(DT_TABLE_STYLE, ""), "");
    EXPECT_TRUE(sortGiven.isEmpty());
    EXPECT_EQ(styleGiven, "untouched");
}

TEST_F(ParameterPrompts, TableStylesAndTableColumnsAreChosenFromAList)
{
    QString title;
    ParamPrompts().ChooseListEntry = [&](const QStringList& keys, const QStringList& captions,
                                         const QString& preselect, const QString&, const QString& t) {
        asked_ << "list " + keys.join(",") + " " + captions.join(",") + " at " + preselect;
        title = t;
        return entry_;
    };
    ParamPrompts().TableColumnTitle = [](const QString&, int32_t form, int32_t column) {
        return QStringLiteral("col%1/%2").arg(column).arg(form);
    };
    DatabaseDef& db = Model().DatabaseNow;
    db.TableStyles.resize(4);
    db.TableStyleCount = 4;
    db.TableStyles[1] = Pars({{"ts_id", "1002"}, {"ts_name", "Built in"}});
    db.TableStyles[2] = Pars({{"ts_id", "21"}, {"ts_name", "Wide"}});
    db.TableStyles[3] = Pars({{"ts_id", "22"}, {"ts_name", "Narrow"}});
    entry_ = "ffff22";
    EXPECT_EQ(Enter(DT_TABLE_STYLE_ID, "21"), "22");
    EXPECT_EQ(asked_, QStringList{"list ffff21,ffff22 Wide,Narrow at ffff21"});
    EXPECT_EQ(title, GetText(853, 0));
    entry_.clear();
    EXPECT_EQ(Enter(DT_TABLE_STYLE_ID, "21"), "21");

    // The multi-record field's table shows Orders' Title and a field Orders no longer has.
    ElementDef& lines = Model().Forms[0].Elements[1];
    lines.Params = Pars({{"ts_form_id", "3"}, {"ts_col_n", "2"}, {"ts_col_id0", "99"}, {"ts_col_id1", "12"}});
    entry_ = "ffff12";
    EXPECT_EQ(Enter(DT_TABLE_COLUMN, "", "14 3"), "12 3");
    EXPECT_EQ(asked_, QStringList{"list ffff12 col12/3 at ffff0"});
    EXPECT_EQ(Enter(DT_TABLE_COLUMN, "", "55 3"), "");  // no such field
    entry_.clear();
    EXPECT_EQ(Enter(DT_TABLE_COLUMN, "12 3", "14 3"), "12 3");
}

TEST_F(ParameterPrompts, ConditionsAreEditedAsAListAndKeptOnACancel)
{
    bool confirm = false;
    int16_t count = -1;
    ParamPrompts().EditConditions = [&](RuleSet& conditions) {
        count = conditions.Count;
        conditions.FormID = kOrders;
        return confirm;
    };
    const QString value = QStringLiteral("old conditions");
    EXPECT_EQ(Enter(DT_CONDITIONS, value), value);
    EXPECT_GE(count, 0);
    confirm = true;
    RuleSet expected = ConditionsFromString(QString(), false);
    expected.FormID = kOrders;
    EXPECT_EQ(Enter(DT_CONDITIONS, ""), ConditionsToString(expected));
}

}  // namespace
