// The parser field page (kind 13) and the text import page (kind 19): what each shows of a
// template or a sample, what each gesture writes, and the template Finish leaves.
#include "welcome_fixture.h"

#include "actions/action_executor.h"
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "common/param_string.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <QFile>

namespace {

class ParserWizards : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        saved = WizardCalls();
        ResetWizardWindowHooks();
        WizardWindowHooks().LoadPicture = [this](const QString& path) {
            pictures << path.mid(Globals().AppPath.size());
            return QImage();
        };
        // The parser editor's part: its sample, and the template it edits.
        WizardHooks h = WizardCalls();
        h.TestParserFields = [this](const QString& templateText) {
            ++tests;
            ParseTemplates().ParseTestResults.clear();
            ActionContext context;
            ParseChunkToRecord(sample, Model().RecordNow, templateText, context, true);
        };
        h.SetEditedParser = [this](const QString& templateText) { handedBack = templateText; };
        InstallWizardHooks(h);
        NewDatabase(QStringLiteral("parsers.zym"));
        formID = Model().Forms[0].ID;
        name = Model().Forms[0].Elements[0].ID;
        city = AddField(QStringLiteral("City"));
        phone = AddField(QStringLiteral("Phone"));
        Model().Forms[0].Elements.resize(static_cast<size_t>(Model().Forms[0].ElementCount));
    }
    void TearDown() override
    {
        ui::UnloadAll();
        uitest::Pump();
        InstallWizardHooks(saved);
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    static int32_t AddField(const QString& fieldName)
    {
        int32_t first = 0;
        FormDef& form = Model().Forms[0];
        const int16_t e = form.ElementCount;
        InitFormFields(first, e, 2);
        form.Elements[static_cast<size_t>(e)].Name = fieldName;
        ++form.ElementCount;
        return form.Elements[static_cast<size_t>(e)].ID;
    }
    static bool Wizard(int16_t kind, const QString& text1, const QString& text2,
                       std::function<void(WizardForm&)> body)
    {
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kind, text1, text2);
    }
    QString Template(std::initializer_list<std::pair<const char*, QString>> keys) const
    {
        QString s;
        SetPar(s, QStringLiteral("id"), QStringLiteral("7"));
        SetPar(s, QStringLiteral("form_id"), QString::number(formID));
        SetPar(s, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(s, QStringLiteral("kw_good"), QStringLiteral("City"));
        for (const auto& [key, value] : keys)
            SetPar(s, QString::fromLatin1(key), value);
        return s;
    }
    static QString Entries(const ui::ListBox& list)
    {
        QStringList e;
        for (int i = 0; i < list.ListCount(); ++i)
            e << list.List(i);
        return e.join(u'|');
    }
    // Every key of a against b: those that differ, as "key=value".
    static QStringList Changed(const QString& before, const QString& after)
    {
        QStringList names, values, out;
        int n = 0;
        SplitPars(after, names, values, n);
        for (int i = 0; i < n; ++i)
            if (GetPar(before, names[i]) != values[i])
                out << names[i] + u'=' + values[i];
        SplitPars(before, names, values, n);
        for (int i = 0; i < n; ++i)
            if (!Holds(after, names[i]))
                out << names[i] + QStringLiteral(" gone");
        out.sort();
        return out;
    }
    static bool Holds(const QString& pars, const QString& key)
    {
        GetPar(pars, key);
        return ParFound();
    }
    // The field chooser that opens next takes the field shown with the name.
    static void ChooseFieldLater(const QString& fieldName)
    {
        uitest::Later([fieldName] {
            SelectFieldForm& f = ui::Default<SelectFieldForm>();
            uitest::Pump();
            bool found = false;
            for (int p = f.lv2.HeaderRows(); p < f.lv2.PositionCount() && !found; ++p)
                for (int c = 1; c <= f.lv2.ColumnCount() && !found; ++c)
                    if (uitest::CellText(f.lv2, p, c) == fieldName) {
                        uitest::ClickCell(f.lv2, p, c);
                        found = true;
                    }
            EXPECT_TRUE(found) << fieldName.toStdString();
            uitest::Click(f.OkButt);
        });
    }
    const QString& Last() const
    {
        const DatabaseDef& db = Model().DatabaseNow;
        return db.Parsers[static_cast<size_t>(db.ParserCount - 1)];
    }

    WizardHooks saved;
    QString sample = QStringLiteral("Name: Ann\r\nCity: Leeds\r\nPhone: 0100");
    QString handedBack;
    int tests = 0;
    int32_t formID = 0, name = 0, city = 0, phone = 0;
    QStringList pictures;
};

// ---- the parser field page ----

TEST_F(ParserWizards, AFieldIsShownTriedAndWrittenBackAlone)
{
    const QString pars = Template({{"field_n", "2"},
                                   {"field_bl0", "Name: "},
                                   {"field_br0", "[BR]"},
                                   {"field_id0", QString::number(name)},
                                   {"field_bl1", "City: "},
                                   {"field_br1", "[BR]"},
                                   {"field_id1", QString::number(city)},
                                   {"field_var1", "town"}});
    QString found;
    ASSERT_TRUE(Wizard(13, pars, QStringLiteral("1"), [&](WizardForm& w) {
        ParserFieldPage& p = w.ParserField;
        EXPECT_TRUE(p.psFrame.Visible());
        EXPECT_EQ(w.StepLab.Caption(), GetText(1910, 13));
        EXPECT_EQ(p.psText0.Text(), QStringLiteral("City: "));
        EXPECT_EQ(p.psText1.Text(), QStringLiteral("[BR]"));
        EXPECT_EQ(p.psText2.Text(), QStringLiteral("town"));
        EXPECT_TRUE(p.psText3.Text().isEmpty());
        EXPECT_EQ(p.psFieldsCombo.ItemData(p.psFieldsCombo.ListIndex()), city);
        EXPECT_EQ(p.psFieldsCombo.List(p.psFieldsCombo.ListCount() - 1), QStringLiteral("-"));
        EXPECT_TRUE(p.psFieldsCombo.Enabled());
        EXPECT_EQ(p.psLab6.Caption(), QStringLiteral("Leeds"));
        EXPECT_EQ(p.psLab6.ForeColor(), ui::RGB(0, 0, 200));
        uitest::Capture(w, QStringLiteral("wizard_parser_field"));
        // The variable takes no part in the test; the boundaries do, at each key.
        const int before = tests;
        uitest::Type(p.psText2, QStringLiteral("x"));
        EXPECT_EQ(tests, before + 1);
        EXPECT_EQ(p.psLab6.Caption(), QStringLiteral("Leeds"));
        uitest::Type(p.psText0, QStringLiteral("?"));
        EXPECT_EQ(p.psLab6.ForeColor(), ui::RGB(200, 0, 0));
        found = p.psLab6.Caption();
        uitest::Capture(w, QStringLiteral("wizard_parser_field_not_found"));
        uitest::ChooseItem(p.psFieldsCombo, p.psFieldsCombo.ListCount() - 1);
        uitest::Click(w.FinButt);
    }));
    EXPECT_EQ(found, ReplaceStar(GetText(2064, 0), QStringLiteral("City: ?")));
    // Boundaries not found are stored all the same.
    EXPECT_EQ(Changed(pars, handedBack),
              (QStringList{QStringLiteral("field_bl1=City: ?"), QStringLiteral("field_id1=0"),
                           QStringLiteral("field_var1=townx")}));
    EXPECT_EQ(ui::Default<WizardForm>().psParSS, handedBack);
}

TEST_F(ParserWizards, TheFieldListFollowsTheTemplate)
{
    const struct {
        const char* name;
        QString pars;
        const char* index;
        int entries;  // the form's fields and "-"
        int32_t preselected;
        bool enabled;
    } cases[] = {
        // A new empty field takes the form's first field.
        {"a new field", Template({{"field_n", "1"}, {"field_id0", "0"}}), "0", 4, 0, true},
        {"variables only", Template({{"new_rec", "2"}, {"field_n", "1"}, {"field_id0", "0"}}), "0", 4, 0,
         false},
        {"a deleted field", Template({{"field_n", "1"}, {"field_id0", "99999"}}), "0", 4, 0, true},
        {"a form that is not there", Template({{"form_id", "4242"}}), "0", 1, -1, true},
        {"a form ID that is no number", Template({{"form_id", "abc"}}), "0", 1, -1, true},
        // Field numbers outside the template: a negative one edits the first field.
        {"a negative field number", Template({{"field_n", "1"}, {"field_id0", "%city"}}), "-3", 4, -2, true},
        {"past field_n", Template({{"field_n", "1"}}), "5", 4, 0, true},
        {"a negative field_n", Template({{"field_n", "-2"}}), "0", 4, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString pars = c.pars;
        pars.replace(QStringLiteral("%city"), QString::number(city));
        handedBack.clear();
        int32_t shown = 0;
        ASSERT_TRUE(Wizard(13, pars, QLatin1String(c.index), [&](WizardForm& w) {
            ParserFieldPage& p = w.ParserField;
            EXPECT_EQ(p.psFieldsCombo.ListCount(), c.entries);
            shown = p.psFieldsCombo.ItemData(p.psFieldsCombo.ListIndex());
            EXPECT_EQ(p.psFieldsCombo.Enabled(), c.enabled);
            EXPECT_EQ(p.psLab2.Enabled(), c.enabled);
            if (!c.enabled)
                uitest::Capture(w, QStringLiteral("wizard_parser_field_variables_only"));
            uitest::Click(w.FinButt);
        }));
        const int32_t expected = c.preselected == -1 ? 0 : c.preselected == -2 ? city : name;
        EXPECT_EQ(shown, expected);
        const int index = std::max(0, QString::fromLatin1(c.index).toInt());
        EXPECT_EQ(GetParLong(handedBack, QStringLiteral("field_id") + QString::number(index)), expected);
        // Only the field's own keys are written.
        for (const QString& key : Changed(pars, handedBack))
            EXPECT_TRUE(key.startsWith(QStringLiteral("field_")) && key.contains(QString::number(index)))
                << key.toStdString();
    }
}

TEST_F(ParserWizards, CancelHandsNothingBack)
{
    const QString pars = Template({{"field_n", "1"}, {"field_bl0", "City: "}});
    EXPECT_FALSE(Wizard(13, pars, QStringLiteral("0"), [](WizardForm& w) {
        uitest::Type(w.ParserField->psText0, QStringLiteral("zz"));
        uitest::Click(w.CancelButt);
    }));
    EXPECT_TRUE(handedBack.isEmpty());
}

// ---- the text import page ----

TEST_F(ParserWizards, ASampleOfSemicolonsStartsOnTheActionPageAndListsTheFirstLine)
{
    QString list, fieldSep, recordSep;
    int16_t step = -1;
    bool back = false;
    QString caption;
    ASSERT_FALSE(Wizard(19, QStringLiteral("0"), QStringLiteral("a;b;c\r\n1;2;3"), [&](WizardForm& w) {
        TextImportPage& p = w.TextImport;
        step = w.Steps.StepNow;
        back = w.BackButt.Enabled();
        caption = w.StepLab.Caption();
        EXPECT_TRUE(p.NewPSFrame1.Visible());
        EXPECT_TRUE(p.newPSOpt0.Value());
        uitest::Capture(w, QStringLiteral("wizard_text_import_action"));
        uitest::Click(w.NextButt);
        EXPECT_TRUE(p.NewPSFrame2.Visible());
        list = Entries(p.NewPSList0);
        fieldSep = p.NewPsCombo1.Text();
        recordSep = p.NewPsCombo2.Text();
        EXPECT_EQ(p.NewPSText2.Text(), GetText(3745, 0) + QStringLiteral(" 1"));
        uitest::Capture(w, QStringLiteral("wizard_text_import_fields"));
        uitest::Click(w.BackButt);
        uitest::Click(w.BackButt);
        EXPECT_TRUE(p.NewPSFrame0.Visible());
        // The sample covers the source choice.
        EXPECT_LE(p.NewPSText1.Top(), p.NewPSOpt2_0.Top());
        uitest::Capture(w, QStringLiteral("wizard_text_import_source_with_sample"));
    }));
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(back);
    EXPECT_EQ(caption, StepOfText(1, 3));
    EXPECT_EQ(list, QStringLiteral("a|b|c"));
    EXPECT_EQ(fieldSep, QStringLiteral(";"));
    EXPECT_EQ(recordSep, QStringLiteral("[BR]"));
    EXPECT_TRUE(pictures.contains(QStringLiteral("icons/misc/ps0.gif"))) << pictures.join(u' ').toStdString();
}

TEST_F(ParserWizards, WithoutASampleNextStaysOnTheSourcePage)
{
    int16_t step = -1;
    ASSERT_FALSE(Wizard(19, QStringLiteral("2"), QString(), [&](WizardForm& w) {
        TextImportPage& p = w.TextImport;
        EXPECT_TRUE(p.NewPSFrame0.Visible());
        EXPECT_EQ(p.NewPSLab1.Caption(), ReplaceStar(GetText(3715, 0), GetText(3710, 2)));
        EXPECT_FALSE(p.NewPSText0.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_text_import_source"));
        uitest::Click(w.NextButt);
        step = w.Steps.StepNow;
    }));
    EXPECT_EQ(step, 0);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(3720, 2));
}

TEST_F(ParserWizards, ATestReadFillsTheSampleAndAnEmptyOneWarns)
{
    const QString file = Path(QStringLiteral("sample.txt"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x,y\r\n1,2\r\n");
    f.close();
    // The file action as the program's catalogue gives it.
    ASSERT_TRUE(
        LoadActionCatalogueText("test catalogue\r\n***\r\n0,b,help_readfile,readfile,\"Test\",0\r\n"));
    answers_ = {kMsgYes};
    QString read, list;
    ASSERT_FALSE(Wizard(19, QStringLiteral("2"), QString(), [&](WizardForm& w) {
        TextImportPage& p = w.TextImport;
        uitest::Click(p.NewPSOpt2_1);
        EXPECT_TRUE(p.NewPSText0.Enabled());
        uitest::Type(p.NewPSText0, Path(QStringLiteral("missing.txt")));
        uitest::Click(p.NewPsButt1);
        EXPECT_TRUE(p.NewPSText1.Text().isEmpty());
        p.NewPSText0.SetText(file);
        uitest::Click(p.NewPsButt1);
        read = p.NewPSText1.Text();
        uitest::Click(w.NextButt);
        uitest::Click(w.NextButt);
        list = Entries(p.NewPSList0);
    }));
    EXPECT_EQ(read, QStringLiteral("x,y\r\n1,2"));  // no line end after the last line
    EXPECT_EQ(list, QStringLiteral("x|y"));
    bool warned = false;
    for (const ShownMessage& m : shown_)
        warned = warned || m.Text == GetText(3720, 1);
    EXPECT_TRUE(warned);
}

TEST_F(ParserWizards, ColumnsAssociatedWithFieldsBecomeTheTemplatesFields)
{
    Model().DatabaseNow.ParserCount = 0;
    QString listAfterClear;
    ASSERT_TRUE(Wizard(19, QStringLiteral("0"), QStringLiteral("Ann,Leeds,0100\r\nBob,York,0200"),
                       [&](WizardForm& w) {
                           TextImportPage& p = w.TextImport;
                           uitest::Click(w.NextButt);
                           // Column 0 gets a field and loses it again with a right click.
                           uitest::ChooseItem(p.NewPSList0, 0);
                           ChooseFieldLater(QStringLiteral("City"));
                           uitest::DblClick(p.NewPSList0);
                           EXPECT_EQ(p.NewPSList0.List(0), QStringLiteral("Ann -> City"));
                           uitest::MouseUp(p.NewPSList0, ui::vbRightButton, 0, 100, 100);
                           listAfterClear = Entries(p.NewPSList0);
                           // Column 2 gets Phone.
                           uitest::ChooseItem(p.NewPSList0, 2);
                           ChooseFieldLater(QStringLiteral("Phone"));
                           uitest::DblClick(p.NewPSList0);
                           EXPECT_EQ(Entries(p.NewPSList0), QStringLiteral("Ann|Leeds|0100 -> Phone"));
                           uitest::Capture(w, QStringLiteral("wizard_text_import_associated"));
                           p.NewPSText2.SetText(QStringLiteral("People"));
                           uitest::Click(w.FinButt);
                       }));
    EXPECT_EQ(listAfterClear, QStringLiteral("Ann|Leeds|0100"));
    ASSERT_EQ(Model().DatabaseNow.ParserCount, 1);
    const QString& t = Last();
    const struct {
        const char* key;
        QString value;
    } keys[] = {
        {"name", QStringLiteral("People")},
        {"form_id", QString::number(formID)},
        {"src_type", QStringLiteral("0")},
        {"src_ask", QStringLiteral("1")},
        {"new_rec", QStringLiteral("1")},
        {"sep", QStringLiteral("1")},
        {"sep_text", QStringLiteral("[BR]")},
        {"parse_depend", QStringLiteral("1")},
        {"field_n", QStringLiteral("3")},
        {"field_id0", QStringLiteral("0")},
        {"field_id1", QStringLiteral("0")},
        {"field_id2", QString::number(phone)},
        {"field_br0", QStringLiteral(",")},
        {"field_br1", QStringLiteral(",")},
        {"field_br2", QString()},
        {"field_bl0", QString()},
        {"text", QStringLiteral("Ann,Leeds,0100\r\nBob,York,0200")},
    };
    for (const auto& k : keys)
        EXPECT_EQ(GetPar(t, QLatin1String(k.key)), k.value) << k.key;
    EXPECT_GT(GetParLong(t, QStringLiteral("id")), 0);
}

TEST_F(ParserWizards, ATypedSeparatorKeepsTheAssociationAChosenOneEmptiesIt)
{
    QString typed, chosen;
    ASSERT_FALSE(Wizard(19, QStringLiteral("0"), QStringLiteral("a,b;c"), [&](WizardForm& w) {
        TextImportPage& p = w.TextImport;
        uitest::Click(w.NextButt);
        EXPECT_EQ(p.NewPsCombo1.Text(), QStringLiteral(","));
        w.NewPSAssoc = QStringLiteral("0=%1").arg(city);
        SetPar(w.NewPSAssoc, QStringLiteral("0"), QString::number(city));
        p.SetNewPSList();
        p.NewPsCombo1.SetText(QString());
        uitest::Type(p.NewPsCombo1, QStringLiteral(";"));
        typed = Entries(p.NewPSList0);
        uitest::ChooseItem(p.NewPsCombo1, 1);
        chosen = Entries(p.NewPSList0);
    }));
    EXPECT_EQ(typed, QStringLiteral("a,b -> City|c"));
    EXPECT_EQ(chosen, QStringLiteral("a,b|c"));
}

TEST_F(ParserWizards, EachActionWritesItsKeys)
{
    const struct {
        int action;
        QStringList keys;  // besides id, name, form_id, text and the source keys
    } cases[] = {
        {0, {QStringLiteral("new_rec=1"), QStringLiteral("parse_depend=1"), QStringLiteral("sep=1")}},
        {1, {QStringLiteral("new_rec=1")}},
        {2, {QStringLiteral("new_rec=0")}},
        {3,
         {QStringLiteral("field_bl0=[BEGIN]"), QStringLiteral("field_br0=[END]"), QStringLiteral("field_n=1"),
          QStringLiteral("field_var0=txt"), QStringLiteral("new_rec=2")}},
        {4, {QStringLiteral("new_rec=2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        bool formShown = true;
        ASSERT_TRUE(Wizard(19, QStringLiteral("0"), QStringLiteral("x;y"), [&](WizardForm& w) {
            TextImportPage& p = w.TextImport;
            uitest::Click(p.newPSOpt(c.action));
            uitest::Click(w.NextButt);
            formShown = p.NewPsCombo0.Visible();
            if (c.action == 3)
                uitest::Capture(w, QStringLiteral("wizard_text_import_variable"));
            uitest::Click(w.FinButt);
        }));
        EXPECT_EQ(formShown, c.action < 3);
        QString fresh;
        InitParseTemplate(fresh, formID);
        QStringList written;
        for (const QString& k : Changed(fresh, Last()))
            if (!k.startsWith(QStringLiteral("id=")) && !k.startsWith(QStringLiteral("name=")) &&
                !k.startsWith(QStringLiteral("text=")) && !k.startsWith(QStringLiteral("src_")))
                written << k;
        EXPECT_EQ(written, c.keys);
        // Hidden or not, the form list gives the form.
        EXPECT_EQ(GetParLong(Last(), QStringLiteral("form_id")), formID);
    }
}

TEST_F(ParserWizards, AMailTemplateTakesTheFifteenMailFields)
{
    bool enabled[5] = {};
    bool chosen = false;
    ASSERT_TRUE(
        Wizard(19, QStringLiteral("4"), QStringLiteral("#SUBJECT: Hi\r\n#BODY: text"), [&](WizardForm& w) {
            TextImportPage& p = w.TextImport;
            for (int i = 0; i < 5; ++i)
                enabled[i] = p.newPSOpt(i).Enabled();
            chosen = p.newPSOpt1.Value();
            uitest::Capture(w, QStringLiteral("wizard_text_import_mail"));
            uitest::Click(w.NextButt);
            uitest::Click(w.FinButt);
        }));
    EXPECT_FALSE(enabled[0]);
    EXPECT_TRUE(enabled[1]);
    EXPECT_FALSE(enabled[2]);
    EXPECT_FALSE(enabled[3]);
    EXPECT_TRUE(enabled[4]);
    EXPECT_TRUE(chosen);
    const QString& t = Last();
    EXPECT_EQ(GetParLong(t, QStringLiteral("field_n")), 15);
    EXPECT_EQ(GetPar(t, QStringLiteral("out_subject")), QStringLiteral("*"));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_bl0")), QStringLiteral("#SUBJECT: "));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_bl1")), QStringLiteral("#FROM_NAME: "));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_br13")), QStringLiteral("[BR]"));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_bl14")), QStringLiteral("#BODY: "));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_br14")), QStringLiteral("[END]"));
    EXPECT_EQ(GetPar(t, QStringLiteral("field_var14")), QStringLiteral("body"));
    EXPECT_EQ(GetPar(t, QStringLiteral("src_type")), QStringLiteral("4"));
    EXPECT_EQ(GetPar(t, QStringLiteral("new_rec")), QStringLiteral("1"));
}

TEST_F(ParserWizards, TheNameCountsTheTemplatesAndAFullListMakesNone)
{
    DatabaseDef& db = Model().DatabaseNow;
    for (int i = 0; i < 2; ++i) {
        QString t;
        ASSERT_TRUE(AddParseTemplate(formID, t));
    }
    QString proposed;
    ASSERT_FALSE(Wizard(19, QStringLiteral("0"), QString(),
                        [&](WizardForm& w) { proposed = w.TextImport->NewPSText2.Text(); }));
    EXPECT_EQ(proposed, GetText(3745, 0) + QStringLiteral(" 3"));

    // A full list: the last template stays as it was and the caller hears a cancel.
    while (db.ParserCount < 257) {
        QString t;
        ASSERT_TRUE(AddParseTemplate(formID, t));
    }
    const QString last = Last();
    shown_.clear();
    EXPECT_FALSE(Wizard(19, QStringLiteral("0"), QStringLiteral("a;b"), [](WizardForm& w) {
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    }));
    EXPECT_EQ(db.ParserCount, 257);
    EXPECT_EQ(Last(), last);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Text, GetText(8100, 0));
}

TEST_F(ParserWizards, WithoutAFormRecordsAreRefusedAndVariablesAllowed)
{
    Model().DatabaseNow.FormCount = 0;
    const int before = Model().DatabaseNow.ParserCount;
    bool stayed = false;
    ASSERT_TRUE(Wizard(19, QStringLiteral("0"), QStringLiteral("a;b"), [&](WizardForm& w) {
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
        stayed = w.Visible();
        uitest::Click(w.BackButt);
        uitest::Click(w.TextImport->newPSOpt4);
        uitest::Click(w.NextButt);
        uitest::Click(w.FinButt);
    }));
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_[0].Text, GetText(8100, 1));
    EXPECT_EQ(Model().DatabaseNow.ParserCount, before + 1);
    EXPECT_EQ(GetPar(Last(), QStringLiteral("new_rec")), QStringLiteral("2"));
}

}  // namespace

namespace {

TEST_F(ParserWizards, TheActionPicturesAreInTheProgramFolderAndDiffer)
{
    ResetWizardWindowHooks();
    Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
    QImage shown[5];
    ASSERT_FALSE(Wizard(19, QStringLiteral("0"), QStringLiteral("a;b"), [&](WizardForm& w) {
        for (int i = 4; i >= 0; --i) {
            uitest::Click(w.TextImport->newPSOpt(i));
            shown[i] = w.TextImport->psPic.Picture();
        }
        uitest::Capture(w, QStringLiteral("wizard_text_import_action_picture"));
    }));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(shown[i].isNull());
        EXPECT_EQ(shown[i].size(), QSize(120, 84));
        for (int j = 0; j < i; ++j)
            EXPECT_NE(shown[i].convertToFormat(QImage::Format_RGB32),
                      shown[j].convertToFormat(QImage::Format_RGB32));
    }
}

}  // namespace
