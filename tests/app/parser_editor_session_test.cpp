// A user makes a parser for texts handed in from Design > Text parsers on the demo database:
// marks a value in the sample text and makes it a field, takes a keyword from it, tries it,
// saves it with OK; a text dropped on the record list then goes through it, and after the
// program is quit and started again the parser and its record are there.
#include "user_session.h"

#include "common/param_string.h"
#include "exchange/parse_templates.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/exchange/parser_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class ParserEditorSession : public UserSession {};

TEST_F(ParserEditorSession, ParserMadeInTheEditorImportsADroppedTextAndStays)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    for (ui::TreeNode* n : w.MainList.Nodes()) {
        uitest::ClickNode(w.MainList, n->Key());
        uitest::Pump();
        if (w.MainGrid.PositionCount() > w.MainGrid.HeaderRows())
            break;
    }
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows(), 1);
    uitest::Pump();
    ModelState& m = Model();
    const QString folderName = m.RootNow.Name;
    const int32_t formID = m.RecordNow.FormID;
    const FormDef& form = m.Forms[GetFormIndex(formID)];
    int32_t fieldID = 0;
    QString fieldName;
    for (int16_t e = 0; e < form.ElementCount && !fieldID; ++e) {
        const ElementDef& el = form.Elements[size_t(e)];
        if (el.Kind == kElementText && w.MainGrid.ColumnNumber(QString::number(el.ID)) > 0) {
            fieldID = el.ID;
            fieldName = el.Name;
        }
    }
    ASSERT_GT(fieldID, 0);
    const int before = m.DatabaseNow.ParserCount;

    const QString sample = QStringLiteral("Item: Scones, fresh today\r\nThanks");
    bool shown = false;
    WhenShown(QStringLiteral("ParserForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<ParserForm&>(win);
        EXPECT_EQ(f.PsCombo.ListCount(), 1);
        // The record type of the shown records, a new record for each text.
        for (int i = 0; i < f.FormCombo.ListCount(); ++i)
            if (f.FormCombo.ItemData(i) == formID)
                uitest::ChooseItem(f.FormCombo, i);
        uitest::ChooseItem(f.BehCombo, 1);
        f.NameText.SetText(QString());
        uitest::Type(f.NameText, QStringLiteral("Bakery items"));
        EXPECT_EQ(f.PsCombo.List(0), QStringLiteral("Bakery items"));
        f.IncomeText.SetText(sample);
        // "Scones" marked, and a field made of it by the sample's own menu.
        f.IncomeText.SetSelStart(6);
        f.IncomeText.SetSelLength(6);
        WhenShown(QStringLiteral("SelectFieldForm"), [fieldName, fieldID](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, fieldName)) << fieldName.toStdString();
            // The field wizard follows with what the selection gave; Finish keeps it.
            WhenShown(QStringLiteral("WizardForm"), [fieldID](ui::Window& page) {
                auto& wizard = static_cast<WizardForm&>(page);
                const ParserFieldPage& p = wizard.ParserField;
                EXPECT_EQ(p.psText0.Text(), QStringLiteral("Item: "));
                EXPECT_EQ(p.psFieldsCombo.ItemData(p.psFieldsCombo.ListIndex()), fieldID);
                EXPECT_EQ(p.psLab6.Caption(), QStringLiteral("Scones"));
                uitest::Capture(wizard, QStringLiteral("parser_editor_field_wizard"));
                uitest::Click(wizard.FinButt);
            });
            uitest::Click(chooser.OkButt);
        });
        {
            uitest::PopupAnswers popup({{QStringLiteral("mnuFieldB"), 2}});
            uitest::MouseUp(f.IncomeText, ui::vbRightButton, 0, 100, 100);
            uitest::Pump();
        }
        EXPECT_EQ(GetParLong(f.CurParser, QStringLiteral("field_n")), 1);
        EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("field_bl0")), QStringLiteral("Item: "));
        EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("field_br0")), QStringLiteral(", fresh to"));
        EXPECT_EQ(GetParLong(f.CurParser, QStringLiteral("field_id0")), fieldID);
        ASSERT_EQ(f.fieldsList.ListCount(), 1);
        EXPECT_TRUE(f.fieldsList.List(0).endsWith(QStringLiteral("Found: Scones")))
            << f.fieldsList.List(0).toStdString();
        uitest::Capture(f, QStringLiteral("parser_editor_fields"));
        // "Item:" as the keyword a handed-in text must hold.
        f.IncomeText.SetSelStart(0);
        f.IncomeText.SetSelLength(5);
        {
            uitest::PopupAnswers popup({{QStringLiteral("mnuKw"), 0}});
            uitest::MouseUp(f.IncomeText, ui::vbRightButton, 0, 100, 100);
            uitest::Pump();
        }
        EXPECT_EQ(GetPar(f.CurParser, QStringLiteral("kw_good")), QStringLiteral("Item: "));
        uitest::Capture(f, QStringLiteral("parser_editor_keywords"));
        // OK asks whether to run the new parser on its sample: No.
        answers = {kMsgNo};
        uitest::Click(f.OkButt);
    });
    uitest::Click(w.mnuDesigner3(4));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_EQ(m.DatabaseNow.ParserCount, before + 1);
    const QString made = m.DatabaseNow.Parsers[size_t(before)];
    EXPECT_EQ(GetPar(made, QStringLiteral("name")), QStringLiteral("Bakery items"));
    EXPECT_EQ(GetParLong(made, QStringLiteral("src_type")), 0);
    EXPECT_FALSE(Listed(QStringLiteral("Scones")));

    // A text dropped on the record list goes through the parser and is a record.
    uitest::DropText(w.MainGrid, QStringLiteral("Item: Jam, fresh today"), 600, 600);
    uitest::Pump();
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Jam")); })) << Shown(ListRows());

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName));
    EXPECT_TRUE(Listed(QStringLiteral("Jam"))) << Shown(ListRows());
    ASSERT_EQ(Model().DatabaseNow.ParserCount, before + 1);
    EXPECT_EQ(GetPar(Model().DatabaseNow.Parsers[size_t(before)], QStringLiteral("name")),
              QStringLiteral("Bakery items"));
}

// Design > Text parsers on a database without a parser for handed-in texts gives the user a bare
// one to start from; Cancel drops it again. Left behind, a parser without keywords fits every
// dropped text, which it would then swallow without the offer to make a parser from it.
TEST_F(ParserEditorSession, CancelOnTheBareParserTheEditorStartedWithLeavesNoParser)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ShowFirstRecord();
    const DatabaseDef& db = Model().DatabaseNow;
    const int before = db.ParserCount;
    bool shown = false;
    WhenShown(QStringLiteral("ParserForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<ParserForm&>(win);
        EXPECT_EQ(f.PsCombo.ListCount(), 1);
        uitest::Type(f.NameText, QStringLiteral(" not wanted"));
        uitest::Click(f.CancelButt);
    });
    uitest::Click(w.mnuDesigner3(4));
    uitest::Pump();
    ASSERT_TRUE(shown);
    EXPECT_EQ(db.ParserCount, before);

    // A dropped text finds no parser and the user is offered to make one.
    answers = {kMsgNo};
    uitest::DropText(w.MainGrid, QStringLiteral("Item: Jam, fresh today"), 600, 600);
    uitest::Pump();
    ASSERT_TRUE(WaitFor([this] { return !messages.empty(); }));
    EXPECT_EQ(messages[0].Text, GetText(8100, 2));

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Model().DatabaseNow.ParserCount, before);
}

// A parser for the mails of a mail folder is told on its own page which mails it takes and what
// becomes of their attachments; after a restart the parser still says so.
TEST_F(ParserEditorSession, TheMailPageOfAMailFolderParserIsKept)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ShowFirstRecord();
    const int before = Model().DatabaseNow.ParserCount;
    bool shown = false;
    WhenShown(QStringLiteral("ParserForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<ParserForm&>(win);
        const int tab = f.MainTab.IndexOf(QStringLiteral("outlook"));
        ASSERT_GT(tab, 0);
        f.MainTab.SetSelectedItem(tab);
        EXPECT_TRUE(f.OutPage.Visible());
        EXPECT_FALSE(f.outText.Enabled());
        uitest::Click(f.outCheck(0));
        uitest::Type(f.outText, QStringLiteral("Order *"));
        uitest::Click(f.outCheck(2));
        uitest::Capture(f, QStringLiteral("parser_editor_mail_page"));
        // OK asks whether to run the new parser on its sample: No.
        answers = {kMsgNo};
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuDesigner3(3));
    uitest::Pump();
    ASSERT_TRUE(shown);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const DatabaseDef& db = Model().DatabaseNow;
    ASSERT_EQ(db.ParserCount, before + 1);
    const QString& made = db.Parsers[size_t(before)];
    EXPECT_EQ(GetParLong(made, QStringLiteral("src_type")), 4);
    EXPECT_EQ(GetPar(made, QStringLiteral("out_subjectf")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(made, QStringLiteral("out_subject")), QStringLiteral("Order *"));
    EXPECT_EQ(GetPar(made, QStringLiteral("out_attf")), QStringLiteral("1"));
    EXPECT_EQ(GetParLong(made, QStringLiteral("out_movetof")), 0);
}

}  // namespace
