// A user makes parse templates through the wizards on the demo database: a field of a parser
// added, edited and cancelled from Design > Text parsers (kind 13); a template for text files
// from File > Import > Text file and the chooser's new-template entry (kind 19); and one made
// from a dropped text that no template fits, which then imports it. After quitting and starting
// again the templates and the records are in the file.
#include "user_session.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/exchange/parser_form.h"
#include "windows/mainwin/main_form.h"

namespace {

// Shared start for the three wizard tests. StartOnRecords must run first: it fills the four
// fields, which the tests and ChooseFieldWhenShown then read. They are copies, so they still hold
// after a test quits the program and starts it again.
class ParserWizardsSession : public UserSession {
protected:
    // The demo started on its first folder with records, its first record chosen; the text
    // field of the record type that the list shows, by name and ID.
    void StartOnRecords(const QString& path)
    {
        // The fatal asserts need a void method, so the findings go back through the fixture's
        // fields and not as a return value.
        ASSERT_TRUE(Start(path));
        MainForm& w = MainWindow();
        // Folders are opened in turn until the grid has more positions than its header rows, so a
        // folder without records is passed over.
        for (ui::TreeNode* n : w.MainList.Nodes()) {
            uitest::ClickNode(w.MainList, n->Key());
            uitest::Pump();
            if (w.MainGrid.PositionCount() > w.MainGrid.HeaderRows())
                break;
        }
        // Rows count from 0 with the header first, so HeaderRows() is the index of the first
        // record: with one header row that is row 1.
        uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
        uitest::Pump();
        const ModelState& m = Model();
        folderName = m.RootNow.Name;
        formID = m.RecordNow.FormID;
        const FormDef& form = m.Forms[GetFormIndex(formID)];
        // Takes the first element that is a text and also a column of the list, since the imported
        // values are looked for in the list later. A fieldID that is no longer 0 ends the loop.
        for (int16_t e = 0; e < form.ElementCount && !fieldID; ++e) {
            const ElementDef& el = form.Elements[size_t(e)];
            if (el.Kind == kElementText && w.MainGrid.ColumnNumber(QString::number(el.ID)) > 0) {
                fieldID = el.ID;
                fieldName = el.Name;
            }
        }
        ASSERT_GT(fieldID, 0);
    }
    // Gives a pointer into the model's own array, or nullptr when no template has the name; with
    // duplicates the first one wins. The tests call it after the restart, so the pointer is into
    // the database as it was read again.
    static const QString* TemplateNamed(const QString& name)
    {
        const DatabaseDef& db = Model().DatabaseNow;
        for (int i = 0; i < db.ParserCount; ++i)
            if (GetPar(db.Parsers[size_t(i)], QStringLiteral("name")) == name)
                return &db.Parsers[size_t(i)];
        return nullptr;
    }
    // The field chooser that comes up next takes the field.
    void ChooseFieldWhenShown() const
    {
        // This only sets up the answer, so it has to be called before the click that opens the
        // chooser. The name is copied into the handler, which then needs nothing from the fixture.
        WhenShown(QStringLiteral("SelectFieldForm"), [name = fieldName](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, name)) << name.toStdString();
            uitest::Click(chooser.OkButt);
        });
    }

    QString folderName, fieldName;
    // 0 stands for "not found yet": the search in StartOnRecords runs while fieldID is 0 and its
    // last assert rejects that value.
    int32_t formID = 0, fieldID = 0;
};

// The editor stays open while the field wizard comes up three times: to add a field, to edit it,
// and to add a second one that is cancelled. What was kept is checked in the list at once and in
// the saved parser after the restart.
TEST_F(ParserWizardsSession, AParserFieldIsAddedEditedAndCancelledThroughTheFieldWizard)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    StartOnRecords(path);
    MainForm& w = MainWindow();
    const int before = Model().DatabaseNow.ParserCount;
    bool shown = false;
    // Counts the wizards that came up. The checks inside a handler that never runs cannot fail, so
    // the total of 3 at the end proves that all three ran.
    int wizards = 0;
    WhenShown(QStringLiteral("ParserForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<ParserForm&>(win);
        // The record type is found by the ID kept as item data, so the order of the combo does not
        // matter.
        for (int i = 0; i < f.FormCombo.ListCount(); ++i)
            if (f.FormCombo.ItemData(i) == formID)
                uitest::ChooseItem(f.FormCombo, i);
        // Emptied first so that the name is just what is typed; TemplateNamed compares the whole
        // name later.
        f.NameText.SetText(QString());
        uitest::Type(f.NameText, QStringLiteral("Orders"));
        f.IncomeText.SetText(QStringLiteral("Item: Scones\r\nQty: 4"));
        // Tabs count from 1, and the page is found by its key and not by its position.
        for (int t = 1; t <= f.MainTab.Count(); ++t)
            if (f.MainTab.Key(t) == QLatin1String("fields")) {
                f.MainTab.SetSelectedItem(t);
                f.MainTab.Click();
            }
        // Add: the wizard on the new field, which takes the item into the shown field.
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
            ++wizards;
            auto& wiz = static_cast<WizardForm&>(page);
            ParserFieldPage& p = wiz.ParserField;
            EXPECT_TRUE(p.psFrame.Visible());
            uitest::Type(p.psText0, QStringLiteral("Item: "));
            uitest::Type(p.psText1, QStringLiteral("[BR]"));
            for (int i = 0; i < p.psFieldsCombo.ListCount(); ++i)
                if (p.psFieldsCombo.ItemData(i) == fieldID)
                    uitest::ChooseItem(p.psFieldsCombo, i);
            // The value lies between the two marks: in "Item: Scones", line break, "Qty: 4", what
            // follows "Item: " up to the line break [BR] is "Scones".
            EXPECT_EQ(p.psLab6.Caption(), QStringLiteral("Scones"));
            uitest::Capture(wiz, QStringLiteral("parser_wizards_session_field_add"));
            uitest::Click(wiz.FinButt);
        });
        uitest::Click(f.fieldAdd);
        ASSERT_EQ(f.fieldsList.ListCount(), 1);
        EXPECT_TRUE(f.fieldsList.List(0).endsWith(QStringLiteral("Scones")))
            << f.fieldsList.List(0).toStdString();
        // Edit: the same field, a variable given as well.
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
            ++wizards;
            auto& wiz = static_cast<WizardForm&>(page);
            ParserFieldPage& p = wiz.ParserField;
            EXPECT_EQ(p.psText0.Text(), QStringLiteral("Item: "));
            EXPECT_EQ(p.psFieldsCombo.ItemData(p.psFieldsCombo.ListIndex()), fieldID);
            // Only the variable is typed here. The marks and the field from the first run must
            // come through the edit unchanged, which the checks after the restart show.
            uitest::Type(p.psText2, QStringLiteral("item"));
            uitest::Capture(wiz, QStringLiteral("parser_wizards_session_field_edit"));
            uitest::Click(wiz.FinButt);
        });
        uitest::ChooseItem(f.fieldsList, 0);
        uitest::Click(f.fieldEdit);
        // Add again and cancel: the new field goes again.
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
            ++wizards;
            auto& wiz = static_cast<WizardForm&>(page);
            // Something is typed before Cancel, so the case covers a new field that already has
            // content.
            uitest::Type(wiz.ParserField->psText0, QStringLiteral("Qty: "));
            uitest::Click(wiz.CancelButt);
        });
        uitest::Click(f.fieldAdd);
        EXPECT_EQ(f.fieldsList.ListCount(), 1);
        uitest::Capture(f, QStringLiteral("parser_wizards_session_editor"));
        // OK asks whether to run the new parser on its sample. The answer must be ready before the
        // click, and No keeps the sample from being imported.
        answers = {kMsgNo};
        uitest::Click(f.OkButt);
    });
    uitest::Click(w.mnuDesigner3(4));
    uitest::Pump();
    ASSERT_TRUE(shown);
    EXPECT_EQ(wizards, 3);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().DatabaseNow.ParserCount, before + 1);
    const QString* t = TemplateNamed(QStringLiteral("Orders"));
    ASSERT_NE(t, nullptr);
    // The keys of the fields are numbered from 0, so a count of 1 means that only field_bl0 and
    // its fellows are in use and the cancelled "Qty: " field was not saved.
    EXPECT_EQ(GetParLong(*t, QStringLiteral("field_n")), 1);
    EXPECT_EQ(GetPar(*t, QStringLiteral("field_bl0")), QStringLiteral("Item: "));
    EXPECT_EQ(GetPar(*t, QStringLiteral("field_br0")), QStringLiteral("[BR]"));
    EXPECT_EQ(GetParLong(*t, QStringLiteral("field_id0")), fieldID);
    EXPECT_EQ(GetPar(*t, QStringLiteral("field_var0")), QStringLiteral("item"));
}

TEST_F(ParserWizardsSession, ATemplateForTextFilesIsMadeFromTheImportMenu)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    StartOnRecords(path);
    MainForm& w = MainWindow();
    const int before = Model().DatabaseNow.ParserCount;
    const QString file = dir.filePath(QStringLiteral("prices.txt"));
    {
        // The inner block closes the file, so its content is written out before the wizard reads
        // it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Tea,3.50\r\nCake,2.00\r\n");
    }
    // Picks the chooser's entry for a new template. It is set up anew before each of the two menu
    // clicks, together with a handler for the wizard that follows the chooser.
    const auto askNew = [] {
        WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, GetText(2085, 0)));
            uitest::Click(chooser.OkButt);
        });
    };
    // Cancelled: no template.
    bool cancelled = false;
    askNew();
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& wiz = static_cast<WizardForm&>(page);
        // Holds whether the wizard came up on its source frame, so the check below fails both when
        // no wizard appears and when it opens on another page.
        cancelled = wiz.TextImport->NewPSFrame0.Visible();
        uitest::Click(wiz.CancelButt);
    });
    uitest::Click((*w.mnuIm2)(4));
    uitest::Pump();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Model().DatabaseNow.ParserCount, before);

    bool finished = false;
    askNew();
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& wiz = static_cast<WizardForm&>(page);
        TextImportPage& p = wiz.TextImport;
        uitest::Click(p.NewPSOpt2_1);
        uitest::Type(p.NewPSText0, file);
        // Reading the file raises the question whether this database may use files, so the Yes has
        // to be set before the button is clicked.
        answers = {kMsgYes};
        uitest::Click(p.NewPsButt1);
        // The file action answers the lines joined, without a line end after the last.
        EXPECT_EQ(p.NewPSText1.Text(), QStringLiteral("Tea,3.50\r\nCake,2.00"));
        uitest::Capture(wiz, QStringLiteral("parser_wizards_session_source"));
        uitest::Click(wiz.NextButt);
        EXPECT_TRUE(p.NewPSFrame1.Visible());
        uitest::Capture(wiz, QStringLiteral("parser_wizards_session_action"));
        uitest::Click(wiz.NextButt);
        p.NewPSText2.SetText(QString());
        uitest::Type(p.NewPSText2, QStringLiteral("Price files"));
        // Row 0 stands for the first piece of the first line: "Tea,3.50" cut at the comma gives
        // "Tea" and "3.50". The double click opens the field chooser, so its answer is set up just
        // before.
        uitest::ChooseItem(p.NewPSList0, 0);
        ChooseFieldWhenShown();
        uitest::DblClick(p.NewPSList0);
        uitest::Pump();
        EXPECT_EQ(p.NewPSList0.List(0), QStringLiteral("Tea -> ") + fieldName);
        uitest::Capture(wiz, QStringLiteral("parser_wizards_session_fields"));
        // Going back a page and forward again must not lose the field given to "Tea"; field_id0 is
        // checked for it after the restart.
        uitest::Click(wiz.BackButt);
        uitest::Click(wiz.NextButt);
        uitest::Click(wiz.FinButt);
        finished = !wiz.Visible();
    });
    uitest::Click((*w.mnuIm2)(4));
    uitest::Pump();
    ASSERT_TRUE(WaitFor([&] { return finished; }));
    ASSERT_EQ(Model().DatabaseNow.ParserCount, before + 1);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QString* t = TemplateNamed(QStringLiteral("Price files"));
    ASSERT_NE(t, nullptr);
    // What the wizard's choices come to in the saved template: the file's path is kept and not
    // asked for again, and each line, ended by [BR], makes a new record. Both columns count in
    // field_n, though only the first was given a field, and that one ends at the comma.
    const struct {
        const char* key;
        QString value;
    } keys[] = {
        {"src_type", QStringLiteral("2")},
        {"src_ask", QStringLiteral("0")},
        {"src_url", file},
        {"form_id", QString::number(formID)},
        {"new_rec", QStringLiteral("1")},
        {"sep", QStringLiteral("1")},
        {"sep_text", QStringLiteral("[BR]")},
        {"field_n", QStringLiteral("2")},
        {"field_id0", QString::number(fieldID)},
        {"field_br0", QStringLiteral(",")},
    };
    for (const auto& k : keys)
        EXPECT_EQ(GetPar(*t, QLatin1String(k.key)), k.value) << k.key;
}

TEST_F(ParserWizardsSession, ADroppedTextThatNoTemplateFitsMakesOneAndIsImported)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    StartOnRecords(path);
    MainForm& w = MainWindow();
    const QString text = QStringLiteral("Plums;York\r\nPears;Hull");
    const DatabaseDef& db = Model().DatabaseNow;
    // The test rests on this: a template that fits would take the dropped text, and the offer to
    // make a new one would not come.
    for (int i = 0; i < db.ParserCount; ++i)
        ASSERT_FALSE(ParseTemplateFits(db.Parsers[size_t(i)], text));
    const int before = db.ParserCount;
    bool shown = false;
    // Yes to the offer to make a template, which comes up before the wizard does.
    answers = {kMsgYes};
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        shown = true;
        auto& wiz = static_cast<WizardForm&>(page);
        TextImportPage& p = wiz.TextImport;
        // The sample is there: the wizard starts on what to do with it.
        EXPECT_EQ(wiz.Steps.StepNow, 1);
        EXPECT_TRUE(p.newPSOpt0.Value());
        uitest::Click(wiz.NextButt);
        // The separator comes from the sample: "Plums;York" and "Pears;Hull" are both cut at the
        // semicolon. The record type is already that of the shown records.
        EXPECT_EQ(p.NewPsCombo1.Text(), QStringLiteral(";"));
        EXPECT_EQ(p.NewPsCombo0.ItemData(p.NewPsCombo0.ListIndex()), formID);
        uitest::ChooseItem(p.NewPSList0, 0);
        ChooseFieldWhenShown();
        uitest::DblClick(p.NewPSList0);
        uitest::Pump();
        p.NewPSText2.SetText(QStringLiteral("Fruit"));
        uitest::Capture(wiz, QStringLiteral("parser_wizards_session_dropped"));
        // Finish saves the template and also puts the dropped text through it, so one record for
        // each of the two lines is expected below.
        uitest::Click(wiz.FinButt);
    });
    uitest::DropText(w.MainGrid, text, 600, 600);
    uitest::Pump();
    ASSERT_TRUE(WaitFor([&] { return shown; }));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Plums")) && Listed(QStringLiteral("Pears")); }))
        << Shown(ListRows());
    // Stops here if no message was kept, since the next line reads the first one.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].Text, GetText(8100, 2));
    EXPECT_EQ(Model().DatabaseNow.ParserCount, before + 1);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName));
    EXPECT_TRUE(Listed(QStringLiteral("Plums"))) << Shown(ListRows());
    EXPECT_TRUE(Listed(QStringLiteral("Pears"))) << Shown(ListRows());
    const QString* t = TemplateNamed(QStringLiteral("Fruit"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(GetParLong(*t, QStringLiteral("field_id0")), fieldID);
    // Type 0 marks a template for texts handed in, where the one made from the text file menu has
    // type 2.
    EXPECT_EQ(GetPar(*t, QStringLiteral("src_type")), QStringLiteral("0"));
}

}  // namespace
